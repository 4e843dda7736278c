/*
 * Draws clan details and the member list through one shared view, which both the tab for the
 * player's own clan and the popup for another clan embed. Each owner calls Initialize once when it
 * is created, and Dispose when it hides or is destroyed; the tab also calls Refresh on model
 * updates. Refresh fills the plain fields at once and starts a coroutine that fetches the players,
 * sorts them and builds the lines, and a tap on a line opens a tooltip with member actions.
 * Actions go through a weakly held NeighborhoodState, so they do nothing once it is gone.
 */
#include <algorithm>

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/network/players/player_commands.h"
#include "game/profile/state/player_id.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/server/regatta_response.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/house/neighborhood_state.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/popups/clan_info_view.h"
#include "game/social/clans/popups/neighborhood_popups.h"
#include "game/social/people/i_people_service.h"
#include "game/social/people/visit_friend_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/popups/loading/progress_components.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/tabs/base_tab.h"

namespace Tidewell {
namespace {

// Where the clan's facts and members end in a popup that shows no buttons, above its frame.
constexpr float ButtonlessFoot = 20;

}  // namespace

// The data must not be null, but its clan may be: then no emblem tooltip is made and Refresh
// returns before it draws anything.
void ClanInfoView::Initialize(Ref<ClanInfoViewData> data) {
  _data = std::move(data);
  const Ref<NeighborhoodModel> clan = _data->GetNeighborhoodModel();
  // A tap on the emblem tells what the clan says of itself.
  if (clan && !clan->Description().value_or("").empty()) {
    const auto tooltip = New<InfoTooltipModel>();
    tooltip->TargetRectTransform = _clanIcon->GetRect();
    tooltip->DescriptionString = *clan->Description();
    _emblemTooltipPresenter = ShowOnTap(tooltip, *_clanIcon);
  }
  // Hidden before Refresh, because Refresh starts the member list, which shows the wheel again for
  // the time of its own fetch.
  if (_loadingWheelController) _loadingWheelController->Hide();
  Refresh(_data);
}

// Draws all or nothing: without a clan, a live state or its config the fields keep what they
// showed before, and no fetch starts.
void ClanInfoView::Refresh(Ref<ClanInfoViewData> data) {
  _data = std::move(data);
  const Ref<NeighborhoodModel> clan = _data->GetNeighborhoodModel();
  const auto state = _data->State.Lock();
  const Ref<NeighborhoodConfig> config = state ? state->GetNeighborhoodConfig() : nullptr;
  if (!clan || !config) return;
  // Other players write names and descriptions: they show as they stand.
  _nameField->SetText(clan->Name().value_or(""));
  _descriptionField->SetText(clan->Description().value_or(""));
  _clanIcon->SetLogo(clan->LogoCode());
  _languageField->SetLocalizationKey(config->GetLocalizationKeyForLanguage(clan->LanguageCode()));
  _minLevelField->SetText(std::to_string(clan->MinLevel()));
  // Both tags are set before the key whose text takes them. With 17 players and a limit of 50,
  // value is 17 and max is 50.
  _peopleField->AddContextTag({"value", std::to_string(clan->Players().size())});
  _peopleField->AddContextTag({"max", std::to_string(config->MembersLimit())});
  _peopleField->SetLocalizationKey("clans.members_num");
  _enterTypeField->SetLocalizationKey(config->GetLocalizationKeyForAccess(clan->AccessCode()));
  _tagField->SetText(clan->GetTag());
  // Not awaited: the fields above are readable while the players are still being fetched, and the
  // list follows when they arrive.
  DrawMemberList(clan).Forget();
  UpdatePlaces();
}

// Can run before Initialize: with no data or no clan it writes the counts of a default
// RegattaPlaces.
void ClanInfoView::UpdatePlaces() {
  const Ref<NeighborhoodModel> clan = _data ? _data->GetNeighborhoodModel() : nullptr;
  const RegattaPlaces places = clan ? RegattaExtension::CalculatePlaces(clan) : RegattaPlaces{};
  _placeGold->SetText(std::to_string(places.First));
  _placeSilver->SetText(std::to_string(places.Second));
  _placeBronze->SetText(std::to_string(places.Third));
}

// Can be called repeatedly: the exchange leaves null behind, so a member tooltip is disposed once.
// Renewing the token source matters as much as cancelling it, since the view may be refreshed
// after a hide and the next DrawMemberList needs a token that is not already cancelled.
void ClanInfoView::Dispose() {
  _emblemTooltipPresenter = {};
  if (const auto tooltip = std::exchange(_tooltipPresenter, nullptr)) tooltip->Dispose();
  _drawing.CancelAndRenew();
}

// Leader first, then the elders, then the members; of one role the higher levels first.
Task<> ClanInfoView::DrawMemberList(Ref<NeighborhoodModel> clan) {
  if (!_itemsRoot) co_return;
  // Taken before the fetch, so that a Dispose during the wait cancels this very run. The code
  // after the await reads the view's fields and must not go on for a view that was disposed
  // meanwhile.
  const CancellationToken token = _drawing.Token();
  if (_loadingWheelController) _loadingWheelController->Show();
  // Runs on every way out of the coroutine, a cancelled fetch included, so the wheel can't keep
  // turning. It holds the wheel itself rather than the view, and asks Alive first because the
  // scene may have destroyed it during the wait.
  const ScopeGuard wheelStops([wheel = _loadingWheelController] {
    if (wheel && Alive(wheel)) wheel->Hide();
  });
  std::vector<Ref<IPlayer>> members = co_await GetPlayersCommand(clan->Players()).Execute().WithToken(token);
  const PlayerId self(_data->PlayerState);
  // Null entries have to go before the sort, as the comparison and the line building both
  // dereference each member.
  std::erase(members, nullptr);
  const auto before = [&clan](const Ref<IPlayer>& a, const Ref<IPlayer>& b) {
    const ClanRole first = clan->GetMemberRole(a);
    const ClanRole second = clan->GetMemberRole(b);
    return first != second ? first > second : a->Level() > b->Level();
  };
  // Insertion sort that keeps the fetched order for members equal in role and level. Take member
  // level 10, leader level 3, member level 20: the leader moves to the front, then level 20 passes
  // level 10 but stops behind the leader, giving leader 3, member 20, member 10.
  for (size_t i = 1; i < members.size(); ++i)
    for (size_t j = i; j > 0 && before(members[j], members[j - 1]); --j) std::swap(members[j], members[j - 1]);
  // Worked out once from the fetched list and copied to each line, so every line knows whether the
  // viewer belongs to this clan.
  const bool isInClan = std::ranges::any_of(members, [&](const Ref<IPlayer>& member) { return self.Equals(member); });
  const std::vector<std::string> sailing = RegattaPlayers();
  std::vector<Ref<MemberListItemModel>> lines;
  for (const Ref<IPlayer>& member : members) {
    const auto line = lines.emplace_back(New<MemberListItemModel>());
    line->MemberInfo = member;
    line->ClanModel = clan;
    line->IsOwn = self.Equals(member);
    line->PlayerIsInClan = isInClan;
    line->UserInRegatta = std::ranges::find(sailing, member->Id()) != sailing.end();
    // The line owns this callback, so a strong reference back to the line would keep it alive for
    // good; the view is weak so that a line can't prolong its life. RoleChanged is read from the
    // line at the moment of the tap, not when the line is built.
    line->Clicked = [view = Weak<ClanInfoView>(Ref<ClanInfoView>(this)), clan, member,
                     weakLine = Weak<MemberListItemModel>(line)](Ref<IUiElement> item) {
      const auto shown = view.Lock();
      const auto model = weakLine.Lock();
      if (shown && model) shown->OnItemClicked(clan, member, std::move(item), model->RoleChanged);
    };
  }
  // The lines hold their own references to the players, which is why the vector can be moved into
  // the message afterwards. Nothing may read members after that.
  _itemsRoot->SetData(_memberItemPrefab, lines);
  // The records just fetched are the freshest the game has of the clan: the people bar takes its own clan's from here.
  Message::Neighborhood::ClanMembersRefreshed::Publish(clan, std::move(members));
}

// The players of the boat in which the player's clan sails now; none without a regatta.
std::vector<std::string> ClanInfoView::RegattaPlayers() {
  // TryGet allows for a session without a regatta provider; that case and a missing boat both end
  // in an empty list, so no line is marked as sailing.
  const auto regatta = Session::Provider::TryGet<IRegattaProvider>();
  const Ref<RegattaBoat> boat = regatta ? regatta->GetSelfRegattaBoat() : nullptr;
  return boat ? boat->Players() : std::vector<std::string>();
}

// Builds the tooltip of actions for one member. Its callbacks capture the clan, the ids and the
// state instead of the view, so they don't depend on the view's lifetime.
void ClanInfoView::OnItemClicked(Ref<NeighborhoodModel> clan, Ref<IPlayer> member, Ref<IUiElement> item,
                                 std::function<void(ClanRole)> roleChanged) {
  const Weak<NeighborhoodState> house = _data->State;
  const std::string id = member->Id();
  const auto options = New<MemberOptionsTooltipModel>();
  options->TargetRectTransform = item->ScreenRect();
  options->MemberName = member->FirstName().value_or("");
  // Both roles are functions, looked up in the clan on each call, so a role changed after the tap
  // is seen the next time the tooltip asks.
  options->GetPlayerRole = [clan, state = _data->PlayerState] { return clan->GetMemberRole(PlayerId(state)); };
  options->GetMemberRole = [clan, member] { return clan->GetMemberRole(member); };
  // The visit is started without waiting for it, and the message goes out right after the start,
  // not after the visit succeeds.
  options->VisitUser = [clanId = clan->Id(), id] {
    VisitFriendCommand(id).Execute().Forget();
    Message::Neighborhood::Visited::Publish(clanId, id);
  };
  // The line's roleChanged is passed on inside a callback to SetMemberRole, so this code doesn't
  // update the line itself. It may be empty, hence the check.
  options->SetRole = [house, id, roleChanged](ClanRole role) {
    if (const auto owner = house.Lock())
      owner->SetMemberRole(id, role, [roleChanged, role] {
        if (roleChanged) roleChanged(role);
      });
  };
  options->Kick = [house, id] {
    if (const auto owner = house.Lock()) owner->KickMember(id).Forget();
  };
  // The new presenter takes the field before the old one is disposed, so the view holds one member
  // tooltip at a time and a second tap replaces the first.
  if (const auto last =
          std::exchange(_tooltipPresenter, New<SimpleTooltipPresenter<MemberOptionsTooltipModel>>(options)))
    last->Dispose();
  _tooltipPresenter->ShowTarget();
}

// The info tab of a member's clan popup: the player's own clan, with the way out, the chat and, for the leader and the
// elders, the edit form.
class ClanInfoTab final : public BaseTab<ClanInfoTabModel> {
  // The base element is finished first, and the first drawing comes last, when the buttons already
  // answer.
  Task<> OnCreateElement() override {
    co_await BaseTab::OnCreateElement();
    EngineEvents() += _clanEditButton->OnClick.Subscribe(this, &ClanInfoTab::OnEditClick);
    EngineEvents() += _clanQuitButton->OnClick.Subscribe(this, &ClanInfoTab::OnQuitClick);
    EngineEvents() += _chatButton->OnClick.Subscribe(this, &ClanInfoTab::OnChatClick);
    co_await DrawInfo(true);
  }

