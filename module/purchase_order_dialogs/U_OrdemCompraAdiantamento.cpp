/*
 * Edits and saves an advance on a purchase order, with its accounting code, company and the
 * payee's bank or PIX data. Searches and field exits write into MainTable, while RegraFavorecido
 * derives from account type and key type which payee controls are enabled and which fields are
 * cleared. The order row supplies the owner and company, and the detail window supplies the
 * validation setting and the account checks. Saving validates the account, stores the advance,
 * closes, registers pending accounts and may then copy the payment data to the owner's supplier
 * record.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraAdiantamento.h"

#include "module/core/CampoAtual.h"
#include "module/purchase_order_dialogs/FavorecidoDialogos.h"

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

QPointer<TF_OrdemCompraAdiantamento> F_OrdemCompraAdiantamento;

using korva::db::Dataset;
using korva::db::DataSetState;
using korva::db::Query;

namespace {

const QString kBase = QStringLiteral("Data_Base");

using favorecido::DaOrdem;

void atencao(const QString& texto) {
  korva::ui::MessageBox(texto, QStringLiteral("Atenção"), korva::ui::MsgType::Warning, korva::ui::mbOK);
}

// The payee accounts known for the owner entity: its active registered accounts and, unless a
// registered account has the same bank data, the payment data of its supplier row; numbered by
// bank.
QString contasDoFavorecido() {
  // Seq is computed at query time and stored nowhere. SpeedButton3Click runs this text twice, once
  // to show the list and once to fetch the chosen line, so the ordering must be the same in both
  // runs. The supplier half gives account type 3 for form P and 1 for the rest, form B included; a
  // boleto must therefore be recognised by Forma and not by Tipo Conta.
  return QStringLiteral(
      "SELECT /*PRG# 3357*/ X.\"Forma Pagamento\", X.\"Banco\", X.\"Descrição\", X.\"Agência\", X.\"Dígito Agência\",\n"
      "       X.\"Conta\", X.\"Dígito Conta\", X.\"Descrição Tipo Chave\", X.\"Chave PIX\", X.\"Favorecido\",\n"
      "       X.\"CNPJ/CPF\", X.\"Tipo Pessoa\", X.\"Código Favorecido\", X.\"Pessoa Tipo\", X.\"Tipo Conta\",\n"
      "       X.\"Tipo Chave\", X.\"Forma\",\n"
      "       ROW_NUMBER() OVER (ORDER BY X.\"Banco\", X.\"Agência\", X.\"Conta\", X.\"Chave PIX\", X.\"Forma\") \"Seq\"\n"
      "  FROM (SELECT DECODE(C.TIPO_CONTA, 3, 'PIX', 'Depósito') \"Forma Pagamento\", C.CODIGO_BANCO \"Banco\",\n"
      "               B.NOME \"Descrição\", C.AGENCIA \"Agência\", C.DIGITO_AGENCIA \"Dígito Agência\", C.CONTA \"Conta\",\n"
      "               C.DIGITO_CONTA \"Dígito Conta\",\n"
      "               DECODE(C.TIPO_CHAVE, '01', 'Telefone', '02', 'E-mail', '03', 'CPF/CNPJ', '04', 'Chave Aleatória',\n"
      "                      '05', 'Dados Bancários') \"Descrição Tipo Chave\", C.CHAVE_PIX \"Chave PIX\",\n"
      "               C.NOME \"Favorecido\", C.CNPJ_CPF_FAVORECIDO \"CNPJ/CPF\",\n"
      "               DECODE(C.TIPO_PESSOA_FAVORECIDO, 'F', 'Fisica', 'Jurídica') \"Tipo Pessoa\",\n"
      "               C.ID_ENTIDADE \"Código Favorecido\", C.TIPO_PESSOA_FAVORECIDO \"Pessoa Tipo\",\n"
      "               C.TIPO_CONTA \"Tipo Conta\", C.TIPO_CHAVE \"Tipo Chave\", DECODE(C.TIPO_CONTA, 3, 'P', 'D') \"Forma\"\n"
      "          FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE C\n"
      "          LEFT JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO\n"
      "          JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
      "         WHERE C.ID_ENTIDADE = :ID_ENTIDADE\n"
      "           AND C.ATIVA = 1\n"
      "        UNION\n"
      "        SELECT DECODE(F.FORMA_LANCAMENTO, 'D', 'Depósito', 'B', 'Boleto Bancário', 'P', 'PIX'),\n"
      "               F.CODIGO_BANCO, B.NOME, F.CODIGO_AGENCIA, F.DIGITO_AGENCIA, F.CONTA_CORRENTE_FORNECEDOR,\n"
      "               F.DIGITO_CONTA_CORRENTE,\n"
      "               DECODE(F.TIPO_CHAVE, '01', 'Telefone', '02', 'E-mail', '03', 'CPF/CNPJ', '04', 'Chave Aleatória',\n"
      "                      '05', 'Dados Bancários'), F.CHAVE_PIX, F.RAZAO_SOCIAL, F.CGC, 'Jurídica', F.ID_ENTIDADE,\n"
      "               'J', DECODE(F.FORMA_LANCAMENTO, 'P', 3, 1), F.TIPO_CHAVE, F.FORMA_LANCAMENTO\n"
      "          FROM KORVA_MAT.FORNECEDOR F\n"
      "          LEFT JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = F.CODIGO_BANCO\n"
      "         WHERE F.ID_ENTIDADE = :ID_ENTIDADE\n"
      "           AND ") + favorecido::SemContaRegistradaIgual() + QStringLiteral(") X");
}

}  // namespace

