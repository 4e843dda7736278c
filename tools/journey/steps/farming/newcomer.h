#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/time/date_time.h"
#include "base/time/time_span.h"
#include "tools/journey/steps/farming/income_tally.h"

namespace Tidewell {

class ILocationItem;
class ILocationItemModel;
class IOrder;
class IShopItemsModule;
class Journey;

// So many fields are swept in one drag, as they fit on the screen.
constexpr int FieldsAtATime = 6;
// A newcomer makes no more of a product while the barn holds so many.
constexpr int EnoughOfAProduct = 10;
// From this level on orders must bring more than half of the coins and experience.
constexpr int OrdersLeadFrom = 3;
// A newcomer skips an order that has lacked its goods for so many rounds.
constexpr int StaleRounds = 2;
// The share of the orders is checked over at least so many whole levels.
constexpr int LevelsToJudgeOrders = 4;
// A storage this full, in percent, is nearly full: a newcomer sells from it until it is no fuller than the second.
constexpr int NearlyFull = 80;
constexpr int FullEnough = 65;
// No whole level should take a newcomer longer.
constexpr TimeSpan LongestLevel = 1h;
// A newcomer buys at the market only with so many coins left over.
constexpr int CoinsKeptAtTheMarket = 300;
// A newcomer buys animals with more coins than so many, and also with fewer, down to the second, for goods that the
// orders lack.
constexpr int PlentifulCoins = 500;
constexpr int CoinsKeptInHand = 100;
// A newcomer spends diamonds on a factory's queue only with so many left over.
constexpr int DiamondsKept = 20;
// A newcomer feeds the yards so many times a round, before the wait and after it, and sows for their feed too.
constexpr int FeedingsARound = 2;
// A newcomer buys another yard once so many of the boat's orders were skipped for want of what it gives, and another
// feed mill once the yards were left hungry so many times.
constexpr int ShortagesForAnother = 2;
// Of a good that no order asks for, so many stay for sowing and the factories.
constexpr int KeptForUse = 6;

// A fruit tree's harvest.
constexpr int FruitOfAHarvest = 3;
// Below this level a newcomer's coins go to the first buildings and fields, and an order that lacks fruit is skipped.
constexpr int PlantsTreesFrom = 9;

// What a newcomer buys, in this order, as soon as the shop offers it and the coins allow; and runs, with the bakery.
inline const std::vector<std::string> Buildings = {"bakery", "feed_mill", "chicken_coop", "dairy", "cow_shed"};

// A newcomer who looks in every few minutes, grows and makes what the orders ask for, buys the first factories and
// animals, and fills the orders of the pier, the tunnel, the paddlers and the beach.
class Newcomer {
public:
  Newcomer(Journey& journey, int level, std::string sowing, bool clearsTheMeadow, bool claimsQuests)
      : _journey(journey),
        _level(level),
        _sowing(std::move(sowing)),
        _clearsTheMeadow(clearsTheMeadow),
        _claimsQuests(claimsQuests) {}

  void PlayRounds();

  // Before the announcement closes by that control: the newcomer has read it, and the eco park's is kept as a
  // screenshot, for it is met only on the way up.
  void Read(const std::string& close);

  bool HasReached() const { return FarmersLevel()->LevelCount() >= _level; }

  // An offer that opens by itself is closed unbought, and its last chance left when the game asks: nothing on the
  // way up needs an offer. The piggy bank fills from the orders all the same, and must reach its minimum in time.
  void MeetOffers();

private:
  // Ends early once the level is reached, and leaves what it brings on the screen.
  void PlayRound();

  // From a storage that is nearly full, sells through its popup's sale tooltip what no open order asks for, the
  // largest stacks first, until the storage is full enough.
  void SellSurplus();

  // A round that ended at the level it was played to, before its harvest, leaves ripe fields behind; a crop that grows
  // longer than a round is waited for, as a newcomer comes back once it is ripe.
  void HarvestWhatIsRipe();

