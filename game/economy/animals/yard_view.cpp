/*
 * Puts the animals of a yard on the cells of a grid and finds them again by the uid of their
 * contract. AddAnimal picks a random free cell, clones the animal object there and records it in
 * _animals, and later changes of state or skin go through that map. No list of taken cells is
 * kept: a cell is taken while an animal in the map names it. YardOpenFx stands apart and destroys
 * its owner once its Duration is over.
 */
#include "game/economy/animals/yard_view.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/random_picks.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/economy/animals/yard_animal_view.h"
#include "game/location/sorting/sortable_component.h"
#include "game/location_items/views/composite_renderer_controller.h"

namespace Tidewell {

REGISTER_STORED(YardView);
REGISTER_STORED(YardOpenFx);

// The item's id is given after the view's first enabling, and before its initialisation.
void YardView::OnInitialize() {
  ClickableView::OnInitialize();
  _dragEnd = Message::Input::Drag::End::SubscribeFor(ItemId(), this, [this](const Message::Input::Drag::End& drag) {
    if (!drag.FakeLocationItem) ShowAnimals();
  });
}

void YardView::OnRelease() {
  // The subscription is dropped before the base class releases, so that no drag end reaches a view
  // already released.
  _dragEnd = {};
  ClickableView::OnRelease();
}

void YardView::OnDestroy() {
  _animals.clear();
  ClickableView::OnDestroy();
}

void YardView::AddAnimal(int contractUid, AnimalState state, const std::string& skinName) {
  const auto cell = FindFreeCell();
  // Without a free cell nothing enters _animals, so later calls with this uid find no entry and
  // change nothing.
  if (!cell) return Log::Error(Format("no place for animal {0}", contractUid));

  const auto object = _animal->Instantiate(Owner());
  object->SetName(Format("animal_{0}", contractUid));
  object->SetActive(true);
  object->SetLocalPosition(GetCellPos(*cell));
  const auto animal = _animals[contractUid] = New<YardAnimal>(Ref(this), object, state, *cell);
  if (const auto& view = animal->AnimalView()) {
    view->SetView(this);
    view->ContractUid = contractUid;
    view->SetAnimationSkin(skinName);
  }
  // The clone hangs under the yard's own object, so whatever has cached that object's renderers
  // must collect them again.
  for (const auto& container : Owner()->GetComponents<IContainerWithCache>()) container->RefreshCache();
  if (const auto sortable = Owner()->GetComponent<SortableComponent>()) sortable->RefreshRenderers();
}

void YardView::SetAnimalState(int contractUid, AnimalState state, const std::string& skinName) {
  const auto found = _animals.find(contractUid);
  if (found == _animals.end()) return;
  found->second->SetState(state);
  if (const auto& view = found->second->AnimalView()) view->SetAnimationSkin(skinName);
}

void YardView::SetAnimalSkin(const std::string& skinName) {
  for (const auto& [uid, animal] : _animals)
    if (animal->AnimalView()) animal->AnimalView()->SetAnimationSkin(skinName);
}

void YardView::ShowAnimals() {
  for (const auto& [uid, animal] : _animals) {
    // Only a producing animal is put back on its cell. The others reappear where they were.
    if (animal->State() == AnimalState::Producing) animal->SnapToCell();
    animal->GameObject()->SetActive(true);
  }
}

Ref<SceneObject> YardView::GetAnimalObject(int contractUid) const {
  const auto found = _animals.find(contractUid);
  return found == _animals.end() ? nullptr : found->second->GameObject();
}

// A cell that the list leaves out, at its end as by a null, is one where no animal may stand.
Ref<SceneObject> YardView::CellObject(YardCell cell) const {
  if (cell.Row < 0 || cell.Row >= _cellsRowsSize || cell.Col < 0 || cell.Col >= _cellsColSize) return nullptr;
  // With 3 columns, row 1 and column 2 give index 5. A list of five entries has no such index, and
  // the cell counts as missing.
  const auto index = static_cast<size_t>(cell.Row * _cellsColSize + cell.Col);
  return index < _cellTransforms.size() ? _cellTransforms[index] : nullptr;
}

// The depth follows the height, so that the nearer of two animals is drawn over the other.
Vector3 YardView::GetCellPos(YardCell cell) const {
  // The cell must have an object. Cells from the two Find methods do, since IsCellFree turns down
  // those without one.
  const Vector2 place = Owner()->InverseTransformPoint(CellObject(cell)->Position()).XY();
  return {place, place.Y / 100};
}

bool YardView::IsCellFree(YardCell cell) const {
  return CellObject(cell) &&
         std::ranges::none_of(_animals, [&](const auto& entry) { return entry.second->Cell() == cell; });
}

std::optional<YardCell> YardView::FindFreeCell() const {
  // The elements are optionals so that a pick from an empty list can come back as no cell, which
  // AddAnimal tests for.
  std::vector<std::optional<YardCell>> free;
  for (int row = 0; row < _cellsRowsSize; ++row)
    for (int col = 0; col < _cellsColSize; ++col)
      if (IsCellFree({row, col})) free.push_back(YardCell{row, col});
  return GetRandomItem(free);
}

std::optional<YardCell> YardView::FindNeighborhoodFreeCell(YardCell cell) const {
  const auto [row, col] = cell;
  std::vector<std::optional<YardCell>> free;
  // Only cells that share an edge are tried, no diagonals. At the border {-1, 0} needs no check
  // here, as CellObject gives null for it.
  for (const YardCell neighbour : {YardCell{row + 1, col}, {row, col + 1}, {row - 1, col}, {row, col - 1}})
    if (IsCellFree(neighbour)) free.push_back(neighbour);
  return GetRandomItem(free);
}

Task<> YardOpenFx::Expire() {
  co_await Delay(Duration, Lifetime());
  Owner()->Destroy();
}

}  // namespace Tidewell
