// Parser of anonymous blocks: tokens (from the shared lexer) -> the tree of InterpreterTree.h.
// Names are resolved here as far as the text alone allows (locals, user exceptions); names
// that depend on the package registry are listed as references and checked before a run.
#include <QHash>

#include "platform/db/Errors.h"
#include "platform/db/oracle/InterpreterTree.h"
#include "platform/db/oracle/Lexer.h"
#include "platform/db/oracle/PackageRegistry.h"

namespace korva::db::oracle::plsql {

namespace {

// One exception known without a declaration. Handlers match it by code; the message is used when a
// block raises it by name.
struct PredefinedException {
  const char* name;
  int code;
  const char* message;
};

// No entry may have the code 0, because predefinedExceptionCode() returns 0 for a name it does not
// find.
const PredefinedException kPredefined[] = {
    {"NO_DATA_FOUND", 1403, "no data found"},
    {"TOO_MANY_ROWS", 1422, "exact fetch returns more than requested number of rows"},
    {"DUP_VAL_ON_INDEX", 1, "unique constraint violated"},
    {"ZERO_DIVIDE", 1476, "divisor is equal to zero"},
    {"VALUE_ERROR", 6502, "PL/SQL: numeric or value error"},
    {"INVALID_NUMBER", 1722, "invalid number"},
};

// Statements this interpreter refuses by name.
const char* const kUnsupported[] = {"LOOP",  "WHILE",   "FOR",    "CASE",      "GOTO", "EXIT",  "CONTINUE",
                                    "OPEN",  "FETCH",   "CLOSE",  "EXECUTE",   "FORALL", "SAVEPOINT", "LOCK",
                                    "SET",   "PIPE",    "WITH",   "CURSOR",    "TYPE", "SUBTYPE", "PROCEDURE",
                                    "FUNCTION", "PRAGMA"};

// Words that end a statement list (and never start a statement).
bool isListEnd(const Token& t) {
  // parseStatements() stops at these words without consuming them. Whoever asked for the list
  // decides whether the word fits, so a stray ELSE in a block fails where END is expected.
  return t.isWord("END") || t.isWord("ELSE") || t.isWord("ELSIF") || t.isWord("WHEN") || t.isWord("EXCEPTION");
}

// Plain names are folded to upper case, as Oracle does, while quoted ones keep their case.
QString nameText(const Token& t) { return t.kind == TokenKind::QuotedIdent ? t.name() : t.text.toUpper(); }

class Parser {
public:
  // sig_ lists the positions in all_ of the tokens that are not blanks or comments. The parser
  // moves over sig_ alone; all_ is needed again when sqlText() puts source text back together.
  explicit Parser(const QString& text) : src_(text), all_(tokenize(text)) {
    for (int i = 0; i < static_cast<int>(all_.size()); ++i)
      if (!all_[i].isTrivia()) sig_.push_back(i);
  }

  std::shared_ptr<const Program> run() {
    prog_ = std::make_shared<Program>();
    // Checked here so that a text starting with anything else fails with BEGIN as the expected
    // word, not somewhere inside parseBlock().
    if (!atWord("BEGIN") && !atWord("DECLARE")) fail("BEGIN");
    parseBlock(prog_->root, /*top=*/true);
    if (!atEnd() && cur().isOp("/")) advance();  // a closing slash, as script tools write it
    if (!atEnd()) fail("end of text");
    return prog_;
  }

private:
  // --- token access ---------------------------------------------------------------------
  bool atEnd() const { return p_ >= static_cast<int>(sig_.size()); }
  const Token& tok(int i) const { return all_[sig_[i]]; }
  const Token& cur() const { return tok(p_); }
  bool has(int i) const { return i < static_cast<int>(sig_.size()); }
  bool atWord(const char* w) const { return !atEnd() && cur().isWord(w); }
  bool atOp(const char* op) const { return !atEnd() && cur().isOp(op); }
  void advance() { ++p_; }
  // An offset into the source text, not a token index. At the end it is the text's length, so
  // errors there still get a line and a column.
  int pos() const { return atEnd() ? src_.size() : cur().pos; }

  // ":=" (also "::=", the doubled colon a dataset leaves for a literal colon): its length in tokens.
  int assignAt(int i) const {
    // The result serves as a yes/no answer and as the number of tokens to skip: 1 for ":=", 2 for
    // a literal colon followed by "=", 0 for no assignment.
    if (!has(i)) return 0;
    if (tok(i).isOp(":=")) return 1;
    if (tok(i).kind == TokenKind::LiteralColon && has(i + 1) && tok(i + 1).isOp("=")) return 2;
    return 0;
  }

