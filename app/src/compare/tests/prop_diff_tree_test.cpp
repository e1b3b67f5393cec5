// The two-sided property list built from small hand-made objects: one table row per case of the
// merge by name, then the colours and the differences filter.
#include "compare/prop_diff_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ifc_config.h"
#include "ifc/ifc_properties.h"
#include "ifc/ifc_schema_ids.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/ifc_value.h"

namespace {

// Objects, nodes and texts of one test. Texts are pooled as a model pools them: one pointer per
// distinct text.
class Diff_Model {
 public:
  ~Diff_Model() {
    for (Ifc_Tree_Node* n : roots_) delete n;
  }

  const char16_t* pooled(const std::string& text) {
    return texts_.insert(std::u16string(text.begin(), text.end())).first->c_str();
  }

  // An element (or opening, space) named `name`, a root of its own or appended to `parent`.
  Ifc_Tree_Node* element(const std::string& name, int32_t type = ifc_type::IfcWall,
                         Ifc_Tree_Node* parent = nullptr) {
    auto* object = own(std::make_unique<Ifc_Object>());
    object->set_type_id(type);
    object->set_name(pooled(name));
    return node(type, object, parent);
  }

  // Property sets under the element's property branch, written "Set:a=1,b=2|Other:c=3"; a set
  // written "Set:" has no properties, one written "~Set:..." is a group the program generates.
  void properties(Ifc_Tree_Node* element, const std::string& listing) {
    auto* branch = new Ifc_Tree_Node(0, ifc_type::Ost_PropertyBranch);
    element->add_child(branch);
    std::stringstream sets(listing);
    std::string set_text;
    while (std::getline(sets, set_text, '|')) {
      const size_t colon = set_text.find(':');
      const bool generated = set_text[0] == '~';
      auto* set = own(std::make_unique<Ifc_Property_Set>());
      set->set_type_id(ifc_type::IfcPropertySet);
      set->set_name(pooled(set_text.substr(generated ? 1 : 0, colon - (generated ? 1 : 0))));
      Ifc_Tree_Node* set_node =
          generated ? new Ifc_Calculated_Properties(0, ifc_type::IfcPropertySet) : new Ifc_Tree_Node(0, ifc_type::IfcPropertySet);
      set_node->set_object(set);
      branch->add_child(set_node);
      std::stringstream props(set_text.substr(colon + 1));
      std::string prop;
      while (std::getline(props, prop, ',')) {
        const size_t eq = prop.find('=');
        auto* value = own(std::make_unique<Ifc_Property_Single_Value>());
        value->set_type_id(ifc_type::IfcPropertySingleValue);
        value->set_name(pooled(prop.substr(0, eq)));
        value->set_value(ifc_value_text(pooled(prop.substr(eq + 1))));
        node(ifc_type::IfcPropertySingleValue, value, set_node);
      }
    }
  }

 private:
  template <class T>
  T* own(std::unique_ptr<T> object) {
    T* raw = object.get();
    objects_.push_back(std::move(object));
    return raw;
  }
  Ifc_Tree_Node* node(int32_t type, Ifc_Node* object, Ifc_Tree_Node* parent) {
    auto* n = new Ifc_Tree_Node(0, type);
    n->set_object(object);
    if (parent) parent->add_child(n);
    else roots_.push_back(n);
    return n;
  }

  std::set<std::u16string> texts_;
  std::vector<std::unique_ptr<Ifc_Node>> objects_;
  std::vector<Ifc_Tree_Node*> roots_;
};

std::string name_of(const Ifc_Tree_Node* n) {
  if (!n) return "-";
  if (n->type_id() == ifc_type::Ost_PropertyBranch) return "#";
  const char16_t* name = n->get_name();
  return name ? std::string(name, name + std::char_traits<char16_t>::length(name)) : "?";
}

// One line a row below the top: depth dots, kind (P property, C components, O object), state,
// the left and the right item's names ("#" the property branch, "-" none).
void add_lines(const Prop_Tree_Node* parent, int depth, std::vector<std::string>& lines) {
  for (const Prop_Tree_Node* row = parent->first_row(); row; row = row->next_row()) {
    const char kind = row->kind == ROW_PROPERTY ? 'P' : row->kind == ROW_COMPONENTS ? 'C' : 'O';
    lines.push_back(std::string(depth, '.') + kind + std::to_string(row->state) + " " +
                    name_of(row->left) + "/" + name_of(row->right));
    add_lines(row, depth + 1, lines);
  }
}

std::vector<std::string> lines_of(const Prop_Tree_Node* root) {
  std::vector<std::string> lines;
  add_lines(root, 0, lines);
  return lines;
}

struct Diff_Case {
  const char* what;
  const char* left;   // the left object's sets; null: no left object
  const char* right;  // the right object's sets; null: no right object
  std::vector<std::string> rows;
};

}  // namespace

