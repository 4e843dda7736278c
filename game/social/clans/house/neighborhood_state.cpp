/*
 * Runs the clan house while the player is in it: it chooses between the member's popup and the one
 * for founding or finding a clan, and carries out joining, quitting, ranks and kicks. OnEnter
 * loads the configs and builds the popup models, and ShowNeighborhoodPopup waits for them before
 * it chooses. _shownPopup holds the one clan popup this state has put up, and
 * HideNeighborhoodPopup takes it down before another takes its place. Much of the work waits on
 * the server or the player, so code that resumes checks IsEntered or locks a weak handle before it
 * shows anything.
 */
#include "game/social/clans/house/neighborhood_state.h"

#include "base/async/task_source.h"
#include "base/text/text.h"
#include "engine/loop/waits.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/network/transport/response_checks.h"
#include "game/profile/player/choose_name_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/player_id.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/server/regatta_response.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/chat/commands/chat_commands.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/chat/ui/chat_proxy.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/popups/neighborhood_popups.h"
#include "game/social/clans/server/neighborhood_modifier.h"
#include "game/social/clans/server/neighborhood_server_commands.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/presenters/popup_presenters.h"
#include "game/ui/framework/queue/popups_config.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/popups/alerts/enter_message_popup.h"
#include "game/ui/popups/confirmations/confirmation_popup.h"

namespace Tidewell {
namespace {

Ref<IStateModel> State() { return ProfileServiceUtility::GetModel<IStateModel>(); }

void ShowFault(std::string messageKey) {
  ShowAlertPopupCommand{"last.crops.popup.header", std::move(messageKey), "button.ok"}.Execute().Forget();
}

// The parameters are taken by value because SetMemberRole lets the task go and returns, while the
// coroutine still needs them after the wait. If SetRole throws, onComplete is not called.
Task<> PromoteToElder(Ref<INeighborhoodService> clans, std::string memberId, Action onComplete) {
  co_await clans->SetRole(memberId, ClanRole::Elder);
  if (onComplete) onComplete();
}

// The house is held weakly, as it may be gone by the time the server answers. Only the fault of a
// player who has already quit is caught, and after it the popup still comes back; another
// exception leaves the coroutine before that.
Task<> Kick(std::string memberId, Weak<NeighborhoodState> house) {
  try {
    co_await Neighborhood::KickNeighborCommand{memberId}.Execute();
  } catch (const NoNeighborhoodPlayerException&) {
    ShowFault("clans.fault.player_quit");
  }
  // Needs no IsEntered check of its own: ChooseAndShowPopup makes it before it shows anything.
  if (const auto state = house.Lock()) state->ShowNeighborhoodPopup();
}

// The member's name as the people service has it now; other players write it, so it goes in as it stands.
std::string MemberName(const std::string& memberId) {
  // Without the people service, the player or a first name, the result is an empty string.
  const auto people = Session::Service::TryGet<IPeopleService>();
  const Ref<IPlayer> player = people ? people->GetPlayer(memberId) : nullptr;
  return player ? player->FirstName().value_or("") : std::string();
}

// The request goes to the clan's chat, where its leaders answer it; then the clan popup comes back.
Task<> SendJoinRequest(Weak<NeighborhoodState> house, int64_t neighborhoodId, std::string text) {
  co_await RequestJoinNeighborhoodCommand(neighborhoodId, std::move(text)).Execute();
  if (const auto state = house.Lock(); state && state->IsEntered()) state->ShowNeighborhoodPopup();
}

}  // namespace

Ref<IState> NeighborhoodStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<NeighborhoodState>(model, item);
}

