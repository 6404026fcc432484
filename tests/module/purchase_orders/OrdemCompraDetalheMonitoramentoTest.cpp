// The detail window's monitoring against the fake monitoring service: which pages and controls
// the parameters show, when a click consults an open request and when it asks for a new one,
// the rows a request stores, the pending check, where the monitoring numbers go, the number
// closing may require, and the rancher's signature card (its notice and the file it opens).
#include <QDir>
#include <QFile>
#include <QUrl>

#include "fixtures/FakeHttpPeer.h"
#include "module/integrations/MonitoramentoFixture.h"
#include "module/integrations/U_OrdemCompraDetalhePrioridadeMonitoramento.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/report/Output.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Util.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

using korva::test::FakeHttpPeer;
using korva::test::FakeHttpReply;
using korva::test::MonitoramentoFixture;
using korva::ui::MsgType;

namespace {

// The prompt is compared with this text as a whole, so accents, spacing and the final mark have to
// match the window's message exactly.
const QString kSemCar =
    QStringLiteral("É Necessário informar o número do car, verifique o cadastro da propriedade rural!");

// One monitoring row of order 106 as linhas() stores it. The row's age is not a member: it follows
// from the position in the list given to linhas().
struct Linha {
  int farm;
  // The tests treat 0 and 1 as still open, 2 as answered and 3 as ended with insufficient data.
  int situacao;
  const char* solicitacao;
};

// The window under test talks to peer over HTTP, and peer answers with the replies a test has
// queued. A consult takes three of them in this order: the login, the state of the request and the
// monitoring it led to. Order 106 has two farms, 7 as its own and 8 as the receiving one, so a
// test can tell whether a request, a row or a number went to the right farm.
class OrdemCompraDetalheMonitoramentoTest : public OrdemCompraDetalheFixture {
 protected:
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    // Order 106 (pending): farm 7 of rancher 16, cattle received at farm 8; nothing blocks its
    // save. Order 100: farm 1 of rancher 10.
    sql("DELETE FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO WHERE ID_ORDEM_COMPRA_GADO IN (100, 106)"
        " OR ID_PROPRIEDADE_RURAL IN (1, 7, 8)");
    sql("DELETE FROM KORVA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE WHERE ID_PROPRIEDADE_RURAL = 7");
    // The receiving farm differs from the order's own, so the order has two farms to choose from
    // and two number fields to fill.
    sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_PROPRIEDADE_RURAL_RECEB = 8, ID_ENTIDADE_PROPRIETARIO_RECEB = 17"
        " WHERE ID_ORDEM_COMPRA_GADO = 106");
    // Farm 7 becomes 'MT-7' with code 507 and farm 8 'MT-8' with code 508. The code is what a new
    // request sends as its "propriedade", and a farm without the car number is refused.
    sql("UPDATE KORVA_PEC.PROPRIEDADE_RURAL SET NUMERO_CAR = 'MT-' || ID_PROPRIEDADE_RURAL,"
        " CODIGO_FAZENDA_INTEGRACAO = 500 + ID_PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL IN (1, 7, 8)");
    // Sent as "pecuarista" in the body of a new request.
    sql("UPDATE KORVA_PEC.PECUARISTA SET ID_INTEGRACAO = 301 WHERE ID_ENTIDADE IN (10, 16)");
    // Points the service address at peer; the path /smgeo comes back in the request lines the
    // tests compare.
    MonitoramentoFixture::configura(db, peer.url(QStringLiteral("/smgeo")));
    abreLista();
    parametros("UTILIZA_INTEGRACAO_NICEPLANET = 1, OBRIGAT_NUMERO_MONITORAMENTO = 0, "
               "NICEPLANET_CODIGO_UNIDADE = 'U7'");
  }

  // The window over the order, as the list's editor shows it.
  void abreJanela(int ordem = 106) {
    // The window has to work on the list's own MainTable, because the tests read what it writes
    // through lista->MainTable. ConfiguraMonitoramento() comes last, once that table is set.
    janelaSobre(ordem);
    janela->MainTable = lista->MainTable;
    janela->ConfiguraMonitoramento();
  }

  // Rows of the order, newest first.
  void linhas(std::initializer_list<Linha> l) {
    // The position gives both key and date: {{7, 1, "S-7"}, {8, 0, "S-8"}} stores row 1900 dated
    // now and row 1901 dated a day earlier. Keys restart at 1900 on each call, so a test that
    // calls this again deletes the order's rows first.
    int i = 0;
    for (const Linha& x : l) {
      korva::db::ParamMap p{{QStringLiteral("i"), 1900 + i},
                            {QStringLiteral("f"), x.farm},
                            {QStringLiteral("s"), x.situacao},
                            {QStringLiteral("d"), i},
                            {QStringLiteral("sol"), QString::fromLatin1(x.solicitacao)}};
      sql(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO (ID_ORDEM_COMPRA_MONITORAMENTO,"
                         " ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, ID_SOLICITACAO, DATA_SOLICITACAO,"
                         " SITUACAO_SOLICITACAO) VALUES (:i, 106, :f, :sol, SYSDATE - :d, :s)"),
          &p);
      ++i;
    }
  }

  QStringList pedidos() const {
    QStringList l;
    for (const auto& r : peer.requests()) l << QString::fromLatin1(r.requestLine);
    return l;
  }

  MonitoramentoFixture monitoramento;
  // Requests pile up over the whole test, so a test that loops compares with a count taken before
  // its click.
  FakeHttpPeer peer;
};

}  // namespace

