#pragma once

#include <map>

#include "base/time/time_span.h"
#include "game/economy/animals/yard_animal.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

// The animals of a yard, each on a cell of a small grid.
class YardView final : public ClickableView {
public:
  int AnimalsCount() const { return static_cast<int>(_animals.size()); }
  void AddAnimal(int contractUid, AnimalState state, const std::string& skinName);
  void SetAnimalState(int contractUid, AnimalState state, const std::string& skinName);
  void SetAnimalSkin(const std::string& skinName);
  void ShowAnimals();

  // Null for a contract whose animal found no place.
  Ref<SceneObject> GetAnimalObject(int contractUid) const;

  std::optional<YardCell> FindNeighborhoodFreeCell(YardCell cell) const;

  // In the view's own space, so that the animals move along with their yard.
  Vector3 GetCellPos(YardCell cell) const;

  float WalkSpeed = 1;  // Seconds for one step.
  Tidewell::AnimalAnimations AnimalAnimations;

private:
  void OnInitialize() override;
  void OnRelease() override;
  void OnDestroy() override;
  Ref<SceneObject> CellObject(YardCell cell) const;
  bool IsCellFree(YardCell cell) const;
  std::optional<YardCell> FindFreeCell() const;

  Ref<SceneObject> _animal;
  int _cellsColSize = 0;
  int _cellsRowsSize = 0;
  std::vector<Ref<SceneObject>> _cellTransforms;  // Row by row; null where no animal may stand.
  std::map<int, Ref<YardAnimal>> _animals;
  Subscription _dragEnd;  // The yard's own item let go.

  STORED(YardView, ClickableView, _animal, WalkSpeed, _cellsColSize, _cellsRowsSize, _cellTransforms, AnimalAnimations);
};

// An effect that removes itself after a while.
class YardOpenFx final : public Component {
public:
  Seconds Duration{5};

private:
  void OnStart() override { Expire().Forget(); }
  Task<> Expire();

  STORED(YardOpenFx, Component, Duration);
};

}  // namespace Tidewell
