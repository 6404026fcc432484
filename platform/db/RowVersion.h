#pragma once
// Optimistic locking of a row a window reads, edits and saves later: a save never overwrites
// what another session committed to the row since this session read it.
//
// The table keeps two columns (the trigger of the table writes both on every update that
// does not write COLUMN itself, whoever makes it):
// - COLUMN, the id of the transaction that last changed the row
//   (DBMS_TRANSACTION.LOCAL_TRANSACTION_ID: the session's token, a point and the transaction's
//   number, so its first 17 characters tell the session that wrote);
// - COLUMN_ANTERIOR, the version the row held before the run of writes of the session that
//   wrote it last began: the last version another session (or the insert) left.
// The window reads both with the row. Its modify statement carries rowVersionCondition(COLUMN)
// in its WHERE: the row is written while it still holds the version the window read, or when
// this session changed it last and nobody else since the window read it (the run of this
// session's writes began from the version read, or is the run the window read the row in): a
// rule or an occurrence of the same save, an action of the window that wrote the row by a
// statement of its own. A row another session changed matches nothing, also when this session
// wrote it afterwards, and the update object refuses the save with rowVersionConflictText():
// the caller's transaction rolls back whole.
#include <QString>

namespace korva::db {

// The condition, in Oracle's SQL, on COLUMN, COLUMN_ANTERIOR and their :OLD_ binds.
QString rowVersionCondition(const QString& column);
// Whether a statement carries a rowVersionCondition.
bool hasRowVersionCondition(const QString& sql);
// The refusal of a save over a row another session changed since it was read.
QString rowVersionConflictText();

}  // namespace korva::db
