// Placeholder until the full rewriter lands: passes SQL through with parameters numbered.
#include "platform/db/oracle/Rewriter.h"

#include "platform/db/oracle/Lexer.h"

namespace korva::db::oracle {

QString sessionTableName(const QString& schema, const QString& table) {
  return QStringLiteral("main.\"%1$%2\"").arg(schema.toUpper(), table.toUpper());
}

std::shared_ptr<const Rewritten> rewrite(const QString& oracleSql, const Catalog&) {
  auto r = std::make_shared<Rewritten>();
  QString out;
  for (const Token& t : tokenize(oracleSql)) {
    if (t.kind == TokenKind::Param) {
      const QString n = t.name();
      int idx = -1;
      for (int i = 0; i < r->params.size(); ++i)
        if (r->params[i].compare(n, Qt::CaseInsensitive) == 0) idx = i;
      if (idx < 0) {
        r->params << n;
        idx = r->params.size() - 1;
      }
      out += QStringLiteral("?%1").arg(idx + 1);
    } else if (t.kind == TokenKind::LiteralColon) {
      out += u':';
    } else {
      out += t.text;
    }
  }
  r->sql = out;
  return r;
}

}  // namespace korva::db::oracle
