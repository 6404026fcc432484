/*
 * Maintains the advances of a purchase order and the payees' bank accounts, with the checks and
 * registrations that go with a post. LigaAdiantamentos connects the dataset events and buttons; an
 * insert then fills defaults, the before-post step validates or aborts, and the after-post step
 * offers to register the payee's account. Inside a transaction that offer waits in
 * contasPendentes_, which is later either processed or discarded. Editing an advance and handling
 * its title run under comFinal, so Ativa_Adiantamento reloads rows and buttons even after a
 * failure.
 */
#include <QScopeGuard>

#include "module/core/CampoAtual.h"
#include "module/core/TextoOculto.h"
#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/purchase_order_dialogs/U_OrdemCompraAdiantamento.h"
#include "module/purchase_order_dialogs/U_OrdemCompraContaFavorecido.h"
#include "module/purchase_order_dialogs/U_RAdiantamentoRecibo.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Query;
using korva::ui::GridColumn;
using framework::Habilita;

namespace {

const QString kBase = QStringLiteral("Data_Base");
const QString kValor = QStringLiteral("##,###,##0.00");

// A column the query does not return is skipped silently, so the same call serves datasets with
// differing columns.
void formato(Dataset& d, const char* campo) {
  if (korva::db::Field* f = d.FindField(QString::fromUtf8(campo))) f->SetDisplayFormat(kValor);
}

// A missing, closed or empty dataset all count as having no row, so callers need no separate tests
// before reading a field.
bool temLinha(const Dataset* d) { return d && d->Active() && !d->IsEmpty(); }

korva::db::Field& campo(Dataset& d, const char* nome) { return d.FieldByName(QString::fromUtf8(nome)); }

int inteiro(const Dataset* d, const char* nome) { return ValorAtual(d, nome).toInt(); }
QString texto(const Dataset* d, const char* nome) { return ValorAtual(d, nome).toString(); }

// Text made only of blanks counts as empty, so it never overwrites a stored document number.
bool vazio(const QVariant& v) { return korva::db::isNull(v) || v.toString().trimmed().isEmpty(); }

void aviso(const QString& texto) { korva::ui::MessageDlg(texto, korva::ui::MsgType::Warning, korva::ui::mbOK); }
void erro(const QString& texto) { korva::ui::MessageDlg(texto, korva::ui::MsgType::Error, korva::ui::mbOK); }

// Shows the message and then throws Abort, so nothing after a call runs. Raised from a before-post
// handler, it keeps the row from being posted.
[[noreturn]] void recusa(const QString& texto, bool comoErro = false) {
  comoErro ? erro(texto) : aviso(texto);
  throw korva::Abort();
}

// The value of the first column of the statement's first row; Null without a row.
QVariant valor(const QString& sql, const QList<std::pair<QString, QVariant>>& valores) {
  Query q(kBase);
  q.SQL().SetText(sql);
  for (const auto& [nome, v] : valores) q.ParamByName(nome).SetValue(v);
  q.Open();
  // A row whose first column is null looks the same as no row, which is why the existence checks
  // select the constant 1.
  return q.IsEmpty() ? QVariant() : q.Fields()[0]->AsVariant();
}

// The number of rows touched is not reported; an update that matches nothing passes silently.
void executa(const QString& sql, const QList<std::pair<QString, QVariant>>& valores) {
  Query q(kBase);
  q.SQL().SetText(sql);
  for (const auto& [nome, v] : valores) q.ParamByName(nome).SetValue(v);
  q.ExecSQL();
}

// Runs corpo, then depois also when corpo fails (a failure of corpo is the one that goes on).
// Unlike a scope guard, depois may itself fail without ending the program.
template <class Corpo, class Depois>
void comFinal(Corpo corpo, Depois depois) {
  try {
    corpo();
  } catch (...) {
    // A second failure is swallowed here so that the first one, rethrown below, is what the user
    // sees.
    try {
      depois();
    } catch (...) {
    }
    throw;
  }
  // Stands outside the try, so a failure of depois after a successful corpo reaches the caller and
  // depois is not run twice.
  depois();
}

// The advance's fields the payee-account registration reads.
const char* const kCamposConta[] = {"ID_ADIANTAMENTO_COMPRA_GADO", "Tipo", "Favorecido", "CNPJ_CPF_FAVORECIDO",
                                    "TIPO_PESSOA_FAVORECIDO", "Banco", "Agência", "DIGITO_AGENCIA",
                                    "Conta Corrente", "DIGITO_CONTA_CORRENTE", "TIPO_CONTA", "TIPO_CHAVE",
                                    "CHAVE_PIX"};

}  // namespace

// Has to run before these datasets are first opened, or that opening goes without its display
// formats and scroll handling.
void TF_OrdemCompraDetalhe::LigaAdiantamentos() {
  Q_Adiantamento->AfterOpen = [this](Dataset& d) { Q_AdiantamentoAfterOpen(d); };
  Q_Adiantamento->AfterInsert = [this](Dataset& d) { Q_AdiantamentoAfterInsert(d); };
  Q_Adiantamento->BeforePost = [this](Dataset& d) { Q_AdiantamentoBeforePost(d); };
  Q_Adiantamento->AfterPost = [this](Dataset& d) { Q_AdiantamentoAfterPost(d); };
  Q_Adiantamento->BeforeDelete = [this](Dataset& d) { Q_AdiantamentoBeforeDelete(d); };
  Q_Adiantamento->AfterScroll = [this](Dataset& d) { Q_AdiantamentoAfterScroll(d); };
  Q_Total_Adiantamento->AfterOpen = [this](Dataset& d) { Q_Total_AdiantamentoAfterOpen(d); };
  Q_AcertoContasBancarias->AfterInsert = [this](Dataset& d) { Q_AcertoContasBancariasAfterInsert(d); };
  Q_AcertoContasBancarias->BeforePost = [this](Dataset& d) { Q_AcertoContasBancariasBeforePost(d); };
  Qr_OrdemComprasGuia->AfterOpen = [this](Dataset& d) { Qr_OrdemComprasGuiaAfterOpen(d); };
  Q_Recebimento->AfterScroll = [this](Dataset& d) { Q_RecebimentoAfterScroll(d); };

  // The add, change and delete buttons, their menu items and the grid's double click share one
  // handler; editaAdiantamento picks the action from the sender.
  auto adiantamento = [this](QObject* s) { SpeedButton18Click(s); };
  SpeedButton18->OnClick = adiantamento;
  SpeedButton19->OnClick = adiantamento;
  SpeedButton20->OnClick = adiantamento;
  Adiciona2->OnClick = adiantamento;
  Modifica2->OnClick = adiantamento;
  Exclui2->OnClick = adiantamento;
  DBGrid15->OnDblClick = adiantamento;
  DBGrid15->OnTitleClick = [this](QObject* s, GridColumn& c) { DBGrid15TitleClick(s, c); };
  SpeedButton7->OnClick = [this](QObject* s) { SpeedButton7Click(s); };
  SpeedButton8->OnClick = [this](QObject* s) { SpeedButton8Click(s); };
  btn_NovoContaBancaria->OnClick = [this](QObject* s) { btn_NovoContaBancariaClick(s); };
  btn_ExcluiContaBancaria->OnClick = [this](QObject* s) { btn_ExcluiContaBancariaClick(s); };
}

