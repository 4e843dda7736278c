/*
 * Declares a product's slot and the model it is built from. The model brings the contract, its
 * reward and callbacks into the bubble, while the slot keeps no availability of its own and works
 * it out from the model and the player's level whenever asked.
 */
#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class ContractConfig;
class CustomButton;
class GrayscaleEffect;
class IItemConsumableAttachment;
class IUiElementPresenter;
class Image;
class ItemConsumableConfig;
class PointerClickable;
class TextTarget;
class ToolHolder;

struct FactoryAvailableContractBubbleSlotModel final : BaseUiElementModel {
  Ref<ContractConfig> Config;
  // Must not be null: the slot finds its product through it, unchecked.
  Ref<IItemConsumableAttachment> RewardConfig;
  // Called unchecked on a tap, so it has to be set.
  std::function<void(const Ref<ContractConfig>&)> StartContractClick;
  float AnimationShowDelay = 0;  // Seconds.
  // A function, so that each check gets the current number. It may be empty where there is no
  // limit.
  std::function<int()> CompletedCount;
  int MaxCompletedCount = 0;  // 0 for no limit.
};

// A product in a factory's bubble: a tap or a drag onto the factory starts it, and holding it tells what it takes.
class FactoryAvailableContractBubbleSlot final : public BaseUiElement<FactoryAvailableContractBubbleSlotModel> {
public:
  static int GetCurrentLevel();

  bool IsContractAvailable() const { return IsContractAvailableByLevel() && IsContractAvailableByCompletedCounter(); }
  bool IsContractAvailableByLevel() const;
  bool IsContractAvailableByCompletedCounter() const;

private:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  // Renews the availability only; icon, tool and tooltip stay as OnCreateElement made them.
  void OnModelUpdated() override { RefreshAvailability(); }
  void OnValidate() override;

  Ref<ItemConsumableConfig> Product() const;
  void RefreshAvailability() const;
  void SetUpTool() const;
  void SetUpTooltip();
  Ref<BaseUiElementModel> CreateContractTooltip();
  int GetConsumableInStorage() const;
  void RefreshCounter() const;
  void PopIn() const;
  void OnTap() const;
  void ExplainIfUnavailable() const;

  Ref<Image> Icon;
  Ref<CustomButton> Button;
  Ref<PointerClickable> _pointerClickable;
  Ref<ToolHolder> _toolHolder;
  Ref<GrayscaleEffect> _effect;
  Ref<TextTarget> _counter;
  // Holds the tooltip's gestures, and is reset when the element is destroyed.
  Subscription _tooltip;

  STORED(FactoryAvailableContractBubbleSlot, BaseUiElement, Icon, Button, _pointerClickable, _toolHolder, _effect,
         _counter);
};

}  // namespace Tidewell
