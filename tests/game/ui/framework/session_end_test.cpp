#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/switching/location_switch_commands.h"
#include "game/profile/service/model_sources.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/social/clans/house/neighborhood_state.h"
#include "game/social/people/visit_friend_commands.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_service.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A level-15 farm in a bot clan with a regatta under way, its bakery standing.
std::string Names(const std::set<std::string>& names) {
  return Join(std::vector<std::string>(names.begin(), names.end()), ", ");
}

class SessionEndTest : public ItemsTest {
protected:
  SessionEndTest() {
    StartWithState(R"({"firstName": "Marina", "locations": {"town": {"state": "started", "location_items":
        {"9001": {"uid": "clan_house", "col": 24, "row": 26, "state": "idle"},
         "9002": {"uid": "yacht_club", "col": 30, "row": 20, "state": "idle"}}}}, "consumables": {"level": 15,
        "diamond": 100, "energy": 0}, "persistentData": {"welcome_heard": "yes", "regatta_announced": "true"}})");
    RunFor(2s);
    JoinBotClanBeforeTheRace();
  }

  enum class Ending { Restart, Trip, Visit };

  void End(Ending ending) {
    switch (ending) {
      case Ending::Restart:
        RestartGame();
        break;
      case Ending::Trip:
        Await(SwitchLocationCommand{"town"}.Execute());
        break;
      case Ending::Visit:
        VisitFriendCommand("bot_state_id").Execute().Forget();
        RunUntil([] { return Session::Provider::TryGet<IPlayerProfileProvider>() != nullptr; });
        break;
    }
    RunFor(10s);
  }

  // What opened by itself at the start, such as the race's start, is closed first.
  void CloseThePopups() {
    const auto elements = Session::Service::Get<IUiService>()->ElementsModule();
    for (const auto& handler : elements->GetHandlers(
             [](const Ref<IUiElementHandler>& handler) { return handler->Layer() == UiElementLayer::Popup; }))
      elements->HideElement(handler->Model(), true).Forget();
    RunFor(2s);
  }

  // The popups and bubbles on screen, by their models' names.
  static std::set<std::string> Shown() {
    std::set<std::string> shown;
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    if (!elements) return shown;
    for (const auto& handler : elements->GetHandlers([](const Ref<IUiElementHandler>& handler) {
           const UiElementLayer layer = handler->Layer();
           return layer == UiElementLayer::Popup || layer == UiElementLayer::Regatta || layer == UiElementLayer::Bubble;
         }))
      shown.insert(handler->Model()->Key());
    return shown;
  }
};

// The regatta's race view, the clan house's popup and the energy bank opened by a spend that cannot be paid, and
// apart from them (a popup closes it) a factory's bubble, open as the session ends or the place changes: their closing
// code finds what it reads, or nothing at all, and logs no error; none of them opens again on the next place.
TEST_F(SessionEndTest, PopupsOpenWhenThePlaceOrTheSessionEndsCloseQuietlyAndOpenNothingAfter) {
  for (const bool popups : {true, false}) {
    for (const Ending ending : {Ending::Trip, Ending::Visit, Ending::Restart}) {
      SCOPED_TRACE(Format("{} at a {}", popups ? "popups" : "a bubble", static_cast<int>(ending)));
      if (Session::Provider::TryGet<IPlayerProfileProvider>()) {
        Await(LoadTownCommand{}.Execute());
        RunUntil([] { return LocationUtility::IsInTown(); });
      }
      RunFor(2s);
      CloseThePopups();
      // What waited for those popups to close (the billboard's first video and its bubble) comes before the count.
      RunFor(4s);
      const std::set<std::string> before = Shown();
      if (popups) {
        As<NeighborhoodState>(Item("clan_house")->RawState())->ShowNeighborhoodPopup();
        RunFor(1s);
        Await(ShowRegattaShipPopupCommand().Execute());
        RunFor(1s);
        BuyBankConsumableCommand{As<ItemConsumableConfig>(Await(ConsumableUtility::GetConsumableConfig("energy")))}
            .Execute()
            .Forget();
      } else {
        Player::Tap("item:bakery");
      }
      RunFor(2s);
      std::set<std::string> opened;
      std::ranges::set_difference(Shown(), before, std::inserter(opened, opened.end()));
      ASSERT_EQ(opened.size(), popups ? 3u : 1u) << Names(opened);
      End(ending);
      std::set<std::string> again;
      std::ranges::set_intersection(Shown(), opened, std::inserter(again, again.end()));
      EXPECT_TRUE(again.empty()) << Names(again);
    }
  }
}

}  // namespace
}  // namespace Tidewell