Task<> NeighborhoodState::OnEnter() {
  // Each entry needs a source that is not yet complete. OnExit completed the last one, and with
  // that still here a tap would not wait for the new models.
  _popupModelsBuilt = {};
  // One list is shared by the state and the search tab, whose getter captures this handle in
  // BuildPopupModels. So it must exist before that call, and afterwards be cleared or filled in
  // place, never swapped for another list.
  _lastFoundClans = Ref(std::make_shared<std::vector<Ref<NeighborhoodModel>>>());
  // Taps are taken from here on, though the configs are still loading. An early one waits in
  // ChooseAndShowPopup until the models are built.
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &NeighborhoodState::OnViewClick);
  _messagePopupPresenter = New<MessagePopupPresenter>();
  // What the message was about is done with: back to the clan popup.
  CompositeDisposable +=
      _messagePopupPresenter->UiElementHidedEvent.Subscribe(this, &NeighborhoodState::ShowNeighborhoodPopup);
  _neighborhoodManager = Session::Service::TryGet<INeighborhoodService>();
  const Ref<PopupsConfig> popups = co_await Global::Config::Ui::LoadPopupsConfig();
  _confirmPopupPresenter = New<ConfirmationPopupPresenter>(popups->ConfirmView());
  _joinRequestView = popups->RequestJoinView();
  _joinRequestPopup = New<EnterMessagePopupModel>();
  // The chat needs both services. Without the proxy, ShowChat only hides the clan popup.
  if (const auto chat = Session::Service::TryGet<IChatService>(); chat && _neighborhoodManager)
    _chatProxy = New<ChatProxy>(_neighborhoodManager, chat, Session::Service::Get<IPeopleService>(),
                                Session::Service::Get<ILocalizationService>(), State());
  CompositeDisposable += Message::Neighborhood::NeighborhoodEmblemClicked::Subscribe(
      this, [this](const Message::Neighborhood::NeighborhoodEmblemClicked& clicked) {
        // The player's own clan, from the people bar, opens as the house does, with the clan's own buttons.
        if (const auto own = _neighborhoodManager ? _neighborhoodManager->GetNeighborhoodModel() : nullptr;
            !clicked.HideButtons && own && own->Id() == clicked.NeighborhoodId)
          return ShowNeighborhoodPopup();
        // One clan is read at a time: a second tap while the first is still loading is dropped, so
        // a double tap does not raise two info popups.
        if (!_openNeighborhoodPopup.IsDone()) return;
        _openNeighborhoodPopup = OpenNeighborhoodPopup(clicked.NeighborhoodId, clicked.HideButtons);
      });
  _neighborhoodConfig = co_await Global::Config::Manager::LoadNeighborhoodConfig();
  BuildPopupModels();
  // Releases the choices that wait in ChooseAndShowPopup. It must follow BuildPopupModels, or they
  // would find both models null and show nothing.
  _popupModelsBuilt.Complete();
  if (_neighborhoodManager) {
    // Another clan, or none (a kick, a join let in through the chat): a clan popup that stands is chosen again.
    CompositeDisposable += _neighborhoodManager->NeighborhoodChangedEvent().Subscribe(this, [this] {
      // Shows a popup again only where one stood, so a player who has closed it is not disturbed
      // by a change of clan.
      if (HideNeighborhoodPopup()) ShowNeighborhoodPopup();
    });
    // A change to the clan shows at once in its popup, if that is open.
    CompositeDisposable += _neighborhoodManager->NeighborhoodUpdatedEvent().Subscribe(this, [this] {
      if (_viewPopupModel) _viewPopupModel->UpdateModel();
    });
  }
}

