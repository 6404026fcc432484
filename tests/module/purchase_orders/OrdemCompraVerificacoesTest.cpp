// The order header's checks before every post of the list window's order row: each refusal's
// message, the control of the detail window that takes the focus and what reaches the
// database; the receivings and invoices that follow a new rancher or farm, inside the save's
// transaction; the planner drag; the signature check of the slaughter destination; the
// taxpayer registry asked about a legal-entity rancher.
#include <QDate>
#include <functional>

#include "fixtures/TestDatabase.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Session.h"
#include "platform/net/TaxpayerRegistry.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using korva::db::Dataset;
using korva::db::DataSetState;
using korva::db::ParamMap;

// The server's day in these tests; company 1 allows slaughter three days around it.
const QDate kHoje(2027, 3, 10);

// Helpers build on each other in a fixed order: ordem writes the row to the database, abreJanela
// loads it into the list and puts it in edit, campo changes its fields and grava posts it. An
// order inserted after the list has loaded is not found by edita until B_Localiza is clicked
// again.
class OrdemCompraVerificacoesTest : public OrdemCompraDetalheFixture {
protected:
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    // The offset is the number of days from the machine's date to kHoje: on a machine dated 1
    // March 2027 it is 9. The SQL of these tests counts on it, since TRUNC(SYSDATE) + 1 has to
    // read 11/03/2027 for the expected dates to hold.
    korva::db::Session::setServerClockOffset(QDate::currentDate().daysTo(kHoje));
    // With a limit of 3 the window runs from 10 - 3 = 7 to 10 + 3 = 13 March, both ends included.
    // The expected texts and the cases for days 6, 7, 13 and 14 depend on this number.
    sql("UPDATE KORVA_PEC.PARAMETROS SET DIAS_LIMITE_ABATE = 3 WHERE CODIGO_EMPRESA = 1");
  }

  // A pending order of company 1's first line slaughtered on the server's day: rancher 10 with
  // his farm 1, agent 20, buyer 1, destination 1 ("MI"), 30 head.
  void ordem(int id, const QString& extra = {}) {
    ParamMap p{{QStringLiteral("id"), id}};
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, "
                       "ID_LINHA_PRODUCAO, DATA_ABATE, DATA_COMPRA, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, "
                       "ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, CABECA, PESO_MORTO, TIPO_FRETE, TIPO_ABATE, "
                       "CODIGO_FUNCIONARIO, ID_DESTINO_ABATE, RASTREADO) "
                       "VALUES (:id, 1, 1, TRUNC(SYSDATE), TRUNC(SYSDATE), 'PE', 1, 10, 20, 1, 30, 1, 'C', 'P', 1, 1, 0)"),
        &p);
    // This update runs after the insert, so extra can replace a column already filled above, such
    // as the farm or the destination. It is pasted as the SET list itself: text values need their
    // own quotes, and it must hold no "%1", because the second arg would then put the id there.
    if (!extra.isEmpty())
      sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET %1 WHERE ID_ORDEM_COMPRA_GADO = %2").arg(extra).arg(id));
  }
  // The list on the server's day with the order in edit and the detail window showing over
  // it, as the list's "&Altera" leaves them.
  void abreJanela(int id) {
    // The date goes into the filter before the click that loads the rows, and the order must be
    // among those rows when edita looks for it. The window comes last, so that it opens over a row
    // already in edit.
    abreLista();
    lista->cxDatePeriodo->SetDate(kHoje);
    lista->B_Localiza->Click();
    edita(id);
    mostraJanela();
  }
  // The detail window over the list's current row, showing.
  void mostraJanela() {
    // Window and list are given the same MainTable, so a value set through campo is the one the
    // window shows and saves. The global F_OrdemCompraDetalhe is pointed at this window before it
    // shows, and the focus cases read which of its controls is active after a post.
    criaJanela();
    F_OrdemCompraDetalhe = janela;
    janela->MainTable = lista->MainTable;
    janela->show();
  }

public:  // the table's cases change the row through these
  Dataset& linha() { return *lista->MainTable; }
  // Field names carry accents ("Código Pecuarista", "Número Ordem Compra"), so the literal is read
  // as UTF-8; read as Latin-1 the name would not match.
  korva::db::Field& campo(const char* nome) { return linha().FieldByName(QString::fromUtf8(nome)); }
  void edita(int id) {
    // A fatal assertion inside a helper leaves just the helper, not the test that called it. When
    // the order is not in the list the test is marked as failed with the id in its output, and the
    // row is not put in edit.
    ASSERT_TRUE(linha().Locate(QStringLiteral("Número Ordem Compra"), id)) << id;
    linha().Edit();
  }
  // Posts and applies the row; false when a check refused it (the row's changes dropped).
  bool grava() {
    // Post is where the checks run, and a refusal reaches the caller as korva::Abort. No other
    // exception is caught here: a database error goes straight up, which is why the test of
    // failing queries calls Post itself and cleans up with its own Cancel.
    try {
      linha().Post();
    } catch (const korva::Abort&) {
      // Cancel ends the edit and CancelUpdates drops what is still waiting to be applied. Without
      // them a refused change would stay in the row and could be written by the next successful
      // grava.
      linha().Cancel();
      linha().CancelUpdates();
      return false;
    }
    // After Post the change is held by the dataset; ApplyUpdates sends it to the database and
    // CommitUpdates then clears the pending state. Both must run before a test reads the row back
    // with naBase or cabecas.
    linha().ApplyUpdates();
    linha().CommitUpdates();
    return true;
  }
  // A query that finds no row gives an empty string, which the price table tests use to show that
  // a refused order was not inserted.
  QString naBase(const QString& sql) { return banco(sql).toString(); }
  int cabecas(int id) {
    return banco(QStringLiteral("SELECT CABECA FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1").arg(id))
        .toInt();
  }
};

// --- one table: each case changes an order of its own (and the head count, to see whether the
// row was written), posts it with the detail window showing, and reads message, focus and row.

using Altera = std::function<void(OrdemCompraVerificacoesTest&)>;
// Builds the change now and runs it later, once the row is in edit. The value is copied into the
// lambda, while the name is kept as a pointer, so it has to be a literal or something else that
// outlives the table. An empty QVariant() clears the field, as the "no rancher" and "no farm"
// cases do.
Altera poe(const char* nome, const QVariant& v) {
  return [nome, v](OrdemCompraVerificacoesTest& t) { t.campo(nome).SetAsVariant(v); };
}
// Year and month are fixed to those of kHoje, so the day alone places the date against the window:
// abate(13) is three days after the server's day and passes, abate(14) is four and is refused.
Altera abate(int dia) {
  return [dia](OrdemCompraVerificacoesTest& t) { t.campo("Data Abate").SetAsDateTime(QDate(2027, 3, dia).startOfDay()); };
}
QString u(const char* s) { return QString::fromUtf8(s); }
const QString kCaixa = QStringLiteral("Atenção");

