#pragma once

#include "base/stored/asset_reference.h"
#include "base/time/time_span.h"
#include "engine/scene/component.h"
#include "game/economy/energy/cafeteria/cafeteria_popup_model.h"
#include "game/services/audio/audio_data.h"

namespace Tidewell {

class CanvasGroup;
class Sprite;
class SkeletonGraphic;
class TrackEntry;

// The cook, the tableware and the finished dish. The first two have a layer behind the table and one in front of it.
class CafeteriaPopupAnimationController final : public Component {
public:
  void Play(CafeteriaOrderState state);
  void PlayIdle();
  // Presents a dish of that size, showing the picture where there is one, and ends when its energy is due to fly.
  Task<> PlayDone(std::string dishSize, Ref<Sprite> picture);
  float GetTartsDuration() const;  // In seconds.

  void SetVisible(bool isVisible) const;
  void Release();

  Event<CafeteriaOrderState> OnCompleteAnimaton;

private:
  void PlayNoIngredients();
  void PlayCooking();
  void PlayDefault();
  void PlayReaction(CafeteriaOrderState state, const std::string& animation);
  // Answers the play of the back layer.
  Ref<TrackEntry> SetChef(const std::string& animation, bool loops);
  void SetTableware(const std::string& animation) const;
  void ReportCompletion(TrackEntry& entry, CafeteriaOrderState state);

  Ref<CanvasGroup> _canvasGroup;
  Ref<SkeletonGraphic> _npcBackAnimator;
  Ref<SkeletonGraphic> _npcFrontAnimator;
  Ref<SkeletonGraphic> _tableWareBackAnimator;
  Ref<SkeletonGraphic> _tableWareFrontAnimator;
  Ref<SkeletonGraphic> _tartsAnimator;
  std::string _plateCookingState;
  std::string _plateCreateState;
  std::string _tartsState;
  std::string _tartsSmallSkin;
  std::string _tartsMediumSkin;
  std::string _tartsLargeSkin;
  std::string _tartsPicturePart;  // The part of the dish that shows what was cooked.
  float _tartsDurationMultiplier = 0.7f;
  std::string _idleState;
  std::string _noIngredientsState;
  std::string _doneState;
  std::string _cookingState;
  std::string _defaultState;
  AssetReferenceAudioClip _noIngredientsAudioClipReference;
  TimeSpan _noIngredientsInterval{};
  AssetReferenceAudioClip _greetingAudioClipReference;
  TimeSpan _greetingInterval{};
  AssetReferenceAudioClip _createAudioClipReference;
  AssetReferenceAudioClip _rewardAudioClipReference;

  CancellationSource _presentation;
  Subscription _completion;

  STORED(CafeteriaPopupAnimationController, Component, _canvasGroup, _npcBackAnimator, _npcFrontAnimator,
         _tableWareBackAnimator, _tableWareFrontAnimator, _tartsAnimator, _plateCookingState, _plateCreateState,
         _tartsState, _tartsSmallSkin, _tartsMediumSkin, _tartsLargeSkin, _tartsPicturePart, _tartsDurationMultiplier,
         _idleState, _noIngredientsState, _doneState, _cookingState, _defaultState, _noIngredientsAudioClipReference,
         _noIngredientsInterval, _greetingAudioClipReference, _greetingInterval, _createAudioClipReference,
         _rewardAudioClipReference);
};

}  // namespace Tidewell
