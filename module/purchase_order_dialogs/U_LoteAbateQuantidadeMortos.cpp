/*
 * Edits the two dead-animal counts of one slaughter lot and refuses to post them unless they agree
 * with the lot's weighings. The constructor builds the query, its update statement, the data
 * source and the edit grid, and hooks the dataset events before the caller opens the query.
 * Leaving a count field refreshes the total; saving leads to MainTableBeforePost, which compares
 * the row with the database. A refusal goes through recusa, which throws, so the post stops there.
 * vConfirmado carries the outcome back to the caller.
 */
#include "module/purchase_order_dialogs/U_LoteAbateQuantidadeMortos.h"

#include <QGridLayout>
#include <QResizeEvent>

#include "module/core/U_KORVA.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

QPointer<TF_LoteAbateQuantidadeMortos> F_LoteAbateQuantidadeMortos;

using korva::db::Dataset;
using korva::db::Query;
using korva::ui::DbEdit;
using korva::ui::Label;

namespace {

const QString kBase = QStringLiteral("Data_Base");

double numero(const Dataset& d, const char* campo) { return d.FieldByName(QString::fromLatin1(campo)).AsFloat(); }

QVariant escalar(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> valores) {
  Query q(kBase);
  q.SQL().SetText(sql);
  for (const auto& [nome, valor] : valores) q.ParamByName(QString::fromLatin1(nome)).SetValue(valor);
  q.Open();
  return q.IsEmpty() ? QVariant() : q.FieldAt(0).AsVariant();
}

}  // namespace

TF_LoteAbateQuantidadeMortos::TF_LoteAbateQuantidadeMortos(QWidget* owner) : TF_DetailGrid5(owner) {
  SetName(QStringLiteral("F_LoteAbateQuantidadeMortos"));
  SetCaption(QStringLiteral("Quantidade Animais Mortos Lote"));
  resize(420, 220);
  // The dialog works on one lot that already exists, so both ways of adding a row are taken away.
  B_Novo->setVisible(false);
  Novo1->setVisible(false);
  Novo1->setEnabled(false);

  // The lot's dead counts; the weights, the company and the weighed heads come from the caller.
  tabela_ = std::make_unique<Query>(kBase);
  MainTable = tabela_.get();
  MainTable->SetName(QStringLiteral("MainTable"));
  // The literal 0 columns exist to give the row fields the caller can fill; the update statement
  // does not name them, so their values are never stored. NVL keeps the sum from becoming null: 3
  // dead in transit and a null count in the pens give a total of 3.
  MainTable->SQL().SetText(QStringLiteral(
      "SELECT L.ID_LOTE_ABATE, NVL(L.QTDE_MORTOS_VIAGEM, 0) QTDE_MORTOS_VIAGEM,\n"
      "       NVL(L.QTDE_MORTOS_SEQUESTRO, 0) QTDE_MORTOS_SEQUESTRO,\n"
      "       NVL(L.QTDE_MORTOS_VIAGEM, 0) + NVL(L.QTDE_MORTOS_SEQUESTRO, 0) TOTAL_MORTOS,\n"
      "       0 PESO_MORTOS_VIAGEM, 0 PESO_MORTOS_SEQUESTRO, 0 PESO_TOTAL_MORTOS,\n"
      "       0 CODIGO_EMPRESA, 0 QTDE_PESADAS\n"
      "  FROM KORVA_PEC.LOTE_ABATE L\n"
      " WHERE L.ID_LOTE_ABATE = :ID_LOTE_ABATE"));
  upd_ = std::make_unique<korva::db::UpdateSql>();
  UPD_MainTable = upd_.get();
  // Writes the two counts and nothing else, finding the lot by its key as it was loaded.
  UPD_MainTable->ModifySQL().SetText(QStringLiteral(
      "UPDATE KORVA_PEC.LOTE_ABATE\n"
      "   SET QTDE_MORTOS_VIAGEM = :QTDE_MORTOS_VIAGEM,\n"
      "       QTDE_MORTOS_SEQUESTRO = :QTDE_MORTOS_SEQUESTRO\n"
      " WHERE ID_LOTE_ABATE = :OLD_ID_LOTE_ABATE"));
  MainTable->SetCachedUpdates(true);
  MainTable->SetUpdateObject(UPD_MainTable);
  MainTable->AfterOpen = [this](Dataset& d) { MainTableAfterOpen(d); };
  MainTable->BeforePost = [this](Dataset& d) { MainTableBeforePost(d); };
  fonte_ = std::make_unique<korva::db::DataSource>(MainTable);
  DS_MainTable = fonte_.get();

  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* grade = new QGridLayout(corpo_);
  grade->setContentsMargins(8, 8, 8, 8);
  grade->setHorizontalSpacing(8);
  grade->setVerticalSpacing(6);
  // Binds to DS_MainTable while building, so the data source above must exist before the first
  // call.
  auto edit = [&](const char* nome, const char* campo, int linha, int coluna) {
    auto* e = new DbEdit(corpo_, QString::fromLatin1(nome));
    e->SetDataSource(DS_MainTable);
    e->SetDataField(QString::fromLatin1(campo));
    e->setFixedWidth(110);
    grade->addWidget(e, linha, coluna);
    return e;
  };
  auto rotulo = [&](const char* nome, const char* texto, int linha, int coluna) {
    auto* l = new Label(corpo_, QString::fromLatin1(nome), QString::fromUtf8(texto));
    grade->addWidget(l, linha, coluna);
    return l;
  };
  Label4 = rotulo("Label4", "Quantidade", 0, 1);
  Label5 = rotulo("Label5", "Peso", 0, 2);
  Label1 = rotulo("Label1", "Mortos Viagem", 1, 0);
  DBEdit1 = edit("DBEdit1", "QTDE_MORTOS_VIAGEM", 1, 1);
  // Read-only like the four fields in the loop below, but it keeps its tab stop.
  DBEdit1->SetReadOnly(true);
  DBEdit3 = edit("DBEdit3", "PESO_MORTOS_VIAGEM", 1, 2);
  Label2 = rotulo("Label2", "Mortos Sequestro", 2, 0);
  DBEdit9 = edit("DBEdit9", "QTDE_MORTOS_SEQUESTRO", 2, 1);
  DBEdit4 = edit("DBEdit4", "PESO_MORTOS_SEQUESTRO", 2, 2);
  Label3 = rotulo("Label3", "Total Mortos", 3, 0);
  DBEdit2 = edit("DBEdit2", "TOTAL_MORTOS", 3, 1);
  DBEdit5 = edit("DBEdit5", "PESO_TOTAL_MORTOS", 3, 2);
  for (DbEdit* e : {DBEdit2, DBEdit3, DBEdit4, DBEdit5}) {
    e->SetReadOnly(true);
    e->SetTabStop(false);
  }
  // The empty fifth row and fourth column take the spare space, which keeps the fields packed at
  // the top left when the window grows.
  grade->setRowStretch(4, 1);
  grade->setColumnStretch(3, 1);
  DBEdit1->OnExit = [this](QObject* s) { DBEdit1Exit(s); };
  DBEdit9->OnExit = [this](QObject* s) { DBEdit9Exit(s); };
  FirstTabField = DBEdit9;
}

