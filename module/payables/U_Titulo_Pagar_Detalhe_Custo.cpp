// The title's cost split ("Distribuição Financeira") on the editor: its statements, the
// user's right to change it, the rules checked when a row is posted, the rows an entry note or
// an apportionment table gives, and the check that the rows add up to the title's value.
#include <QScopeGuard>

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/purchase_order_dialogs/U_AcertoDetalheItem.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Custo_Dialogo.h"
#include "module/banks/Comum.h"
#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Field;
using korva::db::Query;
using korva::ui::MsgType;

namespace {

// Connection name for the statements run here through a local Query: the direct update of the
// title and the two package blocks.
const QString kBase = QStringLiteral("Data_Base");

// Gives the first column of the first row as an integer. It is meant for COUNT(*) statements
// without GROUP BY, which return exactly one row even when nothing matches, so no test for an
// empty result is needed. The map's keys are parameter names without the colon.
int conta(const QString& sql, const QVariantMap& valores) {
  return payables::AbreConsulta(sql, valores)->FieldAt(0).AsInteger();
}

// Spliced into the statements as a scalar subquery. When the database user has no employee record
// it yields null, the comparison with it matches no row, the count is 0 and the check that uses it
// refuses.
const char* const kFuncionario = "(SELECT FU.CODIGO_FUNCIONARIO FROM KORVA_RH.FUNCIONARIO FU WHERE FU.USERNAME = USER)";

}  // namespace

// Sets up the split's queries and handlers. It has to run before any of them is opened or clicked,
// and after the queries, buttons and menu items exist, since it works through their pointers.
void TF_Titulo_Pagar_Detalhe::DescreveCusto() {
  // The commitment is an inner join, while the cost object and the history are left joins, so a
  // row lacking either of these two still shows. The descriptions and CODIGO_HISTORICO come from
  // the joined tables and are not written back; BeforePost turns the history code into the
  // ID_HISTORICO that is stored.
  Q_Custo_Titulo_Pagar->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ C.ID_CUSTO_TITULO_PAGAR, C.SEQUENCIAL_TITULO_PAGAR, C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO,\n"
      "       C.VALOR, C.ORIGEM, C.OBSERVACAO, C.ID_HISTORICO,\n"
      "       CASE WHEN C.CODIGO_OBJETO_CUSTO IS NULL THEN NULL\n"
      "            ELSE '(' || TRIM(TO_CHAR(C.CODIGO_OBJETO_CUSTO)) || ') ' || TRIM(O.DESCRICAO) END DESCRICAO_OBJETO_CUSTO,\n"
      "       '(' || TRIM(TO_CHAR(C.CODIGO_EMPENHO)) || ') ' || TRIM(E.DESCRICAO) DESCRICAO_EMPENHO,\n"
      "       H.CODIGO_HISTORICO, H.DESCRICAO DESCRICAO_HISTORICO\n"
      "  FROM KORVA_FIN.CUSTO_TITULO_PAGAR C\n"
      "  JOIN KORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO\n"
      "  LEFT JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO\n"
      "  LEFT JOIN KORVA_FIS.HISTORICO H ON H.ID_HISTORICO = C.ID_HISTORICO\n"
      " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
      " ORDER BY C.CODIGO_OBJETO_CUSTO"));
  // The inner join with GROUP BY gives one row when the title has cost rows and none when it has
  // not, so the readers must handle an empty result. For a title of 1000 with rows of 600 and 150
  // it gives 750 distributed and 250 left. Both figures come from the tables, so a value or row
  // not yet written is not counted.
  Q_Total_Custo->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ T.VALOR VALOR_TITULO, SUM(C.VALOR) VALOR_DISTRIBUIDO, T.VALOR - SUM(C.VALOR) A_DISTRIBUIR\n"
      "  FROM KORVA_FIN.CUSTO_TITULO_PAGAR C\n"
      "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR\n"
      " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
      " GROUP BY T.VALOR"));
  // updCusto_ owns the object; the other name is a plain pointer to it.
  updCusto_ = std::make_unique<korva::db::UpdateSql>();
  Upd_Custo_Titulo_Pagar = updCusto_.get();
  // NVL stores an empty value as 0. The key comes from the client, where AfterInsert has already
  // drawn it from the sequence.
  Upd_Custo_Titulo_Pagar->InsertSQL().SetText(QStringLiteral(
      "INSERT INTO KORVA_FIN.CUSTO_TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR,\n"
      "       ID_CUSTO_TITULO_PAGAR, OBSERVACAO, ID_HISTORICO)\n"
      "VALUES (:SEQUENCIAL_TITULO_PAGAR, :CODIGO_OBJETO_CUSTO, :CODIGO_EMPENHO, NVL(:VALOR, 0),\n"
      "       :ID_CUSTO_TITULO_PAGAR, :OBSERVACAO, :ID_HISTORICO)"));
  // The row is found by the key it had when read (the OLD_ parameter), as is done for the delete.
  Upd_Custo_Titulo_Pagar->ModifySQL().SetText(QStringLiteral(
      "UPDATE KORVA_FIN.CUSTO_TITULO_PAGAR SET SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,\n"
      "       CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO = :CODIGO_EMPENHO, VALOR = NVL(:VALOR, 0),\n"
      "       OBSERVACAO = :OBSERVACAO, ID_HISTORICO = :ID_HISTORICO\n"
      " WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR"));
  Upd_Custo_Titulo_Pagar->DeleteSQL().SetText(
      QStringLiteral("DELETE FROM KORVA_FIN.CUSTO_TITULO_PAGAR WHERE ID_CUSTO_TITULO_PAGAR = :OLD_ID_CUSTO_TITULO_PAGAR"));
  // With cached updates a Post puts the row in the cache and leaves the table unchanged until the
  // updates are applied. Handlers that count or sum with SQL therefore do not see a row that has
  // just been posted, which is why GeraCustoTituloPagar tests UpdatesPending.
  Q_Custo_Titulo_Pagar->SetCachedUpdates(true);
  Q_Custo_Titulo_Pagar->SetUpdateObject(Upd_Custo_Titulo_Pagar);
  Q_Custo_Titulo_Pagar->AfterOpen = [this](Dataset& d) { Q_Custo_Titulo_PagarAfterOpen(d); };
  Q_Custo_Titulo_Pagar->AfterInsert = [this](Dataset& d) { Q_Custo_Titulo_PagarAfterInsert(d); };
  Q_Custo_Titulo_Pagar->BeforePost = [this](Dataset& d) { Q_Custo_Titulo_PagarBeforePost(d); };
  Q_Custo_Titulo_Pagar->AfterPost = [this](Dataset& d) { Q_Custo_Titulo_PagarAfterPost(d); };
  Q_Custo_Titulo_Pagar->BeforeDelete = [this](Dataset& d) { Q_Custo_Titulo_PagarBeforeDelete(d); };
  // Each move in the split reopens the totals, whose own AfterOpen then formats them and fills the
  // labels when there are no rows.
  Q_Custo_Titulo_Pagar->AfterScroll = [this](Dataset& d) { Q_Custo_Titulo_PagarAfterScroll(d); };
  Q_Total_Custo->AfterOpen = [this](Dataset& d) { Q_Total_CustoAfterOpen(d); };

  // Buttons, menu items and the grid's double click share three handlers. The right to change the
  // split is tested inside the handlers, so each way in passes through the same test.
  b_adiciona->OnClick = [this](QObject* s) { b_adicionaClick(s); };
  b_modifica->OnClick = [this](QObject* s) { b_modificaClick(s); };
  b_exclui->OnClick = [this](QObject* s) { b_excluiClick(s); };
  DBGrid2->OnDblClick = [this](QObject* s) { b_modificaClick(s); };
  Adiciona1->OnClick = [this](QObject* s) { b_adicionaClick(s); };
  Modifica1->OnClick = [this](QObject* s) { b_modificaClick(s); };
  Exclui1->OnClick = [this](QObject* s) { b_excluiClick(s); };
  SpeedButton5->OnClick = [this](QObject* s) { SpeedButton5Click(s); };
}

