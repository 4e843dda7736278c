#pragma once

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/object/ref.h"

namespace Tidewell {

// Targets in the order they came. Taking one out walks nothing, so that a list of a thousand slots goes away in
// linear time; the gaps close when the list is next read, or when an addition finds them the larger half of it: a list
// that nobody reads, while its targets come and go, stays the size of what it holds.
template <class T>
class OrderedTargets {
public:
  void Add(Ref<T> target) {
    if (_gaps > _items.size() / 2) Compact();
    _positions[target.Get()].push_back(_items.size());
    _items.push_back(std::move(target));
  }

  // Every time that it was added.
  void Remove(const Ref<T>& target) {
    const auto found = _positions.find(target.Get());
    if (found == _positions.end()) return;
    for (const size_t position : found->second) _items[position] = nullptr;
    _gaps += found->second.size();
    _positions.erase(found);
  }

  const std::vector<Ref<T>>& Items() const {
    if (_gaps > 0) Compact();
    return _items;
  }

  void Clear() {
    _items.clear();
    _positions.clear();
    _gaps = 0;
  }

private:
  void Compact() const {
    std::erase_if(_items, [](const Ref<T>& item) { return item.Get() == nullptr; });
    _positions.clear();
    for (size_t position = 0; position < _items.size(); ++position)
      _positions[_items[position].Get()].push_back(position);
    _gaps = 0;
  }

  mutable std::vector<Ref<T>> _items;
  mutable std::unordered_map<const T*, std::vector<size_t>> _positions;
  mutable size_t _gaps = 0;
};

}  // namespace Tidewell
