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

  LocalServerTransport& Server() { return Game().Server(); }
  static IPipe& Pipe() { return *ProfileServiceUtility::Service()->Pipe(); }

  template <class T>
  static Ref<T> Model() {
    return ProfileServiceUtility::GetModel<T>();
  }
};

}  // namespace Tidewell
