#pragma once

#include <string>

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "game/narrative/nodes/node.h"

namespace Tidewell {

// Does something, maybe after a delay.
class IAction : public virtual INode {
public:
  // Without shared data it uses its own.
  virtual void Run(const Ref<SharedData>& sharedData = nullptr) = 0;
};

// An action that can also be awaited until its effect has ended.
class IActionAsync : public virtual Object {
public:
  virtual Task<> RunAsync(Ref<SharedData> sharedData) = 0;
};

// An action whose effect lasts only while its subquest runs.
class IRunOnlyOnStart : public virtual Object {
public:
  virtual void Stop() = 0;
};

class BaseAction : public Node, public virtual IAction {
public:
  void Run(const Ref<SharedData>& sharedData = nullptr) override;

  // The keys of the conditional actions that have been stopped since the program started.
  static std::vector<std::string>& StoppedConditionalActionUids();

protected:
  // The action's effect. There may be no shared data.
  virtual void OnRun(const Ref<SharedData>& sharedData) = 0;
  // Whether a release cancels a delayed run.
  virtual bool CanBeInterrupted() const { return false; }
  // An override calls this too.
  void OnRelease() override;

private:
  Task<> RunWithDelay(Ref<SharedData> sharedData, TimeSpan delay);

  TimeSpan _delay{};  // In real time.
  CancellationSource _delayedRuns;

  STORED(BaseAction, Node, _delay);
};

using Actions = std::vector<Ref<IAction>>;

struct ActionExtensions {
  static void Run(Actions actions, Ref<SharedData> sharedData = nullptr);
};

}  // namespace Tidewell
