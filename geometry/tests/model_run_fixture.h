#pragma once
// Small IFC4 models written by the tests (project, site, building, storey, boxes as extruded
// rectangles, openings, aggregated parts, mapped items), loaded with the real reader and tree
// build and run through the whole-model geometry run.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "geometry/geometry_init.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_tree_node.h"
#include "ifc/model_load.h"
#include "ui/headless_services.h"

namespace run_test {

// An axis-aligned box: its lowest corner and its size.
struct Box {
  double x = 0, y = 0, z = 0;
  double dx = 1, dy = 1, dz = 1;
  double volume() const { return dx * dy * dz; }
};

class Ifc_Writer {
 public:
  // Length unit millimetre instead of metre.
  explicit Ifc_Writer(bool millimetres = false) {
    add("IFCPROJECT('" + guid() + "',$,'Project',$,$,$,$,(#2),#3)", 1);
    add("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#6,$)", 2);
    add("IFCUNITASSIGNMENT((#4))", 3);
    add(std::string("IFCSIUNIT(*,.LENGTHUNIT.,") + (millimetres ? ".MILLI." : "$") + ",.METRE.)",
        4);
    add("IFCCARTESIANPOINT((0.,0.,0.))", 5);
    add("IFCAXIS2PLACEMENT3D(#5,$,$)", 6);
    add("IFCLOCALPLACEMENT($,#6)", 7);
    add("IFCDIRECTION((0.,0.,1.))", 8);
    site_ = add("IFCSITE('" + guid() + "',$,'Site',$,$,#7,$,$,.ELEMENT.,$,$,$,$,$)");
    building_ = add("IFCBUILDING('" + guid() + "',$,'Building',$,$,#7,$,$,.ELEMENT.,$,$,$)");
    storey_ = add("IFCBUILDINGSTOREY('" + guid() + "',$,'Level',$,$,#7,$,$,.ELEMENT.,0.)");
    aggregate(1, {site_});
    aggregate(site_, {building_});
    aggregate(building_, {storey_});
  }

  // A product of the IFC4 entity `type` (9 attributes: ..., Tag, PredefinedType) with a box
  // body, contained in the storey unless `contained` is false.
  int element(const std::string& type, const std::string& name, const Box& b,
              bool contained = true) {
    const int id = add(type + "('" + guid() + "',$,'" + name + "',$,$,#7,#" +
                       std::to_string(body({b})) + ",$,$)");
    if (contained) contained_.push_back(id);
    return id;
  }
  // A box body (a product definition shape) that products may share.
  int shape(const Box& b) { return body({b}); }
  // A product like element() whose body is the given shape.
  int element_with_shape(const std::string& type, const std::string& name, int shape) {
    const int id =
        add(type + "('" + guid() + "',$,'" + name + "',$,$,#7,#" + std::to_string(shape) + ",$,$)");
    contained_.push_back(id);
    return id;
  }
  int opening(const std::string& name, const Box& b) {
    return add("IFCOPENINGELEMENT('" + guid() + "',$,'" + name + "',$,$,#7,#" +
               std::to_string(body({b})) + ",$,.OPENING.)");
  }
  // The opening voids the host.
  void voids(int host, int opening) {
    add("IFCRELVOIDSELEMENT('" + guid() + "',$,$,$,#" + std::to_string(host) + ",#" +
        std::to_string(opening) + ")");
  }
  void aggregate(int whole, const std::vector<int>& parts) {
    add("IFCRELAGGREGATES('" + guid() + "',$,$,$,#" + std::to_string(whole) + ",(" + refs(parts) +
        "))");
  }
  // A proxy placing the box through a mapped item whose target operator has the given axes
  // (Axis1, Axis2, Axis3 as direction texts like "1.,0.,0.").
  int mapped_proxy(const std::string& name, const Box& b, const std::string& axis1,
                   const std::string& axis2, const std::string& axis3) {
    const int solid = box_solid(b);
    const int shared =
        add("IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#" + std::to_string(solid) + "))");
    const int map = add("IFCREPRESENTATIONMAP(#6,#" + std::to_string(shared) + ")");
    const int a1 = add("IFCDIRECTION((" + axis1 + "))");
    const int a2 = add("IFCDIRECTION((" + axis2 + "))");
    const int a3 = add("IFCDIRECTION((" + axis3 + "))");
    const int op = add("IFCCARTESIANTRANSFORMATIONOPERATOR3D(#" + std::to_string(a1) + ",#" +
                       std::to_string(a2) + ",#5,1.,#" + std::to_string(a3) + ")");
    const int item = add("IFCMAPPEDITEM(#" + std::to_string(map) + ",#" + std::to_string(op) + ")");
    const int rep = add("IFCSHAPEREPRESENTATION(#2,'Body','MappedRepresentation',(#" +
                        std::to_string(item) + "))");
    const int shape = add("IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(rep) + "))");
    const int id = add("IFCBUILDINGELEMENTPROXY('" + guid() + "',$,'" + name + "',$,$,#7,#" +
                       std::to_string(shape) + ",$,$)");
    contained_.push_back(id);
    return id;
  }
  // The product goes into the storey.
  void contain(int product) { contained_.push_back(product); }
  // An extruded rectangle spanning the box (the item).
  int box_solid(const Box& b) {
    const int centre =
        add("IFCCARTESIANPOINT((" + real(b.x + b.dx / 2) + "," + real(b.y + b.dy / 2) + "))");
    const int position = add("IFCAXIS2PLACEMENT2D(#" + std::to_string(centre) + ",$)");
    const int profile = add("IFCRECTANGLEPROFILEDEF(.AREA.,$,#" + std::to_string(position) + "," +
                            real(b.dx) + "," + real(b.dy) + ")");
    const int base = add("IFCCARTESIANPOINT((0.,0.," + real(b.z) + "))");
    const int at = add("IFCAXIS2PLACEMENT3D(#" + std::to_string(base) + ",$,$)");
    return add("IFCEXTRUDEDAREASOLID(#" + std::to_string(profile) + ",#" + std::to_string(at) +
               ",#8," + real(b.dz) + ")");
  }
  // Gives the site a box body of its own (terrain).
  void site_body(const Box& b) {
    const std::string bare = "'Site',$,$,#7,$,";
    const size_t at = data_.find(bare);
    if (at != std::string::npos)
      data_.replace(at, bare.size(), "'Site',$,$,#7,#" + std::to_string(body({b})) + ",");
  }
  // Adds a record; returns its number.
  int add(const std::string& record, int number = 0) {
    const int id = number ? number : next_++;
    data_ += "#" + std::to_string(id) + "=" + record + ";\n";
    return id;
  }

