/*
 * Shows a location's character as a skeleton figure: picks clips by action and facing, moves the
 * figure along cells with tweens, and plays work and idle clips. Initialize indexes the listed
 * animations, and playing looks them up there. StartMove replaces a running walk and returns a
 * task that completes at the end of the way, or is cancelled when another walk, Stop or Dispose
 * kills the sequence. Walking, work and idling share the current state and facing, so a change to
 * one can affect the others.
 */
#include "game/location/tiles/location_character_view.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "base/async/task_source.h"
#include "engine/animation/clips/animation_clip.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton/skeleton.h"
#include "engine/animation/skeleton/skeleton_data.h"
#include "engine/animation/skeleton/track_entry.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/timers/timer.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/composite_renderer_controller.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {
namespace {

constexpr float Tau = 2 * std::numbers::pi_v<float>;
// The order decides which side wins when several neighbours are walkable.
constexpr Vector2Int NeighborhoodDeltas[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

bool Near(float angle, float boundary) { return std::abs(angle - boundary) <= LocationCharacterView::FREEZE_ANGLE; }

}  // namespace

Ref<LocationCharacterView::Animation> LocationCharacterView::AnimationState::GetAnimationByDirection(
    LocationCharacterDirection direction) const {
  // Null entries are skipped, and a facing that is not listed gives null.
  for (const auto& animation : _animations)
    if (animation && animation->Direction() == direction) return animation;
  return nullptr;
}

// A figure that names one facing of an action twice, an action with no clip or a clip that its skeleton lacks is
// refused as its template loads.
void LocationCharacterView::OnValidate() {
  _rendererController = Owner()->GetComponent<CompositeRendererController>();
  IndexAnimations();
  const Ref<Skeleton> skeleton = _skeletonAnimation ? _skeletonAnimation->GetSkeleton() : nullptr;
  if (!skeleton) return;
  for (const auto& [key, animation] : _animationByDirection) skeleton->Data()->GetAnimation(animation->AnimationName());
}

void LocationCharacterView::Initialize(Ref<ITiledLocationLogic> location) {
  _locationProvider = std::move(location);
  IndexAnimations();
  SetAnimation(LocationCharacterActionType::Stand);
  // Created without auto start, so that the subscription is in place before the first period runs.
  _idleTimer = Timer::Create(std::chrono::milliseconds(IDLE_PERIOD), Repeat::Yes, AutoStart::No);
  _idleSubscription = _idleTimer->CompletedEvent.Subscribe(this, [this] { OnIdleTimer(); });
  _idleTimer->Start();
}

void LocationCharacterView::IndexAnimations() {
  // Both validation and Initialize come through here; without clearing, a second pass would report
  // its own earlier entries as duplicates.
  _animationByDirection.clear();
  _animationByState.clear();
  for (const auto& state : _animationStates) {
    if (!state || state->Animations().empty())
      throw std::runtime_error("A character's animation state has no animations");
    // The key is state and facing: Walk may list UpLeft and UpRight, but a second UpLeft for Walk
    // throws.
    for (const auto& animation : state->Animations())
      if (!_animationByDirection.emplace(std::pair{state->StateType(), animation->Direction()}, animation).second)
        throw std::runtime_error("A character's animation is listed twice");
    // The first listed animation stands for the whole state in IsPlaying and in the length of a
    // work action.
    if (!_animationByState.emplace(state->StateType(), state->Animations().front()).second)
      throw std::runtime_error("A character's animation state is listed twice");
  }
}

void LocationCharacterView::Dispose() {
  KillSequence();
  if (_idleTimer) _idleTimer->Release();
  // The null timer is also the mark that IsDisposed reads, so a figure not yet initialized counts
  // as disposed too.
  _idleTimer = nullptr;
  _idleSubscription = {};
  _locationProvider = nullptr;
}

bool LocationCharacterView::IsDisposed() const { return _idleTimer == nullptr; }

Ref<IRendererController> LocationCharacterView::RendererController() const { return _rendererController; }

// A plain walk may be replaced midway; a jump may not while its sequence is live.
bool LocationCharacterView::CanInterrupt() const { return !(_actionSequence && Alive(_actionSequence) && _inTeleport); }

// Facing.

LocationCharacterDirection LocationCharacterView::CalculateDirection(LocationCharacterDirection current,
                                                                     Vector2Int from, Vector2Int to) {
  using enum LocationCharacterDirection;
  // Measured from the +Y axis toward +X and wrapped into one positive turn: a step of (1, 0) gives
  // a quarter turn, and (-1, 0) gives minus a quarter, which becomes three quarters.
  const float angle =
      std::fmod(std::atan2(static_cast<float>(to.X - from.X), static_cast<float>(to.Y - from.Y)) + Tau, Tau);
  // Within FREEZE_ANGLE of a border between two facings, the figure keeps its current one if it is
  // either of the two. Otherwise a way that runs along a border could flip it back and forth. A
  // current facing on neither side falls through to the sectors below.
  if (Near(angle, LEFT_ANGLE) && (current == UpLeft || current == DownLeft)) return current;
  if (Near(angle, DOWN_ANGLE) && (current == DownRight || current == DownLeft)) return current;
  if (Near(angle, RIGHT_ANGLE) && (current == UpRight || current == DownRight)) return current;
  if (Near(angle, UP_ANGLE) && (current == UpRight || current == UpLeft)) return current;
  if (RIGHT_ANGLE <= angle && angle <= UP_ANGLE) return UpRight;
  if (DOWN_ANGLE <= angle && angle <= RIGHT_ANGLE) return DownRight;
  if (UP_ANGLE < angle && angle <= LEFT_ANGLE) return UpLeft;
  return DownLeft;
}

// Playing.

void LocationCharacterView::PlayAnimation(LocationCharacterActionType state, LocationCharacterDirection direction) {
  const auto found = _animationByDirection.find({state, direction});
  // Without a clip for this facing nothing changes, the stored facing included, and the playing
  // clip goes on.
  if (found == _animationByDirection.end()) return;
  // A clip already chosen is not restarted, so a redirected walk keeps its stride. The test relies
  // on _currentAnimation, which the overload that takes a clip name does not update.
  if (found->second == _currentAnimation && direction == _currentLocationCharacterDirection) return;
  _currentAnimation = found->second;
  _currentLocationCharacterDirection = direction;
  PlayAnimation(_currentAnimation->AnimationName(), _currentAnimation->Flip(), true);
}

void LocationCharacterView::PlayAnimation(LocationCharacterActionType state) {
  const auto found = _animationByDirection.find({state, _currentLocationCharacterDirection});
  if (found != _animationByDirection.end()) PlayAnimation(found->second->AnimationName(), found->second->Flip(), true);
}

void LocationCharacterView::PlayAnimation(const std::string& name, bool flip, bool loop) {
  if (!_skeletonAnimation || !Alive(_skeletonAnimation)) return;
  const Ref<Tidewell::AnimationState>& state = _skeletonAnimation->State();
  if (!state) return;
  state->ClearTracks();
  // Half a turn about Y mirrors the figure, so one clip can serve two facings.
  _skeletonAnimation->Owner()->SetLocalEulerAngles({0, flip ? 180.0f : 0.0f, 0});
  if (const auto entry = state->SetAnimation(0, name, loop)) entry->SetTimeScale(GetTimeScale());
}

void LocationCharacterView::SetAnimation(LocationCharacterActionType state) {
  _currentLocationCharacterState = state;
  PlayAnimation(state, _currentLocationCharacterDirection);
}

void LocationCharacterView::SetDirectionAnimation(Vector2Int from, Vector2Int to) {
  const LocationCharacterDirection direction = CalculateDirection(_currentLocationCharacterDirection, from, to);
  if (direction != _currentLocationCharacterDirection) PlayAnimation(_currentLocationCharacterState, direction);
}

bool LocationCharacterView::IsPlaying(LocationCharacterActionType state) const {
  const auto found = _animationByState.find(state);
  if (found == _animationByState.end() || !_skeletonAnimation || !Alive(_skeletonAnimation)) return false;
  const auto entry = _skeletonAnimation->State() ? _skeletonAnimation->State()->GetCurrent(0) : nullptr;
  return entry && entry->Name() == found->second->AnimationName();
}

float LocationCharacterView::GetTimeScale() const {
  return IsSpeedup() ? CheatUtility::GetTimeScale() : DEFAULT_TIME_SCALE;
}

bool LocationCharacterView::IsSpeedup() const { return CheatUtility::IsCheatEnabled(CheatParameters::Speedup); }

// Walking.

float LocationCharacterView::GetPathLength(const std::vector<Vector2Int>& path) {
  // A way under three cells gets 0.5 extra, so two cells in a line measure 0.5 + 0.5 = 1, as much
  // as three cells in a line.
  float length = path.size() < 3 ? 0.5f : 0.0f;
  for (size_t i = 1; i < path.size(); ++i) {
    // A step that keeps X or Y is straight: (0, 0), (1, 0), (2, 1) measures 0.5 + 0.73 = 1.23.
    const bool straight = path[i].X == path[i - 1].X || path[i].Y == path[i - 1].Y;
    length += straight ? 0.5f : 0.73f;
  }
  return length;
}

Vector2Int LocationCharacterView::CalculateNeighborhoodPositions(Vector2Int cell) const {
  const auto tiles = _locationProvider ? _locationProvider->LocationTilesModule() : nullptr;
  if (!tiles) return cell;
  for (const Vector2Int delta : NeighborhoodDeltas) {
    const Vector2Int near{cell.X + delta.X, cell.Y + delta.Y};
    if (tiles->IsWalkable(near, nullptr, LocationWalkabilityFlags::LockedFlags)) return near;
  }
  // With no walkable side, the cell itself is the answer.
  return cell;
}

bool LocationCharacterView::ProcessPath(std::vector<Vector2Int>& path) const {
  if (path.empty()) return false;
  const Vector2Int first = path.front();
  const Vector2Int last = path.back();
  const float distance = std::hypot(static_cast<float>(last.X - first.X), static_cast<float>(last.Y - first.Y));
  // Both limits must be met unless the speedup is on: ends at (0, 0) and (4, 0) are exactly 4
  // apart, which is not enough, however long the way between them winds.
  const bool teleport = IsSpeedup() || (distance > 4 && GetPathLength(path) >= TELEPORT_MIN_LENGTH);
  if (teleport || path.size() != 2) return teleport;
  // A step to a cell close by is made a short jump too: two cells toward it, then in beside it.
  const int sx = first.X < last.X ? 1 : -1;
  const int sy = first.Y < last.Y ? 1 : -1;
  // From (3, 3) to (5, 4) this gives (4, 4), (5, 5), (5, 4) and a walkable neighbour of (5, 4),
  // with (5, 3) tried first. StartMove takes the first and the last pair as its two legs.
  path = {
      {first.X + sx, first.Y + sy}, {first.X + 2 * sx, first.Y + 2 * sy}, last, CalculateNeighborhoodPositions(last)};
  return true;
}

void LocationCharacterView::SetLastPosition(Vector2Int cell, const WaypointCallback& onWaypointAchieved) {
  if (cell == _lastAxialPosition) return;
  if (onWaypointAchieved) onWaypointAchieved();
  // The facing is worked out from the previous cell, so _lastAxialPosition must be overwritten
  // after this call.
  SetDirectionAnimation(_lastAxialPosition, cell);
  _lastAxialPosition = cell;
}

void LocationCharacterView::KillSequence() {
  // The field is emptied before Kill, so whatever the kill sets off finds no sequence to kill
  // again.
  if (const Ref<Tween> sequence = std::exchange(_actionSequence, nullptr)) sequence->Kill();
}

Task<> LocationCharacterView::StartMove(std::vector<Vector2Int> path, bool teleport,
                                        WaypointCallback onWaypointAchieved) {
  KillSequence();
  if (!teleport && _locationProvider && path.size() > 1) {
    const Vector2Int here = _locationProvider->GetLocationPosition(Owner()->Position());
    // Cells up to and including the one the figure stands on are cut: standing on B, the way A B C
    // D becomes C D. The last cell is left out of the search, so it remains.
    const auto found = std::find(path.begin(), path.end() - 1, here);
    if (found != path.end() - 1) path.erase(path.begin(), found + 1);
  }
  if (path.size() < 2 || !_locationProvider) {
    Stop();
    return {};
  }
  if (_rendererController) _rendererController->SetVisibleAlpha(1);
  // A walk that replaces a walk keeps the last reached cell, so the next facing follows from where
  // the figure really came.
  if (_currentLocationCharacterState != LocationCharacterActionType::Walk) _lastAxialPosition = path.front();
  _currentLocationCharacterState = LocationCharacterActionType::Walk;
  PlayAnimation(LocationCharacterActionType::Walk,
                CalculateDirection(_currentLocationCharacterDirection, _lastAxialPosition, path.back()));

  // ProcessPath may rewrite the way, so it runs before the legs are built. Its answer also feeds
  // CanInterrupt.
  _inTeleport = ProcessPath(path);
  const float timeScale = GetTimeScale();
  const auto world = [this](const std::vector<Vector2Int>& cells) {
    std::vector<Vector3> points;
    for (const Vector2Int cell : cells) points.push_back(_locationProvider->GetWorldPosition(cell));
    return points;
  };
  const auto leg = [&, this](std::vector<Vector2Int> cells, float duration, bool linear) {
    auto tween = Tweens::Path(Owner(), world(cells), duration, PathType::CatmullRom, 10);
    if (linear) tween->SetEase(Easing::Linear);
    // The tween callbacks outlive this call, so they copy the cells and the waypoint callback
    // instead of referring to locals.
    tween->OnStart(Bind(this, [this, cells] {
      if (cells.size() > 1) SetDirectionAnimation(cells[0], cells[1]);
    }));
    tween->OnWaypointChange(Bind(this, [this, cells, onWaypointAchieved](int waypoint) {
      if (waypoint >= 0 && static_cast<size_t>(waypoint) < cells.size())
        SetLastPosition(cells[static_cast<size_t>(waypoint)], onWaypointAchieved);
    }));
    return tween;
  };
  const auto sequence = New<Sequence>();
  if (!_inTeleport) {
    // Length over speed: three cells in a line measure 1, so with MOVE_SPEED * timeScale at 2 the
    // leg lasts 0.5.
    sequence->Append(leg(path, GetPathLength(path) / (MOVE_SPEED * timeScale), true));
  } else {
    // A jump walks the first and the last pair of cells and slides over the rest. For A B C D E
    // that is A to B, a move to D in TELEPORT_ALPHA_TIME, then D to E.
    const std::vector<Vector2Int> first{path[0], path[1]};
    const std::vector<Vector2Int> second{path[path.size() - 2], path.back()};
    const float d1 = GetPathLength(first) / (MOVE_SPEED * timeScale);
    const float d2 = GetPathLength(second) / (MOVE_SPEED * timeScale);
    sequence->Append(leg(first, d1, false));
    sequence->Append(Tweens::Move(Owner(), _locationProvider->GetWorldPosition(second.front()), TELEPORT_ALPHA_TIME)
                         ->SetEase(Easing::Linear));
    sequence->Append(leg(second, d2, false));
    if (const Ref<CompositeRendererController> renderer = _rendererController) {
      const auto fade = [renderer](float end, float duration) {
        return Tweens::To<float>(
            renderer, [renderer] { return renderer->VisibleAlpha(); },
            [renderer](float alpha) { renderer->SetVisibleAlpha(alpha); }, end, duration);
      };
      // The fades run beside the steps: with d1 at 0.4 the fade out lasts 0.3. The fade in starts
      // with the second leg and ends three quarters through it.
      sequence->Insert(TELEPORT_ALPHA_TIME * d1, fade(0, 0.75f * d1));
      sequence->Insert(d1 + TELEPORT_ALPHA_TIME, fade(1, 0.75f * d2));
    }
  }
  const TaskSource<> done;
  sequence->SetTarget(Owner());
  sequence->OnComplete(Bind(this, [this, done] {
    // Cleared before Stop, whose KillSequence would otherwise kill the sequence that is just
    // completing and cancel the task before it could complete.
    _actionSequence = nullptr;
    Stop();
    done.Complete();
  }));
  sequence->OnKill([renderer = _rendererController, done] {
    // A kill can come in the middle of a fade, so full alpha is restored here.
    if (renderer && Alive(renderer)) renderer->SetVisibleAlpha(1);
    // A walk that another one replaced ends as cancelled, and its task with it.
    done.Cancel();
  });
  _actionSequence = sequence;
  // Handed on as it is, not awaited here: a replaced walk is cancelled at every turn of a way that the player
  // redirects, and each coroutine frame that it passed through would unwind by throwing.
  return done.GetTask();
}

void LocationCharacterView::Stop() {
  KillSequence();
  if (_rendererController) _rendererController->SetVisibleAlpha(1);
  if (IsPlaying(LocationCharacterActionType::Stand)) {
    _currentLocationCharacterState = LocationCharacterActionType::Stand;
    return;
  }
  if (_skeletonAnimation && Alive(_skeletonAnimation) && _skeletonAnimation->State())
    _skeletonAnimation->State()->ClearTracks();
  // While an idle clip plays, _currentAnimation still names the stand clip. Without this reset
  // PlayAnimation would take that clip as already playing and leave the cleared track empty.
  _currentAnimation = nullptr;
  SetAnimation(LocationCharacterActionType::Stand);
}

// Work.

LocationCharacterView::ActionParams LocationCharacterView::GetLocationItemAnimationParams(
    const Ref<ILocationItem>& item) const {
  const auto state = item ? As<IStateWithCharacterAction>(item->RawState()) : nullptr;
  if (!state) return {};
  const Ref<LocationCharacterActionData> data = state->CharacterActionData();
  ActionParams params;
  params.Type = data ? data->ActionType() : LocationCharacterActionType::Stand;
  if (data) params.Clip = data->ActionClip();
  const auto found = _animationByState.find(params.Type);
  if (found == _animationByState.end() || !_skeletonAnimation || !_skeletonAnimation->GetSkeleton()) return {};
  const auto clip = _skeletonAnimation->GetSkeleton()->Data()->FindAnimation(found->second->AnimationName());
  if (!clip) return {};
  // A clip of 2 seconds at a time scale of 2 lasts 1 second. The speedup also cuts the work to one
  // iteration.
  params.Duration = clip->Duration() / GetTimeScale();
  params.Iterations = IsSpeedup() ? 1 : state->ActionIterations();
  return params;
}

Task<> LocationCharacterView::StartAction(Ref<ILocationItem> item) {
  const ActionParams params = GetLocationItemAnimationParams(item);
  SetAnimation(params.Type);
  // One iteration takes the clip's duration divided by ACTION_COUNT: if that were 4, a clip of 2
  // seconds would give 0.5, and three iterations 1.5 seconds.
  const float interval = params.Duration / ACTION_COUNT;
  // Not awaited: the sounds run beside the wait below, which spans the same time.
  PlayActionSounds(params.Clip, params.Iterations, interval).Forget();
  if (params.Iterations > 0 && interval > 0) co_await Delay(FromSeconds(interval * params.Iterations));
  SetAnimation(LocationCharacterActionType::Stand);
}

Task<> LocationCharacterView::PlayActionSounds(AssetReferenceAudioClip clip, int iterations, float interval) {
  for (int i = 0; i < iterations; ++i) {
    // Without a valid clip the loop keeps its waits and plays nothing.
    if (AssetReferenceIsValid(clip))
      PlayEffectCommand{.Clip = clip, .Loops = 1, .UseMusicVolume = false}.Execute().Forget();
    co_await Delay(FromSeconds(interval));
  }
}

// Idling.

void LocationCharacterView::OnIdleTimer() {
  // Walking and work are left alone; idling starts from a stand.
  if (_currentLocationCharacterState != LocationCharacterActionType::Stand) return;
  const auto found =
      _animationByDirection.find({LocationCharacterActionType::Idle, _currentLocationCharacterDirection});
  if (found == _animationByDirection.end() || !_skeletonAnimation || !Alive(_skeletonAnimation)) return;
  // Played by name, so the stored state stays Stand and a later period can idle again.
  PlayAnimation(found->second->AnimationName(), found->second->Flip(), true);
  const auto entry = _skeletonAnimation->State() ? _skeletonAnimation->State()->GetCurrent(0) : nullptr;
  if (!entry) return;
  // The idle clip loops and would complete again, so the handler shares this holder to end its own
  // subscription at the first completion.
  const auto once = std::make_shared<Subscription>();
  *once = entry->OnComplete.Subscribe(this, [this, once, weak = Weak<TrackEntry>(entry)] {
    const auto idle = weak.Lock();
    *once = {};
    const auto current =
        _skeletonAnimation && _skeletonAnimation->State() ? _skeletonAnimation->State()->GetCurrent(0) : nullptr;
    // Another clip may have replaced the idle one by now, so the stand returns only if the same
    // track entry is still current.
    if (idle && current == idle && !IsDisposed() && IsPlaying(LocationCharacterActionType::Idle)) {
      const auto stand =
          _animationByDirection.find({LocationCharacterActionType::Stand, _currentLocationCharacterDirection});
      if (stand != _animationByDirection.end())
        PlayAnimation(stand->second->AnimationName(), stand->second->Flip(), true);
    }
  });
}

REGISTER_STORED(LocationCharacterView::Animation);
REGISTER_STORED(LocationCharacterView::AnimationState);
REGISTER_STORED(LocationCharacterView);
REGISTER_STORED(LocationCharacterActionData);

}  // namespace Tidewell
