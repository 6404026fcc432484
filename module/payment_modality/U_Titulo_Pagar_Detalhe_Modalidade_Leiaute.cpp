// The payment form chosen lays its bank page out: the controls the layout works on, and the
// routine that applies what ModalidadeLeiaute answers, then the payee defaults.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <algorithm>

#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/payment_modality/ModalidadeLeiaute.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Blocos.h"
#include "platform/ui/ControlExtras.h"

using korva::ui::DbEdit;
using korva::ui::DbRadioGroup;
using korva::ui::Label;
using korva::ui::Panel;
using korva::ui::TabSheet;
using modalidade_leiaute::Ajuste;

namespace {

// Builds the bank sub-pages' panels and radio groups, then shows, hides, locks and fills them for
// the payment form in the row. DescreveLeiaute has to run first: the other routines find controls
// by object name, and it creates the Q_EmpresaLocal query that AplicaFavorecido opens.
// ConfiguraTelaModalidade packs the row into an Entrada, receives a list of steps and passes them
// one by one to AplicaPasso. It then puts the payee lock back and ends with AplicaFavorecido,
// which reads what the steps left visible to work out the payee defaults. Direct writes to
// MainTable in these routines happen only while EmEdicao() holds.
QString u(const char* t) { return QString::fromUtf8(t); }

// A panel holding a caption and an edit on a column of the row.
struct CampoPainel {
  // Object name of the panel. A leading "pnl" is cut off before the label and edit names are
  // derived from it.
  const char* painel;
  const char* rotulo;  // the caption label's name ("" derived from the panel)
  const char* legenda;
  const char* edit;    // "" derived from the panel
  const char* coluna;
};

// Builds one captioned edit bound to a column and puts it on the page. The names matter because
// the layout steps look controls up by them: "pnlFGTSBB" with empty label and edit names gives
// "lblFGTSBB" and "dbeFGTSBB". The panel is a child of the page, which owns it.
Panel* painel(QWidget* folha, const CampoPainel& c, korva::db::DataSource* ds) {
  const QString nome = QString::fromLatin1(c.painel);
  const QString base = nome.startsWith(QLatin1String("pnl")) ? nome.mid(3) : nome;
  auto* p = new Panel(folha, nome);
  auto* h = new QHBoxLayout(p);
  h->setContentsMargins(0, 0, 0, 0);
  // The test reads the first character, so "" asks for the derived name; a null pointer is not
  // accepted here, nor for the edit below.
  h->addWidget(new Label(p, *c.rotulo ? QString::fromLatin1(c.rotulo) : "lbl" + base, u(c.legenda)));
  auto* e = new DbEdit(p, *c.edit ? QString::fromLatin1(c.edit) : "dbe" + base);
  e->SetDataSource(ds);
  e->SetDataField(QString::fromLatin1(c.coluna));
  h->addWidget(e, 1);
  modalidade_blocos::PoeNaFolha(folha, p);
  return p;
}

// Builds a radio group bound to a column. Each pair is the caption the user sees and the value
// kept in the column, as in "TED" and "018".
DbRadioGroup* grupo(QWidget* folha, const QString& nome, const QString& legenda, korva::db::DataSource* ds,
                    const char* coluna, std::initializer_list<std::pair<const char*, const char*>> itens,
                    int colunas = 2) {
  auto* g = new DbRadioGroup(folha, nome, legenda);
  g->SetDataSource(ds);
  g->SetDataField(QString::fromLatin1(coluna));
  QStringList legendas, valores;
  // Both lists are filled in the same pass so that position i of the captions and position i of
  // the values stay the same choice. AplicaPasso relies on this when it turns a value into a
  // position.
  for (const auto& [l, v] : itens) {
    legendas << u(l);
    valores << QString::fromLatin1(v);
  }
  g->SetItems(legendas);
  g->SetValues(valores);
  g->SetColumns(colunas);
  modalidade_blocos::PoeNaFolha(folha, g);
  return g;
}

// The tax panels' roles: each panel is named after its role and the page's suffix.
struct PapelTributo {
  // Panel name without the page suffix; it is also the key by which callers ask for the role.
  const char* prefixo;
  const char* legenda;
  const char* coluna;
};
// The panels are created in the order of this table, not in the order the caller lists the roles.
// A role asked for but absent here is skipped without notice.
const PapelTributo kPapeis[] = {
    {"pnlFGTS", "Identificador FGTS", "ID_FGTS"},
    {"pnlParcelaTributo", "N° Parcela / Notificação", "NUMERO_PARCELA_NOTIFICACAO"},
    {"pnlReceitaTributo", "Receita Bruta Acumulada", "VALOR_RECEITA_BRUTA_ACUMULADA"},
    {"pnlValorOutrasEntidades", "Valor Outras Entidades", "VALOR_OUTRAS_ENTIDADES"},
    {"pnlIeTributo", "Inscrição Estadual", "INSCRICAO_ESTADUAL"},
    {"pnlDividaAtivaTributo", "Dívida Ativa / Etiqueta", "CODIGO_DIVIDA_ATIVA"},
    {"pnlHonorario", "Valor Honorário", "VALOR_HONORARIO"},
    {"pnlTipoServicoTributo", "Tipo Serviço", "FINALIDADE_DOC"},
    {"pnlNumReferencia", "Nº Referência", "NUMERO_REFERENCIA_TRIBUTO"},
};

// A tax sub-page's panels: the exercise under its own names, then the roles asked.
void paineisTributo(QWidget* folha, const char* sufixo, const char* exercicio, const char* rotuloExercicio,
                    std::initializer_list<const char*> papeis, korva::db::DataSource* ds) {
  // The exercise panel's names are passed in whole because they do not always carry the suffix:
  // the Real page uses plain "pnlDataExercicio". Its edit is still derived, here as
  // "dbeDataExercicio".
  painel(folha, {exercicio, rotuloExercicio, "Exercício", "", "EXERCICIO"}, ds);
  for (const PapelTributo& p : kPapeis) {
    // Compares the text, not the addresses, since equal literals need not share one address.
    if (std::none_of(papeis.begin(), papeis.end(), [&](const char* x) { return qstrcmp(x, p.prefixo) == 0; }))
      continue;
    // CampoPainel keeps bare pointers, so the joined name needs a variable that outlives the call
    // to painel. "pnlIeTributo" with "Unb" gives "pnlIeTributoUnb".
    const QByteArray nome = QByteArray(p.prefixo) + sufixo;
    painel(folha, {nome.constData(), "", p.legenda, "", p.coluna}, ds);
  }
}

}  // namespace

