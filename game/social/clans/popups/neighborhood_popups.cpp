#include "game/social/clans/popups/neighborhood_popups.h"

#include <tuple>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/messages/neighborhood_messages.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/network/players/player_commands.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/player_id.h"
#include "game/profile/state/state_model.h"
#include "game/social/account/facebook_service.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/house/neighborhood_state.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/popups/clan_info_view.h"
#include "game/social/people/i_people_service.h"
#include "game/social/people/player_extensions.h"
#include "game/social/people/visit_friend_commands.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/tooltips/tooltip_utility.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/tabs/tab_group.h"

namespace Tidewell {
namespace {

std::string MembersText(const Ref<NeighborhoodModel>& clan, int limit) {
  return Format("{}/{}", clan->Players().size(), limit);
}

size_t Characters(const std::string& text) { return DecodeUtf8(text).size(); }

constexpr int MaxMinLevel = 99;

}  // namespace

// One clan of a search: its emblem, name, members and access, with hints of a clan that suits the player (their
// language, their friends, about their level). A tap shows the clan.
class ClanListItem final : public BaseUiElement<ClanListItemModel> {
  void OnShow() override {
    EngineEvents() += _backButton->OnClick.Subscribe(this, &ClanListItem::OnButtonClick);
    for (const auto& hint : {_iconLanguage, _iconExp, _iconFriends}) hint->SetActive(false);
    UpdateClanListItem().Forget();
  }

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
    const Ref<IStateModel> state = ProfileServiceUtility::GetModel<IStateModel>();
    const int level = Session::Provider::Get<IUserLevelProvider>()->LevelCount();
    const std::vector<std::string> friends = co_await LoadFacebookFriendsCommand(token).Execute();
    token.ThrowIfCancelled();
    const Ref<NeighborhoodModel>& clan = Model()->ClanModel;
    if (ToLower(state->Locale()) == clan->LanguageCode()) _iconLanguage->SetActive(true);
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

  STORED(ClanListItem, BaseUiElement, _clanIcon, _clanNameLabel, _clanAccessLabel, _clanMembersLabel, _backButton,
         _approximateLevel, _defaultAverageLevel, _iconLanguage, _iconExp, _iconFriends);
};

// Who may join, the language and the level from which a clan takes players: each stepped with its two arrows.
class ClanSettingsSelectors final : public Component {
public:
  void Start(Ref<NeighborhoodConfig> config, const ClanCreationData& start) {
    _config = std::move(config);
    _access = ClanAccess::Decode(start.AccessType);
    _language = _config ? _config->CreateClanLanguage(start.Language) : ClanLanguage{};
    _minLevel = std::min<uint32_t>(start.MinLevel, MaxMinLevel);
    _subscriptions.Clear();
    const std::pair<Ref<Button>, int> access[] = {{_accessPrev, -1}, {_accessNext, 1}};
    for (const auto& [button, step] : access)
      if (button) _subscriptions += button->OnClick.Subscribe(this, [this, step] { Shift(&_access, step); });
    const std::pair<Ref<Button>, int> language[] = {{_languagePrev, -1}, {_languageNext, 1}};
    for (const auto& [button, step] : language)
      if (button) _subscriptions += button->OnClick.Subscribe(this, [this, step] { ShiftLanguage(step); });
    const std::pair<Ref<Button>, int> level[] = {{_levelPrev, -1}, {_levelNext, 1}};
    for (const auto& [button, step] : level)
      if (button) _subscriptions += button->OnClick.Subscribe(this, [this, step] { ShiftMinLevel(step); });
    Show();
  }

  // The chosen settings, the rest of the data empty.
  ClanCreationData Chosen() const {
    return {.Language = _config ? _config->GetLanguageCode(_language) : "en",
            .AccessType = _access.Encode(),
            .MinLevel = _minLevel};
  }

private:
  void Shift(ClanAccess* access, int step) {
    access->Shift(step);
    Show();
  }

  void ShiftLanguage(int step) {
    if (_config) _language.Shift(step, _config->LanguagesCount());
    Show();
  }

  void ShiftMinLevel(int step) {
    _minLevel = static_cast<uint32_t>(std::clamp(static_cast<int>(_minLevel) + step, 0, MaxMinLevel));
    Show();
  }

