// The lots page's actions across the billing border: the billing release of a lot with its
// checks and price validation, its undo, the settlement release of a contract order and its
// undo, and a lot's cancellation and return; each all or nothing.
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <ostream>

#include "fixtures/TestDatabase.h"
#include "module/framework/AcaoPendente.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using framework::HabilitadoPelaRegra;
using korva::db::Query;

// Literals with accents go through here because the source bytes are UTF-8. Expected messages are
// compared character by character with what the screen shows, so a Latin-1 reading of the same
// bytes would not match.
QString u(const char* s) { return QString::fromUtf8(s); }

// A package procedure replaced, while the scope lasts, by one that refuses as the database does.
class PacoteFalha {
public:
  // The current procedure is copied before its name is overwritten, since the copy is what the
  // destructor puts back. The lookup is dereferenced at once, so the name must already be
  // registered. It carries the schema, as in KORVA_PEC.PKG_LOTE_ABATE.LIBERAR_FATURAMENTO, unlike
  // the names given to chamadas.
  explicit PacoteFalha(const char* nome) : nome_(QString::fromLatin1(nome)) {
    auto& r = korva::db::oracle::PackageRegistry::instance();
    original_ = *r.procedure(nome_);
    r.addProcedure(nome_, [](korva::db::oracle::CallContext&) {
      // The number matters: the tests recognise this failure by an error text starting with
      // ORA-20001.
      throw korva::db::DatabaseError(20001, QStringLiteral("Falha simulada do pacote."));
    });
  }
  // The registry is one shared instance, so a replacement left behind would also fail later calls.
  // Closing an inner block around the object gives the real procedure back, which the retry tests
  // rely on for their second click.
  ~PacoteFalha() { korva::db::oracle::PackageRegistry::instance().addProcedure(nome_, original_); }

private:
  QString nome_;
  korva::db::oracle::Procedure original_;
};

