// The payable-title editor in the demo database grown by 200,000 titles (bench/TitulosBench.h),
// over the list window (unshown, as the purchase-order window makes it) opened by key on a
// settled title with a modality row:
//  - EditorRatio: creating the editor over the list's title row, opening it for change through a
//    scripted modal run that paints it once and closes (nothing changed, so nothing is asked),
//    and releasing it, against a plain Qt window with as many controls of the same kinds, the
//    same 13 pages and one table view per grid over the rows of the statements the opening ran
//    through the editor's datasets, read raw (each prepared once and stepped on the same
//    connection), created, shown, painted once and destroyed. Target: at most 2.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/JanelaSimples.h"
#include "bench/TitulosBench.h"
#include <sqlite3.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <vector>

#include "module/OrdemCompra.h"
#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_KORVA.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"

using namespace korva::db;
using bench::RawValue;

namespace {

[[noreturn]] void falha(const QString& texto) {
  fprintf(stderr, "bench_editor: %s\n", qPrintable(texto));
  std::abort();
}

constexpr int kTitulos = 200000;
// Settled (with its payment), with a modality row, not approved.
constexpr int kTitulo = bench::kPrimeiroTitulo + 30;

struct Bancada {
  bench::TitulosDatabase base{QStringLiteral("Bench"), kTitulos};
  korva::ui::ScriptedPrompts prompts;
  korva::ui::ScriptedModalRunner runner;
  TF_Titulo_Pagar* lista = nullptr;
  std::vector<bench::Instrucao> instrucoes;
  bench::Forma forma;

  Bancada() {
    OrdemCompraBiblioteca::Carrega();
    DBSync(nullptr, base.session->handle(), nullptr);
    base.session->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
    lista = korva::ui::Form::Create<TF_Titulo_Pagar>();
    F_Titulo_Pagar = lista;
    Query& q = *lista->Q_TituloPagar;
    q.Close();
    q.ParamByName(QStringLiteral("chave")).SetAsFloat(kTitulo);
    q.ParamByName(QStringLiteral("empresa")).SetAsFloat(0);
    q.ParamByName(QStringLiteral("Usuario")).SetAsString(UsuarioAtual());
    for (const char* p : {"aberto", "liquidado", "vencido"}) q.ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
    q.Open();
    if (q.RecordCount() != 1) falha(QStringLiteral("title %1 not found by its key").arg(kTitulo));
    capturaInstrucoes();
  }
  ~Bancada() {
    lista->Free();
    LibExit();
    OrdemCompraBiblioteca::Descarrega();
  }

  Database& dataBase() { return DataModule_Library->Database1; }

  // Creates the editor, opens it on the title (the scripted run does what step gives it, then
  // closes) and releases it.
  template <class Passo>
  void abreEditor(Passo passo) {
    auto* editor = korva::ui::Form::Create<TF_Titulo_Pagar_Detalhe>(lista->DS_TituloPagar, nullptr);
    editor->MainTable = lista->Q_TituloPagar;
    editor->AtivaOuDesativa = true;
    runner.then([&](korva::ui::Form& f) {
      passo(*editor);
      f.SetModalResult(korva::ui::mrCancel);
    });
    editor->AlteraRegistro(lista->Q_TituloPagar);
    editor->Free();
  }

  // A question, or a run of any other window (the error window), means the opening went wrong.
  void verificaExecucao() {
    QStringList estranho;
    for (const auto& r : runner.runs())
      if (r.name != QLatin1String("F_Titulo_Pagar_Detalhe")) estranho << QStringLiteral("window %1").arg(r.name);
    for (const auto& a : prompts.asked()) estranho << QStringLiteral("asked: %1").arg(a.text);
    if (!estranho.isEmpty()) falha(estranho.join(u'\n'));
  }

  // Every dataset the opening attached to the database is one of its statements.
  void capturaInstrucoes() {
    std::vector<const DatabaseUser*> antes(dataBase().DataSets().begin(), dataBase().DataSets().end());
    abreEditor([&](TF_Titulo_Pagar_Detalhe& e) {
      instrucoes = bench::novasInstrucoes(dataBase(), base.session->raw(), antes);
      forma = bench::formaDe(e, instrucoes);
    });
    verificaExecucao();
    for (auto& i : instrucoes) i.origem = nullptr;
    if (instrucoes.empty()) falha(QStringLiteral("the opening opened no dataset"));
  }
};

std::unique_ptr<Bancada> g_bancada;

Bancada& bancada() {
  if (!g_bancada) g_bancada = std::make_unique<Bancada>();
  return *g_bancada;
}

void EditorRatio(benchmark::State& state) {
  Bancada& b = bancada();
  sqlite3* raw = b.base.session->raw();
  QImage tela(b.forma.tamanho, QImage::Format_ARGB32_Premultiplied);
  auto ours = [&] { b.abreEditor([&](TF_Titulo_Pagar_Detalhe& e) { e.render(&tela); }); };
  std::vector<std::vector<RawValue>> linhas(b.instrucoes.size());
  std::vector<int> colunas(b.instrucoes.size());
  size_t lidas = 0;
  auto simples = [&] {
    lidas = 0;
    for (size_t i = 0; i < b.instrucoes.size(); ++i) {
      linhas[i].clear();
      const size_t n = bench::rawRun(raw, b.instrucoes[i].preparada, b.instrucoes[i].sqlite, b.instrucoes[i].valores,
                                     linhas[i]);
      colunas[i] = n ? static_cast<int>(linhas[i].size() / n) : 0;
      lidas += n;
    }
    std::unique_ptr<QWidget> janela(bench::janelaSimples(b.forma, linhas, colunas));
    janela->show();
    janela->render(&tela);
    QApplication::processEvents();
    janela->hide();
  };
  ours();  // warms both sides' caches
  simples();
  b.verificaExecucao();
  if (b.lista->Q_TituloPagar->State() != DataSetState::Browse) falha(QStringLiteral("the close left the title row in edit"));
  bench::compareTimes(state, simples, ours);
  b.verificaExecucao();
  state.counters["statements"] = static_cast<double>(b.instrucoes.size());
  state.counters["rows"] = static_cast<double>(lidas);
  state.counters["grids"] = static_cast<double>(b.forma.grades.size());
  state.counters["pages"] = static_cast<double>(b.forma.recipientes - 1);
}
BENCHMARK(EditorRatio)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return bench::runBenchmarks<QApplication>(argc, argv, "bench_editor", [] { g_bancada.reset(); });
}
