#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

namespace Detail {

[[noreturn]] void ThrowEmptyCollection();
void WarnOfEmptyCollection();
std::vector<size_t> StableOrder(size_t count, const std::function<bool(size_t, size_t)>& isBefore);
void CheckSlice(size_t size, size_t start, size_t length);
void WarnOfLengthMismatch(const std::type_info& first, size_t firstSize, const std::type_info& second,
                          size_t secondSize);

template <class Items, class Key, class Better>
Items::value_type FindExtremeElement(const Items& items, Key key, bool lastElement, Better isBetter) {
  if (items.empty()) {
    WarnOfEmptyCollection();
    return {};
  }
  auto best = items.begin();
  auto bestKey = std::invoke(key, *best);
  for (auto item = std::next(best); item != items.end(); ++item) {
    auto itemKey = std::invoke(key, *item);
    if (lastElement ? isBetter(bestKey, itemKey) : !isBetter(itemKey, bestKey)) continue;
    best = item;
    bestKey = std::move(itemKey);
  }
  return *best;
}

}  // namespace Detail

template <class Items, class Item>
bool Contains(const Items& items, const Item& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

template <class Items, class Item>
bool IsEmptyOrContains(const Items& items, const Item& item) {
  return items.empty() || Contains(items, item);
}

template <class Items, class Others, class Match = std::equal_to<>>
bool ContainsAny(const Items& items, const Others& others, Match match = {}) {
  return std::find_first_of(items.begin(), items.end(), others.begin(), others.end(), match) != items.end();
}

// The index of the first item that passes a test or equals a value; -1 when there is none.
template <class T, class Wanted>
int IndexOf(const std::vector<T>& items, const Wanted& wanted) {
  auto found = items.end();
  if constexpr (std::is_invocable_v<const Wanted&, const T&>)
    found = std::ranges::find_if(items, wanted);
  else
    found = std::find(items.begin(), items.end(), wanted);
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// The first item that passes, or the default value: for lists of Refs.
template <class Items, class Test>
Items::value_type Find(const Items& items, Test test) {
  const auto found = std::ranges::find_if(items, test);
  return found == items.end() ? typename Items::value_type{} : *found;
}

template <class Items, class Test>
std::optional<typename Items::value_type> TryGet(const Items& items, Test test) {
  const auto found = std::ranges::find_if(items, test);
  return found == items.end() ? std::nullopt : std::optional(*found);
}

template <class Items, class Test>
std::vector<typename Items::value_type> Where(const Items& items, Test test) {
  std::vector<typename Items::value_type> passed;
  std::ranges::copy_if(items, std::back_inserter(passed), test);
  return passed;
}

template <class Items, class Converter>
auto GetConverted(const Items& items, Converter converter) {
  std::vector<std::decay_t<std::invoke_result_t<Converter&, const typename Items::value_type&>>> converted;
  for (const auto& item : items) converted.push_back(std::invoke(converter, item));
  return converted;
}

// The items that are a T.
template <class T, class Items>
std::vector<Ref<T>> CastItems(const Items& items) {
  std::vector<Ref<T>> cast;
  for (const auto& item : items)
    if (Ref<T> match = As<T>(item)) cast.push_back(std::move(match));
  return cast;
}

template <class T, class Items>
void AddRange(std::vector<T>& items, const Items& more) {
  items.insert(items.end(), more.begin(), more.end());
}

template <class T>
T PullOut(std::vector<T>& items, size_t index) {
  T item = std::move(items.at(index));
  items.erase(items.begin() + index);
  return item;
}

// Removes only the first item that passes a test or equals a value.
template <class T, class Wanted>
bool Remove(std::vector<T>& items, const Wanted& wanted) {
  const int index = IndexOf(items, wanted);
  if (index >= 0) PullOut(items, index);
  return index >= 0;
}

template <class T, class Items>
void RemoveRange(std::vector<T>& items, const Items& unwanted) {
  for (const auto& item : unwanted) Remove(items, item);
}

template <class T>
T GetLast(const std::vector<T>& items) {
  if (items.empty()) Detail::ThrowEmptyCollection();
  return items.back();
}

template <class T>
T Pop(std::vector<T>& items) {
  if (items.empty()) Detail::ThrowEmptyCollection();
  return PullOut(items, items.size() - 1);
}

template <class T>
T RemoveAndGetLast(std::vector<T>& items) {
  return items.empty() ? T{} : Pop(items);
}

// A range that reaches past the end is an error.
template <class T>
std::vector<T> GetSubArray(const std::vector<T>& items, size_t start, std::optional<size_t> length = {}) {
  const size_t count = length.value_or(items.size() - start);
  Detail::CheckSlice(items.size(), start, count);
  return std::vector<T>(items.begin() + start, items.begin() + start + count);
}

// Takes up to `length` items off the front.
template <class T>
std::vector<T> RemoveAndGet(std::vector<T>& items, size_t length) {
  std::vector<T> taken = GetSubArray(items, 0, std::min(length, items.size()));
  items.erase(items.begin(), items.begin() + taken.size());
  return taken;
}

// Keeps the first of equal items.
template <class T, class Match = std::equal_to<>>
std::vector<T> RemoveDuplicates(const std::vector<T>& items, Match match = {}) {
  std::vector<T> kept;
  for (const T& item : items)
    if (std::ranges::none_of(kept, [&](const T& taken) { return match(taken, item); })) kept.push_back(item);
  return kept;
}

// Stable, and safe even with a comparer that contradicts itself.
template <class T, class IsBefore>
void SortWith(std::vector<T>& items, IsBefore isBefore) {
  const auto compare = [&](size_t left, size_t right) { return isBefore(items[left], items[right]); };
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const size_t index : Detail::StableOrder(items.size(), compare)) sorted.push_back(std::move(items[index]));
  items = std::move(sorted);
}

// Ascending by key, and stable. Each item's key is taken once, since one may be dear, as a text's count of characters.
template <class T, class Key>
void Sort(std::vector<T>& items, Key key) {
  std::vector<std::decay_t<std::invoke_result_t<Key&, const T&>>> keys;
  keys.reserve(items.size());
  for (const T& item : items) keys.push_back(std::invoke(key, item));
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (const size_t index :
       Detail::StableOrder(items.size(), [&](size_t left, size_t right) { return keys[left] < keys[right]; }))
    sorted.push_back(std::move(items[index]));
  items = std::move(sorted);
}

// Of equal extremes the first wins, or with `lastElement` the last. No items give a warning and the default value.
template <class Items, class Key>
auto FindMax(const Items& items, Key key, bool lastElement = false) {
  return Detail::FindExtremeElement(items, key, lastElement, std::greater<>());
}

template <class Items, class Key>
auto FindMin(const Items& items, Key key, bool lastElement = false) {
  return Detail::FindExtremeElement(items, key, lastElement, std::less<>());
}

// Of equal extremes the first wins. No items are an error.
template <class T, class Key>
int IndexOfMax(const std::vector<T>& items, Key key) {
  if (items.empty()) Detail::ThrowEmptyCollection();
  return static_cast<int>(std::ranges::max_element(items, {}, key) - items.begin());
}

template <class T, class Key>
int IndexOfMin(const std::vector<T>& items, Key key) {
  if (items.empty()) Detail::ThrowEmptyCollection();
  return static_cast<int>(std::ranges::min_element(items, {}, key) - items.begin());
}

template <class T, class Key>
T GetWithMax(const std::vector<T>& items, Key key) {
  return items.at(IndexOfMax(items, key));
}

template <class T, class Key>
T GetWithMin(const std::vector<T>& items, Key key) {
  return items.at(IndexOfMin(items, key));
}

// Hands each target the input at its index; targets that are left over go to `onInsufficient`.
template <class T, class Input, class Setter>
void SetElements(const std::vector<T>& targets, const std::vector<Input>& inputs, Setter set,
                 const std::type_identity_t<std::function<void(const T&)>>& onInsufficient = {}) {
  if (targets.size() != inputs.size())
    Detail::WarnOfLengthMismatch(typeid(T), targets.size(), typeid(Input), inputs.size());
  for (size_t index = 0; index < targets.size(); ++index) {
    if (index < inputs.size())
      set(targets[index], inputs[index]);
    else if (onInsufficient)
      onInsufficient(targets[index]);
  }
}

// 0 for no numbers.
float Median(std::vector<float> numbers);

// Follows a list that between two looks most often only grows at its end, and whose items are each put in once: each
// look gives what came since the last one, or the whole list when it changed otherwise (emptied, filled anew, or an
// item taken out before the last one seen). The last item seen still stands where it stood only if nothing before it
// went, since nothing is put in before the end.
template <class T>
class ListTail {
public:
  struct Look {
    std::span<const T> Items;
    bool Whole = false;  // The list changed otherwise, and all of it is given.
  };

  Look Next(std::span<const T> items) {
    const bool grew = _seen > 0 && _seen <= items.size() && items[_seen - 1] == _last;
    const size_t from = grew ? _seen : 0;
    _seen = items.size();
    _last = items.empty() ? T{} : items.back();
    return {items.subspan(from), !grew};
  }

private:
  size_t _seen = 0;
  T _last{};
};

}  // namespace Tidewell
