/*
 * Drives the dialog that edits one cost row of a payable title: it looks codes up, checks them
 * against Oracle and writes the matching descriptions into the row. plano_contas_unificado, read
 * in FormShow, picks between two rule sets: at 1 the budget item code is itself a ledger account
 * number, otherwise the item is tied to cost objects through EMPENHO_CONTA. A search button stores
 * the picked code and then calls the exit handler of its field, so typed and picked codes meet the
 * same checks. In unified mode verifica_conta_contabil loads Q_ContaContabil, which the cost
 * object check and search then read. The row belongs to the editor's dataset, so handlers call
 * EditaLinha before they write to it.
 */
#include "module/payables/U_Titulo_Pagar_Detalhe_Custo_Dialogo.h"

#include <QGridLayout>

#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/CodigoPesquisa.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/purchase_order_dialogs/U_AcertoDetalheItem.h"
#include "module/banks/Comum.h"
#include "platform/db/Errors.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Query;
using korva::ui::MsgType;

// A QPointer does not own the form and turns null when the form is destroyed, so code that reaches
// the dialog through it can test it first.
QPointer<TF_Titulo_Pagar_Detalhe_Custo> F_Titulo_Pagar_Detalhe_Custo;

namespace {

// Both Query objects built in this file, the dialog's own and the one ContaContabilDoEmpenho
// returns, open on this name.
const QString kBase = QStringLiteral("Data_Base");

// The account is matched by number against the budget item code. HAVING COUNT(*) = 1 empties a
// subquery unless exactly one cost object is linked: with one link the code and description come
// back, with none or three both are NULL while POSSUI_OBJETO_CUSTO still gives 0 or 3. MAX is
// there only because the subquery is an aggregate; it picks from a single row. NVL turns an unset
// cost centre flag into 0, which verifica_conta_contabil treats as "takes no cost object".
const char* const kContaContabil =
    "SELECT /*PRG #4046*/ C.CODIGO_CONTA_CONTABIL, C.CONTA, NVL(C.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO,\n"
    "       (SELECT COUNT(*) FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO\n"
    "         WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,\n"
    "       (SELECT MAX(CO.CODIGO_OBJETO_CUSTO) FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO\n"
    "         WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL\n"
    "        HAVING COUNT(*) = 1) CODIGO_OBJETO_CUSTO,\n"
    "       (SELECT MAX(O.DESCRICAO) FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO\n"
    "          JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = CO.CODIGO_OBJETO_CUSTO\n"
    "         WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL\n"
    "        HAVING COUNT(*) = 1) DESCRICAO\n"
    "  FROM KORVA_FIS.CONTA_CONTABIL C\n"
    " WHERE C.CONTA = :codigo_empenho\n"
    "   AND (C.CODIGO_EMPRESA = :codigo_empresa\n"
    "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F\n"
    "                                 WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa))";

// Closing first makes the following Open run the statement again with the new values instead of
// keeping the rows of the previous account. codigo_empresa stands twice in the statement but is
// set once, by name.
void abreContaContabil(Query& q, const QVariant& empenho, const QVariant& empresa) {
  q.Close();
  q.ParamByName(QStringLiteral("codigo_empenho")).SetValue(empenho);
  q.ParamByName(QStringLiteral("codigo_empresa")).SetValue(empresa);
  q.Open();
}

// The user's employee code, as the statements below compare it.
const char* const kFuncionario = "(SELECT FU.CODIGO_FUNCIONARIO FROM KORVA_RH.FUNCIONARIO FU WHERE FU.USERNAME = USER)";

// Only the presence of a row counts, which is why the statements passed here select a constant 1.
// The query lives just for this expression.
bool existe(const QString& sql, const QVariantMap& valores) { return !payables::AbreConsulta(sql, valores)->IsEmpty(); }

}  // namespace

// Builds its own query instead of reusing the dialog's Q_ContaContabil, so a caller can neither
// move nor close the one the open dialog depends on. The caller owns the result, already open; it
// has no rows when no account matches.
std::unique_ptr<Query> ContaContabilDoEmpenho(const QVariant& CodigoEmpenho, const QVariant& CodigoEmpresa) {
  auto q = std::make_unique<Query>(kBase);
  q->SQL().SetText(QString::fromLatin1(kContaContabil));
  abreContaContabil(*q, CodigoEmpenho, CodigoEmpresa);
  return q;
}

