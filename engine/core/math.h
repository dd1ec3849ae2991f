#pragma once
// Small value types shared by the whole engine.
//
// Space is left-handed with y up: +x right, +y up, +z forward. Angles taken
// or returned in degrees say so; rotations compose as in `a * b`: b first,
// then a. Euler angles (x, y, z) turn about z first, then x, then y, so a
// yaw (y) never tilts the roll axis of a camera or a head.
//
// Binary operations are static members (Vec3::Dot(a, b), Quat::Slerp(a, b, t));
// unary ones are plain members (v.Length(), q.Inverse()).
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace eng {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// a + b, held at the int range instead of overflowing (scores and counters
// fed by data files or the console).
inline int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator-(Vec2 a) { return {-a.x, -a.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator*(float s, Vec2 a) { return a * s; }
  friend Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
  friend bool operator==(Vec2, Vec2) = default;

  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {eng::Lerp(a.x, b.x, t), eng::Lerp(a.y, b.y, t)}; }
  float Length() const { return std::sqrt(Dot(*this, *this)); }
  // The zero vector stays zero rather than turning into NaNs.
  Vec2 Normalized() const {
    const float l = Length();
    return l > 1e-20f ? *this / l : Vec2{};
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend bool operator==(Vec3, Vec3) = default;

  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {eng::Lerp(a.x, b.x, t), eng::Lerp(a.y, b.y, t), eng::Lerp(a.z, b.z, t)};
  }
  // Component-wise product (scales).
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  float Length() const { return std::sqrt(Dot(*this, *this)); }
  Vec3 Normalized() const {
    const float l = Length();
    return l > 1e-20f ? *this / l : Vec3{};
  }

  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
  friend Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
  friend Vec4 operator-(Vec4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
  friend Vec4 operator*(Vec4 a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
  friend Vec4 operator*(float s, Vec4 a) { return a * s; }
  friend Vec4 operator/(Vec4 a, float s) { return {a.x / s, a.y / s, a.z / s, a.w / s}; }
  friend bool operator==(Vec4, Vec4) = default;

  static float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Vec4 Lerp(Vec4 a, Vec4 b, float t) {
    return {eng::Lerp(a.x, b.x, t), eng::Lerp(a.y, b.y, t), eng::Lerp(a.z, b.z, t), eng::Lerp(a.w, b.w, t)};
  }
  float Length() const { return std::sqrt(Dot(*this, *this)); }
  Vec4 Normalized() const {
    const float l = Length();
    return l > 1e-20f ? *this / l : Vec4{};
  }
};

// A rotation as a unit quaternion. The default value is the identity.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(Quat, Quat) = default;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  // `degrees` about `axis` (any length but zero).
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Euler angles in degrees: about z, then x, then y.
  static Quat Euler(Vec3 degrees);
  // Turns +z onto `forward` with +y as close to `up` as it can be. A zero
  // forward gives the identity; an up along forward picks another up.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  // Shortest-arc interpolation at constant angular speed; t is clamped to 0..1.
  static Quat Slerp(Quat a, Quat b, float t);
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // The angle in degrees between two rotations (0..180).
  static float Angle(Quat a, Quat b);

  // The inverse of a unit quaternion (its conjugate).
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles())
  // is this rotation. At x = +-90 the z turn is folded into y.
  Vec3 EulerAngles() const;

  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Rotates a vector.
  friend Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
  }
};

// A 4x4 matrix, column-major: m[col * 4 + row]. Points are columns (M * p),
// so m[12], m[13], m[14] hold the translation.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  friend bool operator==(const Mat4&, const Mat4&) = default;

  static Mat4 Identity() { return {}; }
  // Translation * rotation * scale: scales first, then rotates, then moves.
  static Mat4 TRS(Vec3 translation, Quat rotation, Vec3 scale);
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  Vec3 MultiplyPoint(Vec3 p) const;   // with translation and the projective divide
  Vec3 MultiplyVector(Vec3 v) const;  // rotation and scale only
  Vec4 operator*(Vec4 v) const;
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  // The general inverse; a singular matrix gives all zeros.
  Mat4 Inverse() const;
  // Camera space (x right, y up, z forward: the space is left-handed) to
  // clip space, depth -1 at `nearPlane` and 1 at `farPlane`. Perspective:
  // `fovDegrees` vertical, w = the depth, so x/w and y/w are -1..1 across
  // the view. Orthographic: `halfHeight` world units above and below the
  // axis, w = 1. `aspect` is width over height.
  static Mat4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);
  Vec3 Translation() const { return {m[12], m[13], m[14]}; }
};

// Linear RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
  friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
  friend Color operator*(float s, Color c) { return c * s; }
  static Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // Hue, saturation and value each 0..1 (hue wraps); opacity 1.
  static Color HSVToRGB(float h, float s, float v);
};

}  // namespace eng
