// The justification dialogs of the order windows and the cash availability of the next seven
// working days, with the working-day functions they stand on.
#include <gtest/gtest.h>

#include <QDate>
#include <QList>

#include "module/core/U_KORVA.h"
#include "module/purchase_order_dialogs/U_DisponibilidadeCaixaDetalhe.h"
#include "module/purchase_order_dialogs/U_JustificativaOrdemCompraGado.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheJustificativa.h"
#include "module/purchase_order_dialogs/U_OrdemCompraJustificativaPreco.h"
#include "platform/db/Field.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

using korva::db::DataSetState;
using korva::db::Query;
using korva::ui::Form;

namespace {

// Hour and minute default to midnight, so a test writes a time only where it must show that the
// time of day is dropped.
QDateTime dia(int ano, int mes, int d, int hora = 0, int minuto = 0) {
  return QDateTime(QDate(ano, mes, d), QTime(hora, minuto));
}

}  // namespace

// The dialogs are created without arguments and work on whatever row the list or the detail window
// stands on. Each helper therefore leaves the right row current before a test creates its dialog.
class JustificativasTest : public OrdemCompraDetalheFixture {
protected:
  // An order of company 1, the list on its day with it current; the slaughter window is widened
  // so the row saves whatever day the test runs.
  int ordemPendente() {
    const int ordem = 100;
    // 36500 days is about a hundred years.
    sql("UPDATE KORVA_PEC.PARAMETROS SET DIAS_LIMITE_ABATE = 36500 WHERE CODIGO_EMPRESA = 1");
    janelaSobre(ordem);
    return ordem;
  }
  // The current lot price row of the detail window: the first carcass row of a demo lot.
  int precoDeLote() {
    // The demo data keeps lot and order numbers 1000 apart, so lot 1005 goes with order 5. The
    // query opened below needs both keys.
    const int lote = banco("SELECT MIN(ID_LOTE_ABATE) FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE >= 1000").toInt();
    abreLista(false);
    criaJanela();
    // The dialog gets no window from the test, so the detail window has to be published through
    // this global before the dialog is created.
    F_OrdemCompraDetalhe = janela;
    abre(janela->Q_LoteAbatePreco,
         {{"ID_LOTE_ABATE", lote}, {"ID_ORDEM_COMPRA_GADO", lote - 1000}, {"CODIGO_EMPRESA", 1}, {"ADIANTAMENTO", 0}});
    const int preco = banco(QStringLiteral("SELECT MIN(ID_LOTE_ABATE_PRECO) FROM KORVA_PEC.LOTE_ABATE_PRECO "
                                           "WHERE ID_LOTE_ABATE = %1 AND TIPO_PESO = 'M'")
                                .arg(lote))
                          .toInt();
    // Makes the row with the returned key current, so that the dialog writes the same row motivoDe
    // reads afterwards. It is an EXPECT because a fatal assertion cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(janela->Q_LoteAbatePreco->Locate(QStringLiteral("ID_LOTE_ABATE_PRECO"), preco));
    return preco;
  }
  // Reads the table and not the window's dataset, so a reason that is only pending in the edited
  // row does not count as written.
  QVariant motivoDe(int preco) {
    return banco(QStringLiteral("SELECT ID_MOTIVO_RECLASSIFICACAO FROM KORVA_PEC.LOTE_ABATE_PRECO "
                                "WHERE ID_LOTE_ABATE_PRECO = :p"),
                 {{QStringLiteral("p"), preco}});
  }
  // Turns a reason's key into its position in the lookup query, which the caller uses as the
  // combo's index; that holds while the combo lists the rows in query order. The search moves the
  // query's cursor. A key that is not there gives -1.
  int indiceDoMotivo(TF_OrdemCompraDetalheJustificativa& f, int motivo) {
    Query* q = f.Q_MotivoReclassificacao;
    int i = 0;
    for (q->First(); !q->Eof(); q->Next(), ++i)
      if (q->FieldByName(QStringLiteral("ID_MOTIVO_RECLASSIFICACAO")).AsInteger() == motivo) return i;
    return -1;
  }
};

