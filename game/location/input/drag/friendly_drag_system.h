#pragma once

#include "base/events/subscription.h"
#include "game/location/input/drag/i_drag_system.h"

namespace Tidewell {

class IInteractionProvider;
class ILocationItem;
class ShopConfirmPlacePopupModel;

// Moves an item that the player has lifted: hides it, frees its cells, and lets the mover and the confirm popup decide
// where it comes back.
class FriendlyDragSystem final : public IDragSystem {
public:
  explicit FriendlyDragSystem(Weak<IInteractionProvider> interactionProvider)
      : _interactionProvider(std::move(interactionProvider)) {}

  Ref<SceneObject> GameObject() const override { return nullptr; }
  Task<> Initialize() override;
  void Release() override;

private:
  Task<> MoveProcessing(uint32_t itemId, Ref<SceneObject> object);
  Task<> ChooseCell(Ref<ILocationItem> item, Ref<SceneObject> object, Ref<ShopConfirmPlacePopupModel> popup);

  Weak<IInteractionProvider> _interactionProvider;
  CancellationSource _running;
  Subscription _drags;
};

}  // namespace Tidewell
