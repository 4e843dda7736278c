#pragma once

#include <string>

#include "base/stored/asset_reference.h"
#include "game/location/config/location_config.h"

namespace Tidewell {

class IReflex;
class Sprite;

// What an event location's config adds for its quest book.
class IEventLocationConfig : public virtual ILocationConfig {
public:
  virtual const std::string& QuestBookUid() const = 0;
  virtual const Ref<Sprite>& QuestBookIcon() const = 0;
  virtual const AssetReference& QuestBookPopupReference() const = 0;
  virtual const Ref<IReflex>& OnStartLocationReflex() const = 0;
};

}  // namespace Tidewell
