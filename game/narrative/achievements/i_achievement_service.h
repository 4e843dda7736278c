#pragma once

#include <vector>

#include "game/core/providers/provider_container.h"
#include "game/core/services/i_service.h"

namespace Tidewell {

class IAchievement;
class IAchievementDataProvider;

// The achievements of every running set.
class IAchievementService : public ServiceInterface<IAchievementService>,
                            public IProviderContainer<IAchievementDataProvider> {
public:
  virtual std::vector<Ref<IAchievement>> Achievements() const = 0;
  // Whether a reward waits to be claimed.
  virtual bool HasCompletedAchievement() const = 0;
};

}  // namespace Tidewell
