#pragma once

#include <string>
#include <vector>

#include "base/object/enum.h"
#include "engine/render/sprite.h"
#include "game/core/configs/base_config.h"
#include "game/events/decoration/decoration_location_logic.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location_items/configs/base_location_item_config.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ItemConsumableConfig;
class Sprite;

// The beach bar's location config: a location config with nothing of its own.
class IDecorationLocationConfig : public virtual ILocationConfig {};

class DecorationLocationConfig final : public LocationConfig, public IDecorationLocationConfig {
  STORED(DecorationLocationConfig, LocationConfig);
};

// One group of decorations that are restored together.
class DecorationEventStage {
public:
  const std::vector<Ref<BaseLocationItemConfig>>& ItemsInStage() const { return _itemsInStage; }

private:
  std::vector<Ref<BaseLocationItemConfig>> _itemsInStage;

  STORED_RECORD(_itemsInStage);
};

// The stages of a decoration location, in the order the player goes through them.
class DecorationProgressConfig final : public BaseConfig {
public:
  const std::vector<DecorationEventStage>& DecorationStages() const { return _decorationStages; }

private:
  std::vector<DecorationEventStage> _decorationStages;

  STORED(DecorationProgressConfig, BaseConfig, _decorationStages);
};

// What the settings' decoration tab shows of a decoration location.
class IDecorationLocationDescriptionConfig : public virtual IEventLocationDescriptionConfig {
public:
  virtual const Ref<Sprite>& LocationPreviewSprite() const = 0;
  virtual const Ref<Sprite>& LocationPreviewCharacterSprite() const = 0;
  const std::string& LocationTitleLocalizationKey() const { return NameLocalizationKey(); }
};

class DecorationEventLocationDescriptionConfig final : public EventLocationDescriptionConfig,
                                                       public IDecorationLocationDescriptionConfig {
public:
  const Ref<Sprite>& LocationPreviewSprite() const override { return _locationPreviewSprite; }
  const Ref<Sprite>& LocationPreviewCharacterSprite() const override { return _locationPreviewCharacterSprite; }

private:
  Ref<Sprite> _locationPreviewSprite;
  Ref<Sprite> _locationPreviewCharacterSprite;

  STORED(DecorationEventLocationDescriptionConfig, EventLocationDescriptionConfig, _locationPreviewSprite,
         _locationPreviewCharacterSprite);
};

enum class DecorationEventPhaseStatus : int32_t { Completed = 0, InProgress = 1, Locked = 2 };
ENUM_NAMES(DecorationEventPhaseStatus, Completed, InProgress, Locked);

// One entry of a phase's reward box.
class PhaseReward {
public:
  const Ref<ItemConsumableConfig>& ConsumableConfig() const { return _config; }
  int Count() const { return _count; }

private:
  Ref<ItemConsumableConfig> _config;
  int _count = 0;

  STORED_RECORD(_config, _count);
};

// A stretch of the key count with its reward box; both thresholds are absolute counts.
class DecorationEventPhase {
public:
  const std::string& BoxTitleLocalizationKey() const { return _boxTitleLocalizationKey; }
  const std::string& BoxAnimationName() const { return _boxAnimationName; }
  const Ref<Sprite>& GiftIcon() const { return _giftIcon; }
  int StartPhaseTokens() const { return _startPhaseTokens; }
  int NeedTokensForComplete() const { return _needTokensForComplete; }
  const std::vector<PhaseReward>& Rewards() const { return _rewards; }

  // Below the start Locked, below the goal InProgress, else Completed.
  DecorationEventPhaseStatus StatusFor(int count) const;

private:
  std::string _boxTitleLocalizationKey;
  std::string _boxAnimationName;
  Ref<Sprite> _giftIcon;
  int _startPhaseTokens = 0;
  int _needTokensForComplete = 0;
  std::vector<PhaseReward> _rewards;

  STORED_RECORD(_boxTitleLocalizationKey, _boxAnimationName, _giftIcon, _startPhaseTokens, _needTokensForComplete,
                _rewards);
};

// Cuts the count of one consumable into phases, each with a reward box.
class DecorationEventPhasesConfig final : public BaseConfig {
public:
  const Ref<ItemConsumableConfig>& KeyConsumableConfig() const { return _keyConsumableConfig; }
  const std::vector<DecorationEventPhase>& PhaseList() const { return _phases; }
  // Every phase with its status, all judged by one reading of the player's count, taken now.
  std::vector<DecorationPhaseStatus> Phases() const;
  std::vector<DecorationPhaseStatus> PhasesFor(int count) const;

private:
  Ref<ItemConsumableConfig> _keyConsumableConfig;
  std::vector<DecorationEventPhase> _phases;

  STORED(DecorationEventPhasesConfig, BaseConfig, _keyConsumableConfig, _phases);
};

// The first phase in progress, else the last; null for none.
const DecorationEventPhase* CurrentRewardPhaseOf(const std::vector<DecorationPhaseStatus>& phases);

// The look and the price of one decoration of the bar.
class DecorationEventItemConfig final : public BaseConfig {
public:
  struct SerializableStateSpriteContainer {
    std::string StateId;
    Ref<Sprite> Sprite;

    STORED_RECORD(StateId, Sprite);
  };

  const Ref<Tidewell::Sprite>& RecoveryBubbleIcon() const { return _recoveryBubbleIcon; }
  const Ref<Tidewell::Sprite>& DefaultStateSprite() const { return _defaultStateSprite; }
  int Price() const { return _price; }
  const Ref<ItemConsumableConfig>& CurrencyConfig() const { return _itemConsumableConfig; }
  // Null when no entry has the id.
  Ref<Tidewell::Sprite> GetIconByStateId(const std::string& stateId) const;
  Ref<Tidewell::Sprite> GetStateSpriteByStateId(const std::string& stateId) const;

private:
  std::vector<SerializableStateSpriteContainer> _stateSpritesData;
  std::vector<SerializableStateSpriteContainer> _iconSpritesData;
  Ref<Tidewell::Sprite> _recoveryBubbleIcon;
  Ref<Tidewell::Sprite> _defaultStateSprite;
  int _price = 0;
  Ref<ItemConsumableConfig> _itemConsumableConfig;

  STORED(DecorationEventItemConfig, BaseConfig, _stateSpritesData, _iconSpritesData, _recoveryBubbleIcon,
         _defaultStateSprite, _price, _itemConsumableConfig);
};

// Style state ids count from 1, style indexes from 0.
namespace DecorationEventUtility {
inline constexpr char STATE_ID_PREFIX[] = "state_";
inline constexpr char STATE_ID_KEY[] = "StateId";
std::string GetStateIdByIndex(int index);
}  // namespace DecorationEventUtility

}  // namespace Tidewell
