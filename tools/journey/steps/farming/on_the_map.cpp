/*
 * Finds things on the map and the screen for the farming steps, and clears away what stands before
 * them. Game state is read through the session's services, what is visible through LookFor, and
 * all input goes through Player, mostly followed by a wait for the screen to catch up. Items
 * become tap targets by uid and cell, and field targets become the points of one drag. The closing
 * functions work in rounds, because closing one popup may bring up the next.
 */
#include "tools/journey/steps/farming/on_the_map.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <ranges>
#include <regex>
#include <span>

#include "base/async/busy_flag.h"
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
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

constexpr int FirstFields = 6;

}  // namespace

Ref<IUserLevelProvider> FarmersLevel() { return Session::Provider::Get<IUserLevelProvider>(); }
int Count(const std::string& uid) { return ConsumableUtility::GetConsumableCount(uid); }
// Visible does not mean free to tap: a sighting can be visible and still name an obstacle, a
// difference that CloseAnnouncements and FieldPoints rely on.
bool IsShown(const std::string& target) { return LookFor(target).IsVisible; }

// The predicate also does the reading: it notes the type name of the offer it matches. The name
// stays empty when no offer is open or there is no UI service, and CloseOfferPopups takes that as
// its sign to stop.
std::string OpenOfferPopup() {
  std::string open;
  if (const auto ui = Session::Service::TryGet<IUiService>())
    ui->HasActiveElement([&](const Ref<IUiElementHandler>& handler) {
      if (!Is<BaseOfferPopupModel>(handler->Model())) return false;
      open = handler->Model()->TypeName();
      return true;
    });
  return open;
}

bool IsPopupOnItsWay() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  // A popup still being created, or created but not yet visible, cannot be found on the screen, so
  // the handlers are asked instead. Without the UI service only the delayed level popup counts.
  const bool coming = elements && elements->HasHandler([](const Ref<IUiElementHandler>& handler) {
    const UiElementState state = handler->State();
    return handler->RootType() == UiElementRootType::Popup &&
           (state == UiElementState::Creating || state == UiElementState::Invisible);
  });
  return coming || FarmersLevel()->IsPopupDelayed();
}

// Returns the type names in the order they were closed. If closing offer A brings the warning and
// then offer B, three rounds clear them, the fourth finds nothing, and the result is A, B. A
// warning uses up a round but adds no name.
std::vector<std::string> CloseOfferPopups() {
  std::vector<std::string> closed;
  for (int round = 0; round < 6; ++round) {
    if (IsShown("LastChanceWarning/Ok")) {
      Player::Tap("LastChanceWarning/Ok");
      Player::Wait(800ms);
      continue;
    }
    const std::string open = OpenOfferPopup();
    // The name doubles as the target's prefix. An offer that shows no cross ends the closing, as
    // there is nothing to tap.
    if (open.empty() || !IsShown(open + "/Close")) break;
    closed.push_back(open);
    Player::Tap(open + "/Close");
    Player::Wait(800ms);
  }
  return closed;
}

LocationItems ItemsOf(const std::string& uid) {
  return Session::Provider::Get<ILocationItemsProvider>()->TryGetLocationItems(uid);
}

// The eco park's announcement is closed as a reader closes it, by its button.
constexpr char EcoParkContinue[] = "AnnouncementPopup/Body/ButtonRow/Continue";

