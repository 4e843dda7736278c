#pragma once

#include <string>
#include <string_view>

namespace Tidewell {

// How the servers know a player: a social network's code, and an id within that network.
class PlayerIdentifier {
public:
  static constexpr char SOCIAL_NETWORK_SPLITTER = ':';
  static constexpr std::string_view DEFAULT_SOCIAL_NETWORK = "fb";

  // An empty network is the default one.
  PlayerIdentifier(std::string socialId, std::string socialNetwork);

  static PlayerIdentifier Create(std::string socialId, std::string socialNetwork);

  // From the text form. An empty text is an Error.
  static PlayerIdentifier Parse(std::string_view text);

  const std::string& SocialNetwork() const { return _socialNetwork; }
  const std::string& SocialId() const { return _socialId; }

  // The text form: "an:123", and no prefix for the default network.
  const std::string& Id() const { return _id; }

  bool operator==(const PlayerIdentifier&) const = default;

private:
  std::string _socialNetwork;
  std::string _socialId;
  std::string _id;
};

}  // namespace Tidewell
