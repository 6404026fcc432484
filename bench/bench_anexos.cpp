// Opening a 20 MB title attachment as the editor does it: the stored length read, the second
// connection opened with the shared database's parameters and its buffer (its user stored with
// the fewest password rounds, so the login's deliberate cost stays out), the row read whole
// through it and the connection closed, then the file written (0600, replacing the earlier
// copy) into the private folder. Against: the same row's BLOB read raw on the open connection
// (prepared, stepped, copied into memory) and a plain write of it. Target: at most 1.5, which
// catches extra copies of the contents.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/StoredNames.h"
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

#include "module/core/U_Datamodule_Library.h"
#include "module/payables/U_Titulo_Pagar_Anexo_Arquivo.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "suite/database/SuiteDatabase.h"

namespace {

constexpr int kTamanho = 20 * 1024 * 1024;
constexpr int kAnexo = 1;

[[noreturn]] void falha(const QString& texto) {
  fprintf(stderr, "bench_anexos: %s\n", qPrintable(texto));
  std::abort();
}

struct Bancada {
  QTemporaryDir dir;
  QTemporaryDir saida;
  korva::db::DatabaseLocation location;
  korva::db::Session* session = nullptr;
  std::unique_ptr<korva::db::Database> base;
  korva::db::Database conexao{QStringLiteral("Data_Anexos")};
  sqlite3_stmt* leitura = nullptr;

  Bancada() {
    location = korva::db::DatabaseLocation::onDisk(dir.path());
    const QString senha = QString::number(QRandomGenerator::global()->generate64(), 36);
    // The fewest password rounds: the login's deliberate cost is not what is measured here.
    korva::db::admin::createUser(location, QStringLiteral("BENCH"), senha, korva::db::admin::kMinPasswordIterations);
    korva::suite::registerPackages();
    session = korva::db::Session::open(location, {QStringLiteral("BENCH"), senha});
    korva::suite::upgrade(*session);
    base = std::make_unique<korva::db::Database>(QStringLiteral("Data_Base"));
    base->SetParams({QStringLiteral("SERVER NAME=") + location.toServerName(), QStringLiteral("USER NAME=BENCH"),
                     QStringLiteral("PASSWORD=") + senha, QStringLiteral("DEFAULT COMPANY=1")});
    base->SetHandle(session->handle());
    qputenv("KORVA_ROLE_PASSWORD", QByteArray::number(QRandomGenerator::global()->generate64(), 36));
    // As the editor prepares its attachment connection.
    conexao.AfterConnect = [](korva::db::Database& d) {
      AtivaPapelKorva(d);
      korva::db::Query q(d.DatabaseName());
      q.SQL().SetText(QStringLiteral("BEGIN\nKORVA.SET_NLS_PARAMETERS;\nEND;"));
      q.ExecSQL();
    };
    QByteArray conteudo(kTamanho, Qt::Uninitialized);
    for (int i = 0; i < kTamanho; ++i) conteudo[i] = static_cast<char>((i * 131) ^ (i >> 9));
    session->execute(QStringLiteral(
        "INSERT INTO KORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, NUMERO_TITULO, VALOR) "
        "VALUES (1, 1, 'B1', 100)"));
    korva::db::ParamMap p{{QStringLiteral("a"), conteudo}};
    session->execute(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, "
                                    "SEQUENCIAL_TITULO_PAGAR, DESCRICAO, NOME_ARQUIVO, ARQUIVO) "
                                    "VALUES (1, 1, 'Nota', 'nota.pdf', :a)"),
                     &p);
    if (sqlite3_prepare_v2(session->raw(),
                           bench::storedNames("SELECT NOME_ARQUIVO, ARQUIVO FROM KORVA_FIN.TITULO_PAGAR_ANEXOS "
                                              "WHERE ID_TITULO_PAGAR_ANEXOS = ?")
                               .constData(),
                           -1, &leitura, nullptr) != SQLITE_OK)
      falha(QString::fromUtf8(sqlite3_errmsg(session->raw())));
  }
  ~Bancada() {
    sqlite3_finalize(leitura);
    base.reset();
    korva::db::Session::close(session);
  }

  void raw() {
    sqlite3_bind_int(leitura, 1, kAnexo);
    if (sqlite3_step(leitura) != SQLITE_ROW) falha(QStringLiteral("row missing"));
    const QString nome = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(leitura, 0)));
    const QByteArray conteudo(static_cast<const char*>(sqlite3_column_blob(leitura, 1)), sqlite3_column_bytes(leitura, 1));
    sqlite3_reset(leitura);
    QFile f(QDir(saida.path()).filePath(nome));
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size()) falha(f.errorString());
  }

  void ours() {
    QString nome;
    QByteArray conteudo;
    if (!anexos::LeAnexoTitulo(conexao, *base, kAnexo, nome, conteudo)) falha(QStringLiteral("row missing"));
    anexos::GravaArquivo(anexos::PastaAnexos(), anexos::NomeArquivoGravado(nome), conteudo);
  }
};

std::unique_ptr<Bancada> g_bancada;

void AnexoRatio(benchmark::State& state) {
  if (!g_bancada) g_bancada = std::make_unique<Bancada>();
  Bancada& b = *g_bancada;
  b.ours();  // both files exist before the first timing
  b.raw();
  bench::compareTimes(state, [&] { b.raw(); }, [&] { b.ours(); });
}

}  // namespace

BENCHMARK(AnexoRatio)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

int main(int argc, char** argv) {
  return bench::runBenchmarks<QCoreApplication>(argc, argv, "bench_anexos", [] { g_bancada.reset(); });
}
