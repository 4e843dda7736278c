/*
 * Takes an item state through its life and gives concrete states their view, sounds, effects and
 * exits. Initialize comes first; Prepare normally loads the view and learns from it whether tools
 * may be used on it; Enter subscribes to tools and runs OnEnter; Exit ends the subscriptions;
 * Dispose hands the view back to the config. Loading is asynchronous, so the item may be gone when
 * it ends, and exit actions may dispose the state that is running them.
 */
#include "game/location_items/states/base_state.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/item/item_actions.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {
namespace {

Ref<ILocation> LocationOfItems() { return Session::Service::Get<ILocationService>()->Location(); }

}  // namespace

void ItemState::Initialize(Ref<BaseStateConfig> config, Ref<ILocationItemModel> model, const Ref<ILocationItem>& item) {
  _config = std::move(config);
  _model = std::move(model);
  // Held weakly, so the state does not keep its item alive and Parent() may answer null.
  _parent = item;
  _context = Session::GetContext();
}

LocationItemLogicFlags ItemState::GetLocationItemLogicFlags() const { return _config->GetLocationItemLogicFlags(); }

const std::string& ItemState::StateId() const { return _config->StateId(); }

float ItemState::VisibleAlpha() const { return View() ? View()->VisibleAlpha() : 0; }

void ItemState::SetVisibleAlpha(float alpha) {
  if (Alive(View())) View()->SetVisibleAlpha(alpha);
}

Task<> ItemState::Enter() {
  // Set before OnEnter, because a state may exit from inside it, as AutoExitState does. Setting it
  // afterwards would mark a state that has already been left as entered.
  _isEntered = true;
  if (_isToolTarget)
    CompositeDisposable += Message::LocationItem::ApplyTool::Subscribe(this, [this](const auto& use) {
      // The message is not addressed to one state, so the target's view is compared with this
      // one's.
      if (!_isDisposed && use.ToolTarget->View() == View()) ApplyTool(use.Tool, use.ToolTarget, use.InteractionMask);
    });
  co_await OnEnter();
}

void ItemState::Exit() {
  _isEntered = false;
  // Cleared before OnExit, so no subscribed handler meets what OnExit takes down, such as a
  // bubble.
  CompositeDisposable.Clear();
  OnExit();
}

std::function<bool()> ItemState::WhileEntered() const { return Bind(this, &ItemState::IsEntered); }

std::function<bool()> ItemState::WhileOnTheMap() const {
  // Captures the weak reference and not the state, so it can be asked after the state is gone. An
  // item that no longer exists counts as having left.
  return [item = _parent] {
    const Ref<ILocationItem> alive = item.Lock();
    return alive && !HasLeftTheMap(*alive);
  };
}

void ItemState::Dispose() {
  // The flag is set before the view is released, so a second call, even one made during the
  // release, does nothing.
  if (std::exchange(_isDisposed, true)) return;
  ReleaseView();
  OnDispose();
}

void ItemState::UpdatePosition(Vector2Int axialPosition) {
  if (Alive(View())) PlaceView(View()->GameObject(), axialPosition);
}

void ItemState::UpdateView(const AssetReference& effect, Vector3 offset) {
  const auto root = View()->GameObject();
  CreateEffect(effect, root->Position() + offset, root->LocalScale()).Forget();
}

void ItemState::SaveModel() const {
  ProfileServiceUtility::GetModel<ILocationItemsModel>()->SetLocationItemModel(_model->ItemId(), _model);
}

bool ItemState::HasExitStatePoint() const { return !_config->ExitPoints().empty(); }

bool ItemState::HasExitAction(int exitPointId) const {
  return std::ranges::any_of(_config->ExitPoints(), [exitPointId](const StateExitPoint& point) {
    // A point without an action does not count, in step with RunExitPoints, which skips it.
    return point.ExitPointId() == exitPointId && point.GetAction();
  });
}

void ItemState::PlaySound(const AssetReference& clip) {
  if (clip.IsSet()) PlayEffectCommand{AssetReferenceAudioClip(clip.AssetGuid())}.Execute().Forget();
}

// The parameters are taken by value because UpdateView does not wait for the task, and its
// temporaries are gone before the load ends.
Task<> ItemState::CreateEffect(AssetReference effect, Vector3 position, Vector3 scale) {
  if (!effect.IsSet()) co_return;
  const auto object = co_await CustomInstantiate(effect, nullptr, true);
  object->SetPosition(position);
  object->SetLocalScale(scale);
}

Vector3 ItemState::ContractPivot() const { return View()->GetPivot(PivotType::Center)->WorldPosition(); }