// The two clan popups and their tabs, once: a tab keeps what it holds (the form typed, the tab in use) from one showing
// to the next.
void NeighborhoodState::BuildPopupModels() {
  // The state owns these models, so they refer back to it weakly; a strong handle here would make
  // a ring that keeps both alive.
  const Weak<NeighborhoodState> self(this);
  const Ref<INeighborhoodService> clans = _neighborhoodManager;
  // Asks the service at each call instead of keeping a model, so the popups, built once, follow
  // the player into and out of clans.
  const std::function<Ref<NeighborhoodModel>()> ownClan = [clans] {
    return clans ? clans->GetNeighborhoodModel() : nullptr;
  };
  const std::function<int()> level = [] { return Session::Provider::Get<IUserLevelProvider>()->LevelCount(); };

  const auto data = New<ClanInfoViewData>();
  data->PlayerState = State();
  data->GetNeighborhoodModel = ownClan;
  data->State = self;
  const auto info = New<ClanInfoTabModel>();
  info->GetNeighborhoodModel = ownClan;
  info->GetUserLevel = level;
  info->PlayerState = State();
  info->State = self;
  info->ClanInfoViewData = data;
  const auto search = New<ClanSearchTabModel>();
  search->PlayerState = State();
  search->GetFoundClans = [found = _lastFoundClans]() -> const std::vector<Ref<NeighborhoodModel>>& { return *found; };
  search->GetNeighborhoodModel = ownClan;
  search->State = self;
  _viewPopupModel = New<NeighborhoodViewPopupModel>();
  _viewPopupModel->ClanSearchTabModel = search;
  _viewPopupModel->State = self;
  _viewPopupModel->ClanInfoTabModel = info;

  const auto create = New<ClanCreateTabModel>();
  create->GetUserLevel = level;
  create->GetNeighborhoodModel = ownClan;
  // A name needs at least three characters. It is decoded first because size() on the UTF-8 text
  // would count bytes: two Cyrillic letters already take four.
  create->CanCreateClan = [](const std::string& name) { return DecodeUtf8(name).size() > 2; };
  // The config is captured as it is now, which is why OnEnter loads it before the models are
  // built. Without one the cost reads 0.
  create->GetCreationCost = [config = _neighborhoodConfig] { return config ? config->CreationPrice() : 0; };
  create->State = self;
  _createPopupModel = New<NeighborhoodCreatePopupModel>();
  _createPopupModel->State = self;
  _createPopupModel->ClanCreateTabModel = create;
  // The same search tab that the member's popup holds, so its text carries over when the choice of
  // popup changes.
  _createPopupModel->ClanSearchTabModel = search;
}

void NeighborhoodState::OnExit() {
  _popupModelsBuilt.Complete();  // A tap that waited for them finds the state left.
  _openNeighborhoodPopup = {};
  HideNeighborhoodPopup();
  _viewPopupModel = nullptr;
  _createPopupModel = nullptr;
  // Each field is emptied before Dispose runs, so whatever that calls back into finds no presenter
  // here rather than one half taken down.
  if (const auto chat = std::exchange(_chatProxy, nullptr)) chat->Dispose();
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
    // The house may have been left while the player was typing a name.
    if (!IsEntered()) co_return;
  }
  // Opened anew, the clan house searches from its first page.
  ForgetSearch();
  ShowNeighborhoodPopup();
}

// Returns before the popup is up, since the choice first waits for the models and the server. This
// plain form also serves as the callback for events and popup buttons.
void NeighborhoodState::ShowNeighborhoodPopup() { ChooseAndShowPopup().Forget(); }

void NeighborhoodState::ForgetSearch() {
  // Clearing it through the member's popup is enough, as the popup for founding a clan shares this
  // tab.
  if (_viewPopupModel && _viewPopupModel->ClanSearchTabModel) _viewPopupModel->ClanSearchTabModel->SearchText.clear();
}

