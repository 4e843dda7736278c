#pragma once

#include <optional>

#include "base/async/task.h"
#include "base/events/subscription.h"
#include "base/math/vector.h"

namespace Tidewell {

// Something that the player drags over the map.
class IDragActor : public virtual Object {
public:
  virtual Task<> Initialize() = 0;
  virtual Task<bool> Execute() = 0;  // Its whole job.
  virtual void Release() = 0;        // May be said twice.

  virtual void Prepare() = 0;

  // At the press, and else at the first move: true takes the drag.
  virtual bool PreStartDrag(Vector3 worldPosition) = 0;
  virtual bool StartDrag(Vector3 worldPosition, Vector3 worldDelta) = 0;
  virtual void UpdateDrag(Vector3 worldPosition, Vector3 worldDelta) = 0;

  // Without a position when the gesture is over, whether or not a drag ran.
  virtual void EndDrag(std::optional<Vector3> worldPosition) = 0;
};

// Gives the map's drags to one actor for as long as that runs.
class SimpleDragController : public virtual Object {
public:
  explicit SimpleDragController(Ref<IDragActor> actor) : _actor(std::move(actor)) {}

  virtual Task<bool> Execute();
  virtual void Dispose();

private:
  void Subscribe(const Ref<IDragActor>& actor);

  Ref<IDragActor> _actor;
  Subscriptions _compositeDisposable;
  bool _dragging = false;
};

}  // namespace Tidewell
