/*
 * Builds the model of a speech bubble for a view. Its texts are set as functions that return
 * localization keys, and a click on its button goes to ShowNeededItemInShop of the given config.
 */
#include "game/economy/insects/needed_item_bubble.h"

#include "game/core/global/localization_constants.h"
#include "game/economy/insects/shop_pointer_info_provider.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/ui/bubbles/speech_bubbles.h"

namespace Tidewell {

Ref<RequeredContractBubbleModel> NewNeededItemBubbleModel(const Ref<IView>& view, const std::string& neededUid,
                                                          const Ref<IShopPointerInfoProvider>& config) {
  namespace Masks = Global::Localization::Masks;
  const auto model = NewBubbleModel<RequeredContractBubbleModel>(view, PivotType::Bottom);
  model->GetTitleLocalizationKey = [] { return Global::Localization::Keys::CONTRACT_REQUIRE; };
  // The uid is captured by copy, since the caller's string may be gone when the bubble asks for
  // its text.
  model->Description = [neededUid] { return Masks::GetKey(Masks::TOWN_ITEM_NAME, neededUid); };
  model->ClickAboutButton = Bind(config, &IShopPointerInfoProvider::ShowNeededItemInShop);
  return model;
}

}  // namespace Tidewell
