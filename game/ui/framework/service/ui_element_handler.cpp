/*
 * Takes one interface element through loading, showing, toggling and hiding, as a state machine
 * whose steps are coroutines. Create and SetVisible queue their work, so one cannot overtake the
 * other; Destroy takes the queue away, waits a limited time for what runs, and then hides. Since a
 * step may still resume after that wait has run out, steps look at the state again after their
 * waits. State changes raise the module's change counter and then reach the listeners of
 * ChangeStateEvent. A handler is used up by its hide: with the queue gone, later calls to Create
 * or SetVisible do nothing.
 */
#include "game/ui/framework/service/ui_element_handler.h"

#include <utility>

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/data_container.h"
#include "game/core/log/log.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/behaviours/popup_behaviour.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/queue/delayed_visibility_handler.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

class UiElementHandler final : public IUiElementHandler {
public:
  // Needs a live uiService, since its context is fetched at once. Nothing is loaded here.
  UiElementHandler(const Ref<IUiService>& uiService, std::string assetGuid,
                   const Ref<IUiElementsModule>& elementsModule, ShowElementParameters parameters)
      : _uiService(uiService),
        _elementsModule(elementsModule),
        _context(uiService->GetContext()),
        _assetGuid(std::move(assetGuid)),
        _parameters(std::move(parameters)),
        _behaviour(_parameters.OverrideBehaviour) {}

  const ShowElementParameters& Parameters() const override { return _parameters; }
  Ref<IUiElement> View() const override { return _view; }
  UiElementRootType RootType() const override { return _rootType; }
  UiElementLayer Layer() const override { return _layer; }
  Ref<IUiElementBehaviour> Behaviour() const override { return _behaviour; }
  const std::string& GroupUid() const override { return _groupUid; }
  uint32_t Id() const override { return _id; }
  UiElementState State() const override { return _state; }
  bool IsVisible() const override { return _isVisible; }
  int SiblingIndex() const override { return _siblingIndex; }

  // Reads the index back after setting it, as the scene object may settle on another one; the
  // module places its veil by this number. Without a view only the wish is stored.
  void SetSiblingIndex(int index) override {
    _siblingIndex = index;
    if (!Alive(_view)) return;
    _view->GetSceneObject()->SetSiblingIndex(index);
    _siblingIndex = _view->GetSceneObject()->SiblingIndex();
  }

  // False for a view that does not implement IUiInteractableInternal, as for no view.
  bool RaycastIsBlocked() const override {
    const auto view = As<IUiInteractableInternal>(_view);
    return Alive(view) && view->RaycastIsBlocked();
  }

  void SetRaycastIsBlocked(bool isBlocked) override {
    if (const auto view = As<IUiInteractableInternal>(_view); Alive(view)) view->SetBlockRaycast(isBlocked);
  }

  Task<> Create() override { return Enqueue(Bind(this, &UiElementHandler::CreateInternal)); }

  Task<> SetVisible(bool visible) override {
    return Enqueue(Bind(this, [this, visible] { return SetVisibleInternal(visible); }));
  }

  // The condition reads the member anew each time, so a Destroy that begins meanwhile ends the
  // wait even if its last operation still runs.
  Task<> Await() override {
    if (_operationQueue) co_await WaitUntil([this] { return !_operationQueue || !_operationQueue->Any(); });
  }

  // With the queue gone the element is on its way out and stays where it is.
  void UpdateElement(const Ref<ICameraService>& cameraService) override {
    if (_operationQueue && Alive(_view)) _view->UpdatePosition(cameraService);
  }

  bool StandsOffScreen() const override { return Alive(_view) && _view->StandsOffScreen(); }

  // Taking the queue in the first step makes a second call return at once and turns new operations
  // away. The hide request is set before the wait, so a running creation can stop early and need
  // not use up the time.
  Task<> Destroy(bool immediate) override {
    const auto queue = std::exchange(_operationQueue, nullptr);
    if (!queue) co_return;
    _hideRequested = true;
    const ScopeGuard dispose([&] { queue->Dispose(); });

    // The limit runs on game time: begun at 20s, the wait ends at 25s at the latest, with the
    // operation perhaps still suspended.
    const TimeSpan deadline = Time::GameTime() + DESTROY_TIMEOUT;
    co_await WaitUntil([queue, deadline] { return !queue->Any() || Time::GameTime() >= deadline; });
    const bool timedOut = queue->Any();
    queue->ClearQueue();
    // Creating passes as well as the shown states: a creation stopped by the hide request leaves
    // its state there, and its hide messages are still due. From Invalid or Destroyed there is
    // nothing to hide.
    if (_state != UiElementState::Creating && !IsShown()) co_return;

    if (timedOut)
      Log::Warning(Format("[UiElementHandler] Destroy '[{}]|[{}]' timeout!", Alive(_view) ? GetTextInfo(_view) : "null",
                          Model()->Key()));
    co_await HideInternal(immediate);
  }

private:
  static constexpr TimeSpan DESTROY_TIMEOUT = 5s;

