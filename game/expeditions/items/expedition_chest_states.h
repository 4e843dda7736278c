/*
 * Gives a free chest and a priced one their stored settings, their states and the view they share.
 * Each config creates its own state, which moves the view through the Trigger methods and leaves
 * by its single exit point when the chest is done with. The free state gets by with one flag for
 * its opening, while the priced one tracks payment, opening and crediting separately, because
 * these are finished at different times.
 */
#pragma once

#include "base/async/busy_flag.h"
#include "base/stored/text_key.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_location_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class BaseCustomizableBubblePresenter;
class Collider2D;
class IItemAttachment;
class ITiledLocationLogic;
class IUiElementPresenter;
class SkeletonAnimation;
class Sprite;
struct ExpeditionConsumableInfo;

// The collider and the skeleton may both be missing. Without a skeleton the start, kick and static
// triggers do nothing, while opening still turns the colliders off and still calls back.
class ExpeditionChestView final : public ClickableView {
public:
  void TriggerStart();
  void TriggerKick();
  void TriggerStatic();
  void TriggerOpen();
  // Calls back once the opening has had its time.
  void TriggerOpen(Action onComplete);

private:
  void SetColliderEnabled(bool enabled);

  Ref<Collider2D> _collider;
  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _kickAnimationName;
  std::string _openAnimationName;
  std::string _startAnimationName;
  std::string _staticAnimationName;
  // In seconds from the start of the opening. It is not tied to the animation's length, so a
  // shorter value calls back while the chest is still moving.
  float _openDuration = 1;

  STORED(ExpeditionChestView, ClickableView, _collider, _skeletonAnimation, _kickAnimationName, _openAnimationName,
         _startAnimationName, _staticAnimationName, _openDuration);
};

// A free chest: it offers itself while the explorer stands by, and opens for a tap.
class ExpeditionChestStateConfig final : public BaseLocationStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  bool StartAnimationWhenCloudsUncover() const { return _startAnimationWhenCloudsUncover; }

private:
  // When true, a chest under cloud waits without an animation and plays its start once uncovered;
  // when false, it is static from the moment it is entered.
  bool _startAnimationWhenCloudsUncover = false;

  STORED(ExpeditionChestStateConfig, BaseLocationStateConfig, _startAnimationWhenCloudsUncover);
};

enum class ExpeditionChestExitPoint { Destroyed = 0 };

class ExpeditionChestState final : public BaseState<ExpeditionChestStateConfig, ExpeditionChestView>,
                                   public IAttachmentContainer {
public:
  // In tiles, each way: nearer than this, the bubble shows.
  static constexpr int SHOW_BUBBLE_RANGE = 2;

  std::vector<Ref<BaseAttachment>> GetAttachments() override;
  // Opens the chest without a tap and without the click sound. Calls after the first do nothing.
  void Destroy();
  bool IsOpening() const { return _inOpening; }

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  void OnViewClick();
  bool Heeds() const;
  void UpdateBubble(Vector2Int characterTilePosition);
  void UpdateBubbleFromCharacter();
  void PlayStartAnimation();
  void OnOpened();

  Ref<ITiledLocationLogic> _tiledLocationLogicProvider;
  Ref<BaseCustomizableBubblePresenter> _bubblePresenter;
  // Never goes back to false, so one state opens its chest once.
  bool _inOpening = false;
  // Also set, without playing anything, for a chest that is already in full view on entry.
  bool _isAnimationPlayed = false;
};

// A chest that is opened for a price, after the player has said yes.
class ExpeditionPremiumChestStateConfig final : public BaseLocationStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override;

  const ConsumableInfo& CostConsumableInfo() const { return _costConsumableInfo; }
  const AssetReference& PopupReference() const { return _popupReference; }
  const AssetReference& ConfirmPopupReference() const { return _confirmPopupReference; }
  const std::string& HeaderText() const { return _headerText; }
  const std::string& MessageText() const { return _messageText; }
  const Ref<Sprite>& Icon() const { return _icon; }
  const std::string& RewardScreenChestSkin() const { return _rewardScreenChestSkin; }

private:
  // A Count below 1 shows the plain chest bubble in place of one with the price.
  ConsumableInfo _costConsumableInfo;
  AssetReference _popupReference;
  AssetReference _confirmPopupReference;  // None: no question.
  TextKey _headerText;
  TextKey _messageText;
  Ref<Sprite> _icon;
  std::string _rewardScreenChestSkin;

  STORED(ExpeditionPremiumChestStateConfig, BaseLocationStateConfig, _costConsumableInfo, _popupReference,
         _confirmPopupReference, _headerText, _messageText, _icon, _rewardScreenChestSkin);
};

enum class ExpeditionPremiumExitPoint { Destroyed = 0 };

class ExpeditionPremiumChestState final : public BaseState<ExpeditionPremiumChestStateConfig, ExpeditionChestView>,
                                          public IAttachmentContainer {
public:
  // In tiles, each way, with the edge counted in: at exactly two tiles the bubble still shows,
  // where the free chest's has gone.
  static constexpr int SHOW_BUBBLE_RANGE = 2;

  std::vector<Ref<BaseAttachment>> GetAttachments() override;
  void OnViewClick();
  // Pays only if the chest is not paid for yet, then shows the rewards. It returns at once while
  // another call is paying or after the box has been shown.
  Task<> TryPresentReward();
  Task<std::vector<Ref<IItemAttachment>>> GetRewards();
  void GiveReward();
  ExpeditionConsumableInfo GetConsumableInfo() const;
  // The busy flag covers the payment and _isOpening the time after it, so taps are refused
  // throughout.
  bool IsOpening() const { return _paying.IsBusy() || _isOpening; }

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  void UpdateBubble(Vector2Int characterTilePosition);
  void CreditRewards();
  // Read from the item's stored data, so it outlives this state, whereas _rewardsCredited lasts
  // only as long as the object.
  bool IsPaid() const;

  Ref<ITiledLocationLogic> _locationLogicProvider;
  // Empty until OnEnter has loaded the item configs. The popup and the crediting both draw on this
  // one list.
  std::vector<Ref<IItemAttachment>> _rewards;
  Ref<IUiElementPresenter> _giveRewardsPopupPresenter;
  Ref<BaseCustomizableBubblePresenter> _bubblePresenter;
  // Null when the config names no confirm popup; a tap then pays without asking.
  Ref<IUiElementPresenter> _confirmPopupPresenter;
  BusyFlag _paying;               // A second tap during the payment charges nothing.
  bool _isOpening = false;        // Paid for, its box shown.
  bool _rewardsCredited = false;  // As soon as the price is paid.
};

}  // namespace Tidewell
