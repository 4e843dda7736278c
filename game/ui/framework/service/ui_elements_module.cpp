#include "game/ui/framework/service/ui_elements_module.h"

#include <unordered_map>
#include <utility>

#include "base/async/scope_guard.h"
#include "base/containers/ordered_map.h"
#include "base/text/format.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/core/application/application_utility.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_service.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/i_resources_service.h"
#include "game/ui/framework/behaviours/popup_behaviour.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/input/veil_presenter.h"
#include "game/ui/framework/queue/ui_elements_config.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/close_targets.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

class UiElementsModule final : public IUiElementsModule {
public:
  explicit UiElementsModule(const Ref<IUiService>& uiService) : _uiService(uiService) {}

private:
  using Handlers = std::vector<Ref<IUiElementHandler>>;

  struct HandlerEntry {
    std::string TemplateGuid;
    Ref<IUiElementHandler> Handler;
    // Asked for while the player's input was answered, and not yet in sight.
    bool AskedByPlayer = false;
  };

  Task<> Initialize() override {
    const auto config =
        co_await LoadFeatureConfigCommand<IUiElementsConfig>("IUiElementsConfig", Global::GLOBAL_RELEASE_TRIGGER)
            .Execute();
    _popupsQueue = NewUiPopupsQueue(*config);
    _subscriptions += _popupsQueue->OnUpdateVisibleElements.Subscribe(this, &UiElementsModule::StackPopups);
    co_await CreateVeil(config->VeilTemplateReference());

    _subscriptions += Message::Camera::Position::Updated::Subscribe(this, &UiElementsModule::UpdateElements);
    _subscriptions += Message::Camera::Zoom::Updated::Subscribe(this, &UiElementsModule::UpdateElements);
    _subscriptions += Message::Ui::Layout::Updated::Subscribe(this, &UiElementsModule::UpdateElements);
    _subscriptions += Message::LocationItem::Moved::Subscribe(this, &UiElementsModule::UpdateElements);
    // A new size of the window moves the map under the interface as a scroll does.
    _subscriptions += Screen::OnChanged().Subscribe(this, &UiElementsModule::UpdateElements);
    _subscriptions += Message::Input::Click::Subscribe(this, &UiElementsModule::OnClick);
    _subscriptions += ApplicationUtility::LateFrameEvent().Subscribe(this, &UiElementsModule::OnLateFrame);
  }

  Task<> CreateVeil(AssetReference templateReference) {
    const auto layer = _uiService->GetLayer(UiElementLayer::Popup);
    if (!layer) co_return;
    _veilPresenter = New<VeilPresenter>(co_await Load<SceneObject>(templateReference, Global::GLOBAL_RELEASE_TRIGGER),
                                        layer->Owner());
    _veilPresenter->Initialize();
    _subscriptions += _veilPresenter->OnClick.Subscribe(this, &UiElementsModule::OnVeilClick);
  }

  void Release() override {
    _released = true;
    _subscriptions.Clear();
    if (const auto veil = std::exchange(_veilPresenter, nullptr)) veil->Release();
    if (const auto queue = std::exchange(_popupsQueue, nullptr)) queue->Dispose();
    for (const auto& [model, entry] : std::exchange(_entries, {})) entry.Handler->Destroy(false).Forget();
    NoteChange();
    _destroyPendingHandlers.clear();
  }

  uint64_t LayerReleases() const override { return _layerReleases; }

  void MarkLayersReleased(const std::vector<UiElementLayer>& layers) override {
    ++_layerReleases;
    for (const UiElementLayer layer : layers) _layerReleasedAt[layer] = _layerReleases;
  }

  bool LayerReleasedSince(UiElementLayer layer, uint64_t since) const override {
    if (_released) return true;
    const auto found = _layerReleasedAt.find(layer);
    return found != _layerReleasedAt.end() && found->second > since;
  }

  Ref<IUiPopupsQueue> DefaultQueue() const override { return _popupsQueue; }
  Ref<IUiElementHandler> ActiveElement() const override {
    return _popupsQueue ? _popupsQueue->ActiveElement() : nullptr;
  }
  Handlers DestroyPendingHandlers() const override { return _destroyPendingHandlers; }
  void UpdateElements() override { _lateUpdateElements = true; }
  void UpdateElementsAfterChange() override { _lateUpdateChanged = true; }

