#include "game/social/clans/popups/neighborhood_popups.h"

#include <tuple>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/network/players/player_commands.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/player_id.h"
#include "game/profile/state/state_model.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/house/neighborhood_state.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/people/i_people_service.h"
#include "game/social/people/player_extensions.h"
#include "game/social/people/visit_friend_commands.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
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

// One clan of a search: its name and tag, members and minimum level, and the way in.
class ClanListLine final : public BaseUiElement<ClanListLineModel> {
  void OnShow() override {
    const Ref<NeighborhoodModel>& clan = Model()->Clan;
    _nameText->SetText(clan->Name().value_or(""));
    _tagText->SetText(clan->GetTag());
    _membersText->SetText(MembersText(clan, Model()->MembersLimit));
    _levelText->SetText(std::to_string(clan->MinLevel()));
    if (_emblem) _emblem->SetLogo(clan->LogoCode());
    const bool isOpen = clan->CanJoinFree();
    _joinButton->Owner()->SetActive(isOpen);
    _closedMark->SetActive(!isOpen);
    EngineEvents() += _joinButton->OnClick.Subscribe(this, &ClanListLine::OnJoinClick);
  }

  void OnJoinClick() const {
    if (const Action join = Model()->OnJoin) join();
  }

  Ref<TextTarget> _nameText;
  Ref<TextTarget> _tagText;
  Ref<TextTarget> _membersText;
  Ref<TextTarget> _levelText;
  Ref<Button> _joinButton;
  Ref<SceneObject> _closedMark;
  Ref<ClanIcon> _emblem;

  STORED(ClanListLine, BaseUiElement, _nameText, _tagText, _membersText, _levelText, _joinButton, _closedMark, _emblem);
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
class NeighborhoodCreatePopup final : public BaseUiElement<NeighborhoodCreatePopupModel> {
  void OnShow() override {
    _tabGroup->SelectTab(Model()->DefaultTab == NeighborhoodCreatePopupModel::Tab::Create ? _createTab : _searchTab);
    if (const auto state = Model()->State.Lock(); state && state->GetNeighborhoodConfig())
      for (const auto& price : {_priceText, _priceInactiveText})
        if (price) price->SetText(std::to_string(state->GetNeighborhoodConfig()->CreationPrice()));
    EngineEvents() += _searchButton->OnClick.Subscribe(this, &NeighborhoodCreatePopup::OnSearchClick);
    EngineEvents() += _createButton->OnClick.Subscribe(this, &NeighborhoodCreatePopup::OnCreateClick);
    EngineEvents() += _nameField->OnValueChanged.Subscribe(this, &NeighborhoodCreatePopup::UpdateCreateButton);
    if (_scroll) EngineEvents() += _scroll->OnValueChanged.Subscribe(this, &NeighborhoodCreatePopup::OnScrolled);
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
    Search(true).Forget();
  }

  void OnInactiveCreateClick() const {
    if (_emblemEditor && _emblemEditor->IsLocked()) _emblemEditor->TellLocked();
  }

  Ref<NeighborhoodConfig> Config() const {
    const auto state = Model()->State.Lock();
    return state ? state->GetNeighborhoodConfig() : nullptr;
  }

  void OnSearchClick() { Search(true).Forget(); }

  // Pulled to its end, a list of full pages asks for the next one.
  void OnScrolled(Vector2 position) {
    const auto state = Model()->State.Lock();
    const int page = state && state->GetNeighborhoodConfig() ? state->GetNeighborhoodConfig()->SearchLimit() : 0;
    if (position.Y > 0.01f || _isSearching || page <= 0 || _lastPageSize < static_cast<size_t>(page)) return;
    Search(false).Forget();
  }

  Task<> Search(bool isNewSearch) {
    const auto state = Model()->State.Lock();
    if (!state || _isSearching) co_return;
    _isSearching = true;
    if (isNewSearch) _searchedText = NeighborhoodState::GetImprovedString(Trim(_searchField->Text()));
    const std::string text = _searchedText;
    try {
      co_await state->SearchNeighborhood(text, isNewSearch).WithToken(Lifetime());
    } catch (...) {
      _isSearching = false;
      if (IsCancellation(std::current_exception())) throw;
      co_return;
    }
    _isSearching = false;
    if (isNewSearch) _shownClans.clear();
    _lastPageSize = state->LastFoundClans().size();
    for (const Ref<NeighborhoodModel>& clan : state->LastFoundClans()) _shownClans.push_back(clan);
    ShowClans(state);
  }