  void Show() const {
    if (!_config) return;
    if (_accessText) _accessText->SetLocalizationKey(_config->GetLocalizationKeyForAccess(_access));
    if (_languageText) _languageText->SetLocalizationKey(_config->GetLocalizationKeyForLanguage(_language));
    if (_levelText) _levelText->SetText(std::to_string(_minLevel));
  }

  Ref<Button> _accessPrev;
  Ref<Button> _accessNext;
  Ref<TextTarget> _accessText;
  Ref<Button> _languagePrev;
  Ref<Button> _languageNext;
  Ref<TextTarget> _languageText;
  Ref<Button> _levelPrev;
  Ref<Button> _levelNext;
  Ref<TextTarget> _levelText;
  Ref<NeighborhoodConfig> _config;
  ClanAccess _access = ClanAccess::Open;
  ClanLanguage _language;
  uint32_t _minLevel = 0;
  Subscriptions _subscriptions;

  STORED(ClanSettingsSelectors, Component, _accessPrev, _accessNext, _accessText, _languagePrev, _languageNext,
         _languageText, _levelPrev, _levelNext, _levelText);
};

// Steps through the parts of an emblem. A part that needs more regatta cups than the clan has won shows its lock and
// how many it needs, and such an emblem cannot be taken.
class ClanEmblemEditor final : public Component {
public:
  void Start(Ref<NeighborhoodConfig> config, ClanLogo logo, uint32_t cups) {
    _config = std::move(config);
    _logo = logo;
    _cups = cups;
    _subscriptions.Clear();
    const std::tuple<Ref<Button>, int32_t ClanLogo::*, int> steps[] = {
        {_shapePrev, &ClanLogo::ShapeIndex, -1},     {_shapeNext, &ClanLogo::ShapeIndex, 1},
        {_patternPrev, &ClanLogo::PatternIndex, -1}, {_patternNext, &ClanLogo::PatternIndex, 1},
        {_colourPrev, &ClanLogo::ColourIndex, -1},   {_colourNext, &ClanLogo::ColourIndex, 1},
        {_symbolPrev, &ClanLogo::SymbolIndex, -1},   {_symbolNext, &ClanLogo::SymbolIndex, 1}};
    for (const auto& [button, part, step] : steps)
      if (button) _subscriptions += button->OnClick.Subscribe(this, [this, part, step] { Step(part, step); });
    Show();
  }

  ClanLogo Logo() const { return _logo; }
  uint32_t CupsNeeded() const {
    if (!_config) return 0;
    return std::max(_config->GetCupsCountForShapes(static_cast<uint32_t>(std::max(0, _logo.ShapeIndex))),
                    _config->GetCupsCountForIcon(static_cast<uint32_t>(std::max(0, _logo.SymbolIndex))));
  }
  bool IsLocked() const { return CupsNeeded() > _cups; }
  void TellLocked() const {
    if (_lockNotice) _lockNotice->SetActive(true);
  }

  Event<> ChangedEvent;

private:
  void Step(int32_t ClanLogo::* part, int step) {
    const auto icons = _config ? _config->IconConfig() : nullptr;
    if (!icons) return;
    const size_t count = part == &ClanLogo::ShapeIndex     ? icons->Shapes().size()
                         : part == &ClanLogo::PatternIndex ? icons->Patterns().size()
                         : part == &ClanLogo::ColourIndex  ? icons->Colours().size()
                                                           : icons->Symbols().size();
    if (count == 0) return;
    const int32_t size = static_cast<int32_t>(count);
    _logo.*part = ((std::clamp(_logo.*part, 0, size - 1) + step) % size + size) % size;
    Show();
    ChangedEvent.Invoke();
  }

  void Show() const {
    if (_emblem) _emblem->SetLogo(_logo);
    const bool locked = IsLocked();
    if (_lock) _lock->SetActive(locked);
    if (_lockText) _lockText->SetText(Format("{}/{}", _cups, CupsNeeded()));
    if (_lockNotice) _lockNotice->SetActive(false);
  }

  Ref<ClanIcon> _emblem;
  Ref<Button> _shapePrev;
  Ref<Button> _shapeNext;
  Ref<Button> _patternPrev;
  Ref<Button> _patternNext;
  Ref<Button> _colourPrev;
  Ref<Button> _colourNext;
  Ref<Button> _symbolPrev;
  Ref<Button> _symbolNext;
  Ref<SceneObject> _lock;
  Ref<TextTarget> _lockText;
  Ref<SceneObject> _lockNotice;
  Ref<NeighborhoodConfig> _config;
  ClanLogo _logo;
  uint32_t _cups = 0;
  Subscriptions _subscriptions;