  // Shared by creation and model updates; the flag picks Initialize, which also sets up the emblem
  // tooltip, or the lighter Refresh. Without a clan the tab stays as it is.
  Task<> DrawInfo(bool initialize) {
    // The role lookup may suspend, so the token is taken before it and checked after it: a tab
    // cancelled in between must not touch its button or view.
    const CancellationToken token = Token();
    const Ref<ClanInfoTabModel> model = Model();
    const Ref<NeighborhoodModel> clan = model->GetNeighborhoodModel ? model->GetNeighborhoodModel() : nullptr;
    if (!clan) co_return;
    const ClanRole role = co_await clan->GetMemberRole(PlayerId(model->PlayerState));
    token.ThrowIfCancelled();
    // Only elders and the leader get the edit button; it is set on each update, so a promotion or
    // demotion shows without reopening the tab.
    _clanEditButtonObject->SetActive(role == ClanRole::Elder || role == ClanRole::Admin);
    if (initialize)
      _clanInfoView->Initialize(model->ClanInfoViewData);
    else
      _clanInfoView->Refresh(model->ClanInfoViewData);
  }

  void OnModelUpdated() override { DrawInfo(false).Forget(); }

  // Stops a member fetch still under way and closes the tooltips, which would otherwise outlast
  // the hidden tab.
  void OnHide() override {
    BaseTab::OnHide();
    _clanInfoView->Dispose();
  }

