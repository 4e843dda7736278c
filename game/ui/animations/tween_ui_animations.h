/*
 * Declares animations that differ in the property they change but share one way of playing. Show
 * and Hide each pass their own stored settings to a common Play, and the base class holds the
 * single running tween. Settings are read when a play starts, so the setters affect the next play
 * and not the running one.
 */
#pragma once

#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/easing.h"
#include "game/ui/animations/ui_animation.h"

namespace Tidewell {

class CanvasGroup;
class Tween;

// An animation of one tween at a time, so that a show and a hide can interrupt each other. Times are seconds.
class TweenUIAnimation : public Component, public virtual IUIAnimation {
public:
  Ref<SceneObject> GetSceneObject() const final { return Owner(); }
  // Final, as is the object above: derived animations decide how to play, not who plays them.
  bool IsControllable() const final { return _controllable; }

protected:
  Task<> Run(Ref<Tween> tween);
  // Call this before changing the animated property, or the old tween would go on writing to it.
  void Stop();

private:
  bool _controllable = true;
  // Not stored: it only matters while the game runs.
  Ref<Tween> _currentTween;

  STORED(TweenUIAnimation, Component, _controllable);
};

// Fades the canvas group of its object.
class AlphaUIAnimation final : public TweenUIAnimation, public IHasDelayUiAnimation, public IVisibilityAnimation {
public:
  Task<> Show(bool force = false) override { return Play(_showSettings, force); }
  Task<> Hide(bool force = false) override { return Play(_hideSettings, force); }

  bool ShowEnabled() const override { return _showSettings.Enabled; }
  bool HideEnabled() const override { return _hideSettings.Enabled; }
  // A play that is switched off leaves the alpha as it is and returns a finished task.
  void SetShowEnabled(bool isEnabled) { _showSettings.Enabled = isEnabled; }
  void SetHideEnabled(bool isEnabled) { _hideSettings.Enabled = isEnabled; }
  void SetShowDelay(float delay) override { _showSettings.Delay = delay; }
  void SetHideDelay(float delay) override { _hideSettings.Delay = delay; }
  // Sets both ends that meet in the shown state. With 0.5, the show fades from 0 to 0.5 and the
  // hide from 0.5 to 0, without a jump between them.
  void ChangeTargetAlpha(float alpha) override { _showSettings.TargetAlpha = _hideSettings.SourceAlpha = alpha; }
  // Moves only the end of the show; the start of the hide stays as set.
  void SetShowTargetAlpha(float alpha) { _showSettings.TargetAlpha = alpha; }

private:
  struct Settings {
    float SourceAlpha = 0;
    float TargetAlpha = 1;
    float Duration = 0.15f;
    float Delay = 0;
    bool Enabled = true;

    STORED_RECORD(Enabled, SourceAlpha, TargetAlpha, Duration, Delay);
  };

  void OnValidate() override;
  Task<> Play(const Settings& settings, bool force);

  Settings _showSettings;
  // The mirror of the show's defaults, from 1 to 0. Fields not named here keep theirs, such as the
  // duration of 0.15 s.
  Settings _hideSettings{.SourceAlpha = 1, .TargetAlpha = 0};
  Ref<CanvasGroup> _canvasGroup;

  STORED(AlphaUIAnimation, TweenUIAnimation, _showSettings, _hideSettings, _canvasGroup);
};

// Scales its object. With its settings switched off, it jumps to 1 or to 0.
class ScaleUIAnimation final : public TweenUIAnimation, public IHasDelayUiAnimation {
public:
  // The last argument is the scale to take when the settings are off, so the object still ends up
  // shown or hidden.
  Task<> Show(bool force = false) override { return Play(_showSettings, force, 1); }
  Task<> Hide(bool force = false) override { return Play(_hideSettings, force, 0); }

  void SetShowDelay(float delay) override { _showSettings.Delay = delay; }
  void SetHideDelay(float delay) override { _hideSettings.Delay = delay; }

private:
  struct Settings {
    float SourceScale = 0;
    float TargetScale = 1;
    float Duration = 0.2f;
    float Delay = 0;
    Easing Ease = Easing::OutQuad;
    bool Enabled = true;

    STORED_RECORD(Enabled, SourceScale, TargetScale, Duration, Delay, Ease);
  };

  Task<> Play(const Settings& settings, bool force, float scaleWhenOff);

  Settings _showSettings;
  // Shrinks from full size to nothing, with the same duration and easing as the show.
  Settings _hideSettings{.SourceScale = 1, .TargetScale = 0};

  STORED(ScaleUIAnimation, TweenUIAnimation, _showSettings, _hideSettings);
};

// Slides its rectangle, and has the elements that hold on to it follow.
class SlideUIAnimation final : public TweenUIAnimation {
public:
  Task<> Show(bool force = false) override { return Play(_showSettings, force); }
  Task<> Hide(bool force = false) override { return Play(_hideSettings, force); }

private:
  // Has no delay, which is why this class does not offer IHasDelayUiAnimation.
  struct Settings {
    Vector2 SourceAnchoredPosition;
    Vector2 TargetAnchoredPosition;
    float Duration = 0.25f;
    bool Enabled = true;

    STORED_RECORD(Enabled, SourceAnchoredPosition, TargetAnchoredPosition, Duration);
  };

  Task<> Play(const Settings& settings, bool force);

  Settings _showSettings;
  // Not derived from the show: a hide that should go back the same way needs the two positions
  // stored in reverse.
  Settings _hideSettings;

  STORED(SlideUIAnimation, TweenUIAnimation, _showSettings, _hideSettings);
};

// Makes its object's scale swing and settle.
class PunchScaleUIAnimation final : public TweenUIAnimation {
public:
  Task<> Show(bool force = false) override { return Play(_showSettings, force); }
  Task<> Hide(bool force = false) override { return Play(_hideSettings, force); }

private:
  struct Settings {
    // An offset to the scale, not a scale to reach: an object at 1 swings by about 0.1 in width
    // and height and settles at 1 again.
    Vector3 Punch{0.1f, 0.1f, 0};
    float Duration = 0.3f;
    bool Enabled = true;

    STORED_RECORD(Enabled, Punch, Duration);
  };

  Task<> Play(const Settings& settings, bool force);

  Settings _showSettings;
  // Off by default, so Hide finishes at once and leaves the object's scale alone.
  Settings _hideSettings{.Enabled = false};

  STORED(PunchScaleUIAnimation, TweenUIAnimation, _showSettings, _hideSettings);
};

}  // namespace Tidewell
