/*
 * Brings up the interface from stored asset references and takes it down again. OnRun builds the
 * container object first, then the elements module, the drag module that works on it, and at last
 * the effect controllers, which need the container's layers. Requests to show or hide an element
 * are passed on to the elements module, and without one they return an empty task. OnRelease
 * clears the same members, so the getters return null again. The IUiService queries at the end
 * rest on those getters and handle a missing module or handler.
 */
#include "game/ui/framework/service/ui_service.h"

#include <algorithm>
#include <utility>

#include "engine/scene/scene_object.h"
#include "game/core/bus/message_service.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/snapped_to_location.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/i_resources_service.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/input/ui_elements_drag_module.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/screen/screen_rations_config.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/targets/mark_handler.h"
#include "game/ui/targets/ui_handlers_data_provider.h"

namespace Tidewell {

class UiService final : public BaseService, public IUiService {
  Ref<IUiContext> GetContext() const override { return _context; }
  Ref<SnappedToLocation> GetSnappedToLocation() const override {
    return _container ? _container->GetSnappedToLocation() : nullptr;
  }
  Ref<IUiElementsModule> ElementsModule() const override { return _elementsModule; }
  Ref<UiLayerContainer> GetLayer(UiElementLayer layer) const override {
    return Alive(_container) ? _container->GetLayer(layer) : nullptr;
  }
  Event<>& DisposeEvent() override { return _disposeEvent; }

  // Things that are torn down after the interface still ask for their elements to go.
  Task<Ref<IUiElementHandler>> ShowElement(ShowElementParameters parameters) override {
    if (!_elementsModule) return {};
    return _elementsModule->ShowElement(std::move(parameters));
  }

  // The module answers whether the model had an element; this task carries no value, so that
  // answer is dropped here.
  Task<> HideElement(Ref<IUiElementModel> model, bool immediate) override {
    if (!_elementsModule) return {};
    return _elementsModule->HideElement(std::move(model), immediate);
  }

  // The camera service runs first because its camera container is handed to CreateContainer.
  Task<> OnRun() override {
    const auto cameraService = co_await Session::Service::RunAndGet<ICameraService>();
    co_await Session::Service::Run<IMessageService>();
    co_await Session::Service::Run<IResourcesService>();
    co_await CreateContainer(cameraService->Container());

    // Held in a local until Initialize has finished. Until then ElementsModule() is null, so
    // ShowElement and HideElement do nothing instead of reaching a module that is half set up.
    const auto elementsModule = NewUiElementsModule(this);
    co_await elementsModule->Initialize();
    _elementsModule = elementsModule;
    _dragModule = New<UiElementsDragModule>(_elementsModule);
    co_await _dragModule->Initialize();
    co_await CreateEffectsController();
  }

  Task<> CreateContainer(Ref<CameraContainer> cameras) {
    const auto object = co_await CustomInstantiate(_containerReference, nullptr, true, Global::GLOBAL_RELEASE_TRIGGER);
    object->KeepOnSceneLoad();
    _container = object->GetComponent<UiContainer>();
    _context = object->GetComponent<IUiContext>();

    const auto screenRations =
        co_await Load<ScreenRationsConfig>(_screenRationsConfigReference, Global::GLOBAL_RELEASE_TRIGGER);
    _container->GetSnappedToLocation()->Initialize(*cameras);
    _container->Initialize();
    _container->SetCamera(cameras->UiCamera(), *screenRations);
  }

  Task<> CreateEffectsController() override {
    co_await InitializeEffects(UiElementLayer::EffectLayer, _effectControllersReferences);
    co_await InitializeEffects(UiElementLayer::OverlayEffectsLayer, _overlayEffectControllersReferences);
  }

  // The references are taken by value, so the coroutine owns its copy while it waits between
  // instantiations. Controllers are made one at a time in list order, each initialized before the
  // next is begun. A missing layer only logs a warning, so the other layer still gets its effects.
  Task<> InitializeEffects(UiElementLayer layerType, std::vector<AssetReference> references) {
    const auto layer = GetLayer(layerType);
    if (!layer) co_return Log::Warning("UiService no effects layer!");
    for (const AssetReference& reference : references) {
      const auto controller =
          co_await CustomInstantiate(reference, layer->Owner(), false, Global::GLOBAL_RELEASE_TRIGGER);
      // Each referenced asset must supply an IInitializable, as the result is used without a
      // check.
      controller->GetComponent<IInitializable>()->Initialize();
    }
  }

