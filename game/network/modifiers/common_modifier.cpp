#include "game/network/modifiers/common_modifier.h"

#include "base/bytes/digest.h"
#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/collections/lists.h"
#include "game/core/time/time_utils.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/requests/request_random.h"

namespace Tidewell {

CommonModifier& CommonModifier::WriteApplicationName(const std::optional<std::string>& name) {
  return Write("game", name ? *name : EnvironmentUtility::ApplicationName());
}

CommonModifier& CommonModifier::WriteEnvironment(const std::optional<std::string>& environment) {
  return Write("env", environment ? *environment : EnvironmentUtility::Environment());
}

CommonModifier& CommonModifier::WriteSocialNetwork(const std::optional<std::string>& socialNetwork) {
  return Write("sn", socialNetwork ? *socialNetwork : EnvironmentUtility::SocialNetwork());
}

CommonModifier& CommonModifier::WriteIsQa(Text userId) {
  const std::string testers = EnvironmentUtility::GetVariable("repus", "");
  return Write("isQa", !testers.empty() && Contains(Split(testers, ","), userId));
}

CommonModifier& CommonModifier::WriteR() { return Write("r", Format("{:.9f}", RequestRandom().NextDouble() * 1e6)); }

CommonModifier& CommonModifier::WriteRandom() {
  return Write("rnd", static_cast<uint32_t>(RequestRandom().NextDouble() * 4'294'967'295.0));
}

CommonModifier& CommonModifier::WriteS(Text sBase) {
  const Deployment& deployment = Deployment::Current();
  const int digit = RequestRandom().Range(0, 10);
  const int64_t window = TimeUtils::NowTotalSeconds() / deployment.SignatureWindowSeconds;
  const std::string digest = Md5Hex(Format("{}{}{}{}", sBase, digit, window, SignedValues()));
  return Write("s", Format("{}{}", digit, digest.substr(deployment.ShortSignatureOffset, 4)));
}

CommonModifier& CommonModifier::WriteSs() {
  const std::string digit = std::to_string(RequestRandom().Range(0, 10));
  Write("ss", digit + Md5Hex(digit + JoinValues({"game", "sn", "id"}) + SignedValues()));
  return Write("message", std::string());
}

CommonModifier& CommonModifier::WriteOstraSignature() {
  const std::string name = "ostraErutangis";
  _parameters.erase(name);
  std::vector<std::string> values;
  for (const auto& [key, value] : _parameters) values.push_back(value.value_or(""));
  Sort(values, &CharacterCount);

  const std::string slice = Md5Hex(Join(values, "")).substr(RequestRandom().Range(0, 29), 3);
  return Write(name, slice + std::to_string(RequestRandom().Range(0, 30'000)));
}

std::string CommonModifier::JoinValues(std::initializer_list<const char*> names) const {
  std::string joined;
  for (const char* name : names)
    if (const auto found = _parameters.find(name); found != _parameters.end()) joined += found->second.value_or("");
  return joined;
}

std::string CommonModifier::SignedValues() const {
  return JoinValues({"reqId", "method", "cmd", "sessionId", "sargs"});
}

}  // namespace Tidewell
