#pragma once

#include <functional>
#include <optional>

#include "base/async/task.h"
#include "base/object/object.h"
#include "base/time/time_span.h"

namespace Tidewell {

class IUiElementBehaviour;

// Asked about every popup while the delay of a closed one runs.
class IUIElementVisibilityChecker : public virtual Object {
public:
  // An answer of true holds the popup back.
  virtual std::optional<bool> TryGetVisibility(const Ref<IUiElementBehaviour>& behaviour) const = 0;
};

// A wait that the popup queue starts when the popup that carries it closes.
class IUIElementDelayHandler : public virtual Object {
public:
  virtual bool IsDisposed() const = 0;
  virtual Task<> StartDelay() = 0;
  virtual void Dispose() = 0;
};

// Put into a popup's data container, it holds back the popups that can be delayed for a while after that one closes:
// for a time, or until a wait ends (the rewards that the popup gave have landed, say).
class DelayedVisibilityHandler final : public IUIElementVisibilityChecker, public IUIElementDelayHandler {
public:
  using Wait = std::function<Task<>(CancellationToken)>;

  explicit DelayedVisibilityHandler(TimeSpan delay);
  explicit DelayedVisibilityHandler(Wait wait) : _wait(std::move(wait)) {}

  std::optional<bool> TryGetVisibility(const Ref<IUiElementBehaviour>& behaviour) const override;
  bool IsDisposed() const override { return _timeout.IsCancelled(); }
  Task<> StartDelay() override;
  void Dispose() override { _timeout.Cancel(); }

private:
  Wait _wait;
  CancellationSource _timeout;
};

}  // namespace Tidewell
