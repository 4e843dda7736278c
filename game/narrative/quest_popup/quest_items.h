#pragma once

#include <functional>
#include <optional>

#include "base/math/vector.h"
#include "base/stored/text_key.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class ConfirmButton;
class IItemConsumableAttachment;
class IQuest;
class IQuestDescription;
class IUiElementPresenter;
class Image;
class ListTarget;
class RectTransform;
class ScrollRect;
class TextTarget;

using ClaimQuestReward = std::function<void(Ref<IQuest> quest, Vector3 effectPosition, bool keepShowing)>;

// One reward of a quest: the good's icon and how many.
class QuestRewardItemModel final : public BaseUiElementModel {
public:
  Ref<IItemConsumableAttachment> RewardAttachment;
};

class BriefQuestItemModel final : public BaseUiElementModel {
public:
  Ref<IQuest> Quest;
  std::function<Task<>(Ref<IQuest>)> ShowQuestDetails;
  ClaimQuestReward ClaimReward;
};

class BriefQuestDescriptionItemModel final : public BaseUiElementModel {
public:
  Ref<IQuestDescription> QuestDescription;
};

class DetailedQuestItemModel final : public BaseUiElementModel {
public:
  Ref<IQuest> Quest;
  Action HidePopup;
  std::function<Task<>()> RefreshPopup;
  ClaimQuestReward ClaimReward;
};

class DetailedQuestDescriptionItemModel final : public BaseUiElementModel {
public:
  Ref<IQuestDescription> QuestDescription;
  Action HidePopup;
  Action SkipCondition;
  bool IsCompleted = false;   // As it was when the card built its rows.
  bool HasSkipColumn = true;  // Some row of the card shows a skip button.
};

// A reward cell. Held, it tells what the good is and where it comes from.
class QuestRewardItem final : public BaseUiElement<QuestRewardItemModel> {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void UpdateRewardCount() const;
  void UpdateRewardIcon() const;
  void UpdateTooltip();

  Ref<Image> _rewardIcon;
  Ref<TextTarget> _rewardCount;
  bool _hasMultiplicationSign = true;
  Subscription _tooltipPresenter;

  STORED(QuestRewardItem, BaseUiElement, _rewardIcon, _rewardCount, _hasMultiplicationSign);
};

// A quest in the popup's row of cards: a running one shows its tasks and opens its details; a completed one shows its
// rewards and pays them when tapped.
class BriefQuestItem final : public BaseUiElement<BriefQuestItemModel> {
public:
  Vector3 ClaimRewardEffectPoint() const;

private:
  void OnShow() override;
  Task<> OnDestroyElement() override;
  void UpdateQuestState();
  void UpdateCharacterIcon() const;
  void UpdateTitle() const;
  void UpdateQuestDescriptionItems() const;
  Task<> UpdateQuestRewards();
  void ShowQuestDetails() const;
  void SetupCheat();

  Ref<SceneObject> _activeQuest;
  Ref<SceneObject> _completedQuest;
  Ref<TextTarget> _title;
  Ref<Image> _characterIcon;
  Ref<QuestRewardItem> _questRewardItemTemplate;
  Ref<ListTarget> _questRewards;
  Ref<UiElementCore> _questDescriptionItemTemplate;
  Ref<ListTarget> _questDescriptionItems;
  Ref<Button> _selectQuestButton;
  Ref<SceneObject> _claimRewardEffectPoint;
  Ref<SceneObject> _backgroundLight;
  Ref<Button> _completeQuestCheatButton;
  Ref<TextTarget> _questUidText;
  Ref<TextTarget> _claimLabel;
  TextKey _claimKey;
  TextKey _nothingToClaimKey;        // The button of a quest that pays nothing only goes on.
  Ref<SceneObject> _nothingToClaim;  // Where the rewards would stand, it says that none come.

  Subscriptions _cardEvents;

  STORED(BriefQuestItem, BaseUiElement, _activeQuest, _completedQuest, _title, _characterIcon, _questRewardItemTemplate,
         _questRewards, _questDescriptionItemTemplate, _questDescriptionItems, _selectQuestButton,
         _claimRewardEffectPoint, _backgroundLight, _completeQuestCheatButton, _questUidText, _claimLabel, _claimKey,
         _nothingToClaimKey, _nothingToClaim);
};

}  // namespace Tidewell
