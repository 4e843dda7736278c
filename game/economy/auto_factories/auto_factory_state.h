#pragma once

#include "game/economy/auto_factories/producer_state.h"

namespace Tidewell {

// A building that produces by itself, for nothing and without end.
class AutoFactoryStateConfig final : public ProducerStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<std::string> Validate() const;

private:
  friend class AutoFactoryState;

  std::vector<AssetUid> GetConfigAssets() const override;

  int _maxSlotsCount = 0;
  bool _selectNext = false;                    // After a speed-up, go on to the nearest that makes the same.
  bool _showReadyBubble = false;               // With it, a speed-up also collects.
  AssetReference _collectBubbleViewReference;  // With it, a tap offers the sickle instead of collecting.
  AssetReference _clickClip;
  bool _ignoreTools = false;
  bool _startContractsCompleted = false;
  AssetReference _overrideBubbleIcon;
  TextKey _overrideProgressBubbleLocalizationKey;
  AssetReference _effectReference;
  float _effectDelay = 0;
  std::string _effectPivotId;
  std::vector<std::string> _selectNextItemContractIds;

  STORED(AutoFactoryStateConfig, ProducerStateConfig, _maxSlotsCount, _selectNext, _showReadyBubble,
         _collectBubbleViewReference, _clickClip, _ignoreTools, _startContractsCompleted, _overrideBubbleIcon,
         _overrideProgressBubbleLocalizationKey, _effectReference, _effectDelay, _effectPivotId,
         _selectNextItemContractIds);
};

// Runs the same contract in every slot, one after another; a slot that is collected goes to the back of the line.
class AutoFactoryState final : public ProducerState {
  const AutoFactoryStateConfig& Settings() const { return static_cast<AutoFactoryStateConfig&>(Config()); }

  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>& target, InteractionMask mask) override;
  void OnClick() override;
  void OnContractCreate(const Ref<Contract>& contract) override;
  void OnContractEmpty(const Ref<Contract>& contract) override { StartAfterTheLast(contract); }
  Task<> OnSpedUp(Ref<Contract> contract) override;
  SpeedUpMemory& LastSpeedUp() const override { return SpeedUpMemory::Of<AutoFactoryState>(); }

  void CreateBubbles();
  void TryCreateContracts();
  void CollectContract();
  void ClaimReward(const Ref<Contract>& contract);
  Task<> GiveReward(Ref<Contract> contract);

  Ref<Sprite> _bubbleIcon;
  Ref<IUiElementPresenter> _collectBubblePresenter;
};

}  // namespace Tidewell
