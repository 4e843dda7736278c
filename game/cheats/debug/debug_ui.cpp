/*
 * Puts the testers' tools on screen: a floating button with live readings, a popup of cheats
 * sorted into categories, a text prompt and a language switch. A tap on the floating button asks
 * the cheat service for the popup; a tap on a category row calls back into the popup, which swaps
 * its two lists and fires an event. The popup's tap area listens to that event to know whether the
 * next tap goes back or closes. Elements with a model read it in OnShow without a null check, so
 * the model has to be set before they are shown.
 */
#include "game/cheats/debug/debug_ui.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/application/system_utility.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/services/device/device_service.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/language_commands.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {
namespace {

// A missing button, or one with no Graphic on its own object, is left as it is, so a row can do
// without a tint.
void PaintButton(const Ref<Button>& button, Color color) {
  if (!button) return;
  if (const auto graphic = button->Owner()->GetComponent<Graphic>()) graphic->SetColor(color);
}

}  // namespace

// Rounds to one decimal: 59.96 reads "FPS: 60.0".
std::string DebugButtonTexts::Fps(float fps) { return Format("FPS: {:.1f}", fps); }

std::string DebugButtonTexts::Memory(int64_t mebibytes) { return Format("MEM: {}", mebibytes); }

// Ties a cheat group to the panel it toggles. The lookup takes the first match, so a second entry
// for the same group would have no effect.
struct CheatGroupContainer {
  CheatGroup _cheatGroup = CheatGroup::Localization;
  Ref<SceneObject> _panel;

  STORED_RECORD(_cheatGroup, _panel);
};

// The floating button: the frame rate and the memory, refreshed once a second, and the panels of the cheat groups.
class DebugUiElement final : public BaseUiElement<DebugUiElementModel> {
  void OnShow() override {
    // Made before Refresh starts, which takes its token from this source at once. Being linked to
    // the session's token, the loop ends with the session as well as on hide.
    _cancellationSource = CancellationSource::Linked(Session::Token());
    Refresh().Forget();
    EngineEvents() += Model()->OnChangeLanguage.Subscribe(this, &DebugUiElement::OnChangeLanguage);
    EngineEvents() += Model()->OnGroupEnabled.Subscribe(this, &DebugUiElement::OnGroupEnabled);
    EngineEvents() += _debugButton->OnClick.Subscribe(this, [this] {
      // The model holds the service weakly; once the service is gone, a tap does nothing.
      if (const auto service = Model()->CheatsService.Lock()) service->ShowDebugPopup();
    });
  }

  // Ends the running Refresh loop. Each show starts a new one, so without this the loops would
  // pile up.
  void OnHide() override { _cancellationSource.Cancel(); }

  Task<> Refresh() {
    // Kept as a local because the next OnShow replaces the source: a loop that read the member
    // each time could pick up the new token and outlive its own show.
    const CancellationToken token = _cancellationSource.Token();
    while (!token.IsCancelled()) {
      _fpsCounterText->SetText(DebugButtonTexts::Fps(DeviceUtility::GetFps()));
      _systemMemoryText->SetText(DebugButtonTexts::Memory(SystemUtility::GetUsageMemory()));
      // The wait takes the token too, so a hide need not sit out the rest of the second.
      co_await DelayRealTime(1s, token);
    }
  }

  void OnChangeLanguage() {
    _fpsCounterText->RefreshText();
    _systemMemoryText->RefreshText();
  }

  // Toggles, despite the name: a second event for the same group hides its panel again. A group
  // with no entry, or with an empty panel, is logged and skipped.
  void OnGroupEnabled(CheatGroup group) {
    const auto container = std::ranges::find(_cheatGroups, group, &CheatGroupContainer::_cheatGroup);
    if (container == _cheatGroups.end() || !container->_panel) {
      Log::Warning(Format("Missing cheat group in debug panel: {0}", EnumName(group)));
      return;
    }
    container->_panel->SetActive(!container->_panel->IsActiveSelf());
  }

  Ref<Button> _debugButton;
  Ref<TextTarget> _fpsCounterText;
  Ref<TextTarget> _systemMemoryText;
  std::vector<CheatGroupContainer> _cheatGroups;
  CancellationSource _cancellationSource;

  STORED(DebugUiElement, BaseUiElement, _debugButton, _fpsCounterText, _systemMemoryText, _cheatGroups);
};

