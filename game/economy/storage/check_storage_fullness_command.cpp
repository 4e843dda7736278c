/*
 * Asks the storage provider whether a requirement finds a storage full, and if so announces it,
 * then shows the upgrade popup and a flying text side by side. The caller gets its answer after
 * both tasks have ended.
 */
#include "game/economy/storage/check_storage_fullness_command.h"

#include "base/async/when.h"
#include "game/core/session/session.h"
#include "game/economy/storage/popups/storage_upgrade_bottom_popup.h"
#include "game/economy/storage/storage_provider.h"
#include "game/economy/storage/storage_utility.h"
#include "game/profile/state/state_messages.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/widgets/texts/flying_text.h"

namespace Tidewell {
namespace {

Task<> ShowStorageUpgradeBottomPopup(StorageKind kind) {
  const auto popup = New<StorageUpgradeBottomPopupModel>();
  popup->Storage = co_await StorageUtility::GetStorageConfigsContainer(kind);
  co_await ShowElementCommand(popup, true).Execute();
}

// Without a pivot there is no place for the text, so only the popup appears.
Task<> ShowFlyingText(Ref<IPivot> pivot, std::string fullnessKey) {
  if (!pivot) co_return;
  const auto text = New<FlyingTextModel>();
  // The handler holds its own reference to the pivot, for as long as the model keeps the handler.
  text->GetPivot = [pivot] { return pivot; };
  text->LocalizationKey = std::move(fullnessKey);
  co_await ShowElementCommand(text, false).Execute();
}

}  // namespace

Task<bool> CheckStorageFullnessCommand::Execute(this CheckStorageFullnessCommand self) {
  const auto full = Session::Provider::Get<IStorageProvider>()->GetStorageFullness(self.StorageRequirement);
  // When everything fits, nothing is published or shown.
  if (!full) co_return false;
  // The message goes out before the first wait, ahead of the popup and the text.
  Message::State::StorageFull::Publish(full->Kind);
  co_await WhenAll({ShowStorageUpgradeBottomPopup(full->Kind), ShowFlyingText(self.Pivot, full->FullnessKey)});
  co_return true;
}

}  // namespace Tidewell
