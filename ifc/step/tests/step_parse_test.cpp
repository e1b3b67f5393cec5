#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ifc/ifc_schema.h"
#include "ifc/step_access.h"
#include "ifc/step_parse.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
#include "step_record_format.h"
#include "step_text_records.h"

namespace {

class StepParse : public ::testing::Test {
 protected:
  void SetUp() override { step_id_renumber_init(); }
  void TearDown() override {
    release_step_entities();
    step_id_renumber_free();
  }
  // Parses a record as written in a file; "FAIL" when it is refused.
  std::string parse(const std::string& source) {
    std::string text = assemble_record(source);
    record_ = Step_Entity{};
    return format_step_record(step_parse_record(scanner_, text.data(), text.size(), &record_));
  }
  Step_Scanner scanner_;
  Step_Entity record_{};
};

struct Parse_Row {
  std::string source;
  const char* expected;
};

TEST_F(StepParse, TableOfRecords) {
  const std::string big(3000, 'A');
  const Parse_Row rows[] = {
      {"#12=IFCWALL('a',$,*,(1,2),.T.,IFCLABEL('b'),#5);", "'a',$,*,(i1,i2),e1,'b',#"},
      {"#1=X(IFCBOOLEAN(.F.),IFCBOOLEAN(.T.),IFCLOGICAL(.U.),IFCBOOLEAN(.TRUE.));", "b0,b1,b0,b0"},
      {"#1=X(IFCLENGTHMEASURE(2.5),IFCLENGTHMEASURE(2),IFCREAL(1.5),IFCLINEINDEX((1,2,3)));",
       "m9:2.5,i2,r1.5,k14(i1,i2,i3)"},
      {"#1=X(IFCPOSITIVELENGTHMEASURE(1.),IFCAREAMEASURE(3.),IFCVOLUMEMEASURE(4.),IFCMASSMEASURE(5."
       "));",
       "m9:1,m10:3,m11:4,m12:5"},
      {"#1=X(ifclabel(6.),IfcArcIndex((1,2,3)),IFCINTEGER(7),IFCTEXT('t'),IFCLABEL((1.)));",
       "m13:6,k15(i1,i2,i3),i7,'t',k13(r1)"},
      {"#1=X(IFCFOO((1,2)),IFCFOO(),3,IFCCOUNTMEASURE(2.E0));", "k0(i1,i2),i3,r2"},
      {"#1=X(1.E-3,-5,+5,-.5,1.5E+2,0.,-7.25e1,.5,1.E);",
       "r0.001,i-5,i5,r-0.5,r150,r0,r-72.5,r0.5,r1"},
      {"#1=X(..,.NOTDEFINED.,.notdefined.,.BREAKPRESSUREX.,.U.);", "e-1,e20,e-1,e-1,e2"},
      {"#1=X(\"0FF\",5,\"A\\\"B\");", "i5"},
      {"#1=X(((1,(2)),()),$);", "((i1,(i2)),()),$"},
      {"#1=X();", ""},
      {"#1 = X ( 1 , /* note */ 2 ) ;", "i1,i2"},
      {"#1=X(1 2);", "i1,i2"},
      {"#1=X(1,2)", "i1,i2"},  // cut off before ";"
      {"#1=X(2147483647,-2147483648,#2147483647);", "i2147483647,i-2147483648,#"},
      // Integers beyond 32 bits that fit 64 keep their record and their whole value.
      {"#1=X(2147483648,-2147483649,IFCINTEGER(3566495947134550445));",
       "i2147483648,i-2147483649,i3566495947134550445"},
      {"#1=X((1,9223372036854775807,-9223372036854775808,4,5,6,7,8),IFCREAL(1.5),7);",
       "(i1,i9223372036854775807,i-9223372036854775808,i4,i5,i6,i7,i8),r1.5,i7"},
      {"#1=X(1.E-999,-1.E-400);", "r0,r-0"},
      {"#1=X('it''s','\\X2\\00E9\\X0\\');", "'it's','?'"},
      // Lists of 8 elements and more keep their count apart from the elements; typed reals
      // keep their value apart from the parameter.
      {"#1=X((1,2,3,4,5,6,7),(1,2,3,4,5,6,7,8),IFCLENGTHMEASURE(-0.),IFCLABEL(0.));",
       "(i1,i2,i3,i4,i5,i6,i7),(i1,i2,i3,i4,i5,i6,i7,i8),m9:-0,m13:0"},
      {"#1=X(((1,2,3,4,5,6,7,8,9),(1,2)),(((10,11,12,13,14,15,16,17))),(1,(2,3,4,5,6,7,8,9)));",
       "((i1,i2,i3,i4,i5,i6,i7,i8,i9),(i1,i2)),(((i10,i11,i12,i13,i14,i15,i16,i17))),"
       "(i1,(i2,i3,i4,i5,i6,i7,i8,i9))"},
      {"#1=X(1,2,3,IFCMASSMEASURE(4.5),5,IFCLINEINDEX((1,2,3,4,5,6,7,8,9,10)),7,8,IFCREAL(9.));",
       "i1,i2,i3,m12:4.5,i5,k14(i1,i2,i3,i4,i5,i6,i7,i8,i9,i10),i7,i8,r9"},
      {"#1=X(IFCLINEINDEX(2.5),IFCFOO((1.,2.,3.,4.,5.,6.,7.,8.)),-1.E-300);",
       "k14(),k0(r1,r2,r3,r4,r5,r6,r7,r8),r-1e-300"},
      // Refused records.
      {"#1=X(=);", "FAIL"},
      {"#1=X(1:2);", "FAIL"},
      {"#1=X([1]);", "FAIL"},
      {"#1=X(1,2", "FAIL"},
      {"#1=X((1,2);", "FAIL"},
      {"#1=X('abc", "FAIL"},
      {"#1=X(9223372036854775808);", "FAIL"},
      {"#1=X(#2147483648);", "FAIL"},
      {"#1=X(#-1);", "FAIL"},
      {"#1=X(#A);", "FAIL"},
      {"#2147483648=X();", "FAIL"},
      {"#=X();", "FAIL"},
      {"#1=X(1.E999);", "FAIL"},
      {"#1=X(99999999999999999999);", "FAIL"},
      {"#1=" + big + "();", "FAIL"},
      {"#1=X(" + big + "(1));", "FAIL"},
      {"#1=X(." + big + ".);", "FAIL"},
      {"#1=X(" + big + ");", "FAIL"},
      {"#1=X(1." + big.substr(0, 0) + std::string(3000, '5') + ");", "FAIL"},
      {"#1=X(" + std::string(100000, '(') + ");", "FAIL"},
      {"#1=X(IFCLABEL('b')" + big + ");", "FAIL"},
      {"", "FAIL"},
      {"#", "FAIL"},
      {"#1", "FAIL"},
  };
  for (const Parse_Row& row : rows)
    EXPECT_EQ(parse(row.source), row.expected) << row.source.substr(0, 80);
}

// Code that computes with 32 bits finds no value in an integer beyond them; the 32-bit
// integers around it are untouched.
TEST_F(StepParse, AnIntegerBeyond32BitsReadsAsNoValueWhereThe32BitValueIsAsked) {
  ASSERT_EQ(parse("#1=X(IFCINTEGER(3566495947134550445),-5,(4294967297,3));"),
            "i3566495947134550445,i-5,(i4294967297,i3)");
  const Step_Param& wide = step_param_at(&record_, 0);
  EXPECT_EQ(wide.kind(), uint32_t(step_kind_integer));
  EXPECT_TRUE(wide.is_wide_integer());
  EXPECT_EQ(wide.integer64(), 3566495947134550445);
  EXPECT_EQ(wide.int_value(), 0);
  EXPECT_EQ(step_param_int(&record_, 0), 0);
  EXPECT_EQ(step_param_real(&record_, 0), 0.0);
  EXPECT_EQ(step_param_list_raw(&record_, 2, 0), 0);  // low 32 bits would read as 1
  EXPECT_EQ(step_param_list_raw(&record_, 2, 1), 3);
  EXPECT_FALSE(step_param_at(&record_, 1).is_wide_integer());
  EXPECT_EQ(step_param_int(&record_, 1), -5);
  EXPECT_EQ(step_param_at(&record_, 1).integer64(), -5);
}

TEST_F(StepParse, RecordIdsAndTypes) {
  ASSERT_EQ(parse("#12=IFCWALL('a',$,*,(1,2),.T.,IFCLABEL('b'),#5);"), "'a',$,*,(i1,i2),e1,'b',#");
  EXPECT_EQ(record_.file_id, 12u);
  EXPECT_EQ(record_.type_id, ifc_type::IfcWall);
  EXPECT_EQ(record_.param_count, 7u);
  EXPECT_EQ(record_.new_id, step_id_renumber(12));
  EXPECT_EQ(record_.params[6].int_value(), static_cast<int32_t>(step_id_renumber(5)));
  EXPECT_NE(record_.new_id, step_id_renumber(5));

  parse("#3=ifcproject();");
  EXPECT_EQ(record_.type_id, ifc_type::IfcProject);
  EXPECT_EQ(record_.param_count, 0u);
  EXPECT_EQ(record_.params, nullptr);
  parse("#4=IFCNOSUCHTYPE(1);");
  EXPECT_EQ(record_.type_id, 0);
  EXPECT_EQ(record_.param_count, 1u);
  const std::string longest(2048, 'K');
  EXPECT_EQ(parse("#5=X(" + longest + "(1));"), "i1");  // a keyword of exactly the buffer's size
}

TEST_F(StepParse, ScannerReusedAcrossRecordsKeepsNoState) {
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(parse("#1=X((1,(2,3)),'s');"), "(i1,(i2,i3)),'s'");
    EXPECT_EQ(parse("#2=X(=);"), "FAIL");
  }
}