// The fields are applied in the order ordem, antes, altera's window, depois, altera. What the list
// must already see when it loads belongs in antes; what must differ between the loaded row and the
// database belongs in depois. Every "%1" in the two SQL texts becomes the order's id.
struct Caso {
  const char* caso;
  QString ordem;        // columns of order 700, or empty
  const char* antes;    // SQL before the list loads ("; " between statements), or nullptr
  const char* depois;   // SQL once the window shows, or nullptr
  Altera altera;
  QString mensagem;     // empty: nothing asked, the row written
  const char* foco;     // the detail window's control that takes the focus, or nullptr
  QString titulo = {};  // a box's caption, when it is one
};
// GoogleTest prints a parameter through this operator, found because it stands in the same
// namespace as Caso. Without it a failure would show the bytes of the struct in place of the
// case's name.
std::ostream& operator<<(std::ostream& o, const Caso& c) { return o << c.caso; }

// Exactly one message is expected per refusal, so an order must pass whatever is checked before
// the rule under test; this is why a case that changes the rancher through ordem also gives him a
// farm of his own. Neighbouring cases mark the limits: one of two lots settled still lets the row
// through, both settled refuse it, and a cancelled settlement counts as none. The second lot has
// the fixed id 1700 because "%1" already names the first.
const Caso kCasos[] = {
    {"closed schedule, rancher changed", {},
     "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, DATA_FECHAMENTO) "
     "VALUES (%1, %1, 'M', SYSDATE)",
     nullptr, poe("Código Pecuarista", 2012),
     u("ATENÇÃO! Operação não Permitida!. Escala de Abate já fechada para essa Ordem de Compra, não será possivel "
       "alterar Pecuarista e Propriedade Rural."),
     nullptr},
    {"closed schedule, rancher and farm kept", {},
     "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, DATA_FECHAMENTO) "
     "VALUES (%1, %1, 'M', SYSDATE)",
     nullptr, nullptr, {}, nullptr},
    {"closed by another session", {}, nullptr,
     "UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'FE' WHERE ID_ORDEM_COMPRA_GADO = %1", nullptr,
     u("ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por Outro processo!"), nullptr},
    {"no rancher", {}, nullptr, nullptr, poe("Código Pecuarista", QVariant()),
     u("ATENÇÃO! É necessário informar o Pecuarista!"), "DBEdit2"},
    {"no farm", {}, nullptr, nullptr, poe("ID_PROPRIEDADE_RURAL", QVariant()),
     u("ATENÇÃO! É necessário informar a Propriedade Rural!"), "DBEdit3"},
    {"receiving of a different supplier", {},
     "INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, PECUARISTA_PRINCIPAL, "
     "ID_PROPRIEDADE_RURAL, ID_ENTIDADE_PROPRIETARIO) VALUES (%1, %1, 1, 1, 10)",
     nullptr, nullptr,
     u("Já existe Recebimento para essa Ordem de Compra !\r\nPara alterar o Pecuarista e/ou Propriedade da Ordem de "
       "Compra, desmarque primeiro o flag de Fornecedor diferente no Recebimento!"),
     nullptr, kCaixa},
    {"farm of another rancher", {}, nullptr, nullptr, poe("ID_PROPRIEDADE_RURAL", 3),
     u("ATENÇÃO! A proriedade rural informada não pertence a este produtor."), nullptr},
    {"one of two lots invoiced", {},
     "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, DATA_LIBERACAO_FAT) "
     "VALUES (%1, %1, 'M', SYSDATE); "
     "INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO) VALUES (%1, %1, 0); "
     "INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (%1, %1); "
     "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, DATA_LIBERACAO_FAT) "
     "VALUES (1700, %1, 'M', SYSDATE)",
     nullptr, nullptr, {}, nullptr},
    {"both lots invoiced", {},
     "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, DATA_LIBERACAO_FAT) "
     "VALUES (%1, %1, 'M', SYSDATE); "
     "INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO) VALUES (%1, %1, 0); "
     "INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (%1, %1); "
     "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, DATA_LIBERACAO_FAT) "
     "VALUES (1700, %1, 'M', SYSDATE); "
     "INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (%1, 1700)",
     nullptr, nullptr, u("Operação não Permitida!\r\nOrdem de Compra Faturada!"), nullptr},
    {"a cancelled settlement does not invoice", {},
     "INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, DATA_LIBERACAO_FAT) "
     "VALUES (%1, %1, 'M', SYSDATE); "
     "INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO) VALUES (%1, %1, 1); "
     "INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (%1, %1)",
     nullptr, nullptr, {}, nullptr},
    {"validity before the slaughter", QStringLiteral("DATA_VALIDADE = TRUNC(SYSDATE) - 1"), nullptr, nullptr, nullptr,
     u("Operação não Permitida!\r\nA Data do Abate não poderá ser maior que a Data de Validade da Ordem de Compra!"),
     nullptr},
    {"blocked farm", QStringLiteral("ID_ENTIDADE_PROPRIETARIO = 16, ID_PROPRIEDADE_RURAL = 7"), nullptr, nullptr,
     nullptr, u("Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo ambiental"), nullptr, kCaixa},
    {"block 'B' approved", QStringLiteral("ID_ENTIDADE_PROPRIETARIO = 17, ID_PROPRIEDADE_RURAL = 8"), nullptr,
     nullptr, nullptr, {}, nullptr},
    {"block 'B' pending", QStringLiteral("ID_ENTIDADE_PROPRIETARIO = 13, ID_PROPRIEDADE_RURAL = 4"),
     "INSERT INTO KORVA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE (ID_HISTORICO_BLOQUEIO, ID_PROPRIEDADE_RURAL, DATA, TIPO, "
     "MOTIVO, SITUACAO_APROVACAO) VALUES (%1, 4, SYSDATE, 'B', 'Aguardando laudo', 'P')",
     nullptr, nullptr, u("Atenção! Propriedade Rural Bloqueada!\rMotivo: Aguardando laudo"), nullptr, kCaixa},
    {"blocked receiving farm", QStringLiteral("ID_PROPRIEDADE_RURAL_RECEB = 7, ID_ENTIDADE_PROPRIETARIO_RECEB = 16"),
     nullptr, nullptr, nullptr, u("Atenção! Propriedade Rural Bloqueada!\rMotivo: Embargo ambiental"), nullptr,
     kCaixa},
    {"first day of the window", {}, nullptr, nullptr, abate(7), {}, nullptr},
    {"last day of the window", {}, nullptr, nullptr, abate(13), {}, nullptr},
    {"past the window", {}, nullptr, nullptr, abate(14), u("A Data do Abate deve estar entre: 07/03/2027 A 13/03/2027"),
     "AdrockDBDateTimeEdit2"},
    {"before the window", {}, nullptr, nullptr, abate(6), u("A Data do Abate deve estar entre: 07/03/2027 A 13/03/2027"),
     "AdrockDBDateTimeEdit2"},
    {"order's company without purchase parameters", {}, nullptr, nullptr, poe("Empresa", 3),
     u("A Data do Abate deve estar entre: 30/12/1899 A 30/12/1899"), "AdrockDBDateTimeEdit2"},
    {"company without a slaughter limit", {}, nullptr,
     "UPDATE KORVA_PEC.PARAMETROS SET DIAS_LIMITE_ABATE = NULL WHERE CODIGO_EMPRESA = 1", nullptr,
     u("A Data do Abate deve estar entre: 30/12/1899 A 30/12/1899"), "AdrockDBDateTimeEdit2"},
    {"no environmental registry", {}, nullptr, nullptr, poe("NUMERO_CAR", QVariant()),
     u("Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o Cadastro "
       "Ambiental."),
     nullptr},
    {"no buyer", {}, nullptr, nullptr, poe("Código Funcionário", QVariant()),
     u("Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o Comprador "
       "Informado."),
     nullptr},
    {"line's company without order parameters", {}, nullptr,
     "DELETE FROM KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO WHERE CODIGO_EMPRESA = 1", nullptr,
     u("Não existe parametros de Ordem de Compra de Gado configurado para a empresa 1."), nullptr},
    {"line's company without purchase parameters", {}, nullptr,
     "DELETE FROM KORVA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = 1", poe("Empresa", 2),
     u("Não existe parametros de Compra de Gado configurado para a empresa 1."), nullptr},
    {"third parties' slaughter without a warehouse", QStringLiteral("TIPO_ABATE = 'T'"), nullptr, nullptr, nullptr,
     u("É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o Pecuarista 2010 - Antônio "
       "Carlos Ferreira"),
     "DBEdit2"},
    {"third parties' slaughter with the rancher's warehouse",
     QStringLiteral("TIPO_ABATE = 'T', ID_ENTIDADE_PROPRIETARIO = 16, ID_PROPRIEDADE_RURAL = 7"),
     "DELETE FROM KORVA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE WHERE ID_PROPRIEDADE_RURAL = 7", nullptr, nullptr, {},
     nullptr},
    {"traced animals without a destination", QStringLiteral("RASTREADO = 1, ID_DESTINO_ABATE = NULL"), nullptr,
     nullptr, nullptr,
     u("Atenção! O sistema está configurado para \"Utilizar Rastreabilidade\", portanto é obrigatório informar a "
       "procedência para todas as compras efetuadas, mesmo não sendo animais Rastreados!"),
     "DBEdt_Procedencia"},
    {"European export without a destination", QStringLiteral("ID_DESTINO_ABATE = NULL"), nullptr, nullptr, nullptr,
     u("A empresa da Ordem de Compra está com o parâmetro \"Habilitado Exportação para União Européia\" marcado.\rÉ "
       "obrigatório informar a PROCEDÊNCIA neste caso."),
     "DBEdt_Procedencia"},
    {"inactive agent", QStringLiteral("ID_ENTIDADE_ACESSOR = 4"), nullptr, nullptr, nullptr,
     u("Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
     nullptr},
    {"inactive rancher", QStringLiteral("ID_ENTIDADE_PROPRIETARIO = 13, ID_PROPRIEDADE_RURAL = 4"), nullptr,
     "UPDATE KORVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 13", nullptr,
     u("Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "), nullptr},
    {"receiving farm = negotiation farm", QStringLiteral("ID_PROPRIEDADE_RURAL_RECEB = 1"), nullptr, nullptr,
     nullptr,
     u("Atenção! A Propriedade Rural do Recebimento não pode ser igual a da Negociação. Por favor verifique!"),
     nullptr},
};

// Each entry of kCasos runs as a test with its own fixture and its own SetUp. The fixed id 700
// relies on this: a case must not find the order, lots or receivings that the previous one
// inserted under the same number.
class VerificacaoTest : public OrdemCompraVerificacoesTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(VerificacaoTest, RefusesWithItsMessageAndFocusOrLetsTheRowThrough) {
  const Caso& c = GetParam();
  const int id = 700;
  ordem(id, c.ordem);
  // Statements are cut at a semicolon followed by a space, so that pair must not occur inside a
  // quoted text of the SQL. A null pointer means nothing to run, and a statement without "%1" goes
  // through unchanged.
  auto executa = [&](const char* texto) {
    if (!texto) return;
    for (const QString& s : QString::fromUtf8(texto).split(QStringLiteral("; "))) sql(QString(s).replace(QStringLiteral("%1"), QString::number(id)));
  };
  executa(c.antes);
  abreJanela(id);
  // The row is loaded and in edit by now, so this SQL changes the database behind its back. In
  // "closed by another session" the row still holds 'PE' while the table says 'FE', and the check
  // has to notice the difference.
  executa(c.depois);
  // The head count goes from 30 to 77 in every case. It tells afterwards whether the row was
  // written, and it gives the post a real change even when the case has no altera of its own.
  campo("CABECA").SetAsInteger(77);
  if (c.altera) c.altera(*this);
  auto nomeDoFoco = [this] { return janela->ActiveControl() ? janela->ActiveControl()->objectName() : QString(); };
  // Taken after the changes and just before the post, so that a case without a foco can demand
  // that the focus stays exactly where it was. A window with no active control counts as an empty
  // name on both sides.
  const QString focoAntes = nomeDoFoco();
  // Drops anything asked while the window opened, so the count below covers the post alone.
  prompts->clear();
  const bool gravou = grava();

  // An empty message stands for success, so one field of the case decides three expectations: the
  // result of grava, the stored head count and the number of messages.
  EXPECT_EQ(gravou, c.mensagem.isEmpty());
  EXPECT_EQ(cabecas(id), gravou ? 77 : 30);
  if (c.mensagem.isEmpty()) {
    EXPECT_TRUE(prompts->asked().isEmpty()) << prompts->texts().join(QLatin1Char('|')).toStdString();
  } else {
    // Fatal on purpose, because the next lines read the last prompt and need one to exist. A count
    // of two would mean that a second check went on speaking after the first had refused.
    ASSERT_EQ(prompts->asked().size(), 1) << prompts->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts->last().text, c.mensagem);
    // The caption is compared just for the cases that give one; for the others it is left open and
    // the text alone decides.
    if (!c.titulo.isEmpty()) {
      EXPECT_EQ(prompts->last().title, c.titulo);
    }
  }
  EXPECT_EQ(nomeDoFoco(), c.foco ? QString::fromLatin1(c.foco) : focoAntes);
}

