#include <tuple>

#include "base/async/busy_flag.h"
#include "base/async/scope_guard.h"
#include "base/events/event.h"
#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/math/math_utility.h"
#include "game/core/text/strings.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/social/clans/clan_icon.h"
#include "game/social/clans/house/neighborhood_state.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/social/clans/neighborhood_config.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/clans/popups/neighborhood_popups.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/tabs/base_tab.h"

namespace Tidewell {
namespace {

constexpr const char* CreationReason = "create_neighborhood";
constexpr size_t DescriptionLength = 50;

// The first `count` characters, never half of one.
std::string FirstCharacters(const std::string& text, size_t count) {
  const std::u32string characters = DecodeUtf8(text);
  return characters.size() <= count ? text : EncodeUtf8(std::u32string_view(characters).substr(0, count));
}

}  // namespace

// The form of a clan: its name (fixed once the clan exists), what it says of itself, who may join, its language, the
// level from which it takes players and its emblem. Founding and editing a clan both fill it.
class ClanEditView final : public Component {
public:
  // An existing clan is edited; a record that is not valid is a new clan.
  void SetUp(int userLevel, Ref<NeighborhoodModel> clan) { SetUpFromClan(userLevel, std::move(clan)).Forget(); }
  // The form as it was left.
  void SetUp(int userLevel, ClanCreationData data) { SetUpFromData(userLevel, std::move(data)).Forget(); }

  ClanLogo GetLogoData() const { return _icon->GetLogoData(); }
  void SetLogo(ClanLogo logo) { _icon->Initialize(logo); }

  ClanAccess AccessType() const { return _accessType; }
  ClanLanguage Language() const { return _language; }
  int MinLevel() const { return _minLevel; }
  std::string ClanName() const { return _nameInputField->Text(); }
  std::string Description() const { return _descriptionInputField->Text(); }
  const Ref<ClanIcon>& Icon() const { return _icon; }

  void OnClanNameUpdated(std::string text) {
    _nameInputField->SetTextWithoutNotify(RemoveExtraSpaces(std::move(text)));
    ClanNameChangeEvent.Invoke(_nameInputField->Text());
  }

  void OnClanDescriptionUpdated(std::string text) {
    _descriptionInputField->SetTextWithoutNotify(RemoveExtraSpaces(std::move(text)));
  }

  void OnLanguageChange(int direction) {
    if (!_config) return;
    _language.Shift(direction, _config->LanguagesCount());
    _languageText->SetLocalizationKey(_config->GetLocalizationKeyForLanguage(_language));
  }

  void OnAccessChange(int direction) {
    if (!_config) return;
    _accessType.Shift(direction);
    _accessText->SetLocalizationKey(_config->GetLocalizationKeyForAccess(_accessType));
  }

  // Up from the player's own level comes round to the lowest; down stops there.
  void OnLevelChange(int direction) {
    _minLevel = std::max(Repeat(_minLevel + direction, _userLevel + 1), _minLevelLimit);
    ShowMinLevel();
  }

  Event<std::string> ClanNameChangeEvent;

private:
  Task<> SetUpFromClan(int userLevel, Ref<NeighborhoodModel> clan) {
    const Ref<ClanEditView> self(this);
    _config = co_await Global::Config::Manager::LoadNeighborhoodConfig();
    if (!Alive(self)) co_return;
    _userLevel = userLevel;
    _accessType = ClanAccess::Decode(clan ? clan->AccessCode() : "");
    _language = _config->CreateClanLanguage(clan ? clan->LanguageCode() : "");
    if (clan && clan->IsValid()) {
      _minLevel = clan->MinLevel();
      _descriptionInputField->SetTextWithoutNotify(clan->Description().value_or(""));
      // Players name their clans: the name shows as it stands.
      _nameLabel->SetText(clan->Name().value_or(""));
      _nameLabel->Owner()->SetActive(true);
      _nameInputField->Owner()->SetActive(false);
    } else {
      _minLevel = _minLevelLimit;
      _nameLabel->Owner()->SetActive(false);
      _nameInputField->Owner()->SetActive(true);
    }
    ShowChoices();
    BindControls();
  }