// Adds to the pages the controls that the layout steps will look for. The pages, and the controls
// it renames or moves, must exist already: it fetches them by name. The account captions of
// Bradesco and Itaú change name here, "lbldbAgFornItau" becoming "lblAgFornItau", and later
// lookups must use the new name.
void TF_Titulo_Pagar_Detalhe_Modalidade::DescreveLeiaute() {
  korva::db::DataSource* ds = ds_;
  auto folha = [this](const char* nome) -> QWidget* { return Pagina(QString::fromLatin1(nome)); };

  // Tax panels of Banco do Brasil, Santander, Banco Real and Unibanco.
  const std::initializer_list<const char*> antigos = {"pnlFGTS",      "pnlParcelaTributo",     "pnlReceitaTributo",
                                                      "pnlValorOutrasEntidades", "pnlIeTributo",
                                                      "pnlDividaAtivaTributo",   "pnlTipoServicoTributo"};
  // Banco do Brasil gets the shared roles only; the three pages after it also receive a reference
  // panel below.
  paineisTributo(folha("TabTributoBB"), "BB", "pnlDataExercicioBB", "lblExercicioBB", antigos, ds);
  paineisTributo(folha("TabTributoSantander"), "Santander", "pnlDataExercicioSantander", "lblExercicioSantander",
                 antigos, ds);
  paineisTributo(folha("TabTributoReal"), "Real", "pnlDataExercicio", "lblExercicio", antigos, ds);
  paineisTributo(folha("TabTributoUnb"), "Unb", "pnlDataExercicioUnb", "lblExercicioUnb", antigos, ds);
  // These are spelled out because the derived names would differ: "pnlReferenciaTributoReal" would
  // give "lblReferenciaTributoReal", while the label is called "lblReferenciaTributo".
  const CampoPainel referencias[] = {
      {"pnlReferenciaTributoSantander", "lblReferenciaTributoSantander", "Nº Referência",
       "dbeReferenciaTributoSantander", "NUMERO_REFERENCIA_TRIBUTO"},
      {"pnlReferenciaTributoReal", "lblReferenciaTributo", "Nº Referência", "dbeReferenciaTributo",
       "NUMERO_REFERENCIA_TRIBUTO"},
      {"pnlReferenciaTributoUnb", "lblReferenciaTributoUnb", "Nº Referência", "dbeReferenciaTributoUnb",
       "NUMERO_REFERENCIA_TRIBUTO"},
  };
  const char* const paginasReferencia[] = {"TabTributoSantander", "TabTributoReal", "TabTributoUnb"};
  // The two arrays are paired by index, so entry 1 puts pnlReferenciaTributoReal on
  // TabTributoReal. A new entry has to go into both arrays at the same place, and the bound of 3
  // has to follow.
  for (int i = 0; i < 3; ++i) painel(folha(paginasReferencia[i]), referencias[i], ds);
  {
    // The document type's edit and search come with the tax payment codes, into this panel.
    auto* p = new Panel(folha("TabTributoUnb"), QStringLiteral("pnlTipoDocumentoTribUnb"));
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new Label(p, QStringLiteral("lblTipoDocumentoTribUnb"), QStringLiteral("Tipo Documento")));
    modalidade_blocos::PoeNaFolha(folha("TabTributoUnb"), p);
  }

  // The tax panels of CNAB 240 Bradesco and Itaú.
  for (const char* suf : {"Bradesco", "Itau"}) {
    // The first letter is enough to tell the two suffixes apart; a third bank in this loop would
    // need a real comparison.
    const bool itau = *suf == 'I';
    QWidget* f = folha(itau ? "TabTributoItau" : "TabTributoBradesco");
    // Named variables keep the joined texts alive while paineisTributo reads them through
    // constData().
    const QByteArray ex = QByteArray("pnlDataExercicio") + suf, lbl = QByteArray("lblExercicio") + suf;
    // Eight of the nine roles in kPapeis: pnlFGTS is the one left out.
    paineisTributo(f, suf, ex.constData(), lbl.constData(),
                   {"pnlParcelaTributo", "pnlReceitaTributo", "pnlValorOutrasEntidades", "pnlIeTributo",
                    "pnlDividaAtivaTributo", "pnlHonorario", "pnlTipoServicoTributo", "pnlNumReferencia"},
                   ds);
    // The payment code's edit and search come with the tax payment codes, into this panel.
    auto* codigo =
        new Panel(f, itau ? QStringLiteral("pnlCodigoPagamento") : QStringLiteral("pnlCodigoPagamentoBradesco"));
    // A layout constructed with a widget installs itself on it and is owned by it, so the pointer
    // need not be kept.
    new QHBoxLayout(codigo);
    modalidade_blocos::PoeNaFolha(f, codigo);
    // The account captions go by the names the layout gives them.
    for (const auto& [edit, rotulo] : {std::pair{"dbAgForn", "lblAgForn"}, std::pair{"dbDigAgForn", "lblDigAgForn"},
                                       std::pair{"dbCcForn", "lblContaForn"},
                                       std::pair{"dbDigCcForn", "lblDigContaForn"}})
      if (QWidget* l = Controle("lbl" + QString::fromLatin1(edit) + QString::fromLatin1(suf)))
        l->setObjectName(QString::fromLatin1(rotulo) + QString::fromLatin1(suf));
  }

  // Service types: the credit and slip sub-pages of CNAB 240 Bradesco and Itaú, Unibanco,
  // Banco do Brasil and Banco Real.
  grupo(folha("TabCreditoCCBradesco"), QStringLiteral("rgTipoServicoBradesco"), u("Tipo Serviço"), ds,
        "FINALIDADE_DOC",
        {{" Crédito em Conta", "01"},
         {"Pagamento de Aluguel/Condomínio", "02"},
         {"Pagamento de Duplicata/Títulos", "03"},
         {"Pagamento de Dividendos", "04"},
         {"Pagamento de Mensalidade Escolar", "05"},
         {"Pagamento de Salários", "06"},
         {"Pagamento a Fornecedores", "07"},
         {"Operações de Câmbios/Fundos/Bolsa de Valores", "08"},
         {"Repasse de Arrecadação/Pagamento de Tributos", "09"}});
  // Shared by the slip pages of Bradesco, Itaú, Banco do Brasil and Banco Real, so a change of
  // code here reaches all four. The list's array lives as long as this variable, which makes the
  // reuse valid.
  const std::initializer_list<std::pair<const char*, const char*>> servicoDup = {
      {"Pagamento Fornecedores", "20"}, {"Pagamentos Diversos", "98"}, {"Tributos", "22"}};
  grupo(folha("TabDupBancariaBradesco"), QStringLiteral("rgTipoServicoDupBradesco"), u("Tipo Serviço"), ds,
        "FINALIDADE_DOC", servicoDup, 3);
  // Used twice, for the account credit page and for the PIX purpose; both groups write
  // FINALIDADE_DOC.
  const std::initializer_list<std::pair<const char*, const char*>> servicoItau = {
      {"Dividendos", "10"},       {"Debêntures ", "15"},          {"Fornecedores", "20"},
      {"Tributos", "22"},         {"Salários", "30"},             {"Fundos De Investimentos", "40"},
      {"Sinistros De Seguros", "50"}, {"Despesas Viajante Em Trânsito", "60"}, {"Representantes Autorizados", "80"}};
  grupo(folha("TabCreditoCCItau"), QStringLiteral("rgTipoServicoItau"), u("Tipo Serviço"), ds, "FINALIDADE_DOC",
        servicoItau);
  grupo(folha("TabDupBancariaItau"), QStringLiteral("rgTipoServicoDupItau"), u("Tipo Serviço"), ds, "FINALIDADE_DOC",
        servicoDup, 3);
  // The PIX purpose of Itaú is chosen among its service types.
  grupo(folha("tbPIX"), QStringLiteral("cxDBRG_itau_pix"), u("Finalidade"), ds, "FINALIDADE_DOC", servicoItau);
  grupo(folha("TabPix"), QStringLiteral("cxDBRG_tipo_do_pagamento"), u("Tipo do Pagamento"), ds, "FINALIDADE_DOC",
        {{" Crédito em Conta", "01"}}, 1);
  // These codes have one digit, unlike the two-digit ones of the other banks in the same
  // FINALIDADE_DOC column, so the lists cannot be exchanged.
  grupo(folha("TabCreditoCCUnb"), QStringLiteral("rgTipoServicoUnb"), u("Tipo Serviço"), ds, "FINALIDADE_DOC",
        {{"Pagamento Salários", "1"},
         {"Pagamento de Fornecedores", "2"},
         {"Pagamento de Terceiros", "3"},
         {"Seviços", "4"},
         {"Ordem de Pagamento", "7"},
         {"Cheque Administrativo", "8"}});
  // "5" is what a new Unibanco row starts with; the layout reaches "TED Especial" as the third.
  grupo(folha("TabCreditoCCUnb"), QStringLiteral("rgCamaraCompensacaoUnb"), u("Câmara de Compensação"), ds,
        "CODIGO_COMPENSACAO", {{"DOC", "5"}, {"TED", "7"}, {"TED Especial", "8"}}, 3);
  // Banco Real's credit sub-page: its clearing chamber and service type.
  grupo(folha("TabCreditoCCReal"), QStringLiteral("rgCamaraCompensacaoReal"), u("Câmara de Compensação"), ds,
        "CODIGO_COMPENSACAO", {{"DOC", "700"}, {"TED", "018"}}, 2);
  grupo(folha("TabCreditoCCReal"), QStringLiteral("rgTipoServicoReal"), u("Tipo Serviço"), ds, "FINALIDADE_DOC",
        {{"Pagamento Fornecedor", "20"}, {"Pagamentos Diversos", "98"}}, 2);
  {
    auto* p = new Panel(folha("TabCreditoCCBB"), QStringLiteral("pnlTipoServPagBB"));
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    modalidade_blocos::PoeNaFolha(folha("TabCreditoCCBB"), p);
    // The group is a child of the panel and not of the page, so hiding pnlTipoServPagBB hides the
    // group with it.
    auto* g = grupo(p, QStringLiteral("rgTipoServicoBB"), u("Tipo Serviço"), ds, "FINALIDADE_DOC",
                    {{"Pagamento Fornecedor", "20"}}, 1);
    h->addWidget(g);
  }
  grupo(folha("TabDupBancariaBB"), QStringLiteral("rgTipoServicoDupBB"), u("Tipo Serviço"), ds, "FINALIDADE_DOC",
        servicoDup, 3);
  grupo(folha("TabDupBancariaReal"), QStringLiteral("rgTipoServicoDupReal"), u("Tipo Serviço"), ds, "FINALIDADE_DOC",
        servicoDup, 3);
  // Shares its column with the pnlParcelaTributo panels of the tax pages: the row has one place
  // for both numbers.
  painel(folha("TabIpvaReal"), {"pnlParcelaIpvaReal", "", "Parcela", "", "NUMERO_PARCELA_NOTIFICACAO"}, ds);

  // Santander's credit panels and the title's electronic-payment remark.
  painel(folha("TabCreditoCCSantander"), {"pnlTipoContaSantander", "", "Tipo Conta", "", "TIPO_CONTA"}, ds);
  {
    auto* p = new Panel(folha("TabCreditoCCSantander"), QStringLiteral("pnlCamaraCompensacaoSantander"));
    new QHBoxLayout(p);
    modalidade_blocos::PoeNaFolha(folha("TabCreditoCCSantander"), p);
  }
  painel(folha("TabCreditoCCSantander"), {"pnlTipoServicoSantander", "", "Tipo Serviço", "", "FINALIDADE_DOC"}, ds);
  {
    QWidget* aba = folha("TabSantander");
    auto* p = new Panel(aba, QStringLiteral("pnlObservacao"));
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new Label(p, QStringLiteral("lblObservacaoPagFor"), u("Observação Pagamento Eletrônico")));
    auto* obs = new korva::ui::DbText(p, QStringLiteral("dbtObservacaoPagFor"));
    // Bound to the title's data source, not to the payment row's as the controls above are.
    obs->SetDataSource(titulo_);
    obs->SetDataField(QStringLiteral("OBSERVACAO_PAGFOR"));
    // A label guesses the format by default and would render text that looks like markup; plain
    // text shows the remark as it was typed.
    obs->setTextFormat(Qt::PlainText);
    h->addWidget(obs, 1);
    if (aba->layout()) aba->layout()->addWidget(p);
  }

  // Citibank: the branch row in the panel the layout shows for an administrative cheque.
  if (QWidget* filial = Controle(QStringLiteral("pnlFilialCtb"))) {
    // Taken before the row is moved, because afterwards its parent is the new panel.
    QWidget* f = filial->parentWidget();
    auto* p = new Panel(f, QStringLiteral("pnlFilialCCCtb"));
    auto* h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    // The layout hands back the item that held the branch row: it is ours to free.
    if (f->layout()) delete f->layout()->replaceWidget(filial, p);
    // Replacing the item changes the layout only, so the row would still be a child of the old
    // parent. As a child of the new panel it is hidden and shown with it.
    filial->setParent(p);
    h->addWidget(filial);
  }

  // The banks whose forms come from the database.
  auto* safraCamara = new Panel(folha("tabSafraContaCorrente"), QStringLiteral("pnlSafraCamaraCompensacao"));
  new QHBoxLayout(safraCamara);
  modalidade_blocos::PoeNaFolha(folha("tabSafraContaCorrente"), safraCamara);
  // The same two groups go on both Safra pages. The empty suffix gives "rgSafraTipoDocumento" and
  // "TT" gives "rgSafraTipoDocumentoTT", which keeps the names distinct for lookups.
  for (const auto& [pagina, sufixo] : {std::pair{"tabSafraContaCorrente", ""}, std::pair{"tabSafraTitulo", "TT"}}) {
    grupo(folha(pagina), "rgSafraTipoDocumento" + QString::fromLatin1(sufixo), u("Tipo Documento"), ds,
          "TIPO_DOCUMENTO", {{"Outros", "OUT"}}, 1);
    grupo(folha(pagina), "rgSafraCodigoOcorrencia" + QString::fromLatin1(sufixo), u("Ocorrência"), ds,
          "INDICATIVO_FORMA_PAGAMENTO", {{"Inclusão", "01"}}, 1);
  }
  // The codes are text, so the leading zero of "018" is part of the value and has to stay.
  grupo(folha("tabSofisaContaCorrente"), QStringLiteral("rgpSofisaCamaraCompensacao"), u("Câmara de Compensação"), ds,
        "CODIGO_COMPENSACAO", {{"DOC", "700"}, {"TED", "018"}});
  grupo(folha("TbSCreditoCCSicoob"), QStringLiteral("cxDBRadioGroup28"), u("Câmara de Compensação"), ds,
        "CODIGO_COMPENSACAO", {{"DOC", "700"}, {"TED", "018"}});
  grupo(folha("tabSofisaPIX"), QStringLiteral("ckb_sofisa_tipo_do_pagamento"), u("Tipo do Pagamento"), ds,
        "FINALIDADE_DOC", {{" Crédito em Conta", "01"}}, 1);
  // All names are given because they break the derived pattern: "pnlExercicioBanrisul" would give
  // the edit "dbeExercicioBanrisul", not "edtExercicioBanrisul".
  const CampoPainel tributos[] = {
      {"pnlExercicioBanrisul", "LblExercicioBanrisul", "Exercício (DDMMAAAA)", "edtExercicioBanrisul", "EXERCICIO"},
      {"pnlReferenciaBanrisul", "lblBanrisulTributoNumeroReferencia", "Nº Referência (Tributo)",
       "edtBanrisulTributoNumeroReferencia", "NUMERO_REFERENCIA_TRIBUTO"},
      {"pnlExercicioSofisa", "LblExercicioSofisa", "Exercício (DDMMAAAA)", "edtExercicioSofisa", "EXERCICIO"},
      {"pnlReferenciaSofisa", "lblSofisaTributoNumeroReferencia", "Nº Referência (Tributo)",
       "edtSofisaTributoNumeroReferencia", "NUMERO_REFERENCIA_TRIBUTO"},
      {"pnlExercicioSicoob", "LblExercicioSicoob", "Exercício (DDMMAAAA)", "DBEditExercicioSicoob", "EXERCICIO"},
      {"pnlReferenciaSicoob", "Label310", "Nº Referência (Tributo)", "DBEdit189", "NUMERO_REFERENCIA_TRIBUTO"},
  };
  const char* const paginas[] = {"tabBanrisulTributo", "tabBanrisulTributo", "tabSofisaTributo",
                                 "tabSofisaTributo",   "TbSTributoSicoob",   "TbSTributoSicoob"};
  // Entry i goes to page i, two entries in a row for the same bank, so both arrays must keep the
  // same order and length.
  for (int i = 0; i < 6; ++i) painel(folha(paginas[i]), tributos[i], ds);
  // Eight characters hold DDMMAAAA without separators. This has to follow the loop above, which
  // creates the edits that Controle looks up.
  for (const char* e : {"edtExercicioBanrisul", "edtExercicioSofisa", "DBEditExercicioSicoob"})
    korva::ui::SetEditMaxLength(Controle<DbEdit>(QString::fromLatin1(e)), 8);

  // Only prepared here. AplicaFavorecido sets the company and opens it when the Itaú payee panel
  // is showing.
  Q_EmpresaLocal = std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"));
  Q_EmpresaLocal->SQL().SetText(
      QStringLiteral("SELECT /*PRG #6018 */ cgc, razao_social, tipo_pessoa\n"
                     "  FROM KORVA_FIS.empresa\n"
                     " WHERE codigo_empresa = :codigo_empresa"));
}

