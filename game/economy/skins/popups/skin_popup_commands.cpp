/*
 * Decides which popup a request to change a look leads to, and joins the two popups. Several items
 * bring up the picking popup, whose OnSelect goes on to ShowChangeSkinPopup; a single item goes
 * there directly. A confirmed choice then reaches the skins module through SkinUtility.
 */
#include "game/economy/skins/popups/skin_popup_commands.h"

#include "game/core/collections/lists.h"
#include "game/core/messages/other_messages.h"
#include "game/economy/skins/popups/change_skin_popup.h"
#include "game/economy/skins/popups/select_skinnable_item_popup.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

Task<> ShowSkinChangePopupCommand::Execute(this ShowSkinChangePopupCommand self) {
  const auto own = SkinUtility::Module()->TryGetSkin(self.ItemUid);
  if (!own) co_return;
  // The family counts skins that the player lacks too. Skins for "a", "a" and "b" leave two items
  // and open the picking popup; three skins for "a" leave one and skip it.
  const auto family =
      SkinUtility::Module()->GetOverrideSkins([&](const SelectableSkin& skin) { return skin.Group == own->Group; });
  const auto items = RemoveDuplicates(GetConverted(family, &SelectableSkin::Item));
  if (items.size() > 1)
    co_await ShowSelectSkinnableItemPopupCommand{items}.Execute();
  else
    co_await ShowChangeSkinPopup(self.ItemUid);
}

Task<> ShowSkinChangePopupCommand::ShowChangeSkinPopup(std::string itemUid) {
  const auto model = New<ChangeSkinPopupModel>();
  model->Skins = co_await SkinUtility::GetAvailableSkins(itemUid);
  model->CurrentSkinUid = SkinUtility::GetCurrentSkinUid(itemUid);
  // The uid alone is enough: a skin's leads to its item, and an item's own uid means the default
  // look. Neither task is awaited, so the popups need not wait for the assets to switch.
  model->OnConfirm = [](const std::string& uid) {
    SkinUtility::ActivateSkin(uid).Forget();
    HideAllPopupsCommand().Execute().Forget();
    Message::Other::Event::Publish("ChangeSkinEvent.SKIN_CHANGED");
  };
  co_await ShowElementCommand(model, true).Execute();
}

Task<Ref<IUiElementHandler>> ShowSelectSkinnableItemPopupCommand::Execute(
    this ShowSelectSkinnableItemPopupCommand self) {
  const auto model = New<SelectSkinnableItemPopupModel>();
  for (const std::string& itemUid : self.ItemsUid)
    if (const auto skin = SkinUtility::Module()->TryGetSkin(itemUid)) model->Skins.push_back(*skin);
  model->OnSelect = [](const std::string& itemUid) {
    // Nobody awaits this task, so ShowChangeSkinPopup takes its uid by value to keep it past the
    // end of the handler.
    ShowSkinChangePopupCommand::ShowChangeSkinPopup(itemUid).Forget();
  };
  co_return co_await ShowElementCommand(model, true).Execute();
}

Task<> ShowAllSkinnableItemsCommand::Execute(this ShowAllSkinnableItemsCommand) {
  // Unlike the command for one item, this counts only skins that the player has.
  const auto items = RemoveDuplicates(GetConverted(SkinUtility::GetAvailableOverrideSkins(), &SelectableSkin::Item));
  if (items.empty()) co_return;
  if (items.size() > 1)
    co_await ShowSelectSkinnableItemPopupCommand{items}.Execute();
  else
    co_await ShowSkinChangePopupCommand::ShowChangeSkinPopup(items.front());
}

}  // namespace Tidewell
