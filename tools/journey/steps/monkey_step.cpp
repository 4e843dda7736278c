#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "app/local_server_transport.h"
#include "base/async/scope_guard.h"
#include "base/math/random.h"
#include "base/text/format.h"
#include "engine/canvas/controls/selectable.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/mobile/ad_sdk.h"
#include "engine/mobile/purchase_store.h"
#include "engine/mobile/social_sdk.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "game/commerce/bank/bank_messages.h"
#include "game/core/documents/json_members.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/context.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/input/interaction/selected_view.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/pointers/pointer_models.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/tutorial/tutorial_finger_model.h"
#include "game/network/network_service.h"
#include "game/orders/model/complete_order_container.h"
#include "game/orders/orders_messages.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "server/state/state_batch.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/order_payments.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// What a player goes for first, and how much more often than for anything else that can be touched. Inside a popup,
// any of its controls is as likely as the others.
struct Spot {
  std::string_view Target;
  int Weight;
};

constexpr std::array Spots{
    // The order givers, the castaway's raft and the market.
    Spot{"item:wooden_pier", 4},
    Spot{"Boat/Sail", 2},
    Spot{"item:tunnel", 4},
    Spot{"Phone", 2},
    Spot{"item:market", 4},
    Spot{"MarketBubble", 2},
    Spot{"item:reef_castaway_raft", 3},
    // The bank, the offers and the videos.
    Spot{"TownScreen/Diamonds/Plus", 3},
    Spot{"TownScreen/Coins/Plus", 1},
    Spot{"TownScreen/Energy/Plus", 1},
    Spot{"\"More offers\"", 2},
    Spot{"Offers/Button", 4},
    Spot{"AdOffer/Offer", 3},
    Spot{"item:energy_sphere", 2},
    Spot{"CrossPromoIcon/Button", 2},
    // Quests: the button, the cards and the skips.
    Spot{"Quests/Button", 4},
    Spot{"BriefCard", 2},
    Spot{"Skip/Price", 3},
    Spot{"Lens", 1},
    // Trips: the switch popup, the event island and the expedition, and home again.
    Spot{"TownScreen/LocationButton", 3},
    Spot{"EventLocationIcon/Button", 3},
    Spot{"PermanentExpedition/Button", 2},
    Spot{"TemporaryExpedition/Button", 2},
    Spot{"UniversalStartEventPopupModel/Play", 2},
    Spot{"EventScreen/Home", 1},
    Spot{"FunicularBubble", 3},
    // Friends: the people bar, a player's slot, the gifts tab and a friend who holds a gift, the visit to that farm,
    // the gift on its grass and the way home.
    Spot{"People/Toggle", 3},
    Spot{"People/Bar/Content/FriendsTab/List/Viewport/Items/UserSlot", 3},
    Spot{"People/Bar/Tabs/TabSelector", 2},
    Spot{"People/Bar/Content/HelpTab/List/Viewport/Items/UserSlot", 3},
    Spot{"VisitFriendTooltipModel/Visit", 3},
    Spot{"VisitScreen/Home", 4},
    Spot{"item:seaweed", 1},
    Spot{"item:friend_gift_basket", 3},
    Spot{"item:friend_gift_crate", 3},
    // Clans: the clan house, the search, joining and founding, leaving, the chat and its requests for goods.
    Spot{"item:clan_house", 3},
    Spot{"NeighborhoodViewPopupModel/Info/Buttons/Quit", 1},
    Spot{"NeighborhoodCreatePopupModel/SearchContent/Search", 2},
    Spot{"NeighborhoodCreatePopupModel/SearchContent/Clans/Viewport/Items/ClanLine", 3},
    Spot{"NeighborhoodViewPopupModel/SearchContent/Clans/Viewport/Items/ClanLine", 2},
    Spot{"ClanInfoPopupModel/Join", 3},
    Spot{"NeighborhoodCreatePopupModel/Tabs/CreateTab", 1},
    Spot{"NeighborhoodCreatePopupModel/CreateContent/Create", 2},
    Spot{"TownScreen/Chat/Root", 3},
    Spot{"ChatPopupModel/Send", 2},
    Spot{"ChatPopupModel/Beg", 2},
    Spot{"ConsumableRequestPopupModel/Choice/Plus", 1},
    Spot{"ConsumableRequestPopupModel/Choice/Request", 2},
    Spot{"ChatPopupModel/Messages/Viewport/Items/MemberRequestItem/Help", 3},
    // The regatta: its boats, the task board, a task taken, removed and its place sped up, more tasks bought.
    Spot{"TownScreen/Regatta", 3},
    Spot{"\"Tasks\"", 2},
    Spot{"TabsPopup/Body/Content/TaskBoard/Tasks/Board/Viewport/Items/New/TaskItem", 3},
    Spot{"TabsPopup/Body/Content/TaskBoard/Tasks/Board/Viewport/Items/Progress/TaskItem", 2},
    Spot{"\"Take\"", 3},
    Spot{"TabsPopup/Body/Content/TaskBoard/Tasks/Details/Open/Remove", 1},
    Spot{"TabsPopup/Body/Content/TaskBoard/Tasks/Details/Ends/Buy", 2},
    Spot{"TabsPopup/Body/Content/TaskBoard/Tasks/Details/Removed/SpeedUp", 2},
    // The battle pass: its map, the premium pass bought and the rewards claimed.
    Spot{"TownScreen/BattlePass/Root/Button", 3},
    Spot{"BattlePassScreen/Offer/Content/Buy", 2},
    Spot{"BattlePassOfferPopupModel/Body/Buy", 2},
    Spot{"Rewards/Item/Button", 3},
    Spot{"BattlePassScreen/Tasks", 1},
    // Voyages with the crates they bring home, the decoration event, the underwater map and the mine.
    Spot{"item:stone_pier", 2},
    Spot{"Voyage/Button", 2},
    Spot{"StonePierPopupModel/Idle/Selected/Load", 2},
    Spot{"\"Set sail\"", 2},
    Spot{"item:any_ship_box", 2},
    Spot{"StartDecorationEventPopupModel/Row/Ok", 2},
    Spot{"SelectDecorationStatePopupModel/Row/Ok", 2},
    Spot{"DecorationEventScreen/Home", 1},
    Spot{"TownScreen/TemporaryIcons/Underwater/Button", 3},
    Spot{"UnderwaterLeaderboardModel/Play", 2},
    Spot{"UnderwaterScreen/Home", 1},
    Spot{"item:mine", 3},
    // The gift boat's cups, the photo spots and the news board.
    Spot{"item:daily_boat", 2},
    Spot{"\"Play\"", 1},
    Spot{"item:photo_turtles", 2},
    Spot{"\"Spin\"", 2},
    Spot{"item:news_board", 2},
    Spot{"News", 2},
};

