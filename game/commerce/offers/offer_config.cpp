/*
 * Picks the config for an offer, decides whether its icon may show, and checks the stored configs
 * for missing fields. Each check returns its problems as texts, and an empty list means none were
 * found.
 */
#include "game/commerce/offers/offer_config.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/render/sprite.h"
#include "game/commerce/offers/i_offer.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/reflexes/i_reflex.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

Task<bool> OfferConfig::ShowIconByConditions() {
  // The copied list stays fixed while a check is awaited. Unset conditions are skipped, the first
  // failure ends the checks, and an empty list passes.
  const auto conditions = _showIconConditions;
  for (const auto& condition : conditions)
    if (condition && !(co_await condition->Check(true, false)).Result) co_return false;
  co_return true;
}

Task<std::pair<bool, Ref<IOfferConfig>>> OfferContainerConfig::TryGetConfig(Ref<IOffer> offer) {
  const AssetReference* reference = nullptr;
  for (const auto& info : _infos)
    if (info.SkinUri() == offer->SkinUri()) {
      reference = &info.ConfigReference();
      break;
    }
  // Uid entries are searched only when no skin entry matched; in either list the first match wins.
  if (!reference)
    for (const auto& info : _idInfos)
      if (info.Uid() == offer->Uid()) {
        reference = &info.ConfigReference();
        break;
      }
  if (!reference) co_return std::pair{false, Ref<IOfferConfig>()};
  // The copy lives in the coroutine's frame, so the load does not depend on the entry.
  const AssetReference copy = *reference;
  co_return std::pair{true, co_await Load<IOfferConfig>(copy)};
}

std::vector<std::string> OfferConfig::Validate() const {
  std::vector<std::string> problems;
  if (!_screenItem.IsSet()) problems.push_back("_screenItem: an offer needs its icon");
  return problems;
}

// Indices count from zero: a blank skin in the second entry is reported as "_infos[1]._skinUri".
std::vector<std::string> OfferContainerConfig::Validate() const {
  std::vector<std::string> problems;
  for (size_t i = 0; i < _infos.size(); ++i)
    if (IsBlank(_infos[i].SkinUri()))
      problems.push_back(Format("_infos[{}]._skinUri: a look needs the skin it is for", i));
  for (size_t i = 0; i < _idInfos.size(); ++i)
    if (IsBlank(_idInfos[i].Uid()))
      problems.push_back(Format("_idInfos[{}]._uid: a look needs the offer it is for", i));
  return problems;
}

REGISTER_CHECKED_STORED(OfferConfig);
REGISTER_CHECKED_STORED(OfferContainerConfig);

}  // namespace Tidewell
