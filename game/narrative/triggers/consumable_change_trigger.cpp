/*
 * Listens for messages about changed consumable counts and raises for the first change that passes
 * its filters. The reason of the message is tested once, then each change by its config and
 * direction. The size of the change can be read through Value or the shared data while the raise
 * runs.
 */
#include "game/narrative/triggers/consumable_change_trigger.h"

#include <algorithm>
#include <cstdlib>

#include "base/text/text.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/narrative/nodes/shared_data.h"

namespace Tidewell {

ConsumableChangeTrigger::ConsumableChangeTrigger(std::vector<Ref<ConsumableConfig>> consumableConfigs, bool onIncrease,
                                                 bool onDecrease)
    : _absoluteDeltaValue(true),
      _consumableConfigs(std::move(consumableConfigs)),
      _onIncrease(onIncrease),
      _onDecrease(onDecrease) {}

void ConsumableChangeTrigger::OnInitialize() {
  _disposable = Message::Other::UpdateConsumables::Subscribe(this, &ConsumableChangeTrigger::OnMessage, Priority());
}

bool ConsumableChangeTrigger::Accepts(const Tidewell::ConsumableChangeReason& reason) const {
  using enum ConsumableChangeReasonType;
  // The exclusion looks at the type alone and wins over whatever _reason would accept.
  if (_reasonToExclude && _reasonToExclude->ConsumableChangeReason().ReasonType == reason.ReasonType) return false;
  if (_reason.ReasonType == NotSpecified) return true;
  if (_reason.ReasonType == NotMarket) return reason.ReasonType != MarketBuy && reason.ReasonType != MarketSell;
  // An empty context in _reason accepts any context of that type.
  return reason.ReasonType == _reason.ReasonType && (_reason.Context.empty() || _reason.Context == reason.Context);
}

void ConsumableChangeTrigger::OnMessage(const Message::Other::UpdateConsumables& message) {
  if (!Accepts(message.Reason)) return;
  for (const auto& change : message.Consumables) {
    const bool listed = _anyConsumable || _consumableConfigs.empty() || !change.Config ||
                        std::ranges::any_of(_consumableConfigs, [&](const Ref<ConsumableConfig>& config) {
                          return config && config->Uid() == change.Config->Uid();
                        });
    if (!listed) continue;
    // From 10 to 7 gives -3, which needs _onDecrease and is offered as 3 when absolute, else as
    // -3. A delta of 0 passes neither test.
    const int delta = change.CurrentCount - change.PreviousCount;
    if (!(delta > 0 && _onIncrease) && !(delta < 0 && _onDecrease)) continue;

    _deltaValue = _absoluteDeltaValue ? std::abs(delta) : delta;
    // Stored before the raise, so that whoever reacts to it can already read the value.
    if (!_sharedDataKey.empty() && !IsBlank(_sharedDataKey) && GetSharedData())
      GetSharedData()->SetValue(_sharedDataKey, _deltaValue);
    Raise();
    _deltaValue = 0;
    // One message raises at most once, even if several of its changes would pass.
    return;
  }
}

REGISTER_STORED(ExcludedConsumableChangeReason);
REGISTER_STORED(ConsumableChangeTrigger);

}  // namespace Tidewell
