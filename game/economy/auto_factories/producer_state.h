#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/auto_factories/views/base_auto_factory_view.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/contracts/production_event_type.h"
#include "game/location_items/states/base_state.h"
#include "game/ui/bubbles/speed_up/speed_up_memory.h"

namespace Tidewell {

class BaseUiElementModel;
class ContractConfig;
class IUiElementPresenter;
class ItemContractsTimePresenter;
class Sprite;
class Timer;
struct SpeedUpTimeBubbleModel;

// The config of an item that makes one kind of contract.
class ProducerStateConfig : public BaseStateConfig {
public:
  const AssetReference& ContractConfigReference() const { return _contractConfigReference; }

private:
  AssetReference _contractConfigReference;

  STORED(ProducerStateConfig, BaseStateConfig, _contractConfigReference);
};

// What the items that make one kind of contract share: the contracts' course as their view shows it, the progress
// bubble and the speed-up.
class ProducerState : public BaseState<ProducerStateConfig, BaseAutoFactoryView> {
protected:
  // An override of either calls it too.
  Task<> OnPrepare() override;
  void OnExit() override;

  // The first step of entering.
  void WatchContracts();

  virtual void OnClick() = 0;
  virtual void OnContractCreate(const Ref<Contract>& contract) = 0;
  virtual void OnContractEmpty(const Ref<Contract>& contract) = 0;
  virtual void OnContractCompleted();
  virtual void OnAllContractsCompleted();
  virtual void OnVisibilityChanged() { SetupReadyContractsView(); }

  // Starts it to end one duration after the item's last contract, or after now.
  void StartAfterTheLast(const Ref<Contract>& contract);
  Ref<Contract> GetCompletedContract() const;
  bool HasRunningContract() const;
  bool IsFullyVisible() const { return VisibleAlpha() >= 1; }

  void SetupReadyContractsView();
  void ShowTimesToReady();
  void ShowStillReady();  // After the view has played a collection that a full storage refused.
  void SendProductionEvent(ProductionEventType type, const Ref<AttachmentContainer>& reward = nullptr) const;
  virtual void Announce(ProductionEventType type) const { SendProductionEvent(type); }
  Task<> ShowEffect(AssetReference effect, float delay, std::string pivotId);

  // Bubbles. Those that are kept are hidden and disposed when the state is left; a null one ignores Show and Hide.
  void Anchor(BaseUiElementModel& model, PivotType pivot, std::string pivotId = {});
  Ref<IUiElementPresenter> Keep(Ref<IUiElementPresenter> presenter);
  static void Show(const Ref<IUiElementPresenter>& presenter);
  static void Hide(const Ref<IUiElementPresenter>& presenter);
  void CreateProgressBubble(std::function<std::string()> titleKey, bool hasSpeedUp = true);
  void CreateReadyBubble(Action onClick, Ref<Sprite> overrideSprite = nullptr);
  std::string ProductNameKey() const;

  // After a paid speed-up has completed that contract.
  virtual Task<> OnSpedUp(Ref<Contract> contract) = 0;
  virtual SpeedUpMemory& LastSpeedUp() const = 0;

  Ref<ContractConfig> _contractConfig;
  Ref<ItemContractsTimePresenter> _contractPresenter;
  Ref<IUiElementPresenter> _progressBubblePresenter;
  Ref<IUiElementPresenter> _readyBubblePresenter;

private:
  void OnContractProcessing(const Ref<Contract>& contract);

  // In producer_speed_up.cpp.
  void OfferSpeedUp(SpeedUpTimeBubbleModel& model);
  Ref<Timer> GetContractTimer() const;
  int GetSpeedUpCost() const;
  Task<bool> SpeedUpConfirmed();
  Task<> CompleteSpeedUp();
  Ref<Contract> CompleteSoonestContract();
  void LogMissingTimer() const;

  std::vector<Ref<IUiElementPresenter>> _presenters;
  BusyFlag _speedingUp;
};

}  // namespace Tidewell
