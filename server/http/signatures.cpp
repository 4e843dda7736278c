/*
 * Recomputes the signature that a call carries and refuses the call when the two differ. The first
 * character of a signature goes into the hashed text and also stands before the digest, so each
 * check takes it from the call before it hashes. A match returns silently, and a mismatch throws
 * through one shared refusal.
 */
#include "server/http/signatures.h"

#include "base/bytes/digest.h"
#include "base/deployment/deployment.h"
#include "base/text/format.h"

namespace Tidewell {
namespace {

// Markers travel in a reply that succeeds; the client does not look into a failed one.
[[noreturn]] void RefuseSignature() { throw RequestRefused(200, "incorrectSignature"); }

// The order of the fields is part of the signature. Nothing separates the values, and a missing
// field adds nothing.
std::string SignedValues(const ServerCall& call) {
  std::string values;
  for (const char* field : {"reqId", "method", "cmd", "sessionId", "sargs"}) values += call.Optional(field);
  return values;
}

void CheckShortSignatureOver(const ServerCall& call, DateTime now, const std::string& values) {
  const Deployment& deployment = Deployment::Current();
  const std::string& source = deployment.SignatureSource;
  const std::string base = source.size() > 4 ? source.substr(deployment.SignatureBaseOffset, 4) : "";
  const std::string& signature = call.Optional("s");
  const std::string digit = signature.substr(0, 1);

  const auto windowAt = [&](DateTime moment) { return moment.UnixSeconds() / deployment.SignatureWindowSeconds; };
  // Both end windows are tried: with windows of an hour, the 14 days make 336 steps and so 337
  // digests before a refusal.
  for (int64_t window = windowAt(now - Days(7)); window <= windowAt(now + Days(7)); ++window) {
    const std::string digest = Md5Hex(Format("{}{}{}{}", base, digit, window, values));
    if (signature == digit + digest.substr(deployment.ShortSignatureOffset, 4)) return;
  }
  RefuseSignature();
}

}  // namespace

void CheckShortSignature(const ServerCall& call, DateTime now) {
  CheckShortSignatureOver(call, now, SignedValues(call));
}

void CheckShortSignatureBeforeValues(const ServerCall& call, DateTime now) { CheckShortSignatureOver(call, now, ""); }

// The whole digest counts here: one leading character and 32 hexadecimal digits make 33, so an
// empty "ss" is refused.
void CheckFullSignature(const ServerCall& call) {
  const std::string& signature = call.Optional("ss");
  const std::string digit = signature.substr(0, 1);
  const std::string sender = call.Optional("game") + call.Optional("sn") + call.Optional("id");
  if (signature != digit + Md5Hex(digit + sender + SignedValues(call))) RefuseSignature();
}

void CheckEnvironmentSignature(const ServerCall& call) {
  const Deployment& deployment = Deployment::Current();
  const std::string& signature = call.Optional("ios_s");
  const std::string digit = signature.substr(0, 1);
  const std::string digest = Md5Hex(call.Optional("id") + deployment.EnvironmentSecret + digit);
  if (signature != digit + digest.substr(deployment.EnvironmentSignatureOffset, 5)) RefuseSignature();
}

}  // namespace Tidewell
