/*
 * Draws the slots and rows of the order popups from their models. A slot stands for a whole order
 * and shows one customer's objects out of several, chosen by name; a row shows one good with its
 * counts and a tooltip. Slots are redrawn at each model update from the order's state and the
 * selection, while rows are drawn when they are shown or created. Contract lookups run as tasks
 * that nobody waits for, so the rows check that they are still there before they keep a tooltip.
 */
#include "game/orders/ui/order_rows.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "game/core/animation/tween_utility.h"
#include "game/core/log/log.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/model/i_order.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/animations/ui_animation.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/graphic_material.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {
namespace {

// Both arguments are taken by value, so they live until the animation ends though the caller does
// not wait. An empty `then` is allowed.
Task<> ShowThen(Ref<IUIAnimation> animation, std::function<void()> then) {
  co_await animation->Show(false);
  if (then) then();
}

// Starts every staggered show animation under the object, each `delay` seconds late; `done` follows each one.
void StartDelayedShows(const SceneObject& root, float delay, const std::function<void()>& done) {
  // Inactive objects count too. The delay is set before Show starts, so that this very run is the
  // late one; animations that take no delay are left alone.
  for (const auto& animation : root.GetComponentsInChildren<IUIAnimation>(Inactive::Include)) {
    const auto delayed = As<IHasDelayUiAnimation>(animation);
    if (!delayed) continue;
    delayed->SetShowDelay(delay);
    ShowThen(animation, done).Forget();
  }
}

// The contract that makes the good, which the tooltip takes its time from; logged when there is none.
Task<Ref<ContractConfig>> FindContract(Ref<ItemConsumableConfig> config, std::string logPrefix) {
  auto contract = co_await TryLoadContractConfigCommand<ContractConfig>(config->Uid()).Execute();
  // The prefix is joined straight to the uid, so callers end it with a space.
  if (!contract) Log::Info(logPrefix + config->Uid());
  co_return contract;
}

// A tap on the row shows the good's name and where it is earned, and how long it takes to make when it is made.
Ref<ContractPierTooltipModel> ContractTooltipModel(const Component& row, const ItemConsumableConfig& config,
                                                   const Ref<ContractConfig>& contract) {
  return TooltipBeside<ContractPierTooltipModel>(row, [&](ContractPierTooltipModel& tooltip) {
    tooltip.TitleKey = config.GetNameDescriptionKey();
    tooltip.DescriptionKey = config.GetEarnDescriptionKey();
    // A null contract is allowed and leaves Duration as the model has it by default.
    if (contract) tooltip.Duration = contract->Duration();
  });
}

// At a tap, until the next one.
Subscription ContractTooltip(const Component& row, const ItemConsumableConfig& config,
                             const Ref<ContractConfig>& contract) {
  // The caller must keep the subscription: resetting it is how the rows here take the tooltip
  // away.
  return ShowOnTap(ContractTooltipModel(row, config, contract), row);
}

}  // namespace

// One order as its customer's crate. The slot is drawn on creation and again at each update; the
// entrance animation runs at most once, and the pulse marks an idle order that can be filled.
class OrderSlotItem final : public BaseUiElement<OrderSlotItemModel> {
public:
  // What one customer looks like in the slot. Name is compared with the order's Customer(); the
  // box that matches needs Box, SelectedBox and Photo all set, as SetupOrder uses them without a
  // check.
  struct OrderCustomerBox {
    std::string Name;
    Ref<SceneObject> Box;
    Ref<SceneObject> SelectedBox;
    Ref<SceneObject> Photo;
    std::vector<Ref<Image>> Images;

    STORED_RECORD(Name, Box, SelectedBox, Photo, Images);
  };

private:
  // A list builds its slots in turn, so a slot may come in after the popup has last updated the models: it draws its
  // order as it is shown, or it would keep its template's look, every customer's crate at once.
  Task<> OnCreateElement() override {
    // Subscribed here and not at an update, which may come many times and would add a handler each
    // time.
    EngineEvents() += _clickButton->OnClick.Subscribe(this, &OrderSlotItem::OnClick);
    SetupOrder();
    TryShowPulse();
    return BaseUiElement::OnCreateElement();
  }

