#pragma once
// Geometry objects made from STEP text through the entity factory, with the geometry classes
// installed and the tessellation values at their defaults (37, 32, 5, 3). Each load starts from
// an empty entity store and a new current model.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/geometry_init.h"
#include "geometry/profile_def.h"
#include "geometry/tessellation_settings.h"
#include "ifc/current_tree.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/step_parse.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
#include "math/vector3.h"
#include "step_text_records.h"

class Geometry_Text : public ::testing::Test {
 protected:
  void SetUp() override {
    geometry_register_entity_classes();
    set_segment_params(nullptr);
  }
  void TearDown() override {
    release();
    set_segment_params(nullptr);
  }

  // The instance records of a file's DATA section, read as a file of the given schema
  // (1 IFC2X3, 2 IFC4).
  void load(const std::string& records, int schema = 2) {
    release();
    ifc_context_reset();
    step_id_renumber_init();
    step_store_reset(step_store_grow_add);
    ifc_context().schema = schema;
    Step_Scanner scanner;
    for (const std::string& r : split_instance_records("DATA;\n" + records + "\nENDSEC;\n")) {
      Step_Entity* e = step_parse_record(scanner, r.data(), r.size(), step_entity_alloc());
      ASSERT_NE(e, nullptr) << r;
      step_store_set(e->new_id, e);
    }
    tree_ = ifc_new_current_tree();
  }

  // The object of the record written as #file_id, as class T (null when it is not one).
  template <class T>
  T* object(uint32_t file_id) {
    return dynamic_cast<T*>(ifc_get_or_create(step_store_get(step_id_renumber(file_id))));
  }

 private:
  void release() {
    if (!tree_) return;
    tree_.reset();
    release_step_entities();
    step_id_renumber_free();
    ifc_context_reset();
  }

  std::unique_ptr<Ifc_Tree> tree_;
};

inline void expect_near(const Vector3d& actual, const Vector3d& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline std::vector<Vector3d> points_of(const Dptr_vct<Vector3d>& loop) {
  return std::vector<Vector3d>(loop.begin(), loop.end());
}

inline std::vector<Vector3d> outer_loop(Ifc_Profile_Def& profile) {
  Dptr_vct<Vector3d> loop;
  Ifc_Profile_Def::get_outer_loop(profile, loop);
  return points_of(loop);
}

inline std::vector<Vector3d> inner_loop(Ifc_Profile_Def& profile, int k) {
  Dptr_vct<Vector3d> loop;
  Ifc_Profile_Def::get_inner_loop(profile, k, loop);
  return points_of(loop);
}

inline void expect_points(const std::vector<Vector3d>& actual,
                          const std::vector<Vector3d>& expected, double tolerance = 1e-9) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    expect_near(actual[i], expected[i], tolerance);
  }
}