TF_OrdemCompraAdiantamento::TF_OrdemCompraAdiantamento(QWidget* owner) : TCF_OrdemCompraAdiantamento(owner) {
  // Turns a handler of this class into the callback a control expects. The returned lambda copies
  // the form pointer and the member pointer, so it stays usable after the constructor's locals are
  // gone.
  auto clique = [this](void (TF_OrdemCompraAdiantamento::*h)(QObject*)) {
    return [this, h](QObject* s) { (this->*h)(s); };
  };
  auto tecla = [this](void (TF_OrdemCompraAdiantamento::*h)(QObject*, int&, Qt::KeyboardModifiers)) {
    return [this, h](QObject* s, int& k, Qt::KeyboardModifiers m) { (this->*h)(s, k, m); };
  };
  rdgTipoFavorecido->OnChange = clique(&TF_OrdemCompraAdiantamento::rdgTipoFavorecidoClick);
  DBRadioGroup1->OnChange = clique(&TF_OrdemCompraAdiantamento::DBRadioGroup1Change);
  rdgTipoChavePix->OnChange = clique(&TF_OrdemCompraAdiantamento::rdgTipoChavePixClick);
  DBComboBox1->OnExit = clique(&TF_OrdemCompraAdiantamento::DBComboBox1Exit);
  DBEdit3->OnExit = clique(&TF_OrdemCompraAdiantamento::DBEdit3Exit);
  DBEdit6->OnExit = clique(&TF_OrdemCompraAdiantamento::DBEdit6Exit);
  DBEdit7->OnExit = clique(&TF_OrdemCompraAdiantamento::DBEdit7Exit);
  DBEdit3->OnKeyDown = tecla(&TF_OrdemCompraAdiantamento::DBEdit3KeyDown);
  DBEdit6->OnKeyDown = tecla(&TF_OrdemCompraAdiantamento::DBEdit6KeyDown);
  DBEdit7->OnKeyDown = tecla(&TF_OrdemCompraAdiantamento::DBEdit7KeyDown);
  SpeedButton1->OnClick = clique(&TF_OrdemCompraAdiantamento::SpeedButton1Click);
  SpeedButton2->OnClick = clique(&TF_OrdemCompraAdiantamento::SpeedButton2Click);
  SpeedButton3->OnClick = clique(&TF_OrdemCompraAdiantamento::SpeedButton3Click);
  SpeedButton12->OnClick = clique(&TF_OrdemCompraAdiantamento::SpeedButton12Click);
  MemoChavePix->OnKeyPress = [this](QObject* s, QChar& k) { MemoChavePixKeyPress(s, k); };
  MemoChavePix->OnExit = clique(&TF_OrdemCompraAdiantamento::MemoChavePixExit);
  B_Imprimir->OnClick = clique(&TF_OrdemCompraAdiantamento::B_ImprimirClick);
}

TF_OrdemCompraAdiantamento::~TF_OrdemCompraAdiantamento() = default;

TF_OrdemCompraDetalhe* TF_OrdemCompraAdiantamento::detalhe() const {
  // The window that owns this dialog wins over the global one. The result can be null when neither
  // exists, so the callers test it.
  if (auto* d = qobject_cast<TF_OrdemCompraDetalhe*>(parentWidget())) return d;
  return F_OrdemCompraDetalhe;
}

int TF_OrdemCompraAdiantamento::validacaoPagamento() const {
  TF_OrdemCompraDetalhe* d = detalhe();
  Dataset* p = d ? d->Q_Parametros : nullptr;
  // A missing window, closed or empty parameter set, or absent column all give 0, the setting
  // under which payee data may be typed freely.
  korva::db::Field* f = p && p->Active() && !p->IsEmpty() ? p->FindField(QStringLiteral("ATIVA_VALIDACAO_PAGAMENTO_OC"))
                                                          : nullptr;
  return f ? f->AsInteger() : 0;
}

void TF_OrdemCompraAdiantamento::foca(QWidget* controle) {
  // RegraFavorecido may have disabled the target, so the focus moves only to a control that can
  // take it.
  if (controle->isVisible() && controle->isEnabled()) SetActiveControl(controle);
}

