// The editor's opening rules as a table: a context (the title row's state, origin and approval,
// the configuration, the caller's permission, the user's flags, the list window) gives each
// named control its state. The rules run over the controls as a previous showing left them.
#include <gtest/gtest.h>

#include <map>

#include "module/framework/AcaoPendente.h"
#include "module/payables/C_Titulo_Pagar_Detalhe.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Regras.h"
#include "platform/ui/ControlExtras.h"

using namespace titulo_regras;

namespace {

// Stands in for the live form: each question the steps ask through Leitura is answered from a
// plain field, so a case changes only the fields it is about. Left alone, the fields describe a
// title of origin "D" in edit, situation "N", with approval in use, the caller's permission
// granted and the list window not shown.
struct Contexto : Leitura {
  QString estado = "E";  // "I" insert, "E" edit, "B" browse
  QString origem = "D";
  QString situacao = "N";
  // Approval is the one setting on by default, so a case that wants it out of use has to write 0
  // over it; leaving it unmentioned keeps it at 1.
  std::map<QString, int> config{{"APROVACAO_PAGAMENTO", 1}};
  QString calculo;
  bool ativa = true;
  int alteraTitulo = 0;
  bool listaVisivel = false;
  bool titulo = false;
  // Three answers, not two: the empty optional is distinct from a stored 0, and both occur in the
  // cases below.
  std::optional<int> alterarDistribuicao;
  bool alteraDistribuicao = false;  // the editor's field as step 13 left it
  bool integracao = false, recno = false, pagamentos = false, tributacao = false, dataEmissao = false;
  // Kept apart from situacao because the two are answered separately: the METODO_C cases set "A"
  // here while situacao stays "N".
  QString situacaoArmazenada = "N";
  int dias = 10;
  // Filled in by abre on its own copy before the first step. Habilitado goes through this pointer,
  // so a Contexto handed straight to Aplica needs it set first.
  const QWidget* janela = nullptr;

