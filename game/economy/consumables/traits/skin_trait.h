#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

class Sprite;

// On an item's config: one of its skins, with the others inside it.
class SkinTrait final : public ITrait {
public:
  const std::string& Uid() const { return _uid; }
  const Ref<Sprite>& Icon() const { return _icon; }
  const std::string& Title() const { return _title; }
  const std::vector<Ref<SkinTrait>>& NestedSkinTraits() const { return _nestedSkinTraits; }

  std::vector<std::string> Validate() const;

private:
  std::string _uid;
  Ref<Sprite> _icon;
  std::string _title;
  std::vector<Ref<SkinTrait>> _nestedSkinTraits;

  STORED(SkinTrait, Object, _uid, _icon, _title, _nestedSkinTraits);
};

// The config's skin of that uid. Null, and logged, when it has none.
Ref<SkinTrait> TryGetSkinData(const IConfig& itemConfig, const std::string& itemUid);

}  // namespace Tidewell
