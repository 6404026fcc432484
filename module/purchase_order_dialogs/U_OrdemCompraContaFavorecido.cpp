/*
 * Edits one bank account row of the current order's payee, working on the detail window's own
 * query instead of a copy. The constructor binds the controls to that window's data source, so
 * typing and the account picker both change the same row, which stays pending until it is saved.
 * Saving validates the account, posts and applies the row, then closes; closing any other way
 * cancels pending edits. The detail window must exist before this form is built, because the
 * binding is made only once.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraContaFavorecido.h"

#include "module/core/CampoAtual.h"
#include "module/purchase_order_dialogs/FavorecidoDialogos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "module/core/U_KORVA.h"
#include "module/framework/BotaoBarra.h"
#include "module/framework/C_DetailGrid5.h"
#include "module/framework/C_Global_Form5.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/Maiusculas.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

// A QPointer turns null by itself when the form is destroyed, so callers can test it after the
// window is released.
QPointer<TF_OrdemCompraContaFavorecido> F_OrdemCompraContaFavorecido;

using korva::db::DataSetState;
using korva::db::Query;
using korva::ui::DbEdit;

namespace {

// Used for the queries created here; the account rows come through the detail window's query
// instead.
const QString kBase = QStringLiteral("Data_Base");

using favorecido::DaOrdem;

// The owner's active registered accounts and, unless one of them has the same bank data, the
// bank data of its supplier row; numbered in order.
QString contasDoFavorecido() {
  // The inner joins to BANCO leave out accounts whose bank code is not registered. The LEFT JOIN
  // keeps the supplier row when the owner has no active account; its "ID Conta Corrente" is then
  // null. UNION matches columns by position, so both halves must keep the same order. "Seq" is how
  // SpeedButton3Click finds the chosen row again, and the account id closes the sort to separate
  // rows with equal bank data.
  return QStringLiteral(
      "SELECT /*PRG# 3357*/ X.\"Banco\", X.\"Descrição\", X.\"Agência\", X.\"Dígito Agência\", X.\"Conta\",\n"
      "       X.\"Dígito Conta\", X.\"Favorecido\", X.\"CNPJ/CPF\", X.\"Código Favorecido\", X.\"Tipo Conta\",\n"
      "       X.\"Tipo Pessoa\", X.\"ID Conta Corrente\",\n"
      "       ROW_NUMBER() OVER (ORDER BY X.\"Banco\", X.\"Agência\", X.\"Conta\", X.\"ID Conta Corrente\") \"Seq\"\n"
      "  FROM (SELECT C.CODIGO_BANCO \"Banco\", B.NOME \"Descrição\", C.AGENCIA \"Agência\",\n"
      "               C.DIGITO_AGENCIA \"Dígito Agência\", C.CONTA \"Conta\", C.DIGITO_CONTA \"Dígito Conta\",\n"
      "               C.NOME \"Favorecido\", C.CNPJ_CPF_FAVORECIDO \"CNPJ/CPF\", C.ID_ENTIDADE \"Código Favorecido\",\n"
      "               C.TIPO_CONTA \"Tipo Conta\", C.TIPO_PESSOA_FAVORECIDO \"Tipo Pessoa\",\n"
      "               C.ID_CONTA_CORRENTE_ENTIDADE \"ID Conta Corrente\"\n"
      "          FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE C\n"
      "          JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = C.CODIGO_BANCO\n"
      "          JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
      "         WHERE C.ID_ENTIDADE = :ID_ENTIDADE\n"
      "           AND C.ATIVA = 1\n"
      "        UNION\n"
      "        SELECT F.CODIGO_BANCO, B.NOME, F.CODIGO_AGENCIA, F.DIGITO_AGENCIA, F.CONTA_CORRENTE_FORNECEDOR,\n"
      "               F.DIGITO_CONTA_CORRENTE, F.RAZAO_SOCIAL, F.CGC, F.ID_ENTIDADE, F.TIPO_CONTA, 'J',\n"
      "               A.ID_CONTA_CORRENTE_ENTIDADE\n"
      "          FROM KORVA_MAT.FORNECEDOR F\n"
      "          JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = F.CODIGO_BANCO\n"
      "          LEFT JOIN KORVA_FIN.CONTA_CORRENTE_ENTIDADE A ON A.ID_ENTIDADE = F.ID_ENTIDADE AND A.ATIVA = 1\n"
      "         WHERE F.ID_ENTIDADE = :ID_ENTIDADE\n"
      "           AND ") + favorecido::SemContaRegistradaIgual() + QStringLiteral(") X");
}

}  // namespace

