#include "game/economy/auto_factories/decorations/decoration_factory_bubbles.h"

#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/economy/factories/ready/contract_description_reward_item.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// A producing decoration's name, how many rewards it has left, and the next of them.
class DecorationContractDescriptionBubble final : public BaseUiElement<DecorationContractDescriptionBubbleModel> {
  void OnShow() override {
    const std::string left = Model()->GetCompletedContractText ? Model()->GetCompletedContractText() : "";
    _remainContractsCountText->SetText(LocalizationUtility::Localize(_remainTextKey) + " " + left);
    _descriptionText->SetLocalizationKey(Model()->DescriptionKey);

    for (const auto& reward : Model()->GetSpriteCountTextPairs()) {
      const auto row = Instantiate(_descriptionRewardItemPrefab, _rewardContainer);
      row->RewardIcon()->SetOverrideSprite(reward.Icon);
      row->RewardCount()->SetText(reward.CountText);
    }
  }

  Ref<TextTarget> _descriptionText;
  TextKey _remainTextKey;
  Ref<TextTarget> _remainContractsCountText;
  Ref<SceneObject> _rewardContainer;
  Ref<ContractDescriptionRewardItem> _descriptionRewardItemPrefab;

  STORED(DecorationContractDescriptionBubble, BaseUiElement, _descriptionText, _remainTextKey,
         _remainContractsCountText, _rewardContainer, _descriptionRewardItemPrefab);
};

// Its base shows the icon and the check mark, and takes the tap.
class DecorationFactoryReadyBubble final : public ClickableBubbleWithCheckmark<DecorationFactoryReadyBubbleModel> {
  STORED(DecorationFactoryReadyBubble, ClickableBubbleWithCheckmark);
};

REGISTER_STORED(DecorationContractDescriptionBubble);
REGISTER_STORED(DecorationFactoryReadyBubble);

}  // namespace Tidewell
