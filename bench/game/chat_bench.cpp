#include <benchmark/benchmark.h>

#include <chrono>

#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "base/text/format.h"
#include "bench/bench_host.h"
#include "bench/content_folder.h"
#include "bench/measured.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/button.h"
#include "engine/host/headless_host.h"
#include "engine/loop/time.h"
#include "engine/mobile/ad_sdk.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/core/time/i_time_service.h"
#include "game/social/chat/i_chat_service.h"
#include "game/social/chat/ui/message_list_item.h"
#include "server/chat/chat_server.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "tools/pack_builder/content_files.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {
namespace {

Ref<SceneObject> DrawnItems() {
  return Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Body/Messages/Viewport/Items");
}

size_t DrawnCount() {
  const auto items = DrawnItems();
  return items ? items->Children().size() : 0;
}

std::string PopupNames() {
  std::string names;
  if (const auto layer = Scene::Find("UiContainer/PopupLayer"))
    for (const auto& child : layer->Children())
      names += child->Name() + (child->IsActiveInHierarchy() ? " " : "(off) ");
  names += Format(" items {}", Scene::FindAll<MessageListItem>(Inactive::Include).size());
  if (const auto popup = Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Body"))
    for (const auto& child : popup->Children()) names += " " + child->Name();
  return names;
}

// Drawn, and shown again after the walk that drew it.
bool IsListShown() {
  const auto items = DrawnItems();
  const auto group = items ? items->GetComponent<CanvasGroup>() : nullptr;
  return group && group->Alpha() >= 1;
}

// A member of an open bot clan of still bots, with the chat open over the town and holding `held` messages: a tenth of
// them help requests of the bots and a fiftieth join requests, the rest the bots' texts.
class OpenChat {
public:
  explicit OpenChat(int held) : _game({.ContentFolder = StarterPack()}) {
    AdSdk::SetHasUserConsent(true);
    _game.Server().SetPlayerState(Json::Parse(R"({"firstName": "Marina", "locations": {"town": {"state": "started"}},
        "consumables": {"level": 7, "wheat": 20}, "persistentData": {"welcome_heard": "yes"},
        "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
                              "fill_order"]}})"));
    _game.Server().Server().SetOffers(LocalServer::NoOffers());
    _game.Server().Server().SetLocations(LocalServer::NoLocations());
    _game.Server().Server().SetEventsSchedule(LocalServer::NoEventsSchedule());
    _game.Server().Server().SetBattlePasses(LocalServer::NoBattlePasses());
    JoinABotClan();
    const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
    if (!_host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) throw Error("The town does not start");
    _host.RunFor(2s);
    OpenPopup();

    // In batches that the server keeps whole until the open chat has polled them.
    for (int written = 0; written < held;) {
      for (int batch = 0; batch < 100 && written < held; ++batch, ++written) Write(written, held);
      _host.RunFor(6s);
    }
    // Opened again, the chat draws all it holds, as a player sees it after a while away.
    ClosePopup();
    OpenPopup();
    if (!_host.RunUntil([&] { return DrawnCount() >= static_cast<size_t>(held) && IsListShown(); }, 120s))
      throw Error(Format("The chat draws {} of {} messages; it holds {}, the server {}; popups {}", DrawnCount(), held,
                         Session::Service::Get<IChatService>()->Messages().size(),
                         _game.Server().Server().Chat().Items(_clan).size(), PopupNames()));
  }

  // One line of a bot, and the time from the start of the frame that the poll's reply comes in to the drawn item. The
  // chat's own handlers hear the reply before this one and draw the line at once, so the time starts with the frame.
  std::chrono::duration<double> PollOne() {
    const size_t drawn = DrawnCount();
    Text(Format("A new line, {}", drawn));
    std::chrono::steady_clock::time_point frameStart;
    std::chrono::nanoseconds frameAnswered{};
    std::optional<std::chrono::steady_clock::time_point> replied;
    std::chrono::nanoseconds answeredBefore{};
    const Subscription arriving =
        Session::Service::Get<IChatService>()->NewMessagesEvent().Subscribe([&](const std::vector<Ref<ChatMessage>>&) {
          replied = frameStart;
          answeredBefore = frameAnswered;
        });
    const TimeSpan end = Time::RealTime() + 20s;
    while (!replied) {
      if (Time::RealTime() >= end) throw Error("No poll brings the line");
      frameStart = std::chrono::steady_clock::now();
      frameAnswered = _game.Server().InlineAnswerTime();
      _host.Step();
    }
    while (DrawnCount() == drawn || !IsListShown()) _host.Step();
    _serverTime += _game.Server().InlineAnswerTime() - answeredBefore;
    return std::chrono::steady_clock::now() - *replied;
  }

