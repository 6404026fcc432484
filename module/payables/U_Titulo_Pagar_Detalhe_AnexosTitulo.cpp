// The editor's "Anexos" page: the title's attached files, each row written with its contents in
// the dialog's one transaction, a stored file opened through the attachment connection, and the
// viewer of the entry note's files.
#include <QScopeGuard>

#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/payables/U_Titulo_Pagar_Anexo_Arquivo.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Prompts.h"

using korva::db::Dataset;
using korva::db::DataSetState;
using korva::db::Query;

// Sets up the attachment dataset, its write statements, the menu and the event handlers; it opens
// nothing itself. Q_TituloPagarAnexosAfterPost is not hooked to the dataset here, since the
// dialog's save runs it.
void TF_Titulo_Pagar_Detalhe::LigaAnexos() {
  // The list leaves out the ARQUIVO column, so opening the page does not fetch file contents. They
  // are written by a separate UPDATE after the post and read by LeAnexoTitulo when a file is
  // opened.
  Q_TituloPagarAnexos->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ A.ID_TITULO_PAGAR_ANEXOS, A.SEQUENCIAL_TITULO_PAGAR, A.DESCRICAO, A.NOME_ARQUIVO\n"
      "  FROM KORVA_FIN.TITULO_PAGAR_ANEXOS A\n"
      " WHERE A.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
      " ORDER BY A.ID_TITULO_PAGAR_ANEXOS"));
  // The unique_ptr owns the object and UPD_TituloPagarAnexos is only a plain pointer to it, so it
  // must not be deleted separately.
  updAnexos_ = std::make_unique<korva::db::UpdateSql>();
  UPD_TituloPagarAnexos = updAnexos_.get();
  UPD_TituloPagarAnexos->InsertSQL().SetText(QStringLiteral(
      "INSERT /*PRG #4044*/ INTO KORVA_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR,\n"
      "       DESCRICAO, NOME_ARQUIVO)\n"
      "VALUES (:ID_TITULO_PAGAR_ANEXOS, :SEQUENCIAL_TITULO_PAGAR, :DESCRICAO, :NOME_ARQUIVO)"));
  // The row is found by the OLD_ value of its key because the SET list writes the key column as
  // well.
  UPD_TituloPagarAnexos->ModifySQL().SetText(QStringLiteral(
      "UPDATE /*PRG #4044*/ KORVA_FIN.TITULO_PAGAR_ANEXOS\n"
      "   SET ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR,\n"
      "       DESCRICAO = :DESCRICAO, NOME_ARQUIVO = :NOME_ARQUIVO\n"
      " WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS"));
  UPD_TituloPagarAnexos->DeleteSQL().SetText(QStringLiteral(
      "DELETE /*PRG #4044*/ FROM KORVA_FIN.TITULO_PAGAR_ANEXOS\n"
      " WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS"));
  // With cached updates a post stays in the dataset until it is applied, and the update object
  // supplies the statements for that. This is what lets the dialog apply the row inside its own
  // transaction.
  Q_TituloPagarAnexos->SetCachedUpdates(true);
  Q_TituloPagarAnexos->SetUpdateObject(UPD_TituloPagarAnexos);
  Q_TituloPagarAnexos->AfterOpen = [this](Dataset& d) { Q_TituloPagarAnexosAfterOpen(d); };
  Q_TituloPagarAnexos->AfterInsert = [this](Dataset& d) { Q_TituloPagarAnexosAfterInsert(d); };
  Q_TituloPagarAnexos->BeforePost = [this](Dataset& d) { Q_TituloPagarAnexosBeforePost(d); };
  DB_Anexos.AfterConnect = [this](korva::db::Database& d) { DB_AnexosAfterConnect(d); };

  PopupMenu7 = new korva::ui::PopupMenu(DBGrid5, QStringLiteral("PopupMenu7"));
  Adiciona3 = PopupMenu7->AddItem(QStringLiteral("Adiciona3"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
  Modifica3 = PopupMenu7->AddItem(QStringLiteral("Modifica3"), QStringLiteral("&Modifica"),
                                  QKeySequence(Qt::ALT | Qt::Key_Return));
  Exclui3 = PopupMenu7->AddItem(QStringLiteral("Exclui3"), QStringLiteral("E&xclui"),
                                QKeySequence(Qt::CTRL | Qt::Key_Delete));
  b_AdicionaAnexo->setToolTip(QStringLiteral("Adiciona Anexo"));
  b_ModificaAnexo->setToolTip(QStringLiteral("Modifica Anexo"));
  b_ExcluiAnexo->setToolTip(QStringLiteral("Exclui Anexo"));
  b_AdicionaAnexo->OnClick = [this](QObject* s) { B_AdicionaAnexosClick(s); };
  b_ModificaAnexo->OnClick = [this](QObject* s) { B_ModificaAnexosClick(s); };
  b_ExcluiAnexo->OnClick = [this](QObject* s) { B_ExcluiAnexosClick(s); };
  // The menu items click the buttons instead of calling the handlers, so both routes run the same
  // code.
  Adiciona3->OnClick = [this](QObject*) { b_AdicionaAnexo->Click(); };
  Modifica3->OnClick = [this](QObject*) { b_ModificaAnexo->Click(); };
  Exclui3->OnClick = [this](QObject*) { b_ExcluiAnexo->Click(); };
  for (korva::ui::DbGrid* g : {DBGrid5, DBGrid6, DBGrid8})
    g->OnDblClick = [this](QObject* s) { cxGridAnexosDBTVDblClick(s); };
  // The link column is found by field name, so reordering the grid's columns does not break it.
  for (int c = 0; c < DBGrid5->ColumnCount(); ++c) {
    korva::ui::GridColumn& coluna = DBGrid5->Column(c);
    if (coluna.FieldName != QLatin1String("NOME_ARQUIVO")) continue;
    coluna.Link = true;
    coluna.OnLinkClick = [this](QObject* s, korva::ui::GridColumn&) {
      cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(s);
    };
  }
  DBGrid5->RefreshColumns();
  // Passing the editor as context ends the connection when the editor is destroyed. The page's
  // handler goes through dispatch instead of being called directly from the signal.
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (PageControl1->ActivePage() == tabAnexos) korva::ui::dispatch([this] { tabAnexosShow(this); });
  });

  SpeedButton7->OnClick = [this](QObject* s) { B_AnexosNotaEntradaClick(s); };
  Q_NotaEntrada->AfterScroll = [this](Dataset& d) { Q_NotaEntradaAfterScroll(d); };
}