  // --- errors -----------------------------------------------------------------------------
  QString where(int at) const {
    int line = 1, col = 1;
    for (int i = 0; i < at && i < src_.size(); ++i) {
      if (src_[i] == u'\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    return QStringLiteral("line %1, column %2:\n").arg(line).arg(col);
  }

  [[noreturn]] void fail(const char* expected) const {
    const QString found = atEnd() ? QStringLiteral("end-of-file") : cur().text;
    throw DatabaseError(6550, where(pos()) + QStringLiteral("PLS-00103: Encountered the symbol \"%1\" when expecting %2")
                                                 .arg(found, QLatin1String(expected)));
  }
  [[noreturn]] void unsupported(const QString& what, int at) const {
    throw DatabaseError(6550, where(at) + QStringLiteral("%1 is not supported in anonymous blocks").arg(what));
  }
  [[noreturn]] static void undeclared(const QString& name) {
    throw DatabaseError(201, QStringLiteral("identifier '%1' must be declared").arg(name), QStringLiteral("PLS"));
  }

  void expectWord(const char* w) {
    if (!atWord(w)) fail(w);
    advance();
  }
  void expectOp(const char* op) {
    if (!atOp(op)) fail(op);
    advance();
  }
  void expectAssign() {
    const int n = assignAt(p_);
    if (!n) fail(":=");
    p_ += n;
  }

  // --- scopes -----------------------------------------------------------------------------
  struct Scope {
    // Locals and exceptions are kept apart and looked up by different methods, so a name may stand
    // for one of each.
    QHash<QString, int> locals;      // upper name -> slot
    QHash<QString, int> exceptions;  // upper name -> id
  };

  const int* findLocal(const QString& upper) const {
    // Searches from the innermost block outwards, so an inner declaration hides an outer one of
    // the same name. The pointer refers into the scope's table and should be used before that
    // table changes.
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
      auto f = it->locals.constFind(upper);
      if (f != it->locals.constEnd()) return &f.value();
    }
    return nullptr;
  }
  int localSlot(const Token& t) const {
    // A quoted identifier is never taken for a local here, so it stays in the SQL text as written.
    if (t.kind != TokenKind::Ident) return -1;
    const int* s = findLocal(t.text.toUpper());
    return s ? *s : -1;
  }
  int findException(const QString& upper) const {
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
      auto f = it->exceptions.constFind(upper);
      if (f != it->exceptions.constEnd()) return f.value();
    }
    return -1;
  }

  // --- blocks -----------------------------------------------------------------------------
  void parseBlock(Block& b, bool top) {
    // The scope stays open until the block's END, so the handlers can use the block's own
    // variables and exceptions. Closing it removes the names only; the slots stay in the program,
    // which is why slots of different blocks never collide.
    scopes_.push_back({});
    if (atWord("DECLARE")) {
      advance();
      while (!atEnd() && !atWord("BEGIN")) parseDeclaration(b);
    }
    expectWord("BEGIN");
    b.body = parseStatements();
    if (atWord("EXCEPTION")) {
      advance();
      // Counts handlers around the current position. It stays raised within blocks nested in a
      // handler, so a bare RAISE is accepted there too and passes on the outer handler's error.
      ++handlerDepth_;
      while (atWord("WHEN")) b.handlers.push_back(parseHandler());
      --handlerDepth_;
      if (b.handlers.empty()) fail("WHEN");
    }
    expectWord("END");
    // Any plain identifier is accepted as the label and is not compared with anything.
    if (!atEnd() && cur().kind == TokenKind::Ident) advance();  // the block's label
    if (top && atEnd()) {
      // The last END may go without its semicolon.
    } else {
      expectOp(";");
    }
    scopes_.pop_back();
  }

  Handler parseHandler() {
    expectWord("WHEN");
    Handler h;
    for (;;) {
      if (atEnd() || cur().kind != TokenKind::Ident) fail("an exception name");
      const QString name = cur().text.toUpper();
      advance();
      // OTHERS comes first, then exceptions declared in the block or around it, then the
      // predefined ones. A declared exception therefore hides a predefined one of the same name.
      // Names joined by OR are collected in the same handler.
      if (name == QLatin1String("OTHERS")) {
        h.others = true;
      } else if (const int id = findException(name); id >= 0) {
        h.exceptions.push_back(id);
      } else if (const int code = predefinedExceptionCode(name)) {
        h.codes.push_back(code);
      } else {
        undeclared(name);
      }
      if (!atWord("OR")) break;
      advance();
    }
    expectWord("THEN");
    h.body = parseStatements();
    return h;
  }

