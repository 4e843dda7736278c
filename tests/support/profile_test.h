#pragma once

#include "app/local_server_transport.h"
#include "game/profile/service/i_profile_service.h"
#include "tests/support/game_test.h"

namespace Tidewell {

// The real game, with ways to prepare and to watch the player's saved state.
class ProfileTest : public GameTest {
protected:
  void StartWithState(std::string_view state);

  // Sends what is pending, and answers the document that the server then holds.
  Json SavedState();

  // How many of a consumable the player has.
  static int Count(const std::string& uid);
  void SetCount(const std::string& uid, int count);

  // In the open diamond bank: buys its first pack through the store and picks up what it brings. Returns the
  // diamonds spent meanwhile, by whatever waited for them.
  int BuyFirstDiamondPack();
  // Presses the open speed-up bubble twice at once, where the player holds neither diamonds nor speed-ups: the first
  // press opens the diamond bank, whose first pack is bought. Both presses end, and the price is spent once.
  void ExpectASecondSpeedUpIgnored();

  LocalServerTransport& Server() { return Game().Server(); }

  // The first of the local server's bot clans that is open to a player of level 15 and has room.
  int64_t OpenBotClan();
  // Joins that clan as a member who was in it a day before the current regatta began, its bots keeping still so
  // that its boat's board stays as it was made; answers the clan.
  int64_t JoinBotClanBeforeTheRace();
  static IPipe& Pipe() { return *ProfileServiceUtility::Service()->Pipe(); }

  template <class T>
  static Ref<T> Model() {
    return ProfileServiceUtility::GetModel<T>();
  }
};

}  // namespace Tidewell
