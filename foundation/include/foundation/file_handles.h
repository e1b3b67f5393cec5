#pragma once
// Small integer file handles over the platform's file calls, with POSIX-style open flags and the
// error codes 2, 4 and 5. Handles are indexes into one process-wide table; a closed slot is
// reused by the next open, so handles stay small numbers. Handles are ours: never pass them to
// the platform.

#include <cstdint>

// Access (flags & 3).
constexpr int ostfl_read_only = 0x0;
constexpr int ostfl_write_only = 0x1;
constexpr int ostfl_read_write = 0x2;
// Creation (flags & 0x700), combined into a disposition:
//   0, 0x400      open existing          0x100        open always (create when missing)
//   0x200, 0x600  truncate existing      0x300        create always (create or truncate)
//   0x500, 0x700  create new (fails when the file exists)
constexpr int ostfl_create = 0x100;
constexpr int ostfl_truncate = 0x200;
constexpr int ostfl_exclusive = 0x400;

// Share modes of ostfl_sopen (share & 0x70). Linux has no mandatory sharing modes; they are
// accepted and ignored (advisory locks would not stop other programs either).
constexpr int ostfl_deny_read_write = 0x10;
constexpr int ostfl_deny_write = 0x20;
constexpr int ostfl_deny_read = 0x30;
constexpr int ostfl_deny_none = 0x40;

// Error codes left by a failed open (see ostfl_error).
constexpr int ostfl_error_other = 2;     // file or path not found, and everything else
constexpr int ostfl_error_too_many = 4;  // too many open files
constexpr int ostfl_error_access = 5;    // access denied

// Opens name (UTF-16) with the flags' access and disposition. Returns the handle, or -1 with
// error code 4 whatever the reason.
int ostfl_open(const char16_t* name, int flags);
// The same with a share mode; on failure -1 and error code 4 (too many open files), 5 (access
// denied) or 2 (anything else, a missing file included).
int ostfl_sopen(const char16_t* name, int flags, int share);
// The error code of the last failed open on this thread.
int ostfl_error();

// h < 0 or not an open handle: false. Else closes the file and frees the slot; true.
bool ostfl_close(int h);
// File size in bytes (64-bit); 0 for a handle that is not open.
std::int64_t ostfl_size(int h);
// Reads up to n bytes (fewer only at the end of the file). Bytes read; -1 on a platform failure
// or a non-negative handle that is not open; 0 for h < 0.
std::int64_t ostfl_read(int h, void* buffer, std::int64_t n);
// Writes all n bytes. Bytes written; -1 on a platform failure (a full disk included) or a
// non-negative handle that is not open; 0 for h < 0.
std::int64_t ostfl_write(int h, const void* buffer, std::int64_t n);
// Flushes the file to the storage device; nothing for a handle that is not open.
void ostfl_flush(int h);

// Closes every handle and empties the table (tests run one scenario after another).
void ostfl_reset();
