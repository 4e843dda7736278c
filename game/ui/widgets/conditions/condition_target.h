#pragma once

#include "base/async/task.h"
#include "game/ui/targets/base_ui_target.h"

namespace Tidewell {

class GrayscaleEffect;
class ICondition;
class ITrigger;

// A part of a template that depends on the state of the game. Its conditions are checked when it is bound, and again
// whenever one of its triggers fires.
class ConditionTarget : public BaseUiTarget {
public:
  // True without conditions.
  Task<bool> CheckConditions();

  bool ShowGrayScale() const { return _showGrayScaleEffect; }
  const Ref<GrayscaleEffect>& GetGrayscaleEffect() const { return _grayscaleEffect; }

  void Initialize() override;
  void Release() override;
  void ForceStop() { Release(); }

  Event<> UpdateEvent;

private:
  std::vector<Ref<ITrigger>> _triggers;
  std::vector<Ref<ICondition>> _conditions;
  bool _showGrayScaleEffect = false;
  Ref<GrayscaleEffect> _grayscaleEffect;

  STORED(ConditionTarget, BaseUiTarget, _triggers, _conditions, _showGrayScaleEffect, _grayscaleEffect);
};

}  // namespace Tidewell
