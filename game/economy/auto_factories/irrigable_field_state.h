#pragma once

#include "base/async/busy_flag.h"
#include "game/economy/auto_factories/producer_state.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

// A field that bears once for every watering.
class IrrigableFieldStateConfig final : public ProducerStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

private:
  friend class IrrigableFieldState;

  std::vector<AssetUid> GetConfigAssets() const override;

  ConsumableInfo _consumableInfo;  // What a watering costs.
  AssetReference _collectClip;
  AssetReference _collectBubbleReference;
  bool _showReadyBubble = false;  // In place of the sickle; a tap or a speed-up then harvests at once.
  bool _alwaysShowIrrigateBubble = false;
  TextKey _spendConsumablesHeaderKey;
  TextKey _spendConsumablesDescriptionKey;
  TextKey _spendConsumablesButtonKey;
  bool _useSpendToolPopup = false;  // One unit is spent as a tool, whatever the cost's count.

  STORED(IrrigableFieldStateConfig, ProducerStateConfig, _consumableInfo, _collectClip, _collectBubbleReference,
         _showReadyBubble, _alwaysShowIrrigateBubble, _spendConsumablesHeaderKey, _spendConsumablesDescriptionKey,
         _spendConsumablesButtonKey, _useSpendToolPopup);
};

// Dry until the player pays for a watering; it then grows, is harvested, and is dry again.
class IrrigableFieldState final : public ProducerState {
  const IrrigableFieldStateConfig& Settings() const { return static_cast<IrrigableFieldStateConfig&>(Config()); }

  Task<> OnEnter() override;
  void ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>& target, InteractionMask mask) override;
  void OnClick() override;
  void OnContractCreate(const Ref<Contract>&) override {}  // Irrigate makes the slot, and starts it.
  void OnContractEmpty(const Ref<Contract>& contract) override;
  void OnVisibilityChanged() override;
  Task<> OnSpedUp(Ref<Contract> contract) override;
  SpeedUpMemory& LastSpeedUp() const override { return SpeedUpMemory::Of<IrrigableFieldState>(); }

  void CreateSpendPopup();
  void CreateHarvestBubble();
  void CreateIrrigateBubble();
  bool IsDry() const;
  Task<> Irrigate();
  Task<> PayForWater();
  void Collect();

  Ref<IUiElementPresenter> _collectBubblePresenter;
  Ref<IUiElementPresenter> _irrigateBubblePresenter;
  Ref<IUiElementPresenter> _spendConsumablesPopupPresenter;
  BusyFlag _paying;
  bool _isHarvesting = false;  // From the reward until the view lets the contract go.
};

}  // namespace Tidewell
