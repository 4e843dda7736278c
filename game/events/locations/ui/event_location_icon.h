#pragma once

#include "base/events/subscription.h"
#include "base/time/date_time.h"
#include "game/location/lifecycle/location_type.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/widgets/texts/pill_fit.h"

namespace Tidewell {

class Button;
class ConsumableAnchorTarget;
class IEventLocationModule;
class ILocationModule;
class Image;
class Sprite;
class TextTarget;
class Timer;

// The icon of a running event location in the town's left column.
class EventLocationIconModel : public BaseUiElementModel {
public:
  EventLocationIconModel(Ref<IEventLocationModule> locationModule, DateTime endTime, DateTime startTime,
                         Ref<Sprite> icon);

  Ref<IEventLocationModule> LocationModule;
  Tidewell::LocationType LocationType = Tidewell::LocationType::Town;
  std::string LocationUid;
  DateTime EndTime;
  DateTime StartTime;
  Ref<Sprite> Icon;
};

// The location's picture, the time until it closes, and a badge that sums the rewards of the anchor's item while they
// arrive. A tap asks to open the location.
class EventLocationUiElement : public BaseUiElement<EventLocationIconModel> {
public:
  const Ref<SceneObject>& GiftObject() const { return _giftObject; }
  const Ref<SceneObject>& PlaceObject() const { return _placeObject; }
  const Ref<TextTarget>& PlaceText() const { return _placeText; }
  int LastRewardCount() const { return _lastRewardCount; }

  virtual void UpdateTime();

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void OnModelUpdated() override;
  // Subscriptions that end with the element.
  Subscriptions& Disposables() { return _disposables; }

private:
  void StartTimer();
  void OnModuleCompleted(Ref<ILocationModule> module);
  void OnClick();
  void OnRewardArrived(const Message::Effect::Consumable::End& message);
  Task<> HideBadgeLater();
  void ReleaseTimer();

  float _showNewRewardTime = 2;
  Ref<SceneObject> _newRewardObject;
  Ref<Image> _newRewardIcon;
  Ref<ConsumableAnchorTarget> _consumableAnchorTarget;
  Ref<TextTarget> _newRewardTextTarget;
  Ref<Image> _temporaryElementImage;
  Ref<Button> _iconButton;
  Ref<TextTarget> _timerText;
  PillFit _timerPill;  // the row of icons makes room for a longer time
  Ref<SceneObject> _giftObject;
  Ref<SceneObject> _placeObject;
  Ref<TextTarget> _placeText;
  Ref<SceneObject> _notificationPivot;

  int _lastRewardCount = 0;
  Ref<Timer> _timer;
  Subscription _timerTicks;
  Subscription _moduleCompleted;
  Subscription _languageChanged;
  Subscriptions _disposables;

  STORED(EventLocationUiElement, BaseUiElement, _showNewRewardTime, _newRewardObject, _newRewardIcon,
         _consumableAnchorTarget, _newRewardTextTarget, _temporaryElementImage, _iconButton, _timerText, _giftObject,
         _placeObject, _placeText, _notificationPivot);
};

}  // namespace Tidewell