// The cases share one lot price row and run in order: cancelling must leave it without a reason,
// the first OK writes 2, the second replaces it with 3. The closing part relies on that 3 still
// being there, so reordering the cases changes what it must expect.
TEST_F(JustificativasTest, PriceChangeReasonIsRequiredAndOnlyOkWritesItIntoTheLotPriceRow) {
  const int preco = precoDeLote();
  struct Caso {
    const char* caso;
    int motivo;        // 0: none chosen
    bool ok;           // OK, else Cancel
    int resultado;     // the dialog's modal result
    QVariant gravado;  // the row's reason afterwards
  };
  const Caso casos[] = {
      {"cancel with a reason chosen", 2, false, korva::ui::mrCancel, QVariant()},
      {"ok with a reason", 2, true, korva::ui::mrOk, 2.0},
      {"a second change writes the new reason", 3, true, korva::ui::mrOk, 3.0},
  };
  for (const Caso& c : casos) {
    auto* f = Form::Create<TF_OrdemCompraDetalheJustificativa>();
    // ShowModal blocks until the dialog closes, so the clicks are queued first and run inside it.
    runner->then([&](Form&) {
      f->DBLookupComboBox1->setCurrentIndex(indiceDoMotivo(*f, c.motivo));
      (c.ok ? f->SpeedButton2 : f->SpeedButton1)->Click();
    });
    EXPECT_EQ(f->ShowModal(), c.resultado) << c.caso << ": " << prompts->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(motivoDe(preco), c.gravado) << c.caso;
    f->Free();
  }

  // OK without a reason: the error, and the dialog stays until it is cancelled.
  prompts->clear();
  auto* f = Form::Create<TF_OrdemCompraDetalheJustificativa>();
  runner->then([&](Form&) { f->SpeedButton2->Click(); });
  // Runs as a second step of the same modal run, so it sees the state the refused OK left behind;
  // only this Cancel ends the dialog.
  runner->then([&](Form& janelaAberta) {
    EXPECT_FALSE(janelaAberta.ModalEnded());
    f->SpeedButton1->Click();
  });
  EXPECT_EQ(f->ShowModal(), korva::ui::mrCancel);
  // The run must end through the Cancel click, not by the runner closing the dialog itself.
  EXPECT_FALSE(runner->runs().back().forced);
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("É necessário informar a Justificativa! ")});
  EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Error);
  // Still the reason of the last case: the refused OK wrote nothing.
  EXPECT_EQ(motivoDe(preco), 3.0);
  f->Free();
}

TEST_F(JustificativasTest, CancellationReasonIsSavedIntoTheOrderRowAndTheRowStaysInEdit) {
  const int ordem = ordemPendente();
  auto* f = Form::Create<TF_JustificativaOrdemCompraGado>();
  EXPECT_EQ(f->B_Sair->text(), QStringLiteral("&Gravar"));
  runner->then([&](Form&) {
    // The row is already in edit while the dialog is open, so the memo's text goes straight into
    // the order's row.
    EXPECT_EQ(lista->MainTable->State(), DataSetState::Edit);
    f->DBMemo1->setPlainText(QStringLiteral("Pecuarista desistiu da venda"));
    f->B_Sair->Click();
  });
  f->ShowModal();
  EXPECT_FALSE(runner->runs().back().forced);
  EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(QLatin1Char('|')).toStdString();
  // Asked of the table, so the text must have been saved by the time ShowModal returns, although
  // the row is found in edit again below.
  EXPECT_EQ(banco(QStringLiteral("SELECT JUSTIFICATIVA_CANCELAMENTO FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                 "WHERE ID_ORDEM_COMPRA_GADO = :o"),
                  {{QStringLiteral("o"), ordem}}),
            QVariant(QStringLiteral("Pecuarista desistiu da venda")));
  EXPECT_EQ(lista->MainTable->State(), DataSetState::Edit);
  // Saving must not move the list to another row, since whatever follows goes on with the current
  // one.
  EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger(), ordem);
  f->Free();
}

TEST_F(JustificativasTest, AboveTableReasonKeepsItsTextWhicheverButtonClosesIt) {
  for (const bool confirma : {true, false}) {
    auto* f = Form::Create<TF_OrdemCompraJustificativaPreco>();
    EXPECT_EQ(f->B_Sair->text(), QStringLiteral("&Confirmar"));
    EXPECT_EQ(f->bCancelar->toolTip(), QStringLiteral("Fechar a tela"));
    runner->then([&](Form&) {
      f->MemoJustificativa->SetText(QStringLiteral("Lote padrão exportação"));
      (confirma ? f->B_Sair : f->bCancelar)->Click();
    });
    f->ShowModal();
    EXPECT_FALSE(runner->runs().back().forced) << confirma;
    // The text is read after the dialog has closed but before Free, which is the order a caller
    // has to keep as well.
    EXPECT_EQ(f->MemoJustificativa->Text(), QStringLiteral("Lote padrão exportação")) << confirma;
    f->Free();
  }
}

