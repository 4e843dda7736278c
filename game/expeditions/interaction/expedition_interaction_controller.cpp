#include "game/expeditions/interaction/expedition_interaction_controller.h"

#include "base/async/scope_guard.h"
#include "engine/canvas/canvas.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/renderer.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/messages/input_messages.h"
#include "game/core/scene/renderer_controller.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/expeditions/bubbles/expedition_bubbles.h"
#include "game/expeditions/expedition_messages.h"
#include "game/expeditions/interaction/select_next_resource_item_command.h"
#include "game/expeditions/items/expedition_destroyable_state.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/base_view.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/localization/localization_keys_trait.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {
namespace {

// What the first tap on a cost that came up by itself says.
constexpr std::string_view PAY_CONFIRM_TEXT = "popup.spend_missing.confirm";

bool IsFullyVisible(const Ref<ILocationItem>& item) { return item && item->VisibleAlpha() >= 1; }

Ref<SceneObject> ObjectOf(const Ref<IUiElementHandler>& shown) {
  const auto element = shown ? As<UiElementCore>(shown->View()) : nullptr;
  return element && element->IsOnShow() && Alive(element->Owner()) ? element->Owner() : nullptr;
}

// Whether the player can read a shown price: it is drawn, and most of it is not covered by the screen's buttons and
// counters, nor by a card that came up over it, as the storage's does when the drops of the obstacle before go in.
// What covers it is what a finger there would touch first.
bool IsPriceInSight(const Ref<IUiElementHandler>& shown) {
  const auto element = shown ? As<UiElementCore>(shown->View()) : nullptr;
  if (!element || !element->IsOnShow() || !Alive(element->Owner())) return false;
  const auto rect = element->Owner()->GetRect();
  const auto canvas = Canvas::Of(*element->Owner());
  if (!rect || !canvas) return true;
  const Affine toScreen = canvas->RootCanvas()->WorldToScreenTransform();
  const Affine& pose = element->Owner()->LocalToWorld();
  const Rect local = rect->LocalRect();
  int seen = 0;
  for (const Vector2 at : {Vector2{0.5f, 0.5f}, {0.25f, 0.3f}, {0.75f, 0.3f}, {0.25f, 0.75f}, {0.75f, 0.75f}}) {
    const Vector3 point = pose.ApplyToPoint({local.X + local.Width * at.X, local.Y + local.Height * at.Y, 0});
    const auto hits = RaycastUtility::RaycastUi<UiElementCore>(toScreen.ApplyToPoint(point).XY());
    if (!hits.empty() && hits.front() == element) ++seen;
  }
  return seen >= 3;
}

Ref<ExpeditionDestroyableState> ObstacleOf(const Ref<ILocationItem>& item) {
  return item ? As<ExpeditionDestroyableState>(item->ActiveState()) : nullptr;
}

// The cost bubble of an obstacle; a hidable one has the small bubbles of its neighbours, but for those that `passOver`
// names.
Ref<ExpeditionDestroyableBubbleModel> CreateDestroyBubbleModel(
    const Ref<ILocationItem>& item, const ExpeditionDestroyableState& state, bool isHidable,
    std::function<bool(const Ref<ILocationItem>&)> passOver = nullptr) {
  const auto model = New<ExpeditionDestroyableBubbleModel>();
  const Weak<ILocationItem> weak = item;
  model->GetPivot = [weak]() -> Ref<IPivot> {
    const Ref<ILocationItem> live = weak.Lock();
    const Ref<IView> view = live ? LiveViewOf(*live) : nullptr;
    return view ? view->GetPivot(PivotType::Top) : nullptr;
  };
  model->TotalConsumableCount = [record = item->Model()] { return GetResource(*record); };
  model->LocationItemModel = item->Model();
  if (const auto& consumable = state.Config().GetConsumableInfo().ItemConsumableConfig)
    model->ConsumableIcon = consumable->Icon();
  model->IsHidable = [isHidable] { return isHidable; };
  if (isHidable)
    model->GetNeighborhoodItems = [weak, passOver = std::move(passOver)] {
      const Ref<ILocationItem> live = weak.Lock();
      const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
      auto neighbours = live && logic ? logic->GetNeighborhoodItems(live) : std::vector<Ref<ILocationItem>>();
      if (passOver) std::erase_if(neighbours, passOver);
      return neighbours;
    };
  return model;
}

Ref<IClickInteractionActor> CreateClickActor(const Ref<IState>& state) {
  return ExpeditionInteractionController::IsExpeditionObstacle(state) ? New<ExpeditionDestroyableClickActor>()
                                                                      : nullptr;
}
Ref<IDoubleClickInteractionActor> CreateDoubleClickActor(const Ref<IState>& state) {
  return ExpeditionInteractionController::IsExpeditionObstacle(state) ? New<ExpeditionDestroyableDoubleClickActor>()
                                                                      : nullptr;
}
Ref<ILongClickDownInteractionActor> CreateLongClickDownActor(const Ref<IState>& state) {
  return ExpeditionInteractionController::IsExpeditionObstacle(state) ? New<ExpeditionDestroyableLongClickDownActor>()
                                                                      : nullptr;
}
Ref<IPermanentBubbleActor> CreatePermanentBubbleActor(const Ref<IState>& state) {
  return ExpeditionInteractionController::IsExpeditionObstacle(state) ? New<ExpeditionDestroyablePermanentBubbleActor>()
                                                                      : nullptr;
}

template <class T>
void DisposeActor(Ref<T>& actor) {
  if (const auto held = std::exchange(actor, nullptr)) held->Dispose();
}

}  // namespace

