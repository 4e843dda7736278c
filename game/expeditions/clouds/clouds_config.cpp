/*
 * Finds a cloud's stored info by its type, with a scan in list order that passes over null
 * entries.
 */
#include "game/expeditions/clouds/clouds_config.h"

#include "engine/scene/scene_object.h"

namespace Tidewell {

Ref<CloudItemInfo> CloudsConfig::GetCloudItem(CloudType type) const {
  for (const auto& cloud : _clouds)
    if (cloud && cloud->GetCloudType() == type) return cloud;
  return nullptr;
}

REGISTER_STORED(CloudItemInfo);
REGISTER_STORED(CloudsConfig);

}  // namespace Tidewell
