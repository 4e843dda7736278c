#pragma once

#include "game/ui/targets/base_ui_handler.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

class ITabSelector;

// A strip of tabs, built by the ListTarget on the same object. One of them is selected.
class TabTarget final : public BaseUiTarget {
public:
  // Once the strip is built, the first default tab is selected, or else the first of all.
  template <class TSelector, class TModel>
  void SetSelectors(const Ref<TSelector>& selectorPrefab, const std::vector<Ref<TModel>>& selectorModels) {
    _selectorsTarget->SetData(selectorPrefab, selectorModels);
  }

  void Select(const Ref<ITabSelector>& selector);
  void Select(size_t index);

  const Ref<ListTarget>& SelectorsTarget() const { return _selectorsTarget; }
  const Ref<ITabSelector>& CurrentSelector() const { return _currentSelector; }
  std::vector<Ref<ITabSelector>> Selectors() const;

  // With the selector that is about to be selected.
  Event<Ref<ITabSelector>> TabSelectionUpdatedEvent;

private:
  void OnValidate() override;

  Ref<ListTarget> _selectorsTarget;
  Ref<ITabSelector> _currentSelector;

  STORED(TabTarget, BaseUiTarget, _selectorsTarget);
};

// Keeps exactly one tab of each strip selected.
class TabHandler final : public BaseUiHandler<TabTarget> {
public:
  void AddTarget(const Ref<TabTarget>& target) override;

private:
  static void OnTabDataUpdated(const Ref<TabTarget>& target);
  static void OnTabSelectionUpdated(const TabTarget& target, const Ref<ITabSelector>& selectedTabSelector);

  STORED(TabHandler, BaseUiHandler);
};

}  // namespace Tidewell
