#pragma once
// A transaction held for one action: started when made (or joining the one already open, which
// stays its opener's to end), committed by Commit(), rolled back when it goes out of scope
// uncommitted, an exception on the way included. A COMMIT run inside a block of the action ends
// the session's transaction early; the final Commit() then only closes what the session reopened.
#include "platform/db/Database.h"

namespace korva::db {

class ScopedTransaction {
public:
  explicit ScopedTransaction(Database& database);
  ~ScopedTransaction();
  ScopedTransaction(const ScopedTransaction&) = delete;
  ScopedTransaction& operator=(const ScopedTransaction&) = delete;

  // Commits when this scope opened the transaction; a joined one is left to its opener.
  void Commit();
  // Rolls back at once (an action that refuses half way, before it shows why).
  void Rollback();
  // True when this scope opened the transaction (none was open on the database).
  bool Owns() const { return owns_; }

private:
  Database& database_;
  bool owns_ = false;
  bool done_ = false;
};

}  // namespace korva::db
