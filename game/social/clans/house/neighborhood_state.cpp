#include "game/social/clans/house/neighborhood_state.h"

#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/time_utility.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/profile/player/choose_name_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/player_id.h"
#include "game/profile/state/state_model.h"
#include "game/services/localization/localization_utility.h"
#include "game/services/time/i_time_service.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/popups/neighborhood_popups.h"
#include "game/social/clans/server/neighborhood_modifier.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/presenters/popup_presenters.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/popups/confirmations/confirmation_popup.h"

namespace Tidewell {
namespace {

constexpr const char* CreationReason = "neighborhood_create";

Ref<IStateModel> State() { return ProfileServiceUtility::GetModel<IStateModel>(); }

void ShowFault(std::string messageKey) {
  ShowAlertPopupCommand{"last.crops.popup.header", std::move(messageKey), "button.ok"}.Execute().Forget();
}

Task<> PromoteToElder(Ref<INeighborhoodService> clans, std::string memberId, Action onComplete) {
  co_await clans->SetRole(memberId, ClanRole::Elder);
  if (onComplete) onComplete();
}

Task<> Kick(std::string memberId, Weak<NeighborhoodState> house) {
  try {
    co_await Neighborhood::KickNeighborCommand{memberId}.Execute();
  } catch (const NoNeighborhoodPlayerException&) {
    ShowFault("clans.fault.player_quit");
  }
  if (const auto state = house.Lock()) state->ShowNeighborhoodPopup();
}

// The member's name as the people service has it now; other players write it, so it goes in as it stands.
std::string MemberName(const std::string& memberId) {
  const auto people = Session::Service::TryGet<IPeopleService>();
  const Ref<IPlayer> player = people ? people->GetPlayer(memberId) : nullptr;
  return player ? player->FirstName().value_or("") : std::string();
}

}  // namespace

Ref<IState> NeighborhoodStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<NeighborhoodState>(model, item);
}

Task<> NeighborhoodState::OnEnter() {
  _lastFoundClans = Ref(std::make_shared<std::vector<Ref<NeighborhoodModel>>>());
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &NeighborhoodState::OnViewClick);
  _messagePopupPresenter = New<MessagePopupPresenter>();
  // What the message was about is done with: back to the clan popup.
  CompositeDisposable +=
      _messagePopupPresenter->UiElementHidedEvent.Subscribe(this, &NeighborhoodState::ShowNeighborhoodPopup);
  _confirmPopupPresenter = New<ConfirmationPopupPresenter>();
  _neighborhoodManager = Session::Service::TryGet<INeighborhoodService>();
  _neighborhoodConfig = co_await Global::Config::Manager::LoadNeighborhoodConfig();
}

void NeighborhoodState::OnExit() {
  HideNeighborhoodPopup();
  if (const auto message = std::exchange(_messagePopupPresenter, nullptr)) message->Dispose();
  if (const auto confirm = std::exchange(_confirmPopupPresenter, nullptr)) confirm->Dispose();
}

Task<> NeighborhoodState::OnViewClick() {
  if (State()->FirstName().empty()) {
    try {
      co_await ChooseNameCommand().Execute();
    } catch (const Error&) {
      co_return;  // No name, no clan.
    }
    if (!IsEntered()) co_return;
  }
  ShowNeighborhoodPopup();
}

void NeighborhoodState::ShowNeighborhoodPopup() { ChooseAndShowPopup().Forget(); }

Task<> NeighborhoodState::ChooseAndShowPopup() {
  if (!_neighborhoodManager) co_return;
  const Ref<NeighborhoodModel> clan = _neighborhoodManager->GetNeighborhoodModel();
  const bool isMember = co_await _neighborhoodManager->RequestStateNeighborhood(clan ? clan->Id() : 0);
  if (!IsEntered()) co_return;
  HideNeighborhoodPopup();
  if (isMember) {
    _neighborhoodManager->UpdateRealSpentSum();
    const auto popup = New<NeighborhoodViewPopupModel>();
    popup->State = Weak<NeighborhoodState>(this);
    _shownPopup = popup;
  } else {
    const auto popup = New<NeighborhoodCreatePopupModel>();
    popup->State = Weak<NeighborhoodState>(this);
    _shownPopup = popup;
  }
  ShowElementCommand(_shownPopup, true).Execute().Forget();
}