// Order 1 of company 1, slaughtered today by dead weight and paid in cash, with items of
// species 1 ('O'); its lot 11 (number 7) of ten heads in pen C01, slaughter closed; carcass rows
// 101 (6 heads) and 102 (4 heads) at 20.00 over a calculated 19.50, live rows 103 and 104.
class OrdemCompraLiberacaoTest : public OrdemCompraDetalheFixture {
protected:
  // Builds a lot that passes the release's checks, so that a test has to break just the condition
  // it is about. Parent rows go in before the rows that refer to them, and the window comes last
  // because it reads what was written here.
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    sql("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA_ABATE, "
        "DATA_COMPRA, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, "
        "CABECA, PESO_MORTO, FUNRURAL_LIVRE, TIPO_FRETE, CODIGO_FUNCIONARIO, ID_DESTINO_ABATE, LIBERADO_PARA_ACERTO) "
        "VALUES (1, 1, 1, TRUNC(SYSDATE), TRUNC(SYSDATE), 'RE', 1, 10, 20, 1, 10, 1, 0, 'C', 1, 1, 0)");
    // Both items start in the same situation 'O', which is what situacaoItens reports as "OO"
    // while nothing has been marked.
    for (int i : {1, 2})
      sql(QStringLiteral("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
                         "ID_ESPECIE_GADO, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, SITUACAO) VALUES (%1, 1, 1, 5, 16, 300, 'O')")
              .arg(i));
    sql("INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO, "
        "FORMA_PAGAMENTO, PORCENTAGEM) VALUES (1, 1, 'VI', 100)");
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, NUMERO_LOTE, SEQUENCIA, DATA, "
        "DATA_ENCERRAMENTO, USUARIO_ENCERRAMENTO, SITUACAO) VALUES (11, 1, 7, 1, TRUNC(SYSDATE), TRUNC(SYSDATE), 'ABATE', 'A')");
    sql("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, ID_PROPRIEDADE_RURAL, "
        "ID_ENTIDADE_PROPRIETARIO) VALUES (1, 1, 1, 10)");
    sql("INSERT INTO KORVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, "
        "QUANTIDADE) VALUES (1, 1, 1, 10)");
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, "
        "NUMERO_CURRAL, QUANTIDADE) VALUES (1, 11, 1, 'C01', 10)");
    // Dead rows ('M') and live rows ('V') carry the same heads, 6 + 4 = 10 on each side, so the
    // comparison of quantities passes until a case changes one of them.
    preco(101, 'M', 6);
    preco(102, 'M', 4);
    preco(103, 'V', 6);
    preco(104, 'V', 4);
    // Quotas and price releases start empty, because their presence decides the validation and the
    // tests insert their own with ids counted from 1. The quota items are deleted before their
    // quotas.
    for (const char* t : {"ITEM_COTA_COMPRA_GADO", "COTA_COMPRA_GADO", "LIBERACAO_COTA", "LOTE_ABATE_PRECO_LIBERADO"})
      sql(QStringLiteral("DELETE FROM KORVA_PEC.%1").arg(QLatin1String(t)));
    sql("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 0 WHERE CODIGO_EMPRESA = 1");
    // The optional checks start switched off. A test turns on the one it needs with a later call
    // to parametros, and columns it doesn't name keep these values.
    parametros("CONTROLE_DESCONTO = 0, VALIDAR_COTA_OC = 0, VALIDAR_COTA_METODO = 'F', UTILIZA_LIBERACAO_PRECO = 0, "
               "UTILIZA_CONTRATO_MP = 0, COTA_ABATE_DATA_DIGITACAO = 0",
               false);
    // The window has to exist before its parameter query can be opened, and the parameters were
    // written first so that the query reads the values above.
    janelaSobre(1);
    abre(janela->Q_Parametros, "CODIGO_EMPRESA", 1);
    janela->PageControlPrecosLote->SetTabVisible(janela->TabSheetPesoVivo, false);
  }

  // Weight is derived as 250 per head: 6 heads give 1500 and 4 heads give 1000, used for both
  // gross and net weight. The discount is 0 and not null, because a null discount is one of the
  // refused cases.
  void preco(int id, char tipo, double cabecas) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, "
                       "ID_CLASSIFICACAO_PESAGEM, ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, ID_ESPECIE_GADO, QUANTIDADE, "
                       "QUANTIDADE_ACERTO, PESO, PESO_LIQUIDO, DESCONTO, VALOR_UNITARIO, VALOR_UNITARIO_ORIGINAL, "
                       "PERCENTUAL_APROVEITAMENTO, ID_ESPECIE_GADO_NOTA, ESPECIE_PAUTA) "
                       "VALUES (%1, 11, '%2', 1, 1, 1, 1, %3, %3, %4, %4, 0, 20, 19.5, 50, 1, 1)")
            .arg(id)
            .arg(QLatin1Char(tipo))
            .arg(cabecas)
            .arg(cabecas * 250));
  }
 public:
  using OrdemCompraDetalheFixture::janela;
  using OrdemCompraDetalheFixture::parametros;
  using OrdemCompraDetalheFixture::sql;

  // The order row changed in the database and read again by the list.
  void ordem(const char* valores) {
    // The text is pasted into the SET clause as it stands, so callers pass complete assignments
    // such as PESO_MORTO = 0.
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET %1 WHERE ID_ORDEM_COMPRA_GADO = 1").arg(QLatin1String(valores)));
    lista->B_Localiza->Click();
    // The search reads the list again, so the cursor is put back on order 1 for the code that
    // works from the current row. A failed ASSERT here leaves this helper but does not stop the
    // test that called it.
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), 1));
  }
  // Call this after the rows have been prepared, so that the lot query reads the changed data.
  void lotes() { abre(janela->Q_LoteAbate, "ID_ORDEM_COMPRA", 1); }

  // A click as the dispatcher runs it: true when it ended in a refusal (the silent abort).
  static bool recusado(const std::function<void()>& clique) {
    // Just the silent abort is turned into a result. A database error passes through, which is why
    // the failure tests click the button themselves inside errorText instead of calling libera.
    try {
      clique();
      return false;
    } catch (const korva::Abort&) {
      return true;
    }
  }
  // The answer is queued before the click because the question is asked during it. One button
  // serves both directions: on a lot already released, the same call asks for and performs the
  // undo.
  bool libera(int resposta = korva::ui::mrYes) {
    prompts->answer(resposta);
    return recusado([this] { janela->b_LiberaFaturamentoClick(janela->b_LiberaFaturamento); });
  }
  // Reads the database and not the window, so it tells what was really stored. A null release date
  // means the lot is not released.
  bool loteLiberado() {
    return !banco("SELECT DATA_LIBERACAO_FAT FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 11").isNull();
  }
  // Joins the lowest and highest situation, so one string shows whether both items agree: "LL"
  // when both are released, but "LO" if one was marked 'L' and the other stayed 'O'.
  QString situacaoItens() {
    return banco("SELECT MIN(SITUACAO) || MAX(SITUACAO) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 1")
        .toString();
  }
  // Taken from the list's current row, so the cursor must stand on the order under test.
  QString ufOrdem() { return lista->MainTable->FieldByName(QStringLiteral("UF")).AsString(); }
  // Today's quota of species 1 in the order's state.
  void cota(double vista, double prazo) {
    // The ids are fixed at 1, so a test can call this once. The header goes in before its item,
    // and the state comes from the order itself so that the quota applies to it.
    sql("INSERT INTO KORVA_PEC.COTA_COMPRA_GADO (ID_COTA_COMPRA_GADO, CODIGO_EMPRESA, DATA) VALUES (1, 1, TRUNC(SYSDATE))");
    korva::db::ParamMap p{{QStringLiteral("uf"), ufOrdem()}, {QStringLiteral("v"), vista}, {QStringLiteral("p"), prazo}};
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ITEM_COTA_COMPRA_GADO (ID_COTA_COMPRA_GADO, ID_ESPECIE_GADO, UF, "
                       "PRECO_AVISTA, PRECO_APRAZO) VALUES (1, 1, :uf, :v, :p)"),
        &p);
  }
  // Counts the rows the package call leaves in the log. Tests that may find earlier rows there
  // take the count before the click and compare it afterwards.
  int chamadas(const char* procedimento) {
    return banco(QStringLiteral("SELECT COUNT(*) FROM KORVA.LOG_KORVA WHERE ACTION = '%1'").arg(QLatin1String(procedimento)))
        .toInt();
  }
  // One column that can be edited or focused is enough to return false. A grid without columns
  // would return true.
  bool colunasSomenteLeitura() {
    korva::ui::GridView* g = janela->cxGrid1DBBandedTableView1;
    for (int c = 0; c < g->ColumnCount(); ++c)
      if (!g->Column(c).ReadOnly || g->Column(c).Focusable) return false;
    return true;
  }
};

// --- the billing release's checks, in their order: each refuses with its box and writes nothing

