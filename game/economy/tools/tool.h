#pragma once

#include <optional>
#include <unordered_set>

#include "engine/canvas/pointer/pointer_event.h"
#include "game/economy/tools/interaction_mask.h"
#include "game/economy/tools/tool_remains_counter.h"
#include "game/economy/tools/tool_type.h"
#include "game/location/input/pointer/input_queue_handler.h"

namespace Tidewell::Message::Ui::Element {
struct Prepared;
}

namespace Tidewell {

class CanvasGroup;
class IConsumableConfig;
class Image;
class IToolTarget;
class IUiElement;
class IUiInteractableInternal;
class TextTarget;
class ToolHolder;

// The sickle, crop or key under the player's finger. It announces each item that it passes over, once in a drag, and
// the one that it is dropped on; what that does is for the item's state to say.
class Tool final : public SelfSustainableInputQueueHandler, public IDragHandler {
public:
  // Takes its kind and its look from the holder.
  void BeginDrag(const Ref<ToolHolder>& holder, Vector2 screenPosition);

  ToolType GetToolType() const { return _toolType; }
  InteractionMask GetInteractionMask() const;
  const Ref<IConsumableConfig>& GetConsumableConfig() const { return _consumableConfig; }  // May be null.
  const Ref<ToolHolder>& GetToolHolder() const { return _toolHolder; }

  // Empty outside a drag.
  std::optional<ToolRemainsCounter> RemainsCounter;

  // When set, a popup that opens no longer ends the drag.
  bool IgnoreUiMessages = false;

  // The finger has lifted.
  Event<> ToolDragEndedEvent;

  void OnBeginDrag(const PointerEvent& event) override { OnDrag(event); }
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

private:
  void SubscribeToMessages();
  void ShowCount();
  void OnElementPrepared(const Message::Ui::Element::Prepared& prepared);
  void MoveTo(Vector2 screenPosition);
  void EndDrag();
  void Vanish();

  bool IsOwnBubble(const Ref<IUiInteractableInternal>& element) const;
  static bool IsPassingNotice(const Ref<SceneObject>& hit, const Ref<IUiInteractableInternal>& element);
  bool IsOverOwnSlot() const;
  void Hover();
  void Drop();
  Vector2 ScreenPoint() const;
  std::vector<Ref<IToolTarget>> TargetsOnMap() const;

  Ref<CanvasGroup> _canvasGroup;
  Ref<Image> _iconImage;
  Ref<TextTarget> _countText;
  float _scale = 1.3f;
  float _duration = 0.2f;

  Ref<ToolHolder> _toolHolder;
  Ref<IConsumableConfig> _consumableConfig;
  ToolType _toolType = ToolType::None;
  std::unordered_set<Ref<IToolTarget>> _processedToolTargets;
  Subscriptions _whileDragged;
  bool _dragged = false;
  bool _hasLeftOwnBubble = false;

  STORED(Tool, SelfSustainableInputQueueHandler, _canvasGroup, _iconImage, _countText, _scale, _duration);
};

}  // namespace Tidewell
