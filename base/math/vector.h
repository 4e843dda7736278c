/*
 * Small value types for points, directions and grid cells, with arithmetic that works component by
 * component. Whatever needs a square root or Json is a plain function; the other operations are
 * constexpr and can run at compile time. Comparison is exact, and division does not check for
 * zero. The integer cells come with a hash, so that they can be keys.
 */
#pragma once

#include <cstddef>

// In content each of these is a list of numbers: [1, 2].
namespace Tidewell {

// Only references to Json are needed here, so a declaration is enough; rect.h relies on it too.
class Json;

struct Vector2 {
  float X = 0;
  float Y = 0;

  static Vector2 FromJson(const Json& json);

  float Length() const;
  // Zero for a vector no longer than 1e-5, so callers cannot count on a length of 1.
  Vector2 Normalized() const;
  // Enough for comparing lengths without a square root, as long as the limit is squared too.
  constexpr float SquaredLength() const { return X * X + Y * Y; }

  constexpr bool operator==(const Vector2&) const = default;
  constexpr Vector2 operator-() const { return {-X, -Y}; }
  constexpr Vector2 operator+(Vector2 other) const { return {X + other.X, Y + other.Y}; }
  constexpr Vector2 operator-(Vector2 other) const { return {X - other.X, Y - other.Y}; }
  // Not the scalar product, which is Dot: (1, 2) * (3, 4) is (3, 8), while Dot gives 11.
  constexpr Vector2 operator*(Vector2 other) const { return {X * other.X, Y * other.Y}; }
  constexpr Vector2 operator*(float factor) const { return {X * factor, Y * factor}; }
  constexpr Vector2 operator/(float divisor) const { return {X / divisor, Y / divisor}; }
  constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
  constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
  constexpr Vector2& operator*=(float factor) { return *this = *this * factor; }
};

struct Vector3 {
  float X = 0;
  float Y = 0;
  float Z = 0;

  // The constructors below take away the implicit default one, so it is asked for here.
  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z) : X(x), Y(y), Z(z) {}
  // Not explicit, so a Vector2 can be passed where a Vector3 is taken, and then lies at Z = 0.
  constexpr Vector3(Vector2 xy, float z = 0) : X(xy.X), Y(xy.Y), Z(z) {}

  static constexpr Vector3 One() { return {1, 1, 1}; }
  static Vector3 FromJson(const Json& json);  // Z may be left out.

  constexpr Vector2 XY() const { return {X, Y}; }
  float Length() const;
  Vector3 Normalized() const;
  constexpr float SquaredLength() const { return X * X + Y * Y + Z * Z; }

  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector3 operator-() const { return {-X, -Y, -Z}; }
  constexpr Vector3 operator+(Vector3 other) const { return {X + other.X, Y + other.Y, Z + other.Z}; }
  constexpr Vector3 operator-(Vector3 other) const { return {X - other.X, Y - other.Y, Z - other.Z}; }
  constexpr Vector3 operator*(Vector3 other) const { return {X * other.X, Y * other.Y, Z * other.Z}; }
  constexpr Vector3 operator*(float factor) const { return {X * factor, Y * factor, Z * factor}; }
  constexpr Vector3 operator/(float divisor) const { return {X / divisor, Y / divisor, Z / divisor}; }
  constexpr Vector3& operator+=(Vector3 other) { return *this = *this + other; }
  constexpr Vector3& operator-=(Vector3 other) { return *this = *this - other; }
  constexpr Vector3& operator*=(float factor) { return *this = *this * factor; }
};

struct Vector2Int {
  int X = 0;
  int Y = 0;

  static Vector2Int FromJson(const Json& json);

  constexpr bool operator==(const Vector2Int&) const = default;
  constexpr Vector2Int operator+(Vector2Int other) const { return {X + other.X, Y + other.Y}; }
  constexpr Vector2Int operator-(Vector2Int other) const { return {X - other.X, Y - other.Y}; }
};

struct Vector3Int {
  int X = 0;
  int Y = 0;
  int Z = 0;

  static Vector3Int FromJson(const Json& json);  // Z may be left out.

  constexpr Vector2Int XY() const { return {X, Y}; }
  constexpr bool operator==(const Vector3Int&) const = default;
  constexpr Vector3Int operator+(Vector3Int other) const { return {X + other.X, Y + other.Y, Z + other.Z}; }
  constexpr Vector3Int operator-(Vector3Int other) const { return {X - other.X, Y - other.Y, Z - other.Z}; }
};

// For maps and sets keyed by cell.
struct CellHash {
  // Goes through the 3D version, so a flat cell hashes like the same cell at Z = 0.
  constexpr size_t operator()(Vector2Int cell) const { return (*this)(Vector3Int{cell.X, cell.Y, 0}); }
  constexpr size_t operator()(Vector3Int cell) const {
    // Negative coordinates wrap to large unsigned values, which is well defined. Cell (1, 0, 0)
    // gives 73856093. Different cells may share a hash; their == tells them apart.
    return (static_cast<size_t>(cell.X) * 73856093) ^ (static_cast<size_t>(cell.Y) * 19349663) ^
           (static_cast<size_t>(cell.Z) * 83492791);
  }
};

constexpr float Dot(Vector2 left, Vector2 right) { return left.X * right.X + left.Y * right.Y; }
constexpr float Dot(Vector3 left, Vector3 right) { return left.X * right.X + left.Y * right.Y + left.Z * right.Z; }
inline float Distance(Vector2 from, Vector2 to) { return (to - from).Length(); }
inline float Distance(Vector3 from, Vector3 to) { return (to - from).Length(); }

}  // namespace Tidewell
