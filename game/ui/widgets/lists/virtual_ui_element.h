#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class ListTarget;

class VirtualUiElementModel final : public BaseUiElementModel {
public:
  VirtualUiElementModel(Ref<IUiElementModel> model, Weak<ListTarget> pool)
      : UiElementModel(std::move(model)), VirtualPool(std::move(pool)) {}

  const Ref<IUiElementModel> UiElementModel;
  const Weak<ListTarget> VirtualPool;
};

// Holds the place of one item of a virtual list, and borrows a real element while it is in view. A request that comes
// during a change is carried out after it.
class VirtualUiElement final : public BaseUiElement<VirtualUiElementModel> {
public:
  bool IsActive() const { return _activeState == ActiveState::Activating || _activeState == ActiveState::Active; }
  bool IsInactive() const { return !IsActive(); }
  const Ref<IUiElement>& Element() const { return _element; }

  void Activate() { Request(ActiveState::Active); }
  void Deactivate() { Request(ActiveState::Inactive); }

private:
  enum class ActiveState { None, Inactive, Activating, Active, Deactivating };

  void Request(ActiveState state);
  Task<> Attach();
  Task<> Detach();

  Ref<IUiElement> _element;
  ActiveState _activeState = ActiveState::Inactive;
  ActiveState _pendingState = ActiveState::None;

  STORED(VirtualUiElement, BaseUiElement);
};

}  // namespace Tidewell
