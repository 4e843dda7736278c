/*
 * Builds affine transformations from a pose and takes them apart again, with glm doing the matrix
 * work. The axes are the columns of a glm matrix. Determinants and inverses would fail on a
 * collapsed axis, so a unit axis stands in for it there, and the zero is put back where the result
 * needs it.
 */
#include "base/math/affine.h"

#include <glm/glm.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <initializer_list>

namespace Tidewell {
namespace {

glm::vec3 ToGlm(Vector3 vector) { return {vector.X, vector.Y, vector.Z}; }

Vector3 FromGlm(glm::vec3 vector) { return {vector.x, vector.y, vector.z}; }

glm::mat3 AxesOf(const Affine& affine) { return {ToGlm(affine.XAxis), ToGlm(affine.YAxis), ToGlm(affine.ZAxis)}; }

// The axes with a unit axis in place of each collapsed one.
glm::mat3 SolidAxesOf(const Affine& affine) {
  glm::mat3 axes = AxesOf(affine);
  for (int axis = 0; axis < 3; ++axis)
    if (glm::length(axes[axis]) < 1e-12f) axes[axis] = glm::mat3(1)[axis];
  return axes;
}

}  // namespace

Affine Affine::FromPose(Vector3 position, Vector3 eulerAngles, Vector3 scale) {
  if (eulerAngles == Vector3{}) return {{scale.X, 0, 0}, {0, scale.Y, 0}, {0, 0, scale.Z}, position};
  const Vector3 radians = eulerAngles * DegreesToRadians;
  const glm::mat3 turn(glm::eulerAngleYXZ(radians.Y, radians.X, radians.Z));
  return {FromGlm(turn[0]) * scale.X, FromGlm(turn[1]) * scale.Y, FromGlm(turn[2]) * scale.Z, position};
}

Rect Affine::ApplyToRect(const Rect& rect) const {
  // Each side of the bounds adds up what both edges reach along it: a quarter turn around Z makes
  // a 4 by 2 rectangle 2 by 4.
  const Vector2 size{std::abs(XAxis.X * rect.Width) + std::abs(YAxis.X * rect.Height),
                     std::abs(XAxis.Y * rect.Width) + std::abs(YAxis.Y * rect.Height)};
  return Rect::Around(ApplyToPoint(rect.Center()).XY(), size);
}

Affine Affine::Inverse() const {
  const glm::mat3 axes = SolidAxesOf(*this);
  const glm::mat3 inverted = std::abs(glm::determinant(axes)) > 1e-30f ? glm::inverse(axes) : glm::mat3(0);
  Affine inverse{FromGlm(inverted[0]), FromGlm(inverted[1]), FromGlm(inverted[2]), {}};
  // Zeroes the component that belongs to a collapsed axis: with XAxis at zero, X comes out as 0
  // for any input. The origin is worked out from these axes, so it has to follow.
  const Vector3 kept(XAxis != Vector3{}, YAxis != Vector3{}, ZAxis != Vector3{});
  for (Vector3* axis : {&inverse.XAxis, &inverse.YAxis, &inverse.ZAxis}) *axis = *axis * kept;
  inverse.Origin = -inverse.ApplyToVector(Origin);
  return inverse;
}

Vector3 Affine::Scale() const {
  const float mirror = glm::determinant(SolidAxesOf(*this)) < 0 ? -1 : 1;
  return {XAxis.Length() * mirror, YAxis.Length(), ZAxis.Length()};
}

Vector3 Affine::EulerAngles() const {
  glm::mat3 turn = SolidAxesOf(*this);
  // Scale reports a mirror on X, so X is flipped here to match: a scale of (1, -1, 1) comes back
  // as (-1, 1, 1) with half a turn around Z.
  if (glm::determinant(turn) < 0) turn[0] = -turn[0];
  for (int axis = 0; axis < 3; ++axis) turn[axis] = glm::normalize(turn[axis]);
  Vector3 radians;
  glm::extractEulerAngleYXZ(glm::mat4(turn), radians.Y, radians.X, radians.Z);
  return radians / DegreesToRadians;
}

}  // namespace Tidewell
