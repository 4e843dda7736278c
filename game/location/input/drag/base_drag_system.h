#pragma once

#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "game/location/input/drag/i_drag_system.h"

namespace Tidewell {

class DragSelection;
class ILocationGrid;
class IPlaceLocationItemController;

// Shows a placing controller's item on a DragSelection. The subclasses differ in where it may stand.
class BaseDragSystem : public Component, public IDragSystem {
public:
  Ref<SceneObject> GameObject() const final { return Owner(); }
  Task<> Initialize() final;
  void Release() override;

protected:
  // An override calls this too.
  virtual void Subscribe();

  virtual bool IsValidWorldPosition(Vector3 worldPosition, Vector2Int dimensions) const = 0;
  virtual bool EndsWithEffect(bool isPlaced) const = 0;

  void ShowSelection(const Ref<SceneObject>& preview, Vector3 position, Vector2Int dimensions) const;
  void MoveSelection(Vector3 position, Vector2Int dimensions) const;
  void HideSelection() const;
  void PlayDropEffect(Vector2Int cell, Vector2Int dimensions) const;

  Ref<DragSelection> _dragSelection;
  Ref<ILocationGrid> _locationGrid;
  Ref<IPlaceLocationItemController> _placeLocationItemController;  // Null between placings.
  Subscriptions _compositeDisposable;

private:
  Task<> LoadDropEffect();
  void OnPlacingMoved(Vector3 position, bool shows = false) const;
  void OnPlacingEnd(bool isPlaced);

  AssetReference _dropEffectReference;
  Ref<SceneObject> _dropEffect;

  STORED(BaseDragSystem, Component, _dragSelection, _dropEffectReference);
};

// For a tiled location, whose tiles say where an item may stand.
class LocationDragSystem final : public BaseDragSystem {
  bool IsValidWorldPosition(Vector3 worldPosition, Vector2Int) const override;
  bool EndsWithEffect(bool isPlaced) const override { return isPlaced; }

  STORED(LocationDragSystem, BaseDragSystem);
};

}  // namespace Tidewell