// The actors.

void ExpeditionDestroyableClickActor::Click(const Ref<ILocationItem>& item) {
  if (!IsFullyVisible(item)) return;
  _locationItem = item;
  const auto state = ObstacleOf(item);
  if (!state || state->Config().GetConsumableInfo().Count == 0 || state->Config().AlwaysShowDestroyBubble()) return;
  _destroyBubblePresenter =
      New<ExpeditionEnergyBubblePresenter>(CreateDestroyBubbleModel(item, *state, true, ShowsOwnCost));
  _destroyBubblePresenter->ShowTarget(Bind(this, &ExpeditionDestroyableClickActor::OnDestroyBubbleShowed));
}

void ExpeditionDestroyableClickActor::NeighbourShowsOwnCost(const Ref<ILocationItem>& neighbour) {
  if (_destroyBubblePresenter && neighbour && neighbour != _locationItem)
    _destroyBubblePresenter->HideMiniBubbleOf(neighbour->Model()->ItemId());
}

bool ExpeditionDestroyableClickActor::ShowsCostOf(const Ref<ILocationItem>& item) const {
  // A quick double tap comes before the bubble has been made: that is the player's go-ahead. Once it stands, it must be
  // where it can be read.
  return item && item == _locationItem && _destroyBubblePresenter && _destroyBubblePresenter->IsVisible() &&
         (!_shown || IsPriceInSight(_shown));
}

Ref<SceneObject> ExpeditionDestroyableClickActor::BubbleObject() const {
  return _destroyBubblePresenter ? ObjectOf(_shown) : nullptr;
}

// One that a tap opened is brought into view by the camera's own focus on such bubbles.
void ExpeditionDestroyableClickActor::OnDestroyBubbleShowed(const Ref<IUiElementHandler>& handler) {
  _shown = handler;
  if (_locationItem && !handler->Model()->IsOpenedByTap && IsOutsideOfScreenBounds(handler))
    FocusCameraCommand{.Target = _locationItem}.Execute().Forget();
}