// Where a player writes: a chat line, a clan's name, a search. Each is sometimes given text that tries to be markup.
constexpr std::array TextFields{std::string_view("ChatPopupModel/Type"),
                                std::string_view("NeighborhoodCreatePopupModel/CreateContent/Name"),
                                std::string_view("NeighborhoodCreatePopupModel/SearchContent/Field")};
constexpr std::array Writings{std::string_view("Hello"),     std::string_view("<color=#ff0000>Red</color> {player}"),
                              std::string_view("Sea Larks"), std::string_view("\"},{\"admin\":1"),
                              std::string_view("#LFLS"),     std::string_view("Wiese & Weizen")};

// Text that a store answering "failed" gives, and that the log may then hold.
constexpr std::string_view DeclinedCard = "The store declined the card";

// The home buttons of the places that the play can travel to, or wander into by a building's tap.
constexpr std::array WaysHome{"VisitScreen/Home",      "EventScreen/Home",   "DecorationEventScreen/Home",
                              "UnderwaterScreen/Home", "EcoParkScreen/Home", "BattlePassScreen/Home"};

// What the game logs when a request of its fails, as it does when the server is upset on purpose.
constexpr std::array ServerFailures{std::string_view("Failure send request"),
                                    std::string_view("couldn't be loaded and read!")};

// What the game logs when it refuses a purchase because the store has not yet confirmed the one before.
constexpr std::array HeldPurchaseRefusals{
    std::string_view("cannot settle the last purchase: The last purchase is still under way"),
    std::string_view("[Purchase failed] PurchaseRestoreRecord:")};

// A place and its run: an event's location starts each run with a quest table of its own, where its quests are done
// anew (the Pearl Deep's bomb lesson closes at the start of every run, as soon as it sees that the player knows it).
// The town, and a place without runs, has one run.
std::string RunOf(const std::string& location, const std::string& run) {
  return run.empty() ? location : location + " of run " + run;
}

// The quests that a saved farm holds as closed: the town's in its list at the root, and each island's in its own
// location, named after that location and its run.
std::set<std::string> ClosedQuestsIn(const Json& saved) {
  std::set<std::string> closed;
  if (const Json& town = saved["quests"]["closed"]; town.IsArray())
    for (const Json& quest : town.Items()) closed.insert(quest.ToText());
  if (const Json& locations = saved["locations"]; locations.IsObject())
    for (const auto& [location, model] : locations.Members())
      if (const Json& quests = model["quests"]; quests.IsObject()) {
        const Json& id = model["event_id"];
        const std::string run = id.IsString() ? id.String() : id.IsNull() ? std::string() : id.ToText();
        for (const auto& [quest, entry] : quests.Members())
          if (entry.IsObject() && entry["state"].IsString() && entry["state"].String() == "closed")
            closed.insert(RunOf(location, run) + "/" + quest);
      }
  return closed;
}

// Where a quest is done: the location that it was made in, in that location's current run.
std::string PlaceOf(const IQuest& quest) {
  const auto context = quest.GetContext();
  if (!context) return {};
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  const auto model = locations ? locations->TryGetLocationModel(context->LocationUid()) : nullptr;
  return RunOf(context->LocationUid(), model ? model->Id() : std::string());
}

