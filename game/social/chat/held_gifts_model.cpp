#include "game/social/chat/held_gifts_model.h"

#include "base/json/json.h"
#include "game/profile/models/nested_models.h"

namespace Tidewell {

HeldChatGift HeldChatGift::FromJson(const std::string& id, const Json& record) {
  return {.Id = id,
          .Send = record.Get<std::string>("send", ""),
          .Request = record.Get<int64_t>("request", 0),
          .Clan = record.Get<int64_t>("clan", 0),
          .Consumable = record.Get<std::string>("consumable", ""),
          .Requester = record.Get<std::string>("requester", ""),
          .Helped = record.Get<int>("helped", 0)};
}

Json HeldChatGift::ToJson() const {
  return Json::Object({{"send", Send},
                       {"request", Request},
                       {"clan", Clan},
                       {"consumable", Consumable},
                       {"requester", Requester},
                       {"helped", Helped}});
}

namespace {

class HeldChatGiftsModel final : public IHeldChatGiftsModel {
public:
  using IHeldChatGiftsModel::IHeldChatGiftsModel;

  std::vector<HeldChatGift> Gifts() const override {
    std::vector<HeldChatGift> gifts;
    const Json stored = Pipe()->Read<Json>(ModelPath(), Json::Object());
    if (!stored.IsObject()) return gifts;
    // Read as absent, a gift that cannot be read would keep its piece spent or its payment unmade for good.
    for (const auto& [id, record] : stored.Members()) {
      const std::string path = PathOf(id);
      if (!record.IsObject()) Pipe()->ThrowDamage(path, "a held gift is no record");
      HeldChatGift gift;
      try {
        gift = HeldChatGift::FromJson(id, record);
      } catch (...) {
        Pipe()->RethrowAsDamage(path, std::current_exception());
      }
      if (gift.Request == 0 || gift.Consumable.empty())
        Pipe()->ThrowDamage(path, "a held gift names no request or good");
      gifts.push_back(std::move(gift));
    }
    return gifts;
  }

  // A held gift that cannot be read is found at the start, as the rest of a damaged farm is.
  Task<> OnInitialized() override {
    Gifts();
    return {};
  }

  bool Holds(const std::string& id) const override { return Pipe()->IsPathExist(PathOf(id)); }
  void Hold(const HeldChatGift& gift) override { Write(gift.Id, gift.ToJson()); }
  void Drop(const std::string& id) override { Pipe()->Remove(PathOf(id)); }
};

}  // namespace

REGISTER_STATE_MODEL(HeldChatGiftsModel, "chatGifts");

}  // namespace Tidewell
