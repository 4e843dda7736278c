#pragma once

#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class SkeletonAnimation;

// A fruit tree, whose skins go from bare through blossom to fruit.
class FruitTreeView final : public ClickableView {
public:
  void SetupSkin(float progress);
  void SetupFlowersView() { SetupSkin(0.5f); }
  void SetupFruitView() { SetupSkin(1); }
  void PlayIdleAnimation();

  // It ends in blossom, unless the fruit is back by then.
  void PlayCollectAnimation();

private:
  void OnValidate() override;

  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _idleAnimation;
  std::string _collectAnimation;
  std::vector<std::string> _skinNames;
  Subscription _collectEnd;
  bool _isRipe = false;

  STORED(FruitTreeView, ClickableView, _skeletonAnimation, _idleAnimation, _collectAnimation, _skinNames);
};

}  // namespace Tidewell