  void OnModelUpdated() override {
    SetupOrder();
    TryShowAnimations(Model()->AnimationPosition);
  }

  Task<> OnDestroyElement() override {
    // The pulse, the countdown and the hint would otherwise go on for a slot that is gone.
    StopPulse();
    _timerTicks.Reset();
    HidePayHint();
    return {};
  }

  // A filled order cannot be picked again; a tap on it says when its pay comes, rather than nothing.
  void OnClick() {
    // Without a hint key a filled slot passes the tap on like any other.
    if (Model()->Order->State() == OrderState::Completed && !_payHintKey.empty()) return ShowPayHint();
    if (Model()->Click) Model()->Click(Model()->Order);
  }

  void ShowPayHint() {
    // A second tap replaces the hint instead of stacking another on it.
    HidePayHint();
    const auto tooltip = New<InfoTooltipModel>();
    tooltip->TargetRectTransform = GetRect();
    tooltip->DescriptionKey = [key = _payHintKey] { return key; };
    tooltip->ShowArrows = true;
    _payHint = New<SimpleTooltipPresenter<InfoTooltipModel>>(tooltip);
    _payHint->ShowTarget();
  }

  void HidePayHint() {
    // The field is emptied before Dispose, so a second call finds nothing to dispose of.
    if (const auto hint = std::exchange(_payHint, nullptr)) hint->Dispose();
  }

  void SetupOrder() {
    // The old countdown stops first, or it could write its time into a slot that no longer waits.
    _timerTicks.Reset();
    const auto& order = Model()->Order;
    const OrderCustomerBox* box = nullptr;
    for (const auto& candidate : _customerBoxes) {
      // The first box with the customer's name wins. With boxes A, B, A and customer A, the second
      // and third are hidden, and the first is left to the switch below.
      if (!box && candidate.Name == order->Customer()) {
        box = &candidate;
        continue;
      }
      for (const auto& part : {candidate.Box, candidate.SelectedBox, candidate.Photo})
        if (part) part->SetActive(false);
    }
    if (!box) return Log::Error("OrderSlotItem no box for " + order->Customer());

    // A slot set up again for the order's next state shows only that state's marks.
    _timer->Owner()->SetActive(order->State() == OrderState::Skipped);
    if (order->State() != OrderState::Idle) _canComplete->Owner()->SetActive(false);
    switch (order->State()) {
      case OrderState::Skipped:
        for (const auto& part : {box->Box, box->SelectedBox, box->Photo}) part->SetActive(false);
        // Cleared so that the template's text or an earlier time does not show until the countdown
        // writes.
        _timer->SetText({});
        _timerTicks = ShowCountdown(_timer, order->EndOrderTimer());
        break;
      case OrderState::Completed:
        for (const auto& image : box->Images) image->SetColor(_completedOrderColor);
        box->Box->SetActive(true);
        box->SelectedBox->SetActive(false);
        box->Photo->SetActive(true);
        break;
      case OrderState::Idle:
        // Asked only here, so whatever changes the answer later shows at the next setup.
        _canComplete->Owner()->SetActive(OrderExtensions::CanComplete(order));
        box->Box->SetActive(!Model()->IsSelected);
        box->SelectedBox->SetActive(Model()->IsSelected);
        box->Photo->SetActive(true);
        break;
    }
  }

  void TryShowAnimations(int position) {
    // The flag is used up only when the model wants the animation, so an update without it leaves
    // the entrance for a later one.
    if (!_needShowAnimation || !Model()->NeedShowAnimation) return TryShowPulse();
    _needShowAnimation = false;
    // Position 2 with a delay of 0.3 starts 0.6 seconds late. The pulse is tried again as each
    // animation ends; StartPulse stops the former one, so pulses do not pile up.
    StartDelayedShows(*Owner(), _appearDelay * static_cast<float>(position), Bind(this, &OrderSlotItem::TryShowPulse));
  }