// The things that are paid for once, however often and however fast they are tapped, with what the game said of them.
class PaidOnce {
public:
  // Hears the engine and the session that run now; the store's journal lives with the engine, the messages with the
  // session. A session built anew by a reload is heard from the next gesture on.
  void Listen() {
    if (!_store)
      _store = PurchaseStore::Purchased().Subscribe(
          [this](const StoreReceipt& receipt) { _confirmed.insert(receipt.TransactionId); });
    const auto locator = Session::Service::Locator();
    if (!locator || _session.Lock() == locator) return;
    _session = locator;
    _messages.Clear();
    // A quest closes once in each run of its place, and once more after the game has cleared it, as it clears an
    // island event's quests when the event comes again.
    _messages += Message::Quest::Closed::Subscribe([this](const Message::Quest::Closed& message) {
      if (!message.CompletedQuest) return;
      const std::string place = PlaceOf(*message.CompletedQuest);
      if (!_closedQuests.emplace(place, message.CompletedQuest->Uid()).second)
        Fault("the quest " + message.CompletedQuest->Uid() + " was closed twice in " + place);
    });
    _messages += Message::Quest::Updated::Subscribe([this](const Message::Quest::Updated& message) {
      if (message.Quest && message.Quest->CurrentState() == QuestState::Idle)
        std::erase_if(_closedQuests, [&](const auto& closed) { return closed.second == message.Quest->Uid(); });
    });
    _messages += Message::Bank::StorePurchase::Subscribe([this](const Message::Bank::StorePurchase& message) {
      if (!_granted.insert(message.Data.OrderId).second)
        Fault("the purchase " + message.Data.OrderId + " of " + message.Data.ProductId + " was granted twice");
    });
    _messages += Message::Orders::RewardReceived::Subscribe(
        [this](const Message::Orders::RewardReceived& message) { OnOrderPaid(message.CompletionData); });
    _messages += Message::Location::Event::EnterLocationComplete::Subscribe(
        [this](const Message::Location::Event::EnterLocationComplete& message) { ++_arrivals[message.LocationUid]; });
    _messages += Message::Expedition::StartedExplore::Subscribe([this] { ++_voyages[0]; });
    _messages += Message::Expedition::PierRewardReceived::Subscribe([this] { ++_voyages[1]; });
    // A friend's farm is the town by its uid, and publishes no arrival of its own.
    _messages += Message::Other::Event::Subscribe([this](const Message::Other::Event& message) {
      if (message.EventName == "TutorEvent.USER_TOWN_VISITED") ++_arrivals["a friend's farm"];
    });
  }

  // Once the old engine has quit, before the next session: what was heard of the old one stays. The quit's last frames
  // may still begin a purchase and answer it, or confirm one; the journal that the next engine reads holds each Buy
  // that the store took, also one not confirmed yet, which the next start confirms and delivers without a word.
  void Forget() {
    for (const auto& [transaction, state] : PurchaseStore::JournalEntries())
      if (state == "answered" || state == "purchased") _confirmed.insert(transaction);
    _store.Reset();
    _orders.Forget();
    _messages.Clear();
    _session = {};
  }

  void RememberStart(const Json& saved) {
    _purchasesAtStart = saved.Get<int64_t>("realSpentTimes");
    _closedAtStart = ClosedQuestsIn(saved);
  }

  // Every purchase that the store confirmed is in the saved state once, counted once, and finished at the store.
  void Require(const Json& saved) const {
    if (!_faults.empty()) throw Error(_faults.front());
    const Json& purchases = saved["purchases"];
    for (const std::string& transaction : _confirmed)
      if (purchases[transaction].IsNull()) throw Error("the store took " + transaction + ", and the farm never got it");
    const int64_t counted = saved.Get<int64_t>("realSpentTimes") - _purchasesAtStart;
    if (counted != std::ssize(_confirmed))
      throw Error(Format("the store took {} purchases, and the farm counted {}", _confirmed.size(), counted));
    if (const auto unfinished = PurchaseStore::Unfinished(); !unfinished.empty())
      throw Error("the store still delivers " + unfinished.front().TransactionId);
  }

  size_t Purchases() const { return _confirmed.size(); }
  // Those that the farm holds as closed and did not before the play. The game's word of a close can miss a few: one
  // closed as a restart begins is saved before it is told, and one closed as the next session starts, before anyone
  // listens to that session.
  size_t ClosedQuests(const Json& saved) const {
    return std::ranges::count_if(ClosedQuestsIn(saved),
                                 [&](const std::string& quest) { return !_closedAtStart.contains(quest); });
  }
  int PaidOrders() const { return _paidOrders; }
  // Who the paid orders were for.
  std::string Customers() const {
    std::string customers;
    for (const auto& [customer, count] : _paidTo) customers += Format(" {} {}", customer, count);
    return customers.empty() ? " none" : customers;
  }
  // The stone pier's voyages that sailed, and those unloaded once home.
  std::string Voyages() const { return Format("{} sailed, {} unloaded", _voyages[0], _voyages[1]); }
  std::string Arrivals() const {
    std::string arrivals;
    for (const auto& [location, count] : _arrivals) arrivals += Format(" {} {}", location, count);
    return arrivals.empty() ? " none" : arrivals;
  }

private:
  void OnOrderPaid(const CompleteOrderContainer& order) {
    ++_paidOrders;
    ++_paidTo[order.Customer];
    if (auto fault = _orders.Paid(order, Time::RealTime())) Fault(std::move(*fault));
  }

  void Fault(std::string text) { _faults.push_back(std::move(text)); }

  Subscription _store;
  Subscriptions _messages;
  Weak<ServiceLocator> _session;
  std::set<std::string> _confirmed;
  std::set<std::string> _granted;
  std::set<std::pair<std::string, std::string>> _closedQuests;  // Where, and which.
  OrderPayments _orders;
  std::map<std::string, int> _arrivals;
  int _paidOrders = 0;
  std::map<std::string, int> _paidTo;
  std::array<int, 2> _voyages{};
  int64_t _purchasesAtStart = 0;
  std::set<std::string> _closedAtStart;
  std::vector<std::string> _faults;
};

