/*
 * Edits one bank: its main data, its slip field rows and, through further dialogs, its cheque
 * layout and slip procedure. Two datasets are at work: the bank row, which belongs to the list
 * window and is reached through DS_MainTable, and Q_Config_Boleto, owned here and read for that
 * bank's code. ReabreConfigBoleto loads the field rows on each show and after a row was added or
 * modified. Actions that depend on a stored bank first call GravaBancoAntes, which saves the row
 * and puts it back in edit. The small dialog at the end changes only the cached bank row and
 * leaves storing it to this window's save.
 */
#include "module/banks/U_BancoDetalhe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/CodigoPesquisa.h"
#include "module/framework/Maiusculas.h"
#include "module/banks/U_BancoConfigBoleto.h"
#include "module/banks/U_BancoCopiaConfigBoleto.h"
#include "module/banks/U_BancoDetalheCheque.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"

QPointer<TF_BancoDetalhe> F_BancoDetalhe;

using korva::db::Dataset;
using korva::db::Query;
using korva::ui::Label;
using korva::ui::SpeedButton;

namespace {

// The bank's current accounts: those of its agencies.
const QString kContasDoBanco = QStringLiteral(
    "  FROM KORVA_FIN.CONTA_CORRENTE C\n"
    "  JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
    " WHERE A.CODIGO_BANCO = :CODIGO_BANCO");

// Each name is used as a column of CONFIG_BOLETO and as a parameter of the insert and update, so
// the view read by Q_Config_Boleto has to supply all of them.
const QStringList kColunasConfig = {QStringLiteral("SEQUENCIAL_CONFIG_BOLETO"), QStringLiteral("ORDEM"),
                                    QStringLiteral("CODIGO_BANCO"), QStringLiteral("NOME_CAMPO"),
                                    QStringLiteral("POSICAO"), QStringLiteral("TAMANHO"),
                                    QStringLiteral("DESCRICAO"), QStringLiteral("TIPO")};

}  // namespace

