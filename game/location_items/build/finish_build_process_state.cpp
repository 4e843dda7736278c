/*
 * Shows a permanent bubble over a finished building and waits for a tap on either of them. Both
 * taps end in one handler, which gives the rewards and leaves the state. The state also presents
 * those rewards as a container of its own, so they can be read before they are given.
 */
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/build/base_build_state.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/ui/bubbles/action_bubbles.h"
#include "game/ui/bubbles/bubble_presenters.h"

namespace Tidewell {

// A finished building that gives its rewards at a tap on it or on its bubble.
class FinishBuildProcessState final : public BaseBuildState<FinishBuildProcessStateConfig>,
                                      public IAttachmentContainer {
  // Reading makes the container roll, if it has not yet, and GrantRewards then hands over the same
  // container. A config without rewards yields an empty list.
  std::vector<Ref<BaseAttachment>> GetAttachments() override {
    const auto& rewards = Config().GetAttachmentContainer();
    return rewards ? rewards->GetAttachments() : std::vector<Ref<BaseAttachment>>();
  }

  Task<> OnEnter() override {
    Model()->SetFlashUid(Config().OverridenUid());
    CreateCompleteBuildBubble();
    CompositeDisposable += _view->ClickEvent().Subscribe(this, [this] { OnViewClick(true); });
    co_return;
  }

  void OnExit() override { DisposeAll(_completeBuildBubble); }

  void CreateCompleteBuildBubble() {
    const auto model = New<CompleteBuildBubbleModel>();
    model->GetPivot = Bind(this, [this] { return _view->GetPivot(PivotType::Top); });
    model->ShowCheckmark = true;
    model->DescriptionKey = "building.finished";
    model->OnClick = Bind(this, [this] { OnViewClick(false); });
    // Bound to the view and not to this state, since the pivots belong to the view.
    model->OnPivotAdded = Bind(_view, &BaseView::AddPivot);
    model->OnPivotRemoved = Bind(_view, &BaseView::RemovePivot);
    _completeBuildBubble = New<PermanentPresenter>(model);
    _completeBuildBubble->ShowTarget();
  }

  void OnViewClick(bool playsSound) {
    // The state can stay active after leaving, and a second tap would give the rewards twice.
    if (HasLeft()) return;
    // A tap on the bubble passes false, so the clip plays for taps on the building itself.
    if (playsSound) PlayConstructClip();
    GrantRewards();
    Leave(FinishBuildProcessExitPoints::FinishBuild);
  }

  Ref<PermanentPresenter> _completeBuildBubble;
};

Ref<IState> FinishBuildProcessStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<FinishBuildProcessState>(model, item);
}

}  // namespace Tidewell