// Reads the split again for the current title. Needed after a package has written rows straight
// into the table, which the open dataset does not notice by itself.
void TF_Titulo_Pagar_Detalhe::ReabreCusto() {
  Q_Custo_Titulo_Pagar->Close();
  Q_Custo_Titulo_Pagar->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
      .SetValue(Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant());
  Q_Custo_Titulo_Pagar->Open();
}

// Callers run this before ADistribuir(), which only reads what the totals held when last opened.
void TF_Titulo_Pagar_Detalhe::ReabreTotalCusto() {
  Q_Total_Custo->Close();
  Q_Total_Custo->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
      .SetValue(Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant());
  Q_Total_Custo->Open();
}

// What is left to distribute: the totals' A_DISTRIBUIR, or the whole value without rows.
double TF_Titulo_Pagar_Detalhe::ADistribuir() const {
  // The result is negative when too much was distributed: 1000 with rows adding up to 1100 gives
  // -100. The totals use the stored value of the title, while the fallback uses the field on the
  // editor, which may hold a change not yet saved.
  return Q_Total_Custo->Active() && !Q_Total_Custo->IsEmpty()
             ? Q_Total_Custo->FieldByName(QStringLiteral("A_DISTRIBUIR")).AsFloat()
             : Campo("VALOR").AsFloat();
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterOpen(Dataset& d) {
  d.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterScroll(Dataset&) { ReabreTotalCusto(); }

// The totals in the title's currency mask; without rows "A Distribuir" is the whole value.
void TF_Titulo_Pagar_Detalhe::Q_Total_CustoAfterOpen(Dataset& d) {
  // FindField is used because the main query may lack MASCARA. A missing table, a missing field
  // and an empty mask all end in the default format.
  Field* mascara = MainTable ? MainTable->FindField(QStringLiteral("MASCARA")) : nullptr;
  const QString formato =
      mascara && !mascara->AsString().isEmpty() ? mascara->AsString() : QStringLiteral("##,###,##0.00");
  for (const char* c : {"VALOR_TITULO", "VALOR_DISTRIBUIDO", "A_DISTRIBUIR"})
    d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(formato);
  // Without a totals row the format set on the fields has nothing to act on, so the text is
  // formatted here and put directly into the labels.
  if (d.IsEmpty() && MainTable) {
    const QString valor = Field::formatFloat(formato, Campo("VALOR").AsFloat());
    DBText21->setText(valor);
    DBText23->setText(valor);
  }
}

// No path returns false: a missing right leaves through payables::Recusa, which must not come back
// to this method. The general right is tested first, then a second one that matters only for
// titles already in approval.
bool TF_Titulo_Pagar_Detalhe::VerificaPermissaoDistribuicao(int Operacao) {
  static const char* const verbos[] = {"adicionar", "alterar", "excluir"};
  // An operation outside 0 to 2 is read as 0, which keeps the index inside the array: 5 gives
  // "adicionar". The operation changes only the wording of the messages, not the rights that are
  // tested.
  const QString verbo = QString::fromLatin1(verbos[Operacao < 0 || Operacao > 2 ? 0 : Operacao]);
  // The right is looked up at each call for the database session's user, so a change to the
  // employee's record takes effect at the next click.
  const auto direito = payables::AbreConsulta(QStringLiteral("SELECT /*PRG #4050*/ F.PERMITE_EXCLUIR_DISTRIB_FIN\n"
                                               "  FROM KORVA_RH.FUNCIONARIO F WHERE F.USERNAME = USER"),
                                {});
  // A user without an employee record, a null right and a right of 0 are all refused.
  if (direito->IsEmpty() || direito->FieldAt(0).IsNull() || direito->FieldAt(0).AsInteger() == 0)
    payables::Recusa(QStringLiteral("Usuário não possui permissão para ") + verbo + QStringLiteral(" a Distribuição Financeira !"),
           MsgType::Information);
  // The approval rules apply only where the configuration holds 1; with another value the general
  // right is enough.
  if (LeValorConfig(QStringLiteral("APROVACAO_PAGAMENTO")).toInt() != 1) return true;
  const QString situacao = Campo("SITUACAO_APROVACAO").AsString();
  // Only the states A and V, which the message below calls "Aprovados ou Vistados", need the
  // second right.
  if (situacao != QLatin1String("A") && situacao != QLatin1String("V")) return true;
  // Titles of origin P are exempt from the second right even in those states.
  if (Campo("ORIGEM").AsString() != QLatin1String("P")) {
    const auto altera = payables::AbreConsulta(
        QStringLiteral("SELECT F.ALTERAR_DISTRIBUICAO FROM KORVA_RH.FUNCIONARIO F WHERE F.USERNAME = USER"), {});
    if (!altera->IsEmpty() && altera->FieldAt(0).AsInteger() == 0)
      payables::Recusa(QStringLiteral("Usuário não possui permissão para ") + verbo +
                 QStringLiteral(" a Distribuição Financeira de Títulos Aprovados ou Vistados !"),
             MsgType::Information);
  }
  return true;
}

// Compares the value on the editor with the one last read. Two nulls may be held as variants of
// different types and compare as different, so the second part rules that case out: 100 changed to
// 150 is a change, null against null is not.
bool TF_Titulo_Pagar_Detalhe::ValorAlterado() const {
  const Field& valor = Campo("VALOR");
  return valor.AsVariant() != valor.OldValue() && !(valor.IsNull() && korva::db::isNull(valor.OldValue()));
}

void TF_Titulo_Pagar_Detalhe::b_adicionaClick(QObject*) {
  if (!VerificaPermissaoDistribuicao(0)) return;
  // The title is saved before a row is added because the new row refers to its key and the totals
  // read its value from the table. Were 1000 changed to 1200 and left unsaved, the value proposed
  // for the new row would still be worked out from 1000.
  if (MainTable->State() == DataSetState::Insert || ValorAlterado() || MainTable->State() == DataSetState::Edit) {
    Gravar(MainTable);
    EditaLinha();
  }
  F_Titulo_Pagar_Detalhe_Custo->NovoRegistro(Q_Custo_Titulo_Pagar);
  EditaLinha();
  desabilita_origem_avulso();
}

// Unlike adding, an edit in progress that leaves the title's value unchanged does not force a save
// first.
void TF_Titulo_Pagar_Detalhe::b_modificaClick(QObject*) {
  if (!VerificaPermissaoDistribuicao(1)) return;
  // The double click and the menu item reach this handler without going through the button, so its
  // enabled state is tested here too.
  if (!b_modifica->isEnabled() || Q_Custo_Titulo_Pagar->IsEmpty()) return;
  if (MainTable->State() == DataSetState::Insert || ValorAlterado()) {
    Gravar(MainTable);
    Q_Custo_Titulo_Pagar->Edit();
  }
  F_Titulo_Pagar_Detalhe_Custo->AlteraRegistro(Q_Custo_Titulo_Pagar);
}

// The totals are reopened after the deletion so that the warning speaks of what is left. With 1000
// split into 600 and 400, deleting the 400 warns of 400 missing; deleting both leaves no totals
// row and the warning gives 1000.
void TF_Titulo_Pagar_Detalhe::b_excluiClick(QObject*) {
  if (!VerificaPermissaoDistribuicao(2)) return;
  if (Q_Custo_Titulo_Pagar->IsEmpty()) return;
  F_Titulo_Pagar_Detalhe_Custo->ExcluiRegistro(Q_Custo_Titulo_Pagar);
  ReabreTotalCusto();
  const bool totais = !Q_Total_Custo->IsEmpty();
  const double falta = ADistribuir();
  // Without rows the warning comes whatever the title's value is. With rows it comes only for a
  // positive rest, so a split that exceeds the title gives none here.
  if (!totais || SinalValor(kCasasValor, falta) > 0)
    korva::ui::MessageDlg(QStringLiteral("Atenção! Faltam ") + korva::db::Field::floatToText(falta) +
                              QStringLiteral(" a serem distribuídos na apuração dos custos!!!"),
                          MsgType::Warning, korva::ui::mbOK);
}

// Fills a new row with its key, its title and a proposed value. The totals are reopened just
// before ADistribuir() so that the proposal is current: a title of 1000 with 600 written proposes
// 400.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterInsert(Dataset& d) {
  d.FieldByName(QStringLiteral("ID_CUSTO_TITULO_PAGAR"))
      .SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_FIN.SQ_CUSTO_TITULO_PAGAR")));
  d.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant());
  ReabreTotalCusto();
  d.FieldByName(QStringLiteral("VALOR")).SetAsFloat(ADistribuir());
}