  STORED(ClanEmblemEditor, Component, _emblem, _shapePrev, _shapeNext, _patternPrev, _patternNext, _colourPrev,
         _colourNext, _symbolPrev, _symbolNext, _lock, _lockText, _lockNotice);
};

// The clans to join, found by name or tag or offered to the player, and the form that founds a clan.
// The search of both clan popups: a first page when it starts, a search by name or "#" tag, and the next page when the
// list is pulled past its end, which never repeats a clan until a new search. A chosen clan shows in its info popup;
// the player's own clan is `ownClanChosen`'s.
class ClanSearchTab final : public Component {
public:
  void Start(Weak<NeighborhoodState> state, Ref<IUiElementModel> host, Action ownClanChosen) {
    _state = std::move(state);
    _host = Weak<IUiElementModel>(host);
    _ownClanChosen = std::move(ownClanChosen);
    _lifetime.CancelAndRenew();
    _subscriptions.Clear();
    _isSearching = false;
    _subscriptions += _searchButton->OnClick.Subscribe(this, &ClanSearchTab::OnSearchClick);
    if (_scroll) _subscriptions += _scroll->OnValueChanged.Subscribe(this, &ClanSearchTab::UpdateScroll);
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
    if (isNewSearch) _searchedText = NeighborhoodState::GetImprovedString(Trim(_searchField->Text()));
    const std::string text = _searchedText;
    try {
      co_await state->SearchNeighborhood(text, isNewSearch).WithToken(_lifetime.Token());
    } catch (...) {
      // A failed search leaves the list as it was, and may be tried again.
      _isSearching = false;
      if (IsCancellation(std::current_exception())) throw;
      co_return;
    }
    _isSearching = false;
    if (isNewSearch) _shownClans.clear();
    _lastPageSize = state->LastFoundClans().size();
    for (const Ref<NeighborhoodModel>& clan : state->LastFoundClans()) _shownClans.push_back(clan);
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
  }

  void OnListItemSelected(Ref<NeighborhoodModel> clan) {
    const auto state = _state.Lock();
    const auto host = _host.Lock();
    if (!state || !host) return;
    const auto clans = Session::Service::TryGet<INeighborhoodService>();
    const Ref<NeighborhoodModel> own = clans ? clans->GetNeighborhoodModel() : nullptr;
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

  Weak<NeighborhoodState> _state;
  Weak<IUiElementModel> _host;
  Action _ownClanChosen;
  Subscriptions _subscriptions;
  CancellationSource _lifetime;
  bool _isSearching = false;
  std::string _searchedText;
  std::vector<Ref<NeighborhoodModel>> _shownClans;  // Every page of the search so far.
  size_t _lastPageSize = 0;

  STORED(ClanSearchTab, Component, _searchField, _searchButton, _clanList, _clanLinePrefab, _scroll);
};

class NeighborhoodCreatePopup final : public BaseUiElement<NeighborhoodCreatePopupModel> {
  void OnShow() override {
    _tabGroup->SelectTab(Model()->DefaultTab == NeighborhoodCreatePopupModel::Tab::Create ? _createTab : _searchTab);
    if (const auto state = Model()->State.Lock(); state && state->GetNeighborhoodConfig())
      for (const auto& price : {_priceText, _priceInactiveText})
        if (price) price->SetText(std::to_string(state->GetNeighborhoodConfig()->CreationPrice()));
    EngineEvents() += _createButton->OnClick.Subscribe(this, &NeighborhoodCreatePopup::OnCreateClick);
    EngineEvents() += _nameField->OnValueChanged.Subscribe(this, &NeighborhoodCreatePopup::UpdateCreateButton);
    UpdateCreateButton();
    if (_settings)
      _settings->Start(Config(),
                       {.Language = Config() ? Config()->GetLanguageCode(Config()->CreateClanLanguage("")) : "",
                        .AccessType = ClanAccess::Open.Encode()});
    if (_emblemEditor) {
      _emblemEditor->Start(Config(), ClanLogo{}, 0);
      EngineEvents() += _emblemEditor->ChangedEvent.Subscribe(this, &NeighborhoodCreatePopup::UpdateCreateButton);
    }
    if (_createInactiveButton)
      EngineEvents() += _createInactiveButton->OnClick.Subscribe(this, &NeighborhoodCreatePopup::OnInactiveCreateClick);
    _clanSearchTab->Start(Model()->State, Model(), nullptr);
  }