struct Recusa {
  const char* caso;
  // Null when the rows made by SetUp already lead to the expected message. The caller tests for
  // that before calling it.
  std::function<void(OrdemCompraLiberacaoTest&)> prepara;
  QString texto;  // the last message shown
  bool recusa = true;  // false: the question was answered No
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter, so a
// failing case shows its name and not a dump of the struct's bytes.
void PrintTo(const Recusa& c, std::ostream* os) { *os << c.caso; }

// Must stay above kRecusas. Both are built at run time in the order they are written, and the
// table appends this string to its messages.
const QString kInterrompido = QStringLiteral("\rProcesso Interrompido");

// Apart from the question answered No, each case breaks one condition of a lot that would
// otherwise be released, so the message identifies the check that stopped it. The limits are not
// plain zero tests: a unit price of 0.004 and a net weight of 0.9 are both above zero and are
// still refused.
const Recusa kRecusas[] = {
    {"unallocated pen",
     [](auto& t) {
       // A received item of species 2 whose pen has no lot. The expected message names both the
       // pen, C09, and the species, so the two rows are needed together.
       t.sql("INSERT INTO KORVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, "
             "QUANTIDADE) VALUES (2, 1, 2, 3)");
       t.sql("INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, ID_ITEM_RECEBIMENTO_GADO, "
             "NUMERO_CURRAL, QUANTIDADE) VALUES (2, NULL, 2, 'C09', 3)");
     },
     u("Atenção!\r\rExiste Curral não alocado para o Abate:\rC09 - ( Bubalino )\r\rVerifique a Escala do Abate!")},
    {"slaughter not closed by its user",
     [](auto& t) { t.sql("UPDATE KORVA_PEC.LOTE_ABATE SET USUARIO_ENCERRAMENTO = NULL WHERE ID_LOTE_ABATE = 11"); },
     u("Atenção!! \r\rEste lote não pode ser liberado para o faturamento, pois não foi encerrado no Abate.")},
    {"No at the question", nullptr, u("Deseja liberar a ordem de compra para o faturamento?"), false},
    {"contract order not released for settlement",
     [](auto& t) { t.parametros("UTILIZA_CONTRATO_MP = 2"); },
     u("Atenção! Ordem de Compra não liberada para acerto, verifique na aba Preço Contratual.") + kInterrompido},
    {"no discount negotiated",
     [](auto& t) { t.parametros("CONTROLE_DESCONTO = 1"); },
     u("Operação não permitida! Não existe negociação de desconto cadastrada para a \rEspécie: Bovino\rClassificação: "
       "Até 270 kg\rTipificação: Macho castrado\rQualidade: Boa") +
         kInterrompido},
    {"unit price zero",
     [](auto& t) { t.sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET VALOR_UNITARIO = 0.004 WHERE ID_LOTE_ABATE_PRECO = 102"); },
     u("Existe Classificação sem Valor Unitário Preenchido ou Valor Unitário menor ou igual a zero.") + kInterrompido},
    {"no invoice species on a lot in situation C",
     [](auto& t) {
       // Both changes are needed. The missing invoice species alone does not stop a lot in
       // situation 'A', as the test on rendering rows below shows.
       t.sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET ID_ESPECIE_GADO_NOTA = NULL WHERE ID_LOTE_ABATE_PRECO = 102");
       t.sql("UPDATE KORVA_PEC.LOTE_ABATE SET SITUACAO = 'C' WHERE ID_LOTE_ABATE = 11");
     },
     u("Existe Classificação sem Espécie Nota Preenchida.") + kInterrompido},
    {"no price-list species",
     [](auto& t) { t.sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET ESPECIE_PAUTA = NULL WHERE ID_LOTE_ABATE_PRECO = 102"); },
     u("Existe Classificação sem Espécie Pauta Preenchida.") + kInterrompido},
    {"no discount",
     [](auto& t) { t.sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET DESCONTO = NULL WHERE ID_LOTE_ABATE_PRECO = 102"); },
     u("Existe Classificação sem Desconto Preenchido.") + kInterrompido},
    {"net weight under a kilogram",
     [](auto& t) { t.sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET PESO_LIQUIDO = 0.9 WHERE ID_LOTE_ABATE_PRECO = 102"); },
     u("Existe Classificação sem Peso Líquido Preenchido ou Peso Líquido menor ou igual a zero.") + kInterrompido},
    {"price-list species other than the slaughtered one",
     [](auto& t) { t.sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET ESPECIE_PAUTA = 2 WHERE ID_LOTE_ABATE_PRECO = 102"); },
     u("Existe Espécie Pauta diferente da Espécie Abatida.") + kInterrompido},
    {"no typification",
     [](auto& t) { t.sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET ID_TIPIFICACAO_GADO = NULL WHERE ID_LOTE_ABATE_PRECO = 102"); },
     u("Tipificação das Pesagens não informada.") + kInterrompido},
    {"more dead heads than live ones",
     [](auto& t) {
       // With row 102 raised from 4 to 5 heads the dead side adds up to 6 + 5 = 11 against 10 live
       // ones. The order goes through ordem so that the list also sees the new PESO_MORTO.
       t.ordem("PESO_MORTO = 0");
       t.sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET QUANTIDADE = 5 WHERE ID_LOTE_ABATE_PRECO = 102");
     },
     u("Quantidades divergentes entre peso vivo e peso morto da Espécie Bovino.") + kInterrompido},
    {"no commission value",
     [](auto& t) { t.janela->DBE_Comissao->setVisible(true); },
     u("É necessário informar o Valor da Comissão para poder liberar a Ordem de Compra para Faturamento!") + kInterrompido},
};

class RecusaLiberacaoTest : public OrdemCompraLiberacaoTest, public ::testing::WithParamInterface<Recusa> {};

TEST_P(RecusaLiberacaoTest, RefusesWithItsBoxAndWritesNothing) {
  const Recusa& c = GetParam();
  SCOPED_TRACE(c.caso);
  // The case's changes come before lotes, so that the window opens on them.
  if (c.prepara) c.prepara(*this);
  lotes();
  // Counted after the preparation and just before the click, so that a call made by the click
  // itself would show as a difference.
  const int liberacoes = chamadas("PKG_LOTE_ABATE.LIBERAR_FATURAMENTO");
  prompts->clear();
  // Answering No is not a refusal: the click then returns normally and libera gives false. The
  // checks below still apply, since neither way out may write anything.
  EXPECT_EQ(libera(c.recusa ? korva::ui::mrYes : korva::ui::mrNo), c.recusa);
  ASSERT_FALSE(prompts->asked().isEmpty());
  EXPECT_EQ(prompts->last().text, c.texto);
  if (c.recusa) {
    EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Warning);
    EXPECT_EQ(prompts->last().title, u("Atenção"));
  }
  EXPECT_FALSE(loteLiberado());
  EXPECT_EQ(situacaoItens(), QStringLiteral("OO"));
  EXPECT_EQ(chamadas("PKG_LOTE_ABATE.LIBERAR_FATURAMENTO"), liberacoes);
  // This flag reads the other way round from its name: it is true while the lot can still be
  // released and turns false once it has been.
  EXPECT_TRUE(janela->liberado_faturamento);
  // The flag raised during a release must be down again after an abort as well as after a normal
  // end.
  EXPECT_FALSE(janela->vLiberandoFaturamento);
}

INSTANTIATE_TEST_SUITE_P(Faturamento, RecusaLiberacaoTest, ::testing::ValuesIn(kRecusas));

TEST_F(OrdemCompraLiberacaoTest, RenderingRowsAndAnInvoiceSpeciesOutsideSituationCAreNotCounted) {
  // A condemned row without price, and a row without invoice species on a lot not in 'C'.
  sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET ID_TIPIFICACAO_GADO = 3, VALOR_UNITARIO = NULL, PESO_LIQUIDO = 0 "
      "WHERE ID_LOTE_ABATE_PRECO = 101");
  sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET ID_ESPECIE_GADO_NOTA = NULL WHERE ID_LOTE_ABATE_PRECO = 102");
  lotes();
  // Row 101 has no price and no net weight, and row 102 has no invoice species, yet the release
  // goes through. The first is excused by its typification 3, the second by the lot's situation
  // 'A'.
  EXPECT_FALSE(libera());
  EXPECT_TRUE(loteLiberado());
}

// --- quota and price-release validation

struct Validacao {
  const char* caso;
  const char* parametros;
  std::function<void(OrdemCompraLiberacaoTest&)> prepara;
  QString texto;     // the warning, empty when the lot is released
  // A price refusal is not free of writes: it marks the items 'A', and the mark stays after the
  // abort. 'L' means the prices passed, and 'O' that the validation was off or stopped before
  // judging them, as without a payment form.
  QString situacao;  // MIN || MAX of the items' situations afterwards
};

void PrintTo(const Validacao& c, std::ostream* os) { *os << c.caso; }

const char* const kLiberacao = "UTILIZA_LIBERACAO_PRECO = 1";
const char* const kCota = "VALIDAR_COTA_OC = 1, VALIDAR_COTA_METODO = 'F'";

// Adds the term form 'PR'. With mantemVista the cash form 'VI' made by SetUp stays beside it,
// otherwise the order is left with term alone.
void formaPrazo(OrdemCompraLiberacaoTest& t, bool mantemVista) {
  if (!mantemVista) t.sql("DELETE FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = 1");
  t.sql("INSERT INTO KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA (ID_FORMA_PAGAMEN_ORDEM_COMPRA, ID_ORDEM_COMPRA_GADO, "
        "FORMA_PAGAMENTO, PORCENTAGEM) VALUES (2, 1, 'PR', 50)");
}
// A release for the whole order, by species and payment form. The ids are given by the caller
// because the cases on the newest release number and insert rows in one sequence across this table
// and LOTE_ABATE_PRECO_LIBERADO.
void liberacaoCota(OrdemCompraLiberacaoTest& t, int id, const char* forma, double valor) {
  t.sql(QStringLiteral("INSERT INTO KORVA_PEC.LIBERACAO_COTA (ID_LIBERACAO_COTA, CODIGO_EMPRESA, ID_ORDEM_COMPRA_GADO, "
                       "ID_ESPECIE_GADO, FORMA_PAGAMENTO, DATA_VENCIMENTO, VALOR_ARROBA_LIBERADO) "
                       "VALUES (%1, 1, 1, 1, '%2', TRUNC(SYSDATE), %3)")
            .arg(id)
            .arg(QLatin1String(forma))
            .arg(valor));
}
// A release bound to a single price row of the lot. Releasing row 101 says nothing about row 102,
// so a case that releases just the first still expects the lot to be refused.
void precoLiberado(OrdemCompraLiberacaoTest& t, int id, int linha, double valor) {
  t.sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO_LIBERADO (ID_LOTE_ABATE_PRECO_LIBERADO, ID_LOTE_ABATE_PRECO, "
                       "PRECO_LIBERADO, VALOR_ARROBA_LIBERADO) VALUES (%1, %2, %3, %3)")
            .arg(id)
            .arg(linha)
            .arg(valor));
}

// The carcass rows cost 20.00 over a calculated 19.50, and the limits are chosen around those two
// values. Against a quota of 19.80 the calculated price fits and 20.00 does not, so a release is
// asked for. Against 19.25 even the calculated price is over, and the message names the quota
// instead.
const Validacao kValidacoes[] = {
    {"off by its parameters", "VALIDAR_COTA_OC = 1, VALIDAR_COTA_METODO = 'G'", nullptr, {}, QStringLiteral("OO")},
    {"no payment form", kLiberacao,
     [](auto& t) { t.sql("DELETE FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA WHERE ID_ORDEM_COMPRA_GADO = 1"); },
     u("É necessário cadastrar a(s) forma(s) de pagamento(s) para a Ordem de Compra!"), QStringLiteral("OO")},
    {"cash and term: the cash quota", kCota,
     [](auto& t) {
       // With both forms present the cash quota decides: 20.00 is above 19.80 and the lot is
       // refused. Had the term quota of 25 been used, it would have passed, as in the next case.
       formaPrazo(t, true);
       t.cota(19.8, 25);
     },
     u("É Necessário Fazer a Liberação de Preço para este Lote!"), QStringLiteral("AA")},
    {"term only: the term quota", kCota,
     [](auto& t) {
       // The same quotas with the cash form removed: 20.00 is now compared with 25 and the lot is
       // released.
       formaPrazo(t, false);
       t.cota(19.8, 25);
     },
     {}, QStringLiteral("LL")},
    {"no quota of the day", kCota, nullptr, u("Não Existe Cota Cadastrada para esta Data!"), QStringLiteral("AA")},
    {"negotiated above the quota", kCota, [](auto& t) { t.cota(19.25, 25); },
     u("O Valor Negociado Ultrapassa o valor da cota 19,25 !"), QStringLiteral("AA")},
    {"quotas off: a price above the calculated one needs a release", kLiberacao, nullptr,
     u("É Necessário Fazer a Liberação de Preço para este Lote!"), QStringLiteral("AA")},
    {"release exceeded", kLiberacao, [](auto& t) { liberacaoCota(t, 1, "VI", 19.8); },
     u("Valor ultrapassa a Liberação de Preço! O Valor à Vista permitido é 19,80"), QStringLiteral("AA")},
    {"term release exceeded", kLiberacao,
     [](auto& t) {
       // The cash release of 30 is there to mislead. If the wrong payment form were read, 20.00
       // would pass, while the term release of 19.90 refuses it.
       formaPrazo(t, false);
       liberacaoCota(t, 1, "PR", 19.9);
       liberacaoCota(t, 2, "VI", 30);
     },
     u("Valor ultrapassa a Liberação de Preço! O Valor à Prazo permitido é 19,90"), QStringLiteral("AA")},
    {"within the release", kLiberacao, [](auto& t) { liberacaoCota(t, 1, "VI", 20); }, {}, QStringLiteral("LL")},
    {"price equal to the calculated one", kLiberacao,
     [](auto& t) { t.sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET VALOR_UNITARIO_ORIGINAL = 20"); }, {},
     QStringLiteral("LL")},
    {"the newest release wins (lower)", kLiberacao,
     [](auto& t) {
       // The older release of 25 would let 20.00 through, so the refusal shows that the later
       // 19.80 replaces it and that the highest value is not what counts.
       liberacaoCota(t, 1, "VI", 25);
       precoLiberado(t, 2, 101, 19.8);
       precoLiberado(t, 3, 102, 19.8);
     },
     u("Valor ultrapassa a Liberação de Preço! O Valor à Vista permitido é 19,80"), QStringLiteral("AA")},
    {"the newest release wins (higher)", kLiberacao,
     [](auto& t) {
       // The reverse order: 19.80 first and 25 last. The lot passes, which rules out taking the
       // lowest value.
       precoLiberado(t, 1, 101, 19.8);
       precoLiberado(t, 2, 102, 19.8);
       liberacaoCota(t, 3, "VI", 25);
     },
     {}, QStringLiteral("LL")},
    {"each row starts from nothing", kLiberacao, [](auto& t) { precoLiberado(t, 1, 101, 25); },
     u("É Necessário Fazer a Liberação de Preço para este Lote!"), QStringLiteral("AA")},
    // A row's own release counts whatever the order's payment form, as it does when the price
    // is typed.
    {"term only, each row released", kLiberacao,
     [](auto& t) {
       // No cash form is left and no release for the order exists, so the rows' own releases are
       // what lets 20.00 pass. Both rows need one, because each is judged by itself.
       formaPrazo(t, false);
       precoLiberado(t, 1, 101, 25);
       precoLiberado(t, 2, 102, 25);
     },
     {}, QStringLiteral("LL")},
};

class ValidacaoPrecosTest : public OrdemCompraLiberacaoTest, public ::testing::WithParamInterface<Validacao> {};

TEST_P(ValidacaoPrecosTest, ValidatesTheLotsPricesAndMarksTheItems) {
  const Validacao& c = GetParam();
  SCOPED_TRACE(c.caso);
  parametros(c.parametros);
  if (c.prepara) c.prepara(*this);
  lotes();
  prompts->clear();
  // One field drives the expectations: an empty text means no abort and a stored release, any
  // other text means an abort and no release.
  EXPECT_EQ(libera(), !c.texto.isEmpty());
  EXPECT_EQ(loteLiberado(), c.texto.isEmpty());
  EXPECT_EQ(situacaoItens(), c.situacao);
  if (!c.texto.isEmpty()) {
    EXPECT_EQ(prompts->last().text, c.texto);
    EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Warning);
  }
}

INSTANTIATE_TEST_SUITE_P(Faturamento, ValidacaoPrecosTest, ::testing::ValuesIn(kValidacoes));

// --- release and undo

TEST_F(OrdemCompraLiberacaoTest, ReleaseEndsTheEditModeAndTheUndoGivesTheLotBack) {
  parametros(kLiberacao);
  // With the calculated price raised to 20.00 the unit price no longer exceeds it, so the
  // validation passes without a price release. It still has to be switched on, because the items
  // are marked 'L' by it and would otherwise stay 'O'.
  sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET VALOR_UNITARIO_ORIGINAL = 20");
  lotes();
  // Edit mode is set up by hand, the flag and one editable column, so that the release has
  // something to end.
  janela->login_alteracao_LoteAbatePreco = true;
  janela->cxGrid1DBBandedTableView1->SetColumnEditable(janela->cxGrid1DBBandedTableView1VALOR_UNITARIO, true);
  ASSERT_TRUE(janela->b_LiberaFaturamento->isEnabled());

  EXPECT_FALSE(libera());
  EXPECT_TRUE(loteLiberado());
  EXPECT_EQ(situacaoItens(), QStringLiteral("LL"));
  EXPECT_FALSE(janela->login_alteracao_LoteAbatePreco);
  EXPECT_TRUE(colunasSomenteLeitura());
  EXPECT_FALSE(HabilitadoPelaRegra(janela->SpeedButton1));
  EXPECT_FALSE(janela->liberado_faturamento);
  EXPECT_EQ(janela->b_LiberaFaturamento->property("Glyph").toString(), QStringLiteral("ImageRetorna"));
  EXPECT_EQ(janela->b_LiberaFaturamento->toolTip(), u("Desfaz Liberação da Ordem de Compra para o Faturamento."));
  EXPECT_FALSE(janela->vLiberandoFaturamento);
  // Kept to be compared with the icon after the undo. The Glyph property could change while the
  // old picture stayed on the button.
  const QImage retorna = janela->b_LiberaFaturamento->icon().pixmap(16, 16).toImage();

  prompts->clear();
  // The same helper now performs the undo, because the button found the lot released. The prompts
  // were cleared first, so the list below holds this click's question alone.
  EXPECT_FALSE(libera());
  EXPECT_EQ(prompts->texts(), QStringList{u("Deseja desfazer a liberação da ordem de compra para o faturamento?")});
  EXPECT_FALSE(loteLiberado());
  EXPECT_TRUE(janela->liberado_faturamento);
  EXPECT_TRUE(HabilitadoPelaRegra(janela->SpeedButton1));
  EXPECT_EQ(janela->b_LiberaFaturamento->property("Glyph").toString(), QStringLiteral("ImageAvanca"));
  EXPECT_EQ(janela->b_LiberaFaturamento->toolTip(), u("Libera Ordem de Compra para o Faturamento."));
  // The undo's picture is replaced, not left on the button.
  EXPECT_NE(janela->b_LiberaFaturamento->icon().pixmap(16, 16).toImage(), retorna);

  // No to the undo leaves the lot released.
  EXPECT_FALSE(libera());
  EXPECT_TRUE(loteLiberado());
  // The No gives false just as a successful undo would, so the stored date is what tells the two
  // apart.
  EXPECT_FALSE(libera(korva::ui::mrNo));
  EXPECT_TRUE(loteLiberado());
}

TEST_F(OrdemCompraLiberacaoTest, AFailingReleaseOrUndoLeavesEverythingAsItWasAndCanBeRetried) {
  parametros(kLiberacao);
  sql("UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET VALOR_UNITARIO_ORIGINAL = 20");
  lotes();
  janela->login_alteracao_LoteAbatePreco = true;
  janela->cxGrid1DBBandedTableView1->SetColumnEditable(janela->cxGrid1DBBandedTableView1VALOR_UNITARIO, true);
  {
    // The block limits the failure to one click. Once it ends, the real procedure is registered
    // again and the release below can succeed.
    PacoteFalha falha("KORVA_PEC.PKG_LOTE_ABATE.LIBERAR_FATURAMENTO");
    prompts->answer(korva::ui::mrYes);
    EXPECT_TRUE(korva::test::errorText([&] { janela->b_LiberaFaturamentoClick(janela->b_LiberaFaturamento); })
                    .startsWith(QStringLiteral("ORA-20001")));
  }
  EXPECT_FALSE(loteLiberado());
  // The prices pass here, and a release that succeeds leaves "LL". Finding "OO" shows that the
  // marks are undone together with the failed package call, unlike the 'A' of a price refusal,
  // which is kept.
  EXPECT_EQ(situacaoItens(), QStringLiteral("OO"));
  EXPECT_TRUE(janela->login_alteracao_LoteAbatePreco);
  EXPECT_FALSE(colunasSomenteLeitura());
  EXPECT_TRUE(janela->liberado_faturamento);
  EXPECT_EQ(janela->b_LiberaFaturamento->property("Glyph").toString(), QStringLiteral("ImageAvanca"));
  // An open transaction would carry the failed attempt's work into the next one.
  EXPECT_FALSE(Database1().InTransaction());

  EXPECT_FALSE(libera());
  EXPECT_TRUE(loteLiberado());
  EXPECT_EQ(situacaoItens(), QStringLiteral("LL"));

  {
    PacoteFalha falha("KORVA_PEC.PKG_LOTE_ABATE.DESFAZER_LIBERACAO_FATURAMENTO");
    prompts->answer(korva::ui::mrYes);
    EXPECT_TRUE(korva::test::errorText([&] { janela->b_LiberaFaturamentoClick(janela->b_LiberaFaturamento); })
                    .startsWith(QStringLiteral("ORA-20001")));
  }
  EXPECT_TRUE(loteLiberado());
  // After a failed undo the button must go on offering the undo, since the lot is still released
  // in the database.
  EXPECT_FALSE(janela->liberado_faturamento);
  EXPECT_EQ(janela->b_LiberaFaturamento->property("Glyph").toString(), QStringLiteral("ImageRetorna"));
}

// --- lot cancellation

TEST_F(OrdemCompraLiberacaoTest, AnEmptyLotIsCancelledAndReturnedAndTheAllowanceFollowsOutsidePendingAndCancelled) {
  sql("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 1 WHERE CODIGO_EMPRESA = 1");
  // SetUp opened this query while the allowance was still off, so it has to be read again for the
  // window to see the new value.
  reabre(janela->Q_Parametros);
  // The lot is emptied on both sides: its price rows are removed and its pen is left with 0 heads.
  sql("DELETE FROM KORVA_PEC.LOTE_ABATE_PRECO");
  sql("UPDATE KORVA_PEC.LOTE_ABATE_CURRAL SET QUANTIDADE = 0");
  // Each pass cancels the lot and returns it, so a situation that triggers the reprocessing counts
  // 2, one for each direction. Pending and cancelled orders count 0.
  const struct {
    const char* situacao;
    int reprocessos;
  } casos[] = {{"PE", 0}, {"CA", 0}, {"RE", 2}, {"FE", 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.situacao);
    // The converted text is a temporary that lives until the end of this statement, which is long
    // enough for ordem to use the pointer.
    ordem(QStringLiteral("SITUACAO = '%1'").arg(QLatin1String(c.situacao)).toUtf8().constData());
    lotes();
    ASSERT_TRUE(janela->btnCancelaLote->isEnabled());
    ASSERT_FALSE(janela->btnCancelaLote->isHidden());
    // The log keeps the rows of earlier passes, so the check below uses the difference: "FE"
    // expects 2 more than it found, not 2 in total.
    const int antes = chamadas("PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC");
    prompts->clear();
    prompts->answer(korva::ui::mrYes);
    janela->btnCancelaLoteClick(janela->btnCancelaLote);
    EXPECT_EQ(banco("SELECT SITUACAO FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 11").toString(), QStringLiteral("C"));
    EXPECT_TRUE(janela->btnCancelaLote->isHidden());
    ASSERT_FALSE(janela->btnRetornaLote->isHidden());
    prompts->answer(korva::ui::mrYes);
    // The return also resets the scene, leaving the lot in 'A' with the cancel button shown again
    // for the next situation.
    janela->btnRetornaLoteClick(janela->btnRetornaLote);
    EXPECT_EQ(banco("SELECT SITUACAO FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 11").toString(), QStringLiteral("A"));
    EXPECT_EQ(prompts->texts(), (QStringList{u("Confirma o cancelamento do Lote 7?"), u("Confirma o retono do Lote 7?")}));
    EXPECT_EQ(chamadas("PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC") - antes, c.reprocessos);
    EXPECT_FALSE(Database1().InTransaction());
  }

  // No keeps the lot; a failing reprocessing leaves its situation as it was.
  prompts->answer(korva::ui::mrNo);
  janela->btnCancelaLoteClick(janela->btnCancelaLote);
  EXPECT_EQ(banco("SELECT SITUACAO FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 11").toString(), QStringLiteral("A"));
  // The loop ended on situation "FE", one of those that reprocess the allowance, so the
  // cancellation does reach the failing procedure. The object lives until the end of the test.
  PacoteFalha falha("KORVA_PEC.PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC");
  prompts->answer(korva::ui::mrYes);
  EXPECT_TRUE(korva::test::errorText([&] { janela->btnCancelaLoteClick(janela->btnCancelaLote); })
                  .startsWith(QStringLiteral("ORA-20001")));
  EXPECT_EQ(banco("SELECT SITUACAO FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 11").toString(), QStringLiteral("A"));
}

// --- settlement release: demo order 102 is bought under contract 901, whose two indicators move
// every day of the last month.

class LiberacaoAcertoTest : public OrdemCompraDetalheFixture {
protected:
  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET UTILIZA_CONTRATO_MP = 1 WHERE CODIGO_EMPRESA = 1");
    // Order 102 starts as not released, so the first click is a release and not an undo.
    sql("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET LIBERADO_PARA_ACERTO = 0 WHERE ID_ORDEM_COMPRA_GADO = 102");
  }
  // Loads the contract's prices, which fill the indicator query, and sets the caption by hand. The
  // caption a window gives itself on opening is checked by the last test, which goes through the
  // list.
  void abreJanela() {
    janelaSobre(102);
    janela->atualizaPrecosContratos();
    janela->btnLiberarAcerto->setText(QStringLiteral("Liberar Acerto"));
  }
  // Like libera, this toggles: the first Yes releases the settlement and the next one undoes it.
  // True means the click ended in an abort.
  bool clica(int resposta = korva::ui::mrYes) {
    prompts->answer(resposta);
    try {
      janela->btnLiberarAcertoClick(janela->btnLiberarAcerto);
      return false;
    } catch (const korva::Abort&) {
      return true;
    }
  }
  // The movement ids stored for the order, in ascending order. An id stored twice would appear
  // twice, so comparing whole lists also catches duplicates.
  QList<QVariant> indicadores() {
    QList<QVariant> l;
    Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT ID_INDICE_PRECO_MP_MOVIMENTO FROM KORVA_PEC.ORDEM_COMPRA_GADO_INDICADOR "
                                   "WHERE ID_ORDEM_COMPRA_GADO = 102 ORDER BY ID_INDICE_PRECO_MP_MOVIMENTO"));
    q.Open();
    for (; !q.Eof(); q.Next()) l << q.FieldAt(0).AsVariant();
    return l;
  }
  // What the window shows, sorted as numbers so that it can be compared with the ordered result of
  // indicadores whatever order the grid has.
  QList<QVariant> doIndice() {
    QList<QVariant> l = coluna(janela->Q_Indice, "id_indice_preco_mp_movimento");
    std::sort(l.begin(), l.end(), [](const QVariant& a, const QVariant& b) { return a.toDouble() < b.toDouble(); });
    return l;
  }
  int liberadoNoBanco() {
    return banco("SELECT LIBERADO_PARA_ACERTO FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 102").toInt();
  }
  int chamadas() {
    return banco("SELECT COUNT(*) FROM KORVA.LOG_KORVA WHERE ACTION = 'PKG_ORDEM_COMPRA_GADO.LIBERAR_ACERTO'").toInt();
  }
  // Reads the list's row in memory and not the database. Together with liberadoNoBanco it shows
  // whether the two agree after a click.
  QVariant naLinha(const char* campo) { return lista->MainTable->FieldByName(QString::fromLatin1(campo)).AsVariant(); }
};

TEST_F(LiberacaoAcertoTest, TheReleaseFreezesTheIndicatorsAndMarksTheOrderAndTheUndoTakesBoth) {
  abreJanela();
  ASSERT_GT(janela->Q_Indice->RecordCount(), 0);
  EXPECT_FALSE(clica());
  EXPECT_EQ(prompts->texts(), QStringList{u("Confirma a Liberação do Acerto?")});
  EXPECT_EQ(indicadores(), doIndice());
  EXPECT_EQ(liberadoNoBanco(), 1);
  EXPECT_EQ(naLinha("liberado_para_acerto").toInt(), 1);
  EXPECT_EQ(naLinha("USUARIO_LIBERACAO_ACERTO").toString().toUpper(),
            QString::fromLatin1(korva::test::TestDatabase::kUser).toUpper());
  EXPECT_FALSE(naLinha("DATA_LIBERACAO_ACERTO").isNull());
  // The list's row was given the new values, but they must not remain as an edit waiting to be
  // saved, since the database already holds them.
  EXPECT_FALSE(lista->MainTable->Modified());
  EXPECT_FALSE(lista->MainTable->UpdatesPending());
  EXPECT_EQ(janela->btnLiberarAcerto->text(), u("Desfazer Liberação Acerto"));
  EXPECT_EQ(chamadas(), 1);

  prompts->clear();
  EXPECT_FALSE(clica());
  EXPECT_EQ(prompts->texts(), QStringList{u("Confirma Desfazer a Liberação do Acerto?")});
  EXPECT_TRUE(indicadores().isEmpty());
  EXPECT_EQ(liberadoNoBanco(), 0);
  EXPECT_EQ(naLinha("liberado_para_acerto").toInt(), 0);
  EXPECT_TRUE(naLinha("USUARIO_LIBERACAO_ACERTO").isNull());
  EXPECT_TRUE(naLinha("DATA_LIBERACAO_ACERTO").isNull());
  EXPECT_EQ(janela->btnLiberarAcerto->text(), u("Liberar Acerto"));

  // Released again, a failing undo keeps both the indicators and the flag.
  EXPECT_FALSE(clica());
  // Makes an update of the order fail from inside the database, by inserting a row whose null keys
  // are not accepted. If the undo had removed the indicators by itself, they would be missing
  // afterwards; the checks below expect them to be back along with the flag.
  sql("CREATE TRIGGER KORVA_PEC.TG_RECUSA_ORDEM BEFORE UPDATE ON KORVA_PEC.ORDEM_COMPRA_GADO FOR EACH ROW BEGIN "
      "INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO_INDICADOR (ID_ORDEM_COMPRA_GADO_INDICADOR, ID_ORDEM_COMPRA_GADO) "
      "VALUES (NULL, NULL); END");
  prompts->answer(korva::ui::mrYes);
  // The text of this error belongs to the database, so it is enough that there was one.
  EXPECT_NE(korva::test::errorText([&] { janela->btnLiberarAcertoClick(janela->btnLiberarAcerto); }),
            QStringLiteral("<no error>"));
  EXPECT_EQ(indicadores(), doIndice());
  EXPECT_EQ(liberadoNoBanco(), 1);
  EXPECT_EQ(naLinha("liberado_para_acerto").toInt(), 1);
  EXPECT_EQ(janela->btnLiberarAcerto->text(), u("Desfazer Liberação Acerto"));
}

TEST_F(LiberacaoAcertoTest, AFailingPackageLeavesNoIndicatorAndARetryFreezesEachOnce) {
  abreJanela();
  {
    PacoteFalha falha("KORVA_PEC.PKG_ORDEM_COMPRA_GADO.LIBERAR_ACERTO");
    prompts->answer(korva::ui::mrYes);
    EXPECT_TRUE(korva::test::errorText([&] { janela->btnLiberarAcertoClick(janela->btnLiberarAcerto); })
                    .startsWith(QStringLiteral("ORA-20001")));
  }
  // The indicators and the package call stand or fall together: none may remain when the package
  // refuses.
  EXPECT_TRUE(indicadores().isEmpty());
  EXPECT_EQ(liberadoNoBanco(), 0);
  EXPECT_EQ(naLinha("liberado_para_acerto").toInt(), 0);
  EXPECT_EQ(janela->btnLiberarAcerto->text(), u("Liberar Acerto"));

  EXPECT_FALSE(clica());
  // Indicators left by the failed attempt would appear here a second time, so equal lists mean
  // each was stored once.
  EXPECT_EQ(indicadores(), doIndice());
  EXPECT_EQ(liberadoNoBanco(), 1);
}

TEST_F(LiberacaoAcertoTest, WithoutAContractInForceOrIndicatorsTheReleaseIsRefused) {
  abreJanela();
  // Answering No ends the click normally, so this expects false and then looks at the database for
  // the missing release.
  EXPECT_FALSE(clica(korva::ui::mrNo));
  EXPECT_EQ(liberadoNoBanco(), 0);

  sql("DELETE FROM KORVA_PEC.INDICE_PRECO_MP_MOVIMENTO");
  // The window still holds the indicators it loaded earlier. Without this reload the click would
  // not find them gone.
  janela->atualizaPrecosContratos();
  prompts->clear();
  EXPECT_TRUE(clica());
  EXPECT_EQ(prompts->last().text, u("Atenção! Indicadores não Localizado!"));
  EXPECT_EQ(prompts->last().type, korva::ui::MsgType::Warning);

  // The indicators are still missing at this point, so getting the contract's message shows that
  // the contract is looked for before them.
  sql("DELETE FROM KORVA_PEC.CONTRATO_MP_PROPRIEDADES");
  prompts->clear();
  EXPECT_TRUE(clica());
  // The message carries the order's slaughter date, the day on which the contract has to be in
  // force.
  const QString abate = naLinha("Data Abate").toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
  EXPECT_EQ(prompts->last().text, u("Atenção! Não foi localizado contrato vigente em ") + abate);
  EXPECT_TRUE(indicadores().isEmpty());
  EXPECT_EQ(liberadoNoBanco(), 0);
  EXPECT_EQ(janela->btnLiberarAcerto->text(), u("Liberar Acerto"));
}

TEST_F(LiberacaoAcertoTest, AWindowClosedWithoutSavingShowsTheReleaseWhenOpenedAgain) {
  abreLista();
  const QDateTime abate = banco("SELECT DATA_ABATE FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 102").toDateTime();
  // The list searches by period, so it is moved to the order's own slaughter date. Otherwise order
  // 102 might not be among the rows to locate.
  lista->cxDatePeriodo->SetDate(abate.date());
  lista->B_Localiza->Click();
  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), 102));

  QString legenda;
  // Registered before the list's button is clicked, because the window is opened and closed within
  // that click and has to be worked from inside it. The caption is read before the release, so it
  // shows the state on opening.
  runner->then([&](korva::ui::Form& f) {
    auto& d = dynamic_cast<TF_OrdemCompraDetalhe&>(f);
    legenda = d.btnLiberarAcerto->text();
    prompts->answer(korva::ui::mrYes);
    d.btnLiberarAcerto->Click();
    prompts->answer(korva::ui::mrNo);  // should a save be asked, the edits are dropped
    d.Close();
  });
  lista->B_Altera->Click();
  EXPECT_EQ(legenda, u("Liberar Acerto"));
  EXPECT_EQ(liberadoNoBanco(), 1);
  prompts->clear();

  runner->then([&](korva::ui::Form& f) {
    legenda = dynamic_cast<TF_OrdemCompraDetalhe&>(f).btnLiberarAcerto->text();
    f.Close();
  });
  lista->B_Altera->Click();
  // The caption comes from a newly opened window, so the release was picked up again although the
  // first one was closed without saving.
  EXPECT_EQ(legenda, u("Desfazer Liberação Acerto"));
  EXPECT_EQ(naLinha("liberado_para_acerto").toInt(), 1);
}

}  // namespace
