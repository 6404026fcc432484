// The editor's "Ocorrências" page: the title's occurrence rows, their new-row values, the post's
// and the delete's rules, and the re-read of the title after each change, as an occurrence may
// change the title in the database.
#include <QScopeGuard>
#include <QTableView>

#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "module/payables/U_Titulo_Pagar_Ocorrencia.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

using korva::db::Dataset;
using korva::db::DataSetState;
using korva::db::Query;

namespace {

// Leaves out the key and DATA_CRIACAO: editing a row must not move its creation time, which orders
// the list and decides which row may be deleted next.
const QString kColunas = QStringLiteral(
    "ID_OCORRENCIA_PAGAR = :ID_OCORRENCIA_PAGAR, SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,\n"
    "       DATA = :DATA, USUARIO = :USUARIO, COMPLEMENTO = :COMPLEMENTO, OBSERVACAO = :OBSERVACAO");

void informa(const QString& texto) {
  korva::ui::MessageDlg(texto, korva::ui::MsgType::Information, korva::ui::mbOK);
}

}  // namespace

// Prepares the query, its update statements and the handlers without opening anything;
// ReabreOcorrencias supplies the title's key and opens it.
void TF_Titulo_Pagar_Detalhe::LigaOcorrencias() {
  // H.* also brings the columns the delete rule reads, ORIGEM and SEQUENCIAL_NOTA_ENTRADA, so a
  // shorter list must keep them. The LEFT JOIN keeps occurrences that have no logistics row.
  // OBSERVACAO_MOSTRAR is a cut for display: of a 600-character remark it holds 250, while
  // OBSERVACAO keeps the whole text.
  Q_HistoricoOcorrencia->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ H.*, O.DESCRICAO DESCRICAO_OCORRENCIA, O.CAMPO_MODIFICACAO,\n"
      "       SUBSTR(H.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR, L.ID_OCORRENCIA_LOGISTICA\n"
      "  FROM KORVA_FIN.HISTORICO_OCORRENCIA H\n"
      "  JOIN KORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
      "  LEFT JOIN KORVA_FIN.OCORRENCIA_LOGISTICA L ON L.ID_HISTORICO_OCORRENCIA = H.ID_HISTORICO_OCORRENCIA\n"
      " WHERE H.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar\n"
      " ORDER BY H.DATA_CRIACAO, H.SEQUENCIAL_TITULO_PAGAR"));
  updOcorrencia_ = std::make_unique<korva::db::UpdateSql>();
  // updOcorrencia_ owns the object; this plain pointer just refers to it and must not be deleted.
  Upd_HistoricoOcorrencia = updOcorrencia_.get();
  Upd_HistoricoOcorrencia->InsertSQL().SetText(QStringLiteral(
      "INSERT /*PRG #4044*/ INTO KORVA_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR,\n"
      "       SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO, OBSERVACAO, DATA_CRIACAO)\n"
      "VALUES (:ID_HISTORICO_OCORRENCIA, :ID_OCORRENCIA_PAGAR, :SEQUENCIAL_TITULO_PAGAR, :DATA, :USUARIO,\n"
      "       :COMPLEMENTO, :OBSERVACAO, :DATA_CRIACAO)"));
  Upd_HistoricoOcorrencia->ModifySQL().SetText(
      QStringLiteral("UPDATE /*PRG #4044*/ KORVA_FIN.HISTORICO_OCORRENCIA\n   SET ") + kColunas +
      QStringLiteral("\n WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA"));
  Upd_HistoricoOcorrencia->DeleteSQL().SetText(QStringLiteral(
      "DELETE /*PRG #4044*/ FROM KORVA_FIN.HISTORICO_OCORRENCIA\n"
      " WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA"));
  Q_HistoricoOcorrencia->SetCachedUpdates(true);
  // The query joins three tables, so writing goes through these explicit statements, which touch
  // HISTORICO_OCORRENCIA alone. A new column to be saved has to be added to the insert and to
  // kColunas.
  Q_HistoricoOcorrencia->SetUpdateObject(Upd_HistoricoOcorrencia);
  Q_HistoricoOcorrencia->AfterInsert = [this](Dataset& d) { Q_HistoricoOcorrenciaAfterInsert(d); };
  Q_HistoricoOcorrencia->BeforePost = [this](Dataset& d) { Q_HistoricoOcorrenciaBeforePost(d); };
  Q_HistoricoOcorrencia->BeforeDelete = [this](Dataset& d) { Q_HistoricoOcorrenciaBeforeDelete(d); };

  PopupMenu6 = new korva::ui::PopupMenu(DBGrid4, QStringLiteral("PopupMenu6"));
  Adiciona2 = PopupMenu6->AddItem(QStringLiteral("Adiciona2"), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert));
  Exclui2 = PopupMenu6->AddItem(QStringLiteral("Exclui2"), QStringLiteral("Exclui"),
                                QKeySequence(Qt::CTRL | Qt::Key_Delete));
  b_add_ocorrencia->OnClick = [this](QObject* s) { b_add_ocorrenciaClick(s); };
  b_del_ocorrencia->OnClick = [this](QObject* s) { b_del_ocorrenciaClick(s); };
  Adiciona2->OnClick = [this](QObject* s) { Adiciona2Click(s); };
  Exclui2->OnClick = [this](QObject* s) { Exclui2Click(s); };
  QObject::connect(DBGrid4, &QTableView::clicked, this, [this](const QModelIndex& i) { DBGrid4CellClick(i.column()); });
}

