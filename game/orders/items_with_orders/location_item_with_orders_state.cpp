/*
 * Runs the stage of an item in which it gives a customer's predefined orders, from entering until
 * enough are completed. On entry it subscribes to messages, starts the orders controller, and then
 * builds the bubble and the popup model, whose callbacks lead back to this state and its
 * controller. A fill goes from the popup through the state to the controller, whose published
 * message makes the state count completed orders again and either exit or hide the bubble. Entry
 * suspends at two points, so handlers can run before the controller, bubble or popup model exists,
 * and they test for null.
 */
#include "base/text/format.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/items_with_orders/location_item_orders_controller.h"
#include "game/orders/items_with_orders/location_item_with_orders_popup_model.h"
#include "game/orders/orders_messages.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/gift_counter_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

// The config's transitions leave the state through this one exit, whether the target was a set
// number of orders or all of them.
enum class LocationItemWithOrdersExitPoints { AllOrdersSold };

// An item that carries a customer's predefined orders, and moves on once enough of them are sold.
class LocationItemWithOrdersStateConfig final : public BaseStateConfig {
public:
  // Defined at the end of the file, because making the state needs its complete class.
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const std::vector<Ref<CustomerConfig>>& CustomersConfig() const { return _customersConfig; }
  // The type is qualified because inside this class the bare name means the accessor itself; the
  // same holds for TimeCostsConfig.
  const Ref<Tidewell::OrdersLevelConfig>& OrdersLevelConfig() const { return _ordersLevelConfig; }
  const Ref<Tidewell::TimeCostsConfig>& TimeCostsConfig() const { return _timeCostsConfig; }
  const Ref<Sprite>& CustomerBackground() const { return _customerBackground; }
  const Ref<Sprite>& CustomerPortrait() const { return _customerPortrait; }
  const std::string& PopupHeaderKey() const { return _popupHeaderKey; }
  uint32_t TargetCountSoldOrders() const { return _targetCountSoldOrders; }  // 0: all of them.
  // When false, the state never invokes its exit, since both calls that could do so test this flag
  // first. The item then stays here with all its orders completed.
  bool CheckCompletedOrdersForExit() const { return _checkCompletedOrdersForExit; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& TradeClip() const { return _tradeClip; }
  const std::string& CustomerHelloKey() const { return _customerHelloKey; }
  bool ShowDropDownAnimation() const { return _showDropDownAnimation; }
  bool ShowBubble() const { return _showBubble; }
  const AssetReference& PopupReference() const { return _popupReference; }

private:
  // Lists the assets that are held by reference id. The sprites are held directly as objects and
  // are not listed.
  std::vector<AssetUid> GetConfigAssets() const override {
    return SetAssets({_clickClip, _popupReference, _tradeClip});
  }

  std::vector<Ref<CustomerConfig>> _customersConfig;
  Ref<Tidewell::OrdersLevelConfig> _ordersLevelConfig;
  Ref<Tidewell::TimeCostsConfig> _timeCostsConfig;
  Ref<Sprite> _customerBackground;
  Ref<Sprite> _customerPortrait;
  std::string _popupHeaderKey;
  uint32_t _targetCountSoldOrders = 0;
  bool _checkCompletedOrdersForExit = false;
  AssetReference _clickClip;
  AssetReference _tradeClip;
  AssetReference _popupReference;
  std::string _customerHelloKey;
  bool _showDropDownAnimation = false;
  bool _showBubble = false;

  STORED(LocationItemWithOrdersStateConfig, BaseStateConfig, _customersConfig, _ordersLevelConfig, _timeCostsConfig,
         _customerBackground, _customerPortrait, _popupHeaderKey, _targetCountSoldOrders, _checkCompletedOrdersForExit,
         _clickClip, _tradeClip, _popupReference, _customerHelloKey, _showDropDownAnimation, _showBubble);
};

// The view of such an item, with the point where delivered goods drop.
class LocationItemWithOrdersView final : public ClickableView {
public:
  Ref<SceneObject> RewardsEmitter() const { return _rewardsEmitter.Lock(); }

private:
  // Weak, so the view does not keep the object alive. The accessor returns null when it is unset
  // or gone, and the state then uses the base position.
  Weak<SceneObject> _rewardsEmitter;