class CheatCategoryItem final : public BaseUiElement<CheatCategoryItemModel> {
  void OnShow() override {
    CategoryNameText->SetText(Model()->CheatCategory->Name());
    PaintButton(SelectCategoryButton, Model()->CheatCategory->ButtonColor());
    EngineEvents() += SelectCategoryButton->OnClick.Subscribe(this, [this] {
      // Calling an empty std::function throws, hence the check.
      if (Model()->SelectCheatCategory) Model()->SelectCheatCategory(Model()->CheatCategory);
    });
  }

  Ref<Button> SelectCategoryButton;
  Ref<TextTarget> CategoryNameText;

  STORED(CheatCategoryItem, BaseUiElement, SelectCategoryButton, CategoryNameText);
};

// Whether the button can be pressed, and its colour, are read once, on show; only the label is
// read again, after each successful use.
class CheatItem final : public BaseUiElement<CheatItemModel> {
  void OnShow() override {
    const auto& cheat = Model()->Cheat;
    CheatNameText->SetText(cheat->Name());
    // A cheat that fails is logged, and its label stays as it was.
    EngineEvents() += UseButton->OnClick.Subscribe(this, [this] {
      try {
        Model()->Cheat->Use();
      } catch (const std::exception& error) {
        Log::Exception(error);
        return;
      }
      CheatNameText->SetText(Model()->Cheat->Name());
    });
    UseButton->SetInteractable(cheat->IsActive());
    PaintButton(UseButton, cheat->ButtonColor());
  }

  Ref<Button> UseButton;
  Ref<TextTarget> CheatNameText;

  STORED(CheatItem, BaseUiElement, UseButton, CheatNameText);
};

// Categories first; a category's cheats in their place once it is chosen.
class DebugPopup final : public BaseUiElement<DebugPopupModel> {
public:
  Event<> CheatCategorySelectedEvent;
  Event<> CheatCategoryDeselectedEvent;

  // Category rows are only hidden, to be shown again later, while cheat rows are built anew for
  // each choice. It doesn't clear the cheat list first, so it relies on DeselectCheatCategory
  // having emptied it.
  void SelectCheatCategory(const Ref<ICheatCategory>& category) {
    for (const auto& child : std::vector(_categoriesRootTransform->Children()))
      if (child->IsActiveSelf()) child->SetActive(false);
    ShowList(false);
    for (const auto& cheat : category->GetCheats()) {
      const auto model = New<CheatItemModel>();
      model->Cheat = cheat;
      AddItem(_cheatItemPrefab, model, _cheatsRootTransform);
    }
    CheatCategorySelectedEvent.Invoke();
  }

  // Undoes SelectCheatCategory, whether called through the model's BackToCategories or by the tap
  // area. The loops walk copies of the child lists, since removing rows changes the original. With
  // no category chosen it finds no cheat rows, but still fires the event.
  void DeselectCheatCategory() {
    // Each was registered with the popup, which takes its texts from their handlers as it lets it go.
    for (const auto& child : std::vector(_cheatsRootTransform->Children()))
      if (const auto item = child->GetComponent<IUiElement>())
        UnregisterElement(item);
      else
        child->Destroy();
    for (const auto& child : std::vector(_categoriesRootTransform->Children()))
      if (!child->IsActiveSelf()) child->SetActive(true);
    ShowList(true);
    CheatCategoryDeselectedEvent.Invoke();
  }

private:
  // The categories' list, or the cheats' one: each scrolls when it is longer than the popup.
  void ShowList(bool categories) {
    if (_categoriesView) _categoriesView->SetActive(categories);
    if (_cheatsView) _cheatsView->SetActive(!categories);
  }

  void OnShow() override {
    ShowList(true);
    EngineEvents() += Model()->BackToCategories.Subscribe(this, &DebugPopup::DeselectCheatCategory);
    for (const auto& category : Model()->Categories) {
      const auto model = New<CheatCategoryItemModel>();
      model->CheatCategory = category;
      model->SelectCheatCategory = Bind(this, [this](Ref<ICheatCategory> chosen) { SelectCheatCategory(chosen); });
      AddItem(cheatCategoryItemPrefab, model, _categoriesRootTransform);
    }
  }

  void AddItem(const Ref<UiElementCore>& prefab, const Ref<IUiElementModel>& model, const Ref<SceneObject>& root) {
    const auto item = Instantiate(prefab, root);
    item->Owner()->SetName(prefab->Owner()->Name());
    // Set before registration, as the row's OnShow reads the model.
    item->SetModel(model);
    RegisterElement(item, root);
  }

