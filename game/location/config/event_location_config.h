#pragma once

#include "game/location/config/location_config.h"

namespace Tidewell {

class IReflex;
class Sprite;

// The config of a location that the events schedule opens for a while: its quest book, and what runs at its start.
class IEventLocationConfig : public virtual ILocationConfig {
public:
  virtual const std::string& QuestBookUid() const = 0;
  virtual const Ref<Sprite>& QuestBookIcon() const = 0;
  virtual const AssetReference& QuestBookPopupReference() const = 0;
  // May be null.
  virtual const Ref<IReflex>& OnStartLocationReflex() const = 0;
};

}  // namespace Tidewell
