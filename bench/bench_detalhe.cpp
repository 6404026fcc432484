// The purchase-order detail window on a large order (300 lots with 1,500 lot prices, 20 items,
// 12 payment terms, 40 advances) in a database of 60,000 orders, as ratios:
//  - StatementsRatio: the statements the window's show and close run through its datasets (every
//    dataset of the window they open, once each, with the parameters the window gave it, every
//    row fetched) and the save of the order row through the list window's update statement,
//    against the same statements as the engine rewrites them, prepared once, bound and stepped on
//    the raw connection, reading every column into memory. Blocks are left out (the interpreter
//    runs them: SQLite has no counterpart), and so is the list's reload (bench_ordemcompra
//    measures it). Target: at most 1.5.
//  - WindowRatio: creating the window over the list window, showing it through a scripted modal
//    run that paints it once and closes (the close reloads the list), and releasing it, against a
//    plain Qt window with as many controls of the same kinds, the same pages and one table view
//    per grid over a plain model of the same rows, read and saved with the raw statements of the
//    first ratio, created, shown, painted once and destroyed, after which a plain table of the
//    list is reloaded raw. Target: at most 2.
#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchMain.h"
#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "bench/ConnectionCatalog.h"
#include "bench/JanelaSimples.h"
#include "bench/RawFetch.h"
#include "bench/StoredNames.h"
#include "module/OrdemCompra.h"
#include "module/core/U_Datamodule_Library.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/oracle/Rewriter.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"
#include "suite/database/SuiteDatabase.h"

using namespace korva::db;
using bench::RawValue;