void ExpeditionDestroyableClickActor::Dispose() {
  _shown = nullptr;
  if (const auto presenter = std::exchange(_destroyBubblePresenter, nullptr)) {
    presenter->HideTarget();
    presenter->Dispose();
  }
  _locationItem = nullptr;
}

void ExpeditionDestroyableDoubleClickActor::DoubleClick(const Ref<ILocationItem>& item) {
  if (!item) return;
  DestroyLocationItemCommand{item}.Execute().Forget();
  SelectNextResourceLocationItemCommand{.LocationItem = item, .PassOver = PassOver}.Execute().Forget();
}

void ExpeditionDestroyableLongClickDownActor::LongClickDown(const Ref<ILocationItem>& item) {
  const auto container = item ? As<IAttachmentContainer>(item->ActiveState()) : nullptr;
  if (!container) return;
  const auto attachments = container->GetAttachmentsOf<IItemConsumableAttachment>();
  if (attachments.empty()) return;

  const auto tooltip = New<ItemResourceTooltipModel>();
  tooltip->TitleLocalizationKey = TownItemNameKey(item->Config(), item->Model()->Uid());
  const Ref<IView> view = LiveViewOf(*item);
  tooltip->GetPivot = [view] { return view ? view->GetPivot(PivotType::Top) : nullptr; };
  tooltip->Resource = [record = item->Model()] { return GetResource(*record); };
  for (const auto& attachment : attachments)
    if (const auto config = attachment->GetItemConsumableConfig()) tooltip->ConsumableIcons.push_back(config->Icon());
  _tooltipPresenter = New<SimpleTooltipPresenter<ItemResourceTooltipModel>>(tooltip);
  _tooltipPresenter->ShowTarget();
}

void ExpeditionDestroyableLongClickDownActor::Dispose() {
  if (const auto presenter = std::exchange(_tooltipPresenter, nullptr)) {
    presenter->HideTarget();
    presenter->Dispose();
  }
}

void ExpeditionDestroyablePermanentBubbleActor::SetupBubble(const Ref<ILocationItem>& item) {
  if (!IsFullyVisible(item)) return;
  _locationItem = item;
  const auto state = ObstacleOf(item);
  if (!state || state->Config().GetConsumableInfo().Count == 0) return;
  _destroyBubblePresenter =
      New<SimpleUiElementPresenter<ExpeditionDestroyableBubbleModel>>(CreateDestroyBubbleModel(item, *state, false));
  _destroyBubblePresenter->ShowTarget(Bind(this, [this](const Ref<IUiElementHandler>& shown) { _shown = shown; }));
}

bool ExpeditionDestroyablePermanentBubbleActor::ShowsCostInSight() const { return IsPriceInSight(_shown); }

Ref<SceneObject> ExpeditionDestroyablePermanentBubbleActor::BubbleObject() const {
  return _destroyBubblePresenter ? ObjectOf(_shown) : nullptr;
}

void ExpeditionDestroyablePermanentBubbleActor::Dispose() {
  _shown = nullptr;
  if (const auto presenter = std::exchange(_destroyBubblePresenter, nullptr)) {
    presenter->HideTarget();
    presenter->Dispose();
  }
  _locationItem = nullptr;
}

// The controller.

bool ExpeditionInteractionController::IsExpeditionObstacle(const Ref<IState>& state) {
  return state && state->TypeName() == TypeNameOf<ExpeditionDestroyableState>();
}

void ExpeditionInteractionController::Initialize() {
  InteractionController::Initialize();
  _initialized = true;
}

