#pragma once

#include <optional>

#include "base/events/subscription.h"
#include "engine/tween/animation_curve.h"
#include "game/core/operations/cancellable_operation.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"

// What the season's tutorial and its quests can do with the battle pass and ask of it.
namespace Tidewell {

enum class BattlePassTutorialActionType { Started, ScrollFinished };
ENUM_NAMES(BattlePassTutorialActionType, Started, ScrollFinished);

// Tells the map's interface that the tutorial has reached one of its steps.
class BattlePassTutorialAction final : public BaseAction {
  void OnRun(const Ref<SharedData>& sharedData) override;

  BattlePassTutorialActionType _actionType = BattlePassTutorialActionType::Started;

  STORED(BattlePassTutorialAction, BaseAction, _actionType);
};

// Shows the whole path: the camera glides from the character to the last checkpoint and back, while the screen takes
// no taps.
class BattlePassScrollAction final : public BaseAction {
public:
  // Zero slope at both ends: 3t² − 2t³.
  static AnimationCurve DefaultCurve();

private:
  void OnInitialize() override;
  void OnRelease() override;
  void OnRun(const Ref<SharedData>& sharedData) override;
  Task<> Scroll(Vector3 start, Vector3 end, CancellationToken token) const;
  Vector3 Along(Vector3 start, Vector3 end, float timer, float oneWay) const;

  float _scrollInterval = 10;
  AnimationCurve _animationCurve = DefaultCurve();
  std::optional<CancellableOperation> _operation;

  STORED(BattlePassScrollAction, BaseAction, _scrollInterval, _animationCurve);
};

// The running season's premium pass can still be bought.
class BattlePassPremiumAvailableCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool passive) override;

  STORED(BattlePassPremiumAvailableCondition, BaseCondition);
};

// The running season's score against a number: exactly it, or at least (`_andMore`, which wins) or at most it.
class BattlePassScoreCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool passive) override;

  int _score = 0;
  bool _andMore = false;
  bool _andLess = false;

  STORED(BattlePassScoreCondition, BaseCondition, _score, _andMore, _andLess);
};

// On the map, whether the tasks popup is open (`_tasksScreen`) or closed.
class BattlePassScreenCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool passive) override;

  bool _tasksScreen = false;

  STORED(BattlePassScreenCondition, BaseCondition, _tasksScreen);
};

// On the map, a reward waits on the path for its button: one that the path has reached, free or of a bought pass.
class BattlePassRewardWaitingCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool passive) override;

  STORED(BattlePassRewardWaitingCondition, BaseCondition);
};

// Points at the button of a reward that waits on the path, under its alias, until a hide of that alias.
class ShowBattlePassRewardPointerAction final : public BaseAction {
  void OnRun(const Ref<SharedData>& sharedData) override;

  std::string _elementAlias = "battlepass_claim_pointer";

  STORED(ShowBattlePassRewardPointerAction, BaseAction, _elementAlias);
};

// The map's screen has come up, or its tasks popup has opened or closed.
class BattlePassScreenChangedTrigger final : public BaseTrigger {
  void OnInitialize() override;
  void OnRelease() override { _disposable.Clear(); }

  Subscriptions _disposable;

  STORED(BattlePassScreenChangedTrigger, BaseTrigger);
};

// Something of the stored seasons has changed.
class BattlePassStateChangedTrigger final : public BaseTrigger {
  void OnInitialize() override;
  void OnRelease() override { _disposable = {}; }

  Subscription _disposable;

  STORED(BattlePassStateChangedTrigger, BaseTrigger);
};

// What waits on the path may have changed: the path's fill has reached further, a reward was claimed, or the pass was
// bought.
class BattlePassRewardsChangedTrigger final : public BaseTrigger {
  void OnInitialize() override;
  void OnRelease() override { _disposable.Clear(); }

  Subscriptions _disposable;

  STORED(BattlePassRewardsChangedTrigger, BaseTrigger);
};

}  // namespace Tidewell
