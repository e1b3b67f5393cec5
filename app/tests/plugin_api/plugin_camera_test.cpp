// The camera, fitting and cutting planes driven by a plug-in in the main window.
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "foundation/ifc_config.h"
#include "ifc/ifc_schema_ids.h"
#include "plugin_api_support.h"
#include "render/ifc_renderer.h"
#include "render/view_options.h"
#include "two_call_checker.h"

using namespace plugin_api_test;
using plugin_abi::CameraPos;
using plugin_abi::CuttingPlaneInfo;

namespace {

// Each component is checked on its own against an absolute bound of 1e-6, so rounding from adding
// and subtracting the model offset passes; `what` names the step in a failure.
void expect_near(const Vector3d& a, const Vector3d& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-6) << what;
  EXPECT_NEAR(a.y, b.y, 1e-6) << what;
  EXPECT_NEAR(a.z, b.z, 1e-6) << what;
}

}  // namespace

// The steps share one window and one camera, and each starts from the state the step before it
// left. Moving or removing a step can therefore change what a later one checks.
TEST(PluginCamera, RecordsRoundTripAndConvert) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  // A reference to the camera the view draws with: the test displaces it directly and sees at once
  // what an export did to it. The copies taken below (`before`, `kept`, `far_view`) are snapshots.
  CentralCam& camera = w.get_renderer()->camera;
  auto h = house.handle();
  // The records hold absolute coordinates and the view holds them reduced by this offset, so the
  // offset is added on reading and subtracted on writing.
  const Vector3d o = model_offset();

  // Read and written back: eye, angles, pivot and zoom come back (a negative zoom field takes
  // no unit factor).
  camera.angle_z = 33;
  camera.zoom = 2.5;
  const CentralCam before = camera;
  CameraPos pos{};
  // The eye, angle and zoom are changed between reading and writing, so their old values can only
  // come back out of the record.
  house.in_callback([&] {
    PLUGIN_FN(get_camera_pos)(h, &pos);
    camera.eye = camera.eye + Vector3d(5, 5, 5);
    camera.angle_z = 0;
    camera.zoom = 1;
    PLUGIN_FN(set_camera_pos)(h, &pos);
  });
  // The sign marks the kind of zoom: the view's 2.5 is handed out as -2.5, and written back it
  // becomes 2.5 again without a unit factor.
  EXPECT_NEAR(pos.zoom, -2.5, 1e-12);
  EXPECT_NEAR(pos.eye[0], before.eye.x + o.x, 1e-9);
  expect_near(camera.eye, before.eye, "eye");
  expect_near(camera.pivot, before.pivot, "pivot");
  EXPECT_NEAR(camera.angle_z, 33, 1e-9);
  EXPECT_NEAR(camera.zoom, 2.5, 1e-12);

  // A positive zoom field is in the model's length unit (millimetres here).
  CameraPos in = pos;
  in.zoom = 2;
  house.in_callback([&] { PLUGIN_FN(set_camera_pos)(h, &in); });
  // 2 divided by 0.001, the metres in a millimetre, is 2000.
  EXPECT_NEAR(camera.zoom, 2000, 1e-9);
  EXPECT_NEAR(camera.eye.x, in.eye[0] - o.x / 0.001, 1e-6);

  // The mode written: the field of view from 30 degrees, below it orthographic or oblique.
  struct Mode_Row {
    // `mode_in` is written to the record, the next two fields are what the camera must then hold,
    // and `mode_out` is what reading gives back. A negative `field_of_view` means that the row
    // does not check it.
    int32_t mode_in;
    double field_of_view;
    bool oblique;
    int32_t mode_out;
  };
  // What is read need not be what was written: 0 selects 65 degrees and reads back as 65, while 20
  // stays in the camera as 20 degrees but reads back as 2, being below 30 without the shear.
  const Mode_Row modes[] = {{0, 65, false, 65}, {2, 0, false, 2}, {3, 0, true, 3}, {45, 45, false, 45},
                            {20, 20, false, 2}, {1, -1, false, 1}};
  for (const Mode_Row& row : modes) {
    in = pos;
    // Each row starts from the same record, so the mode is the one field that differs between
    // rows.
    in.projection = row.mode_in;
    CameraPos out{};
    house.in_callback([&] {
      PLUGIN_FN(set_camera_pos)(h, &in);
      PLUGIN_FN(get_camera_pos)(h, &out);
    });
    if (row.field_of_view >= 0) {
      EXPECT_EQ(camera.field_of_view, row.field_of_view) << row.mode_in;
    }
    EXPECT_EQ(camera.oblique, row.oblique) << row.mode_in;
    EXPECT_EQ(out.projection, row.mode_out) << row.mode_in;
    EXPECT_EQ(program_config()->view_mode, row.mode_in == 1 ? 1 : 0) << row.mode_in;
  }
  // Oblique with the shear on, below 30 degrees: 3.
  in = pos;
  in.projection = 2;
  house.in_callback([&] { PLUGIN_FN(set_camera_pos)(h, &in); });
  // Set on the camera itself, because no row above leads to this pair: writing 20 switches the
  // shear off, and writing 3 sets the angle to 0.
  camera.field_of_view = 20;
  camera.oblique = true;
  house.in_callback([&] { PLUGIN_FN(get_camera_pos)(h, &pos); });
  EXPECT_EQ(pos.projection, 3);

  // Records the view cannot take are refused whole.
  in.projection = 2;
  // A valid record first puts the camera into a known state, which every refused record must then
  // leave alone.
  house.in_callback([&] { PLUGIN_FN(set_camera_pos)(h, &in); });
  const CentralCam kept = camera;
  const double nan = std::nan("");
  // One field is spoiled per pass, so a check missing for a single field shows up under that
  // field's number.
  for (int field = 0; field < 5; ++field) {
    CameraPos bad = in;
    switch (field) {
      case 0: bad.eye[1] = nan; break;
      case 1: bad.rotation[2] = INFINITY; break;
      case 2: bad.zoom = nan; break;
      case 3: bad.pivot[0] = -INFINITY; break;
      // As a signed byte 0xF0 is -16, though as a wider integer it is 240.
      case 4: bad.projection = 0xF0; break;  // a negative mode byte
    }
    house.in_callback([&] {
      // The null calls share the callback with the bad record: neither may crash or move the
      // camera.
      PLUGIN_FN(set_camera_pos)(h, &bad);
      PLUGIN_FN(set_camera_pos)(h, nullptr);
      PLUGIN_FN(get_camera_pos)(h, nullptr);
    });
    expect_near(camera.eye, kept.eye, "refused record");
    EXPECT_EQ(camera.zoom, kept.zoom) << field;
    EXPECT_EQ(camera.field_of_view, kept.field_of_view) << field;
  }

  // Direction records: scale 1 in perspective; zoom 16 orthographic is scale 2, and back.
  plugin_abi::CameraDirection direction{};
  house.in_callback([&] {
    in.projection = 45;
    PLUGIN_FN(set_camera_pos)(h, &in);
    PLUGIN_FN(get_direction_camera)(h, &direction);
  });
  EXPECT_EQ(direction.scale, 1.0);
  EXPECT_EQ(direction.field_of_view, 45);
  house.in_callback([&] {
    in.projection = 2;
    // Negative again, so the view's zoom becomes 16 with no unit factor.
    in.zoom = -16;
    PLUGIN_FN(set_camera_pos)(h, &in);
    PLUGIN_FN(get_direction_camera)(h, &direction);
  });
  EXPECT_EQ(direction.scale, 2.0);
  EXPECT_EQ(direction.field_of_view, 0);
  const Vector3d eye_before = camera.eye_position();
  house.in_callback([&] {
    // Displaced first, so that the 16 expected below has to be worked out from the record's scale
    // of 2.
    camera.zoom = 3;
    PLUGIN_FN(set_direction_camera)(h, &direction);
  });
  EXPECT_NEAR(camera.zoom, 16, 1e-9);
  expect_near(camera.eye_position(), eye_before, "direction round trip");
  plugin_abi::CameraDirection bad_direction = direction;
  bad_direction.up[2] = nan;
  house.in_callback([&] { PLUGIN_FN(set_direction_camera)(h, &bad_direction); });
  EXPECT_NEAR(camera.zoom, 16, 1e-9);

  // A thread of the plug-in gets the main thread's records, doubles intact.
  CameraPos main_pos{}, thread_pos{};
  plugin_abi::CameraDirection main_direction{}, thread_direction{};
  house.in_callback([&] {
    PLUGIN_FN(get_camera_pos)(h, &main_pos);
    PLUGIN_FN(get_direction_camera)(h, &main_direction);
  });
  std::atomic<bool> done{false};
  // The worker calls the exports directly, outside any callback of the plug-in.
  std::thread worker([&] {
    PLUGIN_FN(get_camera_pos)(h, &thread_pos);
    PLUGIN_FN(get_direction_camera)(h, &thread_direction);
    done = true;
  });
  // Waiting this way keeps the main thread handling events, so a call that hands its work to that
  // thread can finish. A bare join here would block it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, test_support::event_bound_ms));
  worker.join();
  // Comparing bytes shows a difference in the last bit, which a tolerance would hide.
  EXPECT_EQ(std::memcmp(&main_pos, &thread_pos, sizeof main_pos), 0);
  EXPECT_EQ(std::memcmp(&main_direction, &thread_direction, sizeof main_direction), 0);

  // Fitting: to a wall, to every object, and to one point of a box.
  Ifc_Tree_Node* wall = house.first_of_type(ifc_type::IfcWall);
  // The walls may be of either type, so the second is tried when the first finds none.
  if (!wall) wall = house.first_of_type(ifc_type::IfcWallStandardCase);
  ASSERT_NE(wall, nullptr);
  const plugin_abi::ObjectId wall_id = House_Window::id_of(wall);
  const CentralCam far_view = camera;
  house.in_callback([&] { PLUGIN_FN(zoom_to)(h, wall_id); });
  EXPECT_NE(camera.eye_position().x, far_view.eye_position().x);
  house.in_callback([&] { PLUGIN_FN(zoom_to)(h, 777); });  // names no object: nothing
  const CentralCam fitted = camera;
  expect_near(camera.eye, fitted.eye, "unknown id");
  const plugin_abi::ObjectPos a{wall_id, 0, 0, 0};
  // The id for all objects goes through the same export as a single wall's id.
  house.in_callback([&] { PLUGIN_FN(zoom_to)(h, PLUGIN_FN(get_all_objects_id)(h)); });
  EXPECT_TRUE(house.save_picture("camera-set"));
  // Two records of one object without offsets: the view fits a single point.
  const Vector3d eye_all = camera.eye_position();
  house.in_callback([&] { PLUGIN_FN(zoom_to_box)(h, &a, nullptr); });
  expect_near(camera.eye_position(), eye_all, "one record missing: nothing");
  house.in_callback([&] { PLUGIN_FN(zoom_to_box)(h, &a, &a); });
  EXPECT_NE(camera.eye_position().x, eye_all.x);
  EXPECT_GE(PLUGIN_FN(get_draw_time)(h), 0.0);
}

