#include <algorithm>

#include "base/text/text.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/commerce/shop/catalogue/shop_tab_info.h"
#include "game/commerce/shop/pointer/i_shop_pointer_module.h"
#include "game/commerce/shop/popup/shop_item.h"
#include "game/commerce/shop/popup/shop_item_states.h"
#include "game/commerce/shop/popup/shop_popup.h"
#include "game/commerce/shop/popup/shop_tab_selector.h"
#include "game/commerce/shop/popup/shop_ui_element.h"
#include "game/commerce/shop/shop_messages.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/pivots/safe_pivot_wrappers.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/pointers/base_pointer_module.h"
#include "game/narrative/pointers/i_pointer_provider.h"
#include "game/narrative/pointers/pointer_turns.h"
#include "game/narrative/tutorial/tutorial_finger_model.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/updated_tutorial_ab_test_module.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/mark_handler.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {
namespace {

constexpr auto& SHOP_BUTTON_POINTER_ALIAS = IShopPointerModule::SHOP_BUTTON_POINTER_ALIAS;
constexpr auto& SHOP_TAB_POINTER_ALIAS = IShopPointerModule::SHOP_TAB_POINTER_ALIAS;
constexpr auto& SHOP_ITEM_POINTER_COMMAND_ALIAS = IShopPointerModule::SHOP_ITEM_POINTER_COMMAND_ALIAS;

std::vector<std::string> SplitUids(const std::string& text) {
  std::vector<std::string> uids;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    uids.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return uids;
    start = comma + 1;
  }
}

// Of that very class, not of one derived from it.
template <class T, class U>
bool IsExactly(const U* object) {
  if (!object) return false;
  const auto& dynamic = typeid(*object);
  return dynamic == typeid(T);
}

}  // namespace

class ShopPointerModule final : public BasePointerModule, public IShopPointerModule {
public:
  std::vector<std::string> ItemUids() const override { return _itemUids; }

private:
  Task<> OnInitialize() override {
    co_await BasePointerModule::OnInitialize();
    _timeoutOperationQueue = New<AwaitableOperationQueue>();
    if (FindShopButton()) {
      Subscribe();
      co_return;
    }
    _initializeMessages += Message::Ui::ScreenShown::Subscribe(this, &ShopPointerModule::OnScreenShown);
    _initializeMessages += Message::Ui::Pointer::Shop::Show::Subscribe(
        this, [this](const Message::Ui::Pointer::Shop::Show& message) { _pendingItems.push_back(message.ItemUid); });
  }

  void OnRelease() override {
    BasePointerModule::OnRelease();
    _initializeMessages = {};
    _disposables = {};
    if (_timeoutOperationQueue) _timeoutOperationQueue->Dispose();
    _itemUids.clear();
    _tabUids.clear();
    _pendingItems.clear();
    _standingItems.clear();
    _shopButton = nullptr;
    // Last: the timed way that the cancel ends goes back to no standing way of a place being left.
    _timeoutCancellation.Cancel();
  }

  void OnScreenShown() {
    _initializeMessages = {};
    Subscribe();
    for (const auto& items : std::exchange(_pendingItems, {})) ShowStanding(items);
  }