void ExpeditionInteractionController::Subscribe() {
  InteractionController::Subscribe();
  namespace Expedition = Message::Expedition;
  namespace Item = Message::LocationItem;
  using Expedition::ResourceLocationItem::BubbleClicked;
  using Expedition::ResourceLocationItem::MiniBubbleClicked;
  _subscriptions += BubbleClicked::Subscribe(this, [this](const BubbleClicked& clicked) {
    if (!clicked.LocationItemModel) return;
    if (const auto item = LocationItemProvider()->TryGetLocationItem(clicked.LocationItemModel->ItemId()))
      ClearObstacle(item);
  });
  _subscriptions += MiniBubbleClicked::Subscribe(
      this, [this](const MiniBubbleClicked& clicked) { OnMiniBubbleClicked(clicked.LocationItemModel); });
  _subscriptions +=
      Expedition::LocationItem::Select::Subscribe(this, [this](const Expedition::LocationItem::Select& selected) {
        const auto item = LocationItemProvider()->TryGetLocationItem(selected.ItemId);
        if (!item) return;
        _lastSelectedLocationItem = item;
        if (item != _lastClickedLocationItem) SetupPermanentBubble(item);
      });
  _subscriptions += Item::UpdateVisibility::Subscribe(this, [this](const Item::UpdateVisibility& update) {
    for (const auto& item : update.Items) {
      if (item == _lastClickedLocationItem || !IsFullyVisible(item)) continue;
      const auto state = ObstacleOf(item);
      if (IsExpeditionObstacle(state) && state->Config().AlwaysShowDestroyBubble()) SetupPermanentBubble(item);
    }
  });
  _subscriptions += Item::Remove::Subscribe(this, [this](const Item::Remove& removed) {
    for (const uint32_t id : removed.ItemIds)
      if (const auto found = _permanentBubbleActors.find(id); found != _permanentBubbleActors.end() && found->second)
        found->second->Dispose();
  });
  _subscriptions += Item::Removed::Subscribe(this, [this](const Item::Removed& removed) {
    for (const auto& [model, item] : removed.Items) {
      if (!item) continue;
      if (const auto found = _permanentBubbleActors.find(item->Model()->ItemId());
          found != _permanentBubbleActors.end() && found->second)
        found->second->Dispose();
      if (item == _armedItem || item == _openedItem) Disarm();
      if (item == _lastClickedLocationItem) {
        DisposeActor(_clickActor);
        DisposeActor(_doubleClickActor);
        _lastClickedLocationItem = nullptr;
        return;
      }
    }
  });
}

void ExpeditionInteractionController::Release() {
  InteractionController::Release();
  _initialized = false;
  Disarm();
  for (auto& [id, actor] : std::exchange(_permanentBubbleActors, {}))
    if (actor) actor->Dispose();
  DisposeActors();
  _lastClickedLocationItem = nullptr;
}

void ExpeditionInteractionController::DisposeActors() {
  DisposeActor(_longClickDownActor);
  DisposeActor(_clickActor);
  DisposeActor(_doubleClickActor);
}

bool ExpeditionInteractionController::ExpeditionGameObjectClickable(const Ref<SceneObject>& object) {
  if (!Alive(object)) return false;
  const auto view = object->GetComponentInParent<IView>();
  if (!view) return false;
  if (const auto renderers = view->GetRendererController(); renderers && renderers->VisibleAlpha() < 1) return false;
  const auto listener = object->GetComponentInParent<IInputListener>();
  return listener && listener->Clickable();
}

