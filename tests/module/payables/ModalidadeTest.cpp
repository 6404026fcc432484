// The title's modality rows on the editor: the open value, "Valor Carteira" worked out when the
// rows are read (and never written for a title shown for viewing), the defaults of a new row
// and the posting rules over a row posted without the modality window.
#include <functional>

#include "module/framework/AcaoPendente.h"
#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {

namespace {

using korva::db::DataSetState;
using korva::db::Field;

// The payments statement as the payments page reads it, the least these rules walk: the gross
// value and whether the row is a reversal (here a payment of kind 9).
const char* const kBaixa =
    "SELECT pagamento_titulo.VALOR VALOR_BRUTO, DECODE(pagamento_titulo.CODIGO_TIPO_BAIXA, 9, 1, 0) ESTORNO\n"
    "  FROM KORVA_FIN.PAGAMENTO_TITULO pagamento_titulo\n"
    " WHERE pagamento_titulo.SEQUENCIAL_TITULO_PAGAR = :sequencial\n"
    "   AND pagamento_titulo.DATA <= :HOJE\n"
    "   /*FILTRO*/";

// Runs the editor's modality rules against stored data. Tests insert titles, rows, returned items
// and payments by SQL, then call abre, which wires the editor by hand and has it read the rows.
// Results are read through campo for the title, linha for the modality row and carteiraGravada for
// the stored column, while posta turns a Post into the text of its refusal. Data meant for the
// reading has to be in place before abre. The calculation works on the fixture's hoje, so a test
// can move the date without touching the title.
class ModalidadeTest : public TitulosTest {
public:
  // Document validation starts switched off, so a payee document refuses a row just where a case
  // turns the check on. Account type 2 on supplier 8201 is the value that new rows are later
  // expected to copy, and it differs from the fallback 1.
  void SetUp() override {
    TitulosTest::SetUp();
    exec("UPDATE KORVA.CONFIG_KORVA SET VALIDAR_CNPJ_CPF = 0");
    exec("UPDATE KORVA_MAT.FORNECEDOR SET TIPO_CONTA = 2 WHERE CODIGO_FORNECEDOR = 8201");
    lista = criaJanela();
    e = lista->Detalhe();
  }
  // The window is destroyed before the base fixture tears down. The pointer e is not reset here,
  // so it must not be used after this point.
  void TearDown() override {
    lista.reset();
    TitulosTest::TearDown();
  }

  // The editor on the title as the list window shows it for a change (ativa) or for viewing.
  void abre(int chave, bool ativa = true) {
    // The title is positioned first, because the editor is then handed that same dataset and works
    // on its current record. The three flags and the payments statement have to be set before
    // ReabreModalidades, which reads the rows and works out the uncovered amount from them.
    abrePorChave(*lista, chave);
    e->MainTable = lista->Q_TituloPagar;
    e->AtivaOuDesativa = ativa;
    // With NO_Update true, the title stays in browse and nothing is saved, as the viewing test
    // checks; abre therefore grants the right explicitly.
    e->NO_Update = false;
    e->sql_baixa = QString::fromLatin1(kBaixa);
    e->ReabreModalidades();
  }
  // Gives a field of the title's dataset, not of the database: a value set through it stays in the
  // open record until it is applied.
  Field& campo(const char* nome) { return lista->Q_TituloPagar->FieldByName(QString::fromLatin1(nome)); }
  // Gives a field of the current modality row, so it follows the cursor: after an Insert it
  // addresses the new row, after a Cancel the row the dataset goes back to.
  Field& linha(const char* nome) { return e->Q_Titulo_Modalidade->FieldByName(QString::fromLatin1(nome)); }
  // Stores a row by SQL, so neither the defaults of a new row nor the posting rules touch it. That
  // allows rows the editor would refuse, such as 1200 on a title of 1000. The payee account
  // columns are left null, which is what lets the fallbacks show.
  void modalidade(int id, int titulo, double valor, int banco = 237, const char* forma = "01") {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
                        "SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO) "
                        "VALUES (:i, :t, :v, :b, :m)"),
         {{QStringLiteral("i"), id},
          {QStringLiteral("t"), titulo},
          {QStringLiteral("v"), valor},
          {QStringLiteral("b"), banco},
          {QStringLiteral("m"), QString::fromLatin1(forma)}});
  }
  // Links an electronic payment item to a title and to one of its rows. The retorno decides how
  // the row counts: "R" takes it out of the amounts launched, while a row with "O" still counts in
  // "Valor Carteira".
  void item(int id, int titulo, int modal, const char* retorno) {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO (ID_ITEM_PAGAMENTO_ELETRONICO, "
                        "SEQUENCIAL_TITULO_PAGAR, ID_TITULO_PAGAR_MODALIDADE, RETORNO) VALUES (:i, :t, :m, :r)"),
         {{QStringLiteral("i"), id},
          {QStringLiteral("t"), titulo},
          {QStringLiteral("m"), modal},
          {QStringLiteral("r"), QString::fromLatin1(retorno)}});
  }
  // The default modal is a null variant, giving a payment tied to no row, which lowers the
  // uncovered amount by itself. With a row id, the payment belongs to that row instead. The date
  // lies two days before hoje, so it passes the DATA <= :HOJE condition of kBaixa, and tipo 9
  // makes that statement report a reversal.
  void pagamento(int id, int titulo, double valor, QVariant modal = {}, int tipo = 1) {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, DATA, "
                        "VALOR, VALOR_LIQUIDO, CODIGO_TIPO_BAIXA, ID_TITULO_PAGAR_MODALIDADE) "
                        "VALUES (:i, :t, :d, :v, :v, :k, :m)"),
         {{QStringLiteral("i"), id},
          {QStringLiteral("t"), titulo},
          {QStringLiteral("d"), hoje.addDays(-2).startOfDay()},
          {QStringLiteral("v"), valor},
          {QStringLiteral("k"), tipo},
          {QStringLiteral("m"), modal}});
  }
  // A discount of percentual % of the value up to the title's due date.
  void descontoPercentual(double percentual) {
    // Works by UPDATE on title 9401, so the title must already be stored, and the call must come
    // before abre, which reads it. The column holds 'P' where the dataset's DESC_TIPO_DESCONTO
    // shows "%".
    exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET DESCONTO = :d, TIPO_DESCONTO = 'P', "
                        "DATA_DESCONTO = DATA_VENCIMENTO WHERE SEQUENCIAL_TITULO_PAGAR = 9401"),
         {{QStringLiteral("d"), percentual}});
  }
  // Asks the database rather than the dataset, so it tells an amount that was really saved from
  // one merely set in the open record.
  double carteiraGravada(int chave) {
    return scalar(QStringLiteral("SELECT VALOR_CARTEIRA FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k"),
                  {{QStringLiteral("k"), chave}})
        .toDouble();
  }
  // Posts the row; the text of the refusal, empty when it was accepted.
  QString posta() {
    // Earlier prompts are dropped so that the counts below concern this Post alone.
    prompts.clear();
    // A refusal is one message followed by Abort. Other exceptions are not caught and fail the
    // test, so a database error cannot pass for a posting rule.
    try {
      e->Q_Titulo_Modalidade->Post();
    } catch (const korva::Abort&) {
      EXPECT_EQ(prompts.asked().size(), 1);
      // An Abort without a message returns "(silent)", because an empty text would read as an
      // accepted row to the caller.
      return prompts.asked().isEmpty() ? QStringLiteral("(silent)") : prompts.asked().first().text;
    }
    // An accepted row must not have asked or warned about anything either.
    EXPECT_TRUE(prompts.asked().isEmpty());
    return {};
  }

  // Owns the list window; e below is a plain pointer to the editor obtained from it and is valid
  // as long as the window lives.
  std::unique_ptr<TF_Titulo_Pagar> lista;
  TF_Titulo_Pagar_Detalhe* e = nullptr;
};