  void TryShowPulse() {
    if (!Model()->NeedShowPulseAnimation) {
      SafeKill(std::exchange(_sequence, nullptr));
      return;
    }
    const auto& order = Model()->Order;
    if (order->State() == OrderState::Idle && OrderExtensions::CanComplete(order))
      StartPulse();
    else
      StopPulse();
  }

  void StartPulse() {
    StopPulse();
    _sequence = TweenUtility::DoPulse(Owner());
  }

  void StopPulse() {
    SafeKill(std::exchange(_sequence, nullptr));
    // A killed tween may stop in mid-pulse, so the size is put back by hand.
    Owner()->SetLocalScale({1, 1, 1});
  }

  Ref<Image> _canComplete;
  Ref<TextTarget> _timer;
  Ref<Button> _clickButton;
  Color _completedOrderColor{0.6f, 0.6f, 0.6f, 1};
  float _appearDelay = 0.3f;
  std::vector<OrderCustomerBox> _customerBoxes;
  std::string _payHintKey;  // What a tap on a filled order says.

  bool _needShowAnimation = true;
  Ref<Sequence> _sequence;
  Subscription _timerTicks;
  Ref<IUiElementPresenter> _payHint;

  STORED(OrderSlotItem, BaseUiElement, _canComplete, _timer, _clickButton, _completedOrderColor, _appearDelay,
         _customerBoxes, _payHintKey);
};

// One expedition order with the rewards it pays, drawn at model updates only. It has no pulse,
// countdown or pay hint, and a tap is passed on in every state.
class ExpeditionOrderSlotItem final : public BaseUiElement<ExpeditionOrderSlotItemModel> {
public:
  struct OrderContainer {
    std::string Name;
    Ref<SceneObject> Idle;
    Ref<SceneObject> Selected;
    Ref<SceneObject> Done;
    Ref<SceneObject> Rewards;

    STORED_RECORD(Name, Idle, Selected, Done, Rewards);
  };

private:
  Task<> OnCreateElement() override {
    EngineEvents() += _clickButton->OnClick.Subscribe(this, [this] {
      if (Model()->Click) Model()->Click(Model()->Order);
    });
    return BaseUiElement::OnCreateElement();
  }

  void OnModelUpdated() override {
    SetupOrder();
    // Cleared by the first update, so later ones redraw without the entrance. At position 3 the
    // default 0.3 gives 0.9 seconds.
    if (!std::exchange(_needShowAnimation, false)) return;
    StartDelayedShows(*Owner(), _appearDelay * static_cast<float>(Model()->AnimationPosition), {});
  }

  void SetupOrder() const {
    const auto& order = Model()->Order;
    // An order that gives 50 of one good and 0 of another gets one row at most; goods without a
    // config or not worth showing are dropped too.
    std::vector<Ref<CustomerOderPopupItemModel>> rewards;
    for (const ConsumableInfo& reward : order->GiveItems()) {
      if (reward.Count <= 0) continue;  // No pay, as the beach tokens of an order without coins.
      if (!reward.ItemConsumableConfig || !RewardWorthShowing(reward.ItemConsumableConfig->Uid())) continue;
      const auto row = rewards.emplace_back(New<CustomerOderPopupItemModel>());
      row->Item = reward;
    }
    _rewardsListTarget->SetData(_orderRewardItemTemplate, rewards);

    const OrderContainer* found = nullptr;
    for (const auto& container : _orderContainers) {
      if (!found && container.Name == order->Customer()) {
        found = &container;
        continue;
      }
      for (const auto& part : {container.Idle, container.Selected, container.Done, container.Rewards})
        if (part) part->SetActive(false);
    }
    // Off before the customer's container is checked, so an unmatched slot shows no mark; the Idle
    // case alone may turn it on again.
    _canComplete->SetEnabled(false);
    if (!found) return Log::Error("ExpeditionOrderSlotItem no box for " + order->Customer());

    // Any part may be missing for a customer, so each is checked for null.
    const auto show = [](const Ref<SceneObject>& part, bool shown) {
      if (part) part->SetActive(shown);
    };
    switch (order->State()) {
      case OrderState::Skipped:
        show(found->Idle, false), show(found->Selected, false), show(found->Done, false), show(found->Rewards, true);
        break;
      case OrderState::Completed:
        if (_alphaUiAnimation) _alphaUiAnimation->ChangeTargetAlpha(_completedOrderFade);
        show(found->Idle, false), show(found->Selected, false), show(found->Rewards, false), show(found->Done, true);
        break;
      case OrderState::Idle:
        _canComplete->SetEnabled(OrderExtensions::CanComplete(order));
        show(found->Idle, !Model()->IsSelected), show(found->Selected, Model()->IsSelected);
        show(found->Done, false), show(found->Rewards, true);
        break;
    }
  }