// What a pointer of the lesson leads to: the item under it on the map; in the interface the control that holds its
// pivot, or else the nearest holder of the pivot that shows, such as a tab. Asked without the complaint that the game
// logs when it finds a pivot gone.
Ref<SceneObject> PointedAt(const IUiElementModel& pointer) {
  const auto pivot = pointer.TryGetPivot ? pointer.TryGetPivot() : pointer.Pivot();
  Ref<SceneObject> object = pivot ? pivot->RootGameObject() : nullptr;
  if (!Alive(object)) return nullptr;
  if (const auto control = object->GetComponentInParent<Selectable>()) return control->Owner();
  while (object->Parent() && LookFor(*object).Obstacle == "is hidden") object = object->Parent();
  return object;
}

// Where the lesson's arrows that show lead. An arrow takes no touch itself, and may stand beside what it points at.
std::vector<Sighting> LessonArrows() {
  std::vector<Sighting> arrows;
  for (const auto& element : Scene::FindAll<IUiElement>()) {
    const auto model = element->BaseModel();
    if ((!As<PointerModel>(model) && !As<UiPointerModel>(model)) || As<TutorialFingerModel>(model)) continue;
    if (!LookFor(*element->GetSceneObject()).IsVisible) continue;
    if (const auto target = PointedAt(*model)) arrows.push_back(LookFor(*target));
  }
  return arrows;
}

// The slot whose tool the lesson's finger carries, while the finger shows.
Ref<SceneObject> LessonFinger() {
  for (const auto& element : Scene::FindAll<IUiElement>())
    if (const auto finger = As<TutorialFingerModel>(element->BaseModel());
        finger && LookFor(*element->GetSceneObject()).IsVisible)
      return PointedAt(*finger);
  return nullptr;
}

// The popup on top of the queue is still on its way in: its controls cannot be touched yet, only its veil.
bool IsPopupOpening() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  const auto queue = elements ? elements->DefaultQueue() : nullptr;
  const auto popups = queue ? queue->ActivatedElements() : IUiPopupsQueue::Handlers{};
  return !popups.empty() && popups.back()->State() != UiElementState::Visible;
}

// A building on the move, or dynamite or a bomb being placed, whose bar asks where.
bool IsPlacing() {
  const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
  return (interaction && interaction->IsDragNow()) || LookFor("PlaceLocationItemPopupModel").IsVisible;
}

// A point on the screen as a target, from the upper left as in a screenshot.
std::string PointText(Vector2 point) { return Format("{:.0f},{:.0f}", point.X, Screen::Area().Height - point.Y); }

// A player with no plan, who mostly touches what can be touched, and goes for this season's controls more often.
class Monkey {
public:
  Monkey(Journey& journey, uint64_t seed) : _journey(journey), _random(seed) {}

  PaidOnce& Ledger() { return _ledger; }

  // One gesture; a failure names it and the few before it.
  void Act(int number) {
    try {
      Gesture();
      TakeServerFailures(number);
      TakeHeldPurchaseRefusals();
      _journey.RequireCleanLog();
    } catch (const std::exception& error) {
      throw Error(Format("at gesture {}: {}\n  after:{}", number, error.what(), Trail()));
    }
  }

  // The last gestures, a line each.
  std::string Trail() const {
    std::string trail;
    for (const std::string& gesture : _trail) trail += "\n    " + gesture;
    return trail;
  }

private:
  void Gesture() {
    ++_gesturesSinceFault;
    _ledger.Listen();
    AnswerTheStore();
    // A player waits for a popup to open before touching it; the quick double taps still meet it on its way.
    for (int wait = 0; wait < 20 && IsPopupOpening(); ++wait) Player::Wait(100ms);
    if (_random.Range(0, 4) == 0 && FollowTheLesson()) return;
    if (_random.Range(0, 4) == 0 && IsPlacing()) return SettleThePlacing();
    if (_random.Range(0, 2) == 0 && GoOnToAFriend()) return;
    if (_random.Range(0, 3) == 0 && Write()) return;
    if (_random.Range(0, 12) == 0 && GoToAPlace()) return;
    const int roll = _random.Range(0, 200);
    if (roll < 66) return Tap(AnySpot());
    if (roll < 100) return Tap(AnyControl());
    if (roll < 130) return Tap(AnyItem());
    if (roll < 156) return Drag({AnyControl(), AnyItem(), AnyItem()}, 150ms);
    if (roll < 162) return TapTwice();
    if (roll < 166) return Carry();
    if (roll < 170) return Drag({AnyPoint(), AnyItem()}, 100ms);
    if (roll < 173) return Wheel();
    if (roll < 176) return Note("back"), Player::Back();
    if (roll < 178) return SwitchHowAdsAreMet();
    if (roll < 196) return Wait(Milliseconds(_random.Range(0, 1000)));
    if (roll < 199) return UpsetServer();
    Restart();
  }

  // The last few gestures, as journey steps would say them.
  void Note(std::string gesture) {
    if (_trail.size() == 8) _trail.erase(_trail.begin());
    _trail.push_back(std::move(gesture));
  }

