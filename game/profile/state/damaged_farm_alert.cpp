#include "game/profile/state/damaged_farm_alert.h"

#include "game/network/errors/global_error_handler.h"

namespace Tidewell {
namespace {

constexpr char DAMAGED_FARM_HEADER_KEY[] = "server.saved_farm_damaged.title";
constexpr char DAMAGED_FARM_KEY[] = "server.saved_farm_damaged";

}  // namespace

void ShowDamagedFarmAlert(const std::string& damage) {
  GlobalErrorHandler::HandleCustomError({DAMAGED_FARM_HEADER_KEY, DAMAGED_FARM_KEY}, {"Saved farm", damage},
                                        ErrorHandlingLevel::Critical)
      .Forget();
}

}  // namespace Tidewell