class DisponibilidadeCaixaTest : public JustificativasTest {
protected:
  // March 2030: Friday the 1st, Monday the 4th a holiday of company 1. Budget rows only on
  // the holiday, Tuesday the 5th, Saturday the 9th and Monday the 11th; company 2 has the 6th.
  void SetUp() override {
    // The base fixture comes first: the statements below need its database.
    JustificativasTest::SetUp();
    sql("INSERT INTO KORVA.FERIADO (CODIGO_EMPRESA, DATA, DESCRICAO) VALUES (1, DATE '2030-03-04', 'Feriado')");
    // Removes budget rows the demo data may hold around the tested days, from February 25 to March
    // 19, so that only the rows below can show up.
    sql("DELETE FROM KORVA_PEC.ALCADA_COMPRA_DIARIA WHERE DATA >= DATE '2030-02-25' AND DATA < DATE '2030-03-20'");
    // Values follow the column list below: expected cash, bought, invoiced, paid, available. The
    // rows of nines are decoys on a holiday, on a Saturday and for another company; a 9 in a
    // result means a day or company was not filtered. The two NULLs check that a missing amount
    // counts as zero.
    const char* linhas[] = {
        "(1, DATE '2030-03-04', 9, 9, 9, 9, 9)",
        "(1, DATE '2030-03-05', 1000, 300, 200, NULL, 500)",
        "(1, DATE '2030-03-09', 9, 9, 9, 9, 9)",
        "(1, DATE '2030-03-11', 2000, 100, NULL, 50, 1900)",
        "(2, DATE '2030-03-06', 9, 9, 9, 9, 9)",
    };
    for (const char* l : linhas)
      sql(QStringLiteral("INSERT INTO KORVA_PEC.ALCADA_COMPRA_DIARIA (CODIGO_EMPRESA, DATA, CAIXA_PREVISTO, "
                         "VALOR_COMPRADO, VALOR_FATURADO, REALIZADO, CAIXA_DISPONIVEL) VALUES ") +
          QString::fromLatin1(l));
  }
  // Runs the search without showing the dialog. The caller owns the form and must free it.
  TF_DisponibilidadeCaixaDetalhe* consulta(const QDate& base) {
    auto* f = Form::Create<TF_DisponibilidadeCaixaDetalhe>();
    f->cxDatalInicioVigencia->SetDate(base);
    f->B_Localiza->Click();
    return f;
  }
  // Leaves the query at its end, so a caller that wants to read rows afterwards has to go back to
  // the first.
  static QList<QDate> datas(Query* q) {
    QList<QDate> l;
    for (q->First(); !q->Eof(); q->Next()) l << q->FieldByName(QStringLiteral("data")).AsDateTime().date();
    return l;
  }
};

TEST_F(DisponibilidadeCaixaTest, ListsTheFirstSevenWorkingDaysFromTheBaseDate) {
  auto d = [](int dia) { return QDate(2030, 3, dia); };
  struct Caso {
    QDate base;
    QList<QDate> dias;
  };
  // From Friday the 1st the list takes that day, skips the weekend and Monday's holiday, takes the
  // 5th to the 8th, skips the next weekend and ends with the 11th and 12th: seven days. Saturday
  // the 2nd and the holiday itself both move on to the 5th, so their lists are equal and end on
  // the 13th.
  const Caso casos[] = {
      {d(4), {d(5), d(6), d(7), d(8), d(11), d(12), d(13)}},  // a holiday starts at the next working day
      {d(2), {d(5), d(6), d(7), d(8), d(11), d(12), d(13)}},  // a Saturday before the holiday too
      {d(1), {d(1), d(5), d(6), d(7), d(8), d(11), d(12)}},
  };
  for (const Caso& c : casos) {
    auto* f = consulta(c.base);
    // Comparing whole lists also checks the order and that no day comes twice.
    EXPECT_EQ(datas(f->Q_AlcadaCompraDiaria), c.dias) << c.base.toString().toStdString();
    f->Free();
  }
}

TEST_F(DisponibilidadeCaixaTest, EachDayCarriesItsBudgetOrZerosAndTheTotalToPay) {
  auto* f = consulta(QDate(2030, 3, 4));
  Query* q = f->Q_AlcadaCompraDiaria;
  struct Linha {
    int dia;
    double previsto, comprado, faturado, total, realizado, disponivel;
  };
  // The total is bought plus invoiced: 300 + 200 = 500 on the 5th, and 100 plus a NULL taken as
  // zero = 100 on the 11th. Days without a row of company 1 are still listed, with zeros; the 6th
  // shows that company 2's row is left out.
  const Linha linhas[] = {
      {5, 1000, 300, 200, 500, 0, 500}, {6, 0, 0, 0, 0, 0, 0},     {7, 0, 0, 0, 0, 0, 0},
      {8, 0, 0, 0, 0, 0, 0},            {11, 2000, 100, 0, 100, 50, 1900}, {12, 0, 0, 0, 0, 0, 0},
      {13, 0, 0, 0, 0, 0, 0},
  };
  // Fatal, because the loop below steps one row for each expected line.
  ASSERT_EQ(q->RecordCount(), 7);
  q->First();
  for (const Linha& l : linhas) {
    EXPECT_EQ(q->FieldByName(QStringLiteral("data")).AsDateTime().date(), QDate(2030, 3, l.dia));
    EXPECT_EQ(numero(q, "caixa_previsto"), l.previsto) << l.dia;
    EXPECT_EQ(numero(q, "valor_comprado"), l.comprado) << l.dia;
    EXPECT_EQ(numero(q, "valor_faturado"), l.faturado) << l.dia;
    EXPECT_EQ(numero(q, "valor_total"), l.total) << l.dia;
    EXPECT_EQ(numero(q, "realizado"), l.realizado) << l.dia;
    EXPECT_EQ(numero(q, "caixa_disponivel"), l.disponivel) << l.dia;
    q->Next();
  }
  // Expected cash summed over the listed days, 1000 + 2000, in Brazilian number format.
  EXPECT_EQ(f->cxGrid1DBBandedTableView1->FooterText(1), QStringLiteral("3.000,00"));
  f->Free();
}

