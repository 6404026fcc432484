// The list window's search dialog: the list parameters its search sets, the period on one of
// four dates with its last day whole, the code fields' checks and pickers, the two exclusive
// rancher fields, and the tool window that keeps its entries.
#include <algorithm>
#include <functional>
#include <vector>

#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/purchase_order_dialogs/U_OrdemCompraPesquisa.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using korva::db::ParamMap;

// Decodes the literal as UTF-8, so accented captions and messages compare correctly with the
// dialog's text.
QString u(const char* s) { return QString::fromUtf8(s); }

// Starts each test with the order list open and its search dialog already shown through the list's
// own button, so the tests drive the same form a user gets.
class OrdemCompraPesquisaTest : public OrdemCompraDetalheFixture {
protected:
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    // Fixes the local clock before the list and dialog open, because the default period comes from
    // it. The hour is mid-afternoon on purpose: a period expected to run from 00:00:00 to 23:59:59
    // then can't pass by just copying the current time.
    DefineRelogioLocal([] { return QDateTime(QDate(2031, 5, 10), QTime(15, 30)); });
    abreLista();
    lista->B_Pesquisa_Principal->Click();
    dialogo = F_OrdemCompraPesquisa;
    ASSERT_TRUE(dialogo);
  }
  void TearDown() override {
    // Puts an empty function in place of the fixed clock, so the 2031 date doesn't carry over into
    // later tests.
    DefineRelogioLocal({});
    OrdemCompraDetalheFixture::TearDown();
  }

  // Types a code and leaves its field; false when the field refused.
  static bool digita(TNumEdit* campo, double codigo) {
    campo->SetValue(codigo);
    // Leaving the field runs its check, and a refusal arrives as korva::Abort. Only that type is
    // caught, so any other exception still fails the test.
    try {
      campo->DoExit();
    } catch (const korva::Abort&) {
      return false;
    }
    return true;
  }
  // Reads the parameter straight from the list's table, so a test sees what the search really
  // handed to the query and not what the dialog displays.
  korva::db::Param& param(const char* nome) { return lista->MainTable->ParamByName(QString::fromLatin1(nome)); }
  // Sorted by number, so the tests compare which orders were found without depending on the list's
  // own ordering. A duplicate row would still show up as a difference.
  QList<int> listadas() {
    QList<int> l;
    for (const QVariant& v : coluna(lista->MainTable, "Número Ordem Compra")) l << v.toInt();
    std::sort(l.begin(), l.end());
    return l;
  }
  // An order of company 1's cattle line.
  void ordem(int id, const QString& situacao, const QDate& abate, const QString& extra = {}) {
    // The one date :d fills both the slaughter and the purchase date. Owner entity 10 and adviser
    // entity 20 are the same for every order, so a test that filters on another rancher can't
    // match through the order's owner.
    ParamMap p{{QStringLiteral("id"), id}, {QStringLiteral("s"), situacao}, {QStringLiteral("d"), abate.startOfDay()}};
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
                       "DATA_ABATE, DATA_COMPRA, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, ID_ENTIDADE_ACESSOR, "
                       "ID_PROPRIEDADE_RURAL, CABECA, CODIGO_FUNCIONARIO, ID_DESTINO_ABATE) "
                       "VALUES (:id, 1, 1, :d, :d, :s, 1, 10, 20, 1, 30, 1, 1)"),
        &p);
    if (!extra.isEmpty())
      sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET %1 WHERE ID_ORDEM_COMPRA_GADO = %2").arg(extra).arg(id));
  }

  // A QPointer turns null when the dialog is destroyed, which lets a test tell a hidden dialog
  // from a deleted one.
  QPointer<TF_OrdemCompraPesquisa> dialogo;
};

