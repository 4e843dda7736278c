/*
 * Drives the cook, the tableware and the finished dish of the popup by starting skeletal
 * animations and sounds. Play turns the state of the selected order into one reaction; all but the
 * Waiting one subscribe to the end of the cook's animation and pass it on through
 * OnCompleteAnimaton with that state. PlayDone is the one timed sequence: it waits under the token
 * of _presentation, which a newer PlayDone or Release cancels. Two times kept outside the class
 * hold back repeated sounds.
 */
#include "game/economy/energy/cafeteria/cafeteria_popup_animation_controller.h"

#include "engine/animation/skeleton_graphic.h"
#include "engine/canvas/canvas_group.h"
#include "engine/loop/time.h"
#include "engine/scene/scene_object.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/tasks/task_utility.h"
#include "game/services/audio/audio_commands.h"

namespace Tidewell {
namespace {

// Shared by all popups, so that opening one again and again does not make the cook chatter.
std::optional<TimeSpan> lastGreetingsTime;
// Kept apart from the greeting's time, so that a recent greeting does not silence this sound.
std::optional<TimeSpan> lastNoIngredientsTime;

void PlaySound(const AssetReferenceAudioClip& clip) {
  if (clip.IsSet()) PlayEffectCommand{clip}.Execute().Forget();
}

// An empty lastTime lets the first play through. With an interval of 30 s and a last play at 100
// s, a call at 120 s is dropped and one at 130 s plays. A dropped call leaves lastTime alone, so
// frequent calls cannot put off the next play.
void PlaySoundSparingly(const AssetReferenceAudioClip& clip, TimeSpan interval, std::optional<TimeSpan>& lastTime) {
  if (!clip.IsSet() || (lastTime && Time::GameTime() - *lastTime < interval)) return;
  lastTime = Time::GameTime();
  PlaySound(clip);
}

}  // namespace

REGISTER_STORED(CafeteriaPopupAnimationController);

void CafeteriaPopupAnimationController::Play(CafeteriaOrderState state) {
  switch (state) {
    case CafeteriaOrderState::NoSelected:
      return PlayIdle();
    case CafeteriaOrderState::NoEnoughIngredients:
      return PlayNoIngredients();
    case CafeteriaOrderState::Cooking:
      return PlayCooking();
    case CafeteriaOrderState::Waiting:
      return PlayDefault();
  }
}

void CafeteriaPopupAnimationController::PlayIdle() {
  // Must be read before PlayReaction, which replaces the current animation. The cook greets only
  // from rest, not when another animation is cut short.
  const bool wasAtRest = _npcBackAnimator->AnimationName() == _defaultState;
  PlayReaction(CafeteriaOrderState::NoSelected, _idleState);
  if (wasAtRest) PlaySoundSparingly(_greetingAudioClipReference, _greetingInterval, lastGreetingsTime);
}

void CafeteriaPopupAnimationController::PlayNoIngredients() {
  PlayReaction(CafeteriaOrderState::NoEnoughIngredients, _noIngredientsState);
  PlaySoundSparingly(_noIngredientsAudioClipReference, _noIngredientsInterval, lastNoIngredientsTime);
}

void CafeteriaPopupAnimationController::PlayCooking() {
  SetTableware(_plateCookingState);
  ReportCompletion(*SetChef(_cookingState, true), CafeteriaOrderState::Cooking);
}

void CafeteriaPopupAnimationController::PlayDefault() {
  SetChef(_defaultState, true);
  SetTableware(_plateCookingState);
}

Task<> CafeteriaPopupAnimationController::PlayDone(std::string dishSize, Ref<Sprite> picture) {
  SetChef(_doneState, true);
  PlaySound(_createAudioClipReference);
  SetTableware(_plateCreateState);
  const std::map<std::string, std::string> skins{
      {DishSize::SMALL, _tartsSmallSkin}, {DishSize::MEDIUM, _tartsMediumSkin}, {DishSize::LARGE, _tartsLargeSkin}};
  // A size other than these three keeps the skin that was set before.
  if (skins.contains(dishSize)) _tartsAnimator->GetSkeleton()->SetSkin(skins.at(dishSize));
  if (!_tartsPicturePart.empty()) _tartsAnimator->GetSkeleton()->SetArt(_tartsPicturePart, picture);
  _tartsAnimator->State()->SetAnimation(0, _tartsState, false);

  // Ends the wait of an earlier PlayDone, which then returns without its reward sound and without
  // sending the cook back to rest in the middle of this presentation.
  _presentation.CancelAndRenew();
  if (!co_await TaskUtility::CancellationDelay(FromSeconds(GetTartsDuration()), _presentation.Token())) co_return;
  PlaySound(_rewardAudioClipReference);
  PlayDefault();
}

// An animation of 2 s with a multiplier of 0.7 gives 1.4 s, so PlayDone goes on before the dish
// has played to its end.
float CafeteriaPopupAnimationController::GetTartsDuration() const {
  return GetAnimationDuration(_tartsAnimator, _tartsState) * _tartsDurationMultiplier;
}

void CafeteriaPopupAnimationController::SetVisible(bool isVisible) const {
  if (_canvasGroup) _canvasGroup->SetAlpha(isVisible ? 1 : 0);
}

void CafeteriaPopupAnimationController::Release() {
  // Without this, a PlayDone still waiting would play its sound and animate the cook after the
  // popup has let go of it.
  _presentation.Cancel();
  for (const auto& chef : {_npcBackAnimator, _npcFrontAnimator}) chef->Owner()->SetActive(false);
}

void CafeteriaPopupAnimationController::PlayReaction(CafeteriaOrderState state, const std::string& animation) {
  // The reaction plays once and the looping rest is queued behind it on the same track, so the
  // cook settles without a further call.
  ReportCompletion(*SetChef(animation, false), state);
  for (const auto& chef : {_npcBackAnimator, _npcFrontAnimator}) chef->State()->AddAnimation(0, _defaultState, true);
  SetTableware(_plateCookingState);
}

Ref<TrackEntry> CafeteriaPopupAnimationController::SetChef(const std::string& animation, bool loops) {
  _npcFrontAnimator->State()->SetAnimation(0, animation, loops);
  // Both layers play the same animation, but only this entry is handed out, so one reaction is not
  // reported twice.
  return _npcBackAnimator->State()->SetAnimation(0, animation, loops);
}

void CafeteriaPopupAnimationController::SetTableware(const std::string& animation) const {
  for (const auto& layer : {_tableWareBackAnimator, _tableWareFrontAnimator})
    layer->State()->SetAnimation(0, animation, false);
}

void CafeteriaPopupAnimationController::ReportCompletion(TrackEntry& entry, CafeteriaOrderState state) {
  _completion = entry.OnComplete.Subscribe(this, [this, state] { OnCompleteAnimaton.Invoke(state); });
}

}  // namespace Tidewell
