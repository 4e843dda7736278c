/*
 * Describes a season that is played as an event location: the interface the rest of the battle
 * pass reads, the stored config behind it, and the season's look. The config keeps references to
 * the season's parts and mostly hands them out; the uids are taken from the season config, and
 * CreateBattlePass builds a fresh model over it. Getters that return references point into the
 * config, so they are good only as long as it lives.
 */
#pragma once

#include <string>

#include "base/stored/stored.h"
#include "game/events/locations/i_event_location_config.h"

namespace Tidewell {

class BattlePassRewardsGeneratorConfig;
class IBattlePass;
class IBattlePassConfig;
class Sprite;

// How a season looks on the screens, popups and bank that show it.
class BattlePassSeasonViewOverrider final : public virtual Object {
public:
  const Ref<Sprite>& StartPopupForeground() const { return _startPopupForeground; }
  const Ref<Sprite>& Icon() const { return _icon; }
  const Ref<Sprite>& TokenIcon() const { return _tokenIcon; }
  const Ref<Sprite>& TokenBigIcon() const { return _tokenBigIcon; }
  // Popups and the bank offer are kept as asset references, while the sprites above are held
  // directly.
  const AssetReference& BankItemOffer() const { return _bankItemOfferReference; }
  const AssetReference& PremiumPopupReference() const { return _premiumPopupReference; }
  const AssetReference& TaskPopup() const { return _taskPopupReference; }
  const AssetReference& StartEventPopup() const { return _startEventPopup; }
  // Gives the names of the fields at fault; an empty list means no problem was found.
  std::vector<std::string> Validate() const;

private:
  Ref<Sprite> _startPopupForeground;
  Ref<Sprite> _icon;
  Ref<Sprite> _tokenIcon;
  Ref<Sprite> _tokenBigIcon;
  // This reference and the next are the ones Validate insists on.
  AssetReference _bankItemOfferReference;
  AssetReference _premiumPopupReference;
  AssetReference _taskPopupReference;
  AssetReference _startEventPopup;

  STORED(BattlePassSeasonViewOverrider, Object, _startPopupForeground, _icon, _tokenIcon, _tokenBigIcon,
         _bankItemOfferReference, _premiumPopupReference, _taskPopupReference, _startEventPopup);
};

// A season run as an event location: its season config, the reflex that begins it, its drawn rewards and its look.
class IBattlePassLocationConfig : public virtual IEventLocationConfig {
public:
  // The season's uid.
  virtual const std::string& BattlePassUid() const = 0;
  // The season's map location.
  virtual const std::string& BattlePassLocationUid() const = 0;
  virtual const Ref<IBattlePassConfig>& BattlePassConfig() const = 0;
  virtual const Ref<BattlePassRewardsGeneratorConfig>& RewardsGeneratorConfig() const = 0;
  // May be null: validation accepts a season without its own look, so check before use.
  virtual const Ref<BattlePassSeasonViewOverrider>& SeasonViewOverrider() const = 0;
  // A new season over the config at each call, not yet restored.
  virtual Ref<IBattlePass> CreateBattlePass() const = 0;
  virtual const AssetReference& PremiumBuyClipReference() const = 0;
};

// Joins an ordinary location's stored data with the season interface, so one object serves both as
// the location config and as the season's config.
class BattlePassLocationConfig final : public LocationConfig, public IBattlePassLocationConfig {
public:
  const std::string& BattlePassUid() const override;
  const std::string& BattlePassLocationUid() const override;
  const Ref<IBattlePassConfig>& BattlePassConfig() const override { return _battlePass; }
  const Ref<BattlePassRewardsGeneratorConfig>& RewardsGeneratorConfig() const override {
    return _rewardsGeneratorConfig;
  }
  const Ref<BattlePassSeasonViewOverrider>& SeasonViewOverrider() const override { return _seasonViewOverrider; }
  Ref<IBattlePass> CreateBattlePass() const override;
  const AssetReference& PremiumBuyClipReference() const override { return _premiumBuyClipReference; }

  // The event location interface asks for a quest book; these three answer with empty values.
  const std::string& QuestBookUid() const override;
  const Ref<Sprite>& QuestBookIcon() const override;
  const AssetReference& QuestBookPopupReference() const override;
  const Ref<IReflex>& OnStartLocationReflex() const override { return _onStartLocationReflex; }

  // Runs LocationConfig's checks first, then those of the season and, if there is one, of the
  // look.
  std::vector<std::string> Validate() const;

private:
  // Required: both uids and CreateBattlePass read through it without a null check.
  Ref<IBattlePassConfig> _battlePass;
  Ref<IReflex> _onStartLocationReflex;
  // Optional, and checked only when set.
  Ref<BattlePassSeasonViewOverrider> _seasonViewOverrider;
  // Not looked at by Validate, so a missing one goes unreported.
  Ref<BattlePassRewardsGeneratorConfig> _rewardsGeneratorConfig;
  AssetReference _premiumBuyClipReference;  // An audio clip.

  // Lists only this class's own fields; those of the plain location belong to LocationConfig,
  // named as the base.
  STORED(BattlePassLocationConfig, LocationConfig, _battlePass, _onStartLocationReflex, _seasonViewOverrider,
         _rewardsGeneratorConfig, _premiumBuyClipReference);
};

}  // namespace Tidewell