// The item whose footprint reaches lowest on the screen stands in front, and takes the tap.
std::vector<Intersection> ExpeditionInteractionController::GetIntersections(Vector3 worldPosition) const {
  if (!_initialized) return {};
  std::vector<Ref<SceneObject>> hits;
  for (const auto& collider : Physics2D::OverlapPoint(worldPosition.XY()))
    if (hits.size() < HITS_CAPACITY) hits.push_back(collider->Owner());

  int bestIndex = -1;
  float bestBottom = 0;
  for (size_t index = 0; index < hits.size(); ++index) {
    const Ref<SceneObject>& hit = hits[index];
    if (!Alive(hit) || !ExpeditionGameObjectClickable(hit)) continue;
    const auto view = hit->GetComponentInParent<IView>();
    if (!view || view->Colliders().empty()) continue;
    std::optional<float> lowest;
    for (const auto& collider : view->Colliders())
      if (collider && (!lowest || collider->Bounds().Y <= *lowest)) lowest = collider->Bounds().Y;
    if (!lowest) continue;
    if (bestIndex < 0 || *lowest <= bestBottom) {
      bestIndex = static_cast<int>(index);
      bestBottom = *lowest;
    }
  }
  if (bestIndex >= 0) {
    const Ref<SceneObject>& hit = hits[static_cast<size_t>(bestIndex)];
    const auto renderer = hit->GetComponent<Renderer>();
    return {{bestIndex, hit, renderer, renderer ? renderer->GetSortingLayer() : SortingLayer{},
             renderer ? renderer->SortingOrder() : 0}};
  }
  std::vector<Intersection> all = RaycastUtility::GetIntersections(worldPosition);
  std::erase_if(all, [](const Intersection& hit) { return !ExpeditionGameObjectClickable(hit.GameObject); });
  return all;
}

void ExpeditionInteractionController::SetupSelectedBubble() {
  if (_lastSelectedLocationItem && !_permanentBubbleActors.contains(_lastSelectedLocationItem->Model()->ItemId()))
    SetupPermanentBubble(_lastSelectedLocationItem);
}

void ExpeditionInteractionController::Click(const Ref<ILocationItem>& item) {
  SetupSelectedBubble();
  // The tap that confirms an armed cost, on its obstacle; a tap on anything else stands it down.
  if (IsArmedFor(item) && !IsSelectionClick()) return ClearObstacle(item);
  if (!IsSelectionClick() && item != _openedItem) Disarm();
  // A lasting bubble already shows the cost: a tap on it is the go-ahead, while the game's own selection (a lens
  // pointing at where a good is found) must not send the explorer to work and spend the energy.
  if (_permanentBubbleActors.contains(item->Model()->ItemId())) {
    if (IsSelectionClick()) return;
    return ClearObstacle(item);
  }
  DisposeActors();
  _clickActor = CreateClickActor(item->ActiveState());
  if (const auto actor = As<ExpeditionDestroyableClickActor>(_clickActor))
    actor->ShowsOwnCost = Bind(this, [this](const Ref<ILocationItem>& neighbour) {
      return neighbour && ShowsPermanentBubble(neighbour->Model()->ItemId());
    });
  if (const auto actor = As<ExpeditionDestroyableClickActor>(_clickActor)) actor->OpenedByPlayer = !IsSelectionClick();
  if (_clickActor) _clickActor->Click(item);
  // One whose cost stands all the time and had none yet, as it lay in the fog, shows it now: the next tap spends.
  if (const auto state = ObstacleOf(item); state && state->Config().AlwaysShowDestroyBubble()) {
    const bool had = HasPermanentBubble(item->Model()->ItemId());
    SetupPermanentBubble(item);
    if (!had && !IsSelectionClick() && HasPermanentBubble(item->Model()->ItemId())) _openedItem = item;
  }
  _lastClickedLocationItem = item;
}

// A second tap in a row on an item is the go-ahead only while the cost it pays shows: a tap bubble that a popup took
// away, or one that another obstacle's tap replaced, leaves the next tap to show the cost again.
void ExpeditionInteractionController::DoubleClick(const Ref<ILocationItem>& item) {
  const auto clicked = As<ExpeditionDestroyableClickActor>(_clickActor);
  const auto obstacle = ObstacleOf(item);
  const bool free = obstacle && obstacle->Config().GetConsumableInfo().Count == 0;
  if (_permanentBubbleActors.contains(item->Model()->ItemId()) || free || (clicked && clicked->ShowsCostOf(item)))
    return ClearObstacle(item);
  TakeAsFirstClick(item);
}