  void parseDeclaration(Block& b) {
    const int at = pos();
    if (cur().kind != TokenKind::Ident) fail("an identifier");
    for (const char* w : {"CURSOR", "TYPE", "SUBTYPE", "PROCEDURE", "FUNCTION", "PRAGMA"})
      if (cur().isWord(w)) unsupported(cur().text.toUpper(), at);
    const QString name = cur().text.toUpper();
    advance();
    if (atWord("EXCEPTION")) {
      advance();
      expectOp(";");
      // The id is the exception's index in exceptionNames. It is unique over the whole program, so
      // two blocks that declare the same name still have two different exceptions.
      const int id = static_cast<int>(prog_->exceptionNames.size());
      prog_->exceptionNames.push_back(name);
      scopes_.back().exceptions.insert(name, id);
      return;
    }
    Slot slot;
    slot.name = name;
    if (atWord("CONSTANT")) {
      slot.constant = true;
      advance();
    }
    parseType(slot);
    VarDecl d;
    // The slot this variable will take once it is pushed below. Parsing the initializer adds no
    // variables, so the number still holds then.
    d.slot = static_cast<int>(prog_->variables.size());
    if (assignAt(p_) || atWord("DEFAULT")) {
      if (atWord("DEFAULT"))
        advance();
      else
        expectAssign();
      // The name is not yet in scope here. In an inner "x NUMBER := x + 1" the x on the right is
      // therefore the outer block's variable.
      d.init = parseExpr(Stop::Semicolon);
    } else if (slot.constant) {
      // A constant has to get its value here, since checkAssignable() refuses every later
      // assignment.
      fail(":=");
    }
    expectOp(";");
    prog_->variables.push_back(slot);
    scopes_.back().locals.insert(name, d.slot);  // visible from the next declaration on
    b.decls.push_back(std::move(d));
  }

  // NUMBER[(p[,s])], INTEGER, VARCHAR2(n [BYTE|CHAR]), DATE, BOOLEAN, name%TYPE...
  void parseType(Slot& slot) {
    const int at = pos();
    if (atEnd() || cur().kind != TokenKind::Ident) fail("a type");
    QStringList parts{nameText(cur())};
    advance();
    // Collects dotted names, as in "emp.name%TYPE". Unless %TYPE follows, a type of more than one
    // part is refused further down.
    while (atOp(".") && has(p_ + 1) && tok(p_ + 1).kind != TokenKind::Operator) {
      advance();
      parts << nameText(cur());
      advance();
    }
    if (atOp("%")) {
      advance();
      if (atWord("ROWTYPE")) unsupported(QStringLiteral("%ROWTYPE"), at);
      expectWord("TYPE");
      // With "a VARCHAR2(20)", "b a%TYPE" gets the text type and the limit of 20, but neither a's
      // value nor its being a constant.
      if (parts.size() == 1) {
        const int* s = findLocal(parts[0]);
        if (!s) undeclared(parts[0]);
        const Slot& other = prog_->variables[*s];
        slot.type = other.type;
        slot.maxLength = other.maxLength;
        slot.scale = other.scale;
      }
      return;  // a column's type: the value keeps the type the database gives it
    }
    if (parts.size() != 1) undeclared(parts.join(u'.'));
    const QString t = parts[0];
    auto in = [&](std::initializer_list<const char*> names) {
      for (const char* n : names)
        if (t == QLatin1String(n)) return true;
      return false;
    };
    if (in({"NUMBER", "NUMERIC", "DECIMAL", "FLOAT", "REAL", "BINARY_DOUBLE", "BINARY_FLOAT"})) {
      slot.type = VarType::Number;
      if (atOp("(")) {
        advance();
        if (atEnd() || cur().kind != TokenKind::Number) fail("a number");
        advance();
        if (atOp(",")) {
          advance();
          bool minus = false;
          if (atOp("-")) {
            minus = true;
            advance();
          }
          if (atEnd() || cur().kind != TokenKind::Number) fail("a number");
          slot.scale = minus ? 0 : cur().text.toInt();
          advance();
        }
        expectOp(")");
      }
    } else if (in({"INTEGER", "INT", "SMALLINT", "PLS_INTEGER", "BINARY_INTEGER", "NATURAL", "POSITIVE"})) {
      slot.type = VarType::Integer;
    } else if (in({"VARCHAR2", "VARCHAR", "CHAR", "NVARCHAR2", "NCHAR"})) {
      slot.type = VarType::String;
      if (atOp("(")) {
        advance();
        if (atEnd() || cur().kind != TokenKind::Number) fail("a number");
        slot.maxLength = cur().text.toInt();
        advance();
        if (atWord("BYTE") || atWord("CHAR")) advance();
        // Without a length in parentheses, CHAR and NCHAR mean one character, and the VARCHAR
        // types are an error.
        expectOp(")");
      } else if (t != QLatin1String("CHAR") && t != QLatin1String("NCHAR")) {
        fail("(");
      } else {
        slot.maxLength = 1;
      }
    } else if (in({"LONG", "CLOB", "NCLOB"})) {
      slot.type = VarType::String;
    } else if (in({"DATE", "TIMESTAMP"})) {
      slot.type = VarType::Date;
    } else if (t == QLatin1String("BOOLEAN")) {
      slot.type = VarType::Boolean;
    } else {
      undeclared(t);
    }
  }