// ---- advances

void TF_OrdemCompraDetalhe::Ativa_Adiantamento() {
  // The total comes from its own query, so it has to be reopened together with the rows.
  reabre(Q_Adiantamento);
  reabre(Q_Total_Adiantamento);
  const QString situacao = texto(ordemAtual(), "Situação");
  // The parameters come from the order list window when it exists, otherwise from this window's
  // own query.
  const bool aprovada = inteiro(F_OrdemCompra ? F_OrdemCompra->Q_Parametros : Q_Parametros, "APROVACAO_ORDEM_COMPRA") == 1 &&
                        situacao == QLatin1String("AP");
  // With APROVACAO_ORDEM_COMPRA at 1, the situations AP, RE and CA all lock the editing controls.
  // With it at 0, an order in AP can still be edited and only RE and CA lock them.
  const bool botoes = !(aprovada || situacao == QLatin1String("RE") || situacao == QLatin1String("CA"));
  for (QObject* c : {static_cast<QObject*>(SpeedButton18), static_cast<QObject*>(SpeedButton19),
                     static_cast<QObject*>(SpeedButton20), static_cast<QObject*>(Adiciona2),
                     static_cast<QObject*>(Modifica2), static_cast<QObject*>(Exclui2)})
    Habilita(c, botoes);
  // The title and receipt buttons depend only on there being a row, not on the order's situation;
  // the title button's handler checks the situation itself.
  const bool temAdiantamento = temLinha(Q_Adiantamento);
  Habilita(SpeedButton7, temAdiantamento);
  Habilita(SpeedButton8, temAdiantamento);
  // Called directly so the title button's hint is right without relying on the reopen to fire a
  // scroll event.
  Q_AdiantamentoAfterScroll(*Q_Adiantamento);
}

void TF_OrdemCompraDetalhe::Q_AdiantamentoAfterOpen(Dataset& DataSet) { formato(DataSet, "Valor"); }

