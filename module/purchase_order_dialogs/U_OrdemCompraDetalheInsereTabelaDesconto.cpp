/*
 * Copies rows of a company's discount table into a purchase order. The user sets up to four codes,
 * typed or picked through a search, and both ways end in descreveFiltro, which shows the
 * description or sends the focus back to the edit. Confirming reads the four edits again, runs
 * Q_Consulta, asks with the row count and inserts the rows one by one. Company and order key are
 * not kept in the form: they are read from the detail window's order row at each use, so that row
 * has to stay open and unchanged while the dialog works.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheInsereTabelaDesconto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>

#include "module/core/NumEdit.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/CodigoPesquisa.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Prompts.h"

QPointer<TF_OrdemCompraDetalheInsereTabelaDesconto> F_OrdemCompraDetalheInsereTabelaDesconto;

using korva::db::Query;
using korva::ui::Label;
using korva::ui::SpeedButton;

namespace {

// Display text only. A filter counts as open because its code is 0, not because of what this label
// says.
const QString kTodas = QStringLiteral("< Todas > ");

// The detail window's order row.
QVariant campoDaOrdem(const QWidget* dono, const char* campo) {
  // The parent widget is tried first; with no parent, or one of another class, the cast gives null
  // and the global detail window takes its place.
  const auto* detalhe = qobject_cast<const TF_OrdemCompraDetalhe*>(dono);
  if (!detalhe) detalhe = F_OrdemCompraDetalhe;
  korva::db::Dataset* ordem = detalhe ? detalhe->MainTable : nullptr;
  // With no window, or a closed or empty order, the caller gets an empty variant and binds it as
  // it is, so nothing is thrown here.
  if (!ordem || !ordem->Active() || ordem->IsEmpty()) return {};
  const korva::db::Field* f = ordem->FindField(QString::fromUtf8(campo));
  return f ? f->AsVariant() : QVariant();
}

// The cast drops a fraction, which the edits cannot show anyway since they are set to zero
// decimals.
int filtro(const TNumEdit* e) { return static_cast<int>(e->Value()); }

}  // namespace

// Creates the queries first, then the grid row by row, and last wires the filters, because the
// wiring needs the edits and buttons to exist.
TF_OrdemCompraDetalheInsereTabelaDesconto::TF_OrdemCompraDetalheInsereTabelaDesconto(QWidget* owner)
    : TF_Single_Form5(owner) {
  SetName(QStringLiteral("F_OrdemCompraDetalheInsereTabelaDesconto"));
  SetCaption(QStringLiteral("Ordem Compra Inserir Tabela Desconto"));
  resize(520, 250);

  btnConfirma = framework::BotaoBarra(ToolBar1, QStringLiteral("btnConfirma"), QStringLiteral("&Confirma"),
                                      QStringLiteral("Fechar a tela"));
  btnConfirma->OnClick = [this](QObject* s) { btnConfirmaClick(s); };
  framework::ArrangeToolBar({btnConfirma, B_Sair});

  // empresa_ owns the query and Q_Empresa is a plain pointer to the same object, so it must not be
  // deleted or used after the form is gone.
  empresa_ = std::make_unique<Query>(QStringLiteral("Data_Base"));
  Q_Empresa = empresa_.get();
  // The '09' mask pads to two digits and keeps a leading blank for the sign: company 7 comes back
  // as " 07 - " followed by its name.
  Q_Empresa->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 8968*/ CODIGO_EMPRESA, TO_CHAR(CODIGO_EMPRESA,'09')||' - '||RAZAO_SOCIAL RAZAO_SOCIAL\n"
      "  FROM KORVA_FIS.EMPRESA\n"
      " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));

  // Every row of the company's table that matches the filters (0: any) and the order lacks.
  consulta_ = std::make_unique<Query>(QStringLiteral("Data_Base"));
  Q_Consulta = consulta_.get();
  // A filter parameter appears twice, in a comparison and in a test against 0. With
  // ID_ESPECIE_GADO = 2 only the comparison can hold; with 0 the second half is true for the row
  // and the comparison no longer matters. The species is tested on the joined weight class. NOT
  // EXISTS drops rows the order already has, so confirming twice with the same filters does not
  // copy them again.
  Q_Consulta->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 8968*/ TD.ID_TABELA_DESCONTO, TD.PERCENTUAL_DESCONTO\n"
      "  FROM KORVA_PEC.TABELA_DESCONTO TD\n"
      "  JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = TD.ID_CLASSIFICACAO_PESAGEM\n"
      " WHERE TD.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
      "   AND (CP.ID_ESPECIE_GADO = :ID_ESPECIE_GADO OR :ID_ESPECIE_GADO = 0)\n"
      "   AND (TD.ID_CLASSIFICACAO_PESAGEM = :ID_CLASSIFICACAO_PESAGEM OR :ID_CLASSIFICACAO_PESAGEM = 0)\n"
      "   AND (TD.ID_TIPIFICACAO_GADO = :ID_TIPIFICACAO_GADO OR :ID_TIPIFICACAO_GADO = 0)\n"
      "   AND (TD.ID_QUALIDADE_CARCACA = :ID_QUALIDADE_CARCACA OR :ID_QUALIDADE_CARCACA = 0)\n"
      "   AND NOT EXISTS (SELECT 1\n"
      "                     FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO OTD\n"
      "                    WHERE OTD.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "                      AND OTD.ID_TABELA_DESCONTO = TD.ID_TABELA_DESCONTO)\n"
      " ORDER BY TD.CODIGO_EMPRESA, CP.ID_ESPECIE_GADO, TD.ID_CLASSIFICACAO_PESAGEM, TD.ID_TIPIFICACAO_GADO,\n"
      "          TD.ID_QUALIDADE_CARCACA"));

  // One container holds the controls below the tool bar, so resizeEvent has a single widget to
  // place.
  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* grade = new QGridLayout(corpo_);
  grade->setContentsMargins(8, 8, 8, 8);
  grade->setHorizontalSpacing(6);
  grade->setVerticalSpacing(6);

  int linha = 0;
  // Builds one filter row. The last four parameters are references to member pointers, so a call
  // fills the form's own fields; linha is captured by reference and moves on by one per call.
  auto filtroComPesquisa = [&](const char* rotulo, const char* nomeRotulo, const char* nomeEdit, const char* nomeBotao,
                               const char* nomeTexto, Label*& l, TNumEdit*& e, SpeedButton*& b, Label*& t) {
    // Captions carry accents and are read as UTF-8; the object names are plain ASCII, for which
    // Latin-1 is enough.
    l = new Label(corpo_, QString::fromLatin1(nomeRotulo), QString::fromUtf8(rotulo));
    e = new TNumEdit(corpo_, QString::fromLatin1(nomeEdit));
    // Codes are whole numbers and not amounts: 1234 shows without decimals and without a thousands
    // separator.
    e->SetDecimals(0);
    e->SetShowSeparator(false);
    e->setFixedWidth(70);
    b = new SpeedButton(corpo_, QString::fromLatin1(nomeBotao), QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Pesquisa Acessores"));
    t = new Label(corpo_, QString::fromLatin1(nomeTexto), QStringLiteral("< Todas >"));
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    h->addWidget(e);
    h->addWidget(b);
    h->addWidget(t, 1);
    grade->addWidget(l, linha, 0);
    grade->addLayout(h, linha, 1);
    ++linha;
  };
  filtroComPesquisa("Espécie", "lblEspecie", "nedtEspecie", "btnEspecie", "txtEspecie", lblEspecie, nedtEspecie,
                    btnEspecie, txtEspecie);
  filtroComPesquisa("Classificação", "lblClassificacao", "nedtClassificacao", "btnClassificacao", "txtClassificacao",
                    lblClassificacao, nedtClassificacao, btnClassificacao, txtClassificacao);
  filtroComPesquisa("Tipificação", "lblTipificacao", "nedtTipificacao", "btnTipificacao", "txtTipificacao",
                    lblTipificacao, nedtTipificacao, btnTipificacao, txtTipificacao);
  filtroComPesquisa("Qualidade", "lblQualidade", "nedtQualidade", "btnQualidade", "txtQualidade", lblQualidade,
                    nedtQualidade, btnQualidade, txtQualidade);
  // linha is 4 by now, after the four filter rows 0 to 3.
  lblEmpresa = new Label(corpo_, QStringLiteral("lblEmpresa"), QStringLiteral("Empresa"));
  txtEmpresa = new Label(corpo_, QStringLiteral("txtEmpresa"));
  grade->addWidget(lblEmpresa, linha, 0);
  grade->addWidget(txtEmpresa, linha, 1);
  // The empty row 5 takes the spare height, which pushes the progress bar in row 6 to the bottom,
  // across both columns.
  grade->setRowStretch(linha + 1, 1);
  grade->setColumnStretch(1, 1);
  barraDeProgresso = new korva::ui::ProgressBar(corpo_, QStringLiteral("barraDeProgresso"));
  grade->addWidget(barraDeProgresso, linha + 2, 0, 1, 2);

  // Pointers to member functions let one loop wire the four filters. The edit, button and two
  // handlers in a row must belong to the same filter, or a search would fill one code and describe
  // another.
  const struct {
    TNumEdit* edit;
    SpeedButton* botao;
    void (TF_OrdemCompraDetalheInsereTabelaDesconto::*clique)(QObject*);
    void (TF_OrdemCompraDetalheInsereTabelaDesconto::*saida)(QObject*);
  } filtros[] = {
      {nedtEspecie, btnEspecie, &TF_OrdemCompraDetalheInsereTabelaDesconto::btnEspecieClick,
       &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtEspecieExit},
      {nedtClassificacao, btnClassificacao, &TF_OrdemCompraDetalheInsereTabelaDesconto::btnClassificacaoClick,
       &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtClassificacaoExit},
      {nedtTipificacao, btnTipificacao, &TF_OrdemCompraDetalheInsereTabelaDesconto::btnTipificacaoClick,
       &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtTipificacaoExit},
      {nedtQualidade, btnQualidade, &TF_OrdemCompraDetalheInsereTabelaDesconto::btnQualidadeClick,
       &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtQualidadeExit},
  };
  for (const auto& f : filtros) framework::LigaCodigoPesquisa(this, f.edit, f.botao, f.clique, f.saida);
  // setTabOrder works on pairs, so the chain is built from the first edit to the last.
  setTabOrder(nedtEspecie, nedtClassificacao);
  setTabOrder(nedtClassificacao, nedtTipificacao);
  setTabOrder(nedtTipificacao, nedtQualidade);
}

