#include "game/economy/storage/popups/storage_item.h"

#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/storage/popups/storage_tooltip.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {

REGISTER_STORED(StorageItem);

void StorageItem::OnShow() {
  _countText->SetText(std::to_string(Model()->Consumable.Count));
  ShowConsumable().Forget();
}

void StorageItem::OnHide() {
  _loading.CancelAndRenew();
  if (const auto tooltip = std::exchange(_tooltipPresenter, nullptr)) tooltip->Dispose();
}

Task<> StorageItem::ShowConsumable() {
  const auto load = LoadConsumableConfigCommand<ItemConsumableConfig>(Model()->Consumable.Uid).Execute();
  const auto config = co_await load.WithToken(_loading.Token());
  _iconImage->SetOverrideSprite(config->Icon());

  const auto tooltip = New<StorageTooltipModel>();
  tooltip->TargetRectTransform = GetRect();
  tooltip->Title = config->GetNameDescriptionKey();
  tooltip->Description = config->GetEarnDescriptionKey();
  tooltip->Uid = config->Uid();
  tooltip->ObserverComponents = Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
  _tooltipPresenter = New<LayoutTooltipPresenter>(tooltip);
}

}  // namespace Tidewell
