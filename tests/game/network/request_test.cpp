/*
 * Covers requests from their parameters and signatures up to retries, queues, alerts and the end
 * of a session. The fixture's tests run a game against a local server in the same process: faults
 * are queued for a path, requests are sent, time is advanced, and then the server's record, the
 * shown message boxes and the logged errors are compared. Faults are used up by the requests they
 * match, so their counts decide which attempt gets through. The plain tests at the end need no
 * server and check text forms alone.
 */
#include "base/bytes/digest.h"
#include "engine/device/platform.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/network/commands/get_versioning_data_command.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/errors/global_error_handler.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/modifiers/specified_modifier.h"
#include "game/network/network_service.h"
#include "game/network/network_utility.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"
#include "server/local_server.h"
#include "tests/support/network_test.h"

namespace Tidewell {
namespace {

using Fault = ServerFault::Kind;

class RequestTest : public NetworkTest {
protected:
  // Any request will do; the tag tells them apart.
  static Task<std::string> Ask(std::string tag, Channel channel, int attempts = 1) {
    // The tag becomes a query parameter, so a fault or a search for "?first" hits just that
    // request.
    return RequestBuilder::BuildGet(Uri::Create("timeServer"), {{tag, "1"}}, channel, {.RepeatsCount = attempts})
        ->SendRequest();
  }
};

TEST_F(RequestTest, TheRemoteEnvironmentOverridesTheLocalOne) {
  BeginConnection();
  Server().Server().EnvironmentOverrides() = Json::Parse(
      R"({"env": null, "china": true, "chat": "//c", "note": "//n", "page": "http://p", "list": [1], "session_id": "x"})");
  // Six failed answers cost one low alert, and the launch still gets through.
  Server().Fail({.What = Fault::Status500, .Path = "/environment", .Count = 6});
  RunUntilLaunched();
  EXPECT_EQ(TakeErrors("Level Low"), 1);

  // A null leaves the local value in place, a boolean becomes "True" and a list becomes its JSON
  // text. An address without a scheme gets https under "chat" but stays as it is under "note", and
  // http is raised to https. The last name is not overridden at all.
  for (const auto& [name, value] : {std::pair{"env", "dev"},
                                    {"china", "True"},
                                    {"chat", "https://c"},
                                    {"note", "//n"},
                                    {"page", "https://p"},
                                    {"list", "[1]"},
                                    {"defaultSocialNetwork", "an"}})
    EXPECT_EQ(EnvironmentUtility::GetVariable(name), value) << name;
  // The session id is not open to an override from the server.
  EXPECT_NE(EnvironmentUtility::GetVariable("session_id"), "x");
  EXPECT_THROW(EnvironmentUtility::GetVariable("missing"), NotFoundError);
  EXPECT_THROW(EnvironmentUtility::GetBroadcaster(Channel::EnvironmentCritical), NotFoundError);
}

TEST_F(RequestTest, WithNoServerTheStartEndsInAMessageBoxWhoseReloadTriesAgain) {
  BeginConnection();
  Server().Fail({.Path = "/environment", .Count = 15});
  Desktop().Answers = {0};
  // The answer is taken out when a box uses it, so an empty list means that the box was shown and
  // its button pressed.
  RunUntil([&] { return Desktop().Answers.empty(); });
  RunUntilLaunched();
  ASSERT_EQ(Desktop().ShownBoxes.size(), 1u);
  EXPECT_EQ(Desktop().ShownBoxes[0].Buttons, std::vector<std::string>{"Reload"});
  EXPECT_EQ(TakeErrors("Failure send request"), 3);
}

TEST_F(RequestTest, ATesterCanPlayAsSomebodyElseInAnotherEnvironment) {
  // Both preferences are written before connecting, since the identity and the environment are
  // settled during the start.
  Preferences::SetString("debugUserId", "fb:42");
  Preferences::SetInt("debugEnvironment", 1);
  Connect();
  const auto network = Session::Service::Get<INetworkService>();
  EXPECT_EQ(network->GetPlayerIdentifier().Id(), "42");
  // The device keeps its own identity beside the one that is played.
  EXPECT_EQ(network->DevicePlayerIdentifier().SocialNetwork(), "an");
  EXPECT_EQ(EnvironmentUtility::Environment(), "rc");
  // The chosen environment does not change the variable named "env".
  EXPECT_EQ(network->TryGetVariable("env"), "dev");
}

TEST_F(RequestTest, RetryStartsANewSeriesAndKeepsTheQueueWaiting) {
  Connect();
  // Three faults meet series of two attempts. The first series uses up two and ends in the alert;
  // the answer starts a second series, whose first attempt fails and whose next succeeds. That
  // makes the four requests counted below.
  Server().Fail({.Path = "/time?first", .Count = 3});
  Desktop().Answers = {0};
  const auto first = Ask("first", Channel::QueueMarketMedium, 2);
  const auto second = Ask("second", Channel::QueueMarketMedium);
  // Another queue is not held up by the one that is failing.
  Await(Ask("other", Channel::QueueLow));
  RunFor(1500ms);
  // The second request shares the queue with the first, so it is not sent while the first is still
  // unsettled.
  EXPECT_TRUE(RequestsTo("?second").empty());

  Await(second);
  EXPECT_TRUE(first.IsSucceeded());
  EXPECT_EQ(RequestsTo("?first").size(), 4u);
  EXPECT_EQ(TakeErrors("Level Medium"), 1);
}

TEST_F(RequestTest, AQueueWhoseRequestFailsAtOnceStartsAgain) {
  Connect();
  // The address is unknown, so the request fails before anything is sent. The second round would
  // hang or fail otherwise if the first had left the queue blocked.
  for (int count = 0; count < 2; ++count) {
    const auto request =
        RequestBuilder::BuildGet(Uri::Create("nowhere"), {}, Channel::QueueChatDisable, {.RepeatsCount = 1});
    EXPECT_EQ(FailureOf(request->SendRequest()), "Uri key 'nowhere' not found in network environment");
  }
}

TEST_F(RequestTest, EveryRequestSaysItsBodyIsAForm) {
  Connect();
  const RequestOptions once{.RepeatsCount = 1};
  const std::pair<const char*, Ref<IRequestSender>> requests[] = {
      {"get", RequestBuilder::BuildGet(Uri::Create("timeServer"), {{"get", "1"}}, Channel::DirectDisableErrors, once)},
      {"form", RequestBuilder::BuildPost(Uri::Create("timeServer", "form"), RequestParameters(),
                                         Channel::DirectDisableErrors, once)},
      {"gzip", RequestBuilder::BuildPost(Uri::Create("timeServer", "gzip"), {{"a", "1"}}, Channel::DirectDisableErrors,
                                         {.Compression = RequestCompression::Compression::Gzip, .RepeatsCount = 1})},
      {"bytes", RequestBuilder::BuildPost(Uri::Create("timeServer", "bytes"), std::string("x"),
                                          Channel::DirectDisableErrors, once)},
      {"packed", RequestBuilder::BuildCompressedPost(Uri::Create("timeServer", "packed"), "x", "x",
                                                     Channel::DirectDisableErrors, once)},
  };
  // Each request is seen to its end whatever the answer is, since only what was sent matters here.
  for (const auto& [tag, request] : requests) FailureOf(request->SendRequest());
  for (const auto& [tag, request] : requests) {
    const auto sent = RequestsTo(tag);
    ASSERT_EQ(sent.size(), 1u) << tag;
    // The type is the same for a GET, raw bytes and packed bodies; the packing shows in
    // Content-Encoding alone.
    EXPECT_EQ(FindHeader(sent[0].Headers, "Content-type"), "application/x-www-form-urlencoded; charset=utf-8") << tag;
    const bool packed = tag == std::string_view("gzip") || tag == std::string_view("packed");
    EXPECT_EQ(FindHeader(sent[0].Headers, "Content-Encoding"), packed ? "gzip" : "") << tag;
  }
}

TEST_F(RequestTest, RequestsEndWithTheirSession) {
  Connect();
  // This request fails for good and so blocks its queue, the next one waits behind it, and the
  // third is on its way when the session ends, with a reply that would report an outdated session.
  Server().Fail({.Path = "/time?retried", .Count = ServerFault::Always});
  Server().Fail({.What = Fault::Reply, .Path = "/time?late", .Body = "wrongSessionId"});
  const auto retried = Ask("retried", Channel::QueueNeighborhoodCritical, 3);
  const auto queued = Ask("queued", Channel::QueueNeighborhoodCritical);
  Step(3);
  const auto late = Ask("late", Channel::DirectCriticalErrors);
  ReloadGame();
  // Five seconds give any leftover retry or late reply the time to show itself.
  RunFor(5s);

  EXPECT_TRUE(retried.IsCancelled() && queued.IsCancelled() && late.IsCancelled());
  // Three attempts were allowed, but the reload came after the first, and no other followed.
  EXPECT_EQ(RequestsTo("?retried").size(), 1u);
  EXPECT_TRUE(RequestsTo("?queued").empty());
  // The new session is unharmed by what the old one left behind.
  EXPECT_NO_THROW(ReadState());
}

TEST_F(RequestTest, AMoreSevereAlertReplacesTheShownOneAndAnswersIt) {
  Connect();
  const auto warning = GlobalErrorHandler::HandleError("a", "b", ErrorHandlingLevel::Warning);
  // The medium alert takes the place of the warning, whose task is finished at once with Throw.
  const auto medium = GlobalErrorHandler::HandleError("a", "b", ErrorHandlingLevel::Medium);
  EXPECT_EQ(warning.Result(), HandleErrorResult::Throw);
  // An alert of equal severity does not replace the shown one; it is the newcomer that gets Throw.
  EXPECT_EQ(GlobalErrorHandler::HandleError("a", "b", ErrorHandlingLevel::Medium).Result(), HandleErrorResult::Throw);

  Desktop().Answers = {0};
  EXPECT_EQ(Await(medium), HandleErrorResult::Retry);
  EXPECT_EQ(Desktop().ShownBoxes.size(), 1u);
  // Both medium alerts are logged, including the one that was not shown.
  EXPECT_EQ(TakeErrors("Level Medium, Error is '[a] b'"), 2);
}

TEST_F(RequestTest, PlainReadsGiveUpOnAStalledServer) {
  Connect();
  const std::string url = "https://tidewell.local/time?file";
  EXPECT_TRUE(Await(NetworkUtility::ReadTextAsync(url, true)));
  // With true as the second argument a failed read gives nothing; with false, as below, it fails
  // with the address and the reason.
  EXPECT_FALSE(Await(NetworkUtility::ReadTextAsync("https://tidewell.local/static/none", true)));
  Server().Fail({.What = Fault::Delay, .Path = "/time?file", .Duration = 1h});
  // The server would answer after an hour, but the read gives up by itself within the 31 seconds
  // allowed here.
  EXPECT_EQ(FailureOf(NetworkUtility::ReadBytesAsync(url, false), 31s), url + "\nRequest timeout");
}

TEST_F(RequestTest, PlainReadsOfAnEmptyFileGiveNothingAndOfAMissingOneFail) {
  Connect();
  const std::string url = "https://tidewell.local/time?file";
  std::vector<std::string> methods;
  const Subscription recording = Server().OnRequest.Subscribe([&](WebRequest request) {
    // The connected game may send requests of its own, so only those for the two files of this
    // test are recorded.
    if (request.Url.find("file") != std::string::npos || request.Url.find("none") != std::string::npos)
      methods.push_back(request.Method + " " + request.Url);
  });
  // One empty reply is for the HEAD request and one for the GET that follows it.
  Server().Fail({.What = Fault::Reply, .Path = "/time?file", .Count = 2, .Body = ""});
  EXPECT_FALSE(Await(NetworkUtility::ReadBytesAsync(url, true)));
  EXPECT_EQ(methods, (std::vector<std::string>{"HEAD " + url, "GET " + url}));

  methods.clear();
  const std::string missing = "https://tidewell.local/static/none";
  EXPECT_FALSE(Await(NetworkUtility::ReadBytesAsync(missing, true)));
  // A failed HEAD ends the read, so no GET is sent for a missing file.
  EXPECT_EQ(methods, std::vector<std::string>{"HEAD " + missing});
  EXPECT_EQ(FailureOf(NetworkUtility::ReadBytesAsync(missing, false)), missing + "\nHTTP status 404");
  EXPECT_FALSE(Await(NetworkUtility::CheckExists(missing)));
}

TEST_F(RequestTest, OnlyAChosenIdentityCanKeepTheStateFromTheServer) {
  using namespace Global::Commands::Parameters;
  // Of the five cases only a chosen identity together with exactly 1 makes the state immutable; -1
  // does not count as switched on.
  for (const auto& [chosen, immutable, expected] : std::vector<std::tuple<bool, std::optional<int>, bool>>{
           {false, 1, false}, {true, std::nullopt, false}, {true, 0, false}, {true, 1, true}, {true, -1, false}}) {
    Preferences::DeleteAll();
    if (chosen) Preferences::SetString(DEBUG_USER_ID, "io:9");
    // The test is for presence, so a zero is stored too, which differs from having no entry.
    if (immutable) Preferences::SetInt(DEBUG_IMMUTABLE_STATE, *immutable);
    NetworkUtility::ReadDebugSwitches();
    EXPECT_EQ(NetworkUtility::IsStateImmutable(), expected) << chosen << " " << immutable.value_or(99);
    // The switches are kept from the last reading, so removing the preference changes nothing
    // until they are read again.
    Preferences::DeleteKey(DEBUG_USER_ID);
    EXPECT_EQ(NetworkUtility::IsStateImmutable(), expected) << "kept until the next session";
  }
  // Leaves no debug preference behind for whatever runs next.
  Preferences::DeleteAll();
}

TEST_F(RequestTest, VersioningIsTriedTwiceAndNeverFails) {
  Connect();
  Server().Server().SetVersioning(Json::Parse(R"({"catalogs": [{"uid": "main", "version": "7"}]})"));
  // Three bad replies cover both attempts of the first call and the first attempt of the second.
  // The next attempt gets the real data, so four requests are counted.
  Server().Fail({.What = Fault::Reply, .Path = "/versioning", .Count = 3, .Body = "garbage"});
  const GetVersioningDataCommand command("https://tidewell.local/versioning", "prod", "android", {1, 2, 3, 4});
  EXPECT_FALSE(Await(command.Execute()).Data);
  const auto data = Await(command.Execute()).Data;
  TakeErrors("Versioning request parse");

  data->Initialize();
  EXPECT_EQ(data->GetCatalogName("main"), "main_7");
  EXPECT_FALSE(data->TryFindCatalogVersion("other"));
  // The fourth part of the version does not go into the address.
  EXPECT_EQ(RequestsTo("/versioning?version=1.2.3&platform=android&env=prod").size(), 4u);

  // A server that answers with no data at all gives empty data at the first attempt, and no failure.
  Server().Fail({.What = Fault::Reply, .Path = "/versioning", .Body = "null"});
  const auto empty = Await(command.Execute());
  EXPECT_EQ(empty.Text, "null");
  ASSERT_TRUE(empty.Data);
  EXPECT_TRUE(empty.Data->catalogs.empty());
  // One more request and not two: "null" is accepted as an answer and is not tried again.
  EXPECT_EQ(RequestsTo("/versioning?version=1.2.3&platform=android&env=prod").size(), 5u);
}

TEST_F(RequestTest, DefaultsAndTheTestersListAreReadAsTheyStand) {
  BeginGame();
  // The list is handed to the server before the launch, so that the game can read it while
  // starting.
  Server().Server().SetTesters(std::string("a, b ,c"));
  RunUntilLaunched();

  RequestParameters parameters;
  CommonModifier(parameters).WriteApplicationName();
  EXPECT_EQ(parameters["game"], "tidewell");
  // An empty name that is passed explicitly is written as it is and does not fall back to the
  // default.
  CommonModifier(parameters).WriteApplicationName("");
  EXPECT_EQ(parameters["game"], "");

  // The list is split at the commas without trimming, into "a", " b " and "c". So "b" is no tester
  // while " b " is, and an empty id matches nothing.
  for (const auto& [userId, expected] : std::vector<std::pair<std::string, std::string>>{
           {"a", "true"}, {"c", "true"}, {"b", "false"}, {" b ", "true"}, {"", "false"}, {"d", "false"}}) {
    CommonModifier(parameters).WriteIsQa(userId);
    EXPECT_EQ(parameters["isQa"], expected) << userId;
  }
}

TEST_F(RequestTest, SignaturesCoverWhatStandsBeforeThem) {
  StartGame();
  RequestParameters parameters;
  CommonModifier(parameters).WriteS("base").WriteSs();
  EXPECT_EQ(parameters["s"]->size(), 5u);
  EXPECT_EQ(parameters["ss"]->size(), 33u);
  EXPECT_EQ(parameters["message"], "");

  RequestParameters values{{"x", "ccc"}, {"y", "a"}, {"z", "bb"}};
  CommonModifier(values).WriteOstraSignature();
  // The digest is taken over the values in sorted order and without their names: "ccc", "a" and
  // "bb" give "abbccc".
  const std::string first = *values["ostraErutangis"];
  // Signing again replaces the old signature and leaves it out of the digest, and the table
  // written afterwards is not covered either. Both signatures therefore match the same digest.
  CommonModifier(values).WriteOstraSignature().WriteTable("later");
  EXPECT_EQ(values.count("ostraErutangis"), 1u);
  const std::string second = *values["ostraErutangis"];
  const std::string digest = Md5Hex(std::string_view("abbccc"));
  for (const std::string& signature : {first, second}) {
    // The length may vary between 4 and 8, so the signatures are not compared as a whole; their
    // first three characters must be a piece of the digest.
    EXPECT_GE(signature.size(), 4u);
    EXPECT_LE(signature.size(), 8u);
    EXPECT_NE(digest.find(signature.substr(0, 3)), std::string::npos) << signature;
  }
}

TEST(ResponseChecksTest, MarkersCountOnlyWhereTheServerPutsThem) {
  // A marker counts near the top of the reply, as a direct field of the object or as the text of
  // an error element. The same words deeper inside, such as a name in the player's state or a line
  // of chat, must not end the session.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"wrongSessionId", "Session outdated"},
      {R"({"status": "not updated: 3"})", "State update error"},
      {R"({"error": "no", "why": "incorrectSignature"})", "Request signature error"},
      {"<error>wrongSessionId</error>", "Session outdated"},
      {R"({"status": "ok", "state": {"name": "wrongSessionId"}})", std::nullopt},
      {R"([{"text": "not updated:"}])", std::nullopt},
      {"<chat><line>incorrectSignature</line></chat>", std::nullopt},
  };
  for (const auto& [reply, message] : cases) EXPECT_EQ(RequestExtensions::CheckResponseError(reply), message) << reply;
  // A search of the whole reply finds a marker under any name.
  EXPECT_TRUE(RequestExtensions::CheckResponseError(R"({"a": "wrongSessionId"})", MarkerSearch::WholeReply));

  for (const char* failure : {R"({"status": "empty"})", R"({"error": "x"})", "<error/>"})
    EXPECT_TRUE(RequestExtensions::TryGetErrorDetails(failure)) << failure;
  // A blank error text is no error, and a bare number is a valid reply.
  for (const char* success : {R"({"status": "ok"})", R"({"error": "  "})", "41", "<data/>"})
    EXPECT_FALSE(RequestExtensions::TryGetErrorDetails(success)) << success;
  // An error without a known marker, such as "banned", passes through without an exception.
  EXPECT_NO_THROW(RequestExtensions::FlashParseResponseErrors(R"({"error": "banned"})", ""));
}

TEST(RequestTextTest, IdentifiersQueriesAndParametersHaveTheirTextForms) {
  // The "fb" prefix is dropped while "an" is kept, and of three parts the middle one goes:
  // "an:x:7" gives "an:7". An empty prefix leaves the bare number.
  for (const auto& [text, id] : {std::pair{"7", "7"}, {"fb:7", "7"}, {"an:7", "an:7"}, {"an:x:7", "an:7"}, {":7", "7"}})
    EXPECT_EQ(PlayerIdentifier::Parse(text).Id(), id);
  EXPECT_THROW(PlayerIdentifier::Parse(""), Error);

  RequestParameters parameters;
  // A uid given twice is not summed; the later count wins, so "egg" is written as 2.
  const std::vector<std::pair<std::string, uint32_t>> counts{{"egg", 1}, {"egg", 2}};
  SpecifiedModifier(parameters).WriteDebugMode(false).WriteLocale("").WriteConsumables(counts).WriteClosedLocations({});
  // An empty value is written as its bare name without an equals sign, while an empty list is
  // still written as [].
  EXPECT_EQ(UriUtility::BuildRequestUri("B", parameters),
            R"(B?debugMode=false&locale&consumables={"egg":2}&closedLocations=[])");

  const auto split = UriUtility::ConvertToDictionary("text://key?p=1&q").value();
  // The base is "key", "p" is "1" and "q" is present but empty, which joins to "key1".
  EXPECT_EQ(split.Base + split.Parameters.at("p") + split.Parameters.at("q"), "key1");
  EXPECT_FALSE(UriUtility::ConvertToDictionary("key"));
}

}  // namespace
}  // namespace Tidewell
