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

float GetConsumablesPurchaseDiscount(const std::string& consumableUid) {
  const auto provider = Session::Provider::TryGet<IBeginnerDiscountProvider>();
  return provider ? provider->GetConsumableDiscountByType(consumableUid, BeginnerDiscountType::ConsumablesPurchase) : 0;
}

// When to look again, whether the player qualifies, and what then applies or clears the discount.
class BeginnerDiscountApplyConfig : public BaseConfig {
public:
  virtual Task<bool> Execute(bool conditionsMet) = 0;
  bool CheckOnInit() const { return _checkOnInit; }
  const std::vector<Ref<ITrigger>>& Triggers() const { return _triggers; }
  const std::vector<Ref<ICondition>>& Conditions() const { return _conditions; }

private:
  bool _checkOnInit = false;
  std::vector<Ref<ITrigger>> _triggers;
  std::vector<Ref<ICondition>> _conditions;

  STORED(BeginnerDiscountApplyConfig, BaseConfig, _checkOnInit, _triggers, _conditions);
};

// A factor for some consumables in one table. Failing conditions clear the whole table.
class BeginnerDiscountDiamondsApplyConfig final : public BeginnerDiscountApplyConfig {
public:
  Task<bool> Execute(bool conditionsMet) override {
    const auto provider = Session::Provider::TryGet<IBeginnerDiscountProvider>();
    if (!provider) co_return false;
    if (!conditionsMet) {
      provider->ClearConsumableDiscountByType(_discountType);
      co_return false;
    }
    for (const auto& consumable : _consumables)
      if (consumable) provider->SetConsumableDiscountByType(consumable->Uid(), _discount, _discountType);
    co_return true;
  }

private:
  BeginnerDiscountType _discountType = BeginnerDiscountType::ConsumablesPurchase;
  float _discount = 1;
  std::vector<Ref<ItemConsumableConfig>> _consumables;

  STORED(BeginnerDiscountDiamondsApplyConfig, BeginnerDiscountApplyConfig, _discountType, _discount, _consumables);
};

class BeginnerDiscountConfig final : public BaseConfig {
public:
  const std::vector<Ref<BeginnerDiscountApplyConfig>>& DiscountCommands() const { return _discountCommands; }

private:
  std::vector<Ref<BeginnerDiscountApplyConfig>> _discountCommands;

  STORED(BeginnerDiscountConfig, BaseConfig, _discountCommands);
};

class BeginnerDiscountProvider final : public BaseProvider, public IBeginnerDiscountProvider {
public:
  const Discounts& GetConsumablesByType(BeginnerDiscountType type) const override { return Table(type); }

  float GetConsumableDiscountByType(const std::string& consumableUid, BeginnerDiscountType type) const override {
    for (const auto& [uid, discount] : Table(type))
      if (uid == consumableUid) return discount;
    return 0;
  }

  void SetConsumableDiscountByType(const std::string& consumableUid, float discount,
                                   BeginnerDiscountType type) override {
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
      TriggerExtensions::Initialize(apply->Triggers(), nullptr,
                                    [self = Weak<BeginnerDiscountProvider>(Ref<BeginnerDiscountProvider>(this)),
                                     config = Weak<BeginnerDiscountApplyConfig>(apply)] {
                                      const auto provider = self.Lock();
                                      const auto evaluated = config.Lock();
                                      if (provider && evaluated) provider->Evaluate(evaluated).Forget();
                                    });
      TriggerExtensions::SetTriggersActivity(apply->Triggers(), true);
      if (apply->CheckOnInit()) Evaluate(apply).Forget();
    }
  }

  void OnRelease() override {
    if (!_configContainer) return;
    for (const auto& apply : _configContainer->DiscountCommands())
      if (apply)
        for (const auto& trigger : apply->Triggers())
          if (trigger) trigger->Release();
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

  Discounts& Table(BeginnerDiscountType type) { return _discounts.at(static_cast<size_t>(type)); }
  const Discounts& Table(BeginnerDiscountType type) const { return _discounts.at(static_cast<size_t>(type)); }

  AssetReference _configContainerReference;
  Ref<BeginnerDiscountConfig> _configContainer;
  std::array<Discounts, 4> _discounts;

  STORED(BeginnerDiscountProvider, BaseProvider, _configContainerReference);
};

REGISTER_STORED(BeginnerDiscountApplyConfig);
REGISTER_STORED(BeginnerDiscountDiamondsApplyConfig);
REGISTER_STORED(BeginnerDiscountConfig);
REGISTER_STORED(BeginnerDiscountProvider);

}  // namespace Tidewell
