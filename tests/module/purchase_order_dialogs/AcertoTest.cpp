// The settlement viewer of an order: the list of its current settlements, the settlement's
// ICMS statement, its payment lines and the payment-line dialog's proposals and refusals. The
// demo's order 1200 has two current settlements (1200000 with an entry invoice and two
// current payment lines, 1200001 without either) and one of another situation.
#include <QScopeGuard>

#include "module/core/U_KORVA.h"
#include "module/purchase_order_dialogs/U_Acerto.h"
#include "module/purchase_order_dialogs/U_AcertoDetalhe.h"
#include "module/purchase_order_dialogs/U_AcertoDetalheItem.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using korva::db::DataSetState;
using korva::ui::Form;

class AcertoTest : public OrdemCompraDetalheFixture {
protected:
  static constexpr int kOrdem = 1200;
  static constexpr int kAcerto = 1200000;

  void TearDown() override {
    if (item) item->Free();
    if (acerto) acerto->Free();
    F_Acerto = nullptr;
    OrdemCompraDetalheFixture::TearDown();
  }

  // The viewer over the order, shown: its list is open.
  TF_Acerto& viewer(int ordem = kOrdem) {
    acerto = Form::Create<TF_Acerto>();
    F_Acerto = acerto;
    acerto->FIdOrdemCompraGado = ordem;
    acerto->Show();
    return *acerto;
  }
  // The detail over one settlement of the viewer, shown with the settlement in edit, as
  // altering it leaves it.
  TF_AcertoDetalhe& detalhe(int idAcerto = kAcerto) {
    TF_Acerto& v = viewer();
    EXPECT_TRUE(v.MainTable->Locate(QStringLiteral("ID_ACERTO"), idAcerto)) << idAcerto;
    TF_AcertoDetalhe* d = F_AcertoDetalhe;
    d->MainTable = v.MainTable;
    v.MainTable->Edit();
    d->Show();
    return *d;
  }
  // The line dialog on a new line or on the current one, shown.
  TF_AcertoDetalheItem& linha(TF_AcertoDetalhe& d, bool nova) {
    item = Form::Create<TF_AcertoDetalheItem>(&d);
    F_AcertoDetalheItem = item;
    item->MainTable = d.Q_FormaPagamento;
    if (nova)
      d.Q_FormaPagamento->Insert();
    else
      d.Q_FormaPagamento->Edit();
    item->Show();
    return *item;
  }
  static korva::db::Field& campo(korva::db::Query* q, const char* nome) {
    return q->FieldByName(QString::fromUtf8(nome));
  }
  // Runs an exit rule; true when it refused (silently, its message already given).
  template <class F>
  static bool recusa(F&& saida) {
    try {
      saida();
    } catch (const korva::Abort&) {
      return true;
    }
    return false;
  }
  int linhasGravadas(int idAcerto = kAcerto) {
    return banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ACERTO_FORMA_PAGAMENTO WHERE ID_ACERTO = %1").arg(idAcerto))
        .toInt();
  }
  void formaPagamento(int codigo, const char* descricao, int dias) {
    sql(QStringLiteral("INSERT INTO KORVA_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS, TIPO) "
                       "VALUES (%1, '%2', %3, 'PR')")
            .arg(codigo)
            .arg(QString::fromUtf8(descricao))
            .arg(dias));
  }

  QPointer<TF_Acerto> acerto;
  QPointer<TF_AcertoDetalheItem> item;
};

