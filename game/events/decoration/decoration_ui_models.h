#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/events/decoration/decoration_configs.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ILocationItemConfig;
class ItemConsumableConfig;
class Sprite;

// The bubble over a decoration of the current stage: a tap opens it, and dropping its icon restores the decoration.
class RecoveryDecorationBubbleModel final : public BaseUiElementModel {
public:
  std::string ItemUid;  // The bubble is named after its decoration: "bubble_" and the item's uid.
  Ref<Sprite> ItemIcon;
  std::function<Ref<IPivot>()> OnClickPositionPivot;  // Where a tap moves the bubble.
  // Restores the decoration; the action it is given closes the bubble.
  std::function<void(std::function<void()>)> OnBuilding;
  int Price = 0;  // 0 is free.
};

// Offers the three styles of a decoration, previewing each on the spot.
class SelectDecorationStatePopupModel final : public BaseUiElementModel {
public:
  int Phase = 0;
  Ref<DecorationEventItemConfig> ItemConfig;
  // What the build spends once confirmed, shown before it: none for a new style of what stands already.
  Ref<ItemConsumableConfig> PriceCurrency;
  int Price = 0;
  std::function<void(int)> PreviewState;
  std::function<void(int)> OnConfirm;
  std::function<void()> OnCancel;
};

class SelectorDecoratioStateElementModel final : public BaseUiElementModel {
public:
  Ref<Sprite> Icon;
  bool IsHighlihted = false;
  std::function<void()> OnClicked;
  // The style shows, marked under its id.
  std::function<void()> OnPresented;
  std::string StateId;
};

class StartDecorationEventPopupModel final : public BaseUiElementModel {};

// Where tokens come from.
class DecorationTokensInfoPopupModel final : public BaseUiElementModel {
public:
  std::function<void()> OnHided;
  int Missing = 0;  // How many tokens the spend lacks; 0 when it is not known.
};

class DecorationEventRewardsPopupModel final : public BaseUiElementModel {};

class RewardForPhaseElementModel final : public BaseUiElementModel {
public:
  Ref<Sprite> GiftIcon;
  std::vector<PhaseReward> Rewards;
  int NeedTokens = 0;
  DecorationEventPhaseStatus Status = DecorationEventPhaseStatus::Locked;
};

class RewardProgressBarModel final : public BaseUiElementModel {
public:
  int NeedTokens = 0;
  Ref<Sprite> GiftIcon;
};

class RewardElementModel final : public BaseUiElementModel {
public:
  std::string ConsumableUid;
  Ref<Sprite> Icon;
  int Count = 0;
};

// A decoration received for the town; its claim flies the picture to the shop.
class GetDecorationPopupModel final : public BaseUiElementModel {
public:
  Ref<ILocationItemConfig> LocationItemConfig;
  int Count = 0;
};

class DecorationEventTabModel final : public BaseUiElementModel {};

class DecorationLocationElementModel final : public BaseUiElementModel {
public:
  std::string LocationUid;
  bool IsEmptyLocation = false;
};

}  // namespace Tidewell
