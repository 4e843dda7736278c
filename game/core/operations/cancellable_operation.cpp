/*
 * Keeps one operation current at a time: Run installs a fresh cancellation source, cancels the
 * former one and hands the new one to ProcessOperation, which awaits the operation and then calls
 * the completion callback.
 */
#include "game/core/operations/cancellable_operation.h"

#include "base/diagnostics/console.h"
#include "base/text/format.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

// The source is taken by value so that the coroutine keeps it alive; _current is only a weak
// pointer to it.
Task<> ProcessOperation(CancellableOperation::Operation operation, Action onComplete,
                        std::shared_ptr<CancellationSource> source) {
  try {
    co_await operation(source->Token());
  } catch (const CancelledError&) {
  } catch (const std::exception& error) {
    Log::Error(Format("[CancellableOperation] Exception: {}\n", error.what()));
  }
  // Reached after success, cancellation and a logged exception alike, so the callback cannot tell
  // which it was.
  if (onComplete) RunReporting(onComplete);
}

}  // namespace

Task<> CancellableOperation::Run(Operation operation, Action onComplete, const CancellationToken& externalToken) {
  // The new run is current before the old one is cancelled, whose ending may start or cancel yet another.
  const auto source = std::make_shared<CancellationSource>(CancellationSource::Linked(externalToken));
  if (const auto former = std::exchange(_current, source).lock()) former->Cancel();
  return ProcessOperation(std::move(operation), std::move(onComplete), source);
}

void CancellableOperation::Cancel() {
  if (const auto source = std::exchange(_current, {}).lock()) source->Cancel();
}

}  // namespace Tidewell
