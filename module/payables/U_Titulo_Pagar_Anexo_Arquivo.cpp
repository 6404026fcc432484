/*
 * Turns the names of title attachments into names a file system accepts, writes their content to
 * disk, opens it with the desktop's program and reads it from the database. A stored attachment
 * goes through LeAnexoTitulo for its name and bytes, NomeArquivoGravado for a usable file name,
 * and GravaArquivo or AbreArquivo for the disk. Failures to write or open are thrown as
 * korva::Error, while an attachment that does not exist is a plain false.
 */
#include "module/payables/U_Titulo_Pagar_Anexo_Arquivo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <cmath>

#include "module/core/U_Datamodule_Library.h"
#include "module/core/TextoOculto.h"
#include "module/core/U_KORVA.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/db/Errors.h"
#include "platform/report/Output.h"
#include "platform/ui/Util.h"

namespace anexos {

QString NomeArquivoValido(const QString& Texto) {
  // The dot is in the set, so "a b.pdf" would become "a_b_pdf"; NomeArquivoGravado therefore
  // splits the extension off before it calls this.
  static const QString trocados = QStringLiteral(" \"%*,./:<>?\\|");
  QString r = Texto;
  for (QChar& c : r)
    if (trocados.contains(c)) c = u'_';
  return r;
}

namespace {

// The name cut from the end of its base, its extension kept, until it fits both limits.
QString Cortado(QString base, const QString& extensao) {
  // Two limits, because they count differently: 200 letters "ç" are 200 characters but 400 bytes
  // in UTF-8.
  constexpr int kBytes = 255;
  constexpr int kCaracteres = 250;
  // A character made of a surrogate pair is removed whole, as half of one would leave invalid
  // text.
  while (!base.isEmpty() && ((base + extensao).toUtf8().size() > kBytes || (base + extensao).size() > kCaracteres))
    base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
  return base + extensao;
}

// The extension counts with its dot and has at most 16 characters; a name that merely starts with
// a dot has none.
QString Extensao(const QString& nome) {
  const int ponto = nome.lastIndexOf(u'.');
  // A "extension" as long as the name is no extension: it would leave nothing to cut.
  return ponto > 0 && nome.size() - ponto <= 16 ? nome.mid(ponto) : QString();
}

}  // namespace

QString NomeArquivoLimpo(const QString& Nome) {
  QString limpo;
  // Goes by whole code points, so a hidden character beyond 16 bits is tested as one. Trimming
  // comes afterwards, because removing hidden characters can leave spaces at the ends.
  for (const char32_t c : Nome.toUcs4())
    if (!CaractereOculto(c)) limpo += QString::fromUcs4(&c, 1);
  limpo = limpo.trimmed();
  const QString extensao = Extensao(limpo);
  return Cortado(limpo.left(limpo.size() - extensao.size()), extensao);
}

QString NomeArquivoGravado(const QString& NomeArquivo) {
  QString extensao;
  const int ponto = NomeArquivo.lastIndexOf(u'.');
  if (ponto >= 0) {
    const QString resto = NomeArquivo.mid(ponto);
    // A backslash or colon after the last dot means the dot belongs to a folder, as in
    // "dir.x\file", and not to an extension.
    if (!resto.contains(u'\\') && !resto.contains(u':')) extensao = resto;
  }
  QString base = extensao.isEmpty() ? NomeArquivo : SubstituiTexto(NomeArquivo, extensao, QString());
  base = NomeArquivoValido(base);
  for (QChar& c : extensao)
    if (c == u'/' || c.category() == QChar::Other_Control) c = u'_';
  // A stored name longer than a file system takes is cut, so it still opens.
  QString nome = Cortado(base, extensao);
  // A name that would be the folder itself, or its parent, gets a character of its own.
  if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) nome.prepend(u'_');
  return nome;
}

