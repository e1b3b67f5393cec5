#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "foundation/file_handles.h"
#include "foundation/ost_buff.h"
#include "foundation/xml.h"
#include "temp_folder.h"

namespace {

const char* const settings_names[] = {"Aktywny", "encoding", "Name", "Item",    "Items",
                                      "Object",  "Property", "Type", "version", "xml"};

std::string text_of(const Xml_Tree_Node* node) {
  return node != nullptr && node->text() != nullptr ? node->text() : "<null>";
}

struct Parsed {
  bool ok = false;
  std::string error;
  std::unique_ptr<Xml_Tree> tree = std::make_unique<Xml_Tree>(settings_names, 10);
  Xml_Tree_Node* root() const { return tree->document_element(); }
};

Parsed parse(const std::string& document) {
  Parsed p;
  p.ok = xml_parse(*p.tree, document.data(), static_cast<std::int64_t>(document.size()), &p.error);
  return p;
}

class XmlTest : public ::testing::Test {
 protected:
  void SetUp() override { xml_reset(); }
  void TearDown() override { xml_reset(); }
};

// The documented behaviour and quirks, one small document each: the element's text as read
// (Windows-1250), or the error message.
TEST_F(XmlTest, DocumentTable) {
  struct Row {
    const char* name;
    std::string document;
    std::string text;  // of the document element, or the parse error
    bool ok;
  };
  const Row rows[] = {
      {"encoding none keeps bytes", "<?xml version=\"1.0\" encoding=\"none\"?>\n<a>\xC4\x85</a>",
       "\xC4\x85", true},
      {"no declaration reads UTF-8", "<a>za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87</a>",
       "za\xBF\xF3\xB3\xE6", true},
      {"upper-case UTF-8 keeps the start encoding",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC4\x85</a>", "\xB9", true},
      {"iso-8859-2", "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?><a>\xB1</a>", "\xB9", true},
      {"end tag ignores case", "<Abc>x</aBC>", "x", true},
      {"leading white space dropped, trailing kept", "<a>  hello </a>", "hello ", true},
      {"line feeds become CR LF", "<a>x\r\ny\n</a>", "x\r\ny\r\n", true},
      {"text is what comes before the first child", "<a>t1<b>in</b>t2</a>", "t1", true},
      {"named entities", "<a>&lt;&gt;&amp;&quot;&apos;</a>", "<>&\"'", true},
      {"decimal entity", "<a>&#65;</a>", "A", true},
      {"hexadecimal entity reads as nothing", "<a>&#x41;</a>", "<null>", true},
      {"zero entity adds nothing", "<a>x&#0;y</a>", "xy", true},
      {"entity above 255 in UTF-8", "<a>&#261;&#8364;&#268;&#20013;</a>", "\xB9\x80\xC8?", true},
      {"entity above 255, no encoding",
       "<?xml version=\"1.0\" encoding=\"none\"?><a>&#261;&#20013;</a>", "\xB9?", true},
      {"entity above 255 in ISO-8859-2",
       "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?><a>&#261;&#317;&#99999999999;</a>", "\xB9??",
       true},
      {"DOCTYPE is skipped", "<!DOCTYPE a><a>x</a>", "x", true},
      {"comment between children is skipped", "<a>t<b/><!-- c --><c/></a>", "t", true},
      {"unknown entity", "<a>&foo;</a>", "Unknown entity: foo; near line 0, column 8\n", false},
      {"missing end tag", "<a><b></b>", "Missing end tag near line 0, column 10\n", false},
      {"empty document", "", "Missing end tag near line 0, column 0\n", false},
      {"mismatched end tag", "<a>\n</b>", "Mismatched close tag near line 1, column 4\n", false},
      {"comment right before the end tag", "<a><b/><!-- c --></a>",
       "Mismatched close tag near line 0, column 21\n", false},
      {"bad attribute", "<a x y=\"1\"/>", "Error in attribute processing near line 0, column 6\n",
       false},
      {"unquoted value", "<a x=1/>", "Error in attribute processing near line 0, column 6\n",
       false},
      {"slash not followed by >", "<a/x>", "Expected > for tag <a/> near line 0, column 4\n",
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    xml_reset();
    const Parsed p = parse(row.document);
    EXPECT_EQ(p.ok, row.ok) << p.error;
    EXPECT_EQ(p.ok ? text_of(p.root()) : p.error, row.text);
  }
}

TEST_F(XmlTest, ElementsAttributesAndKnownNames) {
  const Parsed p = parse(
      "<?xml version=\"1.0\" encoding=\"none\"?>\n"
      "<Object Name=\"main\" Other='v&amp;w'>\n"
      "  <Property Name=\"a.b\" Type=\"8\"/>\n"
      "  <Custom x='1' y=\"2\"/>\n"
      "  <![CDATA[raw <text> & more]]>\n"
      "</Object>\n trailing garbage is never read <");
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.tree->count(), 4);
  const Xml_Tree_Node* object = p.root();
  EXPECT_STREQ(object->name(), "Object");
  EXPECT_EQ(object->name_index(), 5);
  EXPECT_EQ(object->text(), nullptr);
  EXPECT_STREQ(object->attribute("Name"), "main");
  EXPECT_STREQ(object->attribute("Other"), "v&w");
  EXPECT_EQ(object->attribute("name"), nullptr);  // attribute names are case-sensitive
  ASSERT_EQ(object->attributes().size(), 2u);
  EXPECT_EQ(object->attributes()[0].name_index, 2);
  EXPECT_STREQ(object->attribute_name(object->attributes()[1]), "Other");

  const Xml_Tree_Node* property = object->first_child_node();
  ASSERT_NE(property, nullptr);
  EXPECT_STREQ(property->name(), "Property");
  EXPECT_EQ(property->int_attribute("Type", -1), 8);
  EXPECT_EQ(property->int_attribute("Name", -1), -1);
  EXPECT_EQ(property->int_attribute("Missing", -1), -1);

  const Xml_Tree_Node* custom = property->next_sibling_node();
  ASSERT_NE(custom, nullptr);
  EXPECT_STREQ(custom->name(), "Custom");
  EXPECT_EQ(custom->name_index(), -1);
  EXPECT_STREQ(custom->attribute("x"), "1");
  EXPECT_STREQ(custom->attribute("y"), "2");
  EXPECT_EQ(custom->text(), nullptr);

  const Xml_Tree_Node* cdata = custom->next_sibling_node();
  ASSERT_NE(cdata, nullptr);
  EXPECT_TRUE(cdata->is_cdata());
  EXPECT_EQ(cdata->name(), nullptr);
  EXPECT_STREQ(cdata->text(), "raw <text> & more");
  EXPECT_EQ(cdata->next_sibling_node(), nullptr);
}

TEST_F(XmlTest, AttributeValuesKeepLineFeedsAndBlanks) {
  const Parsed p = parse("<a v=\"x\ny\tz\"/>");
  ASSERT_TRUE(p.ok);
  EXPECT_STREQ(p.root()->attribute("v"), "x\r\ny z");
}

// Deep nesting fails like any other parse error instead of exhausting the stack.
TEST_F(XmlTest, NestingDepthIsLimited) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  const Parsed too_deep = parse(deep);
  EXPECT_FALSE(too_deep.ok);
  EXPECT_NE(too_deep.error.find("nested too deeply"), std::string::npos);

  std::string fine;
  for (int i = 0; i < xml_max_depth; ++i) fine += "<a>";
  for (int i = 0; i < xml_max_depth; ++i) fine += "</a>";
  const Parsed ok = parse(fine);
  EXPECT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.tree->count(), xml_max_depth);
}

