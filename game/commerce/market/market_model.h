#pragma once

#include <optional>
#include <vector>

#include "base/time/date_time.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// The market as the player's state keeps it: when its goods were last renewed, and its slots.
class INewMarketModel : public virtual IModel {
public:
  // One slot as it is stored.
  struct Slot {
    static Slot FromJson(const Json& json);
    Json ToJson() const;

    std::string CurrencyUid;
    bool IsSpecial = false;  // Always written false, and never read.
    std::string ConsumableUid;
    bool IsBought = false;
    int Price = 0;
    int Count = 0;
  };

  static constexpr char BRIEF_SHOWN[] = "briefShown";
  static constexpr char ALREADY_SOLD[] = "alreadySold";
  static constexpr char REFRESH_TIME[] = "refreshTime";
  static constexpr char SLOTS[] = "slots";
  static constexpr char SOLD[] = "sold";
  static constexpr char CURRENCY[] = "currency";
  static constexpr char SPECIAL[] = "special";
  static constexpr char CONSUMABLE[] = "consumable";
  static constexpr char PRICE[] = "price";
  static constexpr char NUMBER[] = "number";

  virtual uint32_t GetLastRefreshTime() const = 0;  // Server seconds.
  virtual void SetLastRefreshTime(uint32_t time) = 0;
  virtual std::vector<Slot> GetSlots() const = 0;
  virtual void SetSlots(const std::vector<Slot>& slots) = 0;
  virtual bool BriefCompleted() const = 0;
  virtual void SetBriefCompleted(bool value) = 0;
  virtual bool Already() const = 0;
  virtual void SetAlready(bool value) = 0;
};

// One offer of the market's older layout, where players put goods up for sale.
struct MarketOrderModel {
  DateTime EndTime;
  std::string Item;
  int Amount = 0;
  int Cost = 0;
};

// The older layout's offers of a location, one entry a slot; a free slot is empty.
class IMarketOrdersModel : public virtual IModel {
public:
  virtual std::vector<std::optional<MarketOrderModel>> Orders() const = 0;
  virtual void SetOrders(const std::vector<std::optional<MarketOrderModel>>& orders) = 0;
};

}  // namespace Tidewell