  Task<> SetUpFromData(int userLevel, ClanCreationData data) {
    const Ref<ClanEditView> self(this);
    _config = co_await Global::Config::Manager::LoadNeighborhoodConfig();
    if (!Alive(self)) co_return;
    _userLevel = userLevel;
    _accessType = ClanAccess::Decode(data.AccessType);
    _language = _config->CreateClanLanguage(data.Language);
    _minLevel = static_cast<int>(data.MinLevel);
    _descriptionInputField->SetTextWithoutNotify(data.Description);
    _nameLabel->Owner()->SetActive(false);
    _nameInputField->Owner()->SetActive(true);
    _nameLabel->SetText(data.Name);
    _nameInputField->SetTextWithoutNotify(data.Name);
    ShowChoices();
    BindControls();
  }

  void ShowChoices() const {
    _languageText->SetLocalizationKey(_config->GetLocalizationKeyForLanguage(_language));
    _accessText->SetLocalizationKey(_config->GetLocalizationKeyForAccess(_accessType));
    ShowMinLevel();
  }

  // A floor of 0 lets anyone in: it says so, for there is no level 0.
  void ShowMinLevel() const {
    if (_minLevel <= 0 && !_noMinLevelKey.empty()) return _minLevelText->SetLocalizationKey(_noMinLevelKey);
    _minLevelText->SetLocalizationKey({});
    _minLevelText->SetText(std::to_string(_minLevel));
  }

  void BindControls() {
    _subscriptions.Clear();
    _subscriptions += _nameInputField->OnValueChanged.Subscribe(this, &ClanEditView::OnClanNameUpdated);
    _subscriptions += _descriptionInputField->OnValueChanged.Subscribe(this, &ClanEditView::OnClanDescriptionUpdated);
    const std::tuple<Ref<Button>, void (ClanEditView::*)(int), int> steps[] = {
        {_accessPrevious, &ClanEditView::OnAccessChange, -1},     {_accessNext, &ClanEditView::OnAccessChange, 1},
        {_languagePrevious, &ClanEditView::OnLanguageChange, -1}, {_languageNext, &ClanEditView::OnLanguageChange, 1},
        {_levelPrevious, &ClanEditView::OnLevelChange, -1},       {_levelNext, &ClanEditView::OnLevelChange, 1}};
    for (const auto& [button, change, step] : steps)
      if (button) _subscriptions += button->OnClick.Subscribe(this, [this, change, step] { (this->*change)(step); });
    for (const auto& input : {_nameInputField, _descriptionInputField}) input->SetInteractable(true);
  }

  // A disabled form takes nothing while its clan is being saved.
  void OnDisable() override {
    _subscriptions.Clear();
    for (const auto& input : {_nameInputField, _descriptionInputField})
      if (input) input->SetInteractable(false);
  }

  void OnEnable() override {
    if (_config) BindControls();
  }

  Ref<ClanIcon> _icon;
  Ref<TextTarget> _nameLabel;
  Ref<InputField> _nameInputField;
  Ref<InputField> _descriptionInputField;
  Ref<TextTarget> _accessText;
  Ref<TextTarget> _minLevelText;
  Ref<TextTarget> _languageText;
  int _minLevelLimit = 0;
  std::string _noMinLevelKey;  // What the floor of 0 reads.
  Ref<Button> _accessPrevious;
  Ref<Button> _accessNext;
  Ref<Button> _languagePrevious;
  Ref<Button> _languageNext;
  Ref<Button> _levelPrevious;
  Ref<Button> _levelNext;

  ClanAccess _accessType = ClanAccess::Open;
  ClanLanguage _language;
  int _minLevel = 0;
  int _userLevel = 0;
  Ref<NeighborhoodConfig> _config;
  Subscriptions _subscriptions;

