#pragma once

#include "game/profile/state/write_blocker.h"

namespace Tidewell {

// Holds the writes back from New until the first Dispose, so that a purchase reaches the server whole.
class StateWriteBlocker final : public IStateWriteBlocker {
public:
  explicit StateWriteBlocker(std::string context) : _context(std::move(context)) {}

  const std::string& Context() const override { return _context; }
  void Dispose();

private:
  void OnConstructed() override;

  std::string _context;
  bool _disposed = false;
};

}  // namespace Tidewell