  // The form comes in place of the clan popup, which comes back when it closes.
  void OnEditClick() {
    const auto state = Model()->State.Lock();
    if (!state) return;
    const Ref<IUiElement> root = RootUiElement();
    const auto popup = New<ClanEditPopupModel>();
    // The root element's model is what the form needs to bring the clan popup back; without a root
    // it is null.
    popup->PreviousPopup = root ? root->BaseModel() : nullptr;
    popup->State = Model()->State;
    popup->GetNeighborhoodModel = Model()->GetNeighborhoodModel;
    popup->GetUserLevel = Model()->GetUserLevel;
    state->ShowPopup(popup);
  }

  void OnQuitClick() const {
    if (const auto state = Model()->State.Lock()) state->TryToQuit();
  }

  void OnChatClick() const {
    // The clan popup is hidden before the chat is asked for, and it is hidden even if the state is
    // gone.
    HideRootElement();
    if (const auto state = Model()->State.Lock()) state->ShowChat();
  }

  Ref<ClanInfoView> _clanInfoView;
  Ref<Button> _clanEditButton;
  Ref<Button> _clanQuitButton;
  Ref<Button> _chatButton;
  Ref<SceneObject> _clanEditButtonObject;

  STORED(ClanInfoTab, BaseTab, _clanInfoView, _clanEditButton, _clanQuitButton, _chatButton, _clanEditButtonObject);
};

// Another clan: what it is, and the way in: Join for an open clan, a request for a closed one, and a greyed button
// while the player's request to it waits for an answer.
class ClanInfoPopup final : public BaseUiElement<ClanInfoPopupModel> {
  Task<> OnCreateElement() override {
    EngineEvents() += _backButton->OnClick.Subscribe(this, &ClanInfoPopup::OnBackClick);
    EngineEvents() += _joinButton->OnClick.Subscribe(this, &ClanInfoPopup::OnJoinClick);
    EngineEvents() += _requestButton->OnClick.Subscribe(this, &ClanInfoPopup::OnRequestJoinClick);
    _clanInfoView->Initialize(Model()->ClanInfoViewData);
    // Fetched here because CheckUserLevel uses it without a null check on every join or request
    // tap.
    _userLevelProvider = Session::Provider::Get<IUserLevelProvider>();
    SwitchButtons();
    return BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    _clanInfoView->Dispose();
    return BaseUiElement::OnDestroyElement();
  }

