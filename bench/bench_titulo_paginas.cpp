// The payable-title editor's history datasets for one title (payments and reversals, cancelled
// settlements and electronic payments, the rate, entry notes, the advance balance and the
// payments that used it, the conversion's two sides) with its payment-modality rows and cost
// split and their totals, opened with the editor's own statements
// and events in the demo database grown by 200,000 titles (bench/TitulosBench.h) and 500,000
// more payments, each with its bank movement, against the same statements as the engine
// rewrites them, prepared once and stepped raw on the same connection.
//  - PaginasRatio: target at most 1.5.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRandomGenerator>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/RawStatement.h"
#include "bench/TitulosBench.h"
#include "module/OrdemCompra.h"
#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_KORVA.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

using namespace korva::db;
using bench::RawValue;

namespace {

// Stops the process on a failed check. The checks run while the bench is being built, before the
// first measured round, so a wrong setup prints no ratio.
[[noreturn]] void falha(const QString& texto) {
  fprintf(stderr, "bench_titulo_paginas: %s\n", qPrintable(texto));
  std::abort();
}

// The payment insert below writes this number again as the literal 200000 in its SQL, so the two
// have to change together.
constexpr int kTitulos = 200000;
constexpr int kPagamentos = 500000;

// The 200,000-title database with 500,000 more payments (two or three a title) through the
// company's account, a tenth of them reversed, a conversion every 100 titles and entry notes
// with due dates on every 50th; every title has a payment-modality row (every third two) and
// every other title a cost split of two rows.
struct BasePaginas : bench::TitulosDatabase {
  // The base class grows the titles first; the rows added here hang on them. Order matters inside
  // too: reversals select from the payments, and payments carry the numbers of the bank movements
  // inserted before them.
  BasePaginas() : TitulosDatabase(QStringLiteral("Bench"), kTitulos) {
    sqlite3* db = session->raw();
    // One transaction around all the inserts, so SQLite commits once and not after every
    // statement.
    bench::exec(db, "BEGIN");
    bench::exec(db, "INSERT INTO KORVA_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA) VALUES (1, 237, '3380')");
    bench::exec(db, "INSERT INTO KORVA_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA) "
             "VALUES (1, 1, '12345-6')");
    // The recursion starts at 0 and adds a row while i is below this bound, so 499999 gives
    // exactly 500,000 rows.
    const QByteArray n = QByteArray::number(kPagamentos - 1);
    bench::exec(db, QByteArray("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") "
                        "INSERT INTO KORVA_FIN.MOVIMENTO_BANCARIO (ID_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, "
                        "CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, SITUACAO, DATA, USUARIO_CRIACAO, DATA_CRIACAO) "
                        "SELECT 5000000 + i, 1, 'TED', 'D' || i, CASE WHEN i % 3 = 0 THEN 'C' ELSE 'N' END, "
                        "strftime('%Y-%m-%d 00:00:00', 'now', 'localtime', '-' || (i % 300) || ' days'), 'BENCH', "
                        "strftime('%Y-%m-%d 10:00:00', 'now', 'localtime', '-' || (i % 300) || ' days') FROM n")
                 .constData());
    // Row i pays title 1000000 + i % 200000 through movement 5000000 + i. Rows 0, 200000 and
    // 400000 all pay title 1000000; offsets from 100000 up get two payments, since i stops at
    // 499999.
    bench::exec(db, QByteArray("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") "
                        "INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, VALOR, "
                        "VALOR_LIQUIDO, ACRESCIMO1, DESCONTO1, VALOR_COTACAO, MOEDA_PAGAMENTO, CODIGO_TIPO_BAIXA, "
                        "SEQUENCIAL_MOVIMENTO_BANCARIO, USUARIO, DATA_CRIACAO) "
                        "SELECT 5000000 + i, 1000000 + i % 200000, "
                        "strftime('%Y-%m-%d 00:00:00', 'now', 'localtime', '-' || (i % 300) || ' days'), "
                        "10 + i % 90, 10 + i % 90, 0.5, 0.25, 1, 1, 1, 5000000 + i, 'BENCH', "
                        "strftime('%Y-%m-%d 10:00:00', 'now', 'localtime', '-' || (i % 300) || ' days') FROM n")
                 .constData());
    // Since 200000 is a multiple of 10, a payment and its title end in the same digit: payment
    // 5000010 belongs to title 1000010 and is reversed, while title 1000007 never has a reversal.
    // The reversal reuses the payment's number as its own key.
    bench::exec(db, "INSERT INTO KORVA_FIN.ESTORNO_PAGAMENTO (ID_ESTORNO_PAGAMENTO, DATA, USUARIO_CRIACAO, DATA_CRIACAO) "
             "SELECT ID_PAGAMENTO_TITULO, DATA, 'BENCH', DATA FROM KORVA_FIN.PAGAMENTO_TITULO "
             "WHERE ID_PAGAMENTO_TITULO >= 5000000 AND ID_PAGAMENTO_TITULO % 10 = 0");
    bench::exec(db, "INSERT INTO KORVA_FIN.ESTORNO_PAGAMENTO_TITULO (ID_ESTORNO_PAGAMENTO_TITULO, ID_ESTORNO_PAGAMENTO, "
             "SEQUENCIAL_TITULO_PAGAR, ID_MOVIMENTO_ESTORNADO, ID_MOVIMENTO_GERADO, CODIGO_TIPO_BAIXA, MOEDA_PAGAMENTO, "
             "VALOR, VALOR_LIQUIDO) SELECT ID_PAGAMENTO_TITULO, ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, "
             "SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_MOVIMENTO_BANCARIO, 1, 1, VALOR, VALOR_LIQUIDO "
             "FROM KORVA_FIN.PAGAMENTO_TITULO WHERE ID_PAGAMENTO_TITULO >= 5000000 AND ID_PAGAMENTO_TITULO % 10 = 0");
    // A conversion takes the number of its destination title, which lets abre work out the
    // conversion from a title's key without a lookup.
    bench::exec(db, "INSERT INTO KORVA_FIN.CONVERSAO_TITULO_PAGAR (SEQUENCIAL_CONVERSAO, DATA, CODIGO_EMPRESA) "
             "SELECT SEQUENCIAL_TITULO_PAGAR, DATA_EMISSAO, CODIGO_EMPRESA FROM KORVA_FIN.TITULO_PAGAR "
             "WHERE SEQUENCIAL_TITULO_PAGAR >= 1000000 AND SEQUENCIAL_TITULO_PAGAR % 100 = 0");
    // Title 1000100 becomes the destination of items 3000300 and 3000301, whose origins are titles
    // 1000101 and 1000102. K supplies the two rows, and the multiplier keeps their keys apart from
    // those of other titles.
    bench::exec(db, "INSERT INTO KORVA_FIN.ITEM_CONVERSAO_PAGAR (ID_ITEM_CONVERSAO_PAGAR, SEQUENCIAL_CONVERSAO, "
             "SEQUENCIAL_TITULO_ORIGEM, SEQUENCIAL_TITULO_DESTINO, VALOR) "
             "SELECT 3 * T.SEQUENCIAL_TITULO_PAGAR + K.K, T.SEQUENCIAL_TITULO_PAGAR, T.SEQUENCIAL_TITULO_PAGAR + K.K + 1, "
             "T.SEQUENCIAL_TITULO_PAGAR, 10 FROM KORVA_FIN.TITULO_PAGAR T, (SELECT 0 K UNION ALL SELECT 1) K "
             "WHERE T.SEQUENCIAL_TITULO_PAGAR >= 1000000 AND T.SEQUENCIAL_TITULO_PAGAR % 100 = 0");
    bench::exec(db, "INSERT INTO KORVA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, VALOR_TOTAL) "
             "SELECT SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR % 100000, VALOR "
             "FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR >= 1000000 AND SEQUENCIAL_TITULO_PAGAR % 50 = 0");
    // Titles with remainder 0 or 1 share the note of the lower one: 1000050 and 1000051 both point
    // to note 1000050. K has a single row here, so each of these titles gets one due date.
    bench::exec(db, "INSERT INTO KORVA_MAT.VENCIMENTOS_NOTA (ID_VENCIMENTO_NOTA, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, "
             "VALOR, VALOR_PAGO) SELECT SEQUENCIAL_TITULO_PAGAR + K.K, SEQUENCIAL_TITULO_PAGAR - SEQUENCIAL_TITULO_PAGAR % 50, "
             "SEQUENCIAL_TITULO_PAGAR, VALOR, VALOR FROM KORVA_FIN.TITULO_PAGAR, (SELECT 0 K) K "
             "WHERE SEQUENCIAL_TITULO_PAGAR >= 1000000 AND SEQUENCIAL_TITULO_PAGAR % 50 < 2");
    // The row with K = 0 exists for every title, the one with K = 1 only for multiples of three.
    // Title 1000002 gets keys 2000004 and 2000005; doubling the title's number leaves room for
    // both.
    bench::exec(db, "INSERT INTO KORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR, "
             "CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, VALOR, CODIGO_BANCO_FORNECEDOR) "
             "SELECT 2 * T.SEQUENCIAL_TITULO_PAGAR + K.K, T.SEQUENCIAL_TITULO_PAGAR, 237, '01', 'Crédito Conta Corrente', "
             "T.VALOR / 2, 237 FROM KORVA_FIN.TITULO_PAGAR T, (SELECT 0 K UNION ALL SELECT 1) K "
             "WHERE T.SEQUENCIAL_TITULO_PAGAR >= 1000000 AND (K.K = 0 OR T.SEQUENCIAL_TITULO_PAGAR % 3 = 0)");
    bench::exec(db, "INSERT INTO KORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
             "CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) "
             "SELECT 2 * T.SEQUENCIAL_TITULO_PAGAR + K.K, T.SEQUENCIAL_TITULO_PAGAR, 1200000, 4201 + K.K, T.VALOR / 2, 'M' "
             "FROM KORVA_FIN.TITULO_PAGAR T, (SELECT 0 K UNION ALL SELECT 1) K "
             "WHERE T.SEQUENCIAL_TITULO_PAGAR >= 1000000 AND T.SEQUENCIAL_TITULO_PAGAR % 2 = 0");
    bench::exec(db, "COMMIT");
    // Gathers the planner's statistics once the rows are in place, so plans are chosen for the
    // grown tables. Both sides of the ratio use this connection and so share them.
    bench::exec(db, "ANALYZE");
  }
};