void TF_OrdemCompraAdiantamento::FormShow(QObject* Sender) {
  TCF_OrdemCompraAdiantamento::FormShow(Sender);
  foca(AdrockDBDateTimeEdit1);
  // Closed and reopened on each showing, so that the list is read again for the current user.
  Q_Especie_Titulo->Close();
  Q_Especie_Titulo->ParamByName(QStringLiteral("usuario")).SetAsString(UsuarioAtual().trimmed().toUpper());
  Q_Especie_Titulo->Open();
  const bool alterando = MainTable && MainTable->State() == DataSetState::Edit;
  // Positions the list on the kind stored in the advance; a new row has none to look for.
  if (alterando)
    Q_Especie_Titulo->Locate(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                             MainTable->FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).AsVariant());
  // The company can be chosen while the advance is being created. On an existing one the field and
  // its search button are locked, and printing becomes available instead.
  DBEdit7->setEnabled(!alterando);
  DBEdit7->SetColor(alterando ? korva::ui::clMenu() : korva::ui::clWindow());
  SpeedButton2->setEnabled(!alterando);
  framework::Habilita(B_Imprimir, alterando);
  // Read on each showing and kept, because SpeedButton1Click picks its search statement by the
  // same value.
  plano_contas_unificado = LeValorConfig(QStringLiteral("plano_contas_unificado")).toInt();
  Label1->setText(plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
  // Both rules read the loaded row, so the dialog opens with the label, mask and enabled controls
  // matching it. RegraFavorecido may also clear contradictory payee fields if the row is in edit.
  RegraTipoPessoa();
  RegraFavorecido();
}

// ---- person type and payee fields

void TF_OrdemCompraAdiantamento::mascaraCnpjCpf(const QVariant& tipoEntidade) {
  favorecido::MascaraCnpjCpf(*Q_Aux, MainTable, edtCnpjCpf, tipoEntidade);
}

void TF_OrdemCompraAdiantamento::RegraTipoPessoa() {
  if (!MainTable || !MainTable->Active()) return;
  const QString tipo = MainTable->FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).AsString();
  // With neither J nor F in the row there is nothing to derive, and the present label and mask
  // stay.
  if (tipo != QLatin1String("J") && tipo != QLatin1String("F")) return;
  Label14->setText(tipo == QLatin1String("J") ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
  mascaraCnpjCpf(tipo);
}

void TF_OrdemCompraAdiantamento::rdgTipoFavorecidoClick(QObject*) { RegraTipoPessoa(); }
void TF_OrdemCompraAdiantamento::DBRadioGroup1Change(QObject*) { RegraFavorecido(); }
void TF_OrdemCompraAdiantamento::rdgTipoChavePixClick(QObject*) { RegraFavorecido(); }

void TF_OrdemCompraAdiantamento::RegraFavorecido() {
  // Works in two passes: first it enables and colours the controls, then it clears the fields that
  // the chosen payment type makes meaningless. It is run again after the account type or key type
  // changes and after a payee lookup, so it must give the same result when repeated on a settled
  // row.
  if (!MainTable || !MainTable->Active()) return;
  const QList<QWidget*> bancarios{DBEdit3, DBEdit4, DBEdit8, DBEdit5, DBEdit9};
  auto bancos = [&](bool on) {
    for (QWidget* w : bancarios) w->setEnabled(on);
    SpeedButton12->setEnabled(on);
  };
  const QString conta = MainTable->FieldByName(QStringLiteral("TIPO_CONTA")).AsString();
  const QString chave = MainTable->FieldByName(QStringLiteral("TIPO_CHAVE")).AsString();
  const bool pix = conta == QLatin1String("3");
  const bool dadosBancarios = chave == QLatin1String("05");
  const int validacao = validacaoPagamento();
  if (validacao == 1) {
    // Payee data comes only from the lookup.
    bancos(false);
    for (QWidget* w : {static_cast<QWidget*>(rdgTipoChavePix), static_cast<QWidget*>(MemoChavePix),
                       static_cast<QWidget*>(rdgTipoFavorecido), static_cast<QWidget*>(edtCnpjCpf),
                       static_cast<QWidget*>(DBRadioGroup1), static_cast<QWidget*>(ChkBxIncluirContaCorrenteEntidade)})
      w->setEnabled(false);
  } else {
    // Outside the locked mode the person data is open, and the account type decides the rest.
    // Without PIX the bank fields are open and the key is closed. PIX with a real key is the
    // reverse. PIX with key type 05 pays by bank data, so the bank fields open, the key type stays
    // selectable and the key text is closed.
    for (QWidget* w : {static_cast<QWidget*>(rdgTipoFavorecido), static_cast<QWidget*>(edtCnpjCpf),
                       static_cast<QWidget*>(DBRadioGroup1), static_cast<QWidget*>(ChkBxIncluirContaCorrenteEntidade)})
      w->setEnabled(true);
    if (!pix) {
      bancos(true);
      rdgTipoChavePix->setEnabled(false);
      MemoChavePix->setEnabled(false);
    } else if (!dadosBancarios) {
      bancos(false);
      rdgTipoChavePix->setEnabled(true);
      MemoChavePix->setEnabled(true);
    } else {
      bancos(true);
      rdgTipoChavePix->setEnabled(true);
      MemoChavePix->setEnabled(false);
    }
  }
  // Runs after the enabling above, since the colour is taken from the state each field ended up
  // with.
  for (QWidget* w : bancarios)
    static_cast<korva::ui::DbEdit*>(w)->SetColor(w->isEnabled() ? korva::ui::clWindow() : korva::ui::clBtnFace());

  // Clearing needs the setting to be exactly 0 and a row in edit. With 1 the looked-up data stays
  // untouched, and another value such as 2 opens the controls but clears nothing.
  if (validacao != 0 || !EmEdicao(MainTable)) return;
  auto limpa = [this](std::initializer_list<const char*> campos) {
    for (const char* c : campos) {
      korva::db::Field& f = MainTable->FieldByName(QString::fromUtf8(c));
      // Fields that are already null are skipped, so repeating the rule on a settled row makes no
      // further writes.
      if (!f.IsNull()) f.Clear();
    }
  };
  const char* const bancariosCampos[] = {"Banco", "Nome Banco", "Agência", "DIGITO_AGENCIA", "Conta Corrente",
                                         "DIGITO_CONTA_CORRENTE"};
  auto limpaBancarios = [&] {
    for (const char* c : bancariosCampos) limpa({c});
  };
  if (!pix) {
    // A key type means nothing without PIX.
    limpa({"CHAVE_PIX", "TIPO_CHAVE"});
    // Type 4 is the boleto, which needs no account. A row switched from 3 to 4 loses its key and
    // its bank data, while one switched from 3 to 1 loses just the key.
    if (conta == QLatin1String("4")) limpaBancarios();
  } else if (dadosBancarios) {
    // Here the bank data stands in for the key, so the key text goes and the bank fields stay.
    limpa({"CHAVE_PIX"});
  } else if (chave == QLatin1String("02") || chave == QLatin1String("03") || chave == QLatin1String("04")) {
    limpaBancarios();
  }
}

