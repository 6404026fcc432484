// The payment-modality window over the payable-title editor's modality row of a title, in the
// demo database grown by 2,000 titles (bench/TitulosBench.h):
//  - ModalidadeRatio: creating the window (thirteen bank pages with their sub-pages and every
//    control), opening it for change on the row through a scripted modal run that paints it
//    once and closes, and releasing it, against a plain Qt window with as many controls of the
//    same kinds and the same pages, created, shown, painted once and destroyed. Target: at most 2.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"
#include "bench/JanelaSimples.h"
#include "bench/TitulosBench.h"

#include <QApplication>
#include <QImage>
#include <memory>

#include "module/OrdemCompra.h"
#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_KORVA.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"

using namespace korva::db;

namespace {

[[noreturn]] void falha(const QString& texto) {
  fprintf(stderr, "bench_modalidade: %s\n", qPrintable(texto));
  std::abort();
}

constexpr int kTitulos = 2000;
// A title with a modality row (every fifth has one).
constexpr int kTitulo = bench::kPrimeiroTitulo + 30;

struct Bancada {
  bench::TitulosDatabase base{QStringLiteral("Bench"), kTitulos};
  korva::ui::ScriptedPrompts prompts;
  korva::ui::ScriptedModalRunner runner;
  TF_Titulo_Pagar* lista = nullptr;
  TF_Titulo_Pagar_Detalhe* editor = nullptr;
  bench::Forma forma;

  Bancada() {
    OrdemCompraBiblioteca::Carrega();
    DBSync(nullptr, base.session->handle(), nullptr);
    base.session->execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
    base.session->execute(
        QStringLiteral("UPDATE KORVA_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = 'S', LEIAUTE_PAGFOR = 'CNAB 240'"));
    lista = korva::ui::Form::Create<TF_Titulo_Pagar>();
    F_Titulo_Pagar = lista;
    Query& q = *lista->Q_TituloPagar;
    q.Close();
    q.ParamByName(QStringLiteral("chave")).SetAsFloat(kTitulo);
    q.ParamByName(QStringLiteral("empresa")).SetAsFloat(0);
    q.ParamByName(QStringLiteral("Usuario")).SetAsString(UsuarioAtual());
    for (const char* p : {"aberto", "liquidado", "vencido"})
      q.ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
    q.Open();
    if (q.RecordCount() != 1) falha(QStringLiteral("title %1 not found by its key").arg(kTitulo));
    editor = lista->Detalhe();
    editor->MainTable = lista->Q_TituloPagar;
    editor->ReabreModalidades();
    if (editor->Q_Titulo_Modalidade->IsEmpty()) falha(QStringLiteral("title %1 has no modality row").arg(kTitulo));
    abreJanela([&](TF_Titulo_Pagar_Detalhe_Modalidade& j) { forma = bench::formaDe(j, {}); });
    verificaExecucao();
  }
  ~Bancada() {
    lista->Free();
    LibExit();
    OrdemCompraBiblioteca::Descarrega();
  }

  // Creates the window, opens it on the row (the scripted run does what passo gives it, then
  // closes) and releases it.
  template <class Passo>
  void abreJanela(Passo passo) {
    auto* j = korva::ui::Form::Create<TF_Titulo_Pagar_Detalhe_Modalidade>(editor->DS_Titulo_Modalidade,
                                                                          editor->FonteTitulo());
    runner.then([&](korva::ui::Form& f) {
      passo(*j);
      f.SetModalResult(korva::ui::mrCancel);
    });
    // The opening names the payee bank in the row, so the close asks whether to save: no.
    prompts.answer(korva::ui::mrNo);
    j->AlteraRegistro(editor->Q_Titulo_Modalidade);
    j->Free();
    prompts.clear();
  }

  // A run of any other window (the error window) means the opening went wrong.
  void verificaExecucao() {
    QStringList estranho;
    for (const auto& r : runner.runs())
      if (r.name != QLatin1String("F_Titulo_Pagar_Detalhe_Modalidade")) estranho << QStringLiteral("window %1").arg(r.name);
    if (!estranho.isEmpty()) falha(estranho.join(u'\n'));
  }
};

std::unique_ptr<Bancada> g_bancada;

void ModalidadeRatio(benchmark::State& state) {
  if (!g_bancada) g_bancada = std::make_unique<Bancada>();
  Bancada& b = *g_bancada;
  QImage tela(b.forma.tamanho, QImage::Format_ARGB32_Premultiplied);
  auto ours = [&] { b.abreJanela([&](TF_Titulo_Pagar_Detalhe_Modalidade& j) { j.render(&tela); }); };
  const std::vector<std::vector<bench::RawValue>> linhas;
  const std::vector<int> colunas;
  auto simples = [&] {
    std::unique_ptr<QWidget> janela(bench::janelaSimples(b.forma, linhas, colunas));
    janela->show();
    janela->render(&tela);
    QApplication::processEvents();
    janela->hide();
  };
  ours();  // warms both sides' caches
  simples();
  b.verificaExecucao();
  bench::compareTimes(state, simples, ours);
  b.verificaExecucao();
  int controles = 0;
  for (const auto& r : b.forma.controles)
    for (int n : r) controles += n;
  state.counters["controls"] = controles;
  state.counters["pages"] = static_cast<double>(b.forma.recipientes - 1);
}
BENCHMARK(ModalidadeRatio)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return bench::runBenchmarks<QApplication>(argc, argv, "bench_modalidade", [] { g_bancada.reset(); });
}
