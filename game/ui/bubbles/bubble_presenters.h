#pragma once

#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

class IClickTarget;
class IUiElement;
class SceneObject;

// The bubble of one item. Its owner shows it; it hides on a tap elsewhere on the map, a grab, a press outside the
// interface, and when a popup opens.
class BaseBubblePresenter : public SimpleUiElementPresenter<BaseUiElementModel> {
public:
  using SimpleUiElementPresenter::SimpleUiElementPresenter;

protected:
  // An override calls this too.
  void ListenWhileShown(Subscriptions& listening) override;

private:
  bool HidesOnClick(const Ref<IClickTarget>& target) const;
  bool IsOwnObject(const Ref<SceneObject>& object) const;
};

// A bubble that only those kinds of tap hide for which its owner's predicate says so.
class BaseCustomizableBubblePresenter : public SimpleUiElementPresenter<BaseUiElementModel> {
public:
  using SimpleUiElementPresenter::SimpleUiElementPresenter;

  std::function<bool()> HideOnGameObjectTargetClick;  // Except on the item's root object.
  std::function<bool()> HideOnWorldTargetClick;
  std::function<bool()> HideOnUiTargetClick;  // Except on an element of the same item.

protected:
  void ListenWhileShown(Subscriptions& listening) override;

private:
  bool HidesOnClick(const Ref<IClickTarget>& target) const;
  bool IsRootObject(const Ref<SceneObject>& object) const;
};

// One of several bubbles over a group of objects. It hides on a tap on any other object, a grab, a scroll, and when a
// popup opens.
class ComplexBubblePresenter : public SimpleUiElementPresenter<BaseUiElementModel> {
public:
  ComplexBubblePresenter(std::vector<Ref<SceneObject>> ignoreClickObjects, Ref<BaseUiElementModel> model,
                         AssetReference overrideViewReference = {})
      : SimpleUiElementPresenter(std::move(model), std::move(overrideViewReference)),
        _ignoreClickObjects(std::move(ignoreClickObjects)) {}

protected:
  void ListenWhileShown(Subscriptions& listening) override;

private:
  std::vector<Ref<SceneObject>> _ignoreClickObjects;
};

}  // namespace Tidewell
