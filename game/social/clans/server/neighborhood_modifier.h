/*
 * Gives each request parameter of the clan servers one typed writer, so that key spelling and
 * value format are kept in one place. Numbers pass through Number and id lists through Joined, and
 * both end in the base's Write as text. The writers return the modifier itself, which lets a
 * command chain them. The header also declares the exception for a clan member who is gone.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/diagnostics/errors.h"
#include "game/network/modifiers/parameter_writer.h"
#include "game/social/clans/clan_role.h"

namespace Tidewell {

// Writes the parameters of the clan, chat and regatta servers' requests.
class NeighborhoodModifier : public ParameterWriter<NeighborhoodModifier> {
public:
  using ParameterWriter::ParameterWriter;

  NeighborhoodModifier& WriteLimit(uint32_t limit) { return Number("limit", limit); }
  NeighborhoodModifier& WriteUseSmartSearch(bool use) { return Write("useSmartSearch", use ? "true" : "false"); }
  NeighborhoodModifier& WriteMaxLevel(uint32_t level) { return Number("maxLevel", level); }
  // 1 asks for clans that have raced in no league yet.
  NeighborhoodModifier& WriteMaxRegattaLeague(uint32_t league) { return Number("maxRegattaLeague", league == 0); }
  NeighborhoodModifier& WriteLanguage(Text language) { return Write("language", language); }
  NeighborhoodModifier& WriteName(Text name) { return Write("name", name); }
  NeighborhoodModifier& WriteLastRegattaTime(uint32_t time) { return Number("lastRegattaTime", time); }
  NeighborhoodModifier& WriteRealSpent(uint32_t spent) { return Number("realSpent", spent); }
  NeighborhoodModifier& WriteRealSpentSum(int64_t sum) { return Number("realSpentSum", sum); }
  NeighborhoodModifier& WriteNeighborhoodId(int64_t id) { return Number("neighborhoodID", id); }
  // An empty id writes no parameter at all, so a player without a redirect sends no such key. The
  // chain goes on in either case.
  NeighborhoodModifier& WriteRedirectedTo(Text id) { return id.empty() ? *this : Write("redirectedTo", id); }
  NeighborhoodModifier& WriteRedirectedFrom(Text id) { return id.empty() ? *this : Write("redirectedFrom", id); }
  NeighborhoodModifier& WriteNeighborhoodIds(const std::vector<std::string>& ids) {
    return Write("neighborhoodIDs", Joined(ids));
  }
  NeighborhoodModifier& WriteExcludes(const std::vector<std::string>& ids) { return Write("excludes", Joined(ids)); }
  // This key and "playerId" below are separate parameters: a kick sends this one, an accepted join
  // the other.
  NeighborhoodModifier& WritePlayer(Text id) { return Write("player", id); }
  NeighborhoodModifier& WritePlayerId(Text id) { return Write("playerId", id); }
  NeighborhoodModifier& WriteLevel(uint32_t level) { return Number("level", level); }
  NeighborhoodModifier& WriteMaster(Text id) { return Write("master", id); }
  NeighborhoodModifier& WriteData(Text data) { return Write("data", data); }
  NeighborhoodModifier& WritePs(uint32_t ps) { return Number("ps", ps); }
  NeighborhoodModifier& WriteRole(ClanRole role);
  NeighborhoodModifier& WriteUser(Text id) { return Write("user", id); }

private:
  // Takes any type that std::to_string accepts. A bool becomes "1" or "0", which
  // WriteMaxRegattaLeague relies on: league 0 gives true and is sent as "1", league 3 is sent as
  // "0".
  template <class T>
  NeighborhoodModifier& Number(Text name, T value) {
    return Write(name, std::to_string(value));
  }
  // Puts the ids into one comma-separated value: "12" and "15" become "12,15".
  static std::string Joined(const std::vector<std::string>& ids);
};

// The member whom a kick or a role change names has left the clan.
class NoNeighborhoodPlayerException : public Error {
public:
  // The message is empty, so callers must tell this case by its type, and catch it before any
  // handler for Error.
  NoNeighborhoodPlayerException() : Error("") {}
};

}  // namespace Tidewell
