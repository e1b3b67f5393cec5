#pragma once
// minizip's file functions with the program's own opening: close-on-exec descriptors (so a
// started program inherits no archive) and, for writers, a close that flushes to the disk
// and reports failure.

#include <minizip/ioapi.h>

// Functions for reading an archive.
zlib_filefunc64_def zip_reader_file_functions();
// Functions for writing an archive: closing also flushes the data to the storage device and
// fails when any buffered write or the flush failed.
zlib_filefunc64_def zip_writer_file_functions();