TF_BancoDetalhe::TF_BancoDetalhe(korva::db::DataSource* DS_Banco, QWidget* owner) : TF_DetailGrid5(owner) {
  SetName(QStringLiteral("F_BancoDetalhe"));
  SetCaption(QStringLiteral("Banco Detalhe"));
  resize(640, 460);
  // Has to be set before the controls are built, because campo binds each edit to DS_MainTable.
  DS_MainTable = DS_Banco;

  // The bank's slip field rows, stored one at a time by the row dialog's save.
  config_ = std::make_unique<Query>(QStringLiteral("Data_Base"));
  Q_Config_Boleto = config_.get();
  Q_Config_Boleto->SetName(QStringLiteral("Q_Config_Boleto"));
  // Rows are read from a view but written to the CONFIG_BOLETO table, which is why the query needs
  // the separate insert, update and delete texts below.
  Q_Config_Boleto->SQL().SetText(QStringLiteral(
      "SELECT V.*\n"
      "  FROM KORVA_FIN.V_CONFIG_BOLETO V\n"
      " WHERE V.CODIGO_BANCO = :Codigo_Banco\n"
      "/* Clausula ORDER BY */\n"
      " ORDER BY V.TIPO, V.ORDEM"));
  updConfig_ = std::make_unique<korva::db::UpdateSql>();
  UPD_Config_Boleto = updConfig_.get();
  QStringList sets, valores;
  // One pass fills both lists, so the insert's values keep the order of its columns.
  for (const QString& c : kColunasConfig) {
    sets << c + QStringLiteral(" = :") + c;
    valores << u':' + c;
  }
  UPD_Config_Boleto->InsertSQL().SetText(QStringLiteral("INSERT INTO KORVA_FIN.CONFIG_BOLETO (") +
                                         kColunasConfig.join(QStringLiteral(", ")) + QStringLiteral(")\nVALUES (") +
                                         valores.join(QStringLiteral(", ")) + u')');
  // The key is among the columns set, so the row is found by the key it was read with.
  UPD_Config_Boleto->ModifySQL().SetText(QStringLiteral("UPDATE KORVA_FIN.CONFIG_BOLETO SET ") +
                                         sets.join(QStringLiteral(", ")) +
                                         QStringLiteral("\n WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO"));
  UPD_Config_Boleto->DeleteSQL().SetText(QStringLiteral(
      "DELETE FROM KORVA_FIN.CONFIG_BOLETO WHERE SEQUENCIAL_CONFIG_BOLETO = :OLD_SEQUENCIAL_CONFIG_BOLETO"));
  // With cached updates a post stays in memory until the updates are applied through
  // UPD_Config_Boleto.
  Q_Config_Boleto->SetCachedUpdates(true);
  Q_Config_Boleto->SetUpdateObject(UPD_Config_Boleto);
  Q_Config_Boleto->AfterInsert = [this](Dataset& d) { Q_Config_BoletoAfterInsert(d); };
  // A field name is a column of the title, whatever case it was typed in: stored upper-cased.
  Q_Config_Boleto->BeforePost = [](Dataset& d) {
    korva::db::Field& nome = d.FieldByName(QStringLiteral("NOME_CAMPO"));
    // An empty name stays null. Otherwise blanks around it go as well: " valor " is stored as
    // VALOR.
    if (!nome.IsNull()) nome.SetAsString(nome.AsString().trimmed().toUpper());
  };
  fonteConfig_ = std::make_unique<korva::db::DataSource>(Q_Config_Boleto);
  DS_Config_Boleto = fonteConfig_.get();

  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* coluna = new QVBoxLayout(corpo_);
  coluna->setContentsMargins(8, 6, 8, 6);
  auto* cabecalho = new QGridLayout;
  // Creates an edit bound to the bank row; placing it in the grid is left to the lines below,
  // since the name and web page span three columns and the others one.
  auto campo = [this](const char* nome, const char* dataField, int largura) {
    auto* e = new korva::ui::DbEdit(corpo_, QString::fromLatin1(nome));
    e->SetDataSource(DS_MainTable);
    e->SetDataField(QString::fromLatin1(dataField));
    e->setFixedWidth(largura);
    return e;
  };
  DBEdit1 = campo("DBEdit1", "CODIGO_BANCO", 70);
  DBEdit2 = campo("DBEdit2", "NOME", 320);
  framework::Maiusculas(DBEdit2);
  DBEdit3 = campo("DBEdit3", "HOME_PAGE", 320);
  DBEdit4 = campo("DBEdit4", "NUMERO_CONTA", 120);
  DBText1 = new korva::ui::DbText(corpo_, QStringLiteral("DBText1"));
  DBText1->SetDataSource(DS_MainTable);
  // Shows the account's name from the row itself, so it changes as soon as DBEdit4Exit writes
  // NOME_CONTA_CORRENTE.
  DBText1->SetDataField(QStringLiteral("NOME_CONTA_CORRENTE"));
  b_conta = framework::BotaoComDica(corpo_, QStringLiteral("b_conta"), QStringLiteral("..."),
                                    QStringLiteral("Pesquisa Número das Contas"));
  cabecalho->addWidget(new Label(corpo_, QStringLiteral("Label1"), QStringLiteral("Banco")), 0, 0);
  cabecalho->addWidget(DBEdit1, 0, 1);
  cabecalho->addWidget(new Label(corpo_, QStringLiteral("Label2"), QStringLiteral("Nome")), 1, 0);
  cabecalho->addWidget(DBEdit2, 1, 1, 1, 3);
  cabecalho->addWidget(new Label(corpo_, QStringLiteral("Label3"), QStringLiteral("Página Web")), 2, 0);
  cabecalho->addWidget(DBEdit3, 2, 1, 1, 3);
  cabecalho->addWidget(new Label(corpo_, QStringLiteral("Label4"), QStringLiteral("Conta Corrente Default")), 3, 0);
  cabecalho->addWidget(DBEdit4, 3, 1);
  cabecalho->addWidget(b_conta, 3, 2);
  cabecalho->addWidget(DBText1, 3, 3);
  cabecalho->setColumnStretch(3, 1);
  coluna->addLayout(cabecalho);

  PageControl1 = new korva::ui::PageControl(corpo_, QStringLiteral("PageControl1"));
  tsPagamentoEletronico =
      new korva::ui::TabSheet(PageControl1, QStringLiteral("tsPagamentoEletronico"), QStringLiteral("Pagamento Eletrônico"));
  tsModelos = new korva::ui::TabSheet(PageControl1, QStringLiteral("tsModelos"), QStringLiteral("Modelos"));
  coluna->addWidget(PageControl1, 1);

  auto* pagina = new QVBoxLayout(tsPagamentoEletronico);
  auto* botoes = new QHBoxLayout;
  SpeedButton2 = framework::BotaoComDica(tsPagamentoEletronico, QStringLiteral("SpeedButton2"), QStringLiteral("Adiciona"),
                                         QStringLiteral("Adiciona Pagamento Eletrônico"));
  SpeedButton3 = framework::BotaoComDica(tsPagamentoEletronico, QStringLiteral("SpeedButton3"), QStringLiteral("Modifica"),
                                         QStringLiteral("Modifica Pagamento Eletrônico"));
  SpeedButton4 = framework::BotaoComDica(tsPagamentoEletronico, QStringLiteral("SpeedButton4"), QStringLiteral("Exclui"),
                                         QStringLiteral("Exclui Pagamento Eletrônico"));
  SpeedButton6 = framework::BotaoComDica(tsPagamentoEletronico, QStringLiteral("SpeedButton6"), QStringLiteral("Cópia"),
                                         QStringLiteral("Cópia"));
  for (SpeedButton* b : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton6}) botoes->addWidget(b);
  botoes->addStretch(1);
  pagina->addLayout(botoes);
  DBGrid1 = new korva::ui::DbGrid(tsPagamentoEletronico, QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(DS_Config_Boleto);
  DBGrid1->AddColumn(QStringLiteral("ORDEM"), QStringLiteral("Ordem"), 50);
  DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 180);
  DBGrid1->AddColumn(QStringLiteral("NOME_CAMPO"), QStringLiteral("Campo"), 150);
  DBGrid1->AddColumn(QStringLiteral("POSICAO"), QStringLiteral("Posição"), 60);
  DBGrid1->AddColumn(QStringLiteral("TAMANHO"), QStringLiteral("Tamanho"), 60);
  DBGrid1->AddColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo"), 40);
  DBGrid1->SetReadOnly(true);
  DBGrid1->OnTitleClick = [this](QObject* s, korva::ui::GridColumn& c) { CliqueTitulo(s, c); };
  // A double click, like the menu entries below, clicks the button, so the checks in the button's
  // handler hold for every way in.
  DBGrid1->OnDblClick = [this](QObject*) { SpeedButton3->Click(); };
  pagina->addWidget(DBGrid1, 1);
  // The grid's menu repeats add, modify and delete.
  Adiciona1->OnClick = [this](QObject*) { SpeedButton2->Click(); };
  Modifica1->OnClick = [this](QObject*) { SpeedButton3->Click(); };
  Exclui1->OnClick = [this](QObject*) { SpeedButton4->Click(); };
  korva::ui::setPopupMenu(DBGrid1, PopupMenu2);

  auto* modelos = new QHBoxLayout(tsModelos);
  B_Cheque = new korva::ui::Button(tsModelos, QStringLiteral("B_Cheque"), QStringLiteral("C&heque"));
  B_Boleto = new korva::ui::Button(tsModelos, QStringLiteral("B_Boleto"), QStringLiteral("&Boleto"));
  modelos->addWidget(B_Cheque);
  modelos->addWidget(B_Boleto);
  modelos->addStretch(1);

  using T = TF_BancoDetalhe;
  // The account number can be typed or searched; both ways end in DBEdit4Exit, which finds the
  // name.
  framework::LigaCodigoPesquisa(this, DBEdit4, b_conta, &T::b_contaClick, &T::DBEdit4Exit);
  B_Cheque->OnClick = [this](QObject* s) { B_ChequeClick(s); };
  B_Boleto->OnClick = [this](QObject* s) { B_BoletoClick(s); };
  SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
  SpeedButton3->OnClick = [this](QObject* s) { SpeedButton3Click(s); };
  SpeedButton4->OnClick = [this](QObject* s) { SpeedButton4Click(s); };
  SpeedButton6->OnClick = [this](QObject* s) { SpeedButton6Click(s); };
  FirstTabField = DBEdit1;
}

