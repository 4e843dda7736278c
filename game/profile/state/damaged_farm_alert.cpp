/*
 * Reports a damaged saved farm as a critical error, without waiting for the handling to finish.
 */
#include "game/profile/state/damaged_farm_alert.h"

#include "engine/web/web.h"
#include "game/network/errors/global_error_handler.h"

namespace Tidewell {
namespace {

constexpr char DAMAGED_FARM_HEADER_KEY[] = "server.saved_farm_damaged.title";
constexpr char DAMAGED_FARM_KEY[] = "server.saved_farm_damaged";
constexpr char DAMAGED_REMOTE_FARM_KEY[] = "server.saved_farm_damaged.remote";

}  // namespace

void ShowDamagedFarmAlert(const std::string& damage) {
  // The text depends on whether Web reports that it is on this device; both cases share the same
  // title.
  const char* const message = Web::IsOnThisDevice() ? DAMAGED_FARM_KEY : DAMAGED_REMOTE_FARM_KEY;
  GlobalErrorHandler::HandleCustomError({DAMAGED_FARM_HEADER_KEY, message}, {"Saved farm", damage},
                                        ErrorHandlingLevel::Critical)
      .Forget();
}

}  // namespace Tidewell
