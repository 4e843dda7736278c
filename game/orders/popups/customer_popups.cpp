/*
 * Fills and drives two customer popups, one for a single order and one for a list of orders. On
 * show, each pulls its data through the callbacks of its model, fills its rows and texts, and then
 * subscribes to its buttons and to the frame loop that keeps the clock current. Neither changes an
 * order itself: a press hands the order's id back through the model. In the list popup, each order
 * is a child element that raises an event with its id, and the parent passes that on.
 */
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/loop.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/orders/model/i_order.h"
#include "game/orders/popups/beach_order_popup_model.h"
#include "game/orders/popups/customer_order_popup_model.h"
#include "game/orders/ui/order_rows.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/confirmations/armed_press.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/images/grayscale_effect.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

// A customer's picture, by customer type.
struct CustomerImageEntry {
  // Compared for an exact match; with duplicates the first entry wins.
  std::string Name;
  Ref<Sprite> Image;

  STORED_RECORD(Name, Image);
};

namespace {

// Makes one row model for each item that passes keep, in the order given. As keep is a plain
// function pointer, only a lambda without captures can be passed.
std::vector<Ref<CustomerOderPopupItemModel>> Rows(const std::vector<ConsumableInfo>& items, bool skipTooltip,
                                                  bool (*keep)(int count)) {
  std::vector<Ref<CustomerOderPopupItemModel>> rows;
  for (const ConsumableInfo& item : items) {
    if (!keep(item.Count)) continue;
    const auto row = rows.emplace_back(New<CustomerOderPopupItemModel>());
    row->Item = item;
    row->SkipTooltip = skipTooltip;
  }
  return rows;
}

// What an order pays reads as on the pier: coins, then experience, then the rest; none of it that the player can no
// longer use.
std::vector<ConsumableInfo> CoinsFirst(const std::vector<ConsumableInfo>& items) {
  // An item without a config gets an empty uid and so rank 2; the filter below then drops it.
  const auto rank = [](const ConsumableInfo& item) {
    const std::string uid = item.ItemConsumableConfig ? item.ItemConsumableConfig->Uid() : std::string();
    return uid == "coin" ? 0 : uid == "xp" ? 1 : 2;
  };
  std::vector<ConsumableInfo> sorted;
  // One pass per rank keeps items of equal rank in their original sequence. If all are worth
  // showing, gem, xp, coin, rope becomes coin, xp, gem, rope. The config is tested before its Uid
  // is read.
  for (const int wanted : {0, 1, 2})
    for (const ConsumableInfo& item : items)
      if (rank(item) == wanted && item.ItemConsumableConfig && RewardWorthShowing(item.ItemConsumableConfig->Uid()))
        sorted.push_back(item);
  return sorted;
}

// A name with no entry leaves the image with whatever it already shows.
void ShowPicture(Image& image, const std::vector<CustomerImageEntry>& pictures, const std::string& name) {
  const auto found = std::ranges::find(pictures, name, &CustomerImageEntry::Name);
  if (found == pictures.end()) return;
  image.SetOverrideSprite(found->Image);
  image.SetPreserveAspect(true);
}

std::string TimeText(TimeSpan left) { return LocalizationUtility::Durations().ToTimeStringLocalized(left); }

}  // namespace

// The one order of a customer who waits: its picture, name and words, what it asks for and pays, how long it waits,
// and the buttons to send the goods or to send the customer away.
class CustomerOrderPopup final : public BaseUiElement<CustomerOrderPopupModel> {
  void OnShow() override {
    _timeManager = Session::Service::Get<ITimeService>();
    EngineEvents() += _sendButton->OnClick.Subscribe(this, &CustomerOrderPopup::CompleteOrder);
    // Fetched once and kept, as the fill methods below read it and a later press must act on the
    // order the player was shown.
    _currentOrder = Model()->GetOrder();
    FillRequiredItems();
    FillRewardItems();
    FillCustomerInfo();
    // Decided once per showing: an order with no timer at this point hides the clock, and Update
    // then returns at once on every frame.
    _hasTimer = static_cast<bool>(_currentOrder->EndOrderTimer());
    _timer->SetActive(_hasTimer);
    // An order that can't be skipped gets the effect on its button and no subscription, so a tap
    // never reaches SkipOrder.
    if (const auto order = Model()->GetOrder(); order && !order->CanSkip()) {
      _cancelButtonEffect->Show();
    } else {
      EngineEvents() += _cancelButton->OnClick.Subscribe(this, &CustomerOrderPopup::SkipOrder);
    }
    EngineEvents() += Loop::On(Stage::Frame).Subscribe(this, &CustomerOrderPopup::Update);
  }

