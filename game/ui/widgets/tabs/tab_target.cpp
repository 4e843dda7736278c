/*
 * Selects one tab of a strip and turns the others off. When the list is rebuilt, TabHandler gives
 * each tab's model its TabTarget and makes the first choice; later choices come in through Select.
 * Select raises TabSelectionUpdatedEvent, on which TabHandler switches the old tab off, and then
 * switches the new one on itself. Without a TabHandler listening, the old tab would stay on.
 */
#include "game/ui/widgets/tabs/tab_target.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/ui/ui_messages.h"
#include "game/ui/widgets/tabs/base_tab_selector.h"

namespace Tidewell {

REGISTER_STORED(TabTarget);
REGISTER_STORED(TabHandler);

void TabTarget::Select(const Ref<ITabSelector>& selector) {
  // A tab that is already on raises no event and publishes no message.
  if (selector->Selected()) return;
  TabSelectionUpdatedEvent.Invoke(selector);
  // First, so that a tab whose opening hands over to another (as the neighbours do to the friends when there is no
  // clan to show) leaves that other one as the current.
  _currentSelector = selector;
  selector->SetSelected(true);
  Message::Ui::Popup::TabOpened::Publish(selector);
  Message::Other::Event::Publish("PopupChangeActiveTabEvent.CHANGE");
}

void TabTarget::Select(size_t index) {
  const auto& elements = _selectorsTarget->Elements();
  // The index counts all list elements, while Selectors() leaves out those that are no tabs. An
  // index past the end, or at such an element, does nothing.
  if (const auto selector = index < elements.size() ? As<ITabSelector>(elements[index]) : nullptr) Select(selector);
}

std::vector<Ref<ITabSelector>> TabTarget::Selectors() const {
  std::vector<Ref<ITabSelector>> selectors;
  for (const auto& element : _selectorsTarget->Elements())
    if (auto selector = As<ITabSelector>(element)) selectors.push_back(std::move(selector));
  return selectors;
}

void TabTarget::OnValidate() { _selectorsTarget = Owner()->GetComponent<ListTarget>(); }

void TabHandler::AddTarget(const Ref<TabTarget>& target) {
  BaseUiHandler::AddTarget(target);
  WhileHeld(target,
            target->SelectorsTarget()->ListTargetUpdatedEvent.Subscribe([target] { OnTabDataUpdated(target); }));
  WhileHeld(target, target->TabSelectionUpdatedEvent.Subscribe(
                        [target](const Ref<ITabSelector>& selector) { OnTabSelectionUpdated(*target, selector); }));
}

void TabHandler::OnTabDataUpdated(const Ref<TabTarget>& target) {
  const auto selectors = target->Selectors();
  if (selectors.empty()) return;
  // Before the choice below, since a tab's click goes through this link and selecting may run
  // callbacks.
  for (const auto& selector : selectors) selector->SelectorModel()->TabTarget = target;
  // With defaults on the second and fourth tabs, the second wins.
  const auto chosen =
      std::ranges::find_if(selectors, [](const auto& tab) { return tab->SelectorModel()->DefaultSelected; });
  target->Select(chosen != selectors.end() ? *chosen : selectors.front());
}

void TabHandler::OnTabSelectionUpdated(const TabTarget& target, const Ref<ITabSelector>& selectedTabSelector) {
  const auto selectors = target.Selectors();
  if (std::ranges::find(selectors, selectedTabSelector) == selectors.end())
    LogUnknownArgumentError("selectedTabSelector", selectedTabSelector->TypeName());
  // Checks Selected() so that tabs which are off already do not hear "off" again.
  for (const auto& selector : selectors)
    if (selector != selectedTabSelector && selector->Selected()) selector->SetSelected(false);
}

}  // namespace Tidewell