// ---- type, searches and code exits

void TF_OrdemCompraAdiantamento::DBComboBox1Exit(QObject*) {
  if (!EmEdicao(MainTable)) return;
  auto campo = [this](const char* c) -> korva::db::Field& { return MainTable->FieldByName(QString::fromUtf8(c)); };
  // The registered account is proposed only while all four fields are null; one typed value is
  // enough to keep the lookup from overwriting it.
  if (campo("Favorecido").IsNull() && campo("Banco").IsNull() && campo("Agência").IsNull() &&
      campo("Conta Corrente").IsNull()) {
    Query q(kBase);
    q.SQL().SetText(QStringLiteral(
        "SELECT /*PRG# 3357*/ CODIGO_BANCO, AGENCIA, CONTA, NOME FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE\n"
        " WHERE TIPO = :TIPO AND ID_ENTIDADE = :ID_ENTIDADE"));
    // Looks for an account of the owner registered under the chosen type. If several match, the
    // first row returned is used.
    q.ParamByName(QStringLiteral("TIPO")).SetValue(campo("Tipo").AsVariant());
    q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(DaOrdem("ID_ENTIDADE_PROPRIETARIO"));
    q.Open();
    if (!q.IsEmpty()) {
      campo("Favorecido").SetValue(q.FieldByName(QStringLiteral("NOME")).AsVariant());
      campo("Banco").SetValue(q.FieldByName(QStringLiteral("CODIGO_BANCO")).AsVariant());
      // The branch is text: "0123" keeps its leading zero, so the account is found as registered.
      campo("Agência").SetValue(q.FieldByName(QStringLiteral("AGENCIA")).AsVariant());
      campo("Conta Corrente").SetValue(q.FieldByName(QStringLiteral("CONTA")).AsVariant());
    } else {
      campo("Favorecido").SetAsString(QString());
      campo("Banco").Clear();
      campo("Agência").Clear();
      campo("Conta Corrente").Clear();
    }
  }
  // An amount already present is kept. Otherwise the query for this order and company supplies
  // both the amount and the accounting code.
  if (campo("Tipo").AsString() == QLatin1String("ICMS COMPRA") && campo("Valor").IsNull()) {
    Q_AdiantamentoICMS->Close();
    Q_AdiantamentoICMS->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetValue(DaOrdem("Número Ordem Compra"));
    Q_AdiantamentoICMS->ParamByName(QStringLiteral("codigo_empresa")).SetValue(DaOrdem("Empresa"));
    Q_AdiantamentoICMS->Open();
    if (!Q_AdiantamentoICMS->IsEmpty()) {
      campo("Valor").SetValue(Q_AdiantamentoICMS->FieldByName(QStringLiteral("valor_icms")).AsVariant());
      campo("CODIGO_EMPENHO").SetValue(Q_AdiantamentoICMS->FieldByName(QStringLiteral("empenho_adiantamento_icms")).AsVariant());
      // The code was set by the program and not typed, so the exit handler is called by hand to
      // bring the description into line with it.
      DBEdit6Exit(DBEdit6);
    }
  }
}

void TF_OrdemCompraAdiantamento::DBEdit3Exit(QObject*) { favorecido::SaidaBanco(MainTable, "Banco", "Nome Banco"); }

