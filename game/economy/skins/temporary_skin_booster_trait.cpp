#include "base/text/text.h"
#include "game/economy/boosters/booster_configs.h"

namespace Tidewell {

// Names two skins of an item's skeletons: one for while a booster of that kind runs, and one for the rest of the time.
class TemporarySkinBoosterTrait final : public ITemporarySkinBoosterTrait {
public:
  const std::string& Kind() const override { return _kind; }
  const std::string& BoostedSkinName() const override { return _boostedSkinName; }
  const std::string& DefaultSkinName() const override { return _defaultSkinName; }

  std::vector<std::string> Validate() const {
    if (IsBlank(_kind)) return {"_kind: the trait needs the kind of its booster"};
    return {};
  }

private:
  std::string _kind;
  std::string _boostedSkinName;
  std::string _defaultSkinName;

  STORED(TemporarySkinBoosterTrait, Object, _kind, _boostedSkinName, _defaultSkinName);
};

REGISTER_CHECKED_STORED(TemporarySkinBoosterTrait);

}  // namespace Tidewell
