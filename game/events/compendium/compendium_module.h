#pragma once

#include <string>

#include "base/events/subscription.h"
#include "game/core/providers/logic_module.h"
#include "game/events/compendium/i_compendium_module.h"

namespace Tidewell {

class IEventLocationConfig;
class IQuestsService;

// Owned by a location's logic while the location is loaded: once the location's quests are built, starts its
// compendium quest when that is still idle, and keeps the running one.
class CompendiumModule final : public BaseLogicModule, public ICompendiumModule {
public:
  CompendiumModule(Ref<IQuestsService> questsService, std::string questUid, Ref<IEventLocationConfig> locationConfig)
      : _questsService(std::move(questsService)),
        _questUid(std::move(questUid)),
        _locationConfig(std::move(locationConfig)) {}

  Ref<ICompendiumQuest> CompendiumQuest() const override { return _compendiumQuest; }

  Task<> CreateQuest();

protected:
  Task<> OnInitialize() override;
  void OnRelease() override;

private:
  void OnMessage();

  Ref<IQuestsService> _questsService;
  std::string _questUid;
  Ref<IEventLocationConfig> _locationConfig;
  Ref<ICompendiumQuest> _compendiumQuest;
  Subscription _disposable;
};

}  // namespace Tidewell