  Ref<IUiElementHandler> TryGetHandler(const Ref<IUiElementModel>& model) const override {
    if (!model) Log::Warning("[IUiElementsModule.TryGetHandler] model is null!");
    const auto found = _entries.find(model);
    return found == _entries.end() ? nullptr : found->second.Handler;
  }

  Handlers GetHandlers(const HandlerTest& predicate) const override { return Where(AllHandlers(), predicate); }

  // Without a list of them all: a town shows an element over many of its items.
  Ref<IUiElementHandler> TryGetHandler(const HandlerTest& predicate) const override {
    for (const auto& [model, entry] : _entries)
      if (predicate(entry.Handler)) return entry.Handler;
    return nullptr;
  }

  uint64_t Changes() const override { return _changes; }
  void NoteChange() override { ++_changes; }

  Handlers AllHandlers() const {
    return GetConverted(_entries, [](const auto& entry) { return entry.second.Handler; });
  }

  Task<Ref<IUiElementHandler>> ShowElement(ShowElementParameters parameters) override {
    const Ref<IUiElementModel> model = parameters.Model;
    if (!model) {
      Log::Error("[IUiElementsModule.ShowElement] model is null!");
      co_return nullptr;
    }
    if (const auto shown = TryGetHandler(model)) co_return shown;

    const std::string templateGuid = TemplateGuidOf(parameters);
    if (const auto identical = FindIdentical(parameters, templateGuid)) {
      Log::Warning(
          Format("[IUiElementsModule.ShowElement] attempt to show an identical popup. Model = '{}'", model->Key()));
      co_return identical;
    }

    const auto handler = NewUiElementHandler(_uiService.Lock(), templateGuid, this, parameters);
    // One that comes by itself was not asked for, though the input that brought it about is being answered: the
    // season's start that a level brings, reached with the experience of a field that the sickle's sweep cuts, waits
    // for the sweep as the level's popup does, and does not end it half way.
    handler->AskedByPlayer = Input::IsBeingAnswered() && !parameters.ComesByItself;
    _entries[model] = {templateGuid, handler, handler->AskedByPlayer};
    NoteChange();
    co_await handler->Create();
    if (parameters.Callback) parameters.Callback(handler);

    // It may have been hidden meanwhile, and its model even shown anew.
    if (TryGetHandler(model) == handler) Admit(handler);
    co_return handler;
  }

  static std::string TemplateGuidOf(const ShowElementParameters& parameters) {
    if (AssetReferenceIsValid(parameters.OverrideViewReference)) return parameters.OverrideViewReference.AssetGuid();
    return Session::Service::Get<IResourcesService>()->GetGuidByKey(parameters.Model->Key());
  }

  // Requests by model object are never identical to another model's.
  Ref<IUiElementHandler> FindIdentical(const ShowElementParameters& parameters, const std::string& templateGuid) const {
    if (parameters.HashType != HashGenerationType::ByModelType) return nullptr;
    const IUiElementModel& wanted = *parameters.Model;
    for (const auto& [model, entry] : _entries) {
      const IUiElementModel& shown = *model;
      if (typeid(shown) == typeid(wanted) && entry.TemplateGuid == templateGuid &&
          entry.Handler->Parameters().HashType == HashGenerationType::ByModelType)
        return entry.Handler;
    }
    return nullptr;
  }

  // A creation that broke off half way keeps its entry, so that it can be hidden, but raises no veil.
  void Admit(const Ref<IUiElementHandler>& handler) {
    if (!handler->IsValidState()) {
      _entries.erase(handler->Model());
      NoteChange();
    } else if (handler->RootType() == UiElementRootType::Popup && handler->State() != UiElementState::Creating)
      _popupsQueue->Register(handler);
  }

  Task<bool> HideElement(Ref<IUiElementModel> model, bool immediate) override {
    if (!model) {
      Log::Warning(Format("[HideElement]({}) model is null!", immediate ? "True" : "False"));
      co_return false;
    }
    const auto handler = TryGetHandler(model);
    if (!handler) co_return false;

    _entries.erase(model);
    NoteChange();
    if (handler->RootType() == UiElementRootType::Popup) _popupsQueue->Unregister(handler);
    _destroyPendingHandlers.push_back(handler);
    NoteChange();
    const ScopeGuard done([&] {
      Remove(_destroyPendingHandlers, handler);
      NoteChange();
    });
    co_await handler->Destroy(immediate);
    co_return true;
  }