  // --- statements -------------------------------------------------------------------------
  StmtList parseStatements() {
    StmtList list;
    while (!atEnd() && !isListEnd(cur())) list.push_back(parseStatement());
    return list;
  }

  // Nested blocks, IFs and handlers recurse through here, calls in arguments through
  // parseArgs(): both count the nesting.
  StmtPtr parseStatement() {
    // Has to stay alive for the whole method, since the nested statements are parsed within this
    // call.
    const Nesting nesting(depth_);
    auto st = std::make_shared<Stmt>();
    st->pos = pos();
    const Token& t = cur();
    // A bind can only start an assignment, so ":=" is demanded straight after it.
    if (t.kind == TokenKind::Param) {
      st->kind = Stmt::Kind::Assign;
      st->target.kind = Target::Kind::Bind;
      st->target.name = t.name();
      advance();
      expectAssign();
      st->value = parseExpr(Stop::Semicolon);
      expectOp(";");
      return st;
    }
    if (t.isOp("<")) unsupported(QStringLiteral("A label"), st->pos);
    if (t.kind != TokenKind::Ident && t.kind != TokenKind::QuotedIdent) fail("a statement");
    if (t.kind == TokenKind::Ident) {
      // From here to SELECT the first word alone decides, whatever follows it. A variable named
      // like one of these words therefore cannot be assigned to by a plain statement.
      const QString w = t.text.toUpper();
      if (w == QLatin1String("NULL")) {
        advance();
        expectOp(";");
        st->kind = Stmt::Kind::Null;
        return st;
      }
      if (w == QLatin1String("COMMIT") || w == QLatin1String("ROLLBACK")) {
        advance();
        if (atWord("WORK")) advance();
        if (atWord("TO")) unsupported(QStringLiteral("ROLLBACK TO SAVEPOINT"), st->pos);
        expectOp(";");
        st->kind = w == QLatin1String("COMMIT") ? Stmt::Kind::Commit : Stmt::Kind::Rollback;
        return st;
      }
      if (w == QLatin1String("IF")) return parseIf(st);
      if (w == QLatin1String("BEGIN") || w == QLatin1String("DECLARE")) {
        auto b = std::make_shared<Block>();
        parseBlock(*b, false);
        st->kind = Stmt::Kind::Block;
        st->block = b;
        return st;
      }
      if (w == QLatin1String("RAISE")) return parseRaise(st);
      if (w == QLatin1String("RAISE_APPLICATION_ERROR")) {
        advance();
        if (!atOp("(")) fail("(");
        st->args = parseArgs();
        expectOp(";");
        // The run reads the first two arguments without looking at the count, so fewer than two
        // must not get past this point.
        if (st->args.size() < 2 || st->args.size() > 3)
          throw DatabaseError(306,
                              QStringLiteral("wrong number or types of arguments in call to 'RAISE_APPLICATION_ERROR'"),
                              QStringLiteral("PLS"));
        st->kind = Stmt::Kind::RaiseApplicationError;
        return st;
      }
      if (w == QLatin1String("RETURN")) {
        advance();
        expectOp(";");
        st->kind = Stmt::Kind::Return;
        return st;
      }
      if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE") ||
          w == QLatin1String("MERGE")) {
        // DML is not analysed. Its tokens up to the closing semicolon become the SQL, with locals
        // replaced by bind parameters and comments kept.
        const int start = p_;
        const int end = statementEnd();
        st->kind = Stmt::Kind::Dml;
        st->sql = sqlText(start, end, true);
        // Continues behind the semicolon, which is not part of the SQL.
        p_ = end + 1;
        return st;
      }
      if (w == QLatin1String("SELECT")) return parseSelectInto(st);
      // Refused only when the word really starts such a statement. Followed by an assignment or a
      // dot it is an ordinary name, so "open := 1;" and "lock.request(1);" still reach
      // parseNameStatement().
      for (const char* u : kUnsupported)
        if (w == QLatin1String(u) && !assignAt(p_ + 1) && !(has(p_ + 1) && tok(p_ + 1).isOp(".")))
          unsupported(w, st->pos);
    }
    return parseNameStatement(st);
  }