// Only the order's 'C' settlements, once each although the order has two lots, each with the
// order's producer invoices and the taxes withheld on its entry invoice; only 'C' lines,
// a line without payment form, title kind or commitment included.
TEST_F(AcertoTest, ListsTheCurrentSettlementsAndLines) {
  sql("INSERT INTO KORVA_PEC.ACERTO_FORMA_PAGAMENTO (ID_ACERTO_FORMA_PAGAMENTO, ID_ACERTO, PERCENTAGEM, VALOR, "
      "SITUACAO_PAGAMENTO) VALUES (1200009, 1200000, 0, 0, 'C')");
  TF_Acerto& v = viewer();
  EXPECT_EQ(v.Caption(), QStringLiteral("Acerto"));
  EXPECT_FALSE(v.B_Novo->isVisibleTo(&v));
  EXPECT_FALSE(v.B_Exclui->isVisibleTo(&v));
  EXPECT_EQ(coluna(v.MainTable, "ID_ACERTO"), (QList<QVariant>{1200000.0, 1200001.0}));
  struct Esperado {
    const char* nfp;
    double irrf, csll, liquido;
  };
  const Esperado esperados[] = {{"5501, 5502, 5610", 150, 100, 48620}, {"5501, 5502, 5610", 0, 0, 39080}};
  v.MainTable->First();
  for (const Esperado& e : esperados) {
    EXPECT_EQ(texto(v.MainTable, "NFP"), QString::fromLatin1(e.nfp));
    EXPECT_EQ(numero(v.MainTable, "VALOR_IRRF"), e.irrf);
    EXPECT_EQ(numero(v.MainTable, "VALOR_CSLL"), e.csll);
    EXPECT_EQ(numero(v.MainTable, "Valor Total"), e.liquido);
    EXPECT_EQ(numero(v.MainTable, "DEVOLUCAO"), 0);
    EXPECT_EQ(numero(v.MainTable, "Empresa"), 1);
    v.MainTable->Next();
  }
  EXPECT_EQ(v.Q_Parametros->RecordCount(), 1);
  v.MainTable->First();
  EXPECT_EQ(campo(v.MainTable, "VALOR_LIQUIDO").DisplayText(), QStringLiteral("48.620,00"));

  TF_AcertoDetalhe* d = F_AcertoDetalhe;
  d->MainTable = v.MainTable;
  v.MainTable->Edit();
  d->Show();
  EXPECT_EQ(d->Caption(), QStringLiteral("Detalhe Acerto"));
  EXPECT_FALSE(d->B_Novo->isVisibleTo(d));
  EXPECT_EQ(coluna(d->Q_FormaPagamento, "ID_ACERTO_FORMA_PAGAMENTO"),
            (QList<QVariant>{1200000.0, 1200001.0, 1200009.0}));
  d->Q_FormaPagamento->First();
  EXPECT_EQ(texto(d->Q_FormaPagamento, "Forma Pagamento"), QString::fromUtf8("À vista"));
  EXPECT_EQ(texto(d->Q_FormaPagamento, "Especie Titulo"), QStringLiteral("TED"));
  const QString hoje43 = DataHoraServidor().date().addDays(-43).toString(QStringLiteral("dd/MM/yyyy"));
  EXPECT_EQ(texto(d->Q_FormaPagamento, "DATA"), hoje43);
  EXPECT_EQ(campo(d->Q_FormaPagamento, "VALOR").DisplayText(), QStringLiteral("29.172,00"));
}

// The value is the percentage of the net value rounded half away from zero to the cent, as the
// column stores it (12.5 % of 0.20 is 0.025: 0.03); a value already there is not recomputed.
TEST_F(AcertoTest, PercentageProposesTheValue) {
  TF_AcertoDetalhe& d = detalhe();
  TF_AcertoDetalheItem& f = linha(d, true);
  const struct {
    double percentagem, liquido;
    QVariant antes;
    double valor;
  } casos[] = {
      {30, 10000, QVariant(), 3000},  {12.5, 0.20, QVariant(), 0.03}, {37.5, 0.20, QVariant(), 0.08},
      {37.5, 0.20, 0.0, 0.08},        {50, 10000, 123.45, 123.45},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.percentagem);
    campo(d.MainTable, "VALOR_LIQUIDO").SetAsFloat(c.liquido);
    campo(d.Q_FormaPagamento, "VALOR").SetValue(c.antes);
    campo(d.Q_FormaPagamento, "PERCENTAGEM").SetAsFloat(c.percentagem);
    f.DBEdit3Exit(f.DBEdit3);
    EXPECT_EQ(numero(d.Q_FormaPagamento, "VALOR"), c.valor);
  }
  // Changing the percentage afterwards keeps the value.
  campo(d.Q_FormaPagamento, "VALOR").Clear();
  campo(d.MainTable, "VALOR_LIQUIDO").SetAsFloat(10000);
  campo(d.Q_FormaPagamento, "PERCENTAGEM").SetAsFloat(30);
  f.DBEdit3Exit(f.DBEdit3);
  campo(d.Q_FormaPagamento, "PERCENTAGEM").SetAsFloat(40);
  f.DBEdit3Exit(f.DBEdit3);
  EXPECT_EQ(numero(d.Q_FormaPagamento, "VALOR"), 3000);
}

