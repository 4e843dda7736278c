#include "game/economy/tools/tool.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/tools/tool_holder.h"
#include "game/economy/tools/tool_target.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/profile/state/state_messages.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/framework/behaviours/popup_behaviours.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

REGISTER_STORED(Tool);

InteractionMask Tool::GetInteractionMask() const { return _toolHolder->GetInteractionMask(); }

void Tool::BeginDrag(const Ref<ToolHolder>& holder, Vector2 screenPosition) {
  _toolHolder = holder;
  _toolType = holder->GetToolType();
  _consumableConfig = holder->GetConsumableConfig();
  _iconImage->SetOverrideSprite(holder->IconSprite());

  MoveTo(screenPosition);
  Tweens::Scale(Owner(), _scale, _duration);
  holder->Group()->SetAlpha(0);
  RemainsCounter.emplace();
  ShowCount();
  SubscribeToMessages();
  if (holder->OnBeginDragSound().IsSet()) PlayEffectCommand{holder->OnBeginDragSound()}.Execute().Forget();
  _dragged = true;
  _hasLeftOwnBubble = false;
}

void Tool::SubscribeToMessages() {
  _whileDragged +=
      Message::Ui::Element::Prepared::Subscribe(this, [this](const auto& shown) { OnElementPrepared(shown); });
  _whileDragged += Message::State::StorageFull::Subscribe(this, &Tool::EndDrag);
  if (_countText) _whileDragged += Message::Other::UpdateConsumables::Subscribe(this, &Tool::ShowCount);
}

void Tool::ShowCount() {
  if (!_countText) return;
  _countText->SetText(
      _consumableConfig ? std::to_string(ConsumableUtility::GetConsumableCount(_consumableConfig->Uid())) : "");
}

// A popup that comes up stops the gesture. A bubble, a notice, a hint arrow and a line of words that rises and fades by
// itself take no touch from it: an arrow that a new quest shows mid-sweep, as the island album's at level 3, leaves the
// sweep going, and so does the line that says a regatta task that the sweep's crops complete is done. Nor does a popup
// that waits out of sight until the finger lets go (a level's gift that the sweep's experience brings, an
// announcement): the sweep goes on over the rest of the fields.
void Tool::OnElementPrepared(const Message::Ui::Element::Prepared& prepared) {
  const auto& element = prepared.Element;
  if (IgnoreUiMessages || element->RootType() == UiElementRootType::Bubble ||
      element->RootType() == UiElementRootType::Pointer || element->RootType() == UiElementRootType::Text)
    return;
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto handler =
      ui && ui->ElementsModule() ? ui->ElementsModule()->TryGetHandler(prepared.ElementModel) : nullptr;
  if (handler && IUiPopupsQueue::WaitsForDrag(*handler)) return;
  if (!Is<NotificationPopupBehaviour>(element->Behaviour())) EndDrag();
}

void Tool::OnDrag(const PointerEvent& event) {
  QueueInput(Bind(this, [this, position = event.Position] {
    if (!_dragged) return;
    MoveTo(position);
    Hover();
  }));
}

void Tool::OnEndDrag(const PointerEvent&) {
  QueueInput(Bind(this, [this] {
    EndDrag();
    ToolDragEndedEvent.Invoke();
  }));
}

void Tool::MoveTo(Vector2 screenPosition) {
  const Vector3 point = CameraUtility::GetWorldPositionInUi(screenPosition);
  Owner()->SetPosition({point.X, point.Y, Owner()->Position().Z});
}

void Tool::EndDrag() {
  if (!std::exchange(_dragged, false)) return;
  RemainsCounter.reset();
  _processedToolTargets.clear();
  _whileDragged.Clear();

  const ScopeGuard done([this] { Vanish(); });
  if (HasFlag(GetInteractionMask(), InteractionMask::Drop)) Drop();
}

void Tool::Vanish() {
  if (Alive(_toolHolder)) _toolHolder->GrowBack(_duration);
  Tweens::Fade(_canvasGroup, 0, _duration);
  Tweens::Scale(Owner(), 1, _duration)->OnComplete(Bind(Owner(), &SceneObject::Destroy));
}

