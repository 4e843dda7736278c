#include "game/core/configs/base_config.h"

namespace Tidewell {

// Lists the keys of assets that must stay local.
class AssetsChangesConfig final : public BaseConfig {
public:
  const std::vector<std::string>& LocalAssets() const { return _localAssets; }

private:
  std::vector<std::string> _localAssets;

  STORED(AssetsChangesConfig, BaseConfig, _localAssets);
};

REGISTER_STORED(AssetsChangesConfig);

}  // namespace Tidewell
