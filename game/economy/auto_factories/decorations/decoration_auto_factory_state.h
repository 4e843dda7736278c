#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/auto_factories/producer_state.h"
#include "game/services/audio/audio_data.h"

namespace Tidewell {

class ContractState;

enum class DecorationAutoFactoryExitPoint { EndedContracts };

// A decoration that gives a reward a limited number of times.
class DecorationAutoFactoryStateConfig final : public ProducerStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  int MaxCompletedCountContract() const { return _maxCompletedCountContract; }

private:
  friend class DecorationAutoFactoryState;

  std::vector<AssetUid> GetConfigAssets() const override;

  int _maxCompletedCountContract = 0;  // An item keeps the limit that it first stored. With 0 it gives one reward.
  bool _lockedRandomContract = false;  // A random reward is rolled once for each contract.
  bool _manualStart = false;           // A contract starts when the player pays its cost.
  bool _hasSpeedUp = false;
  TextKey _customSpeedUpTitle;
  bool _dontShowDescription = false;
  AssetReference _overrideConsumableBubble;
  AssetReference _overrideReadyBubble;
  std::string _consumableBubblePivotId;
  AudioClipInfo _producingAudioClipInfo;
  bool _showCheckmark = false;
  bool _useSavedAttachments = false;  // The rolled reward outlasts a restart.
  AssetReference _effectReference;
  float _effectDelay = 0;
  std::string _effectPivotId;

  STORED(DecorationAutoFactoryStateConfig, ProducerStateConfig, _maxCompletedCountContract, _lockedRandomContract,
         _manualStart, _hasSpeedUp, _customSpeedUpTitle, _dontShowDescription, _overrideConsumableBubble,
         _overrideReadyBubble, _consumableBubblePivotId, _producingAudioClipInfo, _showCheckmark, _useSavedAttachments,
         _effectReference, _effectDelay, _effectPivotId);
};

// Runs one contract at a time, counts those it has started, and leaves when the last has been collected.
class DecorationAutoFactoryState final : public ProducerState {
  const DecorationAutoFactoryStateConfig& Settings() const {
    return static_cast<DecorationAutoFactoryStateConfig&>(Config());
  }

  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;
  void OnClick() override;
  void OnContractCreate(const Ref<Contract>& contract) override;
  void OnContractEmpty(const Ref<Contract>&) override {}  // CheckCompletedContractsCount follows.
  void OnContractCompleted() override;
  void OnVisibilityChanged() override;
  Task<> OnSpedUp(Ref<Contract> contract) override;
  SpeedUpMemory& LastSpeedUp() const override { return SpeedUpMemory::Of<DecorationAutoFactoryState>(); }
  void Announce(ProductionEventType type) const override { SendProductionEvent(type, _attachmentContainer); }

  void MigrateContracts();
  void ResumeContract();
  bool IsIdle() const { return !GetCompletedContract() && !HasRunningContract(); }
  Task<> TryStartContractCommand();
  void StartContract();
  void ClaimReward(const Ref<Contract>& contract);
  Task<> GiveReward(Ref<Contract> contract);
  void PlayAudioEffect() const;
  void StopAudioEffect() const;

  // How many have been started, the running one too, and how many may be.
  Ref<ContractState> Counter() const;
  void TryIncrementContractsCounter();
  void CheckCompletedContractsCount();

  // In decoration_reward.cpp.
  Task<Ref<AttachmentContainer>> TryGetSavedAttachments();
  void SetupAttachments(Ref<AttachmentContainer> saved);
  void ResetAttachments();
  void SaveAttachments();
  ConsumableAttachments Rewards() const;

  // In decoration_bubbles.cpp.
  void CreateBubbles();
  void CreateDescriptionBubble();
  void CreateRewardBubble();
  void CreateCostBubble();
  std::string GetLocalizationTitle() const;
  void OpenDecorationWindow();
  void OnCollectAnimationEnded();
  void ShowBubbles();
  void UpdateCostBubble();

  Ref<AttachmentContainer> _attachmentContainer;  // The reward of the current contract.
  Ref<IUiElementPresenter> _descriptionContractPresenter;
  Ref<IUiElementPresenter> _factoryConsumableBubblePresenter;
  int _collectAnimations = 0;
  bool _bubblesWait = false;  // For the collect animation to end.
  BusyFlag _paying;
};

}  // namespace Tidewell
