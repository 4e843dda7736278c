#pragma once

#include <map>
#include <utility>
#include <vector>

#include "base/async/cancellation.h"
#include "base/events/subscription.h"
#include "game/battle_pass/map/battle_pass_location_logic.h"
#include "game/battle_pass/map/battle_pass_map.h"
#include "game/battle_pass/screens/battle_pass_screen_type.h"
#include "game/location/lifecycle/location_logic_provider.h"

namespace Tidewell {

class BattlePassCharacter;
class BattlePassCheckpoint;
class BattlePassItem;
class IBattlePassLocationConfig;
class IBattlePassLocationModule;
class ICameraService;

// The logic of the season's map: it lays out the path, its checkpoints and rewards and the character from the running
// season, sets the camera and the ambient sound of the zone reached, and walks the character on when the player comes
// back to the rewards with a higher score.
class BattlePassLocationLogicProvider final : public BaseLocationLogicProvider, public IBattlePassLocationLogic {
public:
  Ref<IBattlePass> BattlePass() const override { return _battlePass; }
  const std::vector<Ref<BattlePassReward>>& AllRewards() const override { return _allRewards; }
  Ref<IPivot> RewardToClaimPivot() const override;

  const Ref<BattlePassMap>& Map() const { return _map; }
  const Ref<BattlePassCharacter>& Character() const { return _character; }
  const std::map<int, Ref<BattlePassCheckpoint>>& Checkpoints() const { return _checkpoints; }
  const std::map<std::pair<int, int>, Ref<BattlePassItem>>& Items() const { return _items; }

  // The last checkpoint, in the order they were made, whose score is at most this; the first when there is none.
  Ref<BattlePassCheckpoint> GetLastCheckpointByScore(int score) const;
  // The portals that a walk from start to end passes, in map order.
  std::vector<BattlePassPortal> GetPortalsBetween(Vector3 startPosition, Vector3 endPosition) const;

protected:
  Task<> OnRun() override;
  void OnRelease() override;

private:
  Task<> InitializeLocation();
  void InitializeAllRewards();
  Task<> CreateLocation();
  void CreateMap();
  void CreateCheckpoints();
  Task<> CreateItems();
  void CreateProgressPath();
  void CreateCharacter();
  void SetupCamera();
  void SetupBackgroundMusic();
  void FocusCameraOnCharacter();
  Task<> FitPathIntoFreeArea();
  void UpdateScoreVisual(int score);
  void Subscribe();
  void Unsubscribe() { _compositeDisposable.Clear(); }
  void OnPremiumToggle(bool enabled);
  void OnChangeScreen(BattlePassScreenType screenType);
  Task<> OnScrollToCharacter();

  Ref<IBattlePassLocation> _battlePassLocation;
  Ref<ICameraService> _cameraService;
  Ref<IBattlePassLocationModule> _battlePassLocationModule;
  Ref<IBattlePass> _battlePass;
  Ref<IBattlePassLocationConfig> _battlePassConfig;
  Ref<BattlePassContainer> _container;
  Ref<BattlePassMap> _map;
  Ref<BattlePassPath> _path;
  Ref<BattlePassCharacter> _character;
  // Both keep the order in which they were made.
  std::map<int, Ref<BattlePassCheckpoint>> _checkpoints;
  std::vector<int> _checkpointOrder;
  std::map<std::pair<int, int>, Ref<BattlePassItem>> _items;
  std::vector<std::pair<int, int>> _itemOrder;
  Subscriptions _compositeDisposable;
  std::optional<CancellationSource> _cancellationTokenSource;
  std::vector<Ref<BattlePassReward>> _allRewards;

  STORED(BattlePassLocationLogicProvider, BaseLocationLogicProvider);
};

}  // namespace Tidewell
