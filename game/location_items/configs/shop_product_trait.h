#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

class SceneObject;
class Sprite;

// How an item looks before it stands on the map.
class IShopProductTrait : public ITrait {
public:
  // In the shop, and wherever the item is a reward or an unlock.
  virtual const Ref<Sprite>& Icon() const = 0;

  // Shown while the item is placed. An item's view template will do.
  virtual const Ref<SceneObject>& Preview() const = 0;
};

class ShopProductTrait final : public IShopProductTrait {
public:
  const Ref<Sprite>& Icon() const override { return _icon; }
  const Ref<SceneObject>& Preview() const override { return _preview; }
  std::vector<std::string> Validate() const;

private:
  Ref<Sprite> _icon;
  Ref<SceneObject> _preview;

  STORED(ShopProductTrait, Object, _icon, _preview);
};

}  // namespace Tidewell
