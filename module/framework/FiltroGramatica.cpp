/*
 * Turns a typed condition into SQL text with its literals as bound parameters, or refuses it with
 * a reason. VerificaCondicao has the text cut into tokens, then Parser walks them once, from expr
 * down through term, factor and predicate to value, appending to out_ and params_ as it reads. The
 * methods share the position pos_, and each leaves it after what it consumed. A refusal at any
 * depth is thrown as Refused and caught in VerificaCondicao, so a half-written condition is not
 * returned.
 */
#include "module/framework/FiltroGramatica.h"

#include <QDateTime>
#include <QRegularExpression>

namespace framework {

namespace {

// Text is a single-quoted literal, Quoted a double-quoted column name. Op covers the comparison
// signs and also brackets, comma and minus.
enum class T { Word, Quoted, Text, Number, Op, End };

struct Token {
  T kind;
  QString text;
};

struct Refused {
  QString why;
};

std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  int i = 0;
  const int n = s.size();
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    // Quotes are handled before the comment test below, so 'A--B' is an ordinary text.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      QString v;
      ++i;
      bool closed = false;
      while (i < n) {
        if (s[i] == c) {
          // A doubled quote stands for one quote inside the text: 'D''AVILA' gives D'AVILA.
          if (i + 1 < n && s[i + 1] == c) {
            v += c;
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        v += s[i++];
      }
      if (!closed) throw Refused{QStringLiteral("texto sem fim")};
      out.push_back({c == QLatin1Char('\'') ? T::Text : T::Quoted, v});
      continue;
    }
    // A number has no sign or exponent and at most one point. .5 and 10. pass, while 1.5.2 splits
    // into 1.5 and .2, which the parser refuses.
    if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
      int j = i;
      while (j < n && s[j].isDigit()) ++j;
      if (j < n && s[j] == QLatin1Char('.')) {
        ++j;
        while (j < n && s[j].isDigit()) ++j;
      }
      out.push_back({T::Number, s.mid(i, j - i)});
      i = j;
      continue;
    }
    if (c.isLetter() || c == QLatin1Char('_')) {
      int j = i;
      while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('$') ||
                       s[j] == QLatin1Char('#')))
        ++j;
      out.push_back({T::Word, s.mid(i, j - i)});
      i = j;
      continue;
    }
    const QString two = s.mid(i, 2);
    // Tested here because a single minus is an accepted token; 5--3 is refused for the same
    // reason.
    if (two == QLatin1String("--") || two == QLatin1String("/*")) throw Refused{QStringLiteral("comentário")};
    // Pairs are tried before single characters, or <= would split into < and =.
    if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=") ||
        two == QLatin1String("!=")) {
      out.push_back({T::Op, two == QLatin1String("!=") ? QStringLiteral("<>") : two});
      i += 2;
      continue;
    }
    if (QStringLiteral("=<>(),-").contains(c)) {
      out.push_back({T::Op, QString(c)});
      ++i;
      continue;
    }
    throw Refused{QStringLiteral("caractere não permitido: %1").arg(c)};
  }
  // The parser reads the current token, and the one after a word or a minus, without testing the
  // size. This End keeps both reads inside the list, as it is not stepped over.
  out.push_back({T::End, {}});
  return out;
}

// "DD-MM-YYYY" style formats with DD, MM, YYYY, HH24, MI, SS and any separators.
std::optional<QDateTime> parseDate(const QString& value, const QString& format) {
  QString f = format.toUpper();
  f.replace(QLatin1String("HH24"), QLatin1String("HH"));
  QList<QString> parts;
  QList<QString> order;
  for (int i = 0; i < f.size();) {
    bool matched = false;
    for (const char* p : {"YYYY", "DD", "MM", "HH", "MI", "SS"}) {
      const QString ps = QString::fromLatin1(p);
      if (f.mid(i, ps.size()) == ps) {
        order << ps;
        i += ps.size();
        matched = true;
        break;
      }
    }
    // Separators and unknown letters add no part: DD/MM/YY yields two parts, so 05/03/24 with its
    // three numbers is refused.
    if (!matched) ++i;
  }
  // Digit groups are matched to the format by position: 05/03/2024 14:30 with DD/MM/YYYY HH24:MI
  // is 5 March 2024, 14:30. Separators may differ from the format's, but the number of groups may
  // not, so 05032024 is refused for DD/MM/YYYY.
  const QStringList numbers = value.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
  if (numbers.size() != order.size() || order.isEmpty()) return std::nullopt;
  // Values for parts the format lacks: a date without a time becomes midnight. QDate has no year
  // 0, so a format without YYYY is refused below.
  int y = 0, mo = 1, d = 1, h = 0, mi = 0, se = 0;
  for (int k = 0; k < order.size(); ++k) {
    const int v = numbers[k].toInt();
    if (order[k] == QLatin1String("YYYY")) y = v;
    if (order[k] == QLatin1String("MM")) mo = v;
    if (order[k] == QLatin1String("DD")) d = v;
    if (order[k] == QLatin1String("HH")) h = v;
    if (order[k] == QLatin1String("MI")) mi = v;
    if (order[k] == QLatin1String("SS")) se = v;
  }
  const QDate date(y, mo, d);
  const QTime time(h, mi, se);
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  return QDateTime(date, time);
}

