#include "server/services/news_server.h"

#include <gtest/gtest.h>

#include "base/bytes/files.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

size_t Gifts(const Json& document) {
  const Json* rewards = document.Find("cRewards");
  return rewards ? rewards->Items().size() : 0;
}

TEST(NewsServerTest, TheWelcomeBackGiftComesOnceForEachFarmAlsoWhenItMovesToAnAccount) {
  TemporaryFolder folder;
  Database database(folder.Path() + "/server.db");
  NewsServer news(database);

  Json device = Json::Parse(R"({"migrationCompleted": true})");
  news.GiveWelcomeBack("an:device", device);
  news.GiveWelcomeBack("an:device", device);
  EXPECT_EQ(Gifts(device), 1u);

  // The account's copy of that farm, with its gift still waiting or already taken: nothing more.
  Json moved = device;
  moved.Set("redirectedFrom", "an:device");
  news.GiveWelcomeBack("account", moved);
  EXPECT_EQ(Gifts(moved), 1u);
  Json movedAfterClaim = Json::Parse(R"({"migrationCompleted": true, "redirectedFrom": "an:device"})");
  news.GiveWelcomeBack("account-after-claim", movedAfterClaim);
  EXPECT_EQ(Gifts(movedAfterClaim), 0u);

  // Another farm, also one that came from a player who never had the gift, gets its own.
  Json other = Json::Parse(R"({"migrationCompleted": true, "redirectedFrom": "an:stranger"})");
  news.GiveWelcomeBack("other", other);
  EXPECT_EQ(Gifts(other), 1u);
  Json fresh = Json::Parse(R"({})");
  news.GiveWelcomeBack("fresh", fresh);
  EXPECT_EQ(Gifts(fresh), 0u);
}

}  // namespace
}  // namespace Tidewell
