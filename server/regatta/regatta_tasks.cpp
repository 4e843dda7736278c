/*
 * Makes free copies of a boat's tasks and reads from a task's fields whether it is free or done.
 */
#include "server/regatta/regatta_tasks.h"

namespace Tidewell {

Json FreeCopy(const Json& task, int64_t startTime) {
  Json copy = Json::Object();
  // Only these fields carry over, so the assignee and the done and canceled marks drop off.
  for (const char* key : {"number", "tokens", "score", "dif", "type", "consumable", "duration"})
    if (!task[key].IsNull()) copy.Set(key, task[key]);
  if (startTime > 0) copy.Set("startTime", startTime);
  return copy;
}

Json& At(Json& object, std::string_view key) {
  if (Json* found = object.Find(key)) return *found;
  object.Set(key, Json());
  return *object.Find(key);
}

bool IsFree(const Json& task) { return task["assignee"].IsNull() && !task.Get<bool>("canceled"); }
bool IsDone(const Json& task) { return task.Get<bool>("done"); }

}  // namespace Tidewell
