/*
 * Holds the enable, visibility, read-only and colour rules of a payables title window as one
 * ordered table of rows. Each row joins a step number, a condition on the Leitura, control names
 * and effects. The table is built on first use; Aplica then walks the rows of one requested step,
 * tests each condition as it gets there, finds the controls by name and applies the effects. Rows
 * overwrite one another: where two that hold touch the same property of a control, the later one
 * wins, so both row order and the order in which the caller runs the steps matter.
 */
#include "module/payables/U_Titulo_Pagar_Detalhe_Regras.h"

#include <QAction>
#include <QRegularExpression>
#include <QWidget>

#include "module/framework/AcaoPendente.h"
#include "platform/ui/ControlExtras.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

namespace titulo_regras {

namespace {

using L = const Leitura&;
using E = Efeito;

bool aprovacao(L l) { return l.Config("APROVACAO_PAGAMENTO") == 1; }
bool vistoOuAprovado(L l) { return l.Situacao() == QLatin1String("A") || l.Situacao() == QLatin1String("V"); }
// Compares whole codes, not substrings: "M,T,A" splits into M, T and A, and the origin must equal
// one of them exactly, case included. The list must carry no spaces after the commas. An empty
// origin matches nothing, so negated uses such as !origem(l, "O") are true for it.
bool origem(L l, const char* codigos) {
  const QString o = l.Origem();
  return !o.isEmpty() && QString::fromLatin1(codigos).split(QLatin1Char(',')).contains(o);
}
bool metodoC(L l) { return l.ConfigTexto("CALCULO_FATURAMENTO") == QLatin1String("METODO_C"); }
bool replicacao(L l) { return l.Config("utiliza_replicacao_dados") == 1; }

// Step 13's cases.
bool casoNovo(L l) { return l.Insercao(); }
// The four cases exclude one another, so at most one set of step 13 rows runs. For an existing
// title with APROVACAO_PAGAMENTO other than 1 none holds, and step 13 leaves the window as it was.
// Under approval, situation "V" with origin "P" gives casoPrevisaoAprovada, while "V" with "M" or
// with an empty origin gives casoAprovado.
bool casoAberto(L l) { return !l.Insercao() && aprovacao(l) && !vistoOuAprovado(l); }
bool casoAprovado(L l) { return !l.Insercao() && aprovacao(l) && vistoOuAprovado(l) && !origem(l, "P"); }
bool casoPrevisaoAprovada(L l) { return !l.Insercao() && aprovacao(l) && vistoOuAprovado(l) && origem(l, "P"); }

const QStringList kCabecalhoNovo = {"DBEdit20", "b_Empresa", "DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2",
                                    "DBDateEdit3", "DBEdit4", "b_indice", "DBEdit7", "DBEdit2", "b_Fornecedor"};
const QStringList kPaginaNotas = {"Label32", "TabSheet6"};
const QStringList kDistribuicao = {"b_adiciona", "b_modifica", "b_exclui"};
// Step 15: the fields a permission opens or closes.
const QStringList kValores = {"DBEdit4",  "dbMultaPerc", "dbMoraPerc", "DBEdit12", "DBEdit8", "DBEdit9", "DBEdit16",
                              "DBEdit10", "DBEdit11",    "DBEdit14",   "b_indice", "b_Banco", "dbEdtTaxaBoleto"};
const QStringList kMemos = {"edmObservacao", "edmObservacaoPagEletronico"};

// The company rule: with data replication the company cannot be changed.
void regraEmpresa(std::vector<Linha>& t, int passo, std::function<bool(L)> quando) {
  // The condition is captured by copy because the row stays in the static table long after this
  // function has returned. The four rows form two opposite pairs: whichever way replication is
  // set, both the enabled state and the read-only flag are written, so nothing from an earlier
  // step lingers. Only DBEdit20 gets the read-only flag.
  t.push_back({passo, [quando](L l) { return quando(l) && replicacao(l); }, {"DBEdit20", "b_Empresa"}, {E::Desabilita}});
  t.push_back({passo, [quando](L l) { return quando(l) && replicacao(l); }, {"DBEdit20"}, {E::SomenteLeitura}});
  t.push_back({passo, [quando](L l) { return quando(l) && !replicacao(l); }, {"DBEdit20", "b_Empresa"}, {E::Habilita}});
  t.push_back({passo, [quando](L l) { return quando(l) && !replicacao(l); }, {"DBEdit20"}, {E::Gravavel}});
}

// The entry-note page goes with the origins that have entry notes or compensations.
void regraPaginaNotas(std::vector<Linha>& t, int passo, std::function<bool(L)> quando) {
  t.push_back({passo, [quando](L l) { return quando(l) && origem(l, "M,T,A"); }, kPaginaNotas, {E::Mostra}});
  t.push_back({passo, [quando](L l) { return quando(l) && !origem(l, "M,T,A"); }, kPaginaNotas, {E::Esconde}});
}

// The distribution rights of the session user, when he has an employee row.
void regraDistribuicao(std::vector<Linha>& t, int passo, std::function<bool(L)> quando) {
  // The right has three outcomes: a nonzero value enables the buttons, a stored 0 disables them,
  // and no value matches neither row, so the buttons keep their state. The has_value test below is
  // what keeps "no value" apart from 0.
  t.push_back({passo, [quando](L l) { return quando(l) && l.AlterarDistribuicao().value_or(0) != 0; },
               kDistribuicao, {E::Habilita}});
  t.push_back({passo,
               [quando](L l) { return quando(l) && l.AlterarDistribuicao().has_value() && *l.AlterarDistribuicao() == 0; },
               kDistribuicao, {E::Desabilita}});
}

// Builds the rows in the order Aplica will walk them. Conditions are stored as functions and not
// evaluated here, so one table serves any title. When adding a row, place it after the rows of the
// same step it must override.
std::vector<Linha> monta() {
  std::vector<Linha> t;
  auto sempre = [](L) { return true; };

  // 13: the state and approval rule.
  t.push_back({13, casoNovo, {"RG_Origem"}, {E::Habilita}});
  t.push_back({13, casoNovo, kCabecalhoNovo, {E::Habilita}});
  regraPaginaNotas(t, 13, casoNovo);
  t.push_back({13, casoAberto, {"RG_Origem"}, {E::Habilita}});
  t.push_back({13, casoAberto,
               {"DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit4", "b_indice", "DBEdit7",
                "DBEdit2", "b_Fornecedor", "AdrockDBCalcEdit4", "DBComboBox1", "DBDateEdit4"},
               {E::Habilita}});
  t.push_back({13, casoAberto, {"DBComboBox1"}, {E::Branco}});
  regraPaginaNotas(t, 13, casoAberto);
  regraEmpresa(t, 13, casoAberto);
  t.push_back({13, casoAprovado, {"RG_Origem"}, {E::Desabilita}});
  t.push_back({13, casoAprovado, {"DBEdit1"}, {E::Habilita}});
  t.push_back({13, casoAprovado,
               {"DBEdit13", "B_Local", "DBEdit15", "B_Especie", "DBDateEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit4",
                "b_indice", "DBEdit7", "DBEdit2", "b_Fornecedor", "AdrockDBCalcEdit4", "DBComboBox1", "DBDateEdit4"},
               {E::Desabilita}});
  t.push_back({13, casoAprovado, {"DBComboBox1"}, {E::CorMenu}});
  // Shown for any origin that reaches this case, "D" for example, whereas regraPaginaNotas would
  // hide the page for an origin outside M, T and A.
  t.push_back({13, casoAprovado, kPaginaNotas, {E::Mostra}});
  t.push_back({13, casoAprovado, kMemos, {E::Gravavel}});
  regraEmpresa(t, 13, casoAprovado);
  regraDistribuicao(t, 13, casoAprovado);
  t.push_back({13, casoPrevisaoAprovada, {"RG_Origem"}, {E::Habilita}});
  t.push_back({13, casoPrevisaoAprovada,
               {"DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit4", "b_indice", "DBEdit7"},
               {E::Habilita}});
  t.push_back({13, casoPrevisaoAprovada, kPaginaNotas, {E::Esconde}});
  regraEmpresa(t, 13, casoPrevisaoAprovada);
  regraDistribuicao(t, 13, casoPrevisaoAprovada);

  // 14: a title received from the outside integration may change its origin.
  t.push_back({14, [](L l) { return l.Integracao(); }, {"RG_Origem"}, {E::Habilita}});

  // 15: AtivaDesativaControle, the caller's permission.
  auto ativa = [](L l) { return l.AtivaOuDesativa(); };
  auto desativa = [](L l) { return !l.AtivaOuDesativa(); };
  regraEmpresa(t, 15, ativa);
  t.push_back({15, ativa, {"DBEdit13", "B_Local"}, {E::Habilita}});
  t.push_back({15, ativa, {"RG_Origem"}, {E::Gravavel}});
  t.push_back({15, ativa, {"B_Novo"}, {E::Mostra}});
  t.push_back({15, ativa,
               QStringList{"Novo1", "b_parcela", "b_adiciona", "b_modifica", "b_exclui", "Adiciona1", "Modifica1",
                           "Exclui1", "b_add_ocorrencia", "b_del_ocorrencia", "DBEdit1", "b_Matricula", "DBGrid5"} +
                   kValores,
               {E::Habilita}});
  t.push_back({15, ativa, kMemos, {E::Gravavel}});
  t.push_back({15, desativa, {"DBEdit13", "B_Local"}, {E::Desabilita}});
  t.push_back({15, desativa, {"RG_Origem"}, {E::SomenteLeitura}});
  t.push_back({15, desativa, {"b_parcela"}, {E::Habilita}});
  // The three distribution buttons close only when AlteraDistribuicao is also false; otherwise
  // they keep the state they had before this step. This reading is separate from
  // AlterarDistribuicao, which regraDistribuicao uses.
  t.push_back({15, [](L l) { return !l.AtivaOuDesativa() && !l.AlteraDistribuicao(); },
               kDistribuicao, {E::Desabilita}});
  t.push_back({15, desativa, QStringList{"Novo1", "Adiciona1", "Modifica1", "Exclui1", "B_Novo"} + kValores,
               {E::Desabilita}});
  // altera and naoAltera split the desativa case in two and come after its general rows. With
  // altera, the header fields reopen, but those in kValores, such as DBEdit4 and b_indice, stay
  // disabled because no altera row names them.
  auto altera = [](L l) { return !l.AtivaOuDesativa() && l.AlteraTituloPagar() != 0; };
  auto naoAltera = [](L l) { return !l.AtivaOuDesativa() && l.AlteraTituloPagar() == 0; };
  regraEmpresa(t, 15, altera);
  t.push_back({15, altera,
               {"DBEdit15", "DBEdit2", "B_Especie", "b_Fornecedor", "DBDateEdit2", "DBDateEdit3", "DBEdit7",
                "AdrockDBCalcEdit4", "DBComboBox1", "DBDateEdit4", "DBEdit1", "b_Matricula"},
               {E::Habilita}});
  t.push_back({15, altera, {"DBComboBox1"}, {E::Branco}});
  t.push_back({15, altera, {"edmObservacao"}, {E::Gravavel}});
  t.push_back({15, altera, {"edmObservacaoPagEletronico"}, {E::SomenteLeitura}});
  // With this call the company rule has been given for ativa, altera and naoAltera, which together
  // cover every reading, so step 15 always sets the company controls by replication.
  regraEmpresa(t, 15, naoAltera);
  // DBDateEdit1 is closed here but not opened by the altera row; step 37 sets it in either case.
  t.push_back({15, naoAltera,
               {"DBEdit15", "DBEdit2", "B_Especie", "b_Fornecedor", "DBDateEdit1", "DBDateEdit2", "DBDateEdit3",
                "DBEdit7", "AdrockDBCalcEdit4", "DBComboBox1", "DBDateEdit4", "DBEdit1", "b_Matricula"},
               {E::Desabilita}});
  t.push_back({15, naoAltera, {"DBComboBox1"}, {E::CorMenu}});
  t.push_back({15, naoAltera, kMemos, {E::SomenteLeitura}});

  // 16 and 17: the "METODO_C" billing keeps the local company open on conditions.
  t.push_back({16, [](L l) { return metodoC(l) && l.RecnoArmazenado(); },
               {"DBEdit13", "B_Local", "DBEdit2", "b_Fornecedor"}, {E::Habilita}});
  t.push_back({16, [](L l) { return metodoC(l) && l.RecnoArmazenado(); }, {"DBEdit2"}, {E::Branco}});
  auto passo17 = [](L l) { return (l.Edicao() || l.Insercao()) && metodoC(l); };
  // The step 17 rows go from general to specific and the last one that holds decides. A new title
  // without RecnoArmazenado matches none of them, so its local company keeps its state.
  t.push_back({17, [passo17](L l) { return passo17(l) && l.RecnoArmazenado(); }, {"DBEdit13", "B_Local"},
               {E::Habilita}});
  t.push_back({17,
               [passo17](L l) {
                 return passo17(l) && !l.RecnoArmazenado() && l.Edicao() && l.DiasAteVencimentoOriginal() > 1;
               },
               {"DBEdit13", "B_Local"}, {E::Habilita}});
  // The limit is exclusive: 2 days leave the controls open, while 1, 0 or a negative count closes
  // them.
  t.push_back({17,
               [passo17](L l) {
                 return passo17(l) && !l.RecnoArmazenado() && l.Edicao() && l.DiasAteVencimentoOriginal() <= 1;
               },
               {"DBEdit13", "B_Local"}, {E::Desabilita}});
  // This row and the next must stay below the due-date rows, since they reopen what those closed.
  // With 0 days left and a stored situation of "N", the controls are first disabled and then
  // enabled again.
  t.push_back({17, [passo17](L l) { return passo17(l) && l.Edicao() && l.TituloDaLista(); }, {"DBEdit13", "B_Local"},
               {E::Habilita}});
  // Tests the stored situation, not the Situacao reading used by the approval cases.
  t.push_back({17,
               [passo17](L l) { return passo17(l) && l.Edicao() && l.SituacaoArmazenada() == QLatin1String("N"); },
               {"DBEdit13", "B_Local"}, {E::Habilita}});

  // 18: with payments the currency is fixed (only when the rules left it open).
  t.push_back({18, [](L l) { return l.Habilitado(QStringLiteral("DBEdit4")) && l.TemPagamentos(); },
               {"DBEdit4", "b_indice"}, {E::Desabilita, E::CinzaBotao}});
  t.push_back({18, [](L l) { return l.Habilitado(QStringLiteral("DBEdit4")) && !l.TemPagamentos(); },
               {"DBEdit4", "b_indice"}, {E::Habilita, E::Branco}});

  // 19: a new title may choose its company.
  t.push_back({19, [](L l) { return l.Insercao(); }, {"DBEdit20", "b_Empresa"}, {E::Habilita}});
  t.push_back({19, [](L l) { return l.Insercao(); }, {"DBEdit20"}, {E::Gravavel}});

  // 21: the apportionment table with the unified chart of accounts.
  t.push_back({21, [](L l) { return l.Config("plano_contas_unificado") == 1; }, {"Panel12"}, {E::Mostra}});
  t.push_back({21, [](L l) { return l.Config("plano_contas_unificado") != 1; }, {"Panel12"}, {E::Esconde}});

  // 22, 23: conversion titles and payroll titles.
  t.push_back({22, [](L l) { return !origem(l, "O"); }, {"RG_Origem:Conversão"}, {E::Desabilita}});
  t.push_back({22, [](L l) { return origem(l, "O"); }, {"RG_Origem"}, {E::Desabilita}});
  t.push_back({23, [](L l) { return l.Edicao() || l.Insercao(); }, {"RG_Origem:Folha Pagamento"}, {E::Desabilita}});

  // 24: a payroll title is fixed but for the electronic-payment remark.
  t.push_back({24, [](L l) { return origem(l, "L"); },
               {"DBEdit1",  "DBEdit2",     "DBEdit13",    "DBEdit15",    "DBEdit18",   "DBEdit20",   "DBEdit4",
                "DBEdit7",  "dbMultaPerc", "dbMoraPerc",  "DBEdit12",    "DBEdit8",    "DBEdit9",    "DBEdit14",
                "DBEdit11", "DBEdit16",    "DBEdit10",    "dbEdtTaxaBoleto", "dbdtDocumento", "B_Local", "b_Empresa",
                "B_Especie", "b_Fornecedor", "B_Contrato", "b_Matricula", "b_indice",  "b_Banco",    "DBDateEdit1",
                "DBDateEdit2", "DBDateEdit3", "DBDateEdit4", "edmObservacao", "DBComboBox1", "AdrockDBCalcEdit4",
                "RG_Origem"},
               {E::Desabilita}});
  t.push_back({24, [](L l) { return origem(l, "L"); }, {"edmObservacaoPagEletronico"}, {E::Gravavel}});

  // 26, 27: advances are made by the purchase-order window only.
  t.push_back({26, sempre, {"RG_Origem:Adiantamento"}, {E::Desabilita}});
  t.push_back({27, [](L l) { return origem(l, "A"); }, {"RG_Origem", "DBEdit2", "b_Fornecedor", "b_parcela"},
               {E::Desabilita}});

  // 28: desabilita_origem_avulso.
  auto avulso = [](L l) { return l.ListaVisivel() && origem(l, "D,P"); };
  // Positions count from 0, so reordering the items of RG_Origem would make these rows act on
  // other options. Captions, as used in steps 22, 23 and 26, do not depend on the order.
  t.push_back({28, avulso,
               {"RG_Origem#0", "RG_Origem#1", "RG_Origem#2", "RG_Origem#4", "RG_Origem#5", "RG_Origem#6"},
               {E::Desabilita}});
  t.push_back({28, avulso, {"RG_Origem#3"}, {E::Habilita}});

  // 29: a title changed from the shown list keeps its header.
  t.push_back({29, [](L l) { return l.Edicao() && l.ListaVisivel(); },
               {"DBEdit20", "b_Empresa", "DBEdit15", "B_Especie", "DBEdit1", "DBEdit2", "b_Fornecedor", "DBDateEdit2",
                "DBDateEdit3", "DBEdit4", "b_indice", "DBEdit7", "DBEdit11", "RG_Origem", "AdrockDBCalcEdit4",
                "DBDateEdit4"},
               {E::Desabilita}});

  // 30: a title of an entry-note taxation (after every header and page control is switched off).
  auto tributacao = [](L l) { return l.Tributacao(); };
  // These rows set only the controls they name; no row in the table does the general switch-off.
  // It has to be done before step 30 runs, or it would undo what is opened here.
  t.push_back({30, tributacao, {"b_modifica", "SpeedButton2"}, {E::Habilita}});
  t.push_back({30, tributacao, {"b_adiciona", "b_parcela", "b_exclui"}, {E::Desabilita}});
  t.push_back({30, tributacao,
               {"edmObservacao", "edmObservacaoPagEletronico", "SpeedButton3", "TabSheet5", "b_add_ocorrencia",
                "b_del_ocorrencia"},
               {E::Habilita}});

  // 31: habilita_origem_previsao, a forecast under approval.
  auto previsao = [](L l) {
    return l.Edicao() && origem(l, "P") && (l.Situacao() == QLatin1String("N") || l.Situacao() == QLatin1String("V"));
  };
  t.push_back({31, previsao, {"DBDateEdit2", "DBDateEdit3", "DBEdit7", "DBEdit1", "DBEdit15"},
               {E::Habilita, E::Branco}});
  t.push_back({31, previsao, QStringList{"B_Especie", "b_adiciona", "b_modifica", "b_exclui"} + kMemos,
               {E::Habilita}});
  // The group itself is enabled before its item, as names are handled in list order.
  t.push_back({31, previsao, {"RG_Origem", "RG_Origem#3"}, {E::Habilita}});
  t.push_back({31, previsao,
               {"RG_Origem#0", "RG_Origem#1", "RG_Origem#2", "RG_Origem#4", "RG_Origem#5", "RG_Origem#6"},
               {E::Desabilita}});

  // 34, 35: contract titles are not followed by a new one; entry-note titles keep their parties.
  t.push_back({34, [](L l) { return origem(l, "T"); }, {"B_Novo", "Novo1"}, {E::Esconde, E::Desabilita}});
  // No effect in the table gives a shortcut back, so the removal lasts until other code sets one
  // again.
  t.push_back({34, [](L l) { return origem(l, "T"); }, {"Novo1"}, {E::SemAtalho}});
  t.push_back({35, [](L l) { return origem(l, "M"); }, {"DBEdit20", "b_Empresa", "DBEdit2", "b_Fornecedor"},
               {E::Desabilita}});

  // 36: the colours of the main fields follow their state.
  t.push_back({36, sempre,
               {"DBEdit20", "DBEdit15", "DBEdit1", "DBDateEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit7", "DBEdit2",
                "DBEdit4"},
               {E::CorPeloEstado}});

  // 37: HabilitaDataEmissao.
  t.push_back({37, [](L l) { return l.HabilitarDataEmissao(); }, {"DBDateEdit1"}, {E::Habilita, E::Branco}});
  t.push_back({37, [](L l) { return !l.HabilitarDataEmissao(); }, {"DBDateEdit1"}, {E::Desabilita, E::CinzaBotao}});
  return t;
}

// The item of a radio group a name addresses: "#n" by position, ":caption" by caption.
int itemDe(const korva::ui::DbRadioGroup& g, const QString& endereco) {
  // "#3" gives 3 and ":Adiantamento" gives the index of that caption, or -1 when there is none.
  // What follows "#" must be a number, since toInt returns 0 on failure, which would address the
  // first item.
  if (endereco.startsWith(QLatin1Char('#'))) return endereco.mid(1).toInt();
  return g.Items().indexOf(endereco.mid(1));
}

void aplicaItem(korva::ui::DbRadioGroup& g, int item, Efeito e) {
  // Drops the -1 of an unknown caption and positions beyond the group's items. Of the effects,
  // only Habilita and Desabilita apply to a single item; others are ignored.
  if (item < 0 || item >= g.Items().size()) return;
  if (e == Efeito::Habilita || e == Efeito::Desabilita) korva::ui::SetRadioItemEnabled(&g, item, e == Efeito::Habilita);
}

void aplicaCor(QObject* o, const QColor& cor) {
  // A cross-cast from QObject: objects that are not a korva Control keep their colour, so colour
  // effects can be listed for mixed controls.
  if (auto* c = dynamic_cast<korva::ui::Control*>(o)) c->SetColor(cor);
}

// Applies one effect to one whole control. Each branch checks that the object supports the effect
// and otherwise does nothing, which lets a row name edits, buttons, pages and menu items together.
void aplica(QObject* o, Efeito e) {
  auto* w = qobject_cast<QWidget*>(o);
  auto* pagina = qobject_cast<korva::ui::TabSheet*>(o);
  korva::ui::PageControl* paginas = korva::ui::PagesOf(pagina);
  switch (e) {
    case Efeito::Habilita:
    case Efeito::Desabilita:
      framework::Habilita(o, e == Efeito::Habilita);
      break;
    case Efeito::Mostra:
    case Efeito::Esconde:
      // A sheet that belongs to a page control is shown or hidden through its tab, so this test
      // must come before the plain widget one. Actions are not widgets and need their own branch.
      if (paginas) paginas->SetTabVisible(pagina, e == Efeito::Mostra);
      else if (w) w->setVisible(e == Efeito::Mostra);
      else if (auto* a = qobject_cast<QAction*>(o)) a->setVisible(e == Efeito::Mostra);
      break;
    case Efeito::Gravavel:
    case Efeito::SomenteLeitura:
      if (auto* d = dynamic_cast<korva::ui::DataControl*>(o)) d->SetReadOnly(e == Efeito::SomenteLeitura);
      break;
    case Efeito::Branco: aplicaCor(o, korva::ui::clWindow()); break;
    case Efeito::CinzaBotao: aplicaCor(o, korva::ui::clBtnFace()); break;
    case Efeito::CorMenu: aplicaCor(o, korva::ui::clMenu()); break;
    case Efeito::CorPeloEstado:
      aplicaCor(o, framework::HabilitadoPelaRegra(o) ? korva::ui::clWindow() : korva::ui::clBtnFace());
      break;
    case Efeito::SemAtalho:
      if (auto* m = qobject_cast<korva::ui::MenuItem*>(o)) m->SetShortCut({});
      break;
  }
}

}  // namespace

// Built once, on the first call, and kept until the program ends, so the reference stays valid.
// That first call must come after the name lists above are initialised, because monta copies them
// into the rows.
const std::vector<Linha>& Tabela() {
  static const std::vector<Linha> tabela = monta();
  return tabela;
}

// Runs a single step; the caller chooses which steps to run and in what order. A number without
// rows, such as 20 or 25, changes nothing.
void Aplica(QWidget& janela, int passo, const Leitura& leitura) {
  for (const Linha& linha : Tabela()) {
    if (linha.passo != passo || !linha.quando(leitura)) continue;
    for (const QString& nome : linha.controles) {
      // Finds where an item address starts. "RG_Origem#3" gives 9: the control is "RG_Origem" and
      // the address "#3", with its mark kept so that itemDe can tell a position from a caption. A
      // plain name gives -1 and addresses the whole control.
      const int item = nome.indexOf(QRegularExpression(QStringLiteral("[#:]")));
      QObject* o = janela.findChild<QObject*>(item < 0 ? nome : nome.left(item));
      // A name the window does not have is skipped silently, so renaming a control in the form
      // also means renaming it in the table.
      if (!o) continue;
      for (Efeito e : linha.efeitos) {
        // Effects run in the order listed. An item address on anything but a DbRadioGroup is
        // ignored.
        if (item < 0) aplica(o, e);
        else if (auto* g = qobject_cast<korva::ui::DbRadioGroup*>(o)) aplicaItem(*g, itemDe(*g, nome.mid(item)), e);
      }
    }
  }
}

}  // namespace titulo_regras