  STORED(ClanEditView, Component, _icon, _nameLabel, _nameInputField, _descriptionInputField, _accessText,
         _minLevelText, _languageText, _minLevelLimit, _noMinLevelKey, _accessPrevious, _accessNext, _languagePrevious,
         _languageNext, _levelPrevious, _levelNext);
};

namespace {

// What the form holds, as the create and update requests carry it; `withName` for a new clan only. The form is read at
// once: it may be gone by the time the config is there.
Task<ClanCreationData> ReadForm(Ref<ClanEditView> form, bool withName) {
  ClanCreationData data{.Name = withName ? form->ClanName() : std::string(),
                        .Description = FirstCharacters(form->Description(), DescriptionLength),
                        .Logo = form->GetLogoData().Encode(),
                        .AccessType = form->AccessType().Encode(),
                        .MinLevel = static_cast<uint32_t>(std::max(0, form->MinLevel()))};
  const ClanLanguage language = form->Language();
  const Ref<NeighborhoodConfig> config = co_await Global::Config::Manager::LoadNeighborhoodConfig();
  data.Language = config->GetLanguageCode(language);
  co_return data;
}

// The emblem that a form starts with: the editor's choice when it comes back from there, else the clan's, else a random
// one of free parts.
ClanLogo StartingLogo(const Ref<IconChangePopupModel>& editor, const Ref<NeighborhoodModel>& clan,
                      const Ref<ClanIcon>& icon, const Ref<NeighborhoodConfig>& config) {
  if (editor) return editor->Logo;
  if (clan && clan->IsValid()) return ClanLogo::Decode(clan->LogoCode());
  return icon->GetRandomLogo(config);
}

Ref<IconChangePopupModel> OpenEmblemEditor(Ref<IUiElementModel> previous, ClanLogo logo) {
  const auto editor = New<IconChangePopupModel>();
  editor->PreviousPopup = std::move(previous);
  editor->Logo = logo;
  ShowElementCommand(editor, true).Execute().Forget();
  return editor;
}

}  // namespace

// The create tab of a clanless player's clan popup: the form, its price, and the button that founds the clan, active
// once the name is long enough.
class ClanCreateTab final : public BaseTab<ClanCreateTabModel> {
public:
  void CheckCanCreateClan(const std::string& name) {
    SetCreateButtonActive(Model()->CanCreateClan && Model()->CanCreateClan(name));
  }

  void SetCreateButtonActive(bool active) {
    _activeButton->SetActive(active);
    _inactiveButton->SetActive(!active);
  }

private:
  Task<> OnCreateElement() override {
    co_await BaseTab::OnCreateElement();
    const CancellationToken token = Token();
    EngineEvents() += _createButton->OnClick.Subscribe(this, &ClanCreateTab::OnCreateClick);
    EngineEvents() += _editSymbolButton->OnClick.Subscribe(this, &ClanCreateTab::OnEditSymbolClick);
    EngineEvents() += _symbolButton->OnClick.Subscribe(this, &ClanCreateTab::OnLogoClick);
    const int level = Model()->GetUserLevel ? Model()->GetUserLevel() : 0;
    const Ref<NeighborhoodModel> clan = Model()->GetNeighborhoodModel ? Model()->GetNeighborhoodModel() : nullptr;
    if (Model()->GetCreationCost)
      for (const auto& cost : {_createCost, _inactiveCost})
        if (cost) cost->SetText(std::to_string(Model()->GetCreationCost()));
    if (Model()->ClanDataCreation)
      _clanEditView->SetUp(level, *Model()->ClanDataCreation);
    else
      _clanEditView->SetUp(level, clan);
    CheckCanCreateClan(Model()->ClanDataCreation ? Model()->ClanDataCreation->Name : std::string());
    _nameChanges = _clanEditView->ClanNameChangeEvent.Subscribe(this, &ClanCreateTab::CheckCanCreateClan);
    _neighborhoodConfig = co_await Global::Config::Manager::LoadNeighborhoodConfig();
    token.ThrowIfCancelled();
    _clanEditView->SetLogo(
        StartingLogo(Model()->IconChangePopupModel, clan, _clanEditView->Icon(), _neighborhoodConfig));
  }

  Task<> OnDestroyElement() override {
    _nameChanges = {};
    SaveClanDataCreation().Forget();
    return BaseTab::OnDestroyElement();
  }