// Binds the list to the current title and loads it again. The opening fires
// Q_TituloPagarAnexosAfterOpen, which also refreshes the buttons, so callers need not do that
// themselves.
void TF_Titulo_Pagar_Detalhe::ReabreAnexos() {
  Q_TituloPagarAnexos->Close();
  Q_TituloPagarAnexos->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
      .SetValue(Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant());
  Q_TituloPagarAnexos->Open();
}

// "&Adiciona" always, the other two when the title has files; a title shown for viewing keeps
// its files as they are, so there the buttons stay disabled.
void TF_Titulo_Pagar_Detalhe::HabilitaBotoesAnexos(bool TemAnexos) {
  const bool altera = !SomenteVisualizacao();
  // The list is of QObject pointers because it mixes buttons with menu items, which share no
  // narrower type here.
  for (QObject* c : std::initializer_list<QObject*>{b_AdicionaAnexo, Adiciona3}) framework::Habilita(c, altera);
  for (QObject* c : std::initializer_list<QObject*>{b_ModificaAnexo, b_ExcluiAnexo, Modifica3, Exclui3})
    framework::Habilita(c, TemAnexos && altera);
}

// Repeats the test made after opening, so the buttons are right on entering the page even if other
// steps changed them since the query was opened.
void TF_Titulo_Pagar_Detalhe::tabAnexosShow(QObject*) { HabilitaBotoesAnexos(TemLinhas(Q_TituloPagarAnexos)); }

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterOpen(Dataset&) {
  HabilitaBotoesAnexos(TemLinhas(Q_TituloPagarAnexos));
}

void TF_Titulo_Pagar_Detalhe::B_AdicionaAnexosClick(QObject*) {
  if (EmEdicao()) {
    // An attachment row carries the title's key and is committed in the dialog's own transaction,
    // so a title still being inserted has to be stored first. EditaLinha then puts the saved title
    // back into editing.
    if (MainTable->State() == DataSetState::Insert) {
      Grava();
      EditaLinha();
    }
    F_Titulo_Pagar_Detalhe_Anexos->NovoRegistro(Q_TituloPagarAnexos);
  }
  EditaLinha();
  // Reloads the list from the database once the dialog has closed, whether or not a row was added.
  ReabreAnexos();
}

void TF_Titulo_Pagar_Detalhe::B_ModificaAnexosClick(QObject*) {
  // As when adding, a title still being inserted is saved before the dialog works on its files.
  if (MainTable->State() == DataSetState::Insert) {
    Grava();
    EditaLinha();
  }
  F_Titulo_Pagar_Detalhe_Anexos->AlteraRegistro(Q_TituloPagarAnexos);
}

void TF_Titulo_Pagar_Detalhe::B_ExcluiAnexosClick(QObject*) {
  F_Titulo_Pagar_Detalhe_Anexos->ExcluiRegistro(Q_TituloPagarAnexos);
  ReabreAnexos();
}

void TF_Titulo_Pagar_Detalhe::cxGridAnexosDBTVDblClick(QObject*) {
  // The button's state acts as the permission: with no files, or with a title open only for
  // viewing, it is disabled and a double click does nothing.
  if (b_ModificaAnexo->isEnabled()) b_ModificaAnexo->Click();
}