  Ref<Image> _canComplete;
  Ref<IVisibilityAnimation> _alphaUiAnimation;
  Ref<Button> _clickButton;
  float _completedOrderFade = 0.2f;
  float _appearDelay = 0.3f;
  Ref<SceneObject> _orderRewardItemTemplate;
  Ref<ListTarget> _rewardsListTarget;
  std::vector<OrderContainer> _orderContainers;
  bool _needShowAnimation = true;

  STORED(ExpeditionOrderSlotItem, BaseUiElement, _canComplete, _alphaUiAnimation, _clickButton, _completedOrderFade,
         _appearDelay, _orderRewardItemTemplate, _rewardsListTarget, _orderContainers);
};

// The icon, what the player holds and what is needed: 12 and /20, in red while it is short.
template <class TModel>
class RequireItemRow : public BaseUiElement<TModel> {
protected:
  void ShowItem() const {
    const auto& model = *this->Model();
    if (model.ItemConsumableConfig->Icon()) ItemIcon->SetOverrideSprite(model.ItemConsumableConfig->Icon());
    // Exactly enough is not short: 20 of 20 leaves the material alone.
    if (model.CurrentCount < model.Count) _itemCount->SetMaterial(RedTextMaterial);
    _itemCount->SetText(LocalizationUtility::ToGroupedString(model.CurrentCount));
    _needItemCount->SetText("/" + LocalizationUtility::ToGroupedString(model.Count));
  }

  // Without a contract a good shows no tooltip, unless the row wants none of its time.
  Task<> CreateTooltip(bool withDuration, std::string logPrefix) {
    // Held in the task, so the config survives the wait even if the row gets another model.
    const auto config = this->Model()->ItemConsumableConfig;
    // Without its time the row's tooltip waits for a held finger, so that a tap still reaches the row.
    if (!withDuration) {
      _tooltipPresenter = ShowWhileHeld(ContractTooltipModel(*this, *config, nullptr), *this);
      co_return;
    }
    const auto contract = co_await FindContract(config, logPrefix);
    // The row may have been hidden or destroyed during the lookup. OnHide has then reset the
    // tooltip already, and one set now would stay behind.
    if (contract && _isShown && this->IsAlive()) _tooltipPresenter = ContractTooltip(*this, *config, contract);
  }

  Ref<Image> ItemIcon;
  Ref<TextTarget> _itemCount;
  Ref<TextTarget> _needItemCount;
  GraphicMaterial RedTextMaterial;
  Subscription _tooltipPresenter;
  bool _isShown = false;
};

class OrderRequireItem final : public RequireItemRow<OrderRequireItemModel> {
  void OnShow() override {
    // Set before CreateTooltip, which reads it once its lookup ends, maybe at once.
    _isShown = true;
    ShowItem();
    CreateTooltip(true, "OrderRequireItem: no contract for ").Forget();
  }

  void OnHide() override {
    _isShown = false;
    _tooltipPresenter.Reset();
  }