  STORED(LocationItemWithOrdersView, ClickableView, _rewardsEmitter);
};

class LocationItemWithOrdersState final
    : public BaseState<LocationItemWithOrdersStateConfig, LocationItemWithOrdersView>,
      public ILocationItemWithOrdersState {
public:
  // Set just before the controller starts, and null again once the state is disposed.
  Ref<LocationItemOrdersController> OrdersController() const override { return _ordersController; }

private:
  static constexpr char BUBBLE_PIVOT_ID[] = "bubble";

  Vector3 RewardsEmitter() const override {
    const auto emitter = _view ? _view->RewardsEmitter() : nullptr;
    return emitter ? emitter->Position() : ItemState::RewardsEmitter();
  }

  // The order matters: the provider must be there before the controller, the controller before the
  // completion check, and the bubble and popup model before anything can be shown. Messages are
  // subscribed before the controller starts, so that changes arriving during its start are not
  // missed.
  Task<> OnEnter() override {
    _levelConfig = Global::Config::Consumable::GetLevelConfig();
    _ordersManager = co_await Session::Provider::RunAndGet<IOrdersProvider>();
    // The state may have been left during the await; going on would subscribe and build for an
    // item that has moved on. The same test follows the controller's start.
    if (!IsEntered()) co_return;
    CompositeDisposable +=
        Message::Other::UpdateConsumables::Subscribe(this, &LocationItemWithOrdersState::OnConsumables);
    CompositeDisposable +=
        Message::Orders::Boat::ScreenButtonClicked::Subscribe(this, &LocationItemWithOrdersState::ShowPopup);
    CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(this, [this] { TryShowBubble(); });
    CompositeDisposable +=
        Message::LocationItem::Order::GiveItems::Subscribe(this, &LocationItemWithOrdersState::OnGiveItems);
    co_await StartController();
    if (!IsEntered()) co_return;
    // An item entered with enough orders already completed leaves here, before it takes clicks or
    // gets a bubble.
    if (Config().CheckCompletedOrdersForExit() && CheckOrdersCompleted()) co_return;
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &LocationItemWithOrdersState::OnClick);
    CreateBubble();
    CreatePopupModel();
    if (!CheckOrdersAllCompleted()) TryShowBubble();
  }

  // Only the bubble goes on exit. The controller and the popup model stay until disposal, because
  // a bubble or popup that is still closing may call them.
  void OnExit() override { DisposeAll(_bubblePresenter); }

  // The popup's model holds the controller, and that the item, which holds this state: letting the model go ends the
  // circle, also when the location goes with its orders still open.
  void OnDispose() override {
    // The field is cleared before Dispose runs, so code reached from there sees no controller, and
    // a second disposal finds nothing to do.
    if (_ordersController) std::exchange(_ordersController, nullptr)->Dispose();
    _popupModel = nullptr;
    DisposeAll(_bubblePresenter);
  }

  // Everything the controller reads from its data is filled in before it is constructed.
  Task<> StartController() {
    const auto data = New<LocationItemOrdersControllerData>();
    data->ConnectServices(_ordersManager, Model()->Orders());
    // The profile counts each customer's orders towards a gift, as it does for the other givers' customers.
    data->GetGiftCounter = [](const std::string& customer) {
      const auto counter = ProfileServiceUtility::GetModel<IGiftCounterModel>();
      // Without a counter model the count reads as 0.
      return counter ? counter->GetGiftCount(customer) : 0;
    };
    // The customer and the count are copied into the command, which is not awaited and so cannot
    // rely on the caller's references.
    data->SetGiftCounter = [](const std::string& customer, int count) {
      UpdateModelCommand<IGiftCounterModel>(
          [customer, count](const Ref<IGiftCounterModel>& counter) { counter->SetGiftCount(customer, count); })
          .Execute()
          .Forget();
    };
    data->CustomerConfigs = Config().CustomersConfig();
    data->OrdersLevelConfig = Config().OrdersLevelConfig();
    data->TimeCostsConfig = Config().TimeCostsConfig();
    data->ProcessAttachments =
        Bind(this, [this](const ConsumableAttachments& attachments, const std::string& source,
                          const ConsumableChangeReason& reason) { ProcessAttachments(attachments, source, reason); });
    // Assigned before the await, so handlers that run while the controller starts already find it.
    _ordersController = New<LocationItemOrdersController>(Parent(), data);
    co_await _ordersController->Start();
  }

