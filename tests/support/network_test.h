#pragma once

#include "app/local_server_transport.h"
#include "tests/support/game_test.h"

namespace Tidewell {

struct RecordingDesktop;

// The game with only its connection running: no profile reads or writes the state behind the test's back.
class NetworkTest : public GameTest {
protected:
  // After BeginConnection a test can prepare the server, and then RunUntilLaunched.
  void BeginConnection();
  void Connect();

  LocalServerTransport& Server() { return Game().Server(); }
  RecordingDesktop& Desktop();

  // The requests whose address holds `path`.
  std::vector<WebRequest> RequestsTo(std::string_view path) const;

  // The reply of a read of the player's own state.
  Json ReadState();

  std::string FailureOf(const Task<>& task, TimeSpan limit = 60s);

private:
  std::vector<WebRequest> _requests;
  Subscription _recording;
};

}  // namespace Tidewell
