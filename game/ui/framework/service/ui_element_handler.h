#pragma once

#include <string>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/object/object.h"
#include "game/ui/framework/service/show_element_parameters.h"

namespace Tidewell {

class ICameraService;
class IUIElementDelayHandler;
class IUIElementVisibilityChecker;
class IUiElement;
class IUiElementsModule;
class IUiService;

// A handler is also Destroyed before it has created anything.
enum class UiElementState { Invalid, Destroyed, Creating, Visible, Invisible, Destroying };
ENUM_NAMES(UiElementState, Invalid, Destroyed, Creating, Visible, Invisible, Destroying);

// Owns one shown element, from loading its template to destroying its object. Its operations run one after another.
class IUiElementHandler : public virtual Object {
public:
  virtual const ShowElementParameters& Parameters() const = 0;
  const Ref<IUiElementModel>& Model() const { return Parameters().Model; }
  const AssetReference& OverrideViewReference() const { return Parameters().OverrideViewReference; }
  // Null before the creation and after the hide.
  virtual Ref<IUiElement> View() const = 0;
  virtual UiElementRootType RootType() const = 0;
  virtual UiElementLayer Layer() const = 0;
  virtual Ref<IUiElementBehaviour> Behaviour() const = 0;
  virtual const std::string& GroupUid() const = 0;
  // Counts up with every handler made.
  virtual uint32_t Id() const = 0;
  virtual UiElementState State() const = 0;
  virtual bool IsVisible() const = 0;
  // Being created, or created and not yet hiding; and its element still exists.
  bool IsValidState() const;

  virtual int SiblingIndex() const = 0;
  virtual void SetSiblingIndex(int index) = 0;
  virtual bool RaycastIsBlocked() const = 0;
  virtual void SetRaycastIsBlocked(bool isBlocked) = 0;

  virtual Task<> Create() = 0;
  virtual Task<> Destroy(bool immediate) = 0;
  virtual Task<> SetVisible(bool visible) = 0;
  // Until no operation is left, or the destruction has begun.
  virtual Task<> Await() = 0;
  // Moves the element to its pivot; a frame that moves many elements looks the camera up once for all.
  virtual void UpdateElement(const Ref<ICameraService>& cameraService = nullptr) = 0;
  // As its element says (IUiElement::StandsOffScreen); false while it has none.
  virtual bool StandsOffScreen() const = 0;

  Ref<IUIElementVisibilityChecker> VisibilityChecker;
  Ref<IUIElementDelayHandler> DelayHandler;
  int Priority = 0;
  // Shown while the player's input was answered: the answer to a tap, a drag or Back, kept for as long as it is open.
  bool AskedByPlayer = false;
  // With the state before and the state now.
  Event<Ref<IUiElementHandler>, UiElementState, UiElementState> ChangeStateEvent;
};

// A bubble on screen that a tap on its item opened to be worked in (the seeds, a factory's queue), not one that
// stands over its item for good (the goods ready on a roof, the camera over a photo spot).
bool IsBubbleWorkedIn(const IUiElementHandler& handler);

Ref<IUiElementHandler> NewUiElementHandler(const Ref<IUiService>& uiService, std::string assetGuid,
                                           const Ref<IUiElementsModule>& elementsModule,
                                           ShowElementParameters parameters);

}  // namespace Tidewell
