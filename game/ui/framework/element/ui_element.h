#pragma once

#include <string>

#include "base/async/task.h"
#include "base/object/object.h"
#include "game/ui/framework/element/ui_element_layer.h"

namespace Tidewell {

class ICameraService;
class IUiContext;
class IUiElementBehaviour;
class IUiElementModel;
class RectTransform;
class SceneObject;

// A popup, screen, bubble, tooltip or list item, as the framework drives it.
class IUiElement : public virtual Object {
public:
  virtual Ref<SceneObject> GetSceneObject() const = 0;
  virtual Ref<RectTransform> ScreenRect() const = 0;
  // Null unless the element is registered.
  virtual Ref<IUiContext> GetContext() const = 0;
  virtual void SetContext(const Ref<IUiContext>& context) = 0;
  virtual UiElementRootType RootType() const = 0;
  virtual UiElementLayer Layer() const = 0;
  virtual void SetLayer(UiElementLayer layer) = 0;
  virtual Ref<IUiElementBehaviour> Behaviour() const = 0;

  virtual Ref<IUiElementModel> BaseModel() const = 0;
  // BaseUiElement hides this with one that answers its own model class.
  Ref<IUiElementModel> Model() const { return BaseModel(); }
  // For an element that is not registered yet. A model of the wrong class is an InvalidCastError.
  virtual void SetModel(const Ref<IUiElementModel>& model) = 0;
  // For one that is: it also follows the new model's updates, but does not refresh.
  virtual void SetAndUpdateModel(const Ref<IUiElementModel>& model) = 0;

  // The context runs these when it registers and unregisters the element.
  virtual Task<> ShowSequence(bool isVisible) = 0;
  virtual Task<> HideSequence(bool immediate) = 0;

  virtual bool IsVisible() const = 0;
  // Animated unless forced. Asked for what already holds, it runs no hooks and no animations.
  virtual Task<> SetVisibleWithCheck(bool isVisible, bool force) = 0;
  // Moves the element to its model's pivot.
  virtual void UpdatePosition(const Ref<ICameraService>& cameraService = nullptr) = 0;
  // It follows a point of the map, stood off the screen when it was last placed, and has not shown, hidden or made room
  // for an arrow over it since: another element that comes, goes or changes cannot move it, for only those on the
  // screen make way for each other.
  virtual bool StandsOffScreen() const = 0;
};

// Lets the popup queue keep pointers off an element.
class IUiInteractableInternal : public virtual Object {
public:
  // Interactable, and not blocked.
  virtual bool TakesInput() const = 0;
  virtual bool RaycastIsBlocked() const = 0;
  virtual void SetBlockRaycast(bool isBlocked) = 0;
};

// An add-on that a template gives an element, live from its show to its hide.
class IUiFragment : public virtual Object {
public:
  virtual Task<> Initialize() = 0;
  virtual void Release() = 0;
};

// One line that names the element in a log.
std::string GetTextInfo(const Ref<IUiElement>& element);
// The end of a log line about a failure in the element.
std::string DescribeFailure(const Ref<IUiElement>& element, const std::exception& error);
// Destroys the element's object, if it still has one. Never fails.
void DestroyElement(const Ref<IUiElement>& element);

}  // namespace Tidewell