  void Subscribe() {
    using namespace Message;
    _disposables += Input::Drag::Begin::Subscribe(this, [this](const Input::Drag::Begin& drag) {
      if (!drag.FakeLocationItem) return;
      _isDragged = true;
      HideAllPointers();
    });
    _disposables += Input::Drag::End::Subscribe(this, [this](const Input::Drag::End& drag) {
      if (drag.FakeLocationItem) _isDragged = false;
    });
    _disposables += Shop::FriendlyMoveStart::Subscribe(this, [this] {
      _isDragged = true;
      HideAllPointers();
    });
    _disposables += Shop::FriendlyMoveEnd::Subscribe(this, [this] { _isDragged = false; });
    _disposables += Ui::Element::BeginHid::Subscribe(this, [this](const Ui::Element::BeginHid& hid) {
      if (!IsExactly<ShopPopupModel>(hid.ElementModel.Get())) return;
      if (_isResting) return Hide();
      if (HasSomethingToShow() && !_isDragged) PointAtShopButton();
    });
    _disposables += Ui::Popup::TabOpened::Subscribe(this, &ShopPointerModule::OnTabOpened);
    _disposables += Ui::Scroll::VirtualElement::Activated::Subscribe(
        this, [this](const Ui::Scroll::VirtualElement::Activated& shown) {
          if (HasSomethingToShow() && IsPointedCell(shown.Element)) PointAtCell(shown.Element);
        });
    _disposables += Ui::Scroll::VirtualElement::BeforeDeactivate::Subscribe(
        this, [this](const Ui::Scroll::VirtualElement::BeforeDeactivate& hidden) {
          if (IsPointedCell(hidden.Element))
            HideElementByAliasCommand(SHOP_ITEM_POINTER_COMMAND_ALIAS).Execute().Forget();
        });
    // The shop's list builds all its cells at once: the pointed one is looked for once the tab's cells stand.
    _disposables += Shop::Opened::Subscribe(this, [this] { FindPointedCell().Forget(); });
    _disposables += Shop::TabChanged::Subscribe(this, [this] { FindPointedCell().Forget(); });
    _disposables += Ui::Pointer::Shop::Show::Subscribe(
        this, [this](const Ui::Pointer::Shop::Show& message) { ShowStanding(message.ItemUid); });
    _disposables +=
        Ui::Pointer::Shop::ShowWithTimeout::Subscribe(this, [this](const Ui::Pointer::Shop::ShowWithTimeout& message) {
          ShowWithTimeout(message.ItemUid, message.Timeout).Forget();
        });
    _disposables += Ui::Pointer::Shop::Hide::Subscribe(this, [this] {
      _standingItems.clear();
      Hide();
    });
    _disposables += LocationItem::Bought::Subscribe(this, [this] {
      _timeoutCancellation.Cancel();
      if (_isResting) Hide();
    });
    _disposables += Shop::TriedToPlace::Subscribe(this, [this](const Shop::TriedToPlace& tried) {
      if (tried.Result != PlacingResult::Success && HasSomethingToShow()) PointAtShopButton();
    });
  }

  bool HasSomethingToShow() const { return !_itemUids.empty() && !_tabUids.empty(); }

  // A request without a time stands until it is hidden: a timed one, such as a quest's lens, shows over it for its
  // while and then gives it back rather than take it away.
  void ShowStanding(const std::string& items) {
    _standingItems = items;
    Show(items);
  }

  // A later request takes over the tabs too, and a search that ends after it adds nothing.
  void Show(const std::string& items) {
    const auto uids = SplitUids(items);
    _isResting = false;
    _itemUids = uids;
    _tabUids.clear();
    const uint64_t request = ++_request;
    PointAtShopButton();
    const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
    const auto shop = provider ? provider->TryGetModule<IShopItemsModule>() : nullptr;
    if (shop) FindTabs(shop, uids, request).Forget();
  }

  Task<> FindTabs(Ref<IShopItemsModule> shop, std::vector<std::string> uids, uint64_t request) {
    co_await shop->Initialize();
    if (request != _request) co_return;
    for (const auto& tab : shop->ShopTabInfos())
      for (const auto& entry : tab->GetShopItemInfos())
        for (const auto& uid : uids)
          if (entry && entry->ShopItemUid() == uid) _tabUids.push_back(tab->ShopTabUid());
  }

  Task<> ShowWithTimeout(std::string items, float timeout) {
    _timeoutCancellation.Cancel();
    _timeoutCancellation = CancellationSource();
    const CancellationToken token = _timeoutCancellation.Token();
    co_await _timeoutOperationQueue->Execute(
        [this, self = Ref<ShopPointerModule>(this), items, timeout, token] { return RunTimed(items, timeout, token); });
  }

  // A timed request is a lens's: its arrow stands as the lens's arrows on the map do. Once the player has pressed
  // elsewhere after its time (he collects the bread on his way to the shop), the way rests, and no longer holds back
  // what waits for it, but its arrow stands on: the shop that he opens next opens at the entry's tab, with its arrows,
  // and the way ends as that shop closes or the entry is bought. A press in the shop that leads off the way (its cross)
  // ends the way, and so does a request that stands without a time or came later.
  Task<> RunTimed(std::string items, float timeout, CancellationToken token) {
    AnswerTurns();
    Show(items);
    const auto wait = std::chrono::milliseconds(static_cast<int64_t>(std::max(0.0f, timeout) * 1000));
    const auto followsTheWay = [self = Weak<ShopPointerModule>(this)](const Ref<IUiElement>& pressed) {
      const auto module = self.Lock();
      return module && module->IsOnTheWay(pressed);
    };
    co_await SafeAwait(StandAsLensArrow(wait, token, followsTheWay), {}, LogFailure::No);
    if (token.IsCancelled() || !_standingItems.empty() || !HasSomethingToShow() || IsShopOpen()) {
      Hide();
      // The standing way comes back at the shop's button. A place being left has lost its screen, and with it the
      // button, before its pointers are released: there the release ends the way.
      if (!_standingItems.empty() && FindShopButton()) Show(_standingItems);
      co_return;
    }
    _isResting = true;
  }

