#pragma once
// Loads a small STEP file into the entity store and makes a model tree whose tables and text
// pool are current, so that entity objects can be made through the factory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "ifc/current_tree.h"
#include "ifc/ifc_context.h"
#include "ifc/ifc_entities.h"
#include "ifc/ifc_entity_factory.h"
#include "ifc/ifc_schema.h"
#include "ifc/model_load.h"
#include "ifc/step_store.h"

namespace model_fixture {

#ifdef IFC_TEST_DATA_DIR
inline std::string data_path(const std::string& name) {
  return std::string(IFC_TEST_DATA_DIR) + "/" + name;
}
#endif

// A STEP file of the given schema around the data lines.
inline std::string step_text(const std::string& schema, const std::string& data) {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
         "FILE_NAME('t.ifc','2026-01-01T00:00:00',(''),(''),'','','');\nFILE_SCHEMA(('" +
         schema + "'));\nENDSEC;\nDATA;\n" + data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

class Model {
 public:
  // Reads the file; the store keeps its records until the model is destroyed.
  explicit Model(const std::string& path) {
    Model_Load_Options options;
    options.until = Model_Load_Until::current_tree;
    load_ = load_model(utf8_to_utf16(path), options);
    if (!load_.tree) {  // a failed read: tests still look at what the store holds
      ifc_context().schema = ifc_schema();
      load_.tree = ifc_new_current_tree();
    }
  }
  ~Model() { release_model_load(load_); }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  bool loaded() const { return load_.read_ok; }
  Ifc_Tree& tree() { return *load_.tree; }

  // The record of instance #file_id, or null.
  const Step_Entity* record(uint32_t file_id) const {
    for (uint32_t i = 0; i < step_store_count(); ++i) {
      const Step_Entity* e = step_store_get(i);
      if (e && e->file_id == file_id) return e;
    }
    return nullptr;
  }

  // The object of instance #file_id as T (null when none or of another class).
  template <class T = Ifc_Node>
  T* get(uint32_t file_id) {
    return dynamic_cast<T*>(ifc_get_or_create(record(file_id)));
  }

  // Objects of every record of the type, in store order.
  template <class T = Ifc_Node>
  std::vector<T*> all_of_type(int32_t type_id) {
    std::vector<T*> out;
    for (uint32_t i = 0; i < step_store_count(); ++i) {
      const Step_Entity* e = step_store_get(i);
      if (e && e->type_id == type_id)
        if (T* o = dynamic_cast<T*>(ifc_get_or_create(e))) out.push_back(o);
    }
    return out;
  }

 private:
  Model_Load load_;
};

// A STEP file written for one test and removed afterwards.
class Temp_Step_File {
 public:
  Temp_Step_File(const std::string& schema, const std::string& data) {
    static int counter = 0;
    path_ =
        (std::filesystem::temp_directory_path() /
         ("corvane-model-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".ifc"))
            .string();
    std::ofstream(path_, std::ios::binary) << step_text(schema, data);
  }
  ~Temp_Step_File() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A text attribute as a string, "(null)" when unset, so that tests can tell unset from empty.
inline std::u16string text_or_null(const char16_t* t) { return t ? std::u16string(t) : u"(null)"; }

}  // namespace model_fixture
