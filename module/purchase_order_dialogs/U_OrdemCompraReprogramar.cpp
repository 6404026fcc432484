/*
 * Asks for two dates and hands them to a stored procedure for the order given to the constructor.
 * The button handler drives everything: ValidaReprogramacao checks the dates and the order's
 * current state, the user confirms, the company's approval flag is read, and the procedure runs.
 * Each of the three queries gets the order key from FIDOrdemCompraGado just before it is used. The
 * modal result is set only after the procedure has run without an error, so a caller can take mrOk
 * as a completed move.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraReprogramar.h"

#include <QScopeGuard>

#include "module/core/U_KORVA.h"
#include "module/framework/CriaConsulta.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/Prompts.h"

QPointer<TF_OrdemCompraReprogramar> F_OrdemCompraReprogramar;

using korva::db::Query;
using korva::ui::MsgType;

using framework::CriaConsulta;

namespace {

// Returns false so that a failed check can show its message and leave in one statement.
bool erro(const QString& texto) {
  korva::ui::MessageDlg(texto, MsgType::Error, korva::ui::mbOK);
  return false;
}

}  // namespace

TF_OrdemCompraReprogramar::TF_OrdemCompraReprogramar(QWidget* owner, double AIdOrdemCompraGado)
    : TF_Single_Form5(owner), FIDOrdemCompraGado(AIdOrdemCompraGado) {
  SetName(QStringLiteral("F_OrdemCompraReprogramar"));
  SetCaption(QStringLiteral("Reprogramar para Nova Data de Abate"));
  resize(340, 130);
  btnReprogramar = framework::BotaoBarra(ToolBar1, QStringLiteral("btnReprogramar"), QStringLiteral("&Reprogramar"),
                                         QStringLiteral("Fechar a tela"));
  QFont negrito = btnReprogramar->font();
  negrito.setBold(true);
  btnReprogramar->setFont(negrito);
  QPalette cor = btnReprogramar->palette();
  cor.setColor(QPalette::ButtonText, QColor(0, 0, 128));
  btnReprogramar->setPalette(cor);
  btnReprogramar->OnClick = [this](QObject* s) { btnReprogramarClick(s); };
  framework::ArrangeToolBar({btnReprogramar, B_Sair});

  lblDataAbate = new korva::ui::Label(this, QStringLiteral("lblDataAbate"), QStringLiteral("Nova Data de Abate"));
  lblDataAbate->setGeometry(12, 56, 130, 20);
  edtDataAbate = new korva::ui::DateEdit(this, QStringLiteral("edtDataAbate"));
  edtDataAbate->setGeometry(150, 53, 110, 24);
  lblDataEmbarque = new korva::ui::Label(this, QStringLiteral("lblDataEmbarque"), QStringLiteral("Data Embarque"));
  lblDataEmbarque->setGeometry(12, 88, 130, 20);
  edtDataEmbarque = new korva::ui::DateEdit(this, QStringLiteral("edtDataEmbarque"));
  edtDataEmbarque->setGeometry(150, 85, 110, 24);
  edtDataAbate->SetMasked(true);
  edtDataEmbarque->SetMasked(true);

  // One row with everything the check needs. NVL turns unset flags into 0 and an unset negotiation
  // state into 'P', which does not block the move; ABATE_INICIADO becomes 1 as soon as one
  // slaughter record exists in any lot of the order.
  Q_OrdemCompra = CriaConsulta(ordemCompra_, "Q_OrdemCompra", QStringLiteral(
          "SELECT O.CODIGO_EMPRESA, NVL(P.ACEITE_NEGOCIACAO_FUTURA, 0) ACEITE_NEGOCIACAO_FUTURA,\n"
          "       NVL(O.NEGOCIACAO_MERCADO_FUTURO, 0) NEGOCIACAO_MERCADO_FUTURO,\n"
          "       NVL(O.SITUACAO_NEGOCIACAO_M_FUTURO, 'P') SITUACAO_NEGOCIACAO_M_FUTURO,\n"
          "       CASE WHEN EXISTS (SELECT 1 FROM KORVA_PEC.REGISTRO_ABATE R\n"
          "                           JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
          "                          WHERE L.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO)\n"
          "            THEN 1 ELSE 0 END ABATE_INICIADO\n"
          "  FROM KORVA_PEC.ORDEM_COMPRA_GADO O\n"
          "  JOIN KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO P ON P.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
          " WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  // The left join keeps the order's row when its company has no row in PARAMETROS; NVL then
  // delivers the approval flag as 0.
  Q_Parametro = CriaConsulta(parametro_, "Q_Parametro", QStringLiteral(
          "SELECT O.CODIGO_EMPRESA codigo_empresa, NVL(P.ATIVA_ALCADA_COMPRA, 0) ativa_alcada_compra\n"
          "  FROM KORVA_PEC.ORDEM_COMPRA_GADO O\n"
          "  LEFT JOIN KORVA_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
          " WHERE O.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  Q_ExecutaAlteracao = CriaConsulta(executaAlteracao_, "Q_ExecutaAlteracao", QStringLiteral(
          "BEGIN\n"
          "  KORVA_PEC.PKG_ORDEM_COMPRA_GADO.ATUALIZA_ORDEM_COMPRA_REPROC(:ID_ORDEM_COMPRA_GADO, :DATA_ABATE,\n"
          "                                                               :DATA_EMBARQUE, :ATIVA_ALCADA_COMPRA);\n"
          "END;"));
}

TF_OrdemCompraReprogramar::~TF_OrdemCompraReprogramar() = default;

// Checks the typed dates first and asks the database only when both are acceptable. The first
// failure ends the check, so the user sees one message at a time.
bool TF_OrdemCompraReprogramar::ValidaReprogramacao() {
  const QDate hoje = DataHoraLocal().date();
  const QDate abate = edtDataAbate->Date();
  // Validity has to be tested before the comparison: an invalid QDate sorts before any valid one
  // and would be reported as a date in the past. Today itself is accepted: on the 10th, the 10th
  // passes and the 9th is refused.
  if (!abate.isValid()) return erro(QStringLiteral("É obrigatório informar a Nova Data de Abate!"));
  if (hoje > abate) return erro(QStringLiteral("A Nova Data de Abate não pode ser menor que HOJE!"));
  const QDate embarque = edtDataEmbarque->Date();
  if (!embarque.isValid()) return erro(QStringLiteral("É obrigatório informar a Data Embarque!"));
  if (hoje > embarque) return erro(QStringLiteral("A Data Embarque não pode ser menor que HOJE!"));

  Q_OrdemCompra->Close();
  Q_OrdemCompra->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(FIDOrdemCompraGado);
  Q_OrdemCompra->Open();
  // Closes the query on every way out below, refusals included.
  auto fecha = qScopeGuard([this] { Q_OrdemCompra->Close(); });
  // Without a row every value counts as 0 and the check passes.
  auto valor = [this](const char* campo) { return Q_OrdemCompra->FieldByName(QString::fromLatin1(campo)).AsInteger(); };
  if (valor("ABATE_INICIADO") == 1)
    return erro(QStringLiteral("Operação não permitida! O Abate da Ordem de Compra já foi iniciado!"));
  // All three conditions must hold to block the move: 1, 1 and 'A' is refused, while 1, 1 and 'P'
  // or 0, 1 and 'A' passes.
  if (valor("ACEITE_NEGOCIACAO_FUTURA") == 1 && valor("NEGOCIACAO_MERCADO_FUTURO") == 1 &&
      Q_OrdemCompra->FieldByName(QStringLiteral("SITUACAO_NEGOCIACAO_M_FUTURO")).AsString() == QLatin1String("A"))
    return erro(QStringLiteral("Operação não permitida! A Negociação Mercado Futuro já foi aceita pelo produtor!"));
  return true;
}

void TF_OrdemCompraReprogramar::btnReprogramarClick(QObject*) {
  if (!ValidaReprogramacao()) return;
  // Any answer but yes leaves the dialog open with the typed dates intact.
  if (korva::ui::MessageDlg(QStringLiteral("Deseja mover a ordem de compra para nova data informada?"),
                            MsgType::Confirmation, korva::ui::mbYesNo) != korva::ui::mrYes)
    return;
  // Read again on each attempt, so the procedure gets the flag as it stands now and not as it was
  // when the dialog opened.
  Q_Parametro->Close();
  Q_Parametro->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(FIDOrdemCompraGado);
  Q_Parametro->Open();

  Q_ExecutaAlteracao->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(FIDOrdemCompraGado);
  // Both dates go out as the start of their day; the procedure receives no time of day chosen by
  // the user.
  Q_ExecutaAlteracao->ParamByName(QStringLiteral("DATA_ABATE")).SetAsDateTime(edtDataAbate->Date().startOfDay());
  Q_ExecutaAlteracao->ParamByName(QStringLiteral("DATA_EMBARQUE")).SetAsDateTime(edtDataEmbarque->Date().startOfDay());
  Q_ExecutaAlteracao->ParamByName(QStringLiteral("ATIVA_ALCADA_COMPRA"))
      .SetAsInteger(Q_Parametro->FieldByName(QStringLiteral("ativa_alcada_compra")).AsInteger());
  // Only the procedure call is covered here. If it fails, its error text is shown and the return
  // skips the modal result, so the dialog stays open for another try.
  try {
    Q_ExecutaAlteracao->ExecSQL();
  } catch (const korva::Error& e) {
    korva::ui::MessageDlg(QStringLiteral("Falha ao Reprogramar a Ordem de Compra!\rErro: ") + e.text(), MsgType::Error,
                          korva::ui::mbOK);
    return;
  }
  SetModalResult(korva::ui::mrOk);
}
