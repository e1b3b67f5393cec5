#pragma once
// Three-component vector of the renderer and the geometry kernel: points and vectors in doubles,
// unit normals in floats. Plain value type; default construction gives (0, 0, 0).
#include <cmath>

namespace OpenGL {

template <class T>
struct Vector3 {
  T x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}
  // Component-wise conversion (a float normal set from a double vector and back).
  template <class U>
  constexpr explicit Vector3(const Vector3<U>& o) : x(T(o.x)), y(T(o.y)), z(T(o.z)) {}

  void zero() { x = y = z = 0; }
  void set(T x_, T y_, T z_) {
    x = x_;
    y = y_;
    z = z_;
  }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(T s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(T s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(T s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vector3& operator/=(T s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  constexpr bool operator==(const Vector3& o) const = default;

  constexpr T dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
  constexpr Vector3 cross(const Vector3& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  // Euclidean length; for floats the sum of squares is a float before the square root.
  double length() const {
    T sum = x * x + y * y + z * z;
    return std::sqrt(double(sum));
  }
  T squared_length() const { return x * x + y * y + z * z; }
  // Divides by the length when it is not 0 (a zero vector stays zero).
  void normalize() {
    T len = T(length());
    if (len != 0) *this /= len;
  }
};

using Vector3d = Vector3<double>;
using Vector3f = Vector3<float>;

}  // namespace OpenGL

// The short name every layer uses for points and vectors in doubles.
using Vector3d = OpenGL::Vector3<double>;
