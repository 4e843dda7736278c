#include <algorithm>

#include "engine/input/input.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/economy/factories/bubble/factory_bubble_slot.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/pivots/location_pivot.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/pointers/base_pointer_module.h"
#include "game/narrative/pointers/i_pointer_provider.h"
#include "game/narrative/pointers/pointer_turns.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/mark_handler.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

struct PendingUiPointer {
  std::string Alias;
  std::string ElementMark;
  Triggers HideTriggers;
  float Lifetime = 0;
  Actions HideActions;
};

struct AliasTriggers {
  std::string Alias;
  Triggers HideTriggers;
};

struct AliasActions {
  std::string Alias;
  Actions HideActions;
};

// An interface arrow that its hide trigger put away while a popup stood over the screen.
struct CoveredPointer {
  std::string Alias;
  Ref<IUiElementModel> Popup;
};

struct ItemPointer {
  std::string Alias;
  std::string PivotId;
  Ref<ILocationItem> Item;
  // Set for an arrow at any item of a kind: it moves on once its item has taken work.
  Ref<ILocationItemConfig> Config;
  Ref<ContractConfig> Contract;
};

void ReleaseTriggers(const Triggers& triggers) { NodeExtensions::Release(triggers); }

// An item passes when it has room for work, or holds the asked-for contract.
bool PassesContractTest(const ILocationItem& item, const Ref<ContractConfig>& contract) {
  const auto& model = item.Model();
  if (!model) return false;
  const auto& contracts = model->Contracts();
  if (!contract)
    return contracts.empty() ||
           std::ranges::any_of(contracts, [](const Ref<Contract>& slot) { return slot && slot->Id.empty(); });
  return std::ranges::any_of(contracts, [&](const Ref<Contract>& slot) { return slot && slot->Id == contract->Uid(); });
}

}  // namespace

// Ordinary hint pointers asked for by message: over an item of a config, over a given item, over a cell, or over a
// marked part of the interface. It remembers how each goes away, by its hide triggers, its lifetime or a hide
// message, and what runs when it does. An interface pointer comes back whenever an element with its mark shows
// again, until it is stopped. A lesson's interface arrow that its hide trigger put away while a popup was open (any
// popup, such as the farmer's word over a field that has to wait) also comes back once that popup closes, for the
// lesson still asks for it until it stops it; an arrow that answers what the player did has had its answer.
class SimplePointerModule final : public BasePointerModule {
  // The open popups are known before any hide trigger hears of a new one, and a closed one is looked at after the
  // scripts that it ends have stopped their arrows.
  static constexpr int POPUP_WATCH_FIRST = 1000;
  static constexpr int POPUP_WATCH_LAST = -1000;
  static constexpr std::chrono::milliseconds SETTLE_TIME{400};

  Task<> OnInitialize() override {
    co_await BasePointerModule::OnInitialize();
    _cancellationTokenSource = std::make_unique<CancellationSource>();
    _uiService = Session::Service::TryGet<IUiService>();
    _messages += Message::Ui::Element::Shown::Subscribe(this, &SimplePointerModule::OnElementShown, 0);
    _messages += Message::Ui::Element::Shown::Subscribe(this, &SimplePointerModule::OnPopupShown, POPUP_WATCH_FIRST);
    _messages += Message::Ui::Element::Hid::Subscribe(this, &SimplePointerModule::OnPopupHid, POPUP_WATCH_LAST);
    _messages +=
        Message::Ui::Pointer::Simple::ShowItemByConfig::Subscribe(this, &SimplePointerModule::OnShowByConfig, 0);
    _messages += Message::Ui::Pointer::Simple::ShowItem::Subscribe(this, &SimplePointerModule::OnShowItem, 0);
    _messages +=
        Message::Ui::Pointer::Simple::ShowCoordinate::Subscribe(this, &SimplePointerModule::OnShowCoordinate, 0);
    _messages += Message::Ui::Pointer::Simple::ShowUiElement::Subscribe(this, &SimplePointerModule::OnShowUiElement, 0);
    _messages += Message::Ui::Pointer::Simple::Hide::Subscribe(
        this, [this](const Message::Ui::Pointer::Simple::Hide& message) { StopPointer(message.Alias); }, 0);
    _messages += Message::Contract::Started::Subscribe(this, &SimplePointerModule::OnContractStarted, 0);
    _messages += Message::Input::Drag::Begin::Subscribe(this, &SimplePointerModule::OnDragBegin, 0);
    _messages += Message::Input::Drag::End::Subscribe(this, &SimplePointerModule::OnDragEnd, 0);
  }

