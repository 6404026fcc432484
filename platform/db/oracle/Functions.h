#pragma once
// The SQL functions of the dialect, registered on every connection: NVL, NVL2, DECODE,
// TRUNC, ROUND, TO_CHAR, TO_DATE, TO_NUMBER, ADD_MONTHS, LAST_DAY, LPAD, RPAD, INSTR,
// SUBSTR, Unicode UPPER/LOWER, '' as NULL in TRIM/REPLACE/..., the operator functions
// ORA_ADD/ORA_SUB/ORA_MUL/ORA_DIV/ORA_CONCAT, a decimal SUM, ORA_LISTAGG, the session's own:
// ORA_SYSDATE, ORA_USER, ORA_UID, ORA_SYS_CONTEXT, ORA_NEXTVAL, ORA_CURRVAL, ORA_CALL,
// ORA_PKGVAR, and what a column's declared type admits: ORA_CHECK_TEXT / ORA_CHECK_NUMBER /
// ORA_CHECK_DATE (refuse with Oracle's error) and ORA_STORED_NUMBER / ORA_STORED_DATE (the
// value the column keeps). Conversions between numbers, dates and text follow the session's
// NLS settings. DBMS_LOB.GETLENGTH is registered as a package function.
struct sqlite3;

namespace korva::db {
class Session;
}

namespace korva::db::oracle {

// session may be null (tests of the pure functions): the server's NLS settings apply and
// the session functions fail.
void registerFunctions(sqlite3* db, Session* session);

// Rounds a double to 15 significant digits: the decimal result Oracle's NUMBER gives for
// sums and products of money and percentages (0.1 + 0.2 = 0.3). Same as decimalValue().
double decimalRound(double v);

}  // namespace korva::db::oracle
