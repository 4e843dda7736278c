#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace Tidewell {

// A copy of a list to walk while the list itself may change. A short list is copied into the copy itself, so that
// walking the few children or components of most objects asks for no memory.
template <class T, size_t Inline = 8>
class ShortCopy {
public:
  explicit ShortCopy(std::span<const T> items) : _size(items.size()) {
    if (items.size() > Inline)
      _more.assign(items.begin(), items.end());
    else
      std::ranges::copy(items, _inline.begin());
  }
  ShortCopy(const ShortCopy&) = delete;
  ShortCopy& operator=(const ShortCopy&) = delete;

  const T* begin() const { return _size > Inline ? _more.data() : _inline.data(); }
  const T* end() const { return begin() + _size; }

private:
  std::array<T, Inline> _inline {};
  std::vector<T> _more;
  size_t _size;
};

}  // namespace Tidewell
