#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.h"

namespace Tidewell {

// One player's public data as the read proxy sends it: an object of a reply's array. Dotted keys come back nested
// ("consumables.level" as "consumables": {"level": 12}); keys not read here are ignored, absent ones stay empty.
class DonePlayer {
public:
  // A value of the wrong kind is a FormatError.
  static DonePlayer FromJson(const Json& json);
  // The records of a reply, which must be an array.
  static std::vector<DonePlayer> ListFromJson(const Json& reply);

  const std::string& Id() const { return _id; }
  const std::string& FirstName() const { return _firstName; }
  const std::string& NeighborhoodId() const { return _neighborhoodId; }
  int NeighborHelps() const;
  uint32_t SessionTime() const { return _sessionTime; }
  uint32_t RealSpent() const { return _realSpent; }
  const std::string& RedirectedTo() const { return _redirectedTo; }
  const std::string& RedirectedFrom() const { return _redirectedFrom; }
  const std::string& RedirectingId() const { return _redirectingId; }

  // 0 without a count of that name.
  int GetTownConsumable(const std::string& name) const;
  int Level() const { return GetTownConsumable("level"); }
  int LoadXp() const;
  int LoadCoins() const;
  int LoadDiamonds() const;

  // The record was reached from `redirectId`: it keeps the account it shows as its redirecting id, and takes the old
  // one.
  void SetRedirectId(const std::string& redirectId);

private:
  std::string _id;
  std::string _firstName;
  std::string _neighborhoodId;
  float _neighborHelps = 0;
  std::optional<std::map<std::string, float>> _consumables;
  uint32_t _sessionTime = 0;
  uint32_t _realSpent = 0;
  std::string _redirectedTo;
  std::string _redirectedFrom;
  std::string _redirectingId;
};

// The same data in the layout that keeps each location's consumables apart; it counts those of the town.
class DonePlayerByLocation {
public:
  static DonePlayerByLocation FromJson(const Json& json);

  const std::string& FirstName() const { return _firstName; }
  const std::string& NeighborhoodID() const { return _neighborhoodId; }
  int NeighborHelps() const { return _neighborHelps; }
  uint32_t SessionTime() const { return _sessionTime; }
  uint32_t RealSpent() const { return _realSpent; }

  int GetTownConsumable(const std::string& name) const;
  int Level() const { return GetTownConsumable("level"); }
  int LoadXp() const;
  int LoadCoins() const;
  int LoadDiamonds() const;

private:
  std::string _firstName;
  std::string _neighborhoodId;
  int _neighborHelps = 0;
  std::optional<std::map<std::string, std::map<std::string, int>>> _consumables;
  uint32_t _sessionTime = 0;
  uint32_t _realSpent = 0;
};

}  // namespace Tidewell