  void OnRelease() override {
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    _cancellationTokenSource.reset();
    for (const auto& pending : _pendingUiPointers) ReleaseTriggers(pending.HideTriggers);
    for (const auto& entry : _pointerTriggers) ReleaseTriggers(entry.HideTriggers);
    _pendingUiPointers.clear();
    _pointerTriggers.clear();
    _movesPending.clear();
    _openPopups.clear();
    _covered.clear();
    _uiService = nullptr;
    _messages.Clear();
  }

  static Ref<ILocationItemsProvider> Items() { return Session::Provider::TryGet<ILocationItemsProvider>(); }

  Action HideCallback(const std::string& alias) {
    return Bind(this, [this, alias] {
      NoteCovered(alias);
      HidePointer(alias);
    });
  }

  static bool IsPopup(const Ref<IUiElement>& element) {
    return element && element->RootType() == UiElementRootType::Popup;
  }

  void OnPopupShown(const Message::Ui::Element::Shown& message) {
    if (!IsPopup(message.Element) || !message.ElementModel) return;
    std::erase(_openPopups, message.ElementModel);
    _openPopups.push_back(message.ElementModel);
  }

  static bool LessonAsks(const std::string& alias) {
    const auto pointers = Session::Provider::TryGet<IPointerProvider>();
    const auto turns = pointers ? pointers->Turns() : nullptr;
    return turns && turns->LessonAsks(alias);
  }

  // A lesson's interface arrow, put away while a popup is open, waits for the topmost popup to close.
  void NoteCovered(const std::string& alias) {
    if (_openPopups.empty() || !LessonAsks(alias) ||
        std::ranges::find(_pendingUiPointers, alias, &PendingUiPointer::Alias) == _pendingUiPointers.end())
      return;
    std::erase_if(_covered, [&](const CoveredPointer& covered) { return covered.Alias == alias; });
    _covered.push_back({alias, _openPopups.back()});
  }

  void OnPopupHid(const Message::Ui::Element::Hid& message) {
    if (!message.ElementModel || std::erase(_openPopups, message.ElementModel) == 0) return;
    std::vector<std::string> uncovered;
    std::erase_if(_covered, [&](const CoveredPointer& covered) {
      if (covered.Popup != message.ElementModel) return false;
      uncovered.push_back(covered.Alias);
      return true;
    });
    for (const auto& alias : uncovered) ShowWhenSettled(alias).Forget();
  }

  // What the closed popup set off (the quest popup pays its cards as it goes, and the paid lesson then stops the
  // arrow) is let run first, so that an arrow the lesson is done with does not flash back.
  Task<> ShowWhenSettled(std::string alias) {
    if (!_cancellationTokenSource) co_return;
    const auto wait = CancellationSource::Linked(_cancellationTokenSource->Token());
    co_await Delay(SETTLE_TIME, wait.Token());
    if (!_openPopups.empty()) {
      NoteCovered(alias);
      co_return;
    }
    ShowAgain(alias);
  }