  StmtPtr parseIf(std::shared_ptr<Stmt> st) {
    st->kind = Stmt::Kind::If;
    expectWord("IF");
    for (;;) {
      Branch br;
      // The condition ends before THEN, which is left for the next line to consume. Each ELSIF
      // adds one more branch to the same statement, so a chain does not nest.
      br.condition = parseExpr(Stop::Then);
      expectWord("THEN");
      br.body = parseStatements();
      st->branches.push_back(std::move(br));
      if (atWord("ELSIF")) {
        advance();
        continue;
      }
      break;
    }
    if (atWord("ELSE")) {
      advance();
      st->elseBody = parseStatements();
    }
    expectWord("END");
    expectWord("IF");
    expectOp(";");
    return st;
  }

  StmtPtr parseRaise(std::shared_ptr<Stmt> st) {
    expectWord("RAISE");
    if (atOp(";")) {
      // Decided by the place in the text. The run needs its own error at hand as well and checks
      // for it again.
      if (handlerDepth_ == 0)
        throw DatabaseError(367, QStringLiteral("a RAISE statement with no exception name must be inside an exception handler"),
                            QStringLiteral("PLS"));
      advance();
      st->kind = Stmt::Kind::Reraise;
      return st;
    }
    if (atEnd() || cur().kind != TokenKind::Ident) fail("an exception name");
    const QString name = cur().text.toUpper();
    advance();
    expectOp(";");
    st->kind = Stmt::Kind::Raise;
    // Looks up declared exceptions before predefined ones, in the same order as parseHandler(), so
    // that RAISE and WHEN mean the same exception by the same name.
    if (const int id = findException(name); id >= 0) {
      st->exception = id;
    } else if (const int code = predefinedExceptionCode(name)) {
      st->code = code;
      st->message = predefinedExceptionMessage(code);
    } else {
      undeclared(name);
    }
    return st;
  }

  StmtPtr parseSelectInto(std::shared_ptr<Stmt> st) {
    const int start = p_;
    const int end = statementEnd();
    // Only words outside parentheses count, so the FROM in "EXTRACT(YEAR FROM d)" or in a subquery
    // of the select list is not mistaken for the statement's own.
    int into = -1, from = -1, depth = 0;
    for (int i = start; i < end; ++i) {
      const Token& t = tok(i);
      if (t.isOp("(")) ++depth;
      else if (t.isOp(")")) --depth;
      else if (depth == 0 && into < 0 && t.isWord("BULK")) unsupported(QStringLiteral("BULK COLLECT"), t.pos);
      else if (depth == 0 && into < 0 && t.isWord("INTO")) into = i;
      else if (depth == 0 && into >= 0 && t.isWord("FROM")) {
        from = i;
        break;
      }
    }
    if (into < 0)
      throw DatabaseError(428, QStringLiteral("an INTO clause is expected in this SELECT statement"), QStringLiteral("PLS"));
    if (from < 0) {
      // fail() reports the token at p_, so p_ is moved to the place of the problem first. The same
      // is done for the errors below.
      p_ = end;
      fail("FROM");
    }
    for (int i = into + 1; i < from; ++i) {
      const Token& t = tok(i);
      if (t.kind == TokenKind::Param) {
        st->targets.push_back({Target::Kind::Bind, t.name(), -1});
      } else if (t.kind == TokenKind::Ident) {
        // A target without a colon has to be a local variable; package variables are not accepted
        // in the INTO list.
        const int s = localSlot(t);
        if (s < 0) undeclared(t.text.toUpper());
        checkAssignable(s);
        st->targets.push_back({Target::Kind::Local, QString(), s});
      } else {
        p_ = i;
        fail("a variable");
      }
      if (i + 1 < from) {
        if (!tok(i + 1).isOp(",")) {
          p_ = i + 1;
          fail(",");
        }
        // Skips the comma; the loop's own step then moves on to the next target.
        ++i;
      }
    }
    if (st->targets.empty()) {
      p_ = from;
      fail("a variable");
    }
    st->kind = Stmt::Kind::SelectInto;
    // The INTO part is cut out and the rest joined. With v in slot 0 and n in slot 1, "SELECT name
    // INTO v FROM emp WHERE id = n" becomes SELECT name FROM emp WHERE id = :"$v1", and slot 0 is
    // listed as a target.
    st->sql = sqlText(start, into, true) + QLatin1Char(' ') + sqlText(from, end, true);
    p_ = end + 1;
    return st;
  }

