/*
 * Remembers the skin that the animal's skeleton wakes with, so that a boosted skin can be put on
 * and later taken off by passing an empty name.
 */
#include "game/economy/animals/yard_animal_view.h"

#include "engine/animation/skeleton_animation.h"
#include "game/location_items/views/view.h"

namespace Tidewell {

REGISTER_STORED(YardAnimalView);

void YardAnimalView::OnAwake() {
  if (_skeletonAnimation) _initialSkin = _skeletonAnimation->GetSkeleton()->Skin();
  // Also reached without a skeleton, so after waking there is a name to go back to.
  if (_initialSkin.empty()) _initialSkin = DEFAULT_SKIN;
}

void YardAnimalView::SetView(const Ref<IView>& view) { _view = view; }

void YardAnimalView::SetAnimationSkin(const std::string& skinName) {
  if (_skeletonAnimation) _skeletonAnimation->GetSkeleton()->SetSkin(skinName.empty() ? _initialSkin : skinName);
}

}  // namespace Tidewell