// Writes the checked condition into one text as it reads: nothing is copied per level, so
// a long condition costs its length. Parentheses, NOT and calls nest at most kMaxNivel deep,
// far more than a typed condition needs and far less than would exhaust the stack.
class Parser {
public:
  Parser(std::vector<Token> t, const QStringList& campos, const QString& prefixo)
      : t_(std::move(t)), campos_(campos), prefixo_(prefixo) {}

  // Meant for one call per Parser, since the parameters are moved out. Tokens left over, as in A =
  // 1 B, refuse the whole condition.
  CondicaoVerificada run() {
    expr();
    if (cur().kind != T::End) throw Refused{QStringLiteral("texto inesperado: %1").arg(cur().text)};
    return {out_, std::move(params_)};
  }

private:
  static constexpr int kMaxNivel = 200;

  // One level of nesting while it lives.
  class Nivel {
  public:
    explicit Nivel(int& nivel) : nivel_(nivel) {
      // Tested before counting, because the destructor does not run when the constructor throws.
      // 199 nested parentheses around a plain comparison pass, the comparison being level 200; one
      // more pair is refused.
      if (nivel_ >= kMaxNivel) throw Refused{QStringLiteral("condição aninhada demais")};
      ++nivel_;
    }
    ~Nivel() { --nivel_; }
    Nivel(const Nivel&) = delete;
    Nivel& operator=(const Nivel&) = delete;

  private:
    int& nivel_;
  };