// No name generator is passed, so the tests are numbered by their position in kCasos. Inserting a
// case in the middle shifts the numbers of those after it, which matters to anyone running a
// single case by filter.
INSTANTIATE_TEST_SUITE_P(Cabecalho, VerificacaoTest, ::testing::ValuesIn(kCasos));

// Messages marked as errors come as error boxes; the others as warnings.
TEST_F(OrdemCompraVerificacoesTest, InactiveEntitiesAndTheReceivingFarmAreErrorsTheRestWarnings) {
  const struct {
    QString ordem;
    korva::ui::MsgType tipo;
  } casos[] = {
      {QStringLiteral("ID_ENTIDADE_ACESSOR = 4"), korva::ui::MsgType::Error},
      {QStringLiteral("ID_PROPRIEDADE_RURAL_RECEB = 1"), korva::ui::MsgType::Error},
      {QStringLiteral("CODIGO_FUNCIONARIO = NULL"), korva::ui::MsgType::Warning},
  };
  // Refused orders stay in the database with their unacceptable values, so each case takes an id
  // of its own: 760, 761 and 762. The list then loads the earlier ones too, and edita has to pick
  // the right row by id.
  int id = 760;
  for (const auto& c : casos) {
    ordem(id, c.ordem);
    abreLista();
    lista->cxDatePeriodo->SetDate(kHoje);
    lista->B_Localiza->Click();
    edita(id);
    prompts->clear();
    EXPECT_FALSE(grava());
    ASSERT_EQ(prompts->asked().size(), 1);
    EXPECT_EQ(prompts->last().type, c.tipo) << prompts->last().text.toStdString();
    // abreLista opens a new list on each pass, so the old one is released here, at the end of the
    // case that used it.
    lista->Free();
    ++id;
  }
}

