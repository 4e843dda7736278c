/*
 * Sends JSON documents through the two post commands, one asynchronous and one blocking, over
 * transports that never touch a network. The canned transport records the request and gives a set
 * reply, so a test can look at both ends of the exchange; the broken one throws. The commands are
 * expected to behave alike and to answer any failure with an empty text and a logged error.
 */
#include "engine/web/web.h"
#include "game/network/commands/post_json_commands.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

// Answers every request with the same reply, and keeps the last request.
struct CannedTransport final : IWebTransport {
  Task<WebResponse> Send(WebRequest request, CancellationToken) override {
    Request = std::move(request);
    // The task is already finished when it is returned, so awaiting it takes no time.
    return Task<WebResponse>::FromResult(Reply);
  }
  WebResponse SendBlocking(const WebRequest& request) override {
    Request = request;
    return Reply;
  }

  WebRequest Request;
  WebResponse Reply = WebResponse::Received(200, R"({"ok":true})");
};

class PostJsonTest : public EngineTest {
protected:
  // The transport member has its initializer below, which runs before this body, so it exists by
  // the time it is installed.
  PostJsonTest() { Web::SetTransport(_transport); }

  template <class Command>
  std::string Post(std::string json, bool logging = true) {
    Command command;
    command.Url = "https://scores.test/post";
    command.Parameters = {{"user", "a b"}};
    command.JsonData = std::move(json);
    command.Logging = logging;
    return Await(command.Execute());
  }

  const Ref<CannedTransport> _transport = New<CannedTransport>();
};

TEST_F(PostJsonTest, BothKindsPostTheDocumentAndAnswerWithTheReply) {
  for (const bool blocking : {false, true}) {
    const std::string reply = blocking ? Post<PostJsonRequestByBlockingClientCommand>(R"({"score":3})")
                                       : Post<PostJsonRequestCommand>(R"({"score":3})");
    EXPECT_EQ(reply, R"({"ok":true})");
    const WebRequest& sent = _transport->Request;
    EXPECT_EQ(sent.Method, "POST");
    // The comparison stops before the space in "a b", so it does not depend on how the space is
    // escaped.
    EXPECT_TRUE(sent.Url.starts_with("https://scores.test/post?user=a")) << sent.Url;
    EXPECT_EQ(sent.Body, R"({"score":3})");
    EXPECT_EQ(FindHeader(sent.Headers, "Content-Type"), "application/json");
    EXPECT_TRUE(WasLogged(R"(Request with url = 'https://scores.test/post?user=a)"));
  }

  // A document of nothing but white space is sent as an empty body.
  Post<PostJsonRequestCommand>(" \n ");
  EXPECT_EQ(_transport->Request.Body, "");
}

TEST_F(PostJsonTest, AFailureIsLoggedEvenWithoutLoggingAndGivesTheEmptyText) {
  _transport->Reply = WebResponse::Received(500, "broken");
  EXPECT_EQ(Post<PostJsonRequestCommand>("{}", false), "");
  EXPECT_EQ(Post<PostJsonRequestByBlockingClientCommand>("{}", false), "");
  // Each command logs its failure once, even with logging off; the line about the request itself
  // stays out.
  EXPECT_EQ(TakeErrors("Request: https://scores.test/post?user="), 2);
  EXPECT_FALSE(WasLogged("Request with url"));
}

// A transport that breaks down mid-exchange, as a lost socket does.
struct BrokenTransport final : IWebTransport {
  // This is no coroutine, so the error leaves the call itself and does not wait inside a task. The
  // command has to catch it there as well.
  Task<WebResponse> Send(WebRequest, CancellationToken) override { throw Error("socket closed"); }
  WebResponse SendBlocking(const WebRequest&) override { throw Error("socket closed"); }
};

TEST_F(PostJsonTest, ATransportThatBreaksDownGivesTheEmptyTextAndNoFailure) {
  Web::SetTransport(New<BrokenTransport>());
  EXPECT_EQ(Post<PostJsonRequestCommand>("{}", false), "");
  EXPECT_EQ(Post<PostJsonRequestByBlockingClientCommand>("{}", false), "");
  EXPECT_EQ(TakeErrors(". Exception: socket closed"), 2);
}

}  // namespace
}  // namespace Tidewell
