/*
 * Runs the popup in which the player selects an order of the energy factory and cooks it. Creation
 * wires up buttons and messages, then loads the orders in the background and selects one.
 * SelectedState works out the state afresh from the selected order, and Refresh hides all the
 * variable parts before it turns on those of that state. Cook holds _cooking during the request
 * and its animation; item taps, message refreshes and idle animations check that flag, so they do
 * not disturb the result. Select then brings the normal view back.
 */
#include "base/async/busy_flag.h"
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/analytics/advertising/ad_ui_elements.h"
#include "game/core/collections/lists.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/energy/cafeteria/cafeteria_messages.h"
#include "game/economy/energy/cafeteria/cafeteria_popup_animation_controller.h"
#include "game/economy/energy/cafeteria/cafeteria_popup_item.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/images/shown_icon.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

// The six orders, and what can be done with the selected one: cook it, buy what it lacks, or end its wait.
class CafeteriaPopup final : public BaseUiElement<CafeteriaPopupModel> {
  using OrderState = CafeteriaOrderState;
  using Item = Ref<CafeteriaPopupItemModel>;
  // Taps on an order and the end of Cook animate; refreshes caused by messages do not, so they
  // leave a running animation alone.
  enum class Animate { No, Yes };

  Task<> OnCreateElement() override {
    Subscribe();
    ClearInfo();
    // Not awaited: with an animation controller this task goes on in the loop of KeepChefBusy, and
    // creation would not finish.
    LoadOrders().Forget();
    Message::Cafeteria::Open::Publish();
    return BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    _selectedItem = nullptr;
    _ordersModels.clear();
    // Also drops the tick subscriptions and releases the wait timer, so no tick reaches the popup
    // after this.
    ClearInfo();
    if (_animationController) _animationController->Release();
    Message::Cafeteria::Close::Publish();
    return {};
  }

  void OnSetVisible(bool isVisible, bool) override {
    if (_animationController) _animationController->SetVisible(isVisible);
  }

  void Subscribe() {
    using namespace Message::Cafeteria;
    const auto cook = [this] { Cook(false).Forget(); };
    // Before the orders are loaded a refresh would show the text for no selection, and during a
    // cook it would wipe the reward from view.
    const auto refresh = [this] {
      if (!_ordersModels.empty() && !_cooking.IsBusy()) Refresh(Animate::No);
    };
    EngineEvents() += _infoButon->OnClick.Subscribe(this, [this] { Model()->OnShowInfo(); });
    EngineEvents() += _createOrderButon->OnClick.Subscribe(this, cook);
    if (_createOrderButonWhenAdEnabled) EngineEvents() += _createOrderButonWhenAdEnabled->OnClick.Subscribe(this, cook);
    // The first press only swaps this button for the confirming one; Cook(true) needs the second
    // press. A refresh in between hides the confirming button, and the player starts again with
    // the first.
    EngineEvents() += _buyOrderButon->OnClick.Subscribe(this, [this] {
      _buyOrderButon->Owner()->SetActive(false);
      _confirmBuyOrderButon->Owner()->SetActive(true);
    });
    EngineEvents() += _confirmBuyOrderButon->OnClick.Subscribe(this, [this] { Cook(true).Forget(); });
    EngineEvents() += ForceCreate::Subscribe(this, cook);
    EngineEvents() += Orders::Update::Subscribe(this, refresh);
    EngineEvents() += Message::Other::UpdateConsumables::Subscribe(this, refresh);
    EngineEvents() += Orders::Changed::Subscribe(this, [this, refresh](const Orders::Changed& changed) {
      if (_selectedItem && changed.Order == _selectedItem->OrderModel) refresh();
    });
  }

  Task<> LoadOrders() {
    const auto wheel = _loadingWheelTemplate->Instantiate(_loadingWheelContainer);
    // Bound to the popup's token, so a cancelled wait does not go on to fill the list.
    const EnergyFactoryOrders orders = co_await Model()->Orders().WithToken(Token());
    wheel->Destroy();
    for (const auto& order : orders) {
      const size_t slot = _ordersModels.size();
      const Item item = _ordersModels.emplace_back(New<CafeteriaPopupItemModel>());
      item->OrderModel = order;
      // Angles go by slot, and slots beyond the list get 0: with four angles, the fifth and sixth
      // orders are not rotated.
      item->RotationAngle = slot < _elementsRotations.size() ? _elementsRotations.at(slot) : 0;
      item->OnClick = Bind(this, &CafeteriaPopup::OnItemClick);
    }
    _ordersListTarget->SetData(_orderTemplate, _ordersModels);

    // Prefers the first order that can be cooked, then the first of all. With no orders the result
    // is null, and the empty check keeps front() from being called on an empty list.
    const Item ready = Find(_ordersModels, [](const Item& item) { return item->OrderModel->IsReady(); });
    Select(ready || _ordersModels.empty() ? ready : _ordersModels.front(), Animate::No);
    if (_animationController) co_await KeepChefBusy();
  }