TF_OrdemCompraContaFavorecido::TF_OrdemCompraContaFavorecido(QWidget* owner) : korva::ui::Form(owner) {
  SetName(QStringLiteral("F_OrdemCompraContaFavorecido"));
  SetCaption(QStringLiteral("Contas Bancárias do Favorecido"));
  SetKeyPreview(true);
  resize(620, 330);
  // With no detail window the data source is null and the controls are built unbound.
  TF_OrdemCompraDetalhe* d = detalhe();
  korva::db::DataSource* ds = d ? d->DS_AcertoContasBancarias : nullptr;

  ownedFornecedor_ = std::make_unique<Query>(kBase);
  Q_Fornecedor = ownedFornecedor_.get();
  Q_Fornecedor->SetName(QStringLiteral("Q_Fornecedor"));
  Q_Fornecedor->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3357*/ ID_ENTIDADE, CGC, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE_FORNECEDOR,\n"
      "       DIGITO_CONTA_CORRENTE, TIPO_CONTA\n"
      "  FROM KORVA_MAT.FORNECEDOR\n"
      " WHERE ID_ENTIDADE = :id_entidade"));
  // Posted changes wait in the cache and are written with the statement of UPD_Fornecedor, so the
  // query needs both the cache and the update object.
  Q_Fornecedor->SetCachedUpdates(true);
  ownedUpd_ = std::make_unique<korva::db::UpdateSql>();
  UPD_Fornecedor = ownedUpd_.get();
  // Only the bank columns are written; CGC is read but not changed. The row is found by the key
  // value it had when read.
  UPD_Fornecedor->ModifySQL().SetText(QStringLiteral(
      "UPDATE /*PRG# 3357*/ KORVA_MAT.FORNECEDOR SET\n"
      "       CODIGO_BANCO = :CODIGO_BANCO, CODIGO_AGENCIA = :CODIGO_AGENCIA, DIGITO_AGENCIA = :DIGITO_AGENCIA,\n"
      "       CONTA_CORRENTE_FORNECEDOR = :CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_CORRENTE = :DIGITO_CONTA_CORRENTE,\n"
      "       TIPO_CONTA = :TIPO_CONTA\n"
      " WHERE ID_ENTIDADE = :OLD_ID_ENTIDADE"));
  Q_Fornecedor->SetUpdateObject(UPD_Fornecedor);
  // Every change of the supplier row is written at once.
  auto grava = [](korva::db::Dataset& f) {
    // ApplyUpdates must come first: it sends the cached change, and CommitUpdates then clears it
    // from the cache as done.
    f.ApplyUpdates();
    f.CommitUpdates();
  };
  Q_Fornecedor->AfterPost = grava;
  Q_Fornecedor->AfterDelete = grava;

  ownedAux_ = std::make_unique<Query>(kBase);
  Q_Aux = ownedAux_.get();
  // The type picks the mask: 'J' gives MASCARA_CNPJ and 'F' gives MASCARA_CPF. Another type, or
  // null, gives a null mask, since DECODE has no default here.
  Q_Aux->SQL().SetText(QStringLiteral(
      "SELECT DECODE(:TIPO_ENTIDADE, 'J', C.MASCARA_CNPJ, 'F', C.MASCARA_CPF) MASCARA FROM KORVA.CONFIG_KORVA C"));

  auto* corpo = new QVBoxLayout(this);
  corpo->setContentsMargins(0, 0, 0, 0);
  Panel_ToolBar = new korva::ui::Panel(this, QStringLiteral("Panel_ToolBar"));
  Panel_ToolBar->setFixedHeight(40);
  ToolBar1 = new korva::ui::ToolBar(Panel_ToolBar, QStringLiteral("ToolBar1"));
  ToolBar1->setGeometry(0, 0, 400, 40);
  B_Grava = framework::BotaoBarra(ToolBar1, "B_Grava", QStringLiteral("&Grava"), QStringLiteral("Gravar e fechar a tela"));
  B_Sair = framework::BotaoBarra(ToolBar1, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
  framework::ArrangeToolBar({B_Grava, B_Sair});
  corpo->addWidget(Panel_ToolBar);

  auto* grupo = new QGroupBox(QStringLiteral(" Favorecido "), this);
  grupo->setObjectName(QStringLiteral("GroupBox1"));
  auto* g = new QGridLayout(grupo);
  g->setVerticalSpacing(4);
  // Makes an edit bound to a column of the account row. A width of 0 sets no fixed width, which
  // lets the layout stretch the name field.
  auto edit = [&](const char* nome, const char* campo, int largura) {
    auto* e = new DbEdit(grupo, QString::fromLatin1(nome));
    e->SetDataSource(ds);
    e->SetDataField(QString::fromUtf8(campo));
    framework::Maiusculas(e);
    if (largura > 0) e->setFixedWidth(largura);
    return e;
  };
  auto botao = [&](const char* nome) {
    auto* b = new korva::ui::SpeedButton(grupo, QString::fromLatin1(nome), QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Pesquisa Bancos"));
    // Without focus on click, pressing the button leaves the cursor in the edit, so the exit
    // handler of the bank code does not run ahead of the search.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  // Lays controls side by side. The one named in estica takes the spare width; without one, a
  // stretch at the end keeps them together at the left.
  auto linha = [](std::initializer_list<QWidget*> ws, QWidget* estica = nullptr) {
    auto* l = new QHBoxLayout;
    l->setSpacing(4);
    for (QWidget* w : ws) l->addWidget(w, w == estica ? 1 : 0);
    if (!estica) l->addStretch(1);
    return l;
  };
  auto rotulo = [&](const char* nome, const QString& texto) {
    return new korva::ui::Label(grupo, QString::fromLatin1(nome), texto);
  };
  DBEdit2 = edit("DBEdit2", "Favorecido", 0);
  SpeedButton3 = botao("SpeedButton3");
  g->addWidget(rotulo("LabelNome", QStringLiteral("Nome")), 0, 0);
  g->addLayout(linha({DBEdit2, SpeedButton3}, DBEdit2), 0, 1);
  DBEdit3 = edit("DBEdit3", "CODIGO_BANCO", 60);
  SpeedButton12 = botao("SpeedButton12");
  DBText2 = new korva::ui::DbText(grupo, QStringLiteral("DBText2"));
  DBText2->SetDataSource(ds);
  DBText2->SetDataField(QStringLiteral("DESCRICAO"));
  g->addWidget(rotulo("LabelBanco", QStringLiteral("Banco")), 1, 0);
  g->addLayout(linha({DBEdit3, SpeedButton12, DBText2}, DBText2), 1, 1);
  DBEdit4 = edit("DBEdit4", "AGENCIA", 80);
  DBEdit8 = edit("DBEdit8", "DIGITO_AGENCIA", 30);
  DBEdit5 = edit("DBEdit5", "CONTA", 120);
  DBEdit9 = edit("DBEdit9", "DIGITO_CONTA", 30);
  g->addWidget(rotulo("LabelAgencia", QStringLiteral("Agência")), 2, 0);
  g->addLayout(linha({DBEdit4, rotulo("LabelDigitoAgencia", QStringLiteral("Dígito")), DBEdit8,
                      rotulo("LabelConta", QStringLiteral("Conta")), DBEdit5,
                      rotulo("LabelDigitoConta", QStringLiteral("Dígito")), DBEdit9}),
               2, 1);
  DBRadioGroup1 = new korva::ui::DbRadioGroup(grupo, QStringLiteral("DBRadioGroup1"));
  DBRadioGroup1->SetColumns(2);
  DBRadioGroup1->SetItems({QStringLiteral("Conta Corrente"), QStringLiteral("Conta Poupança")});
  // Values pair with the captions by position: choosing "Conta Poupança" stores "2". Reordering
  // one list without the other would store the wrong type.
  DBRadioGroup1->SetValues({QStringLiteral("1"), QStringLiteral("2")});
  DBRadioGroup1->SetDataSource(ds);
  DBRadioGroup1->SetDataField(QStringLiteral("TIPO_CONTA"));
  g->addWidget(DBRadioGroup1, 3, 0, 1, 2);
  rdgTipoFavorecido = new korva::ui::DbRadioGroup(grupo, QStringLiteral("rdgTipoFavorecido"));
  rdgTipoFavorecido->SetColumns(2);
  rdgTipoFavorecido->SetItems({QStringLiteral("Pessoa Jurídica"), QStringLiteral("Pessoa Física")});
  // These are the same codes RegraTipoPessoa tests to choose the label and the mask.
  rdgTipoFavorecido->SetValues({QStringLiteral("J"), QStringLiteral("F")});
  rdgTipoFavorecido->SetDataSource(ds);
  rdgTipoFavorecido->SetDataField(QStringLiteral("TIPO_PESSOA_FAVORECIDO"));
  g->addWidget(rdgTipoFavorecido, 4, 0, 1, 2);
  Label14 = rotulo("Label14", QStringLiteral("CNPJ/CPF"));
  edtCnpjCpf = edit("edtCnpjCpf", "CNPJ_CPF_FAVORECIDO", 170);
  g->addWidget(Label14, 5, 0);
  g->addLayout(linha({edtCnpjCpf}), 5, 1);
  corpo->addWidget(grupo);
  corpo->addStretch(1);

  B_Grava->OnClick = [this](QObject* s) { B_GravaClick(s); };
  B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
  SpeedButton3->OnClick = [this](QObject* s) { SpeedButton3Click(s); };
  SpeedButton12->OnClick = [this](QObject* s) { SpeedButton12Click(s); };
  DBEdit3->OnExit = [this](QObject* s) { DBEdit3Exit(s); };
  DBEdit3->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { DBEdit3KeyDown(s, k, m); };
  rdgTipoFavorecido->OnChange = [this](QObject* s) { rdgTipoFavorecidoClick(s); };
  // Nothing of the framework's commit and cancel steps applies here.
  OnCommit = [](int) {};
  OnCancel = [] {};
  // FormShow gives the focus to this control.
  primeiro_ = DBEdit2;
}

TF_OrdemCompraContaFavorecido::~TF_OrdemCompraContaFavorecido() = default;

// The parent wins over the global pointer, so the form works on the window that opened it. The
// result can be null when neither exists.
TF_OrdemCompraDetalhe* TF_OrdemCompraContaFavorecido::detalhe() const {
  if (auto* d = qobject_cast<TF_OrdemCompraDetalhe*>(parentWidget())) return d;
  return F_OrdemCompraDetalhe;
}

// The query belongs to the detail window and must not be freed here. It is null when there is no
// such window.
Query* TF_OrdemCompraContaFavorecido::contas() const {
  TF_OrdemCompraDetalhe* d = detalhe();
  return d ? d->Q_AcertoContasBancarias : nullptr;
}

void TF_OrdemCompraContaFavorecido::FormShow(QObject* Sender) {
  korva::ui::Form::FormShow(Sender);
  if (primeiro_ && primeiro_->isVisible() && primeiro_->isEnabled()) SetActiveControl(primeiro_);
  ReorganizaBotoes(ToolBar1);
}

// Key is passed by reference, so the Enter handling sees it as the base handler left it.
void TF_OrdemCompraContaFavorecido::FormKeyPress(QObject* Sender, QChar& Key) {
  korva::ui::Form::FormKeyPress(Sender, Key);
  framework::EnterMovesFocus(*this, Key, framework::KeepsMemos);
}

// After a successful save the row is no longer in edit mode, so this affects only the other ways
// of closing. Cancel restores an edited row and discards an inserted one.
void TF_OrdemCompraContaFavorecido::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  korva::ui::Form::FormClose(Sender, Action);
  // A row still being typed is dropped.
  if (EmEdicao(contas())) contas()->Cancel();
}

void TF_OrdemCompraContaFavorecido::B_SairClick(QObject*) { Close(); }

// Validates with the order's owner and the bank, branch and account in the row. A refused account
// leaves the window open with the edits intact and returns to the bank code.
void TF_OrdemCompraContaFavorecido::B_GravaClick(QObject*) {
  Query* q = contas();
  TF_OrdemCompraDetalhe* d = detalhe();
  if (!q || !d) return;
  // Must run before the row is read, because leaving a field can still have work to do, such as
  // DBEdit3Exit for the bank code.
  framework::ExecutaSaidaCampo(*this);
  // A database error here reaches the error window: nothing is saved.
  if (!d->ValidaContaFavorecido(DaOrdem("ID_ENTIDADE_PROPRIETARIO").toDouble(),
                                q->FieldByName(QStringLiteral("CODIGO_BANCO")).AsFloat(),
                                q->FieldByName(QStringLiteral("AGENCIA")).AsString(),
                                q->FieldByName(QStringLiteral("CONTA")).AsString(), 0, QString(), QString())) {
    korva::ui::MessageBox(QStringLiteral("Atenção! Conta Corrente do Favorecido esta Inativa no Cadastro de Fornecedor! "
                                         "Não pode ser utilizada, por favor verifique."),
                          QStringLiteral("Atenção"), korva::ui::MsgType::Warning, korva::ui::mbOK);
    if (DBEdit3->isVisible() && DBEdit3->isEnabled()) SetActiveControl(DBEdit3);
    return;
  }
  // An untouched row skips the writing and the window just closes. Otherwise the order matters:
  // Post ends the edit, ApplyUpdates writes the row to the database and CommitUpdates clears the
  // cache.
  if (EmEdicao(q)) {
    q->Post();
    q->ApplyUpdates();
    q->CommitUpdates();
  }
  Close();
}

// Sets the CNPJ/CPF mask from a 'J' or 'F' type, using Q_Aux to read it from the configuration.
void TF_OrdemCompraContaFavorecido::mascara(const QVariant& tipoEntidade) {
  favorecido::MascaraCnpjCpf(*Q_Aux, contas(), edtCnpjCpf, tipoEntidade);
}

// Matches the document label and mask to the person type in the row: 'F' shows "CPF" and applies
// MASCARA_CPF. With a closed query or another value it returns early, keeping the previous label
// and mask.
void TF_OrdemCompraContaFavorecido::RegraTipoPessoa() {
  Query* q = contas();
  if (!q || !q->Active()) return;
  const QString tipo = q->FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).AsString();
  if (tipo != QLatin1String("J") && tipo != QLatin1String("F")) return;
  Label14->setText(tipo == QLatin1String("J") ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
  mascara(tipo);
}

void TF_OrdemCompraContaFavorecido::rdgTipoFavorecidoClick(QObject*) { RegraTipoPessoa(); }

// F3 goes through the button's Click, so it follows the same path as the mouse and does nothing
// while the button is disabled.
void TF_OrdemCompraContaFavorecido::DBEdit3KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3 && SpeedButton12->isEnabled()) SpeedButton12->Click();
}