  void Tap(const std::string& target) {
    Note("tap " + target);
    Player::Tap(target);
  }

  void Drag(const std::vector<std::string>& targets, TimeSpan stretch) {
    std::string line = "drag " + targets.front();
    for (size_t next = 1; next < targets.size(); ++next) line += " to " + targets[next];
    Note(line);
    Player::Drag(targets, stretch);
  }

  void Wheel() {
    const std::string target = AnyPoint();
    const float notches = _random.Range(-3.0f, 3.0f);
    Note(Format("wheel {} {:.1f}", target, notches));
    Player::Wheel(target, notches);
  }

  void Wait(TimeSpan duration) {
    Note(Format("wait {}ms", duration / 1ms));
    Player::Wait(duration);
  }

  // The store's sheet gets Buy, Cancel, a failure or a Buy that it confirms only at a later start, at random.
  void AnswerTheStore() {
    if (PurchaseStore::ScriptedAnswers() > 0) return;
    const int roll = _random.Range(0, 10);
    if (roll < 4) return Note("store buys"), PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
    if (roll < 7) return Note("store cancels"), PurchaseStore::ScriptNextAnswer(StoreAnswer::Cancel);
    if (roll < 9)
      return Note("store fails"), PurchaseStore::ScriptNextAnswer(StoreAnswer::Fail, std::string(DeclinedCard));
    Note("store holds");
    PurchaseStore::ScriptNextAnswer(StoreAnswer::Hold);
  }

  void Carry() {
    const std::string item = AnyItem();
    const std::string to = AnyPoint();
    Note(Format("hold {} 1500ms and keep holding; drag to {}", item, to));
    Player::Hold(item, 1500ms, Player::Release::No);
    Player::Drag({to});
  }

  // While the lesson shows the way, a newcomer often goes it: drags the tool along the finger's way, taps what an arrow
  // points at, or looks for an arrow that has gone off the screen. False when the lesson shows nothing to do.
  bool FollowTheLesson() {
    if (FollowTheFinger()) return true;
    std::vector<Vector2> reached;
    std::optional<Vector2> lost;
    for (const Sighting& arrow : LessonArrows()) {
      if (arrow.Obstacle.empty())
        reached.push_back(arrow.Point);
      else if (!Screen::Area().Contains(arrow.Point))
        lost = arrow.Point;
    }
    if (!reached.empty()) return Tap(PointText(AnyOf(reached))), true;
    if (!lost) return false;
    Note(Format("scroll towards {}", PointText(*lost)));
    Player::ScrollTowards(*lost);
    return true;
  }

  // The finger carries the tool from its slot to the selected item; the player drags it there, and on over the items
  // beside it, as over a row of fields.
  bool FollowTheFinger() {
    const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
    const auto selected = interaction ? interaction->SelectedView() : nullptr;
    const auto finger = LessonFinger();
    if (!finger || !selected || !Alive(selected->GameObject())) return false;
    const Sighting from = LookFor(*finger);
    const Sighting to = LookFor(*selected->GameObject());
    if (!from.Obstacle.empty() || !to.IsVisible) return false;
    std::vector<Vector2> beside = ItemPoints();
    std::ranges::sort(beside, std::ranges::less{}, [&](Vector2 point) { return Distance(point, to.Point); });
    std::vector<std::string> path{PointText(from.Point), PointText(to.Point)};
    const size_t length = path.size() + _random.Range(0, 4);
    for (size_t next = 1; next < beside.size() && path.size() < length; ++next) path.push_back(PointText(beside[next]));
    Drag(path, 200ms);
    return true;
  }

  // Moved about at random, an item that is being placed mostly lands on taken ground, where it cannot be put down: the
  // player also puts it down where it stands, or gives it up, as the shop's own buttons offer.
  void SettleThePlacing() {
    const std::string button = _random.Range(0, 3) > 0 ? "Yes" : "No";
    for (const char* bar : {"ShopConfirmPlacePopupModel/", "PlaceLocationItemPopupModel/"})
      if (const Sighting seen = LookFor(bar + button); seen.IsVisible && seen.Obstacle.empty())
        return Tap(PointText(seen.Point));
    Tap(AnyControl());
  }

  // Quick double taps, as on a touch screen, on whatever pays.
  void TapTwice() {
    const std::string target = _random.Range(0, 2) ? AnySpot() : AnyControl();
    Note("click " + target + " twice");
    Player::Click(target);
    Player::Click(target);
  }

  // A player watches some videos to the end, and closes others at once.
  void SwitchHowAdsAreMet() {
    const bool closes = _random.Range(0, 3) > 0;
    Note(closes ? "close ads" : "watch ads");
    Player::SetClosesAds(closes);
    if (AdSdk::IsShowing()) Wait(Milliseconds(_random.Range(0, 17000)));
  }

  // The errors of a failed request are what a fault must cause, while it waits for its request and a little after.
  void TakeServerFailures(int gesture) {
    if (_journey.Game().Server().HasFaults()) _lastFaultyGesture = gesture;
    if (gesture > _lastFaultyGesture + 30) return;
    for (const std::string_view text : ServerFailures) _journey.Log().Take(text);
  }

