#pragma once

#include "base/math/vector.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ContractConfig;
class SharedData;

// Gives the arrow of an alias its turn among the others: with the priority of the lesson whose node shows it, found in
// the node's shared data, or as an answer to the player where no lesson is behind it.
void ClaimPointerTurn(const Ref<SharedData>& nodeData, const std::string& alias);

// Points at an item, at an item from the shared data, or at a marked part of the interface, until its lifetime ends,
// one of its hide triggers raises, or a hide by its alias comes.
class ShowPointerAction final : public BaseAction, public virtual IReflexHolder {
public:
  const std::string& ElementAlias() const { return _elementAlias; }
  // The cell that it points at, where it names one; -1 for any.
  Vector2Int AxialPosition() const { return {_columnIndex, _rowIndex}; }

  void ForceStop() override;
  std::vector<AssetUid> GetAssets() const override;

private:
  bool CanBeInterrupted() const override { return !_dontInterrupt; }
  void OnRun(const Ref<SharedData>& sharedData) override;
  bool TargetIsUiElement() const;
  void PointAtConfigItem() const;

  std::string _elementAlias = "Pointer";
  int _columnIndex = -1;
  int _rowIndex = -1;
  Ref<BaseLocationItemConfig> _locationItemConfig;
  Ref<ContractConfig> _contractConfig;
  std::string _elementMark;
  std::string _pivotId;
  std::string _sharedDataKey;
  float _pointerLifetime = 0;  // In seconds; 0 or less: until hidden.
  bool _dontInterrupt = false;
  Triggers _hideTriggers;
  Actions _hideActions;  // Only a pointer at the interface runs them.

  STORED(ShowPointerAction, BaseAction, _elementAlias, _columnIndex, _rowIndex, _locationItemConfig, _contractConfig,
         _elementMark, _pivotId, _sharedDataKey, _pointerLifetime, _dontInterrupt, _hideTriggers, _hideActions);
};

}  // namespace Tidewell