// Waits for the models, then has the clan service say whether the player is a member, and shows
// the popup that fits. IsEntered is checked after each wait, because OnExit also completes the
// first one and the house may be left during the second.
Task<> NeighborhoodState::ChooseAndShowPopup() {
  co_await _popupModelsBuilt.GetTask();
  if (!IsEntered() || !_neighborhoodManager) co_return;
  const Ref<NeighborhoodModel> clan = _neighborhoodManager->GetNeighborhoodModel();
  // An id of 0 is sent when the player has no clan.
  const bool isMember = co_await _neighborhoodManager->RequestStateNeighborhood(clan ? clan->Id() : 0);
  if (!IsEntered()) co_return;
  if (isMember) _neighborhoodManager->UpdateRealSpentSum();
  const Ref<IUiElementModel> chosen = isMember ? Ref<IUiElementModel>(_viewPopupModel) : _createPopupModel;
  // Two choices may run at once (a clan founded is chosen for by the form and by the clan's change): the popup that
  // already stands as chosen stays, rather than going and coming again.
  if (chosen && chosen == _shownPopup && IsStanding(chosen)) co_return;
  // Hiding empties _shownPopup, so the new choice is stored only after it. The other way round,
  // the new popup would be the one hidden.
  HideNeighborhoodPopup();
  _shownPopup = chosen;
  if (!_shownPopup) co_return;
  ShowElementCommand(_shownPopup, true).Execute().Forget();
}

// Compares the model handles themselves, so two popups of the same kind are told apart.
bool NeighborhoodState::IsStanding(const Ref<IUiElementModel>& popup) {
  const auto ui = Session::Service::TryGet<IUiService>();
  return ui && ui->HasActiveElement([&](const Ref<IUiElementHandler>& handler) { return handler->Model() == popup; });
}

// True when the popup was still up, or on its way: one the player closed is not hidden again.
bool NeighborhoodState::HideNeighborhoodPopup() {
  const Ref<IUiElementModel> shown = std::exchange(_shownPopup, nullptr);
  if (!shown) return false;
  // Asked before the hide command is issued, since that may take the popup off the list this looks
  // through.
  const bool standing = IsStanding(shown);
  HideElementCommand(shown).Execute().Forget();
  _allFoundClans.clear();
  // Emptied in place, because the search tab's getter reads this same list.
  if (_lastFoundClans) _lastFoundClans->clear();
  return standing;
}

// The clan popup is not lost: when the message closes, the subscription made in OnEnter brings it
// back.
void NeighborhoodState::ShowMessagePopup(std::string key, std::vector<LocalizationTag> tags) {
  HideNeighborhoodPopup();
  if (_messagePopupPresenter) _messagePopupPresenter->ShowTarget(std::move(key), std::move(tags));
}

void NeighborhoodState::ShowConfirmationPopup(std::string key, std::optional<LocalizationTag> tag, Action onOk,
                                              std::vector<LocalizationTag> moreTags) {
  // Declining returns to the clan popup by itself. After agreeing nothing does so here, so an onOk
  // that wants the popup back must show it, as the one in SetMemberRole does.
  HideNeighborhoodPopup();
  if (_confirmPopupPresenter)
    _confirmPopupPresenter->ShowTarget(
        {.LocalizationKey = std::move(key), .Tag = std::move(tag), .MoreTags = std::move(moreTags)}, std::move(onOk),
        Bind(this, &NeighborhoodState::ShowNeighborhoodPopup));
}

// Takes off one leading '#' and no more: "#AB12" gives "AB12", and "##A" gives "#A".
std::string NeighborhoodState::GetImprovedString(const std::string& text) {
  return !text.empty() && text.front() == '#' ? text.substr(1) : text;
}

// Pages through the results by leaving out what was already found. If the first page brought clans
// 7 and 9, the next call sends "7" and "9" as excluded, and then adds its own finds to them. A new
// search excludes nothing.
Task<bool> NeighborhoodState::SearchNeighborhood(std::string searchText, bool isNewSearch) {
  const std::vector<std::string> excluded = isNewSearch ? std::vector<std::string>() : _allFoundClans;
  co_await Neighborhood::SearchNeighborhoodCommand(std::move(searchText), _lastFoundClans, excluded).Execute();
  // Done only after the command has returned, so a search that throws does not wipe the ids
  // gathered before.
  if (isNewSearch) _allFoundClans.clear();
  for (const Ref<NeighborhoodModel>& clan : *_lastFoundClans) _allFoundClans.push_back(std::to_string(clan->Id()));
  co_return isNewSearch;
}