namespace {

// The big order stands on line 1 of company 1 on the list's base date.
constexpr int kOrdens = 60000;
constexpr int kPrimeiraOrdem = 100000;  // clear of the demo's own orders
constexpr int kOrdemGrande = kPrimeiraOrdem + 32000;
const QDate kBase = QDate(2024, 1, 1).addDays(400);

using bench::exec;

[[noreturn]] void falha(const QString& texto) {
  fprintf(stderr, "bench_detalhe: %s\n", qPrintable(texto));
  std::abort();
}

// The demo database (configuration, companies, ranchers 10..17 with farms 1..8, agents 20..22,
// rights of BENCH) grown to 60,000 orders: 80 a day over 750 days, 40 of them on line 1, each with
// an item, every fourth with an advance, every second with a lot of three prices. The big order
// holds the children the window shows.
struct BenchDatabase : bench::ThrowawayDatabase {
  BenchDatabase() : ThrowawayDatabase(QStringLiteral("Bench"), [] { korva::suite::registerPackages(); }) {
    korva::suite::upgrade(*session);
    korva::suite::loadDemoData(*session, QStringLiteral("BENCH"), QStringLiteral("BENCH_CONSULTA"));

    // Filled in SQLite's own dialect on the session's connection: the fill is not measured. Its
    // keys are its own: the demo's rows keep theirs (below 2,000,000; the items' from 10,000,000).
    sqlite3* db = session->raw();
    const struct {
      const char* table;
      const char* key;
      qint64 first, last;
    } chaves[] = {{"KORVA_PEC.ORDEM_COMPRA_GADO", "ID_ORDEM_COMPRA_GADO", 100000, 159999},
                  {"KORVA_PEC.ITEM_ORDEM_COMPRA_GADO", "ID_ITEM_ORDEM_COMPRA_GADO", 10100000, 10200019},
                  {"KORVA_PEC.ADIANTAMENTO_COMPRA_GADO", "ID_ADIANTAMENTO_COMPRA_GADO", 100000, 300039},
                  {"KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA", "ID_FORMA_PAGAMEN_ORDEM_COMPRA", 100000, 600011},
                  {"KORVA_PEC.LOTE_ABATE", "ID_LOTE_ABATE", 400000, 500299},
                  {"KORVA_PEC.LOTE_ABATE_PRECO", "ID_LOTE_ABATE_PRECO", 1600000, 4002399}};
    for (const auto& c : chaves) bench::requireFreeKeys(db, c.table, c.key, c.first, c.last);
    exec(db, "BEGIN");
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59999) "
         "INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, TIPO_REGISTRO, CODIGO_EMPRESA, "
         "ID_LINHA_PRODUCAO, DATA_COMPRA, DATA_EMBARQUE, DATA_ABATE, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, "
         "ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, CABECA, KM_FRETE, CODIGO_FUNCIONARIO, USUARIO, PESO_MORTO, "
         "PESAR_BALANCA, FUNRURAL_LIVRE, TIPO_FRETE, CODIGO_TRANSPORTADORA, TIPO_ABATE, NEGOCIACAO_MERCADO_FUTURO) "
         "SELECT 100000 + i, 'C', CASE WHEN i % 80 < 60 THEN 1 ELSE 2 END, "
         "CASE WHEN i % 80 < 40 THEN 1 WHEN i % 80 < 60 THEN 2 ELSE 3 END, "
         "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i / 80 - 2) || ' days'), "
         "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i / 80 - 1) || ' days'), "
         "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i / 80) || ' days'), "
         "CASE i % 6 WHEN 0 THEN 'PE' WHEN 1 THEN 'FE' WHEN 2 THEN 'RE' WHEN 3 THEN 'AC' WHEN 4 THEN 'AP' ELSE 'CA' END, "
         "1, 10 + i % 8, 20 + i % 3, 1 + i % 8, 20 + i % 30, 100, 1 + i % 3, 'BENCH', 1, 1, 0, 'C', 1 + i % 2, 'P', 0 "
         "FROM n");
    exec(db,
         "UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'PE', CABECA = 600 WHERE ID_ORDEM_COMPRA_GADO = 132000");
    exec(db,
         "INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
         "ID_ESPECIE_GADO, ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA) "
         "SELECT 10000000 + ID_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, 1, 1, CABECA, 17, 300 FROM KORVA_PEC.ORDEM_COMPRA_GADO "
         "WHERE ID_ORDEM_COMPRA_GADO BETWEEN 100000 AND 159999 AND ID_ORDEM_COMPRA_GADO <> 132000");
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19) "
         "INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
         "ID_ESPECIE_GADO, ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA) "
         "SELECT 10200000 + i, 132000, 1 + i % 2, 1 + i % 4, 30, 16 + i % 5, 280 + i FROM n");
    exec(db,
         "INSERT INTO KORVA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ADIANTAMENTO_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
         "DATA_PAGAMENTO, VALOR, TIPO, FAVORECIDO, CNPJ_CPF_FAVORECIDO, TIPO_PESSOA_FAVORECIDO, CODIGO_BANCO, AGENCIA, "
         "CONTA_CORRENTE, TIPO_CONTA, DEDUZ_ACERTO_FINAL, CODIGO_EMPENHO, CODIGO_EMPRESA_LOCAL) "
         "SELECT ID_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, DATA_COMPRA, 1000, 'COMPRA', 'Favorecido', "
         "'52998224725', 'F', 1, '1010', '50070', 1, 1, 1101, 1 FROM KORVA_PEC.ORDEM_COMPRA_GADO "
         "WHERE ID_ORDEM_COMPRA_GADO BETWEEN 100000 AND 159999 AND ID_ORDEM_COMPRA_GADO % 4 = 0 AND ID_ORDEM_COMPRA_GADO <> 132000");
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39) "
         "INSERT INTO KORVA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ADIANTAMENTO_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
         "DATA_PAGAMENTO, VALOR, TIPO, FAVORECIDO, CNPJ_CPF_FAVORECIDO, TIPO_PESSOA_FAVORECIDO, CODIGO_BANCO, AGENCIA, "
         "CONTA_CORRENTE, TIPO_CONTA, DEDUZ_ACERTO_FINAL, CODIGO_EMPENHO, CODIGO_EMPRESA_LOCAL) "
         "SELECT 300000 + i, 132000, strftime('%Y-%m-%d %H:%M:%S', '2025-01-20', '+' || (i % 10) || ' days'), "
         "500 + 10 * i, CASE i % 3 WHEN 0 THEN 'COMPRA' WHEN 1 THEN 'ICMS COMPRA' ELSE 'FRETE' END, "
         "'Favorecido ' || i, '52998224725', 'F', 1, '1010', '50070', 1, i % 2, 1101, 1 FROM n");
    // Payment terms: cash for every order, twelve monthly installments for the big one.
    exec(db,
         "INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO, "
         "CODIGO_FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, FORMA_PAGAMENTO, DATA, PORCENTAGEM, VALOR_PARCELA, "
         "CAIXA_DISPONIVEL) "
         "SELECT ID_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, 1, 3, 'VI', DATA_ABATE, 100, 50000, 0 "
         "FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO BETWEEN 100000 AND 159999 AND ID_ORDEM_COMPRA_GADO <> 132000");
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 11) "
         "INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO, "
         "CODIGO_FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, FORMA_PAGAMENTO, DATA, PORCENTAGEM, VALOR_PARCELA, "
         "CAIXA_DISPONIVEL) "
         "SELECT 600000 + i, 132000, 2, 1, 'PR', strftime('%Y-%m-%d %H:%M:%S', '2025-02-04', '+' || (30 * i) || ' days'), "
         "CASE WHEN i < 4 THEN 9 ELSE 8 END, 25000, 0 FROM n");
    // Lots: one of three carcass prices for every second order, 300 of five prices for the big one.
    exec(db,
         "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE, SEQUENCIA, DATA, "
         "HABILITADO_UE, SITUACAO) "
         "SELECT 300000 + ID_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, 'A', 1, 1, DATA_ABATE, 0, 'A' "
         "FROM KORVA_PEC.ORDEM_COMPRA_GADO "
         "WHERE ID_ORDEM_COMPRA_GADO BETWEEN 100000 AND 159999 AND ID_ORDEM_COMPRA_GADO % 2 = 0 AND ID_ORDEM_COMPRA_GADO <> 132000");
    exec(db,
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
         "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE, SEQUENCIA, DATA, "
         "HABILITADO_UE, SITUACAO) "
         "SELECT 500000 + i, 132000, 'A', i + 1, i + 1, '2025-02-04 00:00:00', i % 2, 'A' FROM n");
    const char* precos =
        "INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, "
        "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, ID_ESPECIE_GADO, ID_IDADE, QUANTIDADE, "
        "QUANTIDADE_ACERTO, PESO, PESO_LIQUIDO, DESCONTO, DESCONTO_PESO, PERCENTUAL_APROVEITAMENTO, VALOR_UNITARIO, "
        "VALOR_UNITARIO_ORIGINAL, ID_ESPECIE_GADO_NOTA, ESPECIE_PAUTA, VALOR_DESCONTO_FUNRURAL, RASTREADO, "
        "ID_LINHA_ABATE, ID_DESTINO_ABATE) "
        "SELECT %1 * L.ID_LOTE_ABATE + k, L.ID_LOTE_ABATE, 'M', 1 + k % 2, 1 + k % 2, 1 + k % 2, 1, 1 + k % 2, 2, 2, "
        "510 + k, 510 + k, 0, 0, 100, 20.5, 20.5, 1, 1, 2.4, 0, 1, 1 "
        "FROM KORVA_PEC.LOTE_ABATE L JOIN (%2) K WHERE %3";
    exec(db, QString::fromLatin1(precos)
                 .arg(QLatin1String("4"), QLatin1String("SELECT 0 k UNION ALL SELECT 1 UNION ALL SELECT 2"),
                      QLatin1String("L.ID_LOTE_ABATE BETWEEN 400000 AND 499999"))
                 .toUtf8()
                 .constData());
    exec(db, QString::fromLatin1(precos)
                 .arg(QLatin1String("8"),
                      QLatin1String("SELECT 0 k UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4"),
                      QLatin1String("L.ID_ORDEM_COMPRA_GADO = 132000"))
                 .toUtf8()
                 .constData());
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
  }
};