  STORED(OrderRequireItem, BaseUiElement, ItemIcon, _itemCount, _needItemCount, RedTextMaterial);
};

class ExpeditionOrderRequireItem final : public RequireItemRow<ExpeditionOrderRequireItemModel> {
  void OnShow() override {
    _isShown = true;
    ShowItem();
    // No duration means no lookup, so the empty prefix is never logged.
    CreateTooltip(false, {}).Forget();
    EngineEvents() += _lensButton->OnClick.Subscribe(this, [this] {
      if (Model()->LensClicked) Model()->LensClicked(Model()->ItemConsumableConfig);
    });
  }

  void OnHide() override {
    _isShown = false;
    _tooltipPresenter.Reset();
  }

  Ref<Button> _lensButton;

  STORED(ExpeditionOrderRequireItem, BaseUiElement, ItemIcon, _itemCount, _needItemCount, _lensButton, RedTextMaterial);
};

// One good of an order with its count, drawn once on creation: this class handles no update, so a
// later change of the player's stock does not redraw it.
class CustomerOderPopupItem final : public BaseUiElement<CustomerOderPopupItemModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    const ConsumableInfo& item = Model()->Item;
    _image->SetSprite(item.ItemConsumableConfig->Icon());
    if (_showCurrentAmount) {
      // With 3 held of 5 the fraction is red, and with 5 of 5 it takes the default material.
      const int held = ConsumableUtility::GetConsumableCount(item.ItemConsumableConfig->Uid());
      _count->SetMaterial(held < item.Count ? _materialRed : _materialDefault);
      _count->SetText(LocalizationUtility::ToGroupedFraction(held, item.Count));
    } else {
      _count->SetText(LocalizationUtility::ToGroupedString(item.Count));
    }
    CreateTooltipPresenter(item.ItemConsumableConfig).Forget();
  }

  Task<> OnDestroyElement() override {
    _tooltipPresenter.Reset();
    // Read by CreateTooltipPresenter after its lookup, so that no tooltip is set on a destroyed
    // row.
    _destroyed = true;
    return {};
  }

  Task<> CreateTooltipPresenter(Ref<ItemConsumableConfig> config) {
    // Checked before the lookup, so a row without a tooltip loads no contract.
    if (Model()->SkipTooltip) co_return;
    const auto contract = co_await FindContract(config, "item: no contract for ");
    if (_destroyed || !IsAlive()) co_return;
    if (contract) {
      _tooltipPresenter = ContractTooltip(*this, *config, contract);
      co_return;
    }
    // What is made nowhere, as the coins an order pays, is named without a time and says what it is for.
    const auto tooltip = ContractTooltipModel(*this, *config, nullptr);
    tooltip->DescriptionKey = config->GetDescriptionKey();
    _tooltipPresenter = ShowOnTap(tooltip, *this);
  }

  void OnValidate() override {
    BaseUiElement::OnValidate();
    // A material counts as unset when it has neither a tint nor the grey flag. This is only
    // logged; nothing is filled in.
    const auto unset = [](const GraphicMaterial& material) { return !material.Tint && !material.IsGrey; };
    if (unset(_materialDefault) || unset(_materialRed)) Log::Error("CustomerOderPopupItem font materials are null");
  }

  Ref<Image> _image;
  Ref<TextTarget> _count;
  GraphicMaterial _materialDefault;
  GraphicMaterial _materialRed;
  bool _showCurrentAmount = false;

  Subscription _tooltipPresenter;
  bool _destroyed = false;

  STORED(CustomerOderPopupItem, BaseUiElement, _image, _count, _materialDefault, _materialRed, _showCurrentAmount);
};

REGISTER_STORED(OrderSlotItem);
REGISTER_STORED(ExpeditionOrderSlotItem);
REGISTER_STORED(OrderRequireItem);
REGISTER_STORED(ExpeditionOrderRequireItem);
REGISTER_STORED(CustomerOderPopupItem);

}  // namespace Tidewell