TEST_F(XmlTest, WriterOutputIsByteExact) {
  OstBuff buffer;
  buffer.put_data("stale", 5);
  xml_set_encoding(xml_encoding_none);
  xml_write_begin(buffer);
  xml_write_raw("<Object Name=\"%s\" Type=\"%d\">", "n", 12);
  xml_write_text("a\"b&c'd<e>f\r\ng\xB9");
  xml_write_char('\n');
  xml_write_end();
  xml_write_raw("ignored after the end");
  const std::string expected =
      "<?xml version=\"1.0\"  encoding=\"none\"?>\n"
      "<Object Name=\"n\" Type=\"12\">a&quot;b&amp;c&apos;d&lt;e&gt;f\ng\xB9\n";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), buffer.length()), expected);

  struct Row {
    int encoding;
    const char* declared;
    const char* text;
  };
  const Row rows[] = {
      {xml_encoding_iso_8859_2, "iso-8859-2", "\xB1\xA6\xAC\xB6\xBC\xA1\xF3"},
      {xml_encoding_utf8, "utf-8", "\xC4\x85\xC5\x9A\xC5\xB9\xC5\x9B\xC5\xBA\xC4\x84\xC3\xB3"}};
  for (const Row& row : rows) {
    xml_set_encoding(row.encoding);
    xml_write_begin(buffer);
    xml_write_text("\xB9\x8C\x8F\x9C\x9F\xA5\xF3");
    xml_write_end();
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(buffer.data()), buffer.length()),
        std::string("<?xml version=\"1.0\"  encoding=\"") + row.declared + "\"?>\n" + row.text);
  }
}

