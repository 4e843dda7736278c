#pragma once

#include <string>

#include "base/math/vector.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

// Measures the frame rate.
class IFspCounterModule : public virtual Object {
public:
  // Over the last quarter of a second.
  virtual float Fps() const = 0;
};

// Describes the device and the installation, as they were when the session started.
class IDeviceService : public ServiceInterface<IDeviceService> {
public:
  virtual const std::string& DeviceId() const = 0;
  virtual const std::string& PlatformId() const = 0;  // The network code of a device's own account.
  virtual const std::string& Region() const = 0;
  virtual Vector2Int ScreenSize() const = 0;
  virtual float ScreenDpi() const = 0;  // The density factor, such as 2.75.
  virtual const std::string& OsName() const = 0;
  virtual const std::string& OsFullName() const = 0;
  virtual const std::string& OsVersion() const = 0;
  virtual const std::string& Manufacturer() const = 0;
  virtual const std::string& DeviceName() const = 0;
  virtual const std::string& Device() const = 0;
  virtual const std::string& InstallerPackageName() const = 0;
  virtual int64_t SystemMemorySize() const = 0;  // In megabytes.
  virtual Ref<IFspCounterModule> FspCounterModule() const = 0;
};

// The device's identifier; it needs no running service.
struct GetDeviceIdCommand {
  Task<std::string> Execute(this GetDeviceIdCommand self);
};

namespace DeviceUtility {

Ref<IFspCounterModule> FpsModule();
float GetFps();  // 0 when nothing measures it.

}  // namespace DeviceUtility
}  // namespace Tidewell
