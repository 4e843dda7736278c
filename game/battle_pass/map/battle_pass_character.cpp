/*
 * Plays the clips, sounds and walks of a figure on the season's map, and pairs that figure with a
 * pet. BattlePassCharacter creates both views and passes a move to the figure, then waits on a
 * task that ends when the walk arrives, is replaced by a newer one or is cut off by a release. The
 * pet hangs under the figure, so it is carried along and only plays clips, while the figure's
 * steps drive the camera. A view has to be initialized before it can play anything, and released
 * before its object is destroyed.
 */
#include "game/battle_pass/map/battle_pass_character.h"

#include <chrono>
#include <limits>

#include "base/async/task_source.h"
#include "base/math/random.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton/skeleton_data.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/tween/tweens.h"
#include "engine/tween/value_tween.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/core/animation/tween_utility.h"
#include "game/core/log/log.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

REGISTER_STORED(BattlePassCharacterView);

namespace {

float FrameClock() { return std::chrono::duration<float>(Time::GameTime()).count(); }

}  // namespace

// The clip table is filled first, because the greeting looks its clips up there. The greeting
// hands over to Stand, the one state from which the idle routine can start.
void BattlePassCharacterView::Initialize() {
  _animations.clear();
  for (const auto& state : _animationStates) _animations[state.StateType()] = state.Animations();
  PlayClip(_hiAudioAssetReference);
  SetOneTimeAnimation(BattlePassCharacterStateType::Hi, [this] { SetAnimation(BattlePassCharacterStateType::Stand); });

  // The interval is drawn once, between 12 and 22 seconds, and the timer then repeats with it. It
  // is created stopped so that the handler is in place before it runs.
  const int milliseconds = Engine::Current().GetRandom().Range(12000, 22000);
  _idleTimer = Timer::Create(std::chrono::milliseconds(milliseconds), Repeat::Yes, AutoStart::No);
  _idleTimerCompletion = _idleTimer->CompletedEvent.Subscribe(this, &BattlePassCharacterView::OnIdleTimer);
  _idleTimer->Start();
  _timeService = Session::Service::TryGet<ITimeService>();
}

// Each callback is detached before what it relies on goes: the tween before the clips, the timer's
// subscription before the timer. The completion is moved out before it is called, so it cannot run
// twice.
void BattlePassCharacterView::Release() {
  KillTween();
  // A walk that is cut off still ends for whoever waits on it.
  if (const auto completion = std::exchange(_moveCompletion, nullptr)) completion();
  _thinking.Cancel();
  _oneTimeCompletion = {};
  _currentAnimation.reset();
  ClearTracks();
  _animations.clear();
  _idleTimerCompletion = {};
  if (const auto timer = std::exchange(_idleTimer, nullptr)) timer->Release();
}

bool BattlePassCharacterView::IsMoving() const { return Alive(_tween); }

Task<> BattlePassCharacterView::StartMove(Vector3 target, std::vector<BattlePassPortal> portals) {
  // A newer walk takes the place of the one under way, which ends where it stands.
  const auto previous = std::exchange(_moveCompletion, nullptr);
  KillTween();
  // The earlier waiter is let go only after its tween is dead and before the new completion is
  // stored, so the two walks never share one. BattlePassCharacter::Move recognizes the outdated
  // walk by its number.
  if (previous) previous();

  _characterState = BattlePassCharacterStateType::Walk;
  PlayAnimation(BattlePassCharacterStateType::Walk);
  const TaskSource<> moved;
  target.Y = 0;
  // The lambda keeps its own copy of the source, which completes the task returned below.
  StartMoveInPortalTween(target, std::move(portals), [moved] { moved.Complete(); });
  return moved.GetTask();
}

// Walks toward the target at constant speed and jumps ahead at portals. At speed 2, a walk from 0
// to 10 is planned for 5 seconds; with a portal from 4 to 8 it reaches 4 after 2 seconds, restarts
// at 8 and needs (10 - 8) / 2 = 1 more. Portals are taken in list order, at most one per update,
// so the list must follow the direction of the walk.
void BattlePassCharacterView::StartMoveInPortalTween(Vector3 target, std::vector<BattlePassPortal> portals,
                                                     std::function<void()> completion) {
  _moveCompletion = std::move(completion);
  const float distance = target.X - Owner()->Position().X;
  _tween = Tweens::LocalMove(Owner(), target, distance / _movementSpeed)->SetEase(Easing::Linear);
  // The counter is shared so that copies of the update callback advance the same one.
  auto passed = std::make_shared<size_t>(0);
  // The tween owns the callback that uses this reference; a strong one would make the tween keep
  // itself alive.
  const Weak<ValueTween<Vector3>> tween(_tween);
  _tween->OnUpdate([this, target, portals = std::move(portals), passed, tween] {
    OnMoveStep();
    if (*passed >= portals.size()) return;
    const auto& portal = portals[*passed];
    if (!Alive(portal.In) || !Alive(portal.Out) || Owner()->Position().X < portal.In->Position().X) return;
    ++*passed;
    const float outX = portal.Out->Position().X;
    if (const auto running = tween.Lock())
      running->ChangeValues({outX, Owner()->LocalPosition().Y, 0}, target, (target.X - outX) / _movementSpeed);
  });
  _tween->OnComplete([this] {
    // The figure is put to Stand before the waiter is told, so whoever resumes finds it at rest
    // and without a tween.
    Stop();
    if (const auto done = std::exchange(_moveCompletion, nullptr)) done();
    OnMoveCompleteEvent.Invoke();
  });
}

