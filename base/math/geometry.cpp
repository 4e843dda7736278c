/*
 * Reads vectors and rectangles from JSON lists, and does the vector and rectangle work that needs
 * square roots or comparisons. The FromJson methods share ReadNumbers, which checks the length of
 * the list and fills it up, so they can index the result without checks of their own.
 */
#include <algorithm>
#include <cmath>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"
#include "base/math/rect.h"
#include "base/math/vector.h"
#include "base/text/format.h"

namespace Tidewell {
namespace {

template <class Number>
std::vector<Number> ReadNumbers(const Json& json, size_t fewest, size_t count) {
  if (!json.IsArray() || json.Size() < fewest || json.Size() > count)
    throw FormatError(Format("expected a list of {} numbers, found {}", count, json.ToText()));
  auto numbers = json.As<std::vector<Number>>();
  // Numbers left out at the end become 0: [1, 2] read as a Vector3 is (1, 2, 0).
  numbers.resize(count);
  return numbers;
}

template <class Vector>
Vector UnitVector(Vector vector) {
  const float length = vector.Length();
  // Too short a vector has no usable direction and gives zero, which also avoids a division by 0.
  return length > 1e-5f ? vector / length : Vector{};
}

}  // namespace

Vector2 Vector2::FromJson(const Json& json) {
  const auto numbers = ReadNumbers<float>(json, 2, 2);
  return {numbers[0], numbers[1]};
}

float Vector2::Length() const { return std::sqrt(SquaredLength()); }

Vector2 Vector2::Normalized() const { return UnitVector(*this); }

Vector3 Vector3::FromJson(const Json& json) {
  const auto numbers = ReadNumbers<float>(json, 2, 3);
  return {numbers[0], numbers[1], numbers[2]};
}

float Vector3::Length() const { return std::sqrt(SquaredLength()); }

Vector3 Vector3::Normalized() const { return UnitVector(*this); }

Vector2Int Vector2Int::FromJson(const Json& json) {
  const auto numbers = ReadNumbers<int>(json, 2, 2);
  return {numbers[0], numbers[1]};
}

Vector3Int Vector3Int::FromJson(const Json& json) {
  const auto numbers = ReadNumbers<int>(json, 2, 3);
  return {numbers[0], numbers[1], numbers[2]};
}

Rect Rect::FromJson(const Json& json) {
  const auto numbers = ReadNumbers<float>(json, 4, 4);
  return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

Rect Rect::Union(const Rect& other) const {
  return FromMinMax({std::min(X, other.X), std::min(Y, other.Y)},
                    {std::max(Max().X, other.Max().X), std::max(Max().Y, other.Max().Y)});
}

Rect Rect::Intersection(const Rect& other) const {
  // Without this, rectangles that lie apart would get a negative size. Touching edges do not
  // overlap either, and give size zero at this rectangle's corner.
  if (!Overlaps(other)) return {X, Y, 0, 0};
  return FromMinMax({std::max(X, other.X), std::max(Y, other.Y)},
                    {std::min(Max().X, other.Max().X), std::min(Max().Y, other.Max().Y)});
}

}  // namespace Tidewell
