#pragma once

#include <unordered_set>
#include <vector>

#include "base/events/subscription.h"
#include "base/time/time_span.h"
#include "game/core/lifetime/initializable.h"
#include "game/core/messages/input_messages.h"
#include "game/location/input/pointer/raycast_utility.h"

namespace Tidewell {

class GameObjectClickTarget;
class IInputListener;
class ILocationItem;
class ILocationItemsProvider;
class WorldClickTarget;

class IInteractionController : public virtual IInitializable {
public:
  // The objects of the map at a point, the one drawn on top first.
  virtual std::vector<Intersection> GetIntersections(Vector3 worldPosition) const = 0;
};

// Links the gestures to the things on the map: it picks what a press is on, turns the release into a click, and hands
// every click on an object to that object alone. A kind of location that does more with clicks and holds overrides the
// hooks.
class InteractionController : public IInteractionController {
public:
  explicit InteractionController(Ref<ILocationItemsProvider> locationItemProvider)
      : _locationItemProvider(std::move(locationItemProvider)) {}

  void Initialize() override { Subscribe(); }
  void Release() override;

protected:
  const Ref<ILocationItemsProvider>& LocationItemProvider() const { return _locationItemProvider; }
  virtual void Subscribe();
  void Unsubscribe() { _subscriptions.Clear(); }

  // The item of a hold is null when the held object is none.
  virtual void LongClickDown(const Ref<ILocationItem>&) {}
  virtual void LongClickUp(const Ref<ILocationItem>&) {}
  virtual void Click(const Ref<ILocationItem>&) {}

  // A second click in a row on one item, however much later.
  virtual void DoubleClick(const Ref<ILocationItem>&) {}
  virtual void WorldClick(const Ref<WorldClickTarget>&) {}
  // During a click: whether the game selected the item rather than the player tapping it.
  bool IsSelectionClick() const { return _selectionClick; }
  // A double click taken as a first one: the next click on the item is its second.
  void TakeAsFirstClick(const Ref<ILocationItem>& item);

  Subscriptions _subscriptions;

private:
  void OnPointerDown(const Message::Input::State::OnPointerDown& message);
  void OnPointerUp(const Message::Input::State::OnPointerUp& message);
  void OnDoubleClick(const Message::Input::State::OnDoubleClick& message);
  void OnClick(const Message::Input::Click& message);
  static void DeliverClick(const GameObjectClickTarget& target, bool allowOutsideScreen);
  void OnObjectClick(const Ref<SceneObject>& object);

  std::vector<Ref<IInputListener>> GetInputListeners(Vector3 worldPosition) const;
  Ref<IInputListener> SelectInputListener(const std::vector<Ref<IInputListener>>& listeners);
  Ref<IClickTarget> TakeClickTarget(const InputPointer& pointer, StateMachine& machine);

  Ref<ILocationItemsProvider> _locationItemProvider;
  std::unordered_set<Ref<IInputListener>> _lastInputListeners;
  // The stack of the last press and when it came: only a quick tap again on the same stack walks down through it.
  std::vector<Ref<IInputListener>> _lastStack;
  TimeSpan _lastPress;
  Ref<ILocationItem> _doubleClickLocationItem;
  bool _selectionClick = false;
};

// Hits whatever has a collider under the pointer.
class TownInteractionController final : public InteractionController {
public:
  using InteractionController::InteractionController;

  std::vector<Intersection> GetIntersections(Vector3 worldPosition) const override {
    return RaycastUtility::GetIntersections(worldPosition);
  }
};

}  // namespace Tidewell