  void ShowClans(const Ref<NeighborhoodState>& state) {
    const int limit = state->GetNeighborhoodConfig() ? state->GetNeighborhoodConfig()->MembersLimit() : 30;
    std::vector<Ref<ClanListLineModel>> lines;
    for (const Ref<NeighborhoodModel>& clan : _shownClans) {
      const auto line = lines.emplace_back(New<ClanListLineModel>());
      line->Clan = clan;
      line->MembersLimit = limit;
      line->OnJoin = [weak = Weak<NeighborhoodState>(state), clan] {
        if (const auto house = weak.Lock()) house->Join(clan).Forget();
      };
    }
    _clanList->SetData(_clanLinePrefab, lines);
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
  Ref<InputField> _searchField;
  Ref<Button> _searchButton;
  Ref<ListTarget> _clanList;
  Ref<SceneObject> _clanLinePrefab;
  Ref<InputField> _nameField;
  Ref<InputField> _descriptionField;
  Ref<Button> _createButton;
  Ref<SceneObject> _createInactive;
  Ref<TextTarget> _priceText;
  Ref<ScrollRect> _scroll;
  Ref<ClanSettingsSelectors> _settings;
  Ref<ClanEmblemEditor> _emblemEditor;
  Ref<Button> _createInactiveButton;
  Ref<TextTarget> _priceInactiveText;
  bool _isSearching = false;
  std::string _searchedText;
  std::vector<Ref<NeighborhoodModel>> _shownClans;  // Every page of the search so far.
  size_t _lastPageSize = 0;

  STORED(NeighborhoodCreatePopup, BaseUiElement, _tabGroup, _searchTab, _createTab, _searchField, _searchButton,
         _clanList, _clanLinePrefab, _nameField, _descriptionField, _createButton, _createInactive, _priceText, _scroll,
         _settings, _emblemEditor, _createInactiveButton, _priceInactiveText);
};

// A member: name, role, level and helps given, and the buttons of what the player may do to them.
class ClanMemberLine final : public BaseUiElement<ClanMemberLineModel> {
  void OnShow() override {
    const Ref<IPlayer>& player = Model()->Player;
    // Other players write their names: shown as they stand.
    _nameText->SetText(player->FirstName().value_or(""));
    _roleText->SetLocalizationKey(ClanRoleExtensions::GetLocalizationKey(Model()->Role));
    _levelText->SetText(std::to_string(player->Level()));
    _helpsText->SetText(std::to_string(player->NeighborHelps()));
    const std::pair<Ref<Button>, bool> buttons[] = {{_visitButton, !Model()->IsSelf},
                                                    {_promoteButton, Model()->CanPromote},
                                                    {_demoteButton, Model()->CanDemote},
                                                    {_leaderButton, Model()->CanMakeLeader},
                                                    {_kickButton, Model()->CanKick}};
    for (const auto& [button, shown] : buttons)
      if (button) button->Owner()->SetActive(shown);
    const std::pair<Ref<Button>, Action> actions[] = {{_visitButton, Model()->OnVisit},
                                                      {_promoteButton, Model()->OnPromote},
                                                      {_demoteButton, Model()->OnDemote},
                                                      {_leaderButton, Model()->OnMakeLeader},
                                                      {_kickButton, Model()->OnKick}};
    for (const auto& [button, action] : actions)
      if (button && action) EngineEvents() += button->OnClick.Subscribe(action);
  }

  Ref<TextTarget> _nameText;
  Ref<TextTarget> _roleText;
  Ref<TextTarget> _levelText;
  Ref<TextTarget> _helpsText;
  Ref<Button> _visitButton;
  Ref<Button> _promoteButton;
  Ref<Button> _demoteButton;
  Ref<Button> _leaderButton;
  Ref<Button> _kickButton;

  STORED(ClanMemberLine, BaseUiElement, _nameText, _roleText, _levelText, _helpsText, _visitButton, _promoteButton,
         _demoteButton, _leaderButton, _kickButton);
};

// The player's clan: its name and tag, what it says of itself, its members, and the way out.
class NeighborhoodViewPopup final : public BaseUiElement<NeighborhoodViewPopupModel> {
  void OnShow() override {
    const auto clans = Session::Service::TryGet<INeighborhoodService>();
    const Ref<NeighborhoodModel> clan = clans ? clans->GetNeighborhoodModel() : nullptr;
    const auto state = Model()->State.Lock();
    if (clan && clan->IsValid()) {
      _nameText->SetText(clan->Name().value_or(""));
      _tagText->SetText(clan->GetTag());
      _descriptionText->SetText(clan->Description().value_or(""));
      const int limit = state && state->GetNeighborhoodConfig() ? state->GetNeighborhoodConfig()->MembersLimit() : 30;
      _membersText->SetText(MembersText(clan, limit));
      if (_emblem) _emblem->SetLogo(clan->LogoCode());
    }
    EngineEvents() += _quitButton->OnClick.Subscribe(this, &NeighborhoodViewPopup::OnQuitClick);
    if (_editButton) {
      const PlayerId self(ProfileServiceUtility::GetModel<IStateModel>());
      const bool mayEdit =
          clan && clan->IsValid() &&
          (self.Equals(clan->AdminId()) ||
           std::ranges::any_of(clan->Elders(), [&](const std::string& id) { return self.Equals(id); }));
      _editButton->Owner()->SetActive(mayEdit);
      EngineEvents() += _editButton->OnClick.Subscribe(this, &NeighborhoodViewPopup::OnEditClick);
    }
    if (clan && clan->IsValid()) ShowMembers(clan).Forget();
  }

