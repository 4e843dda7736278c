#pragma once

#include "engine/tween/tweens.h"

namespace Tidewell {

// Tweens that nobody holds or waits for. Times are seconds. The letter after "TweenUIElement" is the Cyrillic Ze.
namespace UIHelper {

inline void TweenUIElementЗPosition(const Ref<RectTransform>& rect, Vector2 position, Easing ease, float duration,
                                    float delay = 0, Action onComplete = nullptr) {
  Tweens::AnchorPos(rect, position, duration)->SetEase(ease)->SetDelay(delay)->OnComplete(std::move(onComplete));
}

inline void TweenUIElementЗPosition2(const Ref<SceneObject>& object, Vector3 position, Easing ease, float duration,
                                     float delay = 0, Action onComplete = nullptr) {
  Tweens::LocalMove(object, position, duration)->SetEase(ease)->SetDelay(delay)->OnComplete(std::move(onComplete));
}

// For an image, a text or a sprite renderer.
template <class T>
void TweenUIElementЗColor(const Ref<T>& target, Color color, float duration, float delay = 0,
                          Action onComplete = nullptr) {
  Tweens::Tint(target, color, duration)->SetDelay(delay)->OnComplete(std::move(onComplete));
}

inline void TweenUIElementЗAlpha(const Ref<CanvasGroup>& group, float alpha, float duration, float delay = 0,
                                 Action onComplete = nullptr) {
  Tweens::Fade(group, alpha, duration)->SetDelay(delay)->OnComplete(std::move(onComplete));
}

}  // namespace UIHelper

}  // namespace Tidewell
