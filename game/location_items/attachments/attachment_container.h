#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/location_items/attachments/attachment.h"

namespace Tidewell {

// What a contract, a chest or an obstacle gives. Which attachments take part is rolled once for each container, at
// its first use; packs are opened anew every time.
class AttachmentContainer final : public IAttachmentContainer {
public:
  AttachmentContainer() = default;
  explicit AttachmentContainer(std::vector<Ref<BaseAttachment>> attachments) : _attachments(std::move(attachments)) {}

  std::vector<Ref<BaseAttachment>> GetAttachments() override;

  // One that has not rolled yet.
  Ref<AttachmentContainer> Clone() const;

  void LockRandomAttachment(bool isLocked);
  void UpdateRandomAttachment();

  // An empty entry would stop every roll of the container.
  std::vector<std::string> Validate() const;

private:
  const std::vector<Ref<BaseAttachment>>& Rolled();

  std::vector<Ref<BaseAttachment>> _attachments;
  std::optional<std::vector<Ref<BaseAttachment>>> _cachedAttachments;

  STORED(AttachmentContainer, Object, _attachments);
};

}  // namespace Tidewell
