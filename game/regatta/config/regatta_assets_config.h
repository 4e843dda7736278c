/*
 * Holds the regatta's asset references and a few related settings, and hands them out read-only.
 * The fields are private and have no setters; the STORED list names them for the config storage.
 * Most getters return a field as it is, while GetBundleReference has to search the skins. Validate
 * tells which required fields were left unset, but no getter repeats that check.
 */
#pragma once

#include <string>
#include <vector>

#include "game/core/configs/base_config.h"
#include "game/services/content/skins/skin_configs.h"

namespace Tidewell {

// Used only inside Ref here, so a declaration is enough; code that reads their members needs the
// full headers, as the .cpp includes them.
class LocationItemConfig;
class TimeCostsConfig;

// The regatta's popups and bubbles, its boats' skins and colours, and the price of starting a waiting task now.
class RegattaAssetsConfig final : public BaseConfig {
public:
  // The getters return references into this config, so a caller that may outlive it must copy the
  // value.
  const AssetReference& WaitingRegattaResultsPopup() const { return _waitingRegattaResultsPopup; }
  const AssetReference& RegattaShipPopup() const { return _regattaShipPopup; }
  const AssetReference& RegattaNewSeasonPopup() const { return _regattaNewSeasonPopup; }
  const AssetReference& RegattaInfoPopup() const { return _regattaInfoPopup; }
  const AssetReference& RegattaShopPopup() const { return _regattaShopPopup; }
  const AssetReference& ChangeLeaguePopup() const { return _changeLeaguePopup; }
  // From here down to RewardsPopup the references are optional to Validate: an unset one gives no
  // error, so check before opening it.
  const AssetReference& ChestConfirmationPopup() const { return _chestConfirmationPopup; }
  const AssetReference& TimeConfirmationPopup() const { return _timeConfirmationPopup; }
  const AssetReference& TaskRemoveConfirmationPopup() const { return _taskRemoveConfirmationPopup; }
  const AssetReference& RewardBubble() const { return _rewardBubble; }
  const AssetReference& RewardsPopup() const { return _rewardsPopup; }
  const AssetReference& RegattaTabsPopup() const { return _regattaTabsPopup; }
  const AssetReference& RegattaChestPopup() const { return _regattaChestPopup; }
  const AssetReference& RegattaEndPopup() const { return _regattaEndPopup; }
  const AssetReference& RegattaStatisticsPopup() const { return _regattaStatisticsPopup; }
  const AssetReference& RegattaWorldTopPopup() const { return _regattaWorldTopPopup; }
  // Can be empty at run time; Validate reports that but does not stop the getter from returning
  // it.
  const Ref<TimeCostsConfig>& SpeedupTimeCostsConfig() const { return _timeCostsConfig; }
  const std::vector<Ref<LocationItemConfig>>& ParticipateTasks() const { return _participateTasks; }
  const std::vector<std::string>& ShipColorNames() const { return _shipColorNames; }

  // The skin of a season, by the season's uid; unset when there is none.
  AssetReference GetBundleReference(const std::string& skinName) const;

  // One message for each missing field, starting with the field's name; an empty list means the
  // checks passed.
  std::vector<std::string> Validate() const;

private:
  AssetReference _waitingRegattaResultsPopup;
  AssetReference _regattaShipPopup;
  AssetReference _regattaNewSeasonPopup;
  AssetReference _regattaInfoPopup;
  AssetReference _regattaShopPopup;
  AssetReference _changeLeaguePopup;
  AssetReference _chestConfirmationPopup;
  AssetReference _timeConfirmationPopup;
  AssetReference _taskRemoveConfirmationPopup;
  AssetReference _rewardBubble;
  AssetReference _rewardsPopup;
  AssetReference _regattaTabsPopup;
  AssetReference _regattaChestPopup;
  AssetReference _regattaEndPopup;
  AssetReference _regattaStatisticsPopup;
  AssetReference _regattaWorldTopPopup;
  std::vector<Ref<SkinAssetsConfig>> _skins;  // One per season, named by the season's uid.
  Ref<TimeCostsConfig> _timeCostsConfig;
  // Validate looks at neither this list nor the colour names, so code that indexes them must allow
  // for empty ones.
  std::vector<Ref<LocationItemConfig>> _participateTasks;
  std::vector<std::string> _shipColorNames;

  // Names every field above; a new field needs its entry here too if it is to be stored.
  STORED(RegattaAssetsConfig, BaseConfig, _waitingRegattaResultsPopup, _regattaShipPopup, _regattaNewSeasonPopup,
         _regattaInfoPopup, _regattaShopPopup, _changeLeaguePopup, _chestConfirmationPopup, _timeConfirmationPopup,
         _taskRemoveConfirmationPopup, _rewardBubble, _rewardsPopup, _regattaTabsPopup, _regattaChestPopup,
         _regattaEndPopup, _regattaStatisticsPopup, _regattaWorldTopPopup, _skins, _timeCostsConfig, _participateTasks,
         _shipColorNames);
};

}  // namespace Tidewell
