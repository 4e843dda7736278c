/*
 * Gives read access to a stored list of keys, and its check names each blank entry by its position
 * in that list.
 */
#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// Lists the keys of assets that must stay local.
class AssetsChangesConfig final : public BaseConfig {
public:
  const std::vector<std::string>& LocalAssets() const { return _localAssets; }

  std::vector<std::string> Validate() const {
    std::vector<std::string> problems;
    // With the keys "a", "" and "b" only _localAssets[1] is reported; an empty list has no
    // problems.
    for (size_t index = 0; index < _localAssets.size(); ++index)
      if (IsBlank(_localAssets.at(index)))
        problems.push_back(Format("_localAssets[{}]: a local asset needs its key", index));
    return problems;
  }

private:
  std::vector<std::string> _localAssets;

  STORED(AssetsChangesConfig, BaseConfig, _localAssets);
};

REGISTER_CHECKED_STORED(AssetsChangesConfig);

}  // namespace Tidewell
