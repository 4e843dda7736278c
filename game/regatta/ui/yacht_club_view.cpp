/*
 * Drives a boat, a cup and a bubble from the regatta's state, the clan's events and the regatta's
 * update messages. Setup fetches the services, subscribes, and then applies the clan and the state
 * that already hold. UpdateShip decides from the clan whether the boat may appear, and the boat's
 * triggers test that before they play an animation. Setup has to run before the state and update
 * handlers, which use the provider unchecked; OnRelease ends the subscriptions and disposes of the
 * bubble.
 */
#include "game/regatta/ui/yacht_club_view.h"

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "game/social/clans/clan_codes.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

void RegattaBigShipView::SetColor(int colorIndex) {
  if (colorIndex == _currentColorIndex) return;
  // A clan's colour comes from an emblem that its players' games wrote: one beyond the list wears the default.
  const bool known = colorIndex >= 0 && colorIndex < static_cast<int>(_colors.size());
  // With three colours, index 1 wears the second skin, while 3 and -1 both wear _defaultSkin.
  const std::string& skin = known ? _colors[static_cast<size_t>(colorIndex)] : _defaultSkin;
  if (_skeleton && _skeleton->GetSkeleton()) _skeleton->GetSkeleton()->SetSkin(skin);
  // The index is kept as given, so repeating an unknown one also returns early.
  _currentColorIndex = colorIndex;
}

// True just lifts the ban: the boat appears with the next arrival or idle trigger. False hides it
// at once.
void RegattaBigShipView::SetNeighborhoodValid(bool isValid) {
  _isNeighborhoodValid = isValid;
  if (!isValid) Hide();
}

void RegattaBigShipView::Hide() { Owner()->SetActive(false); }

void RegattaBigShipView::OnAnimationComplete(const std::string& animation, void (RegattaBigShipView::*reaction)()) {
  _completion =
      _skeleton->State()->OnComplete.Subscribe(this, [this, animation, reaction](const Ref<TrackEntry>& entry) {
        // Completions of other animations pass by and leave the subscription waiting for its own.
        if (!entry || entry->Name() != animation) return;
        _completion = {};
        (this->*reaction)();
      });
}

void RegattaBigShipView::TriggerArrive() {
  if (!_isNeighborhoodValid || !_skeleton) return Hide();
  Owner()->SetActive(true);
  PlayAnimations(_skeleton->State(), false, {_arrival, ""});
  OnAnimationComplete(_arrival, &RegattaBigShipView::TriggerIdle);
}

// Unlike the arrival and idle triggers, this one doesn't switch the object on, so a hidden boat
// stays hidden. A visible one is hidden when the animation completes.
void RegattaBigShipView::TriggerStart() {
  if (!_isNeighborhoodValid || !_skeleton) return Hide();
  PlayAnimations(_skeleton->State(), false, {_start, ""});
  OnAnimationComplete(_start, &RegattaBigShipView::Hide);
}

void RegattaBigShipView::TriggerIdle() {
  if (!_isNeighborhoodValid || !_skeleton) return Hide();
  Owner()->SetActive(true);
  const auto current = _skeleton->State()->GetCurrent(0);
  // An arrival under way ends in the idle loop by itself.
  if (current && current->Name() == _arrival && !current->IsComplete()) return;
  // Drops the reaction of an interrupted start, which would otherwise hide the boat while it
  // idles.
  _completion = {};
  _skeleton->State()->SetAnimation(0, _idle, true);
}

void YachtClubView::Setup() {
  // TriggerStart relies on the boat being on already, and OnStateChanged below may call it.
  _ship->Owner()->SetActive(true);

  _neighborhoodService = Session::Service::Get<INeighborhoodService>();
  _clanEvents += _neighborhoodService->NeighborhoodChangedEvent().Subscribe(this, &YachtClubView::UpdateShip);
  _clanEvents += _neighborhoodService->NeighborhoodUpdatedEvent().Subscribe(this, &YachtClubView::UpdateShip);
  _regattaProvider = Session::Provider::Get<IRegattaProvider>();
  _timeService = Session::Service::Get<ITimeService>();
  if (const auto center = GetPivot(PivotType::Center)) _ship->Owner()->SetPosition(center->WorldPosition());
  // Has to come before OnStateChanged: the boat counts as having no clan until this runs, and the
  // triggers would hide it.
  UpdateShip(nullptr);
  Bubble();

  _compositeDisposable += Message::Regatta::StateChanged::Subscribe(this, [this](const auto&) { OnStateChanged(); });
  _compositeDisposable += Message::Regatta::Update::Subscribe(this, [this](const auto&) { OnBubbleUpdate(); });
  OnStateChanged();
}

