#pragma once

#include "game/economy/fields/field_view.h"

namespace Tidewell {

// Draws the stages of a FieldAutoFactoryView; there are as many as it has colliders.
class AutoFactoryBaseRenderer : public Component {
public:
  int StagesCount() const { return static_cast<int>(_cropColliders.size()); }

  virtual void SetupSkin(int stageIndex) = 0;
  virtual void OnClick() {}
  virtual void OnCollect(Action onComplete) = 0;

protected:
  void EnableOnly(const CropCollider& wanted) const;
  // A stage for each collider, and a look of the renderer's own for each stage: `looks` of them, called `lookName`.
  void CheckStages(size_t looks, const char* lookName) const;

  std::vector<CropSkin> _skinNames;
  std::vector<CropCollider> _cropColliders;

  STORED(AutoFactoryBaseRenderer, Component, _skinNames, _cropColliders);
};

}  // namespace Tidewell
