#pragma once

#include <string>

#include "base/object/object.h"
#include "game/network/requests/request_parameters.h"

namespace Tidewell {

class ILocationConfig;
class ILocationModel;

// Writes the parameters of a competition call into the caller's map; every writer answers the same modifier.
class LocationEventModifier {
public:
  explicit LocationEventModifier(RequestParameters& parameters) : _parameters(parameters) {}

  // A 0 never replaces a time lapse that is there already.
  LocationEventModifier& TimeLapse(int seconds);
  LocationEventModifier& Room(int64_t roomUid);
  LocationEventModifier& LocationUid(const std::optional<std::string>& uid);
  LocationEventModifier& ChangeCounter(int change);
  LocationEventModifier& CompetitionUserUid(const std::optional<std::string>& uid);
  LocationEventModifier& Reteach(bool reteach);
  LocationEventModifier& CreateCompetitionDeadline(int64_t serverSeconds);
  LocationEventModifier& LocationEndTime(int64_t serverSeconds);
  LocationEventModifier& Score(int score);
  LocationEventModifier& PlayerLimit(int limit);
  LocationEventModifier& ForceAddBot(bool force);

private:
  template <class T>
  LocationEventModifier& Write(const std::string& key, const T& value) {
    WriteRequestParameter(_parameters, key, value);
    return *this;
  }

  RequestParameters& _parameters;
};

// What one call about the player's room carries.
class LocationEventRequest : public virtual Object {
public:
  LocationEventRequest(Ref<ILocationModel> model, Ref<ILocationConfig> config)
      : LocationModel(std::move(model)), LocationConfig(std::move(config)) {}

  // After the command's common parameters. A date that is no server time throws, and nothing is sent.
  virtual void WriteEventParameters(RequestParameters& parameters) const;

  Ref<ILocationModel> LocationModel;
  Ref<ILocationConfig> LocationConfig;
  int ChangeCounter = 0;
  int Score = 0;
  int PlayerLimit = -1;  // Asks for no size.
};

// Takes a player out of the room.
class RemovePlayerRequest : public virtual Object {
public:
  explicit RemovePlayerRequest(Ref<ILocationModel> model, std::optional<std::string> competitionUserUid = {})
      : LocationModel(std::move(model)), CompetitionUserUid(std::move(competitionUserUid)) {}

  void WriteEventParameters(RequestParameters& parameters) const;

  Ref<ILocationModel> LocationModel;
  std::optional<std::string> CompetitionUserUid;  // The model's when there is none.
  // The tester's own id, written last, when a tester takes someone else's member out; none for the player's own.
  std::optional<std::string> Tester;
};

}  // namespace Tidewell