  void SwitchButtons() {
    const Ref<NeighborhoodModel>& clan = Model()->ClanModel;
    // Comes before the other cases, so a waiting request plays no part here. Only the lower edge
    // of the view moves, to 20; its left offset and upper right corner stay.
    if (Model()->HideButtons) {
      for (const auto& button : {_backButton->Owner(), _requestButtonObject, _joinButtonObject})
        button->SetActive(false);
      // Without its buttons the popup's foot is free: the members' list runs on into it.
      if (const auto rect = _clanInfoView->GetRect())
        rect->SetOffsets({rect->OffsetMin().X, ButtonlessFoot}, rect->OffsetMax());
      return;
    }
    // Without a player state no request can be recognised, and the popup falls through to the
    // ordinary choice below.
    if (Model()->PlayerState && Model()->PlayerState->RequestedNeighborhoodId() == clan->Id()) {
      _joinButtonObject->SetActive(false);
      _inactiveButtonObject->SetActive(true);
      return;
    }
    // Exactly one of the two is shown, as both follow the same condition.
    _joinButtonObject->SetActive(clan->CanJoinFree());
    _requestButtonObject->SetActive(!clan->CanJoinFree());
  }

  void OnJoinClick() {
    // Space is checked first and a failure skips the level check, so one tap raises at most one
    // alert.
    if (!CheckFreeSpace() || !CheckUserLevel()) return;
    if (const auto state = Model()->State.Lock()) {
      state->HideNeighborhoodPopup();
      state->Join(Model()->ClanModel).Forget();
    }
  }