  Task<bool> HideActiveElement() override {
    const auto handler = ActiveElement();
    if (!handler) co_return false;
    co_await handler->Await();
    const auto popup = As<IPopupBehaviour>(handler->Behaviour());
    if (popup && !popup->VeilIsClosable()) co_return false;
    co_return co_await HideElement(handler->Model(), false);
  }

  // Stacks the visible popups, with the veil right under the highest that wants one.
  void StackPopups(const Handlers& visible) {
    if (!_veilPresenter) return;
    Ref<IUiElementHandler> veiled;
    int index = 0;
    for (const auto& handler : visible) {
      handler->SetSiblingIndex(++index);
      if (const auto popup = As<IPopupBehaviour>(handler->Behaviour()); popup && popup->HasVeil()) veiled = handler;
    }
    if (const auto before = _veiled.Lock(); veiled != before) {
      _veiled = veiled;
      const bool beforeClosed = before && TryGetHandler(before->Model()) != before;
      const bool playersOwn = veiled && !beforeClosed && IsAskedByPlayer(veiled);
      const TimeSpan settlesAt = veiled && !playersOwn ? Time::RealTime() + EventSystem::SETTLING : TimeSpan();
      EventSystem::HoldOffPresses(_veilPresenter->Object(), settlesAt);
      const bool unseen = veiled && IsComingUpUnasked(veiled, OneClosed());
      EventSystem::LetPressesThrough(_veilPresenter->Object(),
                                     unseen ? Time::RealTime() + EventSystem::REACH : TimeSpan());
      if (veiled) HideTooltipsUnder(veiled, visible);
    }
    SettleNewcomers(visible);
    // A popup in sight has come up; should it come back later, it comes as the others do.
    for (const auto& handler : visible)
      if (auto found = _entries.find(handler->Model()); found != _entries.end() && found->second.Handler == handler)
        found.value().AskedByPlayer = false;
    if (!veiled) return _veilPresenter->Hide();
    _veilPresenter->Show(veiled->SiblingIndex() - 1, As<IPopupBehaviour>(veiled->Behaviour())->VeilAlphaMultiplier());
  }

  // Nothing stands over a veil but the popups above it and their own tooltips: a tooltip of the screen or of a popup
  // beneath, as a slot's Visit in the people bar when the question to leave the game comes up, goes. A tooltip that
  // names no part of its own (the hint of a price's second tap, the season path's portal, the race sticker's task, a
  // clan member's options) is told by when it came: one that stands as the veiled popup comes into sight lies beneath
  // it and goes, and one that has come since, with that popup in sight, is its own or that of a popup above it.
  void HideTooltipsUnder(const Ref<IUiElementHandler>& veiled, const Handlers& visible) {
    const bool comesIntoSight =
        std::ranges::none_of(_inSight, [&](const Weak<IUiElementHandler>& shown) { return shown.Lock() == veiled; });
    std::vector<Ref<SceneObject>> above;
    bool reached = false;
    for (const auto& handler : visible) {
      reached |= handler == veiled;
      if (const auto view = handler->View(); reached && Alive(view)) above.push_back(view->GetSceneObject());
    }
    const auto standsAbove = [&](const Ref<IObserverComponent>& part) {
      const auto component = As<Component>(part);
      const auto object = Alive(component) ? component->Owner() : nullptr;
      return object && std::ranges::any_of(above, [&](const auto& popup) { return object->IsChildOf(*popup); });
    };
    for (const auto& handler : AllHandlers()) {
      if (handler->RootType() != UiElementRootType::Tooltip || !handler->IsValidState()) continue;
      const auto& parts = handler->Model()->ObserverComponents;
      const bool lies = parts.empty() ? comesIntoSight && handler->State() != UiElementState::Creating
                                      : std::ranges::none_of(parts, standsAbove);
      if (lies) HideElementCommand(handler).Execute().Forget();
    }
  }