  // The timed way answers what the player has just asked for: a lesson's arrow elsewhere (the old mine's over its
  // bubble) waits out of sight while it shows, at the button as inside the shop, so that one way stands at a time.
  // Arrows that a lesson claimed keep its turn.
  static void AnswerTurns() {
    const auto pointers = Session::Provider::TryGet<IPointerProvider>();
    const auto turns = pointers ? pointers->Turns() : nullptr;
    if (!turns) return;
    for (const auto& alias : Aliases())
      if (!turns->LessonAsks(alias)) turns->Answer(alias);
  }

  // The way to an entry leads through the shop's button, and in the shop through its tabs to the entry: a press on one
  // of them is a step along it. One beside them, as on the shop's cross, lets the arrow go at its time.
  bool IsOnTheWay(const Ref<IUiElement>& pressed) {
    const auto object = pressed ? pressed->GetSceneObject() : nullptr;
    if (!Alive(object)) return false;
    const auto button = FindShopButton();
    const auto buttonObject = button ? button->GetSceneObject() : nullptr;
    return (Alive(buttonObject) && object->IsChildOf(*buttonObject)) || Is<ShopTabSelector>(pressed) ||
           Is<ShopItem>(pressed);
  }

  void Hide() {
    _isResting = false;
    HideAllPointers();
    _itemUids.clear();
    _tabUids.clear();
  }

  static void HideAllPointers() {
    for (const char* alias : {SHOP_ITEM_POINTER_COMMAND_ALIAS, SHOP_TAB_POINTER_ALIAS, SHOP_BUTTON_POINTER_ALIAS})
      HideElementByAliasCommand(alias).Execute().Forget();
  }

  enum class WithFinger : bool { No, Yes };

  void PointAt(const Ref<IUiElement>& element, const std::string& label, const std::string& alias,
               WithFinger finger = WithFinger::No) {
    HideAllPointers();
    if (!element || !Alive(element->GetSceneObject())) {
      Log::Error("[ShopPointerModule] element is invalid on show pointer. label='" + label + "', alias='" + alias +
                 "'");
      return;
    }
    if (finger == WithFinger::Yes)
      ShowTutorialFinger(As<ShopItem>(element), PivotType::Top, alias, label);
    else
      ShowPointer(element, PivotType::Top, alias, label).Forget();
  }

  // A finger that carries the entry's picture out of the shop towards the middle of the screen, and rests while the
  // player drags the entry.
  static void ShowTutorialFinger(const Ref<ShopItem>& cell, PivotType pivotType, const std::string& alias,
                                 const std::string& label) {
    const SafePivotWrapper wrapper(FindPivot(cell, pivotType),
                                   "IUiElement with label '" + label + "' and pointer alias '" + alias + "'");
    const auto model = New<TutorialFingerModel>();
    model->Alias = alias;
    model->GetPivot = [wrapper] { return wrapper.GetPivot(); };
    model->TryGetPivot = [wrapper] { return wrapper.TryGetPivot(); };
    model->Layer = LayerOf(cell);
    model->EndMove = [] { return CameraUtility::GetCenterOfScreenPosition(); };
    model->TryGetDragObject = [weak = Weak<ShopItem>(cell)](Ref<SceneObject> parent) {
      const auto held = weak.Lock();
      return Alive(held) && Alive(parent) && held->TryInstantiateAnimationDragObject(parent);
    };
    const Ref<ShopItemModel> cellModel = cell->Model();
    model->OnComplete = [weak = Weak<ShopItemModel>(cellModel)] {
      if (const auto held = weak.Lock()) held->DragStartEvent = held->DragEndEvent = nullptr;
    };
    cellModel->DragStartEvent = Chain(cellModel->DragStartEvent, Bind(model, &TutorialFingerModel::DisableAnimation));
    cellModel->DragEndEvent = Chain(cellModel->DragEndEvent, Bind(model, &TutorialFingerModel::EnableAnimation));
    ShowModel(alias, model).Forget();
  }

