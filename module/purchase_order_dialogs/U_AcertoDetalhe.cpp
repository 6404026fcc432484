/*
 * Shows one settlement, lets its ICMS statement be typed and manages its payment lines. The
 * settlement row comes from the list window through MainTable, while the payment lines have their
 * own query, keyed by the settlement's id. FormShow binds the row first and then loads the lines.
 * The line buttons and the grid's double click meet in one handler, which opens a new item dialog,
 * frees it and reloads the lines. Events on the payment query fill in new lines and check the
 * commitment before a post.
 */
#include "module/purchase_order_dialogs/U_AcertoDetalhe.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QValidator>
#include <QVBoxLayout>

#include "module/core/U_KORVA.h"
#include "module/framework/Maiusculas.h"
#include "module/purchase_order_dialogs/U_AcertoDetalheItem.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

QPointer<TF_AcertoDetalhe> F_AcertoDetalhe;

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Query;
using korva::ui::DbText;
using korva::ui::Label;
using korva::ui::SpeedButton;


TF_AcertoDetalhe::TF_AcertoDetalhe(QWidget* owner) : TF_DetailGrid5(owner) {
  SetName(QStringLiteral("F_AcertoDetalhe"));
  SetCaption(QStringLiteral("Detalhe Acerto"));
  resize(720, 560);
  // A settlement is never created here.
  B_Novo->setVisible(false);
  Novo1->setVisible(false);

  fonte_ = std::make_unique<korva::db::DataSource>();
  // The source starts without a dataset; FormShow attaches MainTable, which belongs to the list
  // and is not yet known to this constructor.
  DS_MainTable = fonte_.get();

  // The settlement's payment lines; a line without payment form, title kind or commitment
  // stays listed.
  pagamento_ = std::make_unique<Query>(QStringLiteral("Data_Base"));
  // The unique_ptr members own the query, update object and data sources; the public raw pointers
  // are views of them and must not be deleted.
  Q_FormaPagamento = pagamento_.get();
  Q_FormaPagamento->SetName(QStringLiteral("Q_FormaPagamento"));
  // Only lines in situation 'C' are read, which is why the insert event sets that value. The
  // quoted aliases are the names the grid columns bind to, so both must change together.
  Q_FormaPagamento->SQL().SetText(QString::fromUtf8(
      "SELECT /*PRG# 3414*/ A.ID_ACERTO_FORMA_PAGAMENTO, A.ID_ACERTO, A.CODIGO_FORMA_PAGAMENTO,\n"
      "       F.DESCRICAO \"Forma Pagamento\", A.SEQUENCIAL_ESPECIE_TITULO, E.CODIGO_ESPECIE \"Especie Titulo\",\n"
      "       E.DESCRICAO \"Descrição Espécie Titulo\", TO_CHAR(A.DATA, 'DD/MM/YYYY') DATA, A.PERCENTAGEM,\n"
      "       A.VALOR, A.SEQUENCIAL_TITULO_PAGAR, A.CODIGO_EMPENHO, EM.DESCRICAO \"Empenho\",\n"
      "       A.SITUACAO_PAGAMENTO, F.DIAS\n"
      "  FROM KORVA_PEC.ACERTO_FORMA_PAGAMENTO A\n"
      "  LEFT JOIN KORVA_MAT.FORMA_PAGAMENTO F ON F.CODIGO_FORMA_PAGAMENTO = A.CODIGO_FORMA_PAGAMENTO\n"
      "  LEFT JOIN KORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = A.SEQUENCIAL_ESPECIE_TITULO\n"
      "  LEFT JOIN KORVA_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = A.CODIGO_EMPENHO\n"
      " WHERE A.SITUACAO_PAGAMENTO = 'C'\n"
      "   AND A.ID_ACERTO = :ID_ACERTO\n"
      " ORDER BY A.ID_ACERTO_FORMA_PAGAMENTO"));
  updPagamento_ = std::make_unique<korva::db::UpdateSql>();
  Upd_FormaPagamento = updPagamento_.get();
  // The settlement and the situation are left out of the update: they are written once, by the
  // insert, and altering a line cannot move it to another settlement.
  Upd_FormaPagamento->ModifySQL().SetText(QStringLiteral(
      "update /*PRG# 3414*/ KORVA_PEC.ACERTO_FORMA_PAGAMENTO\n"
      "   set CODIGO_FORMA_PAGAMENTO = :CODIGO_FORMA_PAGAMENTO,\n"
      "       SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO,\n"
      "       DATA = :DATA,\n"
      "       PERCENTAGEM = :PERCENTAGEM,\n"
      "       VALOR = :VALOR,\n"
      "       CODIGO_EMPENHO = :CODIGO_EMPENHO\n"
      " where ID_ACERTO_FORMA_PAGAMENTO = :OLD_ID_ACERTO_FORMA_PAGAMENTO"));
  Upd_FormaPagamento->InsertSQL().SetText(QStringLiteral(
      "insert into /*PRG# 3414*/ KORVA_PEC.ACERTO_FORMA_PAGAMENTO\n"
      "  (ID_ACERTO_FORMA_PAGAMENTO, ID_ACERTO, CODIGO_FORMA_PAGAMENTO, SEQUENCIAL_ESPECIE_TITULO, DATA,\n"
      "   PERCENTAGEM, VALOR, CODIGO_EMPENHO, SITUACAO_PAGAMENTO)\n"
      "values\n"
      "  (:ID_ACERTO_FORMA_PAGAMENTO, :ID_ACERTO, :CODIGO_FORMA_PAGAMENTO, :SEQUENCIAL_ESPECIE_TITULO, :DATA,\n"
      "   :PERCENTAGEM, :VALOR, :CODIGO_EMPENHO, :SITUACAO_PAGAMENTO)"));
  // The line is found by its old key, the value it had when read.
  Upd_FormaPagamento->DeleteSQL().SetText(QStringLiteral(
      "delete from /*PRG# 3414*/ KORVA_PEC.ACERTO_FORMA_PAGAMENTO\n"
      " where ID_ACERTO_FORMA_PAGAMENTO = :OLD_ID_ACERTO_FORMA_PAGAMENTO"));
  Q_FormaPagamento->SetCachedUpdates(true);
  // The select joins four tables, so the three statements above name the single table that is
  // written.
  Q_FormaPagamento->SetUpdateObject(Upd_FormaPagamento);
  Q_FormaPagamento->AfterOpen = [this](Dataset& d) { Q_FormaPagamentoAfterOpen(d); };
  Q_FormaPagamento->AfterInsert = [this](Dataset& d) { Q_FormaPagamentoAfterInsert(d); };
  Q_FormaPagamento->BeforePost = [this](Dataset& d) { Q_FormaPagamentoBeforePost(d); };
  fontePagamento_ = std::make_unique<korva::db::DataSource>(Q_FormaPagamento);
  DS_FormaPagamento = fontePagamento_.get();

  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* coluna = new QVBoxLayout(corpo_);
  coluna->setContentsMargins(8, 6, 8, 6);
  coluna->setSpacing(6);

  // The parent is a parameter because both the header and the billing group use this helper, the
  // latter through valor.
  auto texto = [this](QWidget* pai, const char* nome, const char* campo) {
    auto* t = new DbText(pai, QString::fromLatin1(nome));
    t->SetDataSource(DS_MainTable);
    t->SetDataField(QString::fromUtf8(campo));
    return t;
  };

  // Header.
  auto* cabecalho = new QGridLayout;
  cabecalho->setHorizontalSpacing(6);
  cabecalho->addWidget(new Label(corpo_, QStringLiteral("LabelData"), QStringLiteral("Data")), 0, 0);
  DBTextData = texto(corpo_, "DBTextData", "DATA");
  cabecalho->addWidget(DBTextData, 0, 1, 1, 2);
  cabecalho->addWidget(new Label(corpo_, QStringLiteral("LabelPecuarista"), QStringLiteral("Pecuarista")), 1, 0);
  DBTextCodigoEntidade = texto(corpo_, "DBTextCodigoEntidade", "CODIGO_ENTIDADE");
  DBTextProprietario = texto(corpo_, "DBTextProprietario", "PROPRIETARIO");
  cabecalho->addWidget(DBTextCodigoEntidade, 1, 1);
  cabecalho->addWidget(DBTextProprietario, 1, 2);
  cabecalho->addWidget(new Label(corpo_, QStringLiteral("LabelPropriedade"), QStringLiteral("Propriedade Rural")), 2, 0);
  DBTextPropriedade = texto(corpo_, "DBTextPropriedade", "ID_PROPRIEDADE_RURAL");
  DBTextDescricao = texto(corpo_, "DBTextDescricao", "DESCRICAO");
  cabecalho->addWidget(DBTextPropriedade, 2, 1);
  cabecalho->addWidget(DBTextDescricao, 2, 2);
  cabecalho->setColumnStretch(2, 1);
  coluna->addLayout(cabecalho);

  // "Faturamento": read only.
  GroupBoxFaturamento = new QGroupBox(QStringLiteral("Faturamento"), corpo_);
  GroupBoxFaturamento->setObjectName(QStringLiteral("GroupBoxFaturamento"));
  auto* fat = new QGridLayout(GroupBoxFaturamento);
  int linha = 0, col = 0;
  // Places a caption and its value side by side and moves on by two columns, so three pairs fill a
  // row. linha and col are shared by reference: "NFP" lands in columns 4 and 5 of row 0, col
  // reaches 6, and "Desconto" starts row 1 at column 0.
  auto valor = [&](const char* rotulo, const char* nome, const char* campo) {
    fat->addWidget(new Label(GroupBoxFaturamento, QStringLiteral("Label") + QString::fromLatin1(nome),
                             QString::fromUtf8(rotulo)),
                   linha, col);
    DbText* t = texto(GroupBoxFaturamento, nome, campo);
    fat->addWidget(t, linha, col + 1);
    col += 2;
    if (col >= 6) {
      col = 0;
      ++linha;
    }
    return t;
  };
  DBTextValorBruto = valor("Valor Bruto", "DBTextValorBruto", "VALOR_BRUTO");
  DBTextIcmsOrigem = valor("ICMS Origem", "DBTextIcmsOrigem", "ICMS_ORIGEM");
  DBTextNFP = valor("NFP", "DBTextNFP", "NFP");
  DBTextDesconto = valor("Desconto", "DBTextDesconto", "VALOR_FUNRURAL");
  {
    // The discount's fixed rate beside it.
    auto* taxa = new QHBoxLayout;
    // The rate is plain caption text, bound to no field and used in no calculation here.
    taxa->addWidget(new Label(GroupBoxFaturamento, QStringLiteral("LabelTaxaDesconto"), QStringLiteral("2.3")));
    taxa->addWidget(new Label(GroupBoxFaturamento, QStringLiteral("LabelPorcentoDesconto"), QStringLiteral("%")));
    taxa->addStretch(1);
    fat->addLayout(taxa, linha, col);
    col += 1;
  }
  // valor starts a new row only when col reaches 6. Here it stands at 3, after the discount pair
  // and its rate, so the row is ended by hand and "Adiantamentos" begins row 2. "IRRF" then
  // completes that row and "CSLL" falls to row 3.
  col = 0;
  ++linha;
  DBTextAdiantamentos = valor("Adiantamentos", "DBTextAdiantamentos", "VALOR_ADIANTAMENTO");
  DBTextLiquido = valor("Líquido", "DBTextLiquido", "VALOR_LIQUIDO");
  DBTextIRRF = valor("IRRF", "DBTextIRRF", "VALOR_IRRF");
  DBTextCSLL = valor("CSLL", "DBTextCSLL", "VALOR_CSLL");
  coluna->addWidget(GroupBoxFaturamento);

  // "Demonstrativo de ICMS": typed, stored with the settlement.
  GroupBoxICMS = new QGroupBox(QStringLiteral("Demonstrativo de ICMS"), corpo_);
  GroupBoxICMS->setObjectName(QStringLiteral("GroupBoxICMS"));
  auto* icms = new QGridLayout(GroupBoxICMS);
  // Taking the base edit type lets the date edit share this helper; the cast inside picks it out
  // again, so the upper-case rule is applied to the text edits only.
  auto edit = [this](korva::ui::DbEdit* e, const char* campo, int largura) {
    e->SetDataSource(DS_MainTable);
    e->SetDataField(QString::fromLatin1(campo));
    e->setFixedWidth(largura);
    if (!qobject_cast<korva::ui::DbDateEdit*>(e)) framework::Maiusculas(e);  // the ICMS statement is typed in upper case
    return e;
  };
  // The helper returns the base type. The static_cast back is valid because the object passed in
  // on the next line is a DbDateEdit.
  DBEditDataIcms = static_cast<korva::ui::DbDateEdit*>(
      edit(new korva::ui::DbDateEdit(GroupBoxICMS, QStringLiteral("DBEditDataIcms")), "DATA_ICMS", 100));
  DBEditCidadeIcms = edit(new korva::ui::DbEdit(GroupBoxICMS, QStringLiteral("DBEditCidadeIcms")), "CIDADE_ICMS", 220);
  DBEditEspecieIcms = edit(new korva::ui::DbEdit(GroupBoxICMS, QStringLiteral("DBEditEspecieIcms")), "ESPECIE_ICMS", 120);
  DBEditSerieIcms = edit(new korva::ui::DbEdit(GroupBoxICMS, QStringLiteral("DBEditSerieIcms")), "SERIE_ICMS", 80);
  DBMemoDocumentoIcms = new korva::ui::DbMemo(GroupBoxICMS, QStringLiteral("DBMemoDocumentoIcms"));
  DBMemoDocumentoIcms->SetDataSource(DS_MainTable);
  DBMemoDocumentoIcms->SetDataField(QStringLiteral("DOCUMENTO_ICMS"));
  DBMemoDocumentoIcms->setFixedHeight(60);
  icms->addWidget(new Label(GroupBoxICMS, QStringLiteral("LabelDataIcms"), QStringLiteral("Data")), 0, 0);
  icms->addWidget(DBEditDataIcms, 0, 1);
  icms->addWidget(new Label(GroupBoxICMS, QStringLiteral("LabelCidadeIcms"), QStringLiteral("Cidade")), 0, 2);
  icms->addWidget(DBEditCidadeIcms, 0, 3);
  icms->addWidget(new Label(GroupBoxICMS, QStringLiteral("LabelEspecieIcms"), QString::fromUtf8("Espécie")), 1, 0);
  icms->addWidget(DBEditEspecieIcms, 1, 1);
  icms->addWidget(new Label(GroupBoxICMS, QStringLiteral("LabelSerieIcms"), QString::fromUtf8("Série")), 1, 2);
  icms->addWidget(DBEditSerieIcms, 1, 3);
  icms->addWidget(new Label(GroupBoxICMS, QStringLiteral("LabelDocumentoIcms"), QStringLiteral("Documentos")), 2, 0);
  icms->addWidget(DBMemoDocumentoIcms, 2, 1, 1, 3);
  icms->setColumnStretch(3, 1);
  coluna->addWidget(GroupBoxICMS);

  // "Pagamento".
  GroupBoxPagamento = new QGroupBox(QStringLiteral("Pagamento"), corpo_);
  GroupBoxPagamento->setObjectName(QStringLiteral("GroupBoxPagamento"));
  auto* pag = new QHBoxLayout(GroupBoxPagamento);
  DBGrid2 = new korva::ui::DbGrid(GroupBoxPagamento, QStringLiteral("DBGrid2"));
  DBGrid2->SetDataSource(DS_FormaPagamento);
  DBGrid2->AddColumn(QStringLiteral("Forma Pagamento"), QStringLiteral("Forma"), 160);
  DBGrid2->AddColumn(QStringLiteral("Especie Titulo"), QString::fromUtf8("Espécie"), 70);
  DBGrid2->AddColumn(QStringLiteral("PERCENTAGEM"), QStringLiteral("Porcentagem"), 80);
  DBGrid2->AddColumn(QStringLiteral("DATA"), QStringLiteral("Vencimento"), 80);
  DBGrid2->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100);
  // Lines are changed through the item dialog, not typed in the grid.
  DBGrid2->SetReadOnly(true);
  DBGrid2->OnDblClick = [this](QObject* s) { DBGrid2DblClick(s); };
  pag->addWidget(DBGrid2, 1);
  auto* botoes = new QVBoxLayout;
  auto botao = [&](const char* nome, const char* legenda, const char* dica) {
    auto* b = new SpeedButton(GroupBoxPagamento, QString::fromLatin1(nome), QString::fromUtf8(legenda));
    b->setToolTip(QString::fromUtf8(dica));
    b->setFocusPolicy(Qt::NoFocus);
    // Only this is captured: the click comes long after the constructor has ended, when references
    // to its local variables would dangle. The three buttons share the handler, which tells them
    // apart by the sender.
    b->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
    botoes->addWidget(b);
    return b;
  };
  SpeedButton1 = botao("SpeedButton1", "+", "Inclui Forma Pagamento");
  SpeedButton5 = botao("SpeedButton5", "...", "Altera Forma Pagamento");
  SpeedButton2 = botao("SpeedButton2", "-", "Exclui Forma Pagamento");
  botoes->addStretch(1);
  pag->addLayout(botoes);
  // The payment group alone has a stretch factor, so a taller window gives its extra height to the
  // list of lines.
  coluna->addWidget(GroupBoxPagamento, 1);

  FirstTabField = DBEditDataIcms;
}