// Once the tool has left the slot that it came from, its bubble is no control in the way: it stands over the very
// fields that it serves, and the one right under it is sown by a drag straight onto it. Until then it is, so that
// nothing hidden under the slot is worked by the start of a drag.
bool Tool::IsOwnBubble(const Ref<IUiInteractableInternal>& element) const {
  const auto bubble = As<IUiElement>(element);
  const auto root = bubble ? bubble->GetSceneObject() : nullptr;
  return root && Alive(_toolHolder) && _toolHolder->Owner()->IsChildOf(*root);
}

bool Tool::IsOverOwnSlot() const {
  if (!Alive(_toolHolder)) return false;
  const auto corners = _toolHolder->GetRect()->WorldCorners();
  const Vector3 at = Owner()->Position();
  return at.X >= std::min(corners[0].X, corners[2].X) && at.X <= std::max(corners[0].X, corners[2].X) &&
         at.Y >= std::min(corners[0].Y, corners[2].Y) && at.Y <= std::max(corners[0].Y, corners[2].Y);
}

// A notice of the screen that comes and goes by itself at its side, as a storage's card while goods go in, is no
// control that a sweep is aimed at: it slides in under the finger over the very animals or fields that the sweep
// works, and the tool goes on working the map under it. A popup that stands at a side stops the sweep as it opens.
bool Tool::IsPassingNotice(const Ref<SceneObject>& hit, const Ref<IUiInteractableInternal>& element) {
  const auto notice = As<IUiElement>(element);
  if (!notice || notice->RootType() != UiElementRootType::NotRoot) return false;
  const auto root = notice->GetSceneObject();
  const auto edge = hit->GetComponentInParent<InterfaceEdge>();
  return root && edge && edge->IsPassing() && (edge->Owner() == root || edge->Owner()->IsChildOf(*root));
}

void Tool::Hover() {
  if (_toolType == ToolType::None) return;
  std::vector<Ref<SceneObject>> hits;
  RaycastUtility::RaycastUi(ScreenPoint(), [](const Ref<SceneObject>&) { return true; }, hits);
  std::vector<Ref<IUiInteractableInternal>> under;
  for (const auto& hit : hits)
    if (auto element = hit->GetComponentInParent<IUiInteractableInternal>(); element && !IsPassingNotice(hit, element))
      under.push_back(std::move(element));
  const bool overOwnBubble = std::ranges::any_of(under, [this](const auto& element) { return IsOwnBubble(element); });
  if (!overOwnBubble || !IsOverOwnSlot()) _hasLeftOwnBubble = true;
  for (const auto& element : under)
    if (element->TakesInput() && !(_hasLeftOwnBubble && IsOwnBubble(element))) return;

  // A target's answer may end the drag: a full storage, or an offer to buy.
  for (const auto& target : TargetsOnMap())
    if (_dragged && HasFlag(target->GetInteractionMask(), InteractionMask::Hover) &&
        _processedToolTargets.insert(target).second)
      Message::LocationItem::ApplyTool::Publish(Ref<Tool>(this), target, InteractionMask::Hover);
}

void Tool::Drop() {
  if (_toolType == ToolType::None) return;
  for (const auto& targets : {RaycastUtility::RaycastUi<IToolTarget>(ScreenPoint()), TargetsOnMap()})
    for (const auto& target : targets)
      if (HasFlag(target->GetInteractionMask(), InteractionMask::Drop))
        return Message::LocationItem::ApplyTool::Publish(Ref<Tool>(this), target, InteractionMask::Drop);
}

Vector2 Tool::ScreenPoint() const { return CameraUtility::GetScreenPositionInUi(Owner()->Position()); }

std::vector<Ref<IToolTarget>> Tool::TargetsOnMap() const {
  return RaycastUtility::Raycast2D<IToolTarget>(CameraUtility::GetWorldPositionFromUiToWorld(Owner()->Position()));
}

}  // namespace Tidewell
