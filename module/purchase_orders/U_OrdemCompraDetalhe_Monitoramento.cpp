// The monitoring of the order's farms (requests to the monitoring service and their verdicts,
// the monitoring numbers copied into the order, the number closing may require) and the
// rancher's signature card.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "module/core/CampoAtual.h"
#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_Global_Form5.h"
#include "module/integrations/U_NicePlanetAPI.h"
#include "module/integrations/U_OrdemCompraDetalhePrioridadeMonitoramento.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Util.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Field;
using korva::db::FieldType;
using korva::db::Query;
using korva::ui::MsgType;

namespace {

const QString kBase = QStringLiteral("Data_Base");
const QString kSemCar =
    QStringLiteral("É Necessário informar o número do car, verifique o cadastro da propriedade rural!");

// What of the service's answer goes into a monitoring row: the request's own columns, those of
// an answered request, and the verdict's details.
enum class Grupo { Solicitacao, Resposta, Veredito };
// Exactly one of texto and data is set in each entry. copia tests data first and otherwise
// dereferences texto, so an entry with both null would read through a null member pointer.
struct Coluna {
  Grupo grupo;
  const char* coluna;
  QString TMonitoramento::*texto;
  QDateTime TMonitoramento::*data;
};
// A service value reaches the monitoring row only through an entry here, and its group decides
// when. A new request writes Solicitacao and Veredito, the refresh button writes Solicitacao and
// Resposta, and a consult answered with status 2 writes all three. Moving an entry to another
// group therefore changes which of these paths fill or clear its column.
const Coluna kColunas[] = {
    {Grupo::Solicitacao, "ID_SOLICITACAO", &TMonitoramento::idSolicitacao, nullptr},
    {Grupo::Solicitacao, "SITUACAO_SOLICITACAO", &TMonitoramento::status_solicitacao, nullptr},
    {Grupo::Solicitacao, "MENSAGEM", &TMonitoramento::smessage, nullptr},
    {Grupo::Resposta, "DATA_CONCLUSAO", nullptr, &TMonitoramento::data_conclusao},
    {Grupo::Resposta, "ID_MONITORAMENTO", &TMonitoramento::monitoramento, nullptr},
    {Grupo::Resposta, "SITUACAO_MONITORAMENTO", &TMonitoramento::status_monitoramento, nullptr},
    {Grupo::Veredito, "BIOMA", &TMonitoramento::bioma, nullptr},
    {Grupo::Veredito, "LATITUDE", &TMonitoramento::latitude, nullptr},
    {Grupo::Veredito, "LONGITUDE", &TMonitoramento::longitude, nullptr},
    {Grupo::Veredito, "COORDENADAS_ALTERADAS", &TMonitoramento::coordenadas_alteradas, nullptr},
    {Grupo::Veredito, "PARECER", &TMonitoramento::parecer, nullptr},
    {Grupo::Veredito, "TIPO_MONITORAMENTO", &TMonitoramento::tipo_monitoramento, nullptr},
    {Grupo::Veredito, "DATA_MONITORAMENTO", nullptr, &TMonitoramento::data_monitoramento},
    {Grupo::Veredito, "ANOTACOES", &TMonitoramento::anotacoes, nullptr},
    {Grupo::Veredito, "STATUS", &TMonitoramento::status, nullptr},
    {Grupo::Veredito, "LATITUDE_DECIMAL", &TMonitoramento::latitudeDecimal, nullptr},
    {Grupo::Veredito, "LONGITUDE_DECIMAL", &TMonitoramento::longitudeDecimal, nullptr},
    {Grupo::Veredito, "ID_SMBA", &TMonitoramento::id_smba, nullptr},
    {Grupo::Veredito, "COMERCIALIZACAO", &TMonitoramento::nao_teve_comercializacao, nullptr},
    {Grupo::Veredito, "DATA_CADASTRO_PARTIDA", nullptr, &TMonitoramento::data_cadastro_partida},
    {Grupo::Veredito, "USUARIO_ALTERACAO_PERTIDA", &TMonitoramento::user_alteracao_partida, nullptr},
    {Grupo::Veredito, "BLOCKCHAINHASH", &TMonitoramento::blockChainHash, nullptr},
    {Grupo::Veredito, "ANALISE_CARTOGRAFICA_COMPL", &TMonitoramento::analise_cartografica_complemento, nullptr},
    {Grupo::Veredito, "ANALISE_CARTOGRAFICA_PARECER", &TMonitoramento::analise_cartografica_parecer, nullptr},
    {Grupo::Veredito, "LINK_PDF_RESULTADO", &TMonitoramento::pdf, nullptr},
};

// Copies the members of the given groups into the row. A number column takes a text that is
// not a number as Null; an unset date is Null.
void copia(Dataset& d, const TMonitoramento& m, std::initializer_list<Grupo> grupos) {
  for (const Coluna& c : kColunas) {
    // Entries outside the requested groups are skipped, not cleared, so their columns keep what
    // the row already holds.
    if (std::find(grupos.begin(), grupos.end(), c.grupo) == grupos.end()) continue;
    Field& f = d.FieldByName(QString::fromLatin1(c.coluna));
    if (c.data) {
      const QDateTime& v = m.*(c.data);
      if (v.isValid())
        f.SetAsDateTime(v);
      else
        f.Clear();
      // A date entry has no texto member, so it must not fall through to the text handling below.
      continue;
    }
    // The trimmed copy serves the empty test and the number parsing; a text column gets the member
    // as it came, spaces included.
    const QString v = (m.*(c.texto)).trimmed();
    if (v.isEmpty()) {
      // An empty member erases the stored value. Callers therefore name only the groups the answer
      // is expected to carry.
      f.Clear();
    } else if (f.DataType() == FieldType::Float || f.DataType() == FieldType::Integer) {
      bool ok = false;
      const double n = v.toDouble(&ok);
      if (ok)
        f.SetAsFloat(n);
      else
        f.Clear();
    } else {
      f.SetAsString(m.*(c.texto));
    }
  }
}

// Gives an empty text both when the farm is not found and when its number is blank. The callers
// treat the two alike: they show kSemCar and abort before the service is called.
QString numeroCar(const QVariant& propriedade) {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT NUMERO_CAR FROM KORVA_PEC.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL"));
  q.ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(propriedade);
  q.Open();
  return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("NUMERO_CAR")).AsString().trimmed();
}

