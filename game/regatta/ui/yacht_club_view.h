#pragma once

#include "base/events/event.h"
#include "engine/scene/component.h"
#include "game/location_items/views/clickable_view.h"
#include "game/regatta/logic/regatta_state.h"

namespace Tidewell {

class ClickableBubbleModel;
class IRegattaProvider;
class ITimeService;
class INeighborhoodService;
class NeighborhoodModel;
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;
template <class TElementModel>
class SimpleUiElementPresenter;

// The clan's big boat at the yacht club: dressed in the clan's colour, it comes in between races, sails off at a
// race's start and waits at the club while the clan has no race.
class RegattaBigShipView final : public Component {
public:
  void SetColor(int colorIndex);
  void SetNeighborhoodValid(bool isValid);
  void TriggerArrive();
  void TriggerStart();
  void TriggerIdle();

  int CurrentColorIndex() const { return _currentColorIndex; }
  bool IsNeighborhoodValid() const { return _isNeighborhoodValid; }

private:
  void OnAnimationComplete(const std::string& animation, void (RegattaBigShipView::*reaction)());
  void Hide();

  Ref<SkeletonAnimation> _skeleton;
  std::vector<std::string> _colors;  // Skin names, by the colour index of the clan's emblem.
  std::string _defaultSkin;
  std::string _arrival;
  std::string _idle;
  std::string _start;

  bool _isNeighborhoodValid = false;
  int _currentColorIndex = -1;
  Subscription _completion;  // Of the last arrival or start: a later trigger drops the reaction of the one before.

  STORED(RegattaBigShipView, Component, _skeleton, _colors, _defaultSkin, _arrival, _idle, _start);
};

// The yacht club on the map: the clan's boat, the cup of the clan's last place, a bubble while something waits to be
// collected, and the season shop's kiosk beside it.
class YachtClubView final : public ClickableView {
public:
  void Setup();
  // Called by the yacht club's state on leaving it, through Release.
  void OnRelease() override;
  Task<Ref<ClickableView>> CreateRegattaShopView();
  using BaseView::Release;
  const Ref<SimpleUiElementPresenter<ClickableBubbleModel>>& Bubble();

  const Ref<RegattaBigShipView>& Ship() const { return _ship; }
  const Ref<SceneObject>& Cups() const { return _cups; }
  const Ref<SpriteRenderer>& CupIcon() const { return _cupIcon; }

private:
  void OnStateChanged();
  void OnBubbleUpdate();
  void OnBubbleClick();
  void UpdateShip(Ref<NeighborhoodModel> clan);
  void ShowCup(int place);

  AssetReference _regattaShopViewReference;
  Ref<SceneObject> _regattaShopViewPivot;
  Ref<RegattaBigShipView> _ship;
  Ref<SceneObject> _cups;
  Ref<SpriteRenderer> _cupIcon;
  std::vector<Ref<Sprite>> _cupIcons;    // Place 1 first.
  int32_t _timeAnimationThreshold = 10;  // Seconds after a race's start in which the boat is still seen leaving.

  Ref<INeighborhoodService> _neighborhoodService;
  Ref<IRegattaProvider> _regattaProvider;
  Ref<ITimeService> _timeService;
  Subscriptions _compositeDisposable;
  Subscriptions _clanEvents;
  RegattaStateType _state = RegattaStateType::Disabled;
  Ref<SimpleUiElementPresenter<ClickableBubbleModel>> _bubble;

  STORED(YachtClubView, ClickableView, _regattaShopViewReference, _regattaShopViewPivot, _ship, _cups, _cupIcon,
         _cupIcons, _timeAnimationThreshold);
};

}  // namespace Tidewell
