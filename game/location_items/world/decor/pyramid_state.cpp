/*
 * Plays a reward clip as soon as the state is entered, waits a set time, then hands out the
 * attachments and leaves through the one exit point. Entry calls the view, the view waits in a
 * coroutine of its own, and its callback brings control back to the state, which grants and exits.
 * The timer alone decides when the reward comes; the clip only runs beside it.
 */
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

// A cairn that opens of itself and gives what it holds.
class PyramidView final : public ClickableView {
public:
  const Ref<SceneObject>& RewardsEmitter() const { return _rewardsEmitter; }

  // Calls back once the give-reward clip has had its time, unless the view is switched off or gone before.
  void TriggerOpen(Action onComplete) {
    // Without a skeleton the wait below still runs, so the reward does not depend on there being a
    // clip.
    if (_skeletonAnimation) PlayAnimations(_skeletonAnimation->State(), false, {_giveRewardAnimationName});
    // View and callback go in as by-value parameters, which the coroutine frame keeps through the
    // wait; references to this call's locals would dangle once it returned.
    [](this auto, Ref<PyramidView> view, Action then) -> Task<> {
      co_await Delay(FromSeconds(view->_giveRewardDuration), view->Owner()->Lifetime());
      if (view->Owner()->IsActiveInHierarchy()) then();
    }(Ref<PyramidView>(this), std::move(onComplete))
                                                             .Forget();
  }

private:
  Ref<SceneObject> _rewardsEmitter;
  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _giveRewardAnimationName;
  // In seconds, and not tied to the clip's real length: with a clip of 2 s and 1.5 here, the
  // reward comes half a second before the clip ends.
  float _giveRewardDuration = 0;

  STORED(PyramidView, ClickableView, _rewardsEmitter, _skeletonAnimation, _giveRewardAnimationName,
         _giveRewardDuration);
};

enum class PyramidViewExitPoints { RewardGaved };

class PyramidStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  const Ref<Tidewell::AttachmentContainer>& GetAttachmentContainer() const { return _attachmentContainer; }

private:
  Ref<Tidewell::AttachmentContainer> _attachmentContainer = New<Tidewell::AttachmentContainer>();

  STORED(PyramidStateConfig, BaseStateConfig, _attachmentContainer);
};

// Opens as soon as it is entered, and pays again at each entry: its exit point is what moves it on.
class PyramidState final : public BaseState<PyramidStateConfig, PyramidView>, public IAttachmentContainer {
public:
  std::vector<Ref<BaseAttachment>> GetAttachments() override {
    return Config().GetAttachmentContainer()->GetAttachments();
  }

private:
  Vector3 RewardsEmitter() const override {
    // One branch is a Ref and the other nullptr, so the result is a temporary, which the const
    // reference keeps alive to the end of the function.
    const auto& emitter = _view ? _view->RewardsEmitter() : nullptr;
    return emitter ? emitter->Position() : ItemState::RewardsEmitter();
  }

  Task<> OnEnter() override {
    _view->TriggerOpen(Bind(this, &PyramidState::GiveReward));
    return {};
  }

  void GiveReward() {
    // The call comes after a wait, so the state may have been left by then. The flag goes up
    // before the grant, so a second call pays nothing.
    if (!IsEntered() || _isGiven) return;
    _isGiven = true;
    ProcessAttachments(Config().GetAttachmentContainer(), "expedition_chest");
    InvokeExit(PyramidViewExitPoints::RewardGaved);
  }

  bool _isGiven = false;
};

REGISTER_STORED(PyramidView);
REGISTER_STORED(PyramidStateConfig);

Ref<IState> PyramidStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<PyramidState>(model, item);
}

}  // namespace Tidewell