  // A random emblem of free parts.
  void OnLogoClick() { _clanEditView->SetLogo(_clanEditView->Icon()->GetRandomLogo(_neighborhoodConfig)); }

  // The popup comes back on this tab, with what was typed and the chosen emblem.
  void OnEditSymbolClick() {
    const Ref<IUiElement> root = RootUiElement();
    const auto popup = root ? As<NeighborhoodCreatePopupModel>(root->BaseModel()) : nullptr;
    if (popup) popup->DefaultTab = NeighborhoodCreatePopupModel::Tab::Create;
    const Ref<IUiElementModel> previous = root ? root->BaseModel() : nullptr;
    const ClanLogo logo = _clanEditView->GetLogoData();
    HideRootElement();
    Model()->IconChangePopupModel = OpenEmblemEditor(previous, logo);
  }

  Task<> SaveClanDataCreation() {
    const Ref<ClanCreateTabModel> model = Model();
    model->ClanDataCreation = co_await GetClanDataCreation();
  }

  Task<ClanCreationData> GetClanDataCreation() { return ReadForm(_clanEditView, true); }

  void OnCreateClick() { Found().Forget(); }

  // One founding at a time. Its button is put away meanwhile, and whatever ends the founding short, the bank closed
  // on a shortage of coins or the clan server's refusal, brings it back for another try.
  Task<> Found() {
    const auto founding = _founding.TryHold();
    if (!founding) co_return;
    SetCreateButtonActive(false);
    const ScopeGuard backForAnotherTry([self = Ref<ClanCreateTab>(this)] {
      if (Alive(self)) self->CheckCanCreateClan(self->_clanEditView ? self->_clanEditView->ClanName() : std::string());
    });
    ClanCreationData data = co_await GetClanDataCreation();
    co_await CreateNeighborhood(std::move(data));
  }

  // The price is paid first; it comes back when the clan server does not found the clan.
  Task<> CreateNeighborhood(ClanCreationData data) {
    const Weak<NeighborhoodState> house = Model()->State;
    const auto coin = Global::Config::Consumable::GetCoinConfig();
    const Ref<NeighborhoodConfig> config = co_await Global::Config::Manager::LoadNeighborhoodConfig();
    const int price = config->CreationPrice();
    co_await SpendConsumablesCommand{.ConsumableUid = coin->Uid(),
                                     .ConsumableCount = price,
                                     .SpendReason = CreationReason,
                                     .SpendObjectName = CreationReason,
                                     .StillWanted =
                                         [house] {
                                           const auto state = house.Lock();
                                           return state && state->IsEntered();
                                         }}
        .Execute();
    std::exception_ptr failure;
    try {
      co_await Neighborhood::CreateNeighborhoodCommand{std::move(data)}.Execute();
    } catch (...) {
      if (IsCancellation(std::current_exception())) throw;
      failure = std::current_exception();
    }
    if (failure) {
      Log::Error("[ClanCreateTab] The clan was not founded: " + MessageOf(failure));
      // Spent back as its negative: whoever heard the price paid hears it returned.
      co_await SpendConsumablesCommand{
          .ConsumableUid = coin->Uid(), .ConsumableCount = -price, .SpendReason = CreationReason}
          .Execute();
      std::rethrow_exception(failure);
    }
    if (const auto state = house.Lock(); state && state->IsEntered()) state->ShowNeighborhoodPopup();
  }

  Ref<ClanEditView> _clanEditView;
  Ref<Button> _createButton;
  Ref<SceneObject> _activeButton;
  Ref<SceneObject> _inactiveButton;
  Ref<Button> _editSymbolButton;
  Ref<Button> _symbolButton;
  Ref<TextTarget> _createCost;
  Ref<TextTarget> _inactiveCost;  // The price on the inactive look.
  Ref<NeighborhoodConfig> _neighborhoodConfig;
  Subscription _nameChanges;
  BusyFlag _founding;