// --- the statements

using bench::ConnectionCatalog;
using bench::Forma;
using bench::Instrucao;
using bench::PlainModel;
using bench::Preparada;
using bench::rawRun;

// The save of the order row: the list window's update statement with the row's values.
struct Gravacao {
  QString listaSql;
  Params listaParams;
  QByteArray listaSqlite;  // the list's statement, which the close reloads
  std::vector<QVariant> listaValores;
  Preparada lista;
  QString modifySql;
  QByteArray sqlite;
  std::vector<QVariant> valores;
  Preparada update, begin, commit;
};

void rawSave(sqlite3* db, Gravacao& g) {
  std::vector<RawValue> nada;
  rawRun(db, g.begin, "BEGIN", {}, nada);
  rawRun(db, g.update, g.sqlite, g.valores, nada);
  if (sqlite3_changes(db) != 1) falha(QStringLiteral("the raw save changed no row"));
  rawRun(db, g.commit, "COMMIT", {}, nada);
}

// --- the bench: the module on the database, the list window on the big order's day

struct Bancada {
  BenchDatabase base;
  korva::ui::ScriptedPrompts prompts;
  korva::ui::ScriptedModalRunner runner;
  TF_OrdemCompra* lista = nullptr;
  std::vector<Instrucao> instrucoes;
  Gravacao gravacao;
  Forma forma;