bool NeighborhoodState::HideNeighborhoodPopup() {
  const Ref<IUiElementModel> shown = std::exchange(_shownPopup, nullptr);
  if (!shown) return false;
  HideElementCommand(shown).Execute().Forget();
  _allFoundClans.clear();
  if (_lastFoundClans) _lastFoundClans->clear();
  return true;
}

void NeighborhoodState::ShowMessagePopup(std::string key, std::vector<LocalizationTag> tags) {
  HideNeighborhoodPopup();
  if (_messagePopupPresenter) _messagePopupPresenter->ShowTarget(std::move(key), std::move(tags));
}

void NeighborhoodState::ShowConfirmationPopup(std::string key, std::optional<LocalizationTag> tag, Action onOk) {
  HideNeighborhoodPopup();
  if (_confirmPopupPresenter)
    _confirmPopupPresenter->ShowTarget({.LocalizationKey = std::move(key), .Tag = std::move(tag)}, std::move(onOk),
                                       Bind(this, &NeighborhoodState::ShowNeighborhoodPopup));
}

std::string NeighborhoodState::GetImprovedString(const std::string& text) {
  return !text.empty() && text.front() == '#' ? text.substr(1) : text;
}

Task<bool> NeighborhoodState::SearchNeighborhood(std::string searchText, bool isNewSearch) {
  const std::vector<std::string> excluded = isNewSearch ? std::vector<std::string>() : _allFoundClans;
  co_await Neighborhood::SearchNeighborhoodCommand(std::move(searchText), _lastFoundClans, excluded).Execute();
  if (isNewSearch) _allFoundClans.clear();
  for (const Ref<NeighborhoodModel>& clan : *_lastFoundClans) _allFoundClans.push_back(std::to_string(clan->Id()));
  co_return isNewSearch;
}

Task<> NeighborhoodState::CreateNeighborhood(ClanCreationData data) {
  const auto coin = Global::Config::Consumable::GetCoinConfig();
  const int price = _neighborhoodConfig ? _neighborhoodConfig->CreationPrice() : 0;
  co_await SpendConsumablesCommand{.ConsumableUid = coin->Uid(),
                                   .ConsumableCount = price,
                                   .SpendReason = CreationReason,
                                   .SpendObjectName = CreationReason,
                                   .StillWanted = WhileEntered()}
      .Execute();
  try {
    co_await Neighborhood::CreateNeighborhoodCommand{std::move(data)}.Execute();
  } catch (...) {
    if (IsCancellation(std::current_exception())) throw;
    // The clan server refused it: the price comes back.
    Log::Error("[NeighborhoodState] The clan was not founded: " + MessageOf(std::current_exception()));
    AddConsumablesCommand refund;
    refund.Consumables = {{coin, price}};
    refund.SourceActionName = CreationReason;
    refund.Execute().Forget();
    co_return;
  }
  if (IsEntered()) ShowNeighborhoodPopup();
}

void NeighborhoodState::ShowEditPopup() {
  HideNeighborhoodPopup();
  const auto popup = New<ClanEditPopupModel>();
  popup->State = Weak<NeighborhoodState>(this);
  _shownPopup = popup;
  ShowElementCommand(popup, true).Execute().Forget();
}

Task<> NeighborhoodState::UpdateClan(ClanCreationData data) {
  co_await _neighborhoodManager->UpdateNeighborhood(std::move(data));
  if (IsEntered()) ShowNeighborhoodPopup();
}