// Defaulted here and not in the header, which only forward-declares Query: unique_ptr needs the
// complete type to delete it.
TF_OrdemCompraDetalheInsereTabelaDesconto::~TF_OrdemCompraDetalheInsereTabelaDesconto() = default;

QVariant TF_OrdemCompraDetalheInsereTabelaDesconto::empresa() const { return campoDaOrdem(parentWidget(), "Empresa"); }
// The column name has an accent, which is why campoDaOrdem converts it from UTF-8.
QVariant TF_OrdemCompraDetalheInsereTabelaDesconto::ordem() const {
  return campoDaOrdem(parentWidget(), "Número Ordem Compra");
}

// The body is no part of a layout of the form, so it is placed by hand at each resize, after the
// base class has handled the event.
void TF_OrdemCompraDetalheInsereTabelaDesconto::resizeEvent(QResizeEvent* e) {
  TF_Single_Form5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}

void TF_OrdemCompraDetalheInsereTabelaDesconto::FormShow(QObject* Sender) {
  TF_Single_Form5::FormShow(Sender);
  SetActiveControl(nedtEspecie);
  // Closed before the parameter changes, so that Open runs the query again for the company of the
  // order shown now.
  Q_Empresa->Close();
  Q_Empresa->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa());
  Q_Empresa->Open();
  // A company that is not found gives an empty label and the dialog still opens.
  txtEmpresa->setText(Q_Empresa->IsEmpty() ? QString()
                                           : Q_Empresa->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString());
  // Puts the bar back in case an earlier run left it full.
  barraDeProgresso->SetPosition(0);
}

