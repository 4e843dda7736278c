/*
 * Pairs the stored settings of a claimable producer with the state that runs it. The config sets
 * the item's resource from the price and then makes the state, which reads its settings back
 * through Settings instead of copying them. Beside ProducerState, three interfaces let other code
 * ask for the explorer's action, set off a blast or select the item automatically.
 */
#pragma once

#include "game/economy/auto_factories/producer_state.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/location/tiles/location_character_view.h"
#include "game/location_items/states/state_abilities.h"

namespace Tidewell {

class ExpeditionEnergyBubblePresenter;
class ITiledLocationLogic;
class IUiElementHandler;

// An item of a tiled map that makes one contract over and over; its product is claimed as an obstacle is cleared:
// the explorer works on it for as much energy as is left of its cost.
class DestroyableAutoFactoryStateConfig final : public ProducerStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override;

  const Tidewell::ConsumableInfo& ConsumableInfo() const { return _consumableInfo; }
  const Ref<LocationCharacterActionData>& CharacterActionData() const { return _locationCharacterAction; }
  int ActionIterations() const { return _actionIterations; }
  bool DisableSelectNext() const { return _disableSelectNext; }
  bool StartContractsCompleted() const { return _startContractsCompleted; }
  // The count as stored, which may be negative; the state raises it to 0 before casting it to
  // unsigned.
  int Resource() const { return _consumableInfo.Count; }

private:
  Tidewell::ConsumableInfo _consumableInfo;
  AssetReference _removeClip;
  Ref<LocationCharacterActionData> _locationCharacterAction;
  int _actionIterations = 1;
  bool _disableSelectNext = false;
  bool _startContractsCompleted = false;

  STORED(DestroyableAutoFactoryStateConfig, ProducerStateConfig, _consumableInfo, _removeClip, _locationCharacterAction,
         _actionIterations, _disableSelectNext, _startContractsCompleted);
};

// What it does turns on GetCompletedContract: without a completed contract a tap only shows
// progress and a blast does nothing, and with one both lead to Collect.
class DestroyableAutoFactoryState final : public ProducerState,
                                          public IStateWithCharacterAction,
                                          public ISuitableForDynamite,
                                          public IAutoSelectable {
public:
  Ref<LocationCharacterActionData> CharacterActionData() const override { return Settings().CharacterActionData(); }
  int ActionIterations() const override { return Settings().ActionIterations(); }
  bool CanSelect() const override;

  bool IsReadyToExplode() const override;
  // Returns false, with a requirement of 0, when the price is not paid in energy.
  bool TryGetExplosionEnergyRequirement(uint32_t& requirement) const override;
  void Explode() override;

  // A claim is under way.
  bool IsClaiming() const { return _blockClicks; }

private:
  const DestroyableAutoFactoryStateConfig& Settings() const {
    // The cast is unchecked. It holds because DestroyableAutoFactoryStateConfig::CreateState makes
    // this state from its own config.
    return static_cast<DestroyableAutoFactoryStateConfig&>(Config());
  }
  bool CostsEnergy() const;

  Task<> OnEnter() override;
  void OnExit() override;
  void OnClick() override;
  void OnContractCreate(const Ref<Contract>& contract) override;
  void OnContractEmpty(const Ref<Contract>& contract) override;
  void OnAllContractsCompleted() override;
  Task<> OnSpedUp(Ref<Contract> contract) override;
  SpeedUpMemory& LastSpeedUp() const override { return SpeedUpMemory::Of<DestroyableAutoFactoryState>(); }

  void CreateEnergyBubble();
  void OnEnergyBubbleShown(const Ref<IUiElementHandler>& handler);
  void OnBubbleClick();
  void OnMiniBubbleClick(const Ref<ILocationItem>& neighbour);
  Task<> Claim();
  void Collect();
  void ResetResource() const;

  // Set by OnEnter and emptied by OnExit; the tap handlers count on it being there in between.
  Ref<ExpeditionEnergyBubblePresenter> _collectBubblePresenter;
  Ref<ITiledLocationLogic> _locationLogicProvider;
  // Outlasts Claim itself: after a paid claim it stays true until the contract is emptied, Collect
  // finds nothing to give, or the state exits.
  bool _blockClicks = false;
};

}  // namespace Tidewell
