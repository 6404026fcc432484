// The purchase-order list window on the suite database: the list of a line's slaughter period
// and its filters, the derived fields, the situation buttons, the defaults of a new order, the
// forecast button, the delete cascade, moving an order to another day, the filter dialog on
// the list, and new, alter and delete in the three window languages.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QScopeGuard>

#include "module/core/U_KORVA.h"
#include "module/framework/C_DetailGrid5.h"
#include "module/framework/C_FiltroGlobal2.h"
#include "module/korva/ModuloFixture.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "platform/db/Value.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Language.h"

namespace {

using korva::db::DataSetState;
using korva::db::ParamMap;

// The period around this date is 14 days to each side, so 1 January is column 0, the base date
// column 14 and 29 January column 28. The tests that compare with the server's or the machine's
// present day use that day instead.
const QDate kBase(2026, 1, 15);

// The helpers below work on the window in janela, so a test calls abre or abreEm, or creates the
// window itself, before it uses them. Orders may be written with ordem before or after that; one
// written later shows up with the next load of the list.
class OrdemCompraTest : public ModuloTest {
protected:
  // The session is put on company 1 before any window exists, so the queries a window opens when
  // it is created already run under that company.
  void SetUp() override {
    ModuloTest::SetUp();
    Sync();
    db.session().execute(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;"));
  }
  // The window goes before the base fixture takes down what it stands on. janela is a plain
  // pointer and does not notice a Free, so a test that frees the window itself must also set it to
  // nullptr, or this would free it a second time.
  void TearDown() override {
    if (janela) janela->Free();
    ModuloTest::TearDown();
  }

  // Creates a new window each time and overwrites janela without freeing the previous one; a loop
  // that opens several windows therefore frees the old one first. The global F_OrdemCompra points
  // to the same window before Show runs.
  TF_OrdemCompra* abre() {
    janela = korva::ui::Form::Create<TF_OrdemCompra>();
    F_OrdemCompra = janela;
    janela->Show();
    return janela;
  }
  // The window on the base date of the fixture's orders.
  TF_OrdemCompra* abreEm(const QDate& base) {
    // The first load made by abre is for the window's own starting date. Setting the edit is
    // followed by the click on B_Localiza, which loads the list again for the wanted period.
    abre();
    janela->cxDatePeriodo->SetDate(base);
    janela->B_Localiza->Click();
    return janela;
  }

  // Writes an order straight into the table, past the window's checks. What is not passed is
  // fixed: owner 10, agent 20, farm 1, 30 head. The parameter d is used twice, so purchase date
  // and slaughter date are the same day unless extra changes one of them.
  void ordem(int id, const QDate& abate, const char* situacao = "PE", int linha = 1, int empresa = 1,
             const QString& extra = {}) {
    ParamMap p{{QStringLiteral("id"), id},
               {QStringLiteral("e"), empresa},
               {QStringLiteral("l"), linha},
               {QStringLiteral("d"), abate.startOfDay()},
               {QStringLiteral("s"), QString::fromLatin1(situacao)}};
    db.session().execute(
        QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, "
                       "ID_LINHA_PRODUCAO, DATA_ABATE, DATA_COMPRA, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, "
                       "ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, CABECA, CODIGO_FUNCIONARIO, ID_DESTINO_ABATE) "
                       "VALUES (:id, :e, :l, :d, :d, :s, 1, 10, 20, 1, 30, 1, 1)"),
        &p);
    // extra is pasted into the statement as SQL text, so it must be a valid SET list such as
    // "KM_FRETE = 120". It runs after the insert and can therefore replace the fixed values above.
    if (!extra.isEmpty()) {
      ParamMap q{{QStringLiteral("id"), id}};
      db.session().execute(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ") + extra +
                               QStringLiteral(" WHERE ID_ORDEM_COMPRA_GADO = :id"),
                           &q);
    }
  }

  // The server's day on the fixture's base date: the header checks keep the slaughter date
  // within the company's window around it.
  static void servidorEm(const QDate& dia) {
    // The offset is a number of days from this machine's date to the wanted one: on 20 January
    // 2026, asking for 15 January gives -5. It belongs to the Session class and not to one
    // session, so it is set before the steps that depend on the server's day.
    korva::db::Session::setServerClockOffset(QDate::currentDate().daysTo(dia));
  }
  // Walks the whole table and leaves it at the end, so a caller that needs a certain current row
  // has to locate it afterwards. Orders numbered from 100 are skipped, which means a test must
  // number its own orders below 100 to see them here.
  QList<int> chaves() {
    QList<int> l;
    auto* t = janela->MainTable;
    for (t->First(); !t->Eof(); t->Next()) {
      const int id = t->FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger();
      if (id < 100) l << id;  // the demo's own orders are numbered from 100
    }
    // Sorted by number, so the expected lists do not depend on the order in which the query
    // returns the rows.
    std::sort(l.begin(), l.end());
    return l;
  }
  // Sets the query's parameters directly, without the window's controls. The table is closed first
  // and opened with the new values; a parameter that is not named keeps what the window gave it,
  // so each case changes just the filter it is about.
  void reabre(const QList<std::pair<const char*, QVariant>>& parametros) {
    auto* t = janela->MainTable;
    t->Close();
    for (const auto& [nome, valor] : parametros) t->ParamByName(QLatin1String(nome)).SetValue(valor);
    t->Open();
  }
  // Leaves the table on the located row, and several checks rely on that to read further fields of
  // the same order right after the call. A missing order is reported as a failure but does not
  // stop the test, since the function has to return a value.
  QString campo(int id, const char* nome) {
    EXPECT_TRUE(janela->MainTable->Locate(QStringLiteral("Número Ordem Compra"), id)) << id;
    return janela->MainTable->FieldByName(QString::fromUtf8(nome)).AsString();
  }
  QVariant banco(const QString& sql) { return db.session().scalar(sql); }
  int contaOrdens(int id) {
    return banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                     .arg(id))
        .toInt();
  }
  // The flags take rights away: true means the right is missing. direitos(false, true, false)
  // leaves insert and delete and removes update; three times false gives everything back.
  void direitos(bool noInsert, bool noUpdate, bool noDelete) { db.setRights(noInsert, noUpdate, noDelete); }