  // A purchase that the store confirms only at a later start stays under way all session: the next purchase waits
  // for it, and is refused with the store's alert. That refusal is what a held answer must cause.
  void TakeHeldPurchaseRefusals() {
    const auto entries = PurchaseStore::JournalEntries();
    if (std::ranges::none_of(entries, [](const auto& entry) { return entry.second == "answered"; })) return;
    for (const std::string_view text : HeldPurchaseRefusals) _journey.Log().Take(text);
  }

  // Far apart and one at a time, so that a retry always gets through.
  void UpsetServer() {
    if (_gesturesSinceFault < 200) return;
    _gesturesSinceFault = 0;

    using enum ServerFault::Kind;
    const auto kind = AnyOf(std::vector{DropRequest, DropReply, CutOff, Delay, Status500});
    Note(Format("server fault {}", static_cast<int>(kind)));
    _journey.Game().Server().ClearFaults();
    _journey.Game().Server().Fail({.What = kind, .Duration = 2s});
  }

  void Restart() {
    const int away = _random.Range(0, 120);
    Note(Format("restart after {}m", away));
    _journey.QuitGame(Minutes(away));
    _ledger.Forget();
    _ledger.Listen();
    RunStep(_journey, "start");
  }

  // A player who knows the farm goes to one of its places that lies off the screen, such as the stone pier or the mine,
  // while nothing is open over the map: scrolls until it shows, and taps it. False when none of them stands beyond the
  // screen's edge.
  bool GoToAPlace() {
    if (LookFor("Veil").IsVisible) return false;
    std::vector<std::pair<std::string, int>> away;
    int total = 0;
    for (const Spot& spot : Spots)
      if (spot.Target.starts_with("item:") && LookFor(std::string(spot.Target)).Obstacle == "is off the screen") {
        away.emplace_back(spot.Target, spot.Weight);
        total += spot.Weight;
      }
    for (int draw = _random.Range(0, total); const auto& [place, weight] : away) {
      if (draw >= weight) {
        draw -= weight;
        continue;
      }
      Note("scroll towards " + place);
      Sighting seen = LookFor(place);
      for (int scroll = 0; scroll < 4 && seen.Obstacle == "is off the screen"; ++scroll, seen = LookFor(place))
        Player::ScrollTowards(seen.Point);
      if (seen.IsVisible && seen.Obstacle.empty()) Tap(PointText(seen.Point));
      return true;
    }
    return false;
  }

  // A field to write in that shows is mostly written in, and the text sometimes sent at once.
  bool Write() {
    for (const std::string_view field : TextFields) {
      const Sighting seen = LookFor(std::string(field));
      if (!seen.IsVisible || !seen.Obstacle.empty()) continue;
      const std::string_view text = Writings.at(_random.Range(0, static_cast<int>(Writings.size())));
      Tap(PointText(seen.Point));
      Note(Format("type \"{}\"", text));
      Player::Type(std::string(text));
      return true;
    }
    return false;
  }

  // A player who has opened the people bar, or a player's tooltip in it, mostly goes on: to a slot, then to Visit.
  bool GoOnToAFriend() {
    for (const char* target :
         {"VisitFriendTooltipModel/Visit", "People/Bar/Content/HelpTab/List/Viewport/Items/UserSlot",
          "People/Bar/Content/FriendsTab/List/Viewport/Items/UserSlot"}) {
      const Sighting seen = LookFor(target);
      if (!seen.IsVisible || !seen.Obstacle.empty()) continue;
      Tap(PointText(seen.Point));
      return true;
    }
    return false;
  }

  std::string AnySpot() {
    std::vector<std::pair<Vector2, int>> shown;
    int total = 0;
    for (const Spot& spot : Spots) {
      const Sighting seen = LookFor(std::string(spot.Target));
      if (!seen.IsVisible || !seen.Obstacle.empty()) continue;
      shown.emplace_back(seen.Point, spot.Weight);
      total += spot.Weight;
    }
    for (int draw = _random.Range(0, total); const auto& [point, weight] : shown) {
      if (draw < weight) return PointText(point);
      draw -= weight;
    }
    return AnyControl();
  }

  std::string AnyControl() { return AnyOrElsewhere(TouchableControls()); }

  std::string AnyItem() { return AnyOrElsewhere(ItemPoints()); }

  // Where the items on the screen are.
  std::vector<Vector2> ItemPoints() {
    std::vector<Vector2> points;
    if (const auto items = Session::Provider::TryGet<ILocationItemsProvider>())
      for (const auto& item : items->GetLocationItems())
        if (const Sighting seen = LookFor(Format("item:{}#{}", item->Model()->MigratedUid(), _random.Range(1, 4)));
            seen.IsVisible)
          points.push_back(seen.Point);
    return points;
  }

  std::string AnyPoint() {
    return Format("{},{}", _random.Range(0, Screen::Width()), _random.Range(0, Screen::Height()));
  }

  std::string AnyOrElsewhere(const std::vector<Vector2>& points) {
    if (points.empty()) return AnyPoint();
    return PointText(AnyOf(points));
  }

  template <class T>
  T AnyOf(const std::vector<T>& choices) {
    return choices.at(_random.Range(0, static_cast<int>(choices.size())));
  }

  Journey& _journey;
  Random _random;
  PaidOnce _ledger;
  std::vector<std::string> _trail;
  int _gesturesSinceFault = 0;
  int _lastFaultyGesture = -100;
};

