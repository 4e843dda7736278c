#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/text/format.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/views/clickable_view.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {
namespace {

// Within one cell in both directions, diagonals and the same cell included.
bool IsNear(const ILocationItemModel& a, const ILocationItemModel& b) {
  return std::abs(a.Column() - b.Column()) <= 1 && std::abs(a.Row() - b.Row()) <= 1;
}

}  // namespace

class FenceView;

// The fences of one map by kind and by the cell of their item. It hears the creation, lifting and letting go of items
// once for all of them and tells only the fences of that item's kind around it: a town's start creates each of its
// items in turn, and a subscription of every fence would deliver every item to every fence.
class FenceNeighbourhood final : public virtual Object {
public:
  // The neighbourhood of the provider's map, made by its first fence and gone with its last.
  static Ref<FenceNeighbourhood> Of(const Ref<ILocationItemsProvider>& provider);

  void Join(const Ref<FenceView>& fence, const std::string& uid, Vector2Int cell);
  void Leave(const FenceView& fence, const std::string& uid, Vector2Int cell);

private:
  using Cells = std::unordered_map<Vector2Int, std::vector<Weak<FenceView>>, CellHash>;

  // The fences of the item's kind on the nine cells round it: near is within one cell in both directions.
  std::vector<Ref<FenceView>> Around(const ILocationItemModel& item) const;
  Ref<ILocationItemModel> ModelOf(uint32_t itemId) const;
  void OnCreated(const Message::LocationItem::Created& created);
  void OnLifted(const Message::Input::Drag::Begin& drag);
  void OnLetGo(const Message::Input::Drag::End& drag);

  Weak<ILocationItemsProvider> _provider;
  std::unordered_map<std::string, Cells> _fencesByUid;
  Subscriptions _subscriptions;
};

// A fence that joins its neighbours of the same kind: a section towards (column, row - 1) and one towards
// (column - 1, row). The neighbours on the other sides draw their own sections towards this one. Every fence hears
// every item's move and removal, and its neighbourhood tells it of the creations and lifts next to it, so each handler
// tests kind and distance before it looks at cells.
class FenceView final : public ClickableView {
public:
  void OnCreated(const ILocationItemModel& added) {
    if (!_ownModel || added.Uid() != _ownModel->Uid() || !IsNear(*_ownModel, added)) return;
    if (IsKnown(added.ItemId())) Refresh(*_ownModel);
  }

  // A neighbour picked up off the map counts as gone at once; it joins again when it lands.
  void OnLifted(uint32_t liftedId) {
    const auto own = OwnModel();
    if (!own) return;
    SetupSectionVisibility(own->Uid(), {own->Column(), own->Row() - 1}, _rightSection, liftedId);
    SetupSectionVisibility(own->Uid(), {own->Column() - 1, own->Row()}, _leftSection, liftedId);
  }

  // A lifted neighbour that is let go stands where it stood until its move is confirmed, which announces it again.
  void OnLetGo() {
    if (const auto own = OwnModel()) Refresh(*own);
  }

private:
  void OnInitialize() override {
    ClickableView::OnInitialize();
    _locationItemProvider = Session::Provider::Get<ILocationItemsProvider>();
    _compositeDisposable += Message::LocationItem::Removed::Subscribe(this, &FenceView::OnRemoved);
    _compositeDisposable += Message::LocationItem::Moved::Subscribe(this, &FenceView::OnMoved);
    if (const auto& own = OwnModel()) {
      JoinNeighbourhood(*own);
      Refresh(*own);
    } else {
      Log::Error(Format("{0}: OnMessage no item {1}", "FenceView", ItemId()));
    }
  }

  void OnRelease() override {
    ClickableView::OnRelease();
    LeaveNeighbourhood();
    _locationItemProvider = nullptr;
    _ownModel = nullptr;
    _compositeDisposable.Clear();
  }

  void JoinNeighbourhood(const ILocationItemModel& own) {
    _neighbourhood = FenceNeighbourhood::Of(_locationItemProvider);
    _joinedAt = own.AxialPosition();
    _neighbourhood->Join(Ref<FenceView>(this), own.Uid(), _joinedAt);
  }

  void LeaveNeighbourhood() {
    if (const auto neighbourhood = std::exchange(_neighbourhood, nullptr); neighbourhood && _ownModel)
      neighbourhood->Leave(*this, _ownModel->Uid(), _joinedAt);
  }

  // Kept once found: the record of an item is one object for as long as the item is on the map.
  const Ref<ILocationItemModel>& OwnModel() {
    if (!_ownModel && _locationItemProvider)
      if (const auto own = _locationItemProvider->TryGetLocationItem(ItemId())) _ownModel = own->Model();
    return _ownModel;
  }

  bool IsKnown(uint32_t itemId) const { return _locationItemProvider->TryGetLocationItem(itemId) != nullptr; }

  // The old and the new place of a moved fence may both be next to this one. A fence that moves itself is found
  // at its new place by the creations there.
  void OnMoved(const Message::LocationItem::Moved& moved) {
    const auto& own = OwnModel();
    if (!own || !moved.LocationItem || !moved.LocationItem->Model()) return;
    if (moved.LocationItem->Model()->Uid() != own->Uid() || !IsKnown(moved.LocationItem->Model()->ItemId())) return;
    if (moved.LocationItem->Model()->ItemId() == own->ItemId() && _neighbourhood && own->AxialPosition() != _joinedAt) {
      _neighbourhood->Leave(*this, own->Uid(), _joinedAt);
      JoinNeighbourhood(*own);
    }
    Refresh(*own);
  }

