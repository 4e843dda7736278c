/*
 * Applies clips to scene objects while keeping the rest of each value it drives. Show first merges
 * all channels of a part into one pose, then visits the puppets of earlier clips too, whose empty
 * poses send them back to rest. Move, Recolor and Swap read the object's present value, pass it
 * through Drive with the pose and the rest, and write the result back.
 */
#include "engine/animation/clips/scene_poser.h"

#include <functional>

#include "base/text/format.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/world/sprite_renderer.h"

namespace Tidewell {
namespace {

// Sets one value from its rest and the clip's change, or back to its rest; false when it is left alone.
template <class T, class Combine>
bool Drive(T& value, const std::optional<T>& change, std::optional<T>& rest, Combine combine) {
  if (!change && !rest) return false;
  // The rest is taken once, so changes do not pile up: a value of 5 with a change of 2 becomes 7,
  // with a change of 3 in the next frame 8, and without a change 5 again. That last step also
  // empties the rest, after which the value is left alone.
  if (!rest) rest = value;
  value = change ? combine(*rest, *change) : *std::exchange(rest, std::nullopt);
  return true;
}

bool DriveSum(float& value, const std::optional<float>& change, std::optional<float>& rest) {
  return Drive(value, change, rest, std::plus{});
}

bool DriveFactor(float& value, const std::optional<float>& change, std::optional<float>& rest) {
  return Drive(value, change, rest, std::multiplies{});
}

template <class T>
bool DriveChoice(T& value, const std::optional<T>& change, std::optional<T>& rest) {
  return Drive(value, change, rest, [](const T&, const T& chosen) { return chosen; });
}

template <class Colored>
void DriveColor(Colored& colored, bool withAlpha, const PartPose& pose, PartPose& rest) {
  Color color = colored.GetColor();
  DriveFactor(color.R, pose.Red, rest.Red);
  DriveFactor(color.G, pose.Green, rest.Green);
  DriveFactor(color.B, pose.Blue, rest.Blue);
  if (withAlpha) DriveFactor(color.A, pose.Alpha, rest.Alpha);
  colored.SetColor(color);
}

template <class Pictured>
void DriveSprite(const Ref<Pictured>& pictured, const PartPose& pose, PartPose& rest) {
  Ref<Sprite> sprite = pictured->GetSprite();
  if (DriveChoice(sprite, pose.Art, rest.Art)) pictured->SetSprite(sprite);
}

}  // namespace

Ref<SceneObject> ScenePoser::Find(const Ref<SceneObject>& root, const std::string& name) {
  if (auto object = name.empty() ? root : root->Find(name)) return object;
  throw NotFoundError(Format("{} has no \"{}\" to animate.", root->Path(), name));
}

void ScenePoser::Show(const Ref<SceneObject>& root, const Ref<AnimationClip>& clip, float time) {
  std::map<std::string_view, PartPose> poses;
  if (clip) {
    for (const AnimationChannel& channel : clip->Channels()) {
      const auto [puppet, isNew] = _puppets.try_emplace(channel.Part());
      // The name is looked up once per part; later calls use the weak reference and skip an object
      // that is gone.
      if (isNew) puppet->second.Target = Find(root, channel.Part());
      channel.Apply(time, 1, poses[channel.Part()]);
    }
  }
  for (auto& [name, puppet] : _puppets) {
    const Ref<SceneObject> object = puppet.Target.Lock();
    if (!Alive(object)) continue;
    Move(*object, poses[name], puppet.Rest);
    Recolor(*object, poses[name], puppet.Rest);
    Swap(*object, poses[name], puppet.Rest);
  }
}

void ScenePoser::Move(SceneObject& object, const PartPose& pose, PartPose& rest) {
  const Ref<RectTransform> rect = object.GetRect();
  Vector3 position = rect ? rect->AnchoredPosition() : object.LocalPosition();
  const bool movesX = DriveSum(position.X, pose.X, rest.X);
  // The Y drive stands first because || would skip it whenever movesX is true.
  if (DriveSum(position.Y, pose.Y, rest.Y) || movesX)
    rect ? rect->SetAnchoredPosition(position.XY()) : object.SetLocalPosition(position);

  Vector3 angles = object.LocalEulerAngles();
  if (DriveSum(angles.Z, pose.Rotation, rest.Rotation)) object.SetLocalEulerAngles(angles);

  Vector3 scale = object.LocalScale();
  const bool scalesX = DriveFactor(scale.X, pose.ScaleX, rest.ScaleX);
  if (DriveFactor(scale.Y, pose.ScaleY, rest.ScaleY) || scalesX) object.SetLocalScale(scale);
}

void ScenePoser::Recolor(SceneObject& object, const PartPose& pose, PartPose& rest) {
  // Red stands for all three colour parts, as a colour channel sets them together. Leaving here
  // also spares the component lookups below.
  if (!pose.Alpha && !rest.Alpha && !pose.Red && !rest.Red) return;
  const auto group = object.GetComponent<CanvasGroup>();
  // A CanvasGroup takes the alpha in place of the graphic or sprite renderer, whose own alpha is
  // then left alone. There is a single rest for alpha, so it can serve only one of them.
  if (float alpha = group ? group->Alpha() : 1; group && DriveFactor(alpha, pose.Alpha, rest.Alpha))
    group->SetAlpha(alpha);
  if (const auto graphic = object.GetComponent<Graphic>())
    DriveColor(*graphic, !group, pose, rest);
  else if (const auto renderer = object.GetComponent<SpriteRenderer>())
    DriveColor(*renderer, !group, pose, rest);
}

void ScenePoser::Swap(SceneObject& object, const PartPose& pose, PartPose& rest) {
  if (pose.Art || rest.Art) {
    if (const auto image = object.GetComponent<Image>())
      DriveSprite(image, pose, rest);
    else if (const auto renderer = object.GetComponent<SpriteRenderer>())
      DriveSprite(renderer, pose, rest);
  }
  // SetActive is called only while a clip drives the activity or gives it back; at other times
  // different code may switch the object freely.
  if (bool isActive = object.IsActiveSelf(); DriveChoice(isActive, pose.IsActive, rest.IsActive))
    object.SetActive(isActive);
}

}  // namespace Tidewell
