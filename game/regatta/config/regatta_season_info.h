#pragma once

#include <cstdint>
#include <vector>

#include "base/events/event.h"
#include "base/time/date_time.h"

namespace Tidewell {

class RegattaCheckpoint;
class RegattaCheckpointsConfig;
class RegattaConfig;
class RegattaLeagueConfig;
class RegattaSeasonConfig;
class Timer;

// One regatta of the calendar: its dates, its season, its timers and, once the race is known, this player's buoys.
class RegattaSeasonInfo final : public virtual Object {
public:
  RegattaSeasonInfo(DateTime startDate, DateTime endDate, Ref<RegattaConfig> config,
                    Ref<Tidewell::RegattaSeasonConfig> seasonConfig, int seasonRegattaIndex, DateTime lastSeasonEnd,
                    DateTime startSeasonDate);
  ~RegattaSeasonInfo() override;

  DateTime StartDate() const { return _startDate; }
  DateTime EndDate() const { return _endDate; }
  DateTime LastSeasonEnd() const { return _lastSeasonEnd; }
  const Ref<Tidewell::RegattaSeasonConfig>& RegattaSeasonConfig() const { return _seasonConfig; }
  int SeasonRegattaIndex() const { return _seasonRegattaIndex; }
  DateTime EndSeasonDate() const { return _endSeasonDate; }
  void SetEndSeasonDate(DateTime date) { _endSeasonDate = date; }
  DateTime StartSeasonDate() const { return _startSeasonDate; }
  // Empty until the first reply of this regatta has been handled.
  const std::vector<Ref<RegattaCheckpoint>>& CheckPoints() const { return _checkPoints; }

  // Present only while the start or the end lay ahead at construction; a finished one stays, with 0 left.
  const Ref<Timer>& StartTimer() const { return _startTimer; }
  const Ref<Timer>& EndTimer() const { return _endTimer; }

  bool IsExpired() const;
  bool IsWaitingForResults() const;
  bool IsLastOfSeason() const;

  // Builds this player's buoys once, for a boat of so many players.
  void TryCalculateCheckpoints(const RegattaCheckpointsConfig& checkpointsConfig, const RegattaLeagueConfig& league,
                               int32_t regattaId, int players);
  // Draws the cards of these buoys again, in this order.
  void ShuffleCheckpoints(const std::vector<int32_t>& indexes);
  void Dispose();

  // The seed of the buoys' generator: the first digit run of the player's id plus the regatta's id, wrapping.
  static int32_t CheckpointSeed(const std::string& playerId, int32_t regattaId);

private:
  // The timers start once the entry is held, so that the end's handler can name it.
  void OnConstructed() override;
  void OnEndTimer(Ref<Timer> timer);

  DateTime _startDate;
  DateTime _endDate;
  DateTime _lastSeasonEnd;
  Ref<Tidewell::RegattaSeasonConfig> _seasonConfig;
  int _seasonRegattaIndex = 0;
  Weak<RegattaConfig> _regattaConfig;
  DateTime _endSeasonDate;
  DateTime _startSeasonDate;
  std::vector<Ref<RegattaCheckpoint>> _checkPoints;
  Ref<Timer> _startTimer;
  Ref<Timer> _endTimer;
  Subscription _endTimerSubscription;
};

}  // namespace Tidewell
