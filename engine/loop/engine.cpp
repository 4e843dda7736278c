/*
 * Owns the modules, makes them on demand and takes them down in two passes: all are stopped while
 * all still exist, then they are destroyed, newest first. The static pointer to the engine stays
 * set throughout, so modules can still reach each other.
 */
#include "engine/loop/engine.h"

#include <utility>

#include "base/async/task_source.h"
#include "base/diagnostics/console.h"
#include "engine/loop/loop_state.h"
#include "engine/loop/worker_pool.h"

namespace Tidewell {
namespace {

// Work that is cancelled may start another wait as it unwinds.
void UnwindWaits() {
  // The limit keeps work that starts a new wait each time from holding up the shutdown for ever.
  for (int round = 0; round < 8; ++round) CancelPendingWaits();
}

}  // namespace

Engine::Engine(EngineOptions options) : _options(std::move(options)), _random(_options.RandomSeed) {
  if (_current) throw Error("Another engine is still running.");
  // Set before the first module is made, as Module looks the engine up through it.
  _current = this;
  _loop = &Module<LoopState>();
  Module<WorkerPool>();
}

Engine::~Engine() {
  UnwindWaits();
  // With five modules, the first round stops 5 down to 1; if that makes two more, the next stops
  // just 7 and 6.
  for (size_t stopped = 0; stopped < _creationOrder.size();) {
    // Stopping one module may bring another into being.
    const size_t first = std::exchange(stopped, _creationOrder.size());
    for (size_t position = stopped; position > first; --position)
      RunReporting([&] { _modules[_creationOrder[position - 1]]->Stop(); });
    UnwindWaits();
  }
  while (!_creationOrder.empty()) {
    const auto dying = std::move(_modules[_creationOrder.back()]);
    _creationOrder.pop_back();
  }
  _current = nullptr;
}

void Engine::NoEngine() { throw Error("No engine is running."); }

void Engine::Step(TimeSpan elapsed) {
  _loop->Advance(elapsed);
  _loop->RunFrame();
}

void Engine::Suspend(TimeSpan duration) { _loop->RealTime += duration; }

void Engine::SetPaused(bool isPaused) {
  if (std::exchange(_isPaused, isPaused) != isPaused) Loop::OnPause().InvokeReporting(isPaused);
}

void Engine::SetFocused(bool isFocused) {
  if (std::exchange(_isFocused, isFocused) != isFocused) Loop::OnFocus().InvokeReporting(isFocused);
}

void Engine::NotifyQuit() {
  _isQuitRequested = true;
  Loop::OnQuit().InvokeReporting();
}

size_t Engine::NextModuleIndex() {
  // Numbers are shared by successive engines, so a later engine may have empty slots.
  static size_t count = 0;
  return count++;
}

EngineModule& Engine::ModuleAt(size_t index, EngineModule* (*create)()) {
  if (index < _modules.size() && _modules[index]) return *_modules[index];
  std::unique_ptr<EngineModule> module(create());
  if (index >= _modules.size()) _modules.resize(index + 1);
  // Recorded after the constructor has run: modules that it asked for come earlier in the order
  // and so outlive this one.
  _creationOrder.push_back(index);
  return *(_modules[index] = std::move(module));
}

}  // namespace Tidewell
