/*
 * Plays the tweens behind the show and hide animations. Each Play leaves at once when its settings
 * are off, and otherwise stops the running tween before it touches the object. A forced play then
 * returns a finished task; a normal one hands a new tween to Run, which keeps it for the next
 * Stop.
 */
#include "game/ui/animations/tween_ui_animations.h"

#include <utility>

#include "engine/canvas/canvas_group.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/log/log.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

Task<> TweenUIAnimation::Run(Ref<Tween> tween) {
  // Stop must come first: a tween still held here would be forgotten without being killed.
  _currentTween = tween;
  return tween->WaitForEnd();
}

// Whoever waited for the stopped tween goes on inside Kill, and may start another.
void TweenUIAnimation::Stop() {
  while (const auto tween = std::exchange(_currentTween, nullptr)) tween->Kill();
}

void AlphaUIAnimation::OnValidate() {
  // A group chosen in the stored data is kept; only an empty field is filled from the own object.
  if (!_canvasGroup) _canvasGroup = Owner()->GetComponent<CanvasGroup>();
  if (!_canvasGroup) Log::Error("no canvasGroup");
}

Task<> AlphaUIAnimation::Play(const Settings& settings, bool force) {
  if (!settings.Enabled) return {};
  Stop();
  // The source alpha is set before the delay begins, so the object waits at its start value and
  // not at the one it had.
  _canvasGroup->SetAlpha(force ? settings.TargetAlpha : settings.SourceAlpha);
  if (force) return {};
  return Run(Tweens::Fade(_canvasGroup, settings.TargetAlpha, settings.Duration)->SetDelay(settings.Delay));
}

Task<> ScaleUIAnimation::Play(const Settings& settings, bool force, float scaleWhenOff) {
  if (!settings.Enabled) {
    // Being off still sets the end state here, unlike in the other animations: 1 after a show and
    // 0 after a hide.
    Owner()->SetLocalScale(Vector3::One() * scaleWhenOff);
    return {};
  }
  Stop();
  Owner()->SetLocalScale(Vector3::One() * (force ? settings.TargetScale : settings.SourceScale));
  if (force) return {};
  return Run(Tweens::Scale(Owner(), settings.TargetScale, settings.Duration)
                 ->SetEase(settings.Ease)
                 ->SetDelay(settings.Delay));
}

Task<> SlideUIAnimation::Play(const Settings& settings, bool force) {
  if (!settings.Enabled) return {};
  Stop();
  GetRect()->SetAnchoredPosition(force ? settings.TargetAnchoredPosition : settings.SourceAnchoredPosition);
  if (force) return {};
  // Published on each step of the slide, so that followers move along with it and not only at its
  // end.
  return Run(Tweens::AnchorPos(GetRect(), settings.TargetAnchoredPosition, settings.Duration)->OnUpdate([] {
    Message::Ui::Layout::Updated::Publish();
  }));
}

Task<> PunchScaleUIAnimation::Play(const Settings& settings, bool force) {
  if (!settings.Enabled) return {};
  Stop();
  // A punch returns to where it began, so a forced play has no end value to set.
  if (force) return {};
  return Run(Tweens::PunchScale(Owner(), settings.Punch, settings.Duration));
}

REGISTER_STORED(TweenUIAnimation);
REGISTER_STORED(AlphaUIAnimation);
REGISTER_STORED(ScaleUIAnimation);
REGISTER_STORED(SlideUIAnimation);
REGISTER_STORED(PunchScaleUIAnimation);

}  // namespace Tidewell