// What the writer produces reads back to the same names, attributes and texts, in every
// encoding.
TEST_F(XmlTest, WriteThenParseRoundTrip) {
  const std::string value = "a\"b&c'd<e>f \xB9\x8C\xF3";
  for (int encoding : {xml_encoding_none, xml_encoding_iso_8859_2, xml_encoding_utf8}) {
    SCOPED_TRACE(encoding);
    OstBuff buffer;
    xml_set_encoding(encoding);
    xml_write_begin(buffer);
    xml_write_raw("<Object Name=\"");
    xml_write_text(value.c_str());
    xml_write_raw("\">\n  <Item>");
    xml_write_text(value.c_str());
    xml_write_raw("</Item>\n</Object>\n");
    xml_write_end();
    const Parsed p =
        parse(std::string(reinterpret_cast<const char*>(buffer.data()), buffer.length()));
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(xml_encoding(), encoding);
    EXPECT_EQ(std::string(p.root()->attribute("Name")), value);
    ASSERT_NE(p.root()->first_child_node(), nullptr);
    EXPECT_EQ(text_of(p.root()->first_child_node()), value);
  }
}

TEST_F(XmlTest, LoadFromFile) {
  ostfl_reset();
  Temp_Folder dir;
  dir.write("main.cfg", "<?xml version=\"1.0\"  encoding=\"none\"?>\n<Object Name=\"x\"/>\n");
  dir.write("bad.cfg", "<Object>");
  Xml_Tree tree(settings_names, 10);
  EXPECT_TRUE(xml_load_file(tree, dir.u16("main.cfg").c_str()));
  ASSERT_NE(tree.document_element(), nullptr);
  EXPECT_STREQ(tree.document_element()->attribute("Name"), "x");

  Xml_Tree other;
  const int h = xml_load_handle(other, dir.u16("main.cfg").c_str());
  EXPECT_GE(h, 0);
  EXPECT_TRUE(ostfl_close(h));  // the caller closes it

  Xml_Tree bad, missing;
  EXPECT_EQ(xml_load_handle(bad, dir.u16("bad.cfg").c_str()), -1);
  EXPECT_FALSE(xml_load_file(missing, dir.u16("missing.cfg").c_str()));
  EXPECT_FALSE(ostfl_close(0));  // nothing left open
}

TEST_F(XmlTest, NumberReading) {
  EXPECT_EQ(xml_int_of(nullptr), 0);
  EXPECT_EQ(xml_int_of(" -42x"), -42);
  EXPECT_EQ(xml_int_of("+7"), 7);
  EXPECT_EQ(xml_int_of("abc"), 0);
  EXPECT_EQ(xml_int_of("99999999999"), INT_MAX);
  EXPECT_DOUBLE_EQ(xml_double_of("2.5"), 2.5);
  EXPECT_DOUBLE_EQ(xml_double_of(" -1e3"), -1000);
  EXPECT_DOUBLE_EQ(xml_double_of(""), 0);
  EXPECT_DOUBLE_EQ(xml_double_of(nullptr), 0);
  EXPECT_DOUBLE_EQ(xml_double_of("x"), 0);
}

TEST_F(XmlTest, NodeEditing) {
  Xml_Tree tree(settings_names, 10);
  auto* node = static_cast<Xml_Tree_Node*>(tree.add_root(new Xml_Tree_Node));
  node->set_name("Items");
  EXPECT_EQ(node->name_index(), 4);
  node->set_name("Other");
  EXPECT_EQ(node->name_index(), -1);
  EXPECT_STREQ(node->name(), "Other");
  xml_set_encoding(xml_encoding_utf8);
  node->set_text("\xC5\x82");
  EXPECT_STREQ(node->text(), "\xB3");
  node->add_attribute("Name", "v");
  node->clear();
  EXPECT_EQ(node->name(), nullptr);
  EXPECT_EQ(node->text(), nullptr);
  EXPECT_TRUE(node->attributes().empty());
}

}  // namespace
