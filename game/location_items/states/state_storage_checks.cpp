/*
 * Decides whether a reward fits into storage and runs one of two callbacks accordingly. The
 * overloads narrow down step by step: a container becomes attachments, these become a requirement,
 * and HasRoomFor gives the answer for it.
 */
#include "game/core/session/session.h"
#include "game/economy/storage/check_storage_fullness_command.h"
#include "game/economy/storage/storage_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {
namespace {

bool IsInEventOrExpedition() {
  using enum LocationType;
  const auto type = LocationUtility::GetCurrentLocationType();
  return type == PermanentExpedition || type == TemporaryExpedition || type == DecorationLocation || type == Olympia ||
         type == UnderWater;
}

}  // namespace

Ref<IStorageRequirement> ItemState::CreateStorageRequirement(const Ref<AttachmentContainer>& container) {
  return Session::Provider::Get<IStorageProvider>()->CreateStorageRequirement(
      container->GetAttachmentsOf<IItemConsumableAttachment>());
}

void ItemState::CheckStorageFullness(const Ref<AttachmentContainer>& container, Action onComplete, Action onFailure) {
  CheckStorageFullness(container->GetAttachmentsOf<IItemConsumableAttachment>(), onComplete, onFailure).Forget();
}

// The parameters are taken by value because the coroutine may outlive the caller's own variables,
// as when the container overload forgets the task.
Task<> ItemState::CheckStorageFullness(ConsumableAttachments attachments, Action onComplete, Action onFailure) {
  const auto requirement = Session::Provider::Get<IStorageProvider>()->CreateStorageRequirement(attachments);
  co_await CheckStorageFullness(requirement, std::move(onComplete), std::move(onFailure));
}

Task<> ItemState::CheckStorageFullness(Ref<IStorageRequirement> requirement, Action onComplete, Action onFailure) {
  // An empty callback is skipped, so a caller may pass just the outcome it cares about.
  if (const Action& outcome = co_await HasRoomFor(requirement) ? onComplete : onFailure) outcome();
}

Task<bool> ItemState::HasRoomFor(Ref<IStorageRequirement> requirement) {
  // In these locations the check is skipped altogether unless storage is limited there.
  if (IsInEventOrExpedition() && !IsStorageLimitedInExpedition()) co_return true;
  // The command answers true for a full storage, hence the negation: true becomes "no room" and
  // leads to onFailure.
  co_return !co_await CheckStorageFullnessCommand{requirement, View()->GetPivot(PivotType::Center)}.Execute();
}

}  // namespace Tidewell