Task<> NeighborhoodState::Join(Ref<NeighborhoodModel> clan) {
  const Ref<IStateModel> state = State();
  if (state->NeighborhoodId() != 0) co_return ShowMessagePopup("clans.join.first_quit");
  if (_neighborhoodConfig && static_cast<int>(clan->Players().size()) >= _neighborhoodConfig->MembersLimit())
    co_return ShowMessagePopup("clans.join.full");
  const int level = Session::Provider::Get<IUserLevelProvider>()->LevelCount();
  if (level < clan->MinLevel()) {
    co_return ShowMessagePopup("clans.join.low_level",
                               {{"level", [level = clan->MinLevel()] { return std::to_string(level); }},
                                {"name", [name = clan->Name().value_or("")] { return name; }}});
  }
  if (const auto penalty = _neighborhoodManager->HasJoinPenalty()) {
    const std::string left = LocalizationUtility::Durations().ToTimeStringLocalized(*penalty);
    co_return ShowMessagePopup("clans.join.penalty", {{"time", [left] { return left; }}});
  }
  const NeighborhoodJoinStatus status = co_await Neighborhood::JoinNeighborhoodCommand{clan->Id()}.Execute();
  switch (status) {
    case NeighborhoodJoinStatus::Success:
      State()->SetNeighborhoodJoinTime(ToServerTime(ITimeService::Now()));
      if (IsEntered()) ShowNeighborhoodPopup();
      break;
    case NeighborhoodJoinStatus::FailedBanned:
      ShowFault("clans.fault.banned");
      break;
    case NeighborhoodJoinStatus::FailedRemoved:
      ShowFault("clans.fault.nb_deleted");
      break;
    case NeighborhoodJoinStatus::Failed:
      break;
  }
}

void NeighborhoodState::TryToQuit() {
  const Ref<NeighborhoodModel> clan = _neighborhoodManager ? _neighborhoodManager->GetNeighborhoodModel() : nullptr;
  if (!clan) return;
  const PlayerId player(State());
  std::string key = "clans.exit.title";
  std::optional<LocalizationTag> tag = LocalizationTag{"name", [name = clan->Name().value_or("")] { return name; }};
  if (player.Equals(clan->AdminId())) {
    if (clan->Players().size() > 1) return ShowMessagePopup("clans.leader_leaving");
    key = "clans.exit.delete_title";
    tag.reset();
  }
  ShowConfirmationPopup(key, std::move(tag), [] { Neighborhood::QuitNeighborhoodCommand{}.Execute().Forget(); });
}

void NeighborhoodState::SetMemberRole(std::string memberId, ClanRole role, Action onComplete) {
  const auto clans = _neighborhoodManager;
  if (role == ClanRole::Elder) {
    PromoteToElder(clans, std::move(memberId), std::move(onComplete)).Forget();
    return;
  }
  const std::string key = role == ClanRole::Member ? "clans.elder.to_member" : "clans.confirm.leader_promotion";
  ShowConfirmationPopup(key, LocalizationTag{"player", [name = MemberName(memberId)] { return name; }},
                        [clans, memberId, role, self = Weak<NeighborhoodState>(this)] {
                          clans->SetRole(memberId, role).Forget();
                          if (const auto state = self.Lock()) state->ShowNeighborhoodPopup();
                        });
}

Task<> NeighborhoodState::KickMember(std::string memberId) {
  const auto people = Session::Service::TryGet<IPeopleService>();
  const Ref<IPlayer> member = people ? co_await people->GetPlayerAsync(memberId) : nullptr;
  if (!IsEntered()) co_return;
  const std::string name = member ? member->FirstName().value_or("") : std::string();
  ShowConfirmationPopup("clans.kick.prompt", LocalizationTag{"player", [name] { return name; }},
                        [memberId, self = Weak<NeighborhoodState>(this)] { Kick(memberId, self).Forget(); });
}

REGISTER_STORED(NeighborhoodStateConfig);

}  // namespace Tidewell