// In a malformed record a binary or enum left open, or a comment, meets a string: the scan ends
// the token before the string's pointer (or steps over it in a comment), so pointer bytes that
// look like a quote, a dot, a backslash, a comment's end or another string mark never put it
// out of step.
TEST_F(StepParse, OpenTokensStopAtAStringsPointer) {
  const unsigned char pointer_bytes[sizeof(const char16_t*)] = {'"', 0x01, '.',  '\\',
                                                                '*', '/',  0x00, 0x00};
  const char16_t* pointer = nullptr;
  std::memcpy(&pointer, pointer_bytes, sizeof pointer);
  const std::string string_text =
      "\x01" + std::string(reinterpret_cast<const char*>(pointer_bytes), sizeof pointer_bytes);
  // A comment reads no token: it ends at its own "*/" after the string.
  const struct {
    const char* before;
    const char* after;
    int32_t open_token;
  } rows[] = {{"\"AB", "", step_token_binary},
              {"\"A\\", "", step_token_binary},
              {".AB", "", step_token_enum},
              {"/*note", "*/", step_token_end}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.before);
    const std::string text = std::string(row.before) + string_text + row.after + ",5";
    step_scanner_start(scanner_, text.data(), text.size());
    if (row.open_token != step_token_end) {
      step_next_token(scanner_);
      EXPECT_EQ(scanner_.token, row.open_token);
      step_next_token(scanner_);
      EXPECT_EQ(scanner_.token, step_token_string);
      EXPECT_EQ(scanner_.value.text, pointer);
    }
    step_next_token(scanner_);
    EXPECT_EQ(scanner_.token, step_token_comma);
    step_next_token(scanner_);
    EXPECT_EQ(scanner_.token, step_token_integer);
    EXPECT_EQ(scanner_.value.i, 5);
  }
}

