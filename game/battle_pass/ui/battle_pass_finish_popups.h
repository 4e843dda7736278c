#pragma once

#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/async/task_source.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/predefined_effect_element.h"

namespace Tidewell {

class Button;
class IItemAttachment;
class Image;
class LayoutTooltipPresenter;
class ListTarget;
class SceneObject;
class Sprite;
class TextTarget;

// Shows the rewards a season reached and the player never claimed, grouped by uid, in the small popup or, past ten,
// the big one. Ends once the popup has gone; the rewards are given by the caller.
class ShowBattlePassFinalReward {
public:
  static constexpr int REWARDS_DIVIDER = 10;

  ShowBattlePassFinalReward(BattlePassRewards rewards, bool isPremium)
      : _rewards(std::move(rewards)), _isPremium(isPremium) {}

  Task<> Execute(this ShowBattlePassFinalReward self);

private:
  BattlePassRewards _rewards;
  bool _isPremium = false;
};

// Shows claimed rewards in the chest of rewards; ends when the chest's pick-up completes the source.
class ShowBattlePassClaimedRewardsCommand {
public:
  ShowBattlePassClaimedRewardsCommand(std::vector<Ref<IItemAttachment>> claimedRewards, TaskSource<> completionSource)
      : _claimedRewards(std::move(claimedRewards)), _completionSource(std::move(completionSource)) {}

  Task<> Execute(this ShowBattlePassClaimedRewardsCommand self);

private:
  std::vector<Ref<IItemAttachment>> _claimedRewards;
  TaskSource<> _completionSource;
};

struct BattlePassRewardViewElementModel final : BaseUiElementModel {
  Ref<IItemAttachment> Attachment;
  std::string TitleKey;
  std::string DescriptionKey;
  Ref<Sprite> Icon;
  int32_t Count = 0;
  Weak<IUiElement> Parent;  // The popup that holds it: it holds the popup's own rewards, so no strong way back.
};

// One reward of a finish popup: its icon and count, and a tap for what it is. It flies to its counter itself.
class BattlePassRewardViewElement final : public BaseUiElement<BattlePassRewardViewElementModel>,
                                          public IPredefinedEffectElement {
public:
  Ref<IUiElement> Parent() const override { return Model() ? Model()->Parent.Lock() : nullptr; }
  void OnEffectPlayed() override;

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void UpdateCount();
  void UpdateIcon();
  void CreateTooltip();

  Ref<Image> _consumableIcon;
  Ref<TextTarget> _consumableCount;

  Ref<LayoutTooltipPresenter> _tooltipPresenter;

  STORED(BattlePassRewardViewElement, BaseUiElement, _consumableIcon, _consumableCount);
};

struct BattlePassFinishPopupModel final : BaseUiElementModel {
  std::vector<Ref<IItemAttachment>> PendingRewards;
  bool IsPremium = false;
  TaskSource<> CompletionSource;
};

// The season is over: up to ten rewards that were left on the path, or a word that none were.
class BattlePassFinishPopup final : public BaseUiElement<BattlePassFinishPopupModel> {
protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  Task<> CreatePendingRewards(std::vector<Ref<IItemAttachment>> rewards);
  void OnTakeClick();
  void OnOkClick();
  void ShowFlyEffect();

  Ref<BattlePassRewardViewElement> _elementViewPrefab;
  Ref<ListTarget> _itemsList;
  Ref<SceneObject> _rewardsContent;
  Ref<SceneObject> _emptyContent;
  Ref<SceneObject> _premiumContent;
  Ref<SceneObject> _defaultContent;
  Ref<Button> _takeButton;
  Ref<Button> _okButton;

  STORED(BattlePassFinishPopup, BaseUiElement, _elementViewPrefab, _itemsList, _rewardsContent, _emptyContent,
         _premiumContent, _defaultContent, _takeButton, _okButton);
};

// Its opener puts the completion into OnHide.
struct BattlePassFinishBigPopupModel final : BaseUiElementModel {
  std::vector<Ref<IItemAttachment>> PendingRewards;
};

// The season is over, with more than ten rewards left on the path: any tap takes them all.
class BattlePassFinishBigPopup final : public BaseUiElement<BattlePassFinishBigPopupModel> {
public:
  void StartConsumableEffects();

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  using Shown = std::pair<Ref<BattlePassRewardViewElement>, Ref<IItemAttachment>>;

  Task<> CreatePendingRewards(std::vector<Ref<IItemAttachment>> rewards);
  void OnTakeClick();
  static Task<> ShowShopMarker(std::vector<Shown> rewards);

  Ref<BattlePassRewardViewElement> _attachmentPrefab;
  Ref<SceneObject> _attachmentsParent;
  Ref<Button> _takeButton;
  Ref<Button> _closeButton;
  Ref<Button> _emptySpaceButton;

  std::vector<Shown> _rewards;

  STORED(BattlePassFinishBigPopup, BaseUiElement, _attachmentPrefab, _attachmentsParent, _takeButton, _closeButton,
         _emptySpaceButton);
};

}  // namespace Tidewell