  static bool IsRipe(const ILocationItemModel& field);

  static bool IsBare(const ILocationItemModel& field);

  // The numbers of the town's fields, counted from 1, that are so.
  static std::vector<int> FieldNumbers(bool (*is)(const ILocationItemModel&));

  // Goes over those of the fields that are still so, a few at a time: the first of them and the others that show with
  // it on the screen. A drag from one field to the next may pass over others on its way, and tends them too. Stops
  // when `afterEach` says so. A level's popup that has come up by itself meanwhile is collected first.
  void SweepInGroups(const std::string& tool, std::vector<int> numbers, bool (*is)(const ILocationItemModel&),
                     const auto& afterEach);

  // Cuts every ripe field, and collects what the harvest brings. One that finds no room fails the play.
  void Reap();

  // Sows the bare fields: all with the crop named; otherwise the three crops that the open orders lack most go first,
  // on as many fields as their harvests need, shared out in turn where the fields are too few, and the rest grow the
  // newest crop unlocked when that is asked, or else the scarcest in the silo. Nearly every order asks for wheat or
  // what is made of it: a farm that sowed nothing but the newest crop would fill orders only when one asks for a share
  // of its largest stack. The feed that the yards' animals eat in a round counts as asked for, after the orders.
  void Sow();

  // Closes the offer of the seeds' missing coins for diamonds, if one is open, and says so.
  bool CloseAShortage();

  // How many of the crop a field gives.
  static int YieldOf(const std::string& crop);

  void Enlarge();

  // The buildings that the shop offers, in turn, each once the coins pay for it; and another yard once those of its
  // kind are full and some orders were skipped for want of what it gives, or another feed mill once the yards have
  // gone hungry, while the coins keep what the market needs.
  void BuyBuildings();

  // As many fields as the shop allows at this level, once the buildings offered so far stand, while the coins pay
  // for each and keep what the market needs. Each must land on free ground that the screen shows.
  void BuyFields();

  // The fruit that an open order of the boat lacks and no tree on the farm bears: where the missing goods' names lead,
  // the shop's tree for it, as many as one order's want needs, while the coins keep what the market needs.
  void PlantTrees();

  // Takes the fruit of the ripe trees where the silo has room for it, and fells the old ones.
  void PickFruit();

  // Finds the entry in its tab of the shop, and places as many copies as it is told where the shop offers them: each
  // where the screen shows it, and on free ground, or the placing bar's tick does nothing. Refuses the copies after.
  static void BuyFromTheShop(const IShopItemsModule& shop, const std::string& uid, int copies = 1);

  // Taps the bushes, uses the tools and keys at hand on stumps, stones and the meadow's chests, rebuilds a cottage that
  // it can pay for, and buys the thicket once it holds twice its price. Whatever would give materials waits while the
  // barn is nearly full.
  void ClearTheMeadow();

  // Taps the item, and then what it shows; the rewards that come are collected.
  void Use(const Ref<ILocationItem>& item, const std::string& then);

  // Collects, buys animals while the coins stay plentiful, and feeds them.
  void RunYard(const Ref<ILocationItem>& yard);

  // One more place in the open factory's queue a round, for diamonds, while they last beyond a reserve.
  static void BuyAQueuePlace(const Ref<ILocationItem>& factory);

  // Takes what is ready, then fills the free places of the queue, what the orders lack first and then the least-held
  // product, but none that is plentiful; a product counts as held also while its queue makes it.
  void RunFactory(const Ref<ILocationItem>& factory);

  void Cook();

  // At the stall by the pier, the goods that the open orders lack, where a slot sells them for coins and the coins
  // stay plentiful.
  void BuyAtTheMarket();

  void Sell();

  // A paddler who waits on the lagoon with an order whose goods are in store.
  void ServeThePaddlers();

