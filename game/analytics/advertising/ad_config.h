#pragma once

#include "base/async/task.h"
#include "base/stored/asset_reference.h"
#include "game/analytics/advertising/ad_placement_type.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// The ad units and promotions of one install campaign, picked by fragments of the campaign's name.
class AdUnitCampaign final : public virtual Object {
public:
  // Any fragment occurs in the name, whatever the case; an empty fragment occurs in every name.
  bool IsMatch(const std::string& campaignName) const;

  const std::string& IOSRewarded() const { return _iosRewarded; }
  const std::string& IOSInterstitial() const { return _iosInterstitial; }
  const std::string& AndroidRewarded() const { return _androidRewarded; }
  const std::string& AndroidInterstitial() const { return _androidInterstitial; }
  const std::vector<AssetReference>& Promotionals() const { return _promotionals; }

private:
  std::vector<std::string> _campaignContains;
  std::string _iosRewarded;
  std::string _iosInterstitial;
  std::string _androidRewarded;
  std::string _androidInterstitial;
  std::vector<AssetReference> _promotionals;

  STORED(AdUnitCampaign, Object, _campaignContains, _iosRewarded, _iosInterstitial, _androidRewarded,
         _androidInterstitial, _promotionals);
};

class IAdUnitsCampaignsConfig : public virtual Object {
public:
  virtual Ref<AdUnitCampaign> GetAdUnitsForCampaign(const std::string& campaignName) const = 0;
};

class AdUnitsCampaignsConfig final : public BaseConfig, public IAdUnitsCampaignsConfig {
public:
  // None for a missing name; else the first campaign that matches.
  Ref<AdUnitCampaign> GetAdUnitsForCampaign(const std::string& campaignName) const override;

private:
  std::vector<Ref<AdUnitCampaign>> _campaigns;

  STORED(AdUnitsCampaignsConfig, BaseConfig, _campaigns);
};

// Whether the game offers ads, the audiences by recent purchases, and the promotions.
class AdConfig final : public BaseConfig, public IAssetsHolder {
public:
  // The question before a video, the campaigns and the promotions, in that order.
  std::vector<AssetUid> GetAssets() const override;
  AdCohorts GetCohort(uint32_t purchaseSum) const;
  // None without a campaigns config. A campaigns config of another type fails the task.
  Task<Ref<AdUnitCampaign>> GetAdUnitCampaign(std::string campaignName) const;

  int Days() const { return _days; }
  bool IsEnabled() const { return _enabled; }
  const std::vector<AssetReference>& Promotionals() const { return _promotionals; }
  const AssetReference& ConfirmPopupReference() const { return _confirmPopupReference; }

private:
  bool _enabled = false;
  AssetReference _confirmPopupReference;
  int _days = 30;
  int _dolphin = 0;
  int _whale = 0;
  int _extraWhale = 0;
  std::vector<AssetReference> _promotionals;
  AssetReference _alternativeCampaigns;

  STORED(AdConfig, BaseConfig, _enabled, _confirmPopupReference, _days, _dolphin, _whale, _extraWhale, _promotionals,
         _alternativeCampaigns);
};

}  // namespace Tidewell
