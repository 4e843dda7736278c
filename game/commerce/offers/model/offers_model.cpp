/*
 * Keeps the player's offer records in memory and in the pipe, under their uids. The table is read
 * on first use and then serves every later read, so each change has to reach both the table and
 * the pipe. Updates and removals touch just the one offer's path, while clearing replaces the
 * whole table.
 */
#include "game/commerce/offers/model/offers_model.h"

#include <optional>

#include "base/containers/ordered_map.h"
#include "game/commerce/offers/i_offer.h"
#include "game/core/documents/serializable.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/pipes/i_migration_pipe.h"

namespace Tidewell {

class OffersModel final : public BaseModel, public IOffersModel {
public:
  using BaseModel::BaseModel;

  // Returns copies, so a caller may update or remove offers while walking the list.
  std::vector<std::pair<std::string, Json>> Entries() override {
    std::vector<std::pair<std::string, Json>> entries;
    for (const auto& [uid, record] : Offers()) entries.emplace_back(uid, record);
    return entries;
  }

  int LastEventOfferSlotCount() const override { return Pipe()->Read<int>(LAST_EVENT_OFFER_SLOTS_COUNT, 0); }
  void SetLastEventOfferSlotCount(int count) override { Pipe()->Write(LAST_EVENT_OFFER_SLOTS_COUNT, count); }

  void UpdateOffer(const Ref<IOffer>& offer) override {
    const auto serializable = As<ISerializable>(offer);
    if (!serializable) return;
    Json record = Json::Object();
    // An offer that cannot be serialized, or declines to be, leaves its earlier record as it was.
    if (!serializable->TrySerialize(record)) return;
    Offers()[offer->Uid()] = record;
    Pipe()->Write(PathOf(offer->Uid()), record);
  }

  void RemoveOffer(const Ref<IOffer>& offer) override {
    auto& offers = Offers();
    // An offer unknown to the table causes no write to the pipe.
    if (!offers.count(offer->Uid())) return;
    offers.erase(offer->Uid());
    Pipe()->Remove(PathOf(offer->Uid()));
  }

  // An empty table, not none: the offers that come next are written into it.
  void ClearOffers() override {
    _offers.emplace();
    Pipe()->Write(ModelPath(), Json::Object());
  }

private:
  // The legacy table is cleaned up once, by its overrider.
  Task<> OnInitializeFirstTimeMigration() override {
    if (const auto migration = As<IMigrationPipe>(Pipe()))
      co_await migration->InitializeFirstTimeMigration(ModelPath());
  }

  // Read once; the model keeps what it writes.
  OrderedMap<std::string, Json>& Offers() {
    // The optional tells "not read yet" from "read, and empty"; clearing sets an empty table, so
    // the old one is not read again.
    if (!_offers) {
      _offers.emplace();
      const Json stored = Pipe()->Read<Json>(ModelPath());
      if (stored.IsObject())
        for (const auto& [uid, record] : stored.Members()) (*_offers)[uid] = record;
    }
    return *_offers;
  }

  std::optional<OrderedMap<std::string, Json>> _offers;
};

REGISTER_STATE_MODEL(OffersModel, "offers");

}  // namespace Tidewell