void TF_Titulo_Pagar_Detalhe::ReabreOcorrencias() {
  // The query has to be closed and opened again for the new parameter to select another title's
  // rows.
  Q_HistoricoOcorrencia->Close();
  Q_HistoricoOcorrencia->ParamByName(QStringLiteral("sequencial_titulo_pagar"))
      .SetValue(Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant());
  Q_HistoricoOcorrencia->Open();
}

// An unsettled title in edit or insert is stored first, so the occurrence has its title.
void TF_Titulo_Pagar_Detalhe::GravaAntesDaOcorrencia() {
  // A settled title, or one not being edited, passes without being stored.
  if (!Campo("DATA_BAIXA").IsNull() || !EmEdicao()) return;
  Grava();
  // Puts the title back in edit after the save, so the user can carry on with it.
  EditaLinha();
}

// The order matters: the title is stored before the new row refers to it, and re-read afterwards
// because the occurrence may have changed it in the database. An exception on the way skips the
// steps that follow.
void TF_Titulo_Pagar_Detalhe::b_add_ocorrenciaClick(QObject*) {
  GravaAntesDaOcorrencia();
  F_Titulo_Pagar_Detalhe_Ocorrencia->NovoRegistro(Q_HistoricoOcorrencia);
  RecarregaTitulo();
  EditaLinha();
  // The requery fills what the select computes or joins for the new row, such as the shortened
  // remark shown in the grid.
  ReabreOcorrencias();
}

void TF_Titulo_Pagar_Detalhe::b_del_ocorrenciaClick(QObject*) {
  if (!Q_HistoricoOcorrencia->Active() || Q_HistoricoOcorrencia->IsEmpty()) return;
  Query q(QStringLiteral("Data_Base"));
  // Reads two separate rights at once: the user's general right to delete occurrences and the
  // right on this row's type. Selecting from DUAL gives one row even when the user has no
  // FUNCIONARIO record; the first column is then null.
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ (SELECT F.PERMITE_EXCLUIR_OCORRENCIA FROM KORVA_RH.FUNCIONARIO F\n"
      "                       WHERE F.USERNAME = TRIM(USER)) PERMITE_EXCLUIR_OCORRENCIA,\n"
      "       KORVA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(:ID_OCORRENCIA_PAGAR) PERMISSAO_USUARIO\n"
      "  FROM DUAL"));
  q.ParamByName(QStringLiteral("ID_OCORRENCIA_PAGAR"))
      .SetValue(Q_HistoricoOcorrencia->FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).AsVariant());
  q.Open();
  if (q.FieldByName(QStringLiteral("PERMITE_EXCLUIR_OCORRENCIA")).AsInteger() == 0) {
    informa(QStringLiteral("Usuário não possui permissão para excluir a Ocorrência !"));
    // The dialog has already told the user why, so Abort carries no text; the refusal below has
    // shown nothing yet and throws an Error with its message.
    throw korva::Abort();
  }
  if (q.FieldByName(QStringLiteral("PERMISSAO_USUARIO")).AsInteger() == 0)
    throw korva::Error(QStringLiteral("Operação não permitida! Usuário: \"") + UsuarioAtual() +
                       QStringLiteral("\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!"));
  // Comes after both right checks, so a user refused by them has not had the title stored as a
  // side effect.
  GravaAntesDaOcorrencia();
  const korva::db::Field& logistica = Q_HistoricoOcorrencia->FieldByName(QStringLiteral("ID_OCORRENCIA_LOGISTICA"));
  // An id such as 812 means a logistics occurrence refers to this row, which then has to be
  // deleted from that screen.
  if (logistica.AsFloat() > 0) {
    informa(QStringLiteral("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (") +
            logistica.AsString() +
            QStringLiteral("). Por favor, efetue a exclusão pela tela de Ocorrência de Logística."));
    throw korva::Abort();
  }
  // Q_HistoricoOcorrenciaBeforeDelete holds further rules that can still refuse the row.
  F_Titulo_Pagar_Detalhe_Ocorrencia->ExcluiRegistro(Q_HistoricoOcorrencia);
  RecarregaTitulo();
  EditaLinha();
}

void TF_Titulo_Pagar_Detalhe::Adiciona2Click(QObject*) {
  // Going through the button makes the menu item and its Insert shortcut obey the button's enabled
  // state.
  if (b_add_ocorrencia->isEnabled()) b_add_ocorrencia->Click();
}

