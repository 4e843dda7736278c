/*
 * Declares an attachment that carries the config of a location item, and the helper that creates
 * items from a list of them. The probability comes from the base class.
 */
#pragma once

#include "base/math/vector.h"
#include "game/location_items/attachments/attachment.h"

namespace Tidewell {

class BaseLocationItemConfig;
class Context;

// Gives a new item on the map.
class LocationItemAttachment final : public BaseAttachment {
public:
  // Leaves the config null, which Validate reports until stored data fills it.
  LocationItemAttachment() = default;
  explicit LocationItemAttachment(Ref<BaseLocationItemConfig> config) : _locationItemConfig(std::move(config)) {}

  const Ref<BaseLocationItemConfig>& GetLocationItemConfig() const { return _locationItemConfig; }
  std::vector<std::string> Validate() const;

private:
  // The one field stored here; the base stores the probability.
  Ref<BaseLocationItemConfig> _locationItemConfig;

  STORED(LocationItemAttachment, BaseAttachment, _locationItemConfig);
};

struct AttachmentUtility {
  // Creates each one's item on that cell.
  static void ProcessAttachments(const Ref<Context>& context, Vector2Int axialPosition,
                                 const std::vector<Ref<LocationItemAttachment>>& attachments);
};

}  // namespace Tidewell
