#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/json/json.h"
#include "base/time/date_time.h"
#include "game/network/channels/channel.h"
#include "game/social/clans/clan_codes.h"

namespace Tidewell {

class IPlayer;
class PlayerId;

// A regatta table of a clan: values keyed by a regatta's start in server seconds times 1000, in the order kept.
using RegattaTable = std::vector<std::pair<uint64_t, int32_t>>;

// What the game sends when it founds or edits a clan; its keys are the record's.
struct ClanCreationData {
  std::string Name;
  std::string Description;
  uint32_t Logo = 0;
  std::string Language;
  std::string AccessType;
  uint32_t MinLevel = 0;
  uint32_t AvgLevel = 0;
  uint32_t LevelMedian = 0;
  uint32_t ShowStat = 0;
  uint32_t RealSpentSum = 0;
  uint32_t PlayersRatingSum = 0;

  Json ToJson() const;
  static ClanCreationData FromJson(const Json& json);
};

// A clan as the clan server tells it.
class NeighborhoodModel : public virtual Object {
public:
  static constexpr int64_t TAG_START_NUMBER = 1'496'264'400'000;

  // A record with its member list, and the member records that it was resolved to.
  struct Created {
    Ref<NeighborhoodModel> Model;
    Ref<std::vector<std::string>> Players;
    std::vector<Ref<IPlayer>> Members;
  };

  static Ref<NeighborhoodModel> FromJson(const Json& json);
  Json ToJson() const;

  // Reads the server's record and resolves its members through the people service, whose ids then make its list.
  // The members' records are read on that channel: by default as the clan's own record is, a failure told with an OK.
  static Task<Created> Create(std::string recordText, Channel members = Channel::DirectWarningErrors);
  // The record of a clan just founded: the data that was sent, with the player as leader and only member.
  static Created Create(const std::string& sentData, int64_t id, const std::string& playerId);
  // A copy of the current record with what an edit changes.
  static Created Create(Ref<NeighborhoodModel> current, const ClanCreationData& data);

  int64_t Id() const { return _id; }
  const std::optional<std::string>& Name() const { return _name; }
  const std::optional<std::string>& Description() const { return _description; }
  int32_t MinLevel() const { return static_cast<int32_t>(_minLevel); }
  uint32_t RegattaStatistics() const { return _regattaStatistics; }
  uint32_t AverageLevel() const { return _averageLevel; }
  uint32_t LevelMedian() const { return _levelMedian; }
  const std::string& AdminId() const { return _adminId; }
  uint32_t RealSpentSum() const { return _realSpentSum; }
  uint32_t PlayersRatingSum() const { return _playersRatingSum; }
  const std::string& LanguageCode() const { return _language; }
  uint32_t LogoCode() const { return _logo; }
  const std::string& AccessCode() const { return _access; }
  bool IsValid() const { return _id != 0 && _name && !_name->empty(); }
  // The members as the record lists them now.
  const std::vector<std::string>& Players() const;
  Ref<std::vector<std::string>> PlayersList() const { return _players; }
  const std::vector<std::string>& Elders() const;
  const RegattaTable& RegattaPlaces() const { return _regattaPlaces; }
  const RegattaTable& RegattaNextLeague() const { return _regattaNextLeague; }
  const RegattaTable& BuoysReached() const { return _buoysReached; }

  std::string GetTag() const;
  static int64_t GetIdByTag(std::string_view tag);

  void SetMemberRole(const std::string& memberId, ClanRole role);
  ClanRole GetMemberRole(const std::string& memberId) const;
  ClanRole GetMemberRole(const Ref<IPlayer>& player) const;
  // Through the people service, so that a redirected account counts under both of its ids.
  Task<ClanRole> GetMemberRole(PlayerId player) const;
  bool CanJoinFree() const { return ClanAccess::Decode(_access) == ClanAccess::Open; }

  void AddNextRegattaLeague(DateTime startTime, int32_t league);
  DateTime GetLastRegattaTime() const;
  int32_t GetLastRegattaSavedLeague() const;
  int32_t LastBouysReached() const;

private:
  int64_t _id = 0;
  std::optional<std::string> _name;
  std::optional<std::string> _description;
  uint32_t _logo = 0;
  uint32_t _minLevel = 0;
  std::string _access;
  std::string _language;
  uint32_t _regattaStatistics = 0;
  uint32_t _averageLevel = 0;
  uint32_t _levelMedian = 0;
  std::string _adminId;
  uint32_t _realSpentSum = 0;
  uint32_t _playersRatingSum = 0;
  Ref<std::vector<std::string>> _players;
  std::optional<std::vector<std::string>> _elders;
  RegattaTable _regattaNextLeague;
  RegattaTable _buoysReached;
  RegattaTable _regattaPlaces;
};

}  // namespace Tidewell
