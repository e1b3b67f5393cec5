#include "render/central_cam.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "math/matrix.h"

namespace {

constexpr double degrees_per_radian = 57.295779513082320876798;

// The Z-up base: with all angles 0 the view looks along world -X with Y to the right.
void rotate_to_z_up(OpenGL::Matrix& m) {
  m.rotate(-90, 1, 0, 0);
  m.rotate(-90, 0, 0, 1);
}

// Eye-space x and y move by -0.5 sin 45 (= -0.5 cos 45) times z.
constexpr double half_sin45 = 0.35355339059327376220;
constexpr double oblique_shear[16] = {1,           0,           0, 0, 0, 1, 0, 0,
                                      -half_sin45, -half_sin45, 1, 0, 0, 0, 0, 1};

}  // namespace

CentralCam::CentralCam() { reset_angles(); }

void CentralCam::reset_angles() {
  angle_x = 0;
  if (field_of_view != 0) {
    angle_y = 30;
    angle_z = -45;
  } else {
    angle_y = 90;
    angle_z = 90;
  }
}

void CentralCam::load_matrix() const { glLoadMatrixd(view_matrix); }

void CentralCam::apply_projection(double aspect) const {
  if (field_of_view > 0)
    gluPerspective(field_of_view, aspect, near_distance, 1e8);
  else
    glOrtho(-4 * aspect, 4 * aspect, -4, 4, -1000, 1000);
}

void CentralCam::apply_base_and_angles(bool single_precision_angles) const {
  glRotated(-90, 1, 0, 0);
  glRotated(-90, 0, 0, 1);
  // The view's angles go in single precision, so frames match the ones drawn before.
  if (single_precision_angles) {
    glRotatef(float(angle_x), 1, 0, 0);
    glRotatef(float(angle_y), 0, 1, 0);
    glRotatef(float(angle_z), 0, 0, 1);
  } else {
    glRotated(angle_x, 1, 0, 0);
    glRotated(angle_y, 0, 1, 0);
    glRotated(angle_z, 0, 0, 1);
  }
  glTranslated(-eye.x, -eye.y, -eye.z);
  const double s = std::fabs(zoom);
  glScaled(s, s, s);
}

void CentralCam::apply_view() {
  glLoadIdentity();
  if (oblique) {
    glMultMatrixd(oblique_shear);
  }
  apply_base_and_angles(true);
  glGetDoublev(GL_MODELVIEW_MATRIX, view_matrix);
}

void CentralCam::apply_flat_projection(int kind, const Vector3d& c, const Vector3d& h, double d) {
  glLoadIdentity();
  apply_base_and_angles(true);
  glTranslated(c.x, c.y, c.z);
  glTranslated(-d, -d, -d);
  switch (kind) {
    case 0:
      glTranslated(0, 0, -h.z);
      glScaled(1, 1, 0);
      glTranslated(0, 0, h.z);
      break;
    case 1:
      glTranslated(0, -h.y, 0);
      glScaled(1, 0, 1);
      glTranslated(0, h.y, 0);
      break;
    case 2:
      glTranslated(-h.x, 0, 0);
      glScaled(0, 1, 1);
      glTranslated(h.x, 0, 0);
      break;
    default:
      break;
  }
  glTranslated(d, d, d);
  glTranslated(-c.x, -c.y, -c.z);
  glGetDoublev(GL_MODELVIEW_MATRIX, view_matrix);
}

void CentralCam::apply_side_projection(bool along_y, const Vector3d& c, const Vector3d& h,
                                       double d) {
  glLoadIdentity();
  apply_base_and_angles(false);
  glTranslated(c.x, c.y, c.z);
  if (along_y)
    glTranslated(0, d + h.y, -h.z);
  else
    glTranslated(d + h.x, 0, -h.z);
  glScaled(1, 1, 0);
  glTranslated(0, 0, h.z);
  glTranslated(-c.x, -c.y, -c.z);
  glGetDoublev(GL_MODELVIEW_MATRIX, view_matrix);
}

