#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/async/task.h"
#include "base/bytes/files.h"
#include "engine/loop/engine.h"
#include "tools/journey/error_watch.h"

namespace Tidewell {

// A test with a running engine on the virtual clock and a data folder of its own. An error on the console that the
// test has not taken fails it.
class EngineTest : public testing::Test {
protected:
  static constexpr TimeSpan FrameLength{166'667};

  EngineTest();
  ~EngineTest() override;

  void Step(int frames = 1);
  void RunFor(TimeSpan duration);

  // Steps until the condition holds; throws when that takes longer than `limit`.
  void RunUntil(const std::function<bool()>& condition, TimeSpan limit = 60s);

  template <class T>
  T Await(const Task<T>& task, TimeSpan limit = 60s) {
    RunUntil([&] { return task.IsDone(); }, limit);
    return task.Result();
  }

  // A new engine on the same data folder, `later` than the last one stopped.
  void RestartEngine(TimeSpan later = {});

  // Makes a file loadable as an asset: `AddAsset("Kit/Box.json", R"({ "size": [10, 10] })")`.
  void AddAsset(const std::string& path, const std::string& text);

  // Removes the errors that hold `text`, and answers how many there were.
  int TakeErrors(std::string_view text = {}) { return _log.Take(text); }
  bool WasLogged(std::string_view text) const { return _log.WasLogged(text); }
  std::string LoggedLineWith(std::string_view text) const { return _log.LineWith(text); }
  // The errors logged that no test has taken yet.
  const std::vector<std::string>& UntakenErrors() const { return _log.Errors(); }

  const std::string& DataFolder() const { return _dataFolder.Path(); }

private:
  TemporaryFolder _dataFolder;
  ErrorWatch _log;
  std::unique_ptr<Engine> _engine;
};

}  // namespace Tidewell