// Lays the page out again from the current row; with no open row it does nothing. The sequence is
// fixed: steps, then the payee lock, then the payee defaults.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraTelaModalidade() {
  if (!MainTable || !MainTable->Active()) return;
  modalidade_leiaute::Entrada e;
  e.banco = Campo("CODIGO_BANCO_MODALIDADE").AsFloat();
  e.leiaute_pagfor = leiaute_pagfor;
  e.codigo = Campo("MODALIDADE_PAGAMENTO").AsString();
  e.pagamentoFgts = Campo("PAGAMENTO_FGTS").AsVariant();
  e.bancoFornecedor = Campo("CODIGO_BANCO_FORNECEDOR").AsVariant();
  const bool temTitulo = titulo_ && titulo_->DataSet() && titulo_->DataSet()->Active();
  // Without an open title the payee code goes in as 0.
  e.favorecidoTitulo = temTitulo ? CampoTitulo("CODIGO_FAVORECIDO").AsFloat() : 0;
  e.insercao = Insercao();
  // The list may not have been built yet; the text then keeps its initial state.
  if (auto* lista = Controle<QComboBox>(QStringLiteral("dbFormaLancamentoSantander")))
    e.textoListaSantander = lista->currentText();
  e.descricaoModalidade = Campo("DESCRICAO_MODALIDADE").AsString();
  // Applied in the order received: when two steps set the same property of a control, the later
  // one stands.
  for (const modalidade_leiaute::Passo& p : modalidade_leiaute::ConfiguraTela(e).passos)
    AplicaPasso(int(p.ajuste), p.alvo, p.valor, p.item, p.valorItem);
  // Has to come after the steps, which can make locked fields editable and searches enabled again.
  MantemTravaFavorecido();
  // Last, because the payee rules ask which panels and tabs the steps left showing.
  AplicaFavorecido();
}