  // Back on its marked element, as when that element shows again: its triggers start afresh, without a lifetime.
  void ShowAgain(const std::string& alias) {
    const auto pending = std::ranges::find(_pendingUiPointers, alias, &PendingUiPointer::Alias);
    if (pending == _pendingUiPointers.end() || pending->ElementMark.empty() || !LessonAsks(alias)) return;
    Ref<IUiElement> element;
    const auto pivot = TryGetUiPivot(pending->ElementMark, element);
    if (!pivot) return;
    const PendingUiPointer request = *pending;
    ReleaseTriggers(request.HideTriggers);
    ShowInterfacePointer(pivot, request.Alias, request.HideTriggers,
                         element ? LayerOf(element) : UiElementLayer::Default, {});
  }

  void InitializeTriggers(const Triggers& triggers, const std::string& alias) {
    if (!triggers.empty()) TriggerExtensions::Initialize(triggers, nullptr, HideCallback(alias), 0);
  }

  void OnShowByConfig(const Message::Ui::Pointer::Simple::ShowItemByConfig& message) {
    InitializeTriggers(message.HideTriggers, message.Alias);
    const auto item = TryGetLocationItem(message.LocationItemConfig, message.ContractConfig);
    if (!item) return;
    _locationItemsPointers.push_back(
        {message.Alias, message.PivotId, item, message.LocationItemConfig, message.ContractConfig});
    ShowOnLocationItem(message.Alias, item, message.PivotId, message.HideTriggers);
  }

  static Ref<ILocationItem> TryGetLocationItem(const Ref<ILocationItemConfig>& config,
                                               const Ref<ContractConfig>& contract,
                                               const Ref<ILocationItemModel>& busy = nullptr) {
    const auto items = Items();
    if (!config || !items) return nullptr;
    for (const auto& item : items->TryGetLocationItems(config->Uid()))
      if (Alive(item) && item->Model() != busy && PassesContractTest(*item, contract)) return item;
    return nullptr;
  }

  // An arrow that asks for work at any item of a kind, such as an empty field to sow, leaves the item that has just
  // taken some for the next that has room, however the work was started; with none left it stays where it is. A
  // finger still sowing along the fields is let finish first: an arrow shown under it would end its stroke.
  void OnContractStarted(const Message::Contract::Started& message) {
    for (ItemPointer& pointer : _locationItemsPointers) {
      if (!pointer.Config || !pointer.Item || pointer.Item->Model() != message.LocationItemModel) continue;
      const auto next = TryGetLocationItem(pointer.Config, pointer.Contract, message.LocationItemModel);
      if (!next) continue;
      pointer.Item = next;
      if (std::ranges::find(_movesPending, pointer.Alias) == _movesPending.end()) MoveWhenLetGo(pointer.Alias).Forget();
    }
  }

  Task<> MoveWhenLetGo(std::string alias) {
    if (!_cancellationTokenSource) co_return;
    const auto wait = CancellationSource::Linked(_cancellationTokenSource->Token());
    _movesPending.push_back(alias);
    co_await WaitUntil([] { return !Input::IsPressed(); }, wait.Token());
    std::erase(_movesPending, alias);
    const auto found = std::ranges::find(_locationItemsPointers, alias, &ItemPointer::Alias);
    if (found == _locationItemsPointers.end() || !Alive(found->Item)) co_return;
    // Another start meanwhile may have moved it on again: it goes where the entry says now.
    if (!PassesContractTest(*found->Item, found->Contract)) co_return;
    co_await ShowPointer(found->Item, found->PivotId, found->Alias);
  }

  void ShowOnLocationItem(const std::string& alias, const Ref<ILocationItem>& item, const std::string& pivotId,
                          const Triggers& hideTriggers) {
    _pointerTriggers.push_back({alias, hideTriggers});
    ShowPointer(item, pivotId, alias).Forget();
  }

  void OnShowItem(const Message::Ui::Pointer::Simple::ShowItem& message) {
    ShowOnLocationItem(message.Alias, message.LocationItem, message.PivotId, {});
  }

  void OnShowCoordinate(const Message::Ui::Pointer::Simple::ShowCoordinate& message) {
    ShowPointer(New<LocationPivot>(message.AxialPosition), message.Alias).Forget();
  }

