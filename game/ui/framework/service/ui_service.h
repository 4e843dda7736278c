#pragma once

#include <functional>
#include <string>

#include "game/core/providers/provider_container.h"
#include "game/core/services/i_service.h"
#include "game/ui/framework/service/ui_context.h"
#include "game/ui/framework/service/ui_elements_module.h"

namespace Tidewell {

class IUIHandlersDataProvider;
class SnappedToLocation;
class UiLayerContainer;

// Shows the whole interface. Features open and close elements with ShowElementCommand and HideElementCommand.
class IUiService : public ServiceInterface<IUiService>, public IProviderContainer<IUIHandlersDataProvider> {
public:
  // These three are null before the start and after the release.
  virtual Ref<IUiContext> GetContext() const = 0;
  virtual Ref<SnappedToLocation> GetSnappedToLocation() const = 0;
  virtual Ref<IUiElementsModule> ElementsModule() const = 0;
  // Null when the container has no such layer.
  virtual Ref<UiLayerContainer> GetLayer(UiElementLayer layer) const = 0;

  virtual Task<Ref<IUiElementHandler>> ShowElement(ShowElementParameters parameters) = 0;
  virtual Task<> HideElement(Ref<IUiElementModel> model, bool immediate = false) = 0;
  virtual Task<> CreateEffectsController() = 0;
  virtual Event<>& DisposeEvent() = 0;

  // A handler of targets, such as the MarkHandler; null when there is none.
  template <class T>
  Ref<T> GetHandler() const {
    const Ref<IUiContext> context = GetContext();
    return context ? context->GetHandler<T>() : nullptr;
  }

  Ref<IUiElementHandler> TryGetElementHandler(const Ref<IUiElementModel>& model) const;
  // Among the popups in the queue, visible or waiting.
  bool HasActiveElement(const HandlerTest& predicate) const;

  template <class T>
  bool ElementIsShown(const std::function<bool(const Ref<T>&)>& condition = nullptr) const {
    return HasActiveElement([&](const Ref<IUiElementHandler>& handler) { return IsSuch(handler->Model(), condition); });
  }

  // The model of the first element with a mark that `elementMark` begins with, or null.
  template <class T>
  Ref<T> TryGetElementModel(const std::string& elementMark,
                            const std::function<bool(const Ref<T>&)>& comparingFunc = nullptr) const {
    return As<T>(FindMarkedModel(elementMark, [&](const Ref<Object>& model) { return IsSuch(model, comparingFunc); }));
  }

private:
  template <class T, class Model>
  static bool IsSuch(const Ref<Model>& model, const std::function<bool(const Ref<T>&)>& condition) {
    const Ref<T> typed = As<T>(model);
    return typed && (!condition || condition(typed));
  }

  Ref<Object> FindMarkedModel(const std::string& elementMark,
                              const std::function<bool(const Ref<Object>&)>& test) const;
};

}  // namespace Tidewell
