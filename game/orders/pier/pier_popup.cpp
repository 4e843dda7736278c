#include <cmath>

#include "base/async/busy_flag.h"
#include "base/async/task_source.h"
#include "base/text/format.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/tween/value_tween.h"
#include "game/core/animation/tween_utility.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_messages.h"
#include "game/economy/boosters/interface/temporary_booster_badge.h"
#include "game/economy/boosters/interface/use_booster_button.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/skins/popups/change_skin_button.h"
#include "game/location_items/pier/pier_tools_tooltip.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/pier/pier_popup_model.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/orders/ui/order_rows.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/confirmations/armed_press.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

// One step of a customer's way to its gift, ticked once it is done.
class PierPopupCustomerBubbleStepItem final : public Component {
public:
  void Setup(const Ref<Sprite>& stepImage, bool isDone) const {
    _stepImage->SetSprite(stepImage);
    _doneImage->SetActive(isDone);
    Owner()->SetActive(true);
  }

private:
  void OnValidate() override {
    if (!_stepImage) _stepImage = Owner()->GetComponent<Image>();
  }

  Ref<Image> _stepImage;
  Ref<SceneObject> _doneImage;

  STORED(PierPopupCustomerBubbleStepItem, Component, _stepImage, _doneImage);
};

// What the picked customer says, and a step for each order on its way to the gift, the last one the gift itself.
class PierPopupCustomerBubble final : public Component {
public:
  void Setup(int stepsDone, int stepsTotal, const Ref<Sprite>& stepSprite, const Ref<Sprite>& finalStepSprite,
             const std::string& customerSpeechKey) {
    for (const auto& child : std::vector(_layout->Children())) child->Destroy();
    _speech->SetLocalizationKey(customerSpeechKey);
    for (int step = 0; step < stepsTotal - 1; ++step)
      Instantiate(_orderStepTemplate, _layout)->Setup(stepSprite, step < stepsDone);
    const auto last = _orderFinalStepTemplate->Instantiate(_layout);
    if (const auto image = last->GetComponentInChildren<Image>(Inactive::Include)) image->SetSprite(finalStepSprite);
    last->SetActive(true);

    SafeKill(std::exchange(_appearance, nullptr));
    Owner()->SetLocalScale({0.2f, 0.2f, 0});
    _canvasGroup->SetAlpha(0);
    _appearance = New<Sequence>()
                      ->AppendInterval(0.5f)
                      ->Append(Tweens::Scale(Owner(), 0.5f, 0.5f)->SetEase(Easing::OutBack))
                      ->Join(Tweens::Fade(_canvasGroup, 1, 0.5f));
  }

private:
  void OnValidate() override {
    if (!_canvasGroup) _canvasGroup = Owner()->GetComponent<CanvasGroup>();
  }
  void OnDestroy() override { SafeKill(std::exchange(_appearance, nullptr)); }

  Ref<SceneObject> _orderFinalStepTemplate;
  Ref<PierPopupCustomerBubbleStepItem> _orderStepTemplate;
  Ref<SceneObject> _layout;
  Ref<CanvasGroup> _canvasGroup;
  Ref<TextTarget> _speech;
  Ref<Sequence> _appearance;

  STORED(PierPopupCustomerBubble, Component, _orderFinalStepTemplate, _orderStepTemplate, _layout, _canvasGroup,
         _speech);
};

// The boat's orders on shelves, and all that can be done with the one that is picked: hand its goods over, or fill
// it with a booster, skip it, and end the wait of a skipped one. It also counts down while the boat is away.
class PierPopup final : public BaseUiElement<PierPopupModel> {
public:
  // The heading of one customer.
  struct CustomElements {
    std::string Customer;
    Ref<SceneObject> OrderTitle;

