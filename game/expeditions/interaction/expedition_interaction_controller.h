#pragma once

#include <functional>
#include <unordered_map>

#include "game/location/input/interaction/interaction_controller.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/ui/popups/confirmations/armed_press.h"

namespace Tidewell {

class ExpeditionEnergyBubblePresenter;
class ILocationItemModel;
class IState;
class IUiElementHandler;
class IUiElementPresenter;
struct ExpeditionDestroyableBubbleModel;
struct ItemResourceTooltipModel;

// What a tap, a second tap, a long press or a lasting bubble does with an item of an expedition map. Disposing one
// takes away what it shows, once.
class IClickInteractionActor : public virtual Object {
public:
  virtual void Click(const Ref<ILocationItem>& item) = 0;
  virtual void Dispose() = 0;
};
class IDoubleClickInteractionActor : public virtual Object {
public:
  virtual void DoubleClick(const Ref<ILocationItem>& item) = 0;
  virtual void Dispose() = 0;
};
class ILongClickDownInteractionActor : public virtual Object {
public:
  virtual void LongClickDown(const Ref<ILocationItem>& item) = 0;
  virtual void Dispose() = 0;
};
class IPermanentBubbleActor : public virtual Object {
public:
  virtual void SetupBubble(const Ref<ILocationItem>& item) = 0;
  // Whether its bubble stands: an item still partly in the fog gets none, and shows its cost once the fog has gone.
  virtual bool ShowsCost() const = 0;
  // Whether the player can see that cost now: a bubble whose item lies deep under the screen's buttons waits out of
  // sight, and one may stand under a card that came up over it.
  virtual bool ShowsCostInSight() const = 0;
  // Whether its bubble is still on its way up, and has not stood anywhere yet.
  virtual bool IsCostComingUp() const = 0;
  virtual void Dispose() = 0;
};

// A tap on an obstacle shows its cost, with small bubbles over its neighbours.
class ExpeditionDestroyableClickActor final : public IClickInteractionActor {
public:
  void Click(const Ref<ILocationItem>& item) override;
  void Dispose() override;
  // A neighbour whose own cost bubble has come up, as the next one of the way, loses its small bubble: one obstacle
  // shows one cost, and the two would push each other over the items beside them.
  void NeighbourShowsOwnCost(const Ref<ILocationItem>& neighbour);
  // Whether its bubble shows that item's cost now, where the player can read it.
  bool ShowsCostOf(const Ref<ILocationItem>& item) const;
  // The bubble as it stands, or none.
  Ref<SceneObject> BubbleObject() const;

  // Whether the player's own tap opened it, and not the game's move on to the next obstacle.
  bool OpenedByPlayer = false;

  // Whether a neighbour already shows its own cost bubble, and so gets no small one.
  std::function<bool(const Ref<ILocationItem>&)> ShowsOwnCost;

private:
  void OnDestroyBubbleShowed(const Ref<IUiElementHandler>& handler);

  Ref<ExpeditionEnergyBubblePresenter> _destroyBubblePresenter;
  Ref<IUiElementHandler> _shown;
  Ref<ILocationItem> _locationItem;
};

// A second tap orders it cleared, and moves on to the next.
class ExpeditionDestroyableDoubleClickActor final : public IDoubleClickInteractionActor {
public:
  void DoubleClick(const Ref<ILocationItem>& item) override;
  void Dispose() override {}

  std::function<bool(const Ref<ILocationItem>&)> PassOver;
};

// A long press tells what it gives.
class ExpeditionDestroyableLongClickDownActor final : public ILongClickDownInteractionActor {
public:
  void LongClickDown(const Ref<ILocationItem>& item) override;
  void Dispose() override;

private:
  Ref<IUiElementPresenter> _tooltipPresenter;
};

// A cost bubble that stays until the obstacle is ordered cleared.
class ExpeditionDestroyablePermanentBubbleActor final : public IPermanentBubbleActor {
public:
  void SetupBubble(const Ref<ILocationItem>& item) override;
  bool ShowsCost() const override { return _destroyBubblePresenter != nullptr; }
  bool ShowsCostInSight() const override;
  bool IsCostComingUp() const override { return _destroyBubblePresenter && !_shown; }
  void Dispose() override;
  Ref<SceneObject> BubbleObject() const;

private:
  Ref<IUiElementPresenter> _destroyBubblePresenter;
  Ref<IUiElementHandler> _shown;
  Ref<ILocationItem> _locationItem;
};

// The interaction of expedition maps: taps on obstacles show and pay their costs, and the front-most footprint takes
// a tap where items overlap.
class ExpeditionInteractionController final : public InteractionController {
public:
  static constexpr size_t HITS_CAPACITY = 10;

  using InteractionController::InteractionController;

  void Initialize() override;
  void Release() override;
  std::vector<Intersection> GetIntersections(Vector3 worldPosition) const override;
  void SetupPermanentBubble(const Ref<ILocationItem>& item);

  // Whether a hit object may be tapped here.
  static bool ExpeditionGameObjectClickable(const Ref<SceneObject>& object);
  // Whether a state is an obstacle of these maps, and not of a kind derived from it.
  static bool IsExpeditionObstacle(const Ref<IState>& state);

  bool HasPermanentBubble(uint32_t itemId) const { return _permanentBubbleActors.contains(itemId); }
  // One that has not been put away since, as it is when its item goes.
  bool ShowsPermanentBubble(uint32_t itemId) const;

protected:
  void Subscribe() override;
  void LongClickDown(const Ref<ILocationItem>& item) override;
  void LongClickUp(const Ref<ILocationItem>& item) override;
  void Click(const Ref<ILocationItem>& item) override;
  void DoubleClick(const Ref<ILocationItem>& item) override;
  void WorldClick(const Ref<WorldClickTarget>& target) override;

private:
  void SetupSelectedBubble();
  // Sends the explorer to clear it, its cost seen.
  void ClearObstacle(const Ref<ILocationItem>& item);
  void DisposeActors();
  // A cost that came up by itself pays only on a second tap: the first one arms it.
  bool IsArmedFor(const Ref<ILocationItem>& item) const;
  // Whether the player's own tap brought up the cost that it shows, which then pays at the next tap.
  bool IsOpenedByPlayer(const Ref<ILocationItem>& item) const;
  void Arm(const Ref<ILocationItem>& item);
  // A tap on an obstacle whose lasting cost is not in sight yet (it is still coming up, or waits under the buttons
  // until the camera brings the obstacle into view) brings it into view, and with `arm` arms it once the player can
  // read it.
  Task<> BringIntoSight(Ref<ILocationItem> item, bool arm);
  void Disarm();
  void OnMiniBubbleClicked(const Ref<ILocationItemModel>& model);

  bool _initialized = false;
  Ref<ILongClickDownInteractionActor> _longClickDownActor;
  Ref<IClickInteractionActor> _clickActor;
  Ref<IDoubleClickInteractionActor> _doubleClickActor;
  std::unordered_map<uint32_t, Ref<IPermanentBubbleActor>> _permanentBubbleActors;
  Ref<ILocationItem> _lastClickedLocationItem;
  Ref<ILocationItem> _lastSelectedLocationItem;
  ArmedPress _armed;
  CancellationSource _armingOnceInSight;
  Ref<ILocationItem> _armedItem;
  // One whose lasting cost came up at the player's own tap.
  Ref<ILocationItem> _openedItem;
  // The one target of the mini bubbles' taps, cleared after each.
  Ref<GameObjectClickTarget> _gameObjectClickTargetCached = New<GameObjectClickTarget>();
};

}  // namespace Tidewell