void TF_OrdemCompraAdiantamento::DBEdit6Exit(QObject*) {
  if (!EmEdicao(MainTable)) return;
  const QVariant codigo = MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsVariant();
  korva::db::Field& descricao = MainTable->FieldByName(QStringLiteral("DESCRICAO_EMPENHO"));
  // An emptied code blanks its description without a database lookup, so no text of the former
  // code remains beside it.
  if (korva::db::isNull(codigo)) return descricao.SetAsString(QString());
  descricao.SetValue(BuscaValor(QStringLiteral("KORVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                                QStringLiteral("CODIGO_EMPENHO"), QString(), codigo));
}

void TF_OrdemCompraAdiantamento::DBEdit7Exit(QObject*) {
  if (!EmEdicao(MainTable)) return;
  const QVariant codigo = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).AsVariant();
  korva::db::Field& razao = MainTable->FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
  // Same rule as for the accounting code: no company code, no company name.
  if (korva::db::isNull(codigo)) return razao.SetAsString(QString());
  razao.SetValue(BuscaValor(QStringLiteral("KORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                            QStringLiteral("CODIGO_EMPRESA"), QString(), codigo));
}

void TF_OrdemCompraAdiantamento::DBEdit3KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  // Goes through the button, so the key and the mouse open the same search.
  if (Key == Qt::Key_F3) SpeedButton12->Click();
}
void TF_OrdemCompraAdiantamento::DBEdit6KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) SpeedButton1->Click();
}
void TF_OrdemCompraAdiantamento::DBEdit7KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) SpeedButton2->Click();
}

void TF_OrdemCompraAdiantamento::SpeedButton12Click(QObject*) {
  favorecido::PesquisaBanco(*this, DBEdit3, MainTable, "Banco", "Nome Banco");
}

void TF_OrdemCompraAdiantamento::SpeedButton1Click(QObject*) {
  SetActiveControl(DBEdit6);
  QString sql;
  // With a unified chart the choice is among active accounts that have no children, belonging to
  // the order's company or to a company that lists it as a branch. Otherwise it is among the
  // active codes tied to cost objects of the logged-in employee. Both statements return the
  // description first and the code second, which the shared call below depends on.
  if (plano_contas_unificado != 0)
    sql = QStringLiteral(
        "SELECT DISTINCT /*PRG# 3357*/ P.DESCRICAO \"Descrição\", P.CODIGO_EMPENHO \"Código Conta Contábil\"\n"
        "  FROM KORVA_GER.EMPENHO P\n"
        "  JOIN KORVA_FIS.CONTA_CONTABIL C ON P.CODIGO_EMPENHO = C.CONTA\n"
        "  LEFT JOIN KORVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO O ON O.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL\n"
        " WHERE P.ATIVO = 1\n"
        "   AND P.TIPO_EMPENHO_FINANCEIRO = 1\n"
        "   AND (C.CODIGO_EMPRESA = :EMPRESA\n"
        "        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KORVA_FIS.FILIAL F\n"
        "                                 WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))\n"
        "   AND KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0");
  else
    sql = QStringLiteral(
        "SELECT DISTINCT /*PRG# 3357*/ P.DESCRICAO \"Descrição\", P.CODIGO_EMPENHO \"Código Empenho\"\n"
        "  FROM KORVA_GER.EMPENHO P\n"
        "  JOIN KORVA_GER.EMPENHO_CONTA EC ON EC.CODIGO_EMPENHO = P.CODIGO_EMPENHO AND EC.CODIGO_EMPRESA = :EMPRESA\n"
        "  JOIN KORVA_GER.OBJETO_CUSTO_FUNCIONARIO OCF ON OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO\n"
        "  JOIN KORVA_RH.FUNCIONARIO FU ON FU.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO\n"
        " WHERE FU.USERNAME = :USUARIO\n"
        "   AND P.ATIVO = 1\n"
        "   AND P.TIPO_EMPENHO_FINANCEIRO = 1");
  // The 2 is the position of the code in both select lists, and that value comes back as the
  // choice. One parameter map serves both statements, although the first does not use USUARIO.
  const QVariant escolha =
      F_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch, QString(),
                              {{QStringLiteral("EMPRESA"), DaOrdem("Empresa")},
                               {QStringLiteral("USUARIO"), UsuarioAtual().trimmed().toUpper()}});
  // A search left without a choice gives null and the row keeps its present code.
  if (korva::db::isNull(escolha)) return;
  MainTable->FieldByName(QStringLiteral("CODIGO_EMPENHO")).SetValue(escolha);
  DBEdit6Exit(DBEdit6);
}

void TF_OrdemCompraAdiantamento::SpeedButton2Click(QObject*) {
  SetActiveControl(DBEdit7);
  const QVariant escolha = F_PesquisaGlobal5->Open(
      QStringLiteral(" SELECT /*PRG# 3357*/ CODIGO_EMPRESA \"Código\",RAZAO_SOCIAL \"Razão Social\"  FROM KORVA_FIS.EMPRESA "),
      1, 2, 3, pgWordSearch, QString());
  if (korva::db::isNull(escolha)) return;
  // The search returns the code alone; the exit handler called next fetches the company name for
  // it.
  MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).SetValue(escolha);
  DBEdit7Exit(DBEdit7);
}

