// Renumbering: every instance number of a STEP file becomes a dense id (1, 2, 3, ...) in the order
// in which the numbers are first met. Process-wide; step_id_renumber may run on several threads.
#pragma once

#include <cstdint>

// Empties the map and sets the counter to 0 (before a file is read).
void step_id_renumber_init();

// The new id of a file id: the one already given, else the next one. Thread-safe.
uint32_t step_id_renumber(uint32_t file_id);

// Moves the counter so that the next new id handed out is n (n >= 1).
void step_id_renumber_start(uint32_t n);

// The next new id for an object the program makes itself (main thread only; no map entry).
uint32_t step_id_new();

// The id step_id_new would hand out next, without taking it (to put the counter back with
// step_id_renumber_start).
uint32_t step_id_next();

// Frees the map's memory; the map stays usable (empty) and the counter is kept.
void step_id_renumber_free();
