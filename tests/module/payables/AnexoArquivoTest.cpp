// Attachments as files: the stored name made a file name that stays inside its folder, the file
// written whole as a 0600 file, and the desktop seam refusing what it would run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include "module/payables/U_Titulo_Pagar_Anexo_Arquivo.h"
#include "platform/db/Errors.h"
#include "platform/report/Output.h"

namespace {

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

TEST(AnexoArquivoTest, StoredNamesBecomeFileNamesInsideTheFolder) {
  const struct {
    const char* armazenado;
    const char* gravado;
  } casos[] = {
      {"nota: março/2024.pdf", "nota__março_2024.pdf"},
      {"a.pdf.b.pdf", "a_b.pdf"},
      {"boleto.PDF", "boleto.PDF"},
      {"sem extensao", "sem_extensao"},
      {"C:\\pasta\\arquivo", "C__pasta_arquivo"},
      {"../../etc/passwd", "____._etc_passwd"},
      {"x.a/b\n", "x.a_b_"},
      {"..", "_."},
      {"", "_"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.armazenado);
    const QString nome = anexos::NomeArquivoGravado(QString::fromUtf8(c.armazenado));
    EXPECT_EQ(nome, QString::fromUtf8(c.gravado));
    EXPECT_FALSE(nome.contains(u'/'));
    EXPECT_NE(nome, QStringLiteral("."));
    EXPECT_NE(nome, QStringLiteral(".."));
  }
}

// A chosen file's name is stored without what hides its real name (line feeds, escapes, a
// right-to-left override) and cut, its extension kept, to what a file system takes; a stored
// name longer than that still becomes a file name that opens.
TEST(AnexoArquivoTest, ChosenNamesAreCleanedAndCutToWhatAFileSystemTakes) {
  const struct {
    const char* escolhido;
    const char* armazenado;
  } casos[] = {
      {"nota\r\nfiscal.pdf", "notafiscal.pdf"},
      {"\x1b[31mvermelho.txt", "[31mvermelho.txt"},
      {"fatura\u202Efdp.exe", "faturafdp.exe"},
      {"  boleto.pdf  ", "boleto.pdf"},
      {"recibo.pdf", "recibo.pdf"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.escolhido);
    EXPECT_EQ(anexos::NomeArquivoLimpo(QString::fromUtf8(c.escolhido)), QString::fromUtf8(c.armazenado));
  }
  const QString longo = QString(300, u'ç') + QStringLiteral(".pdf");  // 604 bytes
  const QString limpo = anexos::NomeArquivoLimpo(longo);
  EXPECT_EQ(limpo, QString(125, u'ç') + QStringLiteral(".pdf"));
  EXPECT_LE(limpo.toUtf8().size(), 255);

  QTemporaryDir pasta;
  const QString gravado = anexos::NomeArquivoGravado(longo);
  EXPECT_LE(gravado.toUtf8().size(), 255);
  EXPECT_TRUE(gravado.endsWith(QStringLiteral(".pdf")));
  const QString caminho = anexos::GravaArquivo(pasta.path(), gravado, QByteArray("conteúdo"));
  EXPECT_TRUE(QFileInfo::exists(caminho));
}

TEST(AnexoArquivoTest, TheFileIsWrittenWholeForItsOwnerOnly) {
  QTemporaryDir raiz;
  const QString pasta = QDir(raiz.path()).filePath(QStringLiteral("MORVELAN"));
  QByteArray todos;
  for (int i = 0; i < 256; ++i) todos.append(static_cast<char>(i));
  const QString caminho = anexos::GravaArquivo(pasta, QStringLiteral("bytes.bin.pdf"), todos);
  EXPECT_EQ(QFileInfo(caminho).absolutePath(), QFileInfo(pasta).absoluteFilePath());
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), todos);
  EXPECT_EQ(QFile::permissions(caminho) & 0x7777,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
  // Opening it again replaces the earlier copy.
  anexos::GravaArquivo(pasta, QStringLiteral("bytes.bin.pdf"), QByteArray("novo"));
  f.close();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("novo"));
}

TEST(AnexoArquivoTest, TheDesktopIsNeverAskedToRunAProgram) {
  QTemporaryDir raiz;
  QStringList abertos;
  korva::report::setDesktopOpener([&abertos](const QUrl& u) {
    abertos << u.toLocalFile();
    return true;
  });
  auto restaura = qScopeGuard([] { korva::report::setDesktopOpener({}); });
  const struct {
    const char* nome;
    QByteArray conteudo;
    bool abre;
  } casos[] = {
      {"nota.pdf", QByteArray("%PDF-1.4\n"), true},
      {"foto.png", QByteArray("\x89PNG\r\n\x1a\n", 8), true},
      {"nota.pdf", QByteArray("\x7f" "ELF\x02\x01\x01", 7), false},
      {"leia.txt", QByteArray("#!/bin/sh\necho oi\n"), false},
      {"instalar.sh", QByteArray("echo oi\n"), false},
      {"atalho.desktop", QByteArray("[Desktop Entry]\nExec=sh\n"), false},
      {"app.jar", QByteArray("PK\x03\x04", 4), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    abertos.clear();
    const QString nome = QString::fromLatin1(c.nome);
    if (c.abre) {
      anexos::AbreArquivo(raiz.path(), nome, c.conteudo);
      ASSERT_EQ(abertos.size(), 1);
      EXPECT_EQ(QFileInfo(abertos[0]).fileName(), nome);
    } else {
      try {
        anexos::AbreArquivo(raiz.path(), nome, c.conteudo);
        ADD_FAILURE() << "opened";
      } catch (const korva::Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O arquivo ") + nome +
                                QStringLiteral(" é um programa e não será aberto."));
      }
      EXPECT_TRUE(abertos.isEmpty());
    }
  }
}

}  // namespace