// A situation action writing the row: no check runs, whatever the row holds.
TEST_F(OrdemCompraVerificacoesTest, NothingIsCheckedWhileASituationIsWrittenBack) {
  // Two rules are broken at once: the slaughter falls on 20/03/2027, outside the window of 7 to 13
  // March, and the rancher is cleared below. With the checks running, the post could not succeed
  // silently.
  ordem(770, QStringLiteral("DATA_ABATE = TRUNC(SYSDATE) + 10"));
  abreJanela(770);
  campo("Código Pecuarista").Clear();
  campo("CABECA").SetAsInteger(77);
  // The flag lives on the detail window, though the post goes through the list's dataset. It is
  // raised just around grava and lowered again straight after, because as long as it is set no
  // post would be checked.
  janela->v_atualizando_situacao = true;
  EXPECT_TRUE(grava());
  janela->v_atualizando_situacao = false;
  EXPECT_TRUE(prompts->asked().isEmpty());
  EXPECT_EQ(cabecas(770), 77);
}

// --- a new rancher or farm and the order's receivings and producer invoices

class PropagacaoTest : public OrdemCompraVerificacoesTest {
protected:
  // Order 780 of rancher 10 on farm 1, with a receiving and a producer invoice on them.
  void SetUp() override {
    // The rows are inserted before abreJanela, and the row is left in edit with the window
    // showing. The tests can therefore start with trocaPecuarista, but one that needs the list
    // reloaded must first cancel this edit.
    OrdemCompraVerificacoesTest::SetUp();
    ordem(780);
    sql("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, "
        "ID_ENTIDADE_PROPRIETARIO) VALUES (780, 780, 1, 10)");
    sql("INSERT INTO KORVA_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ORDEM_COMPRA_GADO, NUMERO_NOTA, "
        "ID_PROPRIEDADE_RURAL, ID_ENTIDADE) VALUES (780, 780, 55, 1, 10)");
    abreJanela(780);
  }
  // The order goes to rancher 13 (an individual) and his farm 4.
  void trocaPecuarista() {
    // The four fields describe one rancher and have to move together: code 2013 is 2000 + entity
    // 13, and farm 4 is his. With farm 1 left in place the check on a farm of another rancher
    // would have grounds to refuse, and the question about receivings would not be what is tested.
    campo("Código Pecuarista").SetAsInteger(2013);
    campo("ID_ENTIDADE_PROPRIETARIO").SetAsInteger(13);
    campo("ID_PECUARISTA").SetAsInteger(13);
    campo("ID_PROPRIEDADE_RURAL").SetAsInteger(4);
  }
  // Farm and owner come back as one text, "1/10" before the change and "4/13" after it, so a
  // single comparison also catches an update that moved one column and not the other.
  QString recebimento() {
    return naBase("SELECT ID_PROPRIEDADE_RURAL || '/' || ID_ENTIDADE_PROPRIETARIO FROM KORVA_PEC.RECEBIMENTO_GADO "
                  "WHERE ID_RECEBIMENTO_GADO = 780");
  }
  QString notaProdutor() {
    return naBase("SELECT ID_PROPRIEDADE_RURAL || '/' || ID_ENTIDADE FROM KORVA_PEC.NOTA_FISCAL_PRODUTOR "
                  "WHERE ID_NOTA_FISCAL_PRODUTOR = 780");
  }
  // Counts the log lines left by the reprocessing for order 780. The log row is written in the
  // same transaction as the save, so the count falls back to 0 when the save is rolled back.
  int rastros() {
    return banco("SELECT COUNT(*) FROM KORVA.LOG_KORVA WHERE ACTION = 'PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC' "
                 "AND OBSERVACAO = '1/780'")
        .toInt();
  }
  const QString pergunta = QString::fromUtf8(
      "Será necessário atualizar o Pecuarista e/ou Propriedade em todos os Recebimentos e Notas Fiscais desta Ordem de "
      "Compra. Deseja continuar?");
};

TEST_F(PropagacaoTest, NoRefusesAndLeavesTheReceivingsYesMovesReceivingsAndInvoices) {
  trocaPecuarista();
  // The answer is queued beforehand, because the question comes up inside Post and the test has no
  // chance to step in there. A No must behave like any refusal: grava returns false and receiving,
  // invoice and order keep farm 1.
  prompts->answer(korva::ui::mrNo);
  EXPECT_FALSE(grava());
  EXPECT_EQ(prompts->texts(), QStringList{pergunta});
  EXPECT_EQ(recebimento(), QStringLiteral("1/10"));
  EXPECT_EQ(notaProdutor(), QStringLiteral("1/10"));
  EXPECT_EQ(naBase("SELECT ID_PROPRIEDADE_RURAL FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 780"),
            QStringLiteral("1"));

  // The refusal cancelled the edit and dropped the new rancher, so the row has to be put in edit
  // and changed again before the Yes can be tried.
  edita(780);
  trocaPecuarista();
  // Without this the No round's question would still be in the list, and the comparison with a
  // single question would fail.
  prompts->clear();
  prompts->answer(korva::ui::mrYes);
  EXPECT_TRUE(grava());
  EXPECT_EQ(prompts->texts(), QStringList{pergunta});
  EXPECT_EQ(recebimento(), QStringLiteral("4/13"));
  EXPECT_EQ(notaProdutor(), QStringLiteral("4/13"));

  // Nothing left on the old farm and owner: the next change asks nothing.
  edita(780);
  // A change that touches neither rancher nor farm, made so that there is something to post. With
  // receiving and invoice already at "4/13" no question is due.
  campo("CABECA").SetAsInteger(31);
  prompts->clear();
  EXPECT_TRUE(grava());
  EXPECT_TRUE(prompts->asked().isEmpty());
}

