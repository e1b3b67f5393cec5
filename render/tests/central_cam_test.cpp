#include "render/central_cam.h"

#include <gtest/gtest.h>

#include <array>

#include "gl_test_support.h"

namespace {

using Matrix16 = std::array<double, 16>;

Matrix16 read_matrix(GLenum which) {
  Matrix16 m;
  glGetDoublev(which, m.data());
  return m;
}

Matrix16 view_of(CentralCam& camera) {
  glMatrixMode(GL_MODELVIEW);
  camera.apply_view();
  Matrix16 m;
  std::copy(std::begin(camera.view_matrix), std::end(camera.view_matrix), m.begin());
  return m;
}

void expect_near(const Matrix16& a, const Matrix16& b, double tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

void expect_near(const Vector3d& a, const Vector3d& b, double tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CentralCamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control_ = gl_test::shown_control();
    if (!control_) GTEST_SKIP();
    control_->makeCurrent();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  void TearDown() override {
    if (control_) control_->doneCurrent();
  }
  std::unique_ptr<OpenGL::TOpenGl> control_;
};

TEST_F(CentralCamTest, OrthographicProjectionSpansFixedVolumeWhateverTheZoom) {
  CentralCam camera;
  camera.field_of_view = 0;
  for (double zoom : {1.0, 1000.0, -3.0}) {
    camera.zoom = zoom;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    camera.apply_projection(2.0);
    const Matrix16 m = read_matrix(GL_PROJECTION_MATRIX);
    EXPECT_NEAR(m[0], 2.0 / 16.0, 1e-7);    // x from -8 to 8
    EXPECT_NEAR(m[5], 2.0 / 8.0, 1e-7);     // y from -4 to 4
    EXPECT_NEAR(m[10], -2.0 / 2000, 1e-9);  // depth from -1000 to 1000
    EXPECT_DOUBLE_EQ(m[12], 0);
    EXPECT_DOUBLE_EQ(m[13], 0);
  }
  glMatrixMode(GL_MODELVIEW);
}

TEST_F(CentralCamTest, DefaultsAndResetAngles) {
  CentralCam camera;
  EXPECT_EQ(camera.field_of_view, 65.0);
  EXPECT_EQ(camera.near_distance, 10.0);
  EXPECT_EQ(camera.angle_y, 30.0);
  EXPECT_EQ(camera.angle_z, -45.0);
  camera.field_of_view = 0;
  camera.reset_angles();
  EXPECT_EQ(camera.angle_x, 0.0);
  EXPECT_EQ(camera.angle_y, 90.0);
  EXPECT_EQ(camera.angle_z, 90.0);
}

TEST_F(CentralCamTest, ZeroAnglesLookAlongMinusXWithYRightAndZUp) {
  CentralCam camera;
  camera.angle_x = camera.angle_y = camera.angle_z = 0;
  expect_near(camera.right_axis(), Vector3d(0, 1, 0), 1e-6);
  expect_near(camera.up_axis(), Vector3d(0, 0, 1), 1e-6);
  expect_near(camera.view_axis(), Vector3d(1, 0, 0), 1e-6);
}

TEST_F(CentralCamTest, NegativeZoomDrawsLikePositiveZoom) {
  CentralCam camera;
  camera.eye = Vector3d(100, -50, 20);
  camera.zoom = 2.5;
  const Matrix16 positive = view_of(camera);
  camera.zoom = -2.5;
  expect_near(view_of(camera), positive, 0);
  expect_near(camera.eye_position(), Vector3d(-40, 20, -8), 1e-12);
}

TEST_F(CentralCamTest, OrbitByNothingChangesNothing) {
  CentralCam camera;
  camera.eye = Vector3d(300, 200, 100);
  camera.zoom = 3;
  camera.pivot = Vector3d(5, 6, 7);
  const Matrix16 before = view_of(camera);
  const CentralCam copy = camera;
  camera.orbit(camera.pivot * camera.zoom, 0, 0);
  EXPECT_EQ(camera.eye, copy.eye);
  EXPECT_EQ(camera.angle_y, copy.angle_y);
  EXPECT_EQ(camera.angle_z, copy.angle_z);
  expect_near(view_of(camera), before, 0);
}

TEST_F(CentralCamTest, OrbitKeepsTheCentreInPlaceOnScreen) {
  CentralCam camera;
  camera.eye = Vector3d(300, 200, 100);
  camera.pivot = Vector3d(5, 6, 7);
  const Matrix16 before = view_of(camera);
  camera.set_angles(50, 10);
  EXPECT_DOUBLE_EQ(camera.angle_y, 50);
  EXPECT_DOUBLE_EQ(camera.angle_z, 10);
  OpenGL::Matrix a(reinterpret_cast<const double(&)[16]>(*before.data()));
  const Matrix16 after_values = view_of(camera);
  OpenGL::Matrix b(reinterpret_cast<const double(&)[16]>(*after_values.data()));
  expect_near(a.transform_point(camera.pivot), b.transform_point(camera.pivot), 1e-3);
}

TEST_F(CentralCamTest, SetDirectionThenGetDirectionKeepsThePlacement) {
  CentralCam camera;
  CameraDirection in;
  in.position = Vector3d(12.5, -7, 3);
  in.direction = Vector3d(1, 2, -0.5);
  in.up = Vector3d(0, 0, 1);
  in.zoom = 1;
  in.field_of_view = 40;
  ASSERT_TRUE(camera.set_direction(in));
  const Matrix16 placed(std::to_array(camera.view_matrix));
  // The eye sits at the position and looks along the direction.
  OpenGL::Matrix view(camera.view_matrix);
  Vector3d unit = in.direction;
  unit.normalize();
  expect_near(view.transform_point(in.position), Vector3d(0, 0, 0), 1e-9);
  expect_near(view.transform_point(in.position + unit * 5.0), Vector3d(0, 0, -5), 1e-9);
  // The angles found describe the same view as the one placed.
  expect_near(view_of(camera), placed, 1e-5);

  CameraDirection out;
  camera.get_direction(out);
  EXPECT_EQ(out.position, in.position);
  Vector3d direction = in.direction;
  direction.normalize();
  expect_near(out.direction, direction, 1e-9);
  EXPECT_NEAR(out.up.dot(direction), 0, 1e-9);
  EXPECT_GT(out.up.z, 0);
  EXPECT_EQ(out.field_of_view, 40);
  EXPECT_EQ(out.zoom, 1);
}

TEST_F(CentralCamTest, DegenerateDirectionsAreRefusedAndTheCameraKeepsItsView) {
  struct Case {
    const char* name;
    Vector3d direction, up;
  };
  const Case cases[] = {
      {"zero direction", Vector3d(0, 0, 0), Vector3d(0, 0, 1)},
      {"up along the direction", Vector3d(0, 0, -2), Vector3d(0, 0, 1)},
      {"up against the direction", Vector3d(1, 1, 0), Vector3d(-3, -3, 0)},
      {"zero up", Vector3d(1, 0, 0), Vector3d(0, 0, 0)},
  };
  for (const Case& c : cases) {
    CentralCam camera;
    camera.eye = Vector3d(1, 2, 3);
    const Matrix16 before = view_of(camera);
    CameraDirection record;
    record.position = Vector3d(9, 9, 9);
    record.direction = c.direction;
    record.up = c.up;
    record.field_of_view = 10;
    EXPECT_FALSE(camera.set_direction(record)) << c.name;
    EXPECT_EQ(camera.eye, Vector3d(1, 2, 3)) << c.name;
    EXPECT_EQ(camera.field_of_view, 65.0) << c.name;
    expect_near(Matrix16(std::to_array(camera.view_matrix)), before, 0);
  }
}

TEST_F(CentralCamTest, FlatProjectionFlattensOntoTheFloorBelowTheBox) {
  CentralCam camera;
  camera.angle_x = camera.angle_y = camera.angle_z = 0;
  const Vector3d centre(10, 20, 30), half(1, 2, 3);
  CentralCam plain = camera;
  const Matrix16 view = view_of(plain);
  camera.apply_flat_projection(0, centre, half, 0.5);
  OpenGL::Matrix flat(camera.view_matrix);
  OpenGL::Matrix base(reinterpret_cast<const double(&)[16]>(*view.data()));
  // A point anywhere lands where the plain view draws it on the plane z = 30 - 3 - 0.5.
  const Vector3d p(11, 19, 31.7);
  expect_near(flat.transform_point(p), base.transform_point(Vector3d(11, 19, 26.5)), 1e-4);
}

}  // namespace
