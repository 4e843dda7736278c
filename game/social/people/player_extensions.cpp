/*
 * Small rules on player records and clan ranks, used to tidy lists and choose text keys.
 */
#include "game/social/people/player_extensions.h"

#include <algorithm>

#include "game/social/people/i_people_service.h"

namespace Tidewell {

bool PlayerExtensions::IsMigrated(const IPlayer& player) { return player.Level() > 0; }

std::vector<Ref<IPlayer>> PlayerExtensions::FilterRedirects(std::vector<Ref<IPlayer>> players) {
  // With records a and b, where a's RedirectingId is "b", this holds "b"; the erase below drops b
  // and leaves a, keeping the order of the rest.
  std::vector<std::string> redirecting;
  for (const auto& player : players)
    if (!player->RedirectingId().empty()) redirecting.push_back(player->RedirectingId());
  if (redirecting.empty()) return players;
  std::erase_if(players, [&](const Ref<IPlayer>& player) {
    return std::ranges::find(redirecting, player->Id()) != redirecting.end();
  });
  return players;
}

std::string ClanRoleExtensions::GetLocalizationKey(ClanRole role) {
  switch (role) {
    case ClanRole::Member:
      return "clans.role.member";
    case ClanRole::Elder:
      return "clans.role.elder";
    // The Admin rank uses the leader text key.
    case ClanRole::Admin:
      return "clans.role.leader";
  }
  return {};
}

}  // namespace Tidewell
