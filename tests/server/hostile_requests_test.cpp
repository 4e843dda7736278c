/*
 * Runs a LocalServer inside the test process and passes it calls through Handle, with no socket,
 * to check that bad requests are refused and leave stored data as it was. A table of routes with
 * one good form each drives the first test, which sends the same set of broken calls to each
 * route. The other tests list bad fields, odd texts and clan calls by the wrong player. They share
 * one pattern: send good requests, note what is kept, send the bad ones, then compare. The
 * server's clock stands still at Start, and the signed forms are computed for that same moment, so
 * the two must change together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "base/bytes/digest.h"
#include "base/bytes/files.h"
#include "base/bytes/gzip.h"
#include "base/deployment/deployment.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "base/xml/xml.h"
#include "server/local_server.h"
#include "server/services/analytics_server.h"
#include "server/state/state_store.h"
#include "tests/server/signed_forms.h"

namespace Tidewell {
namespace {

constexpr int64_t Start = 1'800'000'000;
// Three days after the clock, 1800259200, so the competition is still running whenever a test asks
// for it.
constexpr int64_t End = Start + 3 * 86'400;

// One of the feeds that the game reads besides its state: how a good request to it looks, and how it is sent.
struct Route {
  // The hostile cases append to this path, so it carries no query and no trailing slash.
  std::string Path;
  // Kept unpacked even when IsGzipped is set; Send packs it on the way out.
  std::string GoodForm;
  bool IsGzipped = false;
};

// The competition forms in this file are mostly built on this text, so that they reach the same
// room and the same player, ann. Changing a field here moves the writes and the get-top reads
// together.
const std::string Competition = "locationUID=race&locationEndTime=" + std::to_string(End) + "&competitionUserID=ann";

// The clan, chat and regatta calls, signed at the server's time.
std::string ShortSigned(const std::string& player, char kind = '4') {
  // Signed for Start rather than the real time, since the fixture's server reads its clock as
  // Start.
  return ShortSignedForm(player, DateTime::FromUnixSeconds(Start), kind);
}

// A race of the week that the server's clock stands in.
const std::string RaceFields = "&regattaStart=1799971200&regattaEnd=1800403200&season=summer_breeze&seasonWeek=0";

// Signed as the game signs its reads of other players.
std::string ReadProxyForm(const std::string& users) {
  const Deployment& settings = Deployment::Current();
  // The digest covers four characters of the signature source, the digit 3, the number of the time
  // window and the request id. The division rounds down, so all moments within one window give the
  // same digest.
  const std::string digest =
      Md5Hex(Format("{}3{}ignore", settings.SignatureSource.substr(settings.SignatureBaseOffset, 4),
                    Start / settings.SignatureWindowSeconds));
  // The 3 after "s=" and the reqId "ignore" repeat what went into the digest above; changing
  // either in one place only breaks the signature. Just four characters of the digest are sent.
  return "table=state&reqId=ignore&id=p&sn=fb&s=3" + digest.substr(settings.ShortSignatureOffset, 4) +
         "&keys=firstName,consumables.level&users=" + users;
}

// Filled before main runs, in the order of definition within this file: Competition and RaceFields
// must stay above it, or their strings would be read before they are built. ReadProxyForm also
// reads the deployment's settings at that moment. A new route needs a form that is answered with
// 200 and can be sent twice without changing the board, since the first test does both.
const Route Routes[] = {
    {"/offers", "id=p&consumables=%7B%22level%22%3A9%7D"},
    {"/location-schedules", "schedule_id=individual_schedule_auto&id=p"},
    {"/adapters/get-vars", ReadProxyForm("7700000000000001")},
    {"/adapters/get-vars-multi", ReadProxyForm("7700000000000001,7700000000000002")},
    {"/location_competition/get", Competition + "&name=Ann"},
    {"/location_competition/get-top", Competition},
    {"/location_competition/update_score", Competition + "&score=5"},
    {"/analytics/add-events", R"(id=an%3A1&env=dev&events=[{"type":"a"}])", true},
    {"/sdk/attribution/events", R"(device=d&events=[{"kind":"event"}])", true},
    {"/sdk/mobile-analytics/events", R"(device=d&events=[{"name":"x"}])", true},
    {"/sdk/app-events/events", R"(device=d&events=[{"name":"y"}])", true},
    {"/sdk/attribution/session", "device=d&environment=Sandbox", true},
    {"/apple/adapters/state", "table=map&method=map&id=apple.1&sn=io", false},
    {"/neighborhood/search", ShortSigned("an:ann") + "&limit=10"},
    {"/neighborhood/get", ShortSigned("an:ann") + "&neighborhoodID=1"},
    {"/chat/get", ShortSigned("an:ann", '3') + "&neighborhoodID=1&from=0"},
    {"/regatta/get", ShortSigned("an:ann") + "&neighborhoodID=1" + RaceFields},
    {"/battle-pass", "id=p&ss=7" + Md5Hex("7p")},
    {"/news/news-initial-info", "id=p"},
    {"/news/feed", "id=p&startedNews=%5B%5D"},
};

// Each test gets a fresh fixture, and so an empty folder and a server of its own; nothing carries
// over from one test to the next.
class HostileRequestsTest : public testing::Test {
protected:
  // Takes the form unpacked and packs it if asked, with the flag passed on to match. A body that
  // is already packed, or broken on purpose, has to go to Server.Handle directly, or it would be
  // packed a second time.
  ServerReply Send(const std::string& path, const std::string& form, bool isGzipped) {
    return Server.Handle({"POST", path, isGzipped ? Gzip(form) : form, isGzipped});
  }
  ServerReply Good(const Route& route) { return Send(route.Path, route.GoodForm, route.IsGzipped); }

  // What the feeds keep: the count of events from each source, and the board of the player's room.
  std::pair<std::vector<size_t>, std::string> Kept() {
    // One count for each source, in the order of the list below; the first test doubles them all
    // by position.
    std::vector<size_t> counts;
    for (const char* source : {AnalyticsServer::Intake, AnalyticsServer::Attribution, AnalyticsServer::MobileAnalytics,
                               AnalyticsServer::AppEvents})
      counts.push_back(Server.Analytics().Records(source).size());
    // The board is compared as raw text, so a change in any row, name or score shows up.
    return {counts, Send("/location_competition/get-top", Competition, false).Body};
  }

  // Refused with a status of its own and a reply that says why, in the form every error of the server takes.
  static void ExpectRefused(const ServerReply& reply, const std::string& what) {
    // A status of 500 or more would mean that the server failed over the request instead of
    // turning it down.
    EXPECT_GE(reply.Status, 400) << what;
    EXPECT_LT(reply.Status, 500) << what << ": " << reply.Body;
    const auto error = Json::TryParse(reply.Body);
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's loop
    // goes on with its next case. It also guards the lookups below from a reply that is no object.
    ASSERT_TRUE(error && error->IsObject()) << what << ": " << reply.Body;
    EXPECT_EQ((*error)["status"], Json("error")) << what;
    EXPECT_FALSE((*error)["error"].String().empty()) << what;
  }

  // Declared before Server, so it is made first and removed last: the server's files have their
  // folder for as long as the server lives.
  TemporaryFolder Folder;
  // The fixed clock keeps the signatures within their window and makes two reads of the same data
  // comparable, however long the test takes.
  LocalServer Server{{.DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .Clock = [] {
                        return DateTime::FromUnixSeconds(Start);
                      }}};
};

TEST_F(HostileRequestsTest, EveryFeedRefusesWhatNoClientSendsKeepsNothingOfItAndGoesOnServing) {
  // The second Good(route) is evaluated only when the assertion fails. On success each route is
  // asked once here, which the doubled counts below rely on.
  for (const Route& route : Routes) ASSERT_EQ(Good(route).Status, 200) << route.Path << ": " << Good(route).Body;
  const auto kept = Kept();

  // One byte over the limit, so a check that is off by one would let it through.
  const std::string huge(ServerCall::MaxBodySize + 1, 'x');
  // Small when packed, as it is nearly all spaces, but 14 bytes over the limit once unpacked: 13
  // before the spaces and one after. It passes a check of the packed size and has to be caught
  // while unpacking.
  const std::string bomb = "id=p&events=[" + std::string(ServerCall::MaxBodySize, ' ') + "]";
  for (const Route& route : Routes) {
    const struct {
      std::string What;
      std::string Path;
      std::string Body;
      // Tells the server how to read the body. In the path cases Body is still the plain form,
      // packed below where the route wants it; the two gzip cases carry packed bytes already. A
      // gzip header takes at least 10 bytes, so the frame cut to 12 has lost nearly all its data
      // and its trailer.
      bool IsGzipped;
    } cases[] = {
        {"too large", route.Path, huge, false},
        {"too large once unpacked", route.Path, Gzip(bomb), true},
        {"a gzip frame that breaks off", route.Path, Gzip(route.GoodForm).substr(0, 12), true},
        {"a path that climbs out", route.Path + "/../../adapters/state", route.GoodForm, route.IsGzipped},
        {"a path that climbs out, escaped", route.Path + "/%2e%2e/%2E%2E/server.db", route.GoodForm, route.IsGzipped},
        {"a path with a nul", route.Path + "%00", route.GoodForm, route.IsGzipped},
    };
    for (const auto& hostile : cases) {
      // Comparing with GoodForm picks out the path cases, so that their body is valid and the path
      // alone is at fault. Bodies that were packed in the table differ from the form and go out as
      // they are.
      const std::string body = hostile.IsGzipped && hostile.Body == route.GoodForm ? Gzip(hostile.Body) : hostile.Body;
      ExpectRefused(Server.Handle({"POST", hostile.Path, body, hostile.IsGzipped}), route.Path + ", " + hostile.What);
    }
    // The second good request to each route, which brings its events to twice the count noted at
    // first.
    EXPECT_EQ(Good(route).Status, 200) << route.Path;
  }

  // Only the good requests were kept, before and after the hostile ones, and a restart finds just those.
  auto [counts, board] = kept;
  // Each route was asked once before the count and once after its hostile cases, so one kept event
  // becomes two. An event kept from a hostile call would make it three.
  for (size_t& count : counts) count *= 2;
  EXPECT_EQ(Kept(), std::pair(counts, board));
  // Opened on the same folder while the first server still exists, so the events must have reached
  // the disk without waiting for that server to be destroyed.
  LocalServer again{{.DataFolder = Folder.Path(), .StaticFolder = Folder.Path()}};
  for (const char* source : {AnalyticsServer::Intake, AnalyticsServer::MobileAnalytics, AnalyticsServer::AppEvents})
    EXPECT_EQ(again.Analytics().Records(source).size(), 2u) << source;
}

// Each case has one field missing or of the wrong kind, and the reply must contain that field's
// name, so that whoever sent it can tell what to correct.
TEST_F(HostileRequestsTest, FieldsOfTheWrongKindAreRefusedWithTheFieldNamed) {
  const struct {
    std::string Path;
    std::string Form;
    bool IsGzipped;
    std::string Named;
  } cases[] = {
      {"/offers", "consumables=%7B%7D", false, "id"},
      {"/offers", "id=p&consumables=%5B1%5D", false, "consumables"},
      {"/offers", "id=p&completeOffers=%7B%7D", false, "completeOffers"},
      {"/offers", "id=p&skippedOffers=first", false, "skippedOffers"},
      {"/location-schedules", "schedule_id=" + std::string(65, 'x'), false, "schedule_id"},
      {"/location_competition/get", "locationEndTime=1&competitionUserID=ann", false, "locationUID"},
      {"/location_competition/get", Competition + "&level=%5B7%5D", false, "level"},
      {"/location_competition/update_score", Competition + "&score=%7B%7D", false, "score"},
      {"/location_competition/update_score", Competition + "&score=1e3", false, "score"},
      {"/location_competition/get-top", "locationUID=race&locationEndTime=soon", false, "locationEndTime"},
      {"/analytics/add-events", R"(id=1&events={"type":"a"})", true, "events"},
      {"/analytics/add-events", R"(id=1&events=["a"])", true, "events"},
      {"/analytics/add-events", "id=1&events=7", true, "events"},
      {"/sdk/app-events/events", R"(device=d&events=[null])", true, "events"},
      {"/sdk/attribution/session", "environment=Sandbox", true, "device"},
  };
  for (const auto& test : cases) {
    const ServerReply reply = Send(test.Path, test.Form, test.IsGzipped);
    ExpectRefused(reply, test.Path + " " + test.Form);
    EXPECT_TRUE(reply.Body.contains(test.Named)) << test.Path << " " << test.Form << ": " << reply.Body;
  }
  // These are the sources that the cases above write to; no good request was sent in this test, so
  // even one record means that a refused call was kept.
  for (const char* source : {AnalyticsServer::Intake, AnalyticsServer::Attribution, AnalyticsServer::AppEvents})
    EXPECT_TRUE(Server.Analytics().Records(source).empty()) << source;
}

// A name is the player's own text: it comes back as the text it was, markup and all, never as part of the reply's own
// structure, and counts in characters. Bytes that are no text at all are refused, or one name would break the board.
TEST_F(HostileRequestsTest, TextsWithMarkupComeBackAsTextAndBrokenTextIsRefused) {
  // Pasted unescaped into the reply, the tail of this name would close ann's row and open another
  // with the id "x".
  const std::string markup = "<color=#ff0000>Ann</color>\"},{\"_id\":\"x";
  const auto form = [](const std::string& name) {
    std::string escaped;
    constexpr std::string_view digits = "0123456789ABCDEF";
    // Escapes each byte, even plain letters: "<" is 0x3C and becomes %3C. The byte is unsigned
    // because a signed one above 0x7F would give a negative index into the digits.
    for (const unsigned char byte : name) escaped += {'%', digits[byte >> 4], digits[byte & 15]};
    return Competition + "&name=" + escaped;
  };
  ASSERT_EQ(Send("/location_competition/get", form(markup), false).Status, 200);
  Json top = Json::Parse(Send("/location_competition/get-top", Competition, false).Body);
  // The number of rows is checked too, since a name that broke out of its row would add one.
  ASSERT_EQ(top.Size(), 30u);
  // Reads top by reference, so it answers for whichever board was assigned last. A missing row
  // gives a text that equals none of the expected names.
  const auto ann = [&] {
    for (const Json& row : top.Items())
      if (row["_id"].String() == "ann") return row["name"].String();
    return std::string("(missing)");
  };
  EXPECT_EQ(ann(), markup);

  // Sixty-four characters fit, whatever their bytes; sixty-five do not.
  std::string cyrillic;
  // This letter takes two bytes in UTF-8, so the name is 128 bytes long, and a limit of 64 counted
  // in bytes would refuse it.
  for (int i = 0; i < 64; ++i) cyrillic += "Ж";
  ASSERT_EQ(Send("/location_competition/update_score", form(cyrillic) + "&score=3", false).Status, 200);
  top = Json::Parse(Send("/location_competition/get-top", Competition, false).Body);
  EXPECT_EQ(ann(), cyrillic);
  ExpectRefused(Send("/location_competition/update_score", form(cyrillic + "Ж") + "&score=4", false), "65 characters");

  // The bytes FF and FE occur nowhere in valid UTF-8. The form escapes them, so they reach the
  // server as %FF%FE and turn into broken text only once decoded.
  ExpectRefused(Send("/location_competition/update_score", form("Ann\xff\xfe") + "&score=4", false), "broken text");
  const auto board = Json::TryParse(Send("/location_competition/get-top", Competition, false).Body);
  ASSERT_TRUE(board);
  top = *board;
  // Both refused calls carried a new name along with their score; the old name shows that neither
  // was taken in part.
  EXPECT_EQ(ann(), cyrillic);

  // The offers feed hands back the catalogue's own items, whatever a request names.
  const ServerReply offers = Send("/offers", "id=p&targetOfferId=%3Citem%20id%3D%27x%27%2F%3E", false);
  ASSERT_EQ(offers.Status, 200);
  // The id in the request decodes to a whole item element, which would appear here as a child if
  // it were copied into the reply as markup.
  EXPECT_TRUE(XmlElement::Parse(offers.Body).Children("item").empty()) << offers.Body;
}

// The clan, its chat and its race: a request that names another player, or a clan the sender is no member of, or that
// writes values of the wrong kind, is refused with a word or an error, and changes no clan, no chat and no farm.
TEST_F(HostileRequestsTest, ClanChatAndRaceCallsActOnlyForTheSendersOwnPlaceAndKeepMarkupAsText) {
  // Signs for the player who is given, with kind 3 for the chat and 4 for the rest. The hostile
  // calls below are thus correctly signed by their sender, and have to be refused for what they
  // ask and not for a bad signature.
  const auto ask = [&](const std::string& path, const std::string& player, const std::string& rest) {
    return Send(path, ShortSigned(player, path.starts_with("/chat/") ? '3' : '4') + rest, false);
  };
  const auto clanData = [&](const std::string& name) {
    return "&sargs=data&ps=0&data=" +
           FormEscaped(Json::Object({{"name", name}, {"logo", 5}, {"language", "en"}, {"access", "open"}}).ToText());
  };
  // Taken as structure instead of text, the tail would bring an admin field of its own; the check
  // of admin below would notice.
  const std::string markup = "<b>Larks</b>\"},{\"admin\":1";  // at most 30 characters
  const ServerReply founded = ask("/neighborhood/create", "an:ann", clanData(markup));
  ASSERT_EQ(founded.Status, 200) << founded.Body;
  // The reply to a founding is the bare number of the clan, which is put in the later forms and,
  // as a number, in the chat's data.
  const std::string clan = "&neighborhoodID=" + founded.Body;
  // Gives the cases three standings: ann leads the clan, bob is a plain member, and eve belongs to
  // no clan.
  ASSERT_EQ(ask("/neighborhood/join", "an:bob", clan + "&level=12").Body, R"({"status":"ok"})");
  // Eve needs a stored farm before kept is first called, as it reads her document without checking
  // that one was found.
  Server.States().Save("state", "an:eve",
                       {.Document = Json::Object({{"_id", "an:eve"}, {"consumables", Json::Object({{"coin", 7}})}})});
  const std::string chatText = "<b>hi</b>\"},{\"user\":\"an:eve";
  const std::string chatData =
      Json::Object({{"text", chatText}, {"type", "_text"}, {"neighborhoodID", ParseInteger(founded.Body).value()}})
          .ToText();
  ASSERT_EQ(ask("/chat/add", "an:ann", clan + "&data=" + FormEscaped(chatData)).Status, 200);

  const Json record = Json::Parse(ask("/neighborhood/get", "an:ann", clan).Body);
  EXPECT_EQ(record["name"], Json(markup)) << "a clan's name comes back as the text it was";
  EXPECT_EQ(record["admin"], Json("an:ann"));
  const Json chat = Json::Parse(ask("/chat/get", "an:ann", clan + "&from=0").Body);
  ASSERT_TRUE(chat.IsArray()) << chat.ToText();
  // Searches the whole chat, so the test does not depend on where the message stands or what else
  // the chat holds.
  EXPECT_TRUE(std::ranges::any_of(chat.Items(), [&](const Json& item) { return item["text"] == Json(chatText); }))
      << chat.ToText();
  const auto kept = [&] {
    return std::tuple(ask("/neighborhood/get", "an:ann", clan).Body, ask("/chat/get", "an:ann", clan + "&from=0").Body,
                      Server.States().Find("state", "an:eve")->Document.ToText());
  };
  // Taken after all the set-up calls; a good call that writes, added below this line, would make
  // the last comparison fail.
  const auto before = kept();

  // Player is who signs the call, while Rest may name somebody else: eve signs the accept-join
  // that gives ann as its master. The first cases fail on the sender's standing, the later ones on
  // a value.
  const struct {
    std::string What, Path, Player, Rest;
  } cases[] = {
      {"a stranger kicks a member", "/neighborhood/kick", "an:eve", clan + "&player=an%3Abob"},
      {"a member kicks the leader", "/neighborhood/kick", "an:bob", clan + "&player=an%3Aann"},
      {"a member makes himself leader", "/neighborhood/set-role", "an:bob", clan + "&user=an%3Abob&role=admin"},
      {"a stranger changes the clan", "/neighborhood/update", "an:eve", clanData("Eve's") + clan},
      {"a stranger lets a player in", "/neighborhood/accept-join", "an:eve",
       clan + "&playerId=an%3Aeve&master=an%3Aann"},
      {"a stranger quits for a member", "/neighborhood/quit", "an:eve", clan},
      {"a stranger takes the clan's task", "/regatta/take-task", "an:eve",
       clan + RaceFields + "&taskID=0&endTime=1800007200"},
      {"a stranger writes in the chat", "/chat/add", "an:eve", clan + "&data=" + FormEscaped(chatData)},
      {"a member removes the leader's text", "/chat/remove", "an:bob", clan + "&messageID=1"},
      {"a clan id that is no number", "/neighborhood/get", "an:ann", "&neighborhoodID=abc"},
      {"a level that is a list", "/neighborhood/join", "an:eve", clan + "&level=%5B7%5D"},
      {"settings that are a list", "/neighborhood/create", "an:eve", "&sargs=data&ps=0&data=%5B1%5D"},
      {"settings over 4 KB", "/neighborhood/create", "an:eve", clanData(std::string(5000, 'x'))},
      {"a task id that is a word", "/regatta/take-task", "an:ann", clan + RaceFields + "&taskID=first"},
      {"a race that ends before it starts", "/regatta/get", "an:ann",
       clan + "&regattaStart=1800403200&regattaEnd=1799971200&season=summer_breeze&seasonWeek=0"},
      {"a chat cursor that is a word", "/chat/get", "an:ann", clan + "&from=soon"},
      {"a player id over 200 bytes", "/regatta/get", std::string(300, 'p'), clan + RaceFields},
  };
  for (const auto& hostile : cases) {
    const ServerReply reply = ask(hostile.Path, hostile.Player, hostile.Rest);
    const auto answer = Json::TryParse(reply.Body);
    const bool isError = answer && answer->IsObject() && !(*answer)["error"].As<std::string>().empty();
    // Some of these calls are turned down with status 200 and an error word in the body, so
    // ExpectRefused, which demands a 4xx status, would be too strict here. An error text must be
    // there in both forms.
    EXPECT_TRUE(isError && (reply.Status == 200 || (reply.Status >= 400 && reply.Status < 500)))
        << hostile.What << ": " << reply.Status << " " << reply.Body;
  }
  // An object where a list belongs, a word for a number, an id of broken text, and no id at all.
  for (const std::string& form : {std::string("id=p&startedNews=%7B%7D"), std::string("id=p&seconds=soon"),
                                  std::string("id=%FF%FE"), std::string("startedNews=%5B%5D")})
    ExpectRefused(Send("/news/feed", form, false), "news " + form);

  EXPECT_EQ(kept(), before) << "a hostile request changed a clan, its chat or another player's farm";
  EXPECT_EQ(ask("/neighborhood/get", "an:ann", clan).Status, 200) << "the server goes on serving";
}

}  // namespace
}  // namespace Tidewell
