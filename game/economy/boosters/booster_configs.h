#pragma once

#include "game/economy/boosters/booster_effect.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

class IBoosterConfig : public virtual IItemConfig {
public:
  // What it changes, such as "max_energy".
  virtual const std::string& Kind() const = 0;
  virtual const std::string& TitleKey() const = 0;
  virtual const std::string& DescriptionKey() const = 0;
};

// A booster that runs for a time. At most one of a kind does.
class ITemporaryBoosterConfig : public IBoosterConfig {
public:
  virtual TimeSpan Duration() const = 0;
  virtual float Strength() const = 0;
  virtual BoosterStrengthCompareLogic StrengthCompareLogic() const = 0;

  // A strength as the player reads it: "+25%", "x2".
  virtual std::string GetLabel(float strength) const = 0;
  std::string Label() const { return GetLabel(Strength()); }
};

// A booster that is held in a count, and spent at once.
class IConsumableBoosterConfig : public IBoosterConfig {};

enum class BoosterLabelType {
  AddPercents,
  SubstractPercentsRoundTen,
  AddAmount,
  MultiplierReverse,
  None,
  ReversePercents
};
ENUM_NAMES(BoosterLabelType, AddPercents, SubstractPercentsRoundTen, AddAmount, MultiplierReverse, None,
           ReversePercents);

std::string BoosterLabel(BoosterLabelType type, float strength);

class TemporaryBoosterConfig final : public BaseConfig, public ITemporaryBoosterConfig {
public:
  const std::string& Kind() const override { return _kind; }
  const std::string& TitleKey() const override { return _titleKey; }
  const std::string& DescriptionKey() const override { return _descriptionKey; }
  const Ref<Sprite>& Icon() const override { return _icon; }
  StorageKind GetStorageKind() const override { return {}; }
  ItemConsumableKind GetItemConsumableKind() const override { return {}; }

  TimeSpan Duration() const override { return _duration; }
  float Strength() const override { return _strength; }
  BoosterStrengthCompareLogic StrengthCompareLogic() const override { return _strengthCompareLogic; }
  std::string GetLabel(float strength) const override { return BoosterLabel(_labelType, strength); }

  std::vector<std::string> Validate() const;

private:
  TextKey _titleKey;
  TextKey _descriptionKey;
  Seconds _duration{};
  float _strength = 0;
  std::string _kind;
  Ref<Sprite> _icon;
  BoosterLabelType _labelType = BoosterLabelType::None;
  BoosterStrengthCompareLogic _strengthCompareLogic = BoosterStrengthCompareLogic::GreaterIsBetter;

  STORED(TemporaryBoosterConfig, BaseConfig, _titleKey, _descriptionKey, _duration, _strength, _kind, _icon, _labelType,
         _strengthCompareLogic);
};

class ConsumableBoosterConfig final : public ItemConsumableConfig, public IConsumableBoosterConfig {
public:
  const std::string& Kind() const override { return _kind; }
  const std::string& TitleKey() const override { return _titleKey; }
  const std::string& DescriptionKey() const override { return _descriptionKey; }
  StorageKind GetStorageKind() const override { return {}; }

  std::vector<std::string> Validate() const;

private:
  TextKey _titleKey;
  TextKey _descriptionKey;
  std::string _kind;

  STORED(ConsumableBoosterConfig, ItemConsumableConfig, _titleKey, _descriptionKey, _kind);
};

// On an item's config: the booster that can pay for its speed-up.
class IConsumableBoosterTrait : public ITrait {
public:
  virtual const std::string& Uid() const = 0;
};

class ConsumableBoosterTrait final : public IConsumableBoosterTrait {
public:
  const std::string& Uid() const override { return _uid; }

  std::vector<std::string> Validate() const;

private:
  std::string _uid;

  STORED(ConsumableBoosterTrait, Object, _uid);
};

// On an item's config: the kind of temporary booster that affects it.
class ITemporaryBoosterTrait : public ITrait {
public:
  virtual const std::string& Kind() const = 0;
};

// The same, for an item that looks different while that booster runs.
class ITemporarySkinBoosterTrait : public ITemporaryBoosterTrait {
public:
  virtual const std::string& BoostedSkinName() const = 0;
  virtual const std::string& DefaultSkinName() const = 0;
};

}  // namespace Tidewell
