#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "tools/journey/player.h"

// What a player sees of the farm and reaches on it, for the steps that play it: the counters, the fields, the offers
// that open by themselves and the popups of new levels.

namespace Tidewell {

class IUserLevelProvider;
class Journey;

Ref<IUserLevelProvider> FarmersLevel();
int Count(const std::string& uid);
bool IsShown(const std::string& target);

// Steps the game until a task that reads the farm has ended.
template <class T>
T Await(Task<T> task) {
  Player::WaitUntil([&] { return task.IsDone(); }, [] { return std::string("a read of the farm did not end"); });
  return task.Result();
}

LocationItems ItemsOf(const std::string& uid);

// The type of the offer popup on the screen, if one is.
std::string OpenOfferPopup();
// A popup being made or waiting its turn, in the queue of the interface or of the levels.
bool IsPopupOnItsWay();
// A newcomer closes the offers that open by themselves, and leaves a last chance; none is needed to progress.
// Answers the popups closed.
std::vector<std::string> CloseOfferPopups();

// The announcements that open by themselves (a regatta, a battle pass season, an event island, the decoration event,
// the eco park) are read and closed, and the talk that may follow one is tapped through, until none is left or `stop`
// says so. `reading` is told of each, by the control that closes it, while it still shows.
using AnnouncementReader = std::function<void(const std::string& close)>;
void CloseAnnouncements(const std::function<bool()>& stop = {}, const AnnouncementReader& reading = {});

// The boat's box of tools: a tap lays the tools out, the next sends them to their counters.
void OpenToolBox();
// Scrolls the map to the item, as a player does before tapping it; a box of tools that has come is opened first.
void LookAt(const Ref<ILocationItem>& item);

// The item on the map, named by its cell: `item:UID` taps the first of that kind that can be touched.
std::string TargetOf(const ILocationItem& item);
// The field of that number, counted from 1 in the town's order, named by its cell: `item:field#N` counts the fields
// that can be touched first, and so means another field once some stand off the screen.
std::string FieldTarget(int number);
// As points, since a bubble that opens may cover a field. Numbers count the town's fields from 1; reaching one may
// scroll the map, so the points are taken again until the first stays where it was.
std::vector<std::string> FieldPoints(const std::vector<int>& numbers);
std::vector<int> FirstFieldNumbers();
// Drags the tool over the fields, after a tap on the first that opens its bubble. A building may stand in front of a
// field, and take the tap: then its bubble is closed, and the next field is tapped.
void SweepFields(const std::string& tool, const std::vector<int>& numbers = FirstFieldNumbers());

// The level that the popup on the screen celebrates: two levels reached at once bring a popup each.
int CelebratedLevel();
// The popups of thresholds and levels, until none is left; `onLevel` hears of each new level before it is collected.
void CollectRewards(Journey& journey, const std::function<void(int)>& onLevel = {},
                    const AnnouncementReader& reading = {});

}  // namespace Tidewell