  STORED(ClanCreateTab, BaseTab, _clanEditView, _createButton, _activeButton, _inactiveButton, _editSymbolButton,
         _symbolButton, _createCost, _inactiveCost);
};

// The leader's and elders' changes to their clan. While they are saved the form takes nothing and the buttons are
// grey; a failure gives the form back for another try.
class ClanEditPopup final : public BaseUiElement<ClanEditPopupModel> {
public:
  static constexpr size_t MAX_LENGTH = DescriptionLength;

private:
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    const CancellationToken token = Token();
    EngineEvents() += _editSymbolButton->OnClick.Subscribe(this, &ClanEditPopup::OnEditLogoClick);
    EngineEvents() += _applyButton->OnClick.Subscribe(this, &ClanEditPopup::OnApplyClick);
    EngineEvents() += _canselButton->OnClick.Subscribe(this, &ClanEditPopup::OnCanselClick);
    if (_backButton) EngineEvents() += _backButton->OnClick.Subscribe(this, &ClanEditPopup::OnCanselClick);
    EngineEvents() += _symbolButton->OnClick.Subscribe(this, &ClanEditPopup::OnSymbolClick);
    ShowBusy(false);
    const Ref<NeighborhoodModel> clan = Clan();
    _clanEditView->SetUp(Model()->GetUserLevel ? Model()->GetUserLevel() : 0, clan);
    _neighborhoodConfig = co_await Global::Config::Manager::LoadNeighborhoodConfig();
    token.ThrowIfCancelled();
    _clanEditView->SetLogo(
        StartingLogo(Model()->IconChangePopupModel, clan, _clanEditView->Icon(), _neighborhoodConfig));
  }

  Ref<NeighborhoodModel> Clan() const {
    return Model()->GetNeighborhoodModel ? Model()->GetNeighborhoodModel() : nullptr;
  }

  void OnSymbolClick() { _clanEditView->SetLogo(_clanEditView->Icon()->GetRandomLogo(_neighborhoodConfig)); }

  void OnEditLogoClick() {
    Hide();
    Model()->IconChangePopupModel = OpenEmblemEditor(Model(), _clanEditView->GetLogoData());
  }

  void OnCanselClick() {
    Hide();
    if (const auto previous = Model()->PreviousPopup) ShowElementCommand(previous, true).Execute().Forget();
  }

  void OnApplyClick() { UpdateNeighborhood().Forget(); }

  Task<ClanCreationData> GetClanDataCreation() { return ReadForm(_clanEditView, false); }

  Task<> UpdateNeighborhood() {
    const Ref<ClanEditPopup> self(this);
    ShowBusy(true);
    try {
      ClanCreationData data = co_await GetClanDataCreation();
      // The statistics switch is the clan's, carried as it is.
      if (const Ref<NeighborhoodModel> clan = Clan()) data.ShowStat = clan->RegattaStatistics();
      const auto state = Model()->State.Lock();
      if (!state) co_return;
      co_await state->UpdateNeighborhood(std::move(data));
    } catch (...) {
      if (IsCancellation(std::current_exception())) throw;
      Log::Warning("[ClanEditPopup] The clan was not changed: " + MessageOf(std::current_exception()));
      if (Alive(self)) ShowBusy(false);
      co_return;
    }
    if (Alive(self)) OnCanselClick();
  }

  void ShowBusy(bool busy) const {
    for (const auto& grey : _greyButtons) grey->SetActive(busy);
    if (_close) _close->SetActive(!busy);
    _clanEditView->SetEnabled(!busy);
  }

  Ref<ClanEditView> _clanEditView;
  Ref<Button> _editSymbolButton;
  Ref<Button> _symbolButton;
  Ref<Button> _applyButton;
  Ref<Button> _canselButton;
  Ref<Button> _backButton;
  std::vector<Ref<SceneObject>> _greyButtons;
  Ref<SceneObject> _close;
  Ref<NeighborhoodConfig> _neighborhoodConfig;

  STORED(ClanEditPopup, BaseUiElement, _clanEditView, _editSymbolButton, _symbolButton, _applyButton, _canselButton,
         _backButton, _greyButtons, _close);
};

REGISTER_STORED(ClanEditView);
REGISTER_STORED(ClanCreateTab);
REGISTER_STORED(ClanEditPopup);

}  // namespace Tidewell
