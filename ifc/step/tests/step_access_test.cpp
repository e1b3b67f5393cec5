#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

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

uint64_t bits_of(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

double real_of_bits(uint64_t b) {
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// Every double must come back bit for bit, whatever kind holds it, and never pass for a list,
// a text or another kind.
TEST_F(StepAccess, RealsKeepEveryBitInEveryRealKind) {
  const double values[] = {0.0,
                           -0.0,
                           1.5,
                           -2.25e300,
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::lowest(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::quiet_NaN(),
                           real_of_bits(0x7FF8000000000123ull),
                           real_of_bits(0x7FF0000000000001ull),  // signalling NaN
                           real_of_bits(0xFFF7FFFFFFFFFFFFull)};
  const uint32_t kinds[] = {step_kind_real,   step_kind_length, step_kind_area,
                            step_kind_volume, step_kind_mass,   step_kind_label};
  for (uint32_t kind : kinds) {
    for (double v : values) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " bits " << std::hex << bits_of(v));
      Step_Param p{};
      step_param_set_real(p, kind, v);
      EXPECT_EQ(p.kind(), kind);
      EXPECT_EQ(bits_of(p.real()), bits_of(v));
      EXPECT_FALSE(p.has_items());
      EXPECT_EQ(p.count(), 0u);
      EXPECT_EQ(p.items(), nullptr);
      EXPECT_EQ(p.text(), nullptr);
      EXPECT_EQ(step_value_list_size(p), 0u);
      if (kind != step_kind_label) {
        EXPECT_EQ(bits_of(step_value_real(p)), bits_of(v));
      }
    }
  }
}

TEST_F(StepAccess, IntegersReferencesAndEnumsKeepTheirWholeRange) {
  const int32_t values[] = {0, 1, -1, std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min()};
  const uint32_t kinds[] = {step_kind_integer, step_kind_ref, step_kind_enum};
  for (uint32_t kind : kinds) {
    for (int32_t v : values) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " value " << v);
      Step_Param p{};
      step_param_set_kind(p, kind);
      step_param_set_int_value(p, v);
      EXPECT_EQ(p.kind(), kind);
      EXPECT_EQ(p.int_value(), v);
      EXPECT_EQ(p.count(), 0u);
      EXPECT_EQ(p.real(), 0.0);
      EXPECT_EQ(p.text(), nullptr);
    }
  }
  Step_Param empty_text{};
  step_param_set_text(empty_text, u"");
  EXPECT_EQ(empty_text.kind(), uint32_t{step_kind_text});
  ASSERT_NE(empty_text.text(), nullptr);
  EXPECT_EQ(empty_text.text()[0], u'\0');
}

// Short lists keep their count beside the address, long ones in the word before the elements.
TEST_F(StepAccess, ListsOfEveryLengthGiveBackTheirElements) {
  const uint32_t counts[] = {1, 2, 7, 8, 9, 15, 16, 1000, 70000};
  const uint32_t kinds[] = {step_kind_list, step_kind_unset, step_kind_label, step_kind_line_index,
                            step_kind_arc_index};
  for (uint32_t kind : kinds) {
    for (uint32_t n : counts) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " count " << n);
      std::vector<Step_Param> storage(n + 1);  // the count word first
      for (uint32_t k = 0; k < n; ++k) step_param_set(storage[k + 1], step_kind_integer, int(k));
      Step_Param p{};
      step_param_set_list(p, kind, storage.data() + 1, n);
      EXPECT_EQ(p.kind(), kind);
      EXPECT_TRUE(p.has_items());
      EXPECT_EQ(p.count(), n);
      EXPECT_EQ(p.items(), storage.data() + 1);
      EXPECT_EQ(p.real(), 0.0);
      EXPECT_EQ(step_value_real(p), 0.0);
      EXPECT_EQ(p.text(), nullptr);
      EXPECT_EQ(step_value_int(*p.items()), 0);
      EXPECT_EQ(step_value_int(p.items()[n - 1]), int(n - 1));
    }
    Step_Param empty{};
    step_param_set_list(empty, kind, nullptr, 0);
    EXPECT_EQ(empty.kind(), kind);
    EXPECT_FALSE(empty.has_items());
    EXPECT_EQ(empty.count(), 0u);
  }
}

// An address beyond the bits a parameter keeps stops the program with a message rather than
// storing a pointer that reads back elsewhere.
TEST(StepParamDeathTest, AddressBeyondTheValueBitsStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const uintptr_t beyond = uintptr_t{1} << Step_Param::kind_shift;
  Step_Param p{};
  EXPECT_DEATH(step_param_set_text(p, reinterpret_cast<const char16_t*>(beyond)), "47-bit");
  EXPECT_DEATH(step_param_set_list(p, step_kind_list, reinterpret_cast<Step_Param*>(beyond + 8), 3),
               "47-bit");
}

}  // namespace
