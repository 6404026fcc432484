#pragma once
// Shared by the report tests: a small database with orders and their advances, and the
// readers of written files (PDF text through pdftotext, sheet XML through unzip).
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

#include "fixtures/TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

namespace korva::report::test {

inline QString pdfText(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext failed on " << file.toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of a PDF as pdftotext separates them (form feeds).
inline QStringList pdfPages(const QString& file) {
  QStringList pages = pdfText(file).split(QChar('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

inline QString unzipEntry(const QString& zip, const QString& entry) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << "unzip failed on " << zip.toStdString() << " " << entry.toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Orders (ID, RANCHER, TOTAL) with items (ORDER_ID, SPECIES, QTY) and advances
// (ORDER_ID, PAID, VALUE): order 1 has two advances, order 2 none.
struct OrdersDatabase {
  korva::test::TestDatabase tdb{korva::test::TestDatabase::bare()};
  db::Database database{QStringLiteral("Data_Base")};

  OrdersDatabase() {
    database.SetHandle(tdb.session().handle());
    db::Session& s = tdb.session();
    s.execute(QStringLiteral("CREATE TABLE KORVA.ITENS (ORDEM NUMBER, RANCHER VARCHAR2(40), ESPECIE VARCHAR2(30), QTDE NUMBER)"));
    s.execute(QStringLiteral("CREATE TABLE KORVA.ADIANT (ORDEM NUMBER, PAGO DATE, VALOR NUMBER)"));
    const char* items[][4] = {{"1", "Joao Pecuarista", "Boi Gordo", "120"},
                              {"1", "Joao Pecuarista", "Vaca Gorda", "35"},
                              {"2", "Maria Fazendeira", "Novilha", "48"}};
    for (auto& r : items) {
      db::ParamMap p{{"O", QString::fromLatin1(r[0]).toDouble()},
                     {"R", QString::fromUtf8(r[1])},
                     {"E", QString::fromUtf8(r[2])},
                     {"Q", QString::fromLatin1(r[3]).toDouble()}};
      s.execute(QStringLiteral("INSERT INTO KORVA.ITENS VALUES (:O, :R, :E, :Q)"), &p);
    }
    db::ParamMap a1{{"O", 1.0}, {"D", QDateTime(QDate(2026, 3, 2), QTime(0, 0))}, {"V", 1500.5}};
    s.execute(QStringLiteral("INSERT INTO KORVA.ADIANT VALUES (:O, :D, :V)"), &a1);
    db::ParamMap a2{{"O", 1.0}, {"D", QDateTime(QDate(2026, 3, 9), QTime(0, 0))}, {"V", 250.0}};
    s.execute(QStringLiteral("INSERT INTO KORVA.ADIANT VALUES (:O, :D, :V)"), &a2);
  }

  // Many numbered rows for reports that take several pages.
  void addRows(int n) {
    db::Session& s = tdb.session();
    s.execute(QStringLiteral("CREATE TABLE KORVA.LINHAS (N NUMBER, NOME VARCHAR2(40))"));
    for (int i = 1; i <= n; ++i) {
      db::ParamMap p{{"N", double(i)}, {"T", QStringLiteral("Linha numero %1").arg(i)}};
      s.execute(QStringLiteral("INSERT INTO KORVA.LINHAS VALUES (:N, :T)"), &p);
    }
  }
};

}  // namespace korva::report::test
