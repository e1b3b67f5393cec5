#pragma once
// 4x4 matrix of doubles in column-major order (element (row r, column c) at index 4c + r, the
// translation at 12..14), composed in place like the fixed-function GL calls: every operation
// post-multiplies, so the factor given last acts first on a point. Plain value code without GL;
// any thread may use its own matrices.
#include <cstdint>

#include "math/vector3.h"

namespace OpenGL {

class Matrix {
 public:
  double m[16];

  // The identity.
  Matrix() { set_identity(); }
  explicit Matrix(const double (&values)[16]);

  void set_identity();
  double& operator[](int i) { return m[i]; }
  double operator[](int i) const { return m[i]; }
  double at(int row, int column) const { return m[4 * column + row]; }
  const double* data() const { return m; }

  // this = this x other (other may be this matrix).
  void multiply(const Matrix& other);
  void translate(double x, double y, double z);
  void scale(double x, double y, double z);
  // Right-handed rotation by degrees about the axis through the origin; the axis is used as
  // given (callers pass unit axes).
  void rotate(double angle_degrees, double x, double y, double z);
  // The rotation about Z turning X onto the horizontal part of d (normalised when not 0; a d
  // without horizontal part gives zero X and Y columns).
  void rotate_z_to(const Vector3d& d);
  // Columns (a.x, a.y, 0, 0), (b.x, b.y, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1); nothing normalised.
  void multiply_basis2d(const Vector3d& a, const Vector3d& b);
  // Columns (x, 0), (y, 0), (z, 0), (0, 0, 0, 1); neither normalised nor made orthogonal.
  void multiply_basis(const Vector3d& x, const Vector3d& y, const Vector3d& z);
  // Orthonormal basis with Z along the axis and X as near the reference as the axis allows:
  // Y = axis x ref, X = Y x axis, each normalised unless zero. A reference parallel to the
  // axis gives zero X and Y columns (callers that must not collapse choose another reference).
  void multiply_axis_basis(const Vector3d& axis, const Vector3d& ref);

  // Maps a point (with translation) or a vector (upper-left 3x3 only).
  Vector3d transform_point(const Vector3d& p) const;
  Vector3d transform_vector(const Vector3d& v) const;
  // Applies the upper-left 3x3 to the normal (in double) and normalises it unless zero.
  void transform_normal(Vector3f& n) const;
  // Determinant of the upper-left 3x3 (negative for a mirroring matrix).
  double determinant3() const;

  // Inverse by cofactors into `destination` (which may be `source`); false for a singular
  // matrix (determinant exactly 0), and then the destination is left untouched.
  static bool invert(const Matrix& source, Matrix& destination);
};

// Mixes the RGBA colour `in` towards the packed colour 0x00BBGGRR by t; channels truncated
// towards zero, alpha kept. Returns `out`.
uint8_t* lerp_color(uint8_t out[4], const uint8_t in[4], uint32_t packed, float t);

}  // namespace OpenGL
