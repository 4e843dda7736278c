#pragma once

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

class Image;
class TextLabel;

// Fills an image from a percentage, in steps.
class FillProgress final : public Component {
public:
  void UpdateProgress(float percentage) const;

private:
  Ref<Image> _image;
  float _steps = 20;

  STORED(FillProgress, Component, _image, _steps);
};

// A bar whose image grows in width.
class ProgressBarSliced final : public Component {
public:
  // Takes the image's width as that of a full bar.
  void Initialize();
  void SetProgress(float progress) const;  // From 0 to 1.

private:
  Ref<TextLabel> ProgressText;
  Ref<Image> ProgressImage;
  float _defaultSizeX = 0;

  STORED(ProgressBarSliced, Component, ProgressText, ProgressImage);
};

// Turns a wheel clockwise.
class LoadingWheel final : public Component {
  void OnEnable() override;
  void Turn() const;

  Ref<SceneObject> _wheel;

  STORED(LoadingWheel, Component, _wheel);
};

class LoadingWheelController final : public Component {
public:
  void Show() const;
  void Hide() const;

private:
  Ref<SceneObject> _loadingWheel;

  STORED(LoadingWheelController, Component, _loadingWheel);
};

}  // namespace Tidewell
