/*
 * A read reaches the inner pipe only when its path and asked type have no entry yet; a missing
 * value is remembered too.
 */
#include "game/profile/pipes/buffered_pipe.h"

namespace Tidewell {

PipeReading BufferedPipe::ReadToken(const std::string& path, const std::type_info& askedType) const {
  auto& buffer = _buffers[path];
  auto found = buffer.find(askedType);
  if (found == buffer.end()) found = buffer.emplace(askedType, _pipe->ReadToken(path, askedType)).first;
  const PipeReading& reading = found->second;
  // A remembered null reads as missing, so the caller's default applies.
  return reading.Token && reading.Token->IsNull() ? PipeReading{} : reading;
}

void BufferedPipe::WriteToken(const std::string& path, const PipeValue& value) {
  _pipe->WriteToken(path, value);
  // Follows the inner write, so a write that throws leaves the old entries. Entries of this path
  // for other types are dropped.
  _buffers[path] = {{*value.Type, PipeReading{value.Token}}};
}

void BufferedPipe::Remove(const std::string& path) {
  _buffers.erase(path);
  _pipe->Remove(path);
}

}  // namespace Tidewell
