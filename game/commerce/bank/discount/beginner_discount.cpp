/*
 * Keeps the discounts of new players: one table of consumable uids and factors for each kind of
 * price. The provider loads a config whose entries each have triggers, conditions and an action. A
 * trigger, or the check at the start, makes the provider ask the conditions in turn and pass the
 * outcome to the entry's Execute, which finds the provider through the session and fills or clears
 * a table. Prices then read the tables, where a missing entry counts as 0.
 */
#include <algorithm>
#include <array>

#include "game/commerce/bank/discount/i_beginner_discount_provider.h"
#include "game/core/configs/base_config.h"
#include "game/core/log/log.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

namespace {

// Finds an empty Ref in a list, for the Validate methods. An empty list has none and passes.
template <class T>
bool HasNull(const std::vector<Ref<T>>& entries) {
  return std::ranges::find(entries, nullptr) != entries.end();
}

}  // namespace

// Falls back to 0 without a provider, the value that leaves a price unchanged, so callers need no
// check of their own.
float GetConsumablesPurchaseDiscount(const std::string& consumableUid) {
  const auto provider = Session::Provider::TryGet<IBeginnerDiscountProvider>();
  return provider ? provider->GetConsumableDiscountByType(consumableUid, BeginnerDiscountType::ConsumablesPurchase) : 0;
}

// When to look again, whether the player qualifies, and what then applies or clears the discount.
class BeginnerDiscountApplyConfig : public BaseConfig {
public:
  // Called with false as well as true: an implementation has to undo its discount when the
  // conditions fail, not merely skip it.
  virtual Task<bool> Execute(bool conditionsMet) = 0;
  bool CheckOnInit() const { return _checkOnInit; }
  const std::vector<Ref<ITrigger>>& Triggers() const { return _triggers; }
  const std::vector<Ref<ICondition>>& Conditions() const { return _conditions; }

  // The content's rules for a discount: what a trial of its conditions needs.
  virtual std::vector<std::string> Validate() const {
    std::vector<std::string> errors;
    if (HasNull(_triggers)) errors.push_back("_triggers: Triggers can't be null!");
    if (HasNull(_conditions)) errors.push_back("_conditions: Conditions can't be null!");
    return errors;
  }

private:
  bool _checkOnInit = false;
  std::vector<Ref<ITrigger>> _triggers;
  std::vector<Ref<ICondition>> _conditions;

  STORED(BeginnerDiscountApplyConfig, BaseConfig, _checkOnInit, _triggers, _conditions);
};

// Declared ahead because the command holds a Ref to the config while the config's Execute creates
// the command. The command's body follows the config, where the members that it calls are known.
class BeginnerDiscountDiamondsApplyConfig;

// Gives the config's consumables its factor when its conditions hold, and empties the whole table of its kind when they
// do not, whoever filled it. Answers whether the discount now applies; without the provider nothing changes.
struct BeginnerDiscountDiamondsApplyCommand {
  Ref<BeginnerDiscountDiamondsApplyConfig> Config;

  // Takes itself by value, so the coroutine owns a copy of the command and, through it, a Ref to
  // the config. The temporary on which it is called may be gone before the task ends.
  Task<bool> Execute(this BeginnerDiscountDiamondsApplyCommand self, bool conditionsMet);
};

// A factor for some consumables in one table. Failing conditions clear the whole table.
class BeginnerDiscountDiamondsApplyConfig final : public BeginnerDiscountApplyConfig {
public:
  Task<bool> Execute(bool conditionsMet) override {
    return BeginnerDiscountDiamondsApplyCommand{Ref<BeginnerDiscountDiamondsApplyConfig>(this)}.Execute(conditionsMet);
  }

  BeginnerDiscountType DiscountType() const { return _discountType; }
  float Discount() const { return _discount; }
  const std::vector<Ref<ItemConsumableConfig>>& Consumables() const { return _consumables; }

  std::vector<std::string> Validate() const override {
    // Calls the base by name, since an override replaces it; the rules for triggers and conditions
    // would be lost otherwise.
    auto errors = BeginnerDiscountApplyConfig::Validate();
    if (HasNull(_consumables)) errors.push_back("_consumables: Consumables");
    // Written as a negated range so that NaN is reported too: every comparison with NaN is false,
    // and a test for below 0 or above 1 would let it through. The bounds 0 and 1 themselves are
    // accepted.
    if (!(_discount >= 0 && _discount <= 1)) errors.push_back("_discount: Discount must between 0 and 1!");
    return errors;
  }

private:
  BeginnerDiscountType _discountType = BeginnerDiscountType::ConsumablesPurchase;
  // The factor is the share still paid: at 0.25 a quarter of the price remains. The default of 1
  // leaves the price as it is.
  float _discount = 1;
  std::vector<Ref<ItemConsumableConfig>> _consumables;

  STORED(BeginnerDiscountDiamondsApplyConfig, BeginnerDiscountApplyConfig, _discountType, _discount, _consumables);
};

