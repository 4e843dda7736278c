#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/fields/field_state_config.h"
#include "game/economy/fields/field_view.h"
#include "game/location_items/contracts/production_event_type.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class BaseBubblePresenter;
class BaseUiElementModel;
class ContractConfig;
class ItemContractsTimePresenter;
class Timer;
struct CropChoice;

// A field with its one contract: the player plants a crop for coins, waits or speeds it up, and harvests it.
class FieldState final : public BaseState<FieldStateConfig, FieldView> {
private:
  // From a bubble, fields are worked in series; a dragged tool finds the next one itself.
  enum class OpenNext { No, Yes };

  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;
  void ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>& target, InteractionMask mask) override;

  // The contract's course.
  void CreateContractPresenter();
  void ResumeContract();
  void TakeContract(const Ref<Contract>& contract);
  void OnContractProcessing(const Ref<Contract>& contract);
  void ShowGrowth();
  void OnContractCompleted(const Ref<Contract>& contract);
  void OnContractEmpty(const Ref<Contract>& contract);
  void UpdateFlashState();
  Ref<ContractConfig> FindContractConfig(const std::string& uid) const;
  void Announce(ProductionEventType type, const Ref<ContractConfig>& config) const;

  // What the player does.
  Task<> Plant(std::string contractId, OpenNext openNext);
  Task<> PayForSeeds(std::string cropUid);
  Task<> Harvest(OpenNext openNext);
  Task<> SpeedUp();
  void FinishSpedUp();
  bool CanPlant() const;
  bool CanHarvest() const;
  bool OpenNextField(bool isProcessing, bool isComplete) const;

  void CreateLifeTimer();
  void ExitIfWornOut();

  // In field_state_bubbles.cpp.
  void CreateBubbles();
  Ref<BaseUiElementModel> ProgressBubbleModel();
  Ref<BaseUiElementModel> CollectBubbleModel();
  Ref<BaseUiElementModel> CropsBubbleModel();
  void Anchor(BaseUiElementModel& model, PivotType pivot);
  void ShowBubble();
  void HideBubbles();
  void DisposeBubbles();
  std::vector<CropChoice> AvailableCrops() const;
  Task<bool> IsSpeedUpConfirmed();
  int SpeedUpCost() const;
  TimeSpan TimeToReady() const;
  TimeSpan Duration() const;
  std::string BoosterUid() const;

  std::vector<Ref<ContractConfig>> _contractConfigs;
  Ref<Contract> _activeContract;
  Ref<ContractConfig> _activeContractConfig;
  Ref<CropConsumableConfig> _cropItemConsumableConfig;
  Ref<IStorageRequirement> _storageRequirement;
  Ref<ItemContractsTimePresenter> _contractPresenter;  // Null while the state is not entered.
  Ref<BaseBubblePresenter> _progressBubblePresenter;
  Ref<BaseBubblePresenter> _collectBubblePresenter;
  Ref<BaseBubblePresenter> _cropsBubblePresenter;
  Ref<Timer> _timer;
  Subscription _growth;  // The view's growth, while a crop grows.
  BusyFlag _paying;
  BusyFlag _speedingUp;
  bool _isWornOut = false;
};

}  // namespace Tidewell