  // A change in the level consumable may raise the number of orders needed, so the controller is
  // asked to top up. Other changes are ignored, and the return starts the top-up at most once per
  // update, even if the level is listed twice.
  void OnConsumables(const Message::Other::UpdateConsumables& update) {
    if (!_ordersController || !_levelConfig) return;
    for (const auto& change : update.Consumables)
      if (change.Config && change.Config->Uid() == _levelConfig->Uid()) {
        _ordersController->TryAddOrders().Forget();
        return;
      }
  }

  // The sound belongs to a tap on the item itself; the bubble and the screen button go straight to
  // ShowPopup.
  void OnClick() {
    PlaySound(Config().ClickClip());
    ShowPopup();
  }

  // The screen button's message can arrive before the popup model is built or after it is
  // released; the request is then dropped.
  void ShowPopup() {
    if (_popupModel) ShowElementCommand(_popupModel, /*modelIsSingleton=*/true).Execute().Forget();
  }

  // The popup's trade lands here. With the drop animation on, the success callback is wrapped, so
  // the animation starts before the popup's own callback runs.
  void CompleteOrder(std::string orderId, Action onComplete, Action onFailed) {
    if (Config().ShowDropDownAnimation()) {
      const Ref<IOrdersProvider> provider = _ordersManager;
      // The capture copies the old callback before the assignment replaces it, so the wrapper
      // calls the popup's callback and not itself.
      onComplete = Bind(this, [this, provider, orderId, onComplete] {
        // The last order may have moved the item on to its next state already.
        if (IsEntered() && provider->HasOrder(orderId))
          ShowDropDownAnimation(provider->GetOrder(orderId)->RequiredItems());
        if (onComplete) onComplete();
      });
    }
    _ordersController->CompleteOrder(orderId, std::move(onComplete), std::move(onFailed));
  }

  // More than a query: when the target is met it also invokes the exit, so callers must stop when
  // it returns true.
  bool CheckOrdersCompleted() {
    if (!_ordersController) return false;
    const auto orders = _ordersController->GetOrders();
    const auto completed = static_cast<uint32_t>(std::ranges::count_if(
        orders, [](const Ref<IOrder>& order) { return order->State() == OrderState::Completed; }));
    const uint32_t target = Config().TargetCountSoldOrders();
    // With a target of 3, two completed orders return false and the third one exits. With a target
    // of 0 and five orders, all five must be completed; an empty list also passes, since none of
    // its orders is open. A target above the number of orders keeps the item here until more are
    // added and completed.
    if (target > 0 ? completed < target : !CheckOrdersAllCompleted()) return false;
    InvokeExit(LocationItemWithOrdersExitPoints::AllOrdersSold);
    return true;
  }

  // Both may be asked by a bubble that is still going away after the state was left.
  bool CheckOrdersAllCompleted() const {
    // Without a controller nothing is left to sell, so the answer is true, while the check below
    // answers false and the tick stays off.
    if (!_ordersController) return true;
    return std::ranges::all_of(_ordersController->GetOrders(),
                               [](const Ref<IOrder>& order) { return order->State() == OrderState::Completed; });
  }

  bool CheckOrdersCanBeCompleted() const {
    if (!_ordersController) return false;
    return std::ranges::any_of(_ordersController->GetOrders(), [](const Ref<IOrder>& order) {
      // The order must still be idle as well as affordable, so completed ones never light the
      // tick.
      return order->State() == OrderState::Idle && OrderExtensions::CanComplete(order);
    });
  }

