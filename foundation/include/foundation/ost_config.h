#pragma once
// Base of the settings objects. Created with the path of its file, a settings object reads the
// file at once and writes it back when destroyed. Only values that differ from their declared
// defaults are written; a missing, damaged or hand-edited file leaves the defaults for whatever
// cannot be used, and never throws.
//
// A concrete class lists its properties in a Property_Table, implements to_stream/from_stream
// with it, calls load() at the end of its constructor and save_at_exit() in its destructor.

#include <string>

#include "foundation/settings_stream.h"

class OstBuff;
class Xml_Tree_Node;

class Ost_config {
 public:
  explicit Ost_config(std::u16string path);
  virtual ~Ost_config();
  Ost_config(const Ost_config&) = delete;
  Ost_config& operator=(const Ost_config&) = delete;

  // Reads the settings file (an empty argument keeps the stored path). False when there was no
  // file or it could not be parsed; values read before a damaged part stay.
  bool load(const std::u16string& path = {});
  // Writes the file: a temporary file beside it, every write checked, flushed to disk, then
  // renamed over the old file (an empty argument keeps the stored path). On any failure the
  // old file stays as it was and ok() is false; returns ok().
  bool save(const std::u16string& path = {});

  // The whole file text in `buffer` (its old content replaced): the XML declaration with the
  // encoding "none" and the Object element.
  void write_to_buffer(OstBuff& buffer) const;
  // Writes the Object element through the XML writer at an indent level (three blanks each).
  virtual void write_xml(int indent) const;
  // Applies an Object element: known properties are read, the rest skipped.
  virtual void read_node(const Xml_Tree_Node& node);

  // The object's values that differ from their declared defaults, in declaration order.
  virtual void to_stream(Stream_Object& out) const = 0;
  // Applies values read from a file (unknown names and unusable values are skipped).
  virtual void from_stream(const Stream_Object& in) = 0;

  const std::u16string& path() const { return path_; }
  // True after construction; after each save, whether the file was written completely.
  bool ok() const { return ok_; }

 protected:
  // Saves once; the most derived destructor calls it, so base destructors do not save again
  // with a partial set of properties.
  void save_at_exit();

 private:
  std::u16string path_;
  bool ok_ = true;
  bool saved_at_exit_ = false;
};