  // The cook greets, goes to work if there is any, and otherwise greets again from time to time.
  Task<> KeepChefBusy() {
    // Subscribed before the greeting starts, so that its end is not missed. Completions of other
    // states are ignored; the first one for NoSelected ends the subscription, whether or not there
    // was work to go to.
    _firstGreeting = _animationController->OnCompleteAnimaton.Subscribe(this, [this](OrderState completed) {
      if (completed != OrderState::NoSelected) return;
      if (SelectedState() == OrderState::Cooking && !_cooking.IsBusy()) _animationController->Play(OrderState::Cooking);
      _firstGreeting.Reset();
    });
    _animationController->PlayIdle();
    // Has no exit of its own; the token given to Delay ends it.
    while (true) {
      co_await Delay(_idleFrequency, Token());
      // An order ready to cook keeps the working animation, so no greeting cuts in.
      if (!_cooking.IsBusy() && SelectedState() != OrderState::Cooking) _animationController->PlayIdle();
    }
  }

  void OnItemClick(const Item& item) {
    // A tap on the order already selected does nothing, so its animation does not restart.
    if (item != _selectedItem && !_cooking.IsBusy()) Select(item, Animate::Yes);
  }

  void Select(const Item& selected, Animate animate) {
    _selectedItem = selected;
    // Goes through all the items, because the one selected before has to lose its mark as well.
    for (const Item& item : _ordersModels) {
      item->IsSelected = item == selected;
      item->UpdateModel();
    }
    Refresh(animate);
  }

  OrderState SelectedState() const {
    if (!_selectedItem) return OrderState::NoSelected;
    // Waiting is tested before readiness, so an order that is both counts as waiting and offers
    // the skip, not the cook button.
    if (_selectedItem->OrderModel->IsWaiting()) return OrderState::Waiting;
    return _selectedItem->OrderModel->IsReady() ? OrderState::Cooking : OrderState::NoEnoughIngredients;
  }

  void Refresh(Animate animate) {
    ClearInfo();
    const OrderState state = SelectedState();
    switch (state) {
      case OrderState::NoSelected:
        // Returns before the price and the animation: with no selection there is no order to
        // price, and no animation is played even for Animate::Yes.
        return ShowText(Model()->SelectInfoKey);
      case OrderState::NoEnoughIngredients:
        ShowOrder(Model()->NotEnoughIngredientInfoKey, _selectedItem->OrderModel->Data.Power);
        CafeteriaPopupItem::ShowIngredient(*_selectedItem->OrderModel, *_ingredientsIconImage,
                                           *_ingredientsCountTarget);
        _buyOrderButon->Owner()->SetActive(true);
        break;
      case OrderState::Cooking:
        ShowOrder(Model()->CookingInfoKey, _selectedItem->OrderModel->Data.Power);
        _createButtonContainer->SetActive(true);
        // The ad's bonus is a share of this dish's energy.
        if (_adScript) _adScript->SetRewardBase(_selectedItem->OrderModel->Data.Power);
        break;
      case OrderState::Waiting:
        ShowText(Model()->WaitingInfoKey);
        // The buy button serves here too: after its confirmation Cook(true) pays to skip the wait,
        // where in the state above it pays for the ingredients.
        for (const auto& part : {_waitObject, _speedUpObject, _buyOrderButon->Owner()}) part->SetActive(true);
        ShowWait();
        break;
    }
    ShowPrice();
    if (animate == Animate::Yes && _animationController) _animationController->Play(state);
  }

  void ClearInfo() {
    // The subscriptions go before the timer they listen to. The exchange empties the field before
    // the release, so a second call finds nothing left to release.
    _waitTicks.Clear();
    if (_waitTimer) std::exchange(_waitTimer, nullptr)->Release();
    for (const auto& part : {_orderInfoObject, _textInfoObject, _createButtonContainer, _buyOrderButon->Owner(),
                             _speedUpObject, _confirmBuyOrderButon->Owner(), _waitObject})
      part->SetActive(false);
    for (const auto& plate : _plates) plate->SetActive(false);
    _ingredientsCountTarget->SetText("");
    ShowIcon(*_ingredientsIconImage, nullptr);
  }

  void ShowText(const std::string& key) const {
    _textInfoObject->SetActive(true);
    _textInfoTarget->SetLocalizationKey(key);
  }

  void ShowOrder(const std::string& key, int power) const {
    _orderInfoObject->SetActive(true);
    _orderInfoTarget->SetLocalizationKey(key);
    // A power of 25 is shown as "+25".
    _orderEnergyTarget->SetText(Format("+{}", power));
    for (const auto& plate : _plates) plate->SetActive(true);
  }