  // Everything asked for gets a row, whatever its count, and keeps its tooltip.
  void FillRequiredItems() const {
    _requiredItemsTarget->SetData(_requiredItemTemplate,
                                  Rows(_currentOrder->RequiredItems(), false, [](int) { return true; }));
  }

  // The pay is told in the popup itself, so its rows keep no tooltips.
  void FillRewardItems() const {
    _rewardItemsTarget->SetData(
        _rewardItemTemplate, Rows(CoinsFirst(_currentOrder->GiveItems()), true, [](int count) { return count > 0; }));
  }

  void FillCustomerInfo() const {
    const std::string& customer = _currentOrder->Customer();
    // The customer type is part of the key: "otter" gives "order.otter.name" and
    // "order.otter.speech".
    _customerName->SetLocalizationKey(Format("order.{0}.name", customer));
    _customerSpeech->SetLocalizationKey(Format("order.{0}.speech", customer));
    ShowPicture(*_customerImage, _customerImages, customer);
  }

  void Update() {
    if (!_hasTimer || !_currentOrder) return;
    // Asked for anew on each frame, since the order may have dropped its timer by now; the clock
    // then keeps its last text.
    const auto& timer = _currentOrder->EndOrderTimer();
    if (!timer) return;
    // Tested before the text is written, so a zero or negative time is never shown.
    if (timer->TimeLeft() <= TimeSpan::zero()) return Hide();
    _timeToExpire->SetText(TimeText(timer->TimeLeft()));
  }

  // Closes at once without waiting for the outcome: both callbacks are passed as null, so nothing
  // comes back to this popup on success or failure.
  void CompleteOrder() {
    Hide();
    if (Model()->CompleteOrder) Model()->CompleteOrder(_currentOrder->Id(), nullptr, nullptr);
  }

  // A first tap must not carry over to the next showing, where a single tap would then send the
  // customer away.
  void OnHide() override { _skipArmed.Disarm(); }

  // Sending the customer away throws the order and its pay away, so it takes two taps as every press that loses
  // something does: the first only says what the second does.
  void SkipOrder() {
    // The first tap arms the press and stops here. If the press is no longer armed at the next
    // tap, that tap counts as a first one again.
    if (!_skipArmed.IsArmed())
      return _skipArmed.Arm(this, _cancelButton->Owner(), nullptr, std::string(SEND_AWAY_CONFIRM_TEXT));
    _skipArmed.Disarm();
    Hide();
    if (Model()->SkipOder) Model()->SkipOder(_currentOrder->Id());
  }

  Ref<Button> _sendButton;
  Ref<Button> _cancelButton;
  Ref<GrayscaleEffect> _cancelButtonEffect;
  Ref<SceneObject> _requiredItemTemplate;
  Ref<ListTarget> _requiredItemsTarget;
  Ref<SceneObject> _rewardItemTemplate;
  Ref<ListTarget> _rewardItemsTarget;
  Ref<TextTarget> _timeToExpire;
  Ref<SceneObject> _timer;
  Ref<TextTarget> _customerName;
  Ref<TextTarget> _customerSpeech;
  Ref<Image> _customerImage;
  std::vector<CustomerImageEntry> _customerImages;

  Ref<ITimeService> _timeManager;
  Ref<IOrder> _currentOrder;
  bool _hasTimer = false;
  ArmedPress _skipArmed;
  static constexpr std::string_view SEND_AWAY_CONFIRM_TEXT = "tunnel.send_away.confirm";

