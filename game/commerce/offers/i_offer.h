#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/time/date_time.h"
#include "game/commerce/offers/offer_config.h"
#include "game/commerce/offers/offer_show_reason.h"
#include "game/commerce/store/purchase_source.h"
#include "game/economy/consumables/consumable_amount.h"

namespace Tidewell {

// What state an offer is in; it is always in exactly one of them.
enum class OfferState { Idle = 1, Started = 2, Completed = 4, Skipped = 8, Pending = 16 };
ENUM_NAMES(OfferState, Idle, Started, Completed, Skipped, Pending);

// The texts of the states in the player's record.
namespace OfferStateConverter {

// Anything unknown is Idle, and logged.
OfferState ToEnum(const std::optional<std::string>& value);
std::string ToString(OfferState value);

}  // namespace OfferStateConverter

// A time-limited sale of the offers server, as the rest of the game sees it.
class IOffer : public virtual IPurchaseSource {
public:
  virtual Event<TimeSpan>& OnTimerTick() = 0;  // With the time left.
  virtual Event<>& OnTimerEnd() = 0;
  virtual const std::string& Uid() const = 0;
  virtual const std::string& OfferPackUid() const = 0;
  virtual const std::string& SkinUri() const = 0;
  virtual const std::optional<std::string>& Subtype() const = 0;
  virtual const std::optional<std::string>& Type() const = 0;
  virtual OfferState State() const = 0;
  virtual bool AddToPending() const = 0;
  virtual bool CanIgnoreAddToStart() const = 0;
  virtual const Ref<IOfferConfig>& Config() const = 0;
  virtual DateTime StartTime() const = 0;
  virtual DateTime EndTime() const = 0;
  virtual TimeSpan Duration() const = 0;
  virtual TimeSpan TimeLeft() const = 0;  // Zero without a running countdown.
  virtual bool NeedToShowLastChance() const = 0;
  virtual TimeSpan LastChanceTimerInterval() const = 0;
  virtual TimeSpan LastChanceActiveTime() const = 0;
  virtual bool ShowInLocation() const = 0;
  virtual bool ShowInUnderwater() const = 0;
  virtual const std::string& StartedLocationUid() const = 0;
  virtual const std::string& LocationToShowIn() const = 0;
  virtual const std::string& ClassName() const = 0;
  virtual int CountCompleted() const = 0;
  virtual void SetCountCompleted(int count) = 0;
  virtual int CountStarted() const = 0;
  virtual void SetCountStarted(int count) = 0;
  virtual SlotLayerType SlotLayer() const = 0;

  virtual void Complete() = 0;
  // A default end time keeps the duration's, or else the end the offer has.
  virtual void Start(DateTime serverTime, DateTime endTime = {}) = 0;
  virtual void Skip() = 0;
  virtual void Wait() = 0;
  virtual bool Seen() const = 0;
  virtual void ShowPopup(OfferShowReason showReason, std::optional<TimeSpan> overrideLastChanceTime = std::nullopt,
                         bool reopen = false) = 0;
  // Starts, unless the current location is not one for the offer.
  virtual bool TryFirstStart(DateTime currentTime) = 0;
  virtual void SetConfig(Ref<IOfferConfig> offerConfig) = 0;
  // Grants what was bought, and shows it; also for a purchase that the journal restores. The goods are owed, and the
  // offer's own record of the purchase made, before the box shows them: `owed` runs then, so that the purchase can be
  // marked granted in the same write, rather than once the box is picked up, which may wait long for the player.
  virtual Task<> FinalizePurchase(std::vector<ConsumableAmount> consumables, std::string slotUid,
                                  std::function<Task<>()> owed = {}) = 0;
  virtual bool CheckShowInLocation() = 0;
  virtual bool CheckLastChanceBeforeAutoClose() const = 0;

  // Its countdown and its copies of the config's reflexes; the config is set first.
  virtual Task<> Initialize() = 0;
  virtual void Release() = 0;
};

}  // namespace Tidewell