  // Leader first, then the elders, then the members; of one role the higher levels first.
  Task<> ShowMembers(Ref<NeighborhoodModel> clan) {
    std::vector<Ref<IPlayer>> members = co_await GetPlayersCommand(clan->Players()).Execute().WithToken(Lifetime());
    const auto state = Model()->State.Lock();
    if (!state || !_memberList) co_return;
    const PlayerId self(ProfileServiceUtility::GetModel<IStateModel>());
    ClanRole own = ClanRole::Member;
    for (const Ref<IPlayer>& member : members)
      if (self.Equals(member)) own = clan->GetMemberRole(member);
    std::vector<Ref<ClanMemberLineModel>> lines;
    for (const Ref<IPlayer>& member : members) {
      const auto line = New<ClanMemberLineModel>();
      line->Player = member;
      line->Role = clan->GetMemberRole(member);
      line->IsSelf = self.Equals(member);
      line->CanPromote = !line->IsSelf && own != ClanRole::Member && line->Role == ClanRole::Member;
      line->CanDemote = !line->IsSelf && own == ClanRole::Admin && line->Role == ClanRole::Elder;
      line->CanMakeLeader = !line->IsSelf && own == ClanRole::Admin;
      line->CanKick = !line->IsSelf && own > line->Role;
      const Weak<NeighborhoodState> house = state;
      const std::string id = member->Id();
      line->OnVisit = [id] { VisitFriendCommand(id).Execute().Forget(); };
      line->OnPromote = [house, id, popup = Weak<NeighborhoodViewPopup>(this)] {
        if (const auto owner = house.Lock())
          owner->SetMemberRole(id, ClanRole::Elder, [popup] {
            if (const auto shown = popup.Lock()) shown->Refresh();
          });
      };
      line->OnDemote = [house, id] {
        if (const auto owner = house.Lock()) owner->SetMemberRole(id, ClanRole::Member, nullptr);
      };
      line->OnMakeLeader = [house, id] {
        if (const auto owner = house.Lock()) owner->SetMemberRole(id, ClanRole::Admin, nullptr);
      };
      line->OnKick = [house, id] {
        if (const auto owner = house.Lock()) owner->KickMember(id).Forget();
      };
      lines.push_back(line);
    }
    for (size_t i = 1; i < lines.size(); ++i)
      for (size_t j = i; j > 0 && Before(*lines[j], *lines[j - 1]); --j) std::swap(lines[j], lines[j - 1]);
    _memberList->SetData(_memberLinePrefab, lines);
  }

  static bool Before(const ClanMemberLineModel& a, const ClanMemberLineModel& b) {
    if (a.Role != b.Role) return a.Role > b.Role;
    return a.Player->Level() > b.Player->Level();
  }

  void Refresh() {
    const auto clans = Session::Service::TryGet<INeighborhoodService>();
    if (const auto clan = clans ? clans->GetNeighborhoodModel() : nullptr; clan && clan->IsValid())
      ShowMembers(clan).Forget();
  }

  void OnQuitClick() const {
    if (const auto state = Model()->State.Lock()) state->TryToQuit();
  }

  void OnEditClick() const {
    if (const auto state = Model()->State.Lock()) state->ShowEditPopup();
  }

  Ref<TextTarget> _nameText;
  Ref<TextTarget> _tagText;
  Ref<TextTarget> _descriptionText;
  Ref<TextTarget> _membersText;
  Ref<Button> _quitButton;
  Ref<ClanIcon> _emblem;
  Ref<ListTarget> _memberList;
  Ref<SceneObject> _memberLinePrefab;
  Ref<Button> _editButton;

  STORED(NeighborhoodViewPopup, BaseUiElement, _nameText, _tagText, _descriptionText, _membersText, _quitButton,
         _emblem, _memberList, _memberLinePrefab, _editButton);
};

// The leader's and elders' changes to their clan: what it says of itself, who may join, its language and level.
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
    EngineEvents() += _saveButton->OnClick.Subscribe(this, &ClanEditPopup::OnSaveClick);
  }

  void OnSaveClick() {
    const auto clans = Session::Service::TryGet<INeighborhoodService>();
    const Ref<NeighborhoodModel> clan = clans ? clans->GetNeighborhoodModel() : nullptr;
    const auto state = Model()->State.Lock();
    if (!clan || !state || !_settings) return;
    ClanCreationData data = _settings->Chosen();
    data.Name = clan->Name().value_or("");
    data.Description = Trim(_descriptionField->Text());
    data.Logo = clan->LogoCode();
    data.ShowStat = clan->RegattaStatistics();
    state->UpdateClan(std::move(data)).Forget();
  }

  Ref<InputField> _descriptionField;
  Ref<ClanSettingsSelectors> _settings;
  Ref<Button> _saveButton;

  STORED(ClanEditPopup, BaseUiElement, _descriptionField, _settings, _saveButton);
};

REGISTER_STORED(ClanSettingsSelectors);
REGISTER_STORED(ClanEmblemEditor);
REGISTER_STORED(ClanEditPopup);
REGISTER_STORED(ClanListLine);
REGISTER_STORED(NeighborhoodCreatePopup);
REGISTER_STORED(NeighborhoodViewPopup);
REGISTER_STORED(ClanMemberLine);

}  // namespace Tidewell
