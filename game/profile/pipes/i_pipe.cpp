/*
 * Turns format errors met in stored JSON into reported damage, and exceptions from writes and
 * removals into a plain false.
 */
#include "game/profile/pipes/i_pipe.h"

#include "base/text/format.h"

namespace Tidewell {

void IPipe::ThrowDamage(const std::string& path, std::string_view problem) const {
  const std::string damage = Format("The farm's '{}' cannot be read: {}", path, problem);
  OnDamageFound(damage);
  throw StateDamageError(damage);
}

// StateDamageError derives from FormatError, so its handler must stand first: it passes on
// unchanged and is not reported twice. Exceptions of other types leave as they came.
void IPipe::RethrowAsDamage(const std::string& path, const std::exception_ptr& failure) const {
  try {
    std::rethrow_exception(failure);
  } catch (const StateDamageError&) {
    throw;
  } catch (const FormatError& error) {
    ThrowDamage(path, error.what());
  }
}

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