  // A popup that comes into sight unasked, or in the place of one that closed, takes no press until it stands there:
  // not while it shows itself, nor in the frame after it came, for a press then began before the player could see it
  // and was meant for what stood there. Its veil waits longer, since a tap beside the popup may not have seen it at
  // all. So does one that comes back from under the one that closed, such as a market after its help: the player
  // who closed the help looks for the map, and his next tap, meant for a field, would buy goods at once. Its cross
  // takes a press at once: the player has seen that popup already, and closes it as soon as it is back (the settings
  // after their About), where a tap on the cross that was dropped left him thinking that the next tap, which then
  // closed it from the veil, had done nothing.
  void SettleNewcomers(const Handlers& visible) {
    const bool oneClosed = OneClosed();
    const auto isIn = [](const std::vector<Weak<IUiElementHandler>>& list, const Ref<IUiElementHandler>& handler) {
      return std::ranges::any_of(list, [&](const auto& weak) { return weak.Lock() == handler; });
    };
    std::erase_if(_seen, [this](const Weak<IUiElementHandler>& weak) {
      const auto handler = weak.Lock();
      return !handler || TryGetHandler(handler->Model()) != handler;
    });
    for (const auto& handler : visible) {
      const auto view = handler->View();
      if (isIn(_inSight, handler) || !Alive(view) || (!oneClosed && IsAskedByPlayer(handler))) continue;
      const bool comesBack = isIn(_seen, handler);
      EventSystem::HoldOffPresses(view->GetSceneObject(), Time::RealTime() + EventSystem::SETTLING,
                                  comesBack ? CloseButtonsIn(view->GetSceneObject()) : std::vector<Ref<SceneObject>>());
      if (IsComingUpUnasked(handler, oneClosed))
        EventSystem::LetPressesThrough(view->GetSceneObject(), Time::RealTime() + EventSystem::REACH);
      if (!comesBack) _comingUp.push_back({handler, Time::FrameCount()});
    }
    for (const auto& handler : visible)
      if (!isIn(_seen, handler)) _seen.push_back(handler);
    _inSight.assign(visible.begin(), visible.end());
  }

  // A popup in sight has closed since the last look.
  bool OneClosed() const {
    return std::ranges::any_of(_inSight, [this](const Weak<IUiElementHandler>& weak) {
      const auto handler = weak.Lock();
      return handler && TryGetHandler(handler->Model()) != handler;
    });
  }

  // A popup that the player did not ask for comes into sight for the first time: an announcement that the game brought
  // up at a calm moment, or what a pay brings over the map, as the level's gift a moment after the tap on the pier. A
  // press in the frame after it came was made before the player could see it, for what he saw there (the boat's
  // button, say). Its veil and the popup let such a press through, for `EventSystem::REACH` at most and no longer than
  // until it has shown itself. One that takes the place of a popup that closed does not: the press then was meant for
  // the popup that closed.
  bool IsComingUpUnasked(const Ref<IUiElementHandler>& handler, bool oneClosed) const {
    const auto isIn = [&](const std::vector<Weak<IUiElementHandler>>& list) {
      return std::ranges::any_of(list, [&](const auto& weak) { return weak.Lock() == handler; });
    };
    if (isIn(_inSight) || isIn(_seen)) return false;
    return handler->Parameters().ComesByItself || (!oneClosed && !IsAskedByPlayer(handler));
  }

  // Lets presses in on each newcomer that has shown itself, or has gone.
  void LetInThoseThatStand() {
    std::erase_if(_comingUp, [this](const ComingUp& coming) {
      const auto handler = coming.Handler.Lock();
      const auto view = handler ? handler->View() : nullptr;
      if (!Alive(view)) return true;
      const auto element = view->GetSceneObject()->GetComponent<UiElementCore>();
      if (Time::FrameCount() <= coming.Frame + 1 || (element && !element->HasOpened() && element->IsVisible()))
        return false;
      EventSystem::HoldOffPresses(view->GetSceneObject(), TimeSpan());
      // Shown whole, it is there to be tapped: a press from now on is meant for it.
      EventSystem::LetPressesThrough(view->GetSceneObject(), TimeSpan());
      if (_veilPresenter && _veiled.Lock() == handler)
        EventSystem::LetPressesThrough(_veilPresenter->Object(), TimeSpan());
      return true;
    });
  }

  bool IsAskedByPlayer(const Ref<IUiElementHandler>& handler) const {
    const auto found = _entries.find(handler->Model());
    return found != _entries.end() && found->second.Handler == handler && found->second.AskedByPlayer;
  }

