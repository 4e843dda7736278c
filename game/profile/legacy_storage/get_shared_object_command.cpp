/*
 * Loads one shared object from the Flash storage folder. Execute() takes the command by value, so
 * the coroutine owns its copy and a temporary command may end first.
 */
#include "game/profile/legacy_storage/get_shared_object_command.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/services/native/platform_native_service.h"

namespace Tidewell {
namespace {

constexpr char SHARED_OBJECTS_FOLDER[] = "#SharedObjects";
constexpr char FLASH_APP_FOLDER[] = "QX.swf";

}  // namespace

Task<std::optional<SharedObject>> GetSharedObjectCommand::Execute(this GetSharedObjectCommand self) {
  const std::string folder = Session::Service::Get<IPlatformNativeService>()->FlashLocalStoragePath();
  const std::string name = self._storageName.empty() ? "userCreds" : self._storageName;
  try {
    // Nothing separates the first two parts, so the folder must end with its own separator.
    co_return SharedObjectParser::Parse(
        Format("{}{}/{}/{}.sol", folder, SHARED_OBJECTS_FOLDER, FLASH_APP_FOLDER, name));
  } catch (const Error& error) {
    Log::Error(Format("Error parsing flash SharedObject: {}", error.what()));
    co_return std::nullopt;
  }
}

}  // namespace Tidewell
