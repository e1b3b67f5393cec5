/*
 * Keeps the column layouts of grids in an XML settings file and matches them against the columns a
 * grid is designed with. Static property tables describe a column, a grid and the whole file, and
 * both reading and writing go through them. The constructor of GridsConfig loads the file, or
 * rescues what it can from a damaged one, and the destructor saves. reconcile_columns() turns a
 * stored grid into a list of column places, and store_columns() turns such a list back into stored
 * columns.
 */
#include "grids/grids_config.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "foundation/codepage.h"
#include "foundation/xml.h"

namespace config {

namespace {

// UTF-8 text kept byte for byte (ids and keys are never narrowed to a code page).
template <class T, class Access>
Property<T> utf8_property(std::string name, Access access) {
  return settings_detail::scalar_property<T>(
      std::move(name), Value_Type::WString, access, std::string(),
      [](const std::string& v) { return stream_text(v, Value_Type::WString); },
      [](std::string& field, const Stream_Value& sv) {
        if (sv.type == Value_Type::String || sv.type == Value_Type::LString) {
          field = utf16_to_utf8(w1250_to_utf16(sv.text));  // a hand-edited 8-bit text
          return true;
        }
        if (sv.type != Value_Type::WString && sv.type != Value_Type::Utf8String) return false;
        field = sv.text;
        return true;
      });
}

// A width below -1 or not a number is refused: the column keeps its designed width.
template <class T, class Access>
Property<T> width_property(std::string name, Access access) {
  return settings_detail::scalar_property<T>(
      std::move(name), Value_Type::Int32, access, k_no_width,
      [](int32_t v) { return stream_int(v); },
      [](int32_t& field, const Stream_Value& sv) {
        // The upper bound is tested before the cast, which would otherwise turn 4294967396 into a
        // width of 100.
        if (!is_integer_type(sv.type) || sv.integer < -1 ||
            sv.integer > std::numeric_limits<int32_t>::max())
          return false;
        field = static_cast<int32_t>(sv.integer);
        return true;
      });
}

template <class Owner, class Member>
auto items_of(Member member) {
  // Returns a reference, so that reading a collection fills the owner's own items; auto& lets one
  // accessor serve const and mutable owners.
  return [member](auto& owner) -> auto& { return (owner.*member).items; };
}

}  // namespace

Column::Column() { reset_properties(*this, properties()); }

const Property_Table<Column>& Column::properties() {
  // Built at the first call, so no other static has to exist before it; Grid::properties() relies
  // on this for its nested table.
  static const Property_Table<Column> table = {
      utf8_property<Column>("Id", &Column::Id),
      width_property<Column>("Width", &Column::Width),
      bool_property<Column>("Hidden", &Column::Hidden, false),
  };
  return table;
}

Grid::Grid() { reset_properties(*this, properties()); }

const Property_Table<Grid>& Grid::properties() {
  static const Property_Table<Grid> table = {
      utf8_property<Grid>("Name", &Grid::Name),
      collection_property<Grid>("Columns", items_of<Grid>(&Grid::Columns), Column::properties()),
      bool_property<Grid>("AlignCol", &Grid::AlignCol, true),
      bool_property<Grid>("AlignColFixed", &Grid::AlignColFixed, false),
      bool_property<Grid>("OneLineList", &Grid::OneLineList, false),
  };
  return table;
}

// Ids are compared byte for byte and the first match wins. The pointer leads into Columns.items,
// so do not hold it across a change to that collection.
const Column* Grid::find_column(const std::string& id) const {
  for (const Column& column : Columns.items) {
    if (column.Id == id) return &column;
  }
  return nullptr;
}

Grid* Grids::find_grid(const std::string& name) {
  for (Grid& grid : items) {
    if (grid.Name == name) return &grid;
  }
  return nullptr;
}

// Does not look for an existing entry: call find_grid() first, or a second grid of the same name
// is stored that find_grid() never reaches.
Grid& Grids::add_grid(const std::string& name) {
  Grid& grid = items.emplace_back();
  grid.Name = name;
  return grid;
}

// ---------------------------------------------------------------------------------------------

const Property_Table<GridsConfig>& GridsConfig::properties() {
  static const Property_Table<GridsConfig> table = {
      collection_property<GridsConfig>("Grids", items_of<GridsConfig>(&GridsConfig::Grids),
                                       Grid::properties()),
  };
  return table;
}

GridsConfig::GridsConfig(std::u16string path) : Ost_config(std::move(path)) {
  reset_properties(*this, properties());
  const std::filesystem::path file(this->path());
  std::error_code error;
  if (this->path().empty() || !std::filesystem::exists(file, error)) return;
  if (load()) return;
  // Damaged part-way: the grids before the damage are read from what parsed; the entry being
  // read when the damage came may be half there and is dropped whole.
  damaged_ = true;
  read_damaged(file);
  // += appends to the file name itself, so grids.xml gives grids.xml.damaged. A copy from an
  // earlier run is overwritten, and a failed copy sets error instead of throwing.
  std::filesystem::path copy = file;
  copy += ".damaged";
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing,
                             error);
}

