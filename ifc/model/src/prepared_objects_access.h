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
// True while the rounds run beside the build's thread: it interns under their lock then.
bool prepared_rounds_running();

// On the build's thread. The object made ahead for the id and not yet asked for; otherwise
// null, and no worker makes the record any more (a pending one is claimed, one a worker is
// making is waited for), so the id's slot in the table is the build thread's.
Ifc_Node* prepared_claim(uint32_t id);
// Before the id table grows (and moves): the rounds end first.
void prepared_before_table_growth();
// Calls ask(id) for every record made ahead that the record refers to (the requests its
// constructor made), in order; false at the first ask that answers false.
bool prepared_each_made_reference(const Step_Entity* record, bool (*ask)(uint32_t id));
// False when the object made ahead for the id was refused (the id's object was made afresh).
bool prepared_was_taken(uint32_t id);
// Settles a waiting object: taken (the build's own from now on) or refused (it leaves the id
// table and is deleted at the end; the caller makes the record's object afresh).
void prepared_settle(uint32_t id, bool taken);
// Registers the object made afresh for a refused id (workers may still read the slot).
void prepared_register(Ifc_Node* object);
