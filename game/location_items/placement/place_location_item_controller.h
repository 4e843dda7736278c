#pragma once

#include "game/location_items/placement/base_place_controller.h"

namespace Tidewell {

class ILocationItem;
class ILocationItemModel;
class ITiledLocationLogic;
class PlaceLocationItemPopupModel;

// The state of an item that blows up once it has been placed, and then publishes Explosion::End.
class IExplosiveState : public virtual Object {
public:
  virtual void Place() = 0;
  // `checkBooster`: a booster the player holds may pay in place of the item's own price.
  virtual void Explode(bool checkBooster) = 0;
};

// Places something like dynamite on a tiled map: the player drags the preview and confirms. The item is not stored, and
// its consumable is spent when it has exploded.
class PlaceLocationItemController : public BasePlaceController {
public:
  PlaceLocationItemController(Ref<BaseLocationItemConfig> locationItemConfig, std::vector<std::string> uiMarks);

  // For a subclass that must prepare something first.
  virtual Task<bool> Place(OnCompleteCallback onComplete, Ref<ItemConsumableConfig> itemConsumableConfig,
                           std::string analyticReason);

  // `onComplete` hears the answer at once; the task also waits for the explosion.
  Task<bool> StartDrag(OnCompleteCallback onComplete, Ref<ItemConsumableConfig> itemConsumableConfig,
                       std::string analyticReason) override;
  void TryDispose() override;
  void Dispose();

  bool WorldPositionIsValid(Vector3 worldPosition) const;

private:
  void SubscribeToDrags();
  void ShowPopup();
  void OnDragUpdate(Vector3 delta, Vector3 position);
  Task<> OnDragEnd();
  void ScrollAtEdge();
  void Confirm();
  void Cancel();
  void EndPlacing(bool isPlaced);
  void CreateItem();
  void OnItemArrived();
  Task<> ExplodeAtEndOfFrame(Ref<IExplosiveState> state);
  void OnOwnExplosionEnd();

  Ref<ITiledLocationLogic> _locationLogicProvider;
  Ref<PlaceLocationItemPopupModel> _popup;
  Ref<ILocationItemModel> _locationItemModel;
  Ref<ItemConsumableConfig> _currentItemConsumableConfig;
  std::string _currentIAnalyticReason;
  std::optional<TaskSource<>> _releaseTask;
  Subscription _createdItemDisposable;
  Subscription _edgeScrolling;
  bool _popupActive = false;
};

}  // namespace Tidewell
