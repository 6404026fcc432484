/*
 * Builds the advance dialog: its own datasets first, then the controls laid over one body panel.
 * The constructor borrows the advance data source of the purchase order detail window and links
 * most editors to it, while the title-kind list reads a query the dialog owns. The queries receive
 * only their SQL text here, so their parameters must be set and they must be opened before their
 * rows can be used. Small lambdas create, bind and align the controls, and the resize handler
 * keeps the panel fitted to the toolbar.
 */
#include "module/purchase_order_dialogs/C_OrdemCompraAdiantamento.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>

#include "module/framework/BotaoBarra.h"
#include "module/framework/C_Global_Form5.h"
#include "module/framework/Maiusculas.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

using korva::ui::DbEdit;
using korva::ui::DbRadioGroup;
using korva::ui::DbText;
using korva::ui::Label;
using korva::ui::SpeedButton;

namespace {
// Passed to each of the dialog's four queries, so they all use the same named database.
const QString kBase = QStringLiteral("Data_Base");
}

TCF_OrdemCompraAdiantamento::TCF_OrdemCompraAdiantamento(QWidget* owner) : TF_DetailGrid5(owner) {
  SetName(QStringLiteral("F_OrdemCompraAdiantamento"));
  SetCaption(QStringLiteral("Adiantamentos"));
  resize(720, 520);

  // The advance being edited is the detail window's: the one that owns the dialog, else the open one.
  TF_OrdemCompraDetalhe* detalhe = qobject_cast<TF_OrdemCompraDetalhe*>(owner);
  // An owner that is null or of another class makes the cast null, and the global detail window is
  // used instead. If that is null too, ds is null and the editors are built without a data source.
  if (!detalhe) detalhe = F_OrdemCompraDetalhe;
  korva::db::DataSource* ds = detalhe ? detalhe->DS_Adiantamento : nullptr;

  // The same pattern serves each dataset: the private unique_ptr owns it and the public raw
  // pointer only gives access. Nobody may delete through the raw pointer, and it is valid no
  // longer than the dialog's members.
  ownedEspecie_ = std::make_unique<korva::db::Query>(kBase);
  Q_Especie_Titulo = ownedEspecie_.get();
  Q_Especie_Titulo->SetName(QStringLiteral("Q_Especie_Titulo"));
  // EXISTS returns a title kind once even when the user has several link rows for it, where a join
  // would repeat it. A user with no link rows gets an empty list.
  Q_Especie_Titulo->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3357*/ E.SEQUENCIAL_ESPECIE_TITULO, E.DESCRICAO\n"
      "  FROM KORVA_FIN.ESPECIE_TITULO E\n"
      " WHERE EXISTS (SELECT 1 FROM KORVA_FIN.ESPECIE_TITULO_USUARIO U\n"
      "                WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :usuario)\n"
      " ORDER BY E.DESCRICAO"));
  ownedDsEspecie_ = std::make_unique<korva::db::DataSource>(Q_Especie_Titulo);
  DS_Especie_Titulo = ownedDsEspecie_.get();

  ownedIcms_ = std::make_unique<korva::db::Query>(kBase);
  Q_AdiantamentoICMS = ownedIcms_.get();
  Q_AdiantamentoICMS->SetName(QStringLiteral("Q_AdiantamentoICMS"));
  // The ICMS value is computed per row of PARAMETROS, so a company without a row there yields no
  // value at all, not a zero. The query needs both the order id and the company code.
  Q_AdiantamentoICMS->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3357*/ P.EMPENHO_ADIANTAMENTO_ICMS,\n"
      "       KORVA_PEC.PKG_ADIANTAMENTO_COMPRA_GADO.VALOR_ADIANTAMENTO_ICMS(:id_ordem_compra_gado) VALOR_ICMS\n"
      "  FROM KORVA_PEC.PARAMETROS P\n"
      " WHERE P.CODIGO_EMPRESA = :codigo_empresa"));

  ownedFornecedor_ = std::make_unique<korva::db::Query>(kBase);
  Q_Fornecedor = ownedFornecedor_.get();
  Q_Fornecedor->SetName(QStringLiteral("Q_Fornecedor"));
  Q_Fornecedor->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3357*/ ID_ENTIDADE, CGC, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO_AGENCIA, CONTA_CORRENTE_FORNECEDOR,\n"
      "       DIGITO_CONTA_CORRENTE, TIPO_CONTA, FORMA_LANCAMENTO, TIPO_CHAVE, CHAVE_PIX\n"
      "  FROM KORVA_MAT.FORNECEDOR\n"
      " WHERE ID_ENTIDADE = :id_entidade"));
  // Edits to the supplier row are held in the dataset until the updates are applied, and the
  // update object below supplies the statement that then writes them.
  Q_Fornecedor->SetCachedUpdates(true);
  ownedUpd_ = std::make_unique<korva::db::UpdateSql>();
  UPD_Fornecedor = ownedUpd_.get();
  // The row is found by the key as it was read (OLD_ID_ENTIDADE). CGC is selected but not in the
  // SET list, so a change to it is not written. A column added to the query must be added here as
  // well if it is to be saved.
  UPD_Fornecedor->ModifySQL().SetText(QStringLiteral(
      "UPDATE /*PRG# 3357*/ KORVA_MAT.FORNECEDOR SET\n"
      "       CODIGO_BANCO = :CODIGO_BANCO, CODIGO_AGENCIA = :CODIGO_AGENCIA, DIGITO_AGENCIA = :DIGITO_AGENCIA,\n"
      "       CONTA_CORRENTE_FORNECEDOR = :CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_CORRENTE = :DIGITO_CONTA_CORRENTE,\n"
      "       TIPO_CONTA = :TIPO_CONTA, FORMA_LANCAMENTO = :FORMA_LANCAMENTO, TIPO_CHAVE = :TIPO_CHAVE,\n"
      "       CHAVE_PIX = :CHAVE_PIX\n"
      " WHERE ID_ENTIDADE = :OLD_ID_ENTIDADE"));
  Q_Fornecedor->SetUpdateObject(UPD_Fornecedor);

  ownedAux_ = std::make_unique<korva::db::Query>(kBase);
  Q_Aux = ownedAux_.get();
  Q_Aux->SetName(QStringLiteral("Q_Aux"));
  // DECODE has no default, so a person type other than 'J' or 'F', or none, gives a null mask. The
  // two letters are the ones rdgTipoFavorecido stores.
  Q_Aux->SQL().SetText(QStringLiteral(
      "SELECT DECODE(:TIPO_ENTIDADE, 'J', C.MASCARA_CNPJ, 'F', C.MASCARA_CPF) MASCARA FROM KORVA.CONFIG_KORVA C"));

  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* grade = new QGridLayout(corpo_);
  grade->setContentsMargins(8, 6, 8, 6);
  grade->setHorizontalSpacing(6);
  grade->setVerticalSpacing(4);

  // Takes the DataControl base so that edits, combos, radio groups, the check box and the memo are
  // all bound the same way. The field name is decoded as UTF-8 because some names have accents:
  // read as Latin-1, "Agência" would become a different name and match no field.
  auto liga = [&](korva::ui::DataControl* c, const char* campo) {
    c->SetDataSource(ds);
    c->SetDataField(QString::fromUtf8(campo));
  };
  // A width of 0 leaves the size to the layout, as the payee name does to fill its row. Any
  // positive width is fixed in pixels.
  auto edit = [&](QWidget* pai, const char* nome, const char* campo, int largura, bool maiusculas) {
    auto* e = new DbEdit(pai, QString::fromLatin1(nome));
    liga(e, campo);
    if (maiusculas) framework::Maiusculas(e);
    if (largura > 0) e->setFixedWidth(largura);
    return e;
  };
  auto texto = [&](QWidget* pai, const char* nome, const char* campo) {
    auto* t = new DbText(pai, QString::fromLatin1(nome));
    liga(t, campo);
    return t;
  };
  auto pesquisa = [&](QWidget* pai, const char* nome, const QString& dica) {
    auto* b = new SpeedButton(pai, QString::fromLatin1(nome), QStringLiteral("..."));
    b->setToolTip(dica);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  // Lays widgets out in a row, with the spare width going to estica, or to a blank at the end when
  // none is given. For DBEdit6, SpeedButton1 and DBText1 with DBText1 as estica the stretches are
  // 0, 0 and 1; a lone edtCnpjCpf keeps its 170 pixels at the left.
  auto linha = [](std::initializer_list<QWidget*> ws, QWidget* estica = nullptr) {
    auto* l = new QHBoxLayout;
    l->setSpacing(4);
    for (QWidget* w : ws) l->addWidget(w, w == estica ? 1 : 0);
    if (!estica) l->addStretch(1);
    return l;
  };

  // This constructor calls no setTabOrder, and Qt's default focus chain follows creation order.
  // Moving the creation of an editor therefore also moves its place in the Tab sequence, even if
  // its grid cell stays the same.
  AdrockDBDateTimeEdit1 = new korva::ui::DbDateEdit(corpo_, QStringLiteral("AdrockDBDateTimeEdit1"));
  liga(AdrockDBDateTimeEdit1, "Data Pagamento");
  AdrockDBDateTimeEdit1->setFixedWidth(100);
  DBComboBox1 = new korva::ui::DbComboBox(corpo_, QStringLiteral("DBComboBox1"), false);
  DBComboBox1->SetItems({QStringLiteral("COMPRA"), QStringLiteral("ICMS COMPRA"), QStringLiteral("FRETE"),
                         QStringLiteral("ICMS FRETE"), QStringLiteral("TAXA"), QStringLiteral("GTA"),
                         QStringLiteral("OUTROS")});
  liga(DBComboBox1, "Tipo");
  DBEdit1 = new korva::ui::DbCalcEdit(corpo_, QStringLiteral("DBEdit1"));
  liga(DBEdit1, "Valor");
  framework::Maiusculas(DBEdit1);
  DBEdit1->setFixedWidth(120);
  grade->addWidget(new Label(corpo_, QStringLiteral("LabelData"), QStringLiteral("Data Pagamento")), 0, 0);
  grade->addLayout(linha({AdrockDBDateTimeEdit1, new Label(corpo_, QStringLiteral("LabelTipo"), QStringLiteral("Tipo")),
                          DBComboBox1, new Label(corpo_, QStringLiteral("LabelValor"), QStringLiteral("Valor")), DBEdit1}),
                   0, 1);

  // Unlike the editors around it, this combo is not passed to liga, so choosing a kind writes
  // nothing into the advance by itself.
  DBLookupComboBox1 = new korva::ui::DbLookupComboBox(corpo_, QStringLiteral("DBLookupComboBox1"));
  DBLookupComboBox1->KeyField = QStringLiteral("SEQUENCIAL_ESPECIE_TITULO");
  DBLookupComboBox1->ListField = QStringLiteral("DESCRICAO");
  // The kind chosen is the list's current row, which the advance's post reads.
  DBLookupComboBox1->ListCursorFollows = true;
  DBLookupComboBox1->SetListSource(DS_Especie_Titulo);
  DBLookupComboBox1->setMinimumWidth(260);
  grade->addWidget(new Label(corpo_, QStringLiteral("LabelEspecie"), QStringLiteral("Espécie do Título")), 1, 0);
  grade->addLayout(linha({DBLookupComboBox1}), 1, 1);

  Label1 = new Label(corpo_, QStringLiteral("Label1"), QStringLiteral("Empenho"));
  DBEdit6 = edit(corpo_, "DBEdit6", "CODIGO_EMPENHO", 90, false);
  SpeedButton1 = pesquisa(corpo_, "SpeedButton1", QStringLiteral("Pesquisa"));
  DBText1 = texto(corpo_, "DBText1", "DESCRICAO_EMPENHO");
  grade->addWidget(Label1, 2, 0);
  grade->addLayout(linha({DBEdit6, SpeedButton1, DBText1}, DBText1), 2, 1);

  DBEdit7 = edit(corpo_, "DBEdit7", "CODIGO_EMPRESA_LOCAL", 90, false);
  SpeedButton2 = pesquisa(corpo_, "SpeedButton2", QStringLiteral("Pesquisa"));
  DBText3 = texto(corpo_, "DBText3", "RAZAO_SOCIAL_EMPRESA");
  grade->addWidget(new Label(corpo_, QStringLiteral("LabelLocal"), QStringLiteral("Local")), 3, 0);
  grade->addLayout(linha({DBEdit7, SpeedButton2, DBText3}, DBText3), 3, 1);

  DBCheckBox1 = new korva::ui::DbCheckBox(corpo_, QStringLiteral("DBCheckBox1"), QStringLiteral("Deduzir do Acerto Final"));
  // The field holds the texts "1" and "0", not a boolean, so code that reads DEDUZ_ACERTO_FINAL
  // must compare with those.
  DBCheckBox1->ValueChecked = QStringLiteral("1");
  DBCheckBox1->ValueUnchecked = QStringLiteral("0");
  liga(DBCheckBox1, "DEDUZ_ACERTO_FINAL");
  grade->addWidget(DBCheckBox1, 4, 1);

  // The payee controls are children of this box and use its own grid, whose rows 0 to 7 are
  // counted apart from those of the outer grid. Hiding or disabling the box acts on all of them
  // together.
  GroupBoxFavorecido = new QGroupBox(QStringLiteral("Favorecido"), corpo_);
  GroupBoxFavorecido->setObjectName(QStringLiteral("GroupBoxFavorecido"));
  auto* g = new QGridLayout(GroupBoxFavorecido);
  g->setContentsMargins(6, 4, 6, 4);
  g->setVerticalSpacing(4);
  QWidget* gb = GroupBoxFavorecido;
  DBEdit2 = edit(gb, "DBEdit2", "Favorecido", 0, true);
  SpeedButton3 = pesquisa(gb, "SpeedButton3", QStringLiteral("Pesquisa Bancos"));
  g->addWidget(new Label(gb, QStringLiteral("LabelNome"), QStringLiteral("Nome")), 0, 0);
  g->addLayout(linha({DBEdit2, SpeedButton3}, DBEdit2), 0, 1);

  rdgTipoFavorecido = new DbRadioGroup(gb, QStringLiteral("rdgTipoFavorecido"));
  rdgTipoFavorecido->SetColumns(2);
  rdgTipoFavorecido->SetItems({QStringLiteral("Pessoa Jurídica"), QStringLiteral("Pessoa Física")});
  rdgTipoFavorecido->SetValues({QStringLiteral("J"), QStringLiteral("F")});
  liga(rdgTipoFavorecido, "TIPO_PESSOA_FAVORECIDO");
  Label14 = new Label(gb, QStringLiteral("Label14"), QStringLiteral("CNPJ/CPF"));
  edtCnpjCpf = edit(gb, "edtCnpjCpf", "CNPJ_CPF_FAVORECIDO", 170, true);
  g->addWidget(rdgTipoFavorecido, 1, 0, 1, 2);
  g->addWidget(Label14, 2, 0);
  g->addLayout(linha({edtCnpjCpf}), 2, 1);

  DBRadioGroup1 = new DbRadioGroup(gb, QStringLiteral("DBRadioGroup1"));
  DBRadioGroup1->SetColumns(4);
  // Items and values are paired by position: the third item, PIX, stores "3" in TIPO_CONTA.
  // Reordering or inserting in one list without the other would change the meaning of rows already
  // saved.
  DBRadioGroup1->SetItems({QStringLiteral("Conta Corrente"), QStringLiteral("Conta Poupança"), QStringLiteral("PIX"),
                           QStringLiteral("Boleto Bancário")});
  DBRadioGroup1->SetValues({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
  liga(DBRadioGroup1, "TIPO_CONTA");
  g->addWidget(DBRadioGroup1, 3, 0, 1, 2);

  DBEdit3 = edit(gb, "DBEdit3", "Banco", 60, true);
  SpeedButton12 = pesquisa(gb, "SpeedButton12", QStringLiteral("Pesquisa Bancos"));
  DBText2 = texto(gb, "DBText2", "Nome Banco");
  g->addWidget(new Label(gb, QStringLiteral("LabelBanco"), QStringLiteral("Banco")), 4, 0);
  g->addLayout(linha({DBEdit3, SpeedButton12, DBText2}, DBText2), 4, 1);
  // The check digits of the agency and the account have fields of their own, so the number editors
  // should hold the number without its digit. Creating each digit editor right after its number
  // gives the order agency, digit, account, digit.
  DBEdit4 = edit(gb, "DBEdit4", "Agência", 80, false);
  DBEdit8 = edit(gb, "DBEdit8", "DIGITO_AGENCIA", 30, false);
  DBEdit5 = edit(gb, "DBEdit5", "Conta Corrente", 120, false);
  DBEdit9 = edit(gb, "DBEdit9", "DIGITO_CONTA_CORRENTE", 30, false);
  g->addWidget(new Label(gb, QStringLiteral("LabelAgencia"), QStringLiteral("Agência")), 5, 0);
  g->addLayout(linha({DBEdit4, new Label(gb, QStringLiteral("LabelDigitoAgencia"), QStringLiteral("Dígito")), DBEdit8,
                      new Label(gb, QStringLiteral("LabelConta"), QStringLiteral("Conta")), DBEdit5,
                      new Label(gb, QStringLiteral("LabelDigitoConta"), QStringLiteral("Dígito")), DBEdit9}),
               5, 1);

  rdgTipoChavePix = new DbRadioGroup(gb, QStringLiteral("rdgTipoChavePix"));
  rdgTipoChavePix->SetColumns(5);
  rdgTipoChavePix->SetItems({QStringLiteral("Telefone"), QStringLiteral("E-mail"), QStringLiteral("CPF/CNPJ"),
                             QStringLiteral("Chave Aleatória"), QStringLiteral("Dados Bancários")});
  // The codes are two-character texts whose leading zero counts, and each is one more than the
  // item's position: "Telefone" is item 0 and stores "01". They must stay aligned with the
  // captions above.
  rdgTipoChavePix->SetValues(
      {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05")});
  liga(rdgTipoChavePix, "TIPO_CHAVE");
  rdgTipoChavePix->setFocusPolicy(Qt::NoFocus);
  g->addWidget(rdgTipoChavePix, 6, 0, 1, 2);
  MemoChavePix = new korva::ui::DbMemo(gb, QStringLiteral("MemoChavePix"));
  liga(MemoChavePix, "CHAVE_PIX");
  MemoChavePix->setFixedHeight(40);
  g->addWidget(new Label(gb, QStringLiteral("LabelChave"), QStringLiteral("Chave Pix")), 7, 0);
  g->addWidget(MemoChavePix, 7, 1);
  grade->addWidget(GroupBoxFavorecido, 5, 0, 1, 2);

  // A plain check box with no data source: the tick lives only in the dialog, so code that acts on
  // it must read the control, and moving to another advance does not reset it through data
  // binding.
  ChkBxIncluirContaCorrenteEntidade = new korva::ui::CheckBox(corpo_, QStringLiteral("ChkBxIncluirContaCorrenteEntidade"),
                                                              QStringLiteral("Atualizar Conta no Cadastro do Fornecedor"));
  grade->addWidget(ChkBxIncluirContaCorrenteEntidade, 6, 1);
  // Rows 0 to 6 are in use, so the empty row 7 takes the spare height and column 1, with the
  // editors, the spare width.
  grade->setRowStretch(7, 1);
  grade->setColumnStretch(1, 1);

  // The button must exist before ArrangeToolBar is called, since the list copies the pointers at
  // that moment. It is placed between the save and exit buttons that come from the base class.
  B_Imprimir = framework::BotaoBarra(ToolBar1, "B_Imprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprimir"));
  framework::ArrangeToolBar({B_Novo, B_Grava, B_Imprimir, B_Sair});

  FirstTabField = AdrockDBDateTimeEdit1;
}

// Members are destroyed in reverse order of declaration: the data source first, then the update
// object, then the queries. Keep the queries declared first, so that the data source goes before
// the query it was built on.
TCF_OrdemCompraAdiantamento::~TCF_OrdemCompraAdiantamento() = default;

// The body panel belongs to no layout of the dialog, so without this call it would not follow a
// change of size. The base class handles the event first.
void TCF_OrdemCompraAdiantamento::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}
