/*
 * Connects the header controls of the purchase order window to their handlers and carries out what
 * those handlers do. The data shown belongs to the list window's current order row, which the
 * helpers here read by field name and put into edit when a value changes. Typing a code and
 * leaving the control runs an exit handler that resolves, checks and describes the code; F3 or a
 * search button picks a code, writes it and then runs that same exit handler. Later parts link
 * receiving orders, switch controls by negotiation and slaughter schedule, and maintain
 * sales-contract rows.
 */
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

#include <QBoxLayout>
#include <memory>

#include "module/core/CampoAtual.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

using korva::db::Dataset;
using korva::db::Field;

// The header's controls and datasets call their handlers here. The lookups, the receiving-order
// link, the monitoring requests and the signature card act in later steps: their handlers are
// in place, empty, so the window's show, page-change and close steps already call them.
void TF_OrdemCompraDetalhe::LigaCabecalho() {
  // The receptions page lays its grids out after the header is described: the link panel goes
  // on top of them once they are there.
  if (auto* recebimento = qobject_cast<QBoxLayout*>(TabSheet9->layout())) recebimento->insertWidget(0, pnlOrdemRecebimento);

  // Turns a member function into a callback that receives the sender. The callback captures this
  // window by raw pointer, so the controls and datasets must not fire it after the window is gone.
  auto clique = [this](void (TF_OrdemCompraDetalhe::*h)(QObject*)) {
    return [this, h](QObject* s) { (this->*h)(s); };
  };
  // Same adapter for key handlers. The key travels by reference, so a handler could change it for
  // the control; the handlers in this unit just compare it with F3.
  auto tecla = [this](void (TF_OrdemCompraDetalhe::*h)(QObject*, int&, Qt::KeyboardModifiers)) {
    return [this, h](QObject* s, int& k, Qt::KeyboardModifiers m) { (this->*h)(s, k, m); };
  };

  DBEdit1->OnEnter = clique(&TF_OrdemCompraDetalhe::DBEdit1Enter);
  DBEdit1->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit1Exit);
  DBEdit1->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit1KeyDown);
  DBEdit2->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit2Exit);
  DBEdit2->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit2KeyDown);
  DBEdit3->OnEnter = clique(&TF_OrdemCompraDetalhe::DBEdit3Enter);
  DBEdit3->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit3Exit);
  DBEdit3->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit3KeyDown);
  // The integration key shares the farm code's handlers.
  edtIdOrdemCompraIntegracao->OnEnter = clique(&TF_OrdemCompraDetalhe::DBEdit3Enter);
  edtIdOrdemCompraIntegracao->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit3Exit);
  edtIdOrdemCompraIntegracao->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit3KeyDown);
  DBEdit4->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit4Exit);
  DBEdit4->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit4KeyDown);
  DBEdit6->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit6Exit);
  DBEdit6->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit6KeyDown);
  DBEdit7->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit7Exit);
  DBEdit7->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit7KeyDown);
  DBEdt_Procedencia->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdt_ProcedenciaExit);
  DBEdt_Procedencia->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdt_ProcedenciaKeyDown);
  DBEDT_ResponsavelAbate->OnExit = clique(&TF_OrdemCompraDetalhe::DBEDT_ResponsavelAbateExit);
  edtPecuaristaReceb->OnExit = clique(&TF_OrdemCompraDetalhe::edtPecuaristaRecebExit);
  edtPecuaristaReceb->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::edtPecuaristaRecebKeyDown);
  edtPropriedadeReceb->OnExit = clique(&TF_OrdemCompraDetalhe::edtPropriedadeRecebExit);
  edtPropriedadeReceb->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::edtPropriedadeRecebKeyDown);
  DBEditOrdemRecebimento->OnExit = clique(&TF_OrdemCompraDetalhe::DBEditOrdemRecebimentoExit);

  SpeedButton12->OnClick = clique(&TF_OrdemCompraDetalhe::SpeedButton12Click);
  SpeedButton9->OnClick = clique(&TF_OrdemCompraDetalhe::SpeedButton9Click);
  SpeedButton10->OnClick = clique(&TF_OrdemCompraDetalhe::SpeedButton10Click);
  SpeedButton14->OnClick = clique(&TF_OrdemCompraDetalhe::SpeedButton14Click);
  b_moeda->OnClick = clique(&TF_OrdemCompraDetalhe::b_moedaClick);
  b_transportadora->OnClick = clique(&TF_OrdemCompraDetalhe::b_transportadoraClick);
  b_destino_abate->OnClick = clique(&TF_OrdemCompraDetalhe::b_destino_abateClick);
  BTN_ResponsavelAbate->OnClick = clique(&TF_OrdemCompraDetalhe::BTN_ResponsavelAbateClick);
  btnPecuaristaReceb->OnClick = clique(&TF_OrdemCompraDetalhe::btnPecuaristaRecebClick);
  btnPropriedadeReceb->OnClick = clique(&TF_OrdemCompraDetalhe::btnPropriedadeRecebClick);
  bPesquisaOrdemRecebimento->OnClick = clique(&TF_OrdemCompraDetalhe::bPesquisaOrdemRecebimentoClick);
  b_vincularOrdemRecebimento->OnClick = clique(&TF_OrdemCompraDetalhe::b_vincularOrdemRecebimentoClick);

  // These handlers are called Click but hang on OnChange, so they react to a new value and not to
  // the mouse. Those that write to the order row test for edit state first, so that showing an
  // order does not alter it.
  cxDBRadioGroup1->OnChange = clique(&TF_OrdemCompraDetalhe::cxDBRadioGroup1Click);
  cxDBRadioGroupNegociacao->OnChange = clique(&TF_OrdemCompraDetalhe::cxDBRadioGroupNegociacaoClick);
  AdrockDBRadioGroup1->OnChange = clique(&TF_OrdemCompraDetalhe::AdrockDBRadioGroup1Click);
  ckbNegociacaoMercadoFuturo->OnClick = clique(&TF_OrdemCompraDetalhe::ckbNegociacaoMercadoFuturoClick);

  // The three request buttons share one handler; the button that was clicked tells them apart.
  btnIntegracaoNicePlanet->OnClick = clique(&TF_OrdemCompraDetalhe::btnIntegracaoNicePlanetClick);
  btnSolicitacaoReceb->OnClick = clique(&TF_OrdemCompraDetalhe::btnIntegracaoNicePlanetClick);
  bNovaSolicitacao->OnClick = clique(&TF_OrdemCompraDetalhe::btnIntegracaoNicePlanetClick);
  btnAtualizaSolicitacao->OnClick = clique(&TF_OrdemCompraDetalhe::btnAtualizaSolicitacaoClick);
  bVisualizarCartaoAssinatura->OnClick = clique(&TF_OrdemCompraDetalhe::bVisualizarCartaoAssinaturaClick);

  // Opening the contracts is also the moment when the display formatter is put on the VALOR field,
  // so this hook has to be in place before the query is first opened.
  Q_ContratoVenda->AfterOpen = [this](Dataset& d) { Q_ContratoVendaAfterOpen(d); };
  Q_ContratoVenda->AfterInsert = [this](Dataset& d) { Q_ContratoVendaAfterInsert(d); };
  Q_OrdemCompraMonitoramento->AfterInsert = [this](Dataset& d) { Q_OrdemCompraMonitoramentoAfterInsert(d); };
  Q_OrdemCompraMonitoramento->AfterPost = [this](Dataset& d) { Q_OrdemCompraMonitoramentoAfterPost(d); };
  Q_OrdemCompraMonitoramento->AfterScroll = [this](Dataset& d) { Q_OrdemCompraMonitoramentoAfterScroll(d); };
}

// --- what the handlers share