// The open value on the workstation's date: settlement, rebate, weekend due dates paid on the
// Monday, fine and late interest from the day after, discounts up to their dates, the fee.
TEST_F(ModalidadeTest, OpenValueFollowsDueDateChargesAndDiscounts) {
  titulo(9401, 10);
  abre(9401);
  // A fixed week is used, because the weekend rule depends on the day names: Saturday the 12th,
  // Sunday the 13th, Monday the 14th and Tuesday the 15th. The assertion guards the other three
  // dates, which are derived from this Monday.
  const QDate segunda(2026, 12, 14);
  ASSERT_EQ(segunda.dayOfWeek(), Qt::Monday);
  const QDate sabado = segunda.addDays(-2), domingo = segunda.addDays(-1), terca = segunda.addDays(1);
  // One case is a date, a change to the neutral title prepared in the loop, and the open value
  // expected from the two.
  struct Caso {
    const char* nome;
    QDate hoje;
    std::function<void(ModalidadeTest&)> prepara;
    double esperado;
  };
  auto data = [](QDate d) { return QVariant(d.startOfDay()); };
  // Overdue charges are the fine of 20 plus 1.50 for each day since the original due date. Due
  // Saturday and paid Tuesday makes three days: 1000 + 20 + 3 x 1.50 = 1024.50. Due Friday and
  // paid Monday gives the same. The grace covers a weekend due date paid on the Monday; once
  // Tuesday comes, the days count from Saturday again, not from Monday.
  const Caso casos[] = {
      {"settled", terca, [&](ModalidadeTest& t) { t.campo("DATA_BAIXA").SetValue(data(terca)); }, 0},
      {"rebate", terca, [](ModalidadeTest& t) { t.campo("ABATIMENTO").SetAsFloat(100); }, 900},
      {"monday, due saturday", segunda,
       [&](ModalidadeTest& t) { t.campo("DATA_VENCIMENTO_ORIGINAL").SetValue(data(sabado)); }, 1000},
      {"monday, due sunday", segunda,
       [&](ModalidadeTest& t) { t.campo("DATA_VENCIMENTO_ORIGINAL").SetValue(data(domingo)); }, 1000},
      {"tuesday, due saturday: fine and three days", terca,
       [&](ModalidadeTest& t) { t.campo("DATA_VENCIMENTO_ORIGINAL").SetValue(data(sabado)); }, 1024.5},
      {"monday, due friday: fine and three days", segunda,
       [&](ModalidadeTest& t) { t.campo("DATA_VENCIMENTO_ORIGINAL").SetValue(data(segunda.addDays(-3))); }, 1024.5},
      {"discount % up to today", terca,
       [&](ModalidadeTest& t) {
         // Ten per cent of 1000 is 100. The discount date equals today, which pins the limit as
         // inclusive.
         t.campo("DESCONTO").SetAsFloat(10);
         t.campo("DESC_TIPO_DESCONTO").SetAsString("%");
         t.campo("DATA_DESCONTO").SetValue(data(terca));
       },
       900},
      {"discount $ up to tomorrow", terca,
       [&](ModalidadeTest& t) {
         // With "$" the discount is an amount and not a percentage: 1000 - 50 = 950, where 50 %
         // would give 500.
         t.campo("DESCONTO").SetAsFloat(50);
         t.campo("DESC_TIPO_DESCONTO").SetAsString("$");
         t.campo("DATA_DESCONTO").SetValue(data(terca.addDays(1)));
       },
       950},
      {"discount past its date", terca,
       [&](ModalidadeTest& t) {
         // The limit was Monday and today is Tuesday, so the 50 is lost and the full 1000 is open.
         t.campo("DESCONTO").SetAsFloat(50);
         t.campo("DESC_TIPO_DESCONTO").SetAsString("$");
         t.campo("DATA_DESCONTO").SetValue(data(segunda));
       },
       1000},
      {"daily discount, five days ahead", terca, [](ModalidadeTest& t) { t.campo("DESCONTO_DIARIO").SetAsFloat(2); },
       990},
      {"rebate with both discounts: the discount only", terca,
       [&](ModalidadeTest& t) {
         // With a rebate present the dated discount wins and the daily one is dropped: 1000 - 100
         // - 50 = 850. Counting the daily discount as well would take off another 5 x 2 and give
         // 840.
         t.campo("ABATIMENTO").SetAsFloat(100);
         t.campo("DESCONTO").SetAsFloat(50);
         t.campo("DESC_TIPO_DESCONTO").SetAsString("$");
         t.campo("DATA_DESCONTO").SetValue(data(terca));
         t.campo("DESCONTO_DIARIO").SetAsFloat(2);
       },
       850},
      {"rebate with the daily discount only", terca,
       [&](ModalidadeTest& t) {
         // Without a dated discount the daily one does count beside the rebate: 1000 - 100 - 5 x 2
         // = 890.
         t.campo("ABATIMENTO").SetAsFloat(100);
         t.campo("DESCONTO_DIARIO").SetAsFloat(2);
       },
       890},
      {"interest and fee", terca,
       [](ModalidadeTest& t) {
         // Both amounts are added although the title is not overdue, unlike MULTA and MORA_DIARIA,
         // which are also filled here and stay out: 1000 + 10 + 3.50 = 1013.50.
         t.campo("VALOR_JUROS").SetAsFloat(10);
         t.campo("TAXA_BOLETO").SetAsFloat(3.5);
       },
       1013.5},
      {"no due date: no fine, no interest, no daily discount", terca,
       [](ModalidadeTest& t) {
         // Without this date there are no days to count in either direction, so the daily discount
         // of 2 and the overdue charges all fall away.
         t.campo("DATA_VENCIMENTO_ORIGINAL").Clear();
         t.campo("DESCONTO_DIARIO").SetAsFloat(2);
       },
       1000},
      // A rebate the cent column keeps as 0.00 is no rebate: both discounts count.
      {"rebate below half a cent", terca,
       [&](ModalidadeTest& t) {
         // Since 0.004 rounds to 0.00, the rule that drops the daily discount must not fire: 1000
         // - 50 - 10 = 940. Testing the raw value against zero would give about 950 instead.
         t.campo("ABATIMENTO").SetAsFloat(0.004);
         t.campo("DESCONTO").SetAsFloat(50);
         t.campo("DESC_TIPO_DESCONTO").SetAsString("$");
         t.campo("DATA_DESCONTO").SetValue(data(terca));
         t.campo("DESCONTO_DIARIO").SetAsFloat(2);
       },
       940},
      {"cents stay exact", terca,
       [](ModalidadeTest& t) {
         // In binary doubles 0.3 - 0.1 already falls just below 0.2. The comparison in the loop is
         // exact, so the sum has to be worked out in decimals to give 0.4.
         t.campo("VALOR").SetAsFloat(0.3);
         t.campo("ABATIMENTO").SetAsFloat(0.1);
         t.campo("TAXA_BOLETO").SetAsFloat(0.2);
       },
       0.4},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Cancel throws away the previous case's changes and Edit makes the fields writable again. The
    // title itself is not saved by these cases.
    lista->Q_TituloPagar->Cancel();
    lista->Q_TituloPagar->Edit();
    hoje = c.hoje;
    // The neutral title: value 1000, due five days after the Tuesday, no discount, rebate,
    // interest or fee. Fine and daily interest are filled on purpose, so that a case which wrongly
    // counts as overdue changes the result.
    campo("VALOR").SetAsFloat(1000);
    for (const char* z : {"ABATIMENTO", "DESCONTO", "DESCONTO_DIARIO", "VALOR_JUROS", "TAXA_BOLETO"})
      campo(z).SetAsFloat(0);
    campo("MULTA").SetAsFloat(20);
    campo("MORA_DIARIA").SetAsFloat(1.5);
    campo("DATA_BAIXA").Clear();
    campo("DATA_DESCONTO").Clear();
    campo("DATA_VENCIMENTO_ORIGINAL").SetValue(data(terca.addDays(5)));
    // Runs after the neutral values, since each case overrides a few of them.
    c.prepara(*this);
    EXPECT_EQ(e->CalculaValorAberto(), c.esperado);
  }
  lista->Q_TituloPagar->Cancel();
}

