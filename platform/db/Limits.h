#pragma once
// What one value of the engine may hold.
#include <QtGlobal>

namespace korva::db {

class Session;

// The longest text or blob, in bytes, one value may hold on the session (longer ones are
// refused, never stored as NULL).
qint64 maxValueBytes(const Session& session);

}  // namespace korva::db
