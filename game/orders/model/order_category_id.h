/*
 * Keeps a list of category names and tells whether two such lists share a name.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "base/stored/stored.h"

namespace Tidewell {

// A set of names of order categories.
class OrderCategoryId {
public:
  OrderCategoryId() = default;
  explicit OrderCategoryId(std::string category) : _categories{std::move(category)} {}
  explicit OrderCategoryId(std::vector<std::string> categories) : _categories(std::move(categories)) {}

  const std::vector<std::string>& Categories() const { return _categories; }
  bool IsNothing() const { return _categories.empty(); }
  // One common name is enough: {a, b} and {b, c} intersect. An empty list intersects nothing, not
  // even another empty one.
  bool Intersect(const OrderCategoryId& other) const {
    return std::ranges::find_first_of(_categories, other._categories) != _categories.end();
  }

private:
  std::vector<std::string> _categories;

  STORED_RECORD(_categories);
};

}  // namespace Tidewell
