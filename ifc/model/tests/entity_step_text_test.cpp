// Entity objects made from STEP text as the reader stores it: malformed files with reference
// cycles and dangling references are built and destroyed without a crash or a leak.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ifc/ifc_context.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_tree.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/step_parse.h"
#include "step_text_records.h"

namespace {

class EntityStepText : public ::testing::Test {
 protected:
  void SetUp() override {
    ifc_context_reset();
    step_id_renumber_init();
    step_store_reset(16);
  }
  void TearDown() override {
    tree_.reset();
    release_step_entities();
    step_id_renumber_free();
    ifc_context_reset();
  }
  // Parses every instance record into the store and makes a current model tree.
  void load(std::string_view file) {
    Step_Scanner scanner;
    for (const std::string& text : split_instance_records(file)) {
      Step_Entity* e = step_parse_record(scanner, text.data(), text.size(), step_entity_alloc());
      ASSERT_NE(e, nullptr) << text;
      step_store_set(e->new_id, e);
      by_file_id_[e->file_id] = e;
    }
    tree_ = std::make_unique<Ifc_Tree>();
    tree_->size_id_tables();
    ifc_set_current_strings(&tree_->text_pool());
  }
  const Step_Entity* record(uint32_t file_id) { return by_file_id_.at(file_id); }

  std::unique_ptr<Ifc_Tree> tree_;
  std::map<uint32_t, const Step_Entity*> by_file_id_;
};

TEST_F(EntityStepText, CyclicAndDanglingReferences) {
  load(R"(DATA;
#1=IFCPROJECT('0P',$,'Project',$,$,$,$,$,$);
#2=IFCBUILDINGSTOREY('0S',$,'Level 1:1',$,$,#7,$,$,$,0.);
#3=IFCWALLSTANDARDCASE('0W',$,'Wall:Basic:301',$,$,#999,#998,$);
#4=IFCRELASSIGNS('0R',$,$,$,(#5,#3,#777),$);
#5=IFCRELASSIGNS('0T',$,$,$,(#4,#5),$);
#6=IFCRELAGGREGATES('0A',$,$,$,#1,(#2,#6));
#7=IFCLOCALPLACEMENT(#7,$);
#8=IFCDISTRIBUTIONPORT('0D',$,'Port',$,$,$,$,$);
ENDSEC;)");
  auto* r4 = dynamic_cast<Ifc_Rel_Assigns*>(ifc_get_or_create(record(4)));
  ASSERT_NE(r4, nullptr);
  auto* r5 = dynamic_cast<Ifc_Rel_Assigns*>(find_object(record(5)->new_id));
  ASSERT_NE(r5, nullptr);
  // #5 asked for #4 (being built) and for itself: both skipped; #4 holds #5 and the wall.
  EXPECT_EQ(r5->related_objects().count(), 0u);
  ASSERT_EQ(r4->related_objects().count(), 2u);
  auto* wall = dynamic_cast<Ifc_Product*>(*r4->related_objects().at(1));
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(std::u16string(wall->get_name()), u"Wall:Basic");
  EXPECT_EQ(wall->placement(), nullptr);  // #999 does not exist
  EXPECT_EQ(wall->file_id(), 3u);
  EXPECT_NE(ifc_get_or_create(record(7)), nullptr);  // a placement relative to itself

  Ifc_Tree_Node* project = node_for_id(record(1)->new_id);
  tree_->add_root(project);
  Ifc_Tree_Node* storey = node_for_entity(record(2));
  project->add_child(storey);
  storey->add_child(node_for_entity(record(3)));
  EXPECT_EQ(node_for_entity(record(8)), nullptr);
  EXPECT_EQ(node_for_entity(record(6)), nullptr);  // relationships get no object
  EXPECT_EQ(storey->get_caption(), u"Level 1");
  EXPECT_EQ(storey->first_child_node()->type_id(), ifc_type::Ost_Sciany);
  EXPECT_EQ(storey->first_child_node()->first_child_node()->get_step_id(), 3u);
  EXPECT_THROW(node_for_id(step_store_count() + 5), EntityNotFoundException);
}

}  // namespace
