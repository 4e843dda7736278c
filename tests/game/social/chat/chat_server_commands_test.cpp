/*
 * Pins down the request parameters that the chat commands write: their names, their order and the
 * cases in which an optional part is left out. One helper returns the names alone, the other joins
 * what follows sargs into a single string, so that a command's own arguments compare in one line.
 */
#include "game/social/chat/server/chat_server_commands.h"

#include "tests/support/game_test.h"

namespace Tidewell {
namespace {

class ChatServerCommandsTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    StartGame();
  }

  template <class Command>
  static std::string Own(const Command& command) {
    RequestParameters parameters;
    command.WriteParameters(parameters);
    std::string own;
    bool past = false;
    for (const auto& [name, value] : parameters) {
      // This check stands before the one for sargs, so sargs itself is left out and collecting
      // begins with the parameter after it. A parameter without a value reads as empty.
      if (past) own += name + "=" + value.value_or("") + ";";
      if (name == "sargs") past = true;
    }
    return own;
  }

  template <class Command>
  static std::vector<std::string> Names(const Command& command) {
    RequestParameters parameters;
    command.WriteParameters(parameters);
    std::vector<std::string> names;
    for (const auto& [name, value] : parameters) names.push_back(name);
    return names;
  }
};

TEST_F(ChatServerCommandsTest, EachCallWritesTheCommonPartsAndThenItsOwnInItsOrder) {
  const std::vector<std::string> common{"env", "game",  "id",    "sn",   "r", "ostraErutangis",
                                        "s",   "table", "reqId", "sargs"};
  auto names = Names(Server::GetAllChatCommand(7));
  // The last name is the command's own neighborhoodID; without it the ten common ones remain.
  names.pop_back();
  EXPECT_EQ(names, common);

  EXPECT_EQ(Own(Server::GetAllChatCommand(7)), "neighborhoodID=7;");
  // A from of 0 is still written, while limitFrom appears when a third argument is given.
  EXPECT_EQ(Own(Server::GetNewChatCommand(7, 0)), "neighborhoodID=7;from=0;");
  EXPECT_EQ(Own(Server::GetNewChatCommand(7, 12, 5)), "neighborhoodID=7;from=12;limitFrom=5;");
  // The expected values fit (value + 1) * 1000: 0 gives 1000 and 5 gives 6000.
  EXPECT_EQ(Own(Server::GetChatMessagesCountCommand(7, 0)), "neighborhoodID=7;from=1000;");
  EXPECT_EQ(Own(Server::GetChatMessagesCountCommand(7, 5)), "neighborhoodID=7;from=6000;");
  EXPECT_EQ(Own(Server::GetJoinRequestChatCommand(7, "an:x")), "neighborhoodID=7;player=an:x;");
  EXPECT_EQ(Own(Server::AddChatCommand(7, Json::Object({{"a", 1}}))), R"(neighborhoodID=7;data={"a":1};)");
  // A unique id of nothing but blanks counts as none and is left out, as the empty one is for
  // HelpChatCommand below.
  EXPECT_EQ(Own(Server::AddChatCommand(7, Json::Object(), " \t")), "neighborhoodID=7;data={};");
  EXPECT_EQ(Own(Server::AddChatCommand(7, Json::Object(), "7unlock_icons_5")),
            "neighborhoodID=7;data={};uniqueID=7unlock_icons_5;");
  EXPECT_EQ(Own(Server::HelpChatCommand(99, "g1")), "messageID=99;uniqueID=g1;");
  EXPECT_EQ(Own(Server::HelpChatCommand(99, "")), "messageID=99;");
  EXPECT_EQ(Own(Server::HelpAgainChatCommand(Server::HelpChatCommand(99, "g1"))), "messageID=99;uniqueID=g1;");

  RequestParameters parameters;
  Server::GetJoinRequestChatCommand(7, "an:x").WriteParameters(parameters);
  // The list in sargs has its own order: player comes first here, although neighborhoodID is
  // written first.
  EXPECT_EQ(parameters.at("sargs"), "player,neighborhoodID");
  EXPECT_EQ(parameters.at("sn"), "fb");
  EXPECT_EQ(parameters.at("table"), "table");
  EXPECT_EQ(parameters.at("reqId"), "ignore");
}

}  // namespace
}  // namespace Tidewell