// The key is drawn from the sequence as soon as the row is created, so it is known when the
// contents are written after the post. A cancelled row leaves a gap in the numbers, which is
// normal for a sequence.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterInsert(Dataset& d) {
  d.FieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS"))
      .SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_FIN.SQ_TITULO_PAGAR_ANEXOS")));
  d.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant());
}

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosBeforePost(Dataset& d) {
  // Shows the reason and then throws, so a refusal never returns to the checks below and the post
  // does not go on.
  auto recusa = [](const QString& texto) {
    korva::ui::MessageDlg(texto, korva::ui::MsgType::Error, korva::ui::mbOK);
    throw korva::Abort();
  };
  // The file is checked before the description, so a row lacking both reports only the missing
  // file.
  if (d.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString().isEmpty())
    recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."));
  if (d.FieldByName(QStringLiteral("DESCRICAO")).AsString().isEmpty())
    recusa(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique."));
  // The contents are read before anything is written, so a file that cannot be read writes
  // nothing.
  if (F_Titulo_Pagar_Detalhe_Anexos) F_Titulo_Pagar_Detalhe_Anexos->LeArquivo();
}

// The dialog's save applies the posted row at once, in its own transaction, and runs this
// before its commit: the row and its contents commit together, and a failure of either leaves
// neither, the dialog keeping the typed values for another try.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterPost(Dataset& d) {
  TF_Titulo_Pagar_Detalhe_Anexos* dialogo = F_Titulo_Pagar_Detalhe_Anexos;
  // With no new file the stored contents are left untouched. Without this test, changing only a
  // description would overwrite the saved file with empty bytes.
  if (!dialogo || dialogo->arquivoAnexado.isEmpty()) return;
  // The row must already have been applied when this runs, because the UPDATE finds it by key and
  // would otherwise match nothing. The query has to work on the connection that holds the dialog's
  // transaction, or the two writes could not commit together.
  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral(
      "UPDATE /*PRG #4044*/ KORVA_FIN.TITULO_PAGAR_ANEXOS SET ARQUIVO = :ARQUIVO\n"
      " WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS"));
  // The type is declared before the value so that the bytes are bound as binary data.
  q.ParamByName(QStringLiteral("ARQUIVO")).SetDataType(korva::db::FieldType::Blob);
  q.ParamByName(QStringLiteral("ARQUIVO")).SetValue(dialogo->conteudo);
  q.ParamByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS"))
      .SetValue(d.FieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).AsVariant());
  q.ExecSQL();
}

// NLS settings belong to a database session, so they are set again after each connection. The
// query takes its database name from Sender so that the block runs on the connection just opened,
// not on the main one.
void TF_Titulo_Pagar_Detalhe::DB_AnexosAfterConnect(korva::db::Database& Sender) {
  AtivaPapelKorva(Sender);
  Query q(Sender.DatabaseName());
  q.SQL().SetText(QStringLiteral("BEGIN\nKORVA.SET_NLS_PARAMETERS;\nEND;"));
  q.ExecSQL();
}

void TF_Titulo_Pagar_Detalhe::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject*) {
  // An empty list has no current row and so no key to look up.
  if (!TemLinhas(Q_TituloPagarAnexos)) return;
  QString nome;
  QByteArray conteudo;
  // Fills the name and the contents for the current row's key; a false result ends the click here,
  // with nothing opened.
  if (!anexos::LeAnexoTitulo(DB_Anexos, Q_TituloPagarAnexos->database(),
                             Q_TituloPagarAnexos->FieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).AsVariant(),
                             nome, conteudo))
    return;
  // The stored name is passed through NomeArquivoGravado before it is used for a file in the
  // attachments folder.
  anexos::AbreArquivo(anexos::PastaAnexos(), anexos::NomeArquivoGravado(nome), conteudo);
}

void TF_Titulo_Pagar_Detalhe::Q_NotaEntradaAfterScroll(Dataset&) {
  // Runs as the current note changes, and disables the button when the title has no entry notes.
  framework::Habilita(SpeedButton7, TemLinhas(Q_NotaEntrada));
}

void TF_Titulo_Pagar_Detalhe::B_AnexosNotaEntradaClick(QObject*) {
  if (!TemLinhas(Q_NotaEntrada)) return;
  auto* viewer = korva::ui::Form::Create<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(nullptr);
  // The viewer is created without an owner, so this guard is what frees it on every way out,
  // including an exception while its query opens.
  auto libera = qScopeGuard([viewer] { delete viewer; });
  viewer->Q_NotaEntradaAnexos->Close();
  viewer->Q_NotaEntradaAnexos->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
      .SetValue(Q_NotaEntrada->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsVariant());
  viewer->Q_NotaEntradaAnexos->Open();
  // The rows are loaded before the window is shown, so a note without files gives only the message
  // and no empty viewer.
  if (viewer->Q_NotaEntradaAnexos->IsEmpty())
    korva::ui::MessageDlg(QStringLiteral("ATENÇÃO! A Nota Fiscal selecionada não possue anexos."),
                          korva::ui::MsgType::Warning, korva::ui::mbOK);
  else
    viewer->ShowModal();
}