Task<> NeighborhoodState::UpdateNeighborhood(ClanCreationData data) {
  co_await Session::Service::Get<INeighborhoodService>()->UpdateNeighborhood(std::move(data));
}

// Goes through what can be told on this side first: a clan already held, a pending request, a full
// clan, the level and the penalty. Only a player who passes them all reaches the join command,
// whose status then decides what is shown.
Task<> NeighborhoodState::Join(Ref<NeighborhoodModel> clan) {
  const Ref<IStateModel> state = State();
  if (state->NeighborhoodId() != 0) co_return ShowMessagePopup("clans.join.first_quit");
  if (state->RequestedNeighborhoodId() != 0 && _confirmPopupPresenter) {
    // Joining this one withdraws the request to another: asked first.
    auto answer = std::make_shared<TaskSource<bool>>();
    // The two callbacks complete one source, which lets the coroutine wait for the answer in line.
    // The source is shared because the callbacks stay with the presenter and may outlive this
    // call. Asking the presenter directly, not through ShowConfirmationPopup, leaves _shownPopup
    // as it is.
    _confirmPopupPresenter->ShowTarget(
        "clans.join.pending_message", [answer] { answer->Complete(true); }, [answer] { answer->Complete(false); });
    if (!co_await answer->GetTask() || !IsEntered()) co_return;
  }
  // With a limit of 30, a clan of 30 is full and one of 29 still has room. Without a config the
  // check is passed over, and the join command's status decides.
  if (_neighborhoodConfig && static_cast<int>(clan->Players().size()) >= _neighborhoodConfig->MembersLimit())
    co_return ShowMessagePopup("clans.join.full");
  const int level = Session::Provider::Get<IUserLevelProvider>()->LevelCount();
  if (level < clan->MinLevel()) {
    co_return ShowMessagePopup("clans.join.low_level",
                               {{"level", [level = clan->MinLevel()] { return std::to_string(level); }},
                                LocalizationTag::Plain("name", clan->Name().value_or(""))});
  }
  if (const auto penalty = _neighborhoodManager->HasJoinPenalty()) {
    const std::string left = LocalizationUtility::Durations().ToLocalizedTimeString(*penalty, 2, true);
    co_return ShowMessagePopup("clans.join.penalty", {{"time", [left] { return left; }}});
  }
  const NeighborhoodJoinStatus status = co_await Neighborhood::JoinNeighborhoodCommand{clan->Id()}.Execute();
  switch (status) {
    case NeighborhoodJoinStatus::Success:
      ForgetSearch();  // Its clan found, the member's own popup searches from its first page.
      State()->SetNeighborhoodJoinTime(ToServerTime(ITimeService::Now()));
      // The change of clan may ask for the same popup through the subscription in OnEnter;
      // ChooseAndShowPopup keeps one that already stands, so both calls can be made.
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

Task<> NeighborhoodState::RequestJoin(Ref<NeighborhoodModel> clan) {
  const Ref<IStateModel> state = State();
  if (state->NeighborhoodId() != 0) co_return ShowMessagePopup("clans.join.first_quit");
  const int64_t id = clan->Id();
  if (state->RequestedNeighborhoodId() != 0) {
    // A new request replaces the one pending; once that is agreed, the words are asked for at once.
    if (_confirmPopupPresenter)
      _confirmPopupPresenter->ShowTarget("clans.join.pending_message",
                                         Bind(this, [this, id] { ShowJoinRequestPopup(id); }));
    co_return;
  }
  if (const auto penalty = _neighborhoodManager->HasJoinPenalty()) {
    const std::string left = LocalizationUtility::Durations().ToLocalizedTimeString(*penalty, 2, true);
    co_return ShowMessagePopup("clans.join.penalty", {{"time", [left] { return left; }}});
  }
  ShowJoinRequestPopup(id);
}

// One popup model serves all requests, so the callbacks, which carry the clan's id, are replaced
// at each showing. Both hold the state weakly, as the popup may be answered after the house is
// gone.
void NeighborhoodState::ShowJoinRequestPopup(int64_t neighborhoodId) {
  if (!_joinRequestPopup) return;
  const Weak<NeighborhoodState> self(this);
  _joinRequestPopup->UpdateParameters(
      {}, [self, neighborhoodId](std::string text) { SendJoinRequest(self, neighborhoodId, std::move(text)).Forget(); },
      [self] {
        if (const auto state = self.Lock()) state->ShowNeighborhoodPopup();
      });
  ShowElementCommand(_joinRequestPopup, true, _joinRequestView).Execute().Forget();
}

// _shownPopup can hold only one popup, so the old one is hidden before its handle is overwritten;
// later there would be nothing left to hide it by.
void NeighborhoodState::ShowPopup(Ref<IUiElementModel> popup) {
  HideNeighborhoodPopup();
  _shownPopup = std::move(popup);
  ShowElementCommand(_shownPopup, true).Execute().Forget();
}

void NeighborhoodState::ShowClanInfoPopup(Ref<NeighborhoodModel> clan, Ref<IUiElementModel> previousPopup,
                                          bool hideButtons) {
  // Built anew for each showing, unlike the two popups from BuildPopupModels, because it is tied
  // to the one clan passed in and not to the player's own.
  const auto data = New<ClanInfoViewData>();
  data->PlayerState = State();
  data->State = Weak<NeighborhoodState>(this);
  // Copies the handle, so it has to come before the move into ClanModel below; after that the
  // getter would give null.
  data->GetNeighborhoodModel = [clan] { return clan; };
  const auto popup = New<ClanInfoPopupModel>();
  popup->PlayerState = State();
  popup->ClanModel = std::move(clan);
  popup->State = Weak<NeighborhoodState>(this);
  popup->ClanInfoViewData = data;
  popup->PreviousPopup = std::move(previousPopup);
  popup->HideButtons = hideButtons;
  ShowPopup(popup);
}

void NeighborhoodState::ShowAlertNeighborhood() {
  ShowAlertPopupCommand{"popup.regatta.header", "popup.yacht.empty_neighborhood", "button.ok"}.Execute().Forget();
}

// A clan that no longer exists can be reported in two ways, as a refusal in the answer's text or
// as an exception whose message holds the same words. Both lead to the same alert.
Task<> NeighborhoodState::OpenNeighborhoodPopup(int64_t neighborhoodId, bool hideButtons) {
  try {
    const std::string text = co_await GetNeighborhoodCommand{.NeighborhoodId = neighborhoodId}.Execute();
    // The clan server's refusal word, not a phrase that a clan's own name or description may hold.
    if (const auto refusal = RequestExtensions::TryGetErrorDetails(text);
        refusal && refusal->Error == "no neighborhood")
      co_return ShowAlertNeighborhood();
    // Shown as soon as it is read: a tap on an emblem answers at once.
    const NeighborhoodModel::Created clan = co_await NeighborhoodModel::Create(text);
    if (!IsEntered() || !clan.Model) co_return;
    ShowClanInfoPopup(clan.Model, nullptr, hideButtons);
  } catch (...) {
    // Cancellation is passed on, so that the task ends as cancelled and not as finished. Of the
    // other errors only the missing clan is told to the player; the rest end here without a popup.
    if (IsCancellation(std::current_exception())) throw;
    if (MessageOf(std::current_exception()).contains("no neighborhood")) ShowAlertNeighborhood();
  }
}

void NeighborhoodState::ShowChat() {
  HideNeighborhoodPopup();
  if (_chatProxy) _chatProxy->ShowPopup();
}

// Builds the text key from parts, always in this order: the base, then "_wait", then "_race". A
// member who faces a wait and is in the race gets "clans.exit.title_wait_race". Each of the eight
// combinations is a key of its own, so a new part needs texts for all the keys it adds.
void NeighborhoodState::TryToQuit() {
  const Ref<NeighborhoodModel> clan = _neighborhoodManager ? _neighborhoodManager->GetNeighborhoodModel() : nullptr;
  if (!clan) return;
  const PlayerId player(State());
  std::string key = "clans.exit.title";
  std::optional<LocalizationTag> tag = LocalizationTag::Plain("name", clan->Name().value_or(""));
  if (player.Equals(clan->AdminId())) {
    // A leader can leave only as the last member, and leaving then deletes the clan, hence the
    // other key and no name tag.
    if (clan->Players().size() > 1) return ShowMessagePopup("clans.leader_leaving");
    key = "clans.exit.delete_title";
    tag.reset();
  }
  // What leaving costs is said before: the wait until the player may join again, and a race sailed for this clan.
  std::vector<LocalizationTag> more;
  if (const TimeSpan wait = _neighborhoodManager->PenaltyOfQuitting(); wait > TimeSpan()) {
    key += "_wait";
    more.emplace_back("time", LocalizationUtility::Durations().ToLocalizedTimeString(wait, 2, true));
  }
  const auto regatta = Session::Provider::TryGet<IRegattaProvider>();
  // A boat counts only while the regatta is active, and the check below also asks that the player
  // is among its crew; a race that clanmates sail alone adds nothing to the text.
  const Ref<RegattaBoat> boat =
      regatta && regatta->RegattaState() == RegattaStateType::Active ? regatta->GetSelfRegattaBoat() : nullptr;
  if (boat && std::ranges::any_of(boat->Players(), [&](const std::string& id) { return player.Equals(id); }))
    key += "_race";
  ShowConfirmationPopup(
      key, std::move(tag), [] { Neighborhood::QuitNeighborhoodCommand{}.Execute().Forget(); }, std::move(more));
}

void NeighborhoodState::SetMemberRole(std::string memberId, ClanRole role, Action onComplete) {
  const auto clans = _neighborhoodManager;
  // Raising a member to elder is done at once, without a question, and is the one path that calls
  // onComplete. The other two roles are confirmed first.
  if (role == ClanRole::Elder) {
    PromoteToElder(clans, std::move(memberId), std::move(onComplete)).Forget();
    return;
  }
  // Elder has been dealt with above, so whatever is not Member here is Admin: the lead of the clan
  // being handed over.
  const std::string key = role == ClanRole::Member ? "clans.elder.to_member" : "clans.confirm.leader_promotion";
  ShowConfirmationPopup(key, LocalizationTag::Plain("player", MemberName(memberId)),
                        [clans, memberId, role, self = Weak<NeighborhoodState>(this)] {
                          clans->SetRole(memberId, role).Forget();
                          if (const auto state = self.Lock()) state->ShowNeighborhoodPopup();
                        });
}

Task<> NeighborhoodState::KickMember(std::string memberId) {
  const auto people = Session::Service::TryGet<IPeopleService>();
  // Waits for the people service to fetch the player, where MemberName takes only what GetPlayer
  // gives at once. The house may be left meanwhile, hence the check that follows.
  const Ref<IPlayer> member = people ? co_await people->GetPlayerAsync(memberId) : nullptr;
  if (!IsEntered()) co_return;
  const std::string name = member ? member->FirstName().value_or("") : std::string();
  ShowConfirmationPopup("clans.kick.prompt", LocalizationTag::Plain("player", name),
                        [memberId, self = Weak<NeighborhoodState>(this)] { Kick(memberId, self).Forget(); });
}

REGISTER_STORED(NeighborhoodStateConfig);

}  // namespace Tidewell
