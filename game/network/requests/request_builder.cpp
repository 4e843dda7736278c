/*
 * Turns an address and its data into a sender whose SendRequest hands the builder itself to the
 * channel's broadcaster. GetRequest then makes a fresh request at each call: the subclass fills in
 * address and body, and the base adds what all kinds share. The four subclasses differ in how the
 * data goes out: in the address, as an encoded form, as given text, or as a body gzipped
 * beforehand. Making a request leaves the stored data intact, so a repeat can send the same
 * content.
 */
#include "game/network/requests/request_builder.h"

#include "base/bytes/gzip.h"
#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/requests/uri.h"
#include "game/network/transport/engine_web_request.h"
#include "game/network/transport/log_masking.h"

namespace Tidewell {
namespace {

// The limit of one attempt, not of the whole call: two attempts that both time out take sixty
// seconds, besides any wait between them.
constexpr Seconds AttemptTimeout{30};

// What all kinds of request share: the channel, the attempts and the headers.
class BaseRequestBuilder : public IRequestSender, public IRequestBuilder {
public:
  BaseRequestBuilder(Ref<IUriDescriptor> uri, Channel channel, RequestOptions options)
      : _uri(std::move(uri)), _channel(channel), _options(std::move(options)) {}

  Ref<IUriDescriptor> GetUriDescriptor() const override { return _uri; }
  Channel GetChannel() const override { return _channel; }
  int RepeatsCount() const override { return _options.RepeatsCount; }
  Milliseconds RepeatTimeout() const override { return _options.RepeatTimeout; }

  Task<std::string> SendRequest() override {
    return EnvironmentUtility::GetBroadcaster(_channel)->AddBuilder(this)->Result();
  }

  Ref<IRequest> GetRequest() const override {
    WebRequest request = TagBuild(GetRequestObject());
    request.Timeout = AttemptTimeout;
    // A content type that is already there is kept. The subclasses here set none themselves, so
    // without one from elsewhere the form type is added, even for a body given as text.
    if (FindHeader(request.Headers, "Content-type").empty())
      request.Headers.emplace_back("Content-type", "application/x-www-form-urlencoded; charset=utf-8");
    // The options are copied, not moved, because the next attempt needs them again.
    return New<EngineWebRequest>(std::move(request), _options.Handler, _options.Markers, _options.AnsweredRefusals);
  }

protected:
  virtual WebRequest GetRequestObject() const = 0;

  WebRequest Post(std::string body) const {
    WebRequest request{.Method = "POST", .Url = _uri->GetUri(), .Body = std::move(body)};
    request.Headers.reserve(4);  // The encoding, the build's two and the content type.
    // Body and header change together, since the header is what tells the server to unpack. Any
    // other compression value sends the body as it is.
    if (_options.Compression == RequestCompression::Compression::Gzip) {
      request.Body = Gzip(request.Body);
      request.Headers.emplace_back("Content-Encoding", "gzip");
    }
    return request;
  }

  // Masking the parameters is dear: the line is built only when the log settings let it through.
  static bool IsLogged() { return Log::IsEnabled(LogType::Info, LogTag::Network); }

  // Only the address is masked here; `data` is written as it comes, so the callers prepare it
  // first.
  void LogRequest(std::string_view label, const std::string& data) const {
    Log::Info(Format("({}) {}: {}{}", TypeName(), label, LogMasking::MaskQuery(_uri->GetUri()), data), LogTag::Network);
  }

private:
  Ref<IUriDescriptor> _uri;
  Channel _channel;
  RequestOptions _options;
};

class GetBuilderByUri final : public BaseRequestBuilder {
public:
  GetBuilderByUri(Ref<IUriDescriptor> uri, RequestParameters parameters, Channel channel, RequestOptions options)
      : BaseRequestBuilder(std::move(uri), channel, std::move(options)), _parameters(std::move(parameters)) {}

  void LogRequestData() const override {
    if (IsLogged()) LogRequest("Uri", LogMasking::DescribeParameters(_parameters));
  }

private:
  WebRequest GetRequestObject() const override {
    // The parameters become part of the address, so there is no body and the Gzip option has no
    // effect. No method is named, so WebRequest's default stands.
    return {.Url = UriUtility::BuildRequestUri(GetUriDescriptor()->GetUri(), _parameters)};
  }