// Holds the database, the window with its editor, and the raw statements. The database is declared
// first so that it is destroyed last, after the statements prepared on its connection.
struct Bancada {
  BasePaginas base;
  TF_Titulo_Pagar* janela = nullptr;
  TF_Titulo_Pagar_Detalhe* editor = nullptr;
  std::vector<Query*> datasets;
  // Entry i is the raw form of datasets[i]; cru pairs them by index, so both lists must keep the
  // same order and length.
  std::vector<std::unique_ptr<bench::RawStatement>> brutas;
  std::vector<int> chaves;
  size_t proxima = 0;

  Bancada() {
    // Has to come before DBSync, which throws while the library's data module does not exist.
    OrdemCompraBiblioteca::Carrega();
    DBSync(nullptr, base.session->handle(), nullptr);
    base.session->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
    janela = korva::ui::Form::Create<TF_Titulo_Pagar>();
    F_Titulo_Pagar = janela;
    editor = janela->Detalhe();
    editor->MainTable = janela->Q_TituloPagar;
    datasets = {editor->Q_Baixa,     editor->Q_HistoricoCancelamento, editor->Q_HistoricoCancelamentoPagFor,
                editor->Q_Cotacao,   editor->Q_NotaEntrada,           editor->Q_Total,
                editor->Q_TipoBaixa, editor->Q_ConversaoOrigem,       editor->Q_ConversaoDestino,
                editor->Q_Titulo_Modalidade, editor->Q_Total_Modalidade,  editor->Q_Custo_Titulo_Pagar,
                editor->Q_Total_Custo};
    // The fixed seed draws the same titles in every run, which keeps results comparable.
    QRandomGenerator rng(24);
    // Every tenth title a conversion's or a note's, so those pages have rows too.
    for (int i = 0; i < 4096; ++i) {
      const int k = bench::kPrimeiroTitulo + static_cast<int>(rng.bounded(kTitulos));
      // Rounding down to a multiple of 50 lands on a title with a note, and half the time on a
      // conversion's too: 1012345 becomes 1012300, which is both, while 1012365 becomes 1012350, a
      // note's only.
      chaves.push_back(i % 10 == 0 ? k - k % 50 : k);
    }
    if (abre(chaves[0]) == 0) falha(QStringLiteral("title %1 shows no payment").arg(chaves[0]));
    for (Query* q : datasets) {
      brutas.push_back(std::make_unique<bench::RawStatement>());
      // Takes the text the dataset holds at this moment, after its first opening. The statement is
      // not prepared again, so it matches only as long as that text stays the same.
      brutas.back()->prepara(base.session->raw(), q->SQL().Text());
    }
    confere();
  }
  // The window goes before LibExit frees the data module. It was created directly, not through the
  // module's list of owned windows, so nothing in LibExit or Descarrega would free it.
  ~Bancada() {
    janela->Free();
    LibExit();
    OrdemCompraBiblioteca::Descarrega();
  }

