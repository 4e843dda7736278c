/*
 * Keeps an engine-wide list of the transactions in flight. Open adds this one and Close takes it
 * out, while the log methods change only the transaction's own text. OpenTransactions turns the
 * weak entries into strong references for its caller.
 */
#include "game/core/crash/crash_capture_transaction.h"

#include <algorithm>

#include "engine/loop/engine.h"

namespace Tidewell {
namespace {

// Held weakly: a transaction that nobody holds any more is no longer in flight.
struct OpenTransactionsModule final : EngineModule {
  std::vector<Weak<CrashCaptureTransaction>> All;
};

std::vector<Weak<CrashCaptureTransaction>>& Opened() { return Engine::Module<OpenTransactionsModule>().All; }

}  // namespace

CrashCaptureTransaction::CrashCaptureTransaction(std::string name, bool autoOpen)
    : _name(std::move(name)), _autoOpen(autoOpen) {}

// Opening waits until here because Open makes a Ref to this object.
void CrashCaptureTransaction::OnConstructed() {
  if (_autoOpen) Open();
}

void CrashCaptureTransaction::Open() {
  // A repeated Open returns early, so a transaction is listed once.
  if (std::exchange(_active, true)) return;
  Opened().emplace_back(Ref<CrashCaptureTransaction>(this));
}

void CrashCaptureTransaction::Close() {
  if (!std::exchange(_active, false)) return;
  std::erase_if(Opened(), [this](const Weak<CrashCaptureTransaction>& open) {
    const auto held = open.Lock();
    // Entries whose transaction has died are dropped along the way.
    return !held || held.Get() == this;
  });
}

void CrashCaptureTransaction::SetLog(std::string_view message) {
  if (!_log.empty()) _log += "\r\n";
  _log += message;
}

void CrashCaptureTransaction::ReplaceLog(std::string_view message) { _log = message; }

std::vector<Ref<CrashCaptureTransaction>> CrashCaptureTransaction::OpenTransactions() {
  std::vector<Ref<CrashCaptureTransaction>> open;
  for (const auto& weak : Opened())
    if (auto held = weak.Lock()) open.push_back(std::move(held));
  return open;
}

}  // namespace Tidewell