// Builds the controls in code and binds them to field names only. The data source comes later, in
// FormShow, because it belongs to the title detail form, which need not exist yet when this object
// is built.
TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(QWidget* owner) : TF_DetailGrid2(owner) {
  using namespace korva::ui;
  SetName(QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"));
  SetCaption(QStringLiteral("Distribuição Financeira"));
  resize(560, 330);
  // contaContabil_ owns the query; the public Q_ContaContabil is a plain pointer to the same
  // object, so it must not be deleted and is valid only as long as the dialog. The query stays
  // closed until verifica_conta_contabil opens it, hence the Active() tests in DBEdit2Exit.
  contaContabil_ = std::make_unique<Query>(kBase);
  Q_ContaContabil = contaContabil_.get();
  Q_ContaContabil->SetName(QStringLiteral("Q_ContaContabil"));
  Q_ContaContabil->SQL().SetText(QString::fromLatin1(kContaContabil));

  auto* corpo = new QWidget(this);
  corpo->setGeometry(8, 48, 544, 270);
  auto* g = new QGridLayout(corpo);
  // Makes the "..." buttons. NoFocus keeps a click from taking the focus out of the code field, so
  // the click by itself does not count as leaving that field.
  auto busca = [corpo](const char* nome) {
    auto* b = new SpeedButton(corpo, QString::fromLatin1(nome), QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  Label1 = new Label(corpo, QStringLiteral("Label1"), QStringLiteral("Valor"));
  DBEdit1 = new DbCalcEdit(corpo, QStringLiteral("DBEdit1"));
  DBEdit1->SetDataField(QStringLiteral("VALOR"));
  Label2 = new Label(corpo, QStringLiteral("Label2"), QStringLiteral("Empenho"));
  DBEdit3 = new DbEdit(corpo, QStringLiteral("DBEdit3"));
  DBEdit3->SetDataField(QStringLiteral("CODIGO_EMPENHO"));
  b_empenho = busca("b_empenho");
  DBText1 = new DbText(corpo, QStringLiteral("DBText1"));
  DBText1->SetDataField(QStringLiteral("DESCRICAO_EMPENHO"));
  Label3 = new Label(corpo, QStringLiteral("Label3"), QStringLiteral("Objeto Custo"));
  DBEdit2 = new DbEdit(corpo, QStringLiteral("DBEdit2"));
  DBEdit2->SetDataField(QStringLiteral("CODIGO_OBJETO_CUSTO"));
  b_objeto = busca("b_objeto");
  DBText2 = new DbText(corpo, QStringLiteral("DBText2"));
  DBText2->SetDataField(QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
  L_Conta_Contabil = new Label(corpo, QStringLiteral("L_Conta_Contabil"));
  // The history label, field, button and description share one panel so that FormShow can show or
  // hide the whole line with a single call.
  pnlHistorico = new Panel(corpo, QStringLiteral("pnlHistorico"));
  auto* h = new QHBoxLayout(pnlHistorico);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new Label(pnlHistorico, QStringLiteral("Label4"), QStringLiteral("Histórico")));
  DBEdit4 = new DbEdit(pnlHistorico, QStringLiteral("DBEdit4"));
  DBEdit4->SetDataField(QStringLiteral("CODIGO_HISTORICO"));
  btn_historico = new SpeedButton(pnlHistorico, QStringLiteral("btn_historico"), QStringLiteral("..."));
  btn_historico->setFocusPolicy(Qt::NoFocus);
  DBText3 = new DbText(pnlHistorico, QStringLiteral("DBText3"));
  DBText3->SetDataField(QStringLiteral("DESCRICAO_HISTORICO"));
  h->addWidget(DBEdit4);
  h->addWidget(btn_historico);
  h->addWidget(DBText3, 1);
  Label5 = new Label(corpo, QStringLiteral("Label5"), QStringLiteral("Observação"));
  DBMemo1 = new DbMemo(corpo, QStringLiteral("DBMemo1"));
  DBMemo1->SetDataField(QStringLiteral("OBSERVACAO"));
  Label6 = new Label(corpo, QStringLiteral("Label6"), QStringLiteral("A Distribuir"));
  L_ADistribuir = new Label(corpo, QStringLiteral("L_ADistribuir"));
  // The last widget of a line carries linha++, so the next one starts a new grid row: value on row
  // 0, budget item on 1, ledger account on 2, cost object on 3, history on 4, the note's label on
  // 5 and the memo on 6. A widget added to an existing line must go before the one with the
  // increment.
  int linha = 0;
  g->addWidget(Label1, linha, 0);
  g->addWidget(DBEdit1, linha, 1);
  g->addWidget(Label6, linha, 3);
  g->addWidget(L_ADistribuir, linha++, 4);
  g->addWidget(Label2, linha, 0);
  g->addWidget(DBEdit3, linha, 1);
  g->addWidget(b_empenho, linha, 2);
  g->addWidget(DBText1, linha++, 3, 1, 2);
  g->addWidget(L_Conta_Contabil, linha++, 1, 1, 4);
  g->addWidget(Label3, linha, 0);
  g->addWidget(DBEdit2, linha, 1);
  g->addWidget(b_objeto, linha, 2);
  g->addWidget(DBText2, linha++, 3, 1, 2);
  g->addWidget(pnlHistorico, linha++, 0, 1, 5);
  g->addWidget(Label5, linha++, 0, 1, 5);
  g->addWidget(DBMemo1, linha++, 0, 1, 5);

  using T = TF_Titulo_Pagar_Detalhe_Custo;
  // Ties each code field to its search button, click handler and exit handler. The pairing must
  // stay matched: b_empenhoClick ends in DBEdit3Exit, b_objetoClick in DBEdit2Exit and
  // btn_historicoClick in DBEdit4Exit.
  framework::LigaCodigoPesquisa(this, DBEdit3, b_empenho, &T::b_empenhoClick, &T::DBEdit3Exit);
  framework::LigaCodigoPesquisa(this, DBEdit2, b_objeto, &T::b_objetoClick, &T::DBEdit2Exit);
  framework::LigaCodigoPesquisa(this, DBEdit4, btn_historico, &T::btn_historicoClick, &T::DBEdit4Exit);
}

TF_Titulo_Pagar_Detalhe_Custo::~TF_Titulo_Pagar_Detalhe_Custo() = default;

// Gives the field of the current row by reference, so writing through it changes the dataset
// directly. Call EditaLinha before a write.
korva::db::Field& TF_Titulo_Pagar_Detalhe_Custo::Campo(const char* nome) const {
  return MainTable->FieldByName(QString::fromLatin1(nome));
}

// The company is read from the title itself at each call, so it follows the title now open.
// Without the title form the result is an empty QVariant, which then goes into the queries as the
// company.
QVariant TF_Titulo_Pagar_Detalhe_Custo::Empresa() const {
  return F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant()
                        : QVariant();
}

// Leaves a row that is already in Edit or Insert alone, so a new row stays an insert, and moves
// any other state to Edit. Calling it repeatedly is harmless, which lets the handlers call one
// another.
void TF_Titulo_Pagar_Detalhe_Custo::EditaLinha() {
  if (MainTable->State() != DataSetState::Edit && MainTable->State() != DataSetState::Insert) MainTable->Edit();
}

// The order matters here: plano_contas_unificado and the enabled state of the fields must be set
// before DBEdit2Exit runs, since that handler branches on both.
void TF_Titulo_Pagar_Detalhe_Custo::FormShow(QObject* Sender) {
  FirstTabField = DBEdit1;
  // With no detail form the controls get a null source and so are bound to no dataset.
  korva::db::DataSource* fonte = F_Titulo_Pagar_Detalhe ? F_Titulo_Pagar_Detalhe->DS_Custo_Titulo_Pagar : nullptr;
  for (korva::ui::DataControl* c : std::initializer_list<korva::ui::DataControl*>{DBEdit1, DBEdit3, DBText1, DBEdit2,
                                                                                   DBText2, DBEdit4, DBText3, DBMemo1})
    c->SetDataSource(fonte);
  TF_DetailGrid2::FormShow(Sender);
  B_Grava->setEnabled(true);
  B_Novo->setEnabled(true);
  plano_contas_unificado = LeValorConfig(QStringLiteral("plano_contas_unificado")).toInt();
  // Rows whose ORIGEM is "A" keep their budget item and cost object locked; value, history and
  // note are not touched by this lock.
  const bool livre = Campo("ORIGEM").AsString() != QLatin1String("A");
  for (QWidget* w : std::initializer_list<QWidget*>{DBEdit3, b_empenho, DBEdit2, b_objeto}) w->setEnabled(livre);
  // A new row has no codes yet, so the account label is just emptied. For an existing row
  // DBEdit2Exit fills it; when the cost object field is disabled that handler only shows the
  // account and checks nothing.
  if (MainTable->State() == DataSetState::Insert)
    L_Conta_Contabil->clear();
  else
    DBEdit2Exit(DBEdit2);
  // The state is tested after DBEdit2Exit, which may itself have put the row into Edit through
  // EditaLinha. This call also covers a row whose cost object is empty, where DBEdit2Exit returns
  // early and the field would not yet follow the account.
  if (MainTable->State() == DataSetState::Edit && plano_contas_unificado == 1 && !Campo("CODIGO_EMPENHO").IsNull())
    verifica_conta_contabil(Campo("CODIGO_EMPENHO").AsFloat());
  // In unified mode the budget item code is the account number, so the field is relabelled and the
  // separate account line, which would repeat it, is hidden.
  Label2->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
  L_Conta_Contabil->setVisible(plano_contas_unificado != 1);
  // The history line shows only when this accounting parameter is 1; any other value, or one that
  // converts to 0, hides it.
  const QVariant historico = BuscaValor(QStringLiteral("KORVA_FIS.PARAMETRO_CONTABIL"), QStringLiteral("VALOR_N"),
                                        QStringLiteral("NOME"), {}, QStringLiteral("p$_visualiza_historico_titulo_pagar"));
  pnlHistorico->setVisible(historico.toInt() == 1);
  // The amount is copied as text once, when the dialog opens. It does not change while the value
  // is being edited.
  if (F_Titulo_Pagar_Detalhe) L_ADistribuir->setText(F_Titulo_Pagar_Detalhe->DBText23->text());
}

// Reopens Q_ContaContabil for the given item, then sets the cost object and its controls from two
// figures: the cost centre flag and the number of linked objects. It writes to the row, so it is
// more than a check: the row is in Edit or Insert afterwards even when no branch below applies.
void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(double CodigoEmpenho) {
  abreContaContabil(*Q_ContaContabil, CodigoEmpenho, Empresa());
  EditaLinha();
  const double centro = Q_ContaContabil->FieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO")).AsFloat();
  const double objetos = Q_ContaContabil->FieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).AsFloat();
  // Flag 1 with one linked object leaves no choice: that object is written over whatever the row
  // held and the field becomes read-only. It is not disabled here, so DBEdit2Exit still treats it
  // as a live field and checks the object.
  if (centro == 1 && objetos == 1) {
    Campo("CODIGO_OBJETO_CUSTO").SetValue(Q_ContaContabil->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).AsVariant());
    Campo("DESCRICAO_OBJETO_CUSTO").SetValue(Q_ContaContabil->FieldByName(QStringLiteral("DESCRICAO")).AsVariant());
    DBEdit2->SetReadOnly(true);
    // Flag 1 with three linked objects, or with none, lets the user choose and undoes the
    // read-only state left by an earlier account. An "A" row in the same case matches no branch,
    // so its controls stay locked as FormShow left them.
    b_objeto->setEnabled(false);
  } else if (centro != 0 && Campo("ORIGEM").AsString() != QLatin1String("A")) {
    DBEdit2->SetReadOnly(false);
    DBEdit2->setEnabled(true);
    b_objeto->setEnabled(true);
  } else if (centro == 0) {
    Campo("CODIGO_OBJETO_CUSTO").Clear();
    Campo("DESCRICAO_OBJETO_CUSTO").Clear();
    DBEdit2->setEnabled(false);
    b_objeto->setEnabled(false);
  }
}

// A disabled or blank field is left unchecked so that the user can move on; B_GravaClick is what
// stops a blank code from being saved.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit(QObject*) {
  if (!DBEdit3->isEnabled() || DBEdit3->Text().trimmed().isEmpty()) return;
  const QVariant empenho = Campo("CODIGO_EMPENHO").AsVariant();
  const bool unificado = plano_contas_unificado == 1;
  // Runs before the code is validated, so the cost object may already have been filled or cleared
  // when the code is then refused.
  if (unificado) verifica_conta_contabil(empenho.toDouble());
  const QVariantMap chaves{{QStringLiteral("EMPENHO"), empenho}, {QStringLiteral("EMPRESA"), Empresa()}};
  // In unified mode the item must belong to a group of type D or I, and ContaContabilValida is
  // asked only if that holds. Otherwise the item must also be active, be financial, and have a
  // cost object in this company that the user's employee code is linked to.
  const bool valido =
      unificado
          ? existe(QStringLiteral("SELECT 1 FROM KORVA_GER.EMPENHO E\n"
                                  "  JOIN KORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO\n"
                                  " WHERE E.CODIGO_EMPENHO = :EMPENHO AND G.TIPO IN ('D', 'I')"),
                   chaves) &&
                ContaContabilValida(empenho, Empresa())
          : existe(QStringLiteral("SELECT 1 FROM KORVA_GER.EMPENHO E\n"
                                  "  JOIN KORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO\n"
                                  "  JOIN KORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO\n"
                                  "  JOIN KORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO\n"
                                  " WHERE E.CODIGO_EMPENHO = :EMPENHO AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1\n"
                                  "   AND G.TIPO IN ('D', 'I') AND EC.CODIGO_EMPRESA = :EMPRESA\n"
                                  "   AND OCF.CODIGO_FUNCIONARIO = ") +
                       QString::fromLatin1(kFuncionario),
                   chaves);
  // The focus goes back to the field before the refusal, so the user lands on the code that has to
  // be corrected.
  if (!valido) {
    SetActiveControl(DBEdit3);
    payables::Recusa(unificado ? QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar "
                                     "marcada como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!")
                    : QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode "
                                     "não estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!"));
  }
  const QString descricao = BuscaValor(QStringLiteral("KORVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                       QStringLiteral("CODIGO_EMPENHO"), {}, empenho)
                                .toString();
  // The code goes in front of the trimmed description: item 4102 named "Energia " is stored as
  // "(4102) Energia".
  EditaLinha();
  Campo("DESCRICAO_EMPENHO")
      .SetAsString(QStringLiteral("(") + empenho.toString().trimmed() + QStringLiteral(") ") + descricao.trimmed());
}

// The ledger account the budget item and cost object are booked to.
void TF_Titulo_Pagar_Detalhe_Custo::MostraContaContabil(const QVariant& objeto) {
  // The database function picks the account from item, company and cost object; ROWNUM = 1 keeps
  // one row if several accounts share that number. With no match the label is emptied, so it
  // cannot go on showing the account of an earlier choice.
  const auto q = payables::AbreConsulta(
      QStringLiteral("SELECT /*PRG #4046*/ C.CONTA || ' - ' || C.DESCRICAO FROM KORVA_FIS.CONTA_CONTABIL C\n"
                     " WHERE C.CONTA = KORVA_FIN.PROCURA_CONTA_EMPENHO(:EMPENHO, :EMPRESA, :OBJETO)\n"
                     "   AND ROWNUM = 1"),
      {{QStringLiteral("EMPENHO"), Campo("CODIGO_EMPENHO").AsVariant()},
       {QStringLiteral("EMPRESA"), Empresa()},
       {QStringLiteral("OBJETO"), objeto}});
  L_Conta_Contabil->setText(q->IsEmpty() ? QString() : q->FieldAt(0).AsString());
}

// Checks the cost object and fills in its description. FormShow and b_objetoClick call it directly
// as well, so it must work without a real focus change.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(QObject*) {
  // A disabled field holds nothing the user can correct, so the account is shown and the checks
  // are skipped.
  if (!DBEdit2->isEnabled()) {
    MostraContaContabil(Campo("CODIGO_OBJETO_CUSTO").AsVariant());
    return;
  }
  if (DBEdit2->Text().trimmed().isEmpty()) return;
  const bool unificado = plano_contas_unificado == 1;
  if (unificado) {
    verifica_conta_contabil(Campo("CODIGO_EMPENHO").AsFloat());
    // An account without cost centres has just cleared the object: nothing left to check.
    if (!DBEdit2->isEnabled() || Campo("CODIGO_OBJETO_CUSTO").IsNull()) {
      MostraContaContabil(Campo("CODIGO_OBJETO_CUSTO").AsVariant());
      return;
    }
  }
  // Read only after verifica_conta_contabil, which may have replaced the object with the account's
  // single one; a value taken earlier could be out of date.
  const QVariant objeto = Campo("CODIGO_OBJETO_CUSTO").AsVariant();
  // One map serves both modes, though each statement names only some of the keys. CONTA stays
  // empty while Q_ContaContabil is closed, as a closed query has no current row to read.
  const QVariantMap chaves{{QStringLiteral("OBJETO"), objeto},
                           {QStringLiteral("EMPENHO"), Campo("CODIGO_EMPENHO").AsVariant()},
                           {QStringLiteral("EMPRESA"), Empresa()},
                           {QStringLiteral("CONTA"), Q_ContaContabil->Active()
                                                         ? Q_ContaContabil->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).AsVariant()
                                                         : QVariant()}};
  // Common to both modes: the object must be active and linked to the employee whose user name is
  // the database session's USER. It ends inside the WHERE clause, so further conditions can be
  // appended with AND.
  const QString doUsuario = QStringLiteral(
      "SELECT 1 FROM KORVA_GER.OBJETO_CUSTO O\n"
      "  JOIN KORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
      " WHERE O.CODIGO_OBJETO_CUSTO = :OBJETO AND O.ATIVO = 1 AND OCF.CODIGO_FUNCIONARIO = ") +
      QString::fromLatin1(kFuncionario);
  bool valido;
  if (unificado) {
    // The object has to be among the account's linked ones only when there is more than one. With
    // three links it must be one of the three; with none, any active object of the user passes.
    const bool variosObjetos =
        Q_ContaContabil->Active() && Q_ContaContabil->FieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).AsFloat() > 1;
    valido = existe(doUsuario + (variosObjetos ? QStringLiteral(
                                                     "\n   AND EXISTS (SELECT 1 FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO\n"
                                                     "                WHERE CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
                                                     "                  AND CO.CODIGO_CONTA_CONTABIL = :CONTA)")
                                               : QString()),
                    chaves);
  } else {
    // Outside unified mode the object must be linked to this budget item in this same company; a
    // link in another company does not count.
    valido = existe(doUsuario + QStringLiteral("\n   AND EXISTS (SELECT 1 FROM KORVA_GER.EMPENHO_CONTA EC\n"
                                               "                WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
                                               "                  AND EC.CODIGO_EMPENHO = :EMPENHO AND EC.CODIGO_EMPRESA = :EMPRESA)"),
                    chaves);
  }
  if (!valido) {
    SetActiveControl(DBEdit2);
    payables::Recusa(unificado ? QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, "
                                     "pode não estar ativo ou não pertencer a esta conta contábil! Verifique no cadastro de "
                                     "Conta Contábil!")
                    : QStringLiteral("Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, "
                                     "pode não estar ativo ou não pertencer a este empenho! Verifique no cadastro de empenho!"));
  }
  EditaLinha();
  Campo("DESCRICAO_OBJETO_CUSTO")
      .SetValue(BuscaValor(QStringLiteral("KORVA_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("CODIGO_OBJETO_CUSTO"), {}, objeto));
  MostraContaContabil(objeto);
}

// An empty code is a valid choice here: it clears the description, so the old text does not
// outlive the code. Clearing is a write too, hence EditaLinha in both cases.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit(QObject*) {
  const QVariant codigo = Campo("CODIGO_HISTORICO").AsVariant();
  EditaLinha();
  Campo("DESCRICAO_HISTORICO")
      .SetValue(korva::db::isNull(codigo) ? QVariant()
                                          : BuscaValor(QStringLiteral("KORVA_FIS.HISTORICO"), QStringLiteral("DESCRICAO"),
                                                       QStringLiteral("CODIGO_HISTORICO"), {}, codigo));
}

// The enabled test repeats the lock set by FormShow, so it holds however this handler is called.
void TF_Titulo_Pagar_Detalhe_Custo::b_empenhoClick(QObject*) {
  if (!b_empenho->isEnabled()) return;
  const QString sql =
      plano_contas_unificado == 1
          ? QStringLiteral("SELECT DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Conta Contábil\"\n"
                           "  FROM KORVA_GER.EMPENHO E\n"
                           "  JOIN KORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO\n"
                           "  JOIN KORVA_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO\n"
                           " WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND G.TIPO IN ('D', 'I')\n"
                           "   AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F\n"
                           "                                                       WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))\n"
                           "   AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0")
          : QStringLiteral("SELECT DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código Empenho\"\n"
                           "  FROM KORVA_GER.EMPENHO E\n"
                           "  JOIN KORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO\n"
                           "  JOIN KORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO\n"
                           " WHERE EC.CODIGO_EMPRESA = :EMPRESA AND OCF.CODIGO_FUNCIONARIO = ") +
                QString::fromLatin1(kFuncionario);
  // The first number matches the position of the code column in the select list: 2 here, 1 in
  // btn_historicoClick, where the code comes first. Changing the column order means changing these
  // numbers as well.
  const QVariant v = F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, {}, {{QStringLiteral("EMPRESA"), Empresa()}});
  // An empty result leaves before EditaLinha, so closing the search without a choice does not
  // change the row.
  if (korva::db::isNull(v)) return;
  EditaLinha();
  Campo("CODIGO_EMPENHO").SetValue(v);
  // The pick goes through the same check as a typed code, which also tests conditions the budget
  // item list does not filter on, such as E.ATIVO, and writes the description.
  DBEdit3Exit(DBEdit3);
}

void TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick(QObject*) {
  if (!b_objeto->isEnabled()) return;
  // Starts from the same user and active-object conditions as DBEdit2Exit, and the conditions
  // added below mirror that handler, so list and check must be changed together.
  QString sql = QStringLiteral(
      "SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\"\n"
      "  FROM KORVA_GER.OBJETO_CUSTO O\n"
      "  JOIN KORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
      " WHERE O.ATIVO = 1 AND OCF.CODIGO_FUNCIONARIO = ") + QString::fromLatin1(kFuncionario);
  QVariantMap valores;
  if (plano_contas_unificado != 1) {
    sql += QStringLiteral("\n   AND EXISTS (SELECT 1 FROM KORVA_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO\n"
                          "                  AND EC.CODIGO_EMPENHO = :EMPENHO AND EC.CODIGO_EMPRESA = :EMPRESA)");
    valores = {{QStringLiteral("EMPENHO"), Campo("CODIGO_EMPENHO").AsVariant()}, {QStringLiteral("EMPRESA"), Empresa()}};
  } else {
    // Loads the account of the row's current item, so that the count and account code read next do
    // not come from an earlier one.
    verifica_conta_contabil(Campo("CODIGO_EMPENHO").AsFloat());
    // With one linked object or none no condition is added, and valores stays empty because the
    // statement then has no parameters.
    if (Q_ContaContabil->FieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).AsFloat() > 1) {
      sql += QStringLiteral("\n   AND EXISTS (SELECT 1 FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO\n"
                            "                WHERE CO.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO AND CO.CODIGO_CONTA_CONTABIL = :CONTA)");
      valores = {{QStringLiteral("CONTA"), Q_ContaContabil->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).AsVariant()}};
    }
  }
  const QVariant v = F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, {}, valores);
  if (korva::db::isNull(v)) return;
  EditaLinha();
  Campo("CODIGO_OBJETO_CUSTO").SetValue(v);
  DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe_Custo::btn_historicoClick(QObject*) {
  const QVariant v = F_PesquisaGlobal5->Open(
      QStringLiteral("SELECT H.CODIGO_HISTORICO \"Código\", H.DESCRICAO \"Descrição\" FROM KORVA_FIS.HISTORICO H "
                     "ORDER BY H.DESCRICAO"),
      1, 2, 1, pgWordSearch, {});
  if (korva::db::isNull(v)) return;
  EditaLinha();
  Campo("CODIGO_HISTORICO").SetValue(v);
  // The search returns only the code, so the row's ID_HISTORICO is looked up from it; DBEdit4Exit
  // then fills in the description.
  Campo("ID_HISTORICO")
      .SetValue(BuscaValor(QStringLiteral("KORVA_FIS.HISTORICO"), QStringLiteral("ID_HISTORICO"),
                           QStringLiteral("CODIGO_HISTORICO"), {}, v));
  DBEdit4Exit(DBEdit4);
}

// The last barrier against a row without a budget item, since DBEdit3Exit lets a blank field pass.
// A text of spaces only counts as blank. The exception leaves before the base handler runs, so
// nothing is saved.
void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick(QObject* Sender) {
  if (DBEdit3->Text().trimmed().isEmpty()) {
    korva::ui::MessageDlg(QStringLiteral("Cadastre um empenho válido!"), MsgType::Information, korva::ui::mbOK);
    SetActiveControl(DBEdit3);
    throw korva::Abort();
  }
  TF_DetailGrid2::B_GravaClick(Sender);
}

// The base handler finishes first and only then is the detail form told to reopen its cost total.
// The pointer is tested because that form may already be gone.
void TF_Titulo_Pagar_Detalhe_Custo::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  TF_DetailGrid2::FormClose(Sender, Action);
  if (F_Titulo_Pagar_Detalhe) F_Titulo_Pagar_Detalhe->ReabreTotalCusto();
}
