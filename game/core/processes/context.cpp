/*
 * Creates and retires the context of a location. Dispose drops the data but keeps the uid, so that
 * Validate can still name a stale context in its log line.
 */
#include "game/core/processes/context.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"

namespace Tidewell {

Context::Context(std::string locationUid, Ref<IDataContainer> data)
    : _uid(std::move(locationUid)), _data(std::move(data)) {}

void Context::Dispose() {
  _data = nullptr;
  _isValid = false;
}

std::string Context::ToString() const { return Format("({0}-{1})", _uid, _id); }

bool Validate(const Ref<Context>& context, bool isLogEnabled) {
  // Null passes as valid, so a caller that needs a context must test for null itself.
  if (!context || context->IsValid()) return true;
  const Ref<Context> current = Session::GetContext();
  if (isLogEnabled)
    Log::Error(Format("[{0}] Context '{1}' is disposed! Current: '{2}'", "Context", context->ToString(),
                      current ? current->ToString() : ""));
  return false;
}

}  // namespace Tidewell