Vector3d CentralCam::matrix_row(int row) {
  glPushMatrix();
  apply_view();
  float m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  glPopMatrix();
  Vector3d axis(m[row], m[row + 4], m[row + 8]);
  axis.normalize();
  return axis;
}

Vector3d CentralCam::right_axis() { return matrix_row(0); }
Vector3d CentralCam::up_axis() { return matrix_row(1); }
Vector3d CentralCam::view_axis() { return matrix_row(2); }

Vector3d CentralCam::eye_position() const { return zoom == 0 ? eye : eye / zoom; }

void CentralCam::orbit(const Vector3d& centre, double a, double b) {
  const Vector3d right = right_axis();
  OpenGL::Matrix m;
  m.translate(centre.x, centre.y, centre.z);
  m.rotate(b, 0, 0, 1);
  m.rotate(a, right.x, right.y, right.z);
  m.translate(-centre.x, -centre.y, -centre.z);
  eye = m.transform_point(eye);
  angle_y -= a;
  angle_z -= b;
}

void CentralCam::set_angles(double y, double z) {
  if (field_of_view == 0) {
    angle_y = y;
    angle_z = z;
  } else {
    orbit(pivot * zoom, angle_y - y, angle_z - z);
  }
}

bool CentralCam::set_direction(const CameraDirection& record) {
  Vector3d f = -record.direction;
  const double f_length = f.length();
  if (f_length == 0 || !std::isfinite(f_length)) return false;
  f /= f_length;
  Vector3d s = record.up.cross(f);
  const double s_length = s.length();
  const double up_length = record.up.length();
  // Up (nearly) parallel to the direction leaves no sideways axis to build the view from.
  if (up_length == 0 || !(s_length > 1e-12 * up_length)) return false;
  s /= s_length;
  const Vector3d u = f.cross(s);

  OpenGL::Matrix a;
  a.rotate(90, 0, 0, 1);
  a.rotate(90, 1, 0, 0);
  OpenGL::Matrix b;
  const Vector3d& p = record.position;
  const Vector3d rows[3] = {s, u, f};
  for (int r = 0; r < 3; ++r) {
    b[r] = rows[r].x;
    b[4 + r] = rows[r].y;
    b[8 + r] = rows[r].z;
    b[12 + r] = -rows[r].dot(p);
  }
  a.multiply(b);  // the three angle rotations and the eye translation, without the Z-up base

  eye = record.position;
  pivot = Vector3d();
  const double* m = a.m;
  angle_x = std::atan2(m[9], m[10]) * degrees_per_radian;
  angle_y = -std::atan2(-m[8], std::sqrt(m[9] * m[9] + m[10] * m[10])) * degrees_per_radian;
  angle_z = -std::atan2(m[4], m[0]) * degrees_per_radian;
  field_of_view = record.field_of_view;
  zoom = record.zoom;
  // The cached matrix is the whole view, as apply_view builds it, so that picks through it
  // before the next frame see the new placement.
  OpenGL::Matrix view;
  if (oblique) view.multiply(OpenGL::Matrix(oblique_shear));
  rotate_to_z_up(view);
  view.rotate(angle_x, 1, 0, 0);
  view.rotate(angle_y, 0, 1, 0);
  view.rotate(angle_z, 0, 0, 1);
  view.translate(-eye.x, -eye.y, -eye.z);
  const double s_zoom = std::fabs(zoom);
  view.scale(s_zoom, s_zoom, s_zoom);
  for (int i = 0; i < 16; ++i) view_matrix[i] = view[i];
  return true;
}

void CentralCam::get_direction(CameraDirection& record) const {
  OpenGL::Matrix r;
  rotate_to_z_up(r);
  r.rotate(angle_x, 1, 0, 0);
  r.rotate(angle_y, 0, 1, 0);
  r.rotate(angle_z, 0, 0, 1);
  record.position = eye;
  record.direction = Vector3d(-r[2], -r[6], -r[10]);
  record.up = Vector3d(r[1], r[5], r[9]);
  record.field_of_view = int32_t(field_of_view);
  record.zoom = zoom;
}
