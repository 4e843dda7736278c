#include "game/social/clans/popups/neighborhood_popups.h"

#include <tuple>

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/layout/linear_layout_group.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/network/players/player_commands.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/player_id.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/account/facebook_service.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/house/neighborhood_state.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/popups/clan_info_view.h"
#include "game/social/people/i_people_service.h"
#include "game/social/people/player_extensions.h"
#include "game/social/people/visit_friend_commands.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/loading/progress_components.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/tooltips/tooltip_utility.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/tabs/tab_group.h"

namespace Tidewell {
namespace {

std::string MembersText(const Ref<NeighborhoodModel>& clan, int limit) {
  return Format("{}/{}", clan->Players().size(), limit);
}

}  // namespace

// One clan of a search: its emblem, name, members and access, with hints of a clan that suits the player (their
// language, their friends, about their level). A tap shows the clan.
class ClanListItem final : public BaseUiElement<ClanListItemModel> {
  static constexpr float HINT_SECONDS = 2;

  void OnShow() override {
    EngineEvents() += _backButton->OnClick.Subscribe(this, &ClanListItem::OnButtonClick);
    for (const auto& hint : {_iconLanguage, _iconExp, _iconFriends}) hint->SetActive(false);
    // A press on a hint says what it means, and a quick tap long enough to be read; a tap elsewhere on the line
    // shows the clan.
    _hintNames.clear();
    for (const auto& [hint, key] : {std::pair{_iconLanguage, "clans.hint.language"},
                                    {_iconFriends, "clans.hint.friends"},
                                    {_iconExp, "clans.hint.level"}})
      _hintNames.push_back(ShowWhilePressed<InfoTooltipModel>(
          *hint->GetRect(),
          [key](InfoTooltipModel& tooltip) {
            tooltip.DescriptionKey = [key] { return std::string(key); };
            tooltip.ShowArrows = true;
          },
          HINT_SECONDS));
    UpdateClanListItem().Forget();
  }

  void OnHide() override { _hintNames.clear(); }

  Task<> UpdateClanListItem() {
    const CancellationToken token = Token();
    const Ref<NeighborhoodConfig> config = co_await Global::Config::Manager::LoadNeighborhoodConfig();
    token.ThrowIfCancelled();
    const Ref<NeighborhoodModel>& clan = Model()->ClanModel;
    _clanIcon->SetLogo(clan->LogoCode());
    // Other players name their clans: shown as they stand.
    _clanNameLabel->SetText(clan->Name().value_or(""));
    _clanMembersLabel->SetText(MembersText(clan, config->MembersLimit()));
    _clanAccessLabel->SetLocalizationKey(config->GetLocalizationKeyForAccess(clan->AccessCode()));
    co_await UpdateIcons();
  }

  Task<> UpdateIcons() {
    const CancellationToken token = Token();
    const int level = Session::Provider::Get<IUserLevelProvider>()->LevelCount();
    const std::vector<std::string> friends = co_await LoadFacebookFriendsCommand(token).Execute();
    token.ThrowIfCancelled();
    const Ref<NeighborhoodModel>& clan = Model()->ClanModel;
    // The language that the game speaks, as the search asks for it: the state keeps one only once the player has chosen
    // it in the settings, and a player who plays in the device's language speaks it too.
    if (LocalizationUtility::CurrentLanguageCode() == clan->LanguageCode()) _iconLanguage->SetActive(true);
    if (std::ranges::any_of(friends, [&](const std::string& id) {
          return std::ranges::find(clan->Players(), id) != clan->Players().end();
        }))
      _iconFriends->SetActive(true);
    const uint32_t average = clan->AverageLevel() != 0 ? clan->AverageLevel() : _defaultAverageLevel;
    if (std::abs(static_cast<float>(level) - static_cast<float>(average)) < static_cast<float>(_approximateLevel))
      _iconExp->SetActive(true);
  }

  void OnButtonClick() const {
    if (Model()->Selected) Model()->Selected(Model()->ClanModel);
  }

  Ref<ClanIcon> _clanIcon;
  Ref<TextTarget> _clanNameLabel;
  Ref<TextTarget> _clanAccessLabel;
  Ref<TextTarget> _clanMembersLabel;
  Ref<Button> _backButton;
  int32_t _approximateLevel = 5;
  uint32_t _defaultAverageLevel = 10;
  Ref<SceneObject> _iconLanguage;
  Ref<SceneObject> _iconExp;
  Ref<SceneObject> _iconFriends;
  std::vector<Subscription> _hintNames;

