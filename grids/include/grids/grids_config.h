#pragma once
// The column layouts of every column grid (order, widths, hidden columns, align column on,
// one-line list), kept under each grid's untranslated key in "grids.cfg" beside "main.cfg".
// Grids read and write their layout in memory; the file is read when the object is created and
// written (temporary file, then rename) when it is destroyed.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "foundation/ost_config.h"
#include "foundation/settings_property.h"
#include "grids/grids_context.h"

namespace config {

// A width the file did not give (missing or unusable): the column keeps its designed width.
inline constexpr int32_t k_no_width = std::numeric_limits<int32_t>::min();

struct Column {
  Column();
  std::string Id;  // UTF-8 id of the column shown at this position
  int32_t Width;   // remembered also while hidden; -1 or more
  bool Hidden;
  static const Property_Table<Column>& properties();
};

struct Columns {
  std::vector<Column> items;
};

struct Grid {
  Grid();
  std::string Name;  // the grid's key (UTF-8), compared exactly
  config::Columns Columns;  // in position order
  bool AlignCol;
  bool AlignColFixed;  // carried along unchanged
  bool OneLineList;
  const Column* find_column(const std::string& id) const;
  static const Property_Table<Grid>& properties();
};

struct Grids {
  std::vector<Grid> items;
  // First entry with the name, or null.
  Grid* find_grid(const std::string& name);
  Grid& add_grid(const std::string& name);
};

class GridsConfig : public Ost_config {
 public:
  // Reads the file at `path` when it exists. A file damaged part-way keeps every grid entry
  // before the damage, drops the damaged entry whole and is copied to "<path>.damaged".
  explicit GridsConfig(std::u16string path);
  ~GridsConfig() override;

  // The layouts of the grids' context in force (cleared there when this object goes).
  static inline Grids_Setting<GridsConfig*, &Grids_Context::layouts> Current;

  void to_stream(Stream_Object& out) const override;
  void from_stream(const Stream_Object& in) override;
  static const Property_Table<GridsConfig>& properties();

  // Whether the file read at construction was damaged.
  bool damaged() const { return damaged_; }

  config::Grids Grids;

 private:
  void read_damaged(const std::filesystem::path& file);

  bool damaged_ = false;
};

// What a grid designs for one of its columns.
struct Designed_Column {
  std::string id;
  int width = 64;
  bool hidden = false;
};

// One position of a reconciled layout: which designed column shows there, its width and state.
struct Column_Place {
  int column = 0;  // index into the designed columns
  int width = 0;
  bool hidden = false;
  friend bool operator==(const Column_Place&, const Column_Place&) = default;
};

// A stored layout matched by id against the designed columns, whatever the counts: unknown,
// empty and repeated ids are dropped; every designed column the layout does not name is
// inserted at its designed index with its defaults; the stored order of the rest stays. Every
// designed column appears exactly once.
std::vector<Column_Place> reconcile_columns(const Grid& stored,
                                            std::span<const Designed_Column> designed);

// Stores a layout (positions in order) into a grid entry; columns without an id are not stored.
void store_columns(Grid& entry, std::span<const Column_Place> places,
                   std::span<const Designed_Column> designed);

}  // namespace config
