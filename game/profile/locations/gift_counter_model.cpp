#include "game/profile/locations/gift_counter_model.h"

#include "game/profile/models/nested_models.h"

namespace Tidewell {

class GiftCounterModel final : public BaseModel, public IGiftCounterModel {
public:
  using BaseModel::BaseModel;

  int GetGiftCount(const std::string& customer) const override { return Read<int>(customer); }
  void SetGiftCount(const std::string& customer, int count) override { Write(customer, count); }

  int GetGiftCount() const override {
    // No count yet, also where the state holds an empty one.
    if (const auto stored = Pipe()->TryRead<Json>(ModelPath()); !stored || stored->IsNull()) return 0;
    return Pipe()->TryRead<int>(PathOf(COMMON_COUNT_KEY)).value_or(COMPENSATION_GIFT_COUNT);
  }
  void SetGiftCount(int count) override { Write(COMMON_COUNT_KEY, count); }

private:
  static constexpr char COMMON_COUNT_KEY[] = "common";

  // Where a player starts who has counts from before there was a common one.
  static constexpr int COMPENSATION_GIFT_COUNT = 6;
};

REGISTER_LOCATION_MODEL(GiftCounterModel, "gifts_counter");

}  // namespace Tidewell
