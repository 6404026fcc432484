/*
 * Lists the banks with their default account and hands each change to the detail window, which
 * edits the list's own row through the shared DS_MainTable. The constructor builds the select,
 * insert, update and delete texts from the same column lists, so a column added to one of them
 * reaches every statement that needs it. FormCreate makes the detail window and FormDestroy frees
 * it; the new, modify and delete buttons rely on it in between. Whichever window posts a bank row,
 * the post passes through MainTableBeforePost, which turns the typed account number into the
 * account key that is stored.
 */
#include "module/banks/U_Banco.h"

#include <QResizeEvent>

#include "module/core/U_KORVA.h"
#include "module/banks/U_BancoDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Prompts.h"

QPointer<TF_Banco> F_Banco;

using korva::db::Dataset;
using korva::db::Query;

namespace {

// Columns with an editor here (besides the key and the positions) and columns only carried.
const QStringList kColunasTexto = {QStringLiteral("NOME"), QStringLiteral("HOME_PAGE"),
                                   QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"),
                                   QStringLiteral("PROCEDURE_IMPRIME_BOLETO")};
// These columns are selected, so the row holds them, but they are in neither the insert nor the
// update: editing a bank leaves their stored values alone.
const QStringList kColunasLidas = {QStringLiteral("TAXA"), QStringLiteral("ENDERECO"), QStringLiteral("CIDADE"),
                                   QStringLiteral("CEP"), QStringLiteral("SEQUENCIAL_CONTA_GARANTIDA"),
                                   QStringLiteral("INCIDE_FLUXO"), QStringLiteral("SEQUENCIAL_CONTA_COBRANCA"),
                                   QStringLiteral("REMESSA_PAGAMENTO_ELETRONICO"), QStringLiteral("LEIAUTE_PAGFOR")};

// The insert writes 0 where a number is empty, 1 for the cheques per sheet.
QString valorInserido(const QString& coluna) {
  // This test has to come before the next one, because QUANTIDADE_CHEQUES is also in
  // ColunasPosicao() and would otherwise get 0 as its default.
  if (coluna == u"QUANTIDADE_CHEQUES") return QStringLiteral("NVL(:QUANTIDADE_CHEQUES, 1)");
  if (TF_Banco::ColunasPosicao().contains(coluna)) return QStringLiteral("NVL(:%1, 0)").arg(coluna);
  return u':' + coluna;
}

}  // namespace

// Built once, on the first call, and shared afterwards. The list holds 28 names: 4 general ones, a
// line and a column for each of the 6 items, then 6 columns for each of the two further cheques.
const QStringList& TF_Banco::ColunasPosicao() {
  static const QStringList colunas = [] {
    QStringList c{QStringLiteral("QUANTIDADE_LINHAS"), QStringLiteral("LARGURA"), QStringLiteral("IMPRESSAO_OITAVOS"),
                  QStringLiteral("QUANTIDADE_CHEQUES")};
    const QStringList itens{QStringLiteral("VALOR"),   QStringLiteral("EXTENSO1"), QStringLiteral("EXTENSO2"),
                            QStringLiteral("NOMINAL"), QStringLiteral("DATA"),     QStringLiteral("ANO")};
    for (const QString& i : itens) c << QStringLiteral("LINHA_") + i << QStringLiteral("COLUNA_") + i;
    // Only columns are added here, for example COLUNA_VALOR_CHEQUE2 and COLUNA_VALOR_CHEQUE3;
    // there is no LINHA_ name for the second and third cheque.
    for (const char* cheque : {"_CHEQUE2", "_CHEQUE3"})
      for (const QString& i : itens) c << QStringLiteral("COLUNA_") + i + QString::fromLatin1(cheque);
    return c;
  }();
  return colunas;
}