// The lock taken at the showing (TravaFavorecido) recorded what it changed: the payee and
// account edits and person-type groups it made read-only come back to read-only, the bank
// searches it disabled to disabled, so that a form chosen later (whose layout and key-type rule
// make account fields editable) leaves the title's payee as the title has it.
void TF_Titulo_Pagar_Detalhe_Modalidade::MantemTravaFavorecido() {
  // Nothing recorded means no lock was taken, so the bank searches below are left alone too.
  if (travados_.empty()) return;
  for (const EstadoTravado& t : travados_) {
    if (t.somenteLeitura) continue;  // read-only before the lock: not the lock's
    // Both casts give null for a null pointer, so a record whose control is gone is passed over.
    if (auto* e = qobject_cast<DbEdit*>(t.controle.data())) {
      e->SetReadOnly(true);
      e->SetColor(korva::ui::clBtnFace());
    } else if (auto* g = qobject_cast<DbRadioGroup*>(t.controle.data())) {
      g->SetReadOnly(true);
    }
  }
  // The searches are taken from the bank table and not from travados_; only banks flagged
  // travaFavorecido have theirs disabled.
  for (const modalidade_familias::BancoFornecedor& m : modalidade_familias::BancosFornecedor())
    if (m.travaFavorecido) framework::Habilita(Controle(m.botao), false);
}

