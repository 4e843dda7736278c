/*
 * Carries out web requests with libcurl, without starting a thread. A CurlTransfer owns the
 * handles, headers and body of one exchange, and each Poll moves it on until a response comes out.
 * Send polls once in every Input stage, while SendBlocking polls in a loop until its deadline.
 * Leaving either one destroys the transfer, which also breaks off an unfinished exchange.
 */
#include <curl/curl.h>

#include <optional>

#include "engine/loop/engine.h"
#include "engine/loop/waits.h"
#include "engine/web/web.h"

namespace Tidewell {
namespace {

// One exchange, which libcurl moves on a little whenever it is polled.
class CurlTransfer {
public:
  CurlTransfer(const WebRequest& request, const std::string& caFile) {
    Set(CURLOPT_URL, request.Url.c_str());
    Set(CURLOPT_PROTOCOLS_STR, "https,http");
    // A plain http address may be requested directly, but redirects are followed only to https.
    Set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    Set(CURLOPT_MAXREDIRS, static_cast<long>(request.MaxRedirects));
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_NOPROXY, "localhost,127.0.0.1");
    Set(CURLOPT_NOBODY, request.Method == "HEAD" ? 1L : 0L);
    Set(CURLOPT_WRITEFUNCTION, &Append);
    Set(CURLOPT_WRITEDATA, &_body);
    if (!caFile.empty()) Set(CURLOPT_CAINFO, caFile.c_str());
    if (request.Method == "POST") {
      // The size has to come first: the next option copies the body at once, and without a size it
      // would stop at the first zero byte.
      Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
      Set(CURLOPT_COPYPOSTFIELDS, request.Body.data());
    }
    // A name without a value removes the header, which libcurl may otherwise add to larger posts
    // and then wait for the server's go-ahead.
    _headers = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : request.Headers)
      _headers = curl_slist_append(_headers, (name + ": " + value).c_str());
    // libcurl keeps the pointer and does not copy the list, so the list must outlive the transfer.
    Set(CURLOPT_HTTPHEADER, _headers);
    curl_multi_add_handle(_multi, _easy);
  }

  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  ~CurlTransfer() {
    // The easy handle must leave the multi handle before it is cleaned up, and the header list
    // goes after the handle that uses it.
    curl_multi_remove_handle(_multi, _easy);
    curl_easy_cleanup(_easy);
    curl_multi_cleanup(_multi);
    curl_slist_free_all(_headers);
  }

  // Waits for the socket no longer than `patience`.
  std::optional<WebResponse> Poll(Milliseconds patience) {
    int count = 0;
    if (patience > 0ms) curl_multi_poll(_multi, nullptr, 0, static_cast<int>(patience.count()), nullptr);
    curl_multi_perform(_multi, &count);
    // The end of a transfer is announced once, so a caller must not poll again after it has got a
    // response.
    const CURLMsg* const done = curl_multi_info_read(_multi, &count);
    return done ? std::optional(ResponseFor(done->data.result)) : std::nullopt;
  }

  int64_t Received() const { return static_cast<int64_t>(_body.size()); }

  int64_t Total() const {
    curl_off_t total = 0;
    curl_easy_getinfo(_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    // The length is -1 while it is unknown; the total is then what has arrived, so progress never
    // exceeds it.
    return std::max<int64_t>(total, Received());
  }

private:
  // Returning anything but the full length would make libcurl abort the transfer.
  static size_t Append(const char* bytes, size_t, size_t length, std::string* body) {
    body->append(bytes, length);
    return length;
  }

  template <class Value>
  void Set(CURLoption option, Value value) {
    curl_easy_setopt(_easy, option, value);
  }

  WebResponse ResponseFor(CURLcode code) const {
    if (code == CURLE_BAD_CONTENT_ENCODING)
      return {.Result = WebResult::DataProcessingError, .Error = curl_easy_strerror(code)};
    // An HTTP error such as 404 is not a failure here; it arrives as CURLE_OK and is judged by its
    // status.
    if (code != CURLE_OK) return WebResponse::Failed(curl_easy_strerror(code));

    long status = 0;
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
    WebHeaders headers;
    // The -1 selects the last request of a redirect chain. Repeated headers stay separate entries.
    for (curl_header* header = nullptr; (header = curl_easy_nextheader(_easy, CURLH_HEADER, -1, header));)
      headers.emplace_back(header->name, header->value);
    return WebResponse::Received(static_cast<int>(status), _body, std::move(headers));
  }

  CURL* _easy = curl_easy_init();
  CURLM* _multi = curl_multi_init();
  curl_slist* _headers = nullptr;
  std::string _body;
};

class CurlTransport final : public IWebTransport {
public:
  explicit CurlTransport(std::string caFile) : _caFile(std::move(caFile)) {}

  Task<WebResponse> Send(WebRequest request, CancellationToken token) override {
    // Virtual frames take no time, so without a pause a real server could never beat a time-out.
    const Milliseconds patience = Engine::Current().HasVirtualClock() ? 16ms : 0ms;
    CurlTransfer transfer(request, _caFile);
    while (true) {
      const auto response = transfer.Poll(patience);
      // Reported before the response is returned, so the last bytes are counted too.
      if (request.OnProgress) request.OnProgress(transfer.Received(), transfer.Total());
      if (response) co_return *response;
      co_await WaitForStage(Stage::Input, token);
    }
  }

  WebResponse SendBlocking(const WebRequest& request) override {
    const auto deadline = std::chrono::steady_clock::now() + request.Timeout;
    CurlTransfer transfer(request, _caFile);
    // Zero means no limit. The clock is checked between polls, so a time-out may be noticed about
    // 100 ms late.
    while (request.Timeout == TimeSpan::zero() || std::chrono::steady_clock::now() < deadline)
      if (const auto response = transfer.Poll(100ms)) return *response;
    return WebResponse::Failed("Request timeout");
  }

private:
  std::string _caFile;
};

}  // namespace

Ref<IWebTransport> NewCurlTransport(std::string caFile) { return New<CurlTransport>(std::move(caFile)); }

}  // namespace Tidewell