// Any existing form fixes the due date at the server date plus its days and locks the box;
// form 99 leaves the date to the user; an existing line opens locked unless its form is 99.
TEST_F(AcertoTest, PaymentFormSetsTheDueDate) {
  formaPagamento(99, "Data informada", 0);
  TF_AcertoDetalhe& d = detalhe();
  TF_AcertoDetalheItem& f = linha(d, true);
  EXPECT_EQ(f.Caption(), QStringLiteral("Itens do Acerto Forma de Pagamento"));
  EXPECT_TRUE(f.AdrockDBDateTimeEdit1->isEnabled());

  campo(d.Q_FormaPagamento, "CODIGO_FORMA_PAGAMENTO").SetAsInteger(3);
  f.DBEdit1Exit(f.DBEdit1);
  const QString em30 = DataHoraServidor().date().addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
  EXPECT_EQ(texto(d.Q_FormaPagamento, "DATA"), em30);
  EXPECT_EQ(texto(d.Q_FormaPagamento, "Forma Pagamento"), QStringLiteral("30 dias"));
  EXPECT_FALSE(f.AdrockDBDateTimeEdit1->isEnabled());
  EXPECT_TRUE(f.AdrockDBDateTimeEdit1->ReadOnly());
  EXPECT_EQ(f.ActiveControl(), f.DBLookupComboBox1);

  campo(d.Q_FormaPagamento, "CODIGO_FORMA_PAGAMENTO").SetAsInteger(99);
  f.DBEdit1Exit(f.DBEdit1);
  EXPECT_EQ(texto(d.Q_FormaPagamento, "DATA"), em30);
  EXPECT_TRUE(f.AdrockDBDateTimeEdit1->isEnabled());
  EXPECT_FALSE(f.AdrockDBDateTimeEdit1->ReadOnly());
  d.Q_FormaPagamento->Cancel();
  item->Free();

  for (const auto& [forma, livre] : {std::pair{1, false}, std::pair{99, true}}) {
    sql(QStringLiteral("UPDATE KORVA_PEC.ACERTO_FORMA_PAGAMENTO SET CODIGO_FORMA_PAGAMENTO = %1 "
                       "WHERE ID_ACERTO_FORMA_PAGAMENTO = 1200000")
            .arg(forma));
    d.AbreFormaPagamento();
    TF_AcertoDetalheItem& g = linha(d, false);
    EXPECT_EQ(g.AdrockDBDateTimeEdit1->isEnabled(), livre) << forma;
    d.Q_FormaPagamento->Cancel();
    item->Free();
  }
}

