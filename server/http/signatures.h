#pragma once

#include "base/time/date_time.h"
#include "server/http/http_message.h"

// Each check refuses the request with the marker "incorrectSignature".
namespace Tidewell {

// "s" is made from the device's clock, so any window within a week of `now` is accepted.
void CheckShortSignature(const ServerCall& call, DateTime now);

// "s" of a call that signs before it writes the values that the signature covers, so that it covers none.
void CheckShortSignatureBeforeValues(const ServerCall& call, DateTime now);

// "ss"
void CheckFullSignature(const ServerCall& call);

// "ios_s"
void CheckEnvironmentSignature(const ServerCall& call);

}  // namespace Tidewell
