#include "base/async/task.h"
#include "engine/scene/component.h"
#include "game/profile/migration/migration_module.h"
#include "game/profile/migration/structure/migration_structure_config.h"

namespace Tidewell {

// A sample of starting the migration module from a scene object, as a tool or a test scene might; nothing of the game
// places it. Without a module it does nothing.
class Example final : public Component {
  void OnStart() override {
    if (_migrationModule) _migrationModule->Initialize().Forget();
  }

  Ref<MigrationStructureConfig> _migrationStructureConfig;  // Kept beside the module; the module names its own.
  Ref<IMigrationModule> _migrationModule;

  STORED(Example, Component, _migrationStructureConfig, _migrationModule);
};

REGISTER_STORED(Example);

}  // namespace Tidewell