// An entry-note title entered after the lock date takes its split from the note only.
bool TF_Titulo_Pagar_Detalhe::TravaNotaEntrada() const {
  // Tells whether the split is locked. Both the entry note's key and origin M are required of the
  // title, and a missing lock date in the configuration means no lock at all. BeforeDelete then
  // refuses the deletion; BeforePost refuses a new row or a change of commitment or cost object,
  // but lets the value or the remark be changed.
  if (Campo("SEQUENCIAL_NOTA_ENTRADA").IsNull() || Campo("ORIGEM").AsString() != QLatin1String("M")) return false;
  const QVariant data = LeValorConfig(QStringLiteral("Data_Sistema_Custo_NE"));
  if (korva::db::isNull(data)) return false;
  // A note of another origin or without an entry date gives no row, and the title is then not
  // locked.
  const auto nota = payables::AbreConsulta(QStringLiteral("SELECT /*PRG #4044*/ N.DATA_ENTRADA FROM KORVA_MAT.NOTA_ENTRADA N\n"
                                            " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA AND N.ORIGEM = 'M'\n"
                                            "   AND N.DATA_ENTRADA IS NOT NULL"),
                             {{QStringLiteral("NOTA"), Campo("SEQUENCIAL_NOTA_ENTRADA").AsVariant()}});
  if (nota->IsEmpty()) return false;
  // Times are dropped and the lock date itself counts: with a lock date on the 10th, a note
  // entered on the 10th is locked and one entered on the 9th is not.
  return data.toDateTime().date() <= nota->FieldAt(0).AsDateTime().date();
}

