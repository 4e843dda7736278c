#pragma once

#include "game/network/requests/request_compression.h"
#include "game/network/requests/request_interfaces.h"
#include "game/network/transport/response_checks.h"

namespace Tidewell {

// How a request is sent, and its reply judged.
struct RequestOptions {
  RequestCompression::Compression Compression = RequestCompression::Compression::None;  // Of a POST's body.
  int RepeatsCount = 5;                                                                 // Attempts in all.
  Milliseconds RepeatTimeout{1000};                                                     // The pause between them.
  ResponseErrorsHandlerSignature Handler = &RequestExtensions::DefaultParseResponseErrors;
  MarkerSearch Markers = MarkerSearch::SkipContent;
  // The beginnings of the refusals' reasons that the caller answers itself: such a refusal ends the request at once
  // with an `AnsweredRefusal`.
  std::vector<std::string> AnsweredRefusals;
};

// Where every call to a server starts:
// `co_await RequestBuilder::BuildPost(Uri::Create("chat", "add"), parameters, Channel::QueueChatLow)->SendRequest();`
namespace RequestBuilder {

Ref<IRequestSender> BuildPost(Ref<IUriDescriptor> uri, RequestParameters parameters, Channel channel,
                              RequestOptions options = {});
Ref<IRequestSender> BuildPost(Ref<IUriDescriptor> uri, std::string data, Channel channel, RequestOptions options = {});
// A body that the caller has form-encoded and compressed already, off the main thread; `loggedData` stands for it in
// the log.
Ref<IRequestSender> BuildCompressedPost(Ref<IUriDescriptor> uri, std::string gzippedBody, std::string loggedData,
                                        Channel channel, RequestOptions options = {});
Ref<IRequestSender> BuildGet(Ref<IUriDescriptor> uri, RequestParameters parameters, Channel channel,
                             RequestOptions options = {});

}  // namespace RequestBuilder
}  // namespace Tidewell
