#pragma once

#include "base/async/busy_flag.h"
#include "base/time/time_span.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class Collider2D;
class ContractConfig;
class ItemContractsTimePresenter;
class IUiElementPresenter;
class ItemConsumableConfig;
class SkeletonAnimation;
class Sprite;
class Contract;

// The names a chest writes into its record as its state, for the legacy layout.
struct ChestFlashStates {
  std::string Initial = "initial";
  std::string Stay = "stay";
  std::string Producing = "producing";  // Written when a lockpick starts on it.

  STORED_RECORD(Initial, Stay, Producing);
};

// A chest that opens with keys at once, or after a while with a lockpick. Its price and loot are in its unlock
// contract, which also holds the keys that open it, as a negative count.
class ChestStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override;

  const Ref<Sprite>& Icon() const { return _icon; }
  const AssetReference& UnlockContractConfigReference() const { return _unlockContractConfigReference; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& OpenClip() const { return _openClip; }
  const AssetReference& BubbleViewReference() const { return _bubbleViewReference; }
  const ChestFlashStates& FlashStates() const { return _flashState; }

  // What is wrong with it, for the content check; empty when nothing is.
  std::vector<std::string> Validate() const;

private:
  AssetReference _unlockContractConfigReference;
  Ref<Sprite> _icon;  // For other screens.
  AssetReference _clickClip;
  AssetReference _openClip;
  AssetReference _bubbleViewReference;  // Shown while the lockpick works.
  ChestFlashStates _flashState;

  STORED(ChestStateConfig, BaseStateConfig, _unlockContractConfigReference, _icon, _clickClip, _openClip,
         _bubbleViewReference, _flashState);
};

class ChestView final : public ClickableView {
public:
  void TriggerDrop();
  void TriggerStatic();
  void TriggerKick();
  void TriggerWait();
  // Turns taps off, and calls back once the lid is up, unless the view has gone by then.
  void TriggerOpen(Action onComplete);

private:
  void Play(std::initializer_list<std::string> clips);

  Ref<Collider2D> _collider;
  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _dropAnimationName;
  std::string _kickAnimationName;
  std::string _openAnimationName;
  std::string _staticAnimationName;
  std::string _waitAnimationName;
  float _openDuration = 1;

  STORED(ChestView, ClickableView, _collider, _skeletonAnimation, _dropAnimationName, _kickAnimationName,
         _openAnimationName, _staticAnimationName, _waitAnimationName, _openDuration);
};

class ChestState final : public BaseState<ChestStateConfig, ChestView> {
public:
  // The chests whose lockpick is at work, of all locations that are loaded: only one may be at a time.
  static std::vector<Weak<ChestState>>& ChestsWithActiveContracts();
  static bool IsLockpickAvailable();

  int CostKeyCount() const { return _costKeyCount; }

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;
  void ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>& target, InteractionMask mask) override;

  using ItemState::ProcessAttachments;
  // The loot, without the keys, and without flights: the opening has shown them.
  void ProcessAttachments(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                          const ConsumableChangeReason& reason = {}) override;

  void InitializePresenters();
  void InitializeView();
  void OnContractCreate(const Ref<Contract>& contract);
  void OnContractCompleted(const Ref<Contract>& contract);
  void ShowLookOfContract();

  void OnViewClick();
  void StartOpenChestAnimation(Action then);
  bool IsChestDestroyed() const;
  Task<> OpenChestWhenContractComplete();

  Task<> DoUnlockBeginViaKey(Action onStart);
  Task<> OpenChestWithKey();
  Task<> DoUnlockBeginViaLockpick(Action onStart);
  void OnLockpickStartedFromBubble();
  void OnSpeedUp();
  Task<> ChargeSpeedUpAndOpen();
  void ShowLookAfterDeclinedSpeedUp();
  void Collect();
  void GrantLoot();
  void HoldLootDraw(bool hold);

  int GetSpeedUpCost() const;
  TimeSpan GetTimeToReady() const;
  ConsumableAttachments GetDropConsumables(const ConsumableAttachments& attachments) const;
  void HideBubbles();
  void RemoveFromActive();
  bool IsBusy() const { return _paying.IsBusy() || _isOpening; }

  Ref<Contract> _contract;
  Ref<ContractConfig> _unlockContractConfig;
  Ref<ItemContractsTimePresenter> _contractPresenter;
  Ref<IUiElementPresenter> _waitBubblePresenter;
  Ref<IUiElementPresenter> _speedUpBubblePresenter;
  Ref<IUiElementPresenter> _unlockBubblePresenter;
  Ref<ItemConsumableConfig> _keyConfig;
  Ref<ItemConsumableConfig> _diamondConfig;
  int _costKeyCount = 0;
  Subscriptions _presenterEvents;
  Subscription _clicks;
  BusyFlag _paying;
  bool _isOpening = false;  // From a paid or free opening until the chest has gone, or its keys were refused.
};

}  // namespace Tidewell
