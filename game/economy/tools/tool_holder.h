#pragma once

#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/component.h"
#include "game/economy/tools/interaction_mask.h"
#include "game/economy/tools/tool_type.h"

namespace Tidewell {

class CanvasGroup;
class ElementPivot;
class IConsumableConfig;
class Image;
class MarkTarget;
class PointerDraggable;
class Sprite;
class Tool;

// An icon on a bubble from which the player drags a tool. Its template is "Kit/ToolSlot".
class ToolHolder final : public Component {
public:
  const Ref<CanvasGroup>& Group() const { return _canvasGroup; }

  // Grey, and not to be dragged, while it is not.
  bool IsInteractable() const;
  void SetInteractable(bool isInteractable);

  const Ref<IConsumableConfig>& GetConsumableConfig() const { return _consumableConfig; }
  void SetConsumableConfig(Ref<IConsumableConfig> config) { _consumableConfig = std::move(config); }
  const Ref<Sprite>& IconSprite() const;
  void SetIconSprite(Ref<Sprite> sprite);
  ToolType GetToolType() const { return _toolType; }
  void SetToolType(ToolType type) { _toolType = type; }
  InteractionMask GetInteractionMask() const { return _interactionMask; }
  void SetInteractionMask(InteractionMask mask) { _interactionMask = mask; }
  // Its bubble stays open as the tool is let go, and the player may drag the next at once (`NoteWorkGoesOn`).
  void SetWorkedInSeries(bool isWorked) { _isWorkedInSeries = isWorked; }
  const AssetReference& OnBeginDragSound() const { return _onBeginDragSound; }

  // For the hint pointers and the tutorial's finger.
  const Ref<MarkTarget>& GetMarkTarget() const { return _markTarget; }
  const Ref<ElementPivot>& PointerPivot() const { return _pointerPivot; }
  bool ValidForPointer() const { return _markTarget && _pointerPivot; }
  void AddMark(const std::string& mark);

  // A copy of the icon under `parent`; null when there is no icon.
  Ref<SceneObject> TryInstantiateDragAnimationObject(const Ref<SceneObject>& parent) const;

  // Lets go of the tool that is out, if any; the player drags it on.
  void StopToolUsing();

  // Shows the icon again when its tool is done.
  void GrowBack(float duration);

  Event<> DragStartEvent;
  Event<> DragEndEvent;

private:
  void OnEnable() override;
  void OnDisable() override;
  void OnBeginDrag(const PointerEvent& event);
  void OnEndDrag(const PointerEvent& event);
  void OnToolDragEnded();

  Ref<CanvasGroup> _canvasGroup;
  Ref<PointerDraggable> _draggable;
  Ref<Image> _iconImage;
  Ref<Tool> _toolTemplate;
  ToolType _toolType = ToolType::None;
  bool _isWorkedInSeries = false;
  InteractionMask _interactionMask = InteractionMask::Hover;
  AssetReference _onBeginDragSound;
  Ref<MarkTarget> _markTarget;
  Ref<ElementPivot> _pointerPivot;

  Ref<IConsumableConfig> _consumableConfig;
  Weak<Tool> _tool;
  Subscription _toolEnded;
  PointerEvent _eventData;

  STORED(ToolHolder, Component, _canvasGroup, _draggable, _iconImage, _toolTemplate, _toolType, _interactionMask,
         _onBeginDragSound, _markTarget, _pointerPivot);
};

}  // namespace Tidewell
