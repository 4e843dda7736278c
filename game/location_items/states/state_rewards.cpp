/*
 * Pays out what is attached to an item. A container is split into consumables, which get their
 * effects and are then granted by a command, and item attachments, which AttachmentUtility handles
 * at the item's own position. Both overloads for bare consumables and the named variant end in
 * Grant, and they differ only in how the effects are created.
 */
#include "game/core/processes/context.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/attachments/location_item_attachment.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/base_state.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {

// Only the consumables are returned; the item attachments are processed here and not reported to
// the caller.
ConsumableAttachments ItemState::ProcessAttachments(const Ref<AttachmentContainer>& container,
                                                    const std::string& sourceActionName,
                                                    const ConsumableChangeReason& reason) {
  const auto consumables = container->GetAttachmentsOf<IItemConsumableAttachment>();
  const auto items = container->GetAttachmentsOf<LocationItemAttachment>();
  ProcessAttachments(consumables, sourceActionName, reason);
  AttachmentUtility::ProcessAttachments(_context, _model->AxialPosition(), items);
  // Published after both kinds have been processed, but it does not wait for the grant, which
  // Grant starts and forgets.
  Message::LocationItem::AttachmentProcessed::Publish(_model, consumables);
  return consumables;
}

void ItemState::ProcessAttachments(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                                   const ConsumableChangeReason& reason) {
  EffectUtility::CreateDefaultConsumableEffects(_rewardsEmitter, attachments);
  Grant(attachments, sourceActionName, reason);
}

void ItemState::ProcessNamedAttachments(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                                        const ConsumableChangeReason& reason) {
  EffectUtility::CreateDefaultConsumableEffects(_rewardsEmitter, attachments, 0, EffectUtility::TurnDelay, false);
  Grant(attachments, sourceActionName, reason);
}

void ItemState::Grant(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                      const ConsumableChangeReason& reason) const {
  AddConsumablesCommand{.Consumables = ToAmounts(attachments),
                        .LocationUid = _context ? _context->LocationUid() : "",
                        .ChangeReason = reason,
                        .SourceActionName = sourceActionName,
                        .SourceObjectName = _model->Uid()}
      .Execute()
      .Forget();
}

void ItemState::ShowDropDownAnimation(const std::vector<ConsumableInfo>& consumables) const {
  constexpr float StartDelay = 0.1f;
  // Starts at the contract pivot, not at the rewards emitter that the granted consumables use.
  EffectUtility::CreateDefaultDropDownConsumableEffects(ContractPivot(), consumables, StartDelay);
}

}  // namespace Tidewell
