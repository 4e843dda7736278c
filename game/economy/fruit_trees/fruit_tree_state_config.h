/*
 * Holds the content settings of a fruit-bearing tree and creates the state that reads them. The
 * contract config sets the growing time and the reward, the stage count sets how many harvests
 * there are, and the rest dresses the collect bubble and the sounds.
 */
#pragma once

#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

class Sprite;

// Raised by FruitTreeState when the last harvest has been released.
enum class FruitTreeExitPoints { GrowOld };

// A tree that bears fruit by itself, for a number of harvests.
class FruitTreeStateConfig final : public BaseStateConfig {
public:
  // Returns one message per problem, and an empty list when the config is valid.
  std::vector<std::string> Validate() const;
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const AssetReference& ContractConfigReference() const { return _contractConfigReference; }
  int Stages() const { return _stages; }
  const AssetReference& CollectBubbleViewReference() const { return _collectBubbleViewReference; }
  const Ref<Sprite>& CollectSprite() const { return _collectSprite; }
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& CompleteClip() const { return _completeClip; }

private:
  std::vector<AssetUid> GetConfigAssets() const override {
    // Lists the fields held as asset references. The sprite is a direct Ref and is not among them,
    // so a new AssetReference field belongs both here and in STORED.
    return SetAssets({_contractConfigReference, _collectBubbleViewReference, _clickClip, _completeClip});
  }

  AssetReference _contractConfigReference;
  int _stages = 1;  // Nine at most: the stored record has one digit for it.
  AssetReference _collectBubbleViewReference;
  Ref<Sprite> _collectSprite;
  AssetReference _clickClip;
  AssetReference _completeClip;

  STORED(FruitTreeStateConfig, BaseStateConfig, _contractConfigReference, _stages, _collectBubbleViewReference,
         _collectSprite, _clickClip, _completeClip);
};

}  // namespace Tidewell
