/*
 * Spreads one ascending list of anchors over several bars and fills them in turn. Initialize
 * completes the bars that the key has already passed and activates the next; from then on each
 * bar's completion event moves the chain along. `_barIndex` marks the bar in progress, and
 * `_lastKey` carries the score over to the bar that follows.
 */
#include "game/ui/widgets/progress/anchor_multi_progress_bar.h"

#include <numeric>

namespace Tidewell {

REGISTER_STORED(AnchorMultiProgressBar);

void AnchorMultiProgressBar::Initialize(float key, const std::vector<float>& sortedAnchors, int anchorsPerBar,
                                        bool animated) {
  // Must come before the bars get their anchors, because releasing the current bar empties its
  // keys.
  Release();
  _lastKey = key;
  for (size_t index = 0; index < _bars.size(); ++index)
    _bars[index]->Initialize(key, GetAnchors(index, sortedAnchors, anchorsPerBar));
  for (_barIndex = 0; _barIndex < _bars.size() && _bars[_barIndex]->LastKey() <= key; ++_barIndex)
    _bars[_barIndex]->Complete(false);
  if (_barIndex < _bars.size()) ActivateBar(animated);
}

void AnchorMultiProgressBar::UpdateKey(int value) {
  _lastKey = static_cast<float>(value);
  if (_currentBar) _currentBar->UpdateKey(_lastKey, true);
}

void AnchorMultiProgressBar::Release() {
  _barEvents.Clear();
  if (const auto bar = std::exchange(_currentBar, nullptr)) bar->Release();
}

std::vector<float> AnchorMultiProgressBar::GetAnchors(size_t barIndex, const std::vector<float>& anchors,
                                                      size_t anchorsPerBar) {
  const size_t first = barIndex * anchorsPerBar;
  const size_t end = first + anchorsPerBar;
  // With anchors 10, 20, 30, 40 and two per bar, the first bar gets 0, 10, 20, 25 and the second
  // 25, 30, 40, 40. Too few anchors make `at` throw.
  std::vector<float> keys{first == 0 ? 0 : std::midpoint(anchors.at(first - 1), anchors.at(first))};
  for (size_t index = first; index < end; ++index) keys.push_back(anchors.at(index));
  keys.push_back(end < anchors.size() ? std::midpoint(keys.back(), anchors[end]) : keys.back());
  return keys;
}

void AnchorMultiProgressBar::ActivateBar(bool animated) {
  _currentBar = _bars.at(_barIndex);
  _barEvents += _currentBar->BarCompleteEvent.Subscribe(this, &AnchorMultiProgressBar::OnBarComplete);
  _barEvents +=
      _currentBar->AnchorCompleteEvent.Subscribe(this, [this](float key) { AnchorCompleteEvent.Invoke(key); });
  _currentBar->UpdateKey(_lastKey, animated);
}

void AnchorMultiProgressBar::OnBarComplete() {
  Release();
  BarCompleteEvent.Invoke(static_cast<int>(_barIndex));
  if (++_barIndex < _bars.size())
    ActivateBar(true);
  else
    BarsCompleteEvent.Invoke();
}

}  // namespace Tidewell