TF_LoteAbateQuantidadeMortos::~TF_LoteAbateQuantidadeMortos() {
  // The edits are child widgets and are destroyed by the QWidget base, after this class's members.
  // They must let go of the data source before it is reset, or they would hold a dangling pointer
  // in between.
  for (DbEdit* e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit9}) e->SetDataSource(nullptr);
  fonte_.reset();
  // tabela_ frees the query before the base destructors run; clearing the pointer keeps them from
  // reaching a destroyed dataset.
  MainTable = nullptr;
}

void TF_LoteAbateQuantidadeMortos::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}

void TF_LoteAbateQuantidadeMortos::MainTableAfterOpen(Dataset& DataSet) {
  for (const char* c : {"PESO_MORTOS_VIAGEM", "PESO_MORTOS_SEQUESTRO", "PESO_TOTAL_MORTOS"})
    DataSet.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("##,###,##0.00"));
}

void TF_LoteAbateQuantidadeMortos::FormShow(QObject* Sender) {
  TF_DetailGrid5::FormShow(Sender);
  // Cleared on each showing, so a save from an earlier use does not count for this one.
  vConfirmado = false;
  SetActiveControl(DBEdit9);
}

void TF_LoteAbateQuantidadeMortos::somaTotal() {
  // Outside an edit the total is left alone, since writing a field needs an editable row. With 2
  // dead in transit and 1 in the pens, TOTAL_MORTOS becomes 3.
  if (!framework::EmEdicao(*MainTable)) return;
  MainTable->FieldByName(QStringLiteral("TOTAL_MORTOS"))
      .SetAsFloat(numero(*MainTable, "QTDE_MORTOS_VIAGEM") + numero(*MainTable, "QTDE_MORTOS_SEQUESTRO"));
}
void TF_LoteAbateQuantidadeMortos::DBEdit1Exit(QObject*) { somaTotal(); }
void TF_LoteAbateQuantidadeMortos::DBEdit9Exit(QObject*) { somaTotal(); }