// The data source is a member and dies before Qt deletes the child grid, so the grid has to let go
// of it first.
TF_BancoDetalhe::~TF_BancoDetalhe() { DBGrid1->SetDataSource(nullptr); }

void TF_BancoDetalhe::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}

void TF_BancoDetalhe::FormCreate(QObject* Sender) {
  TF_DetailGrid5::FormCreate(Sender);
  // The row dialog is bound to DS_Config_Boleto for its whole life. It is made once here and
  // reused by the add, modify and delete buttons.
  F_BancoConfigBoleto = korva::ui::Form::Create<TF_BancoConfigBoleto>(DS_Config_Boleto, this);
}

void TF_BancoDetalhe::FormDestroy(QObject* Sender) {
  // Freed before the base class's cleanup and before this window's query and data source go,
  // because its controls still point to them.
  if (F_BancoConfigBoleto) F_BancoConfigBoleto->Free();
  F_BancoConfigBoleto = nullptr;
  TF_DetailGrid5::FormDestroy(Sender);
}

void TF_BancoDetalhe::FormShow(QObject* Sender) {
  TF_DetailGrid5::FormShow(Sender);
  // The window is reused from one bank to the next, so the field rows are read again on each show;
  // otherwise the previous bank's rows would still be listed.
  ReabreConfigBoleto();
  PageControl1->SetActivePage(tsPagamentoEletronico);
}