Task<bool> BeginnerDiscountDiamondsApplyCommand::Execute(this BeginnerDiscountDiamondsApplyCommand self,
                                                         bool conditionsMet) {
  const auto provider = Session::Provider::TryGet<IBeginnerDiscountProvider>();
  if (!provider) co_return false;
  if (!conditionsMet) {
    // Clears by kind, not by consumable. If one entry has set wheat and another entry of the same
    // kind then fails its conditions, wheat goes too, and returns only when the first entry is
    // evaluated again.
    provider->ClearConsumableDiscountByType(self.Config->DiscountType());
    co_return false;
  }
  // Uids that are already in the table keep their factor, so repeating this for the same config
  // changes nothing.
  for (const auto& consumable : self.Config->Consumables())
    if (consumable)
      provider->SetConsumableDiscountByType(consumable->Uid(), self.Config->Discount(), self.Config->DiscountType());
  // True means that the conditions held and the provider was there, even if no new entry was
  // added.
  co_return true;
}

// The list of entries that the provider runs. Their order matters where two set the same uid in
// one table, because the earlier factor is kept.
class BeginnerDiscountConfig final : public BaseConfig {
public:
  const std::vector<Ref<BeginnerDiscountApplyConfig>>& DiscountCommands() const { return _discountCommands; }

  // Each entry is checked where it is read, as its own object.
  std::vector<std::string> Validate() const {
    if (HasNull(_discountCommands)) return {"_discountCommands: discountCommand"};
    return {};
  }

private:
  std::vector<Ref<BeginnerDiscountApplyConfig>> _discountCommands;

  STORED(BeginnerDiscountConfig, BaseConfig, _discountCommands);
};

class BeginnerDiscountProvider final : public BaseProvider, public IBeginnerDiscountProvider {
public:
  const Discounts& GetConsumablesByType(BeginnerDiscountType type) const override { return Table(type); }

  // Compares uids one by one. The result 0 covers a missing uid as well as a stored 0, and a
  // caller cannot tell them apart.
  float GetConsumableDiscountByType(const std::string& consumableUid, BeginnerDiscountType type) const override {
    for (const auto& [uid, discount] : Table(type))
      if (uid == consumableUid) return discount;
    return 0;
  }

  void SetConsumableDiscountByType(const std::string& consumableUid, float discount,
                                   BeginnerDiscountType type) override {
    // Adds only when the uid is absent. After setting wheat to 0.5, a second call with 0.3 leaves
    // 0.5; to replace a factor, clear the kind first.
    auto& table = Table(type);
    if (std::ranges::find(table, consumableUid, &Discounts::value_type::first) == table.end())
      table.emplace_back(consumableUid, discount);
  }

  void ClearConsumableDiscountByType(BeginnerDiscountType type) override { Table(type).clear(); }

private:
  Task<> OnRun() override {
    _configContainer = co_await Load<BeginnerDiscountConfig>(_configContainerReference, ReleaseTrigger());
    for (const auto& apply : _configContainer->DiscountCommands()) {
      if (!apply) continue;
      // The callback holds weak references because it is handed to triggers that the config owns,
      // and the provider owns the config. Strong ones would form a cycle and keep them all alive.
      TriggerExtensions::Initialize(apply->Triggers(), nullptr,
                                    [self = Weak<BeginnerDiscountProvider>(Ref<BeginnerDiscountProvider>(this)),
                                     config = Weak<BeginnerDiscountApplyConfig>(apply)] {
                                      // Locks both for the length of the call; if either has gone,
                                      // the trigger has no effect.
                                      const auto provider = self.Lock();
                                      const auto evaluated = config.Lock();
                                      if (provider && evaluated) provider->Evaluate(evaluated).Forget();
                                    });
      // Switched on only after the callback has been attached by Initialize.
      TriggerExtensions::SetTriggersActivity(apply->Triggers(), true);
      // Not awaited, so OnRun goes on to the next entry without waiting for conditions that take
      // time. Evaluations of different entries may therefore overlap.
      if (apply->CheckOnInit()) Evaluate(apply).Forget();
    }
  }

  void OnRelease() override {
    // The config is empty if loading has not finished, and then no trigger has been set up.
    if (!_configContainer) return;
    for (const auto& apply : _configContainer->DiscountCommands())
      if (apply)
        for (const auto& trigger : apply->Triggers())
          if (trigger) trigger->Release();
    // Dropped after the loop, which still needs it to reach the triggers.
    _configContainer = nullptr;
  }

  // The first condition that fails clears the discount; the ones after it are not asked.
  Task<> Evaluate(Ref<BeginnerDiscountApplyConfig> apply) {
    for (const auto& condition : apply->Conditions()) {
      if (!condition) continue;
      if (!(co_await condition->Check(true)).Result) {
        co_await apply->Execute(false);
        co_return;
      }
    }
    co_await apply->Execute(true);
  }

  // The enum's number is the index, and `at` throws for a number outside the array instead of
  // reading past it.
  Discounts& Table(BeginnerDiscountType type) { return _discounts.at(static_cast<size_t>(type)); }
  const Discounts& Table(BeginnerDiscountType type) const { return _discounts.at(static_cast<size_t>(type)); }

  AssetReference _configContainerReference;
  Ref<BeginnerDiscountConfig> _configContainer;
  // One table per BeginnerDiscountType, numbered 0 to 3. A new kind needs a larger array. The
  // tables are not stored; evaluations fill them.
  std::array<Discounts, 4> _discounts;

  STORED(BeginnerDiscountProvider, BaseProvider, _configContainerReference);
};

REGISTER_STORED(BeginnerDiscountApplyConfig);
REGISTER_CHECKED_STORED(BeginnerDiscountDiamondsApplyConfig);
REGISTER_CHECKED_STORED(BeginnerDiscountConfig);
REGISTER_STORED(BeginnerDiscountProvider);

}  // namespace Tidewell