TEST_F(OrdemCompraDetalheMonitoramentoTest, TheParametersShowTheMonitoringControls) {
  const struct {
    int integra, obriga;
    bool painel, paginas;
  } casos[] = {{1, 0, true, true}, {0, 1, true, false}, {0, 0, false, false}, {1, 1, true, true}};
  // The same window is configured again for each case, so a case also has to undo what the one
  // before it showed: {0, 0} must hide the panel that {0, 1} left visible, and {1, 1} must bring
  // everything back.
  abreJanela();
  for (const auto& c : casos) {
    parametros(QStringLiteral("UTILIZA_INTEGRACAO_NICEPLANET = %1, OBRIGAT_NUMERO_MONITORAMENTO = %2")
                   .arg(c.integra)
                   .arg(c.obriga)
                   .toLatin1());
    janela->ConfiguraMonitoramento();
    SCOPED_TRACE(testing::Message() << c.integra << c.obriga);
    // isVisibleTo() answers relative to the window, so the check does not depend on the window
    // itself being on screen. Either parameter is enough for the number's panel.
    EXPECT_EQ(janela->pnlNumeroMonitoramentoTac->isVisibleTo(janela), c.painel);
    // The button and the two pages need the integration itself: with {0, 1} the number is required
    // but there is no service to ask, so the panel shows without them.
    EXPECT_EQ(janela->btnIntegracaoNicePlanet->isVisibleTo(janela), c.paginas);
    EXPECT_EQ(janela->PageControl1->TabVisible(janela->tbPropriedadeRecebimento), c.paginas);
    EXPECT_EQ(janela->PageControl2->TabVisible(janela->tabMonitoramento), c.paginas);
    // Order 106 is pending: both numbers may be typed.
    EXPECT_TRUE(janela->DBEdtNumeroTAC->isEnabled());
    EXPECT_TRUE(janela->edtMonitTacReceb->isEnabled());
  }
}

