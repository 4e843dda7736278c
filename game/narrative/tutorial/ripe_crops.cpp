#include <algorithm>

#include "engine/loop/waits.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

namespace {

// By the record's times, so that it holds for fields whose state is held back and for a restart too.
bool IsRipe(const Contract& contract, const std::string& contractUid) {
  if (contract.Id != contractUid) return false;
  return contract.IsCompleted() || (contract.IsProcessing() && contract.Timestamp() <= ITimeService::Now());
}

int CountRipe(const Ref<BaseLocationItemConfig>& itemConfig, const Ref<ContractConfig>& contractConfig) {
  const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
  if (!items || !itemConfig || !contractConfig) return 0;
  int count = 0;
  for (const auto& item : items->TryGetLocationItems(itemConfig->Uid()))
    if (item && item->Model() && !item->Model()->Contracts().empty() && item->Model()->Contracts().front() &&
        IsRipe(*item->Model()->Contracts().front(), contractConfig->Uid()))
      ++count;
  return count;
}

}  // namespace

// Enough items of a config hold a ripe crop of a contract, whether their state runs or not. With a description it is a
// task of the quest's details, counting the ripe ones.
class RipeCropsCondition final : public BaseCondition, public virtual IQuestDescription, public virtual IProgressable {
public:
  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return {_locationItemConfig};
  }
  bool IsVisible() const override { return !_descriptionLocalizationKey.empty(); }
  std::string CountText() const override { return QuestUtility::GetCountText(Ripe(), _count); }
  bool ShowCounter() const override { return _count > 1; }
  uint32_t CurrentProgress() const override { return static_cast<uint32_t>(std::min(Ripe(), _count)); }
  uint32_t TargetProgress() const override { return static_cast<uint32_t>(_count); }

private:
  int Ripe() const { return CountRipe(_locationItemConfig, _contractConfig); }

  Task<CheckResult> OnCheck(bool) override { co_return CheckResult{.Result = Ripe() >= _count}; }

  Ref<BaseLocationItemConfig> _locationItemConfig;
  Ref<ContractConfig> _contractConfig;
  int _count = 1;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;

  STORED(RipeCropsCondition, BaseCondition, _locationItemConfig, _contractConfig, _count, _iconConfig,
         _descriptionLocalizationKey);
};

// Raises when the number of ripe crops of a contract on items of a config changes. Crops ripen by the clock, and a
// held-back field tells nobody, so it looks once a second.
class CropRipenedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _cancellation.CancelAndRenew();
    _lastCount = CountRipe(_locationItemConfig, _contractConfig);
    Watch(_cancellation.Token()).Forget();
  }

  void OnRelease() override { _cancellation.CancelAndRenew(); }

  Task<> Watch(CancellationToken token) {
    while (!token.IsCancelled()) {
      co_await Delay(FromSeconds(1), CancellationSource::Linked(token, Session::Token()).Token());
      const int count = CountRipe(_locationItemConfig, _contractConfig);
      if (count == _lastCount) continue;
      _lastCount = count;
      Raise();
    }
  }

  Ref<BaseLocationItemConfig> _locationItemConfig;
  Ref<ContractConfig> _contractConfig;
  CancellationSource _cancellation;
  int _lastCount = 0;

  STORED(CropRipenedTrigger, BaseTrigger, _locationItemConfig, _contractConfig);
};

REGISTER_STORED(RipeCropsCondition);
REGISTER_STORED(CropRipenedTrigger);

}  // namespace Tidewell