  // The title's row, as the list holds it when the editor opens.
  void titulo(int chave) {
    Query& q = *janela->Q_TituloPagar;
    q.Close();
    q.ParamByName(QStringLiteral("chave")).SetAsFloat(chave);
    q.ParamByName(QStringLiteral("empresa")).SetAsFloat(0);
    q.ParamByName(QStringLiteral("Usuario")).SetAsString(UsuarioAtual());
    for (const char* p : {"aberto", "liquidado", "vencido"}) q.ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
    q.Open();
  }
  // Closes, binds and opens, in that order, so the new value is in place when the query runs. A
  // null parametro leaves the parameters as they are and ignores v.
  void reabre(Query* q, const char* parametro, const QVariant& v) {
    q->Close();
    if (parametro) q->ParamByName(QString::fromLatin1(parametro)).SetValue(v);
    q->Open();
  }
  // The editor's history datasets for the title in the list's row, as its opening binds them;
  // returns the payments listed.
  size_t abre(int chave) {
    // Loads the list's row only when it is not already this title's. PaginasRatio calls titulo
    // before starting its clock, so there only this check falls inside the measured time.
    if (janela->Q_TituloPagar->IsEmpty() ||
        janela->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsInteger() != chave)
      titulo(chave);
    Query* b = editor->Q_Baixa;
    b->Close();
    // Opened by hand because it takes two parameters and reabre binds one.
    b->ParamByName(QStringLiteral("sequencial")).SetValue(chave);
    b->ParamByName(QStringLiteral("HOJE")).SetValue(QDate::currentDate().startOfDay());
    b->Open();
    reabre(editor->Q_HistoricoCancelamento, "sequencial_titulo", chave);
    reabre(editor->Q_HistoricoCancelamentoPagFor, "sequencial_titulo_pagar", chave);
    reabre(editor->Q_Cotacao, nullptr, {});
    reabre(editor->Q_NotaEntrada, nullptr, {});
    reabre(editor->Q_Total, "CHAVE", chave);
    reabre(editor->Q_TipoBaixa, "CHAVE", chave);
    // Every title opens the conversion of its hundred, 1012345 that of 1012300, so these two
    // datasets find an existing conversion for every title drawn.
    const int conversao = chave - chave % 100;
    reabre(editor->Q_ConversaoOrigem, "SEQUENCIAL_CONVERSAO", conversao);
    reabre(editor->Q_ConversaoDestino, "SEQUENCIAL_CONVERSAO", conversao);
    // The cost and modality datasets and their totals are not opened directly here; these two
    // editor methods are relied on for them.
    editor->ReabreCusto();
    editor->ReabreModalidades();
    return static_cast<size_t>(b->RecordCount());
  }
  // Reads the parameters from the datasets themselves, so abre must have run for the wanted title
  // first. Callers empty saida between rounds.
  size_t cru(std::vector<RawValue>& saida) {
    size_t n = 0;
    for (size_t i = 0; i < datasets.size(); ++i) n += brutas[i]->roda(*datasets[i], saida);
    return n;
  }
  // Starts again from the first key after all 4096 have been used.
  int sorteia() { return chaves[proxima++ % chaves.size()]; }