namespace {

using korva::db::DataSetState;
using korva::ui::MsgType;

const QString kDados = QStringLiteral("Data_Base");
// The two captions double as state: VinculaOrdemRecebimento compares the button's text with
// kDesvincular to choose between linking and unlinking. They must stay different from each other,
// and code that changes the button's text has to use these constants.
const QString kVincular = QStringLiteral("Vincular Recebimento");
const QString kDesvincular = QStringLiteral("Desfazer Vínculo");

// The header's fields are the list window's order row.
Dataset& linha() { return *F_OrdemCompra->MainTable; }
// Names go through UTF-8 because many fields carry accents, such as "Código Pecuarista". The list
// window is dereferenced without a test, so a caller has to know that F_OrdemCompra exists; most
// handlers return early when it does not.
Field& campo(const char* nome) { return linha().FieldByName(QString::fromUtf8(nome)); }
bool emEdicao() { return EmEdicao(&linha()); }
// Can be called repeatedly: a row already being inserted or edited is left in its state, so an
// insert is not disturbed.
void editaLinha() {
  if (!emEdicao()) linha().Edit();
}
// A code of 0 means the same as no code at all, which is why the exit handlers treat both as an
// emptied control.
bool nuloOuZero(const Field& f) { return f.IsNull() || f.AsFloat() == 0; }
// Writes a value only when it differs, so a row that stays as it is is never put in edit.
void poe(const char* nome, const QVariant& valor) {
  // Null is compared apart from the value, so Null and 0 do not pass for equal. With the field
  // Null and the value 0, IsNull is true while isNull(0) is false, so the 0 is written; with Null
  // against an empty QVariant both tests agree and the row is not touched.
  Field& f = campo(nome);
  if (f.AsVariant() == valor && f.IsNull() == korva::db::isNull(valor)) return;
  editaLinha();
  f.SetValue(valor);
}

void aviso(const QString& texto, MsgType tipo) { korva::ui::MessageDlg(texto, tipo, korva::ui::mbOK); }
// Shows the message and then leaves the whole handler by exception, so nothing after the call
// runs. Values already written to the row stay there. Where focus has to move before the
// exception, the callers use aviso, set the focus and throw by themselves.
[[noreturn]] void recusa(const QString& texto, MsgType tipo) {
  aviso(texto, tipo);
  throw korva::Abort();
}

// An ownerless query on the module's database, values bound by name, opened.
std::unique_ptr<korva::db::Query> abre(const QString& sql, const QVariantMap& valores) {
  // The caller owns the query, and references to its fields are good for as long as that pointer
  // lives. Each key of the map has to be the name of a parameter in the statement, without the
  // colon.
  auto q = std::make_unique<korva::db::Query>(kDados);
  q->SQL().SetText(sql);
  for (auto v = valores.cbegin(); v != valores.cend(); ++v) q->ParamByName(v.key()).SetValue(v.value());
  q->Open();
  return q;
}
// Gives the first column of the first row. No row and a Null column both come back as a Null
// variant, so existence checks select the constant 1, which cannot be Null.
QVariant primeiro(const QString& sql, const QVariantMap& valores) {
  auto q = abre(sql, valores);
  return q->IsEmpty() ? QVariant() : q->FieldAt(0).AsVariant();
}
// For statements without a result. It opens no transaction itself, so whether the change is
// committed depends on the state of the shared database connection.
void executa(const QString& sql, const QVariantMap& valores) {
  korva::db::Query q(kDados);
  q.SQL().SetText(sql);
  for (auto v = valores.cbegin(); v != valores.cend(); ++v) q.ParamByName(v.key()).SetValue(v.value());
  q.ExecSQL();
}

// True when the entity is registered under the given type. A Null entity matches no row in SQL, so
// an unresolved code counts as not related.
bool relacionada(const QVariant& entidade, const QVariant& tipo) {
  return !primeiro(QStringLiteral("SELECT 1 FROM KORVA_VEN.RELACIONAMENTO_ENTIDADE R\n"
                                  " WHERE R.ID_ENTIDADE = :ID_ENTIDADE AND R.ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE"),
                   {{QStringLiteral("ID_ENTIDADE"), entidade}, {QStringLiteral("ID_TIPO_ENTIDADE"), tipo}})
              .isNull();
}

// The company of the list window's chosen line.
QVariant empresaDaLinha() { return F_OrdemCompra->Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant(); }

// The %1 takes the word for "type" in the letter case each caller wants; the text ends in a blank
// because the caller appends the rancher's code and name.
const QString kTerceiro = QStringLiteral("É Necessário Cadastrar um Almoxarifado do %1 \"Estoque de Terceiro\" para o Pecuarista ");
const QString kPecuaristaInativo =
    QStringLiteral("Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ");

// Search statements. The owner, entity-type and farm keys are parameters bound by the dialog.
const QString kEntidadesDoTipo = QStringLiteral(
    "SELECT DISTINCT E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ\n"
    "  FROM KORVA_VEN.V_ENTIDADE E\n"
    "  JOIN KORVA_VEN.RELACIONAMENTO_ENTIDADE R ON R.ID_ENTIDADE = E.ID_ENTIDADE\n"
    " WHERE R.ID_TIPO_ENTIDADE = :ID_TIPO_ENTIDADE");
// Built by appending to kEntidadesDoTipo, which works because that statement ends inside its WHERE
// clause; an ORDER BY added there would break this one. It also has to be defined after it, since
// constants in one unit are initialised from top to bottom.
const QString kPecuaristas = kEntidadesDoTipo + QStringLiteral(
    "\n   AND EXISTS (SELECT 1 FROM KORVA_PEC.PECUARISTA P WHERE P.ID_ENTIDADE = E.ID_ENTIDADE)");
// Leaves out a farm whose latest history row is of type 'B'. A 'B' followed by a later row of
// another type no longer excludes it, and a farm without history is listed. The approval of a
// block is not looked at here, whereas PropriedadeBloqueada does take it into account.
const QString kPropriedades = QStringLiteral(
    "SELECT PR.ID_PROPRIEDADE_RURAL \"Propriedade Rural\", PR.DESCRICAO \"Descrição\", CE.CEP \"Cep\",\n"
    "       PR.ENDERECO || ', ' || PR.NUMERO \"Endereço\", PR.TELEFONE \"Telefone\"\n"
    "  FROM KORVA_PEC.PROPRIEDADE_RURAL PR\n"
    "  LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP\n"
    " WHERE PR.ID_ENTIDADE = :ID_ENTIDADE\n"
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE H\n"
    "                    WHERE H.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL AND H.TIPO = 'B'\n"
    "                      AND H.DATA = (SELECT MAX(U.DATA) FROM KORVA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE U\n"
    "                                     WHERE U.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL))");
// Offers just the national and the two foreign currencies of the configuration; a Null among them
// matches nothing. DBEdit4Exit wraps this statement as a subquery and reads the "Código" and
// "Descrição" aliases, so renaming them breaks that lookup as well.
const QString kMoedas = QStringLiteral(
    "SELECT I.CODIGO_INDICE \"Código\", I.DESCRICAO \"Descrição\"\n"
    "  FROM KORVA_FIN.INDICE I\n"
    " WHERE I.CODIGO_INDICE IN (SELECT C.MOEDA_NACIONAL FROM KORVA.CONFIG_KORVA C\n"
    "                           UNION SELECT C.MOEDA_ESTRANGEIRA1 FROM KORVA.CONFIG_KORVA C\n"
    "                           UNION SELECT C.MOEDA_ESTRANGEIRA2 FROM KORVA.CONFIG_KORVA C)\n"
    " ORDER BY I.CODIGO_INDICE");
const QString kTransportadoras = QStringLiteral(
    "SELECT T.SEQUENCIAL_TRANSPORTADORA \"Código\", T.RAZAO_SOCIAL \"Razão Social\" FROM KORVA_VEN.TRANSPORTADORA T");
// A Null ATIVO counts as active. DBEdt_ProcedenciaExit repeats the same two conditions, and they
// have to stay alike, or a destination picked here would be refused when the exit handler checks
// it.
const QString kDestinos = QStringLiteral(
    "SELECT D.SIGLA \"Sigla\", D.DESCRICAO \"Descrição\" FROM KORVA_PEC.DESTINO_ABATE D\n"
    " WHERE D.TIPO_DESTINO = 'P' AND NVL(D.ATIVO, 1) = 1");
const QString kEntidadesAtivas = QStringLiteral(
    "SELECT E.CODIGO_ENTIDADE \"Entidade\", E.NOME \"Nome\", E.CPF_CNPJ FROM KORVA_VEN.ENTIDADE E WHERE E.ATIVA = 1");
// Lists orders of record type 'R' that no other order points to yet, so one receiving order is not
// offered for a second link. The origin shown is the owner's name for type 'C' and the stored text
// otherwise.
const QString kOrdensRecebimento = QStringLiteral(
    "SELECT O.ID_ORDEM_COMPRA_GADO \"Código\",\n"
    "       CASE WHEN O.TIPO_PROCEDENCIA = 'C' THEN E.NOME ELSE O.PROCEDENCIA END \"Procedência\"\n"
    "  FROM KORVA_PEC.ORDEM_COMPRA_GADO O\n"
    "  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO\n"
    " WHERE O.TIPO_REGISTRO = 'R'\n"
    "   AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.ORDEM_COMPRA_GADO L WHERE L.ID_ORDEM_RECEBIMENTO = O.ID_ORDEM_COMPRA_GADO)");

}  // namespace

// Gives an entity-type key by the column name in Q_Tipo_Entidade, "Assessor" or "Proprietario" in
// this unit. The query is opened on first use and then left open, so its parameters are set once
// and later calls just read the row.
QVariant TF_OrdemCompraDetalhe::TipoEntidade(const char* tipo) {
  if (!Q_Tipo_Entidade->Active()) {
    Q_Tipo_Entidade->ParamByName(QStringLiteral("CODIGO_TIPO_ASSESSOR")).SetAsInteger(6);
    Q_Tipo_Entidade->ParamByName(QStringLiteral("CODIGO_TIPO_POPRIETARIO")).SetAsInteger(5);
    Q_Tipo_Entidade->Open();
  }
  return Q_Tipo_Entidade->FieldByName(QString::fromLatin1(tipo)).AsVariant();
}