  void OnShowUiElement(const Message::Ui::Pointer::Simple::ShowUiElement& message) {
    Ref<IUiElement> element;
    if (const auto pivot = TryGetUiPivot(message.ElementMark, element)) {
      ShowInterfacePointer(pivot, message.Alias, message.HideTriggers,
                           element ? LayerOf(element) : UiElementLayer::Default, message.HideActions);
      if (message.HideTimeout > 0) HideAfter(message.Alias, message.HideTimeout).Forget();
    }
    _pendingUiPointers.push_back(
        {message.Alias, message.ElementMark, message.HideTriggers, message.HideTimeout, message.HideActions});
  }

  Task<> HideAfter(std::string alias, float seconds) {
    if (!_cancellationTokenSource) co_return;
    const auto wait = CancellationSource::Linked(_cancellationTokenSource->Token());
    co_await Delay(std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)), wait.Token());
    HidePointer(alias);
  }

  // A factory bubble's slot wins over every other marked element: its speed-up button is what is meant.
  Ref<IPivot> TryGetUiPivot(const std::string& mark, Ref<IUiElement>& element) const {
    element = nullptr;
    const auto marks = MarkHandler::Current();
    if (!marks) return nullptr;
    Ref<FactoryBubbleSlot> slot;
    Ref<MarkTarget> target;
    for (const auto& candidate : marks->TryGetAll({mark})) {
      if (!candidate) continue;
      const auto owner = candidate->Element();
      if (const auto bubbleSlot = As<FactoryBubbleSlot>(owner)) {
        slot = bubbleSlot;
      } else if (!element && owner) {
        element = owner;
        target = candidate;
      }
    }
    if (slot) return slot->GetPivot();
    if (!element || !Alive(element->GetSceneObject())) return nullptr;
    std::vector<Ref<ElementPivot>> pivots = element->GetSceneObject()->GetComponentsInChildren<ElementPivot>();
    if (Alive(target))
      for (const auto& own : target->Owner()->GetComponents<ElementPivot>()) pivots.push_back(own);
    if (const auto pivot = PivotFor(pivots, mark)) return pivot;
    // A marked part put away for now, as the quest button until the quests are read after a load, is pointed at all
    // the same: its arrow waits out of sight until the part shows.
    return Alive(target) ? PivotFor(target->Owner()->GetComponentsInChildren<ElementPivot>(Inactive::Include), mark)
                         : nullptr;
  }

  // The pivot that bears the mark's name, or else the first.
  static Ref<ElementPivot> PivotFor(const std::vector<Ref<ElementPivot>>& pivots, const std::string& mark) {
    Ref<ElementPivot> first;
    for (const auto& pivot : pivots) {
      if (!pivot || pivot->IgnoredByPointer()) continue;
      if (pivot->Label() == mark) return pivot;
      if (!first) first = pivot;
    }
    return first;
  }

  void ShowInterfacePointer(const Ref<IPivot>& pivot, const std::string& alias, const Triggers& hideTriggers,
                            UiElementLayer layer, const Actions& hideActions) {
    InitializeTriggers(hideTriggers, alias);
    _pointerTriggers.push_back({alias, hideTriggers});
    if (!hideActions.empty()) {
      NodeExtensions::Initialize(hideActions, nullptr);
      _pointerHideActions.push_back({alias, hideActions});
    }
    ShowUiPointer(pivot, alias, layer).Forget();
  }

  void OnElementShown(const Message::Ui::Element::Shown& message) {
    const auto element = message.Element;
    const auto object = element ? element->GetSceneObject() : nullptr;
    const auto marks = object ? object->GetComponent<MarkTarget>() : nullptr;
    if (!marks) return;
    const auto pending = std::ranges::find_if(_pendingUiPointers, [&](const PendingUiPointer& request) {
      return std::ranges::find(marks->Marks(), request.ElementMark) != marks->Marks().end();
    });
    if (pending == _pendingUiPointers.end() || pending->ElementMark.empty()) return;
    // A part that bears the mark's name is what is meant, as a finished quest card's Collect in the quests popup;
    // otherwise the element's first point.
    Ref<IPivot> pivot;
    for (const auto& candidate : object->GetComponentsInChildren<IPivot>()) {
      const auto marked = As<ElementPivot>(candidate);
      if (marked && marked->Label() == pending->ElementMark) {
        pivot = candidate;
        break;
      }
      if (!pivot && candidate) pivot = candidate;
    }
    if (!pivot) return;
    // Its triggers may still listen from an earlier show; they start afresh.
    ReleaseTriggers(pending->HideTriggers);
    ShowInterfacePointer(pivot, pending->Alias, pending->HideTriggers, element->Layer(), {});
  }

  void HidePointer(const std::string& alias) {
    HideElementByAliasCommand(alias).Execute().Forget();
    if (const auto found = std::ranges::find(_pointerHideActions, alias, &AliasActions::Alias);
        found != _pointerHideActions.end()) {
      const Actions actions = found->HideActions;
      for (const auto& action : actions)
        if (action) action->Run();
      std::erase_if(_pointerHideActions, [&](const AliasActions& entry) {
        if (entry.Alias != alias) return false;
        NodeExtensions::Release(entry.HideActions);
        return true;
      });
    }
    std::erase_if(_pointerTriggers, [&](const AliasTriggers& entry) {
      if (entry.Alias != alias) return false;
      ReleaseTriggers(entry.HideTriggers);
      return true;
    });
    if (const auto found = std::ranges::find(_locationItemsPointers, alias, &ItemPointer::Alias);
        found != _locationItemsPointers.end())
      _locationItemsPointers.erase(found);
  }

  void StopPointer(const std::string& alias) {
    std::erase_if(_pendingUiPointers, [&](const PendingUiPointer& request) { return request.Alias == alias; });
    std::erase_if(_covered, [&](const CoveredPointer& covered) { return covered.Alias == alias; });
    for (const auto& entry : _pointerTriggers)
      if (entry.Alias == alias) ReleaseTriggers(entry.HideTriggers);
    if (const auto found = std::ranges::find(_pointerTriggers, alias, &AliasTriggers::Alias);
        found != _pointerTriggers.end())
      _pointerTriggers.erase(found);
    HidePointer(alias);
  }

  void OnDragBegin(const Message::Input::Drag::Begin& message) {
    const auto items = Items();
    const auto dragged = items ? items->TryGetLocationItem(message.LocationItemId) : nullptr;
    if (!dragged) return;
    const auto found = std::ranges::find_if(_locationItemsPointers, [&](const ItemPointer& entry) {
      return entry.Item && entry.Item->ItemId() == dragged->ItemId();
    });
    if (found != _locationItemsPointers.end()) HideElementByAliasCommand(found->Alias).Execute().Forget();
  }

  void OnDragEnd(const Message::Input::Drag::End& message) {
    const auto found = std::ranges::find_if(_locationItemsPointers, [&](const ItemPointer& entry) {
      return entry.Item && entry.Item->ItemId() == message.LocationItemId;
    });
    if (found != _locationItemsPointers.end()) ShowPointer(found->Item, found->PivotId, found->Alias).Forget();
  }

  std::vector<PendingUiPointer> _pendingUiPointers;
  std::vector<AliasTriggers> _pointerTriggers;
  std::vector<AliasActions> _pointerHideActions;
  std::vector<ItemPointer> _locationItemsPointers;
  std::vector<std::string> _movesPending;         // Aliases whose arrow moves once the finger lifts.
  std::vector<Ref<IUiElementModel>> _openPopups;  // In the order they opened.
  std::vector<CoveredPointer> _covered;
  Subscriptions _messages;
  Ref<IUiService> _uiService;
  std::unique_ptr<CancellationSource> _cancellationTokenSource;
};

Ref<IPointerModule> NewSimplePointerModule() { return New<SimplePointerModule>(); }

}  // namespace Tidewell
