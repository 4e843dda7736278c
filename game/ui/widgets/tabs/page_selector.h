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

class IPageSelector : public virtual Object {
public:
  virtual int Pages() const = 0;
  virtual int CurrentPage() const = 0;  // From 1; 0 for none.
  virtual void Previous() = 0;
  virtual void Next() = 0;
  virtual void First() = 0;

  // With the selector, after each turn of a page.
  Event<Ref<IPageSelector>> UpdatePagesEvent;
};

// Turns pages, round and round.
class PageSelector final : public IPageSelector {
public:
  explicit PageSelector(std::vector<Ref<IPageSelectorModel>> pages) : _pages(std::move(pages)) {}

  int Pages() const override { return static_cast<int>(_pages.size()); }
  int CurrentPage() const override { return _currentPage; }

  void First() override { Select(1); }
  void Next() override { Select(_currentPage < Pages() ? _currentPage + 1 : 1); }
  void Previous() override { Select(_currentPage > 1 ? _currentPage - 1 : Pages()); }

private:
  void Select(int page);
  void Run(Action IPageSelectorModel::* action) const;

  std::vector<Ref<IPageSelectorModel>> _pages;
  int _currentPage = 0;
};

}  // namespace Tidewell