// Resolves a typed code to the entity's key, or Null when there is none. Q_Entidade is shared
// state: callers later take NOME from it, after their activity check, so what it holds at that
// point decides the name written to the order.
QVariant TF_OrdemCompraDetalhe::IdEntidadeDoCodigo(const Field& codigo) {
  AtivaEntidade(codigo.AsFloat());
  return Q_Entidade->IsEmpty() ? QVariant() : Q_Entidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsVariant();
}

// Common path of most search buttons: let the user choose, write the choice into the code field,
// then run the control's exit handler by hand. That last step is what resolves names and checks
// the code, just as if it had been typed. The control is passed as the sender because DBEdit3Exit
// reads its text.
void TF_OrdemCompraDetalhe::Pesquisa(korva::ui::DbEdit* codigo, const char* nome, const QString& sql,
                                     const QVariantMap& valores, void (TF_OrdemCompraDetalhe::*saida)(QObject*)) {
  SetActiveControl(codigo);
  const QVariant escolhido =
      F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString(), valores);
  // Null means nothing was chosen. Returning before editaLinha keeps a cancelled search from
  // putting the order in edit.
  if (korva::db::isNull(escolhido)) return;
  editaLinha();
  campo(nome).SetValue(escolhido);
  (this->*saida)(codigo);
}

// The rancher's first steps, shared by the receiving owner: the entity of the code and its
// name, refusing an inactive one and emptying the name of one that is no owner. False when
// the code is Null or 0.
bool TF_OrdemCompraDetalhe::ValidaProprietario(korva::ui::DbEdit* edit, const char* codigo, const char* id,
                                               const char* nome) {
  // The entity key in the id field is not resolved here: the caller must have written it from the
  // code beforehand, because the activity and relation checks below read that field and not the
  // code.
  Field& c = campo(codigo);
  if (nuloOuZero(c)) {
    poe(nome, QVariant());
    return false;
  }
  if (EntidadeAtiva(campo(id).AsFloat()) == 0) recusa(kPecuaristaInativo, MsgType::Error);
  // This call warns about an entity that is no owner but does not stop anything, so the function
  // still returns true and the caller goes on with its remaining steps. An inactive owner, by
  // contrast, ends everything by exception one line above.
  ConfereRelacaoProprietario(edit, id, nome);
  return true;
}

// On a failed check the name is emptied and the focus goes back to the code, while the code itself
// stays in the field for the user to correct.
void TF_OrdemCompraDetalhe::ConfereRelacaoProprietario(korva::ui::DbEdit* edit, const char* id, const char* nome) {
  if (relacionada(campo(id).AsVariant(), TipoEntidade("Proprietario"))) {
    poe(nome, Q_Entidade->FieldByName(QStringLiteral("NOME")).AsVariant());
  } else {
    aviso(QStringLiteral("O Código selecionado não é um pecuarista válido! "), MsgType::Information);
    SetActiveControl(edit);
    poe(nome, QVariant());
  }
}

// A farm's latest block history row refuses the farm unless the block was approved. True when
// refused (the box was shown).
bool TF_OrdemCompraDetalhe::PropriedadeBloqueada(const QVariant& propriedade) {
  // Borrows a query owned by the list window. It is closed before the parameter is set so that
  // Open runs again for this farm, and closed at the end so that no old row is left behind.
  korva::db::Query* q = F_OrdemCompra->Q_VerificaSituacao;
  q->Close();
  q->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(propriedade);
  q->Open();
  // A farm without history passes. Type "B" with approval "A" passes too; type "B" with any other
  // approval value is refused, and so the message below can read the reason from the row that is
  // still open.
  const bool bloqueada = !q->IsEmpty() && q->FieldByName(QStringLiteral("Tipo")).AsString() == QLatin1String("B") &&
                         q->FieldByName(QStringLiteral("SITUACAO_APROVACAO")).AsString() != QLatin1String("A");
  if (bloqueada)
    korva::ui::MessageBox(QStringLiteral("Atenção! Propriedade Rural Bloqueada!\rMotivo: ") +
                              q->FieldByName(QStringLiteral("Motivo")).AsString(),
                          QStringLiteral("Atenção"), MsgType::Warning, korva::ui::mbOK);
  q->Close();
  return bloqueada;
}

// --- code controls

void TF_OrdemCompraDetalhe::DBEdit1Enter(QObject*) {
  if (F_OrdemCompra) vAssessorAnterior = campo("Código Assessor").AsInteger();
}

// Resolves the livestock advisor's code, checks it and then refreshes the commission. The row goes
// into edit at once, even if the code did not change.
void TF_OrdemCompraDetalhe::DBEdit1Exit(QObject*) {
  if (!F_OrdemCompra) return;
  editaLinha();
  // Reset before anything can return or throw, so that an emptied or refused code does not keep
  // the flag of the advisor who was there before.
  digita_comissao = false;
  Field& codigo = campo("Código Assessor");
  poe("ID_ENTIDADE_ACESSOR", codigo.IsNull() ? QVariant() : IdEntidadeDoCodigo(codigo));
  if (nuloOuZero(codigo)) {
    poe("Assessor Pecuário", QVariant());
    return;
  }
  const QVariant id = campo("ID_ENTIDADE_ACESSOR").AsVariant();
  // The key has already been written when this refusal throws, so the row keeps the code and key
  // of the inactive advisor and the commission steps below do not run.
  if (EntidadeAtiva(id.toDouble()) == 0)
    recusa(QStringLiteral("Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o Cadastro "
                          "de Entidades! "),
           MsgType::Error);
  if (relacionada(id, TipoEntidade("Assessor"))) {
    poe("Assessor Pecuário", Q_Entidade->FieldByName(QStringLiteral("NOME")).AsVariant());
  } else {
    aviso(QStringLiteral("O Código selecionado não é um assessor valido! "), MsgType::Information);
    codigo.Clear();
    SetActiveControl(DBEdit1);
    poe("Assessor Pecuário", QVariant());
  }
  // Just the calculation method "F" turns the flag on. An advisor without a registered commission
  // type yields no row, which reads as an empty text and leaves the flag false.
  digita_comissao = primeiro(QStringLiteral("SELECT T.METODO_CALCULO FROM KORVA_PEC.ASSESSOR_PECUARIO A\n"
                                            "  JOIN KORVA_PEC.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = A.ID_TIPO_COMISSAO\n"
                                            " WHERE A.ID_ENTIDADE = :ID_ENTIDADE"),
                             {{QStringLiteral("ID_ENTIDADE"), id}})
                        .toString() == QLatin1String("F");
  DigitaValorComissao();
  AtualizaComissaoItens();
}

// F3 presses the search button instead of calling its handler, so keyboard and mouse take the same
// path. The other key handlers below work the same way.
void TF_OrdemCompraDetalhe::DBEdit1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) SpeedButton12->Click();
}

