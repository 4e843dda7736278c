#pragma once

#include <optional>
#include <string>

#include "base/events/event.h"
#include "base/json/json.h"

namespace Tidewell {

// One change of a document: the path now holds the token or, without one, was removed.
struct StateRequestBuildingCommand {
  // Queues the change for the state server.
  void BuildRequest() const;

  std::string Path;
  std::optional<Json> Token;
};

// Carries commands from a pipe to whoever observes it. Without an observer they are discarded.
template <class T>
class PipeCommandBroker final : public virtual Object {
public:
  void Publish(const T& command) const { _published.Invoke(command); }
  Event<T>& GetObserver() { return _published; }

private:
  Event<T> _published;
};

using StateChangeBroker = PipeCommandBroker<StateRequestBuildingCommand>;

}  // namespace Tidewell
