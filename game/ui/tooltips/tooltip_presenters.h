#pragma once

#include "base/time/date_time.h"
#include "game/core/operations/cancellable_operation.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/tooltips/tooltip_appearance_handler.h"

namespace Tidewell {

class Timer;

// Each of these presenters listens to the parts in its model's ObserverComponents, and differs in the gesture.

// Shows once the pointer has rested on a part, until it leaves or drags.
class HoverTooltipPresenter final : public BaseUiElementPresenter<IUiElementModel> {
public:
  using BaseUiElementPresenter::BaseUiElementPresenter;

  float Delay = 0.2f;  // Seconds of real time.

private:
  void HandleComponent(IClickable& part) override;
  void HandleComponent(IDraggable& part) override;
  void OnDispose() override { Leave(); }
  void Enter();
  void Leave();
  Task<> ShowAfterDelay(CancellationToken token);

  bool _needShowTarget = false;
  CancellableOperation _operation;
};

// Follows a press. Once it has become a drag, only the drag's end hides the tooltip.
class PressTooltipPresenter : public SimpleUiElementPresenter<IUiElementModel> {
public:
  using SimpleUiElementPresenter::SimpleUiElementPresenter;

protected:
  virtual void OnPress() = 0;
  virtual void OnRelease() = 0;
  bool IsPressed() const { return _pointerPressed; }
  int PressingPointer() const { return _pointer; }

private:
  void HandleComponent(IClickable& part) final;
  void HandleComponent(IDraggable& part) final;

  bool _pointerDragging = false;
  bool _pointerPressed = false;
  int _pointer = 0;
};

// Shows once a press has been held for a moment; that press is then no click.
class DelayedShowTooltipPresenter final : public PressTooltipPresenter {
public:
  using PressTooltipPresenter::PressTooltipPresenter;

private:
  void OnPress() override;
  void OnRelease() override { HideTarget(); }
  void OnDispose() override;
  Task<> ShowIfHeld(CancellationToken token);

  CancellationSource _wait;
};

// Shows from the press to the release, and lingers after a press that was shorter than its lifetime.
class DelayedHideTooltipPresenter final : public PressTooltipPresenter {
public:
  explicit DelayedHideTooltipPresenter(Ref<IUiElementModel> model, AssetReference overrideViewReference = {},
                                       float overrideLifetime = -1)
      : PressTooltipPresenter(std::move(model), std::move(overrideViewReference)),
        _overrideLifetime(overrideLifetime) {}

private:
  void OnPress() override;
  void OnRelease() override { HideWhenSeen().Forget(); }
  Task<> HideWhenSeen();

  DateTime _showTime;
  float _overrideLifetime;
};

// A tap on a part shows it, and the next one hides it; so do its lifetime, if it has one, and its flags.
class LayoutTooltipPresenter final : public SimpleUiElementPresenter<IUiElementModel> {
public:
  static constexpr auto DEFAULT_FLAGS =
      TooltipBehaviourFlags::HideOnPointerDownOutside | TooltipBehaviourFlags::HideOnPrepared;

  explicit LayoutTooltipPresenter(Ref<IUiElementModel> model, AssetReference overrideViewReference = {},
                                  float lifetime = -1)
      : SimpleUiElementPresenter(std::move(model), std::move(overrideViewReference)), _lifetime(lifetime) {}

  void ShowTarget(ShowElementCallback callback = nullptr) override;
  void HideTarget() override;

private:
  void OnConstructed() override;
  void HandleComponent(IClickable& part) override;
  Task<> Toggle();
  void ReleaseTimer();

  float _lifetime;
  Ref<Timer> _timer;
  int64_t _hiddenFrame = -1;
  bool _shownAtPress = false;
};

// Its owner shows it; its flags hide it.
template <class TModel>
class SimpleTooltipPresenter : public SimpleUiElementPresenter<TModel> {
public:
  static constexpr auto DEFAULT_FLAGS = TooltipBehaviourFlags::HideOnClickOutside;

  using SimpleUiElementPresenter<TModel>::SimpleUiElementPresenter;

protected:
  void OnConstructed() override {
    SimpleUiElementPresenter<TModel>::OnConstructed();
    this->AddToCompositeDisposable(TooltipAppearanceHandler::Guard(this, DEFAULT_FLAGS));
  }
};

}  // namespace Tidewell
