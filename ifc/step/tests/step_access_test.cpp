#include <gtest/gtest.h>

#include <string>

#include "ifc/ifc_schema.h"
#include "ifc/step_access.h"
#include "ifc/step_parse.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
#include "step_text_records.h"

namespace {

class StepAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    step_id_renumber_init();
    step_store_reset(16);
  }
  void TearDown() override {
    release_step_entities();
    step_id_renumber_free();
  }
  const Step_Entity* load(const std::string& source) {
    std::string text = assemble_record(source);
    Step_Entity* e = step_parse_record(scanner_, text.data(), text.size(), step_entity_alloc());
    if (e != nullptr) step_store_set(e->new_id, e);
    return e;
  }
  Step_Scanner scanner_;
};

// Parameters 0 .. 14, and 15 past the end.
const char* const sample =
    "#1=X((),$,*,5,2.5,'t',.U.,IFCLOGICAL(.U.),IFCBOOLEAN(.T.),.NOTDEFINED.,.NOSUCH.,#2,#999,"
    "(#2,'x',3,4.5),IFCLENGTHMEASURE(2.));";

TEST_F(StepAccess, ScalarAccessorsOverEveryKind) {
  const Step_Entity* two = load("#2=Y();");
  const Step_Entity* e = load(sample);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(step_param_count(e), 15u);
  const bool present[] = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  const int32_t ints[] = {0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const double reals[] = {0, 0, 0, 5, 2.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2.0, 0};
  const int32_t enums[] = {-1, -1, -1, -1, -1, -1, 2, -1, -1, 20, -1, -1, -1, -1, -1, -1};
  const char16_t* texts[] = {nullptr, nullptr, nullptr, nullptr,       nullptr, u"t",
                             u"U",    nullptr, nullptr, u"NOTDEFINED", nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(step_param_present(e, i), present[i]);
    EXPECT_EQ(step_param_int(e, i), ints[i]);
    EXPECT_EQ(step_param_real(e, i), reals[i]);
    EXPECT_EQ(step_param_enum(e, i), enums[i]);
    EXPECT_EQ(step_param_optional_real(e, i).present, i == 4);
    EXPECT_EQ(step_param_optional_real(e, i).value, i == 4 ? 2.5 : 0.0);
    EXPECT_EQ(step_param_list_size(e, i), i == 13 ? 4u : 0u);
    if (texts[i] == nullptr)
      EXPECT_EQ(step_param_text(e, i), nullptr);
    else
      EXPECT_EQ(std::u16string(step_param_text(e, i)), texts[i]);
    EXPECT_EQ(step_param_entity(e, i), i == 11 ? two : nullptr);
  }
  EXPECT_EQ(step_param_bool(e, 6), 2);  // .U.
  EXPECT_EQ(step_param_bool(e, 7), 0);  // IFCLOGICAL(.U.)
  EXPECT_EQ(step_param_bool(e, 8), 1);  // IFCBOOLEAN(.T.)
  EXPECT_EQ(step_param_bool(e, 1), 0);
  EXPECT_EQ(step_param_enum_or_default(e, 1), ifc_enum::NOTDEFINED);
  EXPECT_EQ(step_param_enum_or_default(e, 15), ifc_enum::NOTDEFINED);
  EXPECT_EQ(step_param_enum_or_default(e, 9), ifc_enum::NOTDEFINED);
  EXPECT_EQ(step_param_enum_or_default(e, 6), 2);
  EXPECT_EQ(step_param_ref_id(e, 2), 0);  // "*" has no value
  EXPECT_EQ(step_param_ref_id(e, 11), static_cast<int32_t>(two->new_id));
  EXPECT_NE(step_param_ref_id(e, 12), 0);  // #999 has an id but no record
  EXPECT_EQ(step_param_abs_real(load("#3=X(-4.5);"), 0), 4.5);
}

TEST_F(StepAccess, ListAccessors) {
  const Step_Entity* two = load("#2=Y();");
  const Step_Entity* e = load(sample);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(step_param_list_item(e, 13, 0)->kind(), step_kind_ref);
  EXPECT_EQ(step_param_list_entity(e, 13, 0), two);
  EXPECT_EQ(step_param_list_ref(e, 13, 0), static_cast<int32_t>(two->new_id));
  EXPECT_EQ(std::u16string(step_param_list_text(e, 13, 1)), u"x");
  EXPECT_EQ(step_param_list_real(e, 13, 2), 3.0);
  EXPECT_EQ(step_param_list_real(e, 13, 3), 4.5);
  EXPECT_EQ(step_param_list_raw(e, 13, 2), 3);
  EXPECT_EQ(step_param_list_ref(e, 13, 1), 0);
  EXPECT_EQ(step_param_list_item(e, 13, 4), nullptr);
  EXPECT_EQ(step_param_list_item(e, 13, -1), nullptr);
  EXPECT_EQ(step_param_list_text(e, 13, 4), nullptr);
  EXPECT_EQ(step_param_list_entity(e, 13, 4), nullptr);
  // A parameter that is not a list stands for itself, whatever the element index.
  EXPECT_EQ(step_param_list_item(e, 11, 7), &step_param_at(e, 11));
  EXPECT_EQ(step_param_list_entity(e, 11, 3), two);
  EXPECT_EQ(step_param_list_item(e, 0, 0), nullptr);  // "()"
  EXPECT_EQ(step_param_list_item(e, 15, 0)->kind(), step_kind_unset);
}

TEST_F(StepAccess, EmptyRecordAndNullRecordGiveEmptyResults) {
  const Step_Entity* empty = load("#7=X();");
  for (const Step_Entity* e : {empty, static_cast<const Step_Entity*>(nullptr)}) {
    EXPECT_EQ(step_param_count(e), 0u);
    for (int i : {0, 3, -1}) {
      EXPECT_FALSE(step_param_present(e, i));
      EXPECT_EQ(step_param_int(e, i), 0);
      EXPECT_EQ(step_param_real(e, i), 0.0);
      EXPECT_FALSE(step_param_optional_real(e, i).present);
      EXPECT_EQ(step_param_enum(e, i), -1);
      EXPECT_EQ(step_param_text(e, i), nullptr);
      EXPECT_EQ(step_param_entity(e, i), nullptr);
      EXPECT_EQ(step_param_ref_id(e, i), 0);
      EXPECT_EQ(step_param_list_size(e, i), 0u);
      EXPECT_EQ(step_param_list_text(e, i, 0), nullptr);
      EXPECT_EQ(step_param_list_entity(e, i, 0), nullptr);
    }
  }
}

TEST_F(StepAccess, NestedListsAndMeasuresHoldingLists) {
  const Step_Entity* e =
      load("#1=X(((1.,2.),(3.,4.,5.)),IFCLENGTHMEASURE((1.)),IFCLINEINDEX((1,2)));");
  ASSERT_NE(e, nullptr);
  const Step_Param* second = step_param_list_item(e, 0, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(step_value_list_size(*second), 3u);
  EXPECT_EQ(step_value_real(*step_value_list_item(*second, 2)), 5.0);
  EXPECT_EQ(step_value_list_item(*second, 3), nullptr);
  EXPECT_EQ(step_param_real(e, 1), 0.0);  // a list is never read as a number
  EXPECT_EQ(step_param_list_size(e, 2), 2u);
}

TEST_F(StepAccess, StoreGrowsOnDemandAndReleaseEmptiesIt) {
  step_store_reset(4);
  Step_Entity* r = step_entity_alloc();
  r->new_id = 1000;
  step_store_set(1000, r);
  EXPECT_EQ(step_store_count(), 1001u);
  EXPECT_EQ(step_store_get(1000), r);
  EXPECT_EQ(*step_store_slot(1000), r);
  EXPECT_EQ(step_store_get(999), nullptr);
  EXPECT_EQ(step_store_get(1001), nullptr);
  // More records than one pool block holds.
  Step_Entity* last = nullptr;
  for (uint32_t k = 0; k < step_records_per_block + 10; ++k) last = step_entity_alloc();
  EXPECT_EQ(last->new_id, 0u);
  EXPECT_EQ(last->params, nullptr);
  release_step_entities();
  EXPECT_EQ(step_store_count(), 0u);
  EXPECT_EQ(step_store_get(1000), nullptr);
}

}  // namespace
