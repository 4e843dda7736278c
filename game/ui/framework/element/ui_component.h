#pragma once

#include "engine/scene/component.h"

namespace Tidewell {

class Canvas;
class CanvasGroup;

enum class UIState { Hidden, Visible, TweenIn, TweenOut };

// The base of a panel that has a canvas of its own and is no element.
class UiComponent : public Component {
public:
  bool Interactable() const;
  void SetInteractable(bool isInteractable);
  virtual void Initialize() {}
  virtual void Show() {}
  virtual void Hide() {}

  Ref<Tidewell::Canvas> Canvas;
  Ref<Tidewell::CanvasGroup> CanvasGroup;
  UIState State = UIState::Hidden;

protected:
  void OnValidate() override;

  STORED(UiComponent, Component, Canvas, CanvasGroup);
};

// The base of a panel that shows and hides by switching its object on and off.
class UIElement : public Component {
public:
  bool IsShown() const;
  virtual void Show();
  virtual void Hide();
  void OnCreationComplete() { OnShow(); }

protected:
  virtual void OnShow() {}
  virtual void OnHide() {}
  virtual void OnDoDestroy() {}

private:
  void OnDestroy() final { OnDoDestroy(); }

  STORED(UIElement, Component);
};

}  // namespace Tidewell
