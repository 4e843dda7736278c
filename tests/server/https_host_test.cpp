#include "server/http/https_host.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "server/http/http_message.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

// Over the socket, a body that cannot be read whole is refused in the same form as every other refusal, and the host
// goes on serving.
TEST(HttpsHostTest, ABodyTooLargeOrBrokenInTransitIsRefusedClearlyAndTheHostServesOn) {
  const TemporaryFolder folder;
  HttpsHost host(folder.Path(), 0);
  LocalServer server({.DataFolder = folder.Path(), .StaticFolder = folder.Path(), .PublicUrl = host.Url()});
  host.Serve(server);
  httplib::Client client(host.Url());
  client.enable_server_certificate_verification(false);

  const struct {
    std::string What;
    std::string Body;
    httplib::Headers Headers;
    int Status;
  } cases[] = {
      {"too large", std::string(ServerCall::MaxBodySize + 1, 'x'), {}, 413},
      {"gzip that is none", "garbage", {{"Content-Encoding", "gzip"}}, 400},
  };
  for (const auto& test : cases) {
    const auto reply = client.Post("/analytics/add-events", test.Headers, test.Body, "application/octet-stream");
    ASSERT_TRUE(reply) << test.What;
    EXPECT_EQ(reply->status, test.Status) << test.What;
    const auto error = Json::TryParse(reply->body);
    ASSERT_TRUE(error) << test.What << ": " << reply->body;
    EXPECT_EQ((*error)["status"], Json("error")) << test.What;
  }
  const auto offers = client.Post("/offers", "id=p", "application/x-www-form-urlencoded");
  ASSERT_TRUE(offers);
  EXPECT_EQ(offers->status, 200);
}

}  // namespace
}  // namespace Tidewell
