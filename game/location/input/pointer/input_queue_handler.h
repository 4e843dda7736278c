#pragma once

#include <vector>

#include "base/events/bind.h"
#include "engine/scene/component.h"

namespace Tidewell {

// Holds reactions to input until a fixed point of the frame.
class InputQueueHandler {
public:
  // While the queue is being run, the action runs at once.
  void QueueInput(Action action);
  // Runs the first 99 actions and drops the rest. One that fails is reported, and the others still run.
  void ProcessInputQueue();
  void Dispose() { _inputQueue.clear(); }

private:
  std::vector<Action> _inputQueue;
  bool _processing = false;
};

// A component with a queue of its own, which it runs in the frame and again after it.
class SelfSustainableInputQueueHandler : public Component {
protected:
  // The component outlives the action, which may capture `this`.
  void QueueInput(Action action);

  // An override calls these too.
  void OnEnable() override;
  void OnDestroy() override;

private:
  void ProcessWhenDue();
  void Process();

  InputQueueHandler _handler;
  Subscriptions _drains;  // Only while something waits: there are hundreds of these, and few are ever touched.

  STORED(SelfSustainableInputQueueHandler, Component);
};

}  // namespace Tidewell
