#pragma once

#include <string>
#include <vector>

#include "base/async/task_source.h"
#include "base/math/vector.h"

namespace Tidewell {

class BaseLocationItemConfig;
class Context;
class ILocationGrid;
class ItemConsumableConfig;
class SceneObject;

// One placing of a new item. Others follow it through the Placing messages.
class IPlaceLocationItemController : public virtual Object {
public:
  using OnCompleteCallback = std::function<void(bool isPlaced)>;

  virtual Vector2Int AxialPosition() const = 0;
  virtual const Ref<BaseLocationItemConfig>& LocationItemConfig() const = 0;
  virtual Vector3 WorldPosition() const = 0;
  virtual const Ref<SceneObject>& Preview() const = 0;
  virtual Vector2Int Dimensions() const = 0;
  virtual Ref<Context> GetContext() const = 0;

  virtual Task<bool> StartDrag(OnCompleteCallback onComplete = nullptr,
                               Ref<ItemConsumableConfig> itemConsumableConfig = nullptr,
                               std::string analyticReason = {}) = 0;

  // Ends the placing, unless something of it must still run.
  virtual void TryDispose() = 0;
};

// What both kinds of placing keep: the item, where its preview is, and the parts of the interface that make way.
class BasePlaceController : public IPlaceLocationItemController {
public:
  Vector2Int AxialPosition() const final;
  const Ref<BaseLocationItemConfig>& LocationItemConfig() const final { return _locationItemConfig; }
  Vector3 WorldPosition() const final { return _worldPosition; }
  void SetWorldPosition(Vector3 position) { _worldPosition = position; }
  const Ref<SceneObject>& Preview() const final { return _preview; }
  Vector2Int Dimensions() const final;
  Ref<Context> GetContext() const final;
  const Ref<ILocationGrid>& LocationGrid() const { return _locationGrid; }

protected:
  // Throws for a config that is no shop product.
  BasePlaceController(Ref<BaseLocationItemConfig> config, std::vector<std::string> uiMarks);

  // So that the item appears at once when it is placed.
  Task<> PreloadView() const;

  void SetMarkedPartsVisible(bool isVisible);
  void BeginAt(Vector3 delta, Vector3 position);
  void UpdateTo(Vector3 delta, Vector3 position);

  Subscriptions _compositeDisposable;
  TaskSource<bool> _completionTask;

private:
  Ref<BaseLocationItemConfig> _locationItemConfig;
  Ref<SceneObject> _preview;
  Ref<ILocationGrid> _locationGrid;
  std::vector<std::string> _uiMarks;
  Vector3 _worldPosition;
  bool _areMarkedPartsVisible = true;
};

}  // namespace Tidewell
