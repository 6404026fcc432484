/*
 * Fills in and checks one payment line as the user moves through its boxes. Leaving the payment
 * form brings its description, a due date and a proposed commitment; leaving the percentage
 * computes the value; leaving the commitment can refuse it. The two search buttons store the
 * picked code in the record and then call the same exit handler as a typed code, so both routes
 * have the same effects. The settlement's own figures are read through the global F_AcertoDetalhe
 * and the transfer commitment through F_Acerto, each tested for null first.
 */
#include "module/purchase_order_dialogs/U_AcertoDetalheItem.h"

#include <QScopedValueRollback>

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/CodigoPesquisa.h"
#include "module/purchase_order_dialogs/U_Acerto.h"
#include "module/purchase_order_dialogs/U_AcertoDetalhe.h"
#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

QPointer<TF_AcertoDetalheItem> F_AcertoDetalheItem;

using korva::db::DataSetState;
using korva::db::Query;

namespace {

const QString kBase = QStringLiteral("Data_Base");

// The commitment E is a ledger account of :CODIGO_EMPRESA's chart, or of a company that has
// it as a branch, and has no child accounts.
const char* const kContaDaEmpresa =
    "   AND EXISTS (SELECT 1 FROM KORVA_FIS.CONTA_CONTABIL C\n"
    "                WHERE C.CONTA = E.CODIGO_EMPENHO\n"
    "                  AND (C.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "                       OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F\n"
    "                                                WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))\n"
    "                  AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0)\n";

// A code that is empty or 0 (codes are whole numbers).
bool nuloOuZero(const korva::db::Field& f) { return f.IsNull() || f.AsFloat() == 0; }

}  // namespace

// All conditions sit in one query, so an unknown code, an inactive or non-financial commitment and
// an account with children give the same false. The ledger account condition is the text the
// commitment search also uses, which keeps the list offered and this check in agreement.
bool ContaContabilValida(const QVariant& CodigoEmpenho, const QVariant& CodigoEmpresa) {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("SELECT /*PRG# 7347*/ 1 EXISTE FROM KORVA_GER.EMPENHO E\n"
                                 " WHERE E.CODIGO_EMPENHO = :CODIGO_EMPENHO\n"
                                 "   AND E.ATIVO = 1\n"
                                 "   AND E.TIPO_EMPENHO_FINANCEIRO = 1\n") +
                  QString::fromLatin1(kContaDaEmpresa));
  q.ParamByName(QStringLiteral("CODIGO_EMPENHO")).SetValue(CodigoEmpenho);
  // The SQL names this parameter twice, for the company itself and for the branch lookup; setting
  // it by name once serves both.
  q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(CodigoEmpresa);
  q.Open();
  return !q.IsEmpty();
}

TF_AcertoDetalheItem::TF_AcertoDetalheItem(QWidget* owner) : TCF_DetalheAcertoFormaPagamento(owner) {
  especies_ = std::make_unique<Query>(kBase);
  Q_EspecieTitulo = especies_.get();
  Q_EspecieTitulo->SetName(QStringLiteral("Q_EspecieTitulo"));
  Q_EspecieTitulo->SQL().SetText(QStringLiteral(
      "SELECT SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO FROM KORVA_FIN.ESPECIE_TITULO ORDER BY CODIGO_ESPECIE"));
  dsEspecies_ = std::make_unique<korva::db::DataSource>(Q_EspecieTitulo);
  DS_EspecieTitulo = dsEspecies_.get();
  // The combo is inherited from the base form, while its list source belongs to this class; the
  // destructor has to undo this link.
  DBLookupComboBox1->SetListSource(DS_EspecieTitulo);

  framework::LigaCodigoPesquisa(this, DBEdit1, SpeedButton12, &TF_AcertoDetalheItem::SpeedButton12Click,
                                &TF_AcertoDetalheItem::DBEdit1Exit);
  framework::LigaCodigoPesquisa(this, DBEdit2, SpeedButton1, &TF_AcertoDetalheItem::SpeedButton1Click,
                                &TF_AcertoDetalheItem::DBEdit2Exit);
  DBEdit3->OnExit = [this](QObject* s) { DBEdit3Exit(s); };
}

// The base form's combo outlives this class's members, so it must let go of the list source before
// that is freed. The source in turn goes before the query it reads.
TF_AcertoDetalheItem::~TF_AcertoDetalheItem() {
  DBLookupComboBox1->SetListSource(nullptr);
  dsEspecies_.reset();
}

// Gives Null when the settlement detail does not exist. Callers that convert it to a number then
// get 0: the purchase counts as no transfer and the net value as zero.
QVariant TF_AcertoDetalheItem::acerto(const char* campo) const {
  return F_AcertoDetalhe ? F_AcertoDetalhe->ValorAcerto(campo) : QVariant();
}

void TF_AcertoDetalheItem::dataLivre(bool livre) {
  AdrockDBDateTimeEdit1->SetReadOnly(!livre);
  AdrockDBDateTimeEdit1->setEnabled(livre);
}