// The receivings' update and the daily cash's reprocessing belong to the detail window's save:
// a later failure of that save rolls them back with the row.
TEST_F(PropagacaoTest, ALaterFailureOfTheSaveRollsBackReceivingsInvoicesAndTheDailyCash) {
  // Both settings are written straight to the database after SetUp loaded the list, so the loaded
  // rows do not know them yet. The order of the next steps matters: cancel the open edit, reload
  // with B_Localiza, then edit the order again.
  sql("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 1 WHERE CODIGO_EMPRESA = 1");
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET ID_MODIFICA_OC = 5 WHERE ID_ORDEM_COMPRA_GADO = 780");
  linha().Cancel();
  lista->B_Localiza->Click();  // the list's parameter rows and the order's modification
  edita(780);
  janela->v_modifica = true;
  trocaPecuarista();
  prompts->answer(korva::ui::mrYes);
  bool falhou = false;
  // The hook runs inside Grava, after the checks have done their updates and before the save is
  // final. Reading "4/13" and one log line here shows that the writes did happen; without that,
  // the old values found later could simply mean that nothing was ever updated.
  janela->OnCommit = [&](int) {
    EXPECT_EQ(recebimento(), QStringLiteral("4/13"));  // written inside the save's transaction
    EXPECT_EQ(rastros(), 1);
    // Tells this failure apart from an earlier one. EXPECT_THROW would also be satisfied by a
    // korva::Error raised before the hook was reached.
    falhou = true;
    throw korva::Error(QStringLiteral("falha depois das verificações"));
  };
  EXPECT_THROW(janela->Grava(), korva::Error);
  EXPECT_TRUE(falhou);
  // Everything written during the save is back at its start: receiving and invoice at "1/10", no
  // log line, and the order itself on farm 1.
  EXPECT_EQ(recebimento(), QStringLiteral("1/10"));
  EXPECT_EQ(notaProdutor(), QStringLiteral("1/10"));
  EXPECT_EQ(rastros(), 0);
  EXPECT_EQ(naBase("SELECT ID_PROPRIEDADE_RURAL FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 780"),
            QStringLiteral("1"));

  // Saved for good the second time.
  janela->OnCommit = [](int) {};
  // The question returns because the rollback put the receiving and the invoice back on the old
  // farm and owner, so a second answer is needed. The row is neither edited nor changed again: the
  // failed save must have kept the user's changes for this retry to end at "4/13".
  prompts->answer(korva::ui::mrYes);
  janela->Grava();
  EXPECT_EQ(recebimento(), QStringLiteral("4/13"));
  // One line and not two: the line of the failed attempt was rolled back with the rest.
  EXPECT_EQ(rastros(), 1);
}

