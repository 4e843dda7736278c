#include <cstdlib>

#include "base/text/format.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/location_item_messages.h"
#include "game/core/session/session.h"
#include "game/location_items/item/location_item.h"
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

// A fence that joins its neighbours of the same kind: a section towards (column, row - 1) and one towards
// (column - 1, row). The neighbours on the other sides draw their own sections towards this one. Every fence hears
// every item's creation, move, removal and lift, so each handler tests kind and distance before it looks at cells.
class FenceView final : public ClickableView {
  void OnInitialize() override {
    ClickableView::OnInitialize();
    _locationItemProvider = Session::Provider::Get<ILocationItemsProvider>();
    _compositeDisposable += Message::LocationItem::Created::Subscribe(this, &FenceView::OnCreated);
    _compositeDisposable += Message::LocationItem::Removed::Subscribe(this, &FenceView::OnRemoved);
    _compositeDisposable += Message::LocationItem::Moved::Subscribe(this, &FenceView::OnMoved);
    _compositeDisposable += Message::Input::Drag::Begin::Subscribe(this, &FenceView::OnDragBegin);
    _compositeDisposable += Message::Input::Drag::End::Subscribe(this, &FenceView::OnDragEnd);
    if (const auto& own = OwnModel())
      Refresh(*own);
    else
      Log::Error(Format("{0}: OnMessage no item {1}", "FenceView", ItemId()));
  }

  void OnRelease() override {
    ClickableView::OnRelease();
    _locationItemProvider = nullptr;
    _ownModel = nullptr;
    _compositeDisposable.Clear();
  }

  // Kept once found: the record of an item is one object for as long as the item is on the map.
  const Ref<ILocationItemModel>& OwnModel() {
    if (!_ownModel && _locationItemProvider)
      if (const auto own = _locationItemProvider->TryGetLocationItem(ItemId())) _ownModel = own->Model();
    return _ownModel;
  }

  bool IsKnown(uint32_t itemId) const { return _locationItemProvider->TryGetLocationItem(itemId) != nullptr; }

  void OnCreated(const Message::LocationItem::Created& created) {
    const auto& added = created.LocationItemModel;
    if (!added || !_ownModel || added->Uid() != _ownModel->Uid() || !IsNear(*_ownModel, *added)) return;
    if (IsKnown(added->ItemId())) Refresh(*_ownModel);
  }

  // The old and the new place of a moved fence may both be next to this one.
  void OnMoved(const Message::LocationItem::Moved& moved) {
    const auto& own = OwnModel();
    if (!own || !moved.LocationItem || !moved.LocationItem->Model()) return;
    if (moved.LocationItem->Model()->Uid() != own->Uid() || !IsKnown(moved.LocationItem->Model()->ItemId())) return;
    Refresh(*own);
  }

  // Every near item of the list counts, wherever it stands in it.
  void OnRemoved(const Message::LocationItem::Removed& removed) {
    const auto& own = OwnModel();
    if (!own) return;
    for (const auto& entry : removed.Items)
      if (entry.LocationItemModel && IsNear(*own, *entry.LocationItemModel)) return Refresh(*own);
  }

  // A neighbour picked up off the map counts as gone at once; it joins again when it lands.
  void OnDragBegin(const Message::Input::Drag::Begin& drag) {
    if (drag.FakeLocationItem) return;
    const auto own = OwnModel();
    const auto lifted =
        _locationItemProvider ? _locationItemProvider->TryGetLocationItem(drag.LocationItemId) : nullptr;
    if (!own || !lifted || !lifted->Model() || !IsNear(*own, *lifted->Model())) return;
    SetupSectionVisibility(own->Uid(), {own->Column(), own->Row() - 1}, _rightSection, drag.LocationItemId);
    SetupSectionVisibility(own->Uid(), {own->Column() - 1, own->Row()}, _leftSection, drag.LocationItemId);
  }

  // A lifted neighbour that is let go stands where it stood until its move is confirmed, which announces it again.
  void OnDragEnd(const Message::Input::Drag::End& drag) {
    if (drag.FakeLocationItem) return;
    const auto own = OwnModel();
    const auto lifted =
        _locationItemProvider ? _locationItemProvider->TryGetLocationItem(drag.LocationItemId) : nullptr;
    if (own && lifted && lifted->Model() && IsNear(*own, *lifted->Model())) Refresh(*own);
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

  STORED(FenceView, ClickableView, _rightSection, _leftSection);
};

REGISTER_STORED(FenceView);

}  // namespace Tidewell