// Fills a new advance with the order's company and its rancher as payee. When payment validation
// is on, the bank or Pix data of the active supplier record are copied as well.
void TF_OrdemCompraDetalhe::Q_AdiantamentoAfterInsert(Dataset& d) {
  // The key is taken at insert, not at post, so a cancelled advance leaves a gap in the sequence.
  campo(d, "ID_ADIANTAMENTO_COMPRA_GADO").SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_PEC.SQ_ADIANTAMENTO_COMPRA_GADO")));
  campo(d, "ID_ORDEM_COMPRA_GADO").SetAsFloat(chaveOrdem());
  // The workstation's date, not the server's.
  campo(d, "Data Pagamento").SetAsDateTime(QDateTime(DataHoraLocal().date(), QTime(0, 0)));
  campo(d, "DEDUZ_ACERTO_FINAL").SetAsInteger(1);
  const QVariant empresa = valorOrdem("Empresa");
  campo(d, "CODIGO_EMPRESA_LOCAL").SetValue(empresa);
  campo(d, "RAZAO_SOCIAL_EMPRESA")
      .SetValue(BuscaValor(QStringLiteral("KORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                           QStringLiteral("CODIGO_EMPRESA"), QString(), empresa));
  campo(d, "Favorecido").SetValue(valorOrdem("Pecuarista"));
  const QVariant pecuarista = valorOrdem("Código Pecuarista");
  campo(d, "CNPJ_CPF_FAVORECIDO")
      .SetValue(BuscaValor(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("CPF_CNPJ"),
                           QStringLiteral("CODIGO_ENTIDADE"), QString(), pecuarista));
  campo(d, "TIPO_PESSOA_FAVORECIDO")
      .SetValue(BuscaValor(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("TIPO_ENTIDADE"),
                           QStringLiteral("CODIGO_ENTIDADE"), QString(), pecuarista));
  // Type 1 stays in place when validation is off or no active supplier is found.
  campo(d, "TIPO_CONTA").SetAsInteger(1);
  if (inteiro(Q_Parametros, "ATIVA_VALIDACAO_PAGAMENTO_OC") != 1) return;

  // The order of the columns in this list fixes the indexes used below: 0 bank, 1 agency, 2 agency
  // digit, 3 account, 4 account digit, 5 payment form, 6 Pix key type, 7 Pix key. Adding or moving
  // a column means renumbering them.
  auto fornecedor = BuscaRegistro(
      QStringLiteral("KORVA_MAT.FORNECEDOR"),
      QStringLiteral("CODIGO_BANCO,              CODIGO_AGENCIA,            DIGITO_AGENCIA,            "
                     "CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_CORRENTE,     FORMA_LANCAMENTO ,         TIPO_CHAVE ,   "
                     "            CHAVE_PIX "),
      QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("SITUACAO = 'A'"), pecuarista);
  if (!fornecedor) return;
  // Empty text becomes null because VerificaAdiantamento tests some of these fields with IsNull,
  // where an empty string might pass as filled.
  auto de = [&fornecedor](int i) {
    const QString t = fornecedor->Items(i).AsString();
    return t.isEmpty() ? QVariant() : QVariant(t);
  };
  const QString forma = fornecedor->Items(5).AsString();
  // Form B gives type 4 and leaves the bank fields unset; that type is exempt from the payee data
  // checks unless the key type is "05".
  if (forma == QLatin1String("B")) {
    campo(d, "TIPO_CONTA").SetAsInteger(4);
    return;
  }
  // A blank bank code gives 0 here: the field is then set to null and the bank name is not looked
  // up. A code such as "237" is stored as the number 237.
  const double banco = fornecedor->Items(0).AsString().toDouble();
  campo(d, "Banco").SetValue(korva::db::isNull(de(0)) ? QVariant() : QVariant(banco));
  if (banco > 0)
    campo(d, "Nome Banco")
        .SetValue(BuscaValor(QStringLiteral("KORVA_FIN.BANCO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_BANCO"),
                             QString(), banco));
  campo(d, "Agência").SetValue(de(1));
  campo(d, "DIGITO_AGENCIA").SetValue(de(2));
  campo(d, "Conta Corrente").SetValue(de(3));
  campo(d, "DIGITO_CONTA_CORRENTE").SetValue(de(4));
  // Form P becomes type 3, the one that can be paid by Pix key; the remaining forms become type 1.
  campo(d, "TIPO_CONTA").SetAsInteger(forma == QLatin1String("P") ? 3 : 1);
  campo(d, "TIPO_CHAVE").SetValue(de(6));
  campo(d, "CHAVE_PIX").SetValue(de(7));
}

// Stops at the first broken rule by showing its message and throwing Abort, and changes nothing in
// the row. It serves both the post of an advance and geraTitulo, which calls it before any title
// is created.
void TF_OrdemCompraDetalhe::VerificaAdiantamento(Dataset& d) {
  const QVariant ordem = chaveOrdem();
  // One settlement of the order that is not cancelled and has taken in an advance amount blocks
  // adding, changing and linking advances.
  if (!korva::db::isNull(valor(QStringLiteral("SELECT 1 FROM KORVA_PEC.ACERTO\n"
                                              " WHERE ID_ORDEM_COMPRA_GADO = :ORDEM AND VALOR_ADIANTAMENTO > 0\n"
                                              "   AND CANCELADO = 0"),
                               {{QStringLiteral("ORDEM"), ordem}})))
    recusa(QStringLiteral("ATENÇÃO: É necessário desfazer os acertos referentes à esta Ordem de Compra para incluir ou "
                          "modificar Adiantamento(s)! "));
  const int tipoConta = campo(d, "TIPO_CONTA").AsInteger();
  const QString tipoChave = campo(d, "TIPO_CHAVE").AsString();
  // A Pix payment means type 3 with a key type other than "05". For example, type 3 with "01"
  // needs a key, while type 3 with "05" is treated as a bank account and needs bank, agency,
  // account and digit.
  const bool chavePix = tipoConta == 3 && tipoChave != QLatin1String("05");
  // A purchase ICMS advance must name its payee and destination unless it is of type 4. This runs
  // before the general checks, so the user gets the ICMS message first.
  if (campo(d, "Tipo").AsString() == QLatin1String("ICMS COMPRA") && tipoConta != 4) {
    const bool completo = chavePix ? !campo(d, "Favorecido").IsNull() && !campo(d, "CHAVE_PIX").IsNull()
                                   : !campo(d, "Favorecido").IsNull() && !campo(d, "Banco").IsNull() &&
                                         !campo(d, "Agência").IsNull() && !campo(d, "Conta Corrente").IsNull();
    if (!completo)
      recusa(QStringLiteral("Para ICMS de COMPRA, é necessário que os dados do Favorecido estejam preenchidos "
                            "corretamente! "),
             true);
  }
  // Only the dialog's existence counts, not whether it is visible. The dialog is kept after its
  // first use, so the rule also holds for posts made while it is closed.
  auto* dialogo = F_OrdemCompraAdiantamento.data();
  if (dialogo && dialogo->plano_contas_unificado == 1 && !campo(d, "CODIGO_EMPENHO").IsNull()) {
    // The account must be active, marked as financial and without child accounts. It must belong
    // to the order's company, or to a company that has the order's company as a branch.
    const QVariant valida = valor(
        QStringLiteral("SELECT 1 FROM KORVA_GER.EMPENHO P\n"
                       "  JOIN KORVA_FIS.CONTA_CONTABIL C ON C.CONTA = P.CODIGO_EMPENHO\n"
                       " WHERE P.CODIGO_EMPENHO = :EMPENHO\n"
                       "   AND P.ATIVO = 1\n"
                       "   AND P.TIPO_EMPENHO_FINANCEIRO = 1\n"
                       "   AND (C.CODIGO_EMPRESA = :EMPRESA\n"
                       "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F\n"
                       "                                 WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))\n"
                       "   AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0"),
        {{QStringLiteral("EMPENHO"), campo(d, "CODIGO_EMPENHO").AsVariant()},
         {QStringLiteral("EMPRESA"), valorOrdem("Empresa")}});
    if (korva::db::isNull(valida))
      recusa(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! É "
                            "necessário configurá-la no cadastro de Plano de Contas! "),
             true);
  }
  // Covers payments into a bank account. Type 2 or type 3 with "05" comes in here; type 3 with
  // "01" is left to the Pix checks below.
  if ((tipoConta != 3 && tipoConta != 4) || tipoChave == QLatin1String("05")) {
    // A null bank matches no row, so one query catches both a missing and an unknown bank.
    if (korva::db::isNull(valor(QStringLiteral("SELECT 1 FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO = :BANCO"),
                                {{QStringLiteral("BANCO"), campo(d, "Banco").AsVariant()}})))
      recusa(QStringLiteral("ATENÇÃO: Banco Inexistente ou não informado! "));
    if (campo(d, "Favorecido").AsString().isEmpty()) recusa(QStringLiteral("ATENÇÃO: Nome do Favorecido não informado! "));
    if (campo(d, "Agência").AsString().isEmpty()) recusa(QStringLiteral("ATENÇÃO: Agência do Favorecido não informada! "));
    if (campo(d, "Conta Corrente").AsString().isEmpty())
      recusa(QStringLiteral("ATENÇÃO: Conta Corrente do Favorecido não informada! "));
    if (campo(d, "DIGITO_CONTA_CORRENTE").AsString().isEmpty())
      recusa(QStringLiteral("ATENÇÃO: Dígito da Conta Corrente do Favorecido não informada! "));
  }
  if (chavePix) {
    if (tipoChave.trimmed().isEmpty()) recusa(QStringLiteral("ATENÇÃO: Tipo Chave Pix do Favorecido não informada "));
    if (campo(d, "CHAVE_PIX").AsString().trimmed().isEmpty())
      recusa(QStringLiteral("ATENÇÃO: Chave Pix do Favorecido não informada! "));
    // Such characters can come in with a pasted key and do not show on screen, so they are refused
    // by name and not merely as a wrong key.
    if (TemCaractereOculto(campo(d, "CHAVE_PIX").AsString()))
      recusa(QStringLiteral("ATENÇÃO: Chave Pix do Favorecido contém quebra de linha ou caractere de controle! "));
  }
}

// Takes over what the open dialog shows, brings the two deduction fields into step, and then
// validates. A refusal throws from here, so the row is not posted.
void TF_OrdemCompraDetalhe::Q_AdiantamentoBeforePost(Dataset& d) {
  auto* dialogo = F_OrdemCompraAdiantamento.data();
  // The dialog object outlives its closing, so being visible is what tells a post made from it.
  // The post that links a title is left out even when the dialog is on screen.
  const bool doDialogo = !vinculandoTitulo_ && dialogo && dialogo->isVisible();
  // An open but empty list of title kinds clears the field; a list that is not open leaves the
  // row's own value.
  if (doDialogo && dialogo->Q_Especie_Titulo->Active())
    campo(d, "SEQUENCIAL_ESPECIE_TITULO")
        .SetValue(temLinha(dialogo->Q_Especie_Titulo)
                      ? dialogo->Q_Especie_Titulo->FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).AsVariant()
                      : QVariant());
  // A post of the dialog takes its check box; any other keeps the row's own flag, which the
  // bound check box shows.
  const bool deduz = doDialogo ? dialogo->DBCheckBox1->Checked() : campo(d, "DEDUZ_ACERTO_FINAL").AsInteger() == 1;
  // The same choice is held twice, as text and as a number, and both are written here so that they
  // cannot differ.
  campo(d, "Deduzir").SetAsString(deduz ? QStringLiteral("1") : QStringLiteral("0"));
  campo(d, "DEDUZ_ACERTO_FINAL").SetAsInteger(deduz ? 1 : 0);
  VerificaAdiantamento(d);
}

// Offers to add the payee's account to the register, at once or after the running save.
void TF_OrdemCompraDetalhe::Q_AdiantamentoAfterPost(Dataset& d) {
  // The offer is made only with this parameter at 0; at 1, new advances take their payment data
  // from the supplier record instead.
  if (inteiro(Q_Parametros, "ATIVA_VALIDACAO_PAGAMENTO_OC") != 0) return;
  // The values are copied because the registration may come later, when the dataset stands on
  // another row or has been reloaded.
  QVariantMap adiantamento;
  for (const char* c : kCamposConta) adiantamento.insert(QString::fromUtf8(c), campo(d, c).AsVariant());
  // No question while the save's transaction is open: it waits for the commit.
  if (DataModule_Library && DataModule_Library->Database1.InTransaction())
    contasPendentes_.append(adiantamento);
  else
    RegistraContaFavorecido(adiantamento);
}

// Used when a save did not go through, so its accounts are not offered after a later, unrelated
// save.
void TF_OrdemCompraDetalhe::DescartaContasPendentes() { contasPendentes_.clear(); }

void TF_OrdemCompraDetalhe::RegistraContasPendentes() {
  // The queue is emptied before the first question, so a failure or a nested save during the loop
  // cannot bring the same accounts up twice.
  const QList<QVariantMap> pendentes = std::exchange(contasPendentes_, {});
  for (const QVariantMap& a : pendentes) {
    // Only for an advance the save actually stored.
    if (korva::db::isNull(valor(QStringLiteral("SELECT 1 FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO\n"
                                               " WHERE ID_ADIANTAMENTO_COMPRA_GADO = :ID"),
                                {{QStringLiteral("ID"), a.value(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO"))}})))
      continue;
    RegistraContaFavorecido(a);
  }
}

// Looks for the payee's account among those of the order's owner. A match only has its document
// number refreshed; without one, the user is asked and a new active account is inserted.
void TF_OrdemCompraDetalhe::RegistraContaFavorecido(const QVariantMap& a) {
  auto v = [&a](const char* c) { return a.value(QString::fromUtf8(c)); };
  const QVariant dono = valorOrdem("ID_ENTIDADE_PROPRIETARIO");
  const int tipoConta = v("TIPO_CONTA").toInt();
  const QString tipoChave = v("TIPO_CHAVE").toString();
  const bool porChave = tipoConta == 3 && tipoChave != QLatin1String("05");
  // The account is matched by Pix key, or by bank, agency and account number. The digits are not
  // compared, so accounts 1234-5 and 1234-6 at one agency count as the same when the digit is
  // stored apart.
  const QVariant achada =
      porChave ? valor(QStringLiteral("SELECT ID_CONTA_CORRENTE_ENTIDADE FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE\n"
                                      " WHERE ID_ENTIDADE = :DONO AND CHAVE_PIX = :CHAVE"),
                       {{QStringLiteral("DONO"), dono}, {QStringLiteral("CHAVE"), v("CHAVE_PIX")}})
               : valor(QStringLiteral("SELECT ID_CONTA_CORRENTE_ENTIDADE FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE\n"
                                      " WHERE ID_ENTIDADE = :DONO AND CODIGO_BANCO = :BANCO AND CONTA = :CONTA\n"
                                      "   AND AGENCIA = :AGENCIA"),
                       {{QStringLiteral("DONO"), dono},
                        {QStringLiteral("BANCO"), v("Banco")},
                        {QStringLiteral("CONTA"), v("Conta Corrente")},
                        {QStringLiteral("AGENCIA"), v("Agência")}});
  if (!korva::db::isNull(achada)) {
    // An empty document number leaves the registered one untouched.
    if (!vazio(v("CNPJ_CPF_FAVORECIDO")))
      executa(QStringLiteral("UPDATE KORVA_FIN.CONTA_CORRENTE_ENTIDADE SET CNPJ_CPF_FAVORECIDO = :CNPJ\n"
                             " WHERE ID_CONTA_CORRENTE_ENTIDADE = :ID"),
              {{QStringLiteral("CNPJ"), v("CNPJ_CPF_FAVORECIDO")}, {QStringLiteral("ID"), achada}});
    return;
  }
  // Type 4 is never offered as a new account; this comes after the search, so an account that
  // matched has still been updated.
  if (tipoConta == 4) return;
  if (korva::ui::MessageDlg(QStringLiteral("Deseja incluir no cadastro de contas correntes?"),
                            korva::ui::MsgType::Confirmation, korva::ui::mbYesNo) != korva::ui::mrYes)
    return;
  // A bank code of 0 is stored as null, as happens with a Pix advance that names no bank.
  const QVariant banco = v("Banco").toDouble() > 0 ? v("Banco") : QVariant();
  // The Pix key is left out when the key type is "05", since such an account is identified by its
  // bank data.
  executa(QStringLiteral(
              "INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, CODIGO_BANCO, ID_ENTIDADE,\n"
              "       CONTA, AGENCIA, NOME, ATIVA, TIPO, CNPJ_CPF_FAVORECIDO, TIPO_PESSOA_FAVORECIDO, DIGITO_AGENCIA,\n"
              "       DIGITO_CONTA, TIPO_CONTA, TIPO_CHAVE, CHAVE_PIX)\n"
              "VALUES (:ID, :BANCO, :DONO, :CONTA, :AGENCIA, :NOME, 1, :TIPO, :CNPJ, :PESSOA, :DIGITO_AGENCIA,\n"
              "       :DIGITO_CONTA, :TIPO_CONTA, :TIPO_CHAVE, :CHAVE)"),
          {{QStringLiteral("ID"), ProximoValorSequencia(QStringLiteral("KORVA_FIN.SQ_CONTA_CORRENTE_ENTIDADE"))},
           {QStringLiteral("BANCO"), banco},
           {QStringLiteral("DONO"), dono},
           {QStringLiteral("CONTA"), v("Conta Corrente")},
           {QStringLiteral("AGENCIA"), v("Agência")},
           {QStringLiteral("NOME"), v("Favorecido")},
           {QStringLiteral("TIPO"), v("Tipo")},
           {QStringLiteral("CNPJ"), v("CNPJ_CPF_FAVORECIDO")},
           {QStringLiteral("PESSOA"), v("TIPO_PESSOA_FAVORECIDO")},
           {QStringLiteral("DIGITO_AGENCIA"), v("DIGITO_AGENCIA")},
           {QStringLiteral("DIGITO_CONTA"), v("DIGITO_CONTA_CORRENTE")},
           {QStringLiteral("TIPO_CONTA"), v("TIPO_CONTA")},
           {QStringLiteral("TIPO_CHAVE"), v("TIPO_CHAVE")},
           {QStringLiteral("CHAVE"), tipoChave == QLatin1String("05") ? QVariant() : v("CHAVE_PIX")}});
}

// An advance whose title has been settled cannot be deleted. One without a title, or with a title
// still open, goes through.
void TF_OrdemCompraDetalhe::Q_AdiantamentoBeforeDelete(Dataset& d) {
  const QVariant titulo = campo(d, "SEQUENCIAL_TITULO_PAGAR").AsVariant();
  if (korva::db::isNull(titulo)) return;
  // Gives 1 when the title has a settlement date and 0 when it has none. If the title no longer
  // exists the result is null, which reads as 0 and allows the deletion.
  const QVariant baixado = valor(QStringLiteral("SELECT DECODE(T.DATA_BAIXA, NULL, 0, 1) FROM KORVA_FIN.TITULO_PAGAR T\n"
                                                " WHERE T.SEQUENCIAL_TITULO_PAGAR = :TITULO"),
                                 {{QStringLiteral("TITULO"), titulo}});
  if (baixado.toInt() != 1) return;
  korva::ui::MessageBox(QStringLiteral("Este adiantamento não pode ser excluído, pois está vinculado a um Título a Pagar "
                                       "Baixado(Liquidado).\rTitulo a Pagar Chave: ") +
                            campo(d, "SEQUENCIAL_TITULO_PAGAR").AsString(),
                        QStringLiteral("Atenção"), korva::ui::MsgType::Warning, korva::ui::mbOK);
  // The user has already been told why, so the silent Abort only stops the deletion.
  throw korva::Abort();
}

void TF_OrdemCompraDetalhe::Q_AdiantamentoAfterScroll(Dataset& d) {
  // The same test on the title key decides in SpeedButton7Click whether a title is created or
  // changed; the two must stay alike, or the hint would announce the wrong action.
  const bool semTitulo = !temLinha(&d) || campo(d, "SEQUENCIAL_TITULO_PAGAR").IsNull();
  SpeedButton7->setToolTip(semTitulo ? QStringLiteral("Gera Título") : QStringLiteral("Modifica Título"));
}

void TF_OrdemCompraDetalhe::Q_Total_AdiantamentoAfterOpen(Dataset& DataSet) {
  formato(DataSet, "Valor Total");
  formato(DataSet, "TOTAL SIM");
}

void TF_OrdemCompraDetalhe::SpeedButton18Click(QObject* Sender) { editaAdiantamento(Sender); }

// Runs the add, change or delete chosen by the sender through the advance dialog. The advances are
// reloaded however the action ends.
void TF_OrdemCompraDetalhe::editaAdiantamento(QObject* Sender) {
  if (!F_OrdemCompra || !F_OrdemCompra->VerificaSituacao(false)) return;
  // A double click on the grid gets here without passing through a button, so the rule is tested
  // again. The add button can speak for them all because Ativa_Adiantamento switches the editing
  // controls together.
  if (!framework::HabilitadoPelaRegra(SpeedButton18) || framework::AguardandoAcao(SpeedButton18)) return;
  comFinal(
      [this, Sender] {
        Dataset* ordem = MainTable ? MainTable : ordemAtual();
        // An advance carries the order's key, so a new order is stored first and then put back
        // into edit for the user to continue.
        if (ordem && ordem->State() == DataSetState::Insert) {
          Grava();
          ordem->Edit();
        }
        // The dialog is created on first use and kept, so later calls and the before-post checks
        // work with the same object.
        if (!F_OrdemCompraAdiantamento)
          F_OrdemCompraAdiantamento = korva::ui::Form::Create<TF_OrdemCompraAdiantamento>(this);
        TF_OrdemCompraAdiantamento* dialogo = F_OrdemCompraAdiantamento;
        if (Sender == SpeedButton18 || Sender == Adiciona2) {
          dialogo->NovoRegistro(Q_Adiantamento);
        } else if (Sender == SpeedButton19 || Sender == Modifica2 || Sender == DBGrid15) {
          // This return leaves only the inner function; the closing step below still runs.
          if (!temLinha(Q_Adiantamento)) return;
          dialogo->AlteraRegistro(Q_Adiantamento);
        } else if (Sender == SpeedButton20 || Sender == Exclui2) {
          if (!temLinha(Q_Adiantamento)) return;
          dialogo->ExcluiRegistro(Q_Adiantamento, true, 0);
        }
        // Saves the dialog made past its own save button (its close question) are asked about now.
        RegistraContasPendentes();
      },
      [this] {
        // After a success the queue is already empty. This clears what a failure or an early
        // return left behind, before the reload.
        DescartaContasPendentes();
        Ativa_Adiantamento();
      });
}

void TF_OrdemCompraDetalhe::DBGrid15TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }

// Creates the title when the advance has none and opens the existing one otherwise, then reloads
// the advances even if that fails.
void TF_OrdemCompraDetalhe::SpeedButton7Click(QObject*) {
  if (!F_OrdemCompra || !F_OrdemCompra->VerificaSituacao(false)) return;
  if (!temLinha(Q_Adiantamento)) return;
  comFinal(
      [this] {
        if (Q_Adiantamento->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).IsNull())
          geraTitulo();
        else
          modificaTitulo();
      },
      [this] { Ativa_Adiantamento(); });
}

// Needs a current advance. The company data are reopened before the receipt is shown, and the
// receipt form lives only for this call.
void TF_OrdemCompraDetalhe::SpeedButton8Click(QObject*) {
  if (!temLinha(Q_Adiantamento)) return;
  reabre(Q_Empresa);
  TF_RAdiantamentoRecibo recibo(this);
  recibo.Visualiza(this);
}

// ---- payee accounts

bool TF_OrdemCompraDetalhe::ValidaContaFavorecido(double CodEntidade, double Banco, const QString& Agencia,
                                                  const QString& Conta, qint32 P_Tipo_conta,
                                                  const QString& P_Tipo_Chave, const QString& P_Chave_PIX) {
  // Type 4 has no account to look up and is always accepted.
  if (P_Tipo_conta == 4) return true;
  Query q(kBase);
  // The same split as in VerificaAdiantamento: a Pix payment is looked up by key, and everything
  // else, including type 3 with "05", by bank, agency and account.
  if (P_Tipo_conta == 3 && P_Tipo_Chave != QLatin1String("05")) {
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) INATIVAS FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE C\n"
                                   "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
                                   " WHERE C.ID_ENTIDADE = :CODIGO_ENTIDADE\n"
                                   "   AND C.ATIVA = 0\n"
                                   "   AND C.CHAVE_PIX = :CHAVE_PIX"));
    q.ParamByName(QStringLiteral("CHAVE_PIX")).SetAsString(P_Chave_PIX);
  } else {
    q.SQL().SetText(QStringLiteral("SELECT COUNT(*) INATIVAS FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE C\n"
                                   "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
                                   " WHERE C.ID_ENTIDADE = :CODIGO_ENTIDADE\n"
                                   "   AND C.ATIVA = 0\n"
                                   "   AND C.CODIGO_BANCO = :CODIGO_BANCO\n"
                                   "   AND C.AGENCIA = :AGENCIA\n"
                                   "   AND C.CONTA = :CONTA"));
    q.ParamByName(QStringLiteral("CODIGO_BANCO")).SetAsFloat(Banco);
    q.ParamByName(QStringLiteral("AGENCIA")).SetAsString(Agencia);
    q.ParamByName(QStringLiteral("CONTA")).SetAsString(Conta);
  }
  // Despite the parameter's name it is compared with ID_ENTIDADE, so callers must pass the
  // entity's id and not its code.
  q.ParamByName(QStringLiteral("CODIGO_ENTIDADE")).SetAsFloat(CodEntidade);
  q.Open();
  // Only an account registered as inactive fails. One that is not registered at all gives a count
  // of 0 and is accepted.
  return q.FieldByName(QStringLiteral("INATIVAS")).AsInteger() == 0;
}

// Opens the dialog on a new account row. The list is reloaded afterwards in any case, so a row
// left unsaved does not stay in the grid.
void TF_OrdemCompraDetalhe::btn_NovoContaBancariaClick(QObject*) {
  if (!framework::HabilitadoPelaRegra(btn_NovoContaBancaria)) return;
  comFinal(
      [this] {
        if (!Q_AcertoContasBancarias->Active()) reabre(Q_AcertoContasBancarias);
        // A row already being inserted or edited is kept, and no second one is started over it.
        if (!EmEdicao(Q_AcertoContasBancarias)) Q_AcertoContasBancarias->Insert();
        auto* dialogo = korva::ui::Form::Create<TF_OrdemCompraContaFavorecido>(this);
        F_OrdemCompraContaFavorecido = dialogo;
        // Frees the dialog and clears its global pointer, which Q_AcertoContasBancariasBeforePost
        // uses to tell whether the dialog is there.
        auto libera = qScopeGuard([dialogo] {
          dialogo->Free();
          F_OrdemCompraContaFavorecido = nullptr;
        });
        dialogo->ShowModal();
      },
      [this] { reabre(Q_AcertoContasBancarias); });
}

void TF_OrdemCompraDetalhe::btn_ExcluiContaBancariaClick(QObject*) {
  if (!temLinha(Q_AcertoContasBancarias)) return;
  if (korva::ui::MessageDlg(QStringLiteral("Deseja reamlmente excluir a conta bancária do favorecido selecionada?"),
                            korva::ui::MsgType::Confirmation, korva::ui::mbYesNo) != korva::ui::mrYes)
    return;
  // The deletion is first cached, then sent by ApplyUpdates, and only then cleared from the cache
  // by CommitUpdates, so the order of the calls matters. The account in the owner's register is
  // not touched here.
  Q_AcertoContasBancarias->Delete();
  Q_AcertoContasBancarias->ApplyUpdates();
  Q_AcertoContasBancarias->CommitUpdates();
}

// Gives the new row its key, the order's key and the rancher as payee, so the dialog opens with
// these filled in. Account type "1" and person type "J" are fixed starting values the user can
// change.
void TF_OrdemCompraDetalhe::Q_AcertoContasBancariasAfterInsert(Dataset& d) {
  campo(d, "id_acerto_conta_bancaria").SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_PEC.SQ_acerto_conta_bancaria")));
  campo(d, "ID_ORDEM_COMPRA_GADO").SetAsFloat(chaveOrdem());
  campo(d, "FAVORECIDO").SetValue(valorOrdem("Pecuarista"));
  campo(d, "CNPJ_CPF_FAVORECIDO")
      .SetValue(BuscaValor(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("CPF_CNPJ"),
                           QStringLiteral("CODIGO_ENTIDADE"), QString(), valorOrdem("Código Pecuarista")));
  campo(d, "Tipo_Conta").SetAsString(QStringLiteral("1"));
  campo(d, "TIPO_PESSOA_FAVORECIDO").SetAsString(QStringLiteral("J"));
}

// Validates the row, finds or creates the matching account in the owner's register, and stores
// that account's id in the row. With the dialog present it then copies the bank data to the
// supplier record.
void TF_OrdemCompraDetalhe::Q_AcertoContasBancariasBeforePost(Dataset& d) {
  // A null bank code finds no row, so a missing bank gets the same refusal as an unknown one.
  if (korva::db::isNull(valor(QStringLiteral("SELECT 1 FROM KORVA_FIN.banco WHERE codigo_banco = :BANCO"),
                              {{QStringLiteral("BANCO"), campo(d, "CODIGO_BANCO").AsVariant()}})))
    recusa(QStringLiteral("ATENÇÃO: Banco Inexistente ou não informado! "));
  if (campo(d, "Favorecido").AsString().isEmpty()) recusa(QStringLiteral("ATENÇÃO: Nome do Favorecido não informado! "));
  if (campo(d, "agencia").AsString().isEmpty()) recusa(QStringLiteral("ATENÇÃO: Agência do Favorecido não informada! "));
  if (campo(d, "conta").AsString().isEmpty())
    recusa(QStringLiteral("ATENÇÃO: Conta Corrente do Favorecido não informada! "));

  const QVariant dono = valorOrdem("ID_ENTIDADE_PROPRIETARIO");
  // The grid shows the type as text; the registered account keeps its number.
  const QString tipoTexto = campo(d, "TIPO_CONTA").AsString();
  // "Corrente" gives 1 and "Poupança" gives 2, while a plain "1" or "2" is read as a number. Other
  // text gives 0, which is stored as null further down.
  const int tipoConta = tipoTexto == QLatin1String("Corrente") ? 1
                        : tipoTexto == QLatin1String("Poupança") ? 2
                                                                 : tipoTexto.toInt();
  // As with advances, the digits take no part in the match. The search is limited to the order's
  // owner, so the same account under another owner is not reused.
  QVariant chave = valor(QStringLiteral("SELECT ID_CONTA_CORRENTE_ENTIDADE FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE\n"
                                        " WHERE ID_ENTIDADE = :DONO AND CODIGO_BANCO = :BANCO AND CONTA = :CONTA\n"
                                        "   AND AGENCIA = :AGENCIA"),
                         {{QStringLiteral("DONO"), dono},
                          {QStringLiteral("BANCO"), campo(d, "CODIGO_BANCO").AsVariant()},
                          {QStringLiteral("CONTA"), campo(d, "conta").AsVariant()},
                          {QStringLiteral("AGENCIA"), campo(d, "agencia").AsVariant()}});
  // A registered account keeps its name, type and digits; only its document number is refreshed,
  // and only when the row has one.
  if (!korva::db::isNull(chave)) {
    if (!vazio(campo(d, "CNPJ_CPF_FAVORECIDO").AsVariant()))
      executa(QStringLiteral("UPDATE KORVA_FIN.CONTA_CORRENTE_ENTIDADE SET CNPJ_CPF_FAVORECIDO = :CNPJ\n"
                             " WHERE ID_CONTA_CORRENTE_ENTIDADE = :ID"),
              {{QStringLiteral("CNPJ"), campo(d, "CNPJ_CPF_FAVORECIDO").AsVariant()}, {QStringLiteral("ID"), chave}});
  } else {
    // The key is taken before the insert because the row itself needs it as well, in
    // id_conta_corrente_entidade.
    chave = ProximoValorSequencia(QStringLiteral("KORVA_FIN.SQ_CONTA_CORRENTE_ENTIDADE"));
    // The account type chosen is registered too, so the grid shows it as chosen.
    executa(QStringLiteral(
                "INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, CODIGO_BANCO, ID_ENTIDADE,\n"
                "       CONTA, AGENCIA, NOME, ATIVA, CNPJ_CPF_FAVORECIDO, TIPO_PESSOA_FAVORECIDO, DIGITO_AGENCIA,\n"
                "       DIGITO_CONTA, TIPO_CONTA)\n"
                "VALUES (:ID, :BANCO, :DONO, :CONTA, :AGENCIA, :NOME, 1, :CNPJ, :PESSOA, :DIGITO_AGENCIA, :DIGITO_CONTA,\n"
                "       :TIPO_CONTA)"),
            {{QStringLiteral("ID"), chave},
             {QStringLiteral("BANCO"), campo(d, "CODIGO_BANCO").AsVariant()},
             {QStringLiteral("DONO"), dono},
             {QStringLiteral("CONTA"), campo(d, "conta").AsVariant()},
             {QStringLiteral("AGENCIA"), campo(d, "agencia").AsVariant()},
             {QStringLiteral("NOME"), campo(d, "Favorecido").AsVariant()},
             {QStringLiteral("CNPJ"), campo(d, "CNPJ_CPF_FAVORECIDO").AsVariant()},
             {QStringLiteral("PESSOA"), campo(d, "TIPO_PESSOA_FAVORECIDO").AsVariant()},
             {QStringLiteral("DIGITO_AGENCIA"), campo(d, "digito_agencia").AsVariant()},
             {QStringLiteral("DIGITO_CONTA"), campo(d, "digito_conta").AsVariant()},
             {QStringLiteral("TIPO_CONTA"), tipoConta > 0 ? QVariant(tipoConta) : QVariant()}});
  }
  // Ties the order's row to the registered account, whether it was found or has just been created.
  if (chave.toDouble() > 0) campo(d, "id_conta_corrente_entidade").SetValue(chave);

  // The supplier query belongs to the dialog, so a post made without the dialog leaves the
  // supplier record alone.
  if (auto* dialogo = F_OrdemCompraContaFavorecido.data()) {
    Query* f = dialogo->Q_Fornecedor;
    f->Close();
    f->ParamByName(QStringLiteral("id_entidade")).SetValue(dono);
    f->Open();
    if (f->IsEmpty()) {
      // The supplier record is only ever updated: an owner without one is told, not given one.
      korva::ui::MessageBox(QStringLiteral("Atenção! Fornecedor do Pecuarista não cadastrado. Conta não atualizada no "
                                           "cadastro do Fornecedor."),
                            QStringLiteral("Atenção"), korva::ui::MsgType::Warning, korva::ui::mbOK);
    } else {
      // The supplier record holds a single account, so the one saved last replaces what was there.
      f->Edit();
      campo(*f, "CODIGO_BANCO").SetValue(campo(d, "CODIGO_BANCO").AsVariant());
      campo(*f, "CONTA_CORRENTE_FORNECEDOR").SetValue(campo(d, "conta").AsVariant());
      campo(*f, "CODIGO_AGENCIA").SetValue(campo(d, "Agencia").AsVariant());
      campo(*f, "DIGITO_CONTA_CORRENTE").SetValue(campo(d, "digito_conta").AsVariant());
      campo(*f, "DIGITO_AGENCIA").SetValue(campo(d, "digito_agencia").AsVariant());
      campo(*f, "TIPO_CONTA").SetValue(tipoConta > 0 ? QVariant(tipoConta) : QVariant());
      f->Post();
    }
    executa(QStringLiteral("update KORVA_FIN.CONTA_CORRENTE_ENTIDADE\n"
                           "set TIPO_PESSOA_FAVORECIDO = :tipo_entidade\n"
                           "where ID_ENTIDADE = :id_entidade"),
            {{QStringLiteral("tipo_entidade"), campo(d, "TIPO_PESSOA_FAVORECIDO").AsVariant()},  // the dialog's choice
             {QStringLiteral("id_entidade"), dono}});
  }
}

// ---- ICMS guides

void TF_OrdemCompraDetalhe::Qr_OrdemComprasGuiaAfterOpen(Dataset& DataSet) {
  // Inside the loop the name campo is the column's name and hides the helper function of the same
  // name.
  for (const char* campo : {"Valor ICMS", "VALOR_PAGAMENTO", "FRETE", "ICMS_PAUTA", "TAXA", "APROVEITAMENTO"})
    formato(DataSet, campo);
}

// ---- receptions

void TF_OrdemCompraDetalhe::Q_RecebimentoAfterScroll(Dataset& DataSet) {
  // The query is closed before its parameter changes and then reopened, so the cattle shown follow
  // the current reception. With no reception a null key is sent in place of the previous one.
  Q_GadoRecebido->Close();
  Q_GadoRecebido->ParamByName(QStringLiteral("ID_RECEBIMENTO_GADO"))
      .SetValue(DataSet.IsEmpty() ? QVariant() : DataSet.FieldByName(QStringLiteral("ID_RECEBIMENTO_GADO")).AsVariant());
  Q_GadoRecebido->Open();
}

// ---- title clicks of the design's grids

void TF_OrdemCompraDetalhe::DBGrid16TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
// These handlers add nothing of their own: CliqueTitulo gets the grid as sender along with the
// clicked column, so a change to title clicks belongs there.
void TF_OrdemCompraDetalhe::DBGrid17TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
void TF_OrdemCompraDetalhe::DBGrid18TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
void TF_OrdemCompraDetalhe::DBGrid19TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
void TF_OrdemCompraDetalhe::DBGrid20TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
void TF_OrdemCompraDetalhe::DBGrid21TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
void TF_OrdemCompraDetalhe::DBGrid23TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