QString textoId(const QVariant& v) {
  // Format 'f' with no decimals writes every digit of the key: 1234567 becomes "1234567", where
  // the default format would give "1.23457e+06". Null becomes "0".
  return korva::db::isNull(v) ? QStringLiteral("0") : QString::number(v.toDouble(), 'f', 0);
}

// What a signature card may be, judged by its contents: documents and images a viewer shows,
// never a program or a script.
bool cartaoPermitido(const QString& nome, const QByteArray& conteudo, QString& tipo) {
  QMimeDatabase banco;
  const QMimeType porConteudo = banco.mimeTypeForData(conteudo);
  // tipo is filled before any decision, so the caller can name the detected type in its message
  // when the file is refused.
  tipo = porConteudo.name();
  if (porConteudo.inherits(QStringLiteral("application/pdf")) || tipo == QLatin1String("text/rtf")) return true;
  // SVG is the image type left out: it is XML and can carry script.
  if (tipo.startsWith(QLatin1String("image/")) && tipo != QLatin1String("image/svg+xml")) return true;
  // Office documents are archives by content: the name must say which document they are.
  if (porConteudo.inherits(QStringLiteral("application/zip")) ||
      porConteudo.inherits(QStringLiteral("application/x-ole-storage"))) {
    // Only the extension is looked at here, the content having already proved to be an archive.
    // Zip content named card.docx is taken as a Word document; the same bytes named card.zip or
    // card.xlsx are refused.
    const QString porNome = banco.mimeTypeForFile(nome, QMimeDatabase::MatchExtension).name();
    static const QStringList documentos{
        QStringLiteral("application/msword"),
        QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
        QStringLiteral("application/vnd.oasis.opendocument.text")};
    if (documentos.contains(porNome)) {
      // The name's type replaces the generic archive type found by content.
      tipo = porNome;
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// The order row the window works on: its own, else the list window's current one.
Dataset* linhaOrdem(const TF_OrdemCompraDetalhe& janela) {
  if (janela.MainTable) return janela.MainTable;
  // The result is null when neither window has a table, so code that writes through it has to test
  // it first.
  return F_OrdemCompra ? F_OrdemCompra->MainTable : nullptr;
}

// Nothing is cached: each call reads the row current at that moment, so a value needed after a
// reopen or a save must be kept by the caller.
QVariant ordem(const TF_OrdemCompraDetalhe& janela, const char* campo) { return ValorAtual(linhaOrdem(janela), campo); }

double chave(const TF_OrdemCompraDetalhe& janela) { return ordem(janela, "Número Ordem Compra").toDouble(); }

int parametro(const char* campo) {
  // Without the list window every parameter reads as 0. Since the options are compared with 1,
  // they then count as switched off.
  return F_OrdemCompra ? ValorAtual(F_OrdemCompra->Q_Parametro_Compra, campo).toInt() : 0;
}

// The order's requests reopened for its key and both farms.
void reabreMonitoramento(TF_OrdemCompraDetalhe& janela) {
  Query& q = *janela.Q_OrdemCompraMonitoramento;
  // The query is closed so that it runs again with the new keys. Reopening loses the cursor's row,
  // which is why the refresh button remembers its row and locates it again.
  q.Close();
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chave(janela));
  q.ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(ordem(janela, "ID_PROPRIEDADE_RURAL"));
  q.ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL_RECEB")).SetValue(ordem(janela, "ID_PROPRIEDADE_RURAL_RECEB"));
  q.Open();
}

// A farm in the session list key; a new order has none yet.
void incluiPropriedade(int chaveLista, const QVariant& propriedade) {
  // Zero is treated like Null, so an order without a receiving farm adds no entry for it.
  if (!korva::db::isNull(propriedade) && propriedade.toDouble() != 0) InsereClausulaIn(chaveLista, propriedade);
}

// The order's farm and, when there is one, the receiving farm, in the session list key.
void listaPropriedades(const TF_OrdemCompraDetalhe& janela, int chaveLista) {
  // Cleared first, or farms of an order shown earlier would remain in the same session list.
  LimpaClausulaIn(chaveLista);
  incluiPropriedade(chaveLista, ordem(janela, "ID_PROPRIEDADE_RURAL"));
  incluiPropriedade(chaveLista, ordem(janela, "ID_PROPRIEDADE_RURAL_RECEB"));
}

}  // namespace

// Sets up the monitoring controls from the purchase parameters and the order's situation. Without
// the integration it leaves the requests query alone, and AtualizaBotoesMonitoramento does nothing
// while that query is closed.
void TF_OrdemCompraDetalhe::ConfiguraMonitoramento() {
  const bool integra = parametro("UTILIZA_INTEGRACAO_NICEPLANET") == 1;
  // The number panel also shows without the integration when the number is mandatory, because
  // ValidaNumeroMonitoramentoTAC then requires the user to have typed it.
  pnlNumeroMonitoramentoTac->setVisible(integra || parametro("OBRIGAT_NUMERO_MONITORAMENTO") == 1);
  PageControl1->SetTabVisible(tbPropriedadeRecebimento, integra);
  btnIntegracaoNicePlanet->setVisible(integra);
  // The situation comes from the list window's row. With no list window, or in any situation but
  // "PE", both number fields are disabled.
  const bool pendente = F_OrdemCompra && F_OrdemCompra->MainTable &&
                        ValorAtual(F_OrdemCompra->MainTable, "Situação").toString() == QLatin1String("PE");
  DBEdtNumeroTAC->setEnabled(pendente);
  edtMonitTacReceb->setEnabled(pendente);
  // The receiving farm's page and the request button were already hidden above; this hides the
  // last page and skips loading the requests.
  if (!integra) {
    PageControl2->SetTabVisible(tabMonitoramento, false);
    return;
  }
  // The farm list is filled before the requests are reopened, the same order
  // btnIntegracaoNicePlanetClick follows.
  listaPropriedades(*this, 25);
  PageControl2->SetTabVisible(tabMonitoramento, true);
  reabreMonitoramento(*this);
  for (korva::ui::GridView* g : {grdSolicitacao, grdMonitoramento}) g->ApplyStyleSheet(QStringLiteral("Windows Standard"));
}

// Captions follow the current request row: one without a monitoring number offers a consult, while
// one that has its number, or an empty list, offers a new request. The captions are display only;
// the click handler decides again from the stored request.
void TF_OrdemCompraDetalhe::AtualizaBotoesMonitoramento() {
  Dataset* q = Q_OrdemCompraMonitoramento;
  if (!q->Active()) return;
  const bool vazio = q->IsEmpty();
  const QString legenda = !vazio && korva::db::isNull(ValorAtual(q, "ID_MONITORAMENTO"))
                              ? QStringLiteral("Consultar Monitoramento")
                              : QStringLiteral("Solicitar Monitoramento");
  // A button's caption changes only when the current row concerns its farm, so moving to a row of
  // the other farm leaves it as it was. An empty list resets both.
  if (vazio || ValorAtual(q, "PROPRIEDADE_PRINCIPAL").toInt() == 1) btnIntegracaoNicePlanet->setText(legenda);
  if (vazio || ValorAtual(q, "PROPRIEDADE_RECEBIMENTO").toInt() == 1) btnSolicitacaoReceb->setText(legenda);
}

// Serves three buttons. It either consults an existing request and stores the answer, or opens the
// priority dialog and registers a new request. Steps run in a fixed order: save pending edits,
// reload the requests, choose the path, call the service, store the result.
void TF_OrdemCompraDetalhe::btnIntegracaoNicePlanetClick(QObject* Sender) {
  Dataset* linha = MainTable;
  if (linha && (linha->State() == DataSetState::Edit || linha->State() == DataSetState::Insert)) {
    // Posted and put straight back in edit, so pending changes go through the dataset's post while
    // the user can keep typing.
    linha->Post();
    linha->Edit();
  }
  listaPropriedades(*this, 25);
  tNicePlanetAPI api(DataModule_Library->Database1);
  // Runs on every way out, Abort included, so the grid and captions show the stored requests even
  // after a refusal or a failed call.
  auto fim = qScopeGuard([this] {
    reabreMonitoramento(*this);
    AtualizaBotoesMonitoramento();
  });
  // Reloaded before the choice between consulting and requesting, which must rest on the stored
  // rows and not on what the grid held.
  reabreMonitoramento(*this);

  const QVariant principal = ordem(*this, "ID_PROPRIEDADE_RURAL");
  const QVariant recebimento = ordem(*this, "ID_PROPRIEDADE_RURAL_RECEB");
  // Every sender except btnSolicitacaoReceb starts from the order's own farm. For bNovaSolicitacao
  // that is only the dialog's suggestion, which the user's choice later replaces.
  QVariant propriedade = Sender == btnSolicitacaoReceb ? recebimento : principal;
  // List 26 is kept apart from list 25. It holds both farms for bNovaSolicitacao and otherwise
  // only the clicked button's farm, while 25 keeps both for the pending-request check further
  // down.
  LimpaClausulaIn(26);
  if (Sender == bNovaSolicitacao) {
    listaPropriedades(*this, 26);
  } else {
    incluiPropriedade(26, propriedade);
  }
  const QString unidade = F_OrdemCompra ? ValorAtual(F_OrdemCompra->Q_Parametro_Compra, "NICEPLANET_CODIGO_UNIDADE").toString()
                                        : QString();
  const QString numeroOrdem = textoId(chave(*this));
  Dataset& q = *Q_OrdemCompraMonitoramento;

  // An open request of the chosen farm is consulted; anything else asks for a new one.
  const int situacao = ValorAtual(&q, "SITUACAO_SOLICITACAO").toInt();
  // Null is tested separately because toInt turns it into 0, which counts as open. Locate stands
  // last since it moves the cursor: the consult then reads and edits the row it found.
  const bool consulta = Sender != bNovaSolicitacao && !q.IsEmpty() &&
                        !korva::db::isNull(ValorAtual(&q, "SITUACAO_SOLICITACAO")) && (situacao == 0 || situacao == 1) &&
                        q.Locate(QStringLiteral("ID_PROPRIEDADE_RURAL"), propriedade);
  if (consulta) {
    const QString car = numeroCar(propriedade);
    if (car.isEmpty()) {
      korva::ui::MessageDlg(kSemCar, MsgType::Warning, korva::ui::mbOK);
      // Nothing has been sent or written yet; the exit guard still reloads the requests.
      throw korva::Abort();
    }
    // Passing the stored request number makes this a consult; the new request further down passes
    // an empty one in its place.
    const ::TMonitoramento m = api.obterMonitoramento(
        car, unidade, numeroOrdem, ValorAtual(&q, "ID_SOLICITACAO").toString(), true,
        textoId(ordem(*this, "PRIORIDADE_SOLICITACAO")), QStringLiteral(" "), textoId(propriedade));
    // A failed consult changes nothing stored: the client has shown why.
    if (m.falhou || m.idSolicitacao.isEmpty()) return;
    if (linha && linha->State() != DataSetState::Edit) linha->Edit();
    // The service has answered by now, so the row is not held in edit during the call.
    q.Edit();
    copia(q, m, {Grupo::Solicitacao});
    // A row stored with no order, Null or 0, is tied to this one now that it is being updated.
    if (korva::db::isNull(ValorAtual(&q, "ID_ORDEM_COMPRA_GADO")) || ValorAtual(&q, "ID_ORDEM_COMPRA_GADO").toDouble() == 0)
      q.FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chave(*this));
    // Only status 2 brings the conclusion, the monitoring number and the verdict. For another
    // status those columns are left alone instead of being cleared by copia.
    if (m.status_solicitacao == QLatin1String("2")) {
      copia(q, m, {Grupo::Resposta, Grupo::Veredito});
      // The number goes to the farm the row is about: the order's own, or the receiving one.
      const char* campo = ValorAtual(&q, "PROPRIEDADE_PRINCIPAL").toInt() == 1 ? "NUMERO_MONITORAMENTO_TAC"
                                                                                : "NUMERO_MONIT_TAC_RECEB";
      if (linha) {
        linha->FieldByName(QString::fromLatin1(campo)).SetAsString(m.monitoramento);
        // Grava stores the number in the order, and Altera returns the order to edit so the window
        // stays usable.
        Grava();
        Altera();
      }
    }
    // Posting triggers Q_OrdemCompraMonitoramentoAfterPost, which sends the row to the database
    // before the guard reloads the list.
    q.Post();
    return;
  }

  auto* dialogo = F_OrdemCompraDetalhePrioridadeMonitoramento.data();
  // The dialog is created once, with this window as its parent, and reused on later clicks. Its
  // inputs therefore have to be set again before each ShowModal.
  if (!dialogo) {
    dialogo = new TF_OrdemCompraDetalhePrioridadeMonitoramento(this);
    F_OrdemCompraDetalhePrioridadeMonitoramento = dialogo;
  }
  dialogo->rdgPrioridade->SetItemIndex(ordem(*this, "PRIORIDADE_SOLICITACAO").toInt() == 1 ? 1 : 0);
  dialogo->vPropriedadeSugerida = propriedade;
  dialogo->ShowModal();
  // Leaving the dialog without confirming ends the click before the order or the service is
  // touched.
  if (!dialogo->vConfirmaSolicitacao) throw korva::Abort();
  if (linha) {
    if (linha->State() != DataSetState::Edit && linha->State() != DataSetState::Insert) linha->Edit();
    // The chosen priority is kept in the order, where later consults and refreshes read it. It
    // stays in the row being edited even if the request is refused below.
    linha->FieldByName(QStringLiteral("PRIORIDADE_SOLICITACAO")).SetAsInteger(dialogo->Prioridade());
  }
  const QString observacao = dialogo->edtObservacao->Text();
  // From here on the farm is the one picked in the dialog, so the registry number and the pending
  // check are about that farm and not the clicked button's.
  propriedade = dialogo->PropriedadeEscolhida();
  const QString car = numeroCar(propriedade);
  if (car.isEmpty()) {
    korva::ui::MessageDlg(kSemCar, MsgType::Warning, korva::ui::mbOK);
    throw korva::Abort();
  }
  // A request of that farm still open at the service blocks a new one; one that ended with
  // insufficient data does not.
  {
    // Counts open requests of this farm under this order, plus those stored without an order when
    // the farm is in list 25. An open request of the same farm under another order does not count.
    Query pendente(kBase);
    pendente.SQL().SetText(QStringLiteral(
        "SELECT COUNT(*) QUANTIDADE FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO M\n"
        " WHERE M.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL\n"
        "   AND M.SITUACAO_SOLICITACAO IN (0, 1)\n"
        "   AND (M.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
        "        OR (NVL(M.ID_ORDEM_COMPRA_GADO, 0) = 0\n"
        "            AND M.ID_PROPRIEDADE_RURAL IN (SELECT CI.NUMERO FROM KORVA.CLAUSULA_IN CI WHERE CI.CHAVE = 25)))"));
    pendente.ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(propriedade);
    pendente.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chave(*this));
    pendente.Open();
    // COUNT returns one row even when nothing matches, so no empty test is needed.
    if (pendente.FieldByName(QStringLiteral("QUANTIDADE")).AsInteger() > 0) {
      korva::ui::MessageDlg(QStringLiteral("Operação não permitida! Já existe uma Solicitação Pendente"),
                            MsgType::Warning, korva::ui::mbOK);
      return;
    }
  }
  const ::TMonitoramento m = api.obterMonitoramento(car, unidade, numeroOrdem, QString(), true,
                                                  QString::number(dialogo->Prioridade()), observacao,
                                                  textoId(propriedade));
  // An answer without a status, or with request number "0", registered nothing, so no row is
  // added.
  if (m.status_solicitacao.isEmpty() || m.idSolicitacao == QLatin1String("0")) return;
  // Append triggers the AfterInsert handler, which gives the row its key, order and user; only the
  // remaining columns are set here.
  q.Append();
  // Resposta is left out, so ID_MONITORAMENTO stays Null and the farm's button then reads
  // "Consultar Monitoramento" when this row is current.
  copia(q, m, {Grupo::Solicitacao, Grupo::Veredito});
  q.FieldByName(QStringLiteral("DATA_SOLICITACAO")).SetAsDateTime(DataHoraServidor());
  q.FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(propriedade);
  q.Post();
}

