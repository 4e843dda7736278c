#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/diagnostics/errors.h"
#include "base/time/date_time.h"
#include "game/regatta/logic/regatta_state.h"

namespace Tidewell {

class RegattaResponse;
class RegattaSeasonInfo;
class RegattaTask;
class RegattaWorldTop;

// The regatta server's answer that it will not do what was asked; unlike a lost answer, asking again changes nothing.
class RegattaRefusal : public Error {
public:
  using Error::Error;
};

// The status of a clan's race, and the race when there is one.
struct RegattaStatusReply {
  RegattaStatusCode Status = RegattaStatusCode::FailedUnknown;
  Ref<RegattaResponse> Response;
};

// Where a request about the current race stands: the race, the clan, the regatta of the calendar.
struct RegattaRequestPlace {
  int64_t RegattaId = 0;
  int64_t NeighborhoodId = 0;
  std::string Season;
  DateTime RegattaStart;
  DateTime RegattaEnd;
  int SeasonWeek = 0;
};

// The regatta server's requests, and the clan server's about races. Each holds its inputs and reads its answer.

struct GetRegattaCommand {
  static constexpr char REQUEST_KEY[] = "GetRegattaCommand";
  int64_t NeighborhoodId = 0;
  Ref<RegattaSeasonInfo> SeasonInfo;
  bool CanJoinRegattaAfterStart = false;
  // Asked again during an outage that the player has been told of: a failure is logged, with no alert.
  bool Quiet = false;
  Task<RegattaStatusReply> Execute(this GetRegattaCommand self);
};

struct CreateRegattaCommand {
  static constexpr char REQUEST_KEY[] = "CreateRegattaCommand";
  uint32_t Logo = 0;
  std::vector<Ref<RegattaTask>> Tasks;
  std::vector<std::string> Players;
  std::string Name;
  int League = 1;
  DateTime CreateDeadline;
  uint32_t RealSpent = 0;
  int PrevBuoysReached = 0;
  int64_t NeighborhoodId = 0;
  std::string Season;
  DateTime RegattaStart;
  DateTime RegattaEnd;
  int SeasonWeek = 0;
  Task<RegattaStatusReply> Execute(this CreateRegattaCommand self);
};

struct GetRegattaWorldTopCommand {
  static constexpr char REQUEST_KEY[] = "GetRegattaWorldTopCommand";
  int64_t NeighborhoodId = 0;
  Ref<RegattaSeasonInfo> SeasonInfo;
  Task<Ref<RegattaWorldTop>> Execute(this GetRegattaWorldTopCommand self);
};

struct TakeTaskRegattaCommand {
  static constexpr char REQUEST_KEY[] = "TakeTaskRegattaCommand";
  RegattaRequestPlace Place;
  DateTime EndTime;
  int TaskId = 0;
  Ref<RegattaTask> Replacement;
  // The server's refusal word, or the empty text.
  Task<std::string> Execute(this TakeTaskRegattaCommand self);
};

struct DoneTaskRegattaCommand {
  static constexpr char REQUEST_KEY[] = "DoneTaskRegattaCommand";
  RegattaRequestPlace Place;
  int TaskId = 0;
  // Fails when the server refuses.
  Task<> Execute(this DoneTaskRegattaCommand self);
};

struct CancelTaskRegattaCommand {
  static constexpr char REQUEST_KEY[] = "CancelTaskRegattaCommand";
  RegattaRequestPlace Place;
  DateTime StartTime;
  int TaskId = 0;
  Ref<RegattaTask> Replacement;
  Task<> Execute(this CancelTaskRegattaCommand self);
};

struct CancelAssignedTaskRegattaCommand {
  static constexpr char REQUEST_KEY[] = "CancelAssignedTaskRegattaCommand";
  RegattaRequestPlace Place;
  DateTime StartTime;
  int TaskId = 0;
  Task<> Execute(this CancelAssignedTaskRegattaCommand self);
};

struct SpeedupCancelTaskRegattaCommand {
  static constexpr char REQUEST_KEY[] = "SpeedupCancelTaskRegattaCommand";
  RegattaRequestPlace Place;
  int TaskId = 0;
  // Fails when the server refuses.
  Task<> Execute(this SpeedupCancelTaskRegattaCommand self);
};

struct SetRegattaIntermediateScore {
  static constexpr char REQUEST_KEY[] = "SetRegattaIntermediateScore";
  RegattaRequestPlace Place;
  int Score = 0;
  Task<> Execute(this SetRegattaIntermediateScore self);
};

struct SetRegattaPlaceCommand {
  static constexpr char REQUEST_KEY[] = "SetRegattaPlaceCommand";
  RegattaRequestPlace Place;
  int Score = 0;
  int BoatPlace = 0;
  int NextLeague = 1;
  int CheckpointsReached = 0;
  Task<> Execute(this SetRegattaPlaceCommand self);
};

// The ids joined with commas, and dates as the server writes them.
namespace RegattaParameters {
std::string ScoreRegattas(const std::vector<DateTime>& starts);
}

}  // namespace Tidewell