  void OnHide() override {
    BaseUiElement::OnHide();
    _clanSearchTab->Stop();
  }

  void OnInactiveCreateClick() const {
    if (_emblemEditor && _emblemEditor->IsLocked()) _emblemEditor->TellLocked();
  }

  Ref<NeighborhoodConfig> Config() const {
    const auto state = Model()->State.Lock();
    return state ? state->GetNeighborhoodConfig() : nullptr;
  }

  bool CanCreate() const {
    return Characters(Trim(_nameField->Text())) >= 3 && !(_emblemEditor && _emblemEditor->IsLocked());
  }

  void UpdateCreateButton() {
    _createButton->Owner()->SetActive(CanCreate());
    _createInactive->SetActive(!CanCreate());
  }

  void OnCreateClick() {
    const auto state = Model()->State.Lock();
    if (!state || !CanCreate()) return;
    ClanCreationData data = _settings ? _settings->Chosen() : ClanCreationData{.Language = "en", .AccessType = "open"};
    data.Name = Trim(_nameField->Text());
    data.Description = Trim(_descriptionField->Text());
    data.Logo = (_emblemEditor ? _emblemEditor->Logo() : ClanLogo{}).Encode();
    Model()->DefaultTab = NeighborhoodCreatePopupModel::Tab::Create;
    state->CreateNeighborhood(std::move(data)).Forget();
  }

  Ref<TabGroup> _tabGroup;
  Ref<TabSelector> _searchTab;
  Ref<TabSelector> _createTab;
  Ref<ClanSearchTab> _clanSearchTab;
  Ref<InputField> _nameField;
  Ref<InputField> _descriptionField;
  Ref<Button> _createButton;
  Ref<SceneObject> _createInactive;
  Ref<TextTarget> _priceText;
  Ref<ClanSettingsSelectors> _settings;
  Ref<ClanEmblemEditor> _emblemEditor;
  Ref<Button> _createInactiveButton;
  Ref<TextTarget> _priceInactiveText;

  STORED(NeighborhoodCreatePopup, BaseUiElement, _tabGroup, _searchTab, _createTab, _clanSearchTab, _nameField,
         _descriptionField, _createButton, _createInactive, _priceText, _settings, _emblemEditor, _createInactiveButton,
         _priceInactiveText);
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
    PlaceBeside(*this, Model()->TargetRectTransform, _offset);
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
  Subscriptions _options;

  STORED(MemberOptionsTooltip, BaseUiElement, _text, _buttons, _offset);
};

// The player's clan: its name and tag, what it says of itself, its members, and the way out.
class NeighborhoodViewPopup final : public BaseUiElement<NeighborhoodViewPopupModel> {
  void OnShow() override {
    const auto clans = Session::Service::TryGet<INeighborhoodService>();
    const Ref<NeighborhoodModel> clan = clans ? clans->GetNeighborhoodModel() : nullptr;
    const auto data = New<ClanInfoViewData>();
    data->PlayerState = ProfileServiceUtility::GetModel<IStateModel>();
    data->State = Model()->State;
    data->GetNeighborhoodModel = [clans] { return clans ? clans->GetNeighborhoodModel() : nullptr; };
    if (clan && clan->IsValid()) _clanInfoView->Initialize(data);
    EngineEvents() += _quitButton->OnClick.Subscribe(this, &NeighborhoodViewPopup::OnQuitClick);
    if (_chatButton) EngineEvents() += _chatButton->OnClick.Subscribe(this, &NeighborhoodViewPopup::OnChatClick);
    if (_editButton) {
      const PlayerId self(ProfileServiceUtility::GetModel<IStateModel>());
      const bool mayEdit =
          clan && clan->IsValid() &&
          (self.Equals(clan->AdminId()) ||
           std::ranges::any_of(clan->Elders(), [&](const std::string& id) { return self.Equals(id); }));
      _editButton->Owner()->SetActive(mayEdit);
      EngineEvents() += _editButton->OnClick.Subscribe(this, &NeighborhoodViewPopup::OnEditClick);
    }
    if (_tabGroup)
      _tabGroup->SelectTab(Model()->DefaultTab == NeighborhoodViewPopupModel::Tab::Search ? _searchTab : _infoTab);
    if (_clanSearchTab)
      _clanSearchTab->Start(Model()->State, Model(), Bind(this, [this] {
                              Model()->DefaultTab = NeighborhoodViewPopupModel::Tab::Info;
                              _tabGroup->SelectTab(_infoTab);
                            }));
  }

