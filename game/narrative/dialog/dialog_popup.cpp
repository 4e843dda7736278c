/*
 * Plays the speeches of a DialogPopupModel in order, building a fresh item for each from a left or
 * a right template. ShowNextSpeech drives it: called once on creation and again on accepted taps,
 * it removes the item on screen, waits for that removal, then has UpdateSpeech put the next one in
 * place. _nextSpeechIndex tells how far it has come, and _speechSwitching keeps two switches from
 * overlapping.
 */
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/layout/layout_element.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/scene_object.h"
#include "game/narrative/characters/character_config.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/ui/animations/tween_ui_animations.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/service/ui_context.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class CharacterSpeechItemModel final : public BaseUiElementModel {
public:
  CharacterSpeech Speech;
  Action SkipDialogueAction;
  bool Minimize = false;
};

// One speech of a conversation: who speaks, and what. Its portrait fades in as it comes and out as it goes.
class CharacterSpeechItem final : public BaseUiElement<CharacterSpeechItemModel> {
  void OnShow() override {
    const auto& speech = Model()->Speech;
    const auto& character = speech.GetCharacterConfig();
    if (_characterName && character) _characterName->SetLocalizationKey(character->NameLocalizationKey());
    _characterSpeech->SetLocalizationKey(speech.SpeechLocalizationKey());
    if (character && character->DialoguePortrait()) {
      _characterPortrait->SetOverrideSprite(character->DialoguePortrait());
      // The native size is that of the sprite just set, so this comes second.
      _characterPortrait->SetNativeSize();
    }
    if (_portraitAnimation) {
      _portraitAnimation->SetShowEnabled(true);
      _portraitAnimation->SetHideEnabled(false);
    }
    if (_skipButton)
      EngineEvents() += _skipButton->OnClick.Subscribe(this, [this] {
        if (Model()->SkipDialogueAction) Model()->SkipDialogueAction();
      });
    if (Model()->Minimize && _dialogSizeFitter)
      _dialogSizeFitter->SetVerticalFit(ContentSizeFitter::Fit::PreferredSize);
  }

  // Reached through the UpdateModel call that ShowNextSpeech makes on an outgoing item: from here
  // on the portrait fades on hiding, not on showing.
  void OnModelUpdated() override {
    if (!_portraitAnimation) return;
    _portraitAnimation->SetShowEnabled(false);
    _portraitAnimation->SetHideEnabled(true);
  }

  Ref<Image> _characterPortrait;
  Ref<TextTarget> _characterName;
  Ref<TextTarget> _characterSpeech;
  Ref<AlphaUIAnimation> _portraitAnimation;
  Ref<Button> _skipButton;
  Ref<ContentSizeFitter> _dialogSizeFitter;

  STORED(CharacterSpeechItem, BaseUiElement, _characterPortrait, _characterName, _characterSpeech, _portraitAnimation,
         _skipButton, _dialogSizeFitter);
};

// A conversation, one speech at a time; a tap anywhere brings the next, and after the last the popup closes. Taps
// while a speech changes are dropped, so none is skipped by fast tapping.
class DialogPopup final : public BaseUiElement<DialogPopupModel>, public IPointerPressHandler {
  Task<> OnCreateElement() override {
    ShowNextSpeech().Forget();
    co_await BaseUiElement::OnCreateElement();
  }

  void OnPointerClick(const PointerEvent&) override {
    if (!_speechSwitching) ShowNextSpeech().Forget();
  }

  Task<> ShowNextSpeech() {
    _speechSwitching = true;
    const auto& speeches = Model()->CharacterSpeeches;
    // Past the last speech, or at once for an empty list, the popup hides. _speechSwitching stays
    // true, so taps during the closing do nothing.
    if (_nextSpeechIndex >= speeches.size()) co_return Hide();
    // Copied, and the index moved on, before the wait below, since `speeches` is just a reference
    // into the model.
    const CharacterSpeech speech = speeches[_nextSpeechIndex++];
    if (const auto old = std::exchange(_currentSpeechItem, nullptr)) {
      // Swaps the fades before the removal starts, or the portrait would go without its fade-out.
      old->BaseModel()->UpdateModel();
      if (const auto context = GetContext()) co_await context->UnregisterElement(old, this, false);
      DestroyElement(old);
      // The popup may have been destroyed during the wait; then nothing may be instantiated under
      // it.
      if (!Alive(Owner())) co_return;
    }
    UpdateSpeech(speech);
  }

  void UpdateSpeech(const CharacterSpeech& speech) {
    _speechRoot->SetLocalPosition(_speechRoot->LocalPosition() + Model()->Offset);
    const auto& itemTemplate =
        speech.RightView() ? _rightCharacterSpeechItemTemplate : _leftCharacterSpeechItemTemplate;
    const auto item = Instantiate(itemTemplate, _speechRoot);
    item->Owner()->SetName(itemTemplate->Owner()->Name());
    const auto model = New<CharacterSpeechItemModel>();
    model->Speech = speech;
    // Skipping closes the whole conversation, not just this speech.
    model->SkipDialogueAction = Bind(this, &DialogPopup::Hide);
    model->Minimize = Model()->Minimize;
    // OnShow reads the model, so it is set before the item is registered.
    item->SetModel(model);
    _currentSpeechItem = item;
    RegisterElement(item, _speechRoot);
    // Last, so that a tap counts only once the new item is in place.
    _speechSwitching = false;
  }

  Ref<CharacterSpeechItem> _leftCharacterSpeechItemTemplate;
  Ref<CharacterSpeechItem> _rightCharacterSpeechItemTemplate;
  Ref<SceneObject> _speechRoot;

  Ref<CharacterSpeechItem> _currentSpeechItem;
  size_t _nextSpeechIndex = 0;
  bool _speechSwitching = false;

  STORED(DialogPopup, BaseUiElement, _leftCharacterSpeechItemTemplate, _rightCharacterSpeechItemTemplate, _speechRoot);
};

REGISTER_STORED(CharacterSpeechItem);
REGISTER_STORED(DialogPopup);

}  // namespace Tidewell