void CloseAnnouncements(const std::function<bool()>& stop, const AnnouncementReader& reading) {
  // The regatta's announcement closes by its one button, which opens the race, and the race by its cross; the others
  // close by their cross, the rating question too, which a newcomer answers later.
  static const char* const closes[] = {"NewSeasonPopup/Body/Open/Go",
                                       "ShipsPopup/Close",
                                       "StartPopup/Close",
                                       "UniversalStartEventPopupModel/Close",
                                       "StartDecorationEventPopupModel/Close",
                                       EcoParkContinue,
                                       "DialogPopupModel",
                                       "RateUsPopupModel/Close"};
  // Its own taps, waiting for a cross that something covers, must not start another round of closing.
  static BusyFlag closing;
  // A call that comes in while another is closing gets no hold and returns at once, having closed
  // nothing.
  const auto hold = closing.TryHold();
  if (!hold) return;
  // The stop function is asked before each round and may be empty. A round whose tap was covered
  // counts as well, so popups that keep coming back cannot hold the loop beyond eight rounds.
  for (int close = 0; close < 8 && !(stop && stop()); ++close) {
    // One that waits under another popup, as the race's waits under a level's, comes up again when that closes.
    const auto shown = std::ranges::find_if(closes, [](const char* target) {
      // The first match in the list's order is taken. Being covered by another popup rules a
      // target out for this round; any other obstacle does not, and is left to the tap below.
      const Sighting sighting = LookFor(target);
      return sighting.IsVisible && !sighting.Obstacle.starts_with("is covered by UiContainer/PopupLayer/");
    });
    if (shown == std::end(closes)) break;
    // A popup that the same tap brought, such as the level's, may come over it first: it comes back once that closes.
    if (!Player::TapUnlessCovered(*shown, [&] {
          if (reading) reading(*shown);
        }))
      continue;
    Player::Wait(600ms);
  }
}

// LookAt and CollectRewards call this first, so that the popup does not stand before what they go
// on to do. It is tapped until it is gone, four times at most.
void OpenToolBox() {
  for (int tap = 0; tap < 4 && IsShown("GiveRewardsFromToolBoxPopupModel"); ++tap) {
    Player::Tap("GiveRewardsFromToolBoxPopupModel");
    Player::Wait(1500ms);
  }
}

void LookAt(const Ref<ILocationItem>& item) {
  OpenToolBox();
  // The command is started but not awaited; the wait after it gives the camera time to arrive
  // before a caller looks for the item or taps it.
  FocusCameraCommand{item}.Execute().Forget();
  Player::Wait(800ms);
}

// The cell tells apart items of one kind: two fields become, say, "item:field@3,4" and
// "item:field@3,5".
std::string TargetOf(const ILocationItem& item) {
  const Vector2Int cell = item.Model()->AxialPosition();
  return Format("item:{}@{},{}", item.Model()->Uid(), cell.X, cell.Y);
}

// Fields are numbered from 1, in the order in which the provider lists them, so field 1 is at
// index 0.
std::string FieldTarget(int number) { return TargetOf(*ItemsOf("field").at(number - 1)); }

std::vector<std::string> FieldPoints(const std::vector<int>& numbers) {
  const auto pointOf = [](int number) {
    const std::string target = FieldTarget(number);
    const Sighting sighting = LookFor(target);
    // A field that is free is taken where it is seen; an obstructed one has to be reached first,
    // which may move the view.
    const Vector2 point = sighting.Obstacle.empty() ? sighting.Point : Player::Reach(target);
    // Sightings and taps count the height from opposite edges: on a screen 1080 high, a Y of 300
    // becomes 780.
    return Format("{:.0f},{:.0f}", point.X, Screen::Size().Y - point.Y);
  };
  std::vector<std::string> points;
  // Reaching a later field can make the points taken earlier stale. The first field is therefore
  // measured again, and all points are taken anew if it has moved, up to three times. With no
  // numbers the empty check comes first, so front() is not called on an empty list.
  for (int look = 0; look < 3 && (points.empty() || points.front() != pointOf(numbers.front())); ++look) {
    points.clear();
    std::ranges::transform(numbers, std::back_inserter(points), pointOf);
  }
  return points;
}

std::vector<int> FirstFieldNumbers() {
  std::vector<int> numbers;
  for (int number = 1; number <= FirstFields; ++number) numbers.push_back(number);
  return numbers;
}

