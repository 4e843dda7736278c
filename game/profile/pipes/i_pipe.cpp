#include "game/profile/pipes/i_pipe.h"

namespace Tidewell {

bool IPipe::TryRemove(const std::string& path) {
  try {
    Remove(path);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool IPipe::TryWriteToken(const std::string& path, const PipeValue& value) {
  try {
    WriteToken(path, value);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace Tidewell