// A transfer purchase proposes the company's transfer commitment whatever the days; otherwise
// more than 10 days proposes the credit commitment and 10 or fewer (or an unknown form) the
// cash one.
TEST_F(AcertoTest, PaymentFormProposesTheCommitment) {
  sql("UPDATE KORVA.CONFIG_KORVA SET EMPENHO_A_VISTA = 1200000, EMPENHO_A_PRAZO = 2101");
  sql("UPDATE KORVA_PEC.PARAMETROS SET EMPENHO_TRANSFERENCIA = 1200001 WHERE CODIGO_EMPRESA = 1");
  formaPagamento(1200011, "11 dias", 11);
  formaPagamento(1200010, "10 dias", 10);
  TF_AcertoDetalhe& d = detalhe();
  TF_AcertoDetalheItem& f = linha(d, true);
  const struct {
    int transferencia, forma, empenho;
    const char* descricao;
  } casos[] = {
      {0, 1200011, 2101, "Fornecedores de Gado a Prazo"},
      {0, 1200010, 1200000, "Fornecedores de Gado à Vista"},
      {0, 777, 1200000, "Fornecedores de Gado à Vista"},
      {1, 1200011, 1200001, "Transferências de Gado entre Filiais"},
      {2, 1200010, 1200001, "Transferências de Gado entre Filiais"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.forma);
    campo(d.MainTable, "COMPRA_TRANSFERENCIA").SetAsInteger(c.transferencia);
    campo(d.Q_FormaPagamento, "CODIGO_FORMA_PAGAMENTO").SetAsInteger(c.forma);
    f.DBEdit1Exit(f.DBEdit1);
    EXPECT_EQ(numero(d.Q_FormaPagamento, "CODIGO_EMPENHO"), c.empenho);
    EXPECT_EQ(texto(d.Q_FormaPagamento, "Empenho"), QString::fromUtf8(c.descricao));
  }
}

// Leaving the commitment: a disabled or non-financial one is refused with its warning and the
// focus stays; an unknown code passes; a known one gets its description.
TEST_F(AcertoTest, CommitmentExitRefusesDisabledOnes) {
  TF_AcertoDetalhe& d = detalhe();
  TF_AcertoDetalheItem& f = linha(d, true);
  const struct {
    int codigo;
    const char* aviso;
    const char* descricao;
  } casos[] = {
      {1200002, "Empenho Desativado!!", "Fornecedores de Gado (desativado)"},
      {1200003, "Empenho não ativado para Financeiro!!", "Provisão de Gado (contábil)"},
      {999, nullptr, ""},
      {2101, nullptr, "Fornecedores de Gado a Prazo"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    prompts->clear();
    f.SetActiveControl(f.DBEdit2);
    campo(d.Q_FormaPagamento, "Empenho").Clear();
    campo(d.Q_FormaPagamento, "CODIGO_EMPENHO").SetAsInteger(c.codigo);
    EXPECT_EQ(recusa([&] { f.DBEdit2Exit(f.DBEdit2); }), c.aviso != nullptr);
    EXPECT_EQ(texto(d.Q_FormaPagamento, "Empenho"), QString::fromUtf8(c.descricao));
    if (c.aviso) {
      ASSERT_EQ(prompts->asked().size(), 1);
      EXPECT_EQ(prompts->last().text, QString::fromUtf8(c.aviso));
      EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Warning);
      EXPECT_EQ(f.ActiveControl(), f.DBEdit2);
    } else {
      EXPECT_TRUE(prompts->asked().isEmpty());
    }
    campo(d.Q_FormaPagamento, "CODIGO_EMPENHO").Clear();
    f.SetActiveControl(f.DBEdit3);
  }
}