// Turns the code in an edit into the text beside it. Code 0 gives the open-filter text without
// touching the database; code 12 looks up DESCRICAO in tabela where chave is 12.
void TF_OrdemCompraDetalheInsereTabelaDesconto::descreveFiltro(TNumEdit* edit, Label* descricao, const QString& tabela,
                                                               const QString& chave) {
  const int codigo = filtro(edit);
  if (codigo <= 0) {
    descricao->setText(kTodas);
    return;
  }
  const QVariant texto = BuscaValor(tabela, QStringLiteral("DESCRICAO"), chave, QString(), codigo);
  // The label is written before the check, so a code that is not found cannot leave the
  // description of the previous one standing.
  descricao->setText(korva::db::isNull(texto) ? QString() : texto.toString());
  if (korva::db::isNull(texto)) {
    // The focus is set before the throw because nothing after it runs. The exception also leaves
    // the exit handler that called this method.
    SetActiveControl(edit);
    throw korva::Abort();
  }
}

// The four exit handlers differ only in edit, label, table and key column; the key must be the one
// of that table.
void TF_OrdemCompraDetalheInsereTabelaDesconto::nedtEspecieExit(QObject*) {
  descreveFiltro(nedtEspecie, txtEspecie, QStringLiteral("KORVA_PEC.ESPECIE_GADO"), QStringLiteral("ID_ESPECIE_GADO"));
}
void TF_OrdemCompraDetalheInsereTabelaDesconto::nedtClassificacaoExit(QObject*) {
  descreveFiltro(nedtClassificacao, txtClassificacao, QStringLiteral("KORVA_PEC.CLASSIFICACAO_PESAGEM"),
                 QStringLiteral("ID_CLASSIFICACAO_PESAGEM"));
}
void TF_OrdemCompraDetalheInsereTabelaDesconto::nedtTipificacaoExit(QObject*) {
  descreveFiltro(nedtTipificacao, txtTipificacao, QStringLiteral("KORVA_PEC.TIPIFICACAO_GADO"),
                 QStringLiteral("ID_TIPIFICACAO_GADO"));
}
void TF_OrdemCompraDetalheInsereTabelaDesconto::nedtQualidadeExit(QObject*) {
  descreveFiltro(nedtQualidade, txtQualidade, QStringLiteral("KORVA_PEC.QUALIDADE_CARCACA"),
                 QStringLiteral("ID_QUALIDADE_CARCACA"));
}