  // Names the fields that are set up outside the code. Those filled at run time, such as
  // _currentOrder and _hasTimer, stay out.
  STORED(CustomerOrderPopup, BaseUiElement, _sendButton, _cancelButton, _cancelButtonEffect, _requiredItemTemplate,
         _requiredItemsTarget, _rewardItemTemplate, _rewardItemsTarget, _timeToExpire, _timer, _customerName,
         _customerSpeech, _customerImage, _customerImages);
};

// One order of a beach customer, with its own send button.
class BeachOrderPopupItem final : public BaseUiElement<BeachOrderPopupItemModel> {
public:
  // Carries the order's id; BeachOrderPopup subscribes to it when it creates the item.
  Event<std::string> CompleteEvent;

private:
  void OnShow() override {
    _order = Model()->Order;
    FillRequiredItems();
    FillRewardItems();
    EngineEvents() += _sendButton->OnClick.Subscribe(this, &BeachOrderPopupItem::OnSendClicked);
  }

  void FillRequiredItems() {
    for (const ConsumableInfo& item : _order->RequiredItems())
      AddRow(_requiredItemTemplate, _requiredItemsContainer, item);
  }

  void FillRewardItems() {
    // The pay keeps the order's own sequence here, without CoinsFirst. Items with a zero count, no
    // config or no further use get no row.
    for (const ConsumableInfo& item : _order->GiveItems())
      if (item.Count != 0 && item.ItemConsumableConfig && RewardWorthShowing(item.ItemConsumableConfig->Uid()))
        AddRow(_rewardItemTemplate, _rewardItemsContainer, item);
  }

  void OnSendClicked() { CompleteEvent.Invoke(_order->Id()); }

  // The copy takes its template's name, and gets its model before it is registered, the same
  // sequence as in FillOrders.
  void AddRow(const Ref<UiElementCore>& rowTemplate, const Ref<SceneObject>& container, const ConsumableInfo& item) {
    const auto row = Instantiate(rowTemplate, container);
    row->Owner()->SetName(rowTemplate->Owner()->Name());
    const auto model = New<CustomerOderPopupItemModel>();
    model->Item = item;
    row->SetModel(model);
    RegisterElement(row, container);
  }

  Ref<UiElementCore> _rewardItemTemplate;
  Ref<SceneObject> _rewardItemsContainer;
  Ref<SceneObject> _requiredItemsContainer;
  Ref<UiElementCore> _requiredItemTemplate;
  Ref<Button> _sendButton;
  Ref<IOrder> _order;

  STORED(BeachOrderPopupItem, BaseUiElement, _rewardItemTemplate, _rewardItemsContainer, _requiredItemsContainer,
         _requiredItemTemplate, _sendButton);
};

// Every order of a beach customer, the time until the customer leaves, and its gift progress.
class BeachOrderPopup final : public BaseUiElement<BeachOrderPopupModel> {
  void OnShow() override {
    _timeManager = Session::Service::Get<ITimeService>();
    // The bar's model is made only when _giftProgress is set. FillGiftProgress tests the same
    // field, so it never writes to a missing model.
    if (_giftProgress) _giftProgressBar->SetAndUpdateModel(_giftProgressModel = New<UiProgressBarModel>());
    // Without the callback the list is empty, which FitToWords treats as a customer who only
    // speaks.
    _orders = Model()->GetOrders ? Model()->GetOrders() : std::vector<Ref<IOrder>>{};
    if (Model()->GetExpireTime) _expireTime = Model()->GetExpireTime();
    _customerSpeech->SetLocalizationKey(Model()->GetSpeechKey());
    ShowPicture(*_customerImage, _customerImages, Model()->CustomerId);
    FillOrders();
    FillGiftProgress();
    // Needs _orders, so it has to come after they are fetched.
    FitToWords();
    if (_takeRewardButton) EngineEvents() += _takeRewardButton->OnClick.Subscribe(this, &BeachOrderPopup::OnTakeReward);
    EngineEvents() += Loop::On(Stage::Frame).Subscribe(this, &BeachOrderPopup::Update);
  }

  // Told from here rather than from a button, so hiding after a completed order reports it too.
  void OnHide() override {
    if (Model()->Closed) Model()->Closed();
  }

  void OnTakeReward() const {
    if (Model()->TakeRewardClicked) Model()->TakeRewardClicked();
  }

