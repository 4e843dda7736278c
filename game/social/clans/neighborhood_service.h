/*
 * Declares the service through which the game reads the player's clan and acts on it. Readers take
 * the held record and follow two events, one for a change of clan and one for new data of the same
 * clan. The operations are tasks that wait for the clan server, so the record can be replaced
 * between a call and its end.
 */
#pragma once

#include "base/stored/stored.h"
#include "game/core/services/base_service.h"
#include "game/social/clans/i_neighborhood_service.h"

namespace Tidewell {

class IProfileService;
class IStateModel;
class ITimeService;
class NeighborhoodConfig;
class TimerRequestSender;

// Knows the player's clan: keeps its record and the stored clan id in step with the clan server, and runs every
// clan operation of the game over the clan server's requests.
class NeighborhoodService final : public BaseService, public INeighborhoodService {
public:
  bool IsPlayerInNeighborhood() const override { return _playerIsInNeighborhood; }
  // Raised when the player gets, loses or swaps a clan, with an empty record when there is none.
  Event<Ref<NeighborhoodModel>>& NeighborhoodChangedEvent() override { return _neighborhoodChanged; }
  // Raised when the same clan has new data, such as an edit, a kick or a new role.
  Event<Ref<NeighborhoodModel>>& NeighborhoodUpdatedEvent() override { return _neighborhoodUpdated; }
  // Null until the first sync sets a record, and again after release; a clanless player has a
  // record that is not valid.
  Ref<NeighborhoodModel> GetNeighborhoodModel() const override { return _model; }

  Task<bool> RequestStateNeighborhood(int64_t neighborhoodId) override;
  // Silent requests are for those the player did not start. Failures are thrown in both forms.
  Task<bool> RequestStateNeighborhood(int64_t neighborhoodId, bool silentErrors) override;
  Task<Ref<NeighborhoodModel>> GetNeighborhood(int64_t neighborhoodId) override;
  Task<> CreateNeighborhood(ClanCreationData clanData) override;
  Task<> UpdateNeighborhood(ClanCreationData clanData) override;
  Task<std::vector<Ref<NeighborhoodModel>>> SearchNeighborhood(std::string searchText,
                                                               std::vector<std::string> excludeIds) override;
  Task<NeighborhoodJoinStatus> JoinNeighborhood(int64_t neighborhoodId) override;
  Task<NeighborhoodJoinStatus> JoinNeighborhoodIfAccepted(int64_t neighborhoodId, std::string playerId,
                                                          std::string accepterId) override;
  Task<> QuitNeighborhood() override;
  Task<> KickNeighbor(std::string playerId) override;
  Task<> SetRole(std::string playerId, ClanRole role) override;
  Task<> UpdateUserNeighborhoodWithRegattaReward(DateTime regattaStart, int32_t nextLeague) override;
  void UpdateRealSpentSum() override;
  // The time still to wait, or none. Asking may also clear an expired run of quits from the state.
  std::optional<TimeSpan> HasJoinPenalty() override;
  TimeSpan PenaltyOfQuitting() override;
  Task<> RemoveClan() override;
  void SwitchSmartSearch() override { _smartSearch = !_smartSearch; }
  void CheckNeighborKicked(const Ref<IPlayer>& player) override;
  std::string GetPlayerIdInNeighborhood() const override;

  bool SmartSearch() const { return _smartSearch; }

private:
  Task<> OnRun() override;
  void OnRelease() override;

  Task<> UpdateStateEntry();
  void SetEmptyModel();
  void SetModel(Ref<NeighborhoodModel> model, Ref<std::vector<std::string>> players);
  Ref<IStateModel> State() const;
  int64_t CurrentClanId() const;
  std::string PlayerIdInNeighborhood(const PlayerId& player) const;
  Task<uint32_t> PlayerLevel() const;
  bool CheckClearQuitValues();
  void UpdateQuitValues();
  Task<> RefreshAfterKick(int64_t neighborhoodId);

  // Milliseconds.
  int32_t _syncTimeout = 15000;
  AssetReference _neighborhoodConfigReference;

  Ref<NeighborhoodConfig> _neighborhoodConfig;
  Ref<IProfileService> _profileService;
  Ref<ITimeService> _timeService;
  Ref<NeighborhoodModel> _model;
  // Member ids of _model, replaced along with it. Null until a clan is first set, so check before
  // use.
  Ref<std::vector<std::string>> _players;
  Ref<TimerRequestSender> _timerRequestSender;
  Event<Ref<NeighborhoodModel>> _neighborhoodChanged;
  Event<Ref<NeighborhoodModel>> _neighborhoodUpdated;
  // Sent with searches that have no text; a search by name ignores it.
  bool _smartSearch = false;
  bool _playerIsInNeighborhood = false;

  STORED(NeighborhoodService, BaseService, _syncTimeout, _neighborhoodConfigReference);
};

}  // namespace Tidewell
