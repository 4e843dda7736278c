#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/json/json.h"
#include "base/object/object.h"

namespace Tidewell {

// One parameter's value, which keeps its type up to the trackers.
using AnalyticsValue = std::variant<std::nullptr_t, std::string, bool, int32_t, int64_t, uint32_t, float, double>;

// The parameters of an event, in the order in which they were added.
class AnalyticsParameters {
public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  // Fails when the key is there already. A value keeps its own type: 0 is a number, nullptr is null.
  void Add(std::string key, AnalyticsValue value);
  template <class T>
    requires(!std::same_as<std::decay_t<T>, AnalyticsValue>)
  void Add(std::string key, T&& value) {
    Add(std::move(key), ToValue(std::forward<T>(value)));
  }
  // Adds, or replaces the value in place.
  void Set(std::string key, AnalyticsValue value);

  const AnalyticsValue* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  const std::vector<Entry>& Entries() const { return _entries; }
  size_t Size() const { return _entries.size(); }
  bool Empty() const { return _entries.empty(); }

  // Compact JSON, keys in order.
  std::string ToJsonText() const;
  Json ToJson() const;

private:
  template <class T>
  static AnalyticsValue ToValue(T&& value) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>)
      return std::string(value);
    else if constexpr (std::is_same_v<V, std::string_view>)
      return std::string(value);
    else
      return AnalyticsValue(std::in_place_type<V>, std::forward<T>(value));
  }

  std::vector<Entry> _entries;
};

namespace AnalyticsValueText {

// As a person reads it: null is empty, a flag is "True" or "False".
std::string Of(const AnalyticsValue& value);

}  // namespace AnalyticsValueText

// One event: its name, and its parameters.
class IAnalyticsEventContainer : public virtual Object {
public:
  virtual const std::string& EventId() const = 0;
  virtual AnalyticsParameters& Parameters() = 0;
  virtual const AnalyticsParameters& Parameters() const = 0;
};

class MainAnalyticsEventContainer : public IAnalyticsEventContainer {
public:
  MainAnalyticsEventContainer(std::string eventId, AnalyticsParameters parameters)
      : _eventId(std::move(eventId)), _parameters(std::move(parameters)) {}

  const std::string& EventId() const override { return _eventId; }
  AnalyticsParameters& Parameters() override { return _parameters; }
  const AnalyticsParameters& Parameters() const override { return _parameters; }

  // "id: [key]:value; ..." for the log, with the identifiers masked.
  std::string ToString() const;

private:
  std::string _eventId;
  AnalyticsParameters _parameters;
};

// A purchase, which the social network's app events report with its price.
class PurchaseAnalyticsEventContainer final : public MainAnalyticsEventContainer {
public:
  PurchaseAnalyticsEventContainer(std::string eventId, AnalyticsParameters parameters, float priceAmount,
                                  std::string currency)
      : MainAnalyticsEventContainer(std::move(eventId), std::move(parameters)),
        PriceAmount(priceAmount),
        Currency(std::move(currency)) {}

  float PriceAmount = 0;
  std::string Currency;
};

// What a tester sends by hand: each text under itself followed by its index.
class DebugAnalyticEvent final : public MainAnalyticsEventContainer {
public:
  explicit DebugAnalyticEvent(const std::vector<std::string>& texts);
};

}  // namespace Tidewell