  Bancada() {
    OrdemCompraBiblioteca::Carrega();
    DBSync(nullptr, base.session->handle(), nullptr);
    base.session->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
    lista = korva::ui::Form::Create<TF_OrdemCompra>();
    F_OrdemCompra = lista;
    lista->Show();
    lista->cxDatePeriodo->SetDate(kBase);
    lista->B_Localiza->Click();
    if (!lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), kOrdemGrande))
      falha(QStringLiteral("the list does not hold the big order"));
    capturaInstrucoes();
    preparaGravacao();
  }
  ~Bancada() {
    lista->Free();
    LibExit();
    OrdemCompraBiblioteca::Descarrega();
  }

  Database& dataBase() { return DataModule_Library->Database1; }

  // An error in a handler goes to the error window, which the scripted runner closes at once:
  // a run of any other window, or a question, means the show or the close went wrong.
  void verificaExecucao() {
    QStringList estranho;
    for (const auto& r : runner.runs())
      if (r.name != QLatin1String("F_OrdemCompraDetalhe")) estranho << QStringLiteral("window %1").arg(r.name);
    for (const auto& a : prompts.asked()) estranho << QStringLiteral("asked: %1").arg(a.text);
    if (!estranho.isEmpty()) falha(estranho.join(u'\n'));
  }

  // Shows and closes the window once; every dataset that was not attached to the database
  // before and is afterwards was opened (or run) by the show or the close.
  void capturaInstrucoes() {
    std::vector<const DatabaseUser*> antes(dataBase().DataSets().begin(), dataBase().DataSets().end());
    auto* janela = korva::ui::Form::Create<TF_OrdemCompraDetalhe>();
    F_OrdemCompraDetalhe = janela;
    janela->AlteraRegistro(lista->MainTable);
    verificaExecucao();
    instrucoes = bench::novasInstrucoes(dataBase(), base.session->raw(), antes);
    forma = bench::formaDe(*janela, instrucoes);
    janela->Free();
    for (auto& i : instrucoes) i.origem = nullptr;
    if (instrucoes.empty()) falha(QStringLiteral("the show opened no dataset"));
  }

  void preparaGravacao() {
    gravacao.listaSql = lista->MainTable->SQL().Text();
    gravacao.listaParams = lista->MainTable->Params();
    gravacao.modifySql = lista->MainTable->UpdateObject()->ModifySQL().Text();
    ConnectionCatalog catalogo(base.session->raw());
    const auto l = oracle::rewrite(gravacao.listaSql, catalogo);
    gravacao.listaSqlite = l->sql.toUtf8();
    for (const QString& nome : l->params) gravacao.listaValores.push_back(gravacao.listaParams.ParamByName(nome).Value());
    const auto r = oracle::rewrite(gravacao.modifySql, catalogo);
    gravacao.sqlite = r->sql.toUtf8();
    Query* t = lista->MainTable;
    for (const QString& nome : r->params) {
      const bool antigo = nome.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
      gravacao.valores.push_back(t->FieldByName(antigo ? nome.mid(4) : nome).AsVariant());
    }
  }
};

std::unique_ptr<Bancada> g_bancada;

Bancada& bancada() {
  if (!g_bancada) g_bancada = std::make_unique<Bancada>();
  return *g_bancada;
}