  RequestParameters _parameters;
};

class PostBuilderByParameters final : public BaseRequestBuilder {
public:
  PostBuilderByParameters(Ref<IUriDescriptor> uri, RequestParameters parameters, Channel channel,
                          RequestOptions options)
      : BaseRequestBuilder(std::move(uri), channel, std::move(options)), _parameters(std::move(parameters)) {}

  void LogRequestData() const override {
    if (IsLogged()) LogRequest("request Uri", LogMasking::DescribeParameters(_parameters));
  }

private:
  WebRequest GetRequestObject() const override { return Post(RequestCompression::DictionaryToByteArray(_parameters)); }

  RequestParameters _parameters;
};

class PostBuilderByBinaryData final : public BaseRequestBuilder {
public:
  PostBuilderByBinaryData(Ref<IUriDescriptor> uri, std::string data, Channel channel, RequestOptions options)
      : BaseRequestBuilder(std::move(uri), channel, std::move(options)), _data(std::move(data)) {}

  void LogRequestData() const override {
    if (IsLogged()) LogRequest("request Uri", "\n" + LogMasking::MaskReply(LogMasking::MaskQuery(_data)) + "\n");
  }

private:
  // Passes a copy, so `_data` still holds the plain text for the next attempt and for the log when
  // Post gzips.
  WebRequest GetRequestObject() const override { return Post(_data); }

  std::string _data;
};

class PostBuilderByCompressedData final : public BaseRequestBuilder {
public:
  PostBuilderByCompressedData(Ref<IUriDescriptor> uri, std::string body, std::string loggedData, Channel channel,
                              RequestOptions options)
      : BaseRequestBuilder(std::move(uri), channel, std::move(options)),
        _body(std::move(body)),
        _loggedData(std::move(loggedData)) {}

  void LogRequestData() const override {
    // The body is already gzipped and unreadable, so the caller supplies the text for the log,
    // which is written as given.
    if (IsLogged()) LogRequest("request Uri", _loggedData);
  }

private:
  WebRequest GetRequestObject() const override {
    // Its content type is a form's, as that of any other compressed form.
    WebRequest request{.Method = "POST", .Url = GetUriDescriptor()->GetUri(), .Body = _body};
    // Post is bypassed, as under the Gzip option it would pack the packed body a second time; so
    // the header is set here, whatever the option says.
    request.Headers.emplace_back("Content-Encoding", "gzip");
    return request;
  }

  std::string _body;
  std::string _loggedData;
};

}  // namespace

Ref<IRequestSender> RequestBuilder::BuildCompressedPost(Ref<IUriDescriptor> uri, std::string gzippedBody,
                                                        std::string loggedData, Channel channel,
                                                        RequestOptions options) {
  return New<PostBuilderByCompressedData>(std::move(uri), std::move(gzippedBody), std::move(loggedData), channel,
                                          std::move(options));
}

Ref<IRequestSender> RequestBuilder::BuildPost(Ref<IUriDescriptor> uri, RequestParameters parameters, Channel channel,
                                              RequestOptions options) {
  return New<PostBuilderByParameters>(std::move(uri), std::move(parameters), channel, std::move(options));
}

// Chosen over the form above by the type of the second argument: a string goes out as it stands,
// without form encoding, and gzipped only if the options ask for it.
Ref<IRequestSender> RequestBuilder::BuildPost(Ref<IUriDescriptor> uri, std::string data, Channel channel,
                                              RequestOptions options) {
  return New<PostBuilderByBinaryData>(std::move(uri), std::move(data), channel, std::move(options));
}

Ref<IRequestSender> RequestBuilder::BuildGet(Ref<IUriDescriptor> uri, RequestParameters parameters, Channel channel,
                                             RequestOptions options) {
  return New<GetBuilderByUri>(std::move(uri), std::move(parameters), channel, std::move(options));
}

}  // namespace Tidewell
