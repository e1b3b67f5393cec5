// Every file of the shared corpus of public IFC files reads with its schema and record count.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "ifc/ifc_progress.h"
#include "ifc/input_check.h"
#include "ifc/step_reader.h"
#include "reader_fixtures.h"
#include "ifc/step_store.h"
#include "ui/headless_services.h"

namespace {

using namespace reader_fixtures;
namespace fs = std::filesystem;

// One row of the table that the directory is checked against. The name includes its extension and
// must equal the directory entry's filename exactly, case included.
struct Corpus_File {
  const char* name;
  std::size_t records;  // instance records of the data section, counted by an independent scan
  // The number ifc_schema() gives after the read: 1 for IFC2X3, 2 for IFC4.
  int schema;
};

// A new file in the corpus directory needs a row here, and a removed one must lose its row, since
// the test checks both directions.
constexpr Corpus_File corpus[] = {
    {"1948--wall--wrong-geometry.ifc", 7807, 1},
    {"AC11-Institute-Var-2-IFC.ifczip", 49664, 1},
    {"AC20-FZK-Haus.ifc", 44249, 2},
    {"Github_issue_512b.ifc", 11510, 2},
    {"HHS_Office_construction.ifc", 67898, 1},
    {"ISSUE_021_Mini_Project.ifc", 49044, 1},
    {"ISSUE_171_IfcSurfaceCurveSweptAreaSolid.ifc", 4327, 2},
    {"IfcReinforcingBar.ifc", 11663, 1},
    {"Office_A_20110811.ifc", 62930, 1},
    {"ROOT-kapconstructie_dakkapellen_platdak.ifczip", 27481, 1},
    {"TestModel_IFC4Add2.ifc", 2356, 2},
    {"acad2010_objects.ifc", 16296, 1},
    {"basin-advanced-brep.ifc", 157, 2},
    {"beam-revolved-solid.ifc", 56, 2},
    {"csg-primitive.ifc", 37, 2},
    {"duplex.ifc", 38898, 1},
    {"ellipse_pies.ifc", 375, 1},
    {"encoding.ifc", 1, 2},
    {"geometrygym_great_court_roof.ifc", 56989, 1},
    {"grid-placement.ifc", 525, 2},
    {"large_offset.ifc", 1053, 2},
    {"mapped-shape-with-multiple-items.ifc", 55, 2},
    {"reinforcing-assembly.ifc", 408, 2},
    {"revit2012_janesville_restaurant.ifczip", 453586, 1},
    {"tessellation-with-pixel-texture.ifc", 230, 2},
    {"wall-with-opening-and-window.ifc", 133, 2},
};

// Holds plain values, no record pointers, because read() releases the store before it returns.
struct Read_Result {
  bool ok = false;
  int schema = 0;
  std::size_t stored = 0;
  // Starts true and stays true for an empty store, so it means something only together with the
  // stored count.
  bool ids_match_slots = true;
  std::size_t warnings = 0;
};

// Loads one file into a freshly reset store, gathers the figures the tests compare, then empties
// the store again, so that calls can follow one another.
Read_Result read(const std::string& path) {
  Headless_Services services;
  services.set_echo(stderr);
  Scoped_Ui_Services installed(services);
  Read_Result r;
  Ifc_File_Header header;
  step_store_reset(step_store_grow_add);
  {
    Ifc_Progress_Bar progress;
    // No Ifc_Read_Faults is passed, so unreadable records surface as warning 19 and the caller's
    // check for zero warnings catches them.
    r.ok = ifc_read_file(u16(path), &header);
  }
  r.schema = ifc_schema();
  // The count is a bound on the slots, not the number of records: 200000 records numbered from 1
  // give 200001, with slot 0 empty. Numbers without a readable record leave gaps too, hence the
  // null check.
  for (std::uint32_t id = 0; id < step_store_count(); ++id) {
    const Step_Entity* e = step_store_get(id);
    if (e == nullptr) continue;
    ++r.stored;
    r.ids_match_slots = r.ids_match_slots && e->new_id == id;
  }
  r.warnings = services.warnings().size();
  // Must come after the loop, which still follows pointers into the store.
  release_step_entities();
  return r;
}

fs::path corpus_dir() { return CORVANE_CORPUS_DIR; }

TEST(StepReaderCorpus, EveryFileReadsWithItsSchemaAndRecordCount) {
  if (!fs::is_directory(corpus_dir())) GTEST_SKIP() << "no corpus at " << corpus_dir();
  // Looks rows up by filename. A name listed twice would collapse into one key and lower
  // expected.size(), which the final count relies on.
  std::map<std::string, const Corpus_File*> expected;
  for (const auto& f : corpus) expected[f.name] = &f;
  std::size_t seen = 0;
  for (const auto& entry : fs::directory_iterator(corpus_dir())) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".md") continue;
    SCOPED_TRACE(name);
    auto it = expected.find(name);
    // Has to be an ASSERT: it leaves the test before it->second is reached through the end
    // iterator.
    ASSERT_NE(it, expected.end()) << "a corpus file this test does not know";
    // The look before a load lets every file through that the reader takes.
    EXPECT_TRUE(check_ifc_input(u16(entry.path().string())).ok());
    const Read_Result r = read(entry.path().string());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.warnings, 0u);
    EXPECT_EQ(r.schema, it->second->schema);
    EXPECT_EQ(r.stored, it->second->records);
    EXPECT_TRUE(r.ids_match_slots);
    ++seen;
  }
  // The loop finds files without a row; this finds rows without a file, as a missing one leaves
  // seen below expected.size().
  EXPECT_EQ(seen, expected.size());
}