// "Valor Carteira": the open value less payments without a row less the rows launched and not
// rejected; saved on the title, exactly 0 when the rows cover it; the add button and the payee
// field follow.
TEST_F(ModalidadeTest, UncoveredAmountFollowsRowsPaymentsAndRejections) {
  // The field carteira is the amount expected to be left, and linhas tells whether the title has
  // rows at all, which alone decides the payee field.
  struct Caso {
    const char* nome;
    double valor;
    std::function<void(ModalidadeTest&)> prepara;
    double carteira;
    bool linhas;
  };
  const Caso casos[] = {
      {"no rows", 1000, [](ModalidadeTest&) {}, 1000, false},
      {"three rows cover it", 1000,
       [](ModalidadeTest& t) {
         // Two rows of 333.33 and one of 333.34 add up to exactly 1000, so not even a stray cent
         // may remain to keep the add button enabled.
         t.modalidade(9501, 9401, 333.33);
         t.modalidade(9502, 9401, 333.33);
         t.modalidade(9503, 9401, 333.34);
       },
       0, true},
      {"cents cover it", 0.3,
       [](ModalidadeTest& t) {
         // In doubles 0.3 - 0.1 - 0.2 leaves a tiny negative remainder instead of zero, which the
         // exact comparison with 0 would catch.
         t.modalidade(9501, 9401, 0.1);
         t.modalidade(9502, 9401, 0.2);
       },
       0, true},
      {"a rejected row counts for nothing", 1000,
       [](ModalidadeTest& t) {
         // Row 9502 carries the rejection, so its 400 becomes open again: 1000 - 600 = 400.
         t.modalidade(9501, 9401, 600);
         t.modalidade(9502, 9401, 400);
         t.item(9601, 9401, 9502, "R");
       },
       400, true},
      {"a settled row still counts", 1000,
       [](ModalidadeTest& t) {
         // The payment names row 9501, so it is not deducted on top of the row: 1000 - 400 = 600,
         // where counting both would give 200.
         t.modalidade(9501, 9401, 400);
         t.item(9601, 9401, 9501, "O");
         t.pagamento(9701, 9401, 400, 9501);
       },
       600, true},
      {"payments without a row, a reversal adding back", 1000,
       [](ModalidadeTest& t) {
         // Neither payment names a row. The first takes 300 off, and the second, of kind 9, is a
         // reversal and puts 100 back: 1000 - 300 + 100 = 800.
         t.pagamento(9701, 9401, 300);
         t.pagamento(9702, 9401, 100, {}, 9);
       },
       800, false},
      {"rows above the open value: 0", 1000, [](ModalidadeTest& t) { t.modalidade(9501, 9401, 1200); }, 0, true},
      // Open values to the tenth of a cent (a percentage discount): what is left is taken at the
      // cent, as the column keeps it. 100.00 less 4.996 % is 95.004: 0.004 over a row of 95.00
      // is nothing left; 100.30 less 5 % is 95.285: 0.005 over a row of 95.28 is a cent.
      {"less than half a cent left: nothing", 100,
       [](ModalidadeTest& t) {
         t.descontoPercentual(4.996);
         t.modalidade(9501, 9401, 95.00);
       },
       0, true},
      {"half a cent left: a cent", 100.30,
       [](ModalidadeTest& t) {
         t.descontoPercentual(5);
         t.modalidade(9501, 9401, 95.28);
       },
       0.01, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // The tables that point to a title or a row are emptied before the ones they point to, and the
    // title is created anew for the next case.
    for (const char* t : {"ITEM_PAGAMENTO_ELETRONICO", "PAGAMENTO_TITULO", "TITULO_PAGAR_MODALIDADE", "TITULO_PAGAR"})
      exec(QStringLiteral("DELETE FROM KORVA_FIN.%1").arg(QString::fromLatin1(t)), {});
    titulo(9401, 10, false, 1, 8101, c.valor);
    // No case expects 123.45, so a calculation that never ran or never reached the database is
    // noticed, including in the cases whose result is 0.
    exec("UPDATE KORVA_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = 123.45");
    c.prepara(*this);
    abre(9401);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    // The amount does not go below zero: rows of 1200 over an open value of 1000 give 0, not -200.
    // Field and stored column are compared apart, since the first could be right without a save.
    EXPECT_EQ(campo("VALOR_CARTEIRA").AsFloat(), c.carteira);
    EXPECT_EQ(carteiraGravada(9401), c.carteira);
    // After the amount is saved the title is back in edit with nothing pending, so the user can go
    // on changing it and the calculated amount does not count as an unsaved change.
    EXPECT_EQ(lista->Q_TituloPagar->State(), DataSetState::Edit);
    EXPECT_FALSE(lista->Q_TituloPagar->UpdatesPending());
    // The rule's verdict and the real state of the button are checked separately; here both must
    // allow a new row just when some amount is left.
    EXPECT_EQ(framework::HabilitadoPelaRegra(e->SpeedButton1), c.carteira > 0);
    // Once a title has rows, the payee can no longer be changed on the title, even when the rows
    // leave part of the value uncovered.
    EXPECT_EQ(framework::HabilitadoPelaRegra(e->edtFavorecido), !c.linhas);
    EXPECT_EQ(framework::HabilitadoPelaRegra(e->btnFavorecido), !c.linhas);
    EXPECT_EQ(e->SpeedButton1->isEnabled(), c.carteira > 0);
    // Leaves the edit state before the next case deletes the record underneath.
    lista->Q_TituloPagar->Cancel();
  }
}

// A settled title, or one shown for viewing, is neither put into edit nor saved by reading its
// rows; a failing save would show.
TEST_F(ModalidadeTest, ViewingOrSettledTitleIsNeverWritten) {
  titulo(9401, 10);
  titulo(9402, 10, true);
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = 123.45");
  // Thrown when an apply starts, so an attempted save surfaces as an error and not merely as a
  // changed value.
  auto falha = [](korva::db::Dataset&) { throw korva::Error(QStringLiteral("falha ao aplicar")); };
  // The two reasons are kept apart: 9401 is open but shown for viewing, while 9402 is shown for a
  // change and is held back by its settlement alone.
  for (const auto& [chave, ativa, nome] : {std::tuple{9401, false, "viewing"}, std::tuple{9402, true, "settled"}}) {
    SCOPED_TRACE(nome);
    abrePorChave(*lista, chave);
    lista->Q_TituloPagar->BeforeApplyUpdates = falha;
    abre(chave, ativa);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    // Browse shows that the title was not put into edit at all. The field still holds 123.45, so
    // no calculated amount was placed in the open record either.
    EXPECT_EQ(lista->Q_TituloPagar->State(), DataSetState::Browse);
    EXPECT_EQ(campo("VALOR_CARTEIRA").AsFloat(), 123.45);
    EXPECT_EQ(carteiraGravada(chave), 123.45);
  }
  // Without the update right it is the same.
  abrePorChave(*lista, 9401);
  // Wired by hand because abre would set NO_Update to false. Title 9401 is open and shown for a
  // change here, so the missing right is the one thing that stops the save; the failing hook is
  // still installed.
  e->MainTable = lista->Q_TituloPagar;
  e->AtivaOuDesativa = true;
  e->NO_Update = true;
  e->sql_baixa = QString::fromLatin1(kBaixa);
  e->ReabreModalidades();
  EXPECT_EQ(lista->Q_TituloPagar->State(), DataSetState::Browse);
  EXPECT_EQ(carteiraGravada(9401), 123.45);
}

// A save of "Valor Carteira" that fails at the apply leaves the stored title as it was.
TEST_F(ModalidadeTest, FailingSaveOfTheUncoveredAmountLeavesTheTitle) {
  titulo(9401, 10);
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET VALOR_CARTEIRA = 123.45");
  abrePorChave(*lista, 9401);
  lista->Q_TituloPagar->BeforeApplyUpdates = [](korva::db::Dataset&) {
    throw korva::Error(QStringLiteral("falha ao aplicar"));
  };
  // The error is not swallowed on the way: it passes through ReabreModalidades and reaches the
  // caller.
  EXPECT_THROW(abre(9401), korva::Error);
  EXPECT_EQ(carteiraGravada(9401), 123.45);
  // The dataset stays in edit after the failure, so the caller still has an open record to cancel
  // or to retry.
  EXPECT_EQ(lista->Q_TituloPagar->State(), DataSetState::Edit);
}

// A new row: the defaults, the amount still uncovered by rows not paid, the supplier's account
// type.
TEST_F(ModalidadeTest, NewRowTakesDefaultsAndTheAmountLeft) {
  titulo(9401, 10);
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET VALOR = 1000 WHERE SEQUENCIAL_TITULO_PAGAR = 9401");
  // Two rows of 600 and 150, the second fully paid by a payment that names it. This sets the
  // suggested amount apart from "Valor Carteira", where a settled row goes on counting.
  modalidade(9501, 9401, 600);
  modalidade(9502, 9401, 150);
  pagamento(9701, 9401, 150, 9502);
  abre(9401);
  // Read before the Insert, and taken from the title instead of being written as a number, so the
  // check follows whatever updated value the editor worked out.
  const double atualizado = campo("VALOR_ATUALIZADO").AsFloat();
  e->Q_Titulo_Modalidade->Insert();
  // The key is given at Insert, not at Post, and lies well above the ids the tests choose by hand,
  // so the two cannot collide.
  EXPECT_GE(linha("ID_TITULO_PAGAR_MODALIDADE").AsFloat(), 100000);
  EXPECT_EQ(linha("SEQUENCIAL_TITULO_PAGAR").AsInteger(), 9401);
  EXPECT_EQ(linha("MODALIDADE_PAGAMENTO").AsString(), QStringLiteral("01"));
  EXPECT_EQ(linha("DESCRICAO_MODALIDADE").AsString(), QStringLiteral("Crédito Conta Corrente"));
  EXPECT_EQ(linha("CODIGO_INDICE").AsInteger(), 1);
  // Null is tested apart from the value: these columns must hold a real zero.
  for (const char* c : {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
    EXPECT_TRUE(!linha(c).IsNull() && linha(c).AsFloat() == 0) << c;
  // The paid row is out of the rows launched: 1000 - 600.
  EXPECT_EQ(linha("VALOR").AsFloat(), atualizado - 600);
  EXPECT_EQ(linha("TIPO_CONTA").AsString(), QStringLiteral("2"));
  e->Q_Titulo_Modalidade->Cancel();

  // Three ways to end at the fallback 1: a type 3 on the supplier, another supplier while 8201 has
  // type 2, and no supplier. In the last two a 2 would mean the type was still taken from 8201.
  for (const auto& [tipo, fornecedor, esperado] :
       {std::tuple{"3", "8201", "1"}, std::tuple{"2", "8299", "1"}, std::tuple{"2", "", "1"}}) {
    SCOPED_TRACE(std::string(tipo) + "/" + fornecedor);
    exec(QStringLiteral("UPDATE KORVA_MAT.FORNECEDOR SET TIPO_CONTA = :t WHERE CODIGO_FORNECEDOR = 8201"),
         {{QStringLiteral("t"), QString::fromLatin1(tipo)}});
    // The supplier is switched in the edit control while the title stays open, so the account type
    // has to be looked up for each Insert and cannot be remembered from the first.
    e->DBEdit2->setText(QString::fromLatin1(fornecedor));
    e->Q_Titulo_Modalidade->Insert();
    EXPECT_EQ(linha("TIPO_CONTA").AsString(), QString::fromLatin1(esperado));
    e->Q_Titulo_Modalidade->Cancel();
  }
}

// The payee account falls back to the supplier's and then to its entity's first active
// account, column by column, and a save writes the fallbacks into the row.
TEST_F(ModalidadeTest, PayeeAccountFallsBackAndIsWrittenBySave) {
  titulo(9401, 10);
  // The supplier has an agency but neither bank nor account. The gaps are deliberate, to show that
  // each column falls back by itself and not the account as a whole.
  exec("UPDATE KORVA_MAT.FORNECEDOR SET CODIGO_BANCO = NULL, CODIGO_AGENCIA = '1234', CONTA_CORRENTE_FORNECEDOR = NULL, "
       "TIPO_PESSOA = 'J', CHAVE_PIX = 'pix@boavista.com.br' WHERE CODIGO_FORNECEDOR = 8201");
  // This account is inactive and has the lower id, so taking the entity's first account without
  // looking at ATIVA would give 341 and 555.
  exec("INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, CODIGO_BANCO, ID_ENTIDADE, CONTA, "
       "AGENCIA, ATIVA) VALUES (9801, 341, 2, '555', '9999', 0)");
  exec("INSERT INTO KORVA_FIN.CONTA_CORRENTE_ENTIDADE (ID_CONTA_CORRENTE_ENTIDADE, CODIGO_BANCO, ID_ENTIDADE, CONTA, "
       "AGENCIA, ATIVA) VALUES (9802, 756, 2, '777', '8888', 1)");
  modalidade(9501, 9401, 100, 237);
  // The digit is stored on the row itself and has to win over both fallbacks.
  exec("UPDATE KORVA_FIN.TITULO_PAGAR_MODALIDADE SET DIGITO_CONTA_FORNECEDOR = 'X' WHERE ID_TITULO_PAGAR_MODALIDADE = 9501");
  abre(9401);
  ASSERT_EQ(e->Q_Titulo_Modalidade->RecordCount(), 1);
  // The result is a mix: bank 756 and account 777 come from the entity's active account 9802,
  // agency 1234 from the supplier and digit X from the row. Agency 8888 must not appear, since the
  // supplier already has one.
  EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 756);
  EXPECT_EQ(linha("CODIGO_AGENCIA_FORNECEDOR").AsString(), QStringLiteral("1234"));
  EXPECT_EQ(linha("CONTA_CORRENTE_FORNECEDOR").AsString(), QStringLiteral("777"));
  EXPECT_EQ(linha("DIGITO_CONTA_FORNECEDOR").AsString(), QStringLiteral("X"));
  EXPECT_EQ(linha("TIPO_PESSOA_FAVORECIDO").AsString(), QStringLiteral("J"));
  EXPECT_EQ(linha("CHAVE_PIX").AsString(), QStringLiteral("pix@boavista.com.br"));
  EXPECT_EQ(linha("VALOR").DisplayText(), QStringLiteral("100,00"));

  // Just the value is changed by hand. The bank and account were null in the stored row, so
  // finding them there after the save proves that the fallbacks were written with it.
  e->Q_Titulo_Modalidade->Edit();
  linha("VALOR").SetAsFloat(90);
  EXPECT_EQ(posta(), QString());
  e->Q_Titulo_Modalidade->ApplyUpdates();
  e->Q_Titulo_Modalidade->CommitUpdates();
  // Read back by SQL, because the dataset showed the fallbacks even before they were stored.
  EXPECT_EQ(scalar("SELECT CODIGO_BANCO_FORNECEDOR || '/' || CONTA_CORRENTE_FORNECEDOR || '/' || VALOR "
                   "FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = 9501")
                .toString(),
            QStringLiteral("756/777/90"));
}

// The posting rules over one new row of a title of 1,000.00, each case from a fresh row.
TEST_F(ModalidadeTest, PostingRulesRefuseOrMendTheRow) {
  titulo(9401, 10);
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET VALOR = 1000 WHERE SEQUENCIAL_TITULO_PAGAR = 9401");
  abre(9401);
  // Refusals are compared character by character, line breaks included, so a changed wording in
  // the editor has to be changed here as well.
  const QString email = QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.");
  const QString chaveCpf = QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.");
  const QString quatro = QStringLiteral(
      "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade "
      "45.\r\nFavor Verificar!");
  const QString qr237 = QStringLiteral(
      "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor "
      "Verificar!");
  const QString tres341 = QStringLiteral(
      "Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45.\r\nFavor "
      "Verificar!");
  const QString qr341 =
      QStringLiteral("Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!");
  const QString cnpj = QStringLiteral("CNPJ do Favorecido inválido !");
  const QString cpf = QStringLiteral("CPF do Favorecido inválido !");
  const QString mesmo = QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco");
  const QString diferentes =
      QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes");
  const QString teto = QStringLiteral("O valor a pagar não pode ser maior que o valor do título!");
  const QString boleto = QStringLiteral(
      "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. Verifique!");
  const QString barras =
      QStringLiteral("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.");
  const QString vencimento =
      QStringLiteral("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.");
  const QString dataPagamento =
      QStringLiteral("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.");
  const QString pix = QStringLiteral("O tipo de chave está marcado, necessário informar a chave pix.");

  using Campos = std::vector<std::pair<const char*, QVariant>>;
  const QVariant amanha = hoje.addDays(1).startOfDay();
  // A payee of each kind: a valid CNPJ and a valid CPF.
  const Campos juridica{{"RAZAO_SOCIAL_FAVORECIDO", "Boa Vista"}, {"TIPO_PESSOA_FAVORECIDO", "J"}};
  // Takes the first list by value, so juridica stays unchanged for the next case. The second list
  // is appended and therefore assigned later, and would win for a field named in both.
  auto com = [](Campos a, const Campos& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // An empty recusa means the row must be accepted. The campos are assigned in the order given,
  // tipo is the kind of message a refusal must show, and depois lists what fields must hold after
  // the Post, for rules that mend the row instead of refusing it.
  struct Caso {
    const char* nome;
    bool validaDocumento;
    Campos campos;
    QString recusa;
    korva::ui::MsgType tipo = korva::ui::MsgType::Warning;
    std::vector<std::pair<const char*, QVariant>> depois = {};
  };
  const auto erro = korva::ui::MsgType::Error;
  // A case that names no modality runs with the default "01". The padded CPF key has 13 characters
  // and passes as 11, so blanks are cut before counting. Slip cases keep VALOR at 10 and still
  // accept 1000, so the slip is compared with the title and not with the row. The filled digits
  // agree with modulus 11, weights 2, 3, 4 and so on from the right: 1234 gives 30, remainder 8,
  // digit 3; 12345 gives 50, remainder 6, digit 5.
  const Caso casos[] = {
      {"237 45 key type without key", false, {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "01"}}, pix},
      {"237 45 e-mail without @", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "pix.boavista"}},
       email, erro},
      {"237 45 CPF/CNPJ key of 12", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "03"}, {"CHAVE_PIX", "123456789012"}},
       chaveCpf, erro},
      {"237 45 without account type", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "04"}, {"CHAVE_PIX", "abc"},
        {"TIPO_CONTA", QVariant()}, {"FINALIDADE_DOC", "20"}},
       quatro},
      {"237 45 complete, account type 2 saved 02", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "03"}, {"CHAVE_PIX", " 52998224725 "},
        {"TIPO_CONTA", "2"}, {"FINALIDADE_DOC", "20"}},
       {}, korva::ui::MsgType::Warning, {{"TIPO_CONTA", "02"}}},
      {"237 47 without QR code", false, {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "47"}, {"FINALIDADE_DOC", "20"}}, qr237},
      {"237 47 complete, account type 1 saved 01", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "47"}, {"PIX_QRCODE", "000201"}, {"TIPO_CONTA", "1"},
        {"FINALIDADE_DOC", "20"}},
       {}, korva::ui::MsgType::Warning, {{"TIPO_CONTA", "01"}}},
      {"341 17: no payee check", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "17"}, {"CNPJ_CPF_FAVORECIDO", "123"}}), {}},
      {"341 01: payee check", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "01"}, {"CNPJ_CPF_FAVORECIDO", "123"}}),
       cnpj, erro},
      {"341 45 without service type", false,
       {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "04"}, {"CHAVE_PIX", "abc"}}, tres341},
      {"341 45 account type before the e-mail check", false,
       {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "45"}, {"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "a@b"},
        {"TIPO_CONTA", "2"}, {"FINALIDADE_DOC", "20"}},
       {}, korva::ui::MsgType::Warning, {{"TIPO_CONTA", "02"}}},
      {"341 47 without service type", false, {{"CODIGO_BANCO_MODALIDADE", 341}, {"MODALIDADE_PAGAMENTO", "47"}, {"PIX_QRCODE", "0002"}}, qr341},
      {"399 service 22: no payee check", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 399}, {"MODALIDADE_PAGAMENTO", "03"}, {"FINALIDADE_DOC", "22"},
                      {"CNPJ_CPF_FAVORECIDO", "123"}}),
       {}},
      {"399 service 20: payee check", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 399}, {"MODALIDADE_PAGAMENTO", "03"}, {"FINALIDADE_DOC", "20"},
                      {"CNPJ_CPF_FAVORECIDO", "123"}}),
       cnpj, erro},
      {"1 modality 21: no payee check", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 1}, {"MODALIDADE_PAGAMENTO", "21"}, {"CNPJ_CPF_FAVORECIDO", "123"}}), {}},
      {"1 modality 19: payee check", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 1}, {"MODALIDADE_PAGAMENTO", "19"}, {"CNPJ_CPF_FAVORECIDO", "123"}}), cnpj, erro},
      {"275 modality 27: no payee check", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 275}, {"MODALIDADE_PAGAMENTO", "27"}, {"CNPJ_CPF_FAVORECIDO", "123"}}), {}},
      {"275 modality 28: payee check", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 275}, {"MODALIDADE_PAGAMENTO", "28"}, {"CNPJ_CPF_FAVORECIDO", "123"}}), cnpj, erro},
      {"409 modality 05: no payee check", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 409}, {"MODALIDADE_PAGAMENTO", "05"}, {"CNPJ_CPF_FAVORECIDO", "123"}}), {}},
      {"409 modality 08: payee check", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 409}, {"MODALIDADE_PAGAMENTO", "08"}, {"CNPJ_CPF_FAVORECIDO", "123"}}), cnpj, erro},
      {"237 with validar_cnpj_cpf off", false,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 237}, {"CNPJ_CPF_FAVORECIDO", "123"}}), {}},
      {"237 J with a valid CPF", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 237}, {"CNPJ_CPF_FAVORECIDO", "529.982.247-25"}}), cnpj, erro},
      {"237 J with a valid CNPJ", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 237}, {"CNPJ_CPF_FAVORECIDO", "11.444.777/0001-61"}}), {}},
      {"237 F with a valid CNPJ", true,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"TIPO_PESSOA_FAVORECIDO", "F"}, {"CNPJ_CPF_FAVORECIDO", "11444777000161"}}, cpf, erro},
      {"237 payee named without document", true,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"RAZAO_SOCIAL_FAVORECIDO", "Fulano"}, {"TIPO_PESSOA_FAVORECIDO", "F"}}, cpf, erro},
      {"237 no payee at all", true, {{"CODIGO_BANCO_MODALIDADE", 237}, {"TIPO_PESSOA_FAVORECIDO", "J"}}, {}},
      {"ceiling: exactly the net value", false, {{"CODIGO_BANCO_MODALIDADE", 237}, {"VALOR", "@liquido"}}, {}},
      {"ceiling: a cent over", false, {{"CODIGO_BANCO_MODALIDADE", 237}, {"VALOR", "@liquido+0.01"}}, teto},
      {"slip 1,000.00 against the title's value", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"VALOR", 10}, {"VALOR_DOCUMENTO", 1000}}, {}},
      {"slip of another value", false, {{"CODIGO_BANCO_MODALIDADE", 237}, {"VALOR", 10}, {"VALOR_DOCUMENTO", 999.99}}, boleto},
      {"slip of another value, supplier bank 33", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"VALOR", 10}, {"VALOR_DOCUMENTO", 999.99}, {"CODIGO_BANCO_FORNECEDOR", 33}}, {}},
      {"237 31 account with a dot", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BANCO_FORNECEDOR", 237},
        {"CONTA_CORRENTE_FORNECEDOR", "12.345"}},
       QStringLiteral("Atenção! A Conta Corrente informada(12.345) possui caracteres especiais. Verifique o cadastro de "
                      "Entidades!")},
      {"237 31 account digits", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BANCO_FORNECEDOR", 237},
        {"CODIGO_AGENCIA_FORNECEDOR", "1234"}, {"CONTA_CORRENTE_FORNECEDOR", "12345"}},
       {}, korva::ui::MsgType::Warning,
       {{"DIGITO_AGENCIA_FORNECEDOR", "3"}, {"DIGITO_CONTA_FORNECEDOR", "5"}}},
      {"no paying bank", false, {{"CODIGO_BANCO_MODALIDADE", QVariant()}}, QStringLiteral("É necessário informar o Banco! "), erro},
      {"399 01 between different banks", false,
       {{"CODIGO_BANCO_MODALIDADE", 399}, {"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", 237}}, mesmo},
      {"399 01 in the same bank", false,
       {{"CODIGO_BANCO_MODALIDADE", 399}, {"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BANCO_FORNECEDOR", 399}}, {}},
      {"399 31 in the same bank", false,
       {{"CODIGO_BANCO_MODALIDADE", 399}, {"MODALIDADE_PAGAMENTO", "31"}, {"CODIGO_BANCO_FORNECEDOR", 399}}, diferentes},
      {"409 03 to bank 237", false,
       {{"CODIGO_BANCO_MODALIDADE", 409}, {"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 237}},
       QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!.")},
      {"409 03 to bank 409", false,
       {{"CODIGO_BANCO_MODALIDADE", 409}, {"MODALIDADE_PAGAMENTO", "03"}, {"CODIGO_BANCO_FORNECEDOR", 409}}, {}},
      {"33 01 clears the bar code", false,
       {{"CODIGO_BANCO_MODALIDADE", 33}, {"MODALIDADE_PAGAMENTO", "01"}, {"CODIGO_BARRA_BOLETO", "2379"}}, {},
       korva::ui::MsgType::Warning, {{"CODIGO_BARRA_BOLETO", QVariant()}}},
      {"33 11 keeps the bar code", false,
       {{"CODIGO_BANCO_MODALIDADE", 33}, {"MODALIDADE_PAGAMENTO", "11"}, {"CODIGO_BARRA_BOLETO", "2379"}}, {},
       korva::ui::MsgType::Warning, {{"CODIGO_BARRA_BOLETO", "2379"}}},
      {"237 CNAB 240 fills the slip's bank", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"LEIAUTE_PAGFOR", "CNAB 240"}}, {}, korva::ui::MsgType::Warning,
       {{"CODIGO_BANCO", 237}}},
      {"237 CNAB 240 11 without bar code", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"LEIAUTE_PAGFOR", "CNAB 240"}, {"MODALIDADE_PAGAMENTO", "11"}}, barras, erro},
      {"237 other layout 11 without bar code", false,
       {{"CODIGO_BANCO_MODALIDADE", 237}, {"LEIAUTE_PAGFOR", "CNAB 400"}, {"MODALIDADE_PAGAMENTO", "11"}}, {},
       korva::ui::MsgType::Warning, {{"CODIGO_BANCO", QVariant()}}},
      {"756 11 without due date", false,
       {{"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "11"}, {"CODIGO_BARRA_BOLETO", "7569"}}, vencimento, erro},
      {"756 11 without payment date", false,
       {{"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "11"}, {"CODIGO_BARRA_BOLETO", "7569"},
        {"DATA_VENCIMENTO_BOLETO", amanha}},
       dataPagamento, erro},
      {"756 11 complete", false,
       {{"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "11"}, {"CODIGO_BARRA_BOLETO", "7569"},
        {"DATA_VENCIMENTO_BOLETO", amanha}, {"DATA_PAGAMENTO_BOLETO", amanha}, {"NUMERO_REFERENCIA_TRIBUTO", "77"},
        {"ID_PARAMETRO_PAGAMENTO_INSS", 5}},
       {}, korva::ui::MsgType::Warning,
       {{"CODIGO_BANCO", 756}, {"NUMERO_REFERENCIA_TRIBUTO", QVariant()}, {"ID_PARAMETRO_PAGAMENTO_INSS", QVariant()}}},
      {"756 16 keeps the tax reference", false,
       {{"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "16"}, {"NUMERO_REFERENCIA_TRIBUTO", "77"}}, {},
       korva::ui::MsgType::Warning, {{"NUMERO_REFERENCIA_TRIBUTO", "77"}}},
      {"756 checks the payee", true,
       com(juridica, {{"CODIGO_BANCO_MODALIDADE", 756}, {"MODALIDADE_PAGAMENTO", "16"}, {"CNPJ_CPF_FAVORECIDO", "1"}}), cnpj, erro},
  };
  // Read from the opened title, so the ceiling cases follow the editor's own net value. It is
  // known only here, after the table was built, hence the "@liquido" markers in it.
  const double liquido = campo("VALOR_LIQUIDO").AsFloat();
  ASSERT_GT(liquido, 0);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Changed while the editor stays open, so the check cannot rely on a setting read when the
    // title was opened.
    exec(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET VALIDAR_CNPJ_CPF = :v"), {{QStringLiteral("v"), c.validaDocumento ? 1 : 0}});
    e->Q_Titulo_Modalidade->Insert();
    // Replaces the suggested amount with a small one, well under the ceiling, so a case meant for
    // another rule is not refused for its value. Cases that name VALOR override it below.
    linha("VALOR").SetAsFloat(10);
    for (const auto& [nome, valor] : c.campos) {
      // Swaps the two markers for numbers. The sum liquido + 0.01 is passed through decimalValue,
      // because a binary remainder could push it off the exact cent that the case is about.
      if (valor.toString() == QLatin1String("@liquido"))
        linha(nome).SetAsFloat(liquido);
      else if (valor.toString() == QLatin1String("@liquido+0.01"))
        linha(nome).SetAsFloat(korva::db::decimalValue(liquido + 0.01));
      else
        linha(nome).SetValue(valor);
    }
    const QString texto = posta();
    EXPECT_EQ(texto, c.recusa);
    if (!c.recusa.isEmpty()) {
      EXPECT_EQ(prompts.asked().first().type, c.tipo);
      // A refused row stays open for correction with what was typed in it.
      EXPECT_EQ(e->Q_Titulo_Modalidade->State(), DataSetState::Insert);
    }
    // A null expected value becomes an empty text, which is how a case states that a field was
    // cleared or left unfilled.
    for (const auto& [nome, valor] : c.depois)
      EXPECT_EQ(linha(nome).AsString(), valor.toString()) << nome;
    // A refused row is still being inserted and has to be cancelled, while an accepted one is
    // already posted and waits among the pending updates, which the next statement drops. Either
    // way the next case starts with no row counted against the ceiling.
    if (e->Q_Titulo_Modalidade->State() == DataSetState::Insert) e->Q_Titulo_Modalidade->Cancel();
    e->Q_Titulo_Modalidade->CancelUpdates();
  }
  // No case applied its updates, so the table must still be empty; a Post that wrote straight to
  // the database would show here.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE").toInt(), 0);
}

// The ceiling counts the rows still to pay: a change counts its difference, rejected and paid
// rows count for nothing.
TEST_F(ModalidadeTest, CeilingCountsTheChangeAndLeavesRejectedAndPaidRowsOut) {
  titulo(9401, 10, false, 1, 8101, 1000);
  modalidade(9501, 9401, 100);
  abre(9401);
  const double liquido = campo("VALOR_LIQUIDO").AsFloat();
  ASSERT_GT(liquido, 150);
  // What a second row may take beside the stored 100: with a net value of 1000 this is 900.
  const double resto = korva::db::decimalValue(liquido - 100);
  // 100.00 -> 150.00 on the row counts +50.00: refused only above the net value.
  e->Q_Titulo_Modalidade->Edit();
  // Raising the row to the full net value is accepted, because its old 100 is replaced and not
  // added: 100 + (1000 - 100) = 1000. Counting old and new together would give 1100 and a refusal.
  linha("VALOR").SetAsFloat(liquido);
  EXPECT_EQ(posta(), QString());
  e->Q_Titulo_Modalidade->CancelUpdates();
  // Dropping the updates may leave the cursor elsewhere, so the row is found again before it is
  // edited.
  ASSERT_TRUE(e->Q_Titulo_Modalidade->Locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), 9501));
  e->Q_Titulo_Modalidade->Edit();
  linha("VALOR").SetAsFloat(korva::db::decimalValue(liquido + 0.01));
  EXPECT_EQ(posta(), QStringLiteral("O valor a pagar não pode ser maior que o valor do título!"));
  e->Q_Titulo_Modalidade->Cancel();

  // Tries a new row and returns the refusal. Whatever the outcome, the row is removed again, so
  // successive calls do not add up against the ceiling.
  auto novaLinha = [&](double valor) {
    e->Q_Titulo_Modalidade->Insert();
    // A row without a paying bank is refused for that reason alone, which would hide the answer
    // about the ceiling.
    linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(237);
    linha("VALOR").SetAsFloat(valor);
    const QString r = posta();
    if (e->Q_Titulo_Modalidade->State() == DataSetState::Insert) e->Q_Titulo_Modalidade->Cancel();
    e->Q_Titulo_Modalidade->CancelUpdates();
    return r;
  };
  // Stored 100 plus 900 reaches the net value of 1000 exactly and passes; the next line goes one
  // cent over and must be refused.
  EXPECT_EQ(novaLinha(resto), QString());
  EXPECT_FALSE(novaLinha(korva::db::decimalValue(resto + 0.01)).isEmpty());
  for (const char* como : {"rejected", "paid"}) {
    SCOPED_TRACE(como);
    // Both tables are cleared in each round, so row 9501 is left out for one reason at a time,
    // rejection or payment.
    exec("DELETE FROM KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO");
    exec("DELETE FROM KORVA_FIN.PAGAMENTO_TITULO");
    if (qstrcmp(como, "rejected") == 0)
      item(9601, 9401, 9501, "R");
    else
      pagamento(9701, 9401, 100, 9501);
    // With row 9501 out of the count, the new row may take the entire net value. The editor was
    // not reopened after the item or payment was stored, so the ceiling has to see them without a
    // new reading of the title.
    EXPECT_EQ(novaLinha(liquido), QString());
  }
}

// A title of 100.30 with a 5 % discount is open for 95.285: the ceiling rounds it half away
// from zero as the row's column stores it, so a row of 95.29 is accepted, and again when it is
// posted unchanged; a cent more is refused.
TEST_F(ModalidadeTest, CeilingRoundsTheOpenValueAsTheColumnStoresIt) {
  titulo(9401, 10, false, 1, 8101, 100.30);
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET DESCONTO = 5, TIPO_DESCONTO = 'P', DATA_DESCONTO = DATA_VENCIMENTO "
       "WHERE SEQUENCIAL_TITULO_PAGAR = 9401");
  abre(9401);
  // Confirms that the title really sits on half a cent, without which the rest proves nothing.
  // Rounding to three places removes the binary remainder before the exact comparison.
  ASSERT_EQ(korva::db::roundHalfUp(campo("VALOR_LIQUIDO").AsFloat(), 3), 95.285);
  e->Q_Titulo_Modalidade->Insert();
  linha("CODIGO_BANCO_MODALIDADE").SetAsFloat(237);
  linha("VALOR").SetAsFloat(95.29);
  EXPECT_EQ(posta(), QString());
  // The posted 95.29 lies above the unrounded 95.285, so a ceiling that was not rounded would
  // refuse the very row it had accepted before.
  e->Q_Titulo_Modalidade->Edit();
  EXPECT_EQ(posta(), QString());
  e->Q_Titulo_Modalidade->Edit();
  linha("VALOR").SetAsFloat(95.30);
  EXPECT_EQ(posta(), QStringLiteral("O valor a pagar não pode ser maior que o valor do título!"));
  e->Q_Titulo_Modalidade->Cancel();
  // Cancel undoes just the edit to 95.30; the accepted row of 95.29 is still pending and is
  // dropped here.
  e->Q_Titulo_Modalidade->CancelUpdates();
}

}  // namespace

}  // namespace titulos
