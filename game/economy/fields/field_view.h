#pragma once

#include "base/time/time_span.h"
#include "game/economy/fields/crop_consumable_config.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class SkeletonAnimation;

struct CropCollider {
  CropColliderSize Size = CropColliderSize::Small;
  Ref<Collider2D> Collider;

  STORED_RECORD(Size, Collider);
};

// A field and the crop on it, whose growth stages are the skins of one skeleton.
class FieldView final : public ClickableView {
public:
  static constexpr char PRODUCING_ANIM[] = "producing";
  static constexpr char COLLECT_ANIM[] = "collect";
  static constexpr char TOUCH_ANIM[] = "touchAnimation";

  void SetupCropProgressAnimation(TimeSpan duration, std::function<TimeSpan()> timeToComplete,
                                  std::vector<CropSkin> skins);
  void SetupCropCompleteAnimation(const std::vector<CropSkin>& skins);
  void CollectCropAnimation();

  // Moves a growing crop on to the stage that its time has reached; the view's owner calls it in every frame.
  void OnUpdate();

private:
  void OnInitialize() override;
  void RaiseClick() override;

  void ShowStage(const CropSkin& skin);
  void SetupSkin(const CropSkin& skin);
  void DisableCropColliders();
  void EnableCropCollider(const Ref<Collider2D>& collider);
  void ResetAnimationParams();
  bool IsCropShown() const;

  Ref<SkeletonAnimation> _cropAnimation;
  std::vector<CropCollider> _cropColliders;

  TimeSpan _duration{};
  std::function<TimeSpan()> _timeToComplete;
  std::vector<CropSkin> _skinNames;
  int _skinNameIndex = -1;
  Subscription _collected;

  STORED(FieldView, ClickableView, _cropAnimation, _cropColliders);
};

}  // namespace Tidewell