// The bank code is bound between closing and opening, since the open is what runs the select with
// it. With no bank table the parameter is null, and a comparison with null matches no row, so the
// list comes up empty.
void TF_BancoDetalhe::ReabreConfigBoleto() {
  Q_Config_Boleto->Close();
  Q_Config_Boleto->ParamByName(QStringLiteral("Codigo_Banco"))
      .SetValue(MainTable ? MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).AsVariant() : QVariant());
  Q_Config_Boleto->Open();
}

void TF_BancoDetalhe::b_contaClick(QObject*) {
  SetActiveControl(DBEdit4);
  // The search is limited to the accounts of this bank's agencies, the same set the post accepts,
  // so a picked number is not refused later unless the bank code changes.
  const QVariant v = F_PesquisaGlobal5->Open(
      QStringLiteral("SELECT C.NOME \"Conta Corrente\", C.NUMERO_CONTA \"Número Conta\"\n") + kContasDoBanco, 2, 1, 1,
      pgWordSearch, {}, {{QStringLiteral("CODIGO_BANCO"), MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).AsVariant()}});
  if (korva::db::isNull(v)) return;
  // The field can be written only while the row is in edit or insert; a row already in either
  // state is left in it.
  if (!framework::EmEdicao(*MainTable)) MainTable->Edit();
  MainTable->FieldByName(QStringLiteral("NUMERO_CONTA")).SetValue(v);
  // Setting the field from code is not the user leaving the edit, so the name lookup is run here.
  DBEdit4Exit(DBEdit4);
}