// Each case stores its rows, opens the window and clicks one button. A consult shows as three
// calls and no dialog, a new request as one dialog and no call. The newest row of the button's
// farm decides, and situations 0 and 1 count as open.
TEST_F(OrdemCompraDetalheMonitoramentoTest, AnOpenRequestOfTheChosenFarmIsConsultedAnythingElseAsksForANewOne) {
  const char* const principal = "btnIntegracaoNicePlanet";
  const char* const recebimento = "btnSolicitacaoReceb";
  const char* const nova = "bNovaSolicitacao";
  const struct {
    const char* nome;
    const char* botao;
    std::initializer_list<Linha> linhas;
    const char* consultada;  // nullptr: a new request (the dialog)
  } casos[] = {
      {"empty list", principal, {}, nullptr},
      {"newest open, of the farm", principal, {{7, 1, "S-7"}}, "S-7"},
      {"newest in situation 0", principal, {{7, 0, "S-0"}}, "S-0"},
      {"newest answered", principal, {{7, 2, "S-2"}}, nullptr},
      {"newest with insufficient data", principal, {{7, 3, "S-3"}}, nullptr},
      {"no row of the farm", principal, {{8, 1, "S-8"}}, nullptr},
      {"the receiving farm's row", recebimento, {{7, 1, "S-7"}, {8, 0, "S-8"}}, "S-8"},
      {"new request button", nova, {{7, 1, "S-7"}}, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // linhas() starts again at key 1900, so the rows of the previous case have to go first.
    sql("DELETE FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO WHERE ID_ORDEM_COMPRA_GADO = 106");
    linhas(c.linhas);
    abreJanela();
    // Both counts are taken after the window is open, so what follows is due to the click alone.
    const qsizetype antes = peer.requests().size();
    const qsizetype dialogos = runner->runs().size();
    if (c.consultada) {
      // The replies are queued before the click, as the whole exchange is over when click()
      // returns. The request is still in situation 1 and has no monitoring yet.
      peer.script(FakeHttpReply::answer(200, MonitoramentoFixture::loginOk()));
      peer.script(FakeHttpReply::answer(200, "[{\"status_solicitacao\":\"1\"}]"));
      peer.script(FakeHttpReply::answer(200, "[]"));
    } else {
      // Cancelling the dialog ends the case without a request, which is why no reply is queued
      // here.
      runner->thenResult(korva::ui::mrCancel);
    }
    controle<korva::ui::SpeedButton>(c.botao)->click();
    if (c.consultada) {
      // Login, state of the request, monitoring. This is an ASSERT because the next line indexes
      // the second of these calls.
      ASSERT_EQ(peer.requests().size(), antes + 3);
      // The path names the request that was chosen: for the receiving farm it is
      // /smgeo/solicitacao/S-8, although farm 7's S-7 is the newer row of the order.
      EXPECT_EQ(peer.requests()[antes + 1].requestLine,
                QByteArray("GET /smgeo/solicitacao/") + c.consultada + " HTTP/1.1");
      EXPECT_EQ(runner->runs().size(), dialogos);
    } else {
      // Nothing is sent before the dialog is confirmed, not even the login.
      EXPECT_EQ(peer.requests().size(), antes);
      ASSERT_EQ(runner->runs().size(), dialogos + 1);
      EXPECT_EQ(runner->runs().last().name, QStringLiteral("F_OrdemCompraDetalhePrioridadeMonitoramento"));
    }
    // MainTable belongs to the list and outlives the window, so an edit begun in this case would
    // otherwise carry over into the next one.
    if (lista->MainTable->State() != korva::db::DataSetState::Browse) lista->MainTable->Cancel();
    janela->Free();
  }
}

// The request and monitoring grids take the grid suite's "Windows Standard" style sheet when
// the page is set up: the focused request stays highlighted while the focus is elsewhere.
TEST_F(OrdemCompraDetalheMonitoramentoTest, TheMonitoringGridsTakeTheWindowsStandardStyleSheet) {
  linhas({{7, 2, "41"}});
  // The window is set up by hand instead of through abreJanela(), so that the empty style sheet
  // names can be seen before ConfiguraMonitoramento() fills them.
  janelaSobre(106);
  for (korva::ui::GridView* g : {janela->grdSolicitacao, janela->grdMonitoramento})
    EXPECT_TRUE(g->StyleSheetName().isEmpty());
  janela->MainTable = lista->MainTable;
  janela->ConfiguraMonitoramento();
  for (korva::ui::GridView* g : {janela->grdSolicitacao, janela->grdMonitoramento}) {
    SCOPED_TRACE(g->objectName().toStdString());
    EXPECT_EQ(g->StyleSheetName(), QStringLiteral("Windows Standard"));
    const QPalette p = g->table()->palette();
    // Both pairs have to match: with the same highlight but another text colour the row would
    // still change its look.
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::HighlightedText), p.color(QPalette::Active, QPalette::HighlightedText));
  }
}

// A new request of the order's two farms starts on the order's own farm, whatever the names'
// order in the list.
TEST_F(OrdemCompraDetalheMonitoramentoTest, TheRequestDialogStartsOnTheOrdersOwnFarm) {
  // With these names farm 8 comes first in alphabetical order and farm 7 last, so a dialog that
  // simply took the first name would start on 8.
  sql("UPDATE KORVA_PEC.PROPRIEDADE_RURAL SET DESCRICAO = 'Zeta' WHERE ID_PROPRIEDADE_RURAL = 7");
  sql("UPDATE KORVA_PEC.PROPRIEDADE_RURAL SET DESCRICAO = 'Alfa' WHERE ID_PROPRIEDADE_RURAL = 8");
  abreJanela();
  QVariant escolhida;
  int farms = 0;
  // The step runs while the click below has the dialog open. It only collects values; they are
  // checked after the dialog has closed.
  runner->then([&](korva::ui::Form& f) {
    auto& d = dynamic_cast<TF_OrdemCompraDetalhePrioridadeMonitoramento&>(f);
    escolhida = d.PropriedadeEscolhida();
    farms = d.cmbPropriedade->count();
    d.B_Sair->click();
  });
  janela->bNovaSolicitacao->click();
  // This also shows that the step ran, since farms would otherwise still be 0.
  EXPECT_EQ(farms, 2);
  EXPECT_EQ(escolhida.toInt(), 7);
}