void BattlePassCharacterView::StartMoveTween(Vector3 target, std::function<void()> completion) {
  _moveCompletion = std::move(completion);
  const float distance = target.X - Owner()->Position().X;
  _tween = Tweens::LocalMove(Owner(), target, distance / _movementSpeed)->SetEase(Easing::Linear);
  _tween->OnUpdate([this] { OnMoveStep(); });
  _tween->OnComplete([this] {
    Stop();
    if (const auto done = std::exchange(_moveCompletion, nullptr)) done();
    OnMoveCompleteEvent.Invoke();
  });
}

void BattlePassCharacterView::OnMoveStep() {
  if (FrameClock() >= _nextWalkingSound) StartWalkSound();
  OnMovedEvent.Invoke();
}

// Changes only the clip and the state, with no tween; this serves the pet, which is moved by its
// parent.
void BattlePassCharacterView::SetWalking() {
  _characterState = BattlePassCharacterStateType::Walk;
  PlayAnimation(BattlePassCharacterStateType::Walk);
}

void BattlePassCharacterView::SetThinking() { Think().Forget(); }

Task<> BattlePassCharacterView::Think() {
  // Keeps the view alive across the delay. Its scene object can still be gone by then, hence the
  // check after the wait.
  const Ref<BattlePassCharacterView> self(this);
  const CancellationToken token = _thinking.Token();
  co_await Delay(FromSeconds(_thinkingAudioDelay), token);
  if (!Alive(Owner())) co_return;
  if (GetTimeLeftForSound()) {
    PlayClip(_thinkingAudioAssetReference);
    if (_timeService) _lastThinkingTime = ToServerTime(_timeService->CurrentTime());
  }
  SetOneTimeAnimation(BattlePassCharacterStateType::Think,
                      [this] { SetAnimation(BattlePassCharacterStateType::Stand); });
}

// Answers whether the cooldown is over, not how much is left: with a last sound at 1000 and a
// cooldown of 30, 1020 gives false and 1030 gives true. The subtraction is unsigned, so a clock
// that has gone back wraps to a huge difference and counts as elapsed.
bool BattlePassCharacterView::GetTimeLeftForSound() const {
  const uint32_t now = _timeService ? ToServerTime(_timeService->CurrentTime()) : 0;
  return static_cast<uint32_t>(now - _lastThinkingTime) >= _thinkingTimeCooldown;
}

void BattlePassCharacterView::Stop() {
  KillTween();
  // A Stand clip already on the track is left running, so that it does not jump back to its start.
  if (IsPlaying(BattlePassCharacterStateType::Stand)) return;
  ClearTracks();
  _currentAnimation.reset();
  _characterState = BattlePassCharacterStateType::Stand;
  PlayAnimation(BattlePassCharacterStateType::Stand);
}

// The member is emptied before the kill, so IsMoving is false even if the kill throws. The
// exception is logged and goes no further, which lets Release carry on with its remaining steps.
void BattlePassCharacterView::KillTween() {
  try {
    SafeKill(std::exchange(_tween, nullptr));
  } catch (const std::exception& error) {
    Log::Warning(std::string("[BattlePassCharacterView] The walk could not be stopped: ") + error.what());
  }
}

void BattlePassCharacterView::ClearTracks() {
  if (_skeletonAnimation && _skeletonAnimation->State()) _skeletonAnimation->State()->ClearTracks();
}

// Null means the state has no entry, which holds for every state once Release has cleared the
// table. The pointer is good only until the table is next cleared.
const std::vector<BattlePassCharacterView::Animation>* BattlePassCharacterView::AnimationsOf(
    BattlePassCharacterStateType state) const {
  const auto found = _animations.find(state);
  return found == _animations.end() ? nullptr : &found->second;
}

