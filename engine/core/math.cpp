/*
 * Builds and converts the engine's rotations, 4x4 transforms and colours. Rotations start from
 * half-angle quaternions or from three perpendicular axes, and go back to Euler angles through
 * entries of the equivalent matrix. Matrices are filled and multiplied column by column, so
 * translation sits in the last column and a product applies its right-hand factor first. A zero
 * axis, a zero forward, a zero-length quaternion or a near-singular matrix gets a fixed result
 * (identity or zeros) instead of a division by zero. Nothing here keeps state between calls.
 */
#include "engine/core/math.h"

namespace eng {

// The quaternion holds half the angle because rotating a vector applies it twice. 90 degrees about
// up gives (0, 0.707, 0, 0.707), which turns +z onto +x.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  const Vec3 n = axis.Normalized();
  // Normalized() returns an exact zero vector for a vanishing length, so an exact compare is
  // enough here.
  if (n == Vec3{}) return Identity();
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// The rightmost factor acts first: z, then x, then y. EulerAngles() inverts exactly this order, so
// the two must change together.
Quat Quat::Euler(Vec3 d) {
  return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) * AngleAxis(d.z, Vec3::Forward());
}

Quat Quat::Normalized() const {
  const float l = std::sqrt(Dot(*this, *this));
  if (l < 1e-20f) return Identity();
  return {x / l, y / l, z / l, w / l};
}

namespace {
// A rotation from three orthonormal axes (the columns of its matrix).
Quat FromAxes(Vec3 r, Vec3 u, Vec3 f) {
  // The trace equals 4w² - 1. Each branch divides by s, four times the component it solves for,
  // and picks a component that is not near zero. Unmoved axes give trace 3, s = 4 and w = 1.
  const float trace = r.x + u.y + f.z;
  Quat q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    // A half turn about x has r.x = 1 and u.y = f.z = -1: w is 0 there, while s = 4 and x = 1.
    const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.Normalized();
}
}  // namespace

// Forward is kept exactly and `up` is only a hint: right is made perpendicular to both, then the
// true up is rebuilt from forward and right.
Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.Normalized();
  if (f == Vec3{}) return Identity();
  // The operand order sets the handedness: up x forward is +x in this left-handed space. Swapping
  // it would mirror the basis.
  Vec3 r = Vec3::Cross(up, f).Normalized();
  if (r == Vec3{}) {
    // Up is parallel to forward (or zero): any perpendicular will do, so take
    // the one from the world axis least aligned with forward.
    const Vec3 alt = std::fabs(f.y) < 0.9f ? Vec3::Up() : Vec3::Right();
    r = Vec3::Cross(alt, f).Normalized();
  }
  // Both inputs are unit length and perpendicular, so this needs no normalizing.
  const Vec3 u = Vec3::Cross(f, r);
  return FromAxes(r, u, f);
}