void TF_AcertoDetalheItem::FormShow(QObject* Sender) {
  TCF_DetalheAcertoFormaPagamento::FormShow(Sender);
  Q_EspecieTitulo->Close();
  // Closing and reopening makes each showing read the title kinds afresh; the combo's list is
  // rebuilt only after the rows are there.
  Q_EspecieTitulo->Open();
  DBLookupComboBox1->RefreshList();
  // An existing line keeps its due date unless its form leaves the date to the user.
  if (MainTable && MainTable->State() == DataSetState::Edit)
    dataLivre(MainTable->FieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).AsInteger() == 99);
  // Besides choosing the label, this value decides in SpeedButton1Click whether the search is
  // limited to ledger accounts, so it must be read before that button is used. Text that is not a
  // number counts as 0.
  plano_contas_unificado = LeValorConfig(QStringLiteral("plano_contas_unificado")).toInt();
  Label7->setText(plano_contas_unificado == 1 ? QString::fromUtf8("Conta Contábil") : QStringLiteral("Empenho"));
}

void TF_AcertoDetalheItem::SpeedButton12Click(QObject*) {
  if (!MainTable) return;
  SetActiveControl(DBEdit1);
  const QVariant escolha = F_PesquisaGlobal5->Open(
      QString::fromUtf8("SELECT /*PRG# 7347*/ CODIGO_FORMA_PAGAMENTO \"Código\",DESCRICAO \"Descrição\" FROM "
                        "KORVA_MAT.FORMA_PAGAMENTO"),
      1, 2, 1, pgSingle, QString());
  // A cancelled search leaves the line as it was.
  if (korva::db::isNull(escolha)) return;
  MainTable->FieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).SetValue(escolha);
  // Called directly so that a picked form brings its description, date and commitment just as a
  // typed one does.
  DBEdit1Exit(DBEdit1);
}

