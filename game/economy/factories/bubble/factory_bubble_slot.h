/*
 * Declares the cell of a factory's queue and the model that feeds it. The model carries a state,
 * the queue entry and the bubble model shared with the factory, through whose callbacks the cell
 * acts. The element remembers what it last drew, and ties its subscriptions and pending look-ups
 * to that look, so both must end whenever the look changes.
 */
#pragma once

#include "game/economy/factories/bubble/factory_bubble_model.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class ConfirmButton;
class ElementPivot;
class Image;
class MarkTarget;
class TextTarget;
class UseBoosterButton;

enum class FactoryBubbleSlotState { Empty, Process, Waiting, Completed, Buy };

struct FactoryBubbleSlotModel final : BaseUiElementModel {
  FactoryBubbleSlotState State = FactoryBubbleSlotState::Empty;
  FactoryQueueEntry Entry;  // Empty for the offer.
  size_t SlotsOwned = 0;    // For the offer, whose price follows it.
  // May be null for a finished product, which then can't be taken by a tap; the Process and Buy
  // states use it unchecked.
  Ref<FactoryBubbleModel> Factory;
};

// One cell of a factory's queue, or the offer of one more.
class FactoryBubbleSlot final : public BaseUiElement<FactoryBubbleSlotModel> {
public:
  const Ref<ElementPivot>& GetPivot() const { return _speedupButtonPivot; }

private:
  // What the look depends on.
  struct Shown {
    // Compares every member, so a field added here also becomes a reason to redraw.
    bool operator==(const Shown&) const = default;

    FactoryBubbleSlotState State;
    Ref<ContractConfig> Config;
    Ref<Timer> Countdown;
    size_t SlotsOwned;
  };

  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void OnModelUpdated() override;

  Task<> UpdateState();
  void Reset();
  void ShowProduct(const std::string& textKey) const;
  Task<> SetProcessState(CancellationToken token);
  Task<> SetBuyState(CancellationToken token);
  void OfferSpeedUpForDiamonds();
  void RequestSpeedUp(bool withBooster) const;
  void RefreshCountdown();
  int SpeedUpPrice() const;

  TextKey _waitingTextKey;
  TextKey _contractCompleteTextKey;
  Ref<SceneObject> _buySlotFree;
  Ref<Button> _buySlotFreeButton;
  Ref<MarkTarget> _markTarget;
  Ref<ElementPivot> _speedupButtonPivot;
  Ref<UseBoosterButton> _useBoosterButton;
  Ref<UseBoosterButton> _useSpeedupBoosterButton;
  Ref<Image> Icon;
  Ref<TextTarget> CostCounter;
  Ref<TextTarget> TimeCounter;
  Ref<TextTarget> Complete;  // The caption of an empty slot.
  Ref<ConfirmButton> SpeedUpButton;
  Ref<TextTarget> BuySlotCostCounter;
  Ref<ConfirmButton> BuySlotButton;
  Ref<Button> _collectButton;  // Covers the slot while its product waits to be taken.

  // Empty until the element is created and again after it is destroyed.
  std::optional<Shown> _shown;
  // Tick and click subscriptions of the current look, cleared by Reset.
  Subscriptions _whileShown;
  CancellationSource _lookUps;
  // The factory's answer for the product in progress, kept because SpeedUpButton asks for it later
  // than it arrives.
  bool _speedUpConfirmed = false;

  STORED(FactoryBubbleSlot, BaseUiElement, _waitingTextKey, _contractCompleteTextKey, _buySlotFree, _buySlotFreeButton,
         _markTarget, _speedupButtonPivot, _useBoosterButton, _useSpeedupBoosterButton, Icon, CostCounter, TimeCounter,
         Complete, SpeedUpButton, BuySlotCostCounter, BuySlotButton, _collectButton);
};

}  // namespace Tidewell
