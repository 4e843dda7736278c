/*
 * Answers when a rating may be asked for. RateUsConfig holds the content's limits, against which
 * the provider checks levels, chests and open popups. IsRateUsForced stands apart from it and goes
 * by local preferences and server variables.
 */
#include "game/rate_us/rate_us_config.h"

#include <algorithm>

#include "base/text/text.h"
#include "engine/storage/preferences.h"
#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/core/version/version_utility.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/network_service.h"

namespace Tidewell {

class RateUsConfig final : public BaseConfig, public IRateUsConfig {
  TimeSpan CooldownDuration() const override { return FromSeconds(_cooldownDuration); }

  bool IsTriggerLevel(int level) const override {
    // With a minimum of 12 and a step of 5, level 10 is too low and 15 and 20 trigger. A step of 0
    // turns level triggers off, and is tested first because the remainder can't be taken by 0.
    return level >= _minTriggerUserLevel && _userLevelStep != 0 && level % _userLevelStep == 0;
  }

  bool IsTriggerChest(const std::string& uid) const override { return Contains(_locationItemsUids, uid); }

  bool IsBlockingGroup(const std::string& uid) const override {
    // A popup with no group never blocks; one with a group does unless it is listed.
    return !IsBlank(uid) && !Contains(_excludedUiGroups, uid);
  }

  float _cooldownDuration = 0;  // In seconds.
  int _minTriggerUserLevel = 0;
  int _userLevelStep = 0;
  std::vector<std::string> _locationItemsUids;
  std::vector<std::string> _excludedUiGroups;

  STORED(RateUsConfig, BaseConfig, _cooldownDuration, _minTriggerUserLevel, _userLevelStep, _locationItemsUids,
         _excludedUiGroups);
};

REGISTER_STORED(RateUsConfig);

bool IsRateUsForced(int level) {
  if (!Preferences::HasKey("RATE_US_FORCE") &&
      !Session::Service::Get<INetworkService>()->TryGetVariable("needForceRateUs"))
    return false;

  const int serversLevel = ParseInt32(EnvironmentUtility::GetVariable("rateUsForceMinLevel", "")).value_or(0);
  // The limit itself is refused: with 20, level 20 fails and 21 passes. A local preference wins
  // over the server's value.
  if (level <= Preferences::GetInt("RATE_US_MIN_LEVEL", serversLevel)) return false;

  const std::string serversVersion = EnvironmentUtility::GetVariable("rateUsForceMinVersion", "");
  const auto minVersion =
      VersionUtility::ParseFromString(Preferences::GetString("RATE_US_MIN_VERSION", serversVersion));
  // A minimum version that can't be parsed refuses the forced question.
  return minVersion.IsValid() && VersionUtility::GetSemanticVersion() >= minVersion;
}

}  // namespace Tidewell
