/*
 * Maps a score to a fill width by interpolating between key points, and sets that width at once or
 * through a tween. Initialize pairs the keys with the template's widths by position and must run
 * before UpdateKey. While a tween runs, each update compares the current width with the anchors to
 * report newly reached keys.
 */
#include "game/ui/widgets/progress/anchor_progress_bar.h"

#include <algorithm>

#include "engine/tween/tweens.h"
#include "engine/world/sprite_renderer.h"

namespace Tidewell {

REGISTER_STORED(AnchorProgressBar);

void AnchorProgressBar::Initialize(float currentKey, const std::optional<std::vector<float>>& keyAnchors) {
  _keysToWidth.clear();
  for (size_t index = 0; const float key : keyAnchors.value_or(_inputKeyAnchors)) {
    const float width = _inputWidthAnchors.at(index++);
    // A repeated key keeps one anchor with the later width: keys 25, 30, 40, 40 on widths 1, 2, 3,
    // 4 put 40 at width 4.
    if (const auto same = std::ranges::find(_keysToWidth, key, &Anchor::Key); same != _keysToWidth.end())
      same->Width = width;
    else
      _keysToWidth.push_back({key, width, currentKey >= key});
  }
}

void AnchorProgressBar::UpdateKey(float value, bool animated) {
  const float width = GetKeyToWidth(value);
  if (!animated) return SetWidth(width);
  // The duration follows from the distance, so the speed stays even: from width 2 to 5 at speed
  // 1.5 takes 2 seconds.
  const auto fill = Tweens::To<float>(this, Bind(this, &AnchorProgressBar::Width),
                                      Bind(this, &AnchorProgressBar::SetWidth), width, (width - Width()) / _speed);
  fill->SetEase(Easing::Linear)->OnUpdate(Bind(this, &AnchorProgressBar::ReportNextReachedKey));
  if (width >= MaxWidth()) fill->OnComplete(Bind(this, [this] { BarCompleteEvent.Invoke(); }));
}

float AnchorProgressBar::GetKeyToWidth(float value) const {
  const auto upper = std::ranges::upper_bound(_keysToWidth, value, {}, &Anchor::Key);
  if (upper == _keysToWidth.begin()) return _inputWidthAnchors.at(0);
  // At the last key the bar is full, also where the template has more widths than the bar has keys.
  if (upper == _keysToWidth.end()) return MaxWidth();
  const auto lower = upper - 1;
  if (lower->Key == value) return lower->Width;
  // Between key 10 at width 1 and key 20 at width 3, a value of 15 gives width 2.
  return Lerp(lower->Width, upper->Width, InverseLerp(lower->Key, upper->Key, value));
}

float AnchorProgressBar::Width() const { return _fillRenderer->Size().X; }

void AnchorProgressBar::SetWidth(float width) const { _fillRenderer->SetSize({width, _fillRenderer->Size().Y}); }

void AnchorProgressBar::ReportNextReachedKey() {
  const auto isNew = [this](const Anchor& anchor) { return !anchor.IsReached && anchor.Width <= Width(); };
  const auto anchor = std::ranges::find_if(_keysToWidth, isNew);
  if (anchor == _keysToWidth.end()) return;
  anchor->IsReached = true;
  // Passes a copy of the key, since a listener may release the bar and clear the list that
  // `anchor` points into.
  AnchorCompleteEvent.Invoke(auto(anchor->Key));
}

}  // namespace Tidewell