  // A popup that the player has just asked for, by a tap, a drag or Back, closes at the first tap outside it, unless
  // it takes the place of one that closed. Any other popup came by itself (a level, a gift, a quest's end, an
  // announcement, an offer, a timer), or comes back from under one that closed, or next in the queue: a tap begun
  // before it has settled was meant for what stood there, the map or the closed popup, and leaves it in sight; a tap
  // outside once it has settled closes it.
  void OnVeilClick(const PointerEvent& event) {
    if (!ActiveElement()) return;
    HideActiveElement().Forget();
    PassClickThrough(event);
  }

  void OnClick(const Message::Input::Click& click) const {
    if (!Is<UiClickTarget>(click.ClickTarget)) return;
    PointerEvent event;
    event.Position = event.PressPosition = Input::PointerPosition();
    PassClickThrough(event);
  }

  // Hands a click to the see-through popups above the first one that takes input or has a veil.
  void PassClickThrough(const PointerEvent& event) const {
    if (!ActiveElement()) return;
    const Handlers activated = _popupsQueue->ActivatedElements();
    const Handlers visible = _popupsQueue->VisibleElements();
    for (const auto& handler : Handlers(activated.rbegin(), activated.rend())) {
      const auto popup = As<IPopupBehaviour>(handler->Behaviour());
      if (!handler->IsValidState() || !popup || !Contains(visible, handler)) continue;
      if (popup->IsInteractable() || popup->HasVeil()) return;
      if (!handler->RaycastIsBlocked() || popup->NotInteractableClickBehaviour() != ClickBehaviour::AdaptiveSimulation)
        continue;
      if (const auto view = As<IPointerPressHandler>(handler->View())) view->OnPointerClick(event);
    }
  }

  // After a pan, a zoom, a moved item, a new size of the window or of the interface, every element is placed again.
  // After an element came, went or changed, those that stand off the screen are left where they stand: nothing of
  // theirs changed, and they make way for none, nor any for them.
  void OnLateFrame() {
    LetInThoseThatStand();
    const bool edgesMoved = InterfaceEdge::HaveMoved();
    const bool all = std::exchange(_lateUpdateElements, false) || edgesMoved;
    if (!std::exchange(_lateUpdateChanged, false) && !all) return;
    const UiElementCore::PlacingTogether together;
    Handlers placed;
    if (all)
      placed = AllHandlers();
    else
      for (const auto& [model, entry] : _entries)
        if (!entry.Handler->StandsOffScreen()) placed.push_back(entry.Handler);
    const auto cameraService = Session::Service::TryGet<ICameraService>();
    for (const auto& handler : placed) handler->UpdateElement(cameraService);
  }

  Weak<IUiService> _uiService;
  OrderedMap<Ref<IUiElementModel>, HandlerEntry> _entries;
  uint64_t _changes = 0;
  Handlers _destroyPendingHandlers;
  Ref<IUiPopupsQueue> _popupsQueue;
  Ref<VeilPresenter> _veilPresenter;
  Weak<IUiElementHandler> _veiled;                // The popup right above the veil.
  std::vector<Weak<IUiElementHandler>> _inSight;  // The popups that were visible at the last stacking.
  std::vector<Weak<IUiElementHandler>> _seen;     // Those still open that have been in sight at some stacking.
  struct ComingUp {
    Weak<IUiElementHandler> Handler;
    int64_t Frame = 0;  // When it came into sight.
  };
  std::vector<ComingUp> _comingUp;  // Those that came unasked and take no press yet.
  Subscriptions _subscriptions;
  std::unordered_map<UiElementLayer, uint64_t> _layerReleasedAt;
  uint64_t _layerReleases = 0;
  bool _lateUpdateElements = false;  // Every element is placed again at the end of the frame.
  bool _lateUpdateChanged = false;   // Those that an element's change can move are.
  bool _released = false;
};

bool IUiElementsModule::HasHandler(const std::type_info& modelType) const {
  return HasHandler([&](const Ref<IUiElementHandler>& handler) {
    const IUiElementModel& model = *handler->Model();
    return typeid(model) == modelType;
  });
}

Ref<IUiElementsModule> NewUiElementsModule(const Ref<IUiService>& uiService) {
  return New<UiElementsModule>(uiService);
}

}  // namespace Tidewell
