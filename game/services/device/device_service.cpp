/*
 * Gathers facts about the device and the installation, from Android system classes where they
 * exist and from fixed or engine values elsewhere. DeviceService fills its fields in OnRun, and
 * its getters other than SystemMemorySize return those fields, so the description is complete only
 * once OnRun has ended. A failed Android query gives a fallback value instead of ending the start.
 * The identifier command works by itself and is reused by the service, while the DeviceUtility
 * functions reach the frame-rate counter through the session's service.
 */
#include "game/services/device/device_service.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/device/device_info.h"
#include "engine/device/platform.h"
#include "engine/mobile/android_bridge.h"
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/network/transport/log_masking.h"
#include "game/services/device/fps_counter_module.h"

namespace Tidewell {
namespace {

// Asks Android where there is one. A query that fails is logged, and never stops the start.
template <class T, class Query>
T QueryAndroid(T elsewhere, T onFailure, Query query) {
  if (!AndroidBridge::IsAvailable()) return elsewhere;
  try {
    // A value of an unexpected type makes std::get throw bad_variant_access, which derives from
    // std::exception, so that case ends in onFailure too.
    return query(*AndroidBridge::Runtime());
  } catch (const std::exception& error) {
    Log::Exception(error);
    return onFailure;
  }
}

struct ScreenSpecs {
  Vector2Int Size;
  float Density = 0;
};

ScreenSpecs GetScreenSpecs() {
  // Without Android the size is 1280 by 720 at density 1; a failed query gives an empty
  // ScreenSpecs with density 0.
  const ScreenSpecs display{{1280, 720}, 1};
  return QueryAndroid(display, {}, [](IAndroidRuntime& android) -> ScreenSpecs {
    const auto metrics = android.NewObject("android.util.DisplayMetrics");
    const auto windows = android.CurrentActivity()->CallForObject("getWindowManager");
    // getMetrics fills the object it is given, so the fields can be read only after this call.
    windows->CallForObject("getDefaultDisplay")->Call("getMetrics", {metrics});
    return {{std::get<int>(metrics->Get("widthPixels")), std::get<int>(metrics->Get("heightPixels"))},
            std::get<float>(metrics->Get("density"))};
  });
}

struct DeviceMeta {
  std::string DeviceName;
  std::string Manufacturer;
};

// Without Android only the model is known and the manufacturer stays empty; after a failed query
// both are empty.
DeviceMeta GetDeviceMeta() {
  return QueryAndroid(DeviceMeta{DeviceInfo::Current().Model}, {}, [](IAndroidRuntime& android) -> DeviceMeta {
    const auto build = android.FindClass("android.os.Build");
    return {std::get<std::string>(build->Get("MODEL")), std::get<std::string>(build->Get("MANUFACTURER"))};
  });
}

// Tells three cases apart: a package name, "not_found" off Android or when Android answers null,
// and "error" when the query throws.
std::string GetInstallerPackageName() {
  static constexpr char none[] = "not_found";
  return QueryAndroid<std::string>(none, "error", [](IAndroidRuntime& android) -> std::string {
    const auto packages = android.CurrentActivity()->CallForObject("getPackageManager");
    const AndroidValue name = packages->Call("getInstallerPackageName", {DeviceInfo::Current().PackageId});
    return std::holds_alternative<std::monostate>(name) ? none : std::get<std::string>(name);
  });
}

// The servers have no code for the desktop, which plays as an Android device.
std::string GetPlatformId() { return Platform::Current() == RuntimePlatform::IPhone ? "io" : "an"; }

}  // namespace

// Collects the description once, and owns the frame-rate counter.
class DeviceService final : public BaseService, public IDeviceService {
public:
  const std::string& DeviceId() const override { return _deviceId; }
  const std::string& PlatformId() const override { return _platformId; }
  const std::string& Region() const override { return _region; }
  Vector2Int ScreenSize() const override { return _screen.Size; }
  float ScreenDpi() const override { return _screen.Density; }
  const std::string& OsName() const override { return _osName; }
  const std::string& OsFullName() const override { return _osFullName; }
  const std::string& OsVersion() const override { return _osVersion; }
  const std::string& Manufacturer() const override { return _meta.Manufacturer; }
  const std::string& DeviceName() const override { return _meta.DeviceName; }
  const std::string& Device() const override { return _device; }
  const std::string& InstallerPackageName() const override { return _installerPackageName; }
  Ref<IFspCounterModule> FspCounterModule() const override { return _fpsCounterModule; }
  int64_t SystemMemorySize() const override { return DeviceInfo::Current().TotalMemoryMegabytes; }

private:
  Task<> OnRun() override {
    _fpsCounterModule = New<FpsCounterModule>();
    co_await _fpsCounterModule->Initialize();
    _deviceId = co_await GetDeviceIdCommand().Execute();
    _platformId = GetPlatformId();
    _region = DeviceInfo::Current().Region;
    _installerPackageName = GetInstallerPackageName();
    _screen = GetScreenSpecs();
    GetOsSpecs();
    _device = DeviceInfo::Current().Model;
    _meta = GetDeviceMeta();
    Log::Info(
        Format("DeviceId: {} PlatformId: {} Region: {}", LogMasking::MaskIdentifier(_deviceId), _platformId, _region));
  }

  void OnRelease() override {
    // The exchange clears the field before the release, so a second OnRelease does nothing and
    // FspCounterModule returns null from then on.
    if (const auto module = std::exchange(_fpsCounterModule, nullptr)) module->Release();
  }

  // Splits at the first space: "iOS 17.2" gives the name "iOS" and the version "17.2". Without a
  // space, find returns npos, so name and version both equal the full text.
  void GetOsSpecs() {
    _osFullName = DeviceInfo::Current().OperatingSystem;
    _osName = _osFullName.substr(0, _osFullName.find(' '));
    _osVersion = ReplaceAll(_osFullName, _osName + " ", "");
  }

  std::string _deviceId;
  std::string _platformId;
  std::string _region;
  ScreenSpecs _screen;
  std::string _osName;
  std::string _osFullName;
  std::string _osVersion;
  DeviceMeta _meta;
  std::string _device;
  std::string _installerPackageName;
  Ref<FpsCounterModule> _fpsCounterModule;

  STORED(DeviceService, BaseService);
};

REGISTER_STORED(DeviceService);

// Asks Android's settings first. A missing runtime, an exception or an answer that is not a
// string, which makes std::get throw, all lead to the engine's identifier at the end.
Task<std::string> GetDeviceIdCommand::Execute(this GetDeviceIdCommand) {
  try {
    if (const auto android = AndroidBridge::Runtime()) {
      const auto resolver = android->CurrentActivity()->CallForObject("getContentResolver");
      const auto settings = android->FindClass("android.provider.Settings$Secure");
      co_return std::get<std::string>(settings->Call("getString", {resolver, "android_id"}));
    }
  } catch (const std::exception&) {
    // The engine's own identifier serves as well.
  }
  co_return DeviceInfo::Current().UniqueId;
}

Ref<IFspCounterModule> DeviceUtility::FpsModule() {
  return Session::Service::Get<IDeviceService>()->FspCounterModule();
}

// The null check covers the time before OnRun creates the counter and after OnRelease drops it.
float DeviceUtility::GetFps() {
  const auto module = FpsModule();
  return module ? module->Fps() : 0;
}

}  // namespace Tidewell
