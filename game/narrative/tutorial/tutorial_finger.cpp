/*
 * Repeats a tween that carries the element from a slot to a target, fading and shrinking it near
 * the end, with MoveFinger called again as each pass completes. Begin starts the first pass after
 * a delay; later starts come from the pause of a restart or from the end of a drag. These paths
 * share _tween and _cancellationTokenSource, so an interruption has to kill the one and cancel the
 * other before a new start. Restart subscriptions and model events are kept apart because the
 * latter must survive a drag.
 */
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/tasks/task_utility.h"
#include "game/location_items/pivots/pivot.h"
#include "game/narrative/tutorial/tutorial_finger_model.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

constexpr float ShowDelay = 0.5f;  // Before the first move, after a drag, and the pause of a restart.

}  // namespace

// A finger that carries a copy of a tool from its slot to the selected item, fades as it arrives and starts again.
// It rests while the tool is dragged, and starts afresh when the camera or the layout moves.
class TutorialFinger final : public BaseUiElement<TutorialFingerModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _cancellationTokenSource = std::make_shared<CancellationSource>();
    SetAlpha(0);
    _playing = true;
    // The element is there at once; the finger comes after a moment, unless its bubble has gone meanwhile.
    Begin(_cancellationTokenSource).Forget();
  }

  // The coroutine holds its own share of the source, so the token stays usable when a drag or the
  // destruction resets the field during the wait.
  Task<> Begin(std::shared_ptr<CancellationSource> source) {
    if (!co_await TaskUtility::CancellationDelay(FromSeconds(ShowDelay), source->Token())) co_return;
    if (!Alive(Owner()) || !Model()) co_return;
    // With nothing to carry, the finger stays at alpha 0 and subscribes to nothing, so neither a
    // camera move nor a drag starts it later.
    if (!Model()->TryGetDragObject || !Model()->TryGetDragObject(_dragObjectPlace)) co_return;
    SubscribeRestarts(true);
    MoveFinger();
    _modelEvents += Model()->FingerAnimationDisableEvent.Subscribe(this, &TutorialFinger::DisableAnimation);
    _modelEvents += Model()->FingerAnimationEnableEvent.Subscribe(this, &TutorialFinger::EnableAnimation);
  }

  Task<> OnDestroyElement() override {
    if (Model()->OnComplete) Model()->OnComplete();
    _playing = false;
    _modelEvents.Clear();
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    _cancellationTokenSource.reset();
    _compositeDisposable.Clear();
    KillTween();
    return {};
  }

  // Camera position counts only until the first drag: EnableAnimation subscribes again without it,
  // while zoom and layout restart the finger in both cases.
  void SubscribeRestarts(bool withCameraPosition) {
    _compositeDisposable += Message::Camera::Zoom::Updated::Subscribe(this, &TutorialFinger::RestartTutorial, 0);
    if (withCameraPosition)
      _compositeDisposable += Message::Camera::Position::Updated::Subscribe(this, &TutorialFinger::RestartTutorial, 0);
    _compositeDisposable += Message::Ui::Layout::Updated::Subscribe(this, &TutorialFinger::RestartTutorial, 0);
  }

  void SetAlpha(float alpha) const {
    if (const auto& group = GetCanvasGroup()) group->SetAlpha(alpha);
  }

  void KillTween() {
    if (Alive(_tween)) _tween->Kill();
    _tween = nullptr;
  }

  Vector3 GetStartPositionFromPivot() const {
    const auto model = Model();
    const auto pivot = model->TryGetPivot ? model->TryGetPivot() : model->Pivot();
    return pivot ? pivot->WorldPosition() : Vector3{};
  }

  void MoveFinger() {
    if (!_playing) return SetAlpha(0);
    // The previous pass left the image shrunk to _endScale and the group faded out, so both are
    // reset before the next move.
    _fingerImage->Owner()->SetLocalScale({1, 1, 1});
    SetAlpha(1);
    const Vector3 start = Model()->StartMove ? Model()->StartMove() : GetStartPositionFromPivot();
    const Vector3 end = Model()->EndMove ? Model()->EndMove() : Vector3{};
    Owner()->SetPosition(start);
    // With the default values the fade begins at 1.2 * 0.75 = 0.9 s and lasts the remaining 0.3 s,
    // so it ends together with the move.
    const float fadeAt = _moveDuration * _startAlfaChanged;
    const auto sequence = New<Sequence>();
    sequence->Append(Tweens::Move(Owner(), end, _moveDuration));
    sequence->Insert(fadeAt, HideFinger(_moveDuration - fadeAt));
    // The next pass asks for start and end anew, so a slot or a selection that has moved is
    // followed from then on.
    sequence->OnComplete(Bind(this, &TutorialFinger::MoveFinger));
    sequence->SetTarget(Owner());
    _tween = sequence;
  }

  Ref<Sequence> HideFinger(float duration) const {
    const auto sequence = New<Sequence>();
    if (const auto& group = GetCanvasGroup()) sequence->Join(Tweens::Fade(group, 0, duration));
    sequence->Join(Tweens::Scale(_fingerImage->Owner(), _endScale, duration));
    return sequence;
  }

  void RestartTutorial() {
    // Updates that come during the pause are dropped and do not prolong it; MoveFinger reads the
    // positions after the pause anyway.
    if (_isRestarting) return;
    _isRestarting = true;
    SetAlpha(0);
    KillTween();
    // A ResumeAfterDelay still waiting would otherwise start a second loop beside the one that
    // this pause starts.
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    _cancellationTokenSource = nullptr;
    const auto pause = New<Sequence>();
    pause->AppendInterval(ShowDelay);
    pause->OnComplete(Bind(this, [this] {
      _isRestarting = false;
      MoveFinger();
    }));
    pause->SetTarget(Owner());
    _tween = pause;
  }

  // A drag that begins during a restart's pause kills that pause, so the restart is over too: a later one must not be
  // ignored.
  void DisableAnimation() {
    if (!_playing) return;
    _playing = false;
    _isRestarting = false;
    SetAlpha(0);
    KillTween();
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    _cancellationTokenSource.reset();
    // _modelEvents stays subscribed, since the end of the drag must still reach EnableAnimation.
    _compositeDisposable.Clear();
  }

  void EnableAnimation() {
    if (_playing) return;
    _playing = true;
    SubscribeRestarts(false);
    if (!_cancellationTokenSource) _cancellationTokenSource = std::make_shared<CancellationSource>();
    ResumeAfterDelay(_cancellationTokenSource).Forget();
  }

  Task<> ResumeAfterDelay(std::shared_ptr<CancellationSource> source) {
    if (co_await TaskUtility::CancellationDelay(FromSeconds(ShowDelay), source->Token())) MoveFinger();
  }

  Vector3 _endScale{0.8f, 0.8f, 1};
  // The part of _moveDuration after which the fade begins. Keep it from 0 to 1: above 1,
  // HideFinger would get a negative duration.
  float _startAlfaChanged = 0.75f;
  float _moveDuration = 1.2f;
  Ref<Image> _fingerImage;
  Ref<SceneObject> _dragObjectPlace;

  bool _playing = false;
  bool _isRestarting = false;
  Ref<Tween> _tween;
  Subscriptions _compositeDisposable;
  Subscriptions _modelEvents;
  std::shared_ptr<CancellationSource> _cancellationTokenSource;

  STORED(TutorialFinger, BaseUiElement, _endScale, _startAlfaChanged, _moveDuration, _fingerImage, _dragObjectPlace);
};

REGISTER_STORED(TutorialFinger);

}  // namespace Tidewell