// The typed value reaches its field before the save.
void TF_LoteAbateQuantidadeMortos::B_GravaClick(QObject* Sender) {
  SetActiveControl(nullptr);
  TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_LoteAbateQuantidadeMortos::B_SairClick(QObject* Sender) {
  TF_DetailGrid5::B_SairClick(Sender);
  SetActiveControl(nullptr);
}

// Reports the reason, takes back the confirmation that MainTableBeforePost sets before its checks,
// and throws. Because it never returns, the checks need no return of their own after calling it.
void TF_LoteAbateQuantidadeMortos::recusa(const QString& texto) {
  korva::ui::MessageDlg(texto, korva::ui::MsgType::Warning, korva::ui::mbOK);
  vConfirmado = false;
  throw korva::Abort();
}

// The counts must match the lot's weighings typified as dead in transit and in the pens, and
// the lot cannot have more heads weighed than received.
void TF_LoteAbateQuantidadeMortos::MainTableBeforePost(Dataset& DataSet) {
  vConfirmado = true;
  const QVariant empresa = DataSet.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant();
  const QVariant lote = DataSet.FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsVariant();
  // The company comes from the row, where the query itself supplies 0; the caller must have put
  // the real code there before saving.
  Query parametros(kBase);
  parametros.SQL().SetText(QStringLiteral(
      "SELECT NVL(TIPIFICACAO_MORTOS, 0) TIPIFICACAO_MORTOS, NVL(TIPIFICACAO_SEQUESTRO, 0) TIPIFICACAO_SEQUESTRO\n"
      "  FROM KORVA_PEC.PARAMETROS\n"
      " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
  parametros.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
  parametros.Open();
  // A company without a parameter row and a null parameter both end up as 0, which the next two
  // checks treat as not configured.
  const double viagem = parametros.IsEmpty() ? 0 : numero(parametros, "TIPIFICACAO_MORTOS");
  const double sequestro = parametros.IsEmpty() ? 0 : numero(parametros, "TIPIFICACAO_SEQUESTRO");
  if (viagem == 0)
    recusa(QString::fromUtf8("Atenção! Não existe Destino parametrizado para Animais Mortos em Viagem nos Parametros "
                             "de Compra Gado! Verifique!"));
  if (sequestro == 0)
    recusa(QString::fromUtf8("Atenção! Não existe Destino parametrizado para Animais Mortos em Sequestro nos "
                             "Parametros de Compra Gado! Verifique!"));
  // Counts the lot's weighed carcasses that carry the given classification.
  auto tipificadas = [&lote](double tipificacao) {
    return escalar(QStringLiteral("SELECT COUNT(1) FROM KORVA_PEC.CARCACA_PESAGEM\n"
                                  " WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE AND ID_TIPIFICACAO_GADO = :TIPIFICACAO"),
                   {{"ID_LOTE_ABATE", lote}, {"TIPIFICACAO", tipificacao}})
        .toDouble();
  };
  // The match is exact in both directions: with 3 weighings classified this way, a typed 2 is
  // refused just like a typed 4.
  if (numero(DataSet, "QTDE_MORTOS_SEQUESTRO") != tipificadas(sequestro))
    recusa(QString::fromUtf8("\"Atenção! A quantidade de animais mortos em sequestro não confere com as pesagens "
                             "cadastradas para este Lote! Verifique!"));
  if (numero(DataSet, "QTDE_MORTOS_VIAGEM") != tipificadas(viagem))
    recusa(QString::fromUtf8("\"Atenção! A quantidade de animais mortos em Viagem não confere com as pesagens "
                             "cadastradas para este Lote! Verifique!"));
  // Adds live and dead heads over the lot's pens. The inner NVLs keep a null column from losing
  // the other one, and the outer NVL covers a lot without pens: 40 with a null and 18 with 2 give
  // 60.
  const double recebida =
      escalar(QStringLiteral("SELECT NVL(SUM(NVL(QUANTIDADE, 0) + NVL(QUANTIDADE_MORTO, 0)), 0)\n"
                             "  FROM KORVA_PEC.LOTE_ABATE_CURRAL WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE"),
              {{"ID_LOTE_ABATE", lote}})
          .toDouble();
  // Filled in by the caller, as the query supplies 0. Equality passes: 60 weighed of 60 received
  // is accepted, 61 is refused.
  const double pesadas = numero(DataSet, "QTDE_PESADAS");
  if (recebida < pesadas)
    recusa(QString::fromUtf8("\"Operação não permitida! Quantidade de animais Pesadas(") + korva::db::Field::floatToText(pesadas) +
           QStringLiteral(") ultrapassou a quantidade Recebida(") + korva::db::Field::floatToText(recebida) +
           QStringLiteral(")!"));
}
