#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/math/vector.h"
#include "game/narrative/nodes/quest_task.h"
#include "game/narrative/quests/quest_description_icon_provider.h"

namespace Tidewell {

class BaseConfig;
class IAction;
class ILocationItem;
class Image;
enum class OrderState;

// A condition that is shown as a task of a quest: its icon, text and counter, and where the lens looks for it.
// What every condition answers already comes from IQuestTask.
class IQuestDescription : public virtual IQuestTask {
public:
  // An IQuestDescriptionIconProvider: an item's, a good's, or a task icon config.
  virtual Ref<BaseConfig> IconConfig() const = 0;
  virtual std::string DescriptionLocalizationKey() const = 0;
  // The items that the lens and the shop pointer look for.
  virtual std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const = 0;
  // The state that they must be in; empty for any.
  virtual std::string IndicatingLocationItemsState() const { return {}; }
  virtual std::string CountText() const { return {}; }
  // Only visible tasks are listed in the quest's details, and announced when done.
  virtual bool IsVisible() const { return true; }
  virtual bool LensIconEnabled() const { return true; }
  virtual bool ShowCounter() const { return true; }
};

// Run when the lens finds no item; they also make the task findable.
class IActionQuestDescription : public virtual IQuestDescription {
public:
  virtual std::vector<Ref<IAction>> IndicationActions() const = 0;
};

// A task of an event's compendium.
class ICompendiumQuestDescription : public virtual IQuestDescription {
public:
  virtual int CompendiumPoints() const = 0;
  // The latch, without a check.
  virtual Task<bool> CheckImmediate() = 0;
  virtual bool CompletedOnLastMap() const = 0;
  virtual void SetCompletedOnLastMap(bool completed) = 0;
  virtual bool CanFindOnMap() const = 0;
  virtual void SetCanFindOnMap(bool canFind) = 0;
};

// Points of the grid that the lens shows when it finds no item; tile coordinates come first.
class ICoordinatesQuestDescription : public virtual IQuestDescription {
public:
  virtual std::vector<Vector2Int> LensTileCoordinates() const = 0;
  virtual std::vector<Vector2Int> LensCoordinates() const = 0;
};

// Run when the lens can show nothing at all.
class ILensNotFoundQuestDescription : public virtual IQuestDescription {
public:
  virtual Ref<IAction> CantFindLensItemAction() const = 0;
};

// Items to show instead of searching; the first is shown.
class IOverrideLocationItemsQuestDescription : public virtual IQuestDescription {
public:
  virtual std::vector<Ref<ILocationItem>> IndicatingLocationItems() const = 0;
};

// The lens searches among items of kinds, preferring those with a contract.
class IQuestContractDescription : public virtual IQuestDescription {
public:
  virtual std::vector<std::string> IndicatingLocationItemsKinds() const = 0;
  virtual bool ShowLensOnItemsWithContract() const = 0;
  virtual std::string LensContractTypeID() const = 0;
  virtual std::vector<std::string> LensContractStates() const = 0;
};

// The lens takes the nearest item whose current order is in a state.
class IQuestOrderDescription : public virtual IQuestDescription {
public:
  virtual OrderState GetOrderState() const = 0;
  virtual bool SelectByOrderState() const = 0;
};

// A task about buying something in the shop: while fewer than MinCount such items stand, the lens points at the
// shop.
class IShopItemQuestDescription : public virtual IQuestDescription {
public:
  virtual std::string ShopItemUid() const = 0;
  virtual uint32_t MinCount() const = 0;
};

}  // namespace Tidewell
