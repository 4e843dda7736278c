/*
 * Keeps skins in step with the player's consumable counts through a map from consumable uid to
 * skin uid. A change message switches just the registered consumables it lists, while registering
 * or unregistering rechecks the whole map. Either way a count above 0 activates the skin and any
 * other count deactivates it.
 */
#include "game/economy/skins/consumable_skin_detector_module.h"

#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/skins/skin_commands.h"

namespace Tidewell {
namespace {

void SwitchSkinByCount(const std::string& uid, int count) {
  (count > 0 ? ActivateSkinsCommand{{uid}}.Execute() : DeactivateSkinsCommand{{uid}}.Execute()).Forget();
}

}  // namespace

void ConsumableSkinDetectorModule::RegisterConsumable(const Ref<IConsumableConfig>& consumable) {
  if (!consumable) return;
  _skinsByConsumable.insert_or_assign(consumable->Uid(), consumable->Uid());
  CheckAll();
}

void ConsumableSkinDetectorModule::UnregisterConsumable(const Ref<IConsumableConfig>& consumable) {
  // The entry goes before the recheck, so no command is issued for this skin.
  if (consumable) _skinsByConsumable.erase(consumable->Uid());
  CheckAll();
}

Task<> ConsumableSkinDetectorModule::OnInitialize() {
  _changes =
      Message::Other::UpdateConsumables::Subscribe(this, [this](const Message::Other::UpdateConsumables& update) {
        for (const auto& change : update.Consumables)
          if (const auto entry =
                  change.Config ? _skinsByConsumable.find(change.Config->Uid()) : _skinsByConsumable.end();
              entry != _skinsByConsumable.end())
            SwitchSkinByCount(entry->second, change.CurrentCount);
      });
  return {};
}

void ConsumableSkinDetectorModule::OnRelease() {
  _changes.Reset();
  _skinsByConsumable.clear();
}

void ConsumableSkinDetectorModule::CheckAll() const {
  // Iterates over a copy, so a skin command that leads to a registration or removal meanwhile
  // cannot invalidate the loop.
  for (const auto& [consumable, skin] : auto(_skinsByConsumable))
    SwitchSkinByCount(skin, ConsumableUtility::GetConsumableCount(consumable));
}

}  // namespace Tidewell
