#pragma once
// Null-safe helpers over zero-terminated 8-bit (Windows-1250) and UTF-16 texts.

#include <cstddef>

// Lower case of one UTF-16 unit by a fixed table (never the process locale).
char16_t utf16_to_lower(char16_t u);
// Lower case of one Windows-1250 byte by a fixed table.
char w1250_to_lower(char c);

// Case-insensitive comparison; null sorts before any text: (null, null) 0, (null, text) -1,
// (text, null) 1; otherwise -1, 0 or 1.
int wcsicmp_null(const char16_t* a, const char16_t* b);

// The order people expect of names: runs of digits compare as numbers ("Wall 2" before
// "Wall 10"), letters without case. Null sorts first as in wcsicmp_null; -1, 0 or 1.
int natural_compare(const char16_t* a, const char16_t* b);

// Heap copies made with std::malloc (free them with std::free); null stays null. Running out of
// memory ends the program through fatal_out_of_memory.
char* ansi_dup(const char* text);
char16_t* wcs_dup(const char16_t* text);

// True for null or the empty text.
bool wcs_empty(const char16_t* text);

// Units before the terminating zero; 0 for null.
std::size_t wcs_length(const char16_t* text);