// The order matters: the grid lets go of the data source, then the source is destroyed while the
// query it refers to still exists. The query itself goes with the members, after this body.
TF_AcertoDetalhe::~TF_AcertoDetalhe() {
  DBGrid2->SetDataSource(nullptr);
  fontePagamento_.reset();
}

void TF_AcertoDetalhe::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid5::resizeEvent(e);
  // The body panel is sized here; its column layout then arranges the three groups inside it.
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}

// Reads a field of the current settlement. No table, a closed or empty one, or an unknown field
// gives an invalid QVariant, so callers need no checks of their own before asking.
QVariant TF_AcertoDetalhe::ValorAcerto(const char* campo) const {
  if (!MainTable || !MainTable->Active() || MainTable->IsEmpty()) return {};
  const korva::db::Field* f = MainTable->FindField(QString::fromUtf8(campo));
  return f ? f->AsVariant() : QVariant();
}

// Closing first makes the query run again with the current settlement's id. It is called on show
// and after each item dialog, so the grid is filled from the database and not from what the dialog
// left behind.
void TF_AcertoDetalhe::AbreFormaPagamento() {
  Q_FormaPagamento->Close();
  Q_FormaPagamento->ParamByName(QStringLiteral("ID_ACERTO")).SetValue(ValorAcerto("ID_ACERTO"));
  Q_FormaPagamento->Open();
}

