#pragma once

#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "base/stored/asset_reference.h"
#include "game/events/decoration/decoration_configs.h"
#include "game/events/decoration/decoration_location_logic.h"
#include "game/location/lifecycle/location_logic_provider.h"

namespace Tidewell {

// The loaded beach bar's rules: the stage of decorations that may be restored now, and the reward boxes of the
// phases, each paid when a dialog closes after its phase has become current.
class DecorationLocationLogicProvider final : public BaseLocationLogicProvider, public IDecorationLocationLogic {
public:
  Event<>& ProgressUpdated() override { return _progressUpdated; }
  const std::vector<Ref<BaseLocationItemConfig>>* CurrentProgressStage() const override {
    return _currentProgressStage;
  }
  void UpdateProgress() override;
  bool IsStageReached(const std::string& uid) const override;
  const DecorationEventPhase* GetCurrentRewardPhase() const override;
  std::vector<DecorationPhaseStatus> Phases() const override;

  // For tests: the configs it runs on, without loading them.
  void SetConfigs(Ref<DecorationProgressConfig> progress, Ref<DecorationEventPhasesConfig> phases,
                  std::string initialStateId);
  // The phase check that a closed dialog runs.
  void CheckPhase();

private:
  Task<> OnRun() override;
  void OnRelease() override;
  Task<> GiveReward();

  AssetReference _phasesConfigReference;
  std::string _initialStateId;
  AssetReference _progressConfigReference;

  Ref<DecorationProgressConfig> _progressConfig;
  Ref<DecorationEventPhasesConfig> _phasesConfig;
  const std::vector<Ref<BaseLocationItemConfig>>* _currentProgressStage = nullptr;
  Subscriptions _subscribe;
  const DecorationEventPhase* _currentPhase = nullptr;
  Event<> _progressUpdated;

  STORED(DecorationLocationLogicProvider, BaseLocationLogicProvider, _phasesConfigReference, _initialStateId,
         _progressConfigReference);
};

}  // namespace Tidewell
