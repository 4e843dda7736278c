/*
 * Lets one process leave a completion source under a label for another to look up, until Dispose
 * forgets them all.
 */
#include "game/core/processes/process_context.h"

#include "base/text/format.h"

namespace Tidewell {

void ProcessContext::AddCompletionSource(const std::string& trackingLabel, TaskSource<> source) {
  // emplace leaves an existing entry untouched, so a duplicate label throws and the first source
  // stays in place.
  if (!_processCompletionSources.emplace(trackingLabel, std::move(source)).second)
    throw Error(Format("The tracking label \"{}\" is already in use.", trackingLabel));
}

std::optional<TaskSource<>> ProcessContext::TryGetCompletionSource(const std::string& trackingLabel) const {
  const auto found = _processCompletionSources.find(trackingLabel);
  return found == _processCompletionSources.end() ? std::nullopt : std::optional(found->second);
}

void ProcessContext::Dispose() {
  _processCompletionSources.clear();
  _context = nullptr;
}

}  // namespace Tidewell
