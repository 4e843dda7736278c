/*
 * Declares the bus messages that announce rewards flying to their counters: what is carried, where
 * the flight starts and how it is timed. Consumables, items and the battle pass token each have a
 * beginning and an end message, both with the config and the count.
 */
#pragma once

#include "base/math/vector.h"
#include "game/core/bus/base_message.h"
#include "game/ui/rewards/consumable_effect_type.h"
#include "game/ui/rewards/effect_delay.h"

namespace Tidewell {
class BattlePassScoreToken;
class IItemConfig;
class IPredefinedEffectElement;
class ItemConsumableConfig;
class SceneObject;
}  // namespace Tidewell

// Rewards in flight. Counters hold a count back from its Begin to its End.
namespace Tidewell::Message::Effect {

struct Decoration : BaseMessage<Decoration> {
  int Count = 0;
  Vector3 WorldPosition;
  Ref<SceneObject> PreviewObject;
};

namespace Consumable {
struct Begin : BaseMessage<Begin> {
  Ref<ItemConsumableConfig> Config;
  int Count = 0;
  Vector3 WorldPosition;
  EffectDelay Delay;
  // Null for a flight that has no element of its own.
  Ref<IPredefinedEffectElement> PredefinedElement;
  // The braces give the first enumerator, Default, when the publisher sets nothing.
  Tidewell::ConsumableEffectType ConsumableEffectType{};
  bool IsDeferred = false;
};
struct End : BaseMessage<End> {
  Ref<ItemConsumableConfig> Config;
  int Count = 0;
  bool IsDeferred = false;
};
struct BeginSpecial : BaseMessage<BeginSpecial> {
  Ref<BattlePassScoreToken> Config;
  int Count = 0;
  Vector3 WorldPosition;
  EffectDelay Delay;
};
struct EndSpecial : BaseMessage<EndSpecial> {
  Ref<BattlePassScoreToken> Config;
  int Count = 0;
};
}  // namespace Consumable

namespace Item {
// For items that are not consumables: BeginItem in effect_utility.cpp sends an
// ItemConsumableConfig by Consumable::Begin instead.
struct Begin : BaseMessage<Begin> {
  Ref<IItemConfig> Config;
  int Count = 0;
  Vector3 WorldPosition;
  EffectDelay Delay;
  Ref<IPredefinedEffectElement> PredefinedElement;
  Tidewell::ConsumableEffectType ConsumableEffectType{};
};
struct End : BaseMessage<End> {
  Ref<IItemConfig> Config;
  int Count = 0;
};
}  // namespace Item

namespace Anchor {
struct Updated : BaseMessage<Updated> {};
}  // namespace Anchor

}  // namespace Tidewell::Message::Effect