// Plays one randomly chosen clip of the state without looping. The completion runs only when a
// clip started here ends; if the state is already playing or has no clips, nothing changes and it
// is dropped.
void BattlePassCharacterView::SetOneTimeAnimation(BattlePassCharacterStateType state,
                                                  std::function<void()> completion) {
  const auto* animations = AnimationsOf(state);
  if (IsPlaying(state) || !animations || animations->empty()) return;
  _characterState = state;
  const auto& animation =
      (*animations)[static_cast<size_t>(Engine::Current().GetRandom().Range(0, static_cast<int>(animations->size())))];
  _currentAnimation = animation;
  const auto entry = PlayAnimation(animation.AnimationName(), false);
  if (!entry) return;
  _oneTimeCompletion = entry->OnComplete.Subscribe(this, [this, completion = std::move(completion)] {
    _oneTimeCompletion = {};
    if (completion) completion();
  });
}

void BattlePassCharacterView::SetAnimation(BattlePassCharacterStateType state) {
  _characterState = state;
  PlayAnimation(state);
}

void BattlePassCharacterView::PlayAnimation(BattlePassCharacterStateType state) {
  const auto* animations = AnimationsOf(state);
  if (!animations || animations->empty()) return;
  const auto& animation =
      (*animations)[static_cast<size_t>(Engine::Current().GetRandom().Range(0, static_cast<int>(animations->size())))];
  _currentAnimation = animation;
  // Drops the ending of a one-time clip that is being replaced. Otherwise a greeting cut short by
  // a walk could still switch the figure to Stand.
  _oneTimeCompletion = {};
  PlayAnimation(animation.AnimationName(), true);
}

// Uses track 0, the same one IsPlaying reads. Null means nothing was started, because the
// skeleton, its data or the named clip is missing.
Ref<TrackEntry> BattlePassCharacterView::PlayAnimation(const std::string& name, bool loop) {
  if (!_skeletonAnimation || !_skeletonAnimation->Data() || !_skeletonAnimation->Data()->FindAnimation(name))
    return nullptr;
  const auto entry = _skeletonAnimation->State()->SetAnimation(0, name, loop);
  entry->SetTimeScale(GetTimeScale());
  return entry;
}

// Applies to clips alone; the duration of a walk is worked out from _movementSpeed without it.
float BattlePassCharacterView::GetTimeScale() {
  if (CheatUtility::Service())
    if (const auto speedup = CheatUtility::GetCheat(CheatParameters::Speedup).TryGet<float>()) return *speedup;
  return DEFAULT_TIME_SCALE;
}

// Goes by the name of the clip on the track, not by _characterState, so a clip listed under two
// states counts as playing for both.
bool BattlePassCharacterView::IsPlaying(BattlePassCharacterStateType state) const {
  const auto* animations = AnimationsOf(state);
  if (!animations || !_skeletonAnimation || !_skeletonAnimation->State()) return false;
  const auto current = _skeletonAnimation->State()->GetCurrent(0);
  if (!current) return false;
  return std::ranges::any_of(*animations,
                             [&](const Animation& animation) { return animation.AnimationName() == current->Name(); });
}

void BattlePassCharacterView::StartWalkSound() {
  _nextWalkingSound = FrameClock() + _walkingRepeatSoundRate;
  PlayClip(_walkingAudioAssetReference);
}

void BattlePassCharacterView::StopWalkSound() {
  if (!_walkingAudioAssetReference.IsSet()) return;
  // Puts the next step sound out of reach of the clock, so OnMoveStep stays silent until
  // StartWalkSound sets a new time.
  _nextWalkingSound = std::numeric_limits<float>::max();
  StopEffectCommand{.Clip = _walkingAudioAssetReference}.Execute().Forget();
}

void BattlePassCharacterView::PlayClip(const AssetReference& clip) const {
  if (AssetReferenceIsValid(clip)) PlayEffectCommand{.Clip = clip}.Execute().Forget();
}

void BattlePassCharacterView::OnIdleTimer() {
  // Only a standing figure starts the routine. A timer that fires during a walk, a thought or a
  // routine under way does nothing, and the next interval tries again.
  if (_characterState != BattlePassCharacterStateType::Stand) return;
  _characterState = BattlePassCharacterStateType::Idle;
  const auto* animations = AnimationsOf(BattlePassCharacterStateType::Idle);
  if (!animations || animations->empty()) return;
  PlayClip(_idleAudioAssetReference);
  PlayIdleAnimations(*animations, 0);
}

// Plays all clips in order, each one's end starting the next: with two clips the indices are 0 and
// 1, and 2 returns to Stand. The list is passed by value, so clearing the table does not disturb a
// routine under way.
void BattlePassCharacterView::PlayIdleAnimations(std::vector<Animation> animations, size_t index) {
  if (index >= animations.size()) return SetAnimation(BattlePassCharacterStateType::Stand);
  _currentAnimation = animations[index];
  const auto entry = PlayAnimation(animations[index].AnimationName(), false);
  if (!entry) return;
  _oneTimeCompletion = entry->OnComplete.Subscribe(this, [this, animations, index] {
    _oneTimeCompletion = {};
    // A walk or a thought that took over ends the routine.
    if (!IsPlaying(BattlePassCharacterStateType::Idle)) return;
    PlayIdleAnimations(animations, index + 1);
  });
}

