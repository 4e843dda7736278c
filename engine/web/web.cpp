/*
 * Sends requests through one replaceable transport and sets time limits around it. Web::Send races
 * the transfer against a Deadline, which the progress reports of that transfer put off; the first
 * to end decides the result, and leaving the function cancels what still runs. SendBlocking passes
 * the request straight on, so there the transport itself has to keep the time.
 */
#include "engine/web/web.h"

#include <utility>

#include "base/async/scope_guard.h"
#include "base/async/task_source.h"
#include "base/async/when.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"

namespace Tidewell {
namespace {

struct WebState final : EngineModule {
  void Stop() override { Transport = nullptr; }

  Ref<IWebTransport> Transport;
};

Ref<IWebTransport> CurrentTransport() {
  // A reference, so that a transport made here stays in the module for later calls.
  Ref<IWebTransport>& transport = Engine::Module<WebState>().Transport;
  if (!transport) transport = NewCurlTransport();
  return transport;
}

// When a request's patience ends; it is put off whenever data arrives.
class Deadline final : public virtual Object {
public:
  explicit Deadline(const WebRequest& request) : _total(request.Timeout), _idle(request.IdleTimeout) {}

  void NoteProgress(int64_t received) {
    // Only a changed count is a sign of data; a transport may report the same number in every
    // frame.
    if (std::exchange(_received, received) != received) _lastData = Time::RealTime();
  }

  // Ends once the patience is spent, or as the token cancels it. The end of every exchange that is answered cancels
  // it, so it follows its delays by callbacks: a coroutine would unwind by throwing each time.
  Task<> Wait(CancellationToken token) {
    const TaskSource<> spent;
    Rearm(spent, std::move(token));
    return spent.GetTask();
  }

private:
  void Rearm(TaskSource<> spent, CancellationToken token) {
    if (TimeLeft() <= TimeSpan::zero()) return void(spent.Complete());
    // Progress does not touch a running delay; the time left is worked out again when it ends.
    // With an idle limit of 10 seconds and data at second 6, the first delay ends at 10 and a
    // second one of 6 follows.
    const Task<> delay = DelayRealTime(TimeLeft(), token);
    delay.WhenDone([self = Ref<Deadline>(this), spent, token, delay] {
      if (const auto failure = delay.Failure()) return void(spent.Fail(failure));
      self->Rearm(spent, token);
    });
  }

  TimeSpan TimeLeft() const {
    const auto left = [](TimeSpan limit, TimeSpan since) {
      // A limit of zero is none and drops out of the minimum. With limits of 30 in total and 10
      // idle, and data at 25, second 28 leaves 2 and 7, so 2 counts.
      return limit == TimeSpan::zero() ? TimeSpan::max() : since + limit - Time::RealTime();
    };
    return std::min(left(_total, _start), left(_idle, _lastData));
  }

  TimeSpan _total;
  TimeSpan _idle;
  TimeSpan _start = Time::RealTime();
  // Must be declared after the start, which it copies: until data arrives, the idle limit counts
  // from there.
  TimeSpan _lastData = _start;
  int64_t _received = 0;
};

}  // namespace

std::string FindHeader(const WebHeaders& headers, std::string_view name) {
  // The first match wins; a missing header gives the same empty text as one without a value.
  for (const auto& [key, value] : headers)
    if (EqualsIgnoreCase(key, name)) return value;
  return {};
}

WebResponse WebResponse::Received(int status, std::string body, WebHeaders headers) {
  const bool isError = status >= 400;
  return {isError ? WebResult::ProtocolError : WebResult::Success, status, std::move(headers), std::move(body),
          isError ? Format("HTTP status {}", status) : ""};
}

Task<WebResponse> Web::Send(WebRequest request, CancellationToken token) {
  token.ThrowIfCancelled();
  const auto exchange = CancellationSource::Linked(token);
  // Runs on every way out, by return or by exception, so neither the transfer nor the delay goes
  // on afterwards.
  const ScopeGuard stop([&] { exchange.Cancel(); });
  const auto deadline = New<Deadline>(request);
  request.OnProgress = [deadline, report = std::move(request.OnProgress)](int64_t received, int64_t total) {
    deadline->NoteProgress(received);
    if (report) report(received, total);
  };

  // Requested before the transfer begins and awaited after it, so a transport that answers at once
  // still cannot end the call within the same frame.
  const Task<> laterFrame = NextFrame(exchange.Token());
  const Task<WebResponse> transfer = CurrentTransport()->Send(std::move(request), exchange.Token());
  co_await laterFrame;
  // The index follows the order of the list, so 1 is the deadline.
  if (co_await WhenAny({transfer, deadline->Wait(exchange.Token())}) == 1)
    co_return WebResponse::Failed("Request timeout");
  co_return transfer.Result();
}

WebResponse Web::SendBlocking(const WebRequest& request) { return CurrentTransport()->SendBlocking(request); }

void Web::SetTransport(Ref<IWebTransport> transport) { Engine::Module<WebState>().Transport = std::move(transport); }

bool Web::IsOnThisDevice() { return CurrentTransport()->IsOnThisDevice(); }

}  // namespace Tidewell
