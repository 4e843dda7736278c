#include "game/ui/framework/service/ui_context.h"

#include <functional>
#include <typeinfo>
#include <unordered_map>

#include "base/async/when.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/element_components.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/targets/base_ui_handler.h"

namespace Tidewell {

class UiContext final : public Component, public IUiContext {
  using Elements = std::vector<Ref<IUiElement>>;

  // The model listener is the element's, so that elements may share a model. Its items go with it as its children do,
  // but do not follow its model.
  struct Registration {
    Elements Children;
    Elements Items;
    std::vector<Ref<IUiTarget>> Targets;
    Subscription ModelListener;
  };

  void AddHandler(const Ref<IUiHandler>& handler) override {
    _handlers.push_back(handler);
    _handlersOfType.clear();
  }
  void RemoveHandler(const Ref<IUiHandler>& handler) override {
    Remove(_handlers, handler);
    _handlersOfType.clear();
  }
  Ref<Object> FindHandler(bool (*isWanted)(const Ref<Object>&)) const override { return Find(_handlers, isWanted); }

  Task<> RegisterElement(Ref<IUiElement> element, bool isVisible, Ref<IUiElement> parentElement) override {
    // A parent that is being hidden has let its children go already: one it adds now, as a list still filling in
    // frame by frame, would never be let go, and its targets would stay with the handlers after it is destroyed. It
    // goes with its parent's object unshown.
    if (parentElement && !_registrations.contains(parentElement)) return {};
    if (parentElement) _registrations.at(parentElement).Children.push_back(element);
    return Register(element, isVisible);
  }

  Task<> RegisterItem(Ref<IUiElement> element, Ref<IUiElement> parentElement) override {
    // As a child: a parent already being hidden takes no more.
    const auto parent = _registrations.find(parentElement);
    if (parent == _registrations.end()) return {};
    parent->second.Items.push_back(element);
    return Register(element, true);
  }

  Task<> Register(const Ref<IUiElement>& element, bool isVisible) {
    if (_registrations.contains(element)) {
      Log::Warning("[UiContext] ChildElements is already initialized! Element: " + GetTextInfo(element));
      Log::Error("[UiContext] Targets is already initialized! Element: " + GetTextInfo(element));
    } else {
      Bind(element);
    }

    // The show may register further children, which must not be registered twice.
    const Elements children = ChildrenOf(element);
    element->SetContext(this);
    const Task<> show = element->ShowSequence(isVisible);
    for (const auto& child : children) RegisterElement(child, isVisible, nullptr).Forget();
    return show;
  }

  void Bind(const Ref<IUiElement>& element) {
    const SceneObject& object = *element->GetSceneObject();
    const auto targets = EnumerateComponents<IUiTarget, IUiElement>(object, true, true);
    _registrations[element] = {.Children = EnumerateComponents<IUiElement>(object, false, false),
                               .Targets = targets,
                               .ModelListener = FollowModelOf(element)};
    for (const auto& target : targets) {
      target->SetElement(element);
      target->Initialize();
      Offer(*target, [&](IUiHandler& handler) { return handler.TryAddTarget(target); });
    }
  }

  // A handler takes a target for its type alone. Which handlers take a type is learnt from its first target, so that
  // the next ones are not cast across the class tree for every handler at every element shown.
  void Offer(const IUiTarget& target, const std::function<bool(IUiHandler&)>& offer) {
    const std::type_info* type = &typeid(target);
    if (const auto known = _handlersOfType.find(type); known != _handlersOfType.end()) {
      for (const auto& handler : std::vector(known->second)) offer(*handler);
      return;
    }
    std::vector<Ref<IUiHandler>> taking;
    for (const auto& handler : std::vector(_handlers))
      if (offer(*handler)) taking.push_back(handler);
    _handlersOfType.emplace(type, std::move(taking));
  }

  Subscription FollowModelOf(const Ref<IUiElement>& element) {
    const auto model = element->Model();
    if (!model) return {};
    return model->ModelUpdatedEvent.Subscribe(
        this, [this, parent = Weak<IUiElement>(element)] { UpdateChildren(parent.Lock()); });
  }

  void UpdateChildren(const Ref<IUiElement>& parent) const {
    const auto found = _registrations.find(parent);
    if (found == _registrations.end()) return;
    const Ref<IUiElementModel> parentModel = parent->Model();
    // A child that an update lets go, or one it adds, is not held up by it.
    for (const auto& child : Elements(found->second.Children)) {
      // A child on its parent's model has heard already, and telling it again would never end.
      const auto model = child->Model();
      if (model && model != parentModel) model->UpdateModel();
    }
  }

  // Those that follow its model.
  Elements ChildrenOf(const Ref<IUiElement>& element) const {
    const auto found = _registrations.find(element);
    return found == _registrations.end() ? Elements{} : found->second.Children;
  }

  // Its children and its items, all that go with it.
  Elements AllChildrenOf(const Ref<IUiElement>& element) const {
    const auto found = _registrations.find(element);
    if (found == _registrations.end()) return {};
    Elements all = found->second.Children;
    all.insert(all.end(), found->second.Items.begin(), found->second.Items.end());
    return all;
  }

  Task<> UnregisterElement(Ref<IUiElement> element, Ref<IUiElement> parentElement, bool immediate) override {
    // A parent that is being hidden has let its children go first: one that lets a child go again as it ends (a
    // wrapper that owns its entry's view) would hide that child a second time.
    if (parentElement && !_registrations.contains(parentElement) && !_registrations.contains(element)) return {};
    const Task<> done = Unregister(element, immediate);
    if (const auto parent = _registrations.find(parentElement); parent != _registrations.end()) {
      if (!Remove(parent->second.Children, element)) Remove(parent->second.Items, element);
    }
    return done;
  }

  Task<> Unregister(Ref<IUiElement> element, bool immediate) {
    try {
      std::vector<Task<>> children;
      for (const auto& child : AllChildrenOf(element)) children.push_back(Unregister(child, immediate));
      if (immediate) co_await WhenAll(children);
      Unbind(element);
      co_await element->HideSequence(immediate);
      element->SetContext(nullptr);
    } catch (const CancelledError&) {
      throw;
    } catch (const std::exception& error) {
      const std::string step = immediate ? "UnregisterImmediateElement" : "UnregisterElement";
      Log::Error("UiContext." + step + "(): Unregister exception!" + DescribeFailure(element, error));
    }
  }

  void Unbind(const Ref<IUiElement>& element) {
    const auto entry = _registrations.extract(element);
    if (!entry) {
      Log::Warning("[UiContext] ChildElements is not initialized! Element: " + GetTextInfo(element));
      Log::Warning("[UiContext] Targets is not initialized! Element: " + GetTextInfo(element));
      return;
    }
    // A target that has been destroyed meanwhile is still taken from its handlers, which would keep it for ever.
    for (const auto& target : entry.mapped().Targets) {
      Offer(*target, [&](IUiHandler& handler) { return handler.TryRemoveTarget(target); });
      target->Release();
      target->SetElement(nullptr);
    }
  }

  void OnDestroy() override {
    _registrations.clear();
    _handlers.clear();
    _handlersOfType.clear();
  }

  std::unordered_map<Ref<IUiElement>, Registration> _registrations;
  std::vector<Ref<IUiHandler>> _handlers;
  std::unordered_map<const std::type_info*, std::vector<Ref<IUiHandler>>> _handlersOfType;

  STORED(UiContext, Component);
};

REGISTER_STORED(UiContext);

}  // namespace Tidewell