  StmtPtr parseNameStatement(std::shared_ptr<Stmt> st) {
    // A statement that starts with a name is either an assignment or a call, and which one shows
    // only after the whole dotted name has been read.
    QStringList parts;
    for (;;) {
      if (atEnd() || (cur().kind != TokenKind::Ident && cur().kind != TokenKind::QuotedIdent)) fail("an identifier");
      parts << nameText(cur());
      advance();
      if (!atOp(".")) break;
      advance();
    }
    const QString written = parts.join(u'.');
    if (assignAt(p_)) {
      expectAssign();
      st->kind = Stmt::Kind::Assign;
      if (parts.size() == 1) {
        // A single name has to be a declared local and is settled now. A dotted one is taken for a
        // package variable and entered as a reference, for checkReferences() to verify before the
        // run.
        const int* s = findLocal(parts[0]);
        if (!s) undeclared(written);
        checkAssignable(*s);
        st->target = {Target::Kind::Local, QString(), *s};
        // Makes the run evaluate the right side as a condition, because a comparison cannot simply
        // be selected as a value.
        st->asCondition = prog_->variables[*s].type == VarType::Boolean;
      } else {
        st->target = {Target::Kind::PackageVariable, normalizeName(written), -1};
        prog_->references.push_back({Reference::Kind::Variable, st->target.name, written});
      }
      st->value = parseExpr(Stop::Semicolon);
      expectOp(";");
      return st;
    }
    st->kind = Stmt::Kind::Call;
    st->name = normalizeName(written);
    st->written = written;
    // The parentheses are optional: "pkg.proc;" is a call without arguments.
    if (atOp("(")) st->args = parseArgs();
    expectOp(";");
    prog_->references.push_back({Reference::Kind::Procedure, st->name, written});
    return st;
  }

  void checkAssignable(int slot) const {
    // Used for assignments and INTO targets. A constant's initial value does not pass through
    // here; the run stores it directly on entering the block.
    if (prog_->variables[slot].constant)
      throw DatabaseError(363,
                          QStringLiteral("expression '%1' cannot be used as an assignment target").arg(prog_->variables[slot].name),
                          QStringLiteral("PLS"));
  }

  // Index of the ';' that ends the statement starting at p_.
  int statementEnd() {
    // A semicolon within parentheses does not end the statement.
    int depth = 0;
    for (int i = p_; has(i); ++i) {
      const Token& t = tok(i);
      if (t.isOp("(")) ++depth;
      else if (t.isOp(")")) --depth;
      else if (depth == 0 && t.isOp(";")) return i;
    }
    // Moves to the end so that the error names end-of-file and not the statement's first word.
    p_ = static_cast<int>(sig_.size());
    fail(";");
  }

  // --- expressions ------------------------------------------------------------------------
  enum class Stop { Semicolon, Then, Argument };

  ExprPtr parseExpr(Stop stop) {
    // Operators and operands are not analysed here. The loop merely finds where the expression
    // ends, and buildExpr() then judges the tokens from start up to there. The ending token is
    // left for the caller.
    const int start = p_;
    int depth = 0, caseDepth = 0;
    for (; !atEnd(); advance()) {
      const Token& t = cur();
      if (t.isOp("(")) {
        // Refused here, before every level of nested calls would build its own text.
        if (++depth > kMaxNesting) tooDeeplyNested();
      } else if (t.isOp(")")) {
        // A closing parenthesis without an opening one ends the expression only within an argument
        // list, where it closes the list.
        if (depth == 0) {
          if (stop == Stop::Argument) break;
          fail("an operand");
        }
        --depth;
      } else if (depth == 0 && t.isOp(",") && stop == Stop::Argument) {
        break;
      } else if (t.isOp(";")) {
        if (depth == 0 && stop == Stop::Semicolon) break;
        fail(stop == Stop::Then ? "THEN" : ")");
      } else if (t.isWord("CASE")) {
        // A CASE has its own WHEN, THEN, ELSE and END. In "IF CASE WHEN a = 1 THEN 2 END = 2 THEN"
        // the first THEN is passed over because caseDepth is 1, and the second one ends the
        // condition.
        ++caseDepth;
      } else if (t.isWord("END") && caseDepth > 0) {
        --caseDepth;
      } else if (depth == 0 && caseDepth == 0 && t.isWord("THEN")) {
        if (stop == Stop::Then) break;
        fail(";");
      } else if (depth == 0 && caseDepth == 0 && isListEnd(t)) {
        // A word that ends a statement list means that the terminator before it was forgotten, so
        // the error names that terminator.
        fail(stop == Stop::Then ? "THEN" : ";");
      }
    }
    if (atEnd()) fail(stop == Stop::Then ? "THEN" : stop == Stop::Semicolon ? ";" : ")");
    if (p_ == start) fail("an expression");
    return buildExpr(start, p_);
  }