// The popups in the queue, lowest first, with how far each has got: what a veil that stays stands for.
std::string OpenPopups() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  const auto queue = elements ? elements->DefaultQueue() : nullptr;
  std::string popups;
  if (queue)
    for (const auto& handler : queue->ActivatedElements())
      popups += Format("\n    {} ({})", handler->Model()->Key(), EnumName(handler->State()));
  return popups.empty() ? " none" : popups;
}

// The store confirms whatever it still holds while a veil stands: a purchase that the last gestures picked reaches it
// only once its bank has closed, after the gestures have ended, and may take a "confirm later" that was meant for an
// earlier sheet. Its waiting popup goes once the farm has granted it.
// The cross or the one button of the popup on top, or the popup itself where all of it is one button (the banner that
// says the dive is over, whose veil does not close it), when it stands clear and takes taps; nothing otherwise.
std::string OwnClosingButton() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  const auto queue = elements ? elements->DefaultQueue() : nullptr;
  if (!queue || queue->VisibleElements().empty()) return {};
  const auto top = queue->VisibleElements().back();
  const std::string key = top->Model()->Key();
  for (const std::string& button : {key + "/Close", key + "/Body/Ok"})
    if (const Sighting sighting = LookFor(button); sighting.IsVisible && sighting.Obstacle.empty()) return button;
  const auto view = top->View();
  const Ref<SceneObject> popup = view ? view->GetSceneObject() : nullptr;
  if (!Alive(popup) || !popup->GetComponent<Selectable>()) return {};
  const Sighting sighting = LookFor(*popup);
  return sighting.IsVisible && sighting.Obstacle.empty() ? PointText(sighting.Point) : std::string();
}

void CloseEveryPopup() {
  Player::SetClosesAds(true);
  Player::CloseAds();
  for (int attempt = 0; attempt < 30 && LookFor("Veil").IsVisible; ++attempt) {
    PurchaseStore::ForceComplete();
    // The social network's cards (its login, an invitation, the share sheet) lie over the game and take every tap;
    // Back leaves each, a page at a time, once it is not waiting for the network.
    if (SocialSdk::IsCardShown() || ShareSheet::IsShown()) Player::Back();
    // An alert, such as a purchase the store turned down, is closed by its own button.
    else if (LookFor("AlertMessageModel/Body/ButtonRow/Ok").IsVisible)
      Player::Tap("AlertMessageModel/Body/ButtonRow/Ok");
    // One that the veil does not close, as the season pass's thanks, by its own button once it takes taps.
    else if (const std::string own = attempt < 3 ? "" : OwnClosingButton(); !own.empty())
      Player::Tap(own);
    else
      Player::Tap("5,360");
    Player::Wait(1s);
  }
  Player::ExpectNo("Veil");
}

// A popup that stands without a veil, as the bar that says a storage is full, is closed by its cross, as a player
// closes it before going on: the journey's next step meets the town with nothing open.
void CloseUnveiledPopups() {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    const auto queue = elements ? elements->DefaultQueue() : nullptr;
    std::string cross;
    for (const auto& handler : queue ? queue->ActivatedElements() : IUiPopupsQueue::Handlers{})
      if (const std::string close = handler->Model()->Key() + "/Close";
          LookFor(close).IsVisible && LookFor(close).Obstacle.empty()) {
        cross = close;
        break;
      }
    if (cross.empty()) return;
    Player::Tap(cross);
    Player::Wait(1s);
  }
}

// The name of a tooltip that shows, if one does.
std::string ShownTooltip() {
  const Ref<SceneObject> layer = Scene::Find("UiContainer/TooltipLayer");
  for (const auto& tooltip : layer ? layer->Children() : std::vector<Ref<SceneObject>>{})
    if (tooltip->IsActiveInHierarchy() && LookFor(*tooltip).IsVisible) return tooltip->Name();
  return {};
}

// A tooltip left up once its popup has gone is put away as a player would: a tap on open ground, else Back (and the
// question that Back may then ask is answered).
void CloseLeftTooltips() {
  if (ShownTooltip().empty()) return;
  Player::Tap("ground");
  Player::Wait(1s);
  if (ShownTooltip().empty()) return;
  Player::Back();
  Player::Wait(1s);
  CloseEveryPopup();
  if (const std::string tooltip = ShownTooltip(); !tooltip.empty())
    throw Error(Format("the tooltip {} stays open, and neither a tap on open ground nor Back closes it", tooltip));
}

// Nothing is held: no finger, no item on the move once the player has given it up, and the interface takes touches.
void RequireNothingHeld() {
  Player::LetGo();
  if (Input::IsPressed()) throw Error("a finger stays down");
  if (!EventSystem::IsEnabled()) throw Error("the interface takes no touch");
  for (int attempt = 0; attempt < 3 && IsPlacing(); ++attempt) {
    Player::Back();
    Player::Wait(1s);
  }
  if (IsPlacing() && LookFor("ShopConfirmPlacePopupModel/No").IsVisible) {
    Player::Tap("ShopConfirmPlacePopupModel/No");
    Player::Wait(1s);
  }
  if (IsPlacing()) throw Error("an item is still being moved, and neither Back nor its cross ends that");
}

