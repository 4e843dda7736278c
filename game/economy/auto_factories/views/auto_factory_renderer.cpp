/*
 * Shows a crop's stage as a skin of one skeleton or as one object among several, and enables the
 * collider that goes with it. A stage index comes in through SetupSkin, and collection switches to
 * the last look before it reports back. The skeleton reports after a clip has completed, the
 * objects at once. Validation only logs, so a wrong setup still reaches the drawing code.
 */
#include "game/economy/auto_factories/views/auto_factory_renderer.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/log/log.h"

namespace Tidewell {

// Colliders are compared by identity, so two entries that share one collider both leave it on. A
// wanted entry without a collider switches the others off.
void AutoFactoryBaseRenderer::EnableOnly(const CropCollider& wanted) const {
  for (const CropCollider& crop : _cropColliders)
    if (crop.Collider) crop.Collider->SetEnabled(crop.Collider == wanted.Collider);
}

void AutoFactoryBaseRenderer::CheckStages(size_t looks, const char* lookName) const {
  if (_cropColliders.empty()) return Log::Error(Format("{} has no crop collider", TypeName()));
  // More looks than colliders is accepted. With 4 colliders and 3 skins, stage 3 would have no
  // skin, and that is logged.
  if (looks < _cropColliders.size()) Log::Error(Format("{} has fewer {} than crop colliders", TypeName(), lookName));
}

// The stages are the skins of a skeleton.
class AutoFactorySpineRenderer final : public AutoFactoryBaseRenderer {
  // The index picks the skin, while the collider is found by the skin's size. Starting the
  // producing loop again also replaces a touch or collection clip.
  void SetupSkin(int stageIndex) override {
    SetupSkin(_skinNames.at(stageIndex));
    _animation->State()->SetAnimation(0, _producingAnimation, true);
  }

  void SetupSkin(const CropSkin& skin) {
    // Without a name, both the skin and the colliders stay as they were.
    if (skin.SkinName.empty()) return Log::Error("AutoFactoryBaseRenderer no skin name");
    _animation->GetSkeleton()->SetSkin(skin.SkinName);
    const auto fitting = std::ranges::find(_cropColliders, skin.Size, &CropCollider::Size);
    // When no collider has the skin's size, the one enabled before stays enabled.
    if (fitting != _cropColliders.end() && fitting->Collider) EnableOnly(*fitting);
  }

  void OnClick() override {
    // A click counts only during the producing loop, so quick taps do not restart the touch clip
    // and a tap cannot cut off the collection.
    if (_animation->AnimationName() != _producingAnimation) return;
    _animation->State()->SetAnimation(0, _touchAnimation, false);
    _animation->State()->AddAnimation(0, _producingAnimation, true);
  }

  void OnCollect(Action onComplete) override {
    // This is the last skin, not the last stage. With 5 skins and 4 colliders, growth shows skins
    // 0 to 3 and collection shows skin 4.
    _animation->GetSkeleton()->SetSkin(_skinNames.at(_skinNames.size() - 1).SkinName);
    _animation->State()->SetAnimation(0, _collectAnimation, false);
    // Listens to the whole state, so the next clip to complete runs the callback, whichever it is.
    // The subscription is kept in a field so that it can be dropped after that one time.
    _collecting = _animation->State()->OnComplete.Subscribe(this, [this, onComplete] {
      // Dropping the subscription can destroy this lambda with its captures, so the callback is
      // copied to the stack first.
      const Action done = onComplete;
      _collecting = {};
      if (done) done();
    });
  }

  void OnValidate() override {
    if (!_animation) Log::Error("AutoFactorySpineRenderer animation is null");
    CheckStages(_skinNames.size(), "skins");
  }

  Ref<SkeletonAnimation> _animation;
  std::string _producingAnimation;
  std::string _collectAnimation;
  std::string _touchAnimation;
  Subscription _collecting;

  STORED(AutoFactorySpineRenderer, AutoFactoryBaseRenderer, _animation, _producingAnimation, _collectAnimation,
         _touchAnimation);
};

// The stages are objects, of which one shows.
class AutoFactoryStaticRenderer final : public AutoFactoryBaseRenderer {
  void SetupSkin(int stageIndex) override {
    ShowOnly(stageIndex);
    EnableOnly(_cropColliders.at(stageIndex));
  }

  // There is no clip to wait for, so the reward is given as soon as the last object shows.
  void OnCollect(Action onComplete) override {
    ShowOnly(StagesCount() - 1);
    if (onComplete) onComplete();
  }

  void OnValidate() override { CheckStages(_stageSkins.size(), "stage objects"); }

  void ShowOnly(int stageIndex) const {
    for (const auto& skin : _stageSkins) skin->SetActive(skin == _stageSkins.at(stageIndex));
  }

  std::vector<Ref<SceneObject>> _stageSkins;

  STORED(AutoFactoryStaticRenderer, AutoFactoryBaseRenderer, _stageSkins);
};

REGISTER_STORED(AutoFactoryBaseRenderer);
REGISTER_STORED(AutoFactorySpineRenderer);
REGISTER_STORED(AutoFactoryStaticRenderer);

}  // namespace Tidewell
