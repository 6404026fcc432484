// The payable-title list window (created unshown, as the purchase-order window does) in the
// demo database grown by 200,000 titles of three companies (bench/TitulosBench.h), as ratios
// against the same statement as the engine rewrites it, prepared once and stepped raw on the
// same connection, every column read into memory:
//  - OpenByKeyRatio: the caller's open of one title by its key (the criteria step included).
//    Target: at most 1.5. Run on 20,000 titles too: the same time, since the key is looked up,
//    never scanned.
//  - FirstSearchRatio: the shown window's first search, open titles not yet due of every
//    company (thousands of rows, each with the list's package functions). Target: at most 1.5.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/TitulosBench.h"
#include <sqlite3.h>

#include <QApplication>
#include <QRandomGenerator>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "bench/RawStatement.h"
#include "module/OrdemCompra.h"
#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_KORVA.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

using namespace korva::db;
using bench::RawValue;

namespace {

[[noreturn]] void falha(const QString& texto) {
  fprintf(stderr, "bench_titulos: %s\n", qPrintable(texto));
  std::abort();
}

struct Bancada {
  bench::TitulosDatabase base;
  TF_Titulo_Pagar* janela = nullptr;
  bench::RawStatement porChave, pesquisa;
  std::vector<int> chaves;
  size_t proxima = 0;

  explicit Bancada(int titulos) : base(QStringLiteral("Bench"), titulos) {
    OrdemCompraBiblioteca::Carrega();
    DBSync(nullptr, base.session->handle(), nullptr);
    base.session->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
    janela = korva::ui::Form::Create<TF_Titulo_Pagar>();
    F_Titulo_Pagar = janela;
    QRandomGenerator rng(22);
    for (int i = 0; i < 4096; ++i) chaves.push_back(bench::kPrimeiroTitulo + static_cast<int>(rng.bounded(titulos)));
    if (abrePorChave(chaves[0]) != 1) falha(QStringLiteral("title %1 not found by its key").arg(chaves[0]));
    porChave.prepara(base.session->raw(), q().SQL().Text());
    const size_t linhas = primeiraPesquisa();
    if (linhas < static_cast<size_t>(titulos) / 50) falha(QStringLiteral("the first search lists %1 titles").arg(linhas));
    pesquisa.prepara(base.session->raw(), q().SQL().Text());
    confere();
  }
  ~Bancada() {
    janela->Free();
    LibExit();
    OrdemCompraBiblioteca::Descarrega();
  }

  Query& q() { return *janela->Q_TituloPagar; }

  // The purchase-order window's open of an existing title.
  size_t abrePorChave(int chave) {
    janela->Q_Empresa->Close();
    janela->Q_Empresa->Open();
    q().Close();
    q().ParamByName(QStringLiteral("chave")).SetAsFloat(chave);
    q().ParamByName(QStringLiteral("empresa")).SetAsFloat(0);
    q().ParamByName(QStringLiteral("Usuario")).SetAsString(UsuarioAtual());
    for (const char* p : {"aberto", "liquidado", "vencido"})
      q().ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
    q().Open();
    return static_cast<size_t>(q().RecordCount());
  }
  // The shown window's first search: "Abertos" alone, every company.
  size_t primeiraPesquisa() {
    janela->CheckBox1->SetChecked(true);
    janela->CheckBox2->SetChecked(false);
    janela->CheckBox3->SetChecked(false);
    janela->CheckBox4->SetChecked(false);
    janela->B_PesquisaClick(janela->B_Pesquisa);
    return static_cast<size_t>(q().RecordCount());
  }
  int sorteia() { return chaves[proxima++ % chaves.size()]; }

  // The raw statements give what the window lists.
  void confere() {
    std::vector<RawValue> saida;
    if (pesquisa.roda(q(), saida) != static_cast<size_t>(q().RecordCount()))
      falha(QStringLiteral("the raw search lists another number of titles"));
    abrePorChave(chaves[1]);
    saida.clear();
    if (porChave.roda(q(), saida) != 1) falha(QStringLiteral("the raw open by key finds another number of titles"));
  }
};

std::map<int, std::unique_ptr<Bancada>> g_bancadas;

// One database at a time: the library adopts one session.
Bancada& bancada(int titulos) {
  auto it = g_bancadas.find(titulos);
  if (it != g_bancadas.end()) return *it->second;
  g_bancadas.clear();
  return *g_bancadas.emplace(titulos, std::make_unique<Bancada>(titulos)).first->second;
}

void OpenByKeyRatio(benchmark::State& state) {
  Bancada& b = bancada(static_cast<int>(state.range(0)));
  std::vector<RawValue> saida;
  int chave = 0;
  bench::compareTimes(
      state,
      [&] {
        chave = b.sorteia();
        b.q().ParamByName(QStringLiteral("chave")).SetAsFloat(chave);
        saida.clear();
        benchmark::DoNotOptimize(b.porChave.roda(b.q(), saida));
      },
      [&] { benchmark::DoNotOptimize(b.abrePorChave(chave)); }, true);
}
BENCHMARK(OpenByKeyRatio)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(2.0));

void FirstSearchRatio(benchmark::State& state) {
  Bancada& b = bancada(static_cast<int>(state.range(0)));
  std::vector<RawValue> saida;
  b.primeiraPesquisa();  // the list's parameters as the search sets them
  bench::compareTimes(
      state,
      [&] {
        saida.clear();
        benchmark::DoNotOptimize(b.pesquisa.roda(b.q(), saida));
      },
      [&] { benchmark::DoNotOptimize(b.primeiraPesquisa()); });
  state.counters["rows"] = static_cast<double>(b.q().RecordCount());
}
BENCHMARK(FirstSearchRatio)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(bench::iterations(4));

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return bench::runBenchmarks<QApplication>(argc, argv, "bench_titulos", [] { g_bancadas.clear(); });
}