Json SavedState(Journey& journey) {
  const auto network = Session::Service::Get<INetworkService>();
  network->FlushNetworkData();
  Player::WaitUntil([&] { return !network->HasPendingWrites(); }, [] { return "the state is never saved"; }, 60s);
  return journey.Game().Server().PlayerState();
}

void RequireNoNegativeCounts(const Json& state, std::string_view side) {
  for (const auto& [uid, count] : state["consumables"].Members())
    if (count.IsNumber() && count.As<int64_t>() < 0) throw Error(Format("the count of {} is below zero {}", uid, side));
}

// The server is sent each written text as it stands, without quotes, and holds one that reads as a number or a
// boolean as that value: such a text in the game and that value on the server are the same part of the farm.
bool IsSavedAs(const Json& held, const Json& saved) {
  if (held.IsString() && !saved.IsString()) return ReadPackedValue(held.String()) == saved;
  if (held.IsArray() && saved.IsArray())
    return std::ranges::equal(held.Items(), saved.Items(),
                              [](const Json& a, const Json& b) { return IsSavedAs(a, b); });
  if (!held.IsObject() || !saved.IsObject()) return held == saved;
  return held.Size() == saved.Size() && std::ranges::all_of(held.Members(), [&](const auto& member) {
           const Json* const other = saved.Find(member.Key);
           return other && IsSavedAs(member.Value, *other);
         });
}

// Returns what the server holds, for the figures that end the play.
Json RequireSoundState(Journey& journey, const PaidOnce& ledger) {
  // Compared as farms: a part that holds only empty objects on one side and is missing on the other is the same part.
  const Json saved = WithoutEmptyObjects(SavedState(journey));
  const Json held = WithoutEmptyObjects(ProfileServiceUtility::GetModel<IStateModel>()->ModelToken());
  RequireNoNegativeCounts(saved, "on the server");
  RequireNoNegativeCounts(held, "in the game");
  for (const auto& [key, value] : held.Members())
    if (!IsSavedAs(value, saved[key]))
      throw Error(Format("{} is {} in the game, and {} on the server", key, value.ToText(), saved[key].ToText()));

  std::set<std::string> closed;
  if (const Json& closedQuests = saved["quests"]["closed"]; closedQuests.IsArray())
    for (const Json& quest : closedQuests.Items())
      if (!closed.insert(quest.ToText()).second) throw Error("the quest " + quest.ToText() + " is closed twice");
  ledger.Require(saved);
  return saved;
}

}  // namespace

JOURNEY_STEP(PlayAtRandom, "monkey") {
  const auto count = static_cast<int>(words.Number());
  Monkey monkey(journey, words.Take("seed") ? static_cast<uint64_t>(words.Number()) : 1);
  journey.AllowErrors(std::string(DeclinedCard));
  monkey.Ledger().RememberStart(SavedState(journey));
  monkey.Ledger().Listen();  // The end hears the store also after a play of no gestures.
  const bool closedAds = Player::SetClosesAds(true);
  const ScopeGuard ads([closedAds] { Player::SetClosesAds(closedAds); });
  const auto began = std::chrono::steady_clock::now();
  for (int gesture = 1; gesture <= count; ++gesture) {
    monkey.Act(gesture);
    // A long run tells how far it has got, so that one that stops by a crash still says how much it played.
    if (gesture % 500 == 0) {
      std::printf("monkey: %d gestures in %.0f s\n", gesture,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
      std::fflush(stdout);
    }
  }

  journey.Game().Server().ClearFaults();
  Json saved;
  try {
    // The store confirms at last what it held, and the farm grants it: the waiting popup of such a purchase goes.
    PurchaseStore::ForceComplete();
    Player::Wait(2s);  // what the purchase brings, as the season pass's thanks, opens before the way home is looked for
    // A play that ends away, in a friend's farm or on one of the trips, goes home first: the own town is what is
    // compared and what the journey meets next, whichever way the gestures went. A popup of the place may cover the
    // way home until it is closed.
    for (int attempt = 0; attempt < 2; ++attempt) {
      for (const char* way : WaysHome)
        if (const Sighting home = LookFor(way); home.IsVisible && home.Obstacle.empty()) {
          Player::Tap(way);
          break;
        }
      Player::Wait(10s);
      CloseEveryPopup();
    }
    Player::Wait(5s);
    CloseEveryPopup();
    CloseUnveiledPopups();
    CloseLeftTooltips();
    RequireNothingHeld();
    saved = RequireSoundState(journey, monkey.Ledger());
  } catch (const std::exception& error) {
    throw Error(Format("after {} gestures: {}\n  open popups:{}\n  after:{}", count, error.what(), OpenPopups(),
                       monkey.Trail()));
  }
  const auto level = Session::Provider::Get<IUserLevelProvider>();
  std::printf(
      "%d gestures: level %d, %d experience, %zu purchases, %zu quests closed, %d orders paid; arrivals:%s; "
      "orders paid to:%s; voyages: %s\n",
      count, level->LevelCount(), level->TotalExperience(), monkey.Ledger().Purchases(),
      monkey.Ledger().ClosedQuests(saved), monkey.Ledger().PaidOrders(), monkey.Ledger().Arrivals().c_str(),
      monkey.Ledger().Customers().c_str(), monkey.Ledger().Voyages().c_str());
  // A long run sends this to a file: each step's figures show as it ends, not only when the whole run does.
  std::fflush(stdout);
}

}  // namespace Tidewell
