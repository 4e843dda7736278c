/*
 * Runs an endless fade back and forth, kept in one field so that a new show, a hide or the
 * object's end can kill it.
 */
#include "game/ui/animations/continuous_blink_ui_animation.h"

#include <utility>

#include "engine/canvas/canvas_group.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

namespace Tidewell {

Task<> ContinuousBlinkUIAnimation::Show(bool) {
  Clear();
  // Yoyo joins the half rests at each turn: with an interval of 0.25 the first rest lasts 0.125 s
  // and the later ones 0.125 + 0.125 = 0.25 s.
  _sequenceTween = New<Sequence>()
                       ->AppendInterval(_interval / 2)
                       ->Append(Tweens::Fade(_canvasGroup, _blinkTo, _duration)->SetEase(_ease))
                       ->AppendInterval(_interval / 2)
                       ->SetLoops(Tween::Endless, LoopType::Yoyo);
  return _sequenceTween->WaitForEnd();
}

Task<> ContinuousBlinkUIAnimation::Hide(bool) {
  Clear();
  return Tweens::Fade(_canvasGroup, 0, _duration)->SetEase(_ease)->WaitForEnd();
}

void ContinuousBlinkUIAnimation::OnValidate() {
  if (!_canvasGroup) _canvasGroup = Owner()->GetComponent<CanvasGroup>();
}

void ContinuousBlinkUIAnimation::OnEnable() {
  Clear();
  if (_autoPlayOnEnable) Show().Forget();
}

void ContinuousBlinkUIAnimation::Clear() {
  // The field is emptied before Kill, so code that Kill resumes finds no old tween here.
  if (const auto tween = std::exchange(_sequenceTween, nullptr)) tween->Kill();
}

REGISTER_STORED(ContinuousBlinkUIAnimation);

}  // namespace Tidewell