  // Browse has no question of its own: with "B", both this and Edicao answer false.
  bool Insercao() const override { return estado == "I"; }
  bool Edicao() const override { return estado == "E"; }
  QString Origem() const override { return origem; }
  QString Situacao() const override { return situacao; }
  // A setting absent from the map reads as 0. The lookup is case-sensitive, so a key has to be
  // spelled exactly as the rules ask for it ("utiliza_replicacao_dados" in lower case); a misspelt
  // one would silently count as switched off.
  int Config(const char* c) const override {
    auto i = config.find(QString::fromLatin1(c));
    return i == config.end() ? 0 : i->second;
  }
  // The setting's name is ignored: whichever text setting a step asks for, it gets calculo.
  QString ConfigTexto(const char*) const override { return calculo; }
  bool AtivaOuDesativa() const override { return ativa; }
  int AlteraTituloPagar() const override { return alteraTitulo; }
  bool ListaVisivel() const override { return listaVisivel; }
  bool TituloDaLista() const override { return titulo; }
  std::optional<int> AlterarDistribuicao() const override { return alterarDistribuicao; }
  bool AlteraDistribuicao() const override { return alteraDistribuicao; }
  bool Integracao() const override { return integracao; }
  bool RecnoArmazenado() const override { return recno; }
  QString SituacaoArmazenada() const override { return situacaoArmazenada; }
  int DiasAteVencimentoOriginal() const override { return dias; }
  bool TemPagamentos() const override { return pagamentos; }
  bool Tributacao() const override { return tributacao; }
  bool HabilitarDataEmissao() const override { return dataEmissao; }
  // Looks at the window itself rather than at a field, so a step sees what the earlier steps of
  // the same opening have just done to the control.
  bool Habilitado(const QString& c) const override {
    return framework::HabilitadoPelaRegra(janela->findChild<QObject*>(c));
  }
};

// Works on a real editor window, driven without showing it. The usual path is itens for the origin
// captions, abre to run the steps, then confere to compare the controls. The window keeps its
// states between calls of abre, which one test avoids by building a new window and the last one
// relies on.
struct RegrasAberturaTest : ::testing::Test {
  std::unique_ptr<TCF_Titulo_Pagar_Detalhe> f{new TCF_Titulo_Pagar_Detalhe};
  void SetUp() override { itens(false); }
  // Fills the origin group in the order the position checks count on: 0 "Notas de Entradas", 3
  // "Outras Despesas", 4 "Previsões", 5 "Conversão", 6 "Folha Pagamento". With academico,
  // "Acadêmico" takes 5 and the last two move to 6 and 7.
  void itens(bool academico) {
    QStringList i{"Notas de Entradas", "Contratos", "Adiantamento", "Outras Despesas", "Previsões"};
    if (academico) i << "Acadêmico";
    f->RG_Origem->SetItems(i << "Conversão" << "Folha Pagamento");
  }
  // Every step of the table, in order.
  void abre(Contexto c) {
    // The context is taken by value, so setting janela leaves the caller's object as it was and it
    // can be changed and opened again.
    c.janela = f.get();
    // The order matters, since a later step may overwrite what an earlier one set on the same
    // control. The bound is written out here: a step added after 39 is not run by these tests
    // until it is raised.
    for (int passo = 1; passo <= 39; ++passo) Aplica(*f, passo, c);
  }
  // "name=on|off|shown|hidden|ro|rw|white|face|menu", "RG_Origem#n=on|off".
  QString estado(const QString& nome, const QString& esperado) const {
    // Names with '#' are handled before the lookup because they address one item of the origin
    // group, not an object: "RG_Origem#3" reads item 3. The part before '#' is not looked at.
    const int item = nome.indexOf('#');
    if (item >= 0) return korva::ui::RadioItemEnabled(f->RG_Origem, nome.mid(item + 1).toInt()) ? "on" : "off";
    QObject* o = f->findChild<QObject*>(nome);
    // A name the window does not have comes back as a word that matches no expectation, so the
    // check fails with that name instead of going on with a null pointer.
    if (!o) return "missing";
    // The expected word picks which property is read, and the return value is that property's
    // actual state: asking for "on" can return "off". This is how one control can be checked for
    // several properties in the same list.
    if (esperado == "on" || esperado == "off") return framework::HabilitadoPelaRegra(o) ? "on" : "off";
    if (esperado == "shown" || esperado == "hidden") {
      if (auto* p = qobject_cast<korva::ui::TabSheet*>(o)) return korva::ui::PagesOf(p)->TabVisible(p) ? "shown" : "hidden";
      if (auto* a = qobject_cast<QAction*>(o)) return a->isVisible() ? "shown" : "hidden";
      // isHidden tells the widget's own state. isVisible would be false for every child while the
      // window itself is not shown, whatever the steps had set.
      return static_cast<QWidget*>(o)->isHidden() ? "hidden" : "shown";
    }
    if (esperado == "ro" || esperado == "rw") return dynamic_cast<korva::ui::DataControl*>(o)->ReadOnly() ? "ro" : "rw";
    // Applies to menu items only and looks at the shortcut alone; "key" is just what a failed
    // check reports.
    if (esperado == "nokey") return qobject_cast<korva::ui::MenuItem*>(o)->ShortCut().isEmpty() ? "nokey" : "key";
    // The expected colour first: with some styles the menu colour is the button face.
    const QColor c = dynamic_cast<korva::ui::Control*>(o)->Color();
    // The first match wins, so where two of these colours are equal the expected name is the one
    // reported. An expected word that is no colour is paired with the menu colour.
    const std::pair<QString, QColor> cores[] = {
        {esperado, esperado == "white" ? korva::ui::clWindow() : esperado == "face" ? korva::ui::clBtnFace() : korva::ui::clMenu()},
        {"white", korva::ui::clWindow()}, {"face", korva::ui::clBtnFace()}, {"menu", korva::ui::clMenu()}};
    for (const auto& [nomeCor, cor] : cores)
      if (c == cor) return nomeCor;
    return "other";
  }
  void confere(const QStringList& esperados) {
    // Uses EXPECT, so one wrong control does not hide the others in the list. Both sides become
    // std::string so that a failure prints readable text.
    for (const QString& e : esperados) {
      const QString nome = e.section('=', 0, 0), valor = e.section('=', 1);
      EXPECT_EQ(estado(nome, valor).toStdString(), valor.toStdString()) << nome.toStdString();
    }
  }
};

// One row of the table: contexto edits a default Contexto, and esperado lists only the controls
// the row is about; others are not checked.
struct Caso {
  const char* nome;
  std::function<void(Contexto&)> contexto;
  QStringList esperado;
};

TEST_F(RegrasAberturaTest, EachOpeningCaseGivesItsControlsTheirStates) {
  // Neighbouring rows often differ in one field, to show which one decides. In the METODO_C rows,
  // 1 day with stored "A" closes DBEdit13; changing just the days to 2, the stored situation to
  // "N", or titulo to true leaves it open.
  const Caso casos[] = {
      {"new title", [](Contexto& c) { c.estado = "I"; },
       {"RG_Origem=on", "DBEdit20=on", "b_Empresa=on", "DBEdit20=rw", "DBEdit15=on", "DBEdit2=on", "DBEdit7=on",
        "DBEdit20=white", "Label32=hidden", "TabSheet6=hidden", "B_Novo=shown", "Novo1=on"}},
      {"open under approval", [](Contexto& c) { c.origem = "M"; },
       {"RG_Origem=on", "DBEdit15=on", "AdrockDBCalcEdit4=on", "DBComboBox1=white", "DBDateEdit4=on", "Label32=shown",
        "TabSheet6=shown", "DBEdit20=off"}},
      {"approved title: of its header only the number stays open", [](Contexto& c) { c.situacao = "A"; },
       {"DBEdit1=on", "DBEdit15=off", "DBEdit7=off", "DBDateEdit2=off", "DBEdit2=off", "RG_Origem=off",
        "DBEdit7=face"}},
      {"approved, the company allows altering",
       [](Contexto& c) { c.situacao = "A"; c.alteraTitulo = 1; c.ativa = false; },
       {"RG_Origem=off", "DBEdit1=on", "DBEdit15=on", "DBEdit13=off", "DBEdit4=off", "dbMultaPerc=off",
        "TabSheet6=shown", "RG_Origem=ro", "edmObservacaoPagEletronico=ro", "edmObservacao=rw"}},
      {"approved, caller without change and company without altering",
       [](Contexto& c) { c.situacao = "A"; c.ativa = false; },
       {"DBEdit1=off", "DBEdit15=off", "DBEdit7=off", "DBComboBox1=menu", "edmObservacao=ro",
        "edmObservacaoPagEletronico=ro", "B_Novo=off", "Novo1=off", "b_parcela=on", "DBEdit7=face"}},
      {"visa'd forecast", [](Contexto& c) { c.situacao = "V"; c.origem = "P"; },
       {"RG_Origem=on", "DBEdit15=on", "DBEdit7=on", "TabSheet6=hidden", "RG_Origem#3=on", "RG_Origem#4=off"}},
      {"approval not in use keeps the previous states",
       [](Contexto& c) { c.config["APROVACAO_PAGAMENTO"] = 0; c.situacao = "A"; },
       {"DBEdit15=on", "DBEdit7=on"}},
      {"distribution right of an approved title",
       [](Contexto& c) { c.situacao = "A"; c.alterarDistribuicao = 0; },
       {"b_adiciona=on", "b_modifica=on"}},  // the caller's permission opens them again at step 15
      {"distribution right without permission",
       [](Contexto& c) { c.situacao = "A"; c.alterarDistribuicao = 0; c.ativa = false; },
       {"b_adiciona=off", "b_exclui=off"}},
      // Step 15 follows the field step 13 keeps, not the user's flag read again.
      {"viewed title whose step 13 kept no distribution right",
       [](Contexto& c) { c.config["APROVACAO_PAGAMENTO"] = 0; c.ativa = false; c.alterarDistribuicao = 1; },
       {"b_adiciona=off", "b_modifica=off", "b_exclui=off"}},
      {"viewed title whose step 13 kept the distribution right",
       [](Contexto& c) { c.config["APROVACAO_PAGAMENTO"] = 0; c.ativa = false; c.alteraDistribuicao = true; },
       {"b_adiciona=on", "b_modifica=on", "b_exclui=on"}},
      {"contract title", [](Contexto& c) { c.origem = "T"; },
       {"B_Novo=hidden", "B_Novo=off", "Novo1=hidden", "Novo1=off", "Novo1=nokey"}},
      {"entry-note title keeps its parties", [](Contexto& c) { c.origem = "M"; },
       {"DBEdit20=off", "b_Empresa=off", "DBEdit2=off", "b_Fornecedor=off", "DBEdit2=face"}},
      {"advance title", [](Contexto& c) { c.origem = "A"; },
       {"RG_Origem=off", "DBEdit2=off", "b_Fornecedor=off", "b_parcela=off", "RG_Origem#2=off"}},
      {"payroll title", [](Contexto& c) { c.origem = "L"; },
       {"DBEdit1=off", "DBEdit7=off", "DBDateEdit1=off", "edmObservacao=off", "RG_Origem=off",
        "edmObservacaoPagEletronico=rw", "edmObservacaoPagEletronico=on", "RG_Origem#6=off"}},
      {"conversion title", [](Contexto& c) { c.origem = "O"; }, {"RG_Origem=off", "RG_Origem#5=on"}},
      {"other titles cannot become conversions", [](Contexto& c) { c.origem = "D"; c.estado = "B"; },
       {"RG_Origem#5=off", "RG_Origem#6=on"}},
      {"taxation title", [](Contexto& c) { c.tributacao = true; },
       {"b_modifica=on", "SpeedButton2=on", "b_adiciona=off", "b_parcela=off", "b_exclui=off", "SpeedButton3=on",
        "TabSheet5=on", "b_add_ocorrencia=on", "edmObservacao=on"}},
      {"replication in edit", [](Contexto& c) { c.config["utiliza_replicacao_dados"] = 1; },
       {"DBEdit20=off", "b_Empresa=off", "DBEdit20=ro"}},
      {"replication in insert", [](Contexto& c) { c.config["utiliza_replicacao_dados"] = 1; c.estado = "I"; },
       {"DBEdit20=on", "b_Empresa=on", "DBEdit20=rw"}},
      {"METODO_C due in two days", [](Contexto& c) { c.calculo = "METODO_C"; c.dias = 2; c.situacaoArmazenada = "A"; },
       {"DBEdit13=on", "B_Local=on"}},
      {"METODO_C due tomorrow", [](Contexto& c) { c.calculo = "METODO_C"; c.dias = 1; c.situacaoArmazenada = "A"; },
       {"DBEdit13=off", "B_Local=off"}},
      {"METODO_C due tomorrow, stored as pending",
       [](Contexto& c) { c.calculo = "METODO_C"; c.dias = 1; c.situacaoArmazenada = "N"; },
       {"DBEdit13=on", "B_Local=on"}},
      {"METODO_C due tomorrow, inserted by the caller",
       [](Contexto& c) { c.calculo = "METODO_C"; c.dias = 1; c.situacaoArmazenada = "A"; c.titulo = true; },
       {"DBEdit13=on"}},
      {"list window shown: loose titles may only stay loose", [](Contexto& c) { c.listaVisivel = true; },
       {"RG_Origem#0=off", "RG_Origem#3=on", "RG_Origem#4=off", "DBEdit1=off", "DBEdit7=off", "RG_Origem=off",
        "DBDateEdit4=off"}},
      {"list window not shown", [](Contexto& c) { c.listaVisivel = false; },
       {"RG_Origem#0=on", "RG_Origem#4=on", "DBEdit1=on", "DBEdit7=on", "RG_Origem=on"}},
      {"forecast under approval in edit", [](Contexto& c) { c.origem = "P"; c.listaVisivel = true; },
       {"RG_Origem=on", "RG_Origem#3=on", "RG_Origem#4=off", "DBEdit7=on", "DBEdit7=white", "DBEdit1=on"}},
      {"integration title", [](Contexto& c) { c.integracao = true; c.situacao = "A"; c.ativa = true; },
       {"RG_Origem=on"}},
      {"payments fix the currency", [](Contexto& c) { c.pagamentos = true; },
       {"DBEdit4=off", "b_indice=off", "DBEdit4=face"}},
      {"emission date of a loose new title", [](Contexto& c) { c.estado = "I"; c.dataEmissao = true; },
       {"DBDateEdit1=on", "DBDateEdit1=white"}},
      {"unified chart of accounts", [](Contexto& c) { c.config["plano_contas_unificado"] = 1; }, {"Panel12=shown"}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // A new window for each row, since states outlive an opening and would otherwise make the
    // result depend on the order of the rows.
    f.reset(new TCF_Titulo_Pagar_Detalhe);
    // The captions filled in by SetUp belonged to the window just replaced.
    itens(false);
    Contexto c;
    caso.contexto(c);
    abre(c);
    confere(caso.esperado);
  }
}

// With the academic origin the positions move: the rules that address positions 5 and 6 reach
// "Acadêmico" and "Conversão", "Folha Pagamento" (7) is left as it was; by caption they follow.
TEST_F(RegrasAberturaTest, TheAcademicOriginMovesThePositions) {
  itens(true);
  Contexto c;
  // Browse first, so that item 7 is seen open; the second opening, in edit, then has something to
  // close.
  c.estado = "B";
  c.listaVisivel = true;
  abre(c);
  confere({"RG_Origem#5=off", "RG_Origem#6=off", "RG_Origem#7=on", "RG_Origem#3=on"});
  c.estado = "E";
  // Same window and context with only estado changed, so the closing of item 7 comes from edit
  // mode.
  abre(c);
  confere({"RG_Origem#7=off"});  // "Folha Pagamento" by caption, in edit
}

// The same window serves every title: what a showing sets stays until a step sets it again,
// and the caller's own settings before the showing give way where a step names the control.
TEST_F(RegrasAberturaTest, StatesLeftByOneTitleReachTheNextAndTheCallersSettingsGiveWay) {
  Contexto contrato;
  contrato.origem = "T";
  abre(contrato);
  // Opened on the window the contract title has just left, with no reset between; what this
  // context does not set again must still be the contract's.
  Contexto visto;
  visto.situacao = "V";
  visto.ativa = false;
  visto.alteraTitulo = 1;
  abre(visto);
  confere({"B_Novo=hidden", "Novo1=nokey"});  // only an allowed title shows "&Novo" again
  // The default context is enough to bring the button back.
  Contexto livre;
  abre(livre);
  confere({"B_Novo=shown", "Novo1=on", "Novo1=nokey"});  // the shortcut is not given back

  // The purchase-order caller closes the supplier and the origin group before showing.
  f->DBEdit2->setEnabled(false);
  // Set by hand before the opening, so "rw" below can only come from a step that unlocks the
  // group.
  f->RG_Origem->SetReadOnly(true);
  Contexto aberto;
  aberto.origem = "M";
  aberto.estado = "I";
  abre(aberto);
  confere({"RG_Origem=rw", "RG_Origem=on"});
  // Closed again because the opening above ran over this control too; the last check needs a known
  // starting state.
  f->DBEdit2->setEnabled(false);
  Contexto outro;
  outro.origem = "D";
  // With approval out of use, its steps leave the controls as they find them, which lets the
  // setting made by hand last to the end.
  outro.config["APROVACAO_PAGAMENTO"] = 0;
  abre(outro);
  confere({"DBEdit2=off"});  // no step of this title names the supplier: the caller's setting stays
}

}  // namespace
