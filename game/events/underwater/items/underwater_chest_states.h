#pragma once

#include <vector>

#include "base/async/busy_flag.h"
#include "base/object/enum.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"
#include "game/location_items/world/destroyable_state.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class AttachmentContainer;
class BaseCustomizableBubblePresenter;
class Button;
class ExpeditionChestView;
class IItemAttachment;
class IItemConsumableAttachment;
class ITiledLocationLogic;
class IUiElementPresenter;
class SkeletonAnimation;
struct ExpeditionConsumableInfo;

// Completes the underwater map that is loaded and shows what its final chest holds; the popup's close closes the map,
// which leads on to the next one.
struct TryUnderwaterCompleteLocationCommand {
  explicit TryUnderwaterCompleteLocationCommand(const std::vector<Ref<IItemConsumableAttachment>>& rewards)
      : _rewards(rewards) {}

  Task<> Execute(this TryUnderwaterCompleteLocationCommand self);

private:
  std::vector<Ref<IItemConsumableAttachment>> _rewards;
};

enum class UnderwaterFinalChestType { Normal = 0, Fake = 1 };
ENUM_NAMES(UnderwaterFinalChestType, Normal, Fake);
enum class UnderwaterFinalChestExitPoint { Opened = 0, Appear = 1 };

// The goal at the bottom of an underwater map: a fake chest that waits for the item that uncovers it, the closed chest
// whose opening completes the map, and the opened chest that offers the next map.
class UnderwaterFinalChestStateConfig final : public BaseStateConfig {
public:
  UnderwaterFinalChestStateConfig();
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  // Never null.
  const Ref<Tidewell::AttachmentContainer>& AttachmentContainer() const { return _attachmentContainer; }
  UnderwaterFinalChestType ChestType() const { return _chestType; }
  const std::string& AppearItemUid() const { return _appearItemUid; }
  bool Opened() const { return _opened; }

protected:
  std::vector<AssetUid> GetConfigAssets() const override { return {}; }

private:
  Ref<Tidewell::AttachmentContainer> _attachmentContainer;
  UnderwaterFinalChestType _chestType = UnderwaterFinalChestType::Normal;
  std::string _appearItemUid;
  bool _opened = false;

  STORED(UnderwaterFinalChestStateConfig, BaseStateConfig, _attachmentContainer, _chestType, _appearItemUid, _opened);
};

class UnderwaterFinalChestView final : public ClickableView {
public:
  void TriggerIdle();
  void TriggerOpened();
  // Ends once the opening has had its time; at once without its clips.
  Task<> TriggerOpen();

private:
  void Play(const std::string& animation);

  Ref<SkeletonAnimation> _animation;
  std::string _idleAnimation;
  std::string _openAnimation;
  std::string _openedAnimation;
  float _openDuration = 1;

  STORED(UnderwaterFinalChestView, ClickableView, _animation, _idleAnimation, _openAnimation, _openedAnimation,
         _openDuration);
};

class UnderwaterFinalChestState final : public BaseState<UnderwaterFinalChestStateConfig, ClickableView>,
                                        public IAttachmentContainer {
public:
  // The container's other attachments, then what the chest gives (its goods and those of the item's data), each once.
  std::vector<Ref<BaseAttachment>> GetAttachments() override;
  const std::vector<Ref<IItemConsumableAttachment>>& Rewards() const { return _rewardsAttachments; }

  // Opens a closed chest once; an opened one offers to leave the map.
  void OnViewClick();
  void CheckState();

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;

  Task<> Destroy();
  Task<std::vector<Ref<IItemConsumableAttachment>>> GetRewardsAttachments();

  Ref<UnderwaterFinalChestView> _normalView;
  Ref<ExpeditionChestView> _fakeView;
  std::vector<Ref<IItemConsumableAttachment>> _rewardsAttachments;
  Subscriptions _disposable;
  bool _opening = false;
};

// A chest of the underwater map that keys open. Near the submarine it shows the keys it takes; a tap asks, makes sure
// of the keys (offering those that are missing), shows the contents, and when their popup closes takes the keys and
// gives the contents. Its contents are its item's own data.
class UnderwaterPremiumChestStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<std::string> Validate() const;

  const ConsumableInfo& CostConsumableInfo() const { return _consumableInfo; }
  const AssetReference& PopupReference() const { return _popupReference; }
  const AssetReference& ConfirmPopupReference() const { return _confirmPopupReference; }
  const AssetReference& BubblePrefabReference() const { return _bubblePrefabReference; }

protected:
  std::vector<AssetUid> GetConfigAssets() const override;

private:
  ConsumableInfo _consumableInfo;
  AssetReference _popupReference;
  AssetReference _confirmPopupReference;
  AssetReference _bubblePrefabReference;

  STORED(UnderwaterPremiumChestStateConfig, BaseStateConfig, _consumableInfo, _popupReference, _confirmPopupReference,
         _bubblePrefabReference);
};

enum class UnderwaterPremiumChestExitPoint { Destroyed = 0 };

class UnderwaterPremiumChestState final : public BaseState<UnderwaterPremiumChestStateConfig, DestroyableView> {
public:
  // In tiles, each way.
  static constexpr int SHOW_BUBBLE_RANGE = 2;

  void OnClick();
  Task<> TryPresentReward();
  void GiveReward();
  ExpeditionConsumableInfo GetConsumableInfo() const;
  void UpdateBubble(Vector2Int characterTilePosition);
  bool IsBubbleVisible() const;
  const std::vector<Ref<IItemAttachment>>& Rewards() const { return _rewards; }

private:
  Task<> OnEnter() override;
  void OnExit() override;

  Ref<BaseUiElementModel> CreateBubbleModel();
  Task<std::vector<Ref<IItemAttachment>>> GetRewards();
  Task<> GiveRewardAsync();
  // The keys that the chest costs, when it costs any: true once they are spent and the chest still stands. Told to
  // stop after a purchase of missing keys, it only makes sure of them.
  Task<bool> SpendCost(bool breakAfterMissingPurchase);

  Ref<ITiledLocationLogic> _locationLogicProvider;
  std::vector<Ref<IItemAttachment>> _rewards;
  Ref<BaseCustomizableBubblePresenter> _bubblePresenter;
  Ref<IUiElementPresenter> _giveRewardsPopupPresenter;
  Ref<IUiElementPresenter> _confirmPopupPresetner;
  BusyFlag _paying;  // One opening, and one payment, at a time.
  bool _presented = false;
};

// The screen's chest: shown while the underwater map is completed, it offers to leave for the next map.
class UnderwaterChestUiElement final : public SimpleUiElement {
private:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void UpdateVisibility();

  Ref<Tidewell::Button> _button;
  Subscriptions _compositeDisposable;

  STORED(UnderwaterChestUiElement, SimpleUiElement, _button);
};

}  // namespace Tidewell