namespace {
// One text for both refusals, on deleting and on posting.
const QString kTravaNotaEntrada = QStringLiteral(
    "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de Notas de Entrada, é "
    "necessário ajustar a Distribuição Financeira da Nota!");
}  // namespace

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforeDelete(Dataset&) {
  if (TravaNotaEntrada()) payables::Recusa(kTravaNotaEntrada, MsgType::Error);
}

// Runs the numbered checks in order, and the first that fails refuses the row through Recusa. Most
// of them count matching rows and refuse on 0. The row is still being edited at this point, so the
// method may also change its fields: it clears a cost object the account does not take and fills
// in ID_HISTORICO.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforePost(Dataset& d) {
  auto campo = [&d](const char* c) -> Field& { return d.FieldByName(QString::fromLatin1(c)); };
  // Under the unified chart CODIGO_EMPENHO is matched against the account number CC.CONTA, so
  // checks 1 to 4 each have a form for either chart.
  const bool unificado = plano_contas_unificado == 1;
  const QVariant empenho = campo("CODIGO_EMPENHO").AsVariant();
  const QVariant objeto = campo("CODIGO_OBJETO_CUSTO").AsVariant();
  const bool temObjeto = !korva::db::isNull(objeto);
  const QVariant empresa = Campo("CODIGO_EMPRESA").AsVariant();
  // The map is shared by statements that do not use every key; the first count, for one, has no
  // :OBJETO. An empty cost object goes in as 0, so what it matches is a stored 0 and not a null.
  const QVariantMap chaves{{QStringLiteral("EMPENHO"), empenho},
                           {QStringLiteral("OBJETO"), temObjeto ? objeto : QVariant(0)},
                           {QStringLiteral("EMPRESA"), empresa}};
  // Stays 0 without the unified chart. The account checks in 1 to 4 refuse only when this is above
  // 1, so an account with a single cost object or none passes them whatever the counts say.
  const double objetosDaConta =
      unificado ? ContaContabilDoEmpenho(empenho, empresa)->FieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).AsFloat()
                : 0;
  const QString funcionario = QString::fromLatin1(kFuncionario);

  // 1-2: the commitment and the cost object allowed to the user.
  if (LeValorConfig(QStringLiteral("calculo_faturamento")).toString().trimmed().toUpper() != QLatin1String("METODO_C")) {
    if (!unificado) {
      // The commitment is allowed when at least one cost object of the user is tied to it in the
      // title's company; which one the row names does not matter yet.
      if (conta(QStringLiteral("SELECT /*PRG #4044*/ COUNT(*) FROM KORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF\n"
                               "  JOIN KORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO\n"
                               "  JOIN KORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO\n"
                               " WHERE OCF.CODIGO_FUNCIONARIO = ") +
                    funcionario +
                    QStringLiteral("\n   AND EC.CODIGO_EMPRESA = :EMPRESA AND EC.CODIGO_EMPENHO = :EMPENHO"),
                chaves) == 0)
        payables::Recusa(QStringLiteral("Empenho Inexistente ou não permitido para o usuário!"));
      // Now the row's own cost object must be one of those. A row without a cost object skips
      // this.
      if (temObjeto &&
          conta(QStringLiteral("SELECT /*PRG #4044*/ COUNT(*) FROM KORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF\n"
                               "  JOIN KORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO\n"
                               " WHERE OCF.CODIGO_FUNCIONARIO = ") +
                    funcionario +
                    QStringLiteral("\n   AND OCF.CODIGO_OBJETO_CUSTO = :OBJETO AND EC.CODIGO_EMPENHO = :EMPENHO\n"
                                   "   AND EC.CODIGO_EMPRESA = :EMPRESA"),
                chaves) == 0)
        payables::Recusa(QStringLiteral("Objeto Custo Inexistente ou não permitido para o usuário!"));
    } else {
      // The text ends inside its WHERE clause so that a further condition can be appended, as the
      // second use does with the cost object. The test on CC.CONTA in the WHERE clause drops rows
      // without an account, although the joins are left joins.
      const QString objetosDoUsuario = QStringLiteral(
          "SELECT /*PRG #4044*/ COUNT(*) FROM KORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF\n"
          "  JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO AND O.ATIVO = 1\n"
          "  LEFT JOIN KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO ON CO.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO\n"
          "  LEFT JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = CO.CODIGO_CONTA_CONTABIL\n"
          " WHERE OCF.CODIGO_FUNCIONARIO = ") + funcionario + QStringLiteral("\n   AND CC.CONTA = :EMPENHO");
      if (conta(objetosDoUsuario, chaves) == 0 && objetosDaConta > 1)
        payables::Recusa(QStringLiteral("Conta Contábil Inexistente ou não permitida para o usuário!"));
      if (temObjeto && conta(objetosDoUsuario + QStringLiteral(" AND OCF.CODIGO_OBJETO_CUSTO = :OBJETO"), chaves) == 0 &&
          objetosDaConta > 1)
        payables::Recusa(QStringLiteral("Objeto Custo não permitido para o usuário ou Objeto de Custo não configurado para a "
                              "conta, verifique no Plano de Contas Unificado, aba Objeto Custo!"));
    }
  }
  // 3-4: the commitment with the cost object, and the cost object with the user.
  if (!unificado) {
    // This check has no temObjeto test: a row without a cost object is looked up as 0 and is
    // refused unless such a link exists. The commitment must also be active and of the financial
    // type.
    if (conta(QStringLiteral("SELECT /*PRG #4044*/ COUNT(*) FROM KORVA_GER.EMPENHO_CONTA EC\n"
                             "  JOIN KORVA_GER.EMPENHO E ON E.CODIGO_EMPENHO = EC.CODIGO_EMPENHO\n"
                             " WHERE EC.CODIGO_EMPENHO = :EMPENHO AND EC.CODIGO_EMPRESA = :EMPRESA\n"
                             "   AND EC.CODIGO_OBJETO_CUSTO = :OBJETO AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1"),
              chaves) == 0)
      payables::Recusa(QStringLiteral("Empenho não cadastrado ou não permitido para o objeto de custo!"));
    // Asks the same as the cost object check above, but outside the METODO_C condition, so it also
    // holds where checks 1 and 2 are skipped.
    if (temObjeto && conta(QStringLiteral("SELECT /*PRG #4044*/ COUNT(*) FROM KORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF\n"
                                          "  JOIN KORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO\n"
                                          " WHERE OCF.CODIGO_FUNCIONARIO = ") +
                                   funcionario +
                                   QStringLiteral("\n   AND OCF.CODIGO_OBJETO_CUSTO = :OBJETO\n"
                                                  "   AND EC.CODIGO_EMPENHO = :EMPENHO AND EC.CODIGO_EMPRESA = :EMPRESA"),
                           chaves) == 0)
      payables::Recusa(QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!"));
  } else {
    // The account and the cost object must be linked to each other; the user plays no part in this
    // count.
    if (conta(QStringLiteral("SELECT /*PRG #4044*/ COUNT(*) FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO\n"
                             "  JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = CO.CODIGO_CONTA_CONTABIL\n"
                             " WHERE CC.CONTA = :EMPENHO AND CO.CODIGO_OBJETO_CUSTO = :OBJETO"),
              chaves) == 0 &&
        objetosDaConta > 1)
      payables::Recusa(QStringLiteral("Conta Contábil não cadastrada ou não permitida para o objeto de custo!"));
    // The account condition stands in the ON clause of a left join and so removes no row: the
    // count says only whether the user has the cost object. Its link with the account is the
    // matter of the check above.
    if (temObjeto &&
        conta(QStringLiteral("SELECT /*PRG #4044*/ COUNT(*) FROM KORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF\n"
                             "  LEFT JOIN KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO ON CO.CODIGO_OBJETO_CUSTO = OCF.CODIGO_OBJETO_CUSTO\n"
                             "  LEFT JOIN KORVA_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = CO.CODIGO_CONTA_CONTABIL\n"
                             "                                       AND CC.CONTA = :EMPENHO\n"
                             " WHERE OCF.CODIGO_FUNCIONARIO = ") +
                  funcionario + QStringLiteral("\n   AND OCF.CODIGO_OBJETO_CUSTO = :OBJETO"),
              chaves) == 0 &&
        objetosDaConta > 1)
      payables::Recusa(QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!"));
  }
  // 5: the commitment's group.
  if (conta(QStringLiteral("SELECT /*PRG #4044*/ COUNT(*) FROM KORVA_GER.EMPENHO E\n"
                           "  JOIN KORVA_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO\n"
                           " WHERE E.CODIGO_EMPENHO = :EMPENHO AND G.TIPO IN ('D', 'I')"),
            chaves) == 0)
    payables::Recusa(QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não Operacionais' !"),
           MsgType::Error);
  // 6: the minimum term of the due date, the company's or the commitment's.
  {
    // The term is counted in whole days between the stored issue and due dates, read from the
    // table and not from the editor. MINIMO_EMPENHO is null when the commitment has no minimum in
    // the company of the parameters.
    const auto p = payables::AbreConsulta(
        QStringLiteral("SELECT /*PRG #4044*/ NVL(P.DIAS_MINIMO_VENCIMENTO, 0) MINIMO,\n"
                       "       TRUNC(T.DATA_VENCIMENTO) - TRUNC(T.DATA_EMISSAO) DIAS, T.DATA_BAIXA,\n"
                       "       (SELECT MIN(PE.DIAS_MINIMO_VENCIMENTO) FROM KORVA_FIN.PARAMETROS_EMPENHO PE\n"
                       "         WHERE PE.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND PE.CODIGO_EMPENHO = :EMPENHO) MINIMO_EMPENHO\n"
                       "  FROM KORVA_FIN.TITULO_PAGAR T\n"
                       "  JOIN KORVA_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL\n"
                       " WHERE T.SEQUENCIAL_TITULO_PAGAR = :TITULO"),
        {{QStringLiteral("EMPENHO"), empenho}, {QStringLiteral("TITULO"), Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant()}});
    double minimo = p->IsEmpty() ? 0 : p->FieldByName(QStringLiteral("MINIMO")).AsFloat();
    const double dias = p->IsEmpty() ? 0 : p->FieldByName(QStringLiteral("DIAS")).AsFloat();
    // The order decides here. A settled title first drops the company's minimum to 0, then a
    // commitment minimum of 0 or more replaces whatever was there. Null or a negative number
    // leaves the earlier minimum in force.
    if (!Campo("DATA_BAIXA").IsNull()) minimo = 0;
    if (!p->IsEmpty() && !p->FieldByName(QStringLiteral("MINIMO_EMPENHO")).IsNull() &&
        p->FieldByName(QStringLiteral("MINIMO_EMPENHO")).AsFloat() >= 0)
      minimo = p->FieldByName(QStringLiteral("MINIMO_EMPENHO")).AsFloat();
    // With a company minimum of 10 days and a term of 7, the row is refused unless
    // LiberacaoVencimento gives something other than 0. A commitment minimum of 5 would let it
    // through. A term equal to the minimum passes, and a minimum of 0 switches the check off.
    if (minimo > 0 && dias < minimo &&
        LiberacaoVencimento(Campo("CODIGO_EMPRESA").AsFloat(), Campo("CODIGO_FORNECEDOR").AsFloat(),
                            Campo("NUMERO_TITULO").AsString(), UsuarioAtual().trimmed().toUpper(),
                            Campo("DATA_VENCIMENTO").AsDateTime()) == 0)
      payables::Recusa(QStringLiteral("O prazo de vencimento deve ser maior que %1 dias!").arg(minimo), MsgType::Information);
  }
  // 7: the unified chart: the account's cost objects and the account itself.
  if (unificado) {
    // From one cost object upwards the account demands an active one linked to it. The cost object
    // is bound here as it is and not as 0; null equals nothing in SQL, so a row without one is
    // refused too.
    const std::unique_ptr<Query> contaContabil = ContaContabilDoEmpenho(empenho, empresa);
    if (contaContabil->FieldByName(QStringLiteral("POSSUI_OBJETO_CUSTO")).AsFloat() >= 1 &&
        conta(QStringLiteral("SELECT /*PRG #1754*/ COUNT(*) FROM KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO\n"
                             "  JOIN KORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = CO.CODIGO_OBJETO_CUSTO AND O.ATIVO = 1\n"
                             " WHERE CO.CODIGO_CONTA_CONTABIL = :CONTA AND CO.CODIGO_OBJETO_CUSTO = :OBJETO"),
              {{QStringLiteral("CONTA"), contaContabil->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).AsVariant()},
               {QStringLiteral("OBJETO"), objeto}}) == 0)
      payables::Recusa(QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! "),
             MsgType::Error);
    // An account without a cost centre keeps no cost object, so the one entered is removed and the
    // row goes on without it. This comes after the checks above, which still judged the value as
    // entered.
    if (!contaContabil->IsEmpty() && contaContabil->FieldByName(QStringLiteral("POSSUI_CENTRO_CUSTO")).AsFloat() == 0 &&
        temObjeto)
      campo("CODIGO_OBJETO_CUSTO").Clear();
    // An empty commitment is left out of this test.
    if (!korva::db::isNull(empenho) && !ContaContabilValida(empenho, empresa))
      payables::Recusa(QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no "
                            "cadastro de Plano de Contas! "),
             MsgType::Error);
  }
  // 8: an entry-note title keeps the note's commitments and cost objects.
  if (TravaNotaEntrada() &&
      (d.State() == DataSetState::Insert || campo("CODIGO_EMPENHO").AsVariant() != campo("CODIGO_EMPENHO").OldValue() ||
       campo("CODIGO_OBJETO_CUSTO").AsVariant() != campo("CODIGO_OBJETO_CUSTO").OldValue()))
    payables::Recusa(kTravaNotaEntrada, MsgType::Error);
  // 9
  campo("ID_HISTORICO")
      .SetValue(korva::db::isNull(campo("CODIGO_HISTORICO").AsVariant())
                    ? QVariant()
                    : BuscaValor(QStringLiteral("KORVA_FIS.HISTORICO"), QStringLiteral("ID_HISTORICO"),
                                 QStringLiteral("CODIGO_HISTORICO"), {}, campo("CODIGO_HISTORICO").AsVariant()));
}