// The focus goes to the code edit, the search runs, a chosen code goes into the edit and the
// edit's exit rule describes it.
void TF_OrdemCompraDetalheInsereTabelaDesconto::pesquisa(TNumEdit* edit, const QString& sql, const QVariantMap& valores,
                                                         void (TF_OrdemCompraDetalheInsereTabelaDesconto::*saida)(QObject*)) {
  SetActiveControl(edit);
  const QVariant escolha = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString(), valores);
  // A null result means nothing was chosen, and the edit and its description stay as they were.
  if (korva::db::isNull(escolha)) return;
  // Setting the value in code is no focus change, so the exit rule is called directly afterwards
  // to refresh the description.
  edit->SetValue(escolha.toDouble());
  (this->*saida)(edit);
}

// The list takes no parameters: it does not depend on the order or on the other filters.
void TF_OrdemCompraDetalheInsereTabelaDesconto::btnEspecieClick(QObject*) {
  pesquisa(nedtEspecie,
           QStringLiteral("SELECT /*PRG# 8968*/ ID_ESPECIE_GADO \"Código\", DESCRICAO \"Descrição\"\n"
                          "  FROM KORVA_PEC.ESPECIE_GADO\n"
                          " ORDER BY DESCRICAO"),
           {}, &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtEspecieExit);
}

// The classes of the order's company for the typed species (0: every species).
void TF_OrdemCompraDetalheInsereTabelaDesconto::btnClassificacaoClick(QObject*) {
  // The text is tested and not the number, to tell an empty edit from a typed 0. Empty asks for
  // the species; 0 passes and lists the classes of the company whatever their species.
  if (nedtEspecie->text().trimmed().isEmpty()) {
    korva::ui::MessageDlg(QStringLiteral("É necessário informar a Espécie Gado!"), korva::ui::MsgType::Warning,
                          korva::ui::mbOK);
    SetActiveControl(nedtEspecie);
    return;
  }
  // With species 2 the list holds only classes of species 2 in the order's company. The company is
  // bound as well because the classes are kept per company.
  pesquisa(nedtClassificacao,
           QStringLiteral("SELECT /*PRG# 8968*/ ID_CLASSIFICACAO_PESAGEM \"Código\", DESCRICAO \"Descrição\",\n"
                          "       PESO_INICIAL \"Peso Inicial\", PESO_FINAL \"Peso Final\"\n"
                          "  FROM KORVA_PEC.CLASSIFICACAO_PESAGEM\n"
                          " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                          "   AND (ID_ESPECIE_GADO = :ID_ESPECIE_GADO OR :ID_ESPECIE_GADO = 0)\n"
                          " ORDER BY DESCRICAO"),
           {{QStringLiteral("CODIGO_EMPRESA"), empresa()}, {QStringLiteral("ID_ESPECIE_GADO"), filtro(nedtEspecie)}},
           &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtClassificacaoExit);
}

void TF_OrdemCompraDetalheInsereTabelaDesconto::btnTipificacaoClick(QObject*) {
  pesquisa(nedtTipificacao,
           QStringLiteral("SELECT /*PRG# 8968*/ ID_TIPIFICACAO_GADO \"Código\", DESCRICAO \"Descrição\"\n"
                          "  FROM KORVA_PEC.TIPIFICACAO_GADO\n"
                          " ORDER BY DESCRICAO"),
           {}, &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtTipificacaoExit);
}