TEST(PropertyDifferenceTree, OwnPropertySetsMergeByNameWithLookAhead) {
  const Diff_Case cases[] = {
      {"identical sets", "S:a=1,b=2", "S:a=1,b=2",
       {"P0 #/#", ".P0 S/S", "..P0 a/a", "..P0 b/b"}},
      {"changed value", "S:a=1,b=2", "S:a=1,b=5",
       {"P0 #/#", ".P0 S/S", "..P0 a/a", "..P3 b/b"}},
      {"one property added at the end", "S:a=1", "S:a=1,b=2",
       {"P0 #/#", ".P0 S/S", "..P0 a/a", "..P1 -/b"}},
      {"three properties added at the end", "S:a=1", "S:a=1,b=2,c=3,d=4",
       {"P0 #/#", ".P0 S/S", "..P0 a/a", "..P1 -/b", "..P1 -/c", "..P1 -/d"}},
      {"a name changed in the middle", "S:a=1,b=2,c=3", "S:a=1,x=2,c=3",
       {"P0 #/#", ".P0 S/S", "..P0 a/a", "..P1 b/-", "..P1 -/x", "..P0 c/c"}},
      // The right list is searched first: b counts as added, the left b as removed at the end.
      {"swapped order", "S:a=1,b=2", "S:b=2,a=1",
       {"P0 #/#", ".P0 S/S", "..P1 -/b", "..P0 a/a", "..P1 b/-"}},
      {"a property removed before the rest", "S:a=1,b=2,c=3", "S:b=2,c=3",
       {"P0 #/#", ".P0 S/S", "..P1 a/-", "..P0 b/b", "..P0 c/c"}},
      {"a set added on the right, with its properties", "S:a=1", "S:a=1|T:t=1",
       {"P0 #/#", ".P0 S/S", "..P0 a/a", ".P1 -/T", "..P1 -/t"}},
      {"a set removed on the left, with its properties", "S:a=1|T:t=1", "T:t=1",
       {"P0 #/#", ".P1 S/-", "..P1 a/-", ".P0 T/T", "..P0 t/t"}},
      {"only the right object: its sets two levels deep", nullptr, "S:a=1,b=2",
       {"P1 -/S", ".P1 -/a", ".P1 -/b"}},
      {"only the left object", "S:a=1", nullptr, {"P1 S/-", ".P1 a/-"}},
      // Location, geometry and change rows of the program differ between revisions by nature.
      {"generated groups are left out", "S:a=1|~G:g=1", "~G:g=2|S:a=1|~H:h=1",
       {"P0 #/#", ".P0 S/S", "..P0 a/a"}},
      {"generated groups of a one-sided object too", nullptr, "~G:g=1|S:a=1",
       {"P1 -/S", ".P1 -/a"}},
  };
  for (const Diff_Case& c : cases) {
    Diff_Model model;
    Ifc_Tree_Node* l = c.left ? model.element("W") : nullptr;
    Ifc_Tree_Node* r = c.right ? model.element("W") : nullptr;
    if (l) model.properties(l, c.left);
    if (r) model.properties(r, c.right);
    std::unique_ptr<Prop_Tree_Node> root(build_difference_tree(l, r));
    ASSERT_TRUE(root) << c.what;
    EXPECT_EQ(root->kind, ROW_TOP) << c.what;
    EXPECT_EQ(lines_of(root.get()), c.rows) << c.what;
    const bool any_difference = std::any_of(c.rows.begin(), c.rows.end(), [](const std::string& s) {
      return s[s.find_first_not_of('.') + 1] != '0';
    });
    EXPECT_EQ(row_has_difference(root.get()), any_difference) << c.what;
  }
  EXPECT_EQ(build_difference_tree(nullptr, nullptr), nullptr);
}

