// KORVA.PKG_ERRO.MENSAGEM_ERRO: the text the error window shows for an error message.
// Application errors (ORA-20000..20999) carry their own text; common server errors get a
// plain Portuguese explanation; anything else is shown as it came.
#include <QRegularExpression>

#include "platform/db/oracle/PackageRegistry.h"
#include "suite/database/packages/Packages.h"

namespace korva::suite::packages {

namespace {

// Takes the number without its leading zeros, so ORA-00001 arrives as 1 and ORA-00942 as 942. A
// code with no case gives an empty string, which mensagemErro reads as no translation and answers
// with the original text.
QString common(int code) {
  switch (code) {
    case 1:
      return QStringLiteral("Registro já cadastrado: não é permitido gravar informação duplicada.");
    case 54:
      return QStringLiteral("O registro está em uso por outro usuário. Aguarde e tente novamente.");
    case 942:
      return QStringLiteral("Tabela ou visão não encontrada no banco de dados.");
    case 904:
      return QStringLiteral("Coluna inexistente no banco de dados.");
    case 1017:
      return QStringLiteral("Usuário ou senha inválidos.");
    case 1400:
    case 1407:
      return QStringLiteral("Campo obrigatório não informado.");
    case 1438:
      return QStringLiteral("Valor maior que o permitido para o campo.");
    case 12899:
      return QStringLiteral("Texto maior que o permitido para o campo.");
    case 1476:
      return QStringLiteral("Divisão por zero.");
    case 1722:
      return QStringLiteral("Número inválido.");
    case 1830:
    case 1840:
    case 1843:
    case 1847:
    case 1858:
    case 1861:
      return QStringLiteral("Data inválida.");
    case 2289:
      return QStringLiteral("Sequência não encontrada no banco de dados.");
    case 2291:
      return QStringLiteral("Registro relacionado não encontrado: verifique os códigos informados.");
    case 2292:
      return QStringLiteral("O registro não pode ser excluído porque possui registros dependentes.");
    case 1403:
      return QStringLiteral("Nenhum registro encontrado.");
    case 1422:
      return QStringLiteral("A consulta retornou mais de um registro.");
    default:
      return {};
  }
}

}  // namespace

QVariant mensagemErro(const QVariant& message) {
  try {
    // A null message goes back as it came, still null, instead of turning into an empty text.
    if (!message.isValid() || message.isNull()) return message;
    const QString text = message.toString();
    // The pattern is not anchored, so an application error is found anywhere in the text. It is
    // tried before the server codes, so its own text wins even when another ORA code stands
    // earlier in the message.
    static const QRegularExpression appError(QStringLiteral("ORA-20\\d{3}: ?"));
    const auto m = appError.match(text);
    if (m.hasMatch()) {
      QStringList lines = text.mid(m.capturedEnd()).split(u'\n');
      while (!lines.isEmpty() &&
             (lines.last().trimmed().isEmpty() || lines.last().trimmed().startsWith(QLatin1String("ORA-06512"))))
        lines.removeLast();
      // Splitting at the line feed leaves the carriage return of a CRLF ending on the last kept
      // line.
      QString out = lines.join(u'\n');
      while (out.endsWith(u'\r')) out.chop(1);
      return out;
    }
    static const QRegularExpression anyError(QStringLiteral("ORA-(\\d{5})"));
    // Only the first code in the text is looked up; when common does not know it, the whole
    // message is returned.
    const auto e = anyError.match(text);
    if (e.hasMatch()) {
      const QString t = common(e.captured(1).toInt());
      if (!t.isEmpty()) return t;
    }
    return text;
  } catch (...) {
    return message;  // the error window must always get a text back
  }
}

void registerPkgErro() {
  db::oracle::PackageRegistry::instance().addFunction(
      QStringLiteral("KORVA.PKG_ERRO.MENSAGEM_ERRO"),
      [](db::oracle::CallContext& c) { return mensagemErro(c.arg(0, "P_MENSAGEM")); });
}

}  // namespace korva::suite::packages
