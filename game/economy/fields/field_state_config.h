/*
 * Holds the settings of a crop field: the contracts it offers, its life time, its sounds and the
 * ids of its flash states. FieldState reads them through the getters and does not change them.
 */
#pragma once

#include "base/time/time_span.h"
#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

// FieldState leaves through this exit once the field's life is over and its contract is empty.
enum class FieldStateConfigExitPoints { LifeTimeEnd = 1 };

// A crop field: empty, growing or ripe.
class FieldStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  // The states under which the field is stored.
  const std::string& FlashIdleStateId() const { return _flashIdleStateId; }
  const std::string& FlashWorkingStateId() const { return _flashWorkingStateId; }
  const std::string& FlashCompletedStateId() const { return _flashCompletedStateId; }

  // Loaded by FieldState in OnPrepare; each contract's uid must equal its crop's uid, for the
  // price is looked up by it.
  const std::vector<AssetReference>& ContractConfigReferences() const { return _contractConfigReferences; }
  const AssetReference& CollectBubbleViewReference() const { return _collectBubbleViewReference; }
  // Counted from the first entry and stored then as an end time, so a new value here does not move
  // the end of a field that already has one.
  Seconds LifeTime() const { return _lifeTime; }

  const AssetReference& ClickSound() const { return _clickSound; }
  const AssetReference& CollectSound() const { return _collectSound; }
  const AssetReference& ContractStartSound() const { return _contractStartSound; }

private:
  std::vector<AssetUid> GetConfigAssets() const override;

  std::string _flashIdleStateId = "idle";
  std::string _flashWorkingStateId = "producing1";
  std::string _flashCompletedStateId = "complete";
  std::vector<AssetReference> _contractConfigReferences;  // In the order of the crops bubble.
  AssetReference _collectBubbleViewReference;
  Seconds _lifeTime{};  // 0: the field never wears out.
  AssetReference _clickSound;
  AssetReference _collectSound;
  AssetReference _contractStartSound;

  STORED(FieldStateConfig, BaseStateConfig, _flashIdleStateId, _flashWorkingStateId, _flashCompletedStateId,
         _contractConfigReferences, _collectBubbleViewReference, _lifeTime, _clickSound, _collectSound,
         _contractStartSound);
};

}  // namespace Tidewell
