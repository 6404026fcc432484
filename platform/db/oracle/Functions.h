#pragma once
// The SQL functions of the dialect, registered on every connection: NVL, NVL2, DECODE,
// TRUNC, ROUND, TO_CHAR, TO_DATE, TO_NUMBER, ADD_MONTHS, LAST_DAY, LPAD, RPAD, INSTR,
// SUBSTR, Unicode UPPER/LOWER, '' as NULL in TRIM/REPLACE/..., the operator functions
// ORA_ADD/ORA_SUB/ORA_MUL/ORA_DIV/ORA_CONCAT, a decimal SUM, and the session's own:
// ORA_SYSDATE, ORA_USER, ORA_UID, ORA_SYS_CONTEXT, ORA_NEXTVAL, ORA_CURRVAL, ORA_CALL,
// ORA_PKGVAR.
struct sqlite3;

namespace korva::db {
class Session;
}

namespace korva::db::oracle {

// session may be null (tests of the pure functions); the session functions then fail.
void registerFunctions(sqlite3* db, Session* session);

// Rounds a double to 15 significant digits: the decimal result Oracle's NUMBER gives for
// sums and products of money and percentages (0.1 + 0.2 = 0.3).
double decimalRound(double v);

}  // namespace korva::db::oracle