TF_Banco::TF_Banco(QWidget* owner) : TF_EntryGrid5(owner) {
  SetName(QStringLiteral("F_Banco"));
  SetCaption(QStringLiteral("Banco"));
  resize(640, 420);

  const QStringList gravadas = kColunasTexto + ColunasPosicao();
  QStringList lista;
  // The B. prefix is needed because CONTA_CORRENTE also has NOME and SEQUENCIAL_CONTA_CORRENTE,
  // which would be ambiguous in the join.
  for (const QString& c : gravadas + kColunasLidas) lista << QStringLiteral("B.") + c;
  MainTable->SetName(QStringLiteral("MainTable"));
  // The left join keeps banks that have no default account. NUMERO_CONTA and NOME_CONTA_CORRENTE
  // come from the joined table and are not written back; the number only serves to find the key
  // before a post.
  MainTable->SQL().SetText(QStringLiteral("SELECT B.CODIGO_BANCO, ") + lista.join(QStringLiteral(", ")) +
                           QStringLiteral(",\n       C.NUMERO_CONTA, C.NOME NOME_CONTA_CORRENTE\n"
                                          "  FROM KORVA_FIN.BANCO B\n"
                                          "  LEFT JOIN KORVA_FIN.CONTA_CORRENTE C\n"
                                          "    ON C.SEQUENCIAL_CONTA_CORRENTE = B.SEQUENCIAL_CONTA_CORRENTE\n"
                                          "/* Clausula WHERE */\n"
                                          "/* Clausula ORDER BY */\n"
                                          " ORDER BY B.CODIGO_BANCO"));
  QStringList sets, valores;
  // Both lists follow the order of gravadas, so each value in the insert lines up with its column.
  // The defaults of valorInserido apply to the insert alone: a number emptied in a later edit is
  // stored as null.
  for (const QString& c : gravadas) {
    sets << c + QStringLiteral(" = :") + c;
    valores << valorInserido(c);
  }
  UPD_MainTable->InsertSQL().SetText(QStringLiteral("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, ") +
                                     gravadas.join(QStringLiteral(", ")) + QStringLiteral(")\nVALUES (:CODIGO_BANCO, ") +
                                     valores.join(QStringLiteral(", ")) + QStringLiteral(")"));
  // The bank code itself can be changed, so the row is found by the code it had when read,
  // :OLD_CODIGO_BANCO, and not by the new one.
  UPD_MainTable->ModifySQL().SetText(QStringLiteral("UPDATE KORVA_FIN.BANCO SET CODIGO_BANCO = :CODIGO_BANCO, ") +
                                     sets.join(QStringLiteral(", ")) +
                                     QStringLiteral("\n WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO"));
  UPD_MainTable->DeleteSQL().SetText(QStringLiteral("DELETE FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = :OLD_CODIGO_BANCO"));
  MainTable->BeforePost = [this](Dataset& d) { MainTableBeforePost(d); };

  B_Filtro->setVisible(false);
  Filtro1->setVisible(false);
  // B_NovoClick is not an override, unlike the modify, delete and locate handlers, so it is
  // attached here.
  B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };

  DBGrid1 = new korva::ui::DbGrid(this, QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(DS_MainTable);
  DBGrid1->AddColumn(QStringLiteral("CODIGO_BANCO"), QStringLiteral("Código"), 60);
  DBGrid1->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 300);
  DBGrid1->AddColumn(QStringLiteral("HOME_PAGE"), QStringLiteral("Home Page"), 220);
  DBGrid1->SetReadOnly(true);
  DBGrid1->OnTitleClick = [this](QObject* s, korva::ui::GridColumn& c) { CliqueTitulo(s, c); };
  // Goes through the button, so a double click takes the same path as B_AlteraClick, with its
  // check for an empty list.
  DBGrid1->OnDblClick = [this](QObject*) { B_Altera->Click(); };
  Grid = DBGrid1;
}

// The grid is a child widget, and Qt deletes children only in the QWidget destructor, after the
// members of the derived classes are gone. Detaching it here keeps it from reaching a data source
// that no longer exists.
TF_Banco::~TF_Banco() { DBGrid1->SetDataSource(nullptr); }