  void OnHide() override {
    BaseUiElement::OnHide();
    if (_clanSearchTab) _clanSearchTab->Stop();
    _clanInfoView->Dispose();
  }

  void OnQuitClick() const {
    if (const auto state = Model()->State.Lock()) state->TryToQuit();
  }

  void OnEditClick() const {
    if (const auto state = Model()->State.Lock()) state->ShowEditPopup();
  }

  void OnChatClick() const {
    if (const auto state = Model()->State.Lock()) state->ShowChat();
  }

  Ref<ClanInfoView> _clanInfoView;
  Ref<Button> _quitButton;
  Ref<Button> _editButton;
  Ref<Button> _chatButton;
  Ref<TabGroup> _tabGroup;
  Ref<TabSelector> _infoTab;
  Ref<TabSelector> _searchTab;
  Ref<ClanSearchTab> _clanSearchTab;

  STORED(NeighborhoodViewPopup, BaseUiElement, _clanInfoView, _quitButton, _editButton, _chatButton, _tabGroup,
         _infoTab, _searchTab, _clanSearchTab);
};

// The leader's and elders' changes to their clan: what it says of itself, who may join, its language, level and
// emblem.
class ClanEditPopup final : public BaseUiElement<ClanEditPopupModel> {
  void OnShow() override {
    const auto clans = Session::Service::TryGet<INeighborhoodService>();
    const Ref<NeighborhoodModel> clan = clans ? clans->GetNeighborhoodModel() : nullptr;
    const auto state = Model()->State.Lock();
    if (!clan || !state) return;
    _descriptionField->SetText(clan->Description().value_or(""));
    if (_settings)
      _settings->Start(state->GetNeighborhoodConfig(),
                       {.Language = clan->LanguageCode(),
                        .AccessType = clan->AccessCode(),
                        .MinLevel = static_cast<uint32_t>(std::max(0, clan->MinLevel()))});
    if (_emblemEditor) _emblemEditor->Start(state->GetNeighborhoodConfig(), ClanLogo::Decode(clan->LogoCode()), 0);
    EngineEvents() += _saveButton->OnClick.Subscribe(this, &ClanEditPopup::OnSaveClick);
  }

  void OnSaveClick() {
    const auto clans = Session::Service::TryGet<INeighborhoodService>();
    const Ref<NeighborhoodModel> clan = clans ? clans->GetNeighborhoodModel() : nullptr;
    const auto state = Model()->State.Lock();
    if (!clan || !state || !_settings) return;
    if (_emblemEditor && _emblemEditor->IsLocked()) return _emblemEditor->TellLocked();
    ClanCreationData data = _settings->Chosen();
    data.Name = clan->Name().value_or("");
    data.Description = Trim(_descriptionField->Text());
    data.Logo = _emblemEditor ? _emblemEditor->Logo().Encode() : clan->LogoCode();
    data.ShowStat = clan->RegattaStatistics();
    state->UpdateClan(std::move(data)).Forget();
  }

  Ref<InputField> _descriptionField;
  Ref<ClanSettingsSelectors> _settings;
  Ref<Button> _saveButton;
  Ref<ClanEmblemEditor> _emblemEditor;

  STORED(ClanEditPopup, BaseUiElement, _descriptionField, _settings, _saveButton, _emblemEditor);
};

REGISTER_STORED(ClanSettingsSelectors);
REGISTER_STORED(ClanEmblemEditor);
REGISTER_STORED(ClanEditPopup);
REGISTER_STORED(ClanListItem);
REGISTER_STORED(ClanSearchTab);
REGISTER_STORED(NeighborhoodCreatePopup);
REGISTER_STORED(NeighborhoodViewPopup);
REGISTER_STORED(MemberListItem);
REGISTER_STORED(MemberOptionButton);
REGISTER_STORED(MemberOptionsTooltip);

}  // namespace Tidewell
