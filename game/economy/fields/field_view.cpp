/*
 * Shows the crop as a skeleton whose skin changes with growth. FieldState sets up a growing or a
 * ripe crop and then calls OnUpdate, which turns the time left into a stage. The time source is
 * set only during growth, so late updates do nothing.
 */
#include "game/economy/fields/field_view.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/log/log.h"

namespace Tidewell {

REGISTER_STORED(FieldView);

void FieldView::OnInitialize() {
  ClickableView::OnInitialize();
  if (!IsCropShown()) DisableCropColliders();
}

void FieldView::SetupCropProgressAnimation(TimeSpan duration, std::function<TimeSpan()> timeToComplete,
                                           std::vector<CropSkin> skins) {
  // A crop with one look has no stages to go through.
  if (skins.size() < 2 || duration <= 0s || timeToComplete() == 0s) return SetupCropCompleteAnimation(skins);

  // The stage index becomes -1, so the OnUpdate below shows a stage even when that stage is 0.
  ResetAnimationParams();
  _duration = duration;
  _timeToComplete = std::move(timeToComplete);
  _skinNames = std::move(skins);
  OnUpdate();
}

void FieldView::SetupCropCompleteAnimation(const std::vector<CropSkin>& skins) {
  if (skins.empty()) return Log::Error("FieldView: SetupCropCompleteAnimation invalid skinNames");
  ShowStage(skins.back());
  ResetAnimationParams();
}

// Growth is reset so that no update puts a stage back over the collecting animation. The colliders
// go at once, while the crop is hidden only when the animation ends.
void FieldView::CollectCropAnimation() {
  if (IsCropShown()) {
    const auto entry = _cropAnimation->State()->SetAnimation(0, COLLECT_ANIM, false);
    _collected = entry->OnComplete.Subscribe(this, [this] { _cropAnimation->Owner()->SetActive(false); });
    ResetAnimationParams();
  }
  DisableCropColliders();
}

void FieldView::OnUpdate() {
  if (!_timeToComplete) return;
  const double left = std::clamp(TotalSeconds(_timeToComplete()) / TotalSeconds(_duration), 0.0, 1.0);
  // The last skin is kept for the ripe crop. With 4 skins, and 60 of 100 seconds left, 2 * (1 -
  // 0.6) = 0.8 rounds to stage 1.
  const auto lastGrowingStage = static_cast<double>(_skinNames.size() - 2);
  const auto stage = static_cast<int>(std::nearbyint(lastGrowingStage * (1 - left)));
  // Shown only on a change, or each tick would start the looping animation again.
  if (stage != std::exchange(_skinNameIndex, stage)) ShowStage(_skinNames.at(stage));
}

void FieldView::RaiseClick() {
  ClickableView::RaiseClick();
  // Only a crop in its producing animation answers the touch, so a click does not cut the
  // collecting short or restart a wiggle.
  if (!IsCropShown() || _cropAnimation->AnimationName() != PRODUCING_ANIM) return;
  if (!_cropAnimation->GetSkeleton()->Data()->FindAnimation(TOUCH_ANIM)) return;

  // A queued entry starts once the one before it has played through, so the wiggle needs no delay of its own.
  _cropAnimation->State()->SetAnimation(0, TOUCH_ANIM, false);
  _cropAnimation->State()->AddAnimation(0, PRODUCING_ANIM, true);
}

void FieldView::ShowStage(const CropSkin& skin) {
  // The last harvest may still be playing, and its end would hide this crop.
  _collected = {};
  SetupSkin(skin);
  _cropAnimation->Owner()->SetActive(true);
  _cropAnimation->State()->SetAnimation(0, PRODUCING_ANIM, true);
}

void FieldView::SetupSkin(const CropSkin& skin) {
  if (skin.SkinName.empty()) return Log::Error("FieldView no skin name");
  _cropAnimation->GetSkeleton()->SetSkin(skin.SkinName);

  const auto fitting = std::ranges::find(_cropColliders, skin.Size, &CropCollider::Size);
  if (fitting != _cropColliders.end() && fitting->Collider) EnableCropCollider(fitting->Collider);
}

void FieldView::DisableCropColliders() { EnableCropCollider(nullptr); }

// And no other; null disables them all.
void FieldView::EnableCropCollider(const Ref<Collider2D>& collider) {
  for (const CropCollider& crop : _cropColliders)
    if (crop.Collider) crop.Collider->SetEnabled(crop.Collider == collider);
}

void FieldView::ResetAnimationParams() {
  _skinNameIndex = -1;
  _duration = {};
  _timeToComplete = nullptr;
  _skinNames.clear();
}

bool FieldView::IsCropShown() const { return _cropAnimation->Owner()->IsActiveSelf(); }

}  // namespace Tidewell
