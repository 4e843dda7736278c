/*
 * Changes consumable counts in two stages. The add command merges its entries, starts temporary
 * boosters, turns the remaining differences into totals and passes them to the set command. The
 * set command notes the old counts, writes the new ones, and publishes the differences. Currencies
 * and goods are reported by different messages, and coin gains and energy losses are also added up
 * on the location model.
 */
#include "game/economy/consumables/commands/add_consumables_command.h"

#include "base/containers/ordered_map.h"
#include "base/math/scalar.h"
#include "game/core/global/global.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/consumables_model_extensions.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/items_set_container.h"
#include "game/profile/state/state_messages.h"

namespace Tidewell {
namespace {

// Added as double, because 2,000,000,000 + 2,000,000,000 would overflow int before it could be
// limited.
int SaturatingSum(int left, int right) { return TruncateToInt(static_cast<double>(left) + right); }

// Totals are worked out from the stored count, so a uid may appear once. With 5 held, +2 and +3
// merge to +5 and give 10; unmerged they would write 7 and then 8.
std::vector<ConsumableAmount> MergedByUid(const std::vector<ConsumableAmount>& amounts) {
  OrderedMap<std::string, ConsumableAmount> merged;
  for (const auto& [config, count] : amounts) {
    ConsumableAmount& entry = merged[config->Uid()];
    // A uid seen again adds to its count, and the later config object replaces the earlier one.
    entry = {config, SaturatingSum(entry.Count, count)};
  }

  std::vector<ConsumableAmount> list;
  for (const auto& [uid, amount] : merged) list.push_back(amount);
  return list;
}

Task<bool> TryActivateAsBooster(std::string uid) {
  // The cast lets through temporary boosters alone; anything else gives null and false, and is
  // then counted as usual.
  const auto booster = As<ITemporaryBoosterConfig>(co_await TryLoadBoosterConsumableConfigCommand{uid}.Execute());
  if (booster) co_await ActivateTemporaryBoosterCommand{booster->Uid()}.Execute();
  co_return booster != nullptr;
}

std::string StoreOf(const IConsumableConfig& config, const std::string& locationUid) {
  // The kind decides first, so a location named for other goods is ignored.
  if (!config.GetItemConsumableKind().Intersect(Global::Config::Kind::ExpeditionItemKind()))
    return Global::TOWN_LOCATION_UID;
  return locationUid.empty() ? ConsumablesModelExtensions::CurrentLocationUid() : locationUid;
}

bool IsCurrency(const std::string& uid) {
  using namespace Global::Config::Consumable;
  for (const auto& currency :
       {GetCoinConfig(), GetDiamondConfig(), GetEnergyConfig(), GetOxygenConfig(), GetLocationDynamiteConfig()})
    if (currency->Uid() == uid) return true;
  return false;
}

void CountForLocation(const std::string& uid, int amount) {
  const auto location = ProfileServiceUtility::GetModel<ILocationModel>();
  // Without a location model there are no tallies to keep, and the change itself still stands.
  if (!location) return;
  // Coins count when gained and energy when spent: an energy change of -5 adds 5 to the spent
  // total.
  if (amount > 0 && uid == Global::Config::Consumable::GetCoinConfig()->Uid())
    location->SetEarnedCoins(SaturatingSum(location->EarnedCoins(), amount));
  if (amount < 0 && uid == Global::Config::Consumable::GetEnergyConfig()->Uid())
    location->SetSpentEnergy(SaturatingSum(location->SpentEnergy(), -amount));
}

// Not awaited: the message may come after the change has been published and the command has ended.
Task<> SendItemsSetComplete(Ref<IConsumableConfig> config, std::string act, std::string object, int amount,
                            std::string locationUid) {
  // The parameters are copies because the caller goes on during this wait, and references into its
  // command could dangle.
  ItemsSetContainer container = co_await config->LoadItemsEventDataContainer();
  // Set after the load, so these values replace whatever the loaded container held.
  container.Item = config->Uid();
  container.Act = std::move(act);
  container.Object = std::move(object);
  container.Amount = amount;
  container.LocationUid = std::move(locationUid);
  container.SublocationId.clear();
  container.LocationVersion = 0;
  container.LocationNumber = 0;
  Message::State::ItemsSet::Publish(container);
}

void SendSetComplete(const SetConsumablesCommand& command, const ConsumableChanges& changes) {
  bool hasCurrency = false;
  for (const auto& [config, previous, current] : changes) {
    const std::string& uid = config->Uid();
    // Signed: from 10 to 7 is -3.
    const int amount = current - previous;
    if (IsCurrency(uid)) {
      hasCurrency = true;
      // The value is read back from the profile, so this must run after the write.
      Message::State::ConsumableSet::Publish(
          ConsumableSetContainer{.Subtype = command.SourceActionName,
                                 .ChangeType = uid,
                                 .Amount = amount,
                                 .Item = command.SourceObjectName,
                                 .Value = ConsumableUtility::GetConsumableCount(uid)});
    } else {
      SendItemsSetComplete(config, command.SourceActionName, command.SourceObjectName, amount,
                           StoreOf(*config, command.LocationUid))
          .Forget();
    }
    CountForLocation(uid, amount);
  }
  // Logged once per command, however many currencies changed; the change is not undone.
  if (hasCurrency && command.SourceActionName.empty())
    Log::Error("[SetConsumablesCommand] missing reason for currency change analytics event");
}

}  // namespace

Task<ConsumableChanges> AddConsumablesCommand::Execute(this AddConsumablesCommand self) {
  // Settled before the first wait, so that the goods keep their location if the player moves while
  // boosters load.
  if (self.LocationUid.empty()) self.LocationUid = ConsumablesModelExtensions::CurrentLocationUid();

  std::vector<ConsumableAmount> totals;
  for (const ConsumableAmount& change : MergedByUid(self.Consumables))
    if (!co_await TryActivateAsBooster(change.Config->Uid())) totals.push_back(change);

  // No wait from here to the write, or an overlapping change of the same count would be lost.
  const auto model = ProfileServiceUtility::GetModel<IConsumablesModel>();
  // An absent count is taken as 0, and a negative change may pass below it: 5 held and -8 give -3.
  for (auto& [config, count] : totals)
    count = SaturatingSum(
        ConsumablesModelExtensions::TryGetConsumableCount(*model, config->Uid(), self.LocationUid).value_or(0), count);
  co_return co_await SetConsumablesCommand{
      totals, self.LocationUid, self.ChangeReason, self.SourceActionName, self.SourceObjectName, self.Silent}
      .Execute();
}

Task<ConsumableChanges> SetConsumablesCommand::Execute(this SetConsumablesCommand self) {
  ConsumableChanges changes;
  // The old counts must be read before the loop below overwrites them, or the differences would
  // come out as 0.
  for (const auto& [config, total] : self.Consumables)
    changes.push_back(
        {config, ConsumableUtility::TryGetConsumableCount(config->Uid(), StoreOf(*config, self.LocationUid)), total});

  const auto model = ProfileServiceUtility::GetModel<IConsumablesModel>();
  for (const auto& [config, total] : self.Consumables)
    model->SetConsumableCount(StoreOf(*config, self.LocationUid), config->Uid(), total);

  // Runs for silent commands too; Silent holds back just the UpdateConsumables message.
  SendSetComplete(self, changes);
  if (!self.Silent) Message::Other::UpdateConsumables::Publish(changes, self.ChangeReason);
  co_return changes;
}

}  // namespace Tidewell
