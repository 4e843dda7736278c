#pragma once

#include <optional>

#include "base/json/json.h"
#include "server/http/http_message.h"

namespace Tidewell {

// Publishes a content pack: its files, and the versions of its catalogues.
struct ContentServer {
  ServerReply File(const std::string& path) const;
  ServerReply Versions() const;

  std::string Folder;
  std::optional<Json> Versioning;  // In place of the pack's own versioning.json.
};

}  // namespace Tidewell