// Also called directly by SpeedButton3Click, which fills in the bank code without leaving the
// field.
void TF_OrdemCompraContaFavorecido::DBEdit3Exit(QObject*) { favorecido::SaidaBanco(contas(), "CODIGO_BANCO", "descricao"); }

void TF_OrdemCompraContaFavorecido::SpeedButton12Click(QObject*) {
  favorecido::PesquisaBanco(*this, DBEdit3, contas(), "codigo_banco", "descricao");
}

// Lets the user pick one of the owner's accounts and copies it into the row. Nothing is saved
// here: the row stays in edit mode until B_GravaClick posts it or closing cancels it.
void TF_OrdemCompraContaFavorecido::SpeedButton3Click(QObject*) {
  Query* contasOrdem = contas();
  if (!contasOrdem) return;
  const QVariantMap valores{{QStringLiteral("ID_ENTIDADE"), DaOrdem("ID_ENTIDADE_PROPRIETARIO")}};
  const QVariant escolha = F_PesquisaGlobal5->Open(contasDoFavorecido(), 13, 2, 1, pgWordSearch, QString(), valores);
  // No choice leaves the row untouched and out of edit mode if it was not already in it.
  if (korva::db::isNull(escolha)) return;
  Query q(kBase);
  // Runs the list's own SQL again for the same owner and keeps the chosen number: choice 2 reads
  // the row with "Seq" = 2. The text and the owner must match those given to the search, or the
  // numbers would point to other accounts.
  q.SQL().SetText(QStringLiteral("SELECT * FROM (") + contasDoFavorecido() + QStringLiteral(") WHERE \"Seq\" = :SEQ"));
  q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(valores.value(QStringLiteral("ID_ENTIDADE")));
  q.ParamByName(QStringLiteral("SEQ")).SetValue(escolha);
  q.Open();
  // If the account has left the list since the search, no field is changed.
  if (!q.IsEmpty()) {
    // The column aliases have accents, as in "Agência", so the names must be read as UTF-8.
    auto de = [&q](const char* c) { return q.FieldByName(QString::fromUtf8(c)).AsVariant(); };
    auto poe = [contasOrdem](const char* c, const QVariant& v) {
      contasOrdem->FieldByName(QString::fromUtf8(c)).SetValue(v);
    };
    // A row already being inserted or edited keeps its state and its other typed values.
    if (!EmEdicao(contasOrdem)) contasOrdem->Edit();
    poe("FAVORECIDO", de("Favorecido"));
    poe("CNPJ_CPF_FAVORECIDO", de("CNPJ/CPF"));
    poe("CODIGO_BANCO", de("Banco"));
    // Null when the choice is the supplier row of an owner without an active account.
    poe("id_conta_corrente_entidade", de("ID Conta Corrente"));
    // Setting the field by code raises no exit event, so the bank handling is called here, after
    // the new code is in the row.
    DBEdit3Exit(DBEdit3);
    poe("agencia", de("Agência"));
    poe("digito_agencia", de("Dígito Agência"));
    poe("conta", de("Conta"));
    poe("digito_conta", de("Dígito Conta"));
    poe("tipo_conta", de("Tipo Conta"));
    // This first mask follows the owner's registered type. RegraTipoPessoa below replaces it when
    // the account has its own type: an owner 'J' with an account of type 'F' ends with the CPF
    // mask.
    mascara(BuscaValor(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("TIPO_ENTIDADE"),
                       QStringLiteral("ID_ENTIDADE"), QString(), de("Código Favorecido")));
    poe("TIPO_PESSOA_FAVORECIDO", de("Tipo Pessoa"));
  }
  // Must follow the copy of TIPO_PESSOA_FAVORECIDO, since it reads the type back from the row.
  RegraTipoPessoa();
}
