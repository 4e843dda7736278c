/*
 * Plays the ways and the work that the submarine's logic decides on. Move builds one tween
 * sequence out of path legs and fades, with turns and sound alongside, and hands out a task that
 * ends true on arrival and false when the sail is cut off. _actionSequence and _completionSource
 * describe the current sail, and a new Move first ends the old one through Stop. Initialize
 * supplies the model that turns cells into world points and directions; without it Move has
 * nothing to play and answers true.
 */
#include "game/events/underwater/character/submarine_character_view.h"

#include "base/math/random.h"
#include "engine/animation/animator.h"
#include "engine/loop/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location_items/animations/animator_adapters.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/views/composite_renderer_controller.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/cheats/i_cheat_service.h"

namespace Tidewell {

REGISTER_STORED(SubmarineCharacterView);

Task<> SubmarineCharacterView::Initialize(Ref<SubmarineCharacterModel> model, AssetReferenceAudioClip moveSound) {
  _model = std::move(model);
  _moveSound = std::move(moveSound);
  if (_animator && _animator->Owner()) _animationBehaviour = _animator->Owner()->GetComponent<SimpleAnimatorAdapter>();
  // Gives _currentDirection a sideways value from the start, since a move within one column keeps
  // the facing it finds.
  TrySetDirection(SubmarineDirection::Left);
  return {};
}

void SubmarineCharacterView::Release() {
  // The kill callback completes the pending Move with false, so whoever awaits the sail is not
  // left hanging.
  if (const auto sequence = std::exchange(_actionSequence, nullptr)) sequence->Kill();
  StopMoveSound();
  _animationBehaviour = nullptr;
  _model = nullptr;
}

bool SubmarineCharacterView::IsSpeedup() { return CheatUtility::IsCheatEnabled(CheatParameters::Speedup); }

float SubmarineCharacterView::GetTimeScale() { return IsSpeedup() ? CheatUtility::GetTimeScale() : DEFAULT_TIME_SCALE; }

float SubmarineCharacterView::Alpha() const { return _rendererController ? _rendererController->VisibleAlpha() : 1; }

std::optional<Rect> SubmarineCharacterView::WorldRect() const {
  std::optional<Rect> covered;
  if (!_rendererController) return covered;
  // Destroyed or disabled renderers are passed over, so hidden parts don't enlarge the area. If
  // none is left the result is empty.
  for (const Ref<Renderer>& renderer : _rendererController->Renderers())
    if (Alive(renderer) && renderer->IsActiveAndEnabled())
      covered = covered ? covered->Union(renderer->Bounds()) : renderer->Bounds();
  return covered;
}

void SubmarineCharacterView::SetAlpha(float alpha) const {
  if (_rendererController && Alive(_rendererController)) _rendererController->SetVisibleAlpha(alpha);
}

Ref<Tween> SubmarineCharacterView::FadeTo(float alpha, float duration) const {
  const Ref<CompositeRendererController> renderer = _rendererController;
  // An empty interval of the same length stands in for the fade, so the sequence keeps its timing.
  if (!renderer) return New<Sequence>()->AppendInterval(duration);
  return Tweens::To<float>(
             renderer, [renderer] { return renderer->VisibleAlpha(); },
             [renderer](float value) { renderer->SetVisibleAlpha(value); }, alpha, duration)
      ->SetEase(Easing::Linear);
}

void SubmarineCharacterView::StartMoveSound() const {
  if (_moveSound.IsSet()) PlayEffectCommand{.Clip = _moveSound, .Loops = -1}.Execute().Forget();
}

void SubmarineCharacterView::StopMoveSound() const {
  if (_moveSound.IsSet()) StopEffectCommand{.Clip = _moveSound}.Execute().Forget();
}

Task<bool> SubmarineCharacterView::Move(SubmarineTeleport mode, std::vector<Vector2Int> positions) {
  Stop();
  if (positions.empty() || !_model) return Task<bool>::FromResult(true);
  StartMoveSound();
  const TaskSource<bool> done;
  _completionSource = done;
  const auto sequence = New<Sequence>()->SetTimeScale(GetTimeScale());
  const std::vector<Vector3> world = _model->ConvertToWorld(positions);
  const size_t count = world.size();
  // Read before a jump moves the figure, so the first turn is reckoned from the cell it leaves.
  const Vector2Int start = _model->Position();
  const float speed = _movementSpeed;
  Message::Underwater::SubmarineStartMove::Publish();

  const Ref<SceneObject> owner = Owner();
  const auto leg = [owner](std::vector<Vector3> points, float duration) {
    return Tweens::Path(owner, std::move(points), duration, PathType::Linear, 10)->SetEase(Easing::Linear);
  };
  // The whole way, turning at each waypoint that changes column.
  const auto pathMove = [&, this] {
    // Six cells at a speed of 3 take 2 seconds, before the sequence's time scale.
    auto tween = leg(world, static_cast<float>(count) / speed);
    tween->OnStart(Bind(this, [this, start, positions] { UpdateDirectionAnimation(start, positions.front()); }));
    // Shared because the callback outlives this call. It starts at 0, so waypoint 0 is ignored:
    // OnStart has already turned the figure for it.
    auto lastIndex = std::make_shared<int>(0);
    tween->OnWaypointChange(Bind(this, [this, positions, lastIndex](int index) {
      if (index == *lastIndex || index < 0 || static_cast<size_t>(index) >= positions.size()) return;
      const Vector2Int current = _model ? _model->Position() : positions[static_cast<size_t>(index)];
      if (current.X != positions[static_cast<size_t>(index)].X)
        UpdateDirectionAnimation(current, positions[static_cast<size_t>(index)]);
      *lastIndex = index;
    }));
    return tween;
  };

  switch (mode) {
    case SubmarineTeleport::Both: {
      const float half = speed * 0.5f;
      // Sails the first two points; ProcessPath gives four for this mode, and the last two are
      // left for the leg after the jump.
      auto out = leg({world[0], world[1]}, half);
      out->OnStart(Bind(this, [this, positions] {
        const Vector2Int current = _model ? _model->Position() : positions[0];
        // If the first cell lies in the present column it says nothing about left or right, so the
        // next step is used.
        if (positions[0].X == current.X)
          UpdateDirectionAnimation(positions[0], positions[1]);
        else
          UpdateDirectionAnimation(current, positions[0]);
      }));
      // The jump waits for the end of the first leg, and the figure is made invisible with it,
      // whatever the fade has reached.
      out->OnComplete(Bind(this, [this, jump = world[count - 2]] {
        Owner()->SetPosition(jump);
        SetAlpha(0);
      }));
      auto in = leg({world[count - 2], world[count - 1]}, half);
      // Runs after the jump, so the model's position is already the cell before the last.
      in->OnStart(Bind(this, [this, last = positions.back()] {
        if (_model) UpdateDirectionAnimation(_model->Position(), last);
      }));
      sequence->Insert(0, FadeTo(0, _appearDuration))->Insert(0, out);
      // The second pair starts when the first leg's time is up, and its fade and leg run side by
      // side.
      sequence->Insert(half, FadeTo(1, _appearDuration))->Insert(half, in);
      break;
    }
    case SubmarineTeleport::EndOnly:
      owner->SetPosition(world.front());
      SetAlpha(0);
      sequence->Insert(0, FadeTo(1, _appearDuration))->Insert(0, pathMove());
      break;
    case SubmarineTeleport::None:
      sequence->Append(pathMove());
      break;
  }
  sequence->SetTarget(owner);
  sequence->OnComplete(Bind(this, [this, done] {
    // Cleared first, so that a later Stop doesn't kill a finished sequence.
    _actionSequence = nullptr;
    StopAnimations(false);
    StopMoveSound();
    done.Complete(true);
    Message::Underwater::SubmarineEndMove::Publish();
  }));
  // Holds the view weakly and the task source by value, so the waiting caller gets its answer even
  // if the view is gone. After Stop this only repeats the false already given; after Release it is
  // the one answer.
  sequence->OnKill([self = Weak<SubmarineCharacterView>(this), done] {
    if (const auto view = self.Lock(); view && Alive(view)) view->StopAnimations(false);
    done.Complete(false);
  });
  _actionSequence = sequence;
  return done.GetTask();
}

void SubmarineCharacterView::Stop() {
  StopAnimations(false);
  StopMoveSound();
  if (const auto pending = std::exchange(_completionSource, std::nullopt)) pending->Complete(false);
  if (const auto sequence = std::exchange(_actionSequence, nullptr)) sequence->Kill();
}

Task<bool> SubmarineCharacterView::Action(SubmarineDirection direction) {
  const Ref<SubmarineCharacterView> held = this;
  // Without the adapter no action event could arrive and the wait would not end, so the work
  // counts as done at once.
  if (!_animationBehaviour || IsSpeedup()) co_return true;
  const TaskSource<> done;
  // The work lasts until its clip raises the action event, once.
  const auto heard = std::make_shared<Subscription>();
  *heard = _animationBehaviour->ActionEvent.Subscribe([done, heard] {
    *heard = {};
    done.Complete();
  });
  // Comes after the subscription, so that the clip's event can't be missed.
  SetActionAnimation(direction);
  co_await done.GetTask();
  if (Alive(held)) StopAnimations(false);
  co_return true;
}

void SubmarineCharacterView::UpdateDirectionAnimation(Vector2Int start, Vector2Int destination) {
  if (_model) SetWalkAnimation(_model->CalculateDirection(start, destination, true, _currentDirection));
}

void SubmarineCharacterView::SetWalkAnimation(SubmarineDirection direction) {
  TrySetDirection(direction);
  if (!_animator) return;
  _animator->SetInteger(_moveDirectionParameter, static_cast<int>(direction));
  _animator->SetBool(_walkParameter, true);
}

void SubmarineCharacterView::SetActionAnimation(SubmarineDirection direction) {
  TrySetDirection(direction);
  if (!_animator) return;
  _animator->SetInteger(_moveDirectionParameter, static_cast<int>(direction));
  _animator->SetBool(_walkParameter, false);
  _animator->SetTrigger(_actionParameter);
}

void SubmarineCharacterView::TrySetDirection(SubmarineDirection direction) {
  // Work above or below leaves the sideways facing alone: with Left current, Down writes 4 to the
  // move direction while the direction parameter stays 1.
  if (direction != SubmarineDirection::Left && direction != SubmarineDirection::Right) return;
  _currentDirection = direction;
  if (_animator) _animator->SetInteger(_directionParameter, static_cast<int>(direction));
}

void SubmarineCharacterView::StopAnimations(bool randomStandDirection) {
  if (!_animator || !Alive(_animator)) return;
  _animator->SetBool(_walkParameter, false);
  // A sail cut off in the middle of a fade would otherwise leave the figure partly or wholly
  // invisible.
  SetAlpha(1);
  if (randomStandDirection)
    _animator->SetInteger(
        _moveDirectionParameter,
        static_cast<int>(Engine::Current().GetRandom().Range(0.0f, 1.0f) < 0.5f ? SubmarineDirection::Right
                                                                                : SubmarineDirection::Left));
}

// The first match in list order wins, and an empty id matches any pivot of the type.
Ref<IPivot> SubmarineCharacterView::GetPivot(PivotType type, const std::string& pivotId) const {
  for (const auto& pivot : _pivots)
    if (pivot && Alive(pivot) && (pivotId.empty() || pivot->PivotId() == pivotId) && pivot->GetPivotType() == type)
      return pivot;
  // A missing Pointer falls back to Top with the same id; the second call can't recurse again, as
  // its type is no longer Pointer.
  return type == PivotType::Pointer ? GetPivot(PivotType::Top, pivotId) : nullptr;
}

}  // namespace Tidewell