void TF_OrdemCompraAdiantamento::SpeedButton3Click(QObject*) {
  // Kept in one map so that the list and the later fetch are bound to the same owner.
  const QVariantMap valores{{QStringLiteral("ID_ENTIDADE"), DaOrdem("ID_ENTIDADE_PROPRIETARIO")}};
  // 18 is the position of Seq in the select list, the one value that identifies a line here, since
  // a payee may have several accounts.
  const QVariant escolha = F_PesquisaGlobal5->Open(contasDoFavorecido(), 18, 2, 1, pgWordSearch, QString(), valores);
  if (korva::db::isNull(escolha)) return;
  Query q(kBase);
  // The search hands back a single value, but a whole row is needed. The same query is wrapped and
  // filtered by it: choosing the line numbered 3 fetches the row whose Seq is 3.
  q.SQL().SetText(QStringLiteral("SELECT * FROM (") + contasDoFavorecido() + QStringLiteral(") WHERE \"Seq\" = :SEQ"));
  q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(valores.value(QStringLiteral("ID_ENTIDADE")));
  q.ParamByName(QStringLiteral("SEQ")).SetValue(escolha);
  q.Open();
  if (q.IsEmpty()) return;
  auto de = [&q](const char* c) { return q.FieldByName(QString::fromUtf8(c)).AsVariant(); };
  auto txt = [&](const char* c) { return de(c).toString().trimmed(); };
  const QString forma = txt("Forma");
  const int tipoConta = de("Tipo Conta").toInt();
  // In this mode RegraFavorecido keeps the payee controls closed, so gaps could not be filled in
  // by hand and incomplete data is refused up front.
  if (validacaoPagamento() == 1) {
    bool incompleto = false;
    // A boleto needs no account data. PIX with a real key needs the key; bank deposits and PIX
    // with key type 05 need bank, branch, account and account digit. The branch digit is not
    // required: type 3 with key type 05 passes without it but fails without the account digit.
    if (forma != QLatin1String("B")) {
      if (tipoConta >= 3 && txt("Tipo Chave") != QLatin1String("05"))
        incompleto = tipoConta == 3 && txt("Chave PIX").isEmpty();
      else
        incompleto = txt("Banco").isEmpty() || txt("Agência").isEmpty() || txt("Conta").isEmpty() ||
                     txt("Dígito Conta").isEmpty();
    }
    if (incompleto) {
      atencao(QStringLiteral("Não é possível utilizar essa Forma de Pagamento porque o Fornecedor %1 está com a "
                             "Preferência de Pagamento e Dados Bancários incompletos! Por favor, preencha essas "
                             "informações no Cadastro da Entidade / Fornecedor para prosseguir!")
                  .arg(de("Código Favorecido").toString() + QStringLiteral("-") + de("Favorecido").toString()));
      // Leaves before the first write, so the payee data already in the row survives a refused
      // choice.
      return;
    }
  }
  // Editing starts only once the choice has been accepted; a cancelled or refused search does not
  // change the row's state.
  if (!EmEdicao(MainTable)) MainTable->Edit();
  auto poe = [this](const char* campo, const QVariant& v) { MainTable->FieldByName(QString::fromUtf8(campo)).SetValue(v); };
  poe("Favorecido", de("Favorecido"));
  poe("CNPJ_CPF_FAVORECIDO", de("CNPJ/CPF"));
  if (forma != QLatin1String("B")) {
    // A null or zero bank code counts as no bank. In that case the name is blanked together with
    // the code, so the two never disagree after a lookup.
    if (de("Banco").toDouble() > 0) {
      poe("Banco", de("Banco"));
      DBEdit3Exit(DBEdit3);
    } else {
      poe("Banco", QVariant());
      poe("Nome Banco", QVariant());
    }
    poe("Agência", de("Agência"));
    poe("DIGITO_AGENCIA", de("Dígito Agência"));
    poe("Conta Corrente", de("Conta"));
    poe("DIGITO_CONTA_CORRENTE", de("Dígito Conta"));
    poe("TIPO_CONTA", de("Tipo Conta"));
    poe("TIPO_PESSOA_FAVORECIDO", de("Pessoa Tipo"));
    poe("TIPO_CHAVE", de("Tipo Chave"));
    poe("CHAVE_PIX", de("Chave PIX"));
    // The mask follows the type held in the payee's entity record, looked up by the code that came
    // with the chosen line.
    const QVariant tipoEntidade = BuscaValor(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("TIPO_ENTIDADE"),
                                             QStringLiteral("ID_ENTIDADE"), QString(), de("Código Favorecido"));
    mascaraCnpjCpf(tipoEntidade);
  } else {
    // A boleto carries no account, so whatever an earlier choice left in the bank and key fields
    // is wiped before type 4 is set.
    for (const char* c : {"Banco", "Nome Banco", "Agência", "DIGITO_AGENCIA", "Conta Corrente", "DIGITO_CONTA_CORRENTE",
                          "TIPO_CHAVE", "CHAVE_PIX"})
      poe(c, QVariant());
    poe("TIPO_CONTA", 4);
  }
  // Runs last, when account type and key type both belong to the new payee; earlier it would judge
  // a mixture of old and new values.
  RegraFavorecido();
}

