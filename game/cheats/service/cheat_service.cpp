#include <map>

#include "game/cheats/service/i_cheat_service.h"
#include "game/core/collections/data_container.h"
#include "game/core/collections/maps.h"
#include "game/core/services/base_service.h"

namespace Tidewell {

class CheatService final : public BaseService, public ICheatService {
  Task<> OnRun() override {
    _abstractContainer = New<DataContainer>();
    return {};
  }

  void OnRelease() override { _cheatParameters.clear(); }

  bool IsCheatEnabled() const override { return _isCheatEnabled; }
  CheatValue GetCheat(CheatParameters parameter) const override {
    return GetValueOrDefault(_cheatParameters, parameter);
  }
  Ref<IDataContainer> AbstractContainer() const override { return _abstractContainer; }

  void SetCheat(CheatParameters parameter, CheatValue value) override {
    if (_isCheatEnabled) _cheatParameters[parameter] = std::move(value);
  }

  bool _isCheatEnabled = false;
  std::map<CheatParameters, CheatValue> _cheatParameters;
  Ref<IDataContainer> _abstractContainer;

  STORED(CheatService, BaseService);
};

REGISTER_STORED(CheatService);

}  // namespace Tidewell