// Refreshes the current request from the service, then copies the highest monitoring number stored
// for it into the order. The second part also runs when the answer brought no request number,
// using what was stored before.
void TF_OrdemCompraDetalhe::btnAtualizaSolicitacaoClick(QObject*) {
  tNicePlanetAPI api(DataModule_Library->Database1);
  Dataset& q = *Q_OrdemCompraMonitoramento;
  // Taken before the guard's reopen loses the position, so that the guard can bring the user back
  // to the same request.
  const QVariant atual = q.Active() ? ValorAtual(&q, "ID_ORDEM_COMPRA_MONITORAMENTO") : QVariant();
  auto fim = qScopeGuard([this, atual] {
    reabreMonitoramento(*this);
    AtualizaBotoesMonitoramento();
    if (!korva::db::isNull(atual))
      Q_OrdemCompraMonitoramento->Locate(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO"), atual);
  });
  Dataset* linha = MainTable;
  QString idSolicitacao;
  if (q.Active() && !q.IsEmpty() && !ValorAtual(&q, "ID_SOLICITACAO").toString().isEmpty()) {
    idSolicitacao = ValorAtual(&q, "ID_SOLICITACAO").toString();
    const QString unidade =
        F_OrdemCompra ? ValorAtual(F_OrdemCompra->Q_Parametro_Compra, "NICEPLANET_CODIGO_UNIDADE").toString() : QString();
    const ::TMonitoramento m = api.obterMonitoramento(ordem(*this, "NUMERO_CAR").toString(), unidade,
                                                    textoId(chave(*this)), idSolicitacao, true,
                                                    textoId(ordem(*this, "PRIORIDADE_SOLICITACAO")),
                                                    QStringLiteral(" "), QStringLiteral("0"));
    // A failed refresh changes nothing stored, the order's monitoring numbers included: the
    // client has shown why.
    if (m.falhou) return;
    if (!m.idSolicitacao.isEmpty()) {
      if (linha && linha->State() != DataSetState::Edit && linha->State() != DataSetState::Insert) linha->Edit();
      q.Edit();
      copia(q, m, {Grupo::Solicitacao});
      // The verdict's columns are not rewritten here; they keep what the request or a consult
      // stored.
      if (m.status_solicitacao == QLatin1String("2")) copia(q, m, {Grupo::Resposta});
      q.Post();
    }
  }
  if (idSolicitacao.isEmpty() || !linha) return;
  // Read from the database, not the grid. The Post above has already applied the row, so a number
  // that has just arrived is counted.
  Query maior(kBase);
  maior.SQL().SetText(QStringLiteral(
      "SELECT MAX(ID_MONITORAMENTO) ID_MONITORAMENTO FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO\n"
      " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND ID_SOLICITACAO = :ID_SOLICITACAO"));
  maior.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chave(*this));
  maior.ParamByName(QStringLiteral("ID_SOLICITACAO")).SetAsString(idSolicitacao);
  maior.Open();
  const Field& numero = maior.FieldByName(QStringLiteral("ID_MONITORAMENTO"));
  // MAX over no numbers gives one row holding Null. The order then keeps the monitoring number it
  // had.
  if (numero.IsNull()) return;
  // Saves pending edits and returns to edit before the number is set; the second pair below stores
  // the number itself.
  Grava();
  Altera();
  const char* campo =
      ValorAtual(&q, "PROPRIEDADE_PRINCIPAL").toInt() == 1 ? "NUMERO_MONITORAMENTO_TAC" : "NUMERO_MONIT_TAC_RECEB";
  MainTable->FieldByName(QString::fromLatin1(campo)).SetAsString(textoId(numero.AsFloat()));
  Grava();
  Altera();
}