  const Token& cur() const { return t_[pos_]; }
  bool isWord(const char* w) const {
    return cur().kind == T::Word && cur().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  bool isOp(const char* o) const { return cur().kind == T::Op && cur().text == QLatin1String(o); }
  void expectOp(const char* o) {
    if (!isOp(o)) throw Refused{QStringLiteral("esperado %1").arg(QLatin1String(o))};
    ++pos_;
  }
  void expectWord(const char* w) {
    if (!isWord(w)) throw Refused{QStringLiteral("esperado %1").arg(QLatin1String(w))};
    ++pos_;
  }

  void bind(korva::db::FieldType type, const QVariant& v) {
    // Numbered from 1 in reading order: with the prefix COND_ the first literal is written as
    // :COND_1.
    const QString name = prefixo_ + QString::number(params_.size() + 1);
    params_.push_back({name, type, v});
    out_ += QLatin1Char(':') + name;
  }

  // Each level stops at a word it does not handle and leaves it to its caller. In A = 1 OR B = 2
  // AND C = 3, term() takes the AND pair whole, as SQL does.
  void expr() {
    term();
    while (isWord("OR")) {
      ++pos_;
      out_ += QStringLiteral(" OR ");
      term();
    }
  }
  void term() {
    factor();
    while (isWord("AND")) {
      ++pos_;
      out_ += QStringLiteral(" AND ");
      factor();
    }
  }
  void factor() {
    // Counted here because NOT and parentheses both recurse through this method.
    const Nivel nivel(nivel_);
    if (isWord("NOT")) {
      ++pos_;
      out_ += QStringLiteral("NOT ");
      return factor();
    }
    if (isOp("(")) {
      // A parenthesised condition; a parenthesised value is not needed by the filters.
      ++pos_;
      out_ += QLatin1Char('(');
      expr();
      expectOp(")");
      out_ += QLatin1Char(')');
      return;
    }
    predicate();
  }
  void predicate() {
    value();
    // The signs are listed because brackets, comma and minus are Op tokens too; A - 1 = 2
    // therefore ends in a refusal.
    if (cur().kind == T::Op && QStringList{"=", "<>", "<", ">", "<=", ">="}.contains(cur().text)) {
      out_ += QLatin1Char(' ') + cur().text + QLatin1Char(' ');
      ++pos_;
      return value();
    }
    if (isWord("IS")) {
      ++pos_;
      out_ += QStringLiteral(" IS ");
      if (isWord("NOT")) {
        ++pos_;
        out_ += QStringLiteral("NOT ");
      }
      expectWord("NULL");
      out_ += QStringLiteral("NULL");
      return;
    }
    out_ += QLatin1Char(' ');
    // This NOT belongs to LIKE, BETWEEN or IN; with none of them after it the condition is
    // refused.
    if (isWord("NOT")) {
      ++pos_;
      out_ += QStringLiteral("NOT ");
    }
    if (isWord("LIKE")) {
      ++pos_;
      out_ += QStringLiteral("LIKE ");
      return value();
    }
    if (isWord("BETWEEN")) {
      ++pos_;
      out_ += QStringLiteral("BETWEEN ");
      value();
      // BETWEEN takes its own AND before term() can see it: in A BETWEEN 1 AND 5 AND B = 2 only
      // the second one joins conditions.
      expectWord("AND");
      out_ += QStringLiteral(" AND ");
      return value();
    }
    if (isWord("IN")) {
      ++pos_;
      expectOp("(");
      out_ += QStringLiteral("IN (");
      // The list needs at least one value, so IN () is refused.
      value();
      while (isOp(",")) {
        ++pos_;
        out_ += QStringLiteral(", ");
        value();
      }
      expectOp(")");
      out_ += QLatin1Char(')');
      return;
    }
    throw Refused{QStringLiteral("comparação esperada")};
  }
  void column(const QString& name) {
    for (const QString& c : campos_)
      if (c.compare(name, Qt::CaseInsensitive) == 0) {
        // The list's spelling is written, not the typed one, because a quoted SQL name is
        // case-sensitive: nome typed for the field NOME gives "NOME".
        QString q = c;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out_ += QLatin1Char('"') + q + QLatin1Char('"');
        return;
      }
    throw Refused{QStringLiteral("campo desconhecido: %1").arg(name)};
  }
  void value() {
    const Token tk = cur();
    // A minus counts only directly before a number, and the two become one negative parameter.
    if (isOp("-") && t_[pos_ + 1].kind == T::Number) {
      pos_ += 2;
      return bind(korva::db::FieldType::Float, -t_[pos_ - 1].text.toDouble());
    }
    switch (tk.kind) {
      case T::Text:
        ++pos_;
        return bind(korva::db::FieldType::String, tk.text);
      case T::Number:
        ++pos_;
        return bind(korva::db::FieldType::Float, tk.text.toDouble());
      case T::Quoted:
        ++pos_;
        return column(tk.text);
      case T::Word: {
        const QString up = tk.text.toUpper();
        // A word before an opening bracket is taken as a call even if a field has that name. Other
        // words are looked up as columns, so A = NULL is refused unless such a field exists.
        if (t_[pos_ + 1].kind == T::Op && t_[pos_ + 1].text == QLatin1String("(")) {
          if (up == QLatin1String("TO_DATE")) return toDate();
          if (up == QLatin1String("UPPER") || up == QLatin1String("LOWER") || up == QLatin1String("TRUNC"))
            return call(up);
          throw Refused{QStringLiteral("função não permitida: %1").arg(tk.text)};
        }
        ++pos_;
        return column(tk.text);
      }
      default:
        throw Refused{QStringLiteral("valor esperado")};
    }
  }
  // Arguments go back through value(), so calls can nest and each costs a level. Only TRUNC
  // accepts a second argument; UPPER(A, B) fails at the comma.
  void call(const QString& name) {
    const Nivel nivel(nivel_);
    pos_ += 2;  // name and "("
    out_ += name + QLatin1Char('(');
    value();
    if (name == QLatin1String("TRUNC") && isOp(",")) {
      ++pos_;
      out_ += QStringLiteral(", ");
      value();
    }
    expectOp(")");
    out_ += QLatin1Char(')');
  }
  // Both arguments must be literals, since the date is computed here: TO_DATE('05/03/2024')
  // becomes one DateTime parameter and the function is not written to the SQL.
  void toDate() {
    pos_ += 2;
    if (cur().kind != T::Text) throw Refused{QStringLiteral("TO_DATE espera uma data entre aspas")};
    const QString v = cur().text;
    ++pos_;
    QString format = QStringLiteral("DD/MM/YYYY");
    if (isOp(",")) {
      ++pos_;
      if (cur().kind != T::Text) throw Refused{QStringLiteral("TO_DATE espera um formato entre aspas")};
      format = cur().text;
      ++pos_;
    }
    expectOp(")");
    const auto d = parseDate(v, format);
    if (!d) throw Refused{QStringLiteral("data inválida: %1").arg(v)};
    bind(korva::db::FieldType::DateTime, *d);
  }

  std::vector<Token> t_;
  size_t pos_ = 0;
  int nivel_ = 0;
  QStringList campos_;
  QString prefixo_;
  QString out_;
  std::vector<ParametroCondicao> params_;
};

}  // namespace

// An empty condition is refused too, as a value is expected. erro is left untouched on success, so
// test the result instead. Numbering restarts on each call, so two conditions in one statement
// need different prefixes.
std::optional<CondicaoVerificada> VerificaCondicao(const QString& condicao, const QStringList& campos,
                                                   const QString& prefixo, QString* erro) {
  try {
    return Parser(tokenize(condicao), campos, prefixo).run();
  } catch (const Refused& r) {
    if (erro) *erro = r.why;
    return std::nullopt;
  }
}

}  // namespace framework
