#pragma once
// The factory's side of the objects made ahead (ifc/prepared_objects.h).
#include <cstdint>
#include <optional>

#include "ifc/ifc_context.h"

class Ifc_Node;
struct Prepared_Objects;
struct Step_Entity;

// Marks the thread as making one object ahead while it lives. The constructor running meanwhile
// reads its record and reaches the rest of the model only through here: texts are interned and
// references asked for among the objects made before it. Anything else (the model context) makes
// the construction give up, and the build's thread makes the record's object itself.
class Making_Ahead {
 public:
  explicit Making_Ahead(Prepared_Objects& session) : session_(session) { here_ = this; }
  ~Making_Ahead() { here_ = nullptr; }
  Making_Ahead(const Making_Ahead&) = delete;
  Making_Ahead& operator=(const Making_Ahead&) = delete;

  // The marker of this thread; null on a thread not making ahead.
  static Making_Ahead* here() { return here_; }

  // A reference request: the made object of the record; null for no record and for a type that
  // never has an object. Any other record makes the construction give up.
  Ifc_Node* request(const Step_Entity* record);
  // Interns into the current pool under the lock the threads making ahead share.
  const char16_t* intern(const char16_t* text);
  // The construction reached for the model context: it gives up, and reads and writes a blank
  // context of its own, dropped with the construction.
  Ifc_Context& overreach();

  bool gave_up() const { return gave_up_; }
  bool overreached() const { return blank_.has_value(); }

 private:
  Prepared_Objects& session_;
  bool gave_up_ = false;
  std::optional<Ifc_Context> blank_;
  static inline thread_local constinit Making_Ahead* here_ = nullptr;
};

// The factory takes what the session makes from now on (build's thread); a second session while
// one is handed over is a fault of the caller: std::logic_error, and the first one goes on.
void prepared_hand_to_factory(Prepared_Objects& session);
// Throws that std::logic_error while a session is handed over.
void prepared_refuse_second_session();
// The factory constructs every object itself again.
void prepared_take_from_factory(const Prepared_Objects& session);
// The session handed to the factory (null when there is none) and what the build's thread asks
// of it.
Prepared_Objects* prepared_session();
// Interns into the current pool under the lock the threads making ahead share.
const char16_t* prepared_intern(Prepared_Objects& session, const char16_t* text);
// True while the rounds run beside the build's thread: it interns under their lock then.
bool prepared_rounds_running(const Prepared_Objects& session);

// On the build's thread. The object made ahead for the id and not yet asked for; otherwise
// null, and no worker makes the record any more (a pending one is claimed, one a worker is
// making is waited for), so the id's slot in the table is the build thread's.
Ifc_Node* prepared_claim(Prepared_Objects& session, uint32_t id);
// Before the id table grows (and moves): the rounds end first.
void prepared_before_table_growth();
// Calls ask(id) for every record made ahead that the record refers to (the requests its
// constructor made), in order; false at the first ask that answers false.
bool prepared_each_made_reference(Prepared_Objects& session, const Step_Entity* record,
                                  bool (*ask)(uint32_t id));
// False when the object made ahead for the id was refused (the id's object was made afresh).
bool prepared_was_taken(uint32_t id);
// Settles a waiting object: taken (the build's own from now on) or refused (it leaves the id
// table and is deleted at the end; the caller makes the record's object afresh).
void prepared_settle(Prepared_Objects& session, uint32_t id, bool taken);
// Registers the object made afresh for a refused id (workers may still read the slot).
void prepared_register(Prepared_Objects& session, Ifc_Node* object);