// Under the unified chart of accounts a commitment must be an active financial one whose code
// is a leaf ledger account of the order's company or of a company that has it as a branch;
// a refused line is not stored and stays in edit. Without the unified chart anything goes.
TEST_F(AcertoTest, UnifiedChartChecksTheLedgerAccount) {
  sql("INSERT INTO KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA) VALUES (1200100, 1, 1200002)");
  sql("INSERT INTO KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA) VALUES (1200101, 3, 1103)");
  const struct {
    int empenho;
    bool valida;
  } casos[] = {
      {2101, true},      // leaf of company 1
      {1200001, true},   // account of company 2, which has company 1 as a branch
      {1101, false},     // no account
      {1200002, false},  // an account, but the commitment is disabled
      {1103, false},     // an account of a company without company 1 among its branches
  };
  for (const auto& c : casos) EXPECT_EQ(ContaContabilValida(c.empenho, 1), c.valida) << c.empenho;
  sql("INSERT INTO KORVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA) VALUES (1200102, 1, 21010)");
  EXPECT_FALSE(ContaContabilValida(2101, 1)) << "an account with children";

  sql("UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = 1");
  TF_AcertoDetalhe& d = detalhe();
  TF_AcertoDetalheItem& f = linha(d, true);
  EXPECT_EQ(f.plano_contas_unificado, 1);
  EXPECT_EQ(f.Label7->text(), QString::fromUtf8("Conta Contábil"));
  const int antes = linhasGravadas();
  campo(d.Q_FormaPagamento, "CODIGO_FORMA_PAGAMENTO").SetAsInteger(1);
  campo(d.Q_FormaPagamento, "PERCENTAGEM").SetAsFloat(10);
  campo(d.Q_FormaPagamento, "VALOR").SetAsFloat(4862);
  campo(d.Q_FormaPagamento, "CODIGO_EMPENHO").SetAsInteger(1101);
  EXPECT_TRUE(recusa([&] { f.Grava(); }));
  EXPECT_EQ(prompts->last().text, QString::fromUtf8("Conta Contábil inválida, não pertencente á empresa ou não visível no "
                                                    "Módulo Financeiro! É necessário configurá-la no cadastro de Plano "
                                                    "de Contas! "));
  EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Error);
  EXPECT_EQ(linhasGravadas(), antes);
  EXPECT_EQ(d.Q_FormaPagamento->State(), DataSetState::Insert);
  campo(d.Q_FormaPagamento, "CODIGO_EMPENHO").SetAsInteger(1200001);
  f.Grava();
  EXPECT_EQ(linhasGravadas(), antes + 1);

  sql("UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = 0");
  item->Free();
  TF_AcertoDetalheItem& g = linha(d, true);
  EXPECT_EQ(g.Label7->text(), QStringLiteral("Empenho"));
  campo(d.Q_FormaPagamento, "CODIGO_EMPENHO").SetAsInteger(1101);
  g.Grava();
  EXPECT_EQ(linhasGravadas(), antes + 2);
}

