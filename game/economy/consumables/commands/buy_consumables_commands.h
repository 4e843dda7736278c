#pragma once

#include "base/async/task.h"
#include "base/events/bind.h"
#include "base/math/vector.h"
#include "game/economy/consumables/consumable_info.h"

// Each of these ends as cancelled when the player refuses, or cannot pay.

namespace Tidewell {

// Buys goods for diamonds. An entry of diamonds themselves means that the player must hold so many.
struct BuyConsumablesCommand {
  Task<> Execute(this BuyConsumablesCommand self);

  std::vector<ConsumableInfo> Consumables;
  std::string SourceActionName = "bank";
  std::string SourceObjectName;
};

// Offers a missing tool or key, and buys as many as the player picks.
struct RequestBuyConsumableCommand {
  Task<> Execute(this RequestBuyConsumableCommand self);

  Ref<ItemConsumableConfig> Config;
  std::string SourceObject;
  Action OnLensClick;
  std::optional<Vector2Int> AxialPosition;
  std::string SourceTextKey;  // What the question says of where the tool is got; empty: the question's own words.
};

// Asks whether the last of a consumable may be used up.
struct RequestSpendLastConsumableCommand {
  Task<> Execute(this RequestSpendLastConsumableCommand self);

  Ref<ItemConsumableConfig> Config;
  int Count = 0;
};

// Pays for a speed-up: with one booster when the player has it, else with the currency.
struct ChargeSpeedUpCommand {
  Task<> Execute(this ChargeSpeedUpCommand self);

  std::string CurrencyUid;
  int CurrencyCount = 0;
  std::string BoosterUid;
  std::string SpendReason;
  std::string SpendObjectName;
  // Asked just before either is taken: false ends the command as cancelled, with nothing taken.
  std::function<bool()> StillWanted;
};

}  // namespace Tidewell
