#pragma once

#include "base/object/object.h"

namespace Tidewell {

class ICompendiumQuest;

// Keeps the compendium quest of the event location that is loaded.
class ICompendiumModule : public virtual Object {
public:
  // Null until the location's quests have been built, and when the location has none.
  virtual Ref<ICompendiumQuest> CompendiumQuest() const = 0;
};

}  // namespace Tidewell
