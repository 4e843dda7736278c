/*
 * Replaces sensitive values with *** in text bound for the log, leaving names and the rest
 * readable. Parameters, queries and replies are matched by patterns compiled on first use;
 * analytics values are looked up by key. The functions work on copies, so the caller's data stays
 * as it was.
 */
#include "game/network/transport/log_masking.h"

#include <re2/re2.h>

#include <algorithm>

namespace Tidewell {
namespace {

// Secrets, and the identifiers of players and devices.
const std::string SecretParameterNames =
    "sessionId|s|ss|ios_s|id|stateID|userId|userIdToGetState|deviceId|device_id|kwl_analytics_id|device";

// The keys of analytics events whose values name a player, a device or a purchase.
constexpr std::string_view IdentifierKeys[] = {"userId",           "device_id",    "prev_user_id",    "replacingId",
                                               "appset_id",        "adsID",        "initialDeviceID", "deviceID",
                                               "adjust_id",        "orderID",      "productToken",    "transactionId",
                                               "customer_user_id", "purchaseToken"};

}  // namespace

std::string LogMasking::DescribeParameters(const RequestParameters& parameters) {
  static const RE2 isSecret(SecretParameterNames);
  // A state write's action on a path that names an identifier: "set!kwl_analytics_id!an:5", "set!currentDeviceID!5".
  static const RE2 identifierAction(
      R"re(((?:^|\.|!)(?:[A-Za-z_]*(?:Id|ID|_id|Ids|IDs)[A-Za-z_]*|redirectedTo|redirectedFrom)!)[^)]*)re");
  if (parameters.empty()) return {};
  std::string text = " _parameters:";
  for (const auto& [key, value] : parameters) {
    // The name must match in full: "s" is hidden and "status" is not. In a shown value,
    // "set!profile.userId!5)-(set!coin!7" becomes "set!profile.userId!***)-(set!coin!7", as the
    // masking stops at the separator's bracket.
    std::string shown = RE2::FullMatch(key, isSecret) ? "***" : value.value_or("");
    RE2::GlobalReplace(&shown, identifierAction, "\\1***");
    text += "\n" + key + ": " + shown;
  }
  return text;
}

std::string LogMasking::MaskQuery(std::string text) {
  // The name must follow the start, ? or &, so "grid=5" stays, while "?id=5&level=3" becomes
  // "?id=***&level=3".
  static const RE2 secret("((?:^|[?&])(?:" + SecretParameterNames + ")=)[^&\\s]*");
  RE2::GlobalReplace(&text, secret, "\\1***");
  return text;
}

std::string LogMasking::MaskReply(std::string reply) {
  // Takes quoted and bare values alike and writes a quoted one: {"id":5,"level":3} becomes
  // {"id":"***","level":3}.
  static const RE2 secret(
      R"re(("(?:sessionId|timeS|timeS_[^"]*|_id|id|userId|deviceId|device_id|kwl_analytics_id|redirectedTo|redirectedFrom|adid)"\s*:\s*)(?:"(?:[^"\\]|\\.)*"|[^,}\s]+))re");
  RE2::GlobalReplace(&reply, secret, R"(\1"***")");
  return reply;
}

std::string LogMasking::MaskIdentifier(std::string_view identifier) { return identifier.empty() ? "" : "***"; }

// Keys are compared exactly, case included. An empty value stays empty, so the log still shows
// that there was none.
std::string LogMasking::MaskIdentifier(std::string_view key, std::string value) {
  return std::ranges::find(IdentifierKeys, key) == std::end(IdentifierKeys) ? std::move(value) : MaskIdentifier(value);
}

}  // namespace Tidewell
