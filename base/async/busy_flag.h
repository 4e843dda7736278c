#pragma once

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

}  // namespace Tidewell
