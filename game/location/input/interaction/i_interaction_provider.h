#pragma once

#include "base/stored/asset_reference.h"
#include "game/core/providers/i_provider.h"

namespace Tidewell {

class ISelectedView;
class SceneObject;

// Owns the tapping, grabbing and dragging of things in the current location.
class IInteractionProvider : public LogicProviderInterface<IInteractionProvider> {
public:
  // Null when nothing is selected.
  virtual Ref<ISelectedView> SelectedView() const = 0;
  // Ends the selection if it is that item's, as its removal would: for an item that goes out of reach and stays on the
  // map, such as an opened energy sphere.
  virtual void Deselect(uint32_t itemId) = 0;
  virtual void PlayBlinkAnimation(const Ref<SceneObject>& target) = 0;
  virtual void StopBlinkAnimation(const Ref<SceneObject>& target) = 0;

  // The template of the mover that places an item by taps.
  virtual const AssetReference& ItemClickPlaceReference() const = 0;

  // Whether that mover is at work. Every set is announced, changed or not.
  virtual bool IsDragNow() const = 0;
  virtual void SetIsDragNow(bool isDragNow) = 0;
};

}  // namespace Tidewell