// ---- PIX key

void TF_OrdemCompraAdiantamento::MemoChavePixKeyPress(QObject*, QChar& Key) {
  if (!MainTable) return;
  const QString tipo = MainTable->FieldByName(QStringLiteral("TIPO_CHAVE")).AsString();
  const bool telefone = tipo == QLatin1String("01");
  // Just the phone and CPF/CNPJ keys are limited to digits; the other key types accept what is
  // typed.
  if (!telefone && tipo != QLatin1String("03")) return;
  // Character 8 is the backspace and must pass, or a wrong digit could not be removed.
  if (Key != QChar(8) && !(Key >= QLatin1Char('0') && Key <= QLatin1Char('9'))) {
    Key = QChar();
    return;
  }
  const QString atual = MemoChavePix->Text();
  // Adds the country prefix once the first digit is in place. With "1" in the memo and another 1
  // typed, the text becomes "+551" and the new digit makes it "+5511".
  if (telefone && atual.size() == 1 && atual.at(0).isDigit()) {
    MemoChavePix->setPlainText(QStringLiteral("+55") + atual);
    QTextCursor c = MemoChavePix->textCursor();
    // setPlainText puts the cursor back at the start; without this move the next digit would land
    // before the plus sign.
    c.movePosition(QTextCursor::End);
    MemoChavePix->setTextCursor(c);
  }
}

void TF_OrdemCompraAdiantamento::MemoChavePixExit(QObject*) {
  if (!MainTable) return;
  const QString tipo = MainTable->FieldByName(QStringLiteral("TIPO_CHAVE")).AsString();
  const QString chave = MainTable->FieldByName(QStringLiteral("CHAVE_PIX")).AsString().trimmed();
  // An empty key passes here; whether one is needed is decided where the payee data is used.
  if (chave.isEmpty()) return;
  // The test is for the presence of an @ and goes no further into the address.
  if (tipo == QLatin1String("02") && !chave.contains(QLatin1Char('@'))) {
    korva::ui::MessageDlg(QStringLiteral("Padrão tipo chave E-mail está incorreto! Por favor, verifique!"),
                          korva::ui::MsgType::Error, korva::ui::mbOK);
    throw korva::Abort();
  }
  // Checks the length and not the check digits: 11 characters fit a CPF and 14 a CNPJ, so a
  // 12-character key is refused.
  if (tipo == QLatin1String("03") && chave.size() != 11 && chave.size() != 14) {
    korva::ui::MessageDlg(QStringLiteral("Padrão tipo chave CPF/CNPJ está incorreto! Por favor, verifique!"),
                          korva::ui::MsgType::Error, korva::ui::mbOK);
    throw korva::Abort();
  }
}

// ---- save

void TF_OrdemCompraAdiantamento::B_GravaClick(QObject*) {
  TF_OrdemCompraDetalhe* d = detalhe();
  // Stands before the fields are read, so that the checks and the save work on the values the exit
  // handlers leave behind.
  ExecutaOnExit();
  auto campo = [this](const char* c) { return MainTable->FieldByName(QString::fromUtf8(c)).AsVariant(); };
  // A database error here reaches the error window: nothing is saved.
  if (d && !d->ValidaContaFavorecido(DaOrdem("ID_ENTIDADE_PROPRIETARIO").toDouble(), campo("Banco").toDouble(),
                                     campo("Agência").toString(), campo("Conta Corrente").toString(),
                                     campo("TIPO_CONTA").toInt(), campo("TIPO_CHAVE").toString(),
                                     campo("CHAVE_PIX").toString())) {
    atencao(QStringLiteral("Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! Não pode ser "
                           "utilizada, por favor verifique."));
    // Has no effect when the bank field is disabled. The return that follows leaves the dialog
    // open with nothing saved.
    foca(DBEdit3);
    return;
  }
  try {
    Grava();
  } catch (...) {
    // Accounts waiting for registration belong to this save and must not survive its failure. The
    // catch takes in korva::Abort too, and the rethrow lets the caller still see the original
    // error.
    if (d) d->DescartaContasPendentes();
    throw;
  }
  // The steps below still read MainTable and the check box, so closing must not release the form
  // or its dataset.
  Close();
  // The registration question waits for the save's commit.
  if (d) d->RegistraContasPendentes();
  // Needs both the free-typing setting and the ticked box. In the locked mode the data came from
  // the registered records, so there is nothing new to write back.
  if (validacaoPagamento() == 0 && ChkBxIncluirContaCorrenteEntidade->Checked()) AtualizaFornecedor();
}

