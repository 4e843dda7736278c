/*
 * Picks a tree's skin from its progress and plays its idle and collect animations, with _isRipe
 * telling the end of a collect animation whether fruit has returned.
 */
#include "game/economy/fruit_trees/fruit_tree_view.h"

#include "base/math/scalar.h"
#include "engine/animation/skeleton_animation.h"
#include "game/core/log/log.h"

namespace Tidewell {

REGISTER_STORED(FruitTreeView);

void FruitTreeView::OnValidate() {
  ClickableView::OnValidate();
  if (_skinNames.empty()) Log::Error("no skins");
}

void FruitTreeView::SetupSkin(float progress) {
  if (_skinNames.empty()) return Log::Error("no skins");
  _isRipe = progress >= 1;
  const float last = static_cast<float>(_skinNames.size() - 1);
  // Rounds up: with 4 skins, progress 0.5 gives 1.5 and so index 2, and progress 1 gives index 3,
  // the last.
  _skeletonAnimation->GetSkeleton()->SetSkin(_skinNames.at(CeilToInt(last * Clamp01(progress))));
}

void FruitTreeView::PlayIdleAnimation() { _skeletonAnimation->State()->SetAnimation(0, _idleAnimation, true); }

void FruitTreeView::PlayCollectAnimation() {
  _isRipe = false;
  _collectEnd =
      _skeletonAnimation->State()->SetAnimation(0, _collectAnimation, false)->OnComplete.Subscribe(this, [this] {
        if (!_isRipe) SetupFlowersView();
        PlayIdleAnimation();
      });
}

}  // namespace Tidewell
