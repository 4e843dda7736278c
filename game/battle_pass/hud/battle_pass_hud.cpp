/*
 * Shows the battle pass outside its own screens: the start popup, the town button and the score
 * counter on the map. The popup's OK button does not open the map; it points the player at the
 * town button, whose click loads the location. The town button works out its whole look again in
 * UpdateElement whenever a relevant message arrives, and keeps the module found there for the
 * click. The score counter takes the season once, when it is created, and then follows the score
 * messages.
 */
#include "game/battle_pass/hud/battle_pass_hud.h"

#include <string>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/battle_pass/ui/battle_pass_instructions_popup.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/location/config/location_config.h"
#include "game/location/grid/location.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_type.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {
namespace {

// Null when there is no module, no config or no override, so callers keep the default look in all
// three cases.
Ref<BattlePassSeasonViewOverrider> ViewOverrider(const Ref<IBattlePassLocationModule>& module) {
  const auto config = module ? module->LocationEventConfig() : nullptr;
  return config ? config->SeasonViewOverrider() : nullptr;
}

}  // namespace

Task<> OpenBattlePassCommand::Execute(this OpenBattlePassCommand self) {
  const auto module = BattlePassLocation::ActiveModule();
  const auto season = module ? module->BattlePass() : nullptr;
  if (!season) {
    Log::Warning("OpenBattlePassCommand: no running battle pass to show.");
    co_return;
  }
  const auto overrider = ViewOverrider(module);
  auto model = New<UniversalStartEventPopupModel>();
  // Counts down to the season's own end, however long ago the player's session of it began.
  model->Time = [season] { return BattlePassUtility::GetExpirationTime(*season); };
  // Both lambdas hold their own reference to the season, which keeps it alive for as long as the
  // popup's model exists, even after this command has returned.
  model->OnClickOkEvent = [season] { StartBattlePassEvent(season); };
  model->TitleKey = Global::Localization::Keys::POPUP_LOCATION_EVENT_START_HEADER;
  model->DescriptionKey = Global::Localization::Keys::POPUP_BATTLEPASS_EVENT_START_TEXT;
  if (overrider) model->BackgroundImage = overrider->StartPopupForeground();
  // Without an override an empty reference is passed and no background is set.
  co_await ShowElementCommand(model, true, overrider ? overrider->StartEventPopup() : AssetReference{})
      .ComingByItself(self.ComesByItself)
      .Execute();
}

// Asks for the pointer at the marked button, then closes the popups and announces the launch. The
// hiding is not waited for, so listeners to LaunchedFromPopup may run while popups are still
// closing.
void StartBattlePassEvent(const Ref<IBattlePass>& season) {
  Message::Ui::Pointer::Simple::ShowUiElement::Publish(std::string(OpenBattlePassCommand::POINTER_ALIAS),
                                                       std::string(OpenBattlePassCommand::BUTTON_MARK),
                                                       std::vector<Ref<ITrigger>>{}, 0.f, std::vector<Ref<IAction>>{});
  HideAllPopupsCommand().Execute().Forget();
  Message::BattlePass::LaunchedFromPopup::Publish(season);
}

void OpenBattlePassAction::OnRun(const Ref<SharedData>&) {
  // The popup is marked as coming by itself here, unlike when the command runs with its default.
  // The action does not wait for it.
  OpenBattlePassCommand{.ComesByItself = true}.Execute().Forget();
}

Task<> BattlePassTownUiElement::OnCreateElement() {
  co_await SimpleUiElement::OnCreateElement();
  _locationService = Session::Service::TryGet<ILocationService>();
  _eventLocationsProvider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (_clickButton) EngineEvents() += _clickButton->OnClick.Subscribe(this, &BattlePassTownUiElement::OnClick);
  // One generic lambda serves four message types, because UpdateElement reads everything afresh
  // and ignores what the message holds.
  const auto update = [this](const auto&) { UpdateElement(); };
  _disposable += Message::BattlePass::StateUpdated::Subscribe(this, update);
  _disposable += Message::BattlePass::Reward::Unlocked::Subscribe(this, update);
  _disposable += Message::BattlePass::Task::Updated::Subscribe(this, update);
  _disposable += Message::Location::Event::LocationsUpdated::Subscribe(this, update);
  // Draws the state reached before the subscriptions existed, for which no message will come.
  UpdateElement();
}