  // Every near item of the list counts, wherever it stands in it.
  void OnRemoved(const Message::LocationItem::Removed& removed) {
    const auto& own = OwnModel();
    if (!own) return;
    for (const auto& entry : removed.Items)
      if (entry.LocationItemModel && IsNear(*own, *entry.LocationItemModel)) return Refresh(*own);
  }

  void Refresh(const ILocationItemModel& own) const {
    SetupSectionVisibility(own.Uid(), {own.Column(), own.Row() - 1}, _rightSection);
    SetupSectionVisibility(own.Uid(), {own.Column() - 1, own.Row()}, _leftSection);
  }

  // The last item of the cell decides; a cell normally holds one.
  void SetupSectionVisibility(const std::string& uid, Vector2Int cell, const Ref<SceneObject>& section,
                              std::optional<uint32_t> liftedId = std::nullopt) const {
    if (!section) return;
    bool joins = false;
    for (const auto& item : _locationItemProvider->GetLocationItemsByPosition(cell))
      joins = item->Model()->Uid() == uid && item->Model()->ItemId() != liftedId;
    section->SetActive(joins);
  }

  Ref<SceneObject> _rightSection;
  Ref<SceneObject> _leftSection;
  Subscriptions _compositeDisposable;
  Ref<ILocationItemsProvider> _locationItemProvider;
  Ref<ILocationItemModel> _ownModel;
  Ref<FenceNeighbourhood> _neighbourhood;
  Vector2Int _joinedAt;  // The cell under which the neighbourhood knows this fence.

  STORED(FenceView, ClickableView, _rightSection, _leftSection);
};

REGISTER_STORED(FenceView);

Ref<FenceNeighbourhood> FenceNeighbourhood::Of(const Ref<ILocationItemsProvider>& provider) {
  static Weak<FenceNeighbourhood> latest;
  if (const auto neighbourhood = latest.Lock(); neighbourhood && neighbourhood->_provider.Lock() == provider)
    return neighbourhood;
  const auto neighbourhood = New<FenceNeighbourhood>();
  neighbourhood->_provider = provider;
  neighbourhood->_subscriptions +=
      Message::LocationItem::Created::Subscribe(neighbourhood.Get(), &FenceNeighbourhood::OnCreated);
  neighbourhood->_subscriptions +=
      Message::Input::Drag::Begin::Subscribe(neighbourhood.Get(), &FenceNeighbourhood::OnLifted);
  neighbourhood->_subscriptions +=
      Message::Input::Drag::End::Subscribe(neighbourhood.Get(), &FenceNeighbourhood::OnLetGo);
  latest = neighbourhood;
  return neighbourhood;
}

void FenceNeighbourhood::Join(const Ref<FenceView>& fence, const std::string& uid, Vector2Int cell) {
  _fencesByUid[uid][cell].push_back(fence);
}

void FenceNeighbourhood::Leave(const FenceView& fence, const std::string& uid, Vector2Int cell) {
  const auto kind = _fencesByUid.find(uid);
  if (kind == _fencesByUid.end()) return;
  const auto fences = kind->second.find(cell);
  if (fences == kind->second.end()) return;
  std::erase_if(fences->second, [&](const Weak<FenceView>& joined) {
    const auto held = joined.Lock();
    return !held || held.Get() == &fence;
  });
  if (fences->second.empty()) kind->second.erase(fences);
}

std::vector<Ref<FenceView>> FenceNeighbourhood::Around(const ILocationItemModel& item) const {
  std::vector<Ref<FenceView>> near;
  const auto kind = _fencesByUid.find(item.Uid());
  if (kind == _fencesByUid.end()) return near;
  const Vector2Int at = item.AxialPosition();
  for (int column = at.X - 1; column <= at.X + 1; ++column)
    for (int row = at.Y - 1; row <= at.Y + 1; ++row)
      if (const auto fences = kind->second.find({column, row}); fences != kind->second.end())
        for (const auto& fence : fences->second)
          if (const auto held = fence.Lock()) near.push_back(held);
  return near;
}

Ref<ILocationItemModel> FenceNeighbourhood::ModelOf(uint32_t itemId) const {
  const auto provider = _provider.Lock();
  const auto item = provider ? provider->TryGetLocationItem(itemId) : nullptr;
  return item ? item->Model() : nullptr;
}

void FenceNeighbourhood::OnCreated(const Message::LocationItem::Created& created) {
  if (!created.LocationItemModel) return;
  for (const auto& fence : Around(*created.LocationItemModel)) fence->OnCreated(*created.LocationItemModel);
}

// Only a fence of the same kind joins, so only its lift changes a neighbour's sections.
void FenceNeighbourhood::OnLifted(const Message::Input::Drag::Begin& drag) {
  if (drag.FakeLocationItem) return;
  if (const auto lifted = ModelOf(drag.LocationItemId))
    for (const auto& fence : Around(*lifted)) fence->OnLifted(drag.LocationItemId);
}

void FenceNeighbourhood::OnLetGo(const Message::Input::Drag::End& drag) {
  if (drag.FakeLocationItem) return;
  if (const auto lifted = ModelOf(drag.LocationItemId))
    for (const auto& fence : Around(*lifted)) fence->OnLetGo();
}

}  // namespace Tidewell
