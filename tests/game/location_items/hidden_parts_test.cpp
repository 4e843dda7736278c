#include <functional>

#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/session/session.h"
#include "game/cups/daily_boat_messages.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/sorting/renderable_component.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// The views that hide parts of their picture in some state: the player scrolls away and back, and the parts are as
// they were left, whether the view hid them before the scroll or while it was out of sight.
class HiddenPartsTest : public ItemsTest {
protected:
  static Ref<IView> ViewOf(const std::string& uid) { return Item(uid)->RawState()->View(); }

  static bool Draws(const Ref<IView>& view, const std::string& path) {
    const auto part = view->GameObject()->Find(path);
    const auto renderer = part ? part->GetComponent<Renderer>() : nullptr;
    return renderer && renderer->IsActiveAndEnabled();
  }

  static bool TakesTaps(const Ref<IView>& view) {
    const auto collider = view->GameObject()->GetComponent<Collider2D>();
    return collider && collider->IsActiveAndEnabled();
  }

  static bool IsInView(const std::string& uid) {
    return ViewOf(uid)->GameObject()->GetComponent<RenderableComponent>()->IsInView();
  }

  // The player drags the map sideways until the item has left the screen, the other way at the map's edge.
  static void ScrollAway(const std::string& uid) {
    const auto camera = Session::Service::Get<ICameraService>();
    for (int drag = 0; drag < 12 && IsInView(uid); ++drag) {
      const float before = camera->GetWorldCenter().X;
      Player::ScrollTowards(Screen::Area().Center() + Vector2{_away, 0});
      if (camera->GetWorldCenter().X == before) _away = -_away;
    }
    ASSERT_FALSE(IsInView(uid)) << uid << " is still in view";
  }

  static void ScrollBack(const std::string& uid) {
    for (int drag = 0; drag < 12 && !IsInView(uid); ++drag)
      Player::ScrollTowards(Screen::Area().Center() - Vector2{_away, 0});
    ASSERT_TRUE(IsInView(uid)) << uid << " is not in view again";
  }

  static inline float _away = 2000;
};

const std::string PlainTown =
    R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 4, "coin": 100 } })";

// The pier with two orders of the boat, for 7 and for 9 wheat, and 8 wheat in the silo.
const std::string TownWithPier =
    R"({ "consumables": { "level": 1, "wheat": 8 }, "locations": { "town": { "state": "started", "location_items": {
      "900": { "uid": "wooden_pier", "col": 22, "row": 14, "state": "idle", "orders": [)"
    R"({ "customer": "boat_fisher", "userLevel": 1, "endTime": 0, "complete": false, "skipped": false,
         "req": { "wheat": 7 }, "gives": { "coins": 7, "exp": 1 }, "CanSkip": true, "gift": false },)"
    R"({ "customer": "boat_fisher", "userLevel": 1, "endTime": 0, "complete": false, "skipped": false,
         "req": { "wheat": 9 }, "gives": { "coins": 9, "exp": 1 }, "CanSkip": true, "gift": false }] },
      "901": { "uid": "boat", "col": 24, "row": 12, "state": "idle" } } } } })";

TEST_F(HiddenPartsTest, WhatAViewHidesStaysHiddenWhenItIsScrolledBackIntoSight) {
  struct Case {
    std::string Uid;
    const std::string& Farm;
    std::function<void()> Hide;
    std::vector<std::string> Hidden;  // The first of them shows until the view hides it.
    std::vector<std::string> Shown;
    bool TakesTaps;
  };
  const Case cases[] = {
      // Opened, the balloon is gone until it comes again, and takes no tap.
      {"balloon_gift", PlainTown, [] { ViewOf("balloon_gift")->ClickEvent().Invoke(); }, {"Art/Figure"}, {}, false},
      // The gift boat has sailed away until its next morning.
      {"daily_boat", PlainTown, [] { Message::DailyBoat::Hide::Publish(); }, {"Art/Figure"}, {}, false},
      // With the wheat gone, neither order can be filled: no paper has a tick, and there is no third paper.
      {"wooden_pier",
       TownWithPier,
       [this] { SetCount("wheat", 0); },
       {"Paper1/Done", "Paper2/Done", "Paper3"},
       {"Paper1", "Paper2"},
       true},
  };
  for (const Case& each : cases)
    for (const bool whileAway : {false, true}) {
      const std::string name = each.Uid + (whileAway ? ", hidden while out of sight" : ", hidden before the scroll");
      StartWithState(each.Farm);
      RunFor(3s);
      FocusCameraCommand{.Target = Item(each.Uid)}.Execute().Forget();
      RunFor(3s);
      const auto view = ViewOf(each.Uid);
      ASSERT_TRUE(Draws(view, each.Hidden.front())) << name;

      each.Hide();
      if (!whileAway) {
        RunFor(8s);
        for (const auto& part : each.Hidden) ASSERT_FALSE(Draws(view, part)) << name << ": " << part;
      }
      ScrollAway(each.Uid);
      if (whileAway) RunFor(8s);
      ScrollBack(each.Uid);
      RunFor(1s);
      for (const auto& part : each.Hidden) EXPECT_FALSE(Draws(view, part)) << name << ": " << part << " shows again";
      for (const auto& part : each.Shown) EXPECT_TRUE(Draws(view, part)) << name << ": " << part << " is gone";
      EXPECT_EQ(TakesTaps(view), each.TakesTaps) << name;
    }
}

}  // namespace
}  // namespace Tidewell
