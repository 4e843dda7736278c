#include "game/ui/widgets/tabs/tab_group.h"

#include <algorithm>

#include "engine/canvas/layout/layout_group.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

void ShowTabPart(const Ref<SceneObject>& part, bool isShown) {
  if (Alive(part)) part->SetActive(isShown);
}

// A selected tab is drawn over its neighbours, a disabled one under them. In a row that a layout places, the order of
// the siblings is their order on the screen, and the tabs do not overlap: there the tab stays where it stands.
bool MayReorder(const SceneObject& tab) {
  const Ref<SceneObject> parent = tab.Parent();
  return !parent || !parent->GetComponent<LayoutGroup>();
}

}  // namespace

REGISTER_STORED(TabSelector);
REGISTER_STORED(TabGroup);

void TabSelector::Switch(bool selected) {
  if (!_available) return;
  ShowTabPart(_selectedTabView, selected);
  ShowTabPart(_unselectedTabView, !selected);
  ShowTabPart(_content, selected);
  if (selected && MayReorder(*Owner())) Owner()->SetAsLastSibling();
}

void TabSelector::Enable() {
  _available = true;
  ShowTabPart(_disabledTabView, false);
}

void TabSelector::Disable() {
  _available = false;
  ShowTabPart(_disabledTabView, true);
  for (const auto& part : {_selectedTabView, _unselectedTabView, _content}) ShowTabPart(part, false);
  if (MayReorder(*Owner())) Owner()->SetAsFirstSibling();
}

void TabSelector::OnPointerClick(const PointerEvent&) { _group->SelectTab(Ref(this)); }

void TabGroup::SelectTab(const Ref<TabSelector>& selector) {
  if (!selector->Available()) return OnDisabledTabSelectedEvent.Invoke(selector);
  if (_currentSelector) {
    _currentSelector->Switch(false);
  } else {
    // The first choice: the template may stand on any tab, and only the chosen one may show.
    for (const auto& other : _selectors)
      if (other != selector) other->Switch(false);
  }
  _currentSelector = selector;
  selector->Switch(true);
}

void TabGroup::EnableTab(const Ref<TabSelector>& selector, bool activate) {
  selector->Enable();
  activate ? SelectTab(selector) : selector->Switch(false);
}

void TabGroup::DisableTab(const Ref<TabSelector>& selector) {
  selector->Disable();
  if (selector == _currentSelector) SelectNext();
}

void TabGroup::SelectTab(const Ref<SceneObject>& content) {
  if (const auto selector = TryGetSelector(content)) SelectTab(selector);
}

void TabGroup::EnableTab(const Ref<SceneObject>& content, bool activate) {
  if (const auto selector = TryGetSelector(content)) EnableTab(selector, activate);
}

void TabGroup::DisableTab(const Ref<SceneObject>& content) {
  if (const auto selector = TryGetSelector(content)) DisableTab(selector);
}

void TabGroup::OnStart() {
  if (_currentSelector || _selectors.empty()) return;
  const auto shown = std::ranges::find_if(_selectors, [](const Ref<TabSelector>& selector) {
    return selector->Available() && Alive(selector->Content()) && selector->Content()->IsActiveSelf();
  });
  SelectTab(shown != _selectors.end() ? *shown : _selectors.front());
}

Ref<TabSelector> TabGroup::TryGetSelector(const Ref<SceneObject>& content) const {
  for (const auto& selector : _selectors)
    if (selector->Content() == content) return selector;
  Log::Error("GameObject is not a tab content.");
  return nullptr;
}

void TabGroup::SelectNext() {
  const auto next = std::ranges::find_if(_selectors, [](const auto& selector) { return selector->Available(); });
  _currentSelector = next == _selectors.end() ? nullptr : *next;
  if (_currentSelector) _currentSelector->Switch(true);
}

}  // namespace Tidewell