  STORED(ClanListItem, BaseUiElement, _clanIcon, _clanNameLabel, _clanAccessLabel, _clanMembersLabel, _backButton,
         _approximateLevel, _defaultAverageLevel, _iconLanguage, _iconExp, _iconFriends);
};

// The clans to join, found by name or tag or offered to the player, and the form that founds a clan.
// The search of both clan popups: a first page when it starts, a search by name or "#" tag, and the next page when the
// list is pulled past its end, which never repeats a clan until a new search. A chosen clan shows in its info popup;
// the player's own clan is `ownClanChosen`'s.
class ClanSearchTab final : public Component {
public:
  void Start(Ref<ClanSearchTabModel> model, Ref<IUiElementModel> host, Action ownClanChosen) {
    _model = std::move(model);
    _state = _model ? _model->State : Weak<NeighborhoodState>();
    _host = Weak<IUiElementModel>(host);
    _ownClanChosen = std::move(ownClanChosen);
    _lifetime.CancelAndRenew();
    _subscriptions.Clear();
    _isSearching = false;
    _subscriptions += _searchButton->OnClick.Subscribe(this, &ClanSearchTab::OnSearchClick);
    if (_scroll) _subscriptions += _scroll->OnValueChanged.Subscribe(this, &ClanSearchTab::UpdateScroll);
    if (_model && _searchField) _searchField->SetTextWithoutNotify(_model->SearchText);
    Search(true).Forget();
  }

  void Stop() {
    _lifetime.CancelAndRenew();
    _subscriptions.Clear();
  }

private:
  void OnSearchClick() { Search(true).Forget(); }

  // Pulled to its end, a list of full pages asks for the next one.
  void UpdateScroll(Vector2 position) {
    const auto state = _state.Lock();
    const int page = state && state->GetNeighborhoodConfig() ? state->GetNeighborhoodConfig()->SearchLimit() : 0;
    if (position.Y > 0.01f || _isSearching || page <= 0 || _lastPageSize < static_cast<size_t>(page)) return;
    Search(false).Forget();
  }

  Task<> Search(bool isNewSearch) {
    const auto state = _state.Lock();
    if (!state || _isSearching) co_return;
    _isSearching = true;
    // The wheel turns and a new search holds its button until the answer, or the failure, has come.
    if (_loadingWheelController) _loadingWheelController->Show();
    if (isNewSearch) _searchButton->SetInteractable(false);
    const ScopeGuard answered([self = Ref<ClanSearchTab>(this)] {
      self->_isSearching = false;
      if (!Alive(self)) return;
      if (self->_loadingWheelController) self->_loadingWheelController->Hide();
      if (self->_searchButton) self->_searchButton->SetInteractable(true);
    });
    if (isNewSearch) {
      _model->SearchText = Trim(_searchField->Text());
      _searchedText = NeighborhoodState::GetImprovedString(_model->SearchText);
    }
    const std::string text = _searchedText;
    try {
      co_await state->SearchNeighborhood(text, isNewSearch).WithToken(_lifetime.Token());
    } catch (...) {
      // A failed search leaves the list as it was, and may be tried again.
      if (IsCancellation(std::current_exception())) throw;
      co_return;
    }
    if (isNewSearch) _shownClans.clear();
    const std::vector<Ref<NeighborhoodModel>>& page = _model->GetFoundClans();
    _lastPageSize = page.size();
    for (const Ref<NeighborhoodModel>& clan : page) _shownClans.push_back(clan);
    ShowClans();
  }

  void ShowClans() {
    std::vector<Ref<ClanListItemModel>> lines;
    for (const Ref<NeighborhoodModel>& clan : _shownClans) {
      const auto line = lines.emplace_back(New<ClanListItemModel>());
      line->ClanModel = clan;
      line->Selected = [weak = Weak<ClanSearchTab>(Ref<ClanSearchTab>(this))](Ref<NeighborhoodModel> chosen) {
        if (const auto tab = weak.Lock()) tab->OnListItemSelected(std::move(chosen));
      };
    }
    _clanList->SetData(_clanLinePrefab, lines);
    if (_emptyText) _emptyText->SetActive(lines.empty());
  }

  void OnListItemSelected(Ref<NeighborhoodModel> clan) {
    const auto state = _state.Lock();
    const auto host = _host.Lock();
    if (!state || !host) return;
    const Ref<NeighborhoodModel> own = _model->GetNeighborhoodModel ? _model->GetNeighborhoodModel() : nullptr;
    if (_ownClanChosen && own && own->IsValid() && own->Id() == clan->Id()) return _ownClanChosen();
    // Back from the clan's popup comes to this tab.
    if (const auto view = As<NeighborhoodViewPopupModel>(host))
      view->DefaultTab = NeighborhoodViewPopupModel::Tab::Search;
    state->ShowClanInfoPopup(std::move(clan), host);
  }

