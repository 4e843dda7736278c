#pragma once

#include <map>

#include "engine/scene/component.h"

namespace Tidewell {

class Camera;

// Canvases that stand in a location's own template.
class PopupsContainer final : public Component {
public:
  void Initialize();
  void InitializeCamera(const Ref<Camera>& camera) const;

  std::vector<Ref<SceneObject>> Popups;
  std::map<std::string, Ref<SceneObject>> PopupsMap;

  STORED(PopupsContainer, Component, Popups);
};

}  // namespace Tidewell
