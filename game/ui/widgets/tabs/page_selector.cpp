/*
 * Turning a page runs the old page's DeselectAction, then the new one's SelectAction, and then
 * tells the subscribers.
 */
#include "game/ui/widgets/tabs/page_selector.h"

#include <algorithm>

namespace Tidewell {

void PageSelector::Select(int page) {
  Run(&IPageSelectorModel::DeselectAction);
  // Without pages, First and Next ask for 1 and get 0, which Run skips.
  _currentPage = std::min(page, Pages());
  Run(&IPageSelectorModel::SelectAction);
  UpdatePagesEvent.Invoke(this);
}

void PageSelector::Run(Action IPageSelectorModel::* action) const {
  if (_currentPage == 0) return;
  if (const Action run = *_pages.at(_currentPage - 1).*action) run();
}

}  // namespace Tidewell