void BattlePassCharacter::Initialize() {
  const auto& mapView = _map->View();
  Vector3 start = _spawnPosition + mapView->CharacterOnCheckpointOffset();
  start.Y = 0;
  // The views have to exist before the subscriptions below, since the premium handler reads the
  // figure's position without a check.
  CreateViews(start);
  _compositeDisposable += Message::BattlePass::Premium::Toggle::Subscribe(
      this, [this](const Message::BattlePass::Premium::Toggle& message) { OnPremiumToggle(message.Enabled); }, 0);
  _compositeDisposable +=
      Message::BattlePass::Visual::TooltipShown::Subscribe(this, &BattlePassCharacter::OnTooltipShown, 0);
}

void BattlePassCharacter::CreateViews(Vector3 localPosition) {
  const auto& mapView = _map->View();
  _characterView = BattlePassMap::CreateItem<BattlePassCharacterView>(
      _isPremium ? _container->PremiumCharacterItem() : _container->CharacterItem(), mapView->CharacterTransform(),
      localPosition);
  _characterView->Initialize();
  _state = CharacterState::Idle;
  // The pet is created second because it is placed under the new figure's PetTransform.
  _petView = BattlePassMap::CreateItem<BattlePassCharacterView>(
      _isPremium ? _container->PremiumPetItem() : _container->PetItem(), _characterView->PetTransform(), {});
  _petView->Initialize();
  ConnectView();
}

// Only the figure is connected, so the pet neither moves the camera nor announces an arrival.
void BattlePassCharacter::ConnectView() {
  _viewHandlers.Clear();
  _viewHandlers += _characterView->OnMovedEvent.Subscribe(this, &BattlePassCharacter::OnCharacterMoved);
  _viewHandlers += _characterView->OnMoveCompleteEvent.Subscribe(
      this, [] { Message::BattlePass::Visual::CharacterMoveComplete::Publish(); });
}

// The camera follows in X alone, ahead by the focus offset: a figure at 12 with an offset of 3
// puts it at 15. Y stays at the map's origin.
void BattlePassCharacter::OnCharacterMoved() {
  const auto& mapView = _map->View();
  Message::Camera::Position::UpdateImmediate::Publish(
      Vector3{_characterView->Owner()->Position().X + mapView->FocusOffset().X, mapView->WorldOrigin().Y, 0}, false,
      true);
}

Task<> BattlePassCharacter::Move(Vector3 targetPosition, std::vector<BattlePassPortal> portals) {
  const Ref<BattlePassCharacter> self(this);
  // Numbers the walk. If a second Move makes the count 2, the first resumes holding 1 and leaves
  // without setting Idle or stopping the pet in the middle of the newer walk.
  const int walk = ++_walks;
  _state = CharacterState::Walking;
  if (_petView) _petView->SetWalking();
  co_await _characterView->StartMove(targetPosition + _map->View()->CharacterOnCheckpointOffset(), std::move(portals));
  if (walk != _walks) co_return;
  _state = CharacterState::Idle;
  // A premium toggle can end the walk after the old pet is destroyed and before the new one
  // exists, so the pet is checked again after the wait.
  if (Alive(_petView)) _petView->Stop();
}

void BattlePassCharacter::SoundsEnabled(bool enabled) {
  if (_state != CharacterState::Walking || !Alive(_characterView)) return;
  if (enabled)
    _characterView->StartWalkSound();
  else
    _characterView->StopWalkSound();
}

void BattlePassCharacter::OnTooltipShown() {
  if (_state != CharacterState::Idle) return;
  if (Alive(_characterView)) _characterView->SetThinking();
  if (Alive(_petView)) _petView->SetThinking();
}

// Swaps both views for those of the other look at the same spot. A walk under way ends there and
// is not resumed, and the new views greet again as they are initialized.
void BattlePassCharacter::OnPremiumToggle(bool enabled) {
  _isPremium = enabled;
  Vector3 position = _characterView->Owner()->LocalPosition();
  position.Y = 0;
  _viewHandlers.Clear();
  // The pet goes first, while the figure it hangs under still exists.
  for (const auto& view : {_petView, _characterView}) {
    if (!Alive(view)) continue;
    view->Release();
    view->Owner()->Destroy();
  }
  CreateViews(position);
}

// Detaches the handlers before releasing the views, so no message can reach them afterwards. The
// scene objects themselves are not destroyed here, unlike in a premium toggle.
void BattlePassCharacter::Release() {
  _viewHandlers.Clear();
  _compositeDisposable.Clear();
  if (Alive(_petView)) _petView->Release();
  if (Alive(_characterView)) _characterView->Release();
}

}  // namespace Tidewell