// A line added through the buttons is stored with a new key, the settlement's id and the
// situation 'C', its due date typed as text read back as that date, and listed; altering and
// deleting work on the listed line; the settlement stays in edit.
TEST_F(AcertoTest, LinesAreAddedAlteredAndDeleted) {
  formaPagamento(99, "Data informada", 0);
  TF_AcertoDetalhe& d = detalhe(1200001);
  ASSERT_EQ(d.Q_FormaPagamento->RecordCount(), 0);
  // Altering or deleting without a line does nothing.
  d.SpeedButton5->Click();
  d.SpeedButton2->Click();
  EXPECT_TRUE(runner->runs().isEmpty());

  runner->then([this](Form& f) {
    auto& it = dynamic_cast<TF_AcertoDetalheItem&>(f);
    korva::db::Query* q = it.MainTable;
    campo(q, "CODIGO_FORMA_PAGAMENTO").SetAsInteger(99);
    it.DBEdit1Exit(it.DBEdit1);
    campo(q, "DATA").SetAsString(QStringLiteral("25/12/2031"));
    campo(q, "SEQUENCIAL_ESPECIE_TITULO").SetAsInteger(1);
    campo(q, "PERCENTAGEM").SetAsFloat(30);
    it.DBEdit3Exit(it.DBEdit3);
    campo(q, "CODIGO_EMPENHO").SetAsInteger(2101);
    it.B_Grava->Click();
  });
  d.SpeedButton1->Click();
  ASSERT_EQ(d.Q_FormaPagamento->RecordCount(), 1);
  EXPECT_EQ(d.MainTable->State(), DataSetState::Edit);
  const int id = campo(d.Q_FormaPagamento, "ID_ACERTO_FORMA_PAGAMENTO").AsInteger();
  EXPECT_GE(id, 1000);
  EXPECT_EQ(banco(QStringLiteral("SELECT ID_ACERTO || ' ' || SITUACAO_PAGAMENTO || ' ' || TO_CHAR(DATA, 'YYYY-MM-DD') || "
                                 "' ' || VALOR FROM KORVA_PEC.ACERTO_FORMA_PAGAMENTO WHERE ID_ACERTO_FORMA_PAGAMENTO = %1")
                      .arg(id)),
            QVariant(QStringLiteral("1200001 C 2031-12-25 11724")));
  EXPECT_EQ(texto(d.Q_FormaPagamento, "DATA"), QStringLiteral("25/12/2031"));
  EXPECT_EQ(texto(d.Q_FormaPagamento, "Especie Titulo"), QStringLiteral("DP"));

  // A double click alters the line: its date is free (form 99) and kept as typed.
  runner->then([this](Form& f) {
    auto& it = dynamic_cast<TF_AcertoDetalheItem&>(f);
    EXPECT_TRUE(it.AdrockDBDateTimeEdit1->isEnabled());
    campo(it.MainTable, "DATA").SetAsString(QStringLiteral("02/01/2032"));
    campo(it.MainTable, "VALOR").SetAsFloat(11000);
    it.B_Grava->Click();
  });
  d.DBGrid2->OnDblClick(d.DBGrid2);
  EXPECT_EQ(banco(QStringLiteral("SELECT TO_CHAR(DATA, 'DD/MM/YYYY') || ' ' || VALOR FROM "
                                 "KORVA_PEC.ACERTO_FORMA_PAGAMENTO WHERE ID_ACERTO_FORMA_PAGAMENTO = %1")
                      .arg(id)),
            QVariant(QStringLiteral("02/01/2032 11000")));

  prompts->answer(korva::ui::mrNo);
  d.SpeedButton2->Click();
  EXPECT_EQ(linhasGravadas(1200001), 1);
  prompts->answer(korva::ui::mrYes);
  d.SpeedButton2->Click();
  EXPECT_EQ(linhasGravadas(1200001), 0);
  EXPECT_EQ(d.Q_FormaPagamento->RecordCount(), 0);
  EXPECT_EQ(d.MainTable->State(), DataSetState::Edit);
}

// A line whose store fails is rolled back and stays in edit with the dialog; a retry stores it.
TEST_F(AcertoTest, FailedLineSaveRollsBackAndKeepsTheLine) {
  TF_AcertoDetalhe& d = detalhe();
  TF_AcertoDetalheItem& f = linha(d, true);
  const int antes = linhasGravadas();
  const int id = campo(d.Q_FormaPagamento, "ID_ACERTO_FORMA_PAGAMENTO").AsInteger();
  campo(d.Q_FormaPagamento, "CODIGO_FORMA_PAGAMENTO").SetAsInteger(1);
  campo(d.Q_FormaPagamento, "PERCENTAGEM").SetAsFloat(5);
  campo(d.Q_FormaPagamento, "VALOR").SetAsFloat(2431);
  // Another session took the key meanwhile.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ACERTO_FORMA_PAGAMENTO (ID_ACERTO_FORMA_PAGAMENTO, ID_ACERTO, "
                     "SITUACAO_PAGAMENTO) VALUES (%1, 1200001, 'C')")
          .arg(id));
  bool falhou = false;
  try {
    f.B_Grava->Click();
  } catch (const korva::Error& e) {
    falhou = true;
    EXPECT_TRUE(e.text().contains(QStringLiteral("ORA-00001"))) << e.text().toStdString();
  }
  EXPECT_TRUE(falhou);
  EXPECT_EQ(linhasGravadas(), antes);
  EXPECT_TRUE(framework::EmEdicao(*d.Q_FormaPagamento));
  EXPECT_FALSE(d.Q_FormaPagamento->database().InTransaction());
  EXPECT_EQ(numero(d.Q_FormaPagamento, "VALOR"), 2431);

  sql(QStringLiteral("DELETE FROM KORVA_PEC.ACERTO_FORMA_PAGAMENTO WHERE ID_ACERTO_FORMA_PAGAMENTO = %1").arg(id));
  f.Grava();
  EXPECT_EQ(linhasGravadas(), antes + 1);
}

