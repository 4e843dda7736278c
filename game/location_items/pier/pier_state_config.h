/*
 * Holds the settings of the pier's state and creates the PierState that reads them. On entry the
 * state passes the order configs, clips and booster ids to its orders controller and popup model,
 * and uses the boat record to keep the legacy layout up to date. A new stored setting needs its
 * place in the STORED list as well as a field.
 */
#pragma once

#include "game/location_items/configs/base_state_config.h"
#include "game/services/audio/audio_data.h"

namespace Tidewell {

class CustomerConfig;
class OrdersGiftConfig;
class OrdersLevelConfig;
class TimeCostsConfig;

// The pier where the order boat moors.
class PierStateConfig final : public BaseStateConfig {
public:
  // Where the boat stands in the legacy layout, which keeps it as an item of its own.
  struct WoodPierBoatFlash {
    // Row 5 with Column 0 counts as no record, since both must be nonzero. ItemId and the other
    // three states are not tested. When this is false, PierState keeps no boat record and its
    // MigrateBoat does nothing.
    bool IsValid() const { return Column != 0 && Row != 0 && !Uid.empty() && !StateDefault.empty(); }

    // PierState looks for the boat among the pier's sub-models by this uid, and makes a new one
    // only if none matches.
    std::string Uid;
    uint32_t ItemId = 0;
    int Row = 0;
    int Column = 0;
    // Given only to a newly made boat record; one that is found keeps its own state.
    std::string StateDefault;
    std::string StateIdle;
    std::string StateAway;
    std::string StateOrderCompleted;

    STORED_RECORD(Uid, ItemId, Row, Column, StateDefault, StateIdle, StateAway, StateOrderCompleted);
  };

  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  // The boat reference has no getter: within this class it is used only here and in the STORED
  // list.
  std::vector<AssetUid> GetConfigAssets() const override {
    return SetAssets({_clickClip, _giftClip, _arriveAwayClip, _tradeClip, _boatReference});
  }

  const std::vector<Ref<Tidewell::CustomerConfig>>& CustomersConfig() const { return _customersConfig; }
  // Types are qualified from here on because getters share their names, and inside the class the
  // plain name would mean the getter.
  const Ref<Tidewell::OrdersLevelConfig>& OrdersLevelConfig() const { return _ordersLevelConfig; }
  // May be null, in which case the popup shows a speed-up cost of 0.
  const Ref<Tidewell::TimeCostsConfig>& TimeCostsConfig() const { return _timeCostsConfig; }
  const Ref<Tidewell::OrdersGiftConfig>& OrdersGiftConfig() const { return _ordersGiftConfig; }
  const std::string& CompleteOrderBoosterUid() const { return _completeOrderBoosterUid; }
  const std::string& BenefitBoosterKind() const { return _benefitBoosterKind; }
  const std::string& SpeedUpBoosterUid() const { return _speedUpBoosterUid; }
  // Played by the state on a tap and also given to the popup. The gift and arrive-away clips go to
  // the orders controller, the trade clip to the popup.
  const AssetReferenceAudioClip& ClickClip() const { return _clickClip; }
  const AssetReferenceAudioClip& GiftClip() const { return _giftClip; }
  const AssetReferenceAudioClip& ArriveAwayClip() const { return _arriveAwayClip; }
  const AssetReferenceAudioClip& TradeClip() const { return _tradeClip; }
  const WoodPierBoatFlash& FlashBoat() const { return _flashBoat; }

private:
  std::vector<Ref<Tidewell::CustomerConfig>> _customersConfig;
  Ref<Tidewell::OrdersLevelConfig> _ordersLevelConfig;
  Ref<Tidewell::TimeCostsConfig> _timeCostsConfig;
  Ref<Tidewell::OrdersGiftConfig> _ordersGiftConfig;
  std::string _completeOrderBoosterUid = "booster_full_hold";
  std::string _benefitBoosterKind = "boat_order_benefit";
  std::string _speedUpBoosterUid = "booster_speed_up";
  AssetReferenceAudioClip _clickClip;
  AssetReferenceAudioClip _giftClip;
  AssetReferenceAudioClip _arriveAwayClip;
  AssetReferenceAudioClip _tradeClip;
  AssetReference _boatReference;
  WoodPierBoatFlash _flashBoat;  // Not IsValid when the pier has no such record.

  STORED(PierStateConfig, BaseStateConfig, _customersConfig, _ordersLevelConfig, _timeCostsConfig, _ordersGiftConfig,
         _completeOrderBoosterUid, _benefitBoosterKind, _speedUpBoosterUid, _clickClip, _giftClip, _arriveAwayClip,
         _tradeClip, _boatReference, _flashBoat);
};

}  // namespace Tidewell
