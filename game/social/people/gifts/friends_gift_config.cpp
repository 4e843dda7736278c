/*
 * Finds the bracket of a gift config that applies to a level or to a number of friends. Both
 * lookups share one walk and return a reference into the config's own list.
 */
#include "game/social/people/gifts/friends_gift_config.h"

#include "base/diagnostics/errors.h"

namespace Tidewell {

namespace FriendsGiftConfigExtensions {

namespace {

// With thresholds 20, 10 and 1 in that order, a value of 15 passes over 20 and gets the bracket of
// 10. A value of 0 reaches none and gets the first, that of 20.
template <class Bracket, class Threshold>
const Bracket& FirstReached(const std::vector<Bracket>& brackets, Threshold threshold, int value) {
  // An empty list would leave no front to fall back on.
  if (brackets.empty()) throw NotFoundError("The gift config lists no brackets");
  for (const Bracket& bracket : brackets)
    if (threshold(bracket) <= value) return bracket;
  return brackets.front();
}

}  // namespace

const GiftsLevelsConfig& GetGiftConfig(const FriendsGiftConfig& config, int level) {
  return FirstReached(
      config.GetGiftsLevelsConfig(), [](const GiftsLevelsConfig& bracket) { return bracket.Level(); }, level);
}

const GiftsFriendsNumber& ConfigDependsFromFriends(const IFriendsNumberGiftConfig& config, int friendsCount) {
  return FirstReached(
      config.GiftsFriendsNumbers(), [](const GiftsFriendsNumber& bracket) { return bracket.Friends; }, friendsCount);
}

}  // namespace FriendsGiftConfigExtensions

REGISTER_STORED(FriendsNumberGiftConfig);
REGISTER_STORED(FriendsGiftConfig);

}  // namespace Tidewell