// The ICMS statement is stored on the settlement by its save; documents longer than the 400
// characters the list shows are kept while left as they are.
TEST_F(AcertoTest, IcmsStatementIsStored) {
  const QString longo = QString(450, QLatin1Char('D'));
  sql(QStringLiteral("UPDATE KORVA_PEC.ACERTO SET DOCUMENTO_ICMS = '%1' WHERE ID_ACERTO = 1200000").arg(longo));
  TF_AcertoDetalhe& d = detalhe();
  EXPECT_EQ(texto(d.MainTable, "DOCUMENTO_ICMS").size(), 400);
  campo(d.MainTable, "DATA_ICMS").SetAsDateTime(QDateTime(QDate(2031, 3, 4), QTime(0, 0)));
  campo(d.MainTable, "CIDADE_ICMS").SetAsString(QStringLiteral("CAMPO GRANDE"));
  campo(d.MainTable, "ESPECIE_ICMS").SetAsString(QStringLiteral("NF"));
  campo(d.MainTable, "SERIE_ICMS").SetAsString(QStringLiteral("2"));
  d.Grava();
  EXPECT_EQ(banco("SELECT TO_CHAR(DATA_ICMS, 'DD/MM/YYYY') || '|' || CIDADE_ICMS || '|' || ESPECIE_ICMS || '|' || "
                  "SERIE_ICMS || '|' || LENGTH(DOCUMENTO_ICMS) FROM KORVA_PEC.ACERTO WHERE ID_ACERTO = 1200000"),
            QVariant(QStringLiteral("04/03/2031|CAMPO GRANDE|NF|2|450")));

  d.MainTable->Edit();
  campo(d.MainTable, "DOCUMENTO_ICMS").SetAsString(QStringLiteral("GTA 1"));
  d.Grava();
  EXPECT_EQ(banco("SELECT DOCUMENTO_ICMS FROM KORVA_PEC.ACERTO WHERE ID_ACERTO = 1200000"), QVariant(QStringLiteral("GTA 1")));
}

// The detail window's button stores pending lot edits, then shows the order's settlements.
TEST_F(AcertoTest, DetailWindowOpensTheViewer) {
  janelaSobre(kOrdem);
  F_OrdemCompraDetalhe = janela;
  abre(janela->Q_LoteAbate, "ID_ORDEM_COMPRA", kOrdem);
  ASSERT_TRUE(janela->Q_LoteAbate->Locate(QStringLiteral("ID_LOTE_ABATE"), 1200000));
  janela->Q_LoteAbate->Edit();
  campo(janela->Q_LoteAbate, "OBSERVACOES_ACERTO").SetAsString(QStringLiteral("Lote conferido"));
  janela->btnAcerto->setEnabled(true);
  double vista = 0;
  int linhas = 0;
  runner->then([&](Form& f) {
    auto& v = dynamic_cast<TF_Acerto&>(f);
    vista = v.FIdOrdemCompraGado;
    linhas = v.MainTable->RecordCount();
    EXPECT_EQ(F_Acerto.data(), &v);
  });
  janela->btnAcerto->Click();
  EXPECT_EQ(vista, kOrdem);
  EXPECT_EQ(linhas, 2);
  EXPECT_EQ(F_Acerto.data(), nullptr);
  EXPECT_EQ(banco("SELECT OBSERVACOES_ACERTO FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 1200000"),
            QVariant(QStringLiteral("Lote conferido")));
}

}  // namespace