  Ref<InputField> _searchField;
  Ref<Button> _searchButton;
  Ref<ListTarget> _clanList;
  Ref<SceneObject> _clanLinePrefab;
  Ref<ScrollRect> _scroll;
  Ref<SceneObject> _emptyText;  // Says that a search found no clan.
  Ref<LoadingWheelController> _loadingWheelController;

  Ref<ClanSearchTabModel> _model;
  Weak<NeighborhoodState> _state;
  Weak<IUiElementModel> _host;
  Action _ownClanChosen;
  Subscriptions _subscriptions;
  CancellationSource _lifetime;
  bool _isSearching = false;
  std::string _searchedText;
  std::vector<Ref<NeighborhoodModel>> _shownClans;  // Every page of the search so far.
  size_t _lastPageSize = 0;

  STORED(ClanSearchTab, Component, _searchField, _searchButton, _clanList, _clanLinePrefab, _scroll, _emptyText,
         _loadingWheelController);
};

// The clan popup of a player in no clan: the clans to join, and the form that founds one.
class NeighborhoodCreatePopup final : public BaseUiElement<NeighborhoodCreatePopupModel> {
public:
  const Ref<Tidewell::TabGroup>& TabGroup() const { return _tabGroup; }

private:
  void OnShow() override {
    _clanCreateTab->SetModel(Model()->ClanCreateTabModel);
    _tabGroup->SelectTab(Model()->DefaultTab == NeighborhoodCreatePopupModel::Tab::Create ? _createTab : _searchTab);
    _clanSearchTab->Start(Model()->ClanSearchTabModel, Model(), nullptr);
  }

  void OnHide() override {
    BaseUiElement::OnHide();
    _clanSearchTab->Stop();
  }

  Ref<Tidewell::TabGroup> _tabGroup;
  Ref<TabSelector> _searchTab;
  Ref<TabSelector> _createTab;
  Ref<ClanSearchTab> _clanSearchTab;
  Ref<UiElementCore> _clanCreateTab;

  STORED(NeighborhoodCreatePopup, BaseUiElement, _tabGroup, _searchTab, _createTab, _clanSearchTab, _clanCreateTab);
};

// A member: name, role, level and helps given, the player's own line on its own background, and a mark for a member
// who sails in the player's regatta boat. Lines take taps only for a member of the shown clan.
class MemberListItem final : public BaseUiElement<MemberListItemModel> {
  void OnShow() override {
    const Ref<IPlayer>& member = Model()->MemberInfo;
    // Other players write their names: shown as they stand.
    _nameLabel->SetText(member->FirstName().value_or(""));
    _levelLabel->SetText(std::to_string(member->Level()));
    _giftInfoLabel->AddContextTag({"amount", [member] { return std::to_string(member->NeighborHelps()); }});
    _giftInfoLabel->SetLocalizationKey("clans.donations");
    RefreshRole(Model()->ClanModel->GetMemberRole(member));
    for (const auto& backs : {_backs, _giftBacks})
      for (size_t index = 0; index < backs.size(); ++index) backs[index]->SetActive((index == 0) == Model()->IsOwn);
    if (_regatta) _regatta->SetActive(Model()->UserInRegatta);
    _button->SetInteractable(Model()->PlayerIsInClan);
    if (Model()->PlayerIsInClan) EngineEvents() += _button->OnClick.Subscribe(this, &MemberListItem::OnClick);
    Model()->RoleChanged = Bind(this, &MemberListItem::RefreshRole);
  }

public:
  void RefreshRole(ClanRole role) { _roleLabel->SetLocalizationKey(ClanRoleExtensions::GetLocalizationKey(role)); }

private:
  void OnClick() {
    if (Model()->Clicked) Model()->Clicked(Ref<IUiElement>(this));
  }

  Ref<TextTarget> _nameLabel;
  Ref<TextTarget> _roleLabel;
  Ref<TextTarget> _levelLabel;
  Ref<TextTarget> _giftInfoLabel;
  Ref<Button> _button;
  Ref<SceneObject> _regatta;
  std::vector<Ref<SceneObject>> _backs;      // The own line's, and any other's.
  std::vector<Ref<SceneObject>> _giftBacks;  // The same behind the helps.

  STORED(MemberListItem, BaseUiElement, _nameLabel, _roleLabel, _levelLabel, _giftInfoLabel, _button, _regatta, _backs,
         _giftBacks);
};

// One option of the member tooltip.
class MemberOptionButton final : public Component {
public:
  const Ref<Tidewell::Button>& Button() const { return _button; }
  const Ref<TextTarget>& LocaleTarget() const { return _localeTarget; }

private:
  Ref<Tidewell::Button> _button;
  Ref<TextTarget> _localeTarget;