  Task<> Enqueue(AwaitableOperationQueue::Operation operation) {
    return _operationQueue ? _operationQueue->Execute(std::move(operation)) : Task<>();
  }

  bool IsShown() const { return _state == UiElementState::Visible || _state == UiElementState::Invisible; }

  // The counter goes up before the event, so a listener that compares counts already finds the new
  // one. The event also fires when the state stays the same, as from Visible to Visible after a
  // SetVisible that changed nothing.
  void SetState(UiElementState state) {
    const UiElementState before = std::exchange(_state, state);
    NoteChange();
    ChangeStateEvent.Invoke(this, before, state);
  }

  void NoteChange() const {
    if (const auto module = _elementsModule.Lock()) module->NoteChange();
  }

  void SetStateByView() { SetState(_view->IsVisible() ? UiElementState::Visible : UiElementState::Invisible); }

  // Destroy gives up on a creation that takes too long, so each wait is followed by a look at the state.
  bool IsCreating() const { return _state == UiElementState::Creating; }

  // A creation goes no further once its element is to be hidden, or once the layer it lands on has been emptied
  // since it began: a trip, a visit or the session's end has taken away the place it was asked for.
  bool IsOutlived() const {
    // Compares release counts: a creation begun at count 3 is outlived if its layer was released
    // at 4, but not if the layer's last release was number 3. A module that is gone counts as a
    // release.
    if (_hideRequested) return true;
    const auto module = _elementsModule.Lock();
    return !module || module->LayerReleasedSince(_layer, _createdAt);
  }

  // Runs only from Destroyed, so a repeated call, or one after a failure, has no effect. The
  // release count is taken before the first wait; taken later, it would hide a release that came
  // during the load.
  Task<> CreateInternal() {
    if (_state != UiElementState::Destroyed) co_return;
    if (const auto module = _elementsModule.Lock()) _createdAt = module->LayerReleases();
    SetState(UiElementState::Creating);
    const Ref<IUiElement> elementTemplate = co_await LoadTemplate();
    if (!IsCreating()) co_return;
    if (!elementTemplate) co_return SetState(UiElementState::Invalid);

    const Ref<UiLayerContainer> parent = ChooseLayer(elementTemplate->Layer());
    // ChooseLayer has to come first, as the outlived test asks about the layer it settles.
    if (!parent || IsOutlived()) co_return GiveUp();
    Build(elementTemplate, *parent);
    Message::Ui::Element::Prepared::Publish(Model(), _view);
    if (_behaviour) co_await _behaviour->Initialize(this);
    if (!IsCreating()) co_return;
    // Asked again because the behaviour's Initialize may have taken long enough for a hide or a
    // release to arrive.
    if (IsOutlived()) co_return GiveUp();
    co_await ShowInternal();
  }

  // Ends an outlived creation unseen. A hide that waits for it still runs its own ending; otherwise the element
  // is invalid, and the registry drops it.
  void GiveUp() {
    // The view is still null when the creation stops before Build. With a hide requested, the
    // state stays Creating on purpose: Destroy lets that state through to HideInternal, which
    // releases the behaviour.
    DestroyElement(std::exchange(_view, nullptr));
    if (_hideRequested) return;
    if (const auto behaviour = std::exchange(_behaviour, nullptr)) behaviour->Release();
    SetState(UiElementState::Invalid);
  }

