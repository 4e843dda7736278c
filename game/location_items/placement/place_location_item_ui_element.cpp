/*
 * Keeps a counter in step with the player's stock of one consumable and runs the placing command
 * when the button is pressed. The count is read once at creation and again when an update names
 * this consumable. The optional cancellation source ties the rest together: it marks a placing as
 * running, blocks further presses, and lets the destruction of the element cancel the command.
 */
#include <algorithm>
#include <optional>

#include "base/async/scope_guard.h"
#include "engine/canvas/controls/button.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/expeditions/placement/place_expedition_item.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// Shows how many the player has of a consumable that is placed on the map, or "+" for none, and starts its placing.
class PlaceLocationItemUiElement final : public SimpleUiElement {
  Task<> OnCreateElement() override {
    if (_button) EngineEvents() += _button->OnClick.Subscribe(this, &PlaceLocationItemUiElement::OnPress);
    UpdateUi();
    EngineEvents() +=
        Message::Other::UpdateConsumables::Subscribe(this, &PlaceLocationItemUiElement::OnConsumablesChanged);
    return SimpleUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    // The source is moved out before it is cancelled, so a placing that ends during Cancel()
    // resets an already empty member and not the source in use.
    if (auto source = std::exchange(_cancelationTokenSource, std::nullopt)) source->Cancel();
    return SimpleUiElement::OnDestroyElement();
  }

  void OnConsumablesChanged(const Message::Other::UpdateConsumables& update) const {
    const auto isOwn = [this](const auto& change) { return change.Config->Uid() == _itemConsumableConfig->Uid(); };
    // One update may list several consumables; the text is rebuilt once if this one is among them,
    // and otherwise left alone.
    if (std::ranges::any_of(update.Consumables, isOwn)) UpdateUi();
  }

  void UpdateUi() const {
    const int count = ConsumableUtility::GetConsumableCount(_itemConsumableConfig->Uid());
    // Zero and below give "+", while 1 and up give the number itself.
    _counter->SetText(count < 1 ? "+" : LocalizationUtility::ToGroupedString(count));
  }

  void OnPress() {
    if (_cancelationTokenSource || !_locationItemConfig) return;
    Place().Forget();
  }

  // However the placing ends, the button takes the next press.
  Task<> Place() {
    // Keeps the element alive until the command ends, even if it is destroyed meanwhile. It is
    // declared before the guard, so it is released after the guard has touched the member.
    const Ref<PlaceLocationItemUiElement> held = this;
    _cancelationTokenSource.emplace();
    const ScopeGuard done([this] { _cancelationTokenSource.reset(); });
    PlaceExpeditionLocationItemCommand command(_locationItemConfig, _itemConsumableConfig, _analyticReason,
                                               _managedMarks);
    command.Token = _cancelationTokenSource->Token();
    // A failure is logged here, since OnPress() forgets the task and nobody else would hear of it.
    co_await SafeAwait(command.Execute(), {}, LogFailure::Yes);
  }

  Ref<Button> _button;
  Ref<TextTarget> _counter;
  Ref<BaseLocationItemConfig> _locationItemConfig;
  Ref<ItemConsumableConfig> _itemConsumableConfig;
  std::vector<std::string> _managedMarks;
  std::string _analyticReason = "dynamite_use";
  // Holds a value while Place() runs, which is how OnPress() knows to ignore a press.
  std::optional<CancellationSource> _cancelationTokenSource;

  STORED(PlaceLocationItemUiElement, SimpleUiElement, _button, _counter, _locationItemConfig, _itemConsumableConfig,
         _managedMarks, _analyticReason);
};

REGISTER_STORED(PlaceLocationItemUiElement);

}  // namespace Tidewell