  // "(" [arg {"," arg}] ")" where arg is [name "=>"] expr. p_ is on "(".
  std::vector<Arg> parseArgs() {
    const Nesting nesting(depth_);
    expectOp("(");
    std::vector<Arg> args;
    if (atOp(")")) {
      advance();
      return args;
    }
    for (;;) {
      Arg a;
      // Needs a look one token ahead: a name is a parameter name only if "=>" follows, otherwise
      // it starts the expression itself.
      if (!atEnd() && cur().kind == TokenKind::Ident && has(p_ + 1) && tok(p_ + 1).isOp("=>")) {
        a.name = cur().text.toUpper();
        p_ += 2;
      }
      // Stops on the comma or the closing parenthesis that belongs to this list. Those of nested
      // calls, as in "f(a, g(b, c))", lie deeper and are passed over.
      a.value = parseExpr(Stop::Argument);
      args.push_back(std::move(a));
      if (atOp(",")) {
        advance();
        continue;
      }
      expectOp(")");
      return args;
    }
  }

  ExprPtr buildExpr(int start, int end) {
    auto e = std::make_shared<Expr>();
    e->pos = tok(start).pos;
    // Both SELECTs are prepared for every kind of expression, since the run may fall back on them:
    // isTrue() uses condSql for binds and package names too.
    const QString text = sqlText(start, end, false);
    e->valueSql = QStringLiteral("SELECT %1 AS V FROM DUAL").arg(text);
    // Keeps three-valued logic: true gives 1, false gives 0, and unknown matches neither WHEN and
    // gives null. With x null, "x > 3" and its negation are both unknown.
    e->condSql = QStringLiteral("SELECT CASE WHEN %1 THEN 1 WHEN NOT (%1) THEN 0 END AS V FROM DUAL").arg(text);
    const int n = end - start;
    const Token& t = tok(start);
    // A single token can mostly be answered without a query. What is not recognised here, such as
    // SYSDATE, leaves the switch and ends up as SQL.
    if (n == 1) {
      switch (t.kind) {
        case TokenKind::Number:
          e->kind = Expr::Kind::Literal;
          e->value = t.text.toDouble();
          return e;
        case TokenKind::String: {
          // Takes off the outer quotes and halves the doubled ones, so 'it''s' becomes it's.
          QString s = t.text.mid(1, t.text.size() - 2);
          s.replace(QStringLiteral("''"), QStringLiteral("'"));
          // As in Oracle, an empty string literal is null.
          e->kind = s.isEmpty() ? Expr::Kind::Null : Expr::Kind::Literal;
          if (!s.isEmpty()) e->value = s;
          return e;
        }
        case TokenKind::Param:
          e->kind = Expr::Kind::Bind;
          e->name = t.name();
          return e;
        case TokenKind::Ident: {
          // Locals come before the words below, so a variable that happens to be called SQLCODE is
          // read as the variable.
          if (const int s = localSlot(t); s >= 0) {
            e->kind = Expr::Kind::Local;
            e->slot = s;
            return e;
          }
          const QString w = t.text.toUpper();
          if (w == QLatin1String("NULL")) {
            e->kind = Expr::Kind::Null;
            return e;
          }
          if (w == QLatin1String("TRUE") || w == QLatin1String("FALSE")) {
            e->kind = Expr::Kind::Bool;
            e->value = w == QLatin1String("TRUE");
            return e;
          }
          if (w == QLatin1String("SQLCODE")) {
            e->kind = Expr::Kind::SqlCode;
            return e;
          }
          if (w == QLatin1String("SQLERRM")) {
            e->kind = Expr::Kind::SqlErrm;
            return e;
          }
          break;
        }
        default:
          break;
      }
    }
    // The lexer delivers the sign as a token of its own; "-5" is joined here and needs no query.
    if (n == 2 && t.isOp("-") && tok(start + 1).kind == TokenKind::Number) {
      e->kind = Expr::Kind::Literal;
      e->value = -tok(start + 1).text.toDouble();
      return e;
    }
    // A dotted name of two or more parts, alone or with its argument list.
    if (t.kind == TokenKind::Ident || t.kind == TokenKind::QuotedIdent) {
      QStringList parts{nameText(t)};
      int i = start + 1;
      while (i + 1 < end && tok(i).isOp(".") &&
             (tok(i + 1).kind == TokenKind::Ident || tok(i + 1).kind == TokenKind::QuotedIdent)) {
        parts << nameText(tok(i + 1));
        i += 2;
      }
      // The name, or the name with its argument list, has to fill the whole expression. In
      // "pkg.f(1) + pkg.g(2)" the parenthesis after f closes before the end, so all of it goes to
      // the database. A first part that is a local is no package either.
      if (parts.size() >= 2 && localSlot(t) < 0 && (i == end || (tok(i).isOp("(") && matchingParen(i) == end - 1))) {
        e->kind = Expr::Kind::Qualified;
        e->written = parts.join(u'.');
        e->name = normalizeName(e->written);
        if (i < end) {
          e->parens = true;
          // parseExpr() has already moved p_ past these tokens. parseArgs() works from p_, so it
          // is set back to the opening parenthesis and restored afterwards, or the caller would
          // continue in the wrong place.
          const int saved = p_;
          p_ = i;
          e->args = parseArgs();
          p_ = saved;
          // Listed only if there are parentheses, which make it a function for certain. A bare
          // dotted name may also be a package variable or something for the database, so it is
          // resolved in the run.
          prog_->references.push_back({Reference::Kind::Function, e->name, e->written});
        }
        return e;
      }
    }
    e->kind = Expr::Kind::Sql;
    return e;
  }