// A query of the routines that decide on the update failing refuses the save through the error
// window (its exception reaches the caller), rather than leaving receivings and invoices on
// the old rancher and farm without a word.
TEST_F(PropagacaoTest, AFailingQueryOfTheUpdateDecisionRefusesTheSave) {
  // Each case breaks one query by renaming a column it reads. The third also deletes the
  // receiving, so that the decision gets as far as the entry invoices instead of being settled by
  // the receivings.
  const struct {
    const char* caso;
    const char* preparo;
  } casos[] = {
      {"settlements", "ALTER TABLE KORVA_PEC.ACERTO RENAME COLUMN ID_ORDEM_COMPRA_GADO TO ID_ORDEM_X"},
      {"receivings", "ALTER TABLE KORVA_PEC.RECEBIMENTO_GADO RENAME COLUMN ID_PROPRIEDADE_RURAL TO ID_PROPRIEDADE_X"},
      {"entry invoices (no receiving left)",
       "DELETE FROM KORVA_PEC.RECEBIMENTO_GADO WHERE ID_RECEBIMENTO_GADO = 780; "
       "ALTER TABLE KORVA_MAT.NOTA_ENTRADA RENAME COLUMN ID_ORDEM_COMPRA_GADO TO ID_ORDEM_X"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    for (const QString& s : QString::fromUtf8(c.preparo).split(QStringLiteral("; "))) sql(s);
    trocaPecuarista();
    prompts->clear();
    // Post is called directly because the expected exception is a DatabaseError, which grava would
    // let through without cancelling the row. That no question was asked shows that the failure
    // came before the user had to decide.
    EXPECT_THROW(linha().Post(), korva::db::DatabaseError);
    EXPECT_TRUE(prompts->asked().isEmpty());
    // The producer invoice is read here and not the receiving, since recebimento() would itself
    // fail while the farm column is renamed and would find no row once the receiving is deleted.
    EXPECT_EQ(notaProdutor(), QStringLiteral("1/10"));
    EXPECT_EQ(naBase("SELECT ID_PROPRIEDADE_RURAL FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 780"),
              QStringLiteral("1"));
    // The edit is dropped before the schema is repaired, and the edita at the end of the loop
    // starts the next case from the stored values, with rancher 10 and farm 1.
    linha().Cancel();
    // The schema back as it was for the next case.
    if (QByteArray(c.caso) == "settlements")
      sql("ALTER TABLE KORVA_PEC.ACERTO RENAME COLUMN ID_ORDEM_X TO ID_ORDEM_COMPRA_GADO");
    if (QByteArray(c.caso) == "receivings")
      sql("ALTER TABLE KORVA_PEC.RECEBIMENTO_GADO RENAME COLUMN ID_PROPRIEDADE_X TO ID_PROPRIEDADE_RURAL");
    edita(780);
  }
}

// --- the planner

TEST_F(OrdemCompraVerificacoesTest, ADragGetsTheDaysNextPositionAndPlainTextAndOnePastTheWindowStays) {
  // Orders 791 and 792 already stand on 11 March, the day 790 is dragged to, so the moved order
  // has two neighbours there and its new position can be told from a default of 0.
  ordem(790);
  ordem(791, QStringLiteral("DATA_ABATE = TRUNC(SYSDATE) + 1"));
  ordem(792, QStringLiteral("DATA_ABATE = TRUNC(SYSDATE) + 1"));
  abreLista();
  lista->cxDatePeriodo->SetDate(kHoje);
  lista->B_Localiza->Click();
  auto* planner = lista->DBPlanner2;
  // Finds the item by the order id in its key and throws when there is none, so the callers need
  // no null check. It is looked up afresh on each use, because a reference from before a move may
  // no longer be the item shown afterwards.
  auto item = [&](int id) -> korva::ui::PlannerItem& {
    for (int i = 0; i < planner->ItemCount(); ++i)
      if (planner->Item(i).ItemKey.toInt() == id) return planner->Item(i);
    throw korva::Error(QStringLiteral("no item"));
  };
  // Calls the planner's move handler directly, as a drag with the mouse would. An order fills one
  // day, so begin and end column are the same on both sides: first where the item was, with its
  // position, then where it is dropped, at position 0.
  auto move = [&](int id, const QDate& dia) {
    korva::ui::PlannerItem& it = item(id);
    const int de = planner->ColumnOf(it.ItemBegin);
    const int para = planner->ColumnOf(dia);
    planner->OnItemMove(planner, it, de, de, it.ItemPos, para, para, 0);
  };
  auto dataNaBase = [&](int id) {
    return naBase(QStringLiteral("SELECT TO_CHAR(DATA_ABATE, 'DD/MM/YYYY') FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                 "WHERE ID_ORDEM_COMPRA_GADO = %1").arg(id));
  };

  EXPECT_NO_THROW(move(790, kHoje.addDays(1)));
  EXPECT_TRUE(prompts->asked().isEmpty()) << prompts->texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(dataNaBase(790), QStringLiteral("11/03/2027"));
  ASSERT_TRUE(linha().Locate(QStringLiteral("Número Ordem Compra"), 790));
  // Dropped at position 0 but stored at 2, behind the two orders already on that day: the place
  // comes from the day's contents and not from the drop.
  EXPECT_EQ(campo("campo_resource").AsInteger(), 2);
  // The names of rancher and agent are cut to 20 characters, so "Antônio Carlos Ferreira" ends in
  // "Ferre". The text is plain, with line breaks as its only formatting.
  EXPECT_EQ(campo("NUMERO_DESCRICAO_OC").AsString(),
            u("O.C: Nº 790\r\nPec: Antônio Carlos Ferre\r\nAss: Paulo Assessoria Pec\r\nCabeças: 30"));

  // Four days on is 14 March, one past the window. The same check as in the detail window refuses
  // it, here with no detail window open, and the Abort travels through the handler to the caller.
  EXPECT_THROW(move(791, kHoje.addDays(4)), korva::Abort);
  EXPECT_EQ(prompts->texts(), QStringList{u("A Data do Abate deve estar entre: 07/03/2027 A 13/03/2027")});
  EXPECT_EQ(dataNaBase(791), QStringLiteral("11/03/2027"));
  // A refused drag must leave no trace on the screen either: the item is back on its day, the row
  // is out of edit and nothing waits to be applied. Otherwise the next post from the list would
  // carry the refused date along.
  EXPECT_EQ(item(791).ItemBegin, kHoje.addDays(1));
  EXPECT_EQ(linha().State(), DataSetState::Browse);
  EXPECT_FALSE(linha().UpdatesPending());
}

// --- the signature check of the destination

TEST_F(OrdemCompraVerificacoesTest, TheSignatureCheckRefusesANewDestinationRequiringItOnlyWithoutAcceptedReceptions) {
  // Two destinations, three operations and three reception states make 18 combinations. Refusal is
  // expected in two of them: destination 2, newly inserted or newly chosen, with a refused check.
  enum Recepcao { Nenhuma, Aceita, Recusada };
  enum Operacao { Insere, EditaDestino, EditaSem };
  // Destination 2 ("UE") requires the signature check, 1 ("MI") does not.
  int n = 0;
  abreLista();
  lista->cxDatePeriodo->SetDate(kHoje);
  for (const int destino : {1, 2}) {
    for (const Operacao op : {Insere, EditaDestino, EditaSem}) {
      for (const Recepcao r : {Nenhuma, Aceita, Recusada}) {
        SCOPED_TRACE(QStringLiteral("destino %1 operação %2 recepção %3").arg(destino).arg(op).arg(r).toStdString());
        ++n;
        // Ids run from 801 to 818. For an insert the value is replaced below by the one the
        // dataset gives the new row, so the receptions have to use id after that point.
        int id = 800 + n;
        // For EditaDestino the order is stored with the other destination, so setting destino is a
        // real change. For EditaSem it is stored with the same one, and setting it again changes
        // nothing, which is what lets a refused reception pass.
        const int outro = destino == 1 ? 2 : 1;
        if (op != Insere) ordem(id, QStringLiteral("ID_DESTINO_ABATE = %1").arg(op == EditaDestino ? outro : destino));
        // Reloaded on every pass, since the order just inserted is not yet among the list's rows.
        lista->B_Localiza->Click();
        if (op == Insere) {
          linha().Insert();
          id = campo("ID_ORDEM_COMPRA_GADO").AsInteger();
        } else {
          edita(id);
        }
        if (r != Nenhuma) {
          // The order's receptions: one with its signature check, one without any. One
          // accepted check is enough.
          sql(QStringLiteral("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO_ASSINATURA (ID_RECEBIMENTO_GADO_ASSINATURA, "
                             "DOCUMENTACAO_ACEITA) VALUES (%1, %2)").arg(50000 + n).arg(r == Aceita ? 1 : 0));
          sql(QStringLiteral("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
                             "ID_RECEBIMENTO_GADO_ASSINATURA) VALUES (%1, %2, %1)").arg(50000 + n).arg(id));
          sql(QStringLiteral("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) "
                             "VALUES (%1, %2)").arg(60000 + n).arg(id));
        }
        // The short name is set along with the id because the refusal's text names the destination
        // by it ("a Procedência UE").
        campo("ID_DESTINO_ABATE").SetAsInteger(destino);
        campo("SIGLA").SetAsString(destino == 2 ? QStringLiteral("UE") : QStringLiteral("MI"));
        prompts->clear();
        // An order without receptions passes as well: Nenhuma is not a refusal, although no
        // accepted check exists. What refuses is having receptions with none of them accepted.
        const bool recusa = destino == 2 && op != EditaSem && r == Recusada;
        // The function is called on the row in edit without posting it, so the other header checks
        // cannot add messages of their own. It reports through its result instead of aborting.
        EXPECT_EQ(ValidaProcedenciaConferenciaAssinatura(linha()), !recusa);
        if (recusa) {
          EXPECT_EQ(prompts->texts(),
                    QStringList{QStringLiteral("Atenção! Não é permitido informar a Procedência UE pois a Ordem de "
                                               "Compra %1 possui Recebimento sem Conferência de Assinatura ou com a "
                                               "Documentação Recusada.").arg(id)});
          EXPECT_EQ(prompts->last().title, QStringLiteral("Atenção"));
        } else {
          EXPECT_TRUE(prompts->asked().isEmpty());
        }
        // The row is never posted, so the destination set above does not reach the database and
        // the next pass reloads a list that is not in edit.
        linha().Cancel();
      }
    }
  }
}

// --- the taxpayer registry: a new order of a legal-entity rancher

// The electronic-invoice component's double: the answer to give (or the failure to raise) and
// what it was asked.
class RegistroDuplo : public korva::net::TaxpayerRegistry {
public:
  // A failure, when set, wins over the answer. With both empty the double returns an empty text,
  // so each case has to set both again to avoid inheriting the previous one's.
  QString answer, failure;
  QStringList pedidos;  // "document/UF"
  QString query(const korva::net::TaxpayerRegistrySettings&, const QString&, const QString& document,
                const QString& uf) override {
    // Noted before the failure is raised, so a request that fails still counts as asked; the
    // "registry unreachable" case expects exactly that.
    pedidos << document + QLatin1Char('/') + uf;
    if (!failure.isEmpty()) throw korva::Error(failure);
    return answer;
  }
};

// A complete answer in which the situation is the single variable part: "1" is taken as active and
// "0" as not active. The other values stay the same, so the result of a case can depend on nothing
// else in the text.
QString respostaCadastro(const char* cSit) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsCad versao=\"2.00\"><infCons><cStat>111</cStat>"
             "<xMotivo>Consulta cadastro com uma ocorrência</xMotivo><UF>MS</UF><CNPJ>04252011000110</CNPJ>"
             "<infCad><IE>133456789</IE><CNPJ>04252011000110</CNPJ><UF>MS</UF><cSit>%1</cSit>"
             "<xNome>Fazendas Reunidas Rio Verde S/A</xNome><ender><xLgr>Rodovia MS 040</xLgr><nro>100</nro>"
             "<xBairro>Zona Rural</xBairro><xMun>Aquidauana</xMun><CEP>79200000</CEP></ender></infCad>"
             "</infCons></retConsCad>")
      .arg(QLatin1String(cSit));
}

// The double is handed over by address and is a member of the fixture, so it lives as long as the
// test. TearDown takes it out again before the fixture is destroyed; otherwise the global would
// point at a registry that no longer exists.
class CadastroTest : public OrdemCompraVerificacoesTest {
protected:
  void SetUp() override {
    OrdemCompraVerificacoesTest::SetUp();
    korva::net::setTaxpayerRegistry(&registro);
  }
  void TearDown() override {
    korva::net::setTaxpayerRegistry(nullptr);
    OrdemCompraVerificacoesTest::TearDown();
  }
  RegistroDuplo registro;
};

// Fazendas Reunidas Rio Verde S/A (entity 11, a legal entity) on its farm 2, whose city is in
// MS; Antônio Carlos Ferreira (10) is an individual.
TEST_F(CadastroTest, ANewOrderOfALegalEntityIsSavedOnlyWhenTheRegistryCallsItActive) {
  const QString inativo = QString::fromUtf8(
      "ATENÇÃO! O CNPJ do Pecuarista não está ativo. Por favor, verifique e tente novamente.");
  const QString conexao = QString::fromUtf8(
      "ATENÇÃO! Não foi possível verificar o status do CNPJ. Algum problema de conexão ocorreu. Por favor, tente "
      "novamente mais tarde.");
  // In the "individual" and "switch off" cases the double would answer "not active". If the
  // registry were consulted there after all, the save would be refused, so the cases would fail on
  // the result as well as on the list of requests.
  const struct {
    const char* caso;
    int pecuarista;  // entity, its code is 2000 + entity and its farm entity - 9
    const char* cSit;
    const char* falha;
    const char* chave;  // CONSULTAR_SEFAZ_OC_ORIGINACAO of company 1
    const char* mensageiro;  // "N" the component (the double), "M" the demo's eDoc manager on a closed port
    QString mensagem;
    const char* foco;
    bool perguntou;
  } casos[] = {
      {"active", 11, "1", nullptr, "1", "N", {}, nullptr, true},
      {"not active", 11, "0", nullptr, "1", "N", inativo, "DBEdit2", true},
      {"registry unreachable", 11, nullptr, "connection refused", "1", "N", conexao, nullptr, true},
      {"the demo's manager not listening", 11, nullptr, nullptr, "1", "M", conexao, nullptr, false},
      {"individual", 10, "0", nullptr, "1", "N", {}, nullptr, false},
      {"switch off", 11, "0", nullptr, "0", "N", {}, nullptr, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The switch and the messenger are written before the list opens, so the new list and window
    // of this case work with the case's own settings.
    sql(QStringLiteral("UPDATE KORVA_VEN.PARAMETROS SET CONSULTAR_SEFAZ_OC_ORIGINACAO = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(QLatin1String(c.chave)));
    sql(QStringLiteral("UPDATE KORVA_NFE.PARAMETROS SET MENSAGEIRO = '%1' WHERE CODIGO_EMPRESA = 1")
            .arg(QLatin1String(c.mensageiro)));
    // Several cases ask about the same taxpayer. An answer kept from the "active" case could
    // otherwise be used for "not active", and the double would not be asked at all.
    sql("DELETE FROM KORVA.CACHE_CADASTRO");
    registro.pedidos.clear();
    registro.answer = c.cSit ? respostaCadastro(c.cSit) : QString();
    registro.failure = c.falha ? QString::fromLatin1(c.falha) : QString();
    abreLista();
    lista->cxDatePeriodo->SetDate(kHoje);
    lista->B_Localiza->Click();
    linha().Insert();
    const int id = campo("Número Ordem Compra").AsInteger();
    // Fills the order with values that pass the other checks. The rancher, farm and slaughter date
    // of the case are set afterwards and overwrite its own; the other way round they would be
    // lost.
    preencheOrdemValida(linha());
    campo("Código Pecuarista").SetAsInteger(2000 + c.pecuarista);
    campo("ID_ENTIDADE_PROPRIETARIO").SetAsInteger(c.pecuarista);
    campo("ID_PECUARISTA").SetAsInteger(c.pecuarista);
    // Entity 11 gets farm 2 and entity 10 gets farm 1. The farm also matters to the request, as
    // the state sent to the registry is that of the farm's city.
    campo("ID_PROPRIEDADE_RURAL").SetAsInteger(c.pecuarista - 9);
    campo("Data Abate").SetAsDateTime(kHoje.startOfDay());
    mostraJanela();
    const QString focoAntes = janela->ActiveControl() ? janela->ActiveControl()->objectName() : QString();
    prompts->clear();

    const bool gravou = grava();
    EXPECT_EQ(gravou, c.mensagem.isEmpty());
    // A refused new order leaves no row to compare, so the count for its id is checked in place of
    // a column's value.
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                        .arg(id)).toInt(),
              gravou ? 1 : 0);
    EXPECT_EQ(prompts->texts(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
    EXPECT_EQ(registro.pedidos,
              c.perguntou ? QStringList{QStringLiteral("04252011000110/MS")} : QStringList{});
    const QString foco = janela->ActiveControl() ? janela->ActiveControl()->objectName() : QString();
    EXPECT_EQ(foco, c.foco ? QString::fromLatin1(c.foco) : focoAntes);
    // The window goes before the list because it works on the list's MainTable.
    janela->Free();
    lista->Free();
  }
}

// --- the price table in force and the farm's contract

// Company 1 on price tables: table 70 is in force from the day before the server's day to five
// days after it; contract 70 lists farm 1 around the server's day.
class TabelaPrecoTest : public OrdemCompraVerificacoesTest {
protected:
  void SetUp() override {
    OrdemCompraVerificacoesTest::SetUp();
    // Takes the company's existing tables out of force, so that table 70 is the one candidate and
    // a "70" in the results cannot come from a choice among several.
    sql("UPDATE KORVA_PEC.PRECO_ORIGINACAO SET SITUACAO = 'I' WHERE CODIGO_EMPRESA = 1");
    // In dates, the table is valid from 09/03/2027 to 15/03/2027, so 10 March falls inside and 28
    // February does not. The contract further down has the same end but starts on 05/03/2027.
    sql("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO (ID_PRECO_ORIGINACAO, DESCRICAO, VIGENCIA_INICIAL, VIGENCIA_FINAL, "
        "CODIGO_EMPRESA, SITUACAO, ENCERRADA) VALUES (70, 'Tabela de março', TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 5, 1, "
        "'A', 0)");
    sql("INSERT INTO KORVA_PEC.PRECO_ORIGINACAO_ITEM (ID_PRECO_ORIGINACAO_ITEM, ID_PRECO_ORIGINACAO, ID_ESPECIE_GADO, "
        "UNIDADE_COMPRA, VALOR_BASE, VALOR_MARGEM_NEGOCIACAO) VALUES (70, 70, 1, '@', 300, 10)");
    sql("INSERT INTO KORVA_PEC.CONTRATO_MP (ID_CONTRATO_MP, DESCRICAO, DIAS_MEDIA_INDICADORES, DATA_VIGENCIA_INICIAL, "
        "DATA_VIGENCIA_FINAL, CODIGO_EMPRESA, SITUACAO_APROVACAO, ID_ENTIDADE) VALUES (70, 'Contrato Santa Fé', 7, "
        "TRUNC(SYSDATE) - 5, TRUNC(SYSDATE) + 5, 1, 'A', 10)");
    sql("INSERT INTO KORVA_PEC.CONTRATO_MP_PROPRIEDADES (ID_CONTRATO_MP, ID_PROPRIEDADE_RURAL) VALUES (70, 1)");
    sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = 2, UTILIZA_CONTRATO_MP = 1 "
        "WHERE CODIGO_EMPRESA = 1");
  }
  // With 0 the slaughter date picks the table, with 1 the purchase date does. Call it before
  // abreNoDia, so that the list opens with the value already stored.
  void digitacao(int valor) {
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET COTA_ABATE_DATA_DIGITACAO = %1 "
                       "WHERE CODIGO_EMPRESA = 1").arg(valor));
  }
  void abreNoDia() {
    abreLista();
    lista->cxDatePeriodo->SetDate(kHoje);
    lista->B_Localiza->Click();
  }
  // Price table and contract in one text, with '-' for an empty column: "70/-" is a table without
  // a contract. An order that does not exist gives an empty string, which is different from "-/-",
  // an order that has neither.
  QString gravado(int id) {
    return naBase(QStringLiteral("SELECT NVL(TO_CHAR(ID_PRECO_ORIGINACAO), '-') || '/' || NVL(TO_CHAR(ID_CONTRATO_MP), '-') "
                                 "FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1").arg(id));
  }
};

// Each case is a new order slaughtered on 10 March; what varies is the purchase date, the setting
// that chooses between the two dates, and the receiving farm. A purchase ten days back falls on
// 28/02/2027, before table 70 starts, so the first case passes by its slaughter date and the third
// is refused with that date in its text.
TEST_F(TabelaPrecoTest, ANewOrderTakesTheTableInForceOnItsSlaughterOrPurchaseDateAndTheFarmsContract) {
  const QString semTabela = QString::fromUtf8(
      "Atenção! Não existe tabela de Preço vigente na data 28/02/2027. Por favor verifique!");
  const QString mesmaFazenda = QString::fromUtf8(
      "Atenção! A Propriedade Rural do Recebimento não pode ser igual a da Negociação. Por favor verifique!");
  const struct {
    const char* caso;
    int digitacao;     // COTA_ABATE_DATA_DIGITACAO: the purchase date decides
    int compraAntes;   // the purchase date, days before the server's day
    QVariant receb;    // the receiving farm
    QString mensagem;  // empty: saved
    const char* gravado;
  } casos[] = {
      {"by slaughter date", 0, 10, QVariant(), {}, "70/70"},
      {"by purchase date, in force", 1, 0, QVariant(), {}, "70/70"},
      {"by purchase date, none in force though one is on the slaughter date", 1, 10, QVariant(), semTabela, nullptr},
      {"receiving farm = negotiation farm", 0, 0, 1, mesmaFazenda, nullptr},
      {"another receiving farm", 0, 0, 8, {}, "70/70"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    digitacao(c.digitacao);
    abreNoDia();
    linha().Insert();
    const int id = campo("Número Ordem Compra").AsInteger();
    preencheOrdemValida(linha());
    campo("Data Abate").SetAsDateTime(kHoje.startOfDay());
    campo("Data").SetAsDateTime(kHoje.addDays(-c.compraAntes).startOfDay());
    // Set after preencheOrdemValida, and cleared by an empty value when the case has no receiving
    // farm. Farm 1 equals the negotiation farm and is refused, farm 8 is a different one and
    // passes.
    campo("ID_PROPRIEDADE_RURAL_RECEB").SetAsVariant(c.receb);
    prompts->clear();
    const bool gravou = grava();
    EXPECT_EQ(gravou, c.mensagem.isEmpty());
    if (gravou) {
      EXPECT_TRUE(prompts->asked().isEmpty()) << prompts->texts().join(QLatin1Char('|')).toStdString();
      EXPECT_EQ(gravado(id), QLatin1String(c.gravado));
    } else {
      EXPECT_EQ(prompts->texts(), QStringList{c.mensagem});
      EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Error);
      // Empty and not "-/-": the refused order was not inserted at all.
      EXPECT_TRUE(gravado(id).isEmpty());
    }
    lista->Free();
  }
}

// An order being altered keeps its table; one without a table takes the one in force, if any.
TEST_F(TabelaPrecoTest, AnAlteredOrderOnlyFillsAMissingTable) {
  // Three starting points: 750 already has a table, 751 has none but was bought on the server's
  // day, and 752 has none and was bought on 28/02/2027, when no table is in force.
  ordem(750, QStringLiteral("ID_PRECO_ORIGINACAO = 1"));
  ordem(751);
  ordem(752, QStringLiteral("DATA_COMPRA = TRUNC(SYSDATE) - 10"));
  // The purchase date has to decide here. By slaughter date all three orders would fall on 10
  // March, and 752 would find table 70 like 751.
  digitacao(1);
  abreNoDia();
  for (const int id : {750, 751, 752}) {
    edita(id);
    // Just the head count changes, so a table filled in during this post comes from the missing
    // value and not from a new date or farm.
    campo("CABECA").SetAsInteger(40);
    EXPECT_TRUE(grava()) << id;
  }
  EXPECT_TRUE(prompts->asked().isEmpty());
  // The contract goes on only when rancher, farm or slaughter date change.
  EXPECT_EQ(gravado(750), QStringLiteral("1/-"));
  EXPECT_EQ(gravado(751), QStringLiteral("70/-"));
  // Finding no table in force does not refuse an altered order, unlike a new one: 752 is saved
  // with the column still empty.
  EXPECT_EQ(gravado(752), QStringLiteral("-/-"));
  edita(752);
  // 11 March is inside the slaughter window and the contract's dates, so contract 70 is added. The
  // table stays empty, because the purchase date, which decides it, has not moved.
  campo("Data Abate").SetAsDateTime(kHoje.addDays(1).startOfDay());
  EXPECT_TRUE(grava());
  EXPECT_EQ(gravado(752), QStringLiteral("-/70"));
}

}  // namespace
