#include "game/economy/tools/tool_holder.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/session/session.h"
#include "game/economy/tools/tool.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/pivots/pivot.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/mark_target.h"

namespace Tidewell {

REGISTER_STORED(ToolHolder);

bool ToolHolder::IsInteractable() const { return _canvasGroup->IsInteractable(); }

void ToolHolder::SetInteractable(bool isInteractable) {
  _canvasGroup->SetInteractable(isInteractable);
  _iconImage->SetGrey(!isInteractable);
}

const Ref<Sprite>& ToolHolder::IconSprite() const { return _iconImage->GetSprite(); }

void ToolHolder::SetIconSprite(Ref<Sprite> sprite) { _iconImage->SetSprite(std::move(sprite)); }

void ToolHolder::AddMark(const std::string& mark) {
  if (_markTarget) _markTarget->AddMark(mark);
}

Ref<SceneObject> ToolHolder::TryInstantiateDragAnimationObject(const Ref<SceneObject>& parent) const {
  return _iconImage ? _iconImage->Owner()->Instantiate(parent) : nullptr;
}

void ToolHolder::StopToolUsing() {
  if (!Alive(std::exchange(_tool, {}))) return;
  _toolEnded = {};
  _draggable->EndDrag(std::exchange(_eventData, {}));
}

void ToolHolder::GrowBack(float duration) {
  _canvasGroup->SetAlpha(0);
  Owner()->SetLocalScale({});
  Tweens::Fade(_canvasGroup, 1, duration);
  Tweens::Scale(Owner(), 1, duration);
}

// A slot that gives no tool takes no drag either, and leaves it to whatever stands behind it: over the map, the map.
void ToolHolder::OnEnable() {
  _draggable->SetEnabled(true);
  WhileEnabled(_draggable->BeginDragEvent.Subscribe(this, &ToolHolder::OnBeginDrag));
  WhileEnabled(_draggable->EndDragEvent.Subscribe(this, &ToolHolder::OnEndDrag));
}

void ToolHolder::OnDisable() {
  if (Alive(_draggable)) _draggable->SetEnabled(false);
  DragStartEvent.Clear();
  DragEndEvent.Clear();
}

void ToolHolder::OnBeginDrag(const PointerEvent& event) {
  if (!IsInteractable()) return EventSystem::HandOverDrag(event.PointerId, Owner()->Parent());
  const auto layer = Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::Tool);
  if (!layer) return;

  DragStartEvent.Invoke();
  const Ref<Tool> tool = Instantiate(_toolTemplate, layer->Owner());
  _tool = tool;
  _eventData = event;
  tool->BeginDrag(this, event.Position);
  _toolEnded = tool->ToolDragEndedEvent.Subscribe(this, &ToolHolder::OnToolDragEnded);

  // At once, and not at the next move: the bubble may be gone by then, and nobody would end the tool.
  EventSystem::HandOverDrag(event.PointerId, tool->Owner());
}

// Only after a flick so short that it was over before the tool could take it.
void ToolHolder::OnEndDrag(const PointerEvent& event) {
  if (Alive(_tool)) _tool.Lock()->OnEndDrag(event);
}

void ToolHolder::OnToolDragEnded() {
  StopToolUsing();
  if (_isWorkedInSeries) NoteWorkGoesOn();
  DragEndEvent.Invoke();
}

}  // namespace Tidewell