// One request is carried through its states by changing its row between the attempts: stored,
// pending in situations 0 and 1, then ended in 3. The count of calls tells at each stage whether
// the service was asked.
TEST_F(OrdemCompraDetalheMonitoramentoTest, ANewRequestStoresItsRowAndAPendingOneBlocksTheNext) {
  abreJanela();
  // Queues the answers for the dialog first and then opens it with the click, which returns after
  // the dialog has closed.
  auto pede = [this](int farm, const char* observacao) {
    runner->then([farm, observacao](korva::ui::Form& f) {
      auto& d = dynamic_cast<TF_OrdemCompraDetalhePrioridadeMonitoramento&>(f);
      EXPECT_EQ(d.Caption(), QStringLiteral("Prioridade Solicitação Monitoramento"));
      EXPECT_EQ(d.btnSolicitar->text(), QStringLiteral("&Solicitar"));
      EXPECT_EQ(d.B_Sair->text(), QStringLiteral("&Cancelar"));
      // Both farms of the order: the farm panel shows.
      EXPECT_TRUE(d.pnlPropriedade->isVisibleTo(&d));
      // Tries the entries until the chosen farm is the wanted one, so the order of the names does
      // not matter. Without a match the last entry would stay chosen.
      for (int i = 0; i < d.cmbPropriedade->count(); ++i) {
        d.cmbPropriedade->setCurrentIndex(i);
        if (d.PropriedadeEscolhida().toInt() == farm) break;
      }
      // Index 1 goes out as "prioridade":"1" and ends up in the order's PRIORIDADE_SOLICITACAO.
      d.rdgPrioridade->SetItemIndex(1);
      d.edtObservacao->SetText(QString::fromUtf8(observacao));
      d.btnSolicitar->click();
    });
    janela->bNovaSolicitacao->click();
  };
  peer.script(FakeHttpReply::answer(200, MonitoramentoFixture::loginOk()));
  // insert_id becomes the row's ID_SOLICITACAO and status_solicitacao its situation.
  peer.script(FakeHttpReply::answer(200, "{\"insert_id\":5501,\"status_solicitacao\":\"0\",\"status\":\"success\"}"));
  pede(8, "Lote de novilhas");
  ASSERT_EQ(peer.requests().size(), 2);
  // 301 is the rancher's integration number, 508 the code of farm 8 (500 + 8) and U7 the unit from
  // the parameters set in SetUp().
  EXPECT_EQ(peer.requests()[1].body, QStringLiteral("{\"pecuarista\":\"301\",\"propriedade\":\"508\",\"unidade_origem\":"
                                                    "\"U7\",\"prioridade\":\"1\",\"observacoes\":\"Lote de novilhas\"}")
                                         .toUtf8());
  // One string covers the whole row. The date is reduced to 'data' when present, and the key to
  // 'seq' from 100000 on, which keeps it apart from the 1900s of linhas(). A lower key would leave
  // the last part empty and fail the comparison.
  EXPECT_EQ(banco("SELECT ID_ORDEM_COMPRA_GADO || '/' || ID_PROPRIEDADE_RURAL || '/' || SITUACAO_SOLICITACAO || '/' ||"
                  " USUARIO_SOLICITACAO || '/' || NVL2(DATA_SOLICITACAO, 'data', '-') || '/' ||"
                  " CASE WHEN ID_ORDEM_COMPRA_MONITORAMENTO >= 100000 THEN 'seq' END"
                  " FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO WHERE ID_SOLICITACAO = '5501'")
                .toString(),
            QStringLiteral("106/8/0/%1/data/seq").arg(db.session().userName().toUpper()));
  EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("PRIORIDADE_SOLICITACAO")).AsInteger(), 1);

  // Pending (situation 0, then 1): refused before any call.
  for (int situacao : {0, 1}) {
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO SET SITUACAO_SOLICITACAO = %1"
                       " WHERE ID_SOLICITACAO = '5501'")
            .arg(situacao));
    // Earlier prompts are dropped so that the list below holds this attempt's refusal and nothing
    // else. No reply is queued, because the service must not be reached.
    prompts->clear();
    pede(8, "de novo");
    // Still the login and the insert of the first request.
    EXPECT_EQ(peer.requests().size(), 2);
    EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Operação não permitida! Já existe uma Solicitação Pendente")});
  }
  // Ended with insufficient data: a new request goes; refused by the service, it is recorded as such.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO SET SITUACAO_SOLICITACAO = 3 WHERE ID_SOLICITACAO = '5501'");
  // The login succeeds and the request itself fails, so the failure has a farm and an order it can
  // be recorded under.
  peer.script(FakeHttpReply::answer(200, MonitoramentoFixture::loginOk()));
  peer.script(FakeHttpReply::answer(500, "{}"));
  pede(8, "terceira");
  EXPECT_EQ(peer.requests().size(), 4);
  // Row 5501 is in situation 3 too; the message is what singles out the row of the refused
  // request.
  EXPECT_EQ(banco("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO WHERE ID_ORDEM_COMPRA_GADO = 106"
                  " AND ID_PROPRIEDADE_RURAL = 8 AND SITUACAO_SOLICITACAO = 3 AND MENSAGEM = 'HTTP 500 em /solicitacao'")
                .toInt(),
            1);
}