void TF_Titulo_Pagar_Detalhe::Exclui2Click(QObject*) {
  // Ctrl+Delete is held to the delete button's state in the same way.
  if (b_del_ocorrencia->isEnabled()) b_del_ocorrencia->Click();
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaAfterInsert(Dataset& d) {
  // Read once and used for both dates, so they cannot fall on different days around midnight. At
  // 14:35:10, DATA gets 00:00 of that day and DATA_CRIACAO the full time.
  const QDateTime agora = DataHoraServidor();
  d.FieldByName(QStringLiteral("ID_HISTORICO_OCORRENCIA"))
      .SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_FIN.SQ_HISTORICO_OCORRENCIA")));
  // The title's key is copied here, at insert, which is why a title still being edited is stored
  // before the row is created.
  d.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant());
  d.FieldByName(QStringLiteral("USUARIO")).SetAsString(UsuarioAtual());
  d.FieldByName(QStringLiteral("DATA")).SetValue(agora.date().startOfDay());
  d.FieldByName(QStringLiteral("DATA_CRIACAO")).SetValue(agora);
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforePost(Dataset& d) {
  auto focaCodigo = [] {
    if (F_Titulo_Pagar_Detalhe_Ocorrencia) F_Titulo_Pagar_Detalhe_Ocorrencia->FocaCodigo();
  };
  // The type is read again at the post, so the right is checked even if DBEdit1Exit did not run
  // for the code now in the row. An unknown code is not refused by this test.
  const TipoOcorrencia tipo = TipoOcorrencia::Le(d.FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).AsVariant());
  if (tipo.encontrado && !tipo.permitido) {
    focaCodigo();
    throw korva::Error(tipo.Recusa());
  }
  // Types without a complement carry the "." written by DBEdit1Exit and pass; an empty value stops
  // the post and sends the user back to the code.
  if (d.FieldByName(QStringLiteral("COMPLEMENTO")).AsString().isEmpty()) {
    korva::ui::MessageDlg(QStringLiteral("Por Favor informe o Complemento!"), korva::ui::MsgType::Warning,
                          korva::ui::mbOK);
    focaCodigo();
    throw korva::Abort();
  }
}

// Rows of the fixed-day due-date rule stay; title-updating rows go newest first, so each
// deletion undoes the latest change of the title.
void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforeDelete(Dataset& d) {
  // All three signs must be present. A remark starting with "(CVF)" does not block the deletion
  // when the row has no SEQUENCIAL_NOTA_ENTRADA or its ORIGEM is not "A".
  if (!d.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).IsNull() &&
      d.FieldByName(QStringLiteral("ORIGEM")).AsString() == QLatin1String("A") &&
      d.FieldByName(QStringLiteral("OBSERVACAO")).AsString().left(5) == QLatin1String("(CVF)"))
    throw korva::Error(QStringLiteral(
        "Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de Vencimento em dias Fixo. "
        "Por favor verifique."));
  const TipoOcorrencia tipo = TipoOcorrencia::Le(d.FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).AsVariant());
  // An unknown type also leaves here, as Le() then returns atualizaTitulo false.
  if (!tipo.atualizaTitulo) return;
  Query q(QStringLiteral("Data_Base"));
  // Asks the database rather than the open rows, so title-updating occurrences stored after the
  // list was read count too.
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ MAX(H.DATA_CRIACAO) DATA_CRIACAO\n"
      "  FROM KORVA_FIN.HISTORICO_OCORRENCIA H\n"
      "  JOIN KORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
      " WHERE H.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
      "   AND O.ATUALIZA_TITULO = 1"));
  q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
      .SetValue(d.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsVariant());
  q.Open();
  const korva::db::Field& ultima = q.FieldByName(QStringLiteral("DATA_CRIACAO"));
  // With title-updating rows created at 10:00 and 11:30, deleting the first is refused; once the
  // 11:30 row is gone, the 10:00 one is the latest and may go. Rows sharing the latest creation
  // time all pass, and a null maximum means there is no stored row to compare with.
  if (!ultima.IsNull() && ultima.AsDateTime() != d.FieldByName(QStringLiteral("DATA_CRIACAO")).AsDateTime())
    throw korva::Error(QStringLiteral(
        "Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser "
        "excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser "
        "excluída."));
}

// The remark column opens the whole remark.
void TF_Titulo_Pagar_Detalhe::DBGrid4CellClick(int Coluna) {
  // Qt counts columns from 0, so this is the grid's fifth; moving the remark column means changing
  // this number.
  if (Coluna != 4) return;
  if (!Q_HistoricoOcorrencia->Active() || Q_HistoricoOcorrencia->IsEmpty()) return;
  if (Q_HistoricoOcorrencia->FieldByName(QStringLiteral("OBSERVACAO_MOSTRAR")).AsString().isEmpty()) return;
  auto* viewer = korva::ui::Form::Create<TF_Titulo_Pagar_Ocorrencia>(this);
  // Frees the viewer on every way out, exceptions included; otherwise each click could leave one
  // more behind.
  auto libera = qScopeGuard([viewer] { delete viewer; });
  viewer->mObservacao->SetText(Q_HistoricoOcorrencia->FieldByName(QStringLiteral("OBSERVACAO")).AsString());
  viewer->ShowModal();
  if (Q_HistoricoOcorrencia->State() == DataSetState::Browse) Q_HistoricoOcorrencia->Edit();
}
