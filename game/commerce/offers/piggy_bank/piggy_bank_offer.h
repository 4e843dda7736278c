#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/events/subscription.h"
#include "game/commerce/offers/base_offer.h"

namespace Tidewell {

class ItemConsumableConfig;
namespace Message::Orders {
struct RewardReceived;
}
struct CompleteOrderContainer;

// How full the piggy bank is.
enum class PiggyBankState { NotStarted = 0, Insufficient = 1, Sufficient = 2, Full = 3 };
ENUM_NAMES(PiggyBankState, NotStarted, Insufficient, Sufficient, Full);

// A piggy bank that fills with piggy-bank diamonds at every order of the boat, the beach and the tunnel while it runs,
// up to its cap; from its minimum it breaks, for money, into as many real diamonds. Each start empties it.
class PiggyBankOffer final : public BaseOffer {
public:
  PiggyBankOffer(std::string uid, std::string className);

  // After each amount added.
  Event<> OnGotReward;

  uint32_t BoatOrdersReward() const { return _boatOrdersReward; }
  uint32_t BeachOrdersReward() const { return _beachOrdersReward; }
  uint32_t TunnelOrdersReward() const { return _tunnelOrdersReward; }
  uint32_t MinHard() const { return _minHard; }
  uint32_t MaxHard() const { return _maxHard; }
  // What the piggy bank holds now; 0 until its diamond is known.
  uint32_t CurrentHard() const;
  PiggyBankState GetPiggyBankState() const;
  // From the minimum on; an empty piggy bank is never for sale, even by a pack that names no minimum.
  bool PurchaseAvailable() const { return CurrentHard() > 0 && CurrentHard() >= _minHard; }
  bool NeedToShowLastChance() const override;
  const std::string& RealProductUid() const { return _realProductUid; }
  void SetRealProductUid(std::string uid) { _realProductUid = std::move(uid); }
  const std::map<std::string, uint32_t>& RewardByCustomer() const { return _rewardByCustomer; }

  // Breaks the piggy bank through the store; the diamonds granted when it sold.
  Task<std::pair<bool, std::optional<std::vector<ConsumableAmount>>>> TryPurchase();
  Task<> FinalizePurchase(std::vector<ConsumableAmount> consumables, std::string slotUid,
                          std::function<Task<>()> owed = {}) override;
  uint32_t GetReward(const CompleteOrderContainer& completion) const;
  void Start(DateTime serverTime, DateTime endTime = {}) override;

  Ref<BaseOfferPopupModel> CreatePopupModel() override;

  bool TryDeserialize(const Json& input) override;
  bool TrySerialize(Json& output) const override;
  using BaseOffer::TryDeserialize;

protected:
  Task<> OnInitialize() override;
  void OnRelease() override;
  void ParseChosenOfferPack(const XmlElement& pack) override;

private:
  void OnMessage(const Message::Orders::RewardReceived& message);
  Task<> Earn(CompleteOrderContainer completion);
  Task<> EmptyPiggyBank();

  uint32_t _minHard = 0;
  uint32_t _maxHard = 0;
  uint32_t _boatOrdersReward = 0;
  uint32_t _beachOrdersReward = 0;
  uint32_t _tunnelOrdersReward = 0;
  Ref<ItemConsumableConfig> _diamondConfig;
  Subscription _disposable;
  std::map<std::string, uint32_t> _consumables;
  std::map<std::string, uint32_t> _rewardByCustomer;
  std::string _realProductUid;
};

}  // namespace Tidewell