TEST_F(OrdemCompraDetalheMonitoramentoTest, TheMonitoringNumbersGoToTheirFarmsFields) {
  linhas({{7, 1, "S-7"}, {8, 1, "S-8"}});
  abreJanela();
  // Queues one complete consult whose third reply carries the monitoring number as its id.
  const auto responde = [this](const char* numero) {
    peer.script(FakeHttpReply::answer(200, MonitoramentoFixture::loginOk()));
    peer.script(FakeHttpReply::answer(200, "[{\"status_solicitacao\":\"2\"}]"));
    peer.script(FakeHttpReply::answer(200, QByteArray("[{\"id\":\"") + numero + "\",\"situacao\":\"1\"}]"));
  };
  auto& ordem = *lista->MainTable;
  // The receiving farm's open request consulted from its page.
  responde("88008");
  janela->btnSolicitacaoReceb->click();
  // The click was on the receiving farm's button, so the number belongs in the RECEB field.
  EXPECT_EQ(ordem.FieldByName(QStringLiteral("NUMERO_MONIT_TAC_RECEB")).AsString(), QStringLiteral("88008"));
  // Whatever number the order already carries is accepted here; 88008 would mean the receiving
  // farm's number had gone into the own farm's field.
  EXPECT_TRUE(ordem.FieldByName(QStringLiteral("NUMERO_MONITORAMENTO_TAC")).AsString().isEmpty() ||
              ordem.FieldByName(QStringLiteral("NUMERO_MONITORAMENTO_TAC")).AsString() != QStringLiteral("88008"));
  EXPECT_EQ(banco("SELECT ID_MONITORAMENTO FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO WHERE ID_SOLICITACAO = 'S-8'")
                .toInt(),
            88008);
  // The order's own farm refreshed from the list.
  responde("88007");
  // The refresh works on the current row, and S-8 is in the same list, so S-7 has to be made
  // current first.
  ASSERT_TRUE(janela->Q_OrdemCompraMonitoramento->Locate(QStringLiteral("ID_SOLICITACAO"), QStringLiteral("S-7")));
  janela->btnAtualizaSolicitacao->click();
  EXPECT_EQ(ordem.FieldByName(QStringLiteral("NUMERO_MONITORAMENTO_TAC")).AsString(), QStringLiteral("88007"));
  // The second consult must leave the number of the first one alone.
  EXPECT_EQ(ordem.FieldByName(QStringLiteral("NUMERO_MONIT_TAC_RECEB")).AsString(), QStringLiteral("88008"));
  // Both numbers are in the order's stored row although the test never saved the order itself.
  EXPECT_EQ(banco("SELECT NUMERO_MONITORAMENTO_TAC || '/' || NUMERO_MONIT_TAC_RECEB FROM KORVA_PEC.ORDEM_COMPRA_GADO"
                  " WHERE ID_ORDEM_COMPRA_GADO = 106")
                .toString(),
            QStringLiteral("88007/88008"));
  // The refreshed row stays current.
  EXPECT_EQ(janela->Q_OrdemCompraMonitoramento->FieldByName(QStringLiteral("ID_SOLICITACAO")).AsString(),
            QStringLiteral("S-7"));
}

TEST_F(OrdemCompraDetalheMonitoramentoTest, WithoutTheFarmsCarNothingIsAsked) {
  // Farm 7 has an open request that would normally be consulted; the missing car number has to
  // stop the click before the login.
  sql("UPDATE KORVA_PEC.PROPRIEDADE_RURAL SET NUMERO_CAR = NULL WHERE ID_PROPRIEDADE_RURAL = 7");
  linhas({{7, 1, "S-7"}});
  abreJanela();
  janela->btnIntegracaoNicePlanet->click();
  EXPECT_TRUE(peer.requests().isEmpty());
  ASSERT_EQ(prompts->asked().size(), 1);
  EXPECT_EQ(prompts->last().text, kSemCar);
  EXPECT_EQ(prompts->last().type, MsgType::Warning);
}

