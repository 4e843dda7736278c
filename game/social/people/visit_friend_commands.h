#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

class IPeopleService;

// Opens another player's farm, and tells the narrative once it stands. Callers start it without waiting.
class VisitFriendCommand {
public:
  explicit VisitFriendCommand(std::string userId);

  Task<> Execute(this VisitFriendCommand self);

private:
  std::string _userId;
  Ref<IPeopleService> _peopleService;
};

// Runs the visit's list of processes for that player. A farm that cannot be opened brings the player home with a
// message; a visit asked while another load of a place is under way (`PlaceLoads`) is ignored.
class LoadFriendLocationCommand {
public:
  explicit LoadFriendLocationCommand(std::string userId);

  // True when the visited farm stands.
  Task<bool> Execute(this LoadFriendLocationCommand self);

private:
  std::string _userId;
};

}  // namespace Tidewell