void BattlePassTownUiElement::UpdateElement() {
  // The town's screen can come before the session's providers; they are looked for again until they are found.
  if (!_locationService) _locationService = Session::Service::TryGet<ILocationService>();
  if (!_eventLocationsProvider) _eventLocationsProvider = Session::Provider::TryGet<IEventLocationsProvider>();
  const auto& location = _locationService ? _locationService->Location() : nullptr;
  const auto& locationConfig = _locationService ? _locationService->GetLocationConfig() : nullptr;
  // The button belongs to the player's own town only. On another player's location, or outside a
  // town, the module becomes null, which hides the button below and also makes a click do nothing.
  const bool inOwnTown = Alive(location) && location->IsSelfLocation() && locationConfig &&
                         locationConfig->GetLocationType() == LocationType::Town;
  _battlePassLocationModule =
      inOwnTown && _eventLocationsProvider
          ? EventLocationsExtensions::GetLocation<IBattlePassLocationModule>(*_eventLocationsProvider, "")
          : nullptr;
  const auto season = _battlePassLocationModule ? _battlePassLocationModule->BattlePass() : nullptr;
  // Hidden as well when the player has not started a session of the season, or when its time is
  // up.
  if (!season || !BattlePassUtility::HasStartedSession(*season) || BattlePassUtility::IsExpired(*season)) {
    SetActive(_controlledElement, false);
    return;
  }
  SetActive(_controlledElement, true);
  // The marker starts hidden on each update, and unclaimed rewards take precedence over new tasks.
  // With 3 unclaimed rewards and unseen tasks it shows "3"; with none unclaimed and unseen tasks,
  // the symbol; with neither it stays hidden.
  SetActive(_marker, false);
  const auto unclaimed = BattlePassUtility::GetUnclaimedRewards(*season).size();
  if (unclaimed >= 1) {
    SetActive(_marker, true);
    if (_markerText) _markerText->SetText(std::to_string(unclaimed));
  } else if (season->HasUnseenTasks()) {
    SetActive(_marker, true);
    if (_markerText) _markerText->SetText(_newTaskMarkerSymbol);
  }
  const bool premium = season->IsPremium();
  if (_premiumBackground) _premiumBackground->SetEnabled(premium);
  if (_regularBackground) _regularBackground->SetEnabled(!premium);
  if (const auto overrider = ViewOverrider(_battlePassLocationModule); overrider && _tokenBigIcon)
    _tokenBigIcon->SetSprite(overrider->TokenBigIcon());
}

void BattlePassTownUiElement::OnClick() {
  // Relies on the module from the last UpdateElement, which is null until a town with a battle
  // pass has been found.
  const auto& data = _battlePassLocationModule ? _battlePassLocationModule->Data() : nullptr;
  if (!data) return;
  LoadBattlePassLocationCommand(data->Id).Execute().Forget();
}

Task<> BattlePassTownUiElement::OnDestroyElement() {
  co_await SimpleUiElement::OnDestroyElement();
  // The handlers capture this element, so they must be dropped before it goes, or a later message
  // would call into a destroyed object.
  _disposable.Clear();
  _battlePassLocationModule = nullptr;
}

Task<> BattlePassScoreUiElement::OnCreateElement() {
  // The current score is written at once, since Score::Updated comes only with the next change.
  // That message replaces the number but not the season, so a click keeps using the one taken
  // here.
  _battlePass = BattlePassLocation::ActiveSeason();
  if (_battlePass) UpdateAmount(_battlePass->Score());
  if (_scoreButton) EngineEvents() += _scoreButton->OnClick.Subscribe(this, &BattlePassScoreUiElement::OnScoreClick);
  _compositeDisposable += Message::BattlePass::Score::Updated::Subscribe(
      this, [this](const Message::BattlePass::Score::Updated& message) { UpdateAmount(message.Value); });
  co_await SimpleUiElement::OnCreateElement();
}

void BattlePassScoreUiElement::OnScoreClick() {
  // With no active season at creation, the button does nothing.
  if (_battlePass) ShowBattlePassInstructionsFromMap(_battlePass);
}

void BattlePassScoreUiElement::UpdateAmount(int value) {
  if (_amount) _amount->SetText(LocalizationUtility::ToGroupedString(value));
}

Task<> BattlePassScoreUiElement::OnDestroyElement() {
  co_await SimpleUiElement::OnDestroyElement();
  _compositeDisposable.Clear();
  // Lets go of the season, so a closed screen does not keep it alive.
  _battlePass = nullptr;
}

REGISTER_STORED(OpenBattlePassAction);
REGISTER_STORED(BattlePassTownUiElement);
REGISTER_STORED(BattlePassScoreUiElement);

}  // namespace Tidewell