// With the parameter at 0 an empty number passes silently. At 1 the number must hold more than
// blanks, so "   " is refused just like "".
TEST_F(OrdemCompraDetalheMonitoramentoTest, ClosingMayRequireTheMonitoringNumber) {
  const struct {
    int obriga;
    const char* numero;
    bool aceito;
  } casos[] = {{0, "", true}, {1, "", false}, {1, "   ", false}, {1, "88001", true}};
  abreJanela();
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.obriga << " '" << c.numero << "'");
    parametros(QStringLiteral("OBRIGAT_NUMERO_MONITORAMENTO = %1").arg(c.obriga).toLatin1());
    // The text goes into the control and not into the field, as if typed and not yet stored.
    janela->DBEdtNumeroTAC->setText(QString::fromLatin1(c.numero));
    prompts->clear();
    EXPECT_EQ(janela->ValidaNumeroMonitoramentoTAC(), c.aceito);
    // The comparison is exact, including the blank after the closing quote. An accepted number
    // must not bring up a prompt either.
    EXPECT_EQ(prompts->texts(),
              c.aceito ? QStringList()
                       : QStringList{QStringLiteral("Atenção! É necessário informar o campo \"Nº. Monitoramento TAC\" ")});
  }
}

TEST_F(OrdemCompraDetalheMonitoramentoTest, TheSignatureCardNoticeAndItsFile) {
  // Rancher 10's newest card: none, dated, undated.
  sql("DELETE FROM KORVA_PEC.PECUARISTA_ASSINATURA WHERE ID_PECUARISTA = "
      "(SELECT ID_PECUARISTA FROM KORVA_PEC.PECUARISTA WHERE ID_ENTIDADE = 10)");
  // Key and date both grow with the number of cards stored: with none the card gets 1800 and
  // today, with one 1801 and tomorrow. Each call therefore adds the newest card, and the older
  // ones can stay. An invalid QVariant leaves the card undated.
  auto cartao = [this](const QVariant& vigencia, const QString& nome, const QByteArray& conteudo) {
    korva::db::ParamMap p{{QStringLiteral("v"), vigencia}, {QStringLiteral("n"), nome}, {QStringLiteral("c"), conteudo}};
    sql(QStringLiteral("INSERT INTO KORVA_PEC.PECUARISTA_ASSINATURA (ID_PECUARISTA_ASSINATURA, ID_PECUARISTA,"
                       " DATA_INCLUSAO, DATA_VIGENCIA, CARTAO_ASSINATURA_NOME, CARTAO_ASSINATURA_ARQUIVO)"
                       " SELECT 1800 + (SELECT COUNT(*) FROM KORVA_PEC.PECUARISTA_ASSINATURA), ID_PECUARISTA,"
                       " SYSDATE + (SELECT COUNT(*) FROM KORVA_PEC.PECUARISTA_ASSINATURA), :v, :n, :c"
                       " FROM KORVA_PEC.PECUARISTA WHERE ID_ENTIDADE = 10"),
        &p);
  };
  // The content starts with the PDF header. That matters because a later card with a .pdf name but
  // other content is refused.
  const QByteArray pdf = "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n";
  const QColor vermelho(Qt::red), verde(0x00, 0xB9, 0x00);
  // Re-reads the card before checking, since the cards are inserted while the window is open. With
  // the panel hidden, its text and colour are not compared.
  auto confere = [this](bool painel, const QString& aviso, const QColor& cor, bool botao) {
    janela->AtualizaCartaoAssinatura();
    EXPECT_EQ(janela->pnlCartaoAssinatura->isVisibleTo(janela), painel);
    EXPECT_EQ(janela->bVisualizarCartaoAssinatura->isVisibleTo(janela), botao);
    if (!painel) return;
    EXPECT_EQ(janela->lblCartaoAssinatura->text(), aviso);
    EXPECT_EQ(janela->pnlCartaoAssinatura->palette().color(QPalette::Window), cor);
  };
  sql("UPDATE KORVA_PEC.DESTINO_ABATE SET EXIGE_CONFERENCIA_ASSINATURA = 1 WHERE ID_DESTINO_ABATE ="
      " (SELECT ID_DESTINO_ABATE FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 100)");
  abreJanela(100);
  confere(true, QStringLiteral("Cartão de Assinatura não Anexado no Cadastro de Pecuarista"), vermelho, false);
  // This relies on 31/01/2026 lying before the day of the run. An expired card is announced in red
  // and cannot be viewed, even though its file is there.
  cartao(QDate(2026, 1, 31).startOfDay(), QStringLiteral("antigo.pdf"), pdf);
  confere(true, QStringLiteral("Cartão de Assinatura Expirado em 31/01/2026"), vermelho, false);
  // Without an end of validity the card counts as current. The name carries a path on purpose:
  // "../x.pdf" has to come out as "x.pdf".
  cartao(QVariant(), QStringLiteral("../x.pdf"), pdf);
  confere(true, QStringLiteral("Cartão de Assinatura Anexado"), verde, true);

  // The file keeps only its own name, inside the module's private folder, and is opened.
  QList<QUrl> abertos;
  // Replaces the desktop's opener, so no program starts and the addresses can be examined.
  korva::report::setDesktopOpener([&abertos](const QUrl& u) {
    abertos << u;
    return true;
  });
  // Runs on an early ASSERT exit too. The opener holds a reference to abertos, so it must not
  // outlive this test; the guard is declared after the list and is therefore destroyed before it.
  auto restaura = qScopeGuard([] { korva::report::setDesktopOpener({}); });
  janela->bVisualizarCartaoAssinatura->click();
  ASSERT_EQ(abertos.size(), 1);
  const QString aberto = abertos[0].toLocalFile();
  EXPECT_EQ(QFileInfo(aberto).fileName(), QStringLiteral("x.pdf"));
  // Canonical paths resolve links on both sides, and the added '/' keeps a neighbouring folder
  // whose name merely begins the same from passing.
  EXPECT_TRUE(QFileInfo(aberto).canonicalFilePath().startsWith(
      QFileInfo(korva::ui::tempFolder().path()).canonicalFilePath() + u'/'));
  QFile f(aberto);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), pdf);

  // A script is not opened, whatever its name.
  QString erro;
  const korva::ui::ExceptionHandler anterior = korva::ui::exceptionHandler();
  // The refusal arrives as an exception in the click, so the handler is replaced to catch its text
  // instead of having it shown.
  korva::ui::setExceptionHandler([&erro](std::exception_ptr e) { erro = korva::ui::exceptionText(e); });
  // The guard refers to anterior, which is declared earlier and so still exists when the guard
  // runs.
  auto devolve = qScopeGuard([&anterior] { korva::ui::setExceptionHandler(anterior); });
  // The name says PDF and the content is a shell script: the content decides.
  cartao(QVariant(), QStringLiteral("cartao.pdf"), "#!/bin/sh\nrm -rf ~\n");
  janela->AtualizaCartaoAssinatura();
  janela->bVisualizarCartaoAssinatura->click();
  // Still the one file opened before.
  EXPECT_EQ(abertos.size(), 1);
  EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao Carregar o Cartão de Assinatura!O arquivo não é um documento")))
      << erro.toStdString();

  // A card without a name: the message, nothing opened.
  cartao(QVariant(), QString(), pdf);
  janela->AtualizaCartaoAssinatura();
  prompts->clear();
  janela->bVisualizarCartaoAssinatura->click();
  EXPECT_EQ(abertos.size(), 1);
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Cartão de Assinatura não Anexado! Verifique.")});

  // A destination without the check hides the notice and the button.
  sql("UPDATE KORVA_PEC.DESTINO_ABATE SET EXIGE_CONFERENCIA_ASSINATURA = 0");
  // The row in the list was read before the UPDATE above, so the new value is put into it by hand,
  // and a field can be written only in edit.
  lista->MainTable->Edit();
  lista->MainTable->FieldByName(QStringLiteral("EXIGE_CONFERENCIA_ASSINATURA")).SetValue(0);
  confere(false, QString(), QColor(), false);
}

