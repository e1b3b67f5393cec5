/*
 * Computes FNV-style hashes of byte and UTF-16 strings, in 64 bits for exact text and in 32 bits
 * for text compared without case. Functions taking h continue from an earlier hash, so hashing
 * "ab" and then "cd" equals hashing "abcd". A null pointer leaves h unchanged.
 */
#include "foundation/hash.h"

#include "foundation/text_util.h"

namespace {

// Multiplies before the xor; the reverse order would give different hashes.
inline std::uint64_t step64(std::uint64_t h, std::uint64_t v) { return (h * k_fnv_prime) ^ v; }

// The signed char cast gives the same result whether plain char is signed or not: byte E9 becomes
// FFFFFFFFFFFFFFE9.
inline std::uint64_t sign_extended(char c) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(c)));
}

}  // namespace

std::uint64_t fnv64_str(std::uint64_t h, const char* text) {
  if (text == nullptr) return h;
  for (; *text != 0; ++text) h = step64(h, sign_extended(*text));
  return h;
}

// Unlike the pointer form, this also hashes embedded zeros.
std::uint64_t fnv64_str(std::uint64_t h, std::string_view text) {
  for (char c : text) h = step64(h, sign_extended(c));
  return h;
}

std::uint64_t fnv64_wcs(std::uint64_t h, const char16_t* text) {
  if (text == nullptr) return h;
  for (; *text != 0; ++text) h = step64(h, *text);
  return h;
}

std::uint64_t fnv64_wcs(std::uint64_t h, std::u16string_view text) {
  for (char16_t u : text) h = step64(h, u);
  return h;
}

std::uint64_t hash64_str(const char* text) { return fnv64_str(k_fnv_basis, text); }
std::uint64_t hash64_str(std::string_view text) { return fnv64_str(k_fnv_basis, text); }
std::uint64_t hash64_wcs(const char16_t* text) { return fnv64_wcs(k_fnv_basis, text); }
std::uint64_t hash64_wcs(std::u16string_view text) { return fnv64_wcs(k_fnv_basis, text); }

std::uint32_t hash_wcs_nocase(std::uint32_t h, const char16_t* text) {
  if (text == nullptr) return h;
  for (; *text != 0; ++text) h = fnv_step(h, utf16_to_lower(*text));
  return h;
}

std::uint32_t hash_wcs_nocase_compact_from(std::uint32_t h, const char16_t* text) {
  if (text == nullptr) return h;
  for (; *text != 0; ++text) {
    char16_t u = *text;
    // Spaces, control characters and U+00B7 do not count, so "A b" and "ab" hash alike.
    if (u <= 0x20 || u == 0xB7) continue;
    h = fnv_step(h, utf16_to_lower(u));
  }
  return h;
}

std::uint32_t hash_wcs_nocase_compact(const char16_t* text) {
  return hash_wcs_nocase_compact_from(k_fnv_basis, text);
}
