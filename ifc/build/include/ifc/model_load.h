#pragma once
// Loading a model file, the one sequence every caller takes (the open-file pipeline, the
// command-line tools, the test fixtures): reset the model context and the entity store, read the
// file into the store, make a new tree current (schema, id tables, text pool), build the model
// tree, run the geometry (when a geometry kernel is installed: geometry_init). The caller installs
// the UI services the reader, the build and the geometry run report to.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ifc/ifc_tree.h"
#include "ifc/prepared_objects.h"
#include "ifc/step_reader.h"

enum class Model_Load_Until {
  read,          // the file's records in the entity store
  current_tree,  // and an empty tree made current for them
  tree,          // and the model tree built
  geometry,      // and the whole-model geometry run done (the store's records released)
};

struct Model_Load_Options {
  Model_Load_Until until = Model_Load_Until::tree;
  // Copied into the model context before the read (the program setting of the same name).
  bool dont_read_properties = false;
  // Texts are interned in this tree's pool instead of the new tree's own: a revision or an added
  // file shares the pool of the model it joins, so equal texts are one pointer across them.
  Ifc_Tree* pool_owner = nullptr;
  // The geometry run moves the model near the origin (the main model); otherwise it keeps the
  // model offset of the main model (added files and revisions).
  bool recentre = true;
  // Threads of the tree build (the tree is the same for every count), and how the objects made
  // ahead on them are paced (tests).
  int tree_threads = default_tree_threads();
  Prepared_Objects_Pacing made_ahead_pacing;
  // Worker threads of the geometry run's stages.
  int geometry_workers = default_geometry_workers();
  // The reader's faults are told as the open command tells them: a file the reader refuses for
  // an incomplete header or data section gets its reason in Model_Load::refusal (instead of
  // warning 14), records it could not read are told by warning 19 once the read ends.
  bool refusal_reasons = false;
  // Called after a successful read, right before the build (tests arm a stop of the load here).
  std::function<void()> before_build;
};

struct Model_Load {
  bool read_ok = false;
  bool built = false;
  // The build threw (a dangling reference: EntityNotFoundException); `error` says what.
  bool threw = false;
  std::string error;  // why the build failed, UTF-8; empty otherwise
  // With Model_Load_Options::refusal_reasons: why the read failed when no warning said so.
  std::u16string refusal;
  double read_s = 0;  // wall time of the read
  double tree_s = 0;  // wall time of the build
  // What the build made ahead.
  Prepared_Objects_Stats made_ahead;
  // The process's CPU seconds (all threads) in the read, the build and the geometry run.
  double read_cpu_s = 0;
  double tree_cpu_s = 0;
  double geometry_cpu_s = 0;
  // The geometry run ended with the geometry made (false after Stop or without a kernel).
  bool geometry_ok = false;
  double geometry_s = 0;  // wall time of the geometry run
  Geometry_Run_Stats geometry;
  // The file's header until the built project takes it (then null).
  std::unique_ptr<Ifc_File_Header> header;
  // Null after a failed read or with Model_Load_Until::read.
  std::unique_ptr<Ifc_Tree> tree;
};

// Loads the file (a path, or "archive|entry") up to `options.until`. Each stage runs under its own
// progress window. The store keeps the file's records and the tree stays current until
// release_model_load; a failed read still leaves part of the file in the store.
Model_Load load_model(std::u16string_view path, const Model_Load_Options& options = {});

// Deletes the tree and the header, releases the store's records and resets the model context.
void release_model_load(Model_Load& load);
