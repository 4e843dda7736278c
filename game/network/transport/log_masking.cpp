#include "game/network/transport/log_masking.h"

#include <re2/re2.h>

#include <algorithm>

namespace Tidewell {
namespace {

const std::string SecretParameterNames = "sessionId|s|ss|ios_s";

// The keys of analytics events whose values name a player, a device or a purchase.
constexpr std::string_view IdentifierKeys[] = {"userId",           "device_id",    "prev_user_id",    "replacingId",
                                               "appset_id",        "adsID",        "initialDeviceID", "deviceID",
                                               "adjust_id",        "orderID",      "productToken",    "transactionId",
                                               "customer_user_id", "purchaseToken"};

}  // namespace

std::string LogMasking::DescribeParameters(const RequestParameters& parameters) {
  static const RE2 isSecret(SecretParameterNames);
  if (parameters.empty()) return {};
  std::string text = " _parameters:";
  for (const auto& [key, value] : parameters)
    text += "\n" + key + ": " + (RE2::FullMatch(key, isSecret) ? "***" : value.value_or(""));
  return text;
}

std::string LogMasking::MaskQuery(std::string text) {
  static const RE2 secret("((?:^|[?&])(?:" + SecretParameterNames + ")=)[^&\\s]*");
  RE2::GlobalReplace(&text, secret, "\\1***");
  return text;
}

std::string LogMasking::MaskReply(std::string reply) {
  static const RE2 secret(R"re(("(?:sessionId|timeS|timeS_[^"]*)"\s*:\s*)(?:"(?:[^"\\]|\\.)*"|[^,}\s]+))re");
  RE2::GlobalReplace(&reply, secret, R"(\1"***")");
  return reply;
}

std::string LogMasking::MaskIdentifier(std::string_view identifier) { return identifier.empty() ? "" : "***"; }

std::string LogMasking::MaskIdentifier(std::string_view key, std::string value) {
  return std::ranges::find(IdentifierKeys, key) == std::end(IdentifierKeys) ? std::move(value) : MaskIdentifier(value);
}

}  // namespace Tidewell
