#include "tools/journey/steps/farming/newcomer.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <ranges>
#include <regex>
#include <span>

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/loop/engine.h"
#include "engine/render/screen.h"
#include "game/commerce/market/i_new_market_provider.h"
#include "game/commerce/market/market_slot.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/piggy_bank/piggy_bank_offer.h"
#include "game/commerce/offers/popups/base_offer_popup_model.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/commerce/shop/catalogue/shop_tab_info.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/animals/yard_state_config.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/energy/cafeteria/energy_factory_model.h"
#include "game/economy/factories/factory_state_config.h"
#include "game/economy/fields/field_state_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/world/chest_state.h"
#include "game/location_items/world/repair_item_state.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/orders/state/i_order_state.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_messages.h"
#include "game/profile/state/state_model.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"
#include "tools/journey/steps/farming/farm_needs.h"
#include "tools/journey/steps/farming/lesson_and_quests.h"
#include "tools/journey/steps/farming/on_the_map.h"

namespace Tidewell {

namespace {

bool EcoParkAnnounced() {
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  return state && state->TryGetPersistentData<std::string>("ecopark_announced") == "true";
}

}  // namespace

void Newcomer::PlayRounds() {
  const bool announcedBefore = EcoParkAnnounced();
  PlayTheLesson();
  Settle();
  _startLevel = _levelNoted = FarmersLevel()->LevelCount();
  _playStart = _levelStart = ITimeService::Now();
  _table = Format("level {:2}: {}\n", FarmersLevel()->LevelCount(), StorageLine());
  while (!HasReached()) {
    const int experience = FarmersLevel()->TotalExperience();
    PlayRound();
    if (FarmersLevel()->TotalExperience() == experience)
      throw Error(Format("a round has brought no experience:\n{}", _table));
  }
  for (int level = _levelNoted + 1; level <= FarmersLevel()->LevelCount(); ++level) NoteLevel(level);
  for (int level = 1; level < _level; ++level) {
    _table += Format("level {:2} brought {}", level, _income.Line(level));
    if (const auto waits = _waits.find(level); waits != _waits.end() && waits->second.Rounds > 0) {
      std::string goods;
      for (const auto& [uid, count] : waits->second.YardGoods)
        goods += Format("{}{:.1f} {}", goods.empty() ? "" : ", ", double(count) / waits->second.Rounds, uid);
      std::string lacking;
      for (const auto& [uid, count] : waits->second.SkippedFor)
        lacking += Format("{}{} {}", lacking.empty() ? "" : ", ", count, uid);
      std::string downTo;
      for (const auto& [uid, count] : waits->second.SkippedDownTo)
        downTo += Format("{}{} {}", downTo.empty() ? "" : ", ", count, uid);
      if (!downTo.empty()) lacking += Format("; down to {}", downTo);
      _table += Format("; its open orders asked a round for {} from the yards, {} skipped for want of goods{}",
                       goods.empty() ? "nothing" : goods, waits->second.Skipped,
                       lacking.empty() ? "" : Format(" ({})", lacking));
      if (const Waits& board = waits->second; board.Closed > 0)
        _table += Format("; the boat's orders that left it had stood {:.0f} min on the board, the longest {:.0f} ({})",
                         TotalSeconds(board.OpenFor) / 60 / board.Closed, TotalSeconds(board.LongestOpen) / 60,
                         board.LongestAsked);
      if (const Waits& board = waits->second; board.MostAskingOneGood > 0)
        _table += Format("; at most {} of its open orders at once asked for one good ({})", board.MostAskingOneGood,
                         board.MostAskedGood);
    }
    _table += "\n";
  }
  std::printf("%ssold: %s\n", _table.c_str(), _sales.empty() ? "nothing" : _sales.c_str());
  std::printf("bought at the market: %s\n", _bought.empty() ? "nothing" : _bought.c_str());
  std::printf("buildings bought: %s\n", _buildingsBought.empty() ? "none" : _buildingsBought.c_str());
  std::printf("fields bought: %s\n", _fieldsBought.empty() ? "none" : _fieldsBought.c_str());
  std::printf("trees bought: %s\n", _treesBought.empty() ? "none" : _treesBought.c_str());
  if (!_shortOfCoins.empty()) std::printf("sowing ran out of coins: %s\n", _shortOfCoins.c_str());
  std::printf("quests: %s\n", QuestLine().c_str());
  if (!_offersMet.empty()) std::printf("offers closed: %s\n", _offersMet.c_str());
  if (!_announcementsRead.empty()) std::printf("announcements read: %s\n", _announcementsRead.c_str());
  if (!_piggyBank.empty()) std::printf("piggy bank: %s\n", _piggyBank.c_str());
  // Whatever closed the eco park's announcement on the way but the newcomer, it closed unseen.
  if (!announcedBefore && EcoParkAnnounced() && _announcementsRead.find("eco park") == std::string::npos)
    throw Error("the eco park's announcement closed without the newcomer seeing it");
  if (!_slowLevels.empty()) throw Error(Format("a level took a newcomer too long: level {}\n{}", _slowLevels, _table));
  // Over a few levels the share says little: one short level may see no order filled.
  const int first = std::max(OrdersLeadFrom, _startLevel);
  if (_level - first >= LevelsToJudgeOrders)
    if (const auto shortfall = _income.Shortfall(first)) throw Error(Format("{}:\n{}", *shortfall, _table));
  // Back where the farm is, after the last sale.
  LookAt(ItemsOf("field").at(0));
}

void Newcomer::PlayRound() {
  MeetOffers();
  WatchTheBoard();
  Waits& waits = _waits[FarmersLevel()->LevelCount()];
  ++waits.Rounds;
  for (const auto& [uid, count] : YardGoodsWanted()) waits.YardGoods[uid] += count;
  if (TheLessonWaitsForAClaim() || (_claimsQuests && AQuestWaitsForAClaim())) {
    ClaimFromTheQuestButton();
    Settle();
    // The quest popup waited under the gifts that the claim brought.
    if (IsShown("QuestPopupModel")) {
      Player::Tap("QuestPopupModel/Close");
      Player::Wait(800ms);
    }
  }
  Enlarge();
  SellSurplus();
  BuyBuildings();
  BuyFields();
  PlantTrees();
  ClearTheMeadow();
  if (HasReached()) return;
  LookAt(ItemsOf("field").at(0));
  HarvestWhatIsRipe();
  if (HasReached()) return;
  Sow();
  // While the lesson's arrow stands over the feed mill, its feed is made first, as the finger there shows: the
  // bakery would take the wheat for bread, and the hens' lesson never come.
  if (LessonQuestIs("build_feed_mill", QuestState::Started))
    for (const auto& mill : ItemsOf("feed_mill"))
      if (!HasReached()) RunFactory(mill);
  for (const std::string& building : Buildings)
    for (const auto& item : ItemsOf(building))
      if (!HasReached()) item->Config()->HasStateConfig<YardStateConfig>() ? RunYard(item) : RunFactory(item);
  if (HasReached()) return;
  Cook();
  if (HasReached()) return;
  Engine::Current().Suspend(11min);
  Player::Wait(1100ms);
  MeetOffers();
  // The yards are looked at on the way to the fields, with the feed that the mill has made meanwhile.
  for (const auto& mill : ItemsOf("feed_mill"))
    if (!HasReached() && !ItemsOf("chicken_coop").empty()) RunFactory(mill);
  for (const auto& yard : ItemsOf("chicken_coop"))
    if (!HasReached()) RunYard(yard);
  for (const auto& yard : ItemsOf("cow_shed"))
    if (!HasReached()) RunYard(yard);
  // What the wait made is taken from the factories, and the eggs and milk just collected go into their queues.
  for (const std::string& building : {"bakery", "dairy"})
    for (const auto& factory : ItemsOf(building))
      if (!HasReached()) RunFactory(factory);
  if (HasReached()) return;
  Reap();
  PickFruit();
  // The harvest goes to the orders first, and the factories make what is left into more.
  if (!HasReached()) Sell();
}

void Newcomer::ClosePopups() {
  Player::Wait(300ms);
  MeetAnnouncements();
  for (int close = 0; close < 3; ++close) {
    // A trade or a delivery that finds a good short offers it for diamonds: a newcomer declines.
    if (IsShown("SpendConsumablePopupModel/Close"))
      Player::Tap("SpendConsumablePopupModel/Close");
    else if (IsShown("PierPopupModel/Close"))
      Player::Tap("PierPopupModel/Close");
    else if (IsShown("CustomerOrderPopupModel/Close"))
      Player::Tap("CustomerOrderPopupModel/Close");
    else if (IsShown("BeachOrderPopupModel/Close"))
      Player::Tap("BeachOrderPopupModel/Close");
    // The gift that a customer brings once its chain of orders is full.
    else if (IsShown("GiftPopup/Body/ButtonRow/Take"))
      Player::Tap("GiftPopup/Body/ButtonRow/Take");
    else
      break;
    Player::Wait(600ms);
  }
}

void Newcomer::NoteLevel(int level) {
  // The lesson's levels come before the table begins.
  if (!_startLevel || level <= _levelNoted) return;
  _levelNoted = level;
  // The hours played so far, against which the piggy bank's hours gone can be read, and the minutes of the level
  // left, which show whether the levels come one by one.
  const std::string yards = YardsLine();
  _table +=
      Format("level {:2}: {}{}{}, {} coins, after {:.1f} hours ({:.0f} min in level {})\n", level, StorageLine(),
             yards.empty() ? "" : ", ", yards, Count("coin"), TotalSeconds(ITimeService::Now() - _playStart) / 3600,
             TotalSeconds(ITimeService::Now() - _levelStart) / 60, level - 1);
  // The level the play began in may have been half played before.
  if (level - 1 > _startLevel && ITimeService::Now() - _levelStart > LongestLevel)
    _slowLevels += Format("{}{} took {:.1f} hours", _slowLevels.empty() ? "" : ", ", level - 1,
                          TotalSeconds(ITimeService::Now() - _levelStart) / 3600);
  _levelStart = ITimeService::Now();
}

void Newcomer::Settle() {
  OpenToolBox();
  CollectRewards(_journey, [this](int level) { NoteLevel(level); }, [this](const std::string& close) { Read(close); });
  // A level whose popup a tap on the map closed unseen, on the way to the yards or in a sweep of the fields, is
  // counted now: its time does not run on into the next one's.
  for (int level = _levelNoted + 1; level <= FarmersLevel()->LevelCount(); ++level) NoteLevel(level);
  if (!HasReached() && IsShown("RateUsPopupModel")) {
    Player::Back();
    Player::Wait(500ms);
  }
  MeetOffers();
}

void Newcomer::Read(const std::string& close) {
  const bool ecoPark = close.starts_with("AnnouncementPopup/");
  const std::string name = ecoPark ? "eco park" : close.substr(0, close.find('/'));
  if (ecoPark && _announcementsRead.find("eco park") == std::string::npos)
    _journey.TakeScreenshot("ecopark_announcement");
  _announcementsRead +=
      Format("{}{} at level {}", _announcementsRead.empty() ? "" : ", ", name, FarmersLevel()->LevelCount());
}

void Newcomer::MeetAnnouncements() {
  CloseAnnouncements([this] { return HasReached(); }, [this](const std::string& close) { Read(close); });
}

void Newcomer::MeetOffers() {
  MeetAnnouncements();
  // Without offers there is nothing to meet, and the play keeps its pace.
  const auto offers = Session::Provider::TryGet<IOffersProvider>();
  if (!offers || offers->Offers().empty()) return;
  Player::Wait(300ms);
  if (_offersMet.empty() && !OpenOfferPopup().empty()) _journey.TakeScreenshot("offer");
  for (const std::string& popup : CloseOfferPopups())
    _offersMet += Format("{}{} at level {}", _offersMet.empty() ? "" : ", ", popup, FarmersLevel()->LevelCount());
  WatchThePiggyBank();
}

void Newcomer::WatchThePiggyBank() {
  const auto provider = Session::Provider::TryGet<IOffersProvider>();
  if (!provider || _piggyBankFilled) return;
  Ref<PiggyBankOffer> bank;
  for (const auto& [uid, offer] : provider->Offers())
    if (const auto piggyBank = As<PiggyBankOffer>(offer)) bank = piggyBank;
  if (!bank || bank->State() == OfferState::Idle) return;
  const int level = FarmersLevel()->LevelCount();
  if (!_piggyBankFrom) _piggyBankFrom = level;
  const auto hours = [](TimeSpan span) { return TotalSeconds(span) / 3600; };
  if (bank->CurrentHard() >= bank->MinHard() && bank->MinHard() > 0) {
    _piggyBankFilled = true;
    _piggyBank = Format("{} of {} to break it at level {} (from level {}), {:.1f} of its {:.0f} hours gone",
                        bank->CurrentHard(), bank->MinHard(), level, _piggyBankFrom,
                        hours(ITimeService::Now() - bank->StartTime()), hours(bank->Duration()));
  } else if (bank->State() != OfferState::Started) {
    throw Error(Format("the piggy bank ended at level {} with {} of the {} that break it", level, bank->CurrentHard(),
                       bank->MinHard()));
  } else {
    _piggyBank = Format("{} of {} at level {}, {:.1f} of its {:.0f} hours gone", bank->CurrentHard(), bank->MinHard(),
                        level, hours(ITimeService::Now() - bank->StartTime()), hours(bank->Duration()));
  }
}

}  // namespace Tidewell
