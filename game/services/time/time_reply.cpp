/*
 * Accepts a time server's reply only when its second part equals four characters cut from an MD5
 * digest of the deployment's key and the time.
 */
#include "game/services/time/time_reply.h"

#include "base/bytes/digest.h"
#include "base/deployment/deployment.h"
#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/text/strings.h"

namespace Tidewell {

int64_t ReadTimeReply(const std::string& body) {
  const auto parts = SplitCompact(Trim(body), ":");
  if (parts.size() != 2) throw FormatError("The time-server returned an unreadable data format: " + body);
  const auto seconds = ParseInteger(parts[0]);
  if (!seconds)
    throw FormatError("The time-server returned an unreadable data format. Exception The time is no number. Data: " +
                      body);

  const Deployment& deployment = Deployment::Current();
  // The key stands on both sides of the number: with key K and time 1700, the text digested is
  // K1700K.
  const std::string digest = Md5Hex(Format("{0}{1}{0}", deployment.TimeReplyKey, *seconds));
  if (digest.substr(deployment.TimeSignatureOffset, 4) != parts[1]) throw Error("Time signatures do not match");
  return *seconds;
}

}  // namespace Tidewell
