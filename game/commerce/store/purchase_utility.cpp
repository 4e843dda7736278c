/*
 * Builds a "kind=uid" text from the runtime type of a purchase source, and gives none for a null
 * source, a dead scene object or a kind it does not know.
 */
#include "game/commerce/store/purchase_utility.h"

#include "engine/scene/scene_object.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/offers/i_offer.h"
#include "game/core/log/log.h"

namespace Tidewell {

std::optional<std::string> PurchaseUtility::GetPurchaseReason(const Ref<IPurchaseSource>& source) {
  if (!source) return std::nullopt;
  if (const auto sceneObject = As<SceneObject>(source); sceneObject && !Alive(sceneObject)) return std::nullopt;

  // The first match wins, so a source that is both a bundle and an item counts as "bank_bundle". A
  // plain item with the uid "x" ends as "bank_item=x".
  const char* kind = Is<IBankBundle>(source)   ? "bank_bundle"
                     : Is<IBankItem>(source)   ? "bank_item"
                     : Is<IBattlePass>(source) ? "battle_pass"
                     : Is<IOffer>(source)      ? "offer"
                                               : nullptr;
  if (!kind) {
    Log::Error("PurchaseUtility.GetPurchaseReason - Can't find value for purchase source " + source->TypeName() +
               " - " + source->SourceUid());
    return std::nullopt;
  }
  return std::string(kind) + "=" + source->SourceUid();
}

}  // namespace Tidewell
