#pragma once
// Builds of one model with different thread counts, for comparing them byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "foundation/codepage.h"
#include "ifc/model_load.h"
#include "ifc/prepared_objects.h"
#include "model_dump.h"
#include "ui/headless_services.h"

namespace thread_builds {
struct Build {
  bool ok = false;
  std::string dump;
  std::string progress;  // of the read and the build: texts, position calls, last position
  Prepared_Objects_Stats made_ahead;
};

inline Build build(const std::string& path, int threads, bool dont_read_properties = false,
                   const Prepared_Objects_Pacing& pacing = {}) {
  Headless_Services services;
  Scoped_Ui_Services scope(services);
  Model_Load_Options options;
  options.until = Model_Load_Until::tree;
  options.tree_threads = threads;
  options.dont_read_properties = dont_read_properties;
  options.made_ahead_pacing = pacing;
  Model_Load load = load_model(utf8_to_utf16(path), options);
  Build b;
  b.made_ahead = load.made_ahead;
  // What the read and the build reported (the geometry run's own reports follow its workers).
  for (const std::u16string& t : services.progress_texts()) b.progress += utf16_to_utf8(t) + "\n";
  b.progress += std::to_string(services.position_calls()) + " " +
                std::to_string(services.last_position()) + "\n";
  b.ok = load.built && load.tree->generate_geometry(true);
  if (load.tree) b.dump = model_dump::dump(*load.tree, b.ok);
  release_model_load(load);
  return b;
}

// The builds with each count of `threads` against the one with one thread; the first difference
// is shown. Returns the last build.
inline Build expect_same_builds(const std::string& path, std::initializer_list<int> threads,
                                bool dont_read_properties = false,
                                const Prepared_Objects_Pacing& pacing = {}) {
  const Build one = build(path, 1, dont_read_properties);
  EXPECT_TRUE(one.ok) << path;
  EXPECT_EQ(one.made_ahead.threads, 0);
  Build many;
  for (int count : threads) {
    SCOPED_TRACE(path + ", " + std::to_string(count) + " threads");
    many = build(path, count, dont_read_properties, pacing);
    EXPECT_TRUE(many.ok);
    EXPECT_EQ(many.made_ahead.threads, count);
    EXPECT_EQ(many.progress, one.progress);
    if (many.dump != one.dump) {
      const auto diff = std::mismatch(one.dump.begin(), one.dump.end(), many.dump.begin(),
                                      many.dump.end());
      const size_t at = size_t(diff.first - one.dump.begin());
      const size_t line = one.dump.rfind('\n', at) + 1;
      ADD_FAILURE() << "first difference at byte " << at << ":\n  one:  "
                    << one.dump.substr(line, one.dump.find('\n', at) - line) << "\n  many: "
                    << many.dump.substr(line, many.dump.find('\n', at) - line);
    }
  }
  return many;
}

}  // namespace thread_builds
