#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

class Sprite;

// On an item's config: one of its skins, with the others inside it.
class ISkinTrait : public virtual ITrait {
public:
  virtual const std::string& Uid() const = 0;
  virtual const Ref<Sprite>& Icon() const = 0;
  virtual const std::string& Title() const = 0;
  virtual const std::vector<Ref<ISkinTrait>>& NestedSkinTraits() const = 0;
};

class SkinTrait final : public ISkinTrait {
public:
  const std::string& Uid() const override { return _uid; }
  const Ref<Sprite>& Icon() const override { return _icon; }
  const std::string& Title() const override { return _title; }
  const std::vector<Ref<ISkinTrait>>& NestedSkinTraits() const override { return _nestedSkinTraits; }

  std::vector<std::string> Validate() const;

private:
  std::string _uid;
  Ref<Sprite> _icon;
  std::string _title;
  std::vector<Ref<ISkinTrait>> _nestedSkinTraits;

  STORED(SkinTrait, Object, _uid, _icon, _title, _nestedSkinTraits);
};

// The config's skin of that uid. Null, and logged, when it has none.
Ref<ISkinTrait> TryGetSkinData(const IConfig& itemConfig, const std::string& itemUid);

}  // namespace Tidewell
