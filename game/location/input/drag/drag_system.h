#pragma once

#include "game/location/input/drag/base_drag_system.h"
#include "game/services/audio/audio_commands.h"

namespace Tidewell {

class BaseLocationItemConfig;
class DragInterceptor;

// For the town, where an item stands on free grass. It also shows an item that is dragged out of the interface.
class DragSystem final : public BaseDragSystem {
  void Subscribe() override;
  bool IsValidWorldPosition(Vector3 worldPosition, Vector2Int dimensions) const override;
  bool EndsWithEffect(bool) const override;

  void BeginDrag(const DragInterceptor& dragged);
  void MoveDrag(Vector3 delta) const;
  Task<> Place();
  void Clear();

  AssetReferenceAudioClip _endDragClip;
  Ref<BaseLocationItemConfig> _draggedConfig;  // Null between drags from the interface.

  STORED(DragSystem, BaseDragSystem, _endDragClip);
};

}  // namespace Tidewell