  // Needs the container and the context, so it can run only once CreateContainer has set them.
  // Each handler is in the context before its Initialize runs.
  Task<> AddProvider(Ref<IUIHandlersDataProvider> provider) override {
    _contextHandlersContainer = co_await CustomInstantiate(provider->ContextHandlers(), _container->Owner(), false,
                                                           Global::GLOBAL_RELEASE_TRIGGER);
    for (const auto& handler : _contextHandlersContainer->GetComponents<IUiHandler>()) {
      _context->AddHandler(handler);
      handler->Initialize();
    }
  }

  // The argument is not looked at: what goes is the object that AddProvider left in the member.
  // The member is emptied first, so a second call finds null and returns.
  void RemoveProvider(const Ref<IUIHandlersDataProvider>&) override {
    const auto handlers = std::exchange(_contextHandlersContainer, nullptr);
    if (!Alive(handlers)) return;
    for (const auto& handler : handlers->GetComponents<IUiHandler>()) {
      // Out of the context before Release, so that the context no longer holds a handler that has
      // been released.
      _context->RemoveHandler(handler);
      handler->Release();
    }
    handlers->DestroyImmediate();
  }

  // The null checks let this run after a start that stopped halfway. The drag module goes before
  // the elements module it was built on. Each module's member is emptied before its Release, so
  // calls that come back here meanwhile find no module. Listeners of the dispose event still find
  // the container and the context, since those are dropped only after it.
  void OnRelease() override {
    if (_container) _container->Release();
    if (const auto module = std::exchange(_dragModule, nullptr)) module->Release();
    if (const auto module = std::exchange(_elementsModule, nullptr)) module->Release();
    _disposeEvent.InvokeReporting();
    _disposeEvent.Clear();
    if (const auto container = std::exchange(_container, nullptr)) container->Owner()->DestroyImmediate();
    _context = nullptr;
  }

  AssetReference _containerReference;
  AssetReference _screenRationsConfigReference;
  std::vector<AssetReference> _effectControllersReferences;
  std::vector<AssetReference> _overlayEffectControllersReferences;

  Ref<UiContainer> _container;
  // A component of the same object as _container, so it is dropped when that object is destroyed.
  Ref<IUiContext> _context;
  Ref<SceneObject> _contextHandlersContainer;
  Ref<IUiElementsModule> _elementsModule;
  Ref<UiElementsDragModule> _dragModule;
  Event<> _disposeEvent;

  // Only the four asset references are stored; the other members are filled at run time.
  STORED(UiService, BaseService, _containerReference, _screenRationsConfigReference, _effectControllersReferences,
         _overlayEffectControllersReferences);
};

REGISTER_STORED(UiService);

Ref<IUiElementHandler> IUiService::TryGetElementHandler(const Ref<IUiElementModel>& model) const {
  const auto module = ElementsModule();
  return module ? module->TryGetHandler(model) : nullptr;
}

// False as well when there is no module or no default queue; the search stops at the first popup
// that passes.
bool IUiService::HasActiveElement(const HandlerTest& predicate) const {
  const auto module = ElementsModule();
  return module && module->DefaultQueue() &&
         std::ranges::any_of(module->DefaultQueue()->ActivatedElements(), predicate);
}

// The target's mark has to be a prefix of `elementMark`, not the reverse: a target marked "shop"
// is found for "shop_item", but one marked "shop_item" is not found for "shop". The first target
// whose model passes the test wins.
Ref<Object> IUiService::FindMarkedModel(const std::string& elementMark,
                                        const std::function<bool(const Ref<Object>&)>& test) const {
  const auto marks = GetHandler<MarkHandler>();
  if (!marks) return nullptr;
  const auto beginsTheMark = [&](const std::string& mark) { return elementMark.starts_with(mark); };
  for (const auto& target : MarkHandler::MarkTargets(marks->AllTargets())) {
    if (!Alive(target) || !Alive(target->Element()) || std::ranges::none_of(target->Marks(), beginsTheMark)) continue;
    // An exception from one model or its test is logged, and the search goes on with the next
    // target.
    try {
      if (const auto model = target->Element()->Model(); test(model)) return model;
    } catch (const std::exception& error) {
      Log::Warning(std::string("[UiServiceExtensions.TryGetElementModel] Comparing exception: ") + error.what());
    }
  }
  return nullptr;
}

}  // namespace Tidewell
