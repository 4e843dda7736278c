#pragma once

#include "game/core/configs/asset_uid.h"
#include "game/core/providers/base_provider.h"
#include "game/location/input/interaction/i_interaction_provider.h"

namespace Tidewell {

class ClickSystem;
class IDragSystem;
class IGrabSystem;
class IInteractionController;

// Makes a location's click, drag and grab systems from their templates, and the controller that fits it. A system whose
// reference is empty is left out.
class InteractionProvider final : public BaseProvider, public IInteractionProvider, public IAssetsHolder {
public:
  Ref<ISelectedView> SelectedView() const override;
  void Deselect(uint32_t itemId) override;
  void PlayBlinkAnimation(const Ref<SceneObject>& target) override;
  void StopBlinkAnimation(const Ref<SceneObject>& target) override;
  const AssetReference& ItemClickPlaceReference() const override { return _itemClickPlaceReference; }
  bool IsDragNow() const override { return _isDragNow; }
  void SetIsDragNow(bool isDragNow) override;

  std::vector<AssetUid> GetAssets() const override;

  // What a tap on an item means here: the town's rules, or an expedition map's.
  const Ref<IInteractionController>& InteractionController() const { return _interactionController; }

private:
  Task<> OnRun() override;
  void OnRelease() override;
  Task<Ref<SceneObject>> InstantiateSystem(AssetReference reference);

  AssetReference _clickSystemReference;
  AssetReference _dragSystemReference;
  AssetReference _grabSystemReference;
  AssetReference _itemClickPlaceReference;

  Ref<ClickSystem> _clickSystem;
  Ref<IDragSystem> _dragSystem;
  Ref<IDragSystem> _dragFriendlySystem;
  Ref<IGrabSystem> _grabSystem;
  Ref<IInteractionController> _interactionController;
  bool _isDragNow = false;

  STORED(InteractionProvider, BaseProvider, _clickSystemReference, _dragSystemReference, _grabSystemReference,
         _itemClickPlaceReference);
};

}  // namespace Tidewell