// Gives each new request its sequence key, its order and the requesting user. An order without a
// key yet gives 0, which the pending check and the consult both treat as "no order".
void TF_OrdemCompraDetalhe::Q_OrdemCompraMonitoramentoAfterInsert(Dataset& DataSet) {
  DataSet.FieldByName(QStringLiteral("ID_ORDEM_COMPRA_MONITORAMENTO"))
      .SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_PEC.SQ_ORDEM_COMPRA_MONITORAMENTO")));
  DataSet.FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(chave(*this));
  DataSet.FieldByName(QStringLiteral("USUARIO_SOLICITACAO")).SetAsString(UsuarioAtual());
}

void TF_OrdemCompraDetalhe::Q_OrdemCompraMonitoramentoAfterPost(Dataset& DataSet) {
  // Every Post on this dataset reaches the database at once. The refresh's MAX query and the
  // reopen in the exit guards count on that.
  DataSet.ApplyUpdates();
  DataSet.CommitUpdates();
}

// Keeps the monitoring details in step with the request the cursor is on.
void TF_OrdemCompraDetalhe::Q_OrdemCompraMonitoramentoAfterScroll(Dataset& DataSet) {
  Q_Monitoramento->Close();
  Q_Monitoramento->ParamByName(QStringLiteral("ID_MONITORAMENTO")).SetValue(ValorAtual(&DataSet, "ID_MONITORAMENTO"));
  Q_Monitoramento->Open();
}

