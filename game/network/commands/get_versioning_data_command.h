#pragma once

#include <string>

#include "base/async/task.h"
#include "game/core/version/semantic_version.h"
#include "game/core/version/versioning_data.h"

namespace Tidewell {

// The versioning server's answer. When it could not be had, the text is empty and the data null.
struct VersioningReply {
  std::string Text;
  Ref<VersioningData> Data;
};

// Asks which content catalogues belong to a build. It needs no network service, and never fails.
class GetVersioningDataCommand {
public:
  GetVersioningDataCommand(std::string versioningUrl, std::string containerId, std::string platform,
                           SemanticVersion version);

  Task<VersioningReply> Execute(this GetVersioningDataCommand self);

private:
  Task<VersioningReply> LoadVersioning(this GetVersioningDataCommand self, CancellationToken token);

  std::string _versioningUrl;
  std::string _containerId;
  std::string _platform;
  SemanticVersion _version;
};

}  // namespace Tidewell
