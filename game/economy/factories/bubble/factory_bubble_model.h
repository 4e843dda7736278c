#pragma once

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/stored/asset_reference.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Contract;
class ContractConfig;
class ContractState;
class IItemConsumableAttachment;
class IToolTarget;
class ItemContractsTimePresenter;
class Timer;

// One slot of a factory, as it was when the queue was asked for.
struct FactoryQueueEntry {
  Ref<Contract> Record;        // A copy.
  Ref<ContractConfig> Config;  // Null, as is the reward, for an empty slot.
  Ref<IItemConsumableAttachment> Reward;
  Ref<Timer> Countdown;  // Only while it runs.
};

// All that a factory's bubble shows and does.
struct FactoryBubbleModel final : BaseUiElementModel {
  std::string FactoryUid;
  std::function<Ref<IPivot>()> GetContractsPivot;  // The strip of products stands at its height.
  Ref<IToolTarget> ToolTarget;
  AssetReference ClickClip;

  std::vector<Ref<ContractConfig>> AvailableContracts;
  std::function<void(const Ref<ContractConfig>&)> ContractStarted;
  std::function<bool()> HasFreeSlots;
  // A product given to the full queue another way than by a tap here (a drop): the open bubble says why, as at a tap.
  Event<> QueueFull;
  std::function<int(const std::string& contractUid)> GetCompletedCount;
  std::function<Task<int>(std::string contractUid)> GetMaxCompletedCount;

  std::function<Task<std::vector<FactoryQueueEntry>>()> GetContractInfos;
  std::function<void(int recordUid, bool withBooster)> QueueSlotSpeedUp;
  std::function<void(int recordUid)> CollectSlot;  // A tap on a finished product takes it, as the ready bubble does.
  std::function<Task<bool>(std::string contractUid)> GetSpeedUpConfirmed;
  std::string SpeedUpBoosterUid;

  int MaxQueueSlotCount = 0;
  std::function<int()> BuyQueueSlotCost;
  Action BuyQueueSlot;
  Action BuySlotWithBooster;
  std::string BuySlotBoosterUid;
};

}  // namespace Tidewell
