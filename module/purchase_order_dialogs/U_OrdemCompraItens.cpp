/*
 * Controls the entry of one cattle item of a purchase order: species, breed, price, commission
 * rate and justification. FormShow reads the purchase parameters, the order and the detail window
 * to decide which fields can be edited, and stores the commission settings in Comissao, which
 * DBEdit1Exit uses later. Leaving a code field looks up its description and writes it to
 * MainTable; the search buttons store the chosen code and then call the same exit handler, so
 * typed and picked codes are treated alike.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraItens.h"

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

// QPointer turns null by itself when the dialog is destroyed, so test it before use.
QPointer<TF_OrdemCompraItens> F_OrdemCompraItens;

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Field;
using korva::db::Query;

namespace {

bool temLinha(const Dataset* d) { return d && d->Active() && !d->IsEmpty(); }

// Gives null when the dataset is missing, closed or empty, as well as when the field is not found,
// so callers need a single test.
const Field* campo(const Dataset* d, const char* nome) {
  return temLinha(d) ? d->FindField(QString::fromUtf8(nome)) : nullptr;
}

// A missing row, a missing field and a null value all read as 0, so a parameter tested against 1
// or 2 counts as off when it is not there.
int inteiro(const Dataset* d, const char* nome) {
  const Field* f = campo(d, nome);
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

Dataset* parametroCompra() { return F_OrdemCompra ? F_OrdemCompra->Q_Parametro_Compra : nullptr; }
Dataset* ordem() { return F_OrdemCompra ? F_OrdemCompra->MainTable : nullptr; }

}  // namespace

TF_OrdemCompraItens::TF_OrdemCompraItens(QWidget* owner) : TCF_OrdemCompraItens(owner) {
  // Both adapters turn a member function into a handler. The returned lambda copies this and h, so
  // it stays valid after the constructor's locals are gone.
  auto clique = [this](void (TF_OrdemCompraItens::*h)(QObject*)) {
    return [this, h](QObject* s) { (this->*h)(s); };
  };
  auto tecla = [this](void (TF_OrdemCompraItens::*h)(QObject*, int&, Qt::KeyboardModifiers)) {
    return [this, h](QObject* s, int& k, Qt::KeyboardModifiers m) { (this->*h)(s, k, m); };
  };
  DBEdit1->OnExit = clique(&TF_OrdemCompraItens::DBEdit1Exit);
  DBEdit1->OnKeyDown = tecla(&TF_OrdemCompraItens::DBEdit1KeyDown);
  DBEdit5->OnExit = clique(&TF_OrdemCompraItens::DBEdit5Exit);
  DBEdit5->OnKeyDown = tecla(&TF_OrdemCompraItens::DBEdit5KeyDown);
  SpeedButton12->OnClick = clique(&TF_OrdemCompraItens::SpeedButton12Click);
  b_raca->OnClick = clique(&TF_OrdemCompraItens::b_racaClick);
}

TF_OrdemCompraItens::~TF_OrdemCompraItens() = default;

// The parent widget is preferred over the global window, so an item opened from a given detail
// window works with that one. The result can be null, and callers test it.
TF_OrdemCompraDetalhe* TF_OrdemCompraItens::detalhe() const {
  if (auto* d = qobject_cast<TF_OrdemCompraDetalhe*>(parentWidget())) return d;
  return F_OrdemCompraDetalhe;
}

// Both parameters are needed: 2 with 1 locks the price, 2 with 0 leaves it free. Without an order
// window both read 0 and the price is free.
bool TF_OrdemCompraItens::precoTravado() const {
  return inteiro(parametroCompra(), "VALIDAR_COTA_OC") == 2 && inteiro(parametroCompra(), "informar_preco_tabela_oc") == 1;
}

void TF_OrdemCompraItens::foca(QWidget* controle) {
  if (controle->isVisible() && controle->isEnabled()) SetActiveControl(controle);
}

// The inherited show runs first, and the enabling below then has the last word. Comissao must be
// loaded before DBEdit6 is shown or enabled, since both depend on it.
void TF_OrdemCompraItens::FormShow(QObject* Sender) {
  TCF_OrdemCompraItens::FormShow(Sender);
  TF_OrdemCompraDetalhe* d = detalhe();

  const Field* unidade = campo(parametroCompra(), "unidade_compra");
  Label7->setText(unidade ? unidade->AsString() : QString());

  const Field* assessor = d ? campo(d->MainTable, "Código Assessor") : nullptr;
  if (d) Comissao = d->ComissaoEspecie(assessor ? assessor->AsString() : QString());
  DBEdit6->setVisible(Comissao.utiliza == 1);
  Label6->setVisible(Comissao.utiliza == 1);

  // An item already bought keeps its breed, species and weight while the order is closed under
  // modification, or while items are being added to an approved order that does not negotiate
  // per species.
  const bool inclui = d && d->habilitaBotaoInclui();
  const bool editando = MainTable && MainTable->State() == DataSetState::Edit;
  const bool modificacao =
      ordem() && campo(ordem(), "Situação") && campo(ordem(), "Situação")->AsString() == QLatin1String("FE") &&
      campo(ordem(), "ID_MODIFICA_OC") && campo(ordem(), "ID_MODIFICA_OC")->AsFloat() > 0;
  const bool negociaEspecie = d && inteiro(d->Q_Parametros, "VALIDAR_ESPECIE_NEGOCIADA_OC") == 1;
  // A new item is never locked, because the table is then in Insert and editando is false. For an
  // existing item with inclui true and no modification, VALIDAR_ESPECIE_NEGOCIADA_OC = 1 leaves
  // the fields open and 0 locks them; with modificacao true they lock whatever that parameter
  // says.
  const bool trava = editando && (modificacao || (inclui && !negociaEspecie));
  for (QWidget* w : {static_cast<QWidget*>(DBEdit5), static_cast<QWidget*>(b_raca), static_cast<QWidget*>(DBEdit1),
                     static_cast<QWidget*>(SpeedButton12), static_cast<QWidget*>(DBEdit3)})
    w->setEnabled(!trava);
  // DBEdit2 is only ever enabled here; under the lock it keeps the state it already had.
  if (!trava) DBEdit2->setEnabled(true);
  B_Novo->setEnabled(!trava);
  Novo1->setEnabled(!trava);
  DBEdit6->setEnabled(!trava && Comissao.utiliza == 1 && Comissao.permite_alterar_aliquota == 1);

  const Field* justificativa = MainTable ? MainTable->FindField(QStringLiteral("JUSTIFICATIVA")) : nullptr;
  const bool novo = MainTable && MainTable->State() == DataSetState::Insert;
  // While items can be included, a new item always shows the justification, and an existing one
  // only if it already has text. The fixed height follows: 344 with the memo, 256 without.
  const bool justifica = inclui && (novo || (justificativa && !justificativa->AsString().trimmed().isEmpty()));
  lblJustificativa->setVisible(justifica);
  mmJustificativa->setVisible(justifica);
  setFixedHeight(justifica ? 344 : 256);

  DBEditValorUnitario->setEnabled(!precoTravado());
}

// Steps run in order: description, commission rate, then the locked price. An empty or zero code
// clears the description and stops, leaving rate and price as they were.
void TF_OrdemCompraItens::DBEdit1Exit(QObject*) {
  if (!MainTable) return;
  Field& codigo = MainTable->FieldByName(QStringLiteral("Código"));
  Field& descricao = MainTable->FieldByName(QStringLiteral("Espécie do Gado"));
  if (codigo.IsNull() || codigo.AsFloat() == 0) {
    descricao.Clear();
    return;
  }

  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral("SELECT descricao, ativo FROM KORVA_PEC.especie_gado WHERE id_especie_gado = :id_especie_gado"));
  q.ParamByName(QStringLiteral("id_especie_gado")).SetAsFloat(codigo.AsFloat());
  q.Open();
  const QString nome = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("descricao")).AsString();
  // IsEmpty is tested first so that ativo is read only from an existing row. An unknown code takes
  // the same path as an inactive species, with an empty name in the message, and Abort keeps the
  // later steps from running.
  if (q.IsEmpty() || q.FieldByName(QStringLiteral("ativo")).AsInteger() == 0) {
    korva::ui::MessageDlg(QStringLiteral("Atenção! Esta espécie ") + nome + QStringLiteral(" está inativado no sistema!"),
                          korva::ui::MsgType::Information, korva::ui::mbOK);
    descricao.Clear();
    foca(DBEdit1);
    throw korva::Abort();
  }
  descricao.SetAsString(nome);

  Field& aliquota = MainTable->FieldByName(QStringLiteral("ALIQUOTA_COMISSAO"));
  // Only a null rate, or one SinalValor takes as zero, is filled in, so a rate already entered
  // survives leaving the field again.
  if (Comissao.utiliza == 1 && (aliquota.IsNull() || SinalValor(kCasasTaxa, aliquota.AsFloat()) == 0) && detalhe())
    aliquota.SetAsFloat(detalhe()->aliquotaComissaoEspecie(Comissao.idEspecieComissao, codigo.AsInteger()));

  if (precoTravado()) {
    Dataset* negociados = detalhe() ? detalhe()->QNegociacaoEspecie : nullptr;
    // Locate also places negociados on the species' row, and VALOR_NEGOCIADO is read from that row
    // below, so nothing may move the dataset in between. A missing or closed dataset is refused
    // like a species not found.
    if (!negociados || !negociados->Active() ||
        !negociados->Locate(QStringLiteral("id_especie_gado"), codigo.AsFloat())) {
      korva::ui::MessageDlg(QStringLiteral("Atenção! Espécie não informada em \"Preços Negociados\""),
                            korva::ui::MsgType::Warning, korva::ui::mbOK);
      throw korva::Abort();
    }
    MainTable->FieldByName(QStringLiteral("Valor Arroba"))
        .SetValue(negociados->FieldByName(QStringLiteral("VALOR_NEGOCIADO")).AsVariant());
  }
}

// Unlike the species, the breed has no active check and no refusal: whatever BuscaValor returns
// replaces the description.
void TF_OrdemCompraItens::DBEdit5Exit(QObject*) {
  if (!MainTable) return;
  const QVariant codigo = MainTable->FieldByName(QStringLiteral("CODIGO_RACA")).AsVariant();
  MainTable->FieldByName(QStringLiteral("DESCRICAO_RACA"))
      .SetValue(BuscaValor(QStringLiteral("KORVA_PEC.raca"), QStringLiteral("descricao"), QStringLiteral("codigo_raca"),
                           QString(), codigo));
}

void TF_OrdemCompraItens::DBEdit1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) SpeedButton12->Click();
}

void TF_OrdemCompraItens::DBEdit5KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) b_raca->Click();
}

// Only active species are offered.
void TF_OrdemCompraItens::SpeedButton12Click(QObject*) {
  SetActiveControl(DBEdit1);
  const QVariant escolha = F_PesquisaGlobal5->Open(
      QStringLiteral(" select id_especie_gado \"Código\", descricao \"Descrição\" from KORVA_PEC.especie_gado where ativo = 1"),
      1, 2, 3, pgWordSearch, QString());
  if (korva::db::isNull(escolha)) return;
  MainTable->FieldByName(QStringLiteral("Código")).SetValue(escolha);
  // Called directly because DBEdit1 still has the focus after the choice, and its exit would
  // otherwise run only once the user moves on. A cancelled search has already returned, leaving
  // the item untouched.
  DBEdit1Exit(DBEdit1);
}

void TF_OrdemCompraItens::b_racaClick(QObject*) {
  SetActiveControl(DBEdit5);
  const QVariant escolha = F_PesquisaGlobal5->Open(
      QStringLiteral(" select codigo_raca \"Código\", descricao \"Descrição\" from KORVA_PEC.raca"), 1, 2, 3,
      pgWordSearch, QString());
  if (korva::db::isNull(escolha)) return;
  MainTable->FieldByName(QStringLiteral("CODIGO_RACA")).SetValue(escolha);
  DBEdit5Exit(DBEdit5);
}

// Focus is moved before the inherited handler runs; foca leaves it where it is when DBEdit5 is
// hidden or disabled.
void TF_OrdemCompraItens::B_NovoClick(QObject* Sender) {
  foca(DBEdit5);
  TCF_OrdemCompraItens::B_NovoClick(Sender);
}
