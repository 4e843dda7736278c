/*
 * Holds what the banks sell, keyed by commodity, and works out which currency bundles are new to
 * the player. Starting up loads the configs and the profile's seen lists, then runs a novelty pass
 * for each of the two currencies; bank triggers and shown screens run them again. A pass marks the
 * bundles and publishes a count, while a message that bundles were seen extends the list, saves it
 * to the profile and starts another pass. Battle pass items are kept apart and follow the active
 * season.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/commerce/offers/simple_offers.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/condition_checks.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_model.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& uid) {
  return std::ranges::find(list, uid) != list.end();
}

}  // namespace

// Rounds after scaling, so 1,250 at 1.1 is 1,375 and becomes 1,400, while 22,500 becomes 23,000. A
// product that is infinite or not a number gives back the quantity unchanged.
int BankCommodityModifierHelper::GetModifiedQuantityWithRounding(int quantity, float coefficient,
                                                                 const std::string& commodityUid) {
  const float product = static_cast<float>(quantity) * coefficient;
  if (!std::isfinite(product)) return quantity;
  // Clamping is done in double because the largest int has no exact float form, and casting a
  // value out of range to int is undefined.
  const auto clamp = [](double value) {
    return static_cast<int>(
        std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
  };
  if (commodityUid == Global::Config::Consumable::GetDiamondConfig()->Uid()) return clamp(std::trunc(product));
  const float step = product < 20000 ? 100.f : 1000.f;
  return clamp(double(step) * std::ceil(product / step));
}

class BankProvider final : public BaseProvider, public IBankProvider {
public:
  bool ShowItemsExpanded() const override { return _bankItemsConfig && _bankItemsConfig->ShowItemsExpanded(); }

  Ref<IBankCurrencyItemsInfo> GetCurrencyItemsInfo(const std::string& commodityUid) const override {
    return Lookup(_currencyItemsInfos, commodityUid);
  }
  Ref<IBankConsumableItemsInfo> GetConsumableItemsInfo(const std::string& commodityUid) const override {
    return Lookup(_consumableItemsInfos, commodityUid);
  }
  std::vector<Ref<IBattlePassBankItem>> GetBattlePassItems() const override { return _battlePassItems; }

  // Takes the last row whose level the player has reached, so the rows must be in ascending order
  // of level. With rows of 1.2 from level 5 and 1.5 from level 10, level 7 gets 1.2 and level 4
  // gets 1. Diamonds are never scaled, and until the balance config has loaded nothing is.
  float GetCommodityModifier(const std::string& commodityUid) const override {
    if (commodityUid == _diamondConfig->Uid() || !_bankBalanceConfig) return 1;
    const int level = Session::Provider::Get<IUserLevelProvider>()->LevelCount();
    float modifier = 1;
    for (const auto& row : _bankBalanceConfig->CommodityModifiers()) {
      if (row.Level() > level) break;
      modifier = row.ModifierValue();
    }
    return modifier;
  }

  // Lays a config over the current one: commodities it lists replace their entries, and those it
  // leaves out keep the earlier ones. The config must not be null.
  void UpdateItemsConfig(Ref<IBankItemsConfig> config) override {
    // The old triggers are reached through the old config, so they have to be released before it
    // is replaced.
    if (_bankItemsConfig) ReleaseTriggers();
    _bankItemsConfig = std::move(config);
    for (const auto& info : _bankItemsConfig->BankCurrencyItemsInfos())
      _currencyItemsInfos[info->CommodityUid()] = info;
    for (const auto& info : _bankItemsConfig->BankConsumableItemsInfos())
      _consumableItemsInfos[info->CommodityUid()] = info;
    TriggerExtensions::Initialize(_bankItemsConfig->UpdateTriggers(), nullptr,
                                  Bind(this, &BankProvider::UpdateCurrenciesNovelty), 0);
  }

private:
  Task<> OnRun() override {
    _diamondConfig = Global::Config::Consumable::GetDiamondConfig();
    _coinConfig = Global::Config::Consumable::GetCoinConfig();
    co_await Session::Service::RunAndGet<IProfileService>();
    _stateModel = ProfileServiceUtility::GetModel<IStateModel>();
    co_await Session::Provider::Run<IUserLevelProvider>();
    UpdateItemsConfig(co_await Global::Config::LoadBankItemsConfig());
    // A bank sale that runs puts its own list in force over the bank's.
    co_await BankOffer::ApplyRunningSales();

    // Working copies: passes add to these in memory, and the profile gets them when OnBundlesSeen
    // saves the whole list.
    _seenDiamondBundleUids = *_stateModel->SeenBankDiamondBundles();
    StartNoveltyPass(_diamondConfig->Uid());
    _seenCoinBundleUids = *_stateModel->SeenBankCoinBundles();
    StartNoveltyPass(_coinConfig->Uid());
    UpdateBattlePassItems();

    _bankBalanceConfig = co_await Global::Config::LoadBankBalanceConfig();
    _subscriptions += Message::Bank::UpdateItemsNovelty::Subscribe(this, &BankProvider::OnBundlesSeen);
    _subscriptions += Message::Ui::ScreenShown::Subscribe(this, &BankProvider::UpdateCurrenciesNovelty);
    _subscriptions += Message::BattlePass::StateUpdated::Subscribe(this, &BankProvider::UpdateBattlePassItems);
  }

  void OnRelease() override {
    // Must come before the config is dropped, since the triggers are found through it.
    if (_bankItemsConfig) ReleaseTriggers();
    _subscriptions = {};
    _currencyItemsInfos.clear();
    _consumableItemsInfos.clear();
    _diamondConfig = nullptr;
    _coinConfig = nullptr;
    _stateModel = nullptr;
    _bankItemsConfig = nullptr;
    _bankBalanceConfig = nullptr;
    _seenDiamondBundleUids.clear();
    _seenCoinBundleUids.clear();
    _battlePassItems.clear();
  }

  void ReleaseTriggers() const {
    for (const auto& trigger : _bankItemsConfig->UpdateTriggers())
      if (trigger) trigger->Release();
  }

  template <class Info>
  static Ref<Info> Lookup(const std::map<std::string, Ref<Info>>& infos, const std::string& commodityUid) {
    if (const auto found = infos.find(commodityUid); found != infos.end()) return found->second;
    LogUnknownArgumentError("commodityUid", commodityUid);
    return nullptr;
  }

  bool IsDiamond(const std::string& uid) const { return _diamondConfig && uid == _diamondConfig->Uid(); }
  // Any uid but the diamond's yields the coin list, so callers must rule out other commodities
  // first.
  std::vector<std::string>& SeenList(const std::string& uid) {
    return IsDiamond(uid) ? _seenDiamondBundleUids : _seenCoinBundleUids;
  }

  void UpdateCurrenciesNovelty() {
    // Either config is null before startup and after release, when there is nothing to check.
    if (!_diamondConfig || !_coinConfig) return;
    StartNoveltyPass(_diamondConfig->Uid());
    StartNoveltyPass(_coinConfig->Uid());
  }

  void StartNoveltyPass(const std::string& commodityUid) { UpdateItemsNovelty(commodityUid).Forget(); }

  // Each bundle on offer that the player has not seen counts; the first pass of all counts none.
  Task<> UpdateItemsNovelty(std::string commodityUid) {
    const auto info = _currencyItemsInfos.at(commodityUid);
    // Settled before the loop, because the first bundle recorded would make the list no longer
    // empty.
    const bool initial = SeenList(commodityUid).empty();
    int count = 0;
    for (const auto& bundle : info->BankBundles()) {
      const auto check = co_await ConditionExtensions::CheckAll(bundle->DisplayingConditions(), true, false);
      // A check that comes back null does not hide the bundle; only a failed result does.
      if (check && !check->Result) continue;
      // Fetched afresh after each wait rather than held across it, as the list may have changed
      // meanwhile.
      auto& seen = SeenList(commodityUid);
      const bool isSeen = Contains(seen, bundle->Uid());
      if (initial || bundle->IsStarterPack()) {
        bundle->SetIsNew(false);
        if (!isSeen) seen.push_back(bundle->Uid());
      } else if (isSeen) {
        bundle->SetIsNew(false);
      } else {
        bundle->SetIsNew(true);
        ++count;
      }
    }
    // Published even when the count is 0, so that listeners can clear an earlier figure.
    Message::Bank::ItemsNoveltyUpdated::Publish(commodityUid, count);
  }

  void OnBundlesSeen(const Message::Bank::UpdateItemsNovelty& message) {
    // Without this test a foreign commodity's bundles would land in the coin list.
    if (!IsDiamond(message.ConsumableUid) && message.ConsumableUid != _coinConfig->Uid()) return;
    auto& seen = SeenList(message.ConsumableUid);
    for (const auto& bundle : message.Bundles) {
      if (!bundle) continue;
      if (!Contains(seen, bundle->Uid())) seen.push_back(bundle->Uid());
      bundle->SetIsNew(false);
    }
    // The lambda owns a copy of the list, since the command is not awaited and may run after this
    // method returns.
    UpdateModelCommand<IStateModel>([list = seen, diamonds = IsDiamond(message.ConsumableUid)](const auto& state) {
      if (diamonds)
        state->SetSeenBankDiamondBundles(list);
      else
        state->SetSeenBankCoinBundles(list);
    })
        .Execute()
        .Forget();
    // Counts again with the longer list, so the published figure drops by the bundles just seen.
    StartNoveltyPass(message.ConsumableUid);
  }

  // The battle pass comes with its own issue; until there is an event location for it, it sells nothing here.
  // The running season's premium track, once; one that is bought or closed since is left to the popup to drop.
  void UpdateBattlePassItems() {
    const auto season = BattlePassLocation::ActiveSeason();
    if (!season) return _battlePassItems.clear();
    // A season not yet started, or already premium, adds nothing and leaves the present items in
    // place.
    if (!BattlePassUtility::HasStartedSession(*season) || season->IsPremium()) return;
    // State updates can repeat for one season, so it is matched by uid to keep it from being
    // listed twice.
    const bool listed = std::ranges::any_of(_battlePassItems, [&](const Ref<IBattlePassBankItem>& item) {
      return item->GetBattlePass() && item->GetBattlePass()->Uid() == season->Uid();
    });
    if (!listed) _battlePassItems.push_back(New<BattlePassBankItem>(season));
  }

  Ref<IStateModel> _stateModel;
  std::map<std::string, Ref<IBankCurrencyItemsInfo>> _currencyItemsInfos;
  std::map<std::string, Ref<IBankConsumableItemsInfo>> _consumableItemsInfos;
  std::vector<Ref<IBattlePassBankItem>> _battlePassItems;
  // An empty seen list marks the first pass for its currency.
  std::vector<std::string> _seenDiamondBundleUids;
  std::vector<std::string> _seenCoinBundleUids;
  Subscriptions _subscriptions;
  Ref<IBankItemsConfig> _bankItemsConfig;
  Ref<ItemConsumableConfig> _diamondConfig;
  Ref<ItemConsumableConfig> _coinConfig;
  // Loaded last in OnRun; null until then, which GetCommodityModifier reads as a factor of 1.
  Ref<IBankBalanceConfig> _bankBalanceConfig;

  STORED(BankProvider, BaseProvider);
};

REGISTER_STORED(BankProvider);

}  // namespace Tidewell
