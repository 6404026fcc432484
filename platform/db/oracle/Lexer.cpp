/*
 * Cuts SQL or PL/SQL text into tokens in one left-to-right pass, with nothing dropped: each token
 * starts where the previous one ended, so their texts joined in order give back the source.
 * Malformed input is not rejected; an unclosed quote or comment runs to the end of the text. The
 * parameter list and the comments-only test are both built on that token list, and names are
 * unquoted only on request.
 */
#include "platform/db/oracle/Lexer.h"

#include <QSet>

#include "platform/db/Errors.h"

namespace korva::db::oracle {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; }

}  // namespace

// Letter case is left as written, so callers fold it themselves. A string literal takes the
// default branch and keeps its quotes.
QString Token::name() const {
  switch (kind) {
    case TokenKind::Param: {
      QString n = text.mid(1);
      if (n.startsWith(u'"')) {
        // Strips the outer quotes before halving the doubled ones: :"A""b" gives A"b.
        n = n.mid(1, n.size() - 2);
        n.replace(QStringLiteral("\"\""), QStringLiteral("\""));
      }
      return n;
    }
    case TokenKind::QuotedIdent: {
      QString n = text.mid(1, text.size() - 2);
      n.replace(QStringLiteral("\"\""), QStringLiteral("\""));
      return n;
    }
    default:
      return text;
  }
}

std::vector<Token> tokenize(const QString& sql) {
  std::vector<Token> out;
  const int n = sql.size();
  // Room for as many tokens as the text can hold (one per character): the list of a long
  // statement is never moved as it grows, which cost more than the tokenizing itself.
  out.reserve(n);
  int i = 0;
  auto push = [&](TokenKind k, int start, int end) { out.push_back(Token{k, sql.mid(start, end - start), start}); };
  while (i < n) {
    const QChar c = sql[i];
    const int start = i;
    if (c.isSpace()) {
      while (i < n && sql[i].isSpace()) ++i;
      push(TokenKind::Whitespace, start, i);
    } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      while (i < n && sql[i] != u'\n' && sql[i] != u'\r') ++i;
      push(TokenKind::LineComment, start, i);
    } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      push(TokenKind::BlockComment, start, i);
    } else if (c == u'\'' || c == u'"') {
      ++i;
      while (i < n) {
        if (sql[i] == c) {
          // A doubled quote is content, so both characters are skipped together and 'it''s' stays
          // one token.
          if (i + 1 < n && sql[i + 1] == c) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      push(c == u'\'' ? TokenKind::String : TokenKind::QuotedIdent, start, i);
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
      while (i < n && sql[i].isDigit()) ++i;
      // A dot followed by another dot belongs to the range operator: 1..10 becomes 1, .. and 10,
      // while 12. keeps its dot.
      if (i < n && sql[i] == u'.' && !(i + 1 < n && sql[i + 1] == u'.')) {
        ++i;
        while (i < n && sql[i].isDigit()) ++i;
      }
      if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
        // Looks ahead with j so that i moves only when a digit follows: 1e+5 is one number, but
        // 1em is 1 and then the identifier em.
        int j = i + 1;
        if (j < n && (sql[j] == u'+' || sql[j] == u'-')) ++j;
        if (j < n && sql[j].isDigit()) {
          i = j;
          while (i < n && sql[i].isDigit()) ++i;
        }
      }
      push(TokenKind::Number, start, i);
    } else if (isIdentStart(c)) {
      while (i < n && isIdentPart(sql[i])) ++i;
      push(TokenKind::Ident, start, i);
    } else if (c == u':') {
      // Must be tested before the parameter forms: ::x yields a literal colon and the identifier
      // x, not a parameter.
      if (i + 1 < n && sql[i + 1] == u':') {
        i += 2;
        push(TokenKind::LiteralColon, start, i);
      } else if (i + 1 < n && sql[i + 1] == u'=') {
        i += 2;
        push(TokenKind::Operator, start, i);
      } else if (i + 1 < n && sql[i + 1] == u'"') {
        i += 2;
        while (i < n) {
          if (sql[i] == u'"') {
            if (i + 1 < n && sql[i + 1] == u'"') {
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          ++i;
        }
        push(TokenKind::Param, start, i);
      } else if (i + 1 < n && (isIdentPart(sql[i + 1]))) {
        ++i;
        while (i < n && isIdentPart(sql[i])) ++i;
        push(TokenKind::Param, start, i);
      } else {
        ++i;
        push(TokenKind::Operator, start, i);
      }
    } else {
      // Pairs are tried before single characters, so <= is never split into < and =. The := pair
      // is handled in the colon branch.
      static const char* two[] = {"||", "<=", ">=", "<>", "!=", "=>", "..", "^=", "**"};
      bool matched = false;
      if (i + 1 < n) {
        for (const char* t : two) {
          if (sql[i] == QLatin1Char(t[0]) && sql[i + 1] == QLatin1Char(t[1])) {
            i += 2;
            matched = true;
            break;
          }
        }
      }
      if (!matched) ++i;
      push(TokenKind::Operator, start, i);
    }
  }
  return out;
}

QStringList parameterNames(const QString& sql) {
  // A window sets the same few texts again at every open (blocks switched on and off), and
  // tokenizing a long statement costs more than the open itself: remember the last texts.
  thread_local QHash<QString, QStringList> known;
  if (auto it = known.constFind(sql); it != known.constEnd()) return *it;
  // Dropping everything at 64 entries bounds the memory kept per thread.
  if (known.size() >= 64) known.clear();
  QStringList names;
  QSet<QString> seen;  // case-folded: a statement may name many parameters
  for (const Token& t : tokenize(sql)) {
    if (t.kind != TokenKind::Param) continue;
    const QString name = t.name();
    // The folded form serves only for comparison: :Id, :x, :ID gives Id, x.
    const QString folded = name.toCaseFolded();
    if (seen.contains(folded)) continue;
    seen.insert(folded);
    names << name;
  }
  known.insert(sql, names);
  return names;
}

// Empty text also counts as only comments; a lone semicolon does not.
bool isOnlyComments(const QString& sql) {
  for (const Token& t : tokenize(sql))
    if (!t.isTrivia()) return false;
  return true;
}

// Nesting calls this before raising its counter, so a refused level leaves the depth unchanged.
void tooDeeplyNested() { throw DatabaseError(900, QStringLiteral("statement too deeply nested")); }

}  // namespace korva::db::oracle