// Carries out one step in two stages. The first switch takes the kinds whose target is not a
// control to change: for Escreve it is a column, for Chama the name of a routine. The others fall
// through to a lookup of the target as a control. The value is read according to the kind, as a
// flag, a text or a number; item and valorItem serve ItemHabilitado alone.
void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaPasso(int ajuste, const QString& alvo, const QVariant& valor, int item,
                                                     const QString& valorItem) {
  const bool on = valor.toBool();
  switch (Ajuste(ajuste)) {
    case Ajuste::Escreve:
      // Only a row being edited takes writes (a read-only opening shows the row as it is).
      if (!EmEdicao()) return;
      // An invalid value is the request to empty the column, which is different from writing an
      // empty text.
      if (valor.isValid())
        MainTable->FieldByName(alvo).SetValue(valor);
      else
        MainTable->FieldByName(alvo).Clear();
      return;
    case Ajuste::Chama:
      // The target is compared with the known routine names; one that matches none of them does
      // nothing.
      if (alvo == modalidade_leiaute::kMontaGridCamposBoleto) {
        MontaGridCamposBoleto();
      } else if (alvo == modalidade_leiaute::kConfiguraLayoutContasTributos) {
        ConfiguraLayoutContasTributos();
      } else if (alvo == modalidade_leiaute::kSaidaBanco) {
        // The value names an edit. When no bank member owns that edit, the exit routine is not
        // run.
        if (const auto* m = modalidade_familias::MembroDoEdit(valor.toString())) SaidaBanco(*m, Controle(m->edit));
      } else if (alvo == modalidade_leiaute::kFilialCitiBank) {
        // Here the value names a page, and the branch routine runs only while that page's tab is
        // shown.
        TabSheet* t = Pagina(valor.toString());
        if (t && korva::ui::PagesOf(t)->TabVisible(t))
          dbeFilialCitiBankExit(Controle(QStringLiteral("dbeFilialCitiBank")));
      } else if (alvo == modalidade_leiaute::kCliqueTipoChaveBanrisul) {
        // Runs the click handler with the group as sender, as a click by the user would.
        ckb_Banrisul_tipo_chave_pixClick(Controle(QStringLiteral("ckb_Banrisul_tipo_chave_pix")));
      } else if (alvo == modalidade_leiaute::kLimpaCampos) {
        LimpaCamposBanco(valor.toInt());
      }
      return;
    default:
      break;
  }
  // A control the payment-form lists or the tax codes build may not be there yet: nothing to set.
  QWidget* w = Controle(alvo);
  if (!w) return;
  switch (Ajuste(ajuste)) {
    case Ajuste::Visivel:
      w->setVisible(on);
      break;
    case Ajuste::Habilitado:
      framework::Habilita(w, on);
      break;
    case Ajuste::Editavel:
      DefineEdicaoCampo(w, on);
      break;
    case Ajuste::AbaVisivel:
      // The tab is switched through its page control and not with setVisible, because the page
      // widget itself is also hidden whenever another page is in front.
      if (auto* t = qobject_cast<TabSheet*>(w)) korva::ui::PagesOf(t)->SetTabVisible(t, on);
      break;
    case Ajuste::PaginaAtiva:
      if (auto* t = qobject_cast<TabSheet*>(w)) korva::ui::PagesOf(t)->SetActivePage(t);
      break;
    case Ajuste::Legenda:
      // A page carries its caption on the tab, a label in its own text; other controls are left as
      // they are.
      if (auto* t = qobject_cast<TabSheet*>(w))
        korva::ui::SetPageCaption(t, valor.toString());
      else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(valor.toString());
      break;
    case Ajuste::ItemHabilitado: {
      auto* g = qobject_cast<QGroupBox*>(w);
      // The position is the fallback; a stored value that the group knows takes precedence. In
      // rgTipoServicoDupBB the values are "20", "98", "22", so valorItem "22" selects position 2
      // whatever item says. Positions count from 0.
      int posicao = item;
      if (auto* db = qobject_cast<DbRadioGroup*>(w); db && db->Values().contains(valorItem))
        posicao = int(db->Values().indexOf(valorItem));
      korva::ui::SetRadioItemEnabled(g, posicao, on);
      break;
    }
    case Ajuste::Repinta:
      w->update();
      break;
    case Ajuste::Escolha:
    case Ajuste::EscolhaSeNenhuma: {
      // The choice is written to the column the group is bound to, so the value is a stored code
      // such as "20", not a caption or a position. Outside editing the row stays as it is.
      auto* g = qobject_cast<DbRadioGroup*>(w);
      if (!g || !EmEdicao()) break;
      // An index of 0 or more means something is already chosen, and this kind of step respects
      // it.
      if (Ajuste(ajuste) == Ajuste::EscolhaSeNenhuma && g->ItemIndex() >= 0) break;
      MainTable->FieldByName(g->DataField()).SetAsString(valor.toString());
      break;
    }
    case Ajuste::TamanhoMaximo:
      // The value is a count of characters.
      korva::ui::SetEditMaxLength(qobject_cast<DbEdit*>(w), valor.toInt());
      break;
    default:
      break;
  }
}