void ExpeditionInteractionController::ClearObstacle(const Ref<ILocationItem>& item) {
  // An obstacle still partly in the fog has shown no cost: a second tap spends nothing on it either.
  if (!IsFullyVisible(item)) return;
  // Nor on one whose lasting cost is still coming up, or waits out of sight under the screen's buttons: the tap brings
  // it into view and, as a tap on the cost itself would, arms it there, so that the next one, its cost seen, spends.
  const auto obstacle = ObstacleOf(item);
  const bool free = obstacle && obstacle->Config().GetConsumableInfo().Count == 0;
  if (const auto found = _permanentBubbleActors.find(item->Model()->ItemId());
      found != _permanentBubbleActors.end() && found->second && !found->second->ShowsCostInSight()) {
    _lastClickedLocationItem = item;
    BringIntoSight(item, !free && !IsOpenedByPlayer(item) && !IsArmedFor(item)).Forget();
    return;
  }
  // A cost that the player did not open himself, the route's lasting one or the one the game moved on to after the
  // last clearing, may stand just where his next tap was meant for another obstacle: that tap only arms it.
  if (!free && !IsOpenedByPlayer(item) && !IsArmedFor(item)) return Arm(item);
  Disarm();
  if (const auto found = _permanentBubbleActors.find(item->Model()->ItemId()); found != _permanentBubbleActors.end()) {
    if (found->second) found->second->Dispose();
    _permanentBubbleActors.erase(found);
  }
  DisposeActors();
  _doubleClickActor = CreateDoubleClickActor(item->ActiveState());
  if (const auto actor = As<ExpeditionDestroyableDoubleClickActor>(_doubleClickActor))
    actor->PassOver = Bind(this, [this](const Ref<ILocationItem>& neighbour) {
      return neighbour && HasPermanentBubble(neighbour->Model()->ItemId());
    });
  if (_doubleClickActor) {
    _doubleClickActor->DoubleClick(item);
    DisposeActor(_doubleClickActor);
  }
  _lastClickedLocationItem = item;
}

void ExpeditionInteractionController::WorldClick(const Ref<WorldClickTarget>&) {
  SetupSelectedBubble();
  Disarm();
  DisposeActors();
  _lastClickedLocationItem = nullptr;
}

void ExpeditionInteractionController::LongClickDown(const Ref<ILocationItem>& item) {
  if (!IsFullyVisible(item)) return;
  DisposeActor(_longClickDownActor);
  _longClickDownActor = CreateLongClickDownActor(item->ActiveState());
  if (_longClickDownActor) _longClickDownActor->LongClickDown(item);
}

void ExpeditionInteractionController::LongClickUp(const Ref<ILocationItem>&) { DisposeActor(_longClickDownActor); }

void ExpeditionInteractionController::SetupPermanentBubble(const Ref<ILocationItem>& item) {
  if (!item || _permanentBubbleActors.contains(item->Model()->ItemId())) return;
  const auto live = LocationItemProvider()->TryGetLocationItem(item->Model()->ItemId());
  if (!live) return;
  const auto actor = CreatePermanentBubbleActor(live->ActiveState());
  if (!actor) return;
  actor->SetupBubble(live);
  // Only a bubble that stands counts as the cost shown, so that the next tap may spend it; one that could not stand
  // yet is made again when the item comes out of the fog.
  if (!actor->ShowsCost()) return actor->Dispose();
  _permanentBubbleActors[item->Model()->ItemId()] = actor;
  if (const auto clicked = As<ExpeditionDestroyableClickActor>(_clickActor)) clicked->NeighbourShowsOwnCost(live);
}

bool ExpeditionInteractionController::IsArmedFor(const Ref<ILocationItem>& item) const {
  return item && item == _armedItem && _armed.IsArmed();
}

bool ExpeditionInteractionController::IsOpenedByPlayer(const Ref<ILocationItem>& item) const {
  const auto clicked = As<ExpeditionDestroyableClickActor>(_clickActor);
  return (clicked && clicked->OpenedByPlayer && clicked->ShowsCostOf(item)) || item == _openedItem;
}