  // The raw statements give the rows the datasets hold.
  void confere() {
    // Key 1 is a title as drawn, key 10 one rounded to a multiple of 50, so both kinds are
    // checked. The comparison is of row counts summed over the datasets.
    for (int k : {chaves[1], chaves[10]}) {
      abre(k);
      size_t linhas = 0;
      for (Query* q : datasets) linhas += static_cast<size_t>(q->RecordCount());
      std::vector<RawValue> saida;
      if (cru(saida) != linhas) falha(QStringLiteral("the raw statements give other rows for title %1").arg(k));
    }
  }
};

std::unique_ptr<Bancada> g_bancada;

// Each round opens the list's row of a title (in neither measure), then the editor's
// datasets, then the raw statements with the parameters those datasets were just given.
void PaginasRatio(benchmark::State& state) {
  // The benchmark library may call this function several times while it settles the number of
  // iterations; the database is built only on the first call.
  if (!g_bancada) g_bancada = std::make_unique<Bancada>();
  Bancada& b = *g_bancada;
  using Clock = std::chrono::steady_clock;
  auto desde = [](Clock::time_point t0) { return std::chrono::duration<double, std::micro>(Clock::now() - t0).count(); };
  std::vector<RawValue> saida;
  // Each side is timed by hand, since the loop's own time also covers titulo.
  double cruUs = 0, nossoUs = 0;
  size_t linhas = 0;
  for (auto _ : state) {
    const int chave = b.sorteia();
    b.titulo(chave);
    auto t0 = Clock::now();
    linhas += b.abre(chave);
    nossoUs += desde(t0);
    // Emptied outside both measures; the vector keeps its capacity, so later rounds seldom pay for
    // growing it.
    saida.clear();
    t0 = Clock::now();
    benchmark::DoNotOptimize(b.cru(saida));
    cruUs += desde(t0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["raw_us"] = cruUs / n;
  state.counters["query_us"] = nossoUs / n;
  // A ratio of the summed times, so slow titles weigh more than in an average of ratios: 3000 us
  // against 2000 us gives 1.5.
  state.counters["ratio"] = nossoUs / cruUs;
  state.counters["payments"] = static_cast<double>(linhas) / n;
}
BENCHMARK(PaginasRatio)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  // Set before the application object is created, as Qt reads it then; a platform already chosen
  // in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The callback destroys the bench explicitly; left to the global's own destructor, its windows
  // would be freed only after main had returned.
  return bench::runBenchmarks<QApplication>(argc, argv, "bench_titulo_paginas", [] { g_bancada.reset(); });
}