void TF_AcertoDetalhe::FormShow(QObject* Sender) {
  // The bound controls need their dataset before the base shows the form. The payment lines come
  // last because their parameter is read from the settlement row.
  DS_MainTable->SetDataSet(MainTable);
  TF_DetailGrid5::FormShow(Sender);
  AbreFormaPagamento();
}

void TF_AcertoDetalhe::Q_FormaPagamentoAfterOpen(Dataset& DataSet) {
  for (const char* nome : {"PERCENTAGEM", "VALOR"})
    if (korva::db::Field* f = DataSet.FindField(QString::fromLatin1(nome))) f->SetDisplayFormat(QStringLiteral("##,###,##0.00"));
}

// A new line gets its key, belongs to the settlement and is a current ('C') one.
void TF_AcertoDetalhe::Q_FormaPagamentoAfterInsert(Dataset& DataSet) {
  // The key is taken when the line is inserted, not when it is posted, so an abandoned line can
  // leave a gap in the numbering.
  DataSet.FieldByName(QStringLiteral("ID_ACERTO_FORMA_PAGAMENTO"))
      .SetValue(ProximoValorSequencia(QStringLiteral("KORVA_PEC.SQ_ACERTO_FORMA_PAGAMENTO")));
  // The id comes from the settlement on screen, the same value that filters the query, so the line
  // is found again after the reload.
  DataSet.FieldByName(QStringLiteral("ID_ACERTO")).SetValue(ValorAcerto("ID_ACERTO"));
  // Without this value the stored line would not pass the query's filter and would vanish from the
  // grid at the next reload.
  DataSet.FieldByName(QStringLiteral("SITUACAO_PAGAMENTO")).SetAsString(QStringLiteral("C"));
}

