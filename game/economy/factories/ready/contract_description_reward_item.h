#pragma once

#include "engine/scene/component.h"

namespace Tidewell {

class Image;
class TextTarget;

// One reward in the bubble that describes a decoration's contract.
class ContractDescriptionRewardItem final : public Component {
public:
  const Ref<TextTarget>& RewardCount() const { return _rewardCount; }
  const Ref<Image>& RewardIcon() const { return _rewardIcon; }

private:
  Ref<TextTarget> _rewardCount;
  Ref<Image> _rewardIcon;

  STORED(ContractDescriptionRewardItem, Component, _rewardCount, _rewardIcon);
};

}  // namespace Tidewell