    STORED_RECORD(Customer, OrderTitle);
  };

private:
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _timeManager = Session::Service::Get<ITimeService>();
    _ordersManager = Session::Provider::Get<IOrdersProvider>();
    for (auto* const event :
         {&_ordersManager->OrderExpiredEvent, &_ordersManager->OrderCreatedEvent, &_ordersManager->OrderExchangedEvent})
      _providerEvents += event->Subscribe(this, &PierPopup::OnOrderUpdated);
    // A lens on a lacking good leads to the map, where this popup would hide what it shows.
    _providerEvents += Message::Other::LensClickedMessage::Subscribe(this, [this] { Hide(); });
    // The fair wind raises the pay while it blows: the badge and the pay shown follow its start and its end, so that
    // the pay shown is what the order brings.
    _providerEvents += Message::Booster::Activated::Subscribe(this, [this](const Message::Booster::Activated& on) {
      if (on.BoosterConfig) OnBenefitChanged(on.BoosterConfig->Kind());
    });
    _providerEvents += Message::Booster::End::Subscribe(
        this, [this](const Message::Booster::End& end) { OnBenefitChanged(end.BoosterKind); });
    _giftProgressBar->SetAndUpdateModel(_giftProgress = New<UiProgressBarModel>());
    UpdateBenefitBooster().Forget();
    UpdateOrders(true).Forget();
    EngineEvents() += _tradeButton->OnClick.Subscribe(this, [this] { Trade(Model()->CompleteOrder); });
    EngineEvents() += _removeButton->OnClick.Subscribe(this, &PierPopup::SkipOrder);
    EngineEvents() += _infoPopupButton->OnClick.Subscribe(this, &PierPopup::ShowInfoPopup);
    EngineEvents() += _speedUpBoosterButton->OnClick.Subscribe(this, &PierPopup::OnClickSpeedUpBooster);
    _skinsButton->Setup(Model()->LocationItemUid);
    _speedUpButton->OnPressed = Bind(this, &PierPopup::SpeedUpOrder);
    _speedUpButton->IsAutoConfirmed = Bind(this, &PierPopup::IsSpeedUpOrderAutoConfirmed);
    UpdateCompleteOrderBooster().Forget();
    UpdateBoosterSpeedUp().Forget();
    CreateTooltipPresenter();
  }

  void OnHide() override {
    _skipArmed.Disarm();
    _providerEvents.Clear();
    _speedUpButton->ClearOnPressed();
    DisposeTimers();
    _skippedTicks.Reset();
    if (_benefitBoosterBadge) _benefitBoosterBadge->Clear();
    _tooltipPresenter.Reset();
    _useBoosterButton->ClearOnUse();
    SafeKill(std::exchange(_sequence, nullptr));
  }

  void OnOrderUpdated(Ref<IOrder>) { UpdateOrders(false).Forget(); }

  static void PlayOnce(const AssetReference& clip) {
    if (AssetReferenceIsValid(clip)) PlayEffectCommand{clip}.Execute().Forget();
  }

  std::vector<Ref<IOrder>> Orders() const {
    return Model()->GetOrders ? Model()->GetOrders() : std::vector<Ref<IOrder>>{};
  }

  Task<> UpdateOrders(bool needShowAnimation) {
    const auto orders = Orders();
    if (orders.empty()) co_return;
    if (_subQuestCondition) {
      const CheckResult check = co_await _subQuestCondition->Check(false);
      if (!IsVisibleOrShowing()) co_return;
      _needShowPulseAnimation = check.Result;
    }
    UpdateOrderSlotItems(orders, needShowAnimation);
    SelectOrder(OrderToPick(orders), needShowAnimation);
    UpdateBoosterSpeedUp().Forget();
  }

  // Orders of every giver come and go while the popup is open, and a boat's pay brings the next order in as the trade
  // is tapped: the player's pick stays picked for as long as its order waits on the shelves, or the trade would hand
  // over another order than the one that shows as picked. Only once it has gone is the first open order picked.
  Ref<IOrder> OrderToPick(const std::vector<Ref<IOrder>>& orders) const {
    const auto isOpen = [](const Ref<IOrder>& order) { return order->State() != OrderState::Completed; };
    if (_currentOrder) {
      const auto picked = std::ranges::find_if(
          orders, [&](const Ref<IOrder>& order) { return isOpen(order) && order->Id() == _currentOrder->Id(); });
      if (picked != orders.end()) return *picked;
    }
    const auto open = std::ranges::find_if(orders, isOpen);
    return open == orders.end() ? nullptr : *open;
  }

  bool IsVisibleOrShowing() const { return IsAlive() && !Token().IsCancelled(); }

  void UpdateOrderSlotItems(const std::vector<Ref<IOrder>>& orders, bool needShowAnimation) {
    _orderSlotItemModels.clear();
    for (size_t i = 0; i < orders.size(); ++i) {
      const auto slot = _orderSlotItemModels.emplace_back(New<OrderSlotItemModel>());
      slot->Order = orders[i];
      slot->AnimationPosition = static_cast<int>(i);
      slot->Click = Bind(this, &PierPopup::OnClickOrder);
      slot->BenefitBoosterKind = Model()->BenefitBoosterKind;
      slot->IsSelected = _currentOrder && orders[i]->Id() == _currentOrder->Id();
      slot->NeedShowPulseAnimation = _needShowPulseAnimation;
      slot->NeedShowAnimation = needShowAnimation;
    }
    _orderSlotItemsTarget->SetData(_orderSlotItemTemplate, _orderSlotItemModels);

    const auto shelves = static_cast<size_t>(
        std::ceil(static_cast<double>(orders.size()) / static_cast<double>(std::max(1, _itemsOnShelf))));
    std::vector<Ref<BaseUiElementModel>> shelfModels;
    for (size_t i = 0; i < shelves; ++i) shelfModels.push_back(New<BaseUiElementModel>());
    _shelves->SetData(_shelf, shelfModels);
  }

  void OnClickOrder(Ref<IOrder> order) { SelectOrder(order, false); }

  void SelectOrder(const Ref<IOrder>& order, bool needShowAnimation) {
    if (!order || order->State() == OrderState::Completed) return;
    PlayOnce(Model()->ClickClip);
    DisposeTimers();
    // A full hold or a skip asked for one order is not spent on another.
    if (_currentOrder != order) {
      _useBoosterButton->Disarm();
      _skipArmed.Disarm();
    }
    _currentOrder = order;
    for (const auto& slot : _orderSlotItemModels) {
      slot->IsSelected = slot->Order->Id() == order->Id();
      slot->NeedShowAnimation = needShowAnimation;
      slot->UpdateModel();
    }
    SafeKill(std::exchange(_sequence, nullptr));
    if (_needShowPulseAnimation && OrderExtensions::CanComplete(order))
      _sequence = TweenUtility::DoPulse(_tradeButton->Owner());
    if (order->State() == OrderState::Skipped) return SelectSkipped();
    SelectIdle();
  }

  void ShowPanel(const Ref<SceneObject>& shown) const {
    for (const auto& panel : {_activeOrderInfo, _skippedOrderInfo, _noSelectedOrder}) panel->SetActive(panel == shown);
  }

  // A skipped order's slot stands empty until a new order comes, from whichever customer: it shows no one's name, way
  // to the gift or words, neither those of the customer who was turned away nor those of the order picked before.
  void SelectSkipped() {
    ShowPanel(_skippedOrderInfo);
    _skippedTicks.Reset();
    if (const auto& timer = _currentOrder->EndOrderTimer())
      _skippedTicks = timer->TickEvent.Subscribe(this, &PierPopup::UpdateSkippedTime);
    UpdateSkippedTime();
    ShowCustomer(false);
  }

  // The picked customer's name, its way to the gift and its bubble, shown or all put away.
  void ShowCustomer(bool shown) const {
    if (!shown)
      for (const auto& element : _customElements)
        if (element.OrderTitle) element.OrderTitle->SetActive(false);
    if (const auto gift = _giftIcon ? _giftIcon->Owner()->Parent() : nullptr) gift->SetActive(shown);
    if (const auto bubble = Owner()->GetComponentInChildren<PierPopupCustomerBubble>(Inactive::Include))
      bubble->Owner()->SetActive(shown);
  }

  TimeSpan SkippedTimeLeft() const {
    const auto& timer = _currentOrder ? _currentOrder->EndOrderTimer() : nullptr;
    return timer ? timer->TimeLeft() : TimeSpan::zero();
  }

  void UpdateSkippedTime() const {
    const TimeSpan left = SkippedTimeLeft();
    _skippedOrderTimerTextTarget->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(left));
    _speedUpCost->SetText(
        LocalizationUtility::ToGroupedString(Model()->GetSpeedUpCost ? Model()->GetSpeedUpCost(left) : 0));
  }

  void SelectIdle() {
    _skippedTicks.Reset();
    ShowPanel(_activeOrderInfo);
    std::vector<Ref<OrderRequireItemModel>> required;
    for (const ConsumableInfo& item : _currentOrder->RequiredItems()) {
      const auto row = required.emplace_back(New<OrderRequireItemModel>());
      row->ItemConsumableConfig = item.ItemConsumableConfig;
      row->Count = item.Count;
      row->CurrentCount = ConsumableUtility::GetConsumableCount(item.ItemConsumableConfig->Uid());
    }
    _orderRequireItemsTarget->SetData(_orderRequireItemTemplate, required);
    ShowRewards(_currentOrder).Forget();
    ShowSkipButton();
    ShowGiftProgress();
    ShowArrival();
  }

  Task<> ShowRewards(Ref<IOrder> order) {
    const auto rewards = co_await OrderExtensions::GetBoostedRewards(order, Model()->BenefitBoosterKind);
    if (!IsVisibleOrShowing() || order != _currentOrder) co_return;
    // Coins first and experience next, as every customer's popup shows them, whichever way the order lists them.
    const auto rank = [](const ConsumableInfo& reward) {
      const std::string& uid = reward.ItemConsumableConfig->Uid();
      return uid == Global::Config::Consumable::GetCoinConfig()->Uid()         ? 0
             : uid == Global::Config::Consumable::GetExperienceConfig()->Uid() ? 1
                                                                               : 2;
    };
    std::vector<Ref<CustomerOderPopupItemModel>> rows;
    for (const int wanted : {0, 1, 2})
      for (const ConsumableInfo& reward : rewards) {
        // A pay of nothing is no pay: an order without coins earns no beach tokens, and would show a token with 0.
        if (!reward.ItemConsumableConfig || !reward.ItemConsumableConfig->Icon() || reward.Count <= 0 ||
            rank(reward) != wanted || !RewardWorthShowing(reward.ItemConsumableConfig->Uid()))
          continue;
        rows.emplace_back(New<CustomerOderPopupItemModel>())->Item = reward;
      }
    _rewardsListTarget->SetData(_orderRewardItemTemplate, rows);
  }

  void ShowGiftProgress() const {
    ShowCustomer(true);
    const auto [needed, counted] = Model()->GetCustomerGiftsProgress
                                       ? Model()->GetCustomerGiftsProgress(_currentOrder->Customer())
                                       : std::pair{0, 0};
    for (const auto& element : _customElements)
      if (element.OrderTitle) element.OrderTitle->SetActive(element.Customer == _currentOrder->Customer());
    _giftProgress->SetNormalizedValue(needed > 0 ? static_cast<float>(counted) / static_cast<float>(needed) : 0.f);
    _giftProgressText->SetText(LocalizationUtility::ToGroupedFraction(counted, needed));
    // The customer's own words, with its steps to the gift.
    if (const auto bubble = Owner()->GetComponentInChildren<PierPopupCustomerBubble>(Inactive::Include))
      bubble->Setup(counted, needed, _giftStepSprite, _giftSprite,
                    Format("order.{0}.speech", _currentOrder->Customer()));
  }

  void ShowArrival() {
    const TimeSpan toArrival = Model()->GetTimeToArrival ? Model()->GetTimeToArrival() : TimeSpan::zero();
    if (toArrival <= TimeSpan::zero()) return ShowTradeOnceDocked();
    _arrivalTimer = Timer::Create(_timeManager->CurrentTime() + toArrival, AutoStart::No);
    _arrivalTimerEvents += _arrivalTimer->CompletedEvent.Subscribe(this, &PierPopup::OnArrivalTimeElapsed);
    _arrivalTimer->Start();
    if (!_arrivalTimer) return;  // Due already.
    UpdateArriveButtonState(true);
    _arrivalTimerEvents += ShowCountdown(_arrivalTimerTextTarget, _arrivalTimer);
  }

  void UpdateArriveButtonState(bool isArriving) const {
    _tradeButton->Owner()->SetActive(!isArriving);
    _arrivalTimerTextTarget->Owner()->Parent()->SetActive(isArriving);
    _useBoosterButton->SetIsInteractable(!isArriving);
  }

  void OnArrivalTimeElapsed(Ref<Timer> timer) {
    const bool isArriving = timer->TimeLeft() > TimeSpan::zero();
    DisposeTimers();
    if (isArriving) return UpdateArriveButtonState(true);
    ShowTradeOnceDocked();
  }

  // The countdown may run out a moment before the boat has tied up, and at a start the boat sails in before the pier
  // knows of any trip: until it stands at the pier it takes no goods, so the boat is shown without a figure rather
  // than a zero that waits, or a Trade that would do nothing. A time to it that becomes known is counted down.
  void ShowTradeOnceDocked() {
    if (IsDocked()) return UpdateArriveButtonState(false);
    UpdateArriveButtonState(true);
    _arrivalTimerTextTarget->SetText("");
    WaitUntilDocked(++_dockingWait).Forget();
  }

  bool IsDocked() const { return !Model()->CanTrade || Model()->CanTrade(); }

  Task<> WaitUntilDocked(int wait) {
    while (!IsDocked()) {
      co_await NextFrame(Token());
      if (wait != _dockingWait) co_return;  // A later pick waits on its own.
      if (Model()->GetTimeToArrival && Model()->GetTimeToArrival() > TimeSpan::zero()) co_return ShowArrival();
    }
    UpdateArriveButtonState(false);
  }

  void DisposeTimers() {
    ++_dockingWait;
    _arrivalTimerEvents.Clear();
    if (const auto timer = std::exchange(_arrivalTimer, nullptr)) timer->Release();
  }

  void Trade(const PierPopupModel::Complete& complete) {
    TweenUtility::DoButtonClickPunch(_tradeButton->Owner(), 0.15f, -0.1f);
    if (!complete || !_currentOrder || !Model()->CanTrade || !Model()->CanTrade()) return;
    HandOver(complete, _currentOrder->Id()).Forget();
  }

  // A second tap while the first is on its way would hand the same goods over again.
  Task<> HandOver(PierPopupModel::Complete complete, std::string orderId) {
    const auto trading = _trading.TryHold();
    if (!trading) co_return;
    const TaskSource<bool> traded;
    complete(orderId, [traded] { traded.Complete(true); }, [traded] { traded.Complete(false); });
    if (!co_await traded.GetTask().WithToken(Token())) co_return;
    Hide();
    PlayOnce(Model()->TradeClip);
  }

  // A skip throws the order and its pay away, so it takes two taps as every press that loses something does: the
  // first only says what the second does.
  void SkipOrder() {
    TweenUtility::DoButtonClickPunch(_removeButton->Owner(), 0.15f, -0.1f);
    // An order that may not be skipped keeps its place, whatever the button shows.
    if (!_currentOrder || !_currentOrder->CanSkip() || !Model()->SkipOder) return;
    if (!_skipArmed.IsArmed()) {
      // Below the button, clear of what the order pays, above it.
      _skipArmed.SetHintSide(BoundSnapType::AutoBottomFirst);
      return _skipArmed.Arm(this, _removeButton->Owner(), nullptr, std::string(SKIP_CONFIRM_TEXT));
    }
    _skipArmed.Disarm();
    Model()->SkipOder(_currentOrder->Id());
    UpdateOrders(false).Forget();
  }

  void ShowSkipButton() const {
    const bool canSkip = _currentOrder && _currentOrder->CanSkip();
    _removeButton->SetInteractable(canSkip);
  }

  bool IsSpeedUpOrderAutoConfirmed() const {
    return Model()->GetSpeedUpCost && Model()->GetSpeedUpCost(SkippedTimeLeft()) == 0;
  }

  void SpeedUpOrder() {
    TweenUtility::DoButtonClickPunch(_speedUpButton->Owner(), 0.15f, -0.1f);
    if (_currentOrder && Model()->SpeedUp) Model()->SpeedUp(_currentOrder->Id());
  }

  void OnClickSpeedUpBooster() {
    if (_currentOrder && Model()->SpeedUpBooster)
      Model()->SpeedUpBooster(_currentOrder->Id(), Model()->SpeedUpBoosterId);
  }

  Task<> UpdateBoosterSpeedUp() {
    const HeldBoosters held = co_await GetConsumableBoostersCommand{Model()->SpeedUpBoosterId}.Execute();
    if (!IsVisibleOrShowing()) co_return;
    _speedUpBoosterButton->Owner()->SetActive(held.Has());
    _speedUpButton->Owner()->SetActive(!held.Has());
    _speedUpBoosterCount->SetText(LocalizationUtility::ToTimesString(held.Count));
  }

  Task<> UpdateCompleteOrderBooster() {
    const HeldBoosters held = co_await GetConsumableBoostersCommand{Model()->CompleteOrderBoosterUid}.Execute();
    if (!IsVisibleOrShowing()) co_return;
    _useBoosterButton->Owner()->SetActive(held.Has());
    if (!held.Has()) co_return;
    _useBoosterButton->Set(held.Config, held.Count);
    // It fills the order without its goods, so its first tap only says so.
    _useBoosterButton->SetOnUse(Bind(this, [this] { Trade(Model()->CompleteOrderWithFreeBooster); }));
  }

  Task<> UpdateBenefitBooster() {
    if (_benefitBoosterBadge) co_await _benefitBoosterBadge->Set(Model()->BenefitBoosterKind);
  }

  void OnBenefitChanged(const std::string& kind) {
    if (kind.empty() || kind != Model()->BenefitBoosterKind) return;
    UpdateBenefitBooster().Forget();
    if (_currentOrder && _currentOrder->State() == OrderState::Idle) ShowRewards(_currentOrder).Forget();
  }

  void ShowInfoPopup() const {
    ShowElementCommand(UiElementModel::CreateEmptyModel(), true, _infoPopup).Execute().Forget();
  }

  void CreateTooltipPresenter() {
    const auto tooltip = New<PierToolsTooltipModel>();
    tooltip->ItemConsumables = Model()->GiftToolsConsumables;
    tooltip->TargetTransform = _giftIcon;
    _tooltipPresenter = ShowOnTap(tooltip, *_giftIcon);
  }

  AssetReference _infoPopup;
  Ref<Button> _infoPopupButton;
  Ref<SceneObject> _activeOrderInfo;
  Ref<ListTarget> _orderSlotItemsTarget;
  Ref<SceneObject> _orderSlotItemTemplate;
  Ref<ListTarget> _orderRequireItemsTarget;
  Ref<SceneObject> _orderRewardItemTemplate;
  Ref<ListTarget> _rewardsListTarget;
  Ref<SceneObject> _orderRequireItemTemplate;
  Ref<Button> _tradeButton;
  Ref<Button> _removeButton;
  Ref<UseBoosterButton> _useBoosterButton;
  Ref<TemporaryBoosterBadge> _benefitBoosterBadge;
  Ref<ChangeSkinButton> _skinsButton;
  Ref<TextTarget> _arrivalTimerTextTarget;
  std::vector<CustomElements> _customElements;
  Ref<TextTarget> _giftProgressText;
  Ref<UiProgressBar> _giftProgressBar;
  Ref<RectTransform> _giftIcon;
  Ref<ListTarget> _shelves;
  Ref<SceneObject> _shelf;
  int _itemsOnShelf = 3;
  Ref<SceneObject> _skippedOrderInfo;
  Ref<TextTarget> _skippedOrderTimerTextTarget;
  Ref<TextTarget> _speedUpCost;
  Ref<ConfirmButton> _speedUpButton;
  Ref<SceneObject> _noSelectedOrder;
  Ref<ICondition> _subQuestCondition;
  Ref<Button> _speedUpBoosterButton;
  Ref<TextTarget> _speedUpBoosterCount;
  Ref<Sprite> _giftStepSprite;
  Ref<Sprite> _giftSprite;

  Ref<IOrder> _currentOrder;
  Ref<IOrdersProvider> _ordersManager;
  Ref<ITimeService> _timeManager;
  Ref<Timer> _arrivalTimer;
  std::vector<Ref<OrderSlotItemModel>> _orderSlotItemModels;
  Ref<Sequence> _sequence;
  bool _needShowPulseAnimation = false;
  int _dockingWait = 0;  // Counts the waits for the boat, so that only the latest shows the Trade.
  BusyFlag _trading;
  Subscription _tooltipPresenter;
  Ref<UiProgressBarModel> _giftProgress;
  Subscriptions _providerEvents;
  Subscriptions _arrivalTimerEvents;
  Subscription _skippedTicks;
  ArmedPress _skipArmed;
  static constexpr std::string_view SKIP_CONFIRM_TEXT = "pier.skip.confirm";

  STORED(PierPopup, BaseUiElement, _infoPopup, _infoPopupButton, _activeOrderInfo, _orderSlotItemsTarget,
         _orderSlotItemTemplate, _orderRequireItemsTarget, _orderRewardItemTemplate, _rewardsListTarget,
         _orderRequireItemTemplate, _tradeButton, _removeButton, _useBoosterButton, _benefitBoosterBadge, _skinsButton,
         _arrivalTimerTextTarget, _customElements, _giftProgressText, _giftProgressBar, _giftIcon, _shelves, _shelf,
         _itemsOnShelf, _skippedOrderInfo, _skippedOrderTimerTextTarget, _speedUpCost, _speedUpButton, _noSelectedOrder,
         _subQuestCondition, _speedUpBoosterButton, _speedUpBoosterCount, _giftStepSprite, _giftSprite);
};

// A gift icon whose tooltip says what the gift is for.
class PierPopupProgressGift final : public SimpleUiElement {
  Task<> OnPreCreateElement() override {
    const auto tooltip = New<InfoTooltipModel>();
    tooltip->TargetRectTransform = GetRect();
    tooltip->DescriptionKey = [key = _tooltipLocalizationKey] { return key; };
    tooltip->ShowArrows = true;
    _tooltipPresenter = ShowOnTap(tooltip, *this);
    return {};
  }

  Task<> OnDestroyElement() override {
    _tooltipPresenter.Reset();
    return {};
  }

  std::string _tooltipLocalizationKey;
  Subscription _tooltipPresenter;

  STORED(PierPopupProgressGift, SimpleUiElement, _tooltipLocalizationKey);
};

REGISTER_STORED(PierPopupCustomerBubbleStepItem);
REGISTER_STORED(PierPopupCustomerBubble);
REGISTER_STORED(PierPopup);
REGISTER_STORED(PierPopupProgressGift);

}  // namespace Tidewell