// Two parser threads fill one store, as the reader runs them: every record is stored once under
// its own id and every reference resolves to the record it names.
TEST_F(StepParse, TwoThreadsFillOneStore) {
  constexpr int n = 20000;
  std::vector<std::string> texts;
  for (int k = 1; k <= n; ++k) {
    std::string refs = k > 1 ? "#" + std::to_string(k - 1) : "$";
    texts.push_back(assemble_record("#" + std::to_string(k) + "=IFCCARTESIANPOINT((" +
                                    std::to_string(k) + ".,2.,3.)," + refs + ",(#" +
                                    std::to_string(n + 1 - k) + "));"));
  }
  step_store_reset(step_store_grow_add);
  std::vector<Step_Entity*> records(n);
  for (auto& r : records) r = step_entity_alloc();
  auto work = [&](int first) {
    Step_Scanner scanner;
    for (int k = first; k < n; k += 2) {
      Step_Entity* e = step_parse_record(scanner, texts[k].data(), texts[k].size(), records[k]);
      ASSERT_NE(e, nullptr);
      step_store_set(e->new_id, e);
    }
  };
  std::thread a(work, 0), b(work, 1);
  a.join();
  b.join();
  EXPECT_EQ(step_store_count(), static_cast<uint32_t>(n + 1));
  for (int k = 0; k < n; ++k) {
    const Step_Entity* e = records[k];
    ASSERT_EQ(step_store_get(e->new_id), e);
    EXPECT_EQ(step_param_list_real(e, 0, 0), k + 1.0);
    if (k > 0) {
      EXPECT_EQ(step_param_entity(e, 1), records[k - 1]);
    }
    EXPECT_EQ(step_param_list_entity(e, 2, 0), records[n - 1 - k]);
  }
}

}  // namespace
