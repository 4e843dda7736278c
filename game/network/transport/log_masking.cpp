#include "game/network/transport/log_masking.h"

#include <re2/re2.h>

namespace Tidewell {
namespace {

const std::string SecretParameterNames = "sessionId|s|ss|ios_s";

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

}  // namespace Tidewell
