#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/social/clans/clan_role.h"
#include "game/social/clans/i_neighborhood_service.h"

namespace Tidewell {

class INetworkService;

// The clan server's requests: each holds its inputs, writes its parameters and reads its answer.

struct GetNeighborhoodCommand {
  static constexpr const char* REQUEST_KEY = "GetNeighborhoodCommand";
  int64_t NeighborhoodId = 0;
  bool SilentErrors = false;
  Task<std::string> Execute(this GetNeighborhoodCommand self);  // One clan record.
};

struct UpdateNeighborhoodCommand {
  static constexpr const char* REQUEST_KEY = "UpdateNeighborhoodCommand";
  int64_t NeighborhoodId = 0;
  std::string Data;
  Task<std::string> Execute(this UpdateNeighborhoodCommand self);
};

struct AcceptNeighborhoodCommand {
  static constexpr const char* REQUEST_KEY = "AcceptNeighborhoodCommand";
  int64_t NeighborhoodId = 0;
  std::string PlayerId;  // Who joins.
  std::string Master;    // Who accepted the join request.
  Task<NeighborhoodJoinStatus> Execute(this AcceptNeighborhoodCommand self);
};

struct KickNeighborhoodCommand {
  static constexpr const char* REQUEST_KEY = "KickNeighborhoodCommand";
  int64_t NeighborhoodId = 0;
  std::string PlayerId;  // Who is kicked.
  std::string User;
  // Fails with NoNeighborhoodPlayerException when the member has left.
  Task<std::string> Execute(this KickNeighborhoodCommand self);
};

struct SetRoleNeighborhoodCommand {
  static constexpr const char* REQUEST_KEY = "SetRoleNeighborhoodCommand";
  int64_t NeighborhoodId = 0;
  std::string User;  // Whose role changes.
  ClanRole Role = ClanRole::Member;
  Task<std::string> Execute(this SetRoleNeighborhoodCommand self);
};

struct SearchNameNeighborhoodCommand {
  static constexpr const char* REQUEST_KEY = "SearchNameNeighborhoodCommand";
  uint32_t Limit = 0;
  std::string Name;
  std::vector<std::string> ExcludeIds;
  Task<std::string> Execute(this SearchNameNeighborhoodCommand self);  // A JSON array of clan records.
};

namespace Server {

struct CreateNeighborhoodCommand {
  static constexpr const char* REQUEST_KEY = "CreateNeighborhoodCommand";
  std::string Data;
  Task<std::string> Execute(this CreateNeighborhoodCommand self);  // The new clan's id.
};

struct JoinNeighborhoodCommand {
  static constexpr const char* REQUEST_KEY = "JoinNeighborhoodCommand";
  int64_t NeighborhoodId = 0;
  uint32_t Level = 0;
  Task<NeighborhoodJoinStatus> Execute(this JoinNeighborhoodCommand self);
};

struct QuitNeighborhoodCommand {
  static constexpr const char* REQUEST_KEY = "QuitNeighborhoodCommand";
  int64_t NeighborhoodId = 0;
  std::string User;  // The leaving player, as the clan lists them.
  Task<std::string> Execute(this QuitNeighborhoodCommand self);
};

struct SearchNeighborhoodCommand {
  static constexpr const char* REQUEST_KEY = "SearchNeighborhoodCommand";
  uint32_t Limit = 0;
  uint32_t MaxLevel = 0;
  std::string Language;
  uint32_t LastRegattaTime = 0;
  uint32_t RealSpent = 0;
  bool SmartSearch = false;
  std::vector<std::string> ExcludeIds;
  Task<std::string> Execute(this SearchNeighborhoodCommand self);  // A JSON array of clan records.
};

}  // namespace Server

namespace Neighborhood {

// The environment variable that names the clan server, whose calls the regatta's requests share.
std::string ServerKey();

// Reports the clan's summed real-money spending; it carries no signature.
struct SaveSpentNeighborhoodCommand {
  static constexpr const char* REQUEST_KEY = "SaveSpentNeighborhoodCommand";
  int64_t NeighborhoodId = 0;
  int64_t Spent = 0;
  Ref<INetworkService> Network;
  Task<> Execute(this SaveSpentNeighborhoodCommand self);
};

}  // namespace Neighborhood
}  // namespace Tidewell