// A posted row can set off the regeneration from the note, but at this moment it is still in the
// cache, so GeraCustoTituloPagar normally just marks the work as pending.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterPost(Dataset&) { GeraCustoTituloPagar(); }

// An entry-note title's rows come from the note's distribution. The package block commits
// on its own only outside a transaction: inside a save it waits until the title is written
// and goes with the save's commit or rollback.
void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar() {
  // Clearing the flag first means that each early return below leaves nothing pending.
  custoPendente_ = false;
  if (!MainTable || !MainTable->Active()) return;
  if (ActiveControl() == DBEdit7) Foca(dbMultaPerc);
  if (Campo("SEQUENCIAL_NOTA_ENTRADA").IsNull()) return;
  const QVariant chave = Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant();
  // Counts the rows in the table, so those waiting in the cache do not count.
  const bool semLinhas =
      conta(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T"),
            {{QStringLiteral("T"), chave}}) == 0;
  // Regenerates for a title without rows or with a changed value. A title that has rows and still
  // the value it was read with keeps its split.
  if (!semLinhas && !ValorAlterado()) return;
  // The date compared here is the title's issue date, whereas TravaNotaEntrada compares the note's
  // entry date. An issue on the limit date itself goes on; a missing date on either side ends the
  // method.
  const QVariant limite = LeValorConfig(QStringLiteral("Data_Sistema_Custo_NE"));
  if (korva::db::isNull(limite) || Campo("DATA_EMISSAO").IsNull() ||
      limite.toDateTime().date() > Campo("DATA_EMISSAO").AsDateTime().date())
    return;
  // Posted to a cache but not yet written (the title by the editor's save, a cost row by the
  // dialog's): the save writes it first, then the rows follow in its transaction.
  if ((MainTable->UpdatesPending() && MainTable->State() == DataSetState::Browse) ||
      Q_Custo_Titulo_Pagar->UpdatesPending()) {
    // Grava() looks at this flag in its OnCommit handler, once the title is written, and clears it
    // at its end.
    custoPendente_ = true;
    return;
  }
  GeraCustoNotaEntrada();
}

