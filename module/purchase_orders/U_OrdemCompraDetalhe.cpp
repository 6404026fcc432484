#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

#include <QIcon>
#include <QScopeGuard>

#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Dispatcher.h"

QPointer<TF_OrdemCompraDetalhe> F_OrdemCompraDetalhe;

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Query;
using framework::Habilita;

namespace {

const QString kBase = QStringLiteral("Data_Base");

bool emEdicao(const Dataset* d) {
  return d && (d->State() == DataSetState::Edit || d->State() == DataSetState::Insert);
}

bool temLinha(const Dataset* d) { return d && d->Active() && !d->IsEmpty(); }

int inteiro(const Dataset* d, const char* campo) {
  if (!temLinha(d)) return 0;
  const korva::db::Field* f = d->FindField(QString::fromUtf8(campo));
  return f ? f->AsInteger() : 0;
}

// Runs an anonymous block on the window's database, the order's values bound.
void executaBloco(const QString& texto, const QList<std::pair<QString, QVariant>>& valores = {}) {
  Query q(kBase);
  q.SQL().SetText(texto);
  for (const auto& [nome, valor] : valores) q.ParamByName(nome).SetValue(valor);
  q.ExecSQL();
}

// While a detail window is open its session generates the lot-price rows.
void geraRegistros(bool liga) {
  executaBloco(liga ? QStringLiteral("Begin\nKORVA_PEC.PKG_LOTE_ABATE_PRECO.g_gerar_registros ::= 1;\nEnd;")
                    : QStringLiteral("Begin\nKORVA_PEC.PKG_LOTE_ABATE_PRECO.g_gerar_registros ::= 0;\nEnd;"));
}

}  // namespace

TF_OrdemCompraDetalhe::TF_OrdemCompraDetalhe(QWidget* owner) : TCF_OrdemCompraDetalhe(owner) {
  SetCaption(QStringLiteral("Detalhe das Ordens de Compra de Matéria Prima"));
  // The situation actions come with the order's situation flow; until then the rules only
  // record their decision.
  for (QObject* b : {static_cast<QObject*>(SpeedButton25), static_cast<QObject*>(SpeedButton28),
                     static_cast<QObject*>(SpeedButton38), static_cast<QObject*>(btnModificar)})
    framework::AguardaAcao(b);
  PageControl1->OnChange = [this](QObject* s) { PageControl1Change(s); };
  PageControl2->OnChange = [this](QObject* s) { PageControl2Change(s); };
  LigaCabecalho();
  LigaItens();
  LigaAdiantamentos();
  LigaLotes();
}

TF_OrdemCompraDetalhe::~TF_OrdemCompraDetalhe() = default;

// --- services of the window

QString TF_OrdemCompraDetalhe::situacao_ordem_compra(double v_id_ordem_comrpa) {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT SITUACAO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(v_id_ordem_comrpa);
  q.Open();
  const QString situacao = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("SITUACAO")).AsString();
  return situacao.trimmed().isEmpty() ? QStringLiteral("PE") : situacao;
}

void TF_OrdemCompraDetalhe::AtivaEntidade(double codigo_entidade) {
  Q_Entidade->Close();
  Q_Entidade->ParamByName(QStringLiteral("CODIGO_ENTIDADE")).SetAsFloat(codigo_entidade);
  Q_Entidade->Open();
}

bool TF_OrdemCompraDetalhe::habilitaBotaoInclui() {
  if (!F_OrdemCompra || !temLinha(F_OrdemCompra->MainTable)) return false;
  const QString situacao = F_OrdemCompra->MainTable->FieldByName(QStringLiteral("Situação")).AsString();
  if (situacao != QLatin1String("AP") && situacao != QLatin1String("RE")) return false;
  return inteiro(F_OrdemCompra->Q_Parametro_Compra, "VALIDAR_COTA_OC") == 1 ||
         inteiro(Q_Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC") == 1;
}

void TF_OrdemCompraDetalhe::AtivaQuery() {}

void TF_OrdemCompraDetalhe::AtivaBotoes(Dataset*) {}

// --- lifecycle

void TF_OrdemCompraDetalhe::FormCreate(QObject* Sender) { TCF_OrdemCompraDetalhe::FormCreate(Sender); }

void TF_OrdemCompraDetalhe::FormDestroy(QObject* Sender) {
  // No session keeps generating lot-price rows once its detail window is gone, whatever a
  // close left behind.
  try {
    geraRegistros(false);
  } catch (...) {
    korva::ui::handleCurrentException();
  }
  TCF_OrdemCompraDetalhe::FormDestroy(Sender);
}

void TF_OrdemCompraDetalhe::FormShow(QObject* Sender) { TCF_OrdemCompraDetalhe::FormShow(Sender); }

void TF_OrdemCompraDetalhe::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  TCF_OrdemCompraDetalhe::FormClose(Sender, Action);
}

void TF_OrdemCompraDetalhe::FormKeyPress(QObject* Sender, QChar& Key) {
  TCF_OrdemCompraDetalhe::FormKeyPress(Sender, Key);
}

void TF_OrdemCompraDetalhe::PageControl1Change(QObject*) {}
void TF_OrdemCompraDetalhe::PageControl2Change(QObject*) {}

void TF_OrdemCompraDetalhe::B_NovoClick(QObject* Sender) { TCF_OrdemCompraDetalhe::B_NovoClick(Sender); }
void TF_OrdemCompraDetalhe::B_GravaClick(QObject* Sender) { TCF_OrdemCompraDetalhe::B_GravaClick(Sender); }
void TF_OrdemCompraDetalhe::B_SairClick(QObject* Sender) { TCF_OrdemCompraDetalhe::B_SairClick(Sender); }
