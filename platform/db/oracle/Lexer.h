#pragma once
// Tokens of Oracle SQL and PL/SQL as the module writes them. The rewriter, the block
// interpreter and the datasets' parameter parsing all read SQL through this one lexer,
// so comments (and the SQL markers inside them) and string literals are never mistaken
// for code, and a parameter is found exactly where the engine will bind it.
#include <QString>
#include <QStringList>
#include <vector>

namespace korva::db::oracle {

enum class TokenKind {
  Whitespace,
  LineComment,   // -- ... (without the line break)
  BlockComment,  // /* ... */ (an unterminated one runs to the end of the text)
  String,        // '...' with '' inside; text() keeps the quotes
  QuotedIdent,   // "..." with "" inside; text() keeps the quotes
  Number,        // 12, 12.5, .5, 1e10
  Ident,         // unquoted identifier or keyword (letters incl. accented, digits, _ $ #)
  Param,         // :name, :1, :"Quoted Name" (name() gives the bare name)
  LiteralColon,  // "::" outside strings and comments: a literal ':'
  Operator,      // := || <= >= <> != => .. and single characters ( ) , ; . + - * / = < > @ % etc.
};

struct Token {
  TokenKind kind;
  QString text;  // the exact source text
  int pos = 0;   // offset in the source

  bool isTrivia() const {
    return kind == TokenKind::Whitespace || kind == TokenKind::LineComment || kind == TokenKind::BlockComment;
  }
  bool isOp(const char* op) const { return kind == TokenKind::Operator && text == QLatin1String(op); }
  // Case-insensitive keyword/identifier test (unquoted identifiers only).
  bool isWord(const char* w) const {
    return kind == TokenKind::Ident && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  // Parameter name without the colon and quotes; identifier value (quoted: unquoted, "" -> ").
  QString name() const;
};

std::vector<Token> tokenize(const QString& sql);

// Parameter names in order of first appearance, each once (a name used twice is one
// parameter). Names compare case-insensitively; the first spelling is kept.
QStringList parameterNames(const QString& sql);

// True when the text holds nothing but whitespace and comments (an update statement
// written only as a comment executes nothing).
bool isOnlyComments(const QString& sql);

// The deepest nesting the SQL and block parsers follow (parentheses, sub-selects, calls,
// blocks, IF statements). Real statements stay far below it; deeper text is refused with
// tooDeeplyNested() before the parser's recursion can exhaust the stack.
constexpr int kMaxNesting = 200;
[[noreturn]] void tooDeeplyNested();

// One level of nesting for as long as it lives; the level past kMaxNesting is refused.
class Nesting {
public:
  explicit Nesting(int& depth) : depth_(depth) {
    if (depth_ >= kMaxNesting) tooDeeplyNested();
    ++depth_;
  }
  ~Nesting() { --depth_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

private:
  int& depth_;
};

}  // namespace korva::db::oracle
