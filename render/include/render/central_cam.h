#pragma once
// The camera of a 3D view: perspective or orthographic projection, a Z-up view built from three
// angles, an eye in zoomed coordinates (world x zoom), a pivot to orbit about, an optional oblique
// shear and the cached modelview matrix. It works on the fixed-function matrix state of the
// current GL context (the caller chooses the matrix mode). Main thread only; copied by value.
#include "render/camera_direction.h"
#include "math/vector3.h"

namespace OpenGL {

class Camera {
 public:
  virtual ~Camera() = default;
  // Current matrix := the camera's cached matrix.
  virtual void load_matrix() const = 0;
};

}  // namespace OpenGL

class CentralCam : public OpenGL::Camera {
 public:
  CentralCam();

  double near_distance = 10.0;
  double field_of_view = 65.0;  // degrees; 0 selects the orthographic projection
  double zoom = 1.0;
  double angle_x = 0, angle_y = 0, angle_z = 0;  // degrees: roll, tilt, turn about world Z
  Vector3d eye;                                  // zoomed coordinates
  Vector3d pivot;                                // world coordinates
  bool oblique = false;
  double view_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major

  // Perspective: 30 / -45; orthographic: straight down (90 / 90). angle_x 0.
  void reset_angles();
  void load_matrix() const override;
  // Multiplies the current matrix by the projection for the aspect (width / height).
  void apply_projection(double aspect) const;
  // Loads the view transform and caches it in view_matrix.
  void apply_view();
  // View that flattens the model onto its floor (kind 0), a y side (1) or an x side (2) plane,
  // `offset` beyond the box given by its centre and half extents.
  void apply_flat_projection(int kind, const Vector3d& centre, const Vector3d& half_extents,
                             double offset);
  // View with the model flattened onto its bottom plane and moved beside itself along +Y or +X.
  void apply_side_projection(bool along_y, const Vector3d& centre, const Vector3d& half_extents,
                             double offset);
  // Unit camera axes in world coordinates (view_axis points towards the eye); each refreshes
  // view_matrix from the current angles, eye and zoom.
  Vector3d right_axis();
  Vector3d up_axis();
  Vector3d view_axis();
  // eye / zoom (eye itself when zoom is 0).
  Vector3d eye_position() const;
  // Turns the eye about `centre` (zoomed coordinates) by a degrees about the right axis and b
  // degrees about world Z.
  void orbit(const Vector3d& centre, double a, double b);
  void set_angles(double y, double z);
  // Places the camera from the record. Refused (false, camera unchanged) when the direction is
  // zero or the up vector is zero or parallel to it, which would give a degenerate view.
  bool set_direction(const CameraDirection& record);
  void get_direction(CameraDirection& record) const;

 private:
  void apply_base_and_angles(bool single_precision_angles) const;
  Vector3d matrix_row(int row);
};
