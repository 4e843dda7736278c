#pragma once

#include <string>
#include <vector>

#include "base/containers/ordered_map.h"
#include "base/json/json.h"
#include "game/core/configs/base_config.h"
#include "game/profile/migration/overriders/value_overrider.h"

namespace Tidewell {

// An offer of the legacy client, and the uid it has in this one.
struct OrderFlashUidToClientUid {
  std::string FlashUid;
  std::string ClientUid;

  STORED_RECORD(FlashUid, ClientUid);
};

// Which legacy offers survive the move to this client, and what becomes of those that were running.
class MigrationOffersWhiteListConfig final : public BaseConfig {
public:
  bool IsContains(const std::string& offerId) const;
  const std::vector<OrderFlashUidToClientUid>& SkipOrders() const { return _skippedOdderData; }
  const std::vector<OrderFlashUidToClientUid>& RestartOrders() const { return _restartOffers; }

  std::vector<std::string> _offersIds;
  std::vector<OrderFlashUidToClientUid> _skippedOdderData;
  std::vector<OrderFlashUidToClientUid> _restartOffers;

  STORED(MigrationOffersWhiteListConfig, BaseConfig, _offersIds, _skippedOdderData, _restartOffers);
};

// The white-listed part of a legacy offers table, cleaned up once and written back.
class OfferMigrationCollection {
public:
  OfferMigrationCollection(std::string migratedPath, Ref<IPipe> pipe)
      : _migratedPath(std::move(migratedPath)), _pipe(std::move(pipe)) {}

  void Migrate(const MigrationOffersWhiteListConfig& config);

  OrderedMap<std::string, Json> SkippedServer;
  OrderedMap<std::string, Json> OffersCompleted;
  OrderedMap<std::string, Json> OffersStarted;
  OrderedMap<std::string, int64_t> OffersStartTimes;
  OrderedMap<std::string, Json> OffersSmartDrop;
  std::vector<std::string> OffersSkipped;

private:
  void SkipOffers(const MigrationOffersWhiteListConfig& config);
  void RestartOffers(const MigrationOffersWhiteListConfig& config);
  void ReplaceUidOldNotActiveOrders(const std::vector<OrderFlashUidToClientUid>& pairs);
  void Save();

  std::string _migratedPath;
  Ref<IPipe> _pipe;
};

// The table of offers, which the legacy layout keeps in groups by state.
class OffersValueOverrider final : public BaseValueOverrider {
public:
  std::optional<Json> Read(const OverriddenValue& place, const std::type_info& askedType) const override;

  Ref<MigrationOffersWhiteListConfig> _whiteList;

private:
  Task<> OnInitializeFirstTimeMigration(OverriddenValue place) override;

  STORED(OffersValueOverrider, Object, _whiteList);
};

// One offer's record, in the legacy group of its state.
class OfferValueOverrider final : public BaseValueOverrider {
public:
  std::optional<Json> Read(const OverriddenValue& place, const std::type_info& askedType) const override;
  void Write(const OverriddenValue& place, const PipeValue& value) const override;
  void Remove(const OverriddenValue& place) const override;

  STORED(OfferValueOverrider, Object);
};

// Turns a whole legacy table into the current one at once.
struct OffersModelV0ToV1 {
  static Json Migrate(const Json& rawOffersV0);
};

}  // namespace Tidewell
