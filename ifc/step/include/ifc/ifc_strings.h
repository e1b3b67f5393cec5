// Text pool: one copy of each distinct UTF-16 text, keyed by its 64-bit hash, with stable pointers.
// Equal texts interned in one pool get the same pointer, so pooled texts compare by address. Texts
// with equal hashes are compared, so two different texts never share a copy. No lock: a pool is
// used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class Ifc_Strings {
 public:
  Ifc_Strings();
  ~Ifc_Strings();
  Ifc_Strings(const Ifc_Strings&) = delete;
  Ifc_Strings& operator=(const Ifc_Strings&) = delete;

  // Null and "" give the shared empty text. The result stays valid until clear() or destruction.
  const char16_t* intern(const char16_t* text);
  const char16_t* intern(std::u16string_view text);

  // Makes room for `texts` distinct texts, so that the table does not grow while they are added
  // (a table of at most 2^24 entries is taken up front). A large reservation (65,536 texts or more)
  // takes the table and the text copies in huge pages until clear().
  void reserve(size_t texts);

  // Frees every pooled copy; all pooled texts become invalid.
  void clear();

  // Frees the lookup table of a pool that is done interning, and the untouched end of its text
  // memory; its texts stay valid until clear(). A text interned afterwards gets a copy of its own
  // even when an equal text is held.
  void release_lookup();

  // Number of non-empty texts held (distinct ones while the lookup table is kept).
  size_t size() const;

  // The shared empty text (valid for the life of the program).
  static const char16_t* empty_text();

  // Interns with a given hash: hash_of(text), computed beforehand, or (in tests) any other value
  // to force two texts onto one key.
  const char16_t* intern_with_hash(std::u16string_view text, uint64_t hash);

  // The hash intern() keys a text by.
  static uint64_t hash_of(std::u16string_view text);

  // Starts loading the table entries where a text of this hash would be looked up, so that a run
  // of lookups waits on memory once rather than once per text. Changes nothing.
  void prefetch(uint64_t hash) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The pool entity constructors intern into; the open pipeline sets it for each load. May be null.
Ifc_Strings* ifc_current_strings();
void ifc_set_current_strings(Ifc_Strings* pool);
