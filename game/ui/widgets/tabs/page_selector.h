#pragma once

#include <vector>

#include "base/events/event.h"

namespace Tidewell {

// One page of a paged popup. Both actions are optional.
class IPageSelectorModel : public virtual Object {
public:
  Action SelectAction;
  Action DeselectAction;
};

// Turns pages, round and round.
class PageSelector final : public virtual Object {
public:
  explicit PageSelector(std::vector<Ref<IPageSelectorModel>> pages) : _pages(std::move(pages)) {}

  int Pages() const { return static_cast<int>(_pages.size()); }
  int CurrentPage() const { return _currentPage; }  // From 1; 0 for none.

  void First() { Select(1); }
  void Next() { Select(_currentPage < Pages() ? _currentPage + 1 : 1); }
  void Previous() { Select(_currentPage > 1 ? _currentPage - 1 : Pages()); }

  Event<> UpdatePagesEvent;

private:
  void Select(int page);
  void Run(Action IPageSelectorModel::* action) const;

  std::vector<Ref<IPageSelectorModel>> _pages;
  int _currentPage = 0;
};

}  // namespace Tidewell