  Ref<UiElementCore> cheatCategoryItemPrefab;
  Ref<SceneObject> _categoriesRootTransform;
  Ref<UiElementCore> _cheatItemPrefab;
  Ref<SceneObject> _cheatsRootTransform;
  Ref<SceneObject> _categoriesView;
  Ref<SceneObject> _cheatsView;

  STORED(DebugPopup, BaseUiElement, cheatCategoryItemPrefab, _categoriesRootTransform, _cheatItemPrefab,
         _cheatsRootTransform, _categoriesView, _cheatsView);
};

// The popup's own area: a tap goes back from a category's cheats to the categories, and from there closes the popup.
class DebugPopupUiNavigator final : public Component, public IPointerPressHandler {
  void OnEnable() override {
    _selected = debugPopup->CheatCategorySelectedEvent.Subscribe(this, [this] { _categorySelected = true; });
    _deselected = debugPopup->CheatCategoryDeselectedEvent.Subscribe(this, [this] { _categorySelected = false; });
  }

  void OnDisable() override {
    _selected.Reset();
    _deselected.Reset();
  }

  // The flag isn't changed here: DeselectCheatCategory fires the event that clears it, so after
  // going back the next tap closes the popup.
  void OnPointerClick(const PointerEvent&) override {
    if (_categorySelected)
      debugPopup->DeselectCheatCategory();
    else
      HideElementCommand(debugPopup->BaseModel()).Execute().Forget();
  }

  Ref<DebugPopup> debugPopup;
  // False at first, to match the popup, which opens on its categories.
  bool _categorySelected = false;
  Subscription _selected;
  Subscription _deselected;

  STORED(DebugPopupUiNavigator, Component, debugPopup);
};

class EnterTextPopup final : public BaseUiElement<EnterTextPopupModel> {
  void OnShow() override {
    _inputText->SetTextWithoutNotify(Model()->Text);
    _buttonText->SetText(Model()->ButtonText);
    EngineEvents() += _apply->OnClick.Subscribe(this, [this] {
      // The text is read at the moment of the tap and passed on as it is, even when empty.
      if (Model()->OnApply) Model()->OnApply(_inputText->Text());
    });
    _inputText->Focus();
  }

  Ref<InputField> _inputText;
  Ref<Button> _apply;
  Ref<TextTarget> _buttonText;

  STORED(EnterTextPopup, BaseUiElement, _inputText, _apply, _buttonText);
};

// Steps through the languages that have texts.
class DebugLocalizationUiElement final : public SimpleUiElement {
  void OnShow() override {
    const auto localization = Session::Service::Get<ILocalizationService>();
    _languages = localization->GetLanguages();
    EngineEvents() += _button->OnClick.Subscribe(this, [this] { SetNextLanguage().Forget(); });
    _text->SetText(EnumName(localization->GetCurrentLanguage()));
  }

  Task<> SetNextLanguage() {
    const Language current = Session::Service::Get<ILocalizationService>()->GetCurrentLanguage();
    const auto found = std::ranges::find(_languages, current);
    // Wraps round: with three languages and the last one current, (2 + 1) % 3 gives 0. A current
    // language that isn't listed also leads to the first. An empty list takes that same branch,
    // which avoids a modulo by zero, and the check below returns before anything is indexed.
    const size_t index = found == _languages.end() ? 0 : (found - _languages.begin() + 1) % _languages.size();
    if (_languages.empty()) co_return;
    const Language next = _languages[index];
    co_await SetLanguageCommand{.NewLanguage = next}.Execute();
    // Set only after the command has finished, so the label doesn't run ahead of the change.
    _text->SetText(EnumName(next));
  }

  Ref<TextTarget> _text;
  Ref<Button> _button;
  // Not stored: filled from the localization service on each show.
  std::vector<Language> _languages;

  STORED(DebugLocalizationUiElement, SimpleUiElement, _text, _button);
};

// Each class above that declares STORED has its line here; CheatGroupContainer has none, being a
// record held inside DebugUiElement.
REGISTER_STORED(DebugUiElement);
REGISTER_STORED(CheatCategoryItem);
REGISTER_STORED(CheatItem);
REGISTER_STORED(DebugPopup);
REGISTER_STORED(DebugPopupUiNavigator);
REGISTER_STORED(EnterTextPopup);
REGISTER_STORED(DebugLocalizationUiElement);

}  // namespace Tidewell