  // The planner item of an order, and the mouse on the planner as the user moves it.
  int itemDa(int id) {
    // Returns -1 when the order has no item on the planner. The delete checks use that as their
    // proof, while arrasta and cliqueDuplo pass the index straight on and so need an order that is
    // being shown.
    auto* planner = janela->DBPlanner2;
    for (int i = 0; i < planner->ItemCount(); ++i)
      if (planner->Item(i).ItemKey.toInt() == id) return i;
    return -1;
  }
  // sendEvent delivers the event before it returns, so the window's reaction is complete when the
  // helper comes back. A release carries NoButton as its pressed buttons, because Qt reports the
  // state after the event there.
  void mouse(QEvent::Type tipo, QPoint em) {
    QWidget* vp = janela->DBPlanner2->viewport();
    QMouseEvent e(tipo, QPointF(em), QPointF(vp->mapToGlobal(em)), Qt::LeftButton,
                  tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  }
  // Drags from the centre of the order's item to the centre of the first cell in the day's column.
  // Both points are computed before the press, while the item still lies in its place, and the day
  // has to be one of the planner's columns.
  void arrasta(int id, const QDate& dia) {
    auto* planner = janela->DBPlanner2;
    const QPoint de = planner->ItemRect(itemDa(id)).center();
    const QPoint para = planner->CellRect(planner->ColumnOf(dia), 0).center();
    mouse(QEvent::MouseButtonPress, de);
    // The pointer first moves 6 pixels from the press and then jumps to the target, so the planner
    // receives a gesture of several steps as from a real mouse.
    mouse(QEvent::MouseMove, de + QPoint(6, 0));
    mouse(QEvent::MouseMove, para);
    mouse(QEvent::MouseButtonRelease, para);
  }
  // This is the sequence Qt sends for a double click: the second press arrives as
  // MouseButtonDblClick, with a full click before it and a release after it.
  void cliqueDuplo(int id) {
    const QPoint em = janela->DBPlanner2->ItemRect(itemDa(id)).center();
    mouse(QEvent::MouseButtonPress, em);
    mouse(QEvent::MouseButtonRelease, em);
    mouse(QEvent::MouseButtonDblClick, em);
    mouse(QEvent::MouseButtonRelease, em);
  }

  // The filter dialog run with these criteria in place of the kept ones; the texts it showed.
  struct Criterio {
    // The texts are held as bare pointers and read only when the dialog runs, so their storage
    // must outlive the call to filtra. Literals do; a computed number needs a named variable. The
    // operator is read as Latin-1, but the value as UTF-8, which allows "Nº 49".
    const char* conector;
    QString campo;
    const char* operador;
    const char* valor;
  };
  // The dialog blocks the click that opens it, so the step that fills it in is queued first and
  // runs while B_Filtro->Click() is still waiting. An empty result means that no message was
  // shown, which the callers take as the filter being accepted.
  QStringList filtra(const QList<Criterio>& criterios) {
    runner->then([this, criterios](korva::ui::Form&) {
      // The dialog may still hold the criteria of an earlier run. They are deleted first, so that
      // the new ones are not combined with them and successive calls stay independent.
      korva::db::Query* q = janela->F_FiltroGlobal2->Q_Criterio;
      while (!q->IsEmpty()) q->Delete();
      for (const Criterio& c : criterios) {
        janela->F_FiltroGlobal2->NavInsert->Click();
        q->FieldByName(QStringLiteral("CONECTOR")).SetAsString(QString::fromLatin1(c.conector));
        q->FieldByName(QStringLiteral("CAMPO")).SetAsString(c.campo);
        q->FieldByName(QStringLiteral("OPERADOR")).SetAsString(QString::fromLatin1(c.operador));
        q->FieldByName(QStringLiteral("VALOR1")).SetAsString(QString::fromUtf8(c.valor));
      }
      janela->F_FiltroGlobal2->B_OK->Click();
    });
    // Earlier messages are dropped just before the click, so the returned texts belong to this run
    // of the dialog alone.
    prompts->clear();
    janela->B_Filtro->Click();
    return prompts->texts();
  }

  TF_OrdemCompra* janela = nullptr;
};

// Nine orders surround the period, and all but three miss it by one property: day, line, company,
// record type or situation. With the window's own filters 2, 3 and 9 remain; the cases then change
// one or more parameters and compare what enters or leaves that set.
TEST_F(OrdemCompraTest, ListsTheLinesOrdersOfThe29DaysAroundTheBaseDateAndAppliesTheFilters) {
  ordem(1, QDate(2025, 12, 31));                  // a day before the period
  ordem(2, QDate(2026, 1, 1));                    // first day
  ordem(3, QDate(2026, 1, 29), "CA");             // last day
  ordem(4, QDate(2026, 1, 30));                   // a day after
  ordem(5, QDate(2026, 1, 15), "FE", 2);          // another line of the company
  ordem(6, QDate(2026, 1, 15), "AP", 3, 2);       // another company
  ordem(7, QDate(2026, 1, 15), "PE", 1, 1, QStringLiteral("TIPO_REGISTRO = 'T'"));
  ordem(8, QDate(2026, 1, 10), "XX");             // a situation outside the list
  ordem(9, QDate(2026, 1, 10), "AC", 1, 1, QStringLiteral("ID_ENTIDADE_ACESSOR = 21, ID_ENTIDADE_PROPRIETARIO = 11"));
  // Gives order 9 an item of species 2. The orders written here have no other items, so the
  // species case must return 9 and nothing else.
  db.session().execute(QStringLiteral(
      "INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, ID_ESPECIE_GADO, "
      "QUANTIDADE, PESO_MEDIO, VALOR_ARROBA) VALUES (90001, 9, 2, 10, 15, 300)"));
  // Start of the chain the invoice cases follow: settlement 1 belongs to order 3 and is linked to
  // invoice 1, whose supplier 777 is entity 12. Order 3 is the one order with an invoice, although
  // its own owner is rancher 10.
  db.session().execute(QStringLiteral("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO) VALUES (1, 3)"));
  db.session().execute(QStringLiteral(
      "INSERT INTO KORVA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, CODIGO_FORNECEDOR) VALUES (1, 777)"));
  // Supplier 777 is entity 12: the invoice's rancher is that entity.
  db.session().execute(QStringLiteral("DELETE FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR IN (777, 778)"));
  db.session().execute(QStringLiteral(
      "INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL) VALUES (777, 12, 'Rancher 12')"));
  db.session().execute(QStringLiteral(
      "INSERT INTO KORVA_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO, ID_NOTA_ENTRADA, TIPO_NOTA) VALUES (1, 1, 'E')"));

  abreEm(kBase);
  EXPECT_EQ(chaves(), (QList<int>{2, 3, 9}));
  EXPECT_EQ(janela->DBPlanner2->ColumnCount(), 29);
  EXPECT_EQ(janela->DBPlanner2->ColumnDate(0), QDate(2026, 1, 1));
  // The planner starts scrolled to the base date, with the 14 earlier days to its left, instead of
  // showing the first day of the period.
  EXPECT_EQ(janela->DBPlanner2->FirstVisibleColumn(), 14);
  EXPECT_EQ(janela->DBPlanner2->ColumnDate(14), kBase);
  EXPECT_EQ(janela->DBPlanner2->Month(), 1);
  EXPECT_EQ(janela->DBPlanner2->Year(), 2026);
  EXPECT_EQ(janela->DBPlanner2->ItemCount(), 3);

  const struct {
    const char* caso;
    QList<std::pair<const char*, QVariant>> parametros;
    QList<int> esperado;
  } casos[] = {
      {"every line", {{"ID_LINHA_PRODUCAO", 0}}, {2, 3, 5, 9}},
      {"situations", {{"SITUACAO1", "CA"}, {"SITUACAO2", "AC"}, {"SITUACAO3", ""}, {"SITUACAO4", ""},
                      {"SITUACAO5", ""}, {"SITUACAO6", ""}}, {3, 9}},
      {"no date filter", {{"ABATE", 0}}, {1, 2, 3, 4, 9}},
      {"purchase date", {{"ABATE", 0}, {"ORDEM_COMPRA", 1}}, {2, 3, 9}},
      {"agent", {{"ASSESSOR", 21}}, {9}},
      {"order", {{"ID_ORDEM_COMPRA_GADO", 2}}, {2}},
      {"species", {{"ID_ESPECIE_GADO", 2}}, {9}},
      {"owner", {{"PROPRIETARIO", 11}}, {9}},
      {"invoice of any supplier", {{"PROPRIETARIO_NOTA", 1}}, {3}},
      {"invoice of the rancher as supplier", {{"PROPRIETARIO_NOTA", 1}, {"PROPRIETARIO", 12}}, {3}},
      {"the supplier's code is no rancher", {{"PROPRIETARIO_NOTA", 1}, {"PROPRIETARIO", 777}}, {}},
      {"invoice of another rancher", {{"PROPRIETARIO_NOTA", 1}, {"PROPRIETARIO", 11}}, {}},
  };
  // Each case gets a new window, so the parameters changed by the one before do not carry over.
  for (const auto& c : casos) {
    abreEm(kBase);
    reabre(c.parametros);
    EXPECT_EQ(chaves(), c.esperado) << c.caso;
    janela->Free();
    janela = nullptr;
  }
}

// Orders 20, 21 and 22 share 12 January, 23 and 24 share 13 January. The position campo_resource
// counts from 0 within a day, which gives 0, 1, 2 for the first group and starts again with 0, 1
// for the second.
TEST_F(OrdemCompraTest, DerivedFieldsPositionsItemTextAndFormats) {
  ordem(20, QDate(2026, 1, 12), "AC", 1, 1,
        QStringLiteral("NEGOCIACAO_MERCADO_FUTURO = 1, SITUACAO_NEGOCIACAO_M_FUTURO = 'R', ID_ENTIDADE_PROPRIETARIO = 14"));
  ordem(21, QDate(2026, 1, 12), "PE", 1, 1, QStringLiteral("NEGOCIACAO_MERCADO_FUTURO = 1"));
  ordem(22, QDate(2026, 1, 12), "FE", 1, 1, QStringLiteral("ID_PROPRIEDADE_RURAL = 4"));  // farm with its own CNPJ
  ordem(23, QDate(2026, 1, 13), "PE", 1, 1, QStringLiteral("KM_FRETE = 120"));
  ordem(24, QDate(2026, 1, 13), "PE", 1, 1, QStringLiteral("ID_ENTIDADE_PROPRIETARIO = 16, KM_FRETE = 80"));
  // A CPF stored with a blank after it is still a CPF.
  db.session().execute(QStringLiteral("UPDATE KORVA_VEN.ENTIDADE SET CPF_CNPJ = '368.017.331-84 ' WHERE ID_ENTIDADE = 16"));
  // Two weighings make two trips for order 23. Order 24 has a distance of 80 km but no weighing,
  // so it shows that kilometres without trips give Null and not zero.
  for (int p = 1; p <= 2; ++p)
    db.session().execute(QStringLiteral("INSERT INTO KORVA_PEC.PESAGEM_GADO (ID_PESAGEM_GADO, ID_ORDEM_COMPRA_GADO, PESO) "
                                        "VALUES (%1, 23, 15000)").arg(900 + p));
  // The newest request of order 20 was answered with a block.
  db.session().execute(QStringLiteral(
      "INSERT INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO, ID_ORDEM_COMPRA_GADO, "
      "SITUACAO_SOLICITACAO, STATUS) VALUES (900, 20, 1, 'Em processamento')"));
  // Request 901 is the newer one and decides the badge. If 900 were used, which is still being
  // processed, the item text of order 20 would not say "Bloqueado".
  db.session().execute(QStringLiteral(
      "INSERT INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO, ID_ORDEM_COMPRA_GADO, "
      "SITUACAO_SOLICITACAO, SITUACAO_MONITORAMENTO, STATUS) VALUES (901, 20, 2, 3, 'Concluído')"));
  abreEm(kBase);

  EXPECT_EQ(campo(20, "campo_resource").toInt(), 0);
  EXPECT_EQ(campo(21, "campo_resource").toInt(), 1);
  EXPECT_EQ(campo(22, "campo_resource").toInt(), 2);
  EXPECT_EQ(campo(23, "campo_resource").toInt(), 0);
  EXPECT_EQ(campo(24, "campo_resource").toInt(), 1);

  const QString crlf = QStringLiteral("\r\n");
  // The whole text is compared, so the order of the lines, the line breaks between them and the
  // markup are all fixed. The names of rancher and agent take 20 characters at most here and break
  // off inside a word. The future-market footer follows a BR and closes the text.
  EXPECT_EQ(campo(20, "NUMERO_DESCRICAO_OC"),
            QStringLiteral("<P align=\"center\" bgcolor=\"clSilver\"><B><FONT color=\"clRed\">Bloqueado</FONT></B></P>") +
                crlf + QStringLiteral("<P align=\"left\" >O.C: Nº 20</P>") + crlf +
                QStringLiteral("<P align=\"left\" >Pec: Agropecuária Três Ir</P>") + crlf +
                QStringLiteral("<P align=\"left\" >Ass: Paulo Assessoria Pec</P>") + crlf +
                QStringLiteral("<P align=\"left\" >Cabeças: 30</P>") + crlf +
                QStringLiteral("<BR><P align=\"center\" bgcolor=\"#BD7176\"><B><FONT color=\"clBlack\">Mercado "
                               "Futuro</FONT></B></P>"));
  // Order 21 has no monitoring request, which gives the yellow badge. It has a future-market
  // negotiation without a situation, so its footer has another colour than that of order 20, whose
  // situation is R.
  const QString semPedido = campo(21, "NUMERO_DESCRICAO_OC");
  EXPECT_TRUE(semPedido.startsWith(QStringLiteral(
      "<P align=\"center\" bgcolor=\"clSilver\"><B><FONT color=\"clYellow\">Não Solicitado</FONT></B></P>")));
  EXPECT_TRUE(semPedido.contains(QStringLiteral("bgcolor=\"#FFF493\"")));
  // Without a future-market negotiation the text ends with the head count.
  EXPECT_EQ(campo(23, "NUMERO_DESCRICAO_OC"),
            QStringLiteral("<P align=\"center\" bgcolor=\"clSilver\"><B><FONT color=\"clYellow\">Não Solicitado</FONT></B></P>") +
                crlf + QStringLiteral("<P align=\"left\" >O.C: Nº 23</P>") + crlf +
                QStringLiteral("<P align=\"left\" >Pec: Antônio Carlos Ferre</P>") + crlf +
                QStringLiteral("<P align=\"left\" >Ass: Paulo Assessoria Pec</P>") + crlf +
                QStringLiteral("<P align=\"left\" >Cabeças: 30</P>"));

  // Trips and kilometres come from the live weighings; without any, both are Null.
  campo(23, "Viagens");
  // Two weighings times the 120 km of the order give 240. The call to campo just before serves to
  // make order 23 the current row.
  EXPECT_EQ(janela->MainTable->FieldByName(QStringLiteral("Viagens")).AsInteger(), 2);
  EXPECT_EQ(janela->MainTable->FieldByName(QStringLiteral("Total Km")).AsFloat(), 240.0);
  campo(24, "Viagens");
  EXPECT_TRUE(janela->MainTable->FieldByName(QStringLiteral("Viagens")).IsNull());
  EXPECT_TRUE(janela->MainTable->FieldByName(QStringLiteral("Total Km")).IsNull());

  EXPECT_EQ(campo(20, "Descrição Situação"), QStringLiteral("Acerto Cal"));
  EXPECT_EQ(campo(21, "Descrição Situação"), QStringLiteral("Pendente"));
  EXPECT_EQ(campo(21, "CPF_CNPJ"), QStringLiteral("123.456.789-09"));    // rancher 10, typed with its mask
  EXPECT_EQ(campo(24, "CPF_CNPJ"), QStringLiteral("368.017.331-84"));    // rancher 16, a blank after it
  EXPECT_EQ(campo(20, "CPF_CNPJ"), QStringLiteral("33.000.167/0001-01"));  // rancher 14, a firm
  // Order 22 uses farm 4, whose own number takes the place of the rancher's. It is expected as
  // bare digits, while the numbers taken from the ranchers carry their punctuation.
  EXPECT_EQ(campo(22, "CPF_CNPJ"), QStringLiteral("12345678000195"));      // the farm's own
  campo(20, "Distância Total");
  EXPECT_DOUBLE_EQ(janela->MainTable->FieldByName(QStringLiteral("Distância Total")).AsFloat(), 67.5);  // 15 + 52.5
  EXPECT_EQ(campo(20, "Cidade"), QStringLiteral("Rondonópolis"));

  // The text carries the server's present day, not the base date. Month names are padded with
  // blanks to nine characters, the length of FEVEREIRO, as Oracle does for a month name in a date
  // format; MARÇO is therefore followed by four blanks before the blank of " de".
  const QDate hoje = DataHoraServidor().date();
  const char* meses[] = {"JANEIRO  ", "FEVEREIRO", "MARÇO    ", "ABRIL    ", "MAIO     ", "JUNHO    ",
                         "JULHO    ", "AGOSTO   ", "SETEMBRO ", "OUTUBRO  ", "NOVEMBRO ", "DEZEMBRO "};
  EXPECT_EQ(campo(20, "Emissão"), QStringLiteral("%1 de %2 de %3")
                                      .arg(hoje.day(), 2, 10, QLatin1Char('0'))
                                      .arg(QString::fromUtf8(meses[hoje.month() - 1]))
                                      .arg(hoje.year()));
  EXPECT_EQ(janela->MainTable->FieldByName(QStringLiteral("PESO_ORIGEM")).DisplayFormat(),
            QStringLiteral("##,###,##0.000"));
  EXPECT_EQ(janela->MainTable->FieldByName(QStringLiteral("PERCENTUAL_ACRESCIMO_FUNRURAL")).DisplayFormat(),
            QStringLiteral("##,###,##0.0"));
  EXPECT_EQ(janela->MainTable->FieldByName(QStringLiteral("Valor Total")).DisplayFormat(), QStringLiteral("#,##0.00"));
}

// The buttons are checked without storing an order for each situation: AtivaBotoes receives a
// dataset, and a one-row query with the situation column is enough for it.
TEST_F(OrdemCompraTest, SituationButtonsBySituationAndApprovalRight) {
  abre();
  // Expected state of one button: enabled or not, the name of its picture and its hint.
  // ImageRetorna is the picture a button takes when it would undo its step.
  struct Botao {
    bool ligado;
    const char* glifo;
    const char* dica;
  };
  // The approval right matters for the fourth button: in FE it allows approving and in AP undoing
  // the approval. Picture and hint follow the situation even when the button is disabled, as in
  // AC, where the third one already offers the undo but cannot be pressed.
  const struct {
    const char* situacao;
    bool aprovador;
    Botao b[4];
  } casos[] = {
      {"PE", true, {{true, "ImageFechar", "Fecha Ordem Compra"}, {true, "ImageCancelar", "Cancela Aprovação"},
                    {false, "ImageCalcular", "Calcula Ordem Compra"}, {false, "ImageAprovar", "Aprova Ordem Compra"}}},
      {"FE", true, {{true, "ImageRetorna", "Desfazer fechamento"}, {false, "ImageCancelar", "Cancela Aprovação"},
                    {false, "ImageCalcular", "Calcula Ordem Compra"}, {true, "ImageAprovar", "Aprova Ordem Compra"}}},
      {"FE", false, {{true, "ImageRetorna", "Desfazer fechamento"}, {false, "ImageCancelar", "Cancela Aprovação"},
                     {false, "ImageCalcular", "Calcula Ordem Compra"}, {false, "ImageAprovar", "Aprova Ordem Compra"}}},
      {"CA", true, {{false, "ImageFechar", "Fecha Ordem Compra"}, {true, "ImageRetorna", "Desfazer cancelamento"},
                    {false, "ImageCalcular", "Calcula Ordem Compra"}, {false, "ImageAprovar", "Aprova Ordem Compra"}}},
      {"AC", true, {{false, "ImageFechar", "Fecha Ordem Compra"}, {false, "ImageCancelar", "Cancela Aprovação"},
                    {false, "ImageRetorna", "Desfazer calculo de acerto"}, {false, "ImageAprovar", "Aprova Ordem Compra"}}},
      {"AP", true, {{false, "ImageFechar", "Fecha Ordem Compra"}, {false, "ImageCancelar", "Cancela Aprovação"},
                    {false, "ImageCalcular", "Calcula Ordem Compra"}, {true, "ImageRetorna", "Desfazer aprovação"}}},
      {"AP", false, {{false, "ImageFechar", "Fecha Ordem Compra"}, {false, "ImageCancelar", "Cancela Aprovação"},
                     {false, "ImageCalcular", "Calcula Ordem Compra"}, {false, "ImageRetorna", "Desfazer aprovação"}}},
      {"RE", true, {{false, "ImageFechar", "Fecha Ordem Compra"}, {false, "ImageCancelar", "Cancela Aprovação"},
                    {false, "ImageCalcular", "Calcula Ordem Compra"}, {false, "ImageAprovar", "Aprova Ordem Compra"}}},
  };
  korva::ui::SpeedButton* botoes[] = {janela->SpeedButton1, janela->SpeedButton2, janela->SpeedButton3,
                                      janela->SpeedButton4};
  for (const auto& c : casos) {
    // The right is rebuilt from an empty table for each case. The click on B_Localiza comes after
    // the change, so that the window works with the new state of the table and not with the one it
    // read on opening.
    db.session().execute(QStringLiteral("DELETE FROM KORVA_PEC.PERMISSAO_APROVACAO"));
    if (c.aprovador)
      db.session().execute(QStringLiteral("INSERT INTO KORVA_PEC.PERMISSAO_APROVACAO (CODIGO_EMPRESA, USUARIO) "
                                          "VALUES (1, '%1')").arg(QLatin1String(korva::test::TestDatabase::kUser)));
    janela->B_Localiza->Click();
    korva::db::Query linha(QStringLiteral("Data_Base"));
    linha.SQL().SetText(QStringLiteral("SELECT '%1' \"Situação\" FROM DUAL").arg(QLatin1String(c.situacao)));
    linha.Open();
    janela->AtivaBotoes(&linha);
    for (int i = 0; i < 4; ++i) {
      const std::string onde = std::string(c.situacao) + (c.aprovador ? " approver" : " other") + " button " +
                               std::to_string(i + 1);
      EXPECT_EQ(botoes[i]->isEnabled(), c.b[i].ligado) << onde;
      EXPECT_EQ(TF_OrdemCompra::Glifo(botoes[i]), QLatin1String(c.b[i].glifo)) << onde;
      EXPECT_EQ(botoes[i]->toolTip(), QString::fromUtf8(c.b[i].dica)) << onde;
    }
  }
}

TEST_F(OrdemCompraTest, ApprovalRightFollowsTheLinesCompanyAndMatchesTheUserExactly) {
  // Used as a LIKE pattern, '%' would match any user name. The check further down that company 2
  // gives no permission therefore proves that the names are compared for equality.
  db.session().execute(QStringLiteral("INSERT INTO KORVA_PEC.PERMISSAO_APROVACAO (CODIGO_EMPRESA, USUARIO) VALUES (2, '%')"));
  db.session().execute(QStringLiteral("INSERT INTO KORVA_PEC.PERMISSAO_APROVACAO (CODIGO_EMPRESA, USUARIO) VALUES (2, 'TEST_')"));
  abre();
  ASSERT_EQ(janela->Q_Empresa->RecordCount(), 3);  // company 1's lines first, the inactive and process ones left out
  EXPECT_EQ(janela->Q_Permissao->RecordCount(), 1);  // the demo's approver of company 1

  // Looks the line up by its text and yields -1 if it is missing, so the assertion after it stops
  // the test before a wrong index is sent to the window.
  const int filial = [&] {
    for (int i = 0; i < janela->DBLookupComboBox1->count(); ++i)
      if (janela->DBLookupComboBox1->itemText(i) == QStringLiteral("Abate Bovinos Filial")) return i;
    return -1;
  }();
  ASSERT_EQ(filial, 2);
  // The signal is emitted by hand with the index, as for a pick by the user. The row of Q_Empresa
  // moves to that line, and permission, parameters and the forecast button follow its company.
  emit janela->DBLookupComboBox1->activated(filial);
  EXPECT_EQ(janela->Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger(), 2);
  EXPECT_EQ(janela->Q_Permissao->ParamByName(QStringLiteral("EMPRESA")).AsInteger(), 2);
  EXPECT_TRUE(janela->Q_Permissao->IsEmpty());  // neither pattern matches the user
  EXPECT_EQ(janela->Q_Parametros->FieldByName(QStringLiteral("APROVACAO_ORDEM_COMPRA")).AsInteger(), 0);
  EXPECT_FALSE(janela->btnFecharPrevisao->isVisibleTo(janela));  // company 2 does not close forecasts

  emit janela->DBLookupComboBox1->activated(0);
  EXPECT_EQ(janela->Q_Permissao->RecordCount(), 1);
  EXPECT_TRUE(janela->btnFecharPrevisao->isVisibleTo(janela));
}

TEST_F(OrdemCompraTest, NewOrderDefaultsAndTheForecastButton) {
  const QDate hoje = QDate::currentDate();
  // Positions in a day count from 0, so the new order's position equals the number of orders
  // already there: with 7 orders today it gets 7. The count is therefore taken before the insert.
  const int noDia = banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE DATA_ABATE = TRUNC(SYSDATE)"))
                        .toInt();
  abre();
  auto* t = janela->MainTable;
  // Reading NEXTVAL uses up a number itself, so the window's insert must receive the one after it.
  const double antes = banco(QStringLiteral("SELECT KORVA_PEC.SQ_ORDEM_COMPRA_GADO.NEXTVAL FROM DUAL")).toDouble();
  t->Insert();
  // Returns the variant rather than a number, so that Null can be told apart from zero.
  auto f = [t](const char* n) { return t->FieldByName(QString::fromUtf8(n)).AsVariant(); };
  EXPECT_EQ(f("Número Ordem Compra").toDouble(), antes + 1);
  EXPECT_EQ(f("ID_ORDEM_COMPRA_GADO").toDouble(), antes + 1);
  EXPECT_EQ(f("Empresa").toInt(), 1);
  EXPECT_EQ(f("ID_LINHA_PRODUCAO").toInt(), 1);
  EXPECT_EQ(f("Situação").toString(), QStringLiteral("PE"));
  EXPECT_EQ(f("Comprador").toString(), UsuarioAtual());
  for (const char* um : {"Peso Morto", "Pesar Balança", "Código Moeda"}) EXPECT_EQ(f(um).toInt(), 1) << um;
  EXPECT_EQ(f("Tipo Frete").toString(), QStringLiteral("C"));
  EXPECT_EQ(f("TIPO_ABATE").toString(), QStringLiteral("P"));
  for (const char* zero : {"VALOR_ICMS", "Valor Total", "CABECA", "NEGOCIACAO_MERCADO_FUTURO", "Funrural"}) {
    // A Null would also turn into 0.0 in the next check, so the field is first shown to hold a
    // value at all.
    EXPECT_FALSE(korva::db::isNull(f(zero))) << zero;
    EXPECT_EQ(f(zero).toDouble(), 0.0) << zero;
  }
  for (const char* dia : {"Data", "DATA_EMISSAO", "Data Embarque", "Data Abate"})
    EXPECT_EQ(t->FieldByName(QString::fromUtf8(dia)).AsDateTime(), hoje.startOfDay()) << dia;
  EXPECT_EQ(f("campo_resource").toInt(), noDia);

  // Saved through the insert statement, the row is a purchase order the list shows.
  preencheOrdemValida(*t);
  // Post puts the row into the table's cache, ApplyUpdates writes it to the database and
  // CommitUpdates empties the cache. The query below then reads record type C, situation PE and
  // freight type C in one string, "CPEC".
  t->Post();
  t->ApplyUpdates();
  t->CommitUpdates();
  EXPECT_EQ(banco(QStringLiteral("SELECT TIPO_REGISTRO || SITUACAO || TIPO_FRETE FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                 "WHERE ID_ORDEM_COMPRA_GADO = %1").arg(antes + 1)).toString(),
            QStringLiteral("CPEC"));

  // The demo closes the bovine line's forecast for the past week only.
  const struct {
    // One day on each side of today: three days back the forecast is closed and the button offers
    // to open it again, three days ahead it offers to close it.
    QDate dia;
    const char* legenda;
    const char* dica;
  } previsao[] = {
      {hoje.addDays(-3), "&Reabrir Previsão Abate", "Reabrir previsão de Escala de Abate por linha"},
      {hoje.addDays(3), "&Fechar Previsão Abate", "Fechar previsão de Escala de Abate por linha"},
  };
  janela->B_Localiza->Click();
  for (const auto& p : previsao) {
    // Moving to a row of the wanted day is all that happens here; caption and hint must follow the
    // current row without any further call.
    ASSERT_TRUE(t->Locate(QStringLiteral("Data Abate"), p.dia.startOfDay())) << p.legenda;
    EXPECT_EQ(janela->btnFecharPrevisao->text(), QString::fromUtf8(p.legenda));
    EXPECT_EQ(janela->btnFecharPrevisao->toolTip(), QString::fromUtf8(p.dica));
  }
  // With a current row every action of the toolbar is enabled.
  for (QWidget* b : {static_cast<QWidget*>(janela->B_Print), static_cast<QWidget*>(janela->b_enviar),
                     static_cast<QWidget*>(janela->B_Pesquisa_Principal), static_cast<QWidget*>(janela->btnReprogramar),
                     static_cast<QWidget*>(janela->btnFecharPrevisao)})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(OrdemCompraTest, DeleteCascadeLotsOnlyForACancelledOrderUnderPurchaseAuthority) {
  // Each order gets two lots, for order 30 the numbers 30 and 1030 with origins A and M. One of
  // them goes only when the order is cancelled and the purchase authority is active. Order 31
  // lacks the first condition and 32 the second, so both keep their two lots.
  const struct {
    int ordem;
    const char* situacao;
    int alcada;
    int lotesRestantes;
  } casos[] = {{30, "CA", 1, 1}, {31, "PE", 1, 2}, {32, "CA", 0, 2}};
  for (const auto& c : casos) {
    ordem(c.ordem, kBase, c.situacao);
    for (const char* sql : {"INSERT INTO KORVA_PEC.MODIFICA_OC (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO) VALUES (%1, %1)",
                            "INSERT INTO KORVA_PEC.MODIFICA_OC_ITEM (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO) VALUES (%1, %1)",
                            "INSERT INTO KORVA_PEC.MODIFICA_OC_PRAZO (ID_MODIFICA_OC, ID_ORDEM_COMPRA_GADO) VALUES (%1, %1)",
                            "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM) VALUES (%1, %1, 'A')",
                            "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM) VALUES (%1 + 1000, %1, 'M')"})
      db.session().execute(QString::fromLatin1(sql).arg(c.ordem));
    // The statement has no WHERE and so sets the parameter for all companies. It runs before
    // abreEm, so the window is opened with the setting already in place.
    db.session().execute(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = %1").arg(c.alcada));
    abreEm(kBase);
    ASSERT_TRUE(janela->MainTable->Locate(QStringLiteral("Número Ordem Compra"), c.ordem));
    // The delete is made on the dataset itself, without the window's button, so no question has to
    // be answered and the cascade is seen alone.
    janela->MainTable->Delete();
    janela->MainTable->ApplyUpdates();
    janela->MainTable->CommitUpdates();
    const QString onde = QStringLiteral(" WHERE ID_ORDEM_COMPRA_GADO = %1").arg(c.ordem);
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_GADO") + onde).toInt(), 0);
    for (const char* tabela : {"MODIFICA_OC", "MODIFICA_OC_ITEM", "MODIFICA_OC_PRAZO"})
      EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.%1").arg(QLatin1String(tabela)) + onde).toInt(), 0)
          << tabela;
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.LOTE_ABATE") + onde).toInt(), c.lotesRestantes)
        << c.ordem;
    janela->Free();
    janela = nullptr;
  }
}

// A window whose header check refuses one day.
class OrdemComRecusa : public TF_OrdemCompra {
public:
  QDate recusado;
  // Takes the place of the window's own check and does not call it. Days other than recusado pass
  // unchecked, so the moves do not depend on the server's date. Abort is the exception that
  // cancels the post without being an error to report.
  void MainTableBeforePost(korva::db::Dataset& d) override {
    if (d.FieldByName(QStringLiteral("Data Abate")).AsDateTime().date() == recusado) throw korva::Abort();
  }
};

TEST_F(OrdemCompraTest, DragSavesTheSlaughterDateAndARefusedOneLeavesNothingBehind) {
  ordem(40, QDate(2026, 1, 10));
  ordem(41, QDate(2026, 1, 10));
  // abre would create the plain window, so the steps of abreEm are repeated here with the derived
  // class. That is also what makes the static_cast on the next line valid.
  janela = korva::ui::Form::Create<OrdemComRecusa>();
  auto* recusa = static_cast<OrdemComRecusa*>(janela);
  recusa->recusado = QDate(2026, 1, 20);
  janela->Show();
  janela->cxDatePeriodo->SetDate(kBase);
  janela->B_Localiza->Click();
  auto* planner = janela->DBPlanner2;
  auto* t = janela->MainTable;
  auto dataNoBanco = [&](int id) {
    return banco(QStringLiteral("SELECT TO_CHAR(DATA_ABATE, 'DD/MM/YYYY') FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                "WHERE ID_ORDEM_COMPRA_GADO = %1").arg(id)).toString();
  };
  // The item is looked up again by its key for each use instead of being kept, because a save may
  // rebuild the planner's list and leave an old reference without its item.
  auto item = [&](int id) -> korva::ui::PlannerItem& {
    for (int i = 0; i < planner->ItemCount(); ++i)
      if (planner->Item(i).ItemKey.toInt() == id) return planner->Item(i);
    throw korva::Error(QStringLiteral("no item"));
  };
  // Calls the planner's event directly, without mouse events, so that an exception from the save
  // reaches the test. From 10 to 12 January the columns are 9 and 11; an item covers one day, so
  // its first and last column are the same.
  auto move = [&](int id, const QDate& dia) {
    korva::ui::PlannerItem& it = item(id);
    const int de = planner->ColumnOf(it.ItemBegin);
    const int para = planner->ColumnOf(dia);
    planner->OnItemMove(planner, it, de, de, it.ItemPos, para, para, 0);  // as the planner reports a drop
  };

  move(40, QDate(2026, 1, 12));
  EXPECT_EQ(dataNoBanco(40), QStringLiteral("12/01/2026"));
  EXPECT_FALSE(t->UpdatesPending());
  EXPECT_EQ(item(40).ItemBegin, QDate(2026, 1, 12));

  // Refused by the header check: nothing written, the row out of edit, the item on its day.
  EXPECT_THROW(move(41, recusa->recusado), korva::Abort);
  // Had the row stayed in edit or in the cache, the next ApplyUpdates, made for another order,
  // would try to write this refused date as well.
  EXPECT_EQ(t->State(), DataSetState::Browse);
  EXPECT_FALSE(t->UpdatesPending());
  EXPECT_EQ(dataNoBanco(41), QStringLiteral("10/01/2026"));
  EXPECT_EQ(item(41).ItemBegin, QDate(2026, 1, 10));
  EXPECT_EQ(t->FieldByName(QStringLiteral("Data Abate")).AsDateTime().date(), QDate(2026, 1, 10));

  // A failing update (the row vanished under us): the error reaches the caller and the row stays.
  db.session().execute(QStringLiteral("DELETE FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 41"));
  EXPECT_THROW(move(41, QDate(2026, 1, 14)), korva::Error);
  // Order 41 no longer exists in the database, but the list keeps its row with the old date: a
  // failed save takes back the change in memory and does not reload.
  EXPECT_EQ(t->State(), DataSetState::Browse);
  EXPECT_FALSE(t->UpdatesPending());
  EXPECT_EQ(item(41).ItemBegin, QDate(2026, 1, 10));

  // A later save of another order writes only that order.
  move(40, QDate(2026, 1, 13));
  EXPECT_EQ(dataNoBanco(40), QStringLiteral("13/01/2026"));
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 41")).toInt(),
            0);
}

// Uses real mouse events and the window's own header check, unlike the drag test before it. The
// same gesture is made twice, first without and then with the update right, so the right is the
// one difference between refusal and save.
TEST_F(OrdemCompraTest, ADragByAUserWithoutTheUpdateRightIsRefusedAndTheItemGoesBack) {
  // The window's header check compares the slaughter date with the server's day; without this, the
  // second drag could be refused for its date.
  servidorEm(kBase);
  ordem(45, kBase);
  abreEm(kBase);
  // The drag takes its coordinates from the planner's rectangles, so the window gets a fixed size
  // and the pending layout events are handled before any mouse event is sent.
  janela->resize(1280, 720);
  QApplication::processEvents();
  direitos(false, true, false);  // taken away after the window was shown
  arrasta(45, kBase.addDays(2));
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Usuário sem permissão para alterar registros!")});
  EXPECT_EQ(janela->DBPlanner2->Item(itemDa(45)).ItemBegin, kBase);
  EXPECT_EQ(banco(QStringLiteral("SELECT TO_CHAR(DATA_ABATE, 'DD/MM/YYYY') FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                 "WHERE ID_ORDEM_COMPRA_GADO = 45")).toString(),
            kBase.toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_EQ(janela->MainTable->State(), DataSetState::Browse);
  EXPECT_FALSE(janela->MainTable->UpdatesPending());

  // With the right the same drag moves the order.
  direitos(false, false, false);
  arrasta(45, kBase.addDays(2));
  EXPECT_EQ(janela->DBPlanner2->Item(itemDa(45)).ItemBegin, kBase.addDays(2));
  EXPECT_EQ(banco(QStringLiteral("SELECT TO_CHAR(DATA_ABATE, 'DD/MM/YYYY') FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                 "WHERE ID_ORDEM_COMPRA_GADO = 45")).toString(),
            kBase.addDays(2).toString(QStringLiteral("dd/MM/yyyy")));
}

TEST_F(OrdemCompraTest, EveryCloseUpOfTheLineListReloads) {
  abreEm(kBase);
  auto* combo = janela->DBLookupComboBox1;
  // The order is in the database but not in the loaded list. Its appearance later is thus the
  // proof that the list was read again.
  ordem(46, kBase);  // written after the list was loaded
  ASSERT_TRUE(chaves().isEmpty());

  // Opened and closed again without a new pick.
  combo->showPopup();
  // Closing the list does not reload at once: the work is marked as pending and done when the
  // event loop runs, which is why processEvents follows hidePopup.
  ASSERT_TRUE(combo->CloseUpPending());
  combo->hidePopup();
  QApplication::processEvents();
  EXPECT_FALSE(combo->CloseUpPending());
  EXPECT_EQ(chaves(), QList<int>{46});
  EXPECT_EQ(janela->DBPlanner2->FirstVisibleColumn(), 14);

  // A pick in the list (Qt closes the list first, then makes the pick current): one reload,
  // with the picked line.
  int aberturas = 0;
  // The window's own handler is kept and still called, so the window behaves as usual while the
  // reloads are counted.
  const auto antes = janela->MainTable->AfterOpen;
  janela->MainTable->AfterOpen = [&](korva::db::Dataset& d) {
    ++aberturas;
    antes(d);
  };
  combo->showPopup();
  combo->hidePopup();
  combo->setCurrentIndex(2);
  emit combo->activated(2);
  QApplication::processEvents();
  // Closing the list and picking a line would each be a reason to reload. As the first one waits
  // for the event loop, it finds the pick already made and both end in a single opening.
  EXPECT_EQ(aberturas, 1);
  EXPECT_EQ(janela->MainTable->ParamByName(QStringLiteral("EMPRESA")).AsInteger(), 2);
  // Index 2 is a line of company 2, and order 46 belongs to company 1, so the empty list confirms
  // that the new line was used.
  EXPECT_TRUE(chaves().isEmpty());

  // Hiding the window closes no list that was not open.
  aberturas = 0;
  janela->Close();
  QApplication::processEvents();
  EXPECT_EQ(aberturas, 0);
}

TEST_F(OrdemCompraTest, TheFilterDialogFiltersOnEveryColumnComputedOnesIncluded) {
  // On the base date order 47 has position 0 and 48 position 1; 49 is alone on the next day with
  // position 0. The single weighing belongs to 48. Each computed column thus separates the orders
  // in a way the cases can check.
  ordem(47, kBase);
  ordem(48, kBase, "FE");
  ordem(49, kBase.addDays(1));
  db.session().execute(QStringLiteral("INSERT INTO KORVA_PEC.PESAGEM_GADO (ID_PESAGEM_GADO, ID_ORDEM_COMPRA_GADO, PESO) "
                                      "VALUES (950, 48, 15000)"));
  abreEm(kBase);
  auto* t = janela->MainTable;

  // The criteria go onto a SELECT that only wraps the list, so they may name its aliases.
  const QStringList linhas = t->SQL().lines();
  const int marca = linhas.indexOf(QStringLiteral("/* Clausula WHERE */"));
  // Must be above 0 and not just found, because the line before the marker is read next.
  ASSERT_GT(marca, 0);
  EXPECT_TRUE(linhas.first().startsWith(QStringLiteral("SELECT /*PRG# 3356*/ * FROM (")));
  EXPECT_EQ(linhas[marca - 1], QStringLiteral(") X"));
  EXPECT_EQ(linhas[marca + 1], QStringLiteral("/* Clausula ORDER BY */"));

  // The first three cases name columns the list computes, which a WHERE inside the inner query
  // could not do by alias. The last one joins a computed and a plain column with E, and leaves
  // only the closed order 48.
  const struct {
    const char* caso;
    QList<Criterio> criterios;
    QList<int> esperado;
  } casos[] = {
      {"position in the day", {{"E", QStringLiteral("campo_resource"), "IGUAL", "1"}}, {48}},
      {"trips, Null without weighings", {{"E", QStringLiteral("Viagens"), "NULO", ""}}, {47, 49}},
      {"item text", {{"E", QStringLiteral("NUMERO_DESCRICAO_OC"), "CONTENDO", "Nº 49"}}, {49}},
      {"total distance and a plain column",
       {{"E", QStringLiteral("Distância Total"), "MAIOR", "0"}, {"E", QStringLiteral("Situação"), "IGUAL", "FE"}},
       {48}},
  };
  for (const auto& c : casos) {
    EXPECT_TRUE(filtra(c.criterios).isEmpty()) << c.caso;
    EXPECT_EQ(chaves(), c.esperado) << c.caso;
  }

  // Every column the dialog offers can be filtered on.
  QList<Criterio> todos;
  // Joins a test for Null on each column with OU. The number of rows does not matter: a column the
  // outer SELECT did not know would make the statement fail, and the table would show a message or
  // stay closed.
  for (const QString& nome : t->FieldNames()) todos << Criterio{"OU", nome, "NULO", ""};
  EXPECT_TRUE(filtra(todos).isEmpty());
  EXPECT_TRUE(t->Active());
  EXPECT_EQ(t->SQL().lines().first(), linhas.first());
}

TEST_F(OrdemCompraTest, NewAlterDragFilterAndDeleteWorkInEveryWindowLanguage) {
  auto& idioma = korva::ui::LanguageDispatcher::main();
  // The language belongs to the whole program and would stay on for later tests. The guard sets
  // Portuguese again even when an ASSERT leaves the function early.
  auto volta = qScopeGuard([&] { idioma.SetActiveLanguage(korva::ui::Portuguese); });
  const struct {
    int idioma;
    const char* novo;
    const char* altera;
    const char* exclui;
    const char* pergunta;
    const char* sim;
  } casos[] = {
      {korva::ui::Portuguese, "&Novo", "&Altera", "&Exclui", "Deseja excluir registro?", "&Sim"},
      {korva::ui::Spanish, "&Nuevo", "&Edita", "&Borra", "Desea borrar el registro?", "&Si"},
      {korva::ui::English, "&New", "&Edit", "&Delete", "Do you delete record?", "&Yes"},
  };
  // Each language uses two orders, 60 and 61, then 70 and 71, then 80 and 81, so that nothing left
  // by one round can be taken for a row of the next.
  int id = 60;
  // New orders are slaughtered three weeks after the base date: outside the list's period, so
  // the list reloaded on close no longer shows them, and within the company's window.
  servidorEm(kBase);
  // Three weeks after the base date is 5 February, past 29 January, where the list ends. The 21
  // days lie within the 30 allowed here.
  db.session().execute(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET DIAS_LIMITE_ABATE = 30 WHERE CODIGO_EMPRESA = 1"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.idioma);
    // The language is chosen before the window is created, so the captions checked below are those
    // the window gets while it is being built.
    idioma.SetActiveLanguage(c.idioma);
    ordem(id, kBase);
    ordem(id + 1, kBase);
    abreEm(kBase);
    janela->resize(1280, 720);
    QApplication::processEvents();
    EXPECT_EQ(janela->B_Novo->text(), QString::fromUtf8(c.novo));
    EXPECT_EQ(janela->B_Altera->text(), QString::fromUtf8(c.altera));
    EXPECT_EQ(janela->B_Exclui->text(), QString::fromUtf8(c.exclui));
    EXPECT_EQ(janela->Altera1->text(), QString::fromUtf8(c.altera));

    // New, by the button and by the menu item.
    for (QObject* origem : {static_cast<QObject*>(janela->B_Novo), static_cast<QObject*>(janela->Novo1)}) {
      double nova = 0;
      // The step runs while the click on the button or menu item waits for the editor, so it may
      // use the local variable nova, which holds the new number when the click returns.
      runner->then([&](korva::ui::Form& editor) {
        EXPECT_EQ(editor.objectName(), QStringLiteral("F_OrdemCompraDetalhe"));
        EXPECT_EQ(janela->MainTable->State(), DataSetState::Insert);
        nova = janela->MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsFloat();
        preencheOrdemValida(*janela->MainTable);
        // Set after the helper has filled in the order, so this date is the one saved.
        janela->MainTable->FieldByName(QStringLiteral("Data Abate")).SetAsDateTime(kBase.addDays(21).startOfDay());
        static_cast<TF_DetailGrid5&>(editor).Grava();
      });
      if (origem == janela->B_Novo)
        janela->B_Novo->Click();
      else
        janela->Novo1->Click();
      EXPECT_EQ(contaOrdens(static_cast<int>(nova)), 1);
      EXPECT_FALSE(janela->MainTable->UpdatesPending());
    }

    // Alter, by a double click on the planner item and by the menu item.
    runner->then([&](korva::ui::Form& editor) {
      EXPECT_EQ(janela->MainTable->State(), DataSetState::Edit);
      janela->MainTable->FieldByName(QStringLiteral("CABECA")).SetAsInteger(44);
      static_cast<TF_DetailGrid5&>(editor).Grava();
    });
    // The gesture holds two presses and two releases; comparing the number of dialogs before and
    // after makes sure that it opens the editor once.
    const auto execucoes = runner->runs().size();
    cliqueDuplo(id);
    EXPECT_EQ(runner->runs().size(), execucoes + 1);
    EXPECT_EQ(banco(QStringLiteral("SELECT CABECA FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                        .arg(id)).toInt(),
              44);
    EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());
    EXPECT_TRUE(janela->reposicionar_calendario);
    // The menu item acts on the current row, so the order must be located first. The double click
    // needed no such step, because it chooses the order by its planner item.
    ASSERT_TRUE(janela->MainTable->Locate(QStringLiteral("Número Ordem Compra"), id + 1));
    runner->then([&](korva::ui::Form& editor) {
      janela->MainTable->FieldByName(QStringLiteral("CABECA")).SetAsInteger(45);
      static_cast<TF_DetailGrid5&>(editor).Grava();
    });
    janela->Altera1->Click();
    EXPECT_EQ(banco(QStringLiteral("SELECT CABECA FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                        .arg(id + 1)).toInt(),
              45);

    // A drag to the next day, then a filter that leaves only the two orders.
    arrasta(id + 1, kBase.addDays(1));
    EXPECT_EQ(banco(QStringLiteral("SELECT TO_CHAR(DATA_ABATE, 'DD/MM/YYYY') FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                   "WHERE ID_ORDEM_COMPRA_GADO = %1").arg(id + 1)).toString(),
              kBase.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    // Criterio keeps only pointers to the digits. The two named variables keep them alive until
    // the dialog has read them; a temporary would already be gone.
    const QByteArray de = QByteArray::number(id), ate = QByteArray::number(id + 1);
    EXPECT_TRUE(filtra({{"E", QStringLiteral("Número Ordem Compra"), "MAIOR IGUAL", de.constData()},
                        {"E", QStringLiteral("Número Ordem Compra"), "MENOR IGUAL", ate.constData()}})
                    .isEmpty());
    // Counts all rows, the demo's included, so 2 shows that the filter from id to id + 1 removed
    // everything else from both the table and the planner.
    EXPECT_EQ(janela->MainTable->RecordCount(), 2);
    EXPECT_EQ(janela->DBPlanner2->ItemCount(), 2);

    // Delete, by the button and by the menu item; the question in the window's language.
    for (const int alvo : {id, id + 1}) {
      // Clears the record of earlier questions before the answer is queued, so that the count of
      // one below refers to this delete alone.
      prompts->clear();
      prompts->answer(korva::ui::mrYes);
      ASSERT_TRUE(janela->MainTable->Locate(QStringLiteral("Número Ordem Compra"), alvo));
      if (alvo == id)
        janela->B_Exclui->Click();
      else
        janela->Exclui1->Click();
      ASSERT_EQ(prompts->asked().size(), 1) << alvo;
      EXPECT_EQ(prompts->last().text, QString::fromUtf8(c.pergunta));
      EXPECT_TRUE(prompts->last().buttonCaptions.contains(QString::fromUtf8(c.sim)));
      EXPECT_EQ(contaOrdens(alvo), 0) << alvo;
      // The order has to leave the planner as well as the table; -1 says that no item with its
      // number is left.
      EXPECT_EQ(itemDa(alvo), -1) << alvo;
    }
    janela->Free();
    janela = nullptr;
    id += 10;
  }
}

TEST_F(OrdemCompraTest, DemoWindowShowsTheLinesOrdersOnePlannerColumnPerDay) {
  auto& idioma = korva::ui::LanguageDispatcher::main();
  auto volta = qScopeGuard([&] { idioma.SetActiveLanguage(korva::ui::Portuguese); });
  // The demo's orders lie around the present day, so the expected number is counted from the
  // server's date. BETWEEN includes both ends: 14 days before, 14 after and today make the 29
  // columns.
  const int esperado =
      banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_LINHA_PRODUCAO = 1 "
                           "AND DATA_ABATE BETWEEN TRUNC(SYSDATE) - 14 AND TRUNC(SYSDATE) + 14"))
          .toInt();
  // Guards the comparisons below: with few or no demo orders, equal counts would say little.
  EXPECT_GT(esperado, 100);
  const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefacts"));
  QDir().mkpath(pasta);
  for (const auto& [lingua, nome] : {std::pair{korva::ui::Portuguese, "pt"}, std::pair{korva::ui::Spanish, "es"},
                                     std::pair{korva::ui::English, "en"}}) {
    idioma.SetActiveLanguage(lingua);
    abre();
    janela->resize(1280, 720);
    EXPECT_EQ(janela->DBPlanner2->ColumnCount(), 29) << nome;
    EXPECT_EQ(janela->DBPlanner2->ItemCount(), esperado) << nome;
    EXPECT_EQ(janela->MainTable->RecordCount(), esperado) << nome;
    // The picture is not compared with anything; it must exist and be saved, one file per
    // language, for someone to look at.
    const QImage imagem = janela->grab().toImage();
    ASSERT_FALSE(imagem.isNull());
    EXPECT_TRUE(imagem.save(pasta + QStringLiteral("/ordem_compra_%1.png").arg(QLatin1String(nome))));
    janela->Free();
    janela = nullptr;
  }
}

}  // namespace

// The badge word comes from the order's newest request: the verdict of an answered one when it
// released or blocked, "Em Análise" while the service has it, nothing otherwise; the service's
// own STATUS text plays no part.
TEST_F(OrdemCompraTest, TheMonitoringBadgeFollowsTheNewestRequest) {
  // No window is opened here: the database function is called directly for order 20, and TearDown
  // finds janela still null.
  ordem(20, QDate(2026, 1, 12), "AC", 1, 1);
  const struct {
    const char* caso;
    // Pasted as two values into the INSERT, so the text must be valid SQL there; "0, NULL" stores
    // an open request without a verdict.
    const char* situacoes;  // SITUACAO_SOLICITACAO, SITUACAO_MONITORAMENTO of the newest row
    const char* badge;      // nullptr: Null
  } casos[] = {
      {"answered and released", "2, 1", "Liberado"},      {"answered and blocked", "2, 3", "Bloqueado"},
      {"answered with an alert", "2, 2", nullptr},        {"open", "0, NULL", "Em Análise"},
      {"under analysis", "1, 0", "Em Análise"},           {"insufficient data", "3, NULL", nullptr},
  };
  auto badge = [this] {
    return db.session().scalar(
        QStringLiteral("SELECT KORVA_PEC.PKG_ORDEM_COMPRA_MONITORAMENTO.STATUS_MONITORAMENTO(20) FROM DUAL"));
  };
  EXPECT_TRUE(korva::db::isNull(badge())) << "no request";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Both requests are written anew for each case: 900, an answered release, and 901, the one
    // being examined, whose higher number makes it the newest. For "2, 2" the result must be Null,
    // although falling back to 900 would give "Liberado".
    db.session().execute(QStringLiteral("DELETE FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO WHERE ID_ORDEM_COMPRA_GADO = 20"));
    // An older answered release never speaks for the newest request.
    db.session().execute(QStringLiteral(
        "INSERT INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO, ID_ORDEM_COMPRA_GADO, "
        "SITUACAO_SOLICITACAO, SITUACAO_MONITORAMENTO, STATUS) VALUES (900, 20, 2, 1, 'Liberado')"));
    // STATUS is "Bloqueado" in every case, also where "Liberado" or "Em Análise" is expected, so a
    // function that copied this text would fail.
    db.session().execute(QStringLiteral(
        "INSERT INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO, ID_ORDEM_COMPRA_GADO, "
        "SITUACAO_SOLICITACAO, SITUACAO_MONITORAMENTO, STATUS) VALUES (901, 20, %1, 'Bloqueado')").arg(QLatin1String(c.situacoes)));
    const QVariant v = badge();
    if (c.badge) EXPECT_EQ(v.toString(), QString::fromUtf8(c.badge));
    else EXPECT_TRUE(korva::db::isNull(v)) << v.toString().toStdString();
  }
}