// Resolves the rancher, then settles everything that hangs on him: social security, Funrural, the
// third-party stock check and who answers for the slaughter. The order matters, as
// ValidaProprietario checks the key that is written first.
void TF_OrdemCompraDetalhe::DBEdit2Exit(QObject*) {
  if (!F_OrdemCompra) return;
  editaLinha();
  Field& codigo = campo("Código Pecuarista");
  if (!codigo.IsNull()) {
    const QVariant id = IdEntidadeDoCodigo(codigo);
    // Owner and rancher receive the same entity key. ConfiguraResponsavelAbate, called at the end,
    // copies ID_PECUARISTA as the default, so both must be set before it.
    poe("ID_ENTIDADE_PROPRIETARIO", id);
    poe("ID_PECUARISTA", id);
    AtualizaCartaoAssinatura();
  }
  if (ValidaProprietario(DBEdit2, "Código Pecuarista", "ID_ENTIDADE_PROPRIETARIO", "Pecuarista")) {
    const QVariant id = campo("ID_ENTIDADE_PROPRIETARIO").AsVariant();
    // The left join returns a row even for an entity that is not registered as a rancher, with
    // PECUARISTA Null. That is why the test below looks at that column and not just at whether a
    // row came back.
    auto pecuarista = abre(QStringLiteral("SELECT P.ID_ENTIDADE PECUARISTA, P.PREVIDENCIA_CONTRIBUICAO, P.DESTACA_FUNRURAL,\n"
                                          "       P.TIPO_PESSOA\n"
                                          "  FROM KORVA_VEN.ENTIDADE E\n"
                                          "  LEFT JOIN KORVA_PEC.PECUARISTA P ON P.ID_ENTIDADE = E.ID_ENTIDADE\n"
                                          " WHERE E.ID_ENTIDADE = :ID_ENTIDADE"),
                           {{QStringLiteral("ID_ENTIDADE"), id}});
    if (!pecuarista->IsEmpty() && !pecuarista->FieldByName(QStringLiteral("PECUARISTA")).IsNull()) {
      const QString p = pecuarista->FieldByName(QStringLiteral("PREVIDENCIA_CONTRIBUICAO")).AsString();
      // Anything other than "I" or "S", Null included, is stored as not informed, so the field is
      // filled for each registered rancher.
      poe("PREVIDENCIA", p == QLatin1String("I")   ? QStringLiteral("Contribuinte Individual")
                         : p == QLatin1String("S") ? QStringLiteral("Segurado Especial")
                                                   : QStringLiteral("Não Informado"));
    }
    // Funrural shown apart: a legal person pays it unless the order says otherwise. The person
    // type is the rancher's own, which the Funrural rate reads too.
    const bool destaca = !pecuarista->IsEmpty() && pecuarista->FieldByName(QStringLiteral("DESTACA_FUNRURAL")).AsInteger() == 1;
    DBCheckBox4->setVisible(destaca);
    if (!destaca) {
      // With the checkbox hidden the user could not correct a leftover value, so it is set to 0.
      poe("Funrural", 0);
    } else {
      // Compares the code with the one the row had before this edit. Old 120 and new 120 leave the
      // user's Funrural choice alone; old 120 and new 125 reset it from the person type. A Null
      // old value counts as a change.
      const QVariant antigo = codigo.OldValue();
      const bool trocou = korva::db::isNull(antigo) != codigo.IsNull() || antigo.toDouble() != codigo.AsFloat();
      // On a new order the default is applied at each exit, changed code or not; on an existing
      // order it needs a different rancher. Person type "F" gives 0 and any other gives 1.
      if (linha().State() == DataSetState::Insert || (linha().State() == DataSetState::Edit && trocou))
        poe("Funrural", pecuarista->FieldByName(QStringLiteral("TIPO_PESSOA")).AsString() != QLatin1String("F") ? 1 : 0);
    }
    // Runs after the new rancher and his name are in the row, which the message also uses. The
    // focus has to return to the code before the exception, so recusa does not fit here.
    if (!F_OrdemCompra->validarOCTerceiro()) {
      aviso(kTerceiro.arg(QStringLiteral("tipo")) + codigo.AsString() + QStringLiteral(" - ") +
                campo("Pecuarista").AsString(),
            MsgType::Warning);
      SetActiveControl(DBEdit2);
      throw korva::Abort();
    }
  }
  // Also reached when the code was emptied, so the slaughter panel follows the order's type either
  // way.
  ConfiguraResponsavelAbate(campo("TIPO_ABATE").AsString());
}

void TF_OrdemCompraDetalhe::DBEdit2KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) SpeedButton9->Click();
}

// Remembers what the control showed on entry, for the comparison in DBEdit3Exit. GuardaEntradaUF
// holds the farm code or integration key as text, not a state. A sender that is no DbEdit falls
// back to DBEdit3.
void TF_OrdemCompraDetalhe::DBEdit3Enter(QObject* Sender) {
  auto* e = qobject_cast<korva::ui::DbEdit*>(Sender);
  GuardaEntradaUF = (e ? e : DBEdit3)->Text();
}

// Serves both the farm code and the integration key. It checks the farm, copies its data to the
// order, reprices the items when the farm changed and finally works out the distances. A refused
// farm returns early, so none of the later steps run for it.
void TF_OrdemCompraDetalhe::DBEdit3Exit(QObject* Sender) {
  if (!F_OrdemCompra) return;
  auto* e = qobject_cast<korva::ui::DbEdit*>(Sender);
  if (!e) e = DBEdit3;
  editaLinha();
  Field& propriedade = campo("ID_PROPRIEDADE_RURAL");
  if (nuloOuZero(propriedade)) {
    for (const char* c : {"Propriedade Rural", "Cidade", "UF", "Distância Asfalto", "Distância Terra", "Distância Total"})
      poe(c, QVariant());
  } else {
    // The farm has to be accepted for the order's current owner, so the owner must be resolved
    // before the farm. A refusal here does not throw: the typed code stays, the focus returns to
    // it and the farm's data is not copied.
    if (!F_OrdemCompra->ValidaPropriedade(campo("ID_ENTIDADE_PROPRIETARIO").AsFloat(), propriedade.AsFloat())) {
      SetActiveControl(DBEdit3);
      return;
    }
    if (PropriedadeBloqueada(propriedade.AsVariant())) {
      SetActiveControl(DBEdit3);
      return;
    }
    // Left joins keep the farm in the result when its postcode or city is not registered; city and
    // state are then written as Null.
    auto fazenda = abre(QStringLiteral("SELECT PR.DESCRICAO, CI.NOME CIDADE, CI.UF, PR.NUMERO_CAR, PR.LATITUDE, PR.LONGITUDE\n"
                                       "  FROM KORVA_PEC.PROPRIEDADE_RURAL PR\n"
                                       "  LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP\n"
                                       "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE\n"
                                       " WHERE PR.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL"),
                        {{QStringLiteral("ID_PROPRIEDADE_RURAL"), propriedade.AsVariant()}});
    auto de = [&](const char* c) { return fazenda->FieldByName(QString::fromLatin1(c)).AsVariant(); };
    poe("Propriedade Rural", de("DESCRICAO"));
    // Set just when a farm was accepted, and compared with the text kept on entry to find out
    // whether the farm changed.
    GuardaSaidaUF = e->Text();
    poe("Cidade", de("CIDADE"));
    poe("NUMERO_CAR", de("NUMERO_CAR"));
    poe("UF", de("UF"));
    poe("LATITUDE", de("LATITUDE"));
    poe("LONGITUDE", de("LONGITUDE"));
    // Reopened with the new key, as an open query would go on showing the previous farm.
    Q_PropriedadeRural->Close();
    Q_PropriedadeRural->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(propriedade.AsVariant());
    Q_PropriedadeRural->Open();
  }

  // A farm in another state changes every item's reference price at once; a state without a
  // price for the item's species leaves the item's price as it is.
  if (GuardaEntradaUF != GuardaSaidaUF) {
    // Reads the items straight from the table, so the repricing reaches items that are already
    // stored there. The list is a query of its own, which keeps the window's item dataset from
    // being moved by the loop.
    auto itens = abre(QStringLiteral("SELECT I.ID_ITEM_ORDEM_COMPRA_GADO, I.ID_ESPECIE_GADO\n"
                                     "  FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I\n"
                                     " WHERE I.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"),
                      {{QStringLiteral("ID_ORDEM_COMPRA_GADO"), chaveOrdem()}});
    for (itens->First(); !itens->Eof(); itens->Next()) {
      // Closed on each turn because the species changes from item to item and the price has to be
      // looked up again. The state is the one written to the order above, so this step must come
      // after it.
      Q_AtualizaPauta->Close();
      Q_AtualizaPauta->ParamByName(QStringLiteral("UF")).SetValue(campo("UF").AsVariant());
      Q_AtualizaPauta->ParamByName(QStringLiteral("ID_ESPECIE_GADO"))
          .SetValue(itens->FieldByName(QStringLiteral("ID_ESPECIE_GADO")).AsVariant());
      Q_AtualizaPauta->Open();
      if (Q_AtualizaPauta->IsEmpty()) continue;
      // The parameter name contains a blank, hence the quotes in the statement; the key in the map
      // is written without them.
      executa(QStringLiteral("UPDATE KORVA_PEC.ITEM_ORDEM_COMPRA_GADO SET VALOR_PAUTA = :\"Valor Pauta\"\n"
                             " WHERE ID_ITEM_ORDEM_COMPRA_GADO = :ID_ITEM_ORDEM_COMPRA_GADO"),
              {{QStringLiteral("Valor Pauta"), Q_AtualizaPauta->FieldByName(QStringLiteral("VALOR")).AsVariant()},
               {QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO"),
                itens->FieldByName(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO")).AsVariant()}});
    }
    Q_AtualizaPauta->Close();
    // The updates went directly to the table and the window's datasets know nothing of them, so
    // this comes after the last one.
    AtivaQuery();
  }

  if (emEdicao()) {
    // One call per road type, 'T' for the earth stretch and 'A' for the asphalt one, between the
    // farm and the company chosen in the list window. The total is computed here: 12 of earth and
    // 30 of asphalt are stored as 42.
    auto d = abre(QStringLiteral("SELECT KORVA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(:P, :E, 'T') T,\n"
                                 "       KORVA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(:P, :E, 'A') A\n"
                                 "  FROM DUAL"),
                  {{QStringLiteral("P"), propriedade.AsVariant()}, {QStringLiteral("E"), empresaDaLinha()}});
    const double terra = d->FieldByName(QStringLiteral("T")).AsFloat();
    const double asfalto = d->FieldByName(QStringLiteral("A")).AsFloat();
    poe("Distância Terra", terra);
    poe("Distância Asfalto", asfalto);
    poe("Distância Total", terra + asfalto);
  }
}

void TF_OrdemCompraDetalhe::DBEdit3KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) SpeedButton10->Click();
}

// Looks the code up inside the list of configured currencies, so a currency outside that list gets
// an empty description, without a message. The row is put in edit just when the description
// differs.
void TF_OrdemCompraDetalhe::DBEdit4Exit(QObject*) {
  if (!F_OrdemCompra) return;
  poe("Descrição Moeda", primeiro(QStringLiteral("SELECT X.\"Descrição\" FROM (") + kMoedas +
                                      QStringLiteral(") X WHERE X.\"Código\" = :CODIGO_INDICE"),
                                  {{QStringLiteral("CODIGO_INDICE"), campo("Código Moeda").AsVariant()}}));
}

void TF_OrdemCompraDetalhe::DBEdit4KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  // The button can be disabled, by liberaDadosNegociacao for instance, while the edit still
  // receives keys; without this test F3 would get round the rule. The carrier's F3 has the same
  // guard.
  if (Key == Qt::Key_F3 && b_moeda->isEnabled()) b_moeda->Click();
}

// Acts just on a row being edited, so tabbing through an order does not open it for change. An
// empty or unknown code finds no carrier and so empties the name.
void TF_OrdemCompraDetalhe::DBEdit6Exit(QObject*) {
  if (!F_OrdemCompra || !emEdicao()) return;
  poe("Razão Social Transportadora",
      primeiro(QStringLiteral("SELECT T.RAZAO_SOCIAL FROM KORVA_VEN.TRANSPORTADORA T\n"
                              " WHERE T.SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA"),
               {{QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), campo("Código Transportadora").AsVariant()}}));
}