  void OnRequestJoinClick() {
    // Unlike a direct join, a request doesn't look at free places, only at the level.
    if (!CheckUserLevel()) return;
    if (const auto state = Model()->State.Lock()) {
      state->HideNeighborhoodPopup();
      state->RequestJoin(Model()->ClanModel).Forget();
    }
  }

  // Returns to the popup this one was opened from, if the model names one; otherwise just closes.
  void OnBackClick() {
    const auto state = Model()->State.Lock();
    if (state && Model()->PreviousPopup)
      state->ShowPopup(Model()->PreviousPopup);
    else if (state)
      state->HideNeighborhoodPopup();
  }

  // Passes when the config can't be reached. With a limit of 50, a clan of 49 passes and one of 50
  // gets the alert.
  bool CheckFreeSpace() {
    const auto state = Model()->State.Lock();
    const Ref<NeighborhoodConfig> config = state ? state->GetNeighborhoodConfig() : nullptr;
    if (!config || static_cast<int>(Model()->ClanModel->Players().size()) < config->MembersLimit()) return true;
    ShowAlert("last.crops.popup.header", "clans.join.full", {});
    return false;
  }

  // The minimum itself is enough: for a minimum of 12, level 12 passes and level 11 gets the
  // alert, which names the level needed and the clan.
  bool CheckUserLevel() {
    const Ref<NeighborhoodModel>& clan = Model()->ClanModel;
    if (_userLevelProvider->LevelCount() >= clan->MinLevel()) return true;
    ShowAlert("clans.chat.message.joinrequest", "clans.join.low_level",
              {{"level", std::to_string(clan->MinLevel())}, LocalizationTag::Plain("name", clan->Name().value_or(""))});
    return false;
  }

  // Its OK hides this popup.
  void ShowAlert(std::string header, std::string message, std::vector<LocalizationTag> tags) {
    const auto alert = New<AlertPopupModel>();
    alert->HeaderTextKey = std::move(header);
    alert->MessageTextKey = std::move(message);
    alert->ButtonTextKey = "button.ok";
    alert->LocalizationTags = std::move(tags);
    // Holds the state weakly and nothing of this popup, so the alert can outlive both.
    alert->Ok = [state = Model()->State] {
      if (const auto house = state.Lock()) house->HideNeighborhoodPopup();
    };
    ShowElementCommand(alert, true).Execute().Forget();
  }

  Ref<ClanInfoView> _clanInfoView;
  Ref<Button> _backButton;
  Ref<Button> _joinButton;
  Ref<Button> _requestButton;
  Ref<SceneObject> _joinButtonObject;
  Ref<SceneObject> _requestButtonObject;
  Ref<SceneObject> _inactiveButtonObject;
  Ref<IUserLevelProvider> _userLevelProvider;

  STORED(ClanInfoPopup, BaseUiElement, _clanInfoView, _backButton, _joinButton, _requestButton, _joinButtonObject,
         _requestButtonObject, _inactiveButtonObject);
};

// A sticker of the clan info templates (trophies, members) whose tap says what it counts.
class ClanInfoStickerElement final : public SimpleUiElement {
  void OnShow() override { CreateToolTip(); }

  // Pairs with OnShow, which makes a new tooltip each time the sticker appears.
  void OnHide() override { _iconTooltipPresenter = {}; }

  void CreateToolTip() {
    const auto tooltip = New<InfoTooltipModel>();
    tooltip->TargetRectTransform = GetRect();
    // The key is copied into the function, so the tooltip doesn't read the sticker's field later.
    tooltip->DescriptionKey = [key = _localizeTag] { return key; };
    tooltip->ShowArrows = true;
    _iconTooltipPresenter = ShowOnTap(tooltip, *this);
  }

  std::string _localizeTag;
  Subscription _iconTooltipPresenter;

  STORED(ClanInfoStickerElement, SimpleUiElement, _localizeTag);
};

REGISTER_STORED(ClanInfoView);
REGISTER_STORED(ClanInfoTab);
REGISTER_STORED(ClanInfoPopup);
REGISTER_STORED(ClanInfoStickerElement);

}  // namespace Tidewell