// A consult or refresh whose call fails (an error status, an empty or unfit verdict, a lost answer)
// changes nothing stored: neither the stored verdict nor a monitoring number typed into the order.
// The user sees why.
TEST_F(OrdemCompraDetalheMonitoramentoTest, AFailedConsultOrRefreshChangesNothingStored) {
  // The verdict is the third reply of the exchange: login and state succeed in each case. motivo
  // is a part of the warning and not its whole text.
  const struct {
    const char* nome;
    FakeHttpReply verdict;
    const char* motivo;
  } casos[] = {
      {"500", FakeHttpReply::answer(500, "{}"), "HTTP 500"},
      {"empty list", FakeHttpReply::answer(200, "[]"), "Monitoramento não localizado!"},
      {"closed without an answer", FakeHttpReply::close(), "fechou a conexão"},
      {"an id of the wrong type", FakeHttpReply::answer(200, "[{\"id\":{\"x\":1},\"situacao\":9}]"), "recusado"},
  };
  // The row as one string with '-' for null: '1/-/-/-' for the open request and '2/88007/1/ok' for
  // the answered one.
  const char* const estado =
      "SELECT SITUACAO_SOLICITACAO || '/' || NVL(TO_CHAR(ID_MONITORAMENTO), '-') || '/' ||"
      " NVL(TO_CHAR(SITUACAO_MONITORAMENTO), '-') || '/' || NVL(MENSAGEM, '-')"
      " FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO WHERE ID_SOLICITACAO = 'S-7'";
  for (const auto& c : casos) {
    for (const bool atualiza : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.nome << (atualiza ? " refresh" : " consult"));
      sql("DELETE FROM KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO WHERE ID_ORDEM_COMPRA_GADO = 106");
      linhas({{7, 1, "S-7"}});
      // The refresh is of a request already answered "Liberado"; the consult of one still open.
      if (atualiza)
        sql("UPDATE KORVA_PEC.ORDEM_COMPRA_MONITORAMENTO SET SITUACAO_SOLICITACAO = 2, ID_MONITORAMENTO = 88007,"
            " SITUACAO_MONITORAMENTO = 1, MENSAGEM = 'ok' WHERE ID_SOLICITACAO = 'S-7'");
      // Stored before the window opens, so the window reads it with the order.
      sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET NUMERO_MONITORAMENTO_TAC = 'TYPED-123' WHERE ID_ORDEM_COMPRA_GADO = 106");
      // Removes the window of the previous pass, so the new one reads the rows just written. On
      // the first pass the pointer is null, and deleting null does nothing.
      delete janela.data();
      abreJanela();
      // Taken with the window already open, so that only what the click changes can make a
      // difference.
      const QString antes = banco(estado).toString();
      peer.script(FakeHttpReply::answer(200, MonitoramentoFixture::loginOk()));
      // The service reports the request as answered before the verdict fails. Storing that 2 on
      // its own would already break the comparison for the open request, which must stay at 1.
      peer.script(FakeHttpReply::answer(200, "[{\"status_solicitacao\":\"2\"}]"));
      peer.script(c.verdict);
      prompts->clear();
      if (atualiza) {
        ASSERT_TRUE(janela->Q_OrdemCompraMonitoramento->Locate(QStringLiteral("ID_SOLICITACAO"), QStringLiteral("S-7")));
        janela->btnAtualizaSolicitacao->click();
      } else {
        janela->btnIntegracaoNicePlanet->click();
      }
      EXPECT_EQ(banco(estado).toString(), antes);
      // The number is checked in the window's row and then in the stored order, as either could
      // have been overwritten without the other.
      EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("NUMERO_MONITORAMENTO_TAC")).AsString(),
                QStringLiteral("TYPED-123"));
      EXPECT_EQ(banco("SELECT NUMERO_MONITORAMENTO_TAC FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 106")
                    .toString(),
                QStringLiteral("TYPED-123"));
      ASSERT_FALSE(prompts->asked().isEmpty());
      EXPECT_EQ(prompts->last().type, MsgType::Warning);
      EXPECT_TRUE(prompts->last().text.contains(QString::fromUtf8(c.motivo))) << prompts->last().text.toStdString();
    }
  }
}