  // Which order was filled is not looked at; the checks read only this item's own list. The exit
  // is tried first, and the bubble is hidden here only if the state stays with nothing left to
  // fill.
  void OnGiveItems() {
    if (!IsEntered()) return;
    if (Config().CheckCompletedOrdersForExit() && CheckOrdersCompleted()) return;
    if (CheckOrdersAllCompleted()) HideAll(_bubblePresenter);
  }

  // Only prepares the presenter; TryShowBubble decides whether the bubble appears.
  void CreateBubble() {
    const auto bubble = New<OrdersFromLocationItemBubbleModel>();
    bubble->GetPivot = Bind(_view, [view = _view.Get()] { return view->GetPivot(PivotType::Top, BUBBLE_PIVOT_ID); });
    bubble->OnClick = Bind(this, &LocationItemWithOrdersState::ShowPopup);
    bubble->ShowCheckmark = true;
    bubble->GetCheckmarkState = Bind(this, &LocationItemWithOrdersState::CheckOrdersCanBeCompleted);
    const auto presenter = New<BaseCustomizableBubblePresenter>(bubble);
    // All three answer false, so a tap elsewhere does not close the bubble. It goes when the state
    // hides it or is left.
    presenter->HideOnUiTargetClick = [] { return false; };
    presenter->HideOnWorldTargetClick = [] { return false; };
    presenter->HideOnGameObjectTargetClick = [] { return false; };
    _bubblePresenter = presenter;
  }

  // Shown whenever the item can be used, whether or not its orders are done.
  void TryShowBubble() {
    if (!_bubblePresenter || !Parent()) return;
    // At an alpha of 0.5 the bubble is hidden; it returns only at full visibility. Each visibility
    // message runs this test again.
    if (VisibleAlpha() >= 1)
      _bubblePresenter->ShowTarget();
    else
      _bubblePresenter->HideTarget();
  }

  // Built once per entry and reused for every showing, so the popup must read live data through
  // GetOrders and not from a copied list.
  void CreatePopupModel() {
    _popupModel = New<LocationItemWithOrdersPopupModel>();
    // The lambda holds the controller itself, so the list can still be read after the state has
    // cleared its own field.
    const Ref<LocationItemOrdersController> controller = _ordersController;
    _popupModel->GetOrders = [controller] { return controller->GetOrders(); };
    _popupModel->CompleteOrder = Bind(this, &LocationItemWithOrdersState::CompleteOrder);
    _popupModel->ClickClip = Config().ClickClip();
    _popupModel->TradeClip = Config().TradeClip();
    // The item's cell is copied when the model is built, so a lens tap needs nothing from the
    // state.
    _popupModel->LensClicked = [cell = Model()->AxialPosition()](Ref<ItemConsumableConfig> config) {
      SelectLocationItemCommand{
          .Consumable = std::move(config), .AxialPosition = cell, .ShowPointer = true, .Select = true}
          .Execute()
          .Forget();
    };
    _popupModel->HeaderLocalizationKey = Config().PopupHeaderKey();
    _popupModel->CustomerBackground = Config().CustomerBackground();
    _popupModel->CustomerPortrait = Config().CustomerPortrait();
    _popupModel->CustomerHelloKey = Config().CustomerHelloKey();
  }

  Ref<IOrdersProvider> _ordersManager;
  Ref<LocationItemOrdersController> _ordersController;
  Ref<LocationItemWithOrdersPopupModel> _popupModel;
  // The consumable whose change signals a new level; while it is null, OnConsumables does nothing.
  Ref<IConsumableConfig> _levelConfig;
  Ref<IUiElementPresenter> _bubblePresenter;
};

Ref<IState> LocationItemWithOrdersStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<LocationItemWithOrdersState>(model, item);
}

REGISTER_STORED(LocationItemWithOrdersStateConfig);
REGISTER_STORED(LocationItemWithOrdersView);

}  // namespace Tidewell