void TF_OrdemCompraDetalheInsereTabelaDesconto::btnQualidadeClick(QObject*) {
  pesquisa(nedtQualidade,
           QStringLiteral("SELECT /*PRG# 8968*/ ID_QUALIDADE_CARCACA \"Código\", DESCRICAO \"Descrição\"\n"
                          "  FROM KORVA_PEC.QUALIDADE_CARCACA\n"
                          " ORDER BY DESCRICAO"),
           {}, &TF_OrdemCompraDetalheInsereTabelaDesconto::nedtQualidadeExit);
}

// Asks with the count, then copies row by row; each row commits on its own, so an error stops
// the loop with the rows already copied kept.
void TF_OrdemCompraDetalheInsereTabelaDesconto::btnConfirmaClick(QObject*) {
  // The query is closed before its parameters change; the codes come straight from the edits,
  // whatever the labels show at that moment.
  Q_Consulta->Close();
  Q_Consulta->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa());
  Q_Consulta->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetAsInteger(filtro(nedtEspecie));
  Q_Consulta->ParamByName(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")).SetAsInteger(filtro(nedtClassificacao));
  Q_Consulta->ParamByName(QStringLiteral("ID_TIPIFICACAO_GADO")).SetAsInteger(filtro(nedtTipificacao));
  Q_Consulta->ParamByName(QStringLiteral("ID_QUALIDADE_CARCACA")).SetAsInteger(filtro(nedtQualidade));
  // The order key serves the NOT EXISTS test, so the count below is of rows still to be copied.
  Q_Consulta->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetValue(ordem());
  Q_Consulta->Open();
  // The same count feeds the question and the upper end of the progress bar.
  const int linhas = Q_Consulta->RecordCount();
  // Nothing matches, or the order has the matching rows already. The dialog stays open so that
  // other filters can be tried.
  if (linhas == 0) {
    korva::ui::MessageDlg(QStringLiteral("Não existem registros a serem gerado(s)."), korva::ui::MsgType::Warning,
                          korva::ui::mbOK);
    return;
  }
  if (korva::ui::MessageDlg(QStringLiteral("Existem ") + QString::number(linhas) +
                                QStringLiteral(" registro(s) a ser(em) gerados. Deseja continuar?"),
                            korva::ui::MsgType::Confirmation, korva::ui::mbYesNo) != korva::ui::mrYes)
    return;

  barraDeProgresso->SetMin(0);
  barraDeProgresso->SetMax(linhas);
  barraDeProgresso->SetPosition(0);
  // One query with a fixed text serves the whole loop; only the parameter values change between
  // runs.
  Query insere(QStringLiteral("Data_Base"));
  // The COMMIT inside the block ends the session's open transaction, so a rollback afterwards
  // cannot undo a copied row, and work still pending on that session would be committed with it.
  // After an error the user can confirm again: NOT EXISTS leaves out what was already copied.
  insere.SQL().SetText(QStringLiteral(
      "BEGIN\n"
      "  INSERT INTO KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO\n"
      "    (ID_OC_TABELA_DESCONTO, ID_TABELA_DESCONTO, ID_ORDEM_COMPRA_GADO, PERCENTUAL_DESCONTO, DATA_CRIACAO,\n"
      "     USUARIO_CRIACAO)\n"
      "  VALUES\n"
      "    (KORVA_PEC.SQ_ORDEM_COMPRA_TABELA_DESCONT.NEXTVAL, :ID_TABELA_DESCONTO, :ID_ORDEM_COMPRA_GADO,\n"
      "     :PERCENTUAL_DESCONTO, SYSDATE, USER);\n"
      "  COMMIT;\n"
      "END;"));
  for (Q_Consulta->First(); !Q_Consulta->Eof(); Q_Consulta->Next()) {
    insere.ParamByName(QStringLiteral("ID_TABELA_DESCONTO"))
        .SetAsFloat(Q_Consulta->FieldByName(QStringLiteral("ID_TABELA_DESCONTO")).AsFloat());
    insere.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetValue(ordem());
    // The percentage is stored in the order's own row, next to the key of the table row it came
    // from.
    insere.ParamByName(QStringLiteral("PERCENTUAL_DESCONTO"))
        .SetValue(Q_Consulta->FieldByName(QStringLiteral("PERCENTUAL_DESCONTO")).AsVariant());
    insere.ExecSQL();
    barraDeProgresso->StepIt();
  }
  // Reached only when the loop has finished; an exception from an insert leaves the dialog open.
  Close();
}