  std::string text() const {
    std::string contained;
    if (!contained_.empty())
      contained = "#99999=IFCRELCONTAINEDINSPATIALSTRUCTURE('" + std::string(22, '9') +
                  "',$,$,$,(" + refs(contained_) + "),#" + std::to_string(storey_) + ");\n";
    return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
           "FILE_NAME('run.ifc','2026-01-01T00:00:00',(''),(''),'','','');\n"
           "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n" +
           data_ + contained + "ENDSEC;\nEND-ISO-10303-21;\n";
  }

 private:
  static std::string refs(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids) s += (s.empty() ? "#" : ",#") + std::to_string(id);
    return s;
  }
  std::string guid() {
    std::string n = std::to_string(guid_++);
    return "0Run" + std::string(18 - n.size(), '0') + n;
  }
  static std::string real(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
  }
  int body(const std::vector<Box>& boxes) {
    std::vector<int> solids;
    for (const Box& b : boxes) solids.push_back(box_solid(b));
    const int rep = add("IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(" + refs(solids) + "))");
    return add("IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(rep) + "))");
  }

  std::string data_;
  int next_ = 10;
  int guid_ = 1;
  int site_ = 0, building_ = 0, storey_ = 0;
  std::vector<int> contained_;
};

// The model written to a temporary file, read, built and (unless `until` says otherwise) run
// through the geometry; released at the end.
class Run_Model {
 public:
  explicit Run_Model(const Ifc_Writer& writer, Model_Load_Until until = Model_Load_Until::geometry,
                     bool recentre = true, int workers = default_geometry_workers())
      : scope_(services_) {
    geometry_init();
    char name[] = "/tmp/corvane_run_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
    std::ofstream(path_) << writer.text();
    Model_Load_Options options;
    options.until = until;
    options.recentre = recentre;
    options.geometry_workers = workers;
    load_ = load_model(utf8_to_utf16(path_), options);
  }
  ~Run_Model() {
    release_model_load(load_);
    std::filesystem::remove(path_);
  }
  Run_Model(const Run_Model&) = delete;
  Run_Model& operator=(const Run_Model&) = delete;

  const Model_Load& load() const { return load_; }
  Ifc_Tree& tree() { return *load_.tree; }
  Headless_Services& services() { return services_; }

  // The product named `name` (null, with a test failure, when there is not exactly one).
  Ifc_Product* product(const std::string& name) {
    Ifc_Product* found = nullptr;
    int count = 0;
    for (Smp_Node* n = tree().first_root(); n; n = n->next_in_tree()) {
      Ifc_Product* p = static_cast<Ifc_Tree_Node*>(n)->get_product();
      if (p && p->name() && utf16_to_utf8(p->name()) == name) {
        found = p;
        ++count;
      }
    }
    EXPECT_EQ(count, 1) << name;
    return count == 1 ? found : nullptr;
  }

 private:
  Headless_Services services_;
  Scoped_Ui_Services scope_;
  std::string path_;
  Model_Load load_;
};

}  // namespace run_test