// Packs a corpus file behind an unrelated entry, so the name after "|" has to select the right
// one, then compares that read with one of the plain file.
TEST(StepReaderCorpus, AnArchiveEntryReadsLikeThePlainFile) {
  const fs::path source = corpus_dir() / "wall-with-opening-and-window.ifc";
  if (!fs::exists(source)) GTEST_SKIP() << "no corpus at " << corpus_dir();
  std::ifstream in(source, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), {});
  Temp_Dir dir;
  const std::string archive = dir.file("models.zip");
  ASSERT_TRUE(write_zip(archive, {{"readme.txt", "two models"}, {"models/wall.ifc", content}}));
  const Read_Result zipped = read(archive + "|models/wall.ifc");
  const Read_Result plain = read(source.string());
  EXPECT_TRUE(zipped.ok);
  EXPECT_EQ(zipped.schema, 2);
  EXPECT_EQ(zipped.stored, plain.stored);
  // Equality with the plain read would also hold if both stored nothing; the fixed count, the same
  // as in the corpus table, rules that out.
  EXPECT_EQ(zipped.stored, 133u);
}

}  // namespace

namespace {

// Records of the drafts whose attribute lists the final schema changed, by file: these are not
// read (the reference engine reads them by the draft's lists).
struct Draft_Loss {
  const char* name;
  // Compared exactly with faults.skipped, so reading more of a draft's records fails the test just
  // as losing more does. For SpatialStructure-7 it is 5 + 1 = 6.
  std::uint64_t skipped;
  const char* why;
};
// A draft that loses nothing still needs a row, with 0, because a draft without one counts as
// unknown.
constexpr Draft_Loss draft_losses[] = {
    {"iut_RumbleStrip-INDOT.ifc", 1, "an IfcFacilityPart of 11 attributes (final: abstract, 10)"},
    {"iut_SpatialStructure-7.ifc", 6,
     "5 IfcFacilityPart of 11 attributes, an IfcRelInterferesElements of 9 (final: 10)"},
    {"webifc_KIT-Simple-Road-Test-Web-IFC4x3_RC2.ifc", 52,
     "51 IfcFacilityPart of 11 attributes, an IfcRoad of 9 (final: 10)"},
    {"iut_Georeferencing-Earthworks-12d-1.ifc", 1, "an IfcMapConversion of 10 attributes (final: 8)"},
    {"iut_UT-Earthworks-01.ifc", 0, ""},
};

// The IFC 4.3 corpus: every file opens as IFC 4.3 with all its records; the drafts of 4.3 with
// one warning each naming the draft, and without the records the final schema changed.
TEST(StepReaderCorpus, EveryIfc43FileReadsAsIfc43) {
  const fs::path root = CORVANE_IFC4X3_DIR;
  if (!fs::is_directory(root)) GTEST_SKIP() << "no IFC 4.3 corpus at " << root;
  std::size_t seen = 0;
  // The empty name stands for the root itself. The iterator does not descend, so files in the two
  // subfolders are not met twice.
  for (const char* folder : {"", "drafts", "alignment-atomic"}) {
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      if (entry.path().extension() != ".ifc") continue;
      const std::string name = entry.path().filename().string();
      SCOPED_TRACE(name);
      Headless_Services services;
      Scoped_Ui_Services installed(services);
      Ifc_File_Header header;
      // Handing this in turns skipped records into counts instead of warning 19, which leaves the
      // draft warning as the single one expected below, even for a file that loses 52 records.
      Ifc_Read_Faults faults;
      step_store_reset(step_store_grow_add);
      bool ok = false;
      {
        Ifc_Progress_Bar progress;
        ok = ifc_read_file(u16(entry.path().string()), &header, &faults);
      }
      // Done before the checks, so an ASSERT that leaves the test early cannot leave records in
      // the store; the schema and faults are still readable afterwards.
      release_step_entities();
      EXPECT_TRUE(ok);
      EXPECT_EQ(ifc_schema(), 3);
      const bool draft = std::string(folder) == "drafts";
      std::uint64_t explained = 0;
      // Files outside the drafts folder need no row; with none, explained stays 0 and no skipped
      // record is accepted.
      bool known = !draft;
      for (const Draft_Loss& loss : draft_losses) {
        if (name != loss.name) continue;
        explained = loss.skipped;
        known = true;
      }
      EXPECT_TRUE(known) << "a draft this test does not know";
      EXPECT_EQ(faults.skipped, explained)
          << "first: " << std::string(faults.first_skipped.begin(), faults.first_skipped.end());
      EXPECT_EQ(faults.draft_schema.empty(), !draft);
      // An ASSERT because warnings()[0] is read next.
      ASSERT_EQ(services.warnings().size(), draft ? 1u : 0u);
      if (draft) {
        EXPECT_EQ(services.warnings()[0].row, 22);
        const std::u16string& text = services.warnings()[0].request.text;
        EXPECT_NE(text.find(faults.draft_schema), std::u16string::npos);
      }
      ++seen;
    }
  }
  // Files in the root, in drafts (one per row of draft_losses) and in alignment-atomic: 55 in all.
  // Adding or removing an .ifc file means changing its term.
  EXPECT_EQ(seen, 18u + 5u + 32u);
}

}  // namespace
