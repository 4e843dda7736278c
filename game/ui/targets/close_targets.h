#pragma once

#include "base/events/event.h"
#include "game/core/operations/cancellable_operation.h"
#include "game/ui/targets/base_ui_target.h"

namespace Tidewell {

// Asks for its element to be closed. Templates use ButtonCloseTarget, BackClickedCloseTarget and
// PointerClickCloseTarget.
class BaseCloseTarget : public BaseUiTarget {
public:
  void Initialize() override { _operation.emplace(); }
  void Release() override;

  Event<Ref<IUiElement>> CloseEvent;

protected:
  // Raises the event in the next frame, so that the tap or key that asked has been dealt with in full.
  void InvokeClose();

  Subscription _request;

private:
  Task<> Close(CancellationToken token);

  std::optional<CancellableOperation> _operation;

  STORED(BaseCloseTarget, BaseUiTarget);
};

// The buttons below `root` that close the element they stand in (its cross).
std::vector<Ref<SceneObject>> CloseButtonsIn(const Ref<SceneObject>& root);

}  // namespace Tidewell