// Writes the note's distribution into the title's split, either at once or from within a save. The
// flag is cleared at the start so that a pending request is served once.
void TF_Titulo_Pagar_Detalhe::GeraCustoNotaEntrada() {
  custoPendente_ = false;
  const QVariant chave = Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant();
  korva::db::Database& base = MainTable->database();
  try {
    // The package block gets the keys and the due date but no value, so a value still being edited
    // has to reach the table before the block runs.
    if (MainTable->State() == DataSetState::Edit) {
      Query q(kBase);
      q.SQL().SetText(QStringLiteral(
          "UPDATE KORVA_FIN.TITULO_PAGAR SET VALOR = :VALOR WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"));
      q.ParamByName(QStringLiteral("VALOR")).SetValue(Campo("VALOR").AsVariant());
      q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
      q.ExecSQL();
      Gravar(MainTable);
    }
    Query q(kBase);
    // InTransaction() decides whether the block ends with COMMIT. A COMMIT within a save would
    // make the title permanent before the save is complete, and a later rollback could no longer
    // undo it.
    q.SQL().SetText(QStringLiteral("BEGIN\n"
                                   "  KORVA_MAT.PKG_NOTA_ENTRADA_CUSTO.GERA_CUSTO_TITULO_PAGAR(:SEQUENCIAL_NOTA_ENTRADA,\n"
                                   "    :SEQUENCIAL_TITULO_PAGAR, :DATA_VENCIMENTO);\n") +
                    (base.InTransaction() ? QString() : QStringLiteral("  COMMIT;\n")) + QStringLiteral("END;"));
    q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetValue(Campo("SEQUENCIAL_NOTA_ENTRADA").AsVariant());
    q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
    q.ParamByName(QStringLiteral("DATA_VENCIMENTO")).SetValue(Campo("DATA_VENCIMENTO").AsVariant());
    q.ExecSQL();
  } catch (const korva::Abort&) {
    // An Abort goes on to the caller, so an operation that was called off stays called off and is
    // not reported as a distribution error.
    throw;
  } catch (...) {
    // Any other error is shown and goes no further: the caller carries on, and the reopening below
    // shows the rows the table really holds.
    korva::ui::MessageDlg(QStringLiteral("Erro ao atualizar a Distribuição Financeira. (") +
                              korva::ui::exceptionText(std::current_exception()) + QStringLiteral(")"),
                          MsgType::Error, korva::ui::mbOK);
  }
  ReabreCusto();
}

