#pragma once

#include <vector>

#include "engine/tween/tween.h"

namespace Tidewell {

// Tweens, pauses and callbacks on one time line: `New<Sequence>()->Append(rise)->Join(fade)->AppendInterval(1)`.
// A tween that is added belongs to the sequence from then on; set its delay and loops first. One whose target is gone
// is passed over, and a sequence with no target of its own dies once that holds for all of them.
class Sequence final : public Tween {
public:
  Sequence() : Tween(0, Easing::Linear) {}

  Ref<Sequence> Append(const Ref<Tween>& tween);

  // Starts together with whatever was appended last.
  Ref<Sequence> Join(const Ref<Tween>& tween) { return Insert(_lastAppendTime, tween); }
  Ref<Sequence> Insert(float time, const Ref<Tween>& tween);
  Ref<Sequence> AppendInterval(float seconds);

  // Called in every loop, on the way forward only.
  Ref<Sequence> AppendCallback(Action callback) { return InsertCallback(Duration(), std::move(callback)); }
  Ref<Sequence> InsertCallback(float time, Action callback);

private:
  struct Step {
    float Start = 0;
    float Length = 0;
    Ref<Tween> Child;
    Action Callback;
    bool IsDone = false;
  };

  void Add(Step step);
  void Show(float progress, Way way) override;
  void ShowForward(float time);
  void ShowBackward(float time);
  void ShowStart() override;
  void Release() override;
  bool HasLostTarget() const override;

  std::vector<Step> _steps;  // In the order of their starts.
  float _lastAppendTime = 0;
  float _shownTime = 0;
};

}  // namespace Tidewell
