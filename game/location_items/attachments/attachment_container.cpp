/*
 * Rolls a container's stored attachments against their probabilities and keeps the outcome in a
 * cache. Reading the contents, locking the random attachments and updating them go through that
 * cache, so they agree on what takes part. Cloning and validation work on the stored list instead,
 * and so cause no roll.
 */
#include "game/location_items/attachments/attachment_container.h"

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/collections/lists.h"

namespace Tidewell {

REGISTER_STORED(BaseAttachment);
REGISTER_CHECKED_STORED(AttachmentContainer);

// A pack is replaced by its own flattened contents, which makes nested packs unfold to the bottom.
std::vector<Ref<BaseAttachment>> AttachmentContainer::GetAttachments() {
  std::vector<Ref<BaseAttachment>> flattened;
  for (const auto& attachment : Rolled()) {
    if (const auto pack = As<IAttachmentContainer>(attachment))
      AddRange(flattened, pack->GetAttachments());
    else
      flattened.push_back(attachment);
  }
  return flattened;
}

Ref<AttachmentContainer> AttachmentContainer::Clone() const {
  return New<AttachmentContainer>(GetConverted(_attachments, [](const Ref<BaseAttachment>& attachment) {
    const auto cloneable = As<ICloneableAttachment>(attachment);
    // An attachment that is not cloneable is shared by both containers.
    return cloneable ? cloneable->Clone() : attachment;
  }));
}

void AttachmentContainer::LockRandomAttachment(bool isLocked) {
  for (const auto& random : GetAttachmentsOf<IItemRandomAttachment>()) random->LockUpdate(isLocked);
}

void AttachmentContainer::UpdateRandomAttachment() {
  for (const auto& random : GetAttachmentsOf<IItemRandomAttachment>()) random->Update();
}

std::vector<std::string> AttachmentContainer::Validate() const {
  std::vector<std::string> problems;
  for (size_t index = 0; index < _attachments.size(); ++index)
    if (!_attachments[index])
      problems.push_back(Format("_attachments[{}]: an attachment that is null gives nothing", index));
  return problems;
}

const std::vector<Ref<BaseAttachment>>& AttachmentContainer::Rolled() {
  const auto takesPart = [](const Ref<BaseAttachment>& attachment) {
    // A probability of 1 passes whatever is drawn from 0 to 1; 0.25 passes about one time in four.
    return attachment->Probability() >= Engine::Current().GetRandom().Range(0.0f, 1.0f);
  };
  // An empty outcome is cached too and is not rolled again.
  if (!_cachedAttachments) _cachedAttachments = Where(_attachments, takesPart);
  return *_cachedAttachments;
}

}  // namespace Tidewell