// A save of the title that posted it with rows still to regenerate writes them after the
// title, inside the same transaction.
void TF_Titulo_Pagar_Detalhe::Grava() {
  // A title shown for viewing is never written, whichever step asks.
  if (!AtivaOuDesativa) return;
  // The handler already installed is kept and called first, so the regeneration is added to it and
  // does not replace it.
  const std::function<void(int)> anterior = OnCommit;
  OnCommit = [this, anterior](int operacao) {
    if (anterior) anterior(operacao);
    if (custoPendente_) GeraCustoNotaEntrada();
  };
  // Runs on a normal end and on an exception alike. Without it each save would wrap the handler of
  // the one before, and a flag left by a failed save would start a regeneration in a later one.
  auto volta = qScopeGuard([this, anterior] {
    OnCommit = anterior;
    custoPendente_ = false;
  });
  TCF_Titulo_Pagar_Detalhe::Grava();
}

// Fills the split from the apportionment table typed in Edit2. The title is saved first because
// the package receives only its key and so depends on what is stored.
void TF_Titulo_Pagar_Detalhe::SpeedButton5Click(QObject*) {
  const bool inserindo = MainTable->State() == DataSetState::Insert;
  // An edit in progress is saved only while the title has no DATA_BAIXA; a new title or a changed
  // value is saved in either case.
  if (inserindo || ValorAlterado() || (MainTable->State() == DataSetState::Edit && Campo("DATA_BAIXA").IsNull())) {
    Grava();
    EditaLinha();
  }
  // An empty table number ends the action without a question. The save above has already been done
  // by then, as it has when the user answers no below.
  if (Edit2->Text().trimmed().isEmpty()) return;
  if (korva::ui::MessageDlg(QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ") +
                                Label43->text() + QStringLiteral("?"),
                            MsgType::Confirmation, korva::ui::mbYesNo) != korva::ui::mrYes)
    return;
  // The block commits by itself, so it belongs after Grava() has finished and not inside a save.
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "BEGIN\n"
      "  KORVA_GER.PKG_TABELA_RATEIO_ITEM.INCLUIR_CUSTO_TITULO_PAGAR(:p_id_tabela_rateio, :p_sequencial_titulo_pagar);\n"
      "  COMMIT;\n"
      "END;"));
  // The typed table number is bound as an integer: anything else is refused as the engine does.
  q.ParamByName(QStringLiteral("p_id_tabela_rateio")).SetDataType(korva::db::FieldType::Integer);
  q.ParamByName(QStringLiteral("p_id_tabela_rateio")).SetValue(Edit2->Text().trimmed());
  q.ParamByName(QStringLiteral("p_sequencial_titulo_pagar")).SetValue(Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant());
  q.ExecSQL();
  // The package wrote the rows directly into the table, so the grid shows them only after this
  // reopening.
  ReabreCusto();
}

