/*
 * Maps the market's state to and from the JSON of the player's profile. NewMarketModel keeps the
 * refresh time, the slots and two flags under separate keys, and falls back to defaults when it
 * has no pipe. MarketOrdersModel stores the older offers as one array in which position identifies
 * the slot, so empty entries have to survive a round trip. The overrider reads and writes the same
 * slot records at a legacy path.
 */
#include "game/commerce/market/market_model.h"

#include "game/profile/migration/overriders/value_overrider.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

using Slot = INewMarketModel::Slot;

Slot Slot::FromJson(const Json& json) {
  // Anything but an object reads as a default slot, with no goods and a price and count of 0.
  // Missing keys get the same defaults one by one.
  if (!json.IsObject()) return {};
  return {.CurrencyUid = json.Get<std::string>(CURRENCY, ""),
          .IsSpecial = json.Get(SPECIAL, false),
          .ConsumableUid = json.Get<std::string>(CONSUMABLE, ""),
          .IsBought = json.Get(SOLD, false),
          .Price = json.Get(PRICE, 0),
          .Count = json.Get(NUMBER, 0)};
}

Json Slot::ToJson() const {
  Json json = Json::Object();
  json.Set(CURRENCY, CurrencyUid);
  json.Set(SPECIAL, IsSpecial);
  json.Set(CONSUMABLE, ConsumableUid);
  json.Set(SOLD, IsBought);
  json.Set(PRICE, Price);
  json.Set(NUMBER, Count);
  return json;
}

class NewMarketModel final : public BaseModel, public INewMarketModel {
public:
  using BaseModel::BaseModel;

  uint32_t GetLastRefreshTime() const override { return Get<uint32_t>(REFRESH_TIME, 0); }
  void SetLastRefreshTime(uint32_t time) override { Put(REFRESH_TIME, time); }
  std::vector<Slot> GetSlots() const override { return Get<std::vector<Slot>>(SLOTS, {}); }
  void SetSlots(const std::vector<Slot>& slots) override { Put(SLOTS, Json::From(slots)); }
  bool BriefCompleted() const override { return Get<bool>(BRIEF_SHOWN, false); }
  void SetBriefCompleted(bool value) override { Put(BRIEF_SHOWN, value); }
  bool Already() const override { return Get<bool>(ALREADY_SOLD, false); }
  void SetAlready(bool value) override { Put(ALREADY_SOLD, value); }

private:
  // A model that leads nowhere reads as a fresh market and keeps nothing.
  template <class T>
  T Get(std::string_view key, T fallback) const {
    // Without a pipe there is nowhere to read from, so the caller's fallback is the answer; Put
    // drops the value under the same condition.
    return Pipe() ? Read<T>(key, std::move(fallback)) : fallback;
  }
  template <class T>
  void Put(std::string_view key, const T& value) const {
    if (Pipe()) Write(key, value);
  }

  // The legacy client kept its own market at the root; nothing of it carries over.
  Task<> OnInitializeFirstTimeMigration() override {
    // Each key is looked up first, so a profile that holds only one of them, or neither, passes
    // through.
    for (const char* key : {"globalMarketOrders", "globalMarketRefreshTime"})
      if (Pipe()->IsPathExist(key)) Pipe()->Remove(key);
    return {};
  }
};

REGISTER_STATE_MODEL(NewMarketModel, "market");

class MarketOrdersModel final : public BaseModel, public IMarketOrdersModel {
public:
  using BaseModel::BaseModel;

  std::vector<std::optional<MarketOrderModel>> Orders() const override {
    std::vector<std::optional<MarketOrderModel>> orders;
    const Json stored = Pipe()->TryRead<Json>(ModelPath()).value_or(Json::Array());
    if (!stored.IsArray()) return orders;
    for (const Json& entry : stored.Items()) {
      // A malformed entry becomes an empty slot instead of being skipped, because skipping it
      // would shift every later order to another slot.
      if (!entry.IsArray() || entry.Size() != 4) {
        orders.emplace_back();
        continue;
      }
      const auto& items = entry.Items();
      // The entry is positional: item, amount, cost, end time in Unix seconds. This order must
      // match the one in SetOrders, as no keys are stored that would reveal a swap.
      orders.push_back(MarketOrderModel{.EndTime = DateTime::FromUnixSeconds(items[3].As<uint32_t>()),
                                        .Item = items[0].As<std::string>(),
                                        .Amount = items[1].As<int>(),
                                        .Cost = items[2].As<int>()});
    }
    return orders;
  }

  void SetOrders(const std::vector<std::optional<MarketOrderModel>>& orders) override {
    Json stored = Json::Array();
    for (const auto& order : orders) {
      Json entry = Json::Array();
      // A missing order, or one without an item, is written as an empty array. Its size of 0 makes
      // Orders read it back as a free slot at the same index.
      if (order && !order->Item.empty()) {
        entry.Add(order->Item);
        entry.Add(order->Amount);
        entry.Add(order->Cost);
        // The end time is read back as an unsigned 32-bit number, so times before 1970 become 0
        // and later ones stop at the upper limit instead of wrapping.
        entry.Add(static_cast<uint32_t>(std::clamp<int64_t>(order->EndTime.UnixSeconds(), 0, UINT32_MAX)));
      }
      stored.Add(std::move(entry));
    }
    Pipe()->Write(ModelPath(), stored);
  }

private:
  // The orders are written straight to the model's own path as an array, so the stored kind has to
  // say so.
  Json::Kind StoredKind() const override { return Json::Kind::Array; }
};

REGISTER_LOCATION_MODEL(MarketOrdersModel, "market_orders");

// A list of slots that the legacy layout stores as a plain array.
class MarketSlotsValueOverrider final : public BaseValueOverrider {
  std::optional<Json> Read(const OverriddenValue& place, const std::type_info&) const override {
    // A missing pipe, a missing path and a value that is not an array all read as an empty list,
    // so the reader gets an array in every case.
    if (!place.Pipe || !place.Pipe->IsPathExist(place.LegacyPath)) return Json::Array();
    const Json stored = place.Pipe->Read<Json>(place.LegacyPath);
    if (!stored.IsArray()) return Json::Array();
    // Passing through Slot brings each entry to the current shape: absent fields gain their
    // defaults and unknown ones fall away.
    return Json::From(stored.As<std::vector<Slot>>());
  }
  void Write(const OverriddenValue& place, const PipeValue& value) const override {
    if (place.Pipe) place.Pipe->WriteToken(place.LegacyPath, value);
  }
  void Remove(const OverriddenValue& place) const override {
    if (place.Pipe && place.Pipe->IsPathExist(place.LegacyPath)) place.Pipe->Remove(place.LegacyPath);
  }

  STORED(MarketSlotsValueOverrider, Object);
};

REGISTER_STORED(MarketSlotsValueOverrider);

}  // namespace Tidewell
