/*
 * Shows a counter for one consumable, kept transparent until that consumable's config has loaded.
 * Showing the element starts the load and then connects the messages and the buttons. The redraw
 * and the match test both check for the config, so a message that comes before it changes nothing.
 * After that one message redraws the count and another plays the icon's tween, and hiding the
 * element stops that tween.
 */
#include "base/math/color.h"
#include "base/stored/asset_reference.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {
namespace {

// The animals' wishes on the park's screen: a counter over its consumable that shows once the consumable's config has
// loaded, and bounces as a reward of it lands. The wishes themselves do not play yet, so it reads 0/100.
class AnimalWishesUiElement final : public SimpleUiElement {
  void OnShow() override {
    if (const auto& group = GetCanvasGroup()) group->SetAlpha(0);
    LoadConfig().Forget();
    InitializeUiElement();
  }

  void InitializeUiElement() {
    if (_progressBar) _progressBar->SetAndUpdateModel(New<UiProgressBarModel>());
    EngineEvents() += Message::Effect::Consumable::End::Subscribe(this, &AnimalWishesUiElement::OnEffectEnd);
    EngineEvents() += Message::Other::UpdateConsumables::Subscribe(this, &AnimalWishesUiElement::OnConsumables);
    // Draws at once when the config is still held from an earlier show. On a first show whose load
    // is still running this does nothing, and LoadConfig draws when it ends.
    UpdateUi();
    for (const auto& button : _buttons)
      if (button) EngineEvents() += button->OnClick.Subscribe(this, &AnimalWishesUiElement::OnButtonClick);
  }

  void OnHide() override {
    if (_tween) std::exchange(_tween, nullptr)->Kill();
  }

  Task<> LoadConfig() {
    // Keeps the element itself alive across the await, since the fields are used after it.
    const Ref<AnimalWishesUiElement> self(this);
    const auto config = co_await LoadConfigCommand<IConsumableConfig>(_consumableConfigReference).Execute();
    // The reference above does not keep the scene object alive, so that is checked on its own
    // before any control is touched.
    if (!Alive(Owner())) co_return;
    _consumableConfig = config;
    UpdateUi();
    // Comes after the redraw, so that the counter never becomes visible with text it has not yet
    // written.
    if (const auto& group = GetCanvasGroup()) group->SetAlpha(1);
  }

  static std::pair<int, int> GetCapacity() { return {0, 100}; }

  void UpdateUi() {
    if (!_consumableConfig) return;
    const auto [value, capacity] = GetCapacity();
    if (_textCount) {
      // White below the capacity and green from it on: 0 of 100 is white, 100 of 100 would be
      // green.
      _textCount->SetColor(value < capacity ? Color{1, 1, 1, 1} : Color{0, 1, 0, 1});
      _textCount->SetText(std::to_string(value) + "/" + std::to_string(capacity));
    }
    // Both numbers are cast because a division of ints would drop the fraction and give 0 for 50
    // of 100.
    if (_progressBar && _progressBar->Model())
      _progressBar->Model()->SetNormalizedValue(static_cast<float>(value) / static_cast<float>(capacity));
  }

  bool IsOurs(const Ref<IConfig>& config) const {
    // Compares by uid, so another reference to the same config still matches.
    return _consumableConfig && config && config->Uid() == _consumableConfig->Uid();
  }

  void OnEffectEnd(const Message::Effect::Consumable::End& landing) {
    if (IsOurs(landing.Config)) PlayEnergyAnimation();
  }

  void OnConsumables(const Message::Other::UpdateConsumables& message) {
    // However many of the changes match, one message leads to one redraw.
    if (std::ranges::any_of(message.Consumables, [&](const auto& change) { return IsOurs(change.Config); })) UpdateUi();
  }

  // The icon swells and settles; a new landing starts again from wherever the last one had got to.
  void PlayEnergyAnimation() {
    if (_tween) std::exchange(_tween, nullptr)->Kill();
    if (!_iconTransform) return;
    // The duration covers both halves: 0.8 gives 0.4 to swell to 1.2 and 0.4 to return to 1.
    const float half = _animationDuration * 0.5f;
    _tween = New<Sequence>()
                 ->Append(Tweens::Scale(_iconTransform, _animationScale, half)->SetEase(Easing::OutElastic))
                 ->Append(Tweens::Scale(_iconTransform, 1.0f, half)->SetEase(Easing::OutElastic))
                 ->SetTarget(_iconTransform)
                 ->OnComplete(Bind(this, [this] { _tween = nullptr; }));
  }

  void OnButtonClick() {}

  AssetReference _consumableConfigReference;
  AssetReference _animalsBookPopupReference;  // Held for the wishes to come; nothing opens it from here.
  std::vector<Ref<Button>> _buttons;
  Ref<UiProgressBar> _progressBar;
  Ref<TextTarget> _textCount;
  float _animationScale = 1.2f;
  float _animationDuration = 0.8f;
  Ref<SceneObject> _iconTransform;
  // Null while no bounce is running: the end of the sequence clears it, and so does each place
  // that kills it.
  Ref<Sequence> _tween;
  Ref<IConsumableConfig> _consumableConfig;

  STORED(AnimalWishesUiElement, SimpleUiElement, _consumableConfigReference, _animalsBookPopupReference, _buttons,
         _progressBar, _textCount, _animationScale, _animationDuration, _iconTransform);
};

}  // namespace

REGISTER_STORED(AnimalWishesUiElement);

}  // namespace Tidewell