// The account's name, among the bank's own accounts (the ones its post accepts).
void TF_BancoDetalhe::DBEdit4Exit(QObject*) {
  // Leaving the edit while the row is only being viewed must not write to it.
  if (!framework::EmEdicao(*MainTable)) return;
  const QString numero = MainTable->FieldByName(QStringLiteral("NUMERO_CONTA")).AsString().trimmed();
  // An empty number gives an empty name without a query. A number that is not one of this bank's
  // accounts is not refused here: it only blanks the name, and TF_Banco::MainTableBeforePost
  // refuses it when the row is posted.
  const QVariant nome =
      numero.isEmpty() ? QVariant()
                       : BuscaValor(QStringLiteral("KORVA_FIN.CONTA_CORRENTE C, KORVA_FIN.AGENCIA A"),
                                    QStringLiteral("C.NOME"), QStringLiteral("C.NUMERO_CONTA"),
                                    QStringLiteral("A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA AND "
                                                   "A.CODIGO_BANCO = :CODIGO_BANCO"),
                                    numero,
                                    {{QStringLiteral("CODIGO_BANCO"),
                                      MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).AsVariant()}});
  // The name is for display only; it is in neither the insert nor the update of the bank.
  MainTable->FieldByName(QStringLiteral("NOME_CONTA_CORRENTE")).SetValue(nome);
}

// Stores the bank before work that builds on it, so that a new bank exists in the database before
// field rows carry its code. A row that is not in edit has nothing pending and is left alone. If
// the save is refused, the exception also leaves the calling handler, so its dialog does not open.
void TF_BancoDetalhe::GravaBancoAntes() {
  if (!framework::EmEdicao(*MainTable)) return;
  ExecutaOnExit();
  Grava();
  // The user is still in the middle of editing the bank, so the row goes back to edit after the
  // save.
  MainTable->Edit();
}

void TF_BancoDetalhe::B_ChequeClick(QObject*) {
  GravaBancoAntes();
  auto* cheque = korva::ui::Form::Create<TF_BancoDetalheCheque>(DS_MainTable, this);
  // The guard frees the dialog on a normal return and on an exception alike.
  auto libera = qScopeGuard([cheque] { cheque->Free(); });
  cheque->ShowModal();
}

void TF_BancoDetalhe::B_BoletoClick(QObject*) {
  // No save comes first here: the dialog only adds a name to the cached row, which is stored later
  // together with the rest of the bank.
  auto* dialogo = korva::ui::Form::Create<TF_BancoNomeProcedureBoleto>(DS_MainTable, this);
  auto libera = qScopeGuard([dialogo] { dialogo->Free(); });
  dialogo->ShowModal();
}

void TF_BancoDetalhe::SpeedButton2Click(QObject*) {
  GravaBancoAntes();
  // Set only after the bank was saved, so a refused save does not reread the list. From here on
  // the rows are read again however the dialog ends, which puts a new row in its place by TIPO and
  // ORDEM.
  auto releitura = qScopeGuard([this] { ReabreConfigBoleto(); });
  // The insert this starts on Q_Config_Boleto runs Q_Config_BoletoAfterInsert, which fills the
  // row's starting values.
  F_BancoConfigBoleto->NovoRegistro(Q_Config_Boleto);
}

void TF_BancoDetalhe::SpeedButton3Click(QObject*) {
  // Modifying needs a current field row; testing it first also avoids saving the bank for nothing.
  if (!Q_Config_Boleto->Active() || Q_Config_Boleto->IsEmpty()) return;
  GravaBancoAntes();
  auto releitura = qScopeGuard([this] { ReabreConfigBoleto(); });
  F_BancoConfigBoleto->AlteraRegistro(Q_Config_Boleto);
}

void TF_BancoDetalhe::SpeedButton4Click(QObject*) {
  // As with modify, an empty list ends the click before the bank is saved.
  if (!Q_Config_Boleto->Active() || Q_Config_Boleto->IsEmpty()) return;
  GravaBancoAntes();
  F_BancoConfigBoleto->ExcluiRegistro(Q_Config_Boleto);
}

void TF_BancoDetalhe::SpeedButton6Click(QObject*) {
  auto* copia = korva::ui::Form::Create<TF_BancoCopiaConfigBoleto>(this);
  auto libera = qScopeGuard([copia] { copia->Free(); });
  // The code is passed as label text and turned back into a number by the copy dialog, so it has
  // to be set before ShowModal.
  copia->L_BancoOrigem->setText(MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).AsString());
  copia->L_NomeBancoOrigem->setText(MainTable->FieldByName(QStringLiteral("NOME")).AsString());
  // No reread follows: the dialog refuses this bank as its destination, so the rows listed here do
  // not change.
  copia->ShowModal();
}

