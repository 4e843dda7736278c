#pragma once

#include "base/events/bind.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IItemAttachment;

// What an action costs. The popup marks what is lacking and names its price in diamonds; its button is the opener's,
// who also hides it.
class SpendConsumablePopupModel final : public BaseUiElementModel {
public:
  enum class ButtonBehaviour {
    AlwaysShowDefaultInteract,  // It reacts when all is there or can be bought.
    AlwaysShowAndInteract,
    OnlyWithDiamonds,  // It shows only when something must and can be bought.
    OnlyWhenAvailableOrWithDiamonds,
    ShowWithoutNotByuables,  // It reacts unless something is lacking that cannot be bought.
  };

  // Of what is lacking.
  int GetDiamondPrice() const;

  std::vector<ConsumableInfo> Consumables;
  std::string HeaderLocalizationKey;
  std::string BodyLocalizationKey;  // Empty for a text that fits the shortage.
  std::string ButtonLocalizationKey;
  bool IsEmptyBody = false;
  bool ShowCurrentAmount = false;
  bool DisableBuyMissings = false;
  ButtonBehaviour Behaviour = ButtonBehaviour::AlwaysShowDefaultInteract;
  Action ButtonClick;
  std::function<void(const Ref<ItemConsumableConfig>&)> LensClick;
  // The cell that the lens's search counts "nearest" from, so that the name under a lacking good is the item that
  // `LensClick` leads to.
  Vector2Int LensFrom{-1, -1};
  // What the spend brings, shown beside its price by a template that has room for it.
  std::vector<Ref<IItemAttachment>> Rewards;
};

}  // namespace Tidewell
