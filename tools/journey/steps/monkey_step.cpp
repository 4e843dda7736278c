#include "app/local_server_transport.h"
#include "base/async/scope_guard.h"
#include "base/math/random.h"
#include "base/text/format.h"
#include "engine/render/screen.h"
#include "game/core/documents/json_members.h"
#include "game/core/session/session.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/network/network_service.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// A player with no plan, who mostly touches what can be touched.
class Monkey {
public:
  Monkey(Journey& journey, uint64_t seed) : _journey(journey), _random(seed) {}

  void Act() {
    ++_gesturesSinceFault;
    const int roll = _random.Range(0, 200);
    if (roll < 70) return Player::Tap(AnyControl());
    if (roll < 120) return Player::Tap(AnyItem());
    if (roll < 160) return Player::Drag({AnyControl(), AnyItem(), AnyItem()}, 150ms);
    if (roll < 168) return Carry();
    if (roll < 174) return Player::Drag({AnyPoint(), AnyItem()}, 100ms);
    if (roll < 178) return Player::Wheel(AnyPoint(), _random.Range(-3.0f, 3.0f));
    if (roll < 182) return Player::Back();
    if (roll < 197) return Player::Wait(Milliseconds(_random.Range(0, 1000)));
    if (roll < 199) return UpsetServer();
    RunStep(_journey, Format("restart after {}m", _random.Range(0, 120)));
  }

private:
  void Carry() {
    Player::Hold(AnyItem(), 1500ms, Player::Release::No);
    Player::Drag({AnyPoint()});
  }

  // Far apart and one at a time, so that a retry always gets through.
  void UpsetServer() {
    if (_gesturesSinceFault < 200) return;
    _gesturesSinceFault = 0;

    using enum ServerFault::Kind;
    const auto kind = AnyOf(std::vector{DropRequest, DropReply, CutOff, Delay, Status500});
    _journey.Game().Server().ClearFaults();
    _journey.Game().Server().Fail({.What = kind, .Duration = 2s});
  }

  std::string AnyControl() { return AnyOrElsewhere(TouchableControls()); }

  std::string AnyItem() {
    std::vector<Vector2> points;
    if (const auto items = Session::Provider::TryGet<ILocationItemsProvider>())
      for (const auto& item : items->GetLocationItems())
        if (const Sighting seen = LookFor(Format("item:{}#{}", item->Model()->MigratedUid(), _random.Range(1, 4)));
            seen.IsVisible)
          points.push_back(seen.Point);
    return AnyOrElsewhere(points);
  }

  std::string AnyPoint() {
    return Format("{},{}", _random.Range(0, Screen::Width()), _random.Range(0, Screen::Height()));
  }

  std::string AnyOrElsewhere(const std::vector<Vector2>& points) {
    if (points.empty()) return AnyPoint();
    const Vector2 point = AnyOf(points);
    return Format("{:.0f},{:.0f}", point.X, Screen::Area().Height - point.Y);
  }

  template <class T>
  T AnyOf(const std::vector<T>& choices) {
    return choices.at(_random.Range(0, static_cast<int>(choices.size())));
  }

  Journey& _journey;
  Random _random;
  int _gesturesSinceFault = 0;
};

void CloseEveryPopup() {
  Player::CloseAds();
  for (int attempt = 0; attempt < 30 && LookFor("Veil").IsVisible; ++attempt) {
    Player::Tap("5,360");
    Player::Wait(1s);
  }
  Player::ExpectNo("Veil");
}

void RequireSoundState(Journey& journey) {
  const auto network = Session::Service::Get<INetworkService>();
  network->FlushNetworkData();
  Player::WaitUntil([&] { return !network->HasPendingWrites(); }, [] { return "the state is never saved"; }, 60s);

  // Compared as farms: a part that holds only empty objects on one side and is missing on the other is the same part.
  const Json saved = WithoutEmptyObjects(journey.Game().Server().PlayerState());
  const Json held = WithoutEmptyObjects(ProfileServiceUtility::GetModel<IStateModel>()->ModelToken());
  for (const auto& [uid, count] : saved["consumables"].Members())
    if (count.As<int>() < 0) throw Error("the count of " + uid + " is below zero");
  for (const auto& [key, value] : held.Members())
    if (saved[key] != value)
      throw Error(Format("{} is {} in the game, and {} on the server", key, value.ToText(), saved[key].ToText()));
}

}  // namespace

JOURNEY_STEP(PlayAtRandom, "monkey") {
  const auto count = static_cast<int>(words.Number());
  Monkey monkey(journey, words.Take("seed") ? static_cast<uint64_t>(words.Number()) : 1);
  Player::SetClosesAds(true);
  const ScopeGuard ads([] { Player::SetClosesAds(false); });
  for (int gesture = 0; gesture < count; ++gesture) monkey.Act();

  journey.Game().Server().ClearFaults();
  Player::Wait(5s);
  CloseEveryPopup();
  RequireSoundState(journey);
}

}  // namespace Tidewell
