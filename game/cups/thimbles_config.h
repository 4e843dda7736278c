/*
 * Holds the tunable data of the cups game. The desk and its popup read it through the
 * IThimblesConfig interface, while ThimblesConfig owns the values. The tries limit sets both the
 * price ceiling and the end of the game, and the jackpot limits feed the chance that the desk
 * rolls when a cup is opened. The stacks are handed out for writing, because their weight lists
 * are working space for a fill.
 */
#pragma once

#include <utility>
#include <vector>

#include "game/core/configs/base_config.h"
#include "game/economy/consumables/configs/item_config.h"

namespace Tidewell {

class ItemConsumableConfig;

// What lies under one cup at the boat's very first visit.
class ThimblesPreset {
public:
  const Ref<ItemConsumableConfig>& GetItemConsumableConfig() const { return _consumableConfig; }
  int Index() const { return _index; }
  int Priority() const { return _priority; }

private:
  Ref<ItemConsumableConfig> _consumableConfig;
  int _index = 0;  // Only orders the presets for their authors.
  int _priority = 0;

  STORED_RECORD(_consumableConfig, _index, _priority);
};

// A weighted group of goods that the cups are filled from: the primary kinds once the player has reached the level,
// the secondary ones before.
class ThimblesStack {
public:
  using Weights = std::vector<std::pair<Ref<ItemConsumableConfig>, float>>;

  ItemConsumableKind PrimaryItemConsumableKind() const { return _primaryItemConsumableKind; }
  float Rate() const { return _rate; }
  float RequiredLevel() const { return static_cast<float>(_requiredLevel); }
  ItemConsumableKind SecondaryItemConsumableKind() const { return _secondaryItemConsumableKind; }

  // Filled by the generator for one fill, and emptied after it.
  Weights& ItemConsumableConfigs() { return _itemConsumableConfigs; }

private:
  // Left out of the stored record below: it holds working data for one fill, not authored values.
  Weights _itemConsumableConfigs;
  ItemConsumableKind _primaryItemConsumableKind;
  float _rate = 1;
  int _requiredLevel = 0;
  ItemConsumableKind _secondaryItemConsumableKind;

  STORED_RECORD(_primaryItemConsumableKind, _rate, _requiredLevel, _secondaryItemConsumableKind);
};

// The cups game of the daily gift boat.
class IThimblesConfig : public virtual IConfig {
public:
  virtual int ItemsQuantity() const = 0;
  virtual float FakeDiamondProbability() const = 0;
  virtual int DiamondMax() const = 0;
  virtual int DiamondLength() const = 0;
  virtual int JackpotMax() const = 0;
  virtual int JackpotLength() const = 0;
  virtual const std::vector<ThimblesPreset>& ThimblesPresets() const = 0;
  // Not const, unlike the other getters, since a caller writes into the stacks' weight lists. The
  // reference leads to the config's own vector, so whatever one caller leaves there is seen by the
  // next.
  virtual std::vector<ThimblesStack>& ThimblesStacks() = 0;
  virtual const Ref<ItemConsumableConfig>& JackpotItemConsumableConfig() const = 0;
  virtual int TriesMax() const = 0;
  virtual const AssetReference& MoveCupClip() const = 0;
  virtual const AssetReference& OpenCupClip() const = 0;
  virtual const AssetReference& JackpotClip() const = 0;
};

class ThimblesConfig final : public BaseConfig, public IThimblesConfig {
public:
  // Uid and Traits reach this class along both bases, so these overrides settle on BaseConfig's
  // versions for callers that hold only the interface.
  const std::string& Uid() const override { return BaseConfig::Uid(); }
  const std::vector<Ref<ITrait>>& Traits() const override { return BaseConfig::Traits(); }

  int ItemsQuantity() const override { return _itemsQuantity; }
  float FakeDiamondProbability() const override { return _fakeDiamondProbability; }
  int DiamondMax() const override { return _diamondMax; }
  int DiamondLength() const override { return _diamondLength; }
  int JackpotMax() const override { return _jackpotMax; }
  int JackpotLength() const override { return _jackpotLength; }
  const std::vector<ThimblesPreset>& ThimblesPresets() const override { return _thimblesPresets; }
  std::vector<ThimblesStack>& ThimblesStacks() override { return _thimblesStacks; }
  const Ref<ItemConsumableConfig>& JackpotItemConsumableConfig() const override { return _jackpotItemConsumableConfig; }
  int TriesMax() const override { return _triesMax; }
  const AssetReference& MoveCupClip() const override { return _moveCupClip; }
  const AssetReference& OpenCupClip() const override { return _openCupClip; }
  const AssetReference& JackpotClip() const override { return _jackpotClip; }

  std::vector<std::string> Validate() const;

private:
  int _itemsQuantity = 9;  // As many as the desk has cups.
  float _fakeDiamondProbability = 0.25f;
  int _diamondMax = 1;      // Real diamonds in each window of
  int _diamondLength = 10;  // this many visits.
  // The desk's jackpot chance is the wins left over the tries left: with 1 and 13, no win yet and
  // 3 tries used, it is 1 / 10.
  int _jackpotMax = 1;
  int _jackpotLength = 13;
  std::vector<ThimblesPreset> _thimblesPresets;
  std::vector<ThimblesStack> _thimblesStacks;
  // May be null: the desk then skips its jackpot roll.
  Ref<ItemConsumableConfig> _jackpotItemConsumableConfig;
  // With 4 and no free shuffles, the games cost 0, 1, 2 and 3 in turn, and the fourth opened cup
  // ends the play.
  int _triesMax = 4;
  AssetReference _moveCupClip;
  AssetReference _openCupClip;
  AssetReference _jackpotClip;

  STORED(ThimblesConfig, BaseConfig, _itemsQuantity, _fakeDiamondProbability, _diamondMax, _diamondLength, _jackpotMax,
         _jackpotLength, _thimblesPresets, _thimblesStacks, _jackpotItemConsumableConfig, _triesMax, _moveCupClip,
         _openCupClip, _jackpotClip);
};

}  // namespace Tidewell
