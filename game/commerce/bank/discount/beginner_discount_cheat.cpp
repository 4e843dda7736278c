/*
 * Shows testers the current purchase discounts in a popup. The cheat entry starts the command,
 * which copies the provider's table, loads the config of each consumable, and works out its price
 * with and without the discount. The finished models go to the popup, whose list creates a row for
 * each, and a row only formats the values that it was given.
 */
#include "game/commerce/bank/discount/beginner_discount_cheat.h"

#include "base/math/scalar.h"
#include "base/text/format.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/bank/discount/i_beginner_discount_provider.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/cheats/cheats.h"
#include "game/services/localization/i_localization_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

Task<> BeginnerDiscountCheatCommand::Execute(this BeginnerDiscountCheatCommand) {
  const auto provider = Session::Provider::TryGet<IBeginnerDiscountProvider>();
  // Without a provider no popup opens, whereas an empty table still opens one with an empty list.
  if (!provider) co_return;
  // A copy: the table may change while the configs load.
  const IBeginnerDiscountProvider::Discounts table =
      provider->GetConsumablesByType(BeginnerDiscountType::ConsumablesPurchase);

  std::vector<Ref<BeginnerDiscountConsumableItemModel>> items;
  for (const auto& [uid, discount] : table) {
    const auto config = co_await ConsumableUtility::TryGetConsumableConfigByUid(uid);
    // A uid without a config has no price to show and is left out.
    if (!config) continue;
    const auto item = New<BeginnerDiscountConsumableItemModel>();
    // Taken before the push, so skipped uids leave no gap: if the second of three has no config,
    // the others get 0 and 1.
    item->Index = static_cast<int>(items.size());
    item->Uid = uid;
    // The price of one unit with discount 0, the value for no discount; the next line differs only
    // in the factor.
    item->RealDiamondsPrice = config->GetDiamondPrice(1, 0);
    item->DiscountDiamondsPrice = config->GetDiamondPrice(1, discount);
    item->Discount = discount;
    items.push_back(item);
  }
  const auto popup = New<BeginnerDiscountPopupModel>();
  popup->ConsumableItemModels = std::move(items);
  // Not awaited: the command ends without waiting for the popup.
  ShowElementCommand(popup, true).Execute().Forget();
}

class BeginnerDiscountPopup final : public BaseUiElement<BeginnerDiscountPopupModel> {
  void OnShow() override { _consumables->SetData(_consumableItemTemplate, Model()->ConsumableItemModels); }

  Ref<ListTarget> _consumables;
  Ref<SceneObject> _consumableItemTemplate;

  STORED(BeginnerDiscountPopup, BaseUiElement, _consumables, _consumableItemTemplate);
};

// "1. Wheat - 50%" over "wheat - 1 => 1".
class BeginnerDiscountConsumableItem final : public BaseUiElement<BeginnerDiscountConsumableItemModel> {
  void OnShow() override {
    const auto texts = Session::Service::TryGet<ILocalizationService>();
    // Without the localization service the row keeps the texts it had.
    if (!texts) return;
    const auto& item = *Model();
    // Rounded rather than cut off: a factor of 0.506 shows as 51%, not 50%.
    const int percent = RoundToInt(static_cast<float>(item.Discount * 100.f));
    _uid->SetText(
        Format("{0}. {1} - {2}%", item.Index + 1, texts->GetLocalized("consumable." + item.Uid + ".name"), percent));
    // Shows the raw uid beside the prices, while the line above has the localized name. Prices are
    // whole numbers, so a cheap consumable can show the same one twice.
    _discount->SetText(Format("{} - {} => {}", item.Uid, item.RealDiamondsPrice, item.DiscountDiamondsPrice));
  }

  Ref<TextTarget> _uid;
  Ref<TextTarget> _discount;

  STORED(BeginnerDiscountConsumableItem, BaseUiElement, _uid, _discount);
};

// The entry of the testers' popup that opens the list.
class BeginnerDiscountCheat final : public BaseCheat {
  // Starts the command and returns at once. The temporary may go, since Execute takes its object
  // by value.
  void Use() override { BeginnerDiscountCheatCommand().Execute().Forget(); }

  STORED(BeginnerDiscountCheat, BaseCheat);
};

REGISTER_STORED(BeginnerDiscountPopup);
REGISTER_STORED(BeginnerDiscountConsumableItem);
REGISTER_STORED(BeginnerDiscountCheat);

}  // namespace Tidewell
