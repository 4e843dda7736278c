#include "game/commerce/bank/commands/bank_commands.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/popups/bank_popup_models.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"

namespace Tidewell {

Task<> ShowBankBoughtItemPopupCommand::Execute(this ShowBankBoughtItemPopupCommand self) {
  const TaskSource<> pickedUp;
  Ref<IUiElementModel> model;
  if (const auto bundle = As<IBankBundle>(self.BankItem)) {
    const auto box = New<GiveRewardsFromBoxPopupModel>();
    box->BoxAnimationName = bundle->ActiveAnimationName();
    box->PickUpCompletionSource = pickedUp;
    box->Rewards = AttachmentExtension::ToItemAttachments(self.Attachments);
    box->TitleLocalizationKey = "notification.offer_bought";
    box->TitleLocalizationTags = {LocalizationTag("offer_pack", bundle->BundleNameLocalizationKey())};
    model = box;
  } else {
    const auto bought = New<BankBoughtItemPopupModel>();
    bought->CommodityUid = self.CommodityUid;
    bought->PurchaseAttachments = self.Attachments;
    bought->PickUpPurchaseSource = pickedUp;
    bought->BankItem = self.BankItem;
    model = bought;
  }
  // One box of this kind shows at a time. With none that could be made, the goods have been granted all the same
  // and nothing waits for a tap.
  if (!co_await ShowElementCommand(model, true).ExecuteAfterOthers()) co_return;
  co_await pickedUp.GetTask();
}

}  // namespace Tidewell
