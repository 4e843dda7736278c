#pragma once

#include <optional>

#include "base/time/time_span.h"
#include "game/core/configs/base_config.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

class AttachmentContainer;
class BaseLocationItemConfig;
class IItemConsumableAttachment;
class Sprite;
class TimeCostsConfig;

// One kind of timed job: what it costs, how long it runs and what it gives. Its address is "Contracts/" and its uid.
class ContractConfig : public BaseConfig {
public:
  ContractConfig();

  TimeSpan Duration() const { return _duration; }
  std::string GetDurationText() const;
  const Ref<AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }
  std::optional<ConsumableInfo> FirstConsumable() const;
  const Ref<Sprite>& Icon() const { return _icon; }
  bool NoVisibleReward() const { return _noVisibleReward; }

  // The first reward that is kept in a storage the player can see. Null, and logged, when there is none.
  Ref<IItemConsumableAttachment> GetVisibleReward() const;

  // The rewards other than experience and energy; and the first of them, with its absence logged.
  std::vector<Ref<IItemConsumableAttachment>> GetMainRewards() const;
  Ref<IItemConsumableAttachment> GetMainReward() const;

  // Every contract has its speed-up prices, even one that prices its steps by the percent.
  std::vector<std::string> Validate() const;

  std::vector<ConsumableInfo> CostConsumableInfos;
  Ref<Tidewell::TimeCostsConfig> TimeCostsConfig;

private:
  Ref<IItemConsumableAttachment> FirstReward(const std::vector<Ref<IItemConsumableAttachment>>& rewards) const;

  Ref<AttachmentContainer> _attachmentContainer;
  Seconds _duration{};
  Ref<Sprite> _icon;
  bool _noVisibleReward = false;

  STORED(ContractConfig, BaseConfig, _attachmentContainer, _duration, _icon, _noVisibleReward, CostConsumableInfos,
         TimeCostsConfig);
};

// A contract that has either a duration, or a number of steps with a delay between them.
class StepContractConfig final : public ContractConfig {
public:
  TimeSpan StepDelay() const { return _stepDelay; }

  // The price of finishing at once with that many steps done.
  int GetSpeedUpCost(int64_t stepsDone) const;

  // Timed (a duration and a price) or stepped (a count and a delay), never both and never neither.
  std::vector<std::string> Validate() const;

  int Counter = 0;
  std::vector<Ref<BaseLocationItemConfig>> NeedItems;  // What a step needs on the map.
  float CostForOnePercent = 0;

private:
  Seconds _stepDelay{};

  STORED(StepContractConfig, ContractConfig, _stepDelay, Counter, NeedItems, CostForOnePercent);
};

}  // namespace Tidewell