  // Answers null for each kind of failure, which CreateInternal turns into Invalid. A cancelled
  // load is not logged.
  Task<Ref<IUiElement>> LoadTemplate() {
    try {
      const auto object =
          co_await LoadAssetCommand<SceneObject>(_assetGuid, ErrorHandlingLevel::Low, _parameters.ReleaseTrigger)
              .Execute();
      if (const auto element = object ? object->GetComponent<IUiElement>() : nullptr) co_return element;
      Log::Error("UiElementHandler.Create(): game object has no IUiElement component: " + Model()->Key());
    } catch (const CancelledError&) {
    } catch (const std::exception& error) {
      Log::Exception(Error(Format("{} (the template of {})", error.what(), Model()->Key())));
    }
    co_return nullptr;
  }

  // The group comes from the template's own behaviour even where the parameters override the
  // behaviour. The container's data is used only if there is a behaviour in the end.
  void Build(const Ref<IUiElement>& elementTemplate, UiLayerContainer& parent) {
    _rootType = elementTemplate->RootType();
    NoteChange();
    if (const auto behaviour = elementTemplate->Behaviour()) _groupUid = behaviour->GroupUid();
    _view = elementTemplate->GetSceneObject()->Instantiate(parent.Owner())->GetComponent<IUiElement>();
    if (!_behaviour) _behaviour = _view->Behaviour();
    if (_behaviour && _parameters.DataContainer) TakeData(*_parameters.DataContainer);

    _view->SetLayer(_layer);
    _view->SetModel(Model());
    _view->UpdatePosition();
  }

  // Null once the interface has gone.
  Ref<UiLayerContainer> ChooseLayer(UiElementLayer templateLayer) {
    const auto ui = _uiService.Lock();
    if (!ui) return nullptr;
    // An override of Default means no override. With no override and a template on Popup, the
    // layer is Popup; if the service lacks that layer, it becomes Default.
    _layer = _parameters.OverrideLayer == UiElementLayer::Default ? templateLayer : _parameters.OverrideLayer;
    if (!ui->GetLayer(_layer)) _layer = UiElementLayer::Default;
    // The model's placement layer changes only the container that the object is put in. _layer
    // keeps the logical layer, which the view is told and releases are checked against.
    const auto placement = ui->GetLayer(Model()->PlacementLayer().value_or(_layer));
    return placement ? placement : ui->GetLayer(_layer);
  }

  void TakeData(const IDataContainer& data) {
    const auto settings = As<PopupBehaviourModel>(data.GetComponent<IUiElementBehaviourModel>());
    if (const auto popup = As<IPopupBehaviour>(_behaviour); popup && settings) popup->Apply(*settings);
    VisibilityChecker = data.GetComponent<IUIElementVisibilityChecker>();
    DelayHandler = data.GetComponent<IUIElementDelayHandler>();
  }

  Task<> ShowInternal() {
    try {
      // A popup is registered as not visible; once Create is done, the module hands it to the
      // popups queue.
      co_await _context->RegisterElement(_view, _rootType != UiElementRootType::Popup);
    } catch (const CancelledError&) {
      co_return Abandon();
    } catch (const std::exception& error) {
      Log::Error("UiElementHandler.ShowInternal(): [context].RegisterElement context exception!" +
                 DescribeFailure(_view, error));
      co_return Abandon();
    }
    // A hide that waits for the creation ends the element before anyone hears of it.
    if (!IsCreating() || _hideRequested) co_return;

    _isVisible = _view->IsVisible();
    NoteChange();
    const auto model = Model();
    const auto view = _view;
    // Listeners of these messages still find the handler in Creating; the shown state and its
    // event follow at the end.
    Message::Ui::Element::Shown::Publish(model, view);
    if (view->RootType() == UiElementRootType::Popup) Message::Ui::Element::PopupShown::Publish(model, view);
    model->ElementShownEvent.Invoke();
    if (_elementsModule) _elementsModule->UpdateElementsAfterChange();
    SetStateByView();
  }

  // If the state has moved on, a hide that stopped waiting owns the view, and a late failure must
  // not destroy it or overwrite the state.
  void Abandon() {
    if (!IsCreating()) return;
    SetState(UiElementState::Invalid);
    DestroyElement(std::exchange(_view, nullptr));
  }