// A cost still coming up is waited for, and the camera brings it into view only if it then stands out of sight: moving
// while it comes up where it can be read would take the obstacle away from under the finger that is about to tap it
// again. Any other tap, or this one's cost going, ends the wait; a camera's move takes well under a second.
Task<> ExpeditionInteractionController::BringIntoSight(Ref<ILocationItem> item, bool arm) {
  constexpr TimeSpan longest = 2s;
  _armingOnceInSight.CancelAndRenew();
  const CancellationToken token = _armingOnceInSight.Token();
  const uint32_t id = item->Model()->ItemId();
  const auto actor = [this, id]() -> Ref<IPermanentBubbleActor> {
    const auto found = _permanentBubbleActors.find(id);
    return found != _permanentBubbleActors.end() ? found->second : nullptr;
  };
  const auto inSight = [&] { return actor() && actor()->ShowsCostInSight(); };
  const auto cameUp = [&] { return !actor() || !actor()->IsCostComingUp(); };
  const TimeSpan until = Time::RealTime() + longest;
  co_await WaitUntil([&] { return cameUp() || Time::RealTime() >= until; }, token);
  if (!inSight()) FocusCameraCommand{.Target = item}.Execute().Forget();
  if (!arm) co_return;
  co_await WaitUntil([&] { return inSight() || Time::RealTime() >= until; }, token);
  if (inSight()) Arm(item);
}

// The hint stands beside the bubble that shows the cost; without one there is nothing to confirm.
void ExpeditionInteractionController::Arm(const Ref<ILocationItem>& item) {
  Disarm();
  const uint32_t id = item->Model()->ItemId();
  Ref<SceneObject> bubble;
  if (const auto found = _permanentBubbleActors.find(id); found != _permanentBubbleActors.end() && found->second)
    if (const auto actor = As<ExpeditionDestroyablePermanentBubbleActor>(found->second)) bubble = actor->BubbleObject();
  if (const auto clicked = As<ExpeditionDestroyableClickActor>(_clickActor);
      !bubble && clicked && clicked->ShowsCostOf(item))
    bubble = clicked->BubbleObject();
  if (!bubble) return;
  _armedItem = item;
  _armed.KeepOverMap();
  _armed.Arm(this, bubble, Bind(this, [this] { _armedItem = nullptr; }), std::string(PAY_CONFIRM_TEXT));
  _lastClickedLocationItem = item;
}

void ExpeditionInteractionController::Disarm() {
  _armingOnceInSight.CancelAndRenew();
  _armed.Disarm();
  _armedItem = nullptr;
  _openedItem = nullptr;
}

bool ExpeditionInteractionController::ShowsPermanentBubble(uint32_t itemId) const {
  const auto found = _permanentBubbleActors.find(itemId);
  return found != _permanentBubbleActors.end() && found->second && found->second->ShowsCost();
}

// The tap goes through the base like the player's own on the item.
void ExpeditionInteractionController::OnMiniBubbleClicked(const Ref<ILocationItemModel>& model) {
  const auto item = model ? LocationItemProvider()->TryGetLocationItem(model->ItemId()) : nullptr;
  const Ref<IView> view = item ? LiveViewOf(*item) : nullptr;
  const Ref<IInputListener> listener = view ? view->GetInputListener() : nullptr;
  if (!listener) return;
  const Ref<SceneObject> object = view->GameObject();
  _gameObjectClickTargetCached->WorldPosition = object->Position();
  _gameObjectClickTargetCached->GameObject = object;
  _gameObjectClickTargetCached->VisualAppliance = listener->VisualAppliance();
  const ScopeGuard reset([this] { _gameObjectClickTargetCached->Dispose(); });
  Message::Input::Click::Publish(_gameObjectClickTargetCached, false);
}

}  // namespace Tidewell
