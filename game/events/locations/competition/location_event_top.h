#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/object/object.h"

namespace Tidewell {

// One row of a competition's leaderboard.
class LocationEventTopElement : public virtual Object {
public:
  static constexpr char USER_REGION[] = "country";
  static constexpr char IS_BOT[] = "isBot";
  static constexpr char USER_LEVEL[] = "level";
  static constexpr char USER_NAME[] = "name";
  static constexpr char RETEACH[] = "reteach";
  static constexpr char SCORE[] = "score";
  static constexpr char USER_UID[] = "_id";

  LocationEventTopElement() = default;
  LocationEventTopElement(int score, std::optional<std::string> userUid, bool isBot);
  // A made-up bot for testers when `isDebug` is set; an empty row otherwise.
  explicit LocationEventTopElement(bool isDebug);

  // A member of the wrong kind is a FormatError.
  static Ref<LocationEventTopElement> FromJson(const Json& row);

  const std::optional<std::string>& UserUid() const { return _userUid; }
  const std::optional<std::string>& UserRegion() const { return _userRegion; }
  int Score() const { return _score; }
  const std::optional<std::string>& UserName() const { return _userName; }
  bool IsBot() const { return _isBot; }

  void FixScore(int score) { _score = score; }

private:
  std::optional<std::string> _userRegion;
  bool _isBot = false;
  int _userLevel = 0;
  std::optional<std::string> _userName;
  bool _reteach = false;
  int _score = 0;
  std::optional<std::string> _userUid;
};

using LocationEventTopRows = std::vector<Ref<LocationEventTopElement>>;

// A competition room's leaderboard, with the player's own row.
class ILocationEventTop : public virtual Object {
public:
  virtual LocationEventTopRows WorldTop() const = 0;
  // The rows of the player's own region; all of them while the player has no row.
  virtual LocationEventTopRows CurrentRegionTop() const = 0;
  virtual LocationEventTopRows CompetitionTop() const = 0;
  virtual Ref<LocationEventTopElement> MyRow() const = 0;  // Null when the player is not listed.
  virtual int MyPlace() const = 0;                         // From 1; 0 when not listed.
};

class LocationEventTopManager : public ILocationEventTop {
public:
  LocationEventTopRows WorldTop() const override { return _topElements; }
  LocationEventTopRows CurrentRegionTop() const override;
  LocationEventTopRows CompetitionTop() const override { return _topElements; }
  Ref<LocationEventTopElement> MyRow() const override { return _myPosition; }
  int MyPlace() const override { return _myPlace; }

  // Reads the server's rows, adds the testers' rows when there are any, and finds the player. A reply that cannot be
  // read leaves an empty top and one error line. The score limit is for the tops that drop cheaters' rows.
  virtual void PopulateData(const std::string& reply, std::optional<std::string> myUid,
                            const std::optional<LocationEventTopRows>& cheatRows, int cheaterScoreLimit);

protected:
  void MergeCheatData(const LocationEventTopRows& rows);
  void SortData();
  void Prepare();

  LocationEventTopRows _topElements;
  Ref<LocationEventTopElement> _myPosition;
  int _myPlace = 0;
  std::optional<std::string> _myUid;
};

}  // namespace Tidewell