// The form's description, its due date (form 99: typed by the user) and the commitment it
// proposes.
void TF_AcertoDetalheItem::DBEdit1Exit(QObject*) {
  // Moving the focus away below leaves the code box again: that exit has nothing more to do.
  if (!MainTable || saindoForma_) return;
  // The rollback restores the flag on every way out, including the early returns and an exception
  // from a query; a flag left true would silence this handler from then on.
  const QScopedValueRollback<bool> saindo(saindoForma_, true);
  const korva::db::Field& codigo = MainTable->FieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO"));
  if (nuloOuZero(codigo)) return;
  const QVariant forma = codigo.AsVariant();
  MainTable->FieldByName(QStringLiteral("Forma Pagamento"))
      .SetValue(BuscaValor(QStringLiteral("KORVA_MAT.FORMA_PAGAMENTO"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("CODIGO_FORMA_PAGAMENTO"), QString(), forma));

  // The due date is counted from the database server's clock, not the workstation's: a form with
  // 28 days chosen on 1 March gives 29/03.
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("SELECT TO_CHAR(sysdate + dias, 'DD/MM/YYYY') DATA, DIAS\n"
                                 "  FROM KORVA_MAT.FORMA_PAGAMENTO\n"
                                 " WHERE CODIGO_FORMA_PAGAMENTO = :codigo_forma_pagamento"));
  q.ParamByName(QStringLiteral("codigo_forma_pagamento")).SetValue(forma);
  q.Open();
  const bool existe = !q.IsEmpty();
  // An unknown form counts as 0 days, so further down it gets the cash commitment, while its due
  // date is emptied.
  const double dias = existe ? q.FieldByName(QStringLiteral("DIAS")).AsFloat() : 0;
  if (codigo.AsInteger() != 99) {
    MainTable->FieldByName(QStringLiteral("DATA"))
        .SetValue(existe ? q.FieldByName(QStringLiteral("DATA")).AsVariant() : QVariant());
    if (existe) {
      // The date box is locked because the form has fixed the date, and the focus moves on to the
      // title kind.
      dataLivre(false);
      SetActiveControl(DBLookupComboBox1);
    }
  } else {
    // With form 99 the date already on the line is left untouched and only the box is opened for
    // typing.
    dataLivre(true);
  }

  // A transfer purchase always goes to the company's transfer commitment; otherwise the
  // term decides between the credit and the cash commitment.
  QVariant empenho;
  if (acerto("COMPRA_TRANSFERENCIA").toDouble() != 0) {
    // The parameters belong to the settlement list, which may be gone, closed or without a row.
    // Each case is tested before the field is touched, and each ends in an empty commitment.
    const korva::db::Query* parametros = F_Acerto ? F_Acerto->Q_Parametros : nullptr;
    const korva::db::Field* f = parametros && parametros->Active() && !parametros->IsEmpty()
                                    ? parametros->FindField(QStringLiteral("EMPENHO_TRANSFERENCIA"))
                                    : nullptr;
    empenho = f ? f->AsVariant() : QVariant();
  } else {
    // The limit itself counts as cash: 10 days takes EMPENHO_A_VISTA, 11 days takes
    // EMPENHO_A_PRAZO.
    empenho = LeValorConfig(dias > 10 ? QStringLiteral("EMPENHO_A_PRAZO") : QStringLiteral("EMPENHO_A_VISTA"));
  }
  // The proposal replaces a commitment already on the line. Code and description are written
  // together, and an empty code empties the description, so the two keep matching.
  MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetValue(empenho);
  MainTable->FieldByName(QStringLiteral("Empenho"))
      .SetValue(korva::db::isNull(empenho) ? QVariant()
                                           : BuscaValor(QStringLiteral("KORVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                                        QStringLiteral("CODIGO_EMPENHO"), QString(), empenho));
}

// The percentage of the settlement's net value, rounded half away from zero to the cent; a value
// already there (not 0 at the cent) is kept.
void TF_AcertoDetalheItem::DBEdit3Exit(QObject*) {
  if (!MainTable) return;
  korva::db::Field& valor = MainTable->FieldByName(QStringLiteral("VALOR"));
  // Because a value already present wins, changing the percentage later does not recompute it; the
  // value must first be emptied or set to zero.
  if (!valor.IsNull() && SinalValor(kCasasValor, valor.AsFloat()) != 0) return;
  const korva::db::Field& percentagem = MainTable->FieldByName(QStringLiteral("PERCENTAGEM"));
  if (percentagem.IsNull()) return;
  const double liquido = acerto("VALOR_LIQUIDO").toDouble();
  // For example, 12.5 percent of a net value of 100.20 is 12.525, which is stored as 12.53.
  valor.SetAsFloat(ArredondaValor(kCasasValor, korva::db::decimalValue(percentagem.AsFloat() * liquido / 100)));
}

// Offers only active financial commitments of the configured group, the same two flags that
// DBEdit2Exit tests on a typed code.
void TF_AcertoDetalheItem::SpeedButton1Click(QObject*) {
  if (!MainTable) return;
  SetActiveControl(DBEdit2);
  QString sql = QString::fromUtf8(
      "SELECT /*PRG# 7347*/ E.codigo_empenho \"Código\", E.descricao \"Descrição\"\n"
      "  FROM KORVA_GER.EMPENHO E\n"
      " WHERE E.CODIGO_GRUPO_EMPENHO = :GRUPO_EMPENHO\n"
      "   AND E.ativo = 1\n"
      "   AND E.tipo_empenho_financeiro = 1\n");
  QVariantMap valores{{QStringLiteral("GRUPO_EMPENHO"), LeValorConfig(QStringLiteral("GRUPO_EMPENHO"))}};
  // The company parameter exists only in the appended condition, so text and value are added
  // together; one without the other would leave the SQL and its parameters out of step.
  if (plano_contas_unificado == 1) {
    sql += QString::fromLatin1(kContaDaEmpresa);
    valores.insert(QStringLiteral("CODIGO_EMPRESA"), acerto("Empresa"));
  }
  const QVariant escolha = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgSingle, QString(), valores);
  if (korva::db::isNull(escolha)) return;
  MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetValue(escolha);
  DBEdit2Exit(DBEdit2);
}

// A disabled commitment, or one the finance module does not see, is refused on leaving.
void TF_AcertoDetalheItem::DBEdit2Exit(QObject*) {
  if (!MainTable) return;
  const korva::db::Field& codigo = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO"));
  if (!nuloOuZero(codigo))
    MainTable->FieldByName(QStringLiteral("Empenho"))
        .SetValue(BuscaValor(QStringLiteral("KORVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_EMPENHO"), QString(), codigo.AsVariant()));
  // An empty box may be left freely. The check below covers only the two flags of the commitment;
  // the ledger account rule is in ContaContabilValida.
  if (DBEdit2->text().trimmed().isEmpty()) return;
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("SELECT ativo, tipo_empenho_financeiro FROM KORVA_GER.EMPENHO\n"
                                 " WHERE codigo_empenho = :codigo_empenho"));
  q.ParamByName(QStringLiteral("codigo_empenho")).SetValue(codigo.AsVariant());
  q.Open();
  if (q.IsEmpty()) return;
  const char* recusa = nullptr;
  // The disabled test comes first, so a commitment that fails both tests shows only that message.
  if (q.FieldByName(QStringLiteral("ativo")).AsInteger() == 0)
    recusa = "Empenho Desativado!!";
  else if (q.FieldByName(QStringLiteral("tipo_empenho_financeiro")).AsInteger() == 0)
    recusa = "Empenho não ativado para Financeiro!!";
  if (!recusa) return;
  korva::ui::MessageDlg(QString::fromUtf8(recusa), korva::ui::MsgType::Warning, korva::ui::mbOK);
  // The focus must go back before the throw, since nothing after it runs. The exception also cuts
  // short whatever called this handler, so the refused code is not simply passed over.
  SetActiveControl(DBEdit2);
  throw korva::Abort();
}
