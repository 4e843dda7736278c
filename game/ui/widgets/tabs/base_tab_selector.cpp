/*
 * Holds a tab's on or off state and its two views; a click by default only asks the TabTarget,
 * which calls back SetSelected(true).
 */
#include "game/ui/widgets/tabs/base_tab_selector.h"

#include "engine/scene/scene_object.h"
#include "game/ui/widgets/tabs/tab_target.h"

namespace Tidewell {

REGISTER_STORED(TabSelectorCore);

void TabSelectorCore::SetSelected(bool isSelected) {
  _selected = isSelected;
  UpdateView();
  // State and views are already new when the callback runs, and the copy stays alive even if the
  // callback replaces OnSwitched.
  if (const auto onSwitched = Model()->OnSwitched) onSwitched(isSelected);
}

void TabSelectorCore::OnPointerClick(const PointerEvent&) {
  if (!Model()->IsDisabled && !_selected) SelectTab();
}

void TabSelectorCore::UpdateView() {
  _selectedView->SetActive(_selected);
  _deselectedView->SetActive(!_selected);
}

void TabSelectorCore::SelectTab() { Model()->TabTarget->Select(this); }

}  // namespace Tidewell