  // A beach customer: a tap pays an order that has been eaten and takes the chain gift; one that waits for an order
  // is served the first of its two whose goods are in store.
  void ServeTheBeach();

  // The boat takes one order at a time: each trade waits for it to come back gilded, and a tap then brings the pay.
  void SellAtThePier();

  // An order that has waited for its goods for some rounds is skipped, as a player does, so that another comes.
  void SkipStaleOrders();

  // The first slot of the popup, in the boat's order, whose goods are all in store.
  static std::optional<int> ReadySlot();

  static bool HasFilledOrders();

  void OpenPier();

  // Taps the pier once nothing covers it any more; false when something still does.
  bool TapPier();

  // A tap on the standing boat with filled orders brings their pay, and now and then the tool box.
  void CollectFromTheBoat();

  // The waiting customer, when its goods are in store.
  void ServeTheTunnel();

  // Notes when each of the boat's orders was first seen open, and how long one that has since been filled or skipped
  // stood on the board, for the level in which it left.
  void WatchTheBoard();

  void ClosePopups();

  // Collects the rewards that have come. A request to rate the game is declined, but for the last level's.
  void Settle();

  // Adds the level to the table, with the time that the one before took, once.
  void NoteLevel(int level);

  void WatchThePiggyBank();

  // An announcement that opens by itself (a regatta, a battle pass season, an event island) is read and closed; the
  // last level's stays for the journey.
  void MeetAnnouncements();

  Journey& _journey;
  int _level;
  std::string _sowing;
  std::string _table;   // The storages at each level, and where the last level's coins and experience came from.
  std::string _sales;   // What the sale tooltip sold, and when.
  std::string _bought;  // What the market sold, and when.
  std::string _buildingsBought;  // Which, and when.
  std::string _fieldsBought;     // How many, and when.
  std::string _treesBought;      // Which, how many, and when.
  std::string _shortOfCoins;     // When a sowing ran out of coins.
  bool _clearsTheMeadow = false;
  bool _claimsQuests = false;  // Every quest as it is done, and not only the lesson's.
  IncomeTally _income;
  int _startLevel = 0;
  int _levelNoted = 0;  // The last level in the table.
  DateTime _playStart;
  DateTime _levelStart;
  std::string _slowLevels;                   // The whole levels that took longer than a newcomer should play for one.
  std::map<std::string, int> _waitedRounds;  // Of the boat's open orders whose goods are not in store.
  // By good: the boat's orders skipped for want of what a yard gives, or a crop, and the visits that left a yard hungry
  // for want of its feed, since another building that makes it was bought.
  std::map<std::string, int> _shortSinceAnother;
  std::string _offersMet;          // The offer popups closed, and at which level.
  std::string _announcementsRead;  // The announcements read, and at which level.
  std::string _piggyBank;          // How far the piggy bank has filled.
  bool _piggyBankFilled = false;
  int _piggyBankFrom = 0;  // The level at which it was first seen running.
  // By level: what the open orders asked of the yards' goods over its rounds, and the boat's orders skipped for want.
  struct Waits {
    int Rounds = 0;
    std::map<std::string, int> YardGoods;
    int Skipped = 0;
    std::map<std::string, int> SkippedFor;     // The goods that the skipped orders lacked.
    std::map<std::string, int> SkippedDownTo;  // How much of the yards' goods and the crops they lacked for them.
    int Closed = 0;                            // The boat's orders filled or skipped, and how long they had stood open.
    TimeSpan OpenFor{};
    TimeSpan LongestOpen{};
    std::string LongestAsked;   // What the order that stood longest asked for.
    int MostAskingOneGood = 0;  // The most of the boat's open orders that asked for one good at once, and that good.
    std::string MostAskedGood;
  };
  std::map<int, Waits> _waits;
  std::vector<std::pair<Ref<IOrder>, DateTime>> _openOrders;  // The boat's, with when each was first seen open.
};

}  // namespace Tidewell
