/*
 * Answers questions about a contract's price and rewards, and checks that its stored values fit
 * together. The getters for a single reward filter the attachments in the container and hand what
 * is left to FirstReward, which logs an empty result. Validation gives one text per problem, and
 * an empty list when there is none.
 */
#include "game/location_items/contracts/contract_config.h"

#include "engine/render/sprite.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/time/duration_text.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/services/localization/localization_utility.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(ContractConfig);
REGISTER_CHECKED_STORED(StepContractConfig);

ContractConfig::ContractConfig() : _attachmentContainer(New<AttachmentContainer>()) {}

std::string ContractConfig::GetDurationText() const {
  return LocalizationUtility::Durations().ToTimeStringLocalized(Duration());
}

std::optional<ConsumableInfo> ContractConfig::FirstConsumable() const {
  return CostConsumableInfos.empty() ? std::nullopt : std::optional(CostConsumableInfos.front());
}

Ref<IItemConsumableAttachment> ContractConfig::GetVisibleReward() const {
  return FirstReward(Where(_attachmentContainer->GetAttachmentsOf<IItemConsumableAttachment>(), [](const auto& reward) {
    return !reward->GetItemConsumableConfig()->GetStorageKind().Contains(Global::Config::Kind::InvisibleStorage());
  }));
}

// Experience and energy are recognised by uid. A reward with a count below 1 is left out too, so
// the list can be empty although attachments exist.
std::vector<Ref<IItemConsumableAttachment>> ContractConfig::GetMainRewards() const {
  return Where(_attachmentContainer->GetAttachmentsOf<IItemConsumableAttachment>(), [](const auto& reward) {
    const Ref<ItemConsumableConfig> item = reward->GetItemConsumableConfig();
    return reward->Count() >= 1 && item->Uid() != Global::Config::Consumable::GetExperienceConfig()->Uid() &&
           item->Uid() != Global::Config::Consumable::GetEnergyConfig()->Uid();
  });
}

Ref<IItemConsumableAttachment> ContractConfig::GetMainReward() const { return FirstReward(GetMainRewards()); }

Ref<IItemConsumableAttachment> ContractConfig::FirstReward(
    const std::vector<Ref<IItemConsumableAttachment>>& rewards) const {
  if (!rewards.empty()) return rewards.front();
  Log::Error("invalid config " + Uid() + ", no reward");
  return nullptr;
}

std::vector<std::string> ContractConfig::Validate() const {
  if (!TimeCostsConfig) return {"TimeCostsConfig: a contract needs its speed-up prices"};
  return {};
}

// Does not call the base version, so it repeats the check of the prices. The sign of the duration
// picks the branch, then each value of the other kind is reported on its own: a duration of 60 s
// with a Counter of 3 is judged as timed and gives the Counter error.
std::vector<std::string> StepContractConfig::Validate() const {
  std::vector<std::string> errors;
  if (!TimeCostsConfig) errors.push_back("TimeCostsConfig: a contract needs its speed-up prices");
  if (Duration() > TimeSpan::zero()) {
    if (Counter != 0) errors.push_back("Counter: a timed contract counts no steps");
    if (_stepDelay.count() != 0) errors.push_back("_stepDelay: a timed contract waits for no steps");
    if (CostConsumableInfos.empty()) errors.push_back("CostConsumableInfos: a timed contract has its price");
  } else if (Counter > 0 || _stepDelay.count() > 0) {
    // The duration is not above zero in this branch, so only a negative one is caught here.
    if (Duration() != TimeSpan::zero()) errors.push_back("Duration: a stepped contract has no duration");
    if (Counter <= 0) errors.push_back("Counter: a stepped contract counts at least 1 step");
    if (_stepDelay.count() <= 0) errors.push_back("_stepDelay: a stepped contract waits between its steps");
  } else {
    errors.push_back(" Duration Counter StepDelay: a contract is either timed or stepped");
  }
  return errors;
}

// Charges for the share of steps still to do, in percent, and drops the fraction. With
// CostForOnePercent 0.5, Counter 4 and 1 step done, 0.5 * 0.75 * 100 = 37.5 gives 37. Counter must
// not be zero, which Validate demands of a stepped contract.
int StepContractConfig::GetSpeedUpCost(int64_t stepsDone) const {
  return TruncateToInt(CostForOnePercent * (1 - static_cast<float>(stepsDone) / static_cast<float>(Counter)) * 100);
}

}  // namespace Tidewell