// A new field row: its key, the bar code, this bank, and the next order of the whole table.
void TF_BancoDetalhe::Q_Config_BoletoAfterInsert(Dataset& d) {
  // The key is taken from the sequence when the row is started, not when it is stored, so a
  // cancelled row leaves a gap in the numbers.
  d.FieldByName(QStringLiteral("SEQUENCIAL_CONFIG_BOLETO")).SetValue(ProximoValorSequencia(QStringLiteral("KORVA_FIN.SQ_CONFIG_BOLETO")));
  // 0 is the bar code, the first choice of the row dialog's radio group; the user can change it
  // there.
  d.FieldByName(QStringLiteral("TIPO")).SetValue(0);
  d.FieldByName(QStringLiteral("CODIGO_BANCO")).SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).AsVariant());
  Query q(QStringLiteral("Data_Base"));
  // The maximum is not limited to this bank: if its own highest order is 3 and another bank has
  // 14, the new row gets 15. With no rows in the table MAX is null and NVL gives 0. The value is
  // only a proposal, since ORDEM can be edited in the row dialog.
  q.SQL().SetText(QStringLiteral("SELECT NVL(MAX(ORDEM) + 1, 0) FROM KORVA_FIN.CONFIG_BOLETO"));
  q.Open();
  d.FieldByName(QStringLiteral("ORDEM")).SetValue(q.FieldAt(0).AsVariant());
}

// ---- "Impressão de Boletos"

TF_BancoNomeProcedureBoleto::TF_BancoNomeProcedureBoleto(korva::db::DataSource* DS_Banco, QWidget* owner)
    : TF_Global_Form5(owner), banco_(DS_Banco) {
  SetName(QStringLiteral("F_BancoNomeProcedureBoleto"));
  SetCaption(QStringLiteral("Impressão de Boletos"));
  resize(420, 130);
  B_Ok = framework::BotaoBarra(ToolBar1, QStringLiteral("B_Ok"), QStringLiteral("&Ok"));
  B_Cancel = framework::BotaoBarra(ToolBar1, QStringLiteral("B_Cancel"), QStringLiteral("&Cancela"));
  framework::ArrangeToolBar({B_Ok, B_Cancel});
  auto* rotulo = new Label(this, QStringLiteral("Label1"), QStringLiteral("Nome do procedimento que imprimirá os Boletos"));
  rotulo->setGeometry(10, 48, 400, 18);
  DBEdit1 = new korva::ui::DbEdit(this, QStringLiteral("DBEdit1"));
  // Bound to the bank window's own row, so the dialog has no dataset of its own to save.
  DBEdit1->SetDataSource(DS_Banco);
  DBEdit1->SetDataField(QStringLiteral("PROCEDURE_IMPRIME_BOLETO"));
  DBEdit1->setGeometry(10, 70, 400, 22);
  B_Ok->OnClick = [this](QObject* s) { B_OkClick(s); };
  B_Cancel->OnClick = [this](QObject*) { Close(); };
}

// The name goes into the cached bank row, which stays in edit; the bank's save stores it.
void TF_BancoNomeProcedureBoleto::B_OkClick(QObject*) {
  // Moves the typed text into the field first; a post made before that could miss what is still
  // only in the control.
  DBEdit1->UpdateRecord();
  korva::db::Dataset* banco = banco_->DataSet();
  // In any other state there is no pending change, and the dialog just closes.
  if (banco->State() == korva::db::DataSetState::Edit || banco->State() == korva::db::DataSetState::Insert) {
    // This post runs the bank list's BeforePost as well, so a wrong account number typed in the
    // detail window is refused here. The abort then skips the lines below, and the dialog stays
    // open.
    banco->Post();
    // Posting ends the edit state; it is entered again so that the detail window finds the bank
    // still being edited.
    banco->Edit();
  }
  Close();
}
