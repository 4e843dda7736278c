/*
 * Holds back answers to input and runs them in the order they came. The self-sustaining component
 * drains its queue at the next frame stage, and keeps it while disabled.
 */
#include "game/location/input/pointer/input_queue_handler.h"

#include <algorithm>
#include <utility>

#include "base/diagnostics/console.h"
#include "engine/input/input.h"
#include "engine/loop/loop.h"

namespace Tidewell {

void InputQueueHandler::QueueInput(Action action) {
  // An action queued by a running action runs at once, so the queue does not grow during the loop
  // below.
  if (_processing) return action();
  _inputQueue.push_back(std::move(action));
}

void InputQueueHandler::ProcessInputQueue() {
  constexpr size_t MostActions = 99;
  if (_inputQueue.empty() || _processing) return;
  _processing = true;
  // Each action is an answer to the player's input, held until now.
  const Input::Answering answering;
  for (size_t i = 0; i < std::min(_inputQueue.size(), MostActions); ++i) {
    Action action = std::move(_inputQueue[i]);
    RunReporting(action);
  }
  // Clears whatever is beyond the limit too: of 120 actions, the first 99 run and 21 are dropped.
  _inputQueue.clear();
  _processing = false;
}

void SelfSustainableInputQueueHandler::QueueInput(Action action) {
  if (!IsAlive()) return;
  _handler.QueueInput(std::move(action));
  ProcessWhenDue();
}

void SelfSustainableInputQueueHandler::OnEnable() { ProcessWhenDue(); }

void SelfSustainableInputQueueHandler::OnDestroy() {
  _handler.Dispose();
  _drains.Clear();
}

// Subscribes to both stages, so whichever comes first drains the queue. A subscription that is
// already waiting serves later actions as well.
void SelfSustainableInputQueueHandler::ProcessWhenDue() {
  if (!_drains.IsEmpty()) return;
  for (const Stage stage : {Stage::Frame, Stage::LateFrame})
    _drains += Loop::On(stage).Subscribe(this, &SelfSustainableInputQueueHandler::Process);
}

void SelfSustainableInputQueueHandler::Process() {
  // Dropping both subscriptions first keeps the other stage from draining again. If the component
  // is disabled, the actions stay queued until OnEnable subscribes anew.
  _drains.Clear();
  if (IsActiveAndEnabled()) _handler.ProcessInputQueue();
}

REGISTER_STORED(SelfSustainableInputQueueHandler);

}  // namespace Tidewell
