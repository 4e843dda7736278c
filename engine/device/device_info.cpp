/*
 * Gathers what is known of the machine when DeviceModule is made, and hands out that one record,
 * which callers may change. The facts come from the C library, the environment and /proc, and the
 * id from a file in the data folder. Under a virtual clock the region and the offset keep their
 * defaults, and a new id follows from the random seed, so these do not vary with the host's
 * settings.
 */
#include "engine/device/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <random>

#include "base/bytes/digest.h"
#include "base/bytes/files.h"
#include "base/diagnostics/console.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

std::string NewUniqueId() {
  const Engine& engine = Engine::Current();
  if (engine.HasVirtualClock()) return Md5Hex(std::to_string(engine.Options().RandomSeed));
  std::random_device entropy;
  // Four words of 32 bits, each padded to eight digits, give the 32 digits that IsWellFormedId
  // asks for.
  return Format("{:08x}{:08x}{:08x}{:08x}", entropy(), entropy(), entropy(), entropy());
}

bool IsWellFormedId(std::string_view id) {
  return id.size() == 32 &&
         std::ranges::all_of(id, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// A new one only where there was none: one made over a damaged id would start a new player beside the saved one.
void ReadOrMakeUniqueId(DeviceInfo& info) {
  const std::string path = Engine::Current().Options().DataFolder + "/device_id";
  const auto kept = ReadFile(path);
  if (!kept) {
    WriteFileAtomically(path, info.UniqueId = NewUniqueId());
    return;
  }
  // Trimmed before the check, so that a line break at the end does not count as damage.
  info.UniqueId = Trim(*kept);
  if (IsWellFormedId(info.UniqueId)) return;
  Console::Warning(path + " is damaged, and is not used.");
  // Made from the file's text, so the same damaged file gives the same id at every start.
  info.UniqueId = Md5Hex(*kept);
  info.IsUniqueIdDamaged = true;
}

// "DE" of "de_DE.UTF-8".
std::optional<std::string> RegionOfLocale() {
  for (const char* variable : {"LC_ALL", "LANG"}) {
    const char* locale = std::getenv(variable);
    // "de_DE.UTF-8" splits into "de" and "DE.UTF-8", whose first two letters are the region. A
    // value without a region, such as "C", passes the question on to the next variable.
    const auto pieces = Split(locale ? locale : "", "_");
    if (pieces.size() > 1 && pieces[1].size() >= 2) return pieces[1].substr(0, 2);
  }
  return std::nullopt;
}

Seconds OffsetOfTimeZone() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Seconds east of UTC, with daylight saving time included: 3600 where the clock is one hour
  // ahead.
  return Seconds(local.tm_gmtoff);
}

struct DeviceModule final : EngineModule {
  DeviceModule() {
    utsname system{};
    uname(&system);
    ReadOrMakeUniqueId(Info);
    Info.Model = system.machine;
    Info.OperatingSystem = Format("{} {}", +system.sysname, +system.release);
    // Widened before the product, which is in bytes; the shift by 20 makes megabytes of it.
    // 2097152 pages of 4096 bytes give 8192.
    Info.TotalMemoryMegabytes = static_cast<int64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE) >> 20;
    // The kernel ends each argument with a zero byte. The separator needs its length of 1 given,
    // as it would otherwise be read as an empty text.
    Info.Arguments = Split(ReadFile("/proc/self/cmdline").value_or(""), std::string_view("\0", 1));
    if (Engine::Current().HasVirtualClock()) return;
    Info.Region = RegionOfLocale().value_or(Info.Region);
    Info.UtcOffset = OffsetOfTimeZone();
  }

  DeviceInfo Info;
};

}  // namespace

DeviceInfo& DeviceInfo::Current() { return Engine::Module<DeviceModule>().Info; }

}  // namespace Tidewell