// Under the unified chart of accounts the commitment is a ledger account the finance module
// sees for the order's company.
void TF_AcertoDetalhe::Q_FormaPagamentoBeforePost(Dataset& DataSet) {
  // While the item dialog is open its own copy of the setting is used; otherwise the configuration
  // is read. SpeedButton1Click sets and clears the global that decides this.
  const int unificado = F_AcertoDetalheItem ? F_AcertoDetalheItem->plano_contas_unificado
                                            : LeValorConfig(QStringLiteral("plano_contas_unificado")).toInt();
  // Only the value 1 turns the check on. A setting that is not a number converts to 0 and so skips
  // it.
  if (unificado != 1) return;
  const QVariant empenho = DataSet.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsVariant();
  // A line may be posted without a commitment; only one that is filled in is checked.
  if (korva::db::isNull(empenho)) return;
  // The company is the order's, carried by the settlement list in its "Empresa" column.
  if (ContaContabilValida(empenho, ValorAcerto("Empresa"))) return;
  korva::ui::MessageDlg(QString::fromUtf8("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                                          "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "),
                        korva::ui::MsgType::Error, korva::ui::mbOK);
  // Leaving the event by an exception stops the post. The message has already told the user the
  // reason, so Abort is thrown without a text.
  throw korva::Abort();
}

// The double click stands for the "..." button, so on an empty list it does nothing.
void TF_AcertoDetalhe::DBGrid2DblClick(QObject*) { SpeedButton1Click(SpeedButton5); }

void TF_AcertoDetalhe::SpeedButton1Click(QObject* Sender) {
  // The state of the "+" button governs all three actions and also the double click, which has no
  // enabled state of its own.
  if (!SpeedButton1->isEnabled()) return;
  // Altering or deleting needs a line: altering an empty list would insert one.
  if (Sender != SpeedButton1 && (!Q_FormaPagamento->Active() || Q_FormaPagamento->IsEmpty())) return;
  // Payment lines refer to the settlement by its id, so one still being inserted is saved before a
  // line is added, and then put back in edit.
  if (MainTable->State() == DataSetState::Insert) {
    Grava();
    Altera();
  }
  auto* dialogo = korva::ui::Form::Create<TF_AcertoDetalheItem>(this);
  // The global is set before the dialog starts, so a post made from it finds the dialog in
  // Q_FormaPagamentoBeforePost.
  F_AcertoDetalheItem = dialogo;
  {
    // The guard frees the dialog and clears the global even when an exception such as Abort leaves
    // the block. The inner braces end its scope before the reload below, so the dialog is released
    // before the query it works on is closed.
    auto libera = qScopeGuard([dialogo] {
      dialogo->Free();
      F_AcertoDetalheItem = nullptr;
    });
    // The "+" and "-" buttons are matched by sender; what remains is an alteration, from the "..."
    // button or a double click.
    if (Sender == SpeedButton1)
      dialogo->NovoRegistro(Q_FormaPagamento);
    else if (Sender == SpeedButton2)
      dialogo->ExcluiRegistro(Q_FormaPagamento, true, 0);
    else
      dialogo->AlteraRegistro(Q_FormaPagamento);
  }
  // The reload also runs after a dialog that changed nothing, since its outcome is not looked at
  // here.
  AbreFormaPagamento();
  // The settlement is put in edit if it is not already, so the ICMS fields can go on being typed
  // after the payment lines were handled.
  if (!framework::EmEdicao(*MainTable)) MainTable->Edit();
}