void StatementsRatio(benchmark::State& state) {
  Bancada& b = bancada();
  sqlite3* raw = b.base.session->raw();

  std::vector<std::unique_ptr<Query>> consultas;
  for (const Instrucao& i : b.instrucoes) {
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL().SetText(i.sql);
    q->Params().AssignValues(i.params);
    consultas.push_back(std::move(q));
  }
  // The order row in a dataset of its own, saved through the list's update statement.
  Query linha(QStringLiteral("Data_Base"));
  UpdateSql atualizacao;
  linha.SQL().SetText(b.gravacao.listaSql);
  linha.Params().AssignValues(b.gravacao.listaParams);
  atualizacao.ModifySQL().SetText(b.gravacao.modifySql);
  linha.SetCachedUpdates(true);
  linha.SetUpdateObject(&atualizacao);
  linha.Open();
  if (!linha.Locate(QStringLiteral("Número Ordem Compra"), kOrdemGrande)) falha(QStringLiteral("no order row"));
  Database& db = b.dataBase();
  int vez = 0;
  auto ours = [&] {
    size_t linhas = 0;
    for (auto& q : consultas) {
      q->Open();
      linhas += static_cast<size_t>(q->RecordCount());
      q->Close();
    }
    linha.Edit();
    linha.FieldByName(QStringLiteral("Observação")).SetAsString((++vez % 2) ? QStringLiteral("Embarque pela manhã") : QString());
    db.StartTransaction();
    linha.Post();
    linha.ApplyUpdates();
    db.Commit();
    linha.CommitUpdates();
    return linhas;
  };
  std::vector<RawValue> valores;
  valores.reserve(200000);
  auto cru = [&] {
    size_t linhas = 0;
    for (Instrucao& i : b.instrucoes) {
      valores.clear();
      linhas += rawRun(raw, i.preparada, i.sqlite, i.valores, valores);
    }
    rawSave(raw, b.gravacao);
    return linhas;
  };
  const size_t linhas = ours();
  if (linhas != cru()) {
    state.SkipWithError("the datasets and the raw statements disagree");
    return;
  }
  bench::compareTimes(state, [&] { benchmark::DoNotOptimize(cru()); }, [&] { benchmark::DoNotOptimize(ours()); });
  state.counters["statements"] = static_cast<double>(b.instrucoes.size());
  state.counters["rows"] = static_cast<double>(linhas);
}
BENCHMARK(StatementsRatio)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

void WindowRatio(benchmark::State& state) {
  Bancada& b = bancada();
  sqlite3* raw = b.base.session->raw();
  QImage tela(b.forma.tamanho, QImage::Format_ARGB32_Premultiplied);

  auto ours = [&] {
    auto* janela = korva::ui::Form::Create<TF_OrdemCompraDetalhe>();
    F_OrdemCompraDetalhe = janela;
    b.runner.then([&](korva::ui::Form& f) { f.render(&tela); });
    janela->AlteraRegistro(b.lista->MainTable);
    janela->Free();
  };
  std::vector<std::vector<RawValue>> linhas(b.instrucoes.size());
  std::vector<int> colunas(b.instrucoes.size());
  // The plain side's list: a table view that the close reloads, as the list window is.
  std::vector<RawValue> listaLinhas;
  std::unique_ptr<PlainModel> listaModelo;
  QTableView listaSimples;
  listaSimples.resize(1100, 640);
  listaSimples.show();
  auto simples = [&] {
    for (size_t i = 0; i < b.instrucoes.size(); ++i) {
      linhas[i].clear();
      const size_t n = rawRun(raw, b.instrucoes[i].preparada, b.instrucoes[i].sqlite, b.instrucoes[i].valores, linhas[i]);
      colunas[i] = n ? static_cast<int>(linhas[i].size() / n) : 0;
    }
    rawSave(raw, b.gravacao);
    {
      std::unique_ptr<QWidget> janela(bench::janelaSimples(b.forma, linhas, colunas));
      janela->show();
      janela->render(&tela);
      QApplication::processEvents();
      janela->hide();
    }
    listaSimples.setModel(nullptr);
    listaModelo.reset();
    listaLinhas.clear();
    const size_t n = rawRun(raw, b.gravacao.lista, b.gravacao.listaSqlite, b.gravacao.listaValores, listaLinhas);
    const int c = n ? static_cast<int>(listaLinhas.size() / n) : 0;
    listaModelo = std::make_unique<PlainModel>(&listaLinhas, c, c, nullptr);
    listaSimples.setModel(listaModelo.get());
  };
  ours();  // warms both sides' caches
  simples();
  b.verificaExecucao();
  auto ordemAtual = [&] { return b.lista->MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger(); };
  if (ordemAtual() != kOrdemGrande) falha(QStringLiteral("the list left the big order after the close"));
  bench::compareTimes(state, simples, ours);
  if (ordemAtual() != kOrdemGrande) falha(QStringLiteral("the list left the big order after the close"));
  state.counters["grids"] = static_cast<double>(b.forma.grades.size());
  state.counters["pages"] = static_cast<double>(b.forma.recipientes - 1);
}
BENCHMARK(WindowRatio)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return bench::runBenchmarks<QApplication>(argc, argv, "bench_detalhe", [] { g_bancada.reset(); });
}