void TF_OrdemCompraDetalhe::DBEdit6KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3 && b_transportadora->isEnabled()) b_transportadora->Click();
}

// Resolves the buyer from the employee table. It does nothing unless the row is in edit, which is
// why SpeedButton14Click puts it in edit before calling here.
void TF_OrdemCompraDetalhe::DBEdit7Exit(QObject*) {
  if (!F_OrdemCompra || !emEdicao()) return;
  Field& codigo = campo("Código Funcionário");
  if (nuloOuZero(codigo)) {
    poe("Comprador Ordem Compra", QVariant());
    return;
  }
  auto f = abre(QStringLiteral("SELECT F.NOME, F.ID_ENTIDADE FROM KORVA_RH.FUNCIONARIO F\n"
                               " WHERE F.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO"),
                {{QStringLiteral("CODIGO_FUNCIONARIO"), codigo.AsVariant()}});
  if (f->IsEmpty()) {
    aviso(QStringLiteral("O Código selecionado não é um Funcionário Comprador válido! "), MsgType::Information);
    // An unknown code is removed as well as its name, so the order does not keep a buyer that does
    // not exist.
    codigo.Clear();
    SetActiveControl(DBEdit7);
    poe("Comprador Ordem Compra", QVariant());
    return;
  }
  poe("Comprador Ordem Compra", f->FieldByName(QStringLiteral("NOME")).AsVariant());
  const Field& entidade = f->FieldByName(QStringLiteral("ID_ENTIDADE"));
  // An employee not tied to an entity skips the activity check. For an inactive one the name has
  // already been written when the exception leaves the handler.
  if (!entidade.IsNull() && EntidadeAtiva(entidade.AsFloat()) == 0)
    recusa(QStringLiteral("Atenção! Esse Comprador encontra-se inativado no Sistema. Verificar o Cadastro de "
                          "Entidades! "),
           MsgType::Error);
}

void TF_OrdemCompraDetalhe::DBEdit7KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) SpeedButton14->Click();
}

// Resolves the destination's short code, ignoring blanks around it, and brings over its tracking
// flag and its signature requirement.
void TF_OrdemCompraDetalhe::DBEdt_ProcedenciaExit(QObject*) {
  if (!F_OrdemCompra) return;
  const QString sigla = campo("SIGLA").AsString().trimmed();
  if (sigla.isEmpty()) {
    for (const char* c : {"ID_DESTINO_ABATE", "SIGLA", "DESCRICAO_DESTINO_ABATE", "EXIGE_CONFERENCIA_ASSINATURA"})
      poe(c, QVariant());
  } else {
    auto d = abre(QStringLiteral("SELECT D.RASTREADO, D.DESCRICAO, D.ID_DESTINO_ABATE, D.EXIGE_CONFERENCIA_ASSINATURA\n"
                                 "  FROM KORVA_PEC.DESTINO_ABATE D\n"
                                 " WHERE D.SIGLA = :SIGLA AND D.TIPO_DESTINO = 'P' AND NVL(D.ATIVO, 1) = 1"),
                  {{QStringLiteral("SIGLA"), sigla}});
    if (!d->IsEmpty()) {
      poe("RASTREADO", d->FieldByName(QStringLiteral("RASTREADO")).AsVariant());
      poe("DESCRICAO_DESTINO_ABATE", d->FieldByName(QStringLiteral("DESCRICAO")).AsVariant());
      poe("ID_DESTINO_ABATE", d->FieldByName(QStringLiteral("ID_DESTINO_ABATE")).AsVariant());
      poe("EXIGE_CONFERENCIA_ASSINATURA", d->FieldByName(QStringLiteral("EXIGE_CONFERENCIA_ASSINATURA")).AsVariant());
    } else {
      // An unknown or inactive code is emptied and the focus returns, but no exception is thrown,
      // so the signature card below is still refreshed. The requirement becomes 0 here, while an
      // empty code sets it to Null.
      poe("DESCRICAO_DESTINO_ABATE", QVariant());
      aviso(QStringLiteral("Sigla não cadastrada ou inativa!!"), MsgType::Warning);
      SetActiveControl(DBEdt_Procedencia);
      poe("SIGLA", QVariant());
      poe("EXIGE_CONFERENCIA_ASSINATURA", 0);
    }
  }
  // Comes last so that the signature requirement in the row is already the one of the new
  // destination.
  AtualizaCartaoAssinatura();
}

void TF_OrdemCompraDetalhe::DBEdt_ProcedenciaKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) b_destino_abate->Click();
}

void TF_OrdemCompraDetalhe::DBEDT_ResponsavelAbateExit(QObject*) {
  if (!F_OrdemCompra) return;
  editaLinha();
  // Looks at the text in the control and not at the field, so a control showing nothing or just
  // blanks clears the person.
  if (DBEDT_ResponsavelAbate->Text().trimmed().isEmpty()) {
    poe("ID_ENTIDADE_RESPONSAVEL_ABATE", QVariant());
    poe("RESPONSAVEL_ABATE", QVariant());
    return;
  }
  Field& codigo = campo("CODIGO_RESPONSAVEL_ABATE");
  if (!codigo.IsNull()) {
    const QVariant id = IdEntidadeDoCodigo(codigo);
    // An unknown code is stored as 0 so that the test that follows catches it. Without this, the
    // check would have to tell an unresolved code from one that was not looked up.
    poe("ID_ENTIDADE_RESPONSAVEL_ABATE", korva::db::isNull(id) ? QVariant(0) : id);
  }
  if (campo("ID_ENTIDADE_RESPONSAVEL_ABATE").AsFloat() == 0) {
    poe("RESPONSAVEL_ABATE", QVariant());
    poe("CODIGO_RESPONSAVEL_ABATE", QVariant());
    // Name and code are emptied before the warning, and the focus is set before the exception, as
    // nothing after the throw would run.
    aviso(QStringLiteral("Responsável não encontrado, ou não cadastrado"), MsgType::Warning);
    SetActiveControl(DBEDT_ResponsavelAbate);
    throw korva::Abort();
  }
  if (EntidadeAtiva(campo("ID_ENTIDADE_PROPRIETARIO").AsFloat()) == 0) recusa(kPecuaristaInativo, MsgType::Error);
  poe("RESPONSAVEL_ABATE", Q_Entidade->FieldByName(QStringLiteral("NOME")).AsVariant());
}

// The receiving owner goes through the same checks as the rancher. Null and 0 both end with an
// empty key, and ValidaProprietario then empties the name; its result is not needed, because no
// further step depends on it.
void TF_OrdemCompraDetalhe::edtPecuaristaRecebExit(QObject*) {
  if (!F_OrdemCompra) return;
  editaLinha();
  Field& codigo = campo("CODIGO_ENTIDADE_RECEB");
  if (!codigo.IsNull()) poe("ID_ENTIDADE_PROPRIETARIO_RECEB", IdEntidadeDoCodigo(codigo));
  if (nuloOuZero(codigo)) poe("ID_ENTIDADE_PROPRIETARIO_RECEB", QVariant());
  ValidaProprietario(edtPecuaristaReceb, "CODIGO_ENTIDADE_RECEB", "ID_ENTIDADE_PROPRIETARIO_RECEB", "NOME_ENTIDADE_RECEB");
}