  HeadlessHost& Host() { return _host; }
  // Of the times of the polls, what the local server took to answer while the frame waited. A remote server answers on
  // its own machine, and the game's frame does not wait for it.
  std::chrono::duration<double> ServerTime() const { return _serverTime; }

private:
  void OpenPopup() {
    const auto button = Scene::Find("TownScreen/Chat/Root");
    if (!button || !button->IsActiveInHierarchy()) throw Error("The chat button is not there");
    button->GetComponent<Button>()->OnClick.Invoke();
    if (!_host.RunUntil([] { return DrawnItems() != nullptr; }, 20s)) throw Error("The chat does not open");
    _host.RunFor(1s);
  }

  void ClosePopup() {
    const auto close = Scene::Find("UiContainer/PopupLayer/ChatPopupModel/Close");
    if (!close) throw Error("The chat has no close button");
    close->GetComponent<Button>()->OnClick.Invoke();
    if (!_host.RunUntil([] { return DrawnItems() == nullptr; }, 20s)) throw Error("The chat does not close");
  }

  void JoinABotClan() {
    LocalServer& server = _game.Server().Server();
    server.SetBotsPaused(true);
    for (const int64_t id : server.Clans().LiveClans()) {
      const auto clan = server.Clans().Find(id);
      const auto members = server.Clans().Members(id);
      if (!clan || !clan->IsBots || clan->Settings.Access != "open" || members.size() + 1 >= ClanStore::MembersLimit)
        continue;
      for (const ClanMember& member : members)
        if (member.IsBot) _bots.push_back(member.Player);
      Json farm = _game.Server().PlayerState();
      server.Clans().Join(id, {.Player = farm["_id"].As<std::string>(), .Level = 7});
      farm.Set("neighborhoodID", id);
      _game.Server().SetPlayerState(std::move(farm));
      _clan = id;
      return;
    }
    throw Error("No open bot clan");
  }

  void Write(int index, int held) {
    const int helps = held / 10;
    const int joins = held / 50;
    const DateTime now = ITimeService::Now();
    const std::string& bot = _bots[static_cast<size_t>(index) % _bots.size()];
    ChatServer& chat = _game.Server().Server().Chat();
    if (index % 10 == 5 && index / 10 < helps)
      chat.AddItem(_clan, bot,
                   Json::Object({{"type", "request"},
                                 {"neighborhoodID", _clan},
                                 {"consumable", "wheat"},
                                 {"amount", 5},
                                 {"requestEndTime", now.UnixSeconds() + 10'800}}),
                   now);
    else if (index % 50 == 25 && index / 50 < joins)
      chat.AddItem(
          _clan, Format("an:asker{}", index),
          Json::Object({{"type", "joinRequest"}, {"neighborhoodID", _clan}, {"ps", "0"}, {"text", "Let me in!"}}), now);
    else
      Text(Format("Line {} of the harbour news", index));
  }

  void Text(const std::string& text) {
    _game.Server().Server().Chat().AddItem(_clan, _bots.front(),
                                           Json::Object({{"text", text}, {"type", "_text"}, {"neighborhoodID", _clan}}),
                                           ITimeService::Now());
  }

  TemporaryFolder _dataFolder;
  HeadlessHost _host{BenchHost(_dataFolder.Path())};
  GameApplication _game;
  int64_t _clan = 0;
  std::vector<std::string> _bots;
  std::chrono::duration<double> _serverTime{};
};

// A poll that brings one message to the open chat, from its reply to the drawn item.
void ChatPoll(benchmark::State& state) {
  OpenChat chat(static_cast<int>(state.range(0)));
  for (auto _ : Measured(state)) state.SetIterationTime(chat.PollOne().count());
  state.counters["drawn"] = static_cast<double>(DrawnCount());
  if (state.iterations() > 0)
    state.counters["server_us"] = chat.ServerTime().count() * 1e6 / static_cast<double>(state.iterations());
}

// The mean frame of the open chat, idle.
void ChatIdle(benchmark::State& state) {
  OpenChat chat(static_cast<int>(state.range(0)));
  for (auto _ : Measured(state)) chat.Host().Step();
  state.counters["drawn"] = static_cast<double>(DrawnCount());
}

BENCHMARK(ChatPoll)->Arg(500)->Arg(50)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ChatIdle)->Arg(500)->Arg(50)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