// Without a separator fim stays -1 and the whole name returns; "C:\x\a.pdf" has its last one at 4
// and gives "a.pdf".
QString ParteNome(const QString& NomeArquivo) {
  int fim = -1;
  for (QChar c : {QChar(u'\\'), QChar(u'/'), QChar(u':')}) fim = std::max<int>(fim, NomeArquivo.lastIndexOf(c));
  return NomeArquivo.mid(fim + 1);
}

QString PastaAnexos() { return QDir(korva::ui::tempFolder().path()).filePath(QStringLiteral("MORVELAN")); }

QString GravaArquivo(const QString& Pasta, const QString& Nome, const QByteArray& Conteudo) {
  QDir pasta(Pasta);
  if (!pasta.exists()) {
    if (!QDir().mkpath(Pasta)) throw korva::Error(QStringLiteral("Não foi possível criar a pasta ") + Pasta);
    QFile::setPermissions(Pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  const QString caminho = pasta.filePath(Nome);
  // Written beside and renamed over: an earlier copy is replaced whole, never followed if it
  // became a link.
  QSaveFile arquivo(caminho);
  if (!arquivo.open(QIODevice::WriteOnly)) throw korva::Error(arquivo.errorString());
  arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // Until commit renames the new file, the earlier copy stays as it was; a short write throws
  // before that.
  if (arquivo.write(Conteudo) != Conteudo.size() || !arquivo.commit()) throw korva::Error(arquivo.errorString());
  QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return caminho;
}

void AbreArquivo(const QString& Pasta, const QString& Nome, const QByteArray& Conteudo) {
  const QString caminho = GravaArquivo(Pasta, Nome, Conteudo);
  if (!korva::report::openWithDesktop(caminho))
    throw korva::Error(QStringLiteral("Nenhum programa abriu o arquivo ") + Nome);
}

// A size of 3 MB gives (3 + 5) * 1024 = 8192, and one of 300 KB rounds to 0 and gives 5120.
int BufferAnexo(const QVariant& Bytes) {
  if (korva::db::isNull(Bytes)) return 4096;
  const double megas = std::round(Bytes.toDouble() / 1024 / 1024);
  return (static_cast<int>(megas) + 5) * 1024;
}

// Asks for the size first, over Base, because the buffer parameters of Conexao must be set before
// it opens. Returns false, with both outputs untouched, when the attachment has no row.
bool LeAnexoTitulo(korva::db::Database& Conexao, const korva::db::Database& Base, const QVariant& Id,
                   QString& NomeArquivo, QByteArray& Conteudo) {
  QVariant tamanho;
  {
    korva::db::Query q(Base.DatabaseName());
    q.SQL().SetText(QStringLiteral(
        "SELECT /*PRG #4044*/ DBMS_LOB.GETLENGTH(ARQUIVO) TAMANHO FROM KORVA_FIN.TITULO_PAGAR_ANEXOS\n"
        " WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS"));
    q.ParamByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).SetValue(Id);
    q.Open();
    if (!q.IsEmpty()) tamanho = q.FieldByName(QStringLiteral("TAMANHO")).AsVariant();
  }
  const QString buffer = QString::number(BufferAnexo(tamanho));
  Conexao.Close();
  // Runs on every way out, exceptions included. The query below is declared later and so destroyed
  // first, before its connection closes.
  auto desliga = qScopeGuard([&Conexao] {
    Conexao.ClearParams();
    Conexao.Close();
  });
  Conexao.SetParams(ParametrosDaBase(Base) << QStringLiteral("BLOB SIZE=") + buffer
                                           << QStringLiteral("BLOBS TO CACHE=") + buffer);
  Conexao.Open();
  // The password served only to connect.
  Conexao.ClearParams();
  korva::db::Query q(Conexao.DatabaseName());
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ NOME_ARQUIVO, ARQUIVO FROM KORVA_FIN.TITULO_PAGAR_ANEXOS\n"
      " WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS"));
  q.ParamByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).SetValue(Id);
  q.Open();
  if (q.IsEmpty()) return false;
  NomeArquivo = q.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString();
  Conteudo = q.FieldByName(QStringLiteral("ARQUIVO")).AsVariant().toByteArray();
  return true;
}

}  // namespace anexos
