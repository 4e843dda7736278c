/*
 * Turns the server's leaderboard reply into rows and finds the player among them. PopulateData
 * drives the work: it parses the reply, merges the testers' rows when given, and lets Prepare
 * record the player's row and place. The getters answer from that shared state, so they have
 * something to show only after PopulateData has run.
 */
#include "game/events/locations/competition/location_event_top.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/log/log.h"

namespace Tidewell {

LocationEventTopElement::LocationEventTopElement(int score, std::optional<std::string> userUid, bool isBot)
    : _isBot(isBot), _score(score), _userUid(std::move(userUid)) {}

LocationEventTopElement::LocationEventTopElement(bool isDebug) {
  if (!isDebug) return;
  Random& random = Engine::Current().GetRandom();
  static constexpr const char* regions[] = {"BY", "RU", "CA"};
  _userRegion = regions[random.Range(0, 3)];
  _isBot = true;
  _userUid = Format("fake:{}", random.Range(1, 10'000));
  _userLevel = random.Range(1, 100);
  // Needs the uid set just above: "fake:17" gives the name "Fake user id:fake:17".
  _userName = "Fake user id:" + *_userUid;
  _score = random.Range(1, 2000);
}

Ref<LocationEventTopElement> LocationEventTopElement::FromJson(const Json& row) {
  if (!row.IsObject()) throw FormatError("A leaderboard row is no object");
  auto element = New<LocationEventTopElement>();
  element->_userRegion = row.Get<std::optional<std::string>>(USER_REGION);
  element->_isBot = row.Get<bool>(IS_BOT);
  element->_userLevel = row.Get<int>(USER_LEVEL);
  element->_userName = row.Get<std::optional<std::string>>(USER_NAME);
  element->_reteach = row.Get<bool>(RETEACH);
  element->_score = row.Get<int>(SCORE);
  element->_userUid = row.Get<std::optional<std::string>>(USER_UID);
  return element;
}

LocationEventTopRows LocationEventTopManager::CurrentRegionTop() const {
  // Regions are compared as optionals, so a player without a region gets the rows that have none
  // either.
  if (!_myPosition) return _topElements;
  LocationEventTopRows rows;
  for (const auto& row : _topElements)
    if (row->UserRegion() == _myPosition->UserRegion()) rows.push_back(row);
  return rows;
}

void LocationEventTopManager::PopulateData(const std::string& reply, std::optional<std::string> myUid,
                                           const std::optional<LocationEventTopRows>& cheatRows, int) {
  try {
    _myUid = std::move(myUid);
    const Json rows = Json::Parse(reply);
    if (!rows.IsArray()) throw FormatError("The leaderboard is no list");
    _topElements = rows.As<LocationEventTopRows>();
    // Merging comes before Prepare so that the player's place counts the added rows. Without them
    // nothing is sorted here, and the server's order decides the places.
    if (cheatRows) MergeCheatData(*cheatRows);
    Prepare();
  } catch (const std::exception& error) {
    // One failure while reading drops the whole list, not just the row at fault.
    _topElements = {};
    Log::Error(Format("{0} Failed to read top: {1}", "LocationEventTopManager", error.what()));
  }
}

void LocationEventTopManager::MergeCheatData(const LocationEventTopRows& rows) {
  _topElements.insert(_topElements.end(), rows.begin(), rows.end());
  SortData();
}

void LocationEventTopManager::SortData() {
  // Highest score first. The sort is not stable, so rows with equal scores may change their order.
  std::sort(_topElements.begin(), _topElements.end(),
            [](const auto& first, const auto& second) { return first->Score() > second->Score(); });
}

void LocationEventTopManager::Prepare() {
  int place = 1;
  for (const auto& row : _topElements) {
    // The check of _myUid matters: two empty optionals are equal, so a player without a uid would
    // match a row without one. Places are plain positions: scores 900, 900, 700 get 1, 2, 3. If a
    // uid appears twice, the later row wins.
    if (_myUid && row->UserUid() == _myUid) {
      _myPosition = row;
      _myPlace = place;
    }
    ++place;
  }
}

}  // namespace Tidewell
