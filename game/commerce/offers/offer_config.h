#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"
#include "game/core/configs/base_config.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

class ICondition;
class IOffer;
class IReflex;
class IReflexConfig;
class Sprite;

// Where an offer stands among the others: at most one started offer runs in each layer.
enum class SlotLayerType { Slot1 = 1, Slot2 = 2, Slot3 = 3, PiggyBank = 10, LeftSide = 20 };
ENUM_NAMES(SlotLayerType, Slot1, Slot2, Slot3, PiggyBank, LeftSide);

// How one kind of offer looks and behaves on this client; the server says only what it sells and for how long.
class IOfferConfig : public virtual IConfig {
public:
  virtual const std::vector<Ref<IReflex>>& Reflexes() const = 0;
  virtual const AssetReference& ScreenItem() const = 0;
  virtual const AssetReference& PopupReference() const = 0;
  virtual const AssetReference& OverrideLastChanceWarningReference() const = 0;
  virtual const std::string& RewardBoxAnimationName() const = 0;
  virtual const std::string& DiscountLocalizationKey() const = 0;
  virtual bool IconWithLeftPosition() const = 0;
  virtual bool ForceHideIcon() const = 0;
  virtual const Ref<Sprite>& LeftIconSprite() const = 0;
  virtual const std::vector<Ref<ICondition>>& ShowIconConditions() const = 0;
  // Every condition passes, checked one after another.
  virtual Task<bool> ShowIconByConditions() = 0;
  virtual int Priority() const = 0;
  virtual SlotLayerType SlotLayer() const = 0;
  virtual bool CanUseBusySlot() const = 0;
};

}  // namespace Tidewell
