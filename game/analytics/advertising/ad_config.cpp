/*
 * Picks ad settings from stored configs: a campaign's ad units by fragments of its name, and a
 * cohort by the sum of purchases. AdConfig loads the campaigns config only when asked and leaves
 * the choice to it. That config walks its campaigns in stored order, so where two match the
 * earlier one wins.
 */
#include "game/analytics/advertising/ad_config.h"

#include <algorithm>
#include <iterator>

#include "base/text/text.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

namespace {

bool ContainsIgnoringCase(const std::string& text, const std::string& fragment) {
  // An empty fragment is found at the start, which in an empty text is also the end; the last test
  // makes it match there too.
  return std::ranges::search(
             text, fragment,
             [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
             }).begin() != text.end() ||
         fragment.empty();
}

}  // namespace

bool AdUnitCampaign::IsMatch(const std::string& campaignName) const {
  return std::ranges::any_of(_campaignContains,
                             [&](const std::string& fragment) { return ContainsIgnoringCase(campaignName, fragment); });
}

Ref<AdUnitCampaign> AdUnitsCampaignsConfig::GetAdUnitsForCampaign(const std::string& campaignName) const {
  if (campaignName.empty()) return nullptr;
  for (const auto& campaign : _campaigns)
    if (campaign && campaign->IsMatch(campaignName)) return campaign;
  return nullptr;
}

// Tested from the top down: with thresholds of 10, 50 and 100, a sum of 60 is a Whale, 5 a Fish
// and 0 Zero. The sum is widened so that it compares as a signed number with the signed
// thresholds.
AdCohorts AdConfig::GetCohort(uint32_t purchaseSum) const {
  const auto sum = int64_t{purchaseSum};
  if (sum >= _extraWhale) return AdCohorts::ExtraWhale;
  if (sum >= _whale) return AdCohorts::Whale;
  if (sum < _dolphin) return sum != 0 ? AdCohorts::Fish : AdCohorts::Zero;
  return AdCohorts::Dolphin;
}

Task<Ref<AdUnitCampaign>> AdConfig::GetAdUnitCampaign(std::string campaignName) const {
  if (!AssetReferenceIsValid(_alternativeCampaigns)) co_return nullptr;
  const auto asset = co_await Load<Object>(_alternativeCampaigns, "global");
  const auto campaigns = As<IAdUnitsCampaignsConfig>(asset);
  if (!campaigns) throw std::runtime_error("The ad campaigns config is of another type");
  co_return campaigns->GetAdUnitsForCampaign(campaignName);
}

REGISTER_STORED(AdUnitCampaign);
REGISTER_STORED(AdUnitsCampaignsConfig);
std::vector<AssetUid> AdConfig::GetAssets() const {
  std::vector<AssetUid> assets = ValidAssets({_confirmPopupReference, _alternativeCampaigns});
  std::ranges::move(ValidAssets(_promotionals), std::back_inserter(assets));
  return assets;
}

REGISTER_STORED(AdConfig);

}  // namespace Tidewell
