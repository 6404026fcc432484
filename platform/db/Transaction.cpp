#include "platform/db/Transaction.h"

namespace korva::db {

ScopedTransaction::ScopedTransaction(Database& database) : database_(database) {
  owns_ = !database_.InTransaction();
  if (owns_) database_.StartTransaction();
}

ScopedTransaction::~ScopedTransaction() {
  if (!owns_ || done_) return;
  // Unwinding: a failing rollback must not end the program; the session drops the transaction
  // with its connection anyway.
  try {
    if (database_.InTransaction()) database_.Rollback();
  } catch (...) {
  }
}

void ScopedTransaction::Commit() {
  if (done_) return;
  // A commit that fails leaves the scope open, so leaving it rolls back.
  if (owns_ && database_.InTransaction()) database_.Commit();
  done_ = true;
}

void ScopedTransaction::Rollback() {
  if (done_) return;
  done_ = true;
  if (owns_ && database_.InTransaction()) database_.Rollback();
}

}  // namespace korva::db