  static Action Chain(Action first, Action then) {
    if (!first) return then;
    return [first = std::move(first), then = std::move(then)] {
      first();
      then();
    };
  }

  // Players of the updated tutorial are shown how to drag the entry out, where others see an arrow.
  static WithFinger FingerForCohort() {
    const auto abTests = Session::Service::TryGet<IAbTestLogicService>();
    return abTests && abTests->TryGetModule<IUpdatedTutorialAbTestModule>() ? WithFinger::Yes : WithFinger::No;
  }

  void PointAtShopButton() { PointAt(FindShopButton(), "ShopUiElement", SHOP_BUTTON_POINTER_ALIAS); }

  Ref<ShopUiElement> FindShopButton() {
    if (_shopButton && Alive(_shopButton->GetSceneObject())) return _shopButton;
    const auto marks = MarkHandler::Current();
    if (!marks) return nullptr;
    const auto mark = marks->TryGetByElementType<ShopUiElement>();
    _shopButton = mark ? As<ShopUiElement>(mark->Element()) : nullptr;
    return _shopButton;
  }

  void OnTabOpened(const Message::Ui::Popup::TabOpened& opened) {
    const auto selector = As<ShopTabSelector>(opened.Selector);
    if (!IsExactly<ShopTabSelector>(selector.Get()) || !HasSomethingToShow()) return;
    const auto& tab = selector->Model()->Tab;
    if (tab && std::ranges::find(_tabUids, tab->ShopTabUid()) != _tabUids.end()) {
      HideElementByAliasCommand(SHOP_TAB_POINTER_ALIAS).Execute().Forget();
      return;
    }
    PointAt(FindTabSelector(_tabUids.front()), "ShopTabSelector", SHOP_TAB_POINTER_ALIAS);
  }

  static Ref<ShopTabSelector> FindTabSelector(const std::string& tabUid) {
    const auto marks = MarkHandler::Current();
    if (!marks) return nullptr;
    for (const auto& mark : marks->TryGetAllByElementType<ShopTabSelector>())
      if (const auto selector = mark ? As<ShopTabSelector>(mark->Element()) : nullptr;
          selector && selector->Model()->Tab && selector->Model()->Tab->ShopTabUid() == tabUid)
        return selector;
    return nullptr;
  }

  bool IsPointedCell(const Ref<IUiElement>& element) const {
    const auto cell = As<ShopItem>(element);
    if (!IsExactly<ShopItem>(cell.Get())) return false;
    const auto& entry = cell->Model()->Entry;
    return entry && std::ranges::find(_itemUids, entry->ShopItemUid()) != _itemUids.end();
  }

  static bool IsShopOpen() {
    const auto ui = Session::Service::TryGet<IUiService>();
    return ui && ui->ElementsModule()->TryGetHandler(
                     [](const Ref<IUiElementHandler>& each) { return IsExactly<ShopPopupModel>(each->Model().Get()); });
  }

  Task<> FindPointedCell() {
    co_await NextFrame();
    co_await NextFrame();
    if (!HasSomethingToShow()) co_return;
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto handler = ui ? ui->ElementsModule()->TryGetHandler([](const Ref<IUiElementHandler>& each) {
      return IsExactly<ShopPopupModel>(each->Model().Get());
    })
                            : nullptr;
    const auto popup = handler ? handler->View() : nullptr;
    if (!popup || !Alive(popup->GetSceneObject())) co_return;
    for (const auto& cell : popup->GetSceneObject()->GetComponentsInChildren<ShopItem>())
      if (IsPointedCell(cell)) co_return PointAtCell(cell);
  }

  void PointAtCell(const Ref<IUiElement>& cell) {
    PointAt(cell, "ShopItem", SHOP_ITEM_POINTER_COMMAND_ALIAS, FingerForCohort());
  }

  Subscriptions _initializeMessages;
  Subscriptions _disposables;
  std::vector<std::string> _itemUids;
  std::vector<std::string> _tabUids;
  std::vector<std::string> _pendingItems;
  std::string _standingItems;
  CancellationSource _timeoutCancellation;
  Ref<AwaitableOperationQueue> _timeoutOperationQueue;
  bool _isDragged = false;
  bool _isResting = false;  // The lens's time is over, and its arrow and way wait for the shop.
  Ref<ShopUiElement> _shopButton;
  uint64_t _request = 0;
};

Ref<IPointerModule> NewShopPointerModule() { return New<ShopPointerModule>(); }

}  // namespace Tidewell
