#pragma once
// Small vector and rotation types for transforms and rectangles.
#include <cmath>

namespace brontix {

// A 2-D vector (rectangle sizes, anchors, positions in design units).
struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

// A 3-D vector (positions and scales of objects).
struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// A rotation quaternion; Normalized() makes any non-zero one a pure rotation.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  Quat Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n == 0) return {};
    return {x / n, y / n, z / n, w / n};
  }
  // Angle of the rotation in degrees.
  float AngleDegrees() const {
    Quat q = Normalized();
    return 2.0f * std::acos(std::fabs(q.w) > 1 ? 1.0f : std::fabs(q.w)) * 57.29577951f;
  }
  friend bool operator==(const Quat&, const Quat&) = default;
};

// An axis-aligned rectangle: x, y of its lower-left corner (y grows upwards), width, height.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 Center() const { return {x + w / 2, y + h / 2}; }
};

}  // namespace brontix
