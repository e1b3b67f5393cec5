#pragma once
// FNV-1 hashes of texts. The 64-bit variants keep the 32-bit FNV prime and offset basis and only
// widen the arithmetic, so they differ from the published 64-bit FNV. Stored pools and the
// object identifiers given to plug-ins depend on these exact values: never change them.

#include <cstdint>
#include <string_view>

inline constexpr std::uint32_t k_fnv_prime = 16777619u;
inline constexpr std::uint32_t k_fnv_basis = 2166136261u;

// (h * prime) XOR v in 32 bits.
constexpr std::uint32_t fnv_step(std::uint32_t h, std::uint32_t v) { return (h * k_fnv_prime) ^ v; }

// For each byte c: h = h * prime (mod 2^64), then h ^= c sign-extended, so bytes 0x80-0xFF set
// the upper 56 bits. A null text returns h.
std::uint64_t fnv64_str(std::uint64_t h, const char* text);
std::uint64_t fnv64_str(std::uint64_t h, std::string_view text);

// For each UTF-16 unit u: h = h * prime (mod 2^64), then h ^= u. A null text returns h.
std::uint64_t fnv64_wcs(std::uint64_t h, const char16_t* text);
std::uint64_t fnv64_wcs(std::uint64_t h, std::u16string_view text);

// fnv64_str / fnv64_wcs from the basis; "abc" gives 0xFB2E14EE439C2F4B in both.
std::uint64_t hash64_str(const char* text);
std::uint64_t hash64_str(std::string_view text);
std::uint64_t hash64_wcs(const char16_t* text);
std::uint64_t hash64_wcs(std::u16string_view text);

// 32-bit: h = (h * prime) XOR lower(u) for each unit; lower is utf16_to_lower (locale-free).
// A null text returns h.
std::uint32_t hash_wcs_nocase(std::uint32_t h, const char16_t* text);

// As hash_wcs_nocase, but units up to U+0020 and U+00B7 (middle dot) are skipped, so "A b" and
// "ab" hash alike.
std::uint32_t hash_wcs_nocase_compact_from(std::uint32_t h, const char16_t* text);
std::uint32_t hash_wcs_nocase_compact(const char16_t* text);
