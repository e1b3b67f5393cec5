/*
 * Composes, applies and inverts 4x4 transforms, and mixes colours by byte. The rotation and basis
 * operations write their factor as sixteen numbers in column order and hand it through
 * post_multiply_columns to multiply; translate and scale skip the full product and change just the
 * columns such a factor affects. Mapping a point or vector reads the first three rows, so it
 * relies on a bottom row of 0, 0, 0, 1. The only state is each matrix's own sixteen numbers.
 */
#include "math/matrix.h"

#include <cmath>
#include <cstring>

namespace OpenGL {

namespace {
constexpr double pi = 3.141592653589793;

// Post-multiplies `target` by the matrix given by its four columns.
void post_multiply_columns(Matrix& target, const double (&factor)[16]) {
  Matrix f(factor);
  target.multiply(f);
}
}  // namespace

// The values are taken column by column, so a literal laid out as four rows of four in source
// reads as the transpose of the usual notation.
Matrix::Matrix(const double (&values)[16]) { std::memcpy(m, values, sizeof(m)); }

void Matrix::set_identity() {
  std::memset(m, 0, sizeof(m));
  m[0] = m[5] = m[10] = m[15] = 1.0;
}

// Element (r, c) is row r of this matrix times column c of the other.
void Matrix::multiply(const Matrix& other) {
  double result[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += m[4 * k + r] * other.m[4 * c + k];
      result[4 * c + r] = sum;
    }
  // Stored only after all sixteen sums are done; when other is this matrix, writing earlier would
  // feed new values into later sums.
  std::memcpy(m, result, sizeof(m));
}

// A translation factor changes only the last column, which gains x, y and z times the first three.
// After scale(2, 2, 2), translate(1, 2, 3) adds 2, 4, 6.
void Matrix::translate(double x, double y, double z) {
  for (int r = 0; r < 3; ++r) m[12 + r] += x * m[r] + y * m[4 + r] + z * m[8 + r];
}

// Each axis column is multiplied by its own factor; the translation column stays, so scaling
// happens about the local origin.
void Matrix::scale(double x, double y, double z) {
  for (int r = 0; r < 3; ++r) {
    m[r] *= x;
    m[4 + r] *= y;
    m[8 + r] *= z;
  }
}

// Axis-angle formula written out by columns. For 90 degrees about (0, 0, 1), c is nearly 0 and s
// and t are 1, so the first column is (0, 1, 0) and X turns to Y. The terms assume x, y and z have
// squares summing to 1.
void Matrix::rotate(double angle_degrees, double x, double y, double z) {
  double a = angle_degrees * (pi / 180.0);
  double s = std::sin(a), c = std::cos(a), t = 1.0 - c;
  const double f[16] = {c + x * x * t,
                        x * y * t + z * s,
                        x * z * t - y * s,
                        0,
                        x * y * t - z * s,
                        c + y * y * t,
                        y * z * t + x * s,
                        0,
                        x * z * t + y * s,
                        y * z * t - x * s,
                        c + z * z * t,
                        0,
                        0,
                        0,
                        0,
                        1};
  post_multiply_columns(*this, f);
}

void Matrix::rotate_z_to(const Vector3d& d) {
  // The z part is dropped before normalising so that it does not count in the length: (3, 4, 7)
  // gives (0.6, 0.8, 0), and the Y column is that turned by 90 degrees, (-0.8, 0.6, 0).
  Vector3d h(d.x, d.y, 0);
  h.normalize();
  const double f[16] = {h.x, h.y, 0, 0, -h.y, h.x, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  post_multiply_columns(*this, f);
}

void Matrix::multiply_basis2d(const Vector3d& a, const Vector3d& b) {
  const double f[16] = {a.x, a.y, 0, 0, b.x, b.y, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  post_multiply_columns(*this, f);
}

void Matrix::multiply_basis(const Vector3d& x, const Vector3d& y, const Vector3d& z) {
  const double f[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1};
  post_multiply_columns(*this, f);
}

// Both cross products use the raw inputs, since only directions matter until the end. Axis (0, 0,
// 2) with reference (1, 1, 5) gives y = (-2, 2, 0) and x = (4, 4, 0), then unit vectors with x
// cross y = z.
void Matrix::multiply_axis_basis(const Vector3d& axis, const Vector3d& ref) {
  Vector3d y = axis.cross(ref);
  Vector3d x = y.cross(axis);
  Vector3d z = axis;
  x.normalize();
  y.normalize();
  z.normalize();
  multiply_basis(x, y, z);
}

Vector3d Matrix::transform_point(const Vector3d& p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3d Matrix::transform_vector(const Vector3d& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

void Matrix::transform_normal(Vector3f& n) const {
  Vector3d v = transform_vector(Vector3d(n));
  // Rounded to float first, so the normalisation divides by the length of the float vector.
  n = Vector3f(v);
  n.normalize();
}

// Expanded along the first row; scale(2, -3, 0.5) alone gives -3.
double Matrix::determinant3() const {
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
         m[8] * (m[1] * m[6] - m[5] * m[2]);
}

bool Matrix::invert(const Matrix& source, Matrix& destination) {
  auto e = [&source](int r, int c) { return source.m[4 * c + r]; };
  // 2x2 minors of rows 0-1 (s) and rows 2-3 (c), from which every cofactor is built.
  double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);

  // Collected apart from the destination, because the source is still read for the determinant and
  // may be the same matrix.
  double adj[16];  // adjugate, column-major: adj[4c + r] = inverse(r, c) x determinant
  adj[0] = e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3;
  adj[4] = -e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3;
  adj[8] = e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3;
  adj[12] = -e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3;
  adj[1] = -e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1;
  adj[5] = e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1;
  adj[9] = -e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1;
  adj[13] = e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1;
  adj[2] = e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0;
  adj[6] = -e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0;
  adj[10] = e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0;
  adj[14] = -e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0;
  adj[3] = -e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0;
  adj[7] = e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0;
  adj[11] = -e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0;
  adj[15] = e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0;

  // First column of the source times first row of the adjugate.
  double det =
      source.m[0] * adj[0] + source.m[1] * adj[4] + source.m[2] * adj[8] + source.m[3] * adj[12];
  // Compared exactly: a scale of 0.001 on each axis, determinant about 1e-9, still inverts.
  // Returning here precedes any write to the destination.
  if (det == 0.0) return false;
  double inv = 1.0 / det;
  for (int i = 0; i < 16; ++i) destination.m[i] = adj[i] * inv;
  return true;
}

// Each channel is read before it is written, so out and in may be one array. Nothing clamps t, so
// it must lie in 0 to 1 for the result to fit a byte.
uint8_t* lerp_color(uint8_t out[4], const uint8_t in[4], uint32_t packed, float t) {
  long double tl = t;
  for (int channel = 0; channel < 3; ++channel) {
    // Channel 0 takes the lowest byte, which is red; the top byte of packed is never read.
    long double target = (packed >> (8 * channel)) & 0xFFu;
    long double mixed = (1.0L - tl) * in[channel] + tl * target;
    out[channel] = uint8_t(std::trunc(mixed));
  }
  out[3] = in[3];
  return out;
}

}  // namespace OpenGL
