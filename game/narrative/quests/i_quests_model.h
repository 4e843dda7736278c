#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/profile/models/base_model.h"

namespace Tidewell {

class IQuest;

// The stored quests of one location: quest uid to the quest's stored object, in the table's order.
class IQuestsModel : public virtual IModel {
public:
  virtual std::vector<std::pair<std::string, Json>> Entries() const = 0;
  virtual void RemoveQuest(const std::string& questUid) = 0;
  virtual void RemoveQuest(const IQuest& quest) = 0;
  // The quest's stored form replaces its entry.
  virtual void UpdateQuest(const IQuest& quest) = 0;
  // Only a table in the older layout knows it; empty otherwise.
  virtual std::string GetLastClosedQuestUid() const = 0;
};

// Reads a table of the early layout, {"closed": [...], "skiped": [...], "started": {uid: form}}, into the current one.
struct QuestsModelV0ToV1 {
  // Nothing for an empty table.
  static std::optional<Json> Migrate(const Json& rawQuestsV0);
};

}  // namespace Tidewell
