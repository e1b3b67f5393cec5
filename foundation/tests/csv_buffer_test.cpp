#include "foundation/csv_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& line, bool multi_line = false) {
  Csv_Buffer csv(',', multi_line);
  std::vector<char> text(line.begin(), line.end());
  text.push_back(0);
  csv.split(text.data());
  std::vector<std::string> fields;
  for (int i = 0; i < csv.field_count(); ++i) fields.emplace_back(csv.field(i));
  return fields;
}

using Fields = std::vector<std::string>;

TEST(CsvBuffer, SplitsFields) {
  struct Case {
    const char* line;
    Fields expected;
  };
  const Case cases[] = {
      {"a,b,,c", {"a", "b", "", "c"}},
      {"a,b,", {"a", "b"}},
      {"a\\,b,c", {"a,b", "c"}},
      {"\"x,y\",z", {"x,y", "z"}},
      {"\"\"", {""}},
      {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},
      {",", {""}},
      {"a\\b,c", {"a\\b", "c"}},  // a backslash before anything else stays
      {"single", {"single"}},
      {"", {}},
      // Every byte may stand in a field, the old split marker included.
      {"\xBA"
       "a,b\xBA",
       {"\xBA"
        "a",
        "b\xBA"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.line), c.expected) << c.line;
}

TEST(CsvBuffer, MultiLineQuotesCloseOnlyBeforeSeparatorOrLineEnd) {
  // Outside multi-line mode the quote after a closes the quotes and the first comma splits.
  EXPECT_EQ(split("\"a\"x,y\",z"), (Fields{"\"a\"x", "y\",z"}));
  EXPECT_EQ(split("\"a\"x,y\",z", true), (Fields{"a\"x,y", "z"}));
  EXPECT_EQ(split("\"a,b\"\r\n", true), (Fields{"\"a,b\"\r\n"}));
}

TEST(CsvBuffer, NullTextAndOutOfRangeFields) {
  Csv_Buffer csv(';', false);
  char text[] = "a;b";
  csv.split(text);
  EXPECT_EQ(csv.field_count(), 2);
  csv.split(nullptr);
  EXPECT_EQ(csv.field_count(), 0);
  EXPECT_EQ(csv.field(0), nullptr);
  EXPECT_EQ(csv.field(-1), nullptr);
}

}  // namespace
