// What a model the window lets go of (replaced, stopped, closed) leaves behind in the node and
// face pools.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "app_test_support.h"
#include "ifc/model_memory.h"
#include "ui/headless_services.h"

namespace {

// A 22-character GlobalId made of a prefix and a number.
std::string global_id(const char* prefix, int n) {
  std::string digits = std::to_string(n);
  return prefix + std::string(22 - std::strlen(prefix) - digits.size(), '0') + digits;
}

// The house with a tessellated terrain of 2 (grid - 1)^2 faces over the ground floor and `boxes`
// proxies placed apart, each drawn with the south wall's body: a model whose nodes and faces fill
// pool blocks of their own.
std::string big_house_text(int grid, int boxes) {
  std::ifstream in(std::string(CORVANE_SAMPLES_DIR) + "/house-ifc4.ifc", std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  std::string extra = "#1000=IFCCARTESIANPOINTLIST3D((";
  for (int i = 0; i < grid; ++i) {
    for (int j = 0; j < grid; ++j) {
      if (i + j > 0) extra += ',';
      extra += '(' + std::to_string(i * 40) + ".," + std::to_string(j * 40) + ".," +
               std::to_string((i * 7 + j * 13) % 5 * 20) + ".)";
    }
  }
  extra += "));\n#1001=IFCTRIANGULATEDFACESET(#1000,$,.F.,(";
  const auto point = [grid](int i, int j) { return std::to_string(i * grid + j + 1); };
  for (int i = 0; i + 1 < grid; ++i) {
    for (int j = 0; j + 1 < grid; ++j) {
      if (i + j > 0) extra += ',';
      extra += '(' + point(i, j) + ',' + point(i + 1, j) + ',' + point(i + 1, j + 1) + "),(" +
               point(i, j) + ',' + point(i + 1, j + 1) + ',' + point(i, j + 1) + ')';
    }
  }
  extra +=
      "),$);\n"
      "#1002=IFCSHAPEREPRESENTATION(#16,'Body','Tessellation',(#1001));\n"
      "#1003=IFCPRODUCTDEFINITIONSHAPE($,$,(#1002));\n"
      "#1004=IFCBUILDINGELEMENTPROXY('" + global_id("0T", 1) + "',#5,'Terrain',$,$,#68,#1003,$,$);\n";
  std::string contained = "#1004";
  int id = 2000;
  for (int b = 0; b < boxes; ++b) {
    const int at = id;
    extra += '#' + std::to_string(at) + "=IFCCARTESIANPOINT((" + std::to_string(b % 100 * 12000) +
             ".," + std::to_string(b / 100 * 1000) + ".,0.));\n";
    extra += '#' + std::to_string(at + 1) + "=IFCAXIS2PLACEMENT3D(#" + std::to_string(at) + ",$,$);\n";
    extra += '#' + std::to_string(at + 2) + "=IFCLOCALPLACEMENT(#56,#" + std::to_string(at + 1) + ");\n";
    extra += '#' + std::to_string(at + 3) + "=IFCBUILDINGELEMENTPROXY('" + global_id("0B", b) +
             "',#5,'Box " + std::to_string(b) + "',$,$,#" + std::to_string(at + 2) + ",#80,$,$);\n";
    contained += ",#" + std::to_string(at + 3);
    id += 4;
  }
  extra += '#' + std::to_string(id) + "=IFCRELCONTAINEDINSPATIALSTRUCTURE('" + global_id("0C", 1) +
           "',#5,$,$,(" + contained + "),#57);\n";
  text.insert(text.rfind("ENDSEC;"), extra);
  return text;
}

// Node pool blocks and face slabs held once the last release has ended.
std::pair<std::size_t, std::size_t> pools_held() {
  finish_model_memory_release();
  return {model_node_pool_blocks(), model_face_slabs()};
}

}  // namespace

// A model replaced by a small one, stopped at any stage of its load over it, or closed leaves no
// pool block of its own behind: the pools hold what the small model alone needs, and what they
// held before the first model once the window is empty.
TEST(ModelMemory, AModelLetGoLeavesNoPoolBlocksBehind) {
  app_test::Window_Fixture fixture;
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  app_test::Temp_Dir dir;
  Tfrm_ifc_view& w = fixture.window();
  const std::filesystem::path big = dir.path() / "big-house.ifc";
  std::ofstream(big, std::ios::binary) << big_house_text(100, 10000);
  const std::u16string big16 = utf8_to_utf16(big.string());
  const std::u16string house = app_test::sample_path("house-ifc4.ifc");

  const auto empty = pools_held();
  ASSERT_TRUE(w.load_file(house));
  const auto house_alone = pools_held();
  long calls = services.position_calls();
  ASSERT_TRUE(w.load_file(big16));
  calls = services.position_calls() - calls;
  const auto big_alone = pools_held();
  // The fixture is large enough to show: more face slabs (and node blocks) than the house.
  ASSERT_GT(big_alone.second, house_alone.second + 2);
  if (model_node_pools_used()) {
    ASSERT_GT(big_alone.first, house_alone.first + 2);
  }

  ASSERT_TRUE(w.load_file(house));
  auto held = pools_held();
  EXPECT_LE(held.first, house_alone.first);
  EXPECT_LE(held.second, house_alone.second);

  for (long at : {calls / 4, calls / 2, calls * 3 / 4, calls - 1}) {
    SCOPED_TRACE("stopped at report " + std::to_string(at) + " of " + std::to_string(calls));
    services.set_stop_at_position_call(services.position_calls() + at);
    const bool opened = bool(w.load_file(big16));
    services.set_stop_at_position_call(0);
    if (opened) {
      // The last reports come once the model stands: a Stop there no longer ends the open.
      ASSERT_TRUE(w.load_file(house));
    }
    held = pools_held();
    EXPECT_LE(held.first, house_alone.first);
    EXPECT_LE(held.second, house_alone.second);
  }

  // What the window itself keeps in the pools stays; nothing of the models (an earlier model of
  // the process may have left slabs that go now as well).
  w.close_model();
  held = pools_held();
  EXPECT_LE(held.first, empty.first);
  EXPECT_LE(held.second, empty.second);
}