// Expects unit quaternions. Halfway through a 90 degree turn theta is 45 degrees, and both weights
// are sin(22.5) / sin(45) = 0.541.
Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float cosTheta = Dot(a, b);
  if (cosTheta < 0) {  // q and -q are the same rotation: take the short way
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  float wa, wb;
  // Rounding can also push the cosine slightly above 1, where acos would give NaN; that case lands
  // here too.
  if (cosTheta > 0.9995f) {  // nearly equal: sin(theta) would divide by ~0
    wa = 1 - t;
    wb = t;
  } else {
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  // The linear weights cut across the arc and shorten the result, so it is brought back to unit
  // length.
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // The absolute value treats q and -q as one rotation, and the cap at 1 keeps rounding from
  // making acos return NaN. Identity against a quarter turn: dot 0.707, acos 45 degrees, doubled
  // to 90.
  const float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

namespace {
float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which would break the half-open
  // range.
  return d >= 360.0f ? 0.0f : d;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
  const Quat q = Normalized();
  // The matrix entries the z-x-y order needs: R = Ry * Rx * Rz.
  const float r02 = 2 * (q.x * q.z + q.w * q.y);
  const float r12 = 2 * (q.y * q.z - q.w * q.x);
  const float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  const float r10 = 2 * (q.x * q.y + q.w * q.z);
  const float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  const float r20 = 2 * (q.x * q.z - q.w * q.y);
  // r12 is -sin(x). Rounding may carry it past 1, outside the domain of asin.
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ex = std::asin(sx);
    // Both arguments carry the same factor cos(x), which is positive here and cancels; the same
    // holds for z below.
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {  // gimbal lock: y and z turn about the same axis
    // The threshold snaps any pitch within about a quarter degree of vertical to exactly 90.
    ex = sx > 0 ? kPi / 2 : -kPi / 2;
    // With z taken as 0, r00 is cos(y) and r20 is -sin(y).
    ey = std::atan2(-r20, r00);
    ez = 0;
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  // Scaling the rotated axes gives the columns of T * R * S directly, without two matrix products.
  const Vec3 r = q * Vec3::Right() * s.x, u = q * Vec3::Up() * s.y, f = q * Vec3::Forward() * s.z;
  Mat4 out;
  out.m[0] = r.x, out.m[1] = r.y, out.m[2] = r.z, out.m[3] = 0;
  out.m[4] = u.x, out.m[5] = u.y, out.m[6] = u.z, out.m[7] = 0;
  out.m[8] = f.x, out.m[9] = f.y, out.m[10] = f.z, out.m[11] = 0;
  out.m[12] = t.x, out.m[13] = t.y, out.m[14] = t.z, out.m[15] = 1;
  return out;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  const Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  // The divide is skipped for w = 1, the affine case, and for w = 0, where it would produce
  // infinities.
  if (r.w != 1.0f && r.w != 0.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
  return {r.x, r.y, r.z};
}

// Leaves out the fourth column, so a direction is unaffected by translation.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0;
      // Row r of `a` times column c of `b`.
      for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + r] * b.m[c * 4 + k];
      out.m[c * 4 + r] = sum;
    }
  return out;
}

Mat4 Mat4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
  // A 90 degree field of view gives f = 1, so a point with y equal to its depth lands on the top
  // edge.
  const float f = 1.0f / std::tan(fovDegrees * kDegToRad / 2);
  Mat4 out;
  out.At(0, 0) = f / aspect;
  out.At(1, 1) = f;
  // With near 1 and far 3 the depth row is 2z - 3. After dividing by w = z, z = 1 gives -1 and z =
  // 3 gives 1.
  out.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  out.At(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  // Copies the depth into w. A new Mat4 is the identity, so the 1 in the corner has to be cleared
  // as well.
  out.At(3, 2) = 1;
  out.At(3, 3) = 0;
  return out;
}

Mat4 Mat4::Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane) {
  Mat4 out;
  out.At(0, 0) = 1 / (halfHeight * aspect);
  out.At(1, 1) = 1 / halfHeight;
  // Near 1 and far 3 give z - 2, which maps 1 to -1 and 3 to 1. The last row stays that of the
  // identity, so w remains 1.
  out.At(2, 2) = 2 / (farPlane - nearPlane);
  out.At(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return out;
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion; the layout does not matter for it since
  // inverse(transpose(M)) = transpose(inverse(M)).
  const float* a = m;
  // Holds the transposed cofactors, which become the inverse once divided by the determinant.
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along four entries of the input, reusing cofactors already computed.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 out;
  // The limit is absolute: a uniform scale of 1e-11 has determinant 1e-33 and counts as singular.
  if (std::fabs(det) < 1e-30f) {
    std::fill(out.m, out.m + 16, 0.0f);
    return out;
  }
  const float k = 1.0f / det;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * k;
  return out;
}

Color Color::HSVToRGB(float h, float s, float v) {
  h = h - std::floor(h);  // hue wraps around the colour circle
  s = Clamp01(s);
  const float h6 = h * 6.0f;
  // Rounding can leave the wrapped hue at exactly 1, giving sector 6; the modulo sends it back to
  // 0.
  const int sector = static_cast<int>(h6) % 6;
  const float f = h6 - std::floor(h6);
  // p is the lowest channel, q falls and t rises across a sector. Hue 0.125 at full saturation and
  // value has f = 0.75 in sector 0, giving (1, 0.75, 0).
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

}  // namespace eng
