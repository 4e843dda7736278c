#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/math/random.h"
#include "base/time/date_time.h"

namespace Tidewell {

struct LoopState;

// The state of one area of the engine (scene, tweens, audio...) for as long as the engine runs. A module is made at
// first use, so no list of them exists, and a new engine starts with none.
class EngineModule {
public:
  virtual ~EngineModule() = default;

  // Let go of game objects here: every module still exists. Modules stop, and then die, newest first.
  virtual void Stop() {}
};

struct EngineOptions {
  std::string DataFolder;
  uint64_t RandomSeed = 1;

  // With a start date the clock is virtual: it moves only by what the host passes to Step and Suspend, and work
  // given to other threads is always back at the next frame, so that a run repeats exactly.
  std::optional<DateTime> VirtualStart;

  // On the real clock, how far the game's calendar stands from the machine's: a farm that a journey played on its
  // virtual clock opens in the window at the time it was left (engine/host/kept_clock.h).
  TimeSpan ClockShift{};
};

// The running engine; there is one at a time. A host makes it, and steps it once for every frame.
class Engine {
public:
  explicit Engine(EngineOptions options);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static bool IsRunning() { return _current != nullptr; }
  static Engine& Current() {
    if (!_current) [[unlikely]]
      NoEngine();
    return *_current;
  }

  // A frame asks for modules thousands of times, so finding one that exists takes no call.
  template <class T>
  static T& Module() {
    static const size_t index = NextModuleIndex();
    Engine& engine = Current();
    if (index < engine._modules.size()) [[likely]]
      if (EngineModule* module = engine._modules[index].get()) return static_cast<T&>(*module);
    return static_cast<T&>(engine.ModuleAt(index, []() -> EngineModule* { return new T(); }));
  }

  // The clocks and stages of the frames, which are asked for most, held from the start.
  static LoopState& CurrentLoop() { return *Current()._loop; }

  // Runs one frame, `elapsed` after the last.
  void Step(TimeSpan elapsed);

  // Lets real time pass with no frame, as it does for a game in the background.
  void Suspend(TimeSpan duration);

  void SetPaused(bool isPaused);
  void SetFocused(bool isFocused);
  bool IsPaused() const { return _isPaused; }

  // Asks the host to end the program; the host answers with NotifyQuit.
  void RequestQuit() { _isQuitRequested = true; }
  bool IsQuitRequested() const { return _isQuitRequested; }
  void NotifyQuit();

  const EngineOptions& Options() const { return _options; }
  bool HasVirtualClock() const { return _options.VirtualStart.has_value(); }
  Random& GetRandom() { return _random; }

private:
  [[noreturn]] static void NoEngine();
  static size_t NextModuleIndex();
  EngineModule& ModuleAt(size_t index, EngineModule* (*create)());

  static inline Engine* _current = nullptr;

  EngineOptions _options;
  Random _random;
  std::vector<std::unique_ptr<EngineModule>> _modules;
  std::vector<size_t> _creationOrder;
  LoopState* _loop = nullptr;
  bool _isPaused = false;
  bool _isFocused = true;
  bool _isQuitRequested = false;
};

}  // namespace Tidewell
