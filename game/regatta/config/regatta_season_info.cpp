/*
 * Runs one slot of the regatta calendar: it knows whether the race is over or awaits results,
 * announces its end and lays out its buoys. OnConstructed sets the timers and Dispose releases
 * them. The buoys are made once, by the first successful TryCalculateCheckpoints, from a seed that
 * depends on the player and the regatta, and the profile's shuffles are then replayed on them. The
 * config owns these entries, so they hold it weakly and must lock it before use.
 */
#include "game/regatta/config/regatta_season_info.h"

#include <charconv>

#include "base/diagnostics/errors.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/network/environment/environment_utility.h"
#include "game/profile/models/update_model_command.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/logic/regatta_checkpoint.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/regatta_messages.h"

namespace Tidewell {

RegattaSeasonInfo::RegattaSeasonInfo(DateTime startDate, DateTime endDate, Ref<RegattaConfig> config,
                                     Ref<Tidewell::RegattaSeasonConfig> seasonConfig, int seasonRegattaIndex,
                                     DateTime lastSeasonEnd, DateTime startSeasonDate)
    : _startDate(startDate),
      _endDate(endDate),
      _lastSeasonEnd(lastSeasonEnd),
      _seasonConfig(std::move(seasonConfig)),
      _seasonRegattaIndex(seasonRegattaIndex),
      _regattaConfig(config),
      _endSeasonDate(endDate),
      _startSeasonDate(startSeasonDate) {}

void RegattaSeasonInfo::OnConstructed() {
  const DateTime now = ITimeService::Now();
  // Dates already past get no timer, so either timer may be null later on.
  if (_startDate > now) _startTimer = Timer::Create(_startDate);
  if (_endDate > now) {
    // It ends as the race first counts as over (IsExpired: strictly after its end, which the clock's whole seconds
    // read a second later), so that what listens to it finds the race over. A timer ends 1 ms short.
    _endTimer = Timer::Create(ITimeService::Until(_endDate + 1s) + 1ms, Repeat::No, AutoStart::No);
    _endTimerSubscription = _endTimer->CompletedEvent.Subscribe(this, &RegattaSeasonInfo::OnEndTimer);
    // Started by hand only after subscribing, so that the end cannot pass unheard.
    _endTimer->Start();
  }
}

RegattaSeasonInfo::~RegattaSeasonInfo() = default;

bool RegattaSeasonInfo::IsExpired() const { return ITimeService::Now() > _endDate; }

bool RegattaSeasonInfo::IsWaitingForResults() const {
  const Ref<RegattaConfig> config = _regattaConfig.Lock();
  // With the config gone the delay is zero, and the regatta never counts as waiting. With a delay
  // of 60 s and an end at 12:00:00, it waits from just after 12:00:00 until before 12:01:00.
  const TimeSpan delay = config ? config->RegattaFinishDelaySeconds() : TimeSpan::zero();
  return IsExpired() && ITimeService::Now() < _endDate + delay;
}

bool RegattaSeasonInfo::IsLastOfSeason() const {
  return _seasonConfig && _seasonRegattaIndex == _seasonConfig->RegattasNumber() - 1;
}

void RegattaSeasonInfo::OnEndTimer(Ref<Timer>) {
  _endTimerSubscription = {};
  Message::Regatta::Update::Publish();
}

// Takes the first run of digits in the id and adds the regatta's id: "ab12cd34" and 5 give 12 + 5
// = 17. An id without digits counts as 0.
int32_t RegattaSeasonInfo::CheckpointSeed(const std::string& playerId, int32_t regattaId) {
  const auto digit = std::ranges::find_if(playerId, [](char c) { return c >= '0' && c <= '9'; });
  int64_t number = 0;
  if (digit != playerId.end()) {
    const auto end = std::find_if(digit, playerId.end(), [](char c) { return c < '0' || c > '9'; });
    const auto [_, error] = std::from_chars(&*digit, &*digit + (end - digit), number);
    if (error != std::errc()) number = 0;  // Beyond the 64-bit range.
  }
  // Added as unsigned numbers so that an overflow wraps around, which is undefined for signed
  // ones. Only the low 32 bits of the player's number count.
  const uint32_t sum = static_cast<uint32_t>(number) + static_cast<uint32_t>(regattaId);
  return static_cast<int32_t>(sum);
}

void RegattaSeasonInfo::TryCalculateCheckpoints(const RegattaCheckpointsConfig& checkpointsConfig,
                                                const RegattaLeagueConfig& league, int32_t regattaId, int players) {
  // Later calls change nothing, even with another league or number of players; the scores stay
  // those of the first call.
  if (!_checkPoints.empty()) return;
  const auto configs = checkpointsConfig.GetRegattaCheckpointConfigs(_seasonConfig->Uid());
  if (!configs) throw NotFoundError("No buoys for the season " + _seasonConfig->Uid());
  if (configs->size() < static_cast<size_t>(league.Checkpoints()))
    throw NotFoundError("Fewer buoys than the league " + std::to_string(league.Uid()) + " asks for");

  const int32_t seed = CheckpointSeed(EnvironmentUtility::GetPlayerIdentifier().Id(), regattaId);
  // Going through uint32_t first keeps a negative seed from being sign-extended: -1 becomes
  // 4294967295, not the largest 64-bit value. All buoys share this one generator, so the order in
  // which they use it must stay the same.
  auto random = std::make_shared<Random>(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
  // Filled aside and moved in at the end, so an exception on the way leaves _checkPoints empty and
  // the next call can try again.
  std::vector<Ref<RegattaCheckpoint>> checkpoints;
  for (int i = 0; i < league.Checkpoints(); ++i)
    checkpoints.push_back(New<RegattaCheckpoint>((*configs)[i], random, (*configs)[i]->CalculateScore(players)));
  _checkPoints = std::move(checkpoints);

  // Has to follow the move above, as ShuffleCheckpoints works on _checkPoints. The stored shuffles
  // are replayed in their saved order to bring the buoys back to the state the player left.
  if (const auto model = ProfileServiceUtility::GetModel<ICurrentRegattaModel>())
    for (const std::vector<int32_t>& shuffle : model->FlashShuffles()) ShuffleCheckpoints(shuffle);
}

void RegattaSeasonInfo::ShuffleCheckpoints(const std::vector<int32_t>& indexes) {
  // Indexes outside the course are ignored, and an index listed twice updates its buoy twice.
  for (int32_t index : indexes)
    if (index >= 0 && static_cast<size_t>(index) < _checkPoints.size()) _checkPoints[index]->UpdateReward();
}

void RegattaSeasonInfo::Dispose() {
  // Unsubscribes first, so releasing the timer cannot lead back into OnEndTimer.
  _endTimerSubscription = {};
  if (_startTimer) _startTimer->Release();
  if (_endTimer) _endTimer->Release();
}

}  // namespace Tidewell
