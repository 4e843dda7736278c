#pragma once

#include <cstdint>
#include <functional>
#include <typeinfo>
#include <vector>

#include "game/core/providers/logic_module.h"
#include "game/ui/framework/service/ui_element_handler.h"

namespace Tidewell {

class IUiPopupsQueue;

using HandlerTest = std::function<bool(const Ref<IUiElementHandler>&)>;

// The registry of shown elements. It also runs the popup queue and its veil.
class IUiElementsModule : public virtual ILogicModule {
public:
  virtual Ref<IUiPopupsQueue> DefaultQueue() const = 0;
  // The popup that takes input, or null.
  virtual Ref<IUiElementHandler> ActiveElement() const = 0;
  virtual std::vector<Ref<IUiElementHandler>> DestroyPendingHandlers() const = 0;
  // Has every element follow its pivot at the end of this frame.
  virtual void UpdateElements() = 0;
  // An element came, went, or changed what it shows: at the end of this frame every element follows its pivot but
  // those that stand off the screen, whose place that cannot change (IUiElement::StandsOffScreen). A town shows a
  // bubble over many of its items, most of them away from the view.
  virtual void UpdateElementsAfterChange() = 0;

  virtual Ref<IUiElementHandler> TryGetHandler(const Ref<IUiElementModel>& model) const = 0;
  // In the order they were shown.
  virtual std::vector<Ref<IUiElementHandler>> GetHandlers(const HandlerTest& predicate) const = 0;
  // The first of them, in the same order, that passes; the others are not asked.
  virtual Ref<IUiElementHandler> TryGetHandler(const HandlerTest& predicate) const = 0;
  bool HasHandler(const HandlerTest& predicate) const { return TryGetHandler(predicate) != nullptr; }
  // Of exactly that class.
  bool HasHandler(const std::type_info& modelType) const;
  // Counts up whenever an element comes or goes, or one changes its state, visibility or root type: what is worked out
  // from the handlers holds while it stands, with no walk over the many bubbles of a town.
  virtual uint64_t Changes() const = 0;
  // A handler's own such change.
  virtual void NoteChange() = 0;

  virtual Task<Ref<IUiElementHandler>> ShowElement(ShowElementParameters parameters) = 0;
  // False when the model has no element of its own.
  virtual Task<bool> HideElement(Ref<IUiElementModel> model, bool immediate) = 0;
  // As a tap on the veil does; false when there is no popup, or it cannot be closed that way.
  virtual Task<bool> HideActiveElement() = 0;

  // A count that grows each time layers are emptied; an element notes it when its creation begins.
  virtual uint64_t LayerReleases() const = 0;
  // Marks the layers emptied: an element whose creation began before lands on none of them, and shows nowhere.
  virtual void MarkLayersReleased(const std::vector<UiElementLayer>& layers) = 0;
  // True when the layer was emptied after `since` was taken, and for every layer once the module is released.
  virtual bool LayerReleasedSince(UiElementLayer layer, uint64_t since) const = 0;
};

Ref<IUiElementsModule> NewUiElementsModule(const Ref<IUiService>& uiService);

// What is worked out from the handlers, worked out again only once they have changed (IUiElementsModule::Changes) or
// the module is another.
template <class T>
class HandlersMemo {
public:
  template <class Work>
  const T& Of(const Ref<IUiElementsModule>& elements, const Work& work) {
    if (!elements) {
      Clear();
    } else if (_elements.Lock() != elements || _changes != elements->Changes()) {
      _elements = elements;
      _changes = elements->Changes();
      _value = work(*elements);
    }
    return _value;
  }

  void Clear() {
    _elements = {};
    _value = {};
  }

private:
  Weak<IUiElementsModule> _elements;
  uint64_t _changes = 0;
  T _value{};
};

}  // namespace Tidewell
