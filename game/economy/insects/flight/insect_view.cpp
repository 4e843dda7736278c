/*
 * Flies one insect along a curve between a house and a plant and publishes messages at take-off
 * and landing. Both directions go through TryStartFlight, which looks up the two ends, joins their
 * trajectories into one path and starts a tween whose completion calls the landing method. Drags
 * and speed-ups of either item can turn the flight back, finish it early or remove the insect.
 * Each way out goes through Vanish, which kills the tween and destroys the object.
 */
#include "game/economy/insects/flight/insect_view.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/economy/insects/flight/trajectory.h"
#include "game/economy/insects/insect_messages.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

namespace {

// The tween takes each segment as its waypoint, then its two control points.
void PointsToCubicBezierOrder(std::vector<Vector3>& points) {
  if (points.size() % 3 != 0) return Log::Error("[InsectView Points amount must be N*3");
  // Turns (control, control, waypoint) into (waypoint, control, control). The test above matters
  // because stepping by 3 would otherwise run past the end.
  for (auto segment = points.begin(); segment != points.end(); segment += 3)
    std::rotate(segment, segment + 2, segment + 3);
}

}  // namespace

REGISTER_STORED(InsectView);

Ref<InsectView> InsectView::Create(const Ref<SceneObject>& insectTemplate, const Component& itemView,
                                   InsectRoute route) {
  // The insect becomes a sibling of the item's view, not its child.
  const auto insect =
      insectTemplate->Instantiate(itemView.Owner()->Parent(), KeepWorldPose::Yes)->GetComponent<InsectView>();
  insect->_route = route;
  // An active insect was enabled during Instantiate with an empty route and heard nothing, so it
  // subscribes here. An inactive one subscribes in OnEnable once it is enabled.
  if (insect->IsActiveAndEnabled()) insect->HearItems();
  return insect;
}

// The route is known only after the insect's first enabling, inside its instantiation.
void InsectView::OnEnable() {
  if (_route.HouseId != 0 || _route.PlantId != 0) HearItems();
}

// A speed-up of either end makes it vanish, and so may one aimed at both.
void InsectView::HearItems() {
  for (const uint32_t end : {_route.HouseId, _route.PlantId}) {
    WhileEnabled(Message::Input::Drag::Begin::SubscribeFor(
        end, this, [this](const Message::Input::Drag::Begin& drag) { OnItemDragged(drag.LocationItemId); }));
    WhileEnabled(Message::Insect::SpeedUp::SubscribeFor(end, this, [this] { Vanish(); }));
  }
}

void InsectView::FlyFromHouseToPlant() {
  _houseToPlant = true;
  // Without both ends the insect is removed and no take-off is published.
  if (!TryStartFlight(Bind(this, &InsectView::LandOnPlant))) return Vanish();
  _flyEmptyObject->SetActive(true);
  Message::Insect::TakeOffFromHouse::Publish(_route.HouseId, _route.PlantId);
}

void InsectView::FlyFromPlantToHouse() {
  _houseToPlant = false;
  if (!TryStartFlight(Bind(this, &InsectView::LandAtHouse))) return Vanish();
  _flyLeafObject->SetActive(true);
  Message::Insect::TakeOffFromPlant::Publish(_route.HouseId, _route.PlantId);
}

// Nothing when the item is gone, or has moved on to a state that insects do not visit.
std::optional<InsectView::End> InsectView::FindEnd(uint32_t itemId, uint32_t trajectoryIndex) {
  const auto item = LocationItemsUtility::Provider()->TryGetLocationItem(itemId);
  const auto view = item ? As<IHasTrajectory>(LiveViewOf(*item)) : nullptr;
  // A plant's slot number serves as the trajectory index, so a slot beyond the view's trajectories
  // counts as no end at all.
  if (!view || trajectoryIndex >= view->InsectTrajectories().size()) return std::nullopt;

  const auto grid = LocationUtility::Service()->GetLocationGrid(LocationGridType::Default);
  // Cell is the item's place on the grid, used for facing and distance, while Points are the world
  // positions that the curve runs through.
  End end{grid->GetWorldPosition(item->Model()->AxialPosition())};
  for (const auto& point : view->InsectTrajectories().at(trajectoryIndex).Points)
    end.Points.push_back(point->Position());
  return end;
}

bool InsectView::TryStartFlight(Action onLanded) {
  const auto house = FindEnd(_route.HouseId, 0);
  const auto plant = FindEnd(_route.PlantId, _route.PlantSlotId);
  if (!house || !plant) return false;
  const End& from = _houseToPlant ? *house : *plant;
  const End& to = _houseToPlant ? *plant : *house;

  Owner()->SetPosition(from.Points.at(0));
  Owner()->SetEulerAngles({0, from.Cell.X < to.Cell.X ? 180.0f : 0.0f, 0});
  // The insect already sits on the first point, so the path starts at the second. The far end is
  // stored from its item outwards and is therefore added in reverse, ending on its seat. With two
  // points at each end, (seat A, control A) and (seat B, control B), this gives control A, control
  // B, seat B: one full segment.
  std::vector<Vector3> path(from.Points.begin() + 1, from.Points.end());
  path.insert(path.end(), to.Points.rbegin(), to.Points.rend());
  PointsToCubicBezierOrder(path);

  // With the default values, a distance of 6 takes 6 / 1.5 = 4 seconds, while a distance of 1.5
  // would take 1 second and is raised to 2.
  const float duration = std::max(_minimalFlyDuration, Distance(from.Cell, to.Cell) / _speed);
  _tween = Tweens::Path(Owner(), std::move(path), duration, PathType::CubicBezier)
               ->SetEase(_ease)
               ->OnComplete(std::move(onLanded));
  return true;
}

// A plant that has gone meanwhile would never send the insect home.
void InsectView::LandOnPlant() {
  if (!FindEnd(_route.PlantId, _route.PlantSlotId)) return LandAtHouse();
  Vanish();
  Message::Insect::LandedToPlant::Publish(_route.PlantId, _route.PlantSlotId, _route.HouseId);
}

// Reached by a normal flight home, by a flight turned back halfway and by one whose plant was gone
// on arrival, so the house hears of the return in all three cases.
void InsectView::LandAtHouse() {
  Vanish();
  Message::Insect::LandedToHouse::Publish(_route.HouseId);
}

void InsectView::OnItemDragged(uint32_t itemId) {
  // An insect that has already turned back ignores further drags.
  if (!Alive(_tween) || _tween->IsBackwards()) return;
  // Dragging the destination is what matters. On the way out the insect turns round and flies its
  // path backwards to the house; on the way home it finishes at once. Dragging the item it came
  // from changes nothing.
  if (_houseToPlant && itemId == _route.PlantId) {
    Owner()->SetEulerAngles({0, Owner()->EulerAngles().Y + 180, 0});
    _tween->OnRewind(Bind(this, &InsectView::LandAtHouse))->PlayBackwards();
  } else if (!_houseToPlant && itemId == _route.HouseId) {
    // The temporary Ref keeps the tween alive during Complete, whose callback reaches Vanish and
    // clears _tween.
    Ref(_tween)->Complete();
  }
}

void InsectView::Vanish() {
  // The field is emptied before the kill, so nothing that runs during it finds the old tween.
  if (const auto tween = std::exchange(_tween, nullptr)) tween->Kill();
  Owner()->Destroy();
}

}  // namespace Tidewell
