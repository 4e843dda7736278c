#pragma once

#include "engine/scene/component.h"

namespace Tidewell {

class ListTarget;
class SceneObject;

// Wraps the elements of a list into rows: each row fills up to `_maxColumnCount`, but closes early when the elements
// left are just enough to give each row still required one. With no more than `_minRowCount`, each has a row of its
// own. It stands beside the list target and the column that holds the rows; the row template is kept inactive.
class HorizontalListLayoutWrapping final : public Component {
public:
  int GetRequiredRowCount(int elementCount) const;
  size_t RowCount() const { return _rows.size(); }

private:
  void OnEnable() override;
  void OnDisable() override;
  void OnListUpdated();

  std::vector<Ref<SceneObject>> _rows;
  Ref<ListTarget> _listTarget;
  Ref<SceneObject> _wrappedRowsLayoutGroup;
  Ref<SceneObject> _wrappingLayoutGroup;
  int _minRowCount = 0;
  int _maxColumnCount = 1;

  Subscription _listUpdated;

  STORED(HorizontalListLayoutWrapping, Component, _listTarget, _wrappedRowsLayoutGroup, _wrappingLayoutGroup,
         _minRowCount, _maxColumnCount);
};

}  // namespace Tidewell