void TF_Banco::resizeEvent(QResizeEvent* e) {
  TF_EntryGrid5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(DBGrid1, Panel_ToolBar, e->size());
}

void TF_Banco::FormCreate(QObject* Sender) {
  TF_EntryGrid5::FormCreate(Sender);
  // The detail window receives the list's data source, not a copy of the row, so what is typed
  // there shows in the list's current row.
  F_BancoDetalhe = korva::ui::Form::Create<TF_BancoDetalhe>(DS_MainTable, this);
}

void TF_Banco::FormDestroy(QObject* Sender) {
  // Freed before the base class cleans up, since its controls are bound to this window's
  // DS_MainTable. The QPointer is null if the window has already been deleted, hence the test.
  if (F_BancoDetalhe) F_BancoDetalhe->Free();
  F_BancoDetalhe = nullptr;
  TF_EntryGrid5::FormDestroy(Sender);
}

void TF_Banco::B_NovoClick(QObject*) { F_BancoDetalhe->NovoRegistro(MainTable); }

void TF_Banco::B_AlteraClick(QObject* Sender) {
  TF_EntryGrid5::B_AlteraClick(Sender);
  // With the list closed or empty there is no current row for the detail window to work on.
  if (!MainTable->Active() || MainTable->IsEmpty()) return;
  F_BancoDetalhe->AlteraRegistro(MainTable);
}

void TF_Banco::B_ExcluiClick(QObject* Sender) {
  TF_EntryGrid5::B_ExcluiClick(Sender);
  if (!MainTable->Active() || MainTable->IsEmpty()) return;
  F_BancoDetalhe->ExcluiRegistro(MainTable);
}

// Read again, so banks another user added are listed.
void TF_Banco::B_LocalizaClick(QObject* Sender) {
  TF_EntryGrid5::B_LocalizaClick(Sender);
  MainTable->Close();
  MainTable->Open();
}

// The default account is the one of this bank's agencies with the typed number; an emptied
// number leaves the bank without one; a number of no account of the bank is refused.
void TF_Banco::MainTableBeforePost(Dataset& d) {
  korva::db::Field& numero = d.FieldByName(QStringLiteral("NUMERO_CONTA"));
  korva::db::Field& conta = d.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"));
  // Clearing the key is what removes the default account; the search below is skipped, so a number
  // of blanks only counts as empty too.
  if (numero.AsString().trimmed().isEmpty()) {
    conta.Clear();
    return;
  }
  Query q(QStringLiteral("Data_Base"));
  // The join through AGENCIA ties the account to the bank code in the row being posted, which is
  // the new code if the user has just changed it. Two agencies may use the same number; the order
  // makes the lowest key win, so keys 12 and 30 always give 12.
  q.SQL().SetText(QStringLiteral("SELECT C.SEQUENCIAL_CONTA_CORRENTE\n"
                                 "  FROM KORVA_FIN.CONTA_CORRENTE C\n"
                                 "  JOIN KORVA_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
                                 " WHERE C.NUMERO_CONTA = :conta\n"
                                 "   AND A.CODIGO_BANCO = :banco\n"
                                 " ORDER BY C.SEQUENCIAL_CONTA_CORRENTE"));
  q.ParamByName(QStringLiteral("conta")).SetAsString(numero.AsString().trimmed());
  q.ParamByName(QStringLiteral("banco")).SetValue(d.FieldByName(QStringLiteral("CODIGO_BANCO")).AsVariant());
  q.Open();
  // The abort leaves the post undone, so the key found earlier stays in the row and the user can
  // correct the number.
  if (q.IsEmpty()) {
    korva::ui::MessageDlg(QStringLiteral("Conta Corrente ") + numero.AsString().trimmed() +
                              QStringLiteral(" não pertence ao Banco! Por favor, verifique."),
                          korva::ui::MsgType::Error, korva::ui::mbOK);
    throw korva::Abort();
  }
  conta.SetValue(q.FieldAt(0).AsVariant());
}