TEST_F(DisponibilidadeCaixaTest, OpensOnTheSessionCompanyAndTodayAndRefusesADateBeforeToday) {
  auto* f = Form::Create<TF_DisponibilidadeCaixaDetalhe>();
  // Today is taken from the server's clock, the same day the dialog must open on.
  const QDate hoje = DataHoraServidor().date();
  EXPECT_EQ(f->vCodigoEmpresa, 1);
  EXPECT_EQ(f->cxDatalInicioVigencia->Date(), hoje);

  f->cxDatalInicioVigencia->SetDate(hoje.addDays(3));
  EXPECT_TRUE(prompts->texts().isEmpty());
  EXPECT_EQ(f->cxDatalInicioVigencia->Date(), hoje.addDays(3));

  // The refused date gives way to today, not to the date accepted just before, three days ahead.
  f->cxDatalInicioVigencia->SetDate(hoje.addDays(-1));
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("A Data Base não pode ser menor que a data de hoje!")});
  EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Warning);
  EXPECT_EQ(f->cxDatalInicioVigencia->Date(), hoje);
  f->Free();
}

TEST_F(DisponibilidadeCaixaTest, WorkingDaysSkipWeekendsAndTheCompanysHolidaysOnTheDatePart) {
  struct DiaUtil {
    int empresa;
    QDateTime data, esperado;
  };
  // For company 1, Saturday the 2nd passes Sunday and the holiday to reach Tuesday the 5th; for
  // company 2 the same Saturday stops at Monday the 4th.
  const DiaUtil dias[] = {
      {1, dia(2030, 3, 1, 15, 30), dia(2030, 3, 1)},  // a working day keeps its date, without the time
      {1, dia(2030, 3, 2), dia(2030, 3, 5)},          // Saturday, Sunday and the holiday
      {1, dia(2030, 3, 4, 8), dia(2030, 3, 5)},
      {2, dia(2030, 3, 2), dia(2030, 3, 4)},  // the holiday is company 1's
  };
  for (const DiaUtil& c : dias)
    EXPECT_EQ(banco(QStringLiteral("SELECT KORVA_FIN.PKG_FINANCEIRO.DIA_UTIL(:e, :d) FROM DUAL"),
                    {{QStringLiteral("e"), c.empresa}, {QStringLiteral("d"), c.data}})
                  .toDateTime(),
              c.esperado)
        << c.empresa << " " << c.data.toString().toStdString();

  struct DiasUteis {
    int empresa;
    QDateTime inicio, fim;
    double dias;
  };
  // March 1 to 8 is eight calendar days; less Saturday, Sunday and the holiday that leaves 5, or 6
  // for company 2. A range made only of days off counts 0. In the last row the start is later than
  // the end by the clock, yet both fall on one working day, which counts 1.
  const DiasUteis contagens[] = {
      {1, dia(2030, 3, 1), dia(2030, 3, 8), 5},  // both ends counted, the weekend and the holiday not
      {2, dia(2030, 3, 1), dia(2030, 3, 8), 6},
      {1, dia(2030, 3, 4), dia(2030, 3, 4), 0},
      {1, dia(2030, 3, 2), dia(2030, 3, 3), 0},
      {1, dia(2030, 3, 5, 18), dia(2030, 3, 5, 6), 1},  // the date part of both ends
  };
  for (const DiasUteis& c : contagens)
    EXPECT_EQ(banco(QStringLiteral("SELECT KORVA.DIAS_UTEIS(:e, :i, :f) FROM DUAL"),
                    {{QStringLiteral("e"), c.empresa}, {QStringLiteral("i"), c.inicio}, {QStringLiteral("f"), c.fim}})
                  .toDouble(),
              c.dias)
        << c.empresa << " " << c.inicio.toString().toStdString() << " " << c.fim.toString().toStdString();
}
