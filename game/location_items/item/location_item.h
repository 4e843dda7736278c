#pragma once

#include <vector>

#include "base/async/task.h"
#include "game/core/configs/base_config.h"
#include "game/location/objects/location_object.h"
#include "game/location_items/configs/location_item_logic_flags.h"

namespace Tidewell {

class BaseLocationItemConfig;
class Contract;
class IDecoratorConfig;
class IItemConsumableAttachment;
class ILocationItemModel;
class ILocationTile;
class IState;
class LocationItemFsm;

// What one state of an item hands on to the next.
struct LocationItemContext {
  int SortingOrder = 0;
};

// A thing on the map: its stored record, its config, and the one state that it is in.
class ILocationItem : public virtual IDimensionalLocationObject {
public:
  // Under this key, the actions of an item's states find it in their shared data.
  static constexpr char SharedDataKey[] = "ILocationItem";

  virtual const std::string& LocationItemKind() const = 0;
  virtual const Ref<BaseLocationItemConfig>& Config() const = 0;
  virtual const Ref<ILocationItemModel>& Model() const = 0;
  virtual LocationItemLogicFlags LogicFlags() const = 0;

  // The outermost decorator, when the state has any. RawState looks through them.
  virtual Ref<IState> ActiveState() const = 0;
  Ref<IState> RawState() const;

  // It outlives the states: each new view starts with it.
  virtual float VisibleAlpha() const = 0;
  virtual void SetVisibleAlpha(float alpha) = 0;

  // The tiles that it lies on; the tiles module keeps the list.
  virtual std::vector<Weak<ILocationTile>>& Tiles() = 0;

  virtual bool HasContext() const = 0;
  virtual LocationItemContext& GetOrCreateContext() = 0;

  // The start of an item, in this order; its view is initialised before Enter.
  virtual void PrepareDecorators() = 0;
  virtual Task<> Prepare() = 0;
  virtual Task<> Enter() = 0;
  virtual void Dispose() = 0;

  virtual bool ContainsState(const std::string& stateId) const = 0;

  // Saves nothing: UpdateLocationItemStateCommand does, and then asks for this. A failure is only logged.
  virtual Task<> SwitchState(std::string newStateId) = 0;
  virtual Task<> DecorateState(Ref<IDecoratorConfig> decoratorConfig) = 0;

  virtual void UpdatePosition(Vector2Int axialPosition) = 0;
  virtual void UpdateContract(const Ref<Contract>& contract, bool isNew) = 0;

  // What its state and its config can give the player.
  virtual std::vector<Ref<IItemConsumableAttachment>> GetRequiredAttachments() const = 0;

  template <class T>
  Ref<T> TryGetTrait() const {
    return Traits().TryGetTrait<T>();
  }

private:
  const IConfig& Traits() const;
};

class LocationItem : public virtual ILocationItem {
public:
  // The default decorator goes around every state; a visited player's items have one.
  LocationItem(Ref<BaseLocationItemConfig> config, Ref<ILocationItemModel> model,
               Ref<IDecoratorConfig> defaultDecorator = nullptr);

  const std::string& Uid() const override;
  uint32_t ItemId() const override;
  Vector2Int Dimensions() const override;

  const std::string& LocationItemKind() const override;
  const Ref<BaseLocationItemConfig>& Config() const override { return _config; }
  const Ref<ILocationItemModel>& Model() const override { return _itemModel; }
  LocationItemLogicFlags LogicFlags() const override;
  Ref<IState> ActiveState() const override;

  float VisibleAlpha() const override { return _visibleAlpha; }
  void SetVisibleAlpha(float alpha) override;
  std::vector<Weak<ILocationTile>>& Tiles() override { return _tiles; }

  bool HasContext() const override { return _context.has_value(); }
  LocationItemContext& GetOrCreateContext() override { return _context ? *_context : _context.emplace(); }

  void PrepareDecorators() override;
  Task<> Prepare() override;
  Task<> Enter() override;
  void Dispose() override;

  bool ContainsState(const std::string& stateId) const override;
  Task<> SwitchState(std::string newStateId) override;
  Task<> DecorateState(Ref<IDecoratorConfig> decoratorConfig) override;
  void UpdatePosition(Vector2Int axialPosition) override;
  void UpdateContract(const Ref<Contract>& contract, bool isNew) override;
  std::vector<Ref<IItemConsumableAttachment>> GetRequiredAttachments() const override;

private:
  void OnConstructed() override;

  Ref<BaseLocationItemConfig> _config;
  Ref<ILocationItemModel> _itemModel;
  Ref<IDecoratorConfig> _defaultDecorator;
  Ref<LocationItemFsm> _fsm;
  std::optional<LocationItemContext> _context;
  float _visibleAlpha = 1;
  std::vector<Weak<ILocationTile>> _tiles;
};

class IDummyLocationItem : public virtual ILocationItem {
public:
  virtual void SetDimension(Vector2Int dimensions) = 0;
};

// Keeps the cells of an item whose config or stored state cannot be used.
class DummyLocationItem final : public LocationItem, public IDummyLocationItem {
public:
  using LocationItem::LocationItem;

  Vector2Int Dimensions() const override { return _dimensions; }
  void SetDimension(Vector2Int dimensions) override { _dimensions = dimensions; }

private:
  Vector2Int _dimensions{-1, -1};
};

}  // namespace Tidewell
