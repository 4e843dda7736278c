#include "game/economy/auto_factories/decorations/decoration_auto_factory_state.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

namespace {

constexpr char DROP_OBJECT_KEY[] = "dropObject";

// The first reward with a count of 0 stands for something that is not counted, and belongs to every roll.
Ref<IItemConsumableAttachment> GetSpecialContractItem(const ContractConfig& contract) {
  for (const auto& reward : contract.GetAttachmentContainer()->GetAttachmentsOf<IItemConsumableAttachment>())
    if (reward->Count() == 0) return reward;
  return nullptr;
}

}  // namespace

Task<Ref<AttachmentContainer>> DecorationAutoFactoryState::TryGetSavedAttachments() {
  const Json saved = std::as_const(Model()->Data())[DROP_OBJECT_KEY];
  if (!Settings()._useSavedAttachments || !saved.IsObject()) co_return nullptr;

  ConsumableCounts counts;
  for (const auto& [uid, count] : saved.Members()) counts.push_back({uid, count.As<int>()});

  std::vector<Ref<BaseAttachment>> attachments;
  for (const ConsumableAmount& amount : co_await ConsumableUtility::ConvertConsumables(counts))
    if (const auto item = As<ItemConsumableConfig>(amount.Config))
      attachments.push_back(New<ItemConsumableAttachment>(item, amount.Count));

  const auto special = GetSpecialContractItem(*_contractConfig);
  if (special && !saved.Contains(special->GetConsumableConfig()->Uid()))
    attachments.push_back(New<ItemConsumableAttachment>(special->GetItemConsumableConfig(), 0));
  co_return New<AttachmentContainer>(std::move(attachments));
}

void DecorationAutoFactoryState::SetupAttachments(Ref<AttachmentContainer> saved) {
  _attachmentContainer = saved ? std::move(saved) : _contractConfig->GetAttachmentContainer()->Clone();
  _attachmentContainer->LockRandomAttachment(Settings()._lockedRandomContract);
}

void DecorationAutoFactoryState::ResetAttachments() {
  SetupAttachments(nullptr);
  _attachmentContainer->UpdateRandomAttachment();
  SaveAttachments();
}

void DecorationAutoFactoryState::SaveAttachments() {
  if (!Settings()._useSavedAttachments) return;
  Json counts = Json::Object();
  for (const auto& reward : _attachmentContainer->GetAttachmentsOf<IConsumableAttachment>()) {
    const std::string uid = reward->GetConsumableConfig()->Uid();
    counts.Set(uid, counts.Get(uid, 0) + reward->Count());
  }
  Model()->Data().Set(DROP_OBJECT_KEY, std::move(counts));
  SaveModel();
}

// Those that the player gets any of.
ConsumableAttachments DecorationAutoFactoryState::Rewards() const {
  auto rewards = _attachmentContainer->GetAttachmentsOf<IItemConsumableAttachment>();
  std::erase_if(rewards, [](const auto& reward) { return reward->Count() < 1; });
  return rewards;
}

}  // namespace Tidewell