void SweepFields(const std::string& tool, const std::vector<int>& numbers) {
  if (numbers.empty()) return;
  std::vector<std::string> path = FieldPoints(numbers);
  // The search itself does the tapping: it tries the fields in turn and stops at the first whose
  // tap brings up the tool. What another tap opened is closed before the next try.
  const auto opened = std::ranges::find_if(path, [&](const std::string& point) {
    Player::Tap(point);
    Player::Wait(300ms);
    if (IsShown(tool)) return true;
    // Back with nothing open would ask whether to leave the game.
    if (IsShown("NpcPopupModel/Ok"))
      Player::Tap("NpcPopupModel/Ok");
    else if (IsShown("FactoryBubbleModel") || IsShown("YardBubbleModel") || IsShown("Veil"))
      Player::Back();
    Player::Wait(300ms);
    return false;
  });
  if (opened == path.end()) return;
  // The drag starts at the tool and passes over all the fields, also those whose tap did not bring
  // it up. The insertion invalidates the iterator found above, so that must not be used from here
  // on.
  path.insert(path.begin(), tool);
  Player::Drag(path, 120ms);
  Player::Wait(500ms);
}

// The number on the popup comes first: a header reading Level "7" gives 7. The farmer's level
// count stands in when the screen shows no such header.
int CelebratedLevel() {
  static const std::regex level(R"re(LevelUpPopupModel/Body/Content/Header/Level "(\d+)")re");
  std::smatch found;
  // Kept in a variable because the match points into this text, which must outlive it.
  const std::string screen = DescribeScreen();
  return std::regex_search(screen, found, level) ? std::stoi(found[1]) : FarmersLevel()->LevelCount();
}

// A level's popup waits for the bubble that a tap opened and the player worked in when it was earned: a player who
// wants it closes the bubble.
void CloseOpenedBubble() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  // Back goes to whatever is open, so it is pressed only for a bubble that was worked in, and not
  // when a level or experience popup is already up, which Back would reach instead.
  if (!elements || IsShown("LevelUpPopupModel") || IsShown("ExperienceThresholdPopupModel") ||
      !elements->HasHandler([](const Ref<IUiElementHandler>& handler) { return IsBubbleWorkedIn(*handler); }))
    return;
  Player::Back();
  Player::Wait(300ms);
}

// Each pass collects at most one popup, so several levels earned at once are taken one after
// another. There is no limit on the passes: the loop ends when no popup is delayed or shown.
// Either callback may be empty.
void CollectRewards(Journey& journey, const std::function<void(int)>& onLevel, const AnnouncementReader& reading) {
  while (FarmersLevel()->IsPopupDelayed() || IsShown("LevelUpPopupModel") || IsShown("ExperienceThresholdPopupModel")) {
    OpenToolBox();
    CloseOpenedBubble();
    // The question whether the island pleases may stand before the level's popup, which waits its turn: a newcomer
    // answers it later.
    if (IsShown("RateUsPopupModel")) {
      Player::Back();
      Player::Wait(500ms);
      continue;
    }
    Player::Reach("Collect");
    // By its line that names the level, in any language.
    if (IsShown("LevelUpPopupModel/Body/Content/Reached")) {
      // The level is read and the screenshot taken before Collect is tapped, as the tap closes the
      // popup. An experience popup lacks this line and is collected without a report. Level 7 is
      // saved as level-07.
      const int level = CelebratedLevel();
      if (onLevel) onLevel(level);
      journey.TakeScreenshot(Format("level-{:02}", level));
    }
    Player::Tap("Collect");
    Player::Wait(1s);
  }
  // Level 8 announces the eco park, as the level-up closes; a newcomer reads it and goes on.
  for (int close = 0; close < 3 && IsShown("AnnouncementPopup"); ++close) {
    // The reader is called while the announcement is still on the screen, before the tap that
    // closes it.
    if (reading) reading(EcoParkContinue);
    Player::Tap(EcoParkContinue);
    Player::Wait(800ms);
  }
}

}  // namespace Tidewell