void GridsConfig::read_damaged(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    Xml_Tree tree;
    xml_parse(tree, data.data(), static_cast<std::int64_t>(data.size()));
    if (const Xml_Tree_Node* document = tree.document_element(); document != nullptr)
      read_node(*document);
  } catch (const std::exception&) {
    // Out of memory on a damaged file: whatever was read stays.
  }
  // The last grid goes even if it was complete, as nothing here tells the two cases apart: damage
  // in the third grid leaves the first two.
  if (!Grids.items.empty()) Grids.items.pop_back();
}

GridsConfig::~GridsConfig() {
  // Saving cannot wait for the base destructor: by then Grids is destroyed and a virtual call no
  // longer reaches this class.
  save_at_exit();
  // A context in force must not keep a settings object that is gone.
  if (Grids_Context* context = grids_context_in_force(); context && context->layouts == this)
    context->layouts = nullptr;
}

void GridsConfig::to_stream(Stream_Object& out) const {
  write_properties(*this, properties(), "", out.properties);
}

void GridsConfig::from_stream(const Stream_Object& in) {
  read_properties(*this, properties(), in.properties);
}

// ---------------------------------------------------------------------------------------------

std::vector<Column_Place> reconcile_columns(const Grid& stored,
                                            std::span<const Designed_Column> designed) {
  auto designed_index = [&](const std::string& id) {
    for (size_t i = 0; i < designed.size(); ++i) {
      if (designed[i].id == id) return static_cast<int>(i);
    }
    return -1;
  };
  std::vector<Column_Place> places;
  std::vector<bool> named(designed.size(), false);
  for (const Column& column : stored.Columns.items) {
    if (column.Id.empty()) continue;
    const int index = designed_index(column.Id);
    // Drops columns the design no longer has and repeats of an id, so a designed column gets at
    // most one place.
    if (index < 0 || named[index]) continue;
    named[index] = true;
    const Designed_Column& d = designed[index];
    places.push_back({index, column.Width == k_no_width ? d.width : column.Width, column.Hidden});
  }
  // Columns the stored layout does not name go in at their designed position. With A, B, C, D
  // designed and C, A stored, B goes in at 1 and D at 3, giving C, B, A, D. The rising order of i
  // matters, as it puts all earlier designed columns in place first.
  for (size_t i = 0; i < designed.size(); ++i) {
    if (named[i]) continue;
    const size_t at = std::min(i, places.size());
    places.insert(places.begin() + static_cast<std::ptrdiff_t>(at),
                  Column_Place{static_cast<int>(i), designed[i].width, designed[i].hidden});
  }
  return places;
}

void store_columns(Grid& entry, std::span<const Column_Place> places,
                   std::span<const Designed_Column> designed) {
  // The entry is rebuilt in the order of places, which is the order reconcile_columns() restores
  // later.
  entry.Columns.items.clear();
  for (const Column_Place& place : places) {
    if (place.column < 0 || static_cast<size_t>(place.column) >= designed.size()) continue;
    const std::string& id = designed[place.column].id;
    // Without an id the column could not be matched again.
    if (id.empty()) continue;
    Column& column = entry.Columns.items.emplace_back();
    column.Id = id;
    column.Width = place.width;
    column.Hidden = place.hidden;
  }
}

}  // namespace config
