#pragma once

#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/component.h"

namespace Tidewell {

class TabGroup;

// A tab that stands in the template, and switches a content object there. Each of its looks is optional.
class TabSelector final : public Component, public IPointerPressHandler {
public:
  const Ref<SceneObject>& Content() const { return _content; }
  bool Available() const { return _available; }

  void Switch(bool selected);
  void Enable();
  void Disable();
  void OnPointerClick(const PointerEvent&) override;

private:
  Ref<SceneObject> _content;
  Ref<SceneObject> _selectedTabView;
  Ref<SceneObject> _unselectedTabView;
  Ref<SceneObject> _disabledTabView;
  Weak<TabGroup> _group;
  bool _available = true;

  STORED(TabSelector, Component, _content, _selectedTabView, _unselectedTabView, _disabledTabView, _group);
};

// Switches between TabSelectors, which can also be named by their content.
class TabGroup final : public Component {
public:
  void SelectTab(const Ref<TabSelector>& selector);
  void EnableTab(const Ref<TabSelector>& selector, bool activate);

  // When it is the current one, the first that is still available takes over.
  void DisableTab(const Ref<TabSelector>& selector);

  void SelectTab(const Ref<SceneObject>& content);
  void EnableTab(const Ref<SceneObject>& content, bool activate);
  void DisableTab(const Ref<SceneObject>& content);

  Event<Ref<TabSelector>> OnDisabledTabSelectedEvent;

private:
  // A popup that chooses no tab itself shows the one whose content the template shows, or else the first: a tab
  // bar must show which tab is open.
  void OnStart() override;
  Ref<TabSelector> TryGetSelector(const Ref<SceneObject>& content) const;
  void SelectNext();

  std::vector<Ref<TabSelector>> _selectors;
  Ref<TabSelector> _currentSelector;

  STORED(TabGroup, Component, _selectors);
};

}  // namespace Tidewell
