/*
 * Spreads a list's elements over row objects each time the list reports an update. Enabling
 * subscribes to that event and hides the row template; disabling drops the subscription but keeps
 * the rows. An update moves the elements in list order, reusing earlier rows before it copies the
 * template, then removes surplus rows and rebuilds the layout.
 */
#include "game/commerce/bank/popups/horizontal_list_layout_wrapping.h"

#include <algorithm>

#include "engine/canvas/layout/layout.h"
#include "engine/scene/scene_object.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

int HorizontalListLayoutWrapping::GetRequiredRowCount(int elementCount) const {
  if (elementCount <= _minRowCount) return elementCount;
  const int columns = std::max(1, _maxColumnCount);
  // Division rounded up: 7 elements at 3 columns give (7 + 2) / 3 = 3 rows.
  return std::max(_minRowCount, (elementCount + columns - 1) / columns);
}

void HorizontalListLayoutWrapping::OnEnable() {
  if (_listTarget)
    _listUpdated = _listTarget->ListTargetUpdatedEvent.Subscribe(this, &HorizontalListLayoutWrapping::OnListUpdated);
  if (_wrappingLayoutGroup && _wrappingLayoutGroup->IsActiveSelf()) _wrappingLayoutGroup->SetActive(false);
}

void HorizontalListLayoutWrapping::OnDisable() { _listUpdated.Reset(); }

void HorizontalListLayoutWrapping::OnListUpdated() {
  if (!_listTarget || !_wrappingLayoutGroup || !_wrappedRowsLayoutGroup) return;
  const auto& elements = _listTarget->Elements();
  const int count = static_cast<int>(elements.size());
  const int required = GetRequiredRowCount(count);
  const int columns = std::max(1, _maxColumnCount);

  size_t row = 0;
  int inRow = 0;
  for (int index = 0; index < count; ++index) {
    if (inRow == 0 && row >= _rows.size()) {
      const auto copy = _wrappingLayoutGroup->Instantiate(_wrappedRowsLayoutGroup, KeepWorldPose::No);
      copy->SetActive(true);
      _rows.push_back(copy);
    }
    const auto element = elements[static_cast<size_t>(index)]->GetSceneObject();
    element->SetParent(_rows[row], KeepWorldPose::No);
    // A reused row may still hold children from the last update; moving each to the end in turn
    // restores list order.
    element->SetAsLastSibling();
    ++inRow;
    const int left = count - index - 1;
    const int rowsAfter = required - static_cast<int>(row) - 1;
    // With a minimum of 2 rows and 3 columns, 3 elements split as 2 and 1: after the second, 1 is
    // left for 1 row.
    if (inRow >= columns || (left > 0 && left <= rowsAfter)) {
      ++row;
      inRow = 0;
    }
  }
  const size_t used = row + (inRow > 0 ? 1 : 0);
  // Surplus rows go last, once the listed elements have moved out of them.
  while (_rows.size() > used) {
    _rows.back()->Destroy();
    _rows.pop_back();
  }
  Layout::RebuildImmediate(_wrappedRowsLayoutGroup);
}

REGISTER_STORED(HorizontalListLayoutWrapping);

}  // namespace Tidewell
