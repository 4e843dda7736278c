/*
 * Announces on the message bus when a hold on the state's writes begins and ends.
 */
#include "game/profile/state/state_write_blocker.h"

#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/profile/state/state_messages.h"

namespace Tidewell {

void StateWriteBlocker::OnConstructed() {
  _session = Session::Token();
  // A failed publish is logged and goes no further, so the caller's work continues.
  try {
    Message::State::AddWriteBlocker::Publish(Ref<IStateWriteBlocker>(this));
  } catch (const std::exception&) {
    Log::Error("StateWriteBlocker error sending AddWriteBlocker message");
  }
}

void StateWriteBlocker::Dispose() {
  // The flag is set before publishing, so a repeated call sends nothing.
  if (std::exchange(_disposed, true)) return;
  try {
    Message::State::RemoveWriteBlocker::Publish(Ref<IStateWriteBlocker>(this));
  } catch (const std::exception&) {
    Log::Error("StateWriteBlocker error sending RemoveWriteBlocker message");
  }
}

void StateWriteBlocker::Abandon() {
  if (HasOutlivedItsSession()) {
    // Marked without a message, so a later Dispose stays silent too.
    _disposed = true;
    return;
  }
  Dispose();
}

}  // namespace Tidewell
