/*
 * Saves three player records straight into the state store, then reads them back through signed
 * POST requests to the single and the batch adapter path. The server and the signing helper share
 * one fixed clock, so the signatures match whenever the tests run. Answer builds on Ask and is for
 * requests that should succeed; refusals are checked on the raw reply.
 */
#include <gtest/gtest.h>

#include "base/bytes/digest.h"
#include "base/bytes/files.h"
#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "server/local_server.h"
#include "server/state/state_store.h"

namespace Tidewell {
namespace {

class ReadProxyTest : public testing::Test {
protected:
  static DateTime Now() { return DateTime::FromUnixSeconds(1'800'000'000); }

  // "an:ann" carries fields no test asks for, so the exact comparisons below fail if one slips
  // into an answer. "an:zed" is deliberately never stored.
  void SetUp() override {
    Store("an:ann", R"({"firstName": "Ann", "consumables": {"level": 7, "coin": 300}, "secret": "x"})");
    Store("an:bea", R"({"firstName": "Bea", "consumables": {"level": 3}})");
    Store("an:old", R"({"firstName": "Old", "redirectedTo": "an:ann"})");
  }

  void Store(const std::string& id, const std::string& document) {
    Json parsed = Json::Parse(document);
    parsed.Set("_id", id);
    Server.States().Save("state", id, {.Document = std::move(parsed)});
  }

  // Signs the request as the server expects: the digest covers four characters of the configured
  // source, the "3" that also opens the "s" field, the number of the current time window and the
  // request id. Only four characters of the digest are sent, so "s" is five long. Changing "reqId"
  // in the body means changing it in the digest too.
  ServerReply Ask(const std::string& path, const std::string& fields) {
    const Deployment& settings = Deployment::Current();
    const std::string digest =
        Md5Hex(Format("{}3{}ignore", settings.SignatureSource.substr(settings.SignatureBaseOffset, 4),
                      Now().UnixSeconds() / settings.SignatureWindowSeconds));
    return Server.Handle(
        {"POST", path,
         "table=state&reqId=ignore&id=me&sn=fb&s=3" + digest.substr(settings.ShortSignatureOffset, 4) + "&" + fields});
  }

  Json Answer(const std::string& path, const std::string& fields) {
    const ServerReply reply = Ask(path, fields);
    EXPECT_EQ(reply.Status, 200) << reply.Body;
    return Json::Parse(reply.Body);
  }

  TemporaryFolder Folder;
  LocalServer Server{{.DataFolder = Folder.Path(), .StaticFolder = Folder.Path() + "/pack", .Clock = &Now}};
};

// The unknown "an:zed" is left out with no placeholder, and so is "neighborhoodID", which neither
// record has. "consumables.level" brings back the nested level alone, without Ann's coins.
TEST_F(ReadProxyTest, SendsOnlyTheAskedKeysNestedAsTheirPathsInTheAskedOrder) {
  EXPECT_EQ(
      Answer("/adapters/get-vars-multi", "keys=consumables.level,firstName,neighborhoodID&users=an:bea,an:zed,an:ann"),
      Json::Parse(R"([{"_id": "an:bea", "consumables": {"level": 3}, "firstName": "Bea"},
                            {"_id": "an:ann", "consumables": {"level": 7}, "firstName": "Ann"}])"));
  EXPECT_EQ(Answer("/adapters/get-vars", "keys=firstName&users=an:ann"),
            Json::Parse(R"([{"_id": "an:ann", "firstName": "Ann"}])"));
  // An unknown player asked for alone gives an empty array, not an error.
  EXPECT_EQ(Answer("/adapters/get-vars", "keys=firstName&users=an:zed"), Json::Array());
}

// The single path replaces the asked fields with the redirect, even though "redirectedTo" wasn't
// requested. The batch path treats the record like any other, and neither one follows it to Ann's
// data.
TEST_F(ReadProxyTest, AMovedPlayerIsARedirectEntryAloneAndARecordInABatch) {
  EXPECT_EQ(Answer("/adapters/get-vars", "keys=firstName&users=an:old"),
            Json::Parse(R"([{"_id": "an:old", "redirectedTo": "an:ann"}])"));
  EXPECT_EQ(Answer("/adapters/get-vars-multi", "keys=firstName,redirectedTo&users=an:old"),
            Json::Parse(R"([{"_id": "an:old", "firstName": "Old", "redirectedTo": "an:ann"}])"));
}

TEST_F(ReadProxyTest, RefusesHostileRequestsAndGoesOn) {
  // Builds 501 user ids, and below 17 keys, each well formed, so that their number is what gets
  // refused.
  std::string many = "an:0";
  for (int index = 1; index <= 500; ++index) many += ",an:" + std::to_string(index);
  std::string keys = "a";
  for (int index = 1; index <= 16; ++index) keys += ",k" + std::to_string(index);
  // The rest lack a list, have a hyphen or an empty part in a key, an id of 204 characters, a byte
  // that isn't valid UTF-8, or a body of over 70,000 bytes.
  for (const std::string& fields : std::vector<std::string>{
           "keys=firstName", "users=an:ann", "keys=first-name&users=an:ann", "keys=a..b&users=an:ann",
           "keys=firstName&users=" + many, "keys=" + keys + "&users=an:ann",
           "keys=firstName&users=an:" + std::string(201, 'x'), "keys=firstName&users=an:%FF",
           "keys=firstName&users=an:ann,an:bea&x=" + std::string(70'000, 'y')})
    EXPECT_EQ(Ask("/adapters/get-vars-multi", fields).Status, 400) << fields.substr(0, 60);
  // Two users are fine for the batch path but not for this one.
  EXPECT_EQ(Ask("/adapters/get-vars", "keys=firstName&users=an:ann,an:bea").Status, 400);
  // Bypasses Ask to send the request without a signature.
  EXPECT_EQ(
      Server.Handle({"POST", "/adapters/get-vars", "keys=firstName&users=an:ann"}).Body.contains("incorrectSignature"),
      true);
  // The same server still answers a proper request after all the refusals.
  EXPECT_EQ(Answer("/adapters/get-vars", "keys=firstName&users=an:bea").Size(), 1u);
}

}  // namespace
}  // namespace Tidewell