  int matchingParen(int open) const {
    // Gives the index of the parenthesis that closes the one at open, or -1 if there is none.
    int depth = 0;
    for (int i = open; has(i); ++i) {
      if (tok(i).isOp("(")) ++depth;
      else if (tok(i).isOp(")") && --depth == 0) return i;
    }
    return -1;
  }

  // The source text of significant tokens [start, end) with the trivia between them, locals
  // turned into bind parameters. keepTrivia keeps comments (the SQL markers) as written.
  QString sqlText(int start, int end, bool keepTrivia) const {
    QString out;
    if (start >= end) return out;
    // Translates the range from sig_ to all_, so the blanks and comments between the tokens are
    // included, but not those before the first or after the last.
    const int from = sig_[start], to = sig_[end - 1];
    for (int i = from; i <= to; ++i) {
      const Token& t = all_[i];
      if (t.isTrivia()) {
        // Without keepTrivia each blank or comment becomes one space: the tokens stay apart and no
        // comment gets into the SELECT built around an expression.
        out += keepTrivia ? t.text : QStringLiteral(" ");
        continue;
      }
      if (t.kind == TokenKind::Ident) {
        const int prev = prevSignificant(i), next = nextSignificant(i);
        // A name next to a dot belongs to a qualified name. With a local called id, "t.id" still
        // means the column.
        const bool dotted = (prev >= 0 && all_[prev].isOp(".")) || (next >= 0 && all_[next].isOp("."));
        if (!dotted) {
          if (const int s = localSlot(t); s >= 0) {
            // The slot number is part of the bind's name, so slot 3 becomes :"$v3", and the run's
            // parameter lookup finds the value by that number.
            out += QStringLiteral(":\"$v%1\"").arg(s);
            continue;
          }
          if (t.isWord("SQLCODE")) {
            out += QStringLiteral(":\"$sqlcode\"");
            continue;
          }
          if (t.isWord("SQLERRM")) {
            out += QStringLiteral(":\"$sqlerrm\"");
            continue;
          }
          if (t.isWord("TRUE")) {
            // SQL has no boolean literal here, so TRUE and FALSE travel as 1 and 0, the same
            // numbers that conditions yield.
            out += QStringLiteral("1");
            continue;
          }
          if (t.isWord("FALSE")) {
            out += QStringLiteral("0");
            continue;
          }
        }
      }
      out += t.text;
    }
    return out;
  }
  int prevSignificant(int i) const {
    for (--i; i >= 0; --i)
      if (!all_[i].isTrivia()) return i;
    return -1;
  }
  int nextSignificant(int i) const {
    for (++i; i < static_cast<int>(all_.size()); ++i)
      if (!all_[i].isTrivia()) return i;
    return -1;
  }

  // Refers to the caller's text, which has to outlive the parser.
  const QString& src_;
  std::vector<Token> all_;
  std::vector<int> sig_;
  // Index into sig_, not into all_; the int positions handed between the methods are of the same
  // kind, apart from source offsets.
  int p_ = 0;
  int handlerDepth_ = 0;
  int depth_ = 0;
  // One entry per open block, the innermost last.
  std::vector<Scope> scopes_;
  std::shared_ptr<Program> prog_;
};

}  // namespace

int predefinedExceptionCode(const QString& upperName) {
  // Expects the name in upper case. The result 0 stands for "not predefined", and the parser uses
  // it as a condition.
  for (const auto& p : kPredefined)
    if (upperName == QLatin1String(p.name)) return p.code;
  return 0;
}

QString predefinedExceptionMessage(int code) {
  for (const auto& p : kPredefined)
    if (p.code == code) return QString::fromLatin1(p.message);
  return {};
}

std::shared_ptr<const Program> parse(const QString& text) { return Parser(text).run(); }

}  // namespace korva::db::oracle::plsql
