#pragma once
// The program's own small XML document model and writer (settings files). Texts are 8-bit:
// names, attribute values and element texts are Windows-1250 after reading, converted from the
// encoding the document's declaration names. The current encoding and the writer's target are
// kept per thread (xml_reset puts them back to their start values).

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "foundation/smp_tree.h"

class OstBuff;

// Encoding index: the names are the texts of the XML declaration.
constexpr int xml_encoding_none = 0;        // "none": bytes taken as they are
constexpr int xml_encoding_iso_8859_2 = 1;  // "iso-8859-2"
constexpr int xml_encoding_utf8 = 2;        // "utf-8"

// Name index of a CDATA section node.
constexpr int xml_name_cdata = -2;
// Deepest element nesting the parser accepts; deeper documents fail like any parse error.
constexpr int xml_max_depth = 256;

// One attribute: a copied name (absent for a known name) or a known-name index, and the value.
struct ATTRIB {
  std::optional<std::string> name;
  int name_index = -1;
  std::string value;
};

class Xml_Tree;

class Xml_Tree_Node : public Smp_Node {
 public:
  Xml_Tree_Node() = default;

  // The element name (from the tree's known names or the copy); null when absent.
  const char* name() const;
  // Stores a known name as its index, any other name as a copy; null clears the name.
  void set_name(const char* name);
  // Index into the tree's known names; -1 for a copied or absent name; xml_name_cdata for a
  // CDATA section (whose content is the text).
  int name_index() const { return name_index_; }
  bool is_cdata() const { return name_index_ == xml_name_cdata; }

  // The element's character data; null when it has none.
  const char* text() const { return text_ ? text_->c_str() : nullptr; }
  // Stores a copy converted from the current encoding to Windows-1250.
  void set_text(const char* text);

  // Appends an attribute; the value is converted from the current encoding.
  void add_attribute(const char* name, const char* value);
  // Value of the first attribute with exactly this name (case-sensitive); null when none.
  const char* attribute(const char* name) const;
  // The attribute read as a decimal integer; default_value when absent or not a number.
  int int_attribute(const char* name, int default_value) const;
  // The attributes in document order, and the name of one of them.
  const std::vector<ATTRIB>& attributes() const { return attributes_; }
  const char* attribute_name(const ATTRIB& attribute) const;

  // Frees name, text and attributes; the node stays in the tree.
  void clear();

  // The children and siblings as XML nodes (every node of an Xml_Tree is one).
  Xml_Tree_Node* first_child_node() const { return static_cast<Xml_Tree_Node*>(first_child()); }
  Xml_Tree_Node* next_sibling_node() const { return static_cast<Xml_Tree_Node*>(next_sibling()); }

 private:
  friend class Xml_Element_Parser;

  const Xml_Tree* xml_tree() const;
  // Makes this node a CDATA section holding text.
  void set_cdata(const char* text);

  int name_index_ = -1;
  std::optional<std::string> name_;
  std::optional<std::string> text_;
  std::vector<ATTRIB> attributes_;
};

// The document: its first root is the document element.
class Xml_Tree : public Smp_Tree {
 public:
  // known_names (count of them) are stored in nodes as their index in this list instead of a
  // copy; the settings store passes "Aktywny", "encoding", "Name", "Item", "Items", "Object",
  // "Property", "Type", "version", "xml".
  explicit Xml_Tree(const char* const* known_names = nullptr, int count = 0);
  ~Xml_Tree() override;

  Xml_Tree_Node* document_element() const { return static_cast<Xml_Tree_Node*>(first_root()); }
  // Index of a known name (byte-wise exact), or -1.
  int known_name_index(const char* name) const;
  // The known name with this index; null when out of range.
  const char* known_name(int index) const;

 private:
  std::vector<std::string> names_;  // in the caller's order
  std::vector<int> sorted_;         // indexes into names_, sorted by name
};

// The parser's error: the message with line (line feeds read, from 0) and column.
class Xml_Exception : public std::exception {
 public:
  explicit Xml_Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Parses length bytes into tree. True on success; false on a parse error, when the tree keeps
// the nodes built so far (callers discard it) and error, when given, receives the message.
bool xml_parse(Xml_Tree& tree, const char* data, std::int64_t length, std::string* error = nullptr);
// Reads and parses a file (UTF-16 path); true on success.
bool xml_load_file(Xml_Tree& tree, const char16_t* path);
// Opens the file through the file-handle layer (read-only), reads and parses it. Returns the
// open handle on success (the caller closes it) or -1 (a file that cannot be opened or parsed;
// the handle is closed then).
int xml_load_handle(Xml_Tree& tree, const char16_t* path);

// Decimal integer value of a text ("%d" rules: leading blanks and a sign allowed); 0 for null
// or not a number.
int xml_int_of(const char* text);
// Real value of a text, independent of the C locale ('.' as the decimal point); 0 for null,
// empty or not a number.
double xml_double_of(const char* text);

// The thread's encoding index used when reading texts and writing the declaration.
void xml_set_encoding(int index);
int xml_encoding();
// "none", "iso-8859-2" or "utf-8".
const char* xml_encoding_name(int index);

// Directs output into buffer (its length set to 0) and writes the declaration
// <?xml version="1.0"  encoding="NAME"?> and a line feed.
void xml_write_begin(OstBuff& buffer);
// printf-style output without escaping.
void xml_write_raw(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Escaped output: " & ' < > as entities, CR dropped; with encoding iso-8859-2 the bytes are
// converted from Windows-1250.
void xml_write_text(const char* text);
// One byte, unescaped.
void xml_write_char(char c);
// Ends output; the buffer holds the document.
void xml_write_end();

// Back to the start values: encoding utf-8, no writer target.
void xml_reset();
