#pragma once

#include "game/ui/framework/behaviours/ui_element_behaviour.h"

namespace Tidewell {

// Whether a popup that is not interactable is still handed the clicks that land on the interface.
enum class ClickBehaviour { None, AdaptiveSimulation };
ENUM_NAMES(ClickBehaviour, None, AdaptiveSimulation);

class IUiElementBehaviourModel : public virtual Object {};

// Put into a request's data container, it replaces these settings of the popup for that one showing.
class PopupBehaviourModel final : public IUiElementBehaviourModel {
public:
  bool HasVeil = false;
  ClickBehaviour NotInteractableClickBehaviour = ClickBehaviour::None;
  bool IsInteractable = false;
  bool RaycastIsBlocked = false;
};

// A popup's veil and input settings. A popup whose behaviour is not one of these is never activated.
class IPopupBehaviour : public virtual IUiElementBehaviour {
public:
  bool HasVeil() const { return _hasVeil; }
  void SetHasVeil(bool hasVeil) { _hasVeil = hasVeil; }
  // By a tap on the veil, and by HideLastPopupCommand.
  bool VeilIsClosable() const { return _veilIsClosable; }
  void SetVeilIsClosable(bool isClosable) { _veilIsClosable = isClosable; }
  float VeilAlphaMultiplier() const { return _veilAlphaMultiplier; }
  void SetVeilAlphaMultiplier(float alpha) { _veilAlphaMultiplier = alpha; }
  bool IsInteractable() const { return _isInteractable; }
  void SetInteractable(bool isInteractable) { _isInteractable = isInteractable; }
  ClickBehaviour NotInteractableClickBehaviour() const { return _notInteractableClickBehaviour; }
  void SetNotInteractableClickBehaviour(ClickBehaviour behaviour) { _notInteractableClickBehaviour = behaviour; }
  // While it is the active popup.
  bool RaycastIsBlocked() const { return _raycastIsBlocked; }
  void SetRaycastIsBlocked(bool isBlocked) { _raycastIsBlocked = isBlocked; }

  void Apply(const PopupBehaviourModel& model);

protected:
  bool _hasVeil = true;
  bool _veilIsClosable = true;
  float _veilAlphaMultiplier = 0.5f;
  bool _isInteractable = true;
  ClickBehaviour _notInteractableClickBehaviour = ClickBehaviour::None;
  bool _raycastIsBlocked = false;
};

class BasePopupBehaviour : public BaseUiElementBehaviour, public IPopupBehaviour {
public:
  bool ManageVisibilityEvenIfTopElement() const override { return _manageVisibilityEvenIfTopElement; }
  bool CanBeDelayed() const { return _canBeDelayed; }

protected:
  void OnCreate() override;

private:
  bool _manageVisibilityEvenIfTopElement = false;
  bool _canBeDelayed = false;

  STORED(BasePopupBehaviour, BaseUiElementBehaviour, _hasVeil, _veilIsClosable, _veilAlphaMultiplier, _isInteractable,
         _notInteractableClickBehaviour, _manageVisibilityEvenIfTopElement, _canBeDelayed, _raycastIsBlocked);
};

}  // namespace Tidewell