void YachtClubView::OnStateChanged() {
  _state = _regattaProvider->RegattaState();
  switch (_state) {
    case RegattaStateType::Idle:
      _ship->TriggerArrive();
      break;
    case RegattaStateType::Inactive:
      _ship->TriggerIdle();
      break;
    case RegattaStateType::Active: {
      const auto info = _regattaProvider->GetCurrentRegattaInfo();
      // With a threshold of 10, a view set up 4 seconds after the start still shows the boat
      // leaving, and so does one at exactly 10; at 25 the boat is hidden straight away. Without
      // regatta info the time counts as zero, so the animation plays.
      const auto sinceStart = info ? _timeService->CurrentTime() - info->StartDate() : TimeSpan::zero();
      if (sinceStart > Seconds{_timeAnimationThreshold})
        _ship->Owner()->SetActive(false);
      else
        _ship->TriggerStart();
      break;
    }
    case RegattaStateType::Disabled:
      break;
  }
  // Null makes UpdateShip read the clan from the service, so colour and cup are refreshed along
  // with the state.
  UpdateShip(nullptr);
}

void YachtClubView::OnBubbleUpdate() {
  const auto info = _regattaProvider->GetCurrentRegattaInfo();
  const bool waits = (info && info->IsWaitingForResults()) || _regattaProvider->HasUnTakenRegattaRewards() ||
                     _regattaProvider->HasUnTakenCheckPointsRewards();
  if (waits)
    Bubble()->ShowTarget();
  else
    Bubble()->HideTarget();
}

// Made on first use and kept until OnRelease. As callers outside may ask for it before Setup has
// set _regattaProvider, it can fetch the provider itself.
const Ref<SimpleUiElementPresenter<ClickableBubbleModel>>& YachtClubView::Bubble() {
  if (_bubble) return _bubble;
  const auto model = NewBubbleModel<ClickableBubbleModel>(Ref<IView>(this), PivotType::Insect);
  model->OnClick = Bind(this, &YachtClubView::OnBubbleClick);
  const auto provider = _regattaProvider ? _regattaProvider : Session::Provider::Get<IRegattaProvider>();
  _bubble = New<SimpleUiElementPresenter<ClickableBubbleModel>>(model, provider->AssetsConfig()->RewardBubble());
  return _bubble;
}

void YachtClubView::OnBubbleClick() {
  // Hidden at the tap without waiting for the rewards; the next update message shows it again if
  // something still waits.
  Bubble()->HideTarget();
  ShowRegattaAutoCommand().Execute().Forget();
}

void YachtClubView::UpdateShip(Ref<NeighborhoodModel> clan) {
  if (!clan && _neighborhoodService) clan = _neighborhoodService->GetNeighborhoodModel();
  // A clan with id 0 is treated like no clan: no boat, no cup.
  if (clan && clan->Id() != 0) {
    _ship->SetNeighborhoodValid(true);
    _ship->SetColor(ClanLogo::Decode(clan->LogoCode()).ColourIndex);
    ShowCup(RegattaExtension::GetLastRegattaPlaces(clan));
  } else {
    _ship->SetNeighborhoodValid(false);
    _ship->SetColor(-1);
    ShowCup(0);
  }
}

void YachtClubView::ShowCup(int place) {
  if (!_cups) return;
  // Places count from 1 and the icons from 0: with three icons, place 3 shows _cupIcons[2], while
  // 0 and 4 hide the cups.
  if (place <= 0 || place > static_cast<int>(_cupIcons.size())) return _cups->SetActive(false);
  _cups->SetActive(true);
  if (_cupIcon) _cupIcon->SetSprite(_cupIcons[static_cast<size_t>(place - 1)]);
}

Task<Ref<ClickableView>> YachtClubView::CreateRegattaShopView() {
  // Holds a reference across the await, so the view outlives the loading of the shop.
  const Ref<YachtClubView> self(this);
  const auto shop = co_await InstantiateAssetCommand(_regattaShopViewReference, _regattaShopViewPivot).Execute();
  co_return shop ? shop->GetComponent<ClickableView>() : nullptr;
}

void YachtClubView::OnRelease() {
  ClickableView::OnRelease();
  _clanEvents.Clear();
  if (_bubble) _bubble->Dispose();
  // Emptied after the disposal, so a later Bubble() makes a new presenter instead of returning the
  // disposed one.
  _bubble = nullptr;
  _compositeDisposable.Clear();
}

REGISTER_STORED(RegattaBigShipView);
REGISTER_STORED(YachtClubView);

}  // namespace Tidewell