// Copies the advance's payment data to the owner's supplier record. It runs after the advance has
// been stored, so a refusal here stops the supplier update and leaves the advance in place.
void TF_OrdemCompraAdiantamento::AtualizaFornecedor() {
  auto campo = [this](const char* c) { return MainTable->FieldByName(QString::fromUtf8(c)).AsVariant(); };
  auto recusa = [this](const QString& texto, QWidget* controle) {
    atencao(texto);
    foca(controle);
    // The throw ends the whole update, which is why the checks below have no return after a
    // refusal.
    throw korva::Abort();
  };
  const int tipoConta = campo("TIPO_CONTA").toInt();
  const QString tipoChave = campo("TIPO_CHAVE").toString();
  if (campo("Favorecido").toString().trimmed().isEmpty())
    recusa(QStringLiteral("Atenção! Nome do Favorecido não informado!"), DBEdit2);
  // A boleto without key type 05 needs no more than the payee's name, checked above. PIX with a
  // real key also needs the key type and the key. The remaining cases, among them type 3 with key
  // type 05, need bank, branch, account and account digit.
  if ((tipoConta == 3 || tipoConta == 4) && tipoChave != QLatin1String("05")) {
    if (tipoConta == 3) {
      if (tipoChave.trimmed().isEmpty())
        recusa(QStringLiteral("Atenção! Tipo Chave Pix do Favorecido não informada!"), rdgTipoChavePix);
      if (campo("CHAVE_PIX").toString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção! Chave Pix do Favorecido não informada!"), MemoChavePix);
    }
  } else {
    if (korva::db::isNull(campo("Banco"))) recusa(QStringLiteral("Atenção! Banco do Favorecido não informado!"), DBEdit3);
    if (korva::db::isNull(campo("Agência")))
      recusa(QStringLiteral("Atenção! Agência do Favorecido não informado!"), DBEdit4);
    if (korva::db::isNull(campo("Conta Corrente")))
      recusa(QStringLiteral("Atenção! Conta Corrente do Favorecido não informado!"), DBEdit5);
    if (korva::db::isNull(campo("DIGITO_CONTA_CORRENTE")))
      recusa(QStringLiteral("Atenção! Dígito Conta Corrente do Favorecido não informado!"), DBEdit5);
  }
  const QVariant entidade = DaOrdem("ID_ENTIDADE_PROPRIETARIO");
  Q_Fornecedor->Close();
  Q_Fornecedor->ParamByName(QStringLiteral("id_entidade")).SetValue(entidade);
  Q_Fornecedor->Open();
  if (Q_Fornecedor->IsEmpty()) {
    // The supplier record is only ever updated: an owner without one is told, not given one.
    atencao(QStringLiteral("Atenção! Fornecedor do Pecuarista não cadastrado. Conta não atualizada no cadastro do "
                           "Fornecedor."));
  } else {
    Q_Fornecedor->Edit();
    auto poe = [this](const char* c, const QVariant& v) { Q_Fornecedor->FieldByName(QString::fromUtf8(c)).SetValue(v); };
    if (tipoConta != 4) {
      // A bank code of zero is stored as null, the same reading of "no bank" that the payee search
      // uses.
      poe("codigo_banco", campo("Banco").toDouble() > 0 ? campo("Banco") : QVariant());
      poe("conta_corrente_fornecedor", campo("Conta Corrente"));
      poe("codigo_agencia", campo("Agência"));
      poe("digito_conta_corrente", campo("DIGITO_CONTA_CORRENTE"));
      poe("digito_agencia", campo("DIGITO_AGENCIA"));
      poe("tipo_conta", campo("TIPO_CONTA"));
      // These letters are what contasDoFavorecido reads back: P returns as account type 3 and D as
      // type 1, so both places must change together.
      poe("forma_lancamento", tipoConta == 3 ? QStringLiteral("P") : QStringLiteral("D"));
      poe("tipo_chave", campo("TIPO_CHAVE"));
      // With key type 05 the bank data is the key, so a leftover key text is not carried over.
      poe("chave_pix", tipoChave == QLatin1String("05") ? QVariant() : campo("CHAVE_PIX"));
    } else {
      poe("tipo_conta", 4);
      poe("forma_lancamento", QStringLiteral("B"));
      // Old bank and key data is removed so that the supplier record does not show an account
      // beside a boleto.
      for (const char* c : {"codigo_banco", "conta_corrente_fornecedor", "codigo_agencia", "digito_conta_corrente",
                            "digito_agencia", "tipo_chave", "chave_pix"})
        poe(c, QVariant());
    }
    // The order matters: Post closes the edit, ApplyUpdates sends the cached change to the
    // database, and CommitUpdates then clears it from the cache.
    Q_Fornecedor->Post();
    Q_Fornecedor->ApplyUpdates();
    Q_Fornecedor->CommitUpdates();
  }
  // Stands outside the branch above, so it runs with or without a supplier record. The filter is
  // the entity alone, so the person type is set on the owner's registered accounts as a group.
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("update KORVA_FIN.CONTA_CORRENTE_ENTIDADE\n"
                                 "set TIPO_PESSOA_FAVORECIDO = :tipo_entidade\n"
                                 "where ID_ENTIDADE = :id_entidade"));
  q.ParamByName(QStringLiteral("tipo_entidade")).SetValue(campo("TIPO_PESSOA_FAVORECIDO"));
  q.ParamByName(QStringLiteral("id_entidade")).SetValue(entidade);
  q.ExecSQL();
}
