#pragma once

#include <string>

namespace Tidewell {

// The game on the running engine, wired to its content and its server. The window, the journey runner and the tests
// all start it this way; it must be destroyed before the engine.
class GameApplication {
public:
  struct Options {
    std::string ContentFolder = DefaultContentFolder();
  };

  static std::string DefaultContentFolder();

  explicit GameApplication(Options options);
  GameApplication(const GameApplication&) = delete;
  GameApplication& operator=(const GameApplication&) = delete;
  ~GameApplication();
};

}  // namespace Tidewell