// Collects the facts the payee rules need, namely which controls belong to the page and the values
// of the payment row, the title and, for Itaú, the company. It then writes what the rules return.
// It depends on the visibility set by the steps, so it must not run before them.
void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaFavorecido() {
  // A control belongs to the page laid out for the bank and form when every page above it has
  // its tab shown and nothing between is hidden; which sub-page is in front, and whether the
  // window is on screen yet, do not matter.
  auto visivel = [this](const QString& nome) {
    // The prefix marks a page instead of a control; its four characters are cut, so "tab:TabPix"
    // asks about the tab of TabPix.
    if (nome.startsWith(QLatin1String("tab:"))) {
      TabSheet* t = Pagina(nome.mid(4));
      return t && korva::ui::PagesOf(t)->TabVisible(t);
    }
    // Climbs from the control to the window and answers true only on reaching it. An unknown name
    // gives no widget and so false. isHidden is used because it reports a widget that was itself
    // hidden, whereas isVisible would be false for everything before the window is shown.
    for (QWidget* w = Controle(nome); w; w = w->parentWidget()) {
      if (w == this) return true;
      if (auto* t = qobject_cast<TabSheet*>(w)) {
        // A page is judged by its tab alone, since a page behind another one is hidden without
        // being out of use.
        if (!korva::ui::PagesOf(t)->TabVisible(t)) return false;
      } else if (w->isHidden() && !qobject_cast<korva::ui::PageControl*>(w->parentWidget()) &&
                 !qobject_cast<QStackedWidget*>(w->parentWidget())) {
        return false;
      }
    }
    return false;
  };
  auto algum = [&](const QStringList& nomes) {
    return std::any_of(nomes.begin(), nomes.end(), visivel);
  };
  modalidade_leiaute::Favorecido f;
  f.insercao = Insercao();
  f.regraNome = algum(modalidade_leiaute::ControlesRegraNome());
  f.regraDocumento = algum(modalidade_leiaute::ControlesRegraDocumento());
  f.itauVisivel = visivel(modalidade_leiaute::kPainelFavorecidoItau);
  const modalidade_leiaute::ControlesFavorecido banco =
      modalidade_leiaute::ControlesDoBanco(Campo("CODIGO_BANCO_MODALIDADE").AsFloat(), leiaute_pagfor);
  // An empty name means the bank has no such control, which does not count as hidden. A name that
  // is given but not found does.
  f.nomeOculto = !banco.nome.isEmpty() && !visivel(banco.nome);
  f.dadosOculto = !banco.dados.isEmpty() && !visivel(banco.dados);
  for (const char* c : {"RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO", "CNPJ_CPF_FAVORECIDO",
                        "RAZAO_SOCIAL_SACADOR", "CNPJ_CPF_SACADOR", "RAZAO_SOCIAL_PAGADOR"})
    f.linha.insert(QString::fromLatin1(c), Campo(c).AsVariant());
  // Title columns are looked up with FindField, so one the dataset lacks is left out of the map;
  // with the title closed the map stays empty.
  korva::db::Dataset* titulo = titulo_ ? titulo_->DataSet() : nullptr;
  if (titulo && titulo->Active())
    for (const char* c : {"CODIGO_FAVORECIDO", "RAZAO_SOCIAL_FORNECEDOR", "TIPO_PESSOA_FORNECEDOR", "CGC_FORNECEDOR",
                          "CGC_FAVORECIDO", "RAZAO_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO_CCE",
                          "CODIGO_BANCO_FAVORECIDO_CCE", "AGENCIA_FAVORECIDO_CCE", "CONTA_FAVORECIDO_CCE",
                          "DIGITO_AGENCIA_CCE", "DIGITO_CONTA_FAVORECIDO_CCE"})
      if (korva::db::Field* campo = titulo->FindField(QString::fromLatin1(c)))
        f.titulo.insert(QString::fromLatin1(c), campo->AsVariant());
  if (f.itauVisivel) {
    // Closed first so that opening it again reads the company of the present title and not the
    // earlier result.
    Q_EmpresaLocal->Close();
    Q_EmpresaLocal->ParamByName(QStringLiteral("codigo_empresa"))
        .SetAsFloat(titulo && titulo->Active() ? CampoTitulo("CODIGO_EMPRESA_LOCAL").AsFloat() : 0);
    Q_EmpresaLocal->Open();
    // When the company is not found the map stays empty and the rules work without it.
    if (!Q_EmpresaLocal->IsEmpty())
      for (const char* c : {"RAZAO_SOCIAL", "TIPO_PESSOA", "CGC"})
        f.empresa.insert(QString::fromLatin1(c), Q_EmpresaLocal->FieldByName(QString::fromLatin1(c)).AsVariant());
  }
  // Everything above only reads the row; from here on it is written, so a form opened for viewing
  // gets no defaults.
  if (!EmEdicao()) return;
  // The rules work from the values gathered in f and are evaluated once, before the first write,
  // so one write does not alter the next. As with the Escreve step, an invalid value empties the
  // column.
  for (const modalidade_regras::Escrita& e : modalidade_leiaute::RegrasFavorecido(f)) {
    korva::db::Field& campo = MainTable->FieldByName(e.coluna);
    if (e.valor.isValid())
      campo.SetValue(e.valor);
    else
      campo.Clear();
  }
}
