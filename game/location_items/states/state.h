#pragma once

#include "base/async/task.h"
#include "base/math/vector.h"
#include "base/stored/asset_reference.h"
#include "game/location_items/configs/location_item_logic_flags.h"

namespace Tidewell {

class BaseStateConfig;
class Contract;
class ILocationItem;
class IView;

// All that the player sees of an item and can do with it, for as long as the item is in this state. It is prepared
// once, and may then be entered and left several times by its decorators.
class IState : public virtual Object {
public:
  virtual Ref<ILocationItem> Parent() const = 0;
  virtual Ref<BaseStateConfig> GetBaseConfig() const = 0;
  virtual LocationItemLogicFlags GetLocationItemLogicFlags() const = 0;
  virtual const std::string& StateId() const = 0;

  // Null until it has been prepared.
  virtual Ref<IView> View() const = 0;
  virtual float VisibleAlpha() const = 0;
  virtual void SetVisibleAlpha(float alpha) = 0;

  virtual Task<> Prepare() = 0;
  virtual Task<> Enter() = 0;
  virtual void Exit() = 0;
  virtual void Dispose() = 0;

  virtual void UpdatePosition(Vector2Int axialPosition) = 0;
  virtual void UpdateContract(const Ref<Contract>& contract, bool isNew) = 0;

  // Shows an effect over the view.
  virtual void UpdateView(const AssetReference& effect, Vector3 offset) = 0;
};

}  // namespace Tidewell
