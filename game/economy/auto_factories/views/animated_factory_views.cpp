/*
 * Turns the moments of an automatic factory into skeleton clips on track 0. The triggers for
 * production, readiness and collection each replace what plays there or queue a clip behind it, so
 * the last call decides what is seen. One view joins two clips, one ties callbacks to its
 * collection clip, and one looks up a list of clips by stage. The callback for the reward does not
 * wait for a clip in these views.
 */
#include <algorithm>

#include "base/text/format.h"
#include "engine/animation/skeleton_animation.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/log/log.h"
#include "game/economy/auto_factories/views/base_auto_factory_view.h"

namespace Tidewell {

// Leads into its work, and out of it, with a clip each.
class WellAutoFactoryView final : public BaseAutoFactoryView {
  void TriggerReady() override { PlayThenLoop(_endAnimation, _readyAnimation); }

  // A filled looped sequence takes the place of both the start clip and the processing loop. Only
  // with an empty one does the start clip lead into the loop.
  void TriggerProduction() override {
    if (_processingAnimationLoopedSequence.empty())
      PlayThenLoop(_startAnimation, _processingAnimation);
    else
      PlayLoopedSequence(_animation->State(), _processingAnimationLoopedSequence);
  }

  // SetAnimation replaces the current clip and drops what was queued, so it has to come first. The
  // loop added after it begins when the single clip has played.
  void PlayThenLoop(const std::string& once, const std::string& loop) {
    _animation->State()->SetAnimation(0, once, false);
    _animation->State()->AddAnimation(0, loop, true);
  }

  std::string _startAnimation;
  std::string _readyAnimation;
  std::string _processingAnimation;
  std::vector<std::string> _processingAnimationLoopedSequence;
  std::string _endAnimation;
  Ref<SkeletonAnimation> _animation;

  STORED(WellAutoFactoryView, BaseAutoFactoryView, _startAnimation, _readyAnimation, _processingAnimation,
         _processingAnimationLoopedSequence, _endAnimation, _animation);
};

// Works, stands ready, and plays a clip while it is collected.
class AutoFactoryThreeStageView final : public BaseAutoFactoryView {
  using BaseAutoFactoryView::TriggerCollected;

  void TriggerReady() override { _animation->State()->SetAnimation(0, _readyAnimation, true); }
  // Queued instead of set, so a clip that is playing, such as the collection, is not cut off by
  // the start of production.
  void TriggerProduction() override { _animation->State()->AddAnimation(0, _processingAnimation, true); }

  // The caller hears of the clip's end also when another cuts it short.
  void TriggerCollected(Action onComplete, Action onAnimationComplete) override {
    // The subscriptions below belong to this one playback, not to the whole state, so other clips
    // on the track do not fire them.
    const auto collected = _animation->State()->SetAnimation(0, _collectedAnimation, false);
    // A clip that does not loop would hold its last frame, so its completion brings the processing
    // loop back. If another clip cuts it short, completion does not fire and that other clip
    // stays.
    collected->OnComplete.Subscribe(this, [this] { _animation->State()->SetAnimation(0, _processingAnimation, true); })
        .Detach();
    if (onAnimationComplete) collected->OnEnd.Subscribe(this, std::move(onAnimationComplete)).Detach();
    // The reward goes out at once through the base's overload with one argument. The base's
    // overload with two would also report the animation as finished right away.
    TriggerCollected(std::move(onComplete));
  }

  std::string _processingAnimation;
  std::string _readyAnimation;
  std::string _collectedAnimation;
  Ref<SkeletonAnimation> _animation;

  STORED(AutoFactoryThreeStageView, BaseAutoFactoryView, _processingAnimation, _readyAnimation, _collectedAnimation,
         _animation);
};

enum class FactoryStage { Empty, Producing, Ready, Collected };
ENUM_NAMES(FactoryStage, Empty, Producing, Ready, Collected);

struct FactoryAnimationStagePair {
  std::vector<std::string> _animationNames;
  FactoryStage _factoryStage = FactoryStage::Empty;

  STORED_RECORD(_animationNames, _factoryStage);
};

// Plays a round of clips for each stage.
class AutoFactoryMultiAnimatedView final : public BaseAutoFactoryView {
  using BaseAutoFactoryView::TriggerCollected;

  void TriggerReady() override { PlayAnimationLoop(FactoryStage::Ready); }
  void TriggerProduction() override { PlayAnimationLoop(FactoryStage::Producing); }

  // The overload with two arguments is inherited and calls this one, then reports the animation's
  // end at once, so neither callback waits for the clips.
  void TriggerCollected(Action onComplete) override {
    PlayAnimationLoop(FactoryStage::Collected);
    BaseAutoFactoryView::TriggerCollected(std::move(onComplete));
  }

  void PlayAnimationLoop(FactoryStage stage) {
    // The first pair with the stage wins, and a second pair for the same stage is not reached.
    const auto pair = std::ranges::find(_animationStagePairs, stage, &FactoryAnimationStagePair::_factoryStage);
    // A missing stage is logged and the current clips play on. A collection still gives its
    // reward, because TriggerCollected continues after this call.
    if (pair == _animationStagePairs.end())
      Log::Error(Format("Could not found {0} by stage {1}", "FactoryAnimationStagePair", EnumName(stage)));
    else
      PlayLoopedSequence(_animation->State(), pair->_animationNames);
  }

  std::vector<FactoryAnimationStagePair> _animationStagePairs;
  Ref<SkeletonAnimation> _animation;

  STORED(AutoFactoryMultiAnimatedView, BaseAutoFactoryView, _animationStagePairs, _animation);
};

REGISTER_STORED(WellAutoFactoryView);
REGISTER_STORED(AutoFactoryThreeStageView);
REGISTER_STORED(AutoFactoryMultiAnimatedView);

}  // namespace Tidewell
