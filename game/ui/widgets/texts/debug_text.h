#pragma once

#include "engine/scene/component.h"

namespace Tidewell {

class WorldText;

// A developer's note over an object of the world.
class DebugText final : public Component {
public:
  const std::string& Text();
  void SetText(std::string text);

private:
  void OnAwake() override { Content(); }
  void OnDestroy() override;
  const Ref<WorldText>& Content();

  Ref<WorldText> _text;

  STORED(DebugText, Component, _text);
};

// Shows a text over the object; a blank one takes it away.
void SetDebugText(const Ref<SceneObject>& object, const std::string& text);

}  // namespace Tidewell