  void FillOrders() {
    for (const auto& order : _orders) {
      const auto item = Instantiate(_orderTemplate, _ordersContainer);
      item->Owner()->SetName(_orderTemplate->Owner()->Name());
      const auto model = New<BeachOrderPopupItemModel>();
      model->Order = order;
      item->SetModel(model);
      EngineEvents() += item->CompleteEvent.Subscribe(this, &BeachOrderPopup::CompleteOrder);
      RegisterElement(item, _ordersContainer);
    }
  }

  void FillGiftProgress() const {
    if (!Model()->GetCustomerGiftProgress || !_giftProgress) return;
    // The pair holds needed first, while the text takes counted first. With {10, 4} the text gets
    // 4 and 10 and the bar 0.4. A needed count of zero gives an empty bar instead of a division by
    // zero.
    const auto [needed, counted] = Model()->GetCustomerGiftProgress();
    _giftProgress->SetText(LocalizationUtility::ToGroupedFraction(counted, needed));
    _giftProgressModel->SetNormalizedValue(needed > 0 ? static_cast<float>(counted) / static_cast<float>(needed) : 0.f);
  }

  // A customer who only speaks, as one who gave up waiting does, shows its words alone: no empty gift bar, and no
  // empty room below them where the orders would stand.
  void FitToWords() const {
    if (_chain) _chain->SetActive(Model()->GetCustomerGiftProgress != nullptr);
    // A height of zero or less turns the shrinking off. With 420 set and no orders, a popup of 600
    // by 900 becomes 600 by 420.
    if (!_orders.empty() || _heightWithoutOrders <= 0) return;
    _ordersContainer->SetActive(false);
    GetRect()->SetSize({GetRect()->Size().X, _heightWithoutOrders});
  }

  // A customer with no time set, or whose time is up, shows no clock rather than an empty one.
  void Update() const {
    // Worked out from the fixed end time on each frame, so nothing is counted down and no error
    // adds up: an end at 12:00:00 seen at 11:58:30 leaves 90 seconds.
    const TimeSpan left = _expireTime ? *_expireTime - _timeManager->CurrentTime() : TimeSpan::zero();
    if (_timeBody) _timeBody->SetActive(left > TimeSpan::zero());
    if (left > TimeSpan::zero()) _timeToExpire->SetText(TimeText(left));
  }

  // Stays open until the model reports success, then closes as a whole, even if other orders
  // remain. No failure callback is passed, so a failed send leaves the popup as it is.
  void CompleteOrder(std::string orderId) {
    if (Model()->CompleteOrder) Model()->CompleteOrder(orderId, Bind(this, [this] { Hide(); }), nullptr);
  }

  Ref<BeachOrderPopupItem> _orderTemplate;
  Ref<SceneObject> _ordersContainer;
  Ref<TextTarget> _timeToExpire;
  Ref<SceneObject> _timeBody;
  Ref<TextTarget> _giftProgress;
  Ref<UiProgressBar> _giftProgressBar;
  Ref<TextTarget> _customerSpeech;
  std::vector<CustomerImageEntry> _customerImages;
  Ref<Image> _customerImage;
  Ref<Button> _takeRewardButton;
  Ref<SceneObject> _chain;
  float _heightWithoutOrders = 0;

  Ref<ITimeService> _timeManager;
  std::vector<Ref<IOrder>> _orders;
  std::optional<DateTime> _expireTime;
  // Shared with _giftProgressBar: a value set on it here is what the bar shows.
  Ref<UiProgressBarModel> _giftProgressModel;

  STORED(BeachOrderPopup, BaseUiElement, _orderTemplate, _ordersContainer, _timeToExpire, _timeBody, _giftProgress,
         _giftProgressBar, _customerSpeech, _customerImages, _customerImage, _takeRewardButton, _chain,
         _heightWithoutOrders);
};

// Each class above with a STORED list has its line here; a new one needs both.
REGISTER_STORED(CustomerOrderPopup);
REGISTER_STORED(BeachOrderPopupItem);
REGISTER_STORED(BeachOrderPopup);

}  // namespace Tidewell
