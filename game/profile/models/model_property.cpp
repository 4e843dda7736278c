#include "game/profile/models/model_property.h"

#include "base/text/text.h"
#include "game/core/time/time_utility.h"

namespace Tidewell {

// Texts go to the server without quotes, where this one would turn into a JSON null.
void Detail::EscapeNullText(std::string& text) {
  if (EqualsIgnoreCase(text, "null")) text += '\t';
}

DateTime Detail::ReadDate(const IPipe& pipe, const std::string& path) { return ToDateTime(pipe.Read<int64_t>(path)); }

void Detail::WriteDate(IPipe& pipe, const std::string& path, DateTime date) {
  if (date == DateTime::Min())
    pipe.TryRemove(path);
  else
    pipe.Write(path, ToServerTime(date));
}

}  // namespace Tidewell
