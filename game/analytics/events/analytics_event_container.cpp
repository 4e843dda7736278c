/*
 * Keeps an event's parameters as a flat list in insertion order and writes them out in two ways:
 * as JSON that starts from each value's own type, and as log text in which values have become
 * strings. Lookup, the duplicate check and replacement walk that list from the front, which suits
 * the short lists an event has. The log text passes each value through the masking together with
 * its key.
 */
#include "game/analytics/events/analytics_event_container.h"

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/network/transport/log_masking.h"

namespace Tidewell {
namespace {

// An event carries some twenty parameters, its own and the common ones: room for them is taken at its first.
constexpr size_t TypicalCount = 32;

Json ToJsonValue(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>)
          return Json();
        else
          return Json(v);
      },
      value);
}

}  // namespace

void AnalyticsParameters::Add(std::string key, AnalyticsValue value) {
  // The check comes before the key is moved from, since the message needs its text. A duplicate
  // throws and leaves the list as it was.
  if (Contains(key)) throw Error("An item with the same key has already been added. Key: " + key);
  if (_entries.empty()) _entries.reserve(TypicalCount);
  _entries.emplace_back(std::move(key), std::move(value));
}

void AnalyticsParameters::Set(std::string key, AnalyticsValue value) {
  for (auto& [name, held] : _entries)
    if (name == key) {
      held = std::move(value);
      return;
    }
  if (_entries.empty()) _entries.reserve(TypicalCount);
  _entries.emplace_back(std::move(key), std::move(value));
}

// The pointer aims into the list, so an Add or a Set that makes the list grow can leave it
// dangling. A key held with a null value still gives a non-null pointer, so Contains is true for
// it.
const AnalyticsValue* AnalyticsParameters::Find(std::string_view key) const {
  for (const auto& [name, value] : _entries)
    if (name == key) return &value;
  return nullptr;
}

Json AnalyticsParameters::ToJson() const {
  Json object = Json::Object();
  object.Reserve(_entries.size());
  for (const auto& [key, value] : _entries) object.Set(key, ToJsonValue(value));
  return object;
}

std::string AnalyticsParameters::ToJsonText() const { return ToJson().ToText(); }

std::string AnalyticsValueText::Of(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // Flags are picked out before the last branch, where std::to_string would turn true into
        // "1".
        if constexpr (std::is_same_v<T, std::nullptr_t>)
          return {};
        else if constexpr (std::is_same_v<T, std::string>)
          return v;
        else if constexpr (std::is_same_v<T, bool>)
          return v ? "True" : "False";
        else if constexpr (std::is_floating_point_v<T>)
          return NumberText(v);
        else
          return std::to_string(v);
      },
      value);
}

std::string MainAnalyticsEventContainer::ToString() const {
  std::string text = _eventId + ":";
  for (const auto& [key, value] : _parameters.Entries())
    text += Format(" [{}]:{};", key, LogMasking::MaskIdentifier(key, AnalyticsValueText::Of(value)));
  return text;
}

DebugAnalyticEvent::DebugAnalyticEvent(const std::vector<std::string>& texts)
    : MainAnalyticsEventContainer("Debug analytic event", {}) {
  // The index keeps repeated texts apart: "a", "a" gives the keys "a0" and "a1". Keys can still
  // meet, as "a1" at index 0 and "a" at index 10 both give "a10"; Set then replaces the earlier
  // value where Add would throw.
  for (size_t index = 0; index < texts.size(); ++index)
    Parameters().Set(texts[index] + std::to_string(index), texts[index]);
}

}  // namespace Tidewell