// Each case names only the parameters it cares about; the others go unchecked. The codes typed are
// not the values expected: adviser 2020 must reach the query as entity 20, and invoice rancher
// 2012 as entity 12 with PROPRIETARIO_NOTA at 1 to tell it from the order's rancher.
TEST_F(OrdemCompraPesquisaTest, TheSearchSetsTheListParametersFromTheEntries) {
  struct Caso {
    const char* caso;
    std::function<void(TF_OrdemCompraPesquisa&)> entrada;
    std::vector<std::pair<const char*, QVariant>> esperado;
  };
  // The server's day, kept apart from the fixed local clock: the case that clears the dates must
  // fall back to this one and not to 2031-05-10.
  const QDateTime servidor = DataHoraServidor().date().startOfDay();
  const std::vector<Caso> casos = {
      {"nothing typed: the day's defaults",
       [](TF_OrdemCompraPesquisa&) {},
       {{"EMPRESA", 1}, {"ID_LINHA_PRODUCAO", 1}, {"ASSESSOR", 0}, {"PROPRIETARIO", 0}, {"PROPRIETARIO_NOTA", 0},
        {"ID_ESPECIE_GADO", 0}, {"ID_ORDEM_COMPRA_GADO", 0}, {"ORDEM_COMPRA", 0}, {"ABATE", 0}, {"FECHAMENTO", 0},
        {"EMISSAO", 0}, {"SITUACAO1", "PE"}, {"SITUACAO2", "FE"}, {"SITUACAO3", "RE"}, {"SITUACAO4", ""},
        {"SITUACAO5", ""}, {"SITUACAO6", ""}, {"DATA_INICIO", QDateTime(QDate(2031, 5, 10), QTime(0, 0))},
        {"DATA_FIM", QDateTime(QDate(2031, 5, 10), QTime(23, 59, 59))}}},
      {"an adviser: his entity",
       [](TF_OrdemCompraPesquisa& d) { ASSERT_TRUE(digita(d.NumEdit4, 2020)); },
       {{"ASSESSOR", 20}, {"PROPRIETARIO", 0}, {"PROPRIETARIO_NOTA", 0}}},
      {"the order's rancher",
       [](TF_OrdemCompraPesquisa& d) { ASSERT_TRUE(digita(d.NumEdit5, 2011)); },
       {{"PROPRIETARIO", 11}, {"PROPRIETARIO_NOTA", 0}}},
      {"the invoice's rancher",
       [](TF_OrdemCompraPesquisa& d) { ASSERT_TRUE(digita(d.NumEdit1, 2012)); },
       {{"PROPRIETARIO", 12}, {"PROPRIETARIO_NOTA", 1}}},
      {"a species and an order number",
       [](TF_OrdemCompraPesquisa& d) {
         d.DBLookupComboBox1->setCurrentIndex(d.DBLookupComboBox1->findText(QStringLiteral("Bubalino")));
         d.NumEdit6->SetValue(1406);
       },
       {{"ID_ESPECIE_GADO", 2}, {"ID_ORDEM_COMPRA_GADO", 1406}}},
      {"the issue date between two days",
       [](TF_OrdemCompraPesquisa& d) {
         // The box is ticked before the dates are set, since ticking it brings up the clock's day
         // in the date field. Index 3 picks the issue date, and the last day is expected to run to
         // 23:59:59.
         d.CheckBox7->SetChecked(true);
         d.RadioGroup1->SetItemIndex(3);
         d.AdrockDateTimeEdit1->SetDate(QDate(2031, 3, 1));
         d.AdrockDateTimeEdit2->SetDate(QDate(2031, 3, 31));
       },
       {{"ORDEM_COMPRA", 0}, {"ABATE", 0}, {"FECHAMENTO", 0}, {"EMISSAO", 1},
        {"DATA_INICIO", QDateTime(QDate(2031, 3, 1), QTime(0, 0))},
        {"DATA_FIM", QDateTime(QDate(2031, 3, 31), QTime(23, 59, 59))}}},
      {"the purchase date",
       [](TF_OrdemCompraPesquisa& d) {
         // Index 0 raises ORDEM_COMPRA alone; the four date flags exclude one another.
         d.CheckBox7->SetChecked(true);
         d.RadioGroup1->SetItemIndex(0);
       },
       {{"ORDEM_COMPRA", 1}, {"ABATE", 0}, {"FECHAMENTO", 0}, {"EMISSAO", 0}}},
      {"dates cleared by the box: the server's day",
       [](TF_OrdemCompraPesquisa& d) {
         // Ticking and then unticking is not the same as never touching the box. The first case
         // keeps the local day up to 23:59:59, while here the emptied dates give the server's
         // midnight for both ends.
         d.CheckBox7->SetChecked(true);
         d.CheckBox7->SetChecked(false);
       },
       {{"ABATE", 0}, {"DATA_INICIO", servidor}, {"DATA_FIM", servidor}}},
      {"other situations",
       [](TF_OrdemCompraPesquisa& d) {
         // Each box feeds its own numbered parameter, and an unticked box sends an empty string
         // instead of closing the gap: SITUACAO1 goes empty while SITUACAO2 stays FE.
         d.CheckBox1->SetChecked(false);
         d.CheckBox4->SetChecked(true);
         d.CheckBox6->SetChecked(true);
       },
       {{"SITUACAO1", ""}, {"SITUACAO2", "FE"}, {"SITUACAO4", "AC"}, {"SITUACAO5", ""}, {"SITUACAO6", "CA"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    // Each case from the dialog as a fresh show leaves it, with the default boxes.
    dialogo->CheckBox7->SetChecked(false);
    for (auto* b : {dialogo->CheckBox1, dialogo->CheckBox2, dialogo->CheckBox3}) b->SetChecked(true);
    for (auto* b : {dialogo->CheckBox4, dialogo->CheckBox5, dialogo->CheckBox6}) b->SetChecked(false);
    // The order number survives closing and showing the dialog, as the situation boxes do, so it
    // must be zeroed by hand or 1406 would leak into the cases after it.
    dialogo->NumEdit6->SetValue(0);
    dialogo->Close();
    dialogo->Show();
    // An ASSERT inside the entry function leaves only that function, so after a failed entry the
    // search below still runs for the case.
    c.entrada(*dialogo);
    dialogo->SpeedButton1->Click();
    ASSERT_TRUE(lista->MainTable->Active());
    for (const auto& [nome, valor] : c.esperado) {
      // The expected value's type picks how the parameter is read: dates as date and time, text
      // literals as strings, and whole numbers compared as doubles.
      if (valor.typeId() == QMetaType::QDateTime)
        EXPECT_EQ(param(nome).AsDateTime(), valor.toDateTime()) << nome;
      else if (valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray)
        EXPECT_EQ(param(nome).AsString(), valor.toString()) << nome;
      else
        EXPECT_EQ(param(nome).AsFloat(), valor.toDouble()) << nome;
    }
  }
}

// The order number finds the order whatever its dates; the planner still shows only the days
// of its period.
TEST_F(OrdemCompraPesquisaTest, AnOrderNumberWithoutTheDateBoxFindsTheOrderAnyDay) {
  // The real current day, not the fixed 2031 clock. The orders and the planner's period are both
  // placed relative to it, so they stay in step whenever the test runs.
  const QDate hoje = QDate::currentDate();
  // Order 7001 lies 40 days ahead, beyond the planner's period, and 7002 two days ahead, inside
  // it. Both must be listed by number, yet the planner shows 0 items for the first and 1 for the
  // second.
  ordem(7001, QStringLiteral("PE"), hoje.addDays(40));
  ordem(7002, QStringLiteral("FE"), hoje.addDays(2));
  lista->cxDatePeriodo->SetDate(hoje);
  lista->B_Localiza->Click();
  for (int id : {7001, 7002}) {
    SCOPED_TRACE(id);
    dialogo->NumEdit6->SetValue(id);
    dialogo->SpeedButton1->Click();
    EXPECT_EQ(listadas(), QList<int>{id});
    lista->DBPlanner2->RebuildItems();
    EXPECT_EQ(lista->DBPlanner2->ItemCount(), id == 7001 ? 0 : 1);
  }
}

// "Pecuarista Nota" finds the orders whose settlement invoice comes from the rancher as a
// supplier: the supplier's code is not the rancher's key, its entity is.
TEST_F(OrdemCompraPesquisaTest, TheInvoiceRancherFindsTheOrdersOfHisInvoicesAsSupplier) {
  const QDate hoje = QDate::currentDate();
  // Supplier 2012 is entity 12 (code 2012); supplier 12 is another entity's.
  sql("DELETE FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR IN (12, 2012)");
  sql("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL) VALUES (2012, 12, 'Rancher 12')");
  sql("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL) VALUES (12, 11, 'Outro')");
  // Only 6051 should match. Order 6052 uses supplier code 12, equal to the rancher's entity key
  // but belonging to entity 11, so it would appear if key and code were mixed up. Order 6053 has
  // the right supplier but an invoice of type C.
  const struct {
    int ordem;
    int fornecedor;
    const char* tipo;
  } notas[] = {{6051, 2012, "P"}, {6052, 12, "P"}, {6053, 2012, "C"}};
  for (const auto& n : notas) {
    ordem(n.ordem, QStringLiteral("AC"), hoje);
    ParamMap p{{QStringLiteral("o"), n.ordem}, {QStringLiteral("f"), n.fornecedor}, {QStringLiteral("t"), QString::fromLatin1(n.tipo)}};
    // One number serves as order, settlement and invoice key, which keeps the chain easy to
    // follow: order to settlement, settlement to invoice, invoice to supplier, supplier to entity.
    sql("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO) VALUES (:o, :o)", &p);
    sql("INSERT INTO KORVA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, CODIGO_FORNECEDOR) VALUES (:o, :f)", &p);
    sql("INSERT INTO KORVA_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO, ID_NOTA_ENTRADA, TIPO_NOTA) VALUES (:o, :o, :t)", &p);
  }
  // The orders were created as AC, which the default boxes leave out; without this tick the list
  // would be empty whatever the rancher.
  dialogo->CheckBox4->SetChecked(true);
  ASSERT_TRUE(digita(dialogo->NumEdit1, 2012));
  dialogo->SpeedButton1->Click();
  EXPECT_EQ(listadas(), QList<int>{6051});
}

// Closings stamped at any time of the first and the last day are inside; the days around not.
TEST_F(OrdemCompraPesquisaTest, ClosingDatesFromTheFirstToTheLastDayBothIncluded) {
  // The times sit on the edges of March: 7101 is one minute too early, 7102 is on the first
  // midnight, 7105 on the midnight just after the period. Order 7104, at 18:30 on the last day, is
  // lost if the end is taken as 00:00 of the 31st.
  const struct {
    int id;
    QDateTime fechamento;
  } ordens[] = {
      {7101, QDateTime(QDate(2031, 2, 28), QTime(23, 59))}, {7102, QDateTime(QDate(2031, 3, 1), QTime(0, 0))},
      {7103, QDateTime(QDate(2031, 3, 15), QTime(9, 0))},   {7104, QDateTime(QDate(2031, 3, 31), QTime(18, 30))},
      {7105, QDateTime(QDate(2031, 4, 1), QTime(0, 0))},
  };
  for (const auto& o : ordens) {
    // Slaughter and purchase fall on 2 April, outside the period searched, so filtering on either
    // of those dates would find none of these orders.
    ordem(o.id, QStringLiteral("FE"), QDate(2031, 4, 2));
    ParamMap p{{QStringLiteral("f"), o.fechamento}, {QStringLiteral("id"), o.id}};
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET DATA_FECHAMENTO = :f WHERE ID_ORDEM_COMPRA_GADO = :id"), &p);
  }
  dialogo->CheckBox7->SetChecked(true);
  EXPECT_TRUE(dialogo->RadioGroup1->isEnabled());
  EXPECT_EQ(dialogo->AdrockDateTimeEdit1->Date(), QDate(2031, 5, 10));
  dialogo->RadioGroup1->SetItemIndex(2);
  dialogo->AdrockDateTimeEdit1->SetDate(QDate(2031, 3, 1));
  dialogo->AdrockDateTimeEdit2->SetDate(QDate(2031, 3, 31));
  dialogo->SpeedButton1->Click();
  EXPECT_EQ(listadas(), (QList<int>{7102, 7103, 7104}));

  dialogo->CheckBox7->SetChecked(false);
  EXPECT_FALSE(dialogo->RadioGroup1->isEnabled());
  EXPECT_FALSE(dialogo->AdrockDateTimeEdit2->isEnabled());
  EXPECT_TRUE(dialogo->AdrockDateTimeEdit1->text().isEmpty());
}

TEST_F(OrdemCompraPesquisaTest, TheDefaultBoxesLeaveCalculatedApprovedAndCancelledOrdersOut) {
  EXPECT_TRUE(dialogo->CheckBox1->Checked() && dialogo->CheckBox2->Checked() && dialogo->CheckBox3->Checked());
  EXPECT_FALSE(dialogo->CheckBox4->Checked() || dialogo->CheckBox5->Checked() || dialogo->CheckBox6->Checked());
  EXPECT_EQ(dialogo->RadioGroup1->ItemIndex(), 1);
  EXPECT_FALSE(dialogo->CheckBox7->Checked());
  dialogo->SpeedButton1->Click();
  // Without at least one row the loop below would pass without checking anything.
  ASSERT_GT(lista->MainTable->RecordCount(), 0);
  for (const QVariant& s : coluna(lista->MainTable, "Situação"))
    EXPECT_TRUE(QStringList({"PE", "FE", "RE"}).contains(s.toString())) << s.toString().toStdString();

  // No box at all lists nothing.
  for (auto* b : {dialogo->CheckBox1, dialogo->CheckBox2, dialogo->CheckBox3}) b->SetChecked(false);
  dialogo->SpeedButton1->Click();
  EXPECT_TRUE(lista->MainTable->IsEmpty());
}

TEST_F(OrdemCompraPesquisaTest, CodesOfTheWrongKindAreRefusedAndCleared) {
  const struct {
    const char* caso;
    // Pointers to members let one loop drive the three code fields, each paired with the label
    // that shows the name found.
    TNumEdit* TF_OrdemCompraPesquisa::*campo;
    korva::ui::Label* TF_OrdemCompraPesquisa::*nome;
    double codigo;
    const char* recusa;  // nullptr: accepted
    const char* mostrado;
  } casos[] = {
      {"an adviser", &TF_OrdemCompraPesquisa::NumEdit4, &TF_OrdemCompraPesquisa::Label6, 2020, nullptr,
       "Paulo Assessoria Pecuária"},
      {"a rancher as adviser", &TF_OrdemCompraPesquisa::NumEdit4, &TF_OrdemCompraPesquisa::Label6, 2010,
       "O Código selecionado não é um assessor válido! ", ""},
      {"no entity with the code", &TF_OrdemCompraPesquisa::NumEdit4, &TF_OrdemCompraPesquisa::Label6, 9999,
       "O Código selecionado não é um assessor válido! ", ""},
      {"no adviser", &TF_OrdemCompraPesquisa::NumEdit4, &TF_OrdemCompraPesquisa::Label6, 0, nullptr, "<Todos>"},
      {"an adviser as rancher", &TF_OrdemCompraPesquisa::NumEdit5, &TF_OrdemCompraPesquisa::Label7, 2020,
       "O Código selecionado não é um pecuarista válido! ", ""},
      {"a rancher of an invoice", &TF_OrdemCompraPesquisa::NumEdit1, &TF_OrdemCompraPesquisa::Label8, 2013, nullptr,
       "Sebastião Rodrigues"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Showing the dialog again zeroes the code fields and unlocks the rancher fields. The order
    // matters here: the refused code in NumEdit5 locks NumEdit1, which the next case needs.
    dialogo->Close();
    dialogo->Show();
    // Drops the earlier cases' messages, so the count of one below belongs to this case alone.
    prompts->clear();
    TNumEdit* campo = (*dialogo).*c.campo;
    EXPECT_EQ(digita(campo, c.codigo), c.recusa == nullptr);
    EXPECT_EQ(((*dialogo).*c.nome)->text(), u(c.mostrado));
    if (c.recusa) {
      ASSERT_EQ(prompts->asked().size(), 1);
      EXPECT_EQ(prompts->last().text, u(c.recusa));
      EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Information);
      EXPECT_EQ(campo->Value(), 0);
    } else {
      EXPECT_TRUE(prompts->asked().isEmpty());
      EXPECT_EQ(campo->Value(), c.codigo);
    }
  }
  // A refused adviser is no filter.
  dialogo->Close();
  dialogo->Show();
  // A valid adviser goes in first, so the refusal has something to undo: entity 20 must not stay
  // behind as a filter once 2010 is refused.
  ASSERT_TRUE(digita(dialogo->NumEdit4, 2020));
  EXPECT_FALSE(digita(dialogo->NumEdit4, 2010));
  dialogo->SpeedButton1->Click();
  EXPECT_EQ(param("ASSESSOR").AsFloat(), 0);
}

TEST_F(OrdemCompraPesquisaTest, TheTwoRancherFieldsExcludeEachOther) {
  // A field counts as free only when both it and its picker button are enabled.
  auto livre = [](TNumEdit* e, korva::ui::SpeedButton* b) { return e->isEnabled() && b->isEnabled(); };
  ASSERT_TRUE(digita(dialogo->NumEdit1, 2011));
  EXPECT_FALSE(livre(dialogo->NumEdit5, dialogo->SpeedButton3));
  EXPECT_EQ(dialogo->NumEdit5->Color(), korva::ui::clMenu());
  ASSERT_TRUE(digita(dialogo->NumEdit1, 0));
  EXPECT_TRUE(livre(dialogo->NumEdit5, dialogo->SpeedButton3));
  EXPECT_EQ(dialogo->NumEdit5->Color(), korva::ui::clWindow());

  // A refused order rancher still locks the invoice field until his field is left with 0.
  EXPECT_FALSE(digita(dialogo->NumEdit5, 2020));
  EXPECT_EQ(dialogo->NumEdit5->Value(), 0);
  EXPECT_FALSE(livre(dialogo->NumEdit1, dialogo->SpeedButton4));
  // The value was already 0 after the refusal; it is leaving the field with 0 that releases the
  // other one.
  ASSERT_TRUE(digita(dialogo->NumEdit5, 0));
  EXPECT_TRUE(livre(dialogo->NumEdit1, dialogo->SpeedButton4));

  // Shown again, both codes are 0 and neither field is locked.
  ASSERT_TRUE(digita(dialogo->NumEdit5, 2011));
  dialogo->Close();
  dialogo->Show();
  EXPECT_TRUE(livre(dialogo->NumEdit1, dialogo->SpeedButton4));
}

TEST_F(OrdemCompraPesquisaTest, ThePickerListsTheTypesEntitiesAndChecksTheChosenCode) {
  QStringList listados;
  // The handler is queued before the click because the picker opens, and is answered, during that
  // click. It captures listados by reference, so the list is still there to check afterwards.
  runner->then([&](korva::ui::Form& f) {
    auto& p = static_cast<TF_PesquisaGlobal5&>(f);
    for (const QVariant& v : coluna(p.Query, "Entidade")) listados << v.toString();
    ASSERT_TRUE(p.Query->Locate(QStringLiteral("Entidade"), 2021));
    p.B_OK->Click();
  });
  dialogo->SpeedButton2->Click();
  listados.sort();
  EXPECT_EQ(listados, (QStringList{"2020", "2021", "2022"}));
  EXPECT_EQ(dialogo->NumEdit4->Value(), 2021);
  EXPECT_EQ(dialogo->Label6->text(), QStringLiteral("Rui Corretor de Gado"));
  // The field shows code 2021, while the dialog keeps the entity's key, 21, for the query.
  EXPECT_EQ(dialogo->assessor, 21);

  // F3 in the invoice rancher's field opens the ranchers; a cancel changes nothing.
  runner->then([&](korva::ui::Form& f) {
    auto& p = static_cast<TF_PesquisaGlobal5&>(f);
    // Emptied first, because the advisers from the first picker are still in it and 2020 would
    // make the check below fail.
    listados = {};
    for (const QVariant& v : coluna(p.Query, "Entidade")) listados << v.toString();
    p.B_Cancela->Click();
  });
  int f3 = Qt::Key_F3;
  // Calls the key handler directly, so the test depends on neither focus nor a real key event.
  dialogo->NumEdit1->OnKeyDown(dialogo->NumEdit1, f3, Qt::NoModifier);
  EXPECT_TRUE(listados.contains(QStringLiteral("2010")));
  EXPECT_FALSE(listados.contains(QStringLiteral("2020")));
  EXPECT_EQ(dialogo->NumEdit1->Value(), 0);
}

TEST_F(OrdemCompraPesquisaTest, AToolWindowOfTheListThatKeepsItsEntriesWhenClosed) {
  EXPECT_TRUE(dialogo->windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(dialogo->parentWidget(), lista.data());
  EXPECT_TRUE(dialogo->isVisible());
  dialogo->NumEdit6->SetValue(1406);
  dialogo->CheckBox5->SetChecked(true);
  ASSERT_TRUE(digita(dialogo->NumEdit4, 2020));
  dialogo->B_Sair->Click();
  // The pointer would be null here had closing destroyed the dialog; it must only be hidden for
  // its entries to survive.
  ASSERT_TRUE(dialogo);
  EXPECT_FALSE(dialogo->isVisible());
  lista->B_Pesquisa_Principal->Click();
  EXPECT_TRUE(dialogo->isVisible());
  EXPECT_EQ(dialogo->NumEdit6->Value(), 1406);
  EXPECT_TRUE(dialogo->CheckBox5->Checked());
  EXPECT_EQ(dialogo->NumEdit4->Value(), 0);  // the code fields start again at 0
  EXPECT_TRUE(dialogo->Label6->text().isEmpty());
  EXPECT_EQ(dialogo->DBLookupComboBox1->KeyValue().toInt(), 0);
  EXPECT_EQ(dialogo->DBLookupComboBox1->Text(), QStringLiteral("<Todas>"));
}

}  // namespace
