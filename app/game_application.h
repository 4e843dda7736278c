#pragma once

#include <optional>
#include <string>

#include "base/object/ref.h"

namespace Tidewell {

class LocalServerTransport;

// The game on the running engine, wired to its content and its server. The window, the journey runner and the tests
// all start it this way; it must be destroyed before the engine.
class GameApplication {
public:
  struct Options {
    std::string ContentFolder = DefaultContentFolder();  // A pack, as tidewell-pack makes it.
    std::string ServerUrl;                               // Empty for the local server inside the game.
    std::string CaFile;                                  // What that server's certificate is checked against.
    std::optional<std::string> Testers;                  // Who the server inside the game lists as testers.
  };

  static std::string DefaultContentFolder();

  explicit GameApplication(Options options);
  GameApplication(const GameApplication&) = delete;
  GameApplication& operator=(const GameApplication&) = delete;
  ~GameApplication();

  // The server inside the game; there is none with a ServerUrl. The game first speaks to it in the next frame.
  LocalServerTransport& Server() const { return *_localServer; }

private:
  void ConnectToServer(const Options& options);

  Ref<LocalServerTransport> _localServer;
};

}  // namespace Tidewell
