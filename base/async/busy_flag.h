#pragma once

#include <unordered_set>
#include <utility>

namespace Tidewell {

// Whether a step that waits, and must not run twice at once, is under way: above all a payment, whose button may be
// pressed again while the first press waits for the bank or the store. The press that finds it busy does nothing:
//
//   const auto paying = _paying.TryHold();
//   if (!paying) co_return;
//
// The hold ends with its scope, however the step ends. Hold the flag in the object whose method awaits, which the
// coroutine keeps alive.
class BusyFlag {
public:
  class [[nodiscard]] Hold {
  public:
    Hold(Hold&& other) noexcept : _busy(std::exchange(other._busy, nullptr)) {}
    Hold& operator=(Hold&&) = delete;
    ~Hold() {
      if (_busy) *_busy = false;
    }

    explicit operator bool() const { return _busy != nullptr; }

  private:
    friend class BusyFlag;
    explicit Hold(bool* busy) : _busy(busy) {}

    bool* _busy;
  };

  // Empty when the step is under way already.
  Hold TryHold() { return Hold(std::exchange(_isBusy, true) ? nullptr : &_isBusy); }
  bool IsBusy() const { return _isBusy; }

private:
  bool _isBusy = false;
};

// A BusyFlag for each key, where the press reaches the step through no object of its own: a task's skip, a reward's
// claim. `const auto claiming = Claims().TryHold(reward.Get()); if (!claiming) co_return;`
template <class Key>
class BusySet {
public:
  class [[nodiscard]] Hold {
  public:
    Hold(Hold&& other) noexcept : _set(std::exchange(other._set, nullptr)), _key(other._key) {}
    Hold& operator=(Hold&&) = delete;
    ~Hold() {
      if (_set) _set->erase(_key);
    }

    explicit operator bool() const { return _set != nullptr; }

  private:
    friend class BusySet;
    Hold(std::unordered_set<Key>* set, Key key) : _set(set), _key(std::move(key)) {}

    std::unordered_set<Key>* _set;
    Key _key;
  };

  // Empty when the step of that key is under way already.
  Hold TryHold(Key key) { return Hold(_busy.insert(key).second ? &_busy : nullptr, std::move(key)); }
  bool IsBusy(const Key& key) const { return _busy.contains(key); }
  void Clear() { _busy.clear(); }

private:
  std::unordered_set<Key> _busy;
};

}  // namespace Tidewell