// The title's kind may require the split to add up to its value, to the cent.
void TF_Titulo_Pagar_Detalhe::Verifica_Rateio() {
  // A title shown for viewing is not checked, nor is one whose value is zero at kCasasValor
  // decimals.
  if (!AtivaOuDesativa || !MainTable || SinalValor(kCasasValor, Campo("VALOR").AsFloat()) == 0) return;
  // Only kinds of title whose flag is 1 demand a complete split.
  if (BuscaValor(QStringLiteral("KORVA_FIN.ESPECIE_TITULO"), QStringLiteral("OBRIGATORIO_RATEIO_CUSTO_PAGAR"),
                 QStringLiteral("CODIGO_ESPECIE"), {}, Campo("CODIGO_ESPECIE").AsVariant())
          .toInt() != 1)
    return;
  // The sum covers the rows in the table, so the split must be written before this check. NVL
  // turns the null sum of a title without rows into 0, which then differs from the title's value
  // and is refused.
  const double soma =
      payables::AbreConsulta(QStringLiteral("SELECT /*PRG #4044*/ NVL(SUM(C.VALOR), 0) FROM KORVA_FIN.CUSTO_TITULO_PAGAR C\n"
                              " WHERE C.SEQUENCIAL_TITULO_PAGAR = :T"),
               {{QStringLiteral("T"), Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant()}})
          ->FieldAt(0)
          .AsFloat();
  // Comparing at a fixed number of decimals keeps binary rounding noise from counting as a
  // difference. For a title of 100.00, rows of 33.33, 33.33 and 33.34 pass, while three of 33.33
  // make 99.99 and are refused.
  if (ComparaValor(kCasasValor, soma, Campo("VALOR").AsFloat()) == 0) return;
  const QString mascara = QStringLiteral("##,###,###,##0.00");
  const QString rateio = Field::formatFloat(mascara, soma);
  const QString valor = Field::formatFloat(mascara, Campo("VALOR").AsFloat());
  // Comes before the refusal because Recusa ends the method.
  EditaLinha();
  payables::Recusa(QStringLiteral("O total do rateio custo ( ") + rateio + QStringLiteral(" ) não confere com o \r\nvalor do título ( ") +
             valor + QStringLiteral(" ) !"),
         MsgType::Error);
}
