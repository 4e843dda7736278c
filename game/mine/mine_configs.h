#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "base/math/vector.h"
#include "game/core/configs/base_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/mine/mine_tool_type.h"

namespace Tidewell {

class Random;

// What a random band may place on a tile, and what a destroyed or opened cell pays.
class MineItemConfig : public BaseConfig {
public:
  bool OneOnScreen() const { return _oneOnScreen; }
  const Ref<Tidewell::AttachmentContainer>& AttachmentContainer() const { return _attachmentContainer; }

private:
  bool _oneOnScreen = false;
  Ref<Tidewell::AttachmentContainer> _attachmentContainer;

  STORED(MineItemConfig, BaseConfig, _oneOnScreen, _attachmentContainer);
};

// One of the player's tools in the field, or a tool lying in the rock. Offsets count columns to the right and rows
// downwards.
class MineToolConfig final : public MineItemConfig {
public:
  bool AutoApply() const { return _autoApply; }
  int Damage() const { return _damage; }
  const std::vector<Vector2Int>& Positions() const { return _positions; }
  Tidewell::MineToolType MineToolType() const { return _mineToolType; }

private:
  bool _autoApply = false;
  int _damage = 1;
  std::vector<Vector2Int> _positions;
  Tidewell::MineToolType _mineToolType = Tidewell::MineToolType::Pickaxe;

  STORED(MineToolConfig, MineItemConfig, _autoApply, _damage, _positions, _mineToolType);
};

// A chest; one whose cost counts below 1 opens for free.
class MineContainerConfig final : public MineItemConfig {
public:
  const ConsumableInfo& Cost() const { return _cost; }

private:
  ConsumableInfo _cost;

  STORED(MineContainerConfig, MineItemConfig, _cost);
};

// Ore and the like: its reward is its container.
class MineResourceConfig final : public MineItemConfig {
  STORED(MineResourceConfig, MineItemConfig);
};

// One kind of rock. A negative hp never breaks.
class MineTileConfig final : public BaseConfig {
public:
  bool AlwaysVisible() const { return _alwaysVisible; }
  bool Empty() const { return _empty; }
  bool Opened() const { return _opened; }
  int Hp() const { return _hp; }
  const std::vector<Ref<MineItemConfig>>& MineItemConfigs() const { return _mineItemConfigs; }
  const Ref<Tidewell::AttachmentContainer>& AttachmentContainer() const { return _attachmentContainer; }

private:
  bool _alwaysVisible = false;
  bool _empty = false;
  bool _opened = false;
  int _hp = 1;
  std::vector<Ref<MineItemConfig>> _mineItemConfigs;
  Ref<Tidewell::AttachmentContainer> _attachmentContainer;

  STORED(MineTileConfig, BaseConfig, _alwaysVisible, _empty, _opened, _hp, _mineItemConfigs, _attachmentContainer);
};

// What one cell holds: its rock and, maybe, an item.
struct MineCellConfigs {
  Ref<MineTileConfig> Tile;
  Ref<MineItemConfig> Item;
};

// The rows from `Depth` down to the next band.
class IMineDepthConfig : public virtual Object {
public:
  virtual int Depth() const = 0;
  virtual MineCellConfigs GetConfigs(int columnIndex, Random& random) const = 0;
};

class BaseMineDepthConfig : public virtual Object, public IMineDepthConfig {
public:
  int Depth() const override { return _depth; }

private:
  int _depth = 0;

  STORED(BaseMineDepthConfig, Object, _depth);
};

// Rows drawn by weight: one draw for the rock, and one for the item when the rock carries any.
class RandomMineDepthConfig final : public BaseMineDepthConfig {
public:
  struct TileElement {
    Ref<Tidewell::MineTileConfig> MineTileConfig() const { return _mineTileConfig; }
    float Rate() const { return _rate; }

    Ref<Tidewell::MineTileConfig> _mineTileConfig;
    float _rate = 1;

    STORED_RECORD(_mineTileConfig, _rate);
  };
  // An element without an item config is the draw of no item.
  struct ItemElement {
    Ref<Tidewell::MineItemConfig> MineItemConfig() const { return _mineItemConfig; }
    float Rate() const { return _rate; }

    Ref<Tidewell::MineItemConfig> _mineItemConfig;
    float _rate = 1;

    STORED_RECORD(_mineItemConfig, _rate);
  };

  MineCellConfigs GetConfigs(int columnIndex, Random& random) const override;

  std::vector<std::pair<Ref<MineTileConfig>, float>> GetMineTileConfigs() const;
  std::vector<std::pair<Ref<MineItemConfig>, float>> GetMineItemConfigs(const Ref<MineTileConfig>& tile) const;

  const std::vector<ItemElement>& ItemElements() const { return _itemElements; }
  const std::vector<TileElement>& TileElements() const { return _tileElements; }

  std::vector<std::string> Validate() const;

private:
  std::vector<TileElement> _tileElements;
  std::vector<ItemElement> _itemElements;

  STORED(RandomMineDepthConfig, BaseMineDepthConfig, _tileElements, _itemElements);
};

// The same row, column by column, all through the band.
class PredefinedMineDepthConfig final : public BaseMineDepthConfig {
public:
  struct Element {
    MineCellConfigs Pack() const { return {_mineTileConfig, _mineItemConfig}; }

    Ref<MineTileConfig> _mineTileConfig;
    Ref<MineItemConfig> _mineItemConfig;

    STORED_RECORD(_mineTileConfig, _mineItemConfig);
  };

  MineCellConfigs GetConfigs(int columnIndex, Random& random) const override;

  const std::vector<Element>& Elements() const { return _elements; }

  std::vector<std::string> Validate() const;

private:
  std::vector<Element> _elements;

  STORED(PredefinedMineDepthConfig, BaseMineDepthConfig, _elements);
};

class IMineConfig : public virtual IConfig {
public:
  // The deepest band that starts at or above `depth`; null above the first.
  virtual Ref<IMineDepthConfig> GetMineDepthConfig(int depth) const = 0;
  virtual const std::vector<Ref<BaseMineDepthConfig>>& MineDepthConfigs() const = 0;
};

class MineConfig final : public BaseConfig, public IMineConfig {
public:
  const std::string& Uid() const override { return BaseConfig::Uid(); }
  const std::vector<Ref<ITrait>>& Traits() const override { return BaseConfig::Traits(); }

  Ref<IMineDepthConfig> GetMineDepthConfig(int depth) const override;
  const std::vector<Ref<BaseMineDepthConfig>>& MineDepthConfigs() const override { return _mineDepthConfigs; }

  std::vector<std::string> Validate() const;

private:
  std::vector<Ref<BaseMineDepthConfig>> _mineDepthConfigs;

  STORED(MineConfig, BaseConfig, _mineDepthConfigs);
};

}  // namespace Tidewell
