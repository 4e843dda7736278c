/*
 * Answers with the bytes of a file under a folder, and with a 404 when no folder is set or the
 * file can't be read; a versioning set in memory goes before the stored one.
 */
#include "server/services/content_server.h"

#include "base/bytes/files.h"

namespace Tidewell {

ServerReply ContentServer::File(const std::string& path) const {
  auto bytes = Folder.empty() ? std::nullopt : ReadFile(Folder + "/" + path);
  if (!bytes) throw RequestRefused(404, "there is no such file");
  return {.Body = std::move(*bytes), .ContentType = "application/octet-stream"};
}

ServerReply ContentServer::Versions() const {
  return {.Body = Versioning ? Versioning->ToText() : File("versioning.json").Body};
}

}  // namespace Tidewell