  // The price of skipping a wait falls as the wait runs down.
  void ShowWait() {
    // Overwrites the field without a release, which relies on Refresh having called ClearInfo
    // first.
    _waitTimer = Timer::Create(_selectedItem->OrderModel->WaitingEndTime());
    _waitTicks += ShowCountdown(_waitForTimerTarget, _waitTimer);
    _waitTicks += _waitTimer->TickEvent.Subscribe(this, &CafeteriaPopup::ShowPrice);
  }

  // Runs once for each refresh and again on each tick of the wait.
  void ShowPrice() const {
    if (_selectedItem)
      _buyPriceTarget->SetText(LocalizationUtility::ToGroupedString(_selectedItem->OrderModel->DiamondPrice()));
  }

  Task<> Cook(bool spendDiamondsConfirmed) {
    if (!_selectedItem) co_return;
    // Declared outside the block so that the busy flag is released before Select runs at the end.
    bool isCooked = false;
    {
      // A second request would find the order waiting, and pay to skip that.
      const auto busy = _cooking.TryHold();
      if (!busy) co_return;
      const CancellationToken whileOpen = Token();
      // An own reference, since closing the popup sets _selectedItem to null while the request may
      // still be running.
      const Ref<IEnergyFactoryOrderModel> order = _selectedItem->OrderModel;
      const Task<bool> cooking =
          Model()->Cook({order, _energyEffectPoint->Position(),
                         _animationController ? _animationController->GetTartsDuration() : 0, spendDiamondsConfirmed});
      // A request that yields no value counts as not cooked, and the popup goes back to the same
      // order.
      isCooked = (co_await SafeAwait(cooking).WithToken(whileOpen)).value_or(false);
      if (isCooked) {
        // The dish that was cooked: the order of a wait that ran out during its payment may be another than the one
        // selected.
        const EnergyFactoryOrderData dish = order->Data;
        const Ref<Sprite> picture = order->DishPicture;
        ClearInfo();
        ShowOrder(Model()->CookingRewardKey, dish.Power);
        if (_animationController) co_await _animationController->PlayDone(dish.Uid, picture).WithToken(whileOpen);
      }
    }
    // Success clears the selection and brings back the text that asks for one. Otherwise the same
    // order is selected again, which hides the confirming button and works out the state anew.
    Select(isCooked ? nullptr : _selectedItem, Animate::Yes);
  }

  Ref<SceneObject> _orderInfoObject;
  Ref<TextTarget> _orderInfoTarget;
  Ref<TextTarget> _orderEnergyTarget;
  Ref<SceneObject> _textInfoObject;
  Ref<TextTarget> _textInfoTarget;
  // May be null: the popup then works without animations, and Cook passes 0 as their duration.
  Ref<CafeteriaPopupAnimationController> _animationController;
  std::vector<Ref<SceneObject>> _plates;
  // The pause between two idle greetings.
  TimeSpan _idleFrequency = 10s;
  Ref<SceneObject> _createButtonContainer;
  Ref<Button> _createOrderButon;
  // Optional, like _adScript; both are checked before use.
  Ref<Button> _createOrderButonWhenAdEnabled;
  Ref<Button> _buyOrderButon;
  Ref<SceneObject> _speedUpObject;
  Ref<Button> _confirmBuyOrderButon;
  Ref<Button> _infoButon;
  Ref<TextTarget> _buyPriceTarget;
  Ref<TextTarget> _ingredientsCountTarget;
  Ref<Image> _ingredientsIconImage;
  Ref<SceneObject> _waitObject;
  Ref<TextTarget> _waitForTimerTarget;
  Ref<ListTarget> _ordersListTarget;
  Ref<SceneObject> _orderTemplate;
  std::vector<float> _elementsRotations;
  Ref<SceneObject> _loadingWheelTemplate;
  Ref<SceneObject> _loadingWheelContainer;
  Ref<SceneObject> _energyEffectPoint;
  Ref<AdCafeteriaButton> _adScript;

  std::vector<Item> _ordersModels;
  Item _selectedItem;
  Subscription _firstGreeting;
  BusyFlag _cooking;
  // Set only while a waiting order is shown; ClearInfo releases it.
  Ref<Timer> _waitTimer;
  Subscriptions _waitTicks;

  STORED(CafeteriaPopup, BaseUiElement, _orderInfoObject, _orderInfoTarget, _orderEnergyTarget, _textInfoObject,
         _textInfoTarget, _animationController, _plates, _idleFrequency, _createButtonContainer, _createOrderButon,
         _createOrderButonWhenAdEnabled, _buyOrderButon, _speedUpObject, _confirmBuyOrderButon, _infoButon,
         _buyPriceTarget, _ingredientsCountTarget, _ingredientsIconImage, _waitObject, _waitForTimerTarget,
         _ordersListTarget, _orderTemplate, _elementsRotations, _loadingWheelTemplate, _loadingWheelContainer,
         _energyEffectPoint, _adScript);
};

REGISTER_STORED(CafeteriaPopup);

}  // namespace Tidewell