void TF_OrdemCompraDetalhe::edtPecuaristaRecebKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) btnPecuaristaReceb->Click();
}

void TF_OrdemCompraDetalhe::edtPropriedadeRecebExit(QObject*) {
  if (!F_OrdemCompra) return;
  editaLinha();
  Field& propriedade = campo("ID_PROPRIEDADE_RURAL_RECEB");
  if (nuloOuZero(propriedade)) {
    poe("DESC_PROPRIEDADE_RECEBIMENTO", QVariant());
    return;
  }
  // The ownership check comes first, so the block message appears just for a farm accepted for the
  // receiving owner. Either refusal leaves the code in place and the focus on it.
  if (!F_OrdemCompra->ValidaPropriedade(campo("ID_ENTIDADE_PROPRIETARIO_RECEB").AsFloat(), propriedade.AsFloat()) ||
      PropriedadeBloqueada(propriedade.AsVariant())) {
    SetActiveControl(edtPropriedadeReceb);
    return;
  }
  poe("DESC_PROPRIEDADE_RECEBIMENTO",
      primeiro(QStringLiteral("SELECT DESCRICAO FROM KORVA_PEC.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :ID"),
               {{QStringLiteral("ID"), propriedade.AsVariant()}}));
}

void TF_OrdemCompraDetalhe::edtPropriedadeRecebKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) btnPropriedadeReceb->Click();
}

// Shows where the receiving order came from. A Null or 0 number empties the text and the query
// then finds nothing to put there; this is how the unlinking step below clears it. The text is
// replaced just when an origin was found.
void TF_OrdemCompraDetalhe::DBEditOrdemRecebimentoExit(QObject*) {
  if (!F_OrdemCompra) return;
  const QVariant recebimento = campo("ID_ORDEM_RECEBIMENTO").AsVariant();
  if (recebimento.toDouble() == 0) poe("PROCEDENCIA_ORDEM_RECEBIMENTO", QVariant());
  const QVariant procedencia =
      primeiro(QStringLiteral("SELECT PROCEDENCIA FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID"),
               {{QStringLiteral("ID"), recebimento}});
  if (!korva::db::isNull(procedencia)) poe("PROCEDENCIA_ORDEM_RECEBIMENTO", procedencia);
}

// --- search buttons

void TF_OrdemCompraDetalhe::SpeedButton12Click(QObject*) {
  Pesquisa(DBEdit1, "Código Assessor", kEntidadesDoTipo, {{QStringLiteral("ID_TIPO_ENTIDADE"), TipoEntidade("Assessor")}},
           &TF_OrdemCompraDetalhe::DBEdit1Exit);
}

void TF_OrdemCompraDetalhe::SpeedButton9Click(QObject*) {
  Pesquisa(DBEdit2, "Código Pecuarista", kPecuaristas,
           {{QStringLiteral("ID_TIPO_ENTIDADE"), TipoEntidade("Proprietario")}}, &TF_OrdemCompraDetalhe::DBEdit2Exit);
}

void TF_OrdemCompraDetalhe::SpeedButton10Click(QObject*) {
  // Both marks are emptied so that texts left from an earlier visit to the control do not decide
  // whether DBEdit3Exit reprices the items.
  GuardaEntradaUF.clear();
  GuardaSaidaUF.clear();
  // The list is limited to farms of the order's current owner; with no owner set the condition
  // matches nothing and the list is empty.
  Pesquisa(DBEdit3, "ID_PROPRIEDADE_RURAL", kPropriedades,
           {{QStringLiteral("ID_ENTIDADE"), campo("ID_ENTIDADE_PROPRIETARIO").AsVariant()}},
           &TF_OrdemCompraDetalhe::DBEdit3Exit);
}

// Uses the other search dialog, which takes its statement through a query of its own, so the steps
// of Pesquisa are repeated here. Employees with a dismissal date are not offered.
void TF_OrdemCompraDetalhe::SpeedButton14Click(QObject*) {
  SetActiveControl(DBEdit7);
  F_PesquisaGlobal->Query->Close();
  F_PesquisaGlobal->Query->SQL().SetText(QStringLiteral(
      "SELECT F.NOME \"Nome\", F.CODIGO_FUNCIONARIO \"Código\"\n"
      "  FROM KORVA_RH.FUNCIONARIO F\n"
      "  JOIN KORVA_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
      " WHERE F.DATA_DEMISSAO IS NULL\n"
      "   AND UPPER(F.NOME) LIKE :WordSearch\n"
      " ORDER BY F.NOME"));
  // The second column is the employee code, the value the order stores. Both settings belong to a
  // shared dialog and are set on each use, and the word search needs the :WordSearch parameter in
  // the statement above.
  F_PesquisaGlobal->ResultField = 2;
  F_PesquisaGlobal->WordSearch = true;
  const QVariant escolhido = F_PesquisaGlobal->Open();
  if (korva::db::isNull(escolhido)) return;
  editaLinha();
  campo("Código Funcionário").SetValue(escolhido);
  DBEdit7Exit(DBEdit7);
}

void TF_OrdemCompraDetalhe::b_moedaClick(QObject*) {
  Pesquisa(DBEdit4, "Código Moeda", kMoedas, {}, &TF_OrdemCompraDetalhe::DBEdit4Exit);
}

void TF_OrdemCompraDetalhe::b_transportadoraClick(QObject*) {
  Pesquisa(DBEdit6, "Código Transportadora", kTransportadoras, {}, &TF_OrdemCompraDetalhe::DBEdit6Exit);
}

void TF_OrdemCompraDetalhe::b_destino_abateClick(QObject*) {
  Pesquisa(DBEdt_Procedencia, "SIGLA", kDestinos, {}, &TF_OrdemCompraDetalhe::DBEdt_ProcedenciaExit);
}

void TF_OrdemCompraDetalhe::BTN_ResponsavelAbateClick(QObject*) {
  // Any active entity can answer for the slaughter, so this list is not narrowed to ranchers.
  Pesquisa(DBEDT_ResponsavelAbate, "CODIGO_RESPONSAVEL_ABATE", kEntidadesAtivas, {},
           &TF_OrdemCompraDetalhe::DBEDT_ResponsavelAbateExit);
}

void TF_OrdemCompraDetalhe::btnPecuaristaRecebClick(QObject*) {
  Pesquisa(edtPecuaristaReceb, "CODIGO_ENTIDADE_RECEB", kPecuaristas,
           {{QStringLiteral("ID_TIPO_ENTIDADE"), TipoEntidade("Proprietario")}},
           &TF_OrdemCompraDetalhe::edtPecuaristaRecebExit);
}

void TF_OrdemCompraDetalhe::btnPropriedadeRecebClick(QObject*) {
  // The farm search filters by the receiving owner, so without one it would have nothing to offer.
  // The refusal throws and the dialog does not open.
  if (campo("CODIGO_ENTIDADE_RECEB").AsFloat() == 0) recusa(QStringLiteral("Informe o pecuarista!!"), MsgType::Warning);
  Pesquisa(edtPropriedadeReceb, "ID_PROPRIEDADE_RURAL_RECEB", kPropriedades,
           {{QStringLiteral("ID_ENTIDADE"), campo("ID_ENTIDADE_PROPRIETARIO_RECEB").AsVariant()}},
           &TF_OrdemCompraDetalhe::edtPropriedadeRecebExit);
}

// Picks the number and shows its origin, nothing more: the link itself is made by the link button.
// Focus goes to the number after the choice, and a cancelled search changes nothing.
void TF_OrdemCompraDetalhe::bPesquisaOrdemRecebimentoClick(QObject*) {
  const QVariant escolhido = F_PesquisaGlobal5->Open(kOrdensRecebimento, 1, 2, 3, pgWordSearch, QString(), {});
  if (korva::db::isNull(escolhido)) return;
  editaLinha();
  campo("ID_ORDEM_RECEBIMENTO").SetValue(escolhido);
  DBEditOrdemRecebimentoExit(DBEditOrdemRecebimento);
  SetActiveControl(DBEditOrdemRecebimento);
}

// --- radios and checks