// The farms of the priority dialog show their postal code, not the key of its row.
TEST_F(OrdemCompraDetalheMonitoramentoTest, ThePriorityDialogShowsTheFarmsPostalCode) {
  // Key and code differ clearly, so a dialog showing ID_CEP would give 990001 instead of
  // 78550-000. Farm 7 has no postal code and must still be listed.
  sql("INSERT INTO KORVA_FIN.CEP (ID_CEP, CEP) VALUES (990001, '78550-000')");
  sql("UPDATE KORVA_PEC.PROPRIEDADE_RURAL SET ID_CEP = 990001 WHERE ID_PROPRIEDADE_RURAL = 8");
  sql("UPDATE KORVA_PEC.PROPRIEDADE_RURAL SET ID_CEP = NULL WHERE ID_PROPRIEDADE_RURAL = 7");
  abreJanela();
  QStringList ceps;
  runner->then([&ceps](korva::ui::Form& f) {
    auto& d = dynamic_cast<TF_OrdemCompraDetalhePrioridadeMonitoramento&>(f);
    for (d.Q_Propriedade->First(); !d.Q_Propriedade->Eof(); d.Q_Propriedade->Next())
      ceps << d.Q_Propriedade->FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).AsString() + u'=' +
                  d.Q_Propriedade->FieldByName(QStringLiteral("Cep")).AsString();
    d.B_Sair->click();
  });
  janela->bNovaSolicitacao->click();
  // The order of the farms in the query is not what is tested here.
  ceps.sort();
  EXPECT_EQ(ceps, (QStringList{QStringLiteral("7="), QStringLiteral("8=78550-000")}));
  EXPECT_TRUE(peer.requests().isEmpty());
}