Task<Ref<BaseView>> ItemState::InstantiateView(AssetReference viewReference, bool (*isWanted)(const Object&)) {
  const auto item = Parent();
  const auto root = co_await CustomInstantiate(viewReference, LocationOfItems()->LocationItemsContainer(), true);
  const auto views = root->GetComponentsInChildren<BaseView>();
  const auto found = std::ranges::find_if(views, [&](const auto& view) { return isWanted(*view); });

  // The item may have been removed while its view was loading.
  if (found == views.end() || _isDisposed) root->Destroy();
  // The root has already been destroyed here, so a template without a fitting view leaves no
  // object behind.
  if (found == views.end()) throw Error("Invalid view for item " + _model->Uid());
  const Ref<BaseView> view = _createdView = *found;

  // RunExitPoints keeps the old view's order in the item's context, and the next view takes it
  // over here. Zero counts as no order, and HasContext is asked first so that looking does not
  // create a context.
  if (item->HasContext() && item->GetOrCreateContext().SortingOrder != 0)
    view->SetSortingOrder(item->GetOrCreateContext().SortingOrder);
  view->SetItemId(_model->ItemId());
  PlaceView(root, _model->AxialPosition());
  ApplyRotationAndFlip(root, *view);
  view->SetVisibleAlpha(item->VisibleAlpha());
  // Enter reads this flag, so the view has to be loaded before the state is entered, or it takes
  // no tools.
  _isToolTarget = HasAnyFlag(view->GetInteractionMask(), InteractionMask::Hover | InteractionMask::Drop);
  co_return view;
}

void ItemState::PlaceView(const Ref<SceneObject>& root, Vector2Int axialPosition) {
  if (const auto grid = LocationOfItems()->GetLocationGrid(LocationGridType::Default))
    root->SetPosition(grid->GetWorldPosition(axialPosition));
  const Vector3 local = root->LocalPosition();
  // Keeps X and Y and drops the depth: a local position of (3, 5, 7) becomes (3, 5, 0). The
  // emitter is read after this, so it matches where the view ends up.
  root->SetLocalPosition({local.X, local.Y, 0});
  _rewardsEmitter = root->Position();
}

// Bubbles keep their side of a mirrored item.
void ItemState::ApplyRotationAndFlip(const Ref<SceneObject>& root, const BaseView& view) const {
  // World positions are noted before the turn and put back after it. With the root at X 10 and a
  // pivot at X 12, half a turn about the vertical axis carries the pivot to 8, and the last loop
  // returns it to 12.
  std::vector<std::pair<Ref<SceneObject>, Vector3>> pivots;
  for (const auto& pivot : view.Pivots()) {
    if (pivot)
      pivots.emplace_back(pivot->Owner(), pivot->WorldPosition());
    else
      Log::Warning(Format("Object {} has empty pivot point", root->Name()));
  }
  root->SetEulerAngles(_model->Rotation());
  for (const auto& [pivot, unrotated] : pivots) pivot->SetPosition(unrotated);
}

void ItemState::ReleaseView() {
  const auto view = View();
  if (!view) return;
  const auto root = view->GameObject();
  // The view is released before the config removes the object it belongs to.
  if (const auto initializable = As<IInitializable>(view)) initializable->Release();
  if (Alive(root)) _config->RemoveView(root);
}

// A state that has outlived its item names none.
void ItemState::RunExitPoints(int exitPointId, Ref<SharedData> sharedData) {
  // Keeps the state alive to the end of the loop, since an action may drop the last other
  // reference to it.
  const Ref<ItemState> self = this;
  const auto item = Parent();
  const std::string uid = item ? item->Uid() : std::string();
  const std::string itemId = item ? std::to_string(item->ItemId()) : std::string();
  // Stored before the actions run, as they may replace this view. A failure here is logged and
  // does not stop the exit.
  try {
    if (const auto view = As<BaseView>(View()); Alive(view))
      if (const auto order = view->TryGetSortingOrder()) item->GetOrCreateContext().SortingOrder = *order;
  } catch (const std::exception& error) {
    Log::Error(Format("[{0}] '{1}-{2}' sorting failed: {3}", TypeName(), uid, itemId, error.what()));
  }

  for (const StateExitPoint& point : _config->ExitPoints()) {
    // Points may share an id, and those with an action run in the config's order: with ids 1, 2,
    // 1, exit 1 runs the first and the third.
    if (point.ExitPointId() != exitPointId || !point.GetAction()) continue;
    try {
      // Each action has its own try, so one that throws is logged and the next still runs.
      RunSharedItemActions({point.GetAction()}, item, sharedData);
    } catch (const std::exception& error) {
      Log::Error(
          Format("[{0}] '{1}-{2}' exit point '{3}' failed: {4}", TypeName(), uid, itemId, exitPointId, error.what()));
    }
  }
}

}  // namespace Tidewell