void TF_OrdemCompraDetalhe::cxDBRadioGroup1Click(QObject*) {
  if (!F_OrdemCompra || !emEdicao()) return;
  // Item 1 is stored as "T"; any other index, no selection included, as "P".
  const QString tipo = cxDBRadioGroup1->ItemIndex() == 1 ? QStringLiteral("T") : QStringLiteral("P");
  poe("TIPO_ABATE", tipo);
  // The slaughter person is filled in or cleared just on a new order. On an existing one switching
  // the type shows or hides the panel and leaves the stored person as it is.
  if (linha().State() == DataSetState::Insert) ConfiguraResponsavelAbate(tipo);
  PNL_ResponsavelAbate->setVisible(campo("TIPO_ABATE").AsString() == QLatin1String("T"));
  // Checked after the new type is in the row, so a refusal leaves that type selected there.
  if (!F_OrdemCompra->validarOCTerceiro())
    recusa(kTerceiro.arg(QStringLiteral("Tipo")) + campo("Código Pecuarista").AsString() + QStringLiteral(" - ") +
               campo("Pecuarista").AsString(),
           MsgType::Warning);
}

void TF_OrdemCompraDetalhe::cxDBRadioGroupNegociacaoClick(QObject*) {
  // The live-weight price tab belongs to item 1 alone. Just the window changes here, not the
  // order, so neither the list window nor edit state matters.
  PageControlPrecosLote->SetTabVisible(TabSheetPesoVivo, cxDBRadioGroupNegociacao->ItemIndex() == 1);
}

void TF_OrdemCompraDetalhe::AdrockDBRadioGroup1Click(QObject*) {
  const bool produtor = AdrockDBRadioGroup1->ItemIndex() == 1;
  // With item 1 chosen the carrier cannot be typed or searched, and its code and name are emptied.
  // The emptying needs a row in edit, so displaying a stored order sets the controls without
  // touching its data.
  DBEdit6->SetReadOnly(produtor);
  DBEdit6->SetColor(produtor ? korva::ui::clBtnFace() : korva::ui::clWindow());
  framework::Habilita(b_transportadora, !produtor);
  if (produtor && F_OrdemCompra && emEdicao()) {
    poe("Código Transportadora", QVariant());
    poe("Razão Social Transportadora", QVariant());
  }
}

void TF_OrdemCompraDetalhe::ckbNegociacaoMercadoFuturoClick(QObject*) {
  HabilitaNegociacaoMercadoFuturo(ckbNegociacaoMercadoFuturo->isChecked());
}

// --- receiving order

void TF_OrdemCompraDetalhe::b_vincularOrdemRecebimentoClick(QObject*) {
  if (!AtualizaBotaoVinculoRecebimento(true)) return;
  VinculaOrdemRecebimento(QVariant(chaveOrdem()), campo("ID_ORDEM_RECEBIMENTO").AsVariant());
  // The link is made by a database procedure behind the datasets' back, so the three queries are
  // reopened to show its effect. An exception in the step above skips this.
  reabre(Q_Recebimento);
  reabre(Q_GadoRecebido);
  reabre(Q_EspecieGado);
}

