/*
 * Writes shared parameters into the caller's map and derives three signatures from what it holds.
 * The short and full ones digest the values of fixed keys in a fixed order, and the third digests
 * every value, sorted by length. All three mix in random numbers, so the same parameters can sign
 * differently each time.
 */
#include "game/network/modifiers/common_modifier.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <string_view>
#include <vector>

#include "base/bytes/digest.h"
#include "base/deployment/deployment.h"
#include "base/text/text.h"
#include "game/core/collections/lists.h"
#include "game/core/time/time_utils.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/requests/request_random.h"

namespace Tidewell {
namespace {

// The parameters whose values the short and full signatures cover, in this order.
const std::array<std::string, 5>& SignedKeys() {
  static const std::array<std::string, 5> keys{"reqId", "method", "cmd", "sessionId", "sargs"};
  return keys;
}

// Who sends a state write, as its full signature covers them.
const std::array<std::string, 3>& SenderKeys() {
  static const std::array<std::string, 3> keys{"game", "sn", "id"};
  return keys;
}

// The texts that a short or full signature digests as one, in their order. A parameter that is absent adds nothing.
class SignedPieces {
public:
  // Keeps a view, not a copy, so the text must outlive the digest; that is why callers hold the
  // digit and the window in named strings.
  SignedPieces& Add(std::string_view piece) {
    _pieces.at(_count++) = piece;
    return *this;
  }

  template <size_t Count>
  SignedPieces& AddValues(const RequestParameters& parameters, const std::array<std::string, Count>& names) {
    // Only values are added, not names, and a key that is present without a value is skipped too.
    for (const std::string& name : names)
      if (const auto found = parameters.find(name); found != parameters.end() && found->second) Add(*found->second);
    return *this;
  }

  std::span<const std::string_view> All() const { return {_pieces.data(), _count}; }

private:
  // The short signature needs at most 3 + 5 = 8 pieces and the full one 1 + 3 + 5 = 9. A twelfth
  // would make at() throw.
  std::array<std::string_view, 11> _pieces;
  size_t _count = 0;
};

}  // namespace

CommonModifier& CommonModifier::WriteApplicationName(const std::optional<std::string>& name) {
  // Only a missing argument falls back to the environment; an empty name is written as it is.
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
  // Without a list nobody is a tester, not even an empty user id.
  return Write("isQa", !testers.empty() && Contains(Split(testers, ","), userId));
}

CommonModifier& CommonModifier::WriteTester() { return Write("tester", EnvironmentUtility::OwnUserId()); }

CommonModifier& CommonModifier::WriteR() {
  // Nine decimals in fixed notation, correctly rounded.
  std::array<char, 32> text;
  const double value = RequestRandom().NextDouble() * 1e6;
  // With NextDouble between 0 and 1, the longest text is 1000000 with a point and nine decimals,
  // 17 characters, so the buffer cannot run out.
  char* const end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 9).ptr;
  return Write("r", std::string(text.data(), end));
}

CommonModifier& CommonModifier::WriteRandom() {
  // The factor is the largest uint32_t, so a fraction up to 1 stays in range for the cast, which
  // drops the remainder: 0.5 gives 2147483647.
  return Write("rnd", static_cast<uint32_t>(RequestRandom().NextDouble() * 4'294'967'295.0));
}

CommonModifier& CommonModifier::WriteS(Text sBase) {
  const Deployment& deployment = Deployment::Current();
  const std::string digit = std::to_string(RequestRandom().Range(0, 10));
  // Whole division gives all seconds of a window the same number. With a window of 100, 1234 and
  // 1299 both give 12, and 1300 gives 13.
  const std::string window = std::to_string(TimeUtils::NowTotalSeconds() / deployment.SignatureWindowSeconds);
  SignedPieces pieces;
  pieces.Add(sBase).Add(digit).Add(window).AddValues(_parameters, SignedKeys());
  const std::string digest = Md5Hex(pieces.All());
  // The digit is sent in front because it is part of the digest. The digest has 32 characters, so
  // an offset above 28 would yield fewer than four.
  return Write("s", digit + digest.substr(deployment.ShortSignatureOffset, 4));
}

CommonModifier& CommonModifier::WriteSs() {
  const std::string digit = std::to_string(RequestRandom().Range(0, 10));
  SignedPieces pieces;
  // The sender comes before the signed keys here, and there is no time window, so this signature
  // does not change with the clock.
  pieces.Add(digit).AddValues(_parameters, SenderKeys()).AddValues(_parameters, SignedKeys());
  Write("ss", digit + Md5Hex(pieces.All()));
  return Write("message", std::string());
}

CommonModifier& CommonModifier::WriteOstraSignature() {
  static const std::string name = "ostraErutangis";
  // Otherwise a second call would digest the earlier signature along with the values.
  _parameters.erase(name);

  // Shortest first, and of equal lengths in the order of writing.
  std::vector<std::string_view> sorted;
  sorted.reserve(_parameters.size());
  // The views point into the map, so it must not change until the digest is taken. A missing value
  // counts as an empty text, which adds nothing.
  for (const auto& [key, value] : _parameters) sorted.push_back(value ? std::string_view(*value) : std::string_view());
  Sort(sorted, &CharacterCount);

  // Starting at 29 at the latest leaves three of the 32 characters.
  const std::string slice = Md5Hex(sorted).substr(RequestRandom().Range(0, 29), 3);
  return Write(name, slice + std::to_string(RequestRandom().Range(0, 30'000)));
}

}  // namespace Tidewell
