#include "tests/support/profile_test.h"

#include "game/core/session/session.h"
#include "game/network/network_service.h"

namespace Tidewell {

void ProfileTest::StartWithState(std::string_view state) {
  BeginGame();
  Server().SetPlayerState(Json::Parse(state));
  RunUntilLaunched();
}

Json ProfileTest::SavedState() {
  const auto network = Session::Service::Get<INetworkService>();
  network->FlushNetworkData();
  RunUntil([&] { return !network->HasPendingWrites(); });
  return Server().PlayerState();
}

}  // namespace Tidewell
