#pragma once

#include <string>

#include "base/events/event.h"
#include "base/json/json.h"

namespace Tidewell {

// One change of a document: the path now holds the token or, without one, was removed. It is published while the
// change is made, and the token is the pipe's own: an observer that keeps it copies it.
struct StateRequestBuildingCommand {
  // Queues the change for the state server.
  void BuildRequest() const;

  std::string Path;
  const Json* Token = nullptr;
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