// Returns true when the number is not mandatory or is filled in. Only the order's own number is
// checked, not the receiving farm's. Fechar relies on the false result to stop before the closing
// procedure is called.
bool TF_OrdemCompraDetalhe::ValidaNumeroMonitoramentoTAC() {
  if (parametro("OBRIGAT_NUMERO_MONITORAMENTO") != 1) return true;
  // Looks at the field on screen, so a number just typed counts; one made only of spaces does not.
  if (!DBEdtNumeroTAC->text().trimmed().isEmpty()) return true;
  korva::ui::MessageDlg(QStringLiteral("Atenção! É necessário informar o campo \"Nº. Monitoramento TAC\" "),
                        MsgType::Warning, korva::ui::mbOK);
  return false;
}

void TF_OrdemCompraDetalhe::AtualizaCartaoAssinatura() {
  // Hidden first, so only the branch that finds a current card shows it again.
  bVisualizarCartaoAssinatura->setVisible(false);
  const bool exige = ordem(*this, "EXIGE_CONFERENCIA_ASSINATURA").toInt() == 1;
  pnlCartaoAssinatura->setVisible(exige);
  const QVariant pecuarista = ordem(*this, "ID_PECUARISTA");
  if (exige && !korva::db::isNull(pecuarista)) {
    Q_PecuaristaCartaoAssinatura->Close();
    Q_PecuaristaCartaoAssinatura->ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(pecuarista);
    Q_PecuaristaCartaoAssinatura->Open();
    const QColor vermelho(Qt::red);
    // Three outcomes: no card row is red, a filled DATA_VIGENCIA is red with that date (15 March
    // 2024 shows as 15/03/2024), and a Null one is green with the view button.
    if (Q_PecuaristaCartaoAssinatura->IsEmpty()) {
      pnlCartaoAssinatura->SetColor(vermelho);
      lblCartaoAssinatura->setText(QStringLiteral("Cartão de Assinatura não Anexado no Cadastro de Pecuarista"));
    } else if (const Field& vigencia = Q_PecuaristaCartaoAssinatura->FieldByName(QStringLiteral("DATA_VIGENCIA"));
               !vigencia.IsNull()) {
      pnlCartaoAssinatura->SetColor(vermelho);
      lblCartaoAssinatura->setText(QStringLiteral("Cartão de Assinatura Expirado em ") +
                                   vigencia.AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    } else {
      pnlCartaoAssinatura->SetColor(QColor(0x00, 0xB9, 0x00));
      lblCartaoAssinatura->setText(QStringLiteral("Cartão de Assinatura Anexado"));
      bVisualizarCartaoAssinatura->setVisible(true);
    }
  }
  // Done last because the view button's visibility, just decided, affects how the bar is laid out.
  framework::ArrangeToolBar({B_Novo, B_Grava, bVisualizarCartaoAssinatura, B_Sair});
}

void TF_OrdemCompraDetalhe::bVisualizarCartaoAssinaturaClick(QObject*) { VisualizaCartaoAssinatura(); }

// Writes the stored card to a new temporary folder and opens it with the desktop's program. It
// reads the query opened by AtualizaCartaoAssinatura; if that is closed, the user is told there is
// no card.
void TF_OrdemCompraDetalhe::VisualizaCartaoAssinatura() {
  Dataset& cartao = *Q_PecuaristaCartaoAssinatura;
  const QString nome = cartao.Active() ? ValorAtual(&cartao, "CARTAO_ASSINATURA_NOME").toString() : QString();
  if (nome.trimmed().isEmpty()) {
    korva::ui::MessageDlg(QStringLiteral("Cartão de Assinatura não Anexado! Verifique."), MsgType::Information,
                          korva::ui::mbOK);
    return;
  }
  try {
    // Only the file's own name counts: a stored path never leaves the folder.
    QString base = nome;
    // QFileInfo splits on "\" only under Windows, so the separators are unified first:
    // "C:\docs\card.pdf" becomes "card.pdf" on every platform.
    base.replace(u'\\', u'/');
    base = QFileInfo(base).fileName().trimmed();
    // A path ending in a separator leaves an empty name, and the dot names mean folders; neither
    // can name a file.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
      throw korva::Error(QStringLiteral("Nome de arquivo inválido: ") + nome);
    const QByteArray conteudo = cartao.FieldByName(QStringLiteral("CARTAO_ASSINATURA_ARQUIVO")).AsVariant().toByteArray();
    QString tipo;
    // Checked before anything is written to disk, so a refused file leaves no folder behind.
    if (!cartaoPermitido(base, conteudo, tipo))
      throw korva::Error(QStringLiteral("O arquivo não é um documento nem uma imagem (%1).").arg(tipo));
    // A folder made for this card, only this user's, inside the module's private folder; the
    // file is created there, never written over.
    QTemporaryDir pasta(korva::ui::tempFolder().path() + QStringLiteral("/cartao-XXXXXX"));
    if (!pasta.isValid()) throw korva::Error(pasta.errorString());
    // The viewer goes on reading after this method returns, so the folder must outlive the
    // QTemporaryDir object.
    pasta.setAutoRemove(false);
    const QString caminho = QDir(pasta.path()).filePath(base);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) throw korva::Error(arquivo.errorString());
    // A short write, as on a full disk, is an error; otherwise the viewer would get a truncated
    // card.
    if (arquivo.write(conteudo) != conteudo.size()) throw korva::Error(arquivo.errorString());
    // Closing flushes the buffered bytes before another program opens the file.
    arquivo.close();
    if (!korva::report::openWithDesktop(caminho))
      throw korva::Error(QStringLiteral("Nenhum programa abriu o arquivo ") + base);
  } catch (const korva::Abort&) {
    // Abort passes through unchanged instead of becoming an error message.
    throw;
  } catch (const std::exception& e) {
    // Errors raised inside the try also arrive here, so the user sees one prefix followed by the
    // specific reason. Other exceptions give their what() text, read as UTF-8.
    const auto* k = dynamic_cast<const korva::Error*>(&e);
    throw korva::Error(QStringLiteral("Erro ao Carregar o Cartão de Assinatura!") +
                       (k ? k->text() : QString::fromUtf8(e.what())));
  }
}
