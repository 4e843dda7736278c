#pragma once

#include <string>

#include "base/async/task.h"

// Variables of the environment as they are stored, without the testers' override. Each is done when Execute returns.
namespace Tidewell {

struct GetEnvCommand {
  Task<std::string> Execute(this GetEnvCommand self);
};

// The user id that the session started with.
struct GetUserIdCommand {
  Task<std::string> Execute(this GetUserIdCommand self);
};

// The random number of this session, or -1 when there is none yet.
struct GetSessionIdCommand {
  Task<int> Execute(this GetSessionIdCommand self);
};

struct ApplicationMeta {
  std::string AppName;
  std::string SocialNetwork;
  std::string Env;
};

struct GetApplicationMetaCommand {
  Task<ApplicationMeta> Execute(this GetApplicationMetaCommand self);
};

}  // namespace Tidewell