// Sets the link controls to match the stored order and tells whether linking is allowed. Each call
// starts by enabling them, because an earlier order may have left them disabled, and then locks
// them if a lot was released for billing.
bool TF_OrdemCompraDetalhe::AtualizaBotaoVinculoRecebimento(bool avisa) {
  // In Qt isHidden is true just for a widget hidden on purpose, so a panel on a page that is not
  // in front still counts as present. With the panel hidden there is nothing to forbid.
  if (pnlOrdemRecebimento->isHidden()) return true;
  for (QObject* c : {static_cast<QObject*>(b_vincularOrdemRecebimento), static_cast<QObject*>(DBEditOrdemRecebimento),
                     static_cast<QObject*>(bPesquisaOrdemRecebimento)})
    framework::Habilita(c, true);
  const QVariantMap ordem{{QStringLiteral("ID_ORDEM_COMPRA_GADO"), chaveOrdem()}};
  // Read from the table and not from the row on screen: a number typed but not yet linked must not
  // turn the button into an unlink button.
  const QVariant vinculada = primeiro(
      QStringLiteral("SELECT ID_ORDEM_RECEBIMENTO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"),
      ordem);
  b_vincularOrdemRecebimento->setText(korva::db::isNull(vinculada) ? kVincular : kDesvincular);
  const bool liberada = !korva::db::isNull(primeiro(QStringLiteral("SELECT 1 FROM KORVA_PEC.LOTE_ABATE\n"
                                                                   " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                                                                   "   AND DATA_LIBERACAO_FAT IS NOT NULL"),
                                                    ordem));
  // One lot with a release date is enough to lock the order. The message is optional, so the
  // window can refresh the controls silently with false.
  if (!liberada) return true;
  for (QObject* c : {static_cast<QObject*>(b_vincularOrdemRecebimento), static_cast<QObject*>(DBEditOrdemRecebimento),
                     static_cast<QObject*>(bPesquisaOrdemRecebimento)})
    framework::Habilita(c, false);
  if (avisa) aviso(QStringLiteral("Operação não permitida! Ordem de Compra Liberada para Faturamento!"), MsgType::Warning);
  return false;
}

void TF_OrdemCompraDetalhe::VinculaOrdemRecebimento(double id_ordem_compra_gado, double id_ordem_recebimento) {
  // The explicit QVariant values select the other overload; plain doubles would call this one
  // again without end. A double cannot carry Null, so the request to inform a receiving order
  // comes just through the QVariant version.
  VinculaOrdemRecebimento(QVariant(id_ordem_compra_gado), QVariant(id_ordem_recebimento));
}

// The button's caption decides the direction, so AtualizaBotaoVinculoRecebimento should have set
// it for this order before. Unlinking needs the order alone; linking needs the receiving order
// too.
void TF_OrdemCompraDetalhe::VinculaOrdemRecebimento(const QVariant& id_ordem_compra_gado,
                                                    const QVariant& id_ordem_recebimento) {
  if (pnlOrdemRecebimento->isHidden()) return;
  if (b_vincularOrdemRecebimento->text() == kDesvincular) {
    try {
      executa(QStringLiteral("begin\n"
                             "  korva_pec.pkg_ordem_compra_gado.desvincular_ordem_recebimento(:p_id_ordem_compra_gado);\n"
                             "end;"),
              {{QStringLiteral("p_id_ordem_compra_gado"), id_ordem_compra_gado}});
      b_vincularOrdemRecebimento->setText(kVincular);
      // After the procedure has succeeded the number is emptied in the row, and the exit handler
      // then empties the origin text that goes with it.
      poe("ID_ORDEM_RECEBIMENTO", QVariant());
      DBEditOrdemRecebimentoExit(DBEditOrdemRecebimento);
    } catch (...) {
      // The caption may already have been switched when a later step fails, so it is put back
      // before the exception goes on to the caller.
      b_vincularOrdemRecebimento->setText(kDesvincular);
      throw;
    }
    return;
  }
  // Tested after the unlink branch, which does not need this number.
  if (korva::db::isNull(id_ordem_recebimento)) {
    aviso(QStringLiteral("Informe a Ordem de Recebimento!"), MsgType::Warning);
    SetActiveControl(DBEditOrdemRecebimento);
    return;
  }
  try {
    executa(QStringLiteral("begin\n"
                           "  korva_pec.pkg_ordem_compra_gado.vincular_ordem_recebimento(\n"
                           "    p_id_ordem_compra_gado => :p_id_ordem_compra_gado,\n"
                           "    p_id_ordem_recebimento => :p_id_ordem_recebimento);\n"
                           "end;"),
            {{QStringLiteral("p_id_ordem_compra_gado"), id_ordem_compra_gado},
             {QStringLiteral("p_id_ordem_recebimento"), id_ordem_recebimento}});
    // Switched just after the procedure returned, so the next click unlinks. A failure keeps the
    // link caption and passes the exception on.
    b_vincularOrdemRecebimento->setText(kDesvincular);
  } catch (...) {
    b_vincularOrdemRecebimento->setText(kVincular);
    throw;
  }
}

// --- negotiation

void TF_OrdemCompraDetalhe::liberaDadosNegociacao(bool libera) {
  const bool escalaAberta = !(F_OrdemCompra && F_OrdemCompra->VerificaExisteEscalaAbate());
  const QList<std::pair<QObject*, bool>> regras{
      {DBEdit1, libera},           {SpeedButton12, libera},
      {DBEdit2, escalaAberta},     {SpeedButton9, escalaAberta},
      {DBEDT_ResponsavelAbate, escalaAberta}, {BTN_ResponsavelAbate, escalaAberta},
      {DBEdit3, escalaAberta},     {SpeedButton10, escalaAberta},
      {DBEdit4, libera},           {b_moeda, libera},
      {AdrockDBDateTimeEdit1, libera}, {AdrockDBDateTimeEdit2, libera},
      {cxDBRadioGroup1, libera},   {DBEdt_Procedencia, libera}, {b_destino_abate, libera},
      {DBCheckBox2, libera},       {cxDBRadioGroupNegociacao, libera}, {DBCheckBox4, libera},
      {DBCheckBox1, libera},       {SpeedButton15, libera}, {SpeedButton16, libera},
      {edtPesoOrigem, libera},     {edtRendimentoNegociado, libera}, {edtLucroLote, libera},
      {edtReducaoCusto, libera}};
  for (const auto& [controle, on] : regras) framework::Habilita(controle, on);
  // The colours are taken from the state the loop above has just applied, so they have to come
  // after it.
  for (korva::ui::DbEdit* e : {DBEdit1, DBEdit2, DBEDT_ResponsavelAbate, DBEdit3, DBEdit4, DBEdt_Procedencia})
    e->SetColor(framework::HabilitadoPelaRegra(e) ? korva::ui::clWindow() : korva::ui::clMenu());
  for (auto* e : {edtPesoOrigem, edtRendimentoNegociado, edtLucroLote, edtReducaoCusto})
    e->SetColor(libera ? korva::ui::clWindow() : korva::ui::clBtnFace());
  // The advances' toolbar follows the schedule the other way round.
  framework::Habilita(Panel_Adiantamento, !escalaAberta);
}

// Shows or hides the futures-market situation and, when the row is in edit, brings its fields in
// line with the checkbox. Outside edit just the controls change.
void TF_OrdemCompraDetalhe::HabilitaNegociacaoMercadoFuturo(bool AHabilitar) {
  const bool editando = F_OrdemCompra && emEdicao();
  if (!AHabilitar) {
    txtDescricaoSituacaoMercadoFuturo->setVisible(false);
    edtJustificativaMercadoFuturo->setVisible(false);
    if (editando) {
      // The list shows "Pendente" for an order without a situation: that text goes only with a
      // situation, so showing an order that never negotiated changes nothing of it.
      if (!campo("SITUACAO_NEGOCIACAO_M_FUTURO").IsNull()) poe("DESCR_SIT_NEGOCIACAO_M_FUTURO", QVariant());
      for (const char* c : {"SITUACAO_NEGOCIACAO_M_FUTURO", "RESPOSTA_NEGOCIACAO_M_FUTURO", "JUSTIFICA_RECUSA_NEGOCIACAO"})
        poe(c, QVariant());
    }
    return;
  }
  if (editando && campo("SITUACAO_NEGOCIACAO_M_FUTURO").AsString().isEmpty()) {
    // A situation already present is kept, so an accepted or refused answer does not fall back to
    // pending when the order is shown again.
    poe("SITUACAO_NEGOCIACAO_M_FUTURO", QStringLiteral("P"));
    poe("DESCR_SIT_NEGOCIACAO_M_FUTURO", QStringLiteral("Pendente"));
    poe("RESPOSTA_NEGOCIACAO_M_FUTURO", QVariant());
    poe("JUSTIFICA_RECUSA_NEGOCIACAO", QVariant());
  }
  txtDescricaoSituacaoMercadoFuturo->setVisible(true);
  edtJustificativaMercadoFuturo->setVisible(true);
  edtJustificativaMercadoFuturo->SetReadOnly(true);
  const QString situacao = F_OrdemCompra ? campo("SITUACAO_NEGOCIACAO_M_FUTURO").AsString() : QString();
  // "A" and "R" have their own colours; every other situation, pending and empty included, gets
  // the third.
  const QColor cor(situacao == QLatin1String("A")   ? QStringLiteral("#9EBD79")
                   : situacao == QLatin1String("R") ? QStringLiteral("#BD7176")
                                                    : QStringLiteral("#FFF493"));
  txtDescricaoSituacaoMercadoFuturo->SetColor(cor);
  // A Qt widget paints the Window colour of its palette just when it fills its own background, so
  // the palette change below needs this.
  txtDescricaoSituacaoMercadoFuturo->setAutoFillBackground(true);
  QPalette p = txtDescricaoSituacaoMercadoFuturo->palette();
  p.setColor(QPalette::Window, cor);
  txtDescricaoSituacaoMercadoFuturo->setPalette(p);
}

// Type "T" shows the panel and proposes the rancher; any other type hides it and clears the
// person, so no hidden name remains on the order. Callers pass the type, which for a new order is
// the one just written to the row.
void TF_OrdemCompraDetalhe::ConfiguraResponsavelAbate(const QString& tipo_abate) {
  if (!F_OrdemCompra) return;
  if (tipo_abate != QLatin1String("T")) {
    PNL_ResponsavelAbate->setVisible(false);
    for (const char* c : {"ID_ENTIDADE_RESPONSAVEL_ABATE", "CODIGO_RESPONSAVEL_ABATE", "RESPONSAVEL_ABATE"})
      poe(c, QVariant());
    return;
  }
  PNL_ResponsavelAbate->setVisible(true);
  // The rancher slaughters for himself unless someone else is named.
  if (DBEDT_ResponsavelAbate->isEnabled() && campo("CODIGO_RESPONSAVEL_ABATE").IsNull() &&
      !campo("Código Pecuarista").IsNull()) {
    // Reached when the control is enabled, no person is named yet and a rancher is. An order whose
    // schedule has locked the control therefore gets no default, and a person already chosen is
    // not replaced.
    const QVariant id = campo("ID_PECUARISTA").AsVariant();
    poe("ID_ENTIDADE_RESPONSAVEL_ABATE", id);
    poe("CODIGO_RESPONSAVEL_ABATE", campo("Código Pecuarista").AsVariant());
    poe("RESPONSAVEL_ABATE", primeiro(QStringLiteral("SELECT NOME FROM KORVA_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID"),
                                      {{QStringLiteral("ID"), id}}));
  }
}

// The option can be changed as long as the order has no settlement in force; a cancelled
// settlement does not lock it.
void TF_OrdemCompraDetalhe::HabilitaDespesaAcessoria(double id_ordem_compra_gado) {
  framework::Habilita(DBCheckDesconsideraDespesaAcessoria,
                      korva::db::isNull(primeiro(QStringLiteral("SELECT 1 FROM KORVA_PEC.ACERTO\n"
                                                                " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                                                                "   AND CANCELADO = 0"),
                                                 {{QStringLiteral("ID_ORDEM_COMPRA_GADO"), id_ordem_compra_gado}})));
}

// --- sales-contract links

void TF_OrdemCompraDetalhe::Q_ContratoVendaAfterOpen(Dataset&) {
  // Attached on each opening and not once at start, so that the field in use after a reopen has
  // the formatter too.
  Q_ContratoVenda->FieldByName(QStringLiteral("VALOR")).OnGetText = [this](Field& f, bool texto) {
    return Q_ContratoVendaVALORGetText(f, texto);
  };
}

void TF_OrdemCompraDetalhe::Q_ContratoVendaAfterInsert(Dataset&) {
  // The key is drawn when the row is inserted, so the row has it before being stored. An insert
  // that is given up leaves a gap in the sequence, which does no harm because the number just has
  // to be unique.
  Q_ContratoVenda->FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO_CONTRATO"))
      .SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_PEC.SQ_ORDEM_COMPRA_GADO_CONTRATO")));
  Q_ContratoVenda->FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chaveOrdem());
}

// Formats the value with the mask stored in the same row, so contracts in different currencies
// each show their own format. Null gives an empty text. The flag is ignored, so display and
// editing receive the same text.
QString TF_OrdemCompraDetalhe::Q_ContratoVendaVALORGetText(Field& Sender, bool) {
  if (Sender.IsNull()) return QString();
  return Field::formatFloat(Q_ContratoVenda->FieldByName(QStringLiteral("MASCARA_MOEDA")).AsString(), Sender.AsFloat());
}

void TF_OrdemCompraDetalhe::b_exclui_contratoClick(QObject*) {
  // Without the list window, or when the order's situation does not allow it, the click ends here
  // before the question is asked.
  if (!F_OrdemCompra || !F_OrdemCompra->VerificaSituacao(false)) return;
  if (korva::ui::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgType::Confirmation, korva::ui::mbYesNo) !=
      korva::ui::mrYes)
    return;
  korva::db::Database& base = Q_ContratoVenda->database();
  // A transaction is started, committed or rolled back here just when none was open. If one is
  // already running, the outcome is left to whoever opened it, and an error simply passes on to
  // them.
  const bool propria = !base.InTransaction();
  if (propria) base.StartTransaction();
  try {
    // The deletion is first made in the dataset and ApplyUpdates then sends it to the database, so
    // both belong inside the transaction.
    Q_ContratoVenda->Delete();
    Q_ContratoVenda->ApplyUpdates();
    if (propria) base.Commit();
  } catch (...) {
    if (propria) base.Rollback();
    throw;
  }
  // Drops the pending changes from the dataset once they have been applied without error. After a
  // failure the exception has already left the method, so the pending deletion is not marked as
  // done.
  Q_ContratoVenda->CommitUpdates();
}