  STORED(MemberOptionButton, Component, _button, _localeTarget);
};

// The options for a tapped member, beside their line: visit, and what the player's role allows over the member's.
class MemberOptionsTooltip final : public BaseUiElement<MemberOptionsTooltipModel> {
  void OnShow() override {
    _text->SetText(Model()->MemberName);
    DrawButtons().Forget();
  }

  void OnHide() override {
    BaseUiElement::OnHide();
    _counter = 0;
    _options.Clear();
    for (const auto& option : _buttons) option->Owner()->SetActive(false);
  }

  Task<> DrawButtons() {
    const CancellationToken token = Token();
    CreateButton("clans.member.visit", Model()->VisitUser);
    const ClanRole player = co_await Model()->GetPlayerRole();
    token.ThrowIfCancelled();
    const ClanRole member = Model()->GetMemberRole();
    if (player > member) {
      const auto setRole = [set = Model()->SetRole](ClanRole role) { return [set, role] { set(role); }; };
      if (member != ClanRole::Member) {
        CreateButton("clans.member.to_leader", setRole(ClanRole::Admin));
        CreateButton("clans.member.to_member", setRole(ClanRole::Member));
      } else {
        CreateButton("clans.member.to_elder", setRole(ClanRole::Elder));
      }
      CreateButton("clans.member.kick", Model()->Kick);
    }
    FitToOptions();
    PlaceBeside(*this, Model()->TargetRectTransform, _offset);
  }

  // The card is as tall as the options that it shows: the room of those that the roles leave out would stand empty over
  // the popup, and push the card over the taps that are meant to close it.
  void FitToOptions() {
    const Ref<RectTransform> rect = GetRect();
    if (_fullHeight == 0) _fullHeight = rect->Size().Y;
    float unused = 0;
    for (size_t i = _counter; i < _buttons.size(); ++i) {
      const auto layout = _buttons[i]->Owner()->Parent()->GetComponent<VerticalLayoutGroup>();
      unused += _buttons[i]->GetRect()->Size().Y + (layout ? layout->Spacing() : 0);
    }
    rect->SetSize({rect->Size().X, _fullHeight - unused});
  }

  // A tap on an option hides the tooltip first, then does what it says.
  void CreateButton(std::string key, Action action) {
    if (_counter >= _buttons.size()) return;
    const Ref<MemberOptionButton>& option = _buttons[_counter++];
    option->Owner()->SetActive(true);
    option->LocaleTarget()->SetLocalizationKey(std::move(key));
    _options += option->Button()->OnClick.Subscribe(this, [this, action = std::move(action)] {
      HideElementCommand(Model()).Execute().Forget();
      if (action) action();
    });
  }

  Ref<TextTarget> _text;
  std::vector<Ref<MemberOptionButton>> _buttons;
  float _offset = 12;
  size_t _counter = 0;
  float _fullHeight = 0;
  Subscriptions _options;

  STORED(MemberOptionsTooltip, BaseUiElement, _text, _buttons, _offset);
};

// The clan popup of a member: the player's clan, and a search of the others.
class NeighborhoodViewPopup final : public BaseUiElement<NeighborhoodViewPopupModel> {
public:
  const Ref<Tidewell::TabGroup>& TabGroup() const { return _tabGroup; }
  const Ref<UiElementCore>& ClanInfoTab() const { return _clanInfoTab; }

private:
  void OnShow() override {
    _clanInfoTab->SetModel(Model()->ClanInfoTabModel);
    _tabGroup->SelectTab(Model()->DefaultTab == NeighborhoodViewPopupModel::Tab::Search ? _searchTab : _infoTab);
    _clanSearchTab->Start(Model()->ClanSearchTabModel, Model(), Bind(this, [this] {
                            Model()->DefaultTab = NeighborhoodViewPopupModel::Tab::Info;
                            _tabGroup->SelectTab(_infoTab);
                          }));
  }

  void OnHide() override {
    BaseUiElement::OnHide();
    _clanSearchTab->Stop();
  }

  Ref<UiElementCore> _clanInfoTab;
  Ref<Tidewell::TabGroup> _tabGroup;
  Ref<TabSelector> _infoTab;
  Ref<TabSelector> _searchTab;
  Ref<ClanSearchTab> _clanSearchTab;

  STORED(NeighborhoodViewPopup, BaseUiElement, _clanInfoTab, _tabGroup, _infoTab, _searchTab, _clanSearchTab);
};

REGISTER_STORED(ClanListItem);
REGISTER_STORED(ClanSearchTab);
REGISTER_STORED(NeighborhoodCreatePopup);
REGISTER_STORED(NeighborhoodViewPopup);
REGISTER_STORED(MemberListItem);
REGISTER_STORED(MemberOptionButton);
REGISTER_STORED(MemberOptionsTooltip);

}  // namespace Tidewell