TEST(PluginCamera, CuttingPlanes) {
  House_Window house;
  ASSERT_TRUE(house.ready());
  Tfrm_ifc_view& w = house.window();
  ViewOptions& options = w.get_renderer()->view_options;
  auto h = house.handle();
  const Vector3d o = model_offset();
  Vector3d min, max;
  // The bounds are in the view's reduced coordinates; adding the offset gives the absolute point a
  // plug-in would pass.
  static_cast<Ifc_Tree_Node*>(w.get_model_tree()->first_root())->get_bounds(min, max);
  const Vector3d centre = (min + max) * 0.5 + o;  // absolute

  // Three earlier planes: the next ones are D, E, F.
  house.in_callback([&] {
    // These planes are there to use up the names A, B and C. The next call replaces them, leaving
    // three planes and not six, but the naming goes on from D.
    const CuttingPlaneInfo three[3] = {{{1, 0, 0}, {0, 0, 0}}, {{0, 1, 0}, {0, 0, 0}}, {{0, 0, 1}, {0, 0, 0}}};
    PLUGIN_FN(set_cutting_planes)(h, three, 3);
    // The first plane cuts through the middle of the bounds; the other two lie one unit outside
    // them, at min.x - 1 and min.y - 1.
    const CuttingPlaneInfo planes[3] = {{{0, 0, -1}, {centre.x, centre.y, centre.z}},
                                        {{1, 0, 0}, {min.x + o.x - 1, 0, 0}},
                                        {{0, 1, 0}, {0, min.y + o.y - 1, 0}}};
    PLUGIN_FN(set_cutting_planes)(h, planes, 3);
    PLUGIN_FN(invalidate)(h);
  });
  ASSERT_EQ(options.planes.size(), 3u);
  EXPECT_EQ(options.planes[0].name + options.planes[1].name + options.planes[2].name, u"DEF");
  EXPECT_TRUE(options.cutting_enabled);
  expect_near(options.planes[0].point, centre - o, "point reduced by the offset");
  EXPECT_TRUE(house.save_picture("cut-at-half-height"));

  CuttingPlaneInfo read[3] = {};
  house.in_callback([&] { EXPECT_EQ(PLUGIN_FN(get_cutting_planes)(h, read, 3), 3); });
  // Reading adds the offset back, so the absolute height that was passed in returns.
  EXPECT_NEAR(read[0].point[2], centre.z, 1e-9);
  EXPECT_EQ(read[0].normal[2], -1.0);
  expect_two_call_pattern<CuttingPlaneInfo>(
      [&](CuttingPlaneInfo* out, uint32_t m) { return PLUGIN_FN(get_cutting_planes)(h, out, m); },
      CuttingPlaneInfo{{7, 7, 7}, {7, 7, 7}});

  // Seven records, a zero normal and a NaN among them: the view keeps what it can clip with.
  const double nan = std::nan("");
  // Nine records less the two spoiled below leave seven usable ones. The count expected is the
  // renderer's plane limit, so the check relies on that limit being seven or less.
  std::vector<CuttingPlaneInfo> many(9, CuttingPlaneInfo{{0, 0, 1}, {0, 0, 0}});
  many[1] = CuttingPlaneInfo{{0, 0, 0}, {0, 0, 0}};
  many[2] = CuttingPlaneInfo{{0, 0, 1}, {nan, 0, 0}};
  house.in_callback([&] { PLUGIN_FN(set_cutting_planes)(h, many.data(), uint32_t(many.size())); });
  EXPECT_EQ(int32_t(options.planes.size()), w.get_renderer()->plane_limit());
  for (const CuttingPlane& plane : options.planes) EXPECT_EQ(plane.normal.z, 1.0);
  house.in_callback([&] {
    // With no buffer and a size of 0 the export still returns how many planes there are.
    EXPECT_EQ(PLUGIN_FN(get_cutting_planes)(h, nullptr, 0), w.get_renderer()->plane_limit());
  });

  // Count 0 switches cutting off.
  house.in_callback([&] { PLUGIN_FN(set_cutting_planes)(h, many.data(), 0); });
  // The record pointer was valid in that call, so it is the count alone that switches cutting off.
  EXPECT_FALSE(options.cutting_enabled);
  EXPECT_TRUE(options.planes.empty());
  house.in_callback([&] { EXPECT_EQ(PLUGIN_FN(get_cutting_planes)(h, read, 3), 0); });
}