  // _isVisible takes the wish at once, while the state follows the view after its sequence: on a
  // hide, IsVisible() is false while State() still says Visible.
  Task<> SetVisibleInternal(bool visible) {
    if (!IsShown() || !Alive(_view)) co_return;
    _isVisible = visible;
    NoteChange();
    if (visible != (_state == UiElementState::Visible)) {
      co_await _view->SetVisibleWithCheck(visible, false);
      // What stood aside for it, or where it now shows, is placed again.
      if (_elementsModule) _elementsModule->UpdateElementsAfterChange();
    }
    // A Destroy that timed out may have started the hide during the wait, and its state must
    // stand.
    if (!IsShown()) co_return;
    Alive(_view) ? SetStateByView() : SetState(UiElementState::Invalid);
  }

  Task<> HideInternal(bool immediate) {
    // Set first, so that a creation or a visibility change that resumes late finds its state gone
    // and stops.
    SetState(UiElementState::Destroying);
    _isVisible = false;
    // From here on the handler no longer counts as a popup or bubble, so the module reads the root
    // type before it calls Destroy.
    _rootType = UiElementRootType::NotRoot;
    NoteChange();
    if (const auto behaviour = std::exchange(_behaviour, nullptr)) behaviour->Release();
    Message::Ui::Element::BeginHid::Publish(Model());
    if (!Alive(_view)) co_return PublishHid(nullptr);

    // Runs as the coroutine's scope ends, after PublishHid, so listeners of Hid still receive the
    // view before it is destroyed.
    const ScopeGuard destroy([this] {
      DestroyElement(std::exchange(_view, nullptr));
      SetState(UiElementState::Destroyed);
    });
    // A cut-off or failed unregistering still ends the hide.
    try {
      co_await _context->UnregisterElement(_view, nullptr, immediate);
    } catch (const CancelledError& error) {
      Log::Warning("UiElementHandler.HideInternal(): [context].UnregisterElement cancellation." +
                   DescribeFailure(_view, error));
    } catch (const std::exception& error) {
      Log::Error("UiElementHandler.HideInternal(): [context].UnregisterElement context exception!" +
                 DescribeFailure(_view, error));
    }
    PublishHid(_view);
  }

  // The view is null if the creation was stopped before it built one; Hid can then arrive without
  // a Shown before it.
  void PublishHid(const Ref<IUiElement>& view) const {
    if (_elementsModule) _elementsModule->UpdateElementsAfterChange();
    const auto model = Model();
    Message::Ui::Element::Hid::Publish(model, view);
    model->ElementHidEvent.Invoke();
  }

  static inline uint32_t _globalId = 0;

  uint32_t _id = _globalId++;
  Weak<IUiService> _uiService;
  // Weak, since the module's entries hold the handlers by strong reference.
  Weak<IUiElementsModule> _elementsModule;
  Weak<IUiContext> _context;
  std::string _assetGuid;
  ShowElementParameters _parameters;
  // Has to stay declared after _parameters: members are initialized in this order, and the
  // constructor reads the override from the member, its argument having been moved from.
  Ref<IUiElementBehaviour> _behaviour;
  Ref<AwaitableOperationQueue> _operationQueue = New<AwaitableOperationQueue>();  // Null once Destroy has begun.
  Ref<IUiElement> _view;
  std::string _groupUid;
  UiElementRootType _rootType = UiElementRootType::NotRoot;
  UiElementLayer _layer = UiElementLayer::Default;
  UiElementState _state = UiElementState::Destroyed;
  int _siblingIndex = 0;
  uint64_t _createdAt = 0;  // The layers' release count when the creation began.
  bool _isVisible = false;
  // Never reset.
  bool _hideRequested = false;
};

// A creation whose template is still loading has no view yet and so is not valid.
bool IUiElementHandler::IsValidState() const {
  using enum UiElementState;
  return (State() == Creating || State() == Visible || State() == Invisible) && Alive(View());
}

// The handler starts as Destroyed and does nothing until Create is called.
Ref<IUiElementHandler> NewUiElementHandler(const Ref<IUiService>& uiService, std::string assetGuid,
                                           const Ref<IUiElementsModule>& elementsModule,
                                           ShowElementParameters parameters) {
  return New<UiElementHandler>(uiService, std::move(assetGuid), elementsModule, std::move(parameters));
}

// A bubble stops counting as soon as its hide begins, since that clears both its root type and its
// visibility.
bool IsBubbleWorkedIn(const IUiElementHandler& handler) {
  const auto& model = handler.Model();
  return handler.RootType() == UiElementRootType::Bubble && handler.IsVisible() && model && model->IsOpenedByTap &&
         model->GivesWayToPopups;
}

}  // namespace Tidewell
