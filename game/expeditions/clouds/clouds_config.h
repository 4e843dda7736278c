#pragma once

#include <vector>

#include "base/math/vector.h"
#include "base/object/enum.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class SceneObject;

// The kinds of cloud, by the block of cells that they cover.
enum class CloudType { Cloud2x2, Cloud4x4, Cloud8x8, Cloud2x2Small, Cloud4x4Small, Cloud1x1 };
ENUM_NAMES(CloudType, Cloud2x2, Cloud4x4, Cloud8x8, Cloud2x2Small, Cloud4x4Small, Cloud1x1);

// One kind of cloud: how many cells it covers, and what it looks like.
class CloudItemInfo : public virtual Object {
public:
  CloudItemInfo() = default;
  CloudItemInfo(CloudType type, Vector2Int dimensions, Ref<SceneObject> viewPrefab)
      : _cloudType(type), _dimensions(dimensions), _viewPrefab(std::move(viewPrefab)) {}

  CloudType GetCloudType() const { return _cloudType; }
  // Columns by rows.
  Vector2Int Dimensions() const { return _dimensions; }
  const Ref<SceneObject>& ViewPrefab() const { return _viewPrefab; }

private:
  CloudType _cloudType = CloudType::Cloud2x2;
  Vector2Int _dimensions{1, 1};
  Ref<SceneObject> _viewPrefab;

  STORED(CloudItemInfo, Object, _cloudType, _dimensions, _viewPrefab);
};

class ICloudsConfig : public virtual IConfig {
public:
  // The first entry of that kind, or null.
  virtual Ref<CloudItemInfo> GetCloudItem(CloudType type) const = 0;
};

class CloudsConfig final : public BaseConfig, public ICloudsConfig {
public:
  CloudsConfig() = default;
  explicit CloudsConfig(std::vector<Ref<CloudItemInfo>> clouds) : _clouds(std::move(clouds)) {}

  Ref<CloudItemInfo> GetCloudItem(CloudType type) const override;
  const std::vector<Ref<CloudItemInfo>>& Clouds() const { return _clouds; }

private:
  std::vector<Ref<CloudItemInfo>> _clouds;

  STORED(CloudsConfig, BaseConfig, _clouds);
};

}  // namespace Tidewell
