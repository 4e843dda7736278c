#pragma once

#include "base/async/cancellation.h"
#include "game/profile/state/write_blocker.h"

namespace Tidewell {

// Holds the writes back from New until the first Dispose, so that a purchase reaches the server whole.
class StateWriteBlocker final : public IStateWriteBlocker {
public:
  explicit StateWriteBlocker(std::string context) : _context(std::move(context)) {}

  const std::string& Context() const override { return _context; }
  void Dispose();
  // For writes held for one that will not come, such as an obstacle's removal when its clip is cut off: they go as
  // after Dispose, unless the session that held them has ended. Then they go nowhere, and the next session reads the
  // state as the server has it, with neither.
  void Abandon();
  // Whether the session that held the writes has ended: whatever they belong with can no longer be written.
  bool HasOutlivedItsSession() const { return _session.IsCancelled(); }

private:
  void OnConstructed() override;

  std::string _context;
  CancellationToken _session;
  bool _disposed = false;
};

// Holds the writes back until the end of the scope that holds it.
class HeldStateWrites {
public:
  explicit HeldStateWrites(std::string context) : _blocker(New<StateWriteBlocker>(std::move(context))) {}
  ~HeldStateWrites() { _blocker->Dispose(); }
  HeldStateWrites(const HeldStateWrites&) = delete;
  HeldStateWrites& operator=(const HeldStateWrites&) = delete;

private:
  Ref<StateWriteBlocker> _blocker;
};

}  // namespace Tidewell