TEST(PropertyDifferenceTree, ComponentsPairByNameSkipOpeningsAndNeedAPropertyBranchAtTheEnd) {
  struct Component {
    std::string name;
    int32_t type;
    const char* sets;  // null: no property branch
  };
  struct Components_Case {
    const char* what;
    std::vector<Component> left, right;
    std::vector<std::string> rows;
  };
  const int32_t wall = ifc_type::IfcWall, opening = ifc_type::IfcOpeningElement,
                space = ifc_type::IfcSpace;
  const Components_Case cases[] = {
      {"pairs by name", {{"A", wall, "S:a=1"}}, {{"A", wall, "S:a=2"}},
       {"C0 -/-", ".O0 A/A", "..P0 S/S", "...P3 a/a"}},
      {"unmatched names are paired as changed", {{"A", wall, nullptr}}, {{"B", wall, nullptr}},
       {"C0 -/-", ".O3 A/B"}},
      {"one-sided at the end without a branch gives no row",
       {{"A", wall, nullptr}}, {{"A", wall, nullptr}, {"B", wall, nullptr}},
       {"C0 -/-", ".O0 A/A"}},
      {"one-sided at the end with a branch",
       {{"A", wall, nullptr}}, {{"A", wall, nullptr}, {"B", wall, "S:b=1"}},
       {"C0 -/-", ".O0 A/A", ".O1 -/B", "..P1 -/S", "...P1 -/b"}},
      {"reached by a look-ahead: a row even without a branch",
       {{"A", wall, nullptr}}, {{"N", wall, nullptr}, {"A", wall, nullptr}},
       {"C0 -/-", ".O1 -/N", ".O0 A/A"}},
      {"openings and spaces are skipped",
       {{"O", opening, "S:o=1"}, {"A", wall, nullptr}, {"R", space, "S:r=1"}},
       {{"A", wall, nullptr}},
       {"C0 -/-", ".O0 A/A"}},
      {"an opening at the current place is skipped",
       {{"A", wall, nullptr}}, {{"O", opening, nullptr}, {"A", wall, nullptr}},
       {"C0 -/-", ".O0 A/A"}},
      {"a passed-over opening after a wall", {{"A", wall, nullptr}},
       {{"N", wall, nullptr}, {"O", opening, nullptr}, {"A", wall, nullptr}},
       {"C0 -/-", ".O1 -/N", ".O1 -/O", ".O0 A/A"}},
      // Sets of a pair without a partner in the walk get no row.
      {"component sets walk in step", {{"A", wall, "S:a=1|T:t=1"}},
       {{"A", wall, "T:t=1|S:a=1"}}, {"C0 -/-", ".O0 A/A", "..P0 T/T", "...P0 t/t"}},
      {"no components: no group", {}, {}, {}},
  };
  for (const Components_Case& c : cases) {
    Diff_Model model;
    Ifc_Tree_Node* l = model.element("Top");
    Ifc_Tree_Node* r = model.element("Top");
    for (const Component& k : c.left) {
      Ifc_Tree_Node* n = model.element(k.name, k.type, l);
      if (k.sets) model.properties(n, k.sets);
    }
    for (const Component& k : c.right) {
      Ifc_Tree_Node* n = model.element(k.name, k.type, r);
      if (k.sets) model.properties(n, k.sets);
    }
    std::unique_ptr<Prop_Tree_Node> root(build_difference_tree(l, r));
    EXPECT_EQ(lines_of(root.get()), c.rows) << c.what;
  }
}

TEST(PropertyDifferenceTree, AnAddedObjectIsBlueAndAChangedValueTurnsItsGroupRed) {
  Diff_Model model;
  Ifc_Tree_Node* added = model.element("Window");
  model.properties(added, "S:a=1|T:t=2");
  std::unique_ptr<Prop_Tree_Node> one_sided(build_difference_tree(nullptr, added));
  EXPECT_EQ(one_sided->left, nullptr);
  EXPECT_EQ(one_sided->text_color(), k_diff_blue);
  for (const Prop_Tree_Node* row = one_sided->first_row(); row; row = row->next_row())
    EXPECT_EQ(row->text_color(), k_diff_blue);

  // A group with a blue and a red row is red, whatever the order; an unchanged one has none.
  Ifc_Tree_Node* l = model.element("Door");
  Ifc_Tree_Node* r = model.element("Door");
  model.properties(l, "S:a=1,b=2|U:u=1");
  model.properties(r, "S:a=1,b=3,c=4|U:u=1");
  std::unique_ptr<Prop_Tree_Node> root(build_difference_tree(l, r));
  const Prop_Tree_Node* branch = root->first_row();
  const Prop_Tree_Node* s = branch->first_row();
  const Prop_Tree_Node* u = s->next_row();
  EXPECT_EQ(s->text_color(), k_diff_red);
  EXPECT_EQ(branch->text_color(), k_diff_red);
  EXPECT_EQ(u->text_color(), 0u);
  EXPECT_FALSE(row_has_difference(u));
  EXPECT_TRUE(row_has_difference(branch));
  EXPECT_TRUE(s->first_row()->next_row()->next_row()->is_one_sided());
}
