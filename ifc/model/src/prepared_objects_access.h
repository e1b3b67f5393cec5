#pragma once
// The factory's side of the objects made ahead (ifc/prepared_objects.h).
#include <cstdint>

class Ifc_Node;
struct Step_Entity;

// True on a thread that is making objects ahead.
bool prepared_making_here();
// A reference request of a constructor running ahead: the made object of the record; null for
// no record and for a type that never has an object. Any other record makes the running
// construction give up (its object is dropped and the build's thread makes it).
Ifc_Node* prepared_request(const Step_Entity* record);
// Interns into the current pool under the lock the threads making ahead share.
const char16_t* prepared_intern(const char16_t* text);

// On the build's thread. True when the object in the id table under the id was made ahead and
// not yet asked for.
bool prepared_waiting(uint32_t id);
// Calls ask(id) for every record made ahead that the record refers to (the requests its
// constructor made), in order; false at the first ask that answers false.
bool prepared_each_made_reference(const Step_Entity* record, bool (*ask)(uint32_t id));
// False when the object made ahead for the id was refused (the id's object was made afresh).
bool prepared_was_taken(uint32_t id);
// Settles a waiting object: taken (the build's own from now on) or refused (it leaves the id
// table and is deleted at the end; the caller makes the record's object afresh).
void prepared_settle(uint32_t id, bool taken);
