#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Tidewell {

// Values in the order they came, each under a number that grows with every arrival. Taking one out leaves a hole that
// walks skip, and the holes are closed together once they outnumber the values, so that taking one out costs about
// the same however long the list is.
template <class T>
class ArrivalList {
public:
  using Number = uint64_t;

  // `number` is above that of every value added before.
  void Add(Number number, T value) {
    _slots.push_back({number, std::move(value), true});
    ++_count;
  }

  // Whether it was there.
  bool Remove(Number number) {
    const auto slot = std::ranges::lower_bound(_slots, number, {}, &Slot::Arrival);
    if (slot == _slots.end() || slot->Arrival != number || !slot->Live) return false;
    slot->Value = T{};
    slot->Live = false;
    --_count;
    if (_slots.size() >= MinToClose && (_slots.size() - _count) > _count)
      std::erase_if(_slots, [](const Slot& each) { return !each.Live; });
    return true;
  }

  size_t Size() const { return _count; }
  bool Empty() const { return _count == 0; }

  template <class Visit>
  void ForEach(Visit visit) const {
    for (const Slot& slot : _slots)
      if (slot.Live) visit(slot.Value);
  }

  // The first value, in the order they came, that passes the test; the walk stops there. Null when none does.
  template <class Test>
  const T* FindFirst(Test test) const {
    for (const Slot& slot : _slots)
      if (slot.Live && test(slot.Value)) return &slot.Value;
    return nullptr;
  }

  std::vector<T> Values() const {
    std::vector<T> values;
    values.reserve(_count);
    ForEach([&values](const T& value) { values.push_back(value); });
    return values;
  }

  void Clear() {
    _slots.clear();
    _count = 0;
  }

private:
  // A short list keeps its few holes until it grows.
  static constexpr size_t MinToClose = 8;

  struct Slot {
    Number Arrival;
    T Value;
    bool Live;
  };

  std::vector<Slot> _slots;
  size_t _count = 0;
};

}  // namespace Tidewell
