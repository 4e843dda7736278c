#pragma once

#include "base/async/task.h"
#include "base/math/vector.h"
#include "base/stored/asset_reference.h"

namespace Tidewell {

class ILocationItemConfig;
class SceneObject;
class ShopConfirmPlacePopupModel;

struct FriendlyPlaceCommandModel {
  AssetReference MoverReference;
  Ref<ILocationItemConfig> LocationItemConfig;
  Ref<SceneObject> TargetObject;  // Null for a new item.
  Vector2Int StartPoint;
  bool DragContinue = false;
  bool AutoCameraFocus = false;
  Ref<ShopConfirmPlacePopupModel> PopupConfirmModel;  // The caller shows it first, and hides it afterwards.
};

// Runs the mover until the player answers the confirm popup. It places nothing.
class ShopFriendlyPlaceCommand {
public:
  struct Result {
    bool IsPlaced = false;
    Vector2Int Cell;  // The last one that the mover stood on.
  };

  explicit ShopFriendlyPlaceCommand(FriendlyPlaceCommandModel model) : _model(std::move(model)) {}

  Task<Result> Execute(this ShopFriendlyPlaceCommand self);

private:
  Task<Result> Processing(this ShopFriendlyPlaceCommand self, Ref<SceneObject> moverTemplate);

  FriendlyPlaceCommandModel _model;
};

}  // namespace Tidewell
