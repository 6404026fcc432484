// The purchase-order detail window's frame, opened from the list window on the suite database
// as a user does: the situation buttons by situation and rights, the approved-order lock, the
// settlement button, what showing an order saves and shows, closing (the question, the weight
// divergence, the modification and daily-cash blocks, the reload of the list, the session's
// lot-price flag), the list's new, alter, delete and "Gravar e inserir", and a picture of every
// page.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QTabBar>

#include "module/core/U_Erro.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/purchase_order_dialogs/U_Acerto.h"
#include "fixtures/TestDatabase.h"
#include "platform/db/Errors.h"
#include "platform/db/RowVersion.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

namespace {

using framework::Habilita;
using framework::HabilitadoPelaRegra;
using korva::db::DataSetState;
using korva::db::ParamMap;
using korva::db::Query;
using Detalhe = TF_OrdemCompraDetalhe;

// A package variable lives in its database session, so flag() has to read it through the session
// the window uses. The tests find 1 while the window is open and 0 once it is gone.
const QString kFlag = QStringLiteral("KORVA_PEC.PKG_LOTE_ABATE_PRECO.G_GERAR_REGISTROS");
// The Funrural description of the lots' totals.
const char* const kDescricaoFunrural = "Label27";

// A list window whose header check can be told to refuse, and that records whether the
// detail window was writing the situation back when it was asked.
class ListaComRecusa : public TF_OrdemCompra {
public:
  // Set from inside a step when the window should open normally and fail later; set before
  // altera() the save made on showing fails already.
  bool recusa = false;
  // One entry for each post made while a detail window exists, so its length counts the posts and
  // its values tell which of them wrote the situation back.
  QList<bool> atualizandoSituacao;
  // The entry is noted before the inherited checks, so a refused post is counted as well. The
  // refusal comes after them, and a row those checks reject keeps their own error.
  void MainTableBeforePost(korva::db::Dataset& d) override {
    if (F_OrdemCompraDetalhe) atualizandoSituacao << F_OrdemCompraDetalhe->v_atualizando_situacao;
    TF_OrdemCompra::MainTableBeforePost(d);
    if (recusa) throw korva::db::DatabaseError(20002, QStringLiteral("Ordem recusada"));
  }
};

// Orders are written straight to the database, then opened through the list with altera(), which
// runs the given steps while the window is up. Checks on stored data come after altera() returns,
// because the window has closed by then.
class OrdemCompraDetalheTest : public OrdemCompraDetalheFixture {
protected:
  // An order of company 1's first line slaughtered today, so the list shows it, with the buyer
  // and the destination company 1 asks for.
  void ordem(int id, const char* situacao = "PE", const QString& extra = {}) {
    // Stores 30 heads for rancher 10, farm 1, employee 1 and destination 1. extra is a raw SET
    // list applied by a second statement, so it can also override columns set here, as "PESO_MORTO
    // = 0" does.
    ParamMap p{{QStringLiteral("id"), id}, {QStringLiteral("s"), QString::fromLatin1(situacao)}};
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, "
                       "ID_LINHA_PRODUCAO, DATA_ABATE, DATA_COMPRA, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, "
                       "ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, CABECA, PESO_MORTO, FUNRURAL_LIVRE, TIPO_FRETE, "
                       "CODIGO_FUNCIONARIO, ID_DESTINO_ABATE) "
                       "VALUES (:id, 1, 1, TRUNC(SYSDATE), TRUNC(SYSDATE), :s, 1, 10, 20, 1, 30, 1, 0, 'C', 1, 1)"),
        &p);
    if (!extra.isEmpty()) sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET %1 WHERE ID_ORDEM_COMPRA_GADO = %2")
                                  .arg(extra)
                                  .arg(id));
  }
  int flag() { return db.session().packageVariable(kFlag).toInt(); }

  // The detail window on an order through the list's "&Altera"; the steps run while it is
  // open, one after the other, as the user's actions (a window a step opens takes the next).
  using Passo = std::function<void(korva::ui::Form&)>;
  // The steps are queued before the click and taken in the order in which windows come up. When
  // showing the order raises an error, the error window's step therefore has to stand before the
  // detail window's. A failed ASSERT in here leaves altera() but not the calling test.
  void altera(int id, std::initializer_list<Passo> passos) {
    if (!lista) abreLista();
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), id)) << id;
    for (const auto& passo : passos) runner->then(passo);
    // Returns when the windows opened by the click have closed again.
    lista->B_Altera->Click();
  }
  void altera(int id, const std::function<void(Detalhe&)>& passo) {
    altera(id, {[passo](korva::ui::Form& f) { passo(D(f)); }});
  }
  // Throws if another window came up instead, so a step cannot run against the wrong form.
  static Detalhe& D(korva::ui::Form& f) { return dynamic_cast<Detalhe&>(f); }
  // The step that closes the error window of a failed action.
  static Passo fechaErro() {
    return [](korva::ui::Form& f) {
      EXPECT_EQ(f.objectName(), QStringLiteral("F_Erro"));
      f.SetModalResult(korva::ui::mrOk);
    };
  }
  // Reads the stored heads and not the list's row, so an edit that was not saved does not show.
  int cabecas(int id) {
    return banco(QStringLiteral("SELECT CABECA FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1").arg(id))
        .toInt();
  }
  // The user's pick of a page: a click on its tab.
  static void escolhe(korva::ui::PageControl* paginas, korva::ui::TabSheet* pagina) {
    // Real mouse events are sent because a page set with SetActivePage() does not open its data,
    // while the user's pick does. The closing check catches a click that did not change the page.
    QTabBar* abas = paginas->tabBar();
    const QPoint em = abas->tabRect(paginas->indexOf(pagina)).center();
    QMouseEvent aperta(QEvent::MouseButtonPress, em, abas->mapToGlobal(em), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(abas, &aperta);
    QMouseEvent solta(QEvent::MouseButtonRelease, em, abas->mapToGlobal(em), Qt::LeftButton, {}, {});
    QApplication::sendEvent(abas, &solta);
    EXPECT_EQ(paginas->ActivePage(), pagina) << pagina->objectName().toStdString();
  }
  // The log keeps growing during a test, so callers compare the counts from before and after an
  // action.
  int chamadas(const char* procedimento) {
    return banco(QStringLiteral("SELECT COUNT(*) FROM KORVA.LOG_KORVA WHERE ACTION = '%1'")
                     .arg(QLatin1String(procedimento)))
        .toInt();
  }
};

// --- creation

// A window created while the list's row is being inserted takes the session user's employee
// as the buyer; an order being altered, or a user without an employee row, keeps its buyer.
TEST_F(OrdemCompraDetalheTest, ANewOrderTakesTheSessionUsersEmployeeAsBuyerWhenTheWindowIsCreated) {
  // Buyer 3 differs from the session user's employee 1, so a window that overwrote the buyer of an
  // existing order would be noticed.
  ordem(39, "PE", QStringLiteral("CODIGO_FUNCIONARIO = 3"));
  abreLista();
  const struct {
    const char* caso;
    bool insere;
    bool empregado;
    QVariant codigo;
    const char* comprador;  // nullptr: Null
  } casos[] = {
      {"new order", true, true, 1, "Marcos Comprador"},
      {"new order, no employee row", true, false, QVariant(), nullptr},
      {"altered order", false, true, 3, "Roberto Campo"},
  };
  for (const auto& c : casos) {
    // Without the user name on employee 1 the session user has no employee row, which gives the
    // second case its empty buyer.
    sql(QStringLiteral("UPDATE KORVA_RH.FUNCIONARIO SET USERNAME = %1 WHERE CODIGO_FUNCIONARIO = 1")
            .arg(c.empregado ? QStringLiteral("'%1'").arg(QLatin1String(korva::test::TestDatabase::kUser))
                             : QStringLiteral("NULL")));
    auto* t = lista->MainTable;
    // The table has to be inserting or editing before the window is created, because that state is
    // what the window decides by.
    if (c.insere) {
      t->Insert();
    } else {
      ASSERT_TRUE(t->Locate(QStringLiteral("Número Ordem Compra"), 39));
      t->Edit();
    }
    criaJanela();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Código Funcionário")).AsVariant().toInt(), c.codigo.toInt()) << c.caso;
    // toInt() gives 0 for a null as well, so the null is checked separately.
    EXPECT_EQ(t->FieldByName(QStringLiteral("Código Funcionário")).IsNull(), !c.codigo.isValid()) << c.caso;
    EXPECT_EQ(t->FieldByName(QStringLiteral("Comprador Ordem Compra")).AsString(),
              c.comprador ? QString::fromUtf8(c.comprador) : QString())
        << c.caso;
    // The row is cancelled once the window is gone, so no case stores an order.
    janela->Free();
    t->Cancel();
  }
}

// --- situation buttons

TEST_F(OrdemCompraDetalheTest, SituationButtonsAndTheControlsThatFollowBySituationAndRights) {
  // All the situations are tried on this one order by writing them into the open row. None is
  // saved.
  ordem(40);
  // Each cell: '1' enabled, '0' disabled, 'P' as prepared; 'A' approval allowed, 'C' cancel
  // right, 'D' discount right. Further controls: SpeedButton6, 11, 13, 15, 16,
  // cxButtonAlteraPrecoNegociado, payment-terms grid editable, negotiated-price column editable;
  // once without the approval control and once under it (whose lock follows the table).
  struct Caso {
    const char* situacao;
    // Null, 0 and 7 are three different cases for "FE": null is a plain closed order, 0 leaves all
    // the buttons alone, and 7 takes the closing button away.
    QVariant modificacao;
    // Read position by position against botoes[] below. "1CA0D0" means close enabled, cancel by
    // its right, approve by the control, modify disabled, discount by its right and future market
    // disabled.
    const char* botoes;  // close, cancel, approve, modify, discount, future market
    // A null stands for a glyph that must not be touched; the same holds for the hints.
    const char* glifos[3];
    const char* dicas[3];
    // Eight positions: the six controls of mais[], then the payment grid and the negotiated price.
    const char* semControle;
    const char* comControle;
  };
  const QVariant nulo;
  const Caso casos[] = {
      {"PE", nulo, "110P11", {"ImageFechar", "ImageCancelar", "ImageAprovar"},
       {"Fecha Ordem Compra", "Cancela Aprovação", "Aprova Ordem Compra"}, "11111111", "11111111"},
      {"FE", nulo, "1CA0D0", {"ImageRetorna", "ImageCancelar", "ImageAprovar"},
       {"Desfazer fechamento", "Cancela Aprovação", "Aprova Ordem Compra"}, "PPPPPPPP", "00011010"},
      {"FE", 0, "PPPPPP", {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, "PPPPPPPP", "00011010"},
      {"FE", 7, "0CA0D0", {"ImageFechar", "ImageCancelar", "ImageAprovar"},
       {"Desfazer fechamento", "Cancela Aprovação", "Aprova Ordem Compra"}, "111111P1", "00011010"},
      {"AP", nulo, "0CA1D0", {"ImageFechar", "ImageCancelar", "ImageRetorna"},
       {"Fecha Ordem Compra", "Cancela Aprovação", "Desfazer aprovação"}, "PPPPPPPP", "10011010"},
      {"RE", nulo, "0001D0", {"ImageFechar", "ImageCancelar", "ImageAprovar"},
       {"Fecha Ordem Compra", "Cancela Aprovação", "Aprova Ordem Compra"}, "111PP0P0", "10011010"},
      {"AC", nulo, "000010", {"ImageFechar", "ImageCancelar", "ImageAprovar"},
       {"Fecha Ordem Compra", "Cancela Aprovação", "Aprova Ordem Compra"}, "PPPPPPPP", "PPPPPPPP"},
      {"CA", nulo, "010010", {"ImageFechar", "ImageRetorna", "ImageAprovar"},
       {"Fecha Ordem Compra", "Desfazer cancelamento", "Aprova Ordem Compra"}, "PPPPPPPP", "PPPPPPPP"},
      {"XX", nulo, "PPPPPP", {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr}, "PPPPPPPP", "PPPPPPPP"},
  };
  // One window serves the whole matrix, so each run of AtivaBotoes() must give its result whatever
  // the run before it left behind.
  altera(40, [&](Detalhe& d) {
    auto* t = d.MainTable;
    ASSERT_EQ(t->State(), DataSetState::Edit);
    korva::ui::SpeedButton* situacao[] = {d.SpeedButton25, d.SpeedButton28, d.SpeedButton38};
    QObject* botoes[] = {d.SpeedButton25, d.SpeedButton28, d.SpeedButton38, d.btnModificar,
                         d.btnIncluirTabelaDesconto, d.ckbNegociacaoMercadoFuturo};
    QObject* mais[] = {d.SpeedButton6, d.SpeedButton11, d.SpeedButton13, d.SpeedButton15, d.SpeedButton16,
                       d.cxButtonAlteraPrecoNegociado};
    korva::ui::GridColumn* precoNegociado = nullptr;
    // The column is looked up by its field, so moving columns in the grid does not affect the
    // test.
    for (int i = 0; i < d.cxGridDBTableView1->ColumnCount(); ++i)
      if (d.cxGridDBTableView1->Column(i).FieldName.compare(QStringLiteral("VALOR_NEGOCIADO"), Qt::CaseInsensitive) == 0)
        precoNegociado = &d.cxGridDBTableView1->Column(i);
    ASSERT_NE(precoNegociado, nullptr);

    // The user may approve; the approval control of the company decides.
    sql(QStringLiteral("DELETE FROM KORVA_PEC.PERMISSAO_APROVACAO"));
    sql(QStringLiteral("INSERT INTO KORVA_PEC.PERMISSAO_APROVACAO (CODIGO_EMPRESA, USUARIO) VALUES (1, '%1')")
            .arg(QLatin1String(korva::test::TestDatabase::kUser)));
    // The list read the permissions when it opened, so it has to read them again to see the new
    // row.
    reabre(lista->Q_Permissao);
    // Eight combinations of control and rights, nine cases and two preparations make 144 runs.
    for (const bool controle : {false, true})
      for (const bool cancela : {false, true})
        for (const bool desconto : {false, true}) {
          sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = %1 WHERE CODIGO_EMPRESA = 1")
                  .arg(controle ? 1 : 0));
          sql(QStringLiteral("UPDATE KORVA_RH.FUNCIONARIO SET CANCELAR_ORDEM_COMPRA_GADO = %1, "
                             "ALTERA_TAB_DESCONTO_GADO = %2 WHERE CODIGO_FUNCIONARIO = 1")
                  .arg(cancela ? 1 : 0)
                  .arg(desconto ? 1 : 0));
          // Rights and parameters come from these two queries, which still hold the rows of the
          // previous combination.
          reabre(d.Q_Parametros);
          reabre(d.Q_Funcionario);
          for (const Caso& c : casos)
            for (const bool preparado : {false, true}) {
              const std::string onde = std::string(c.situacao) + "/" + c.modificacao.toString().toStdString() +
                                       (controle ? " approval" : "") + (cancela ? " cancel" : "") +
                                       (desconto ? " discount" : "") + (preparado ? " prepared on" : " prepared off");
              t->FieldByName(QStringLiteral("Situação")).SetAsString(QLatin1String(c.situacao));
              t->FieldByName(QStringLiteral("ID_MODIFICA_OC")).SetValue(c.modificacao);
              // Setting every control to a known state first is what makes 'P' testable: a control
              // the rules leave alone shows true in one pass and false in the other, while one
              // they decide shows the same in both.
              for (QObject* o : botoes) Habilita(o, preparado);
              Habilita(d.btnAlterarTabelaDesconto, preparado);
              for (QObject* o : mais) Habilita(o, preparado);
              d.grd_FormaPagamento->SetReadOnly(!preparado);
              precoNegociado->ReadOnly = !preparado;
              for (auto* b : situacao) {
                // A marker no rule would set, so an untouched glyph or hint can be told from one
                // set again to its usual value.
                b->setProperty("Glyph", QStringLiteral("antes"));
                b->setToolTip(QStringLiteral("antes"));
              }

              d.AtivaBotoes(t);

              // Turns a cell into the expected state for the current combination. Everything that
              // is not a fixed value or a right falls to the default, the prepared state.
              auto espera = [&](char s) {
                switch (s) {
                  case '1': return true;
                  case '0': return false;
                  case 'A': return controle;
                  case 'C': return cancela;
                  case 'D': return desconto;
                  default: return preparado;
                }
              };
              for (int i = 0; i < 6; ++i)
                EXPECT_EQ(HabilitadoPelaRegra(botoes[i]), espera(c.botoes[i])) << onde << " button " << i;
              // The alter button shares the cell of the include button, the fifth of the row.
              EXPECT_EQ(HabilitadoPelaRegra(d.btnAlterarTabelaDesconto), espera(c.botoes[4])) << onde;
              const char* mais_ = controle ? c.comControle : c.semControle;
              // Six of the eight positions are plain controls; the last two are read-only settings
              // and are compared, inverted, below.
              for (int i = 0; i < 6; ++i)
                EXPECT_EQ(HabilitadoPelaRegra(mais[i]), espera(mais_[i])) << onde << " control " << i;
              EXPECT_EQ(!d.grd_FormaPagamento->ReadOnly(), espera(mais_[6])) << onde << " payment grid";
              EXPECT_EQ(!precoNegociado->ReadOnly, espera(mais_[7])) << onde << " negotiated price";
              for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(TF_OrdemCompra::Glifo(situacao[i]),
                          c.glifos[i] ? QString::fromLatin1(c.glifos[i]) : QStringLiteral("antes"))
                    << onde << " glyph " << i;
                EXPECT_EQ(situacao[i]->toolTip(), c.dicas[i] ? QString::fromUtf8(c.dicas[i]) : QStringLiteral("antes"))
                    << onde << " hint " << i;
              }
            }
        }
    // Approval needs the user's approval permission too.
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1 WHERE CODIGO_EMPRESA = 1"));
    // The control is on, and "FE" with it on allowed approval above, so the missing permission is
    // the sole reason left for the button to go off.
    sql(QStringLiteral("DELETE FROM KORVA_PEC.PERMISSAO_APROVACAO"));
    reabre(d.Q_Parametros);
    reabre(lista->Q_Permissao);
    t->FieldByName(QStringLiteral("Situação")).SetAsString(QStringLiteral("FE"));
    t->FieldByName(QStringLiteral("ID_MODIFICA_OC")).SetValue(QVariant());
    // Enabled beforehand, so finding it disabled afterwards is the work of the rules.
    Habilita(d.SpeedButton38, true);
    d.AtivaBotoes(t);
    EXPECT_FALSE(HabilitadoPelaRegra(d.SpeedButton38));
    // The situation buttons have their actions: the rules' decision is the button's state.
    EXPECT_TRUE(d.SpeedButton25->isEnabled());
    EXPECT_FALSE(d.SpeedButton38->isEnabled());
    // Drops the trial values, so that leaving the window finds nothing to ask about.
    t->Cancel();
  });
}

TEST_F(OrdemCompraDetalheTest, ApprovedOrderLockFollowsTheNegotiationBlockParameter) {
  ordem(41, "AP");
  // Without the daily purchase limit, whose own lock of an order that left "PE" takes the items too.
  sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1, ATIVA_ALCADA_COMPRA = 0 "
                     "WHERE CODIGO_EMPRESA = 1"));
  // The order is opened anew for each value, since the lock is applied when the window shows it.
  for (const int bloqueia : {0, 1}) {
    SCOPED_TRACE(bloqueia);
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET BLOQ_NEGOCIACAO_OC_APROVADA = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(bloqueia));
    altera(41, [&](Detalhe& d) {
      // With the block at 0 the negotiation stays open for changes, with 1 it is locked.
      const bool livre = bloqueia == 0;
      for (QObject* c : {static_cast<QObject*>(d.cxDBRadioGroup1), static_cast<QObject*>(d.DBCheckBox2),
                         static_cast<QObject*>(d.cxDBRadioGroupNegociacao), static_cast<QObject*>(d.DBEdit4),
                         static_cast<QObject*>(d.b_moeda)})
        EXPECT_EQ(HabilitadoPelaRegra(c), livre) << c->objectName().toStdString();
      // An approved order keeps its payment terms either way once shown.
      EXPECT_FALSE(HabilitadoPelaRegra(d.SpeedButton15));
      EXPECT_FALSE(HabilitadoPelaRegra(d.SpeedButton16));
      EXPECT_TRUE(d.grd_FormaPagamento->ReadOnly());
      // These two go the opposite way from the negotiation controls: disabled while it is free and
      // enabled when it is blocked.
      EXPECT_EQ(HabilitadoPelaRegra(d.AdrockDBDateTimeEdit1), !livre);
      EXPECT_EQ(HabilitadoPelaRegra(d.AdrockDBDateTimeEdit2), !livre);
      // The participants stay as approved either way.
      for (QObject* c : {static_cast<QObject*>(d.DBEdit1), static_cast<QObject*>(d.SpeedButton12),
                         static_cast<QObject*>(d.DBEdit2), static_cast<QObject*>(d.DBEdit3),
                         static_cast<QObject*>(d.DBEDT_ResponsavelAbate), static_cast<QObject*>(d.SpeedButton11),
                         static_cast<QObject*>(d.cxButtonAlteraPrecoNegociado)})
        EXPECT_FALSE(HabilitadoPelaRegra(c)) << c->objectName().toStdString();
      EXPECT_TRUE(HabilitadoPelaRegra(d.SpeedButton6));  // quotas are checked, items may still come
    });
  }
}

TEST_F(OrdemCompraDetalheTest, DiscountTablesStayOnceTheFirstLotIsReleasedForBilling) {
  ordem(42);
  sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) "
                     "VALUES (4201, 42, 'M', 1)"));
  altera(42, [&](Detalhe& d) {
    // The lot exists but is not released yet, so having a lot alone does not lock the discounts.
    EXPECT_TRUE(HabilitadoPelaRegra(d.btnIncluirTabelaDesconto));
    sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_LIBERACAO_FAT = SYSDATE WHERE ID_LOTE_ABATE = 4201"));
    // The release was written behind the window's back. Calling AtivaBotoes() again is enough to
    // see it; no query is reopened here.
    d.AtivaBotoes(d.MainTable);
    EXPECT_FALSE(HabilitadoPelaRegra(d.btnIncluirTabelaDesconto));
    EXPECT_FALSE(HabilitadoPelaRegra(d.btnAlterarTabelaDesconto));
  });
}

TEST_F(OrdemCompraDetalheTest, SettlementButtonByCompleteLotPricesAndTheOrdersSettlements) {
  sql(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET GERA_FATURAMENTO_ORDEM_COMPRA = 1"));
  ordem(43, "AC");
  // The price row that follows leaves ESPECIE_PAUTA null, which is what makes it incomplete for
  // the first case.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) "
                     "VALUES (4301, 43, 'M', 1)"));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, QUANTIDADE, PESO, "
                     "PESO_LIQUIDO, DESCONTO, VALOR_UNITARIO, ID_ESPECIE_GADO_NOTA, ESPECIE_PAUTA, TIPO_PESO) "
                     "VALUES (43011, 4301, 10, 3000, 3000, 0, 300, 1, NULL, 'M')"));
  // The cases build on each other and depend on their order: the note needs settlement 431 from
  // the case before it, and the last case closes that same settlement.
  const struct {
    const char* caso;
    const char* preparo;
    char esperado;  // '1', '0', 'P' as prepared
  } casos[] = {
      {"no complete lot price", "", '0'},
      {"complete, no settlement", "UPDATE KORVA_PEC.LOTE_ABATE_PRECO SET ESPECIE_PAUTA = 1", '0'},
      {"settlement without its note", "INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, ENCERRADO, "
                                      "CANCELADO) VALUES (431, 43, 0, 0)", '1'},
      {"note of an open settlement", "INSERT INTO KORVA_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO, ID_NOTA_ENTRADA, "
                                     "SEQUENCIAL_NOTA_ENTRADA, TIPO_NOTA) VALUES (431, 1, 55, 'E')", 'P'},
      {"note of a closed settlement", "UPDATE KORVA_PEC.ACERTO SET ENCERRADO = 1", '1'},
  };
  altera(43, [&](Detalhe& d) {
    for (const auto& c : casos) {
      // The first case has nothing to prepare, and an empty statement cannot be run.
      if (*c.preparo) sql(QString::fromUtf8(c.preparo));
      // Both starting states are needed to tell a button that was decided from one left as it was,
      // as for the note of an open settlement.
      for (const bool preparado : {false, true}) {
        Habilita(d.btnAcerto, preparado);
        d.AtivaBotoes(d.MainTable);
        const bool espera = c.esperado == 'P' ? preparado : c.esperado == '1';
        EXPECT_EQ(HabilitadoPelaRegra(d.btnAcerto), espera) << c.caso << (preparado ? " on" : " off");
      }
    }
    // Another situation leaves the button as it was once settlements exist.
    d.MainTable->FieldByName(QStringLiteral("Situação")).SetAsString(QStringLiteral("RE"));
    // The closed settlement and its note are still there, so the same data that enabled the button
    // under "AC" has no effect under "RE".
    for (const bool preparado : {false, true}) {
      Habilita(d.btnAcerto, preparado);
      d.AtivaBotoes(d.MainTable);
      EXPECT_EQ(HabilitadoPelaRegra(d.btnAcerto), preparado);
    }
    d.MainTable->Cancel();
  });
}

// The demo installation bills its orders: calculated order 1200 has complete lot prices and
// settlements without an entry note in its invoices, so its settlement button is enabled and
// opens its two current settlements: 3000 kg at 300 per arroba (60,000.00) less 2.3 % Funrural
// (1,380.00) and the 10,000.00 advance, and 2000 kg (40,000.00) less 920.00.
TEST_F(OrdemCompraDetalheTest, TheDemoReachesTheSettlementViewerFromItsCalculatedOrder) {
  EXPECT_EQ(banco("SELECT GERA_FATURAMENTO_ORDEM_COMPRA FROM KORVA.CONFIG_KORVA").toInt(), 1);
  // altera() fails when the order is not in the list, so the list is first brought to this order.
  listaSobreAbate(1200);
  // Shows that the settlement window really opened. Without it the checks inside the second step
  // could be missed unnoticed.
  bool visto = false;
  altera(1200, {[&](korva::ui::Form& f) {
                  Detalhe& d = D(f);
                  EXPECT_TRUE(HabilitadoPelaRegra(d.btnAcerto));
                  // Both the outer and the inner page are set, so that the picture shows the lots.
                  d.PageControl2->SetActivePage(d.TabSheet12);
                  d.pgContratos->SetActivePage(d.TabSheet4);
                  const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefatos/passeio_ordem_compra"));
                  // QPixmap::save() does not create folders.
                  QDir().mkpath(pasta);
                  EXPECT_TRUE(f.grab().save(pasta + QStringLiteral("/detalhe_lotes_1200.png")));
                  // Opens the settlement window inside this step; that window takes the second
                  // step, and this one ends afterwards.
                  d.btnAcerto->Click();
                },
                [&](korva::ui::Form& f) {
                  auto& v = dynamic_cast<TF_Acerto&>(f);
                  visto = true;
                  EXPECT_EQ(coluna(v.MainTable, "ID_ACERTO"), (QList<QVariant>{1200000.0, 1200001.0}));
                  EXPECT_EQ(coluna(v.MainTable, "VALOR_BRUTO"), (QList<QVariant>{60000.0, 40000.0}));
                  EXPECT_EQ(coluna(v.MainTable, "VALOR_FUNRURAL"), (QList<QVariant>{1380.0, 920.0}));
                  EXPECT_EQ(coluna(v.MainTable, "VALOR_ADIANTAMENTO"), (QList<QVariant>{10000.0, 0.0}));
                  // 60000 - 1380 - 10000 = 48620 for the first settlement and 40000 - 920 = 39080
                  // for the second.
                  EXPECT_EQ(coluna(v.MainTable, "Valor Total"), (QList<QVariant>{48620.0, 39080.0}));
                  const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefatos/passeio_ordem_compra"));
                  QDir().mkpath(pasta);
                  EXPECT_TRUE(f.grab().save(pasta + QStringLiteral("/acerto_1200.png")));
                  f.SetModalResult(korva::ui::mrCancel);
                }});
  EXPECT_TRUE(visto);
  // The lots' priced totals are the settlements' gross amounts.
  EXPECT_EQ(banco("SELECT ROUND(SUM(PESO_LIQUIDO * VALOR_UNITARIO / 15), 2) FROM KORVA_PEC.LOTE_ABATE_PRECO P JOIN "
                  "KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = P.ID_LOTE_ABATE WHERE L.ID_ORDEM_COMPRA_GADO = 1200")
                .toDouble(),
            100000.0);
}

// --- show

TEST_F(OrdemCompraDetalheTest, ShowingAnOrderSavesItWithTheStoredSituationAlsoWhenTheSaveFails) {
  ordem(44, "PE");
  // This list records each post, which is how the save made on showing can be counted.
  auto* l = abreLista<ListaComRecusa>();
  altera(44, [&](Detalhe& d) {
    EXPECT_EQ(d.MainTable->State(), DataSetState::Edit);
    EXPECT_EQ(d.MainTable->FieldByName(QStringLiteral("Situação")).AsString(), QStringLiteral("PE"));
    // The save has gone through, and the row is back in edit with nothing pending.
    EXPECT_FALSE(d.MainTable->UpdatesPending());
    EXPECT_FALSE(d.v_atualizando_situacao);
  });
  // Exactly one post, made while the window was marked as writing the situation back.
  EXPECT_EQ(l->atualizandoSituacao, QList<bool>{true});
  EXPECT_EQ(banco(QStringLiteral("SELECT SITUACAO || CABECA FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 44"))
                .toString(),
            QStringLiteral("PE30"));

  // Another session closed the order and changed its heads after the list read it: the stored
  // situation goes into the row, and the save is refused, as it would put the list's 30 heads
  // back over the 31 stored.
  db.openSession().execute(
      QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = 'FE', CABECA = 31 WHERE ID_ORDEM_COMPRA_GADO = 44"));
  // The error window comes up before the detail window is ready for its step, so its step stands
  // first.
  altera(44, {[](korva::ui::Form& f) {
                EXPECT_EQ(static_cast<TF_Erro&>(f).Memo1->Text(), korva::db::rowVersionConflictText());
                f.SetModalResult(korva::ui::mrOk);
              },
              [&](korva::ui::Form& f) {
                // The row shows the situation the other session stored, even though the save was
                // refused.
                EXPECT_EQ(D(f).MainTable->FieldByName(QStringLiteral("Situação")).AsString(), QStringLiteral("FE"));
                // The mark has to come off on failure too, or later saves would pass for situation
                // updates.
                EXPECT_FALSE(D(f).v_atualizando_situacao);
              }});
  // The refused save was attempted, so it counts as the second post.
  EXPECT_EQ(l->atualizandoSituacao.size(), 2);
  // The other session's 31 heads survived.
  EXPECT_EQ(banco(QStringLiteral("SELECT SITUACAO || CABECA FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 44"))
                .toString(),
            QStringLiteral("FE31"));

  // The second kind of failure: the list's own check refuses the row before it reaches the
  // database.
  l->recusa = true;
  prompts->clear();
  altera(44, {fechaErro(), [&](korva::ui::Form& f) { EXPECT_FALSE(D(f).v_atualizando_situacao); }});
  EXPECT_EQ(l->atualizandoSituacao.size(), 3);
  l->recusa = false;
}

TEST_F(OrdemCompraDetalheTest, PagesAndChecksFollowTheCompanysParametersAndTheUsersRights) {
  ordem(45);
  struct Caso {
    const char* caso;
    QString preparo;
    bool lotes;
  };
  altera(45, [&](Detalhe& d) {
    // Company 1 shows its optional pages.
    EXPECT_TRUE(d.PageControl2->TabVisible(d.TbS_GuiaRecolhimentoICMS));
    EXPECT_TRUE(d.PageControl2->TabVisible(d.tabContaBancaria));
    EXPECT_TRUE(d.pageControlItens->TabVisible(d.tabTabelaDesconto));
    EXPECT_TRUE(d.pgContratos->TabVisible(d.TabSheet1));
    EXPECT_TRUE(d.PageControl1->TabVisible(d.TabPesoVivo));
    EXPECT_FALSE(d.PageControl1->TabVisible(d.TabPesoVivoLote));
    EXPECT_TRUE(d.PageControl2->TabVisible(d.TabSheet12));
    // Showing the order always starts on these two pages for this company.
    EXPECT_EQ(d.PageControl2->ActivePage(), d.TabSheet2);
    EXPECT_EQ(d.PageControl1->ActivePage(), d.TabGeral);
    EXPECT_EQ(d.DBCheckBox4->text(), QStringLiteral("Funrural Livre"));
    EXPECT_EQ(d.Visualizar1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F12")));
    EXPECT_FALSE(d.Visualizar1->isVisible());
    EXPECT_EQ(d.Caption(), QStringLiteral("Detalhe das Ordens de Compra de Matéria Prima"));
    EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
    // The flag is raised while the window is open.
    EXPECT_EQ(flag(), 1);
  });

  // The caption of the Funrural check says "Funrural Livre" for exactly 1; the lots page
  // follows the employee's right, and stays as designed without an employee row.
  const struct {
    int aliquota;
    const char* permissao;  // Null: no employee row
    const char* legenda;
    bool lotes;
  } casos[] = {{2, "0", "Desconto Livre", false}, {0, "1", "Desconto Livre", true}, {1, nullptr, "Funrural Livre", true}};
  for (const auto& c : casos) {
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET UTILIZA_ALIQUOTA_DESCONTO = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(c.aliquota));
    if (c.permissao)
      sql(QStringLiteral("UPDATE KORVA_RH.FUNCIONARIO SET PERMISSAO_ORDEM_COMPRA_GADO = %1 WHERE CODIGO_FUNCIONARIO = 1")
              .arg(QLatin1String(c.permissao)));
    else
      sql(QStringLiteral("UPDATE KORVA_RH.FUNCIONARIO SET USERNAME = NULL WHERE CODIGO_FUNCIONARIO = 1"));
    // A fresh window for each case, as these settings are read when the order is shown.
    altera(45, [&](Detalhe& d) {
      EXPECT_EQ(d.DBCheckBox4->text(), QString::fromLatin1(c.legenda)) << c.aliquota;
      EXPECT_EQ(d.PageControl2->TabVisible(d.TabSheet12), c.lotes) << c.aliquota;
    });
  }

  // A user name with a LIKE wildcard reads nobody else's rights.
  sql(QStringLiteral("UPDATE KORVA_RH.FUNCIONARIO SET USERNAME = 'TEST_' WHERE CODIGO_FUNCIONARIO = 2"));
  sql(QStringLiteral("UPDATE KORVA_RH.FUNCIONARIO SET PERMISSAO_ORDEM_COMPRA_GADO = 0 WHERE CODIGO_FUNCIONARIO = 2"));
  altera(45, [&](Detalhe& d) {
    EXPECT_TRUE(d.PageControl2->TabVisible(d.TabSheet12));
    // Employee 1 has lost the user name by now, so a row here could only be someone else's.
    EXPECT_TRUE(d.Q_Funcionario->IsEmpty());
  });
}

// The bonus programme and the Funrural of the lots' totals follow the purchase parameters,
// the company's IMPRIME_INSS and whether the order is free of Funrural, whatever the window
// showed before.
TEST_F(OrdemCompraDetalheTest, BonusProgrammeAndFunruralLabelsOfTheLotsTotals) {
  ordem(38);
  // These two give the labels' texts when they show: 2.3 as "2,3", and the description as it
  // stands.
  sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET FUNRURAL_PESSOA_FISICA = 2.3, DESCRICAO_FUNRURAL = 'Funrural PF' "
                     "WHERE CODIGO_EMPRESA = 1"));
  // The net value shows with the bonus programme or with IMPRIME_INSS. The Funrural labels need
  // IMPRIME_INSS and an order that is not free of it, so {0, 1, 0} has them and {0, 1, 1} does
  // not.
  const struct {
    int bonus, inss, livre;
    bool liquido;
    const char* aliquota;  // the Funrural labels' texts when shown; nullptr: hidden
  } casos[] = {
      {0, 0, 0, false, nullptr}, {0, 1, 0, true, "2,3"}, {1, 1, 1, true, nullptr},
      {1, 0, 0, true, nullptr},  {0, 1, 1, true, nullptr}, {1, 1, 0, true, "2,3"},
  };
  // The cases run in one window and switch the bonus on and off in both directions, so leftovers
  // of an earlier case would be found.
  altera(38, [&](Detalhe& d) {
    for (const auto& c : casos) {
      const std::string onde = "bonus " + std::to_string(c.bonus) + " inss " + std::to_string(c.inss) + " free " +
                               std::to_string(c.livre);
      sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET PROGRAMA_BONUS = %1 WHERE CODIGO_EMPRESA = 1")
              .arg(c.bonus));
      sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET IMPRIME_INSS = %1 WHERE CODIGO_EMPRESA = 1").arg(c.inss));
      d.MainTable->FieldByName(QStringLiteral("Funrural")).SetAsInteger(c.livre);
      // Runs the show again. It reads the parameters anew, as the test reopens no query after its
      // updates.
      d.OnShow(&d);

      const bool bonus = c.bonus == 1;
      // isHidden() asks for the control's own setting; isVisible() would also depend on which page
      // is in front.
      for (const char* nome : {"DBCheckBox5", "Panel3", "lblBonusFidelidade", "DBTextBonusFidelidade", "lblBonusUE",
                               "DBTextBonusUE", "lblBonusQualidade", "DBTextBonusQualidade"})
        EXPECT_EQ(!controle(d, nome)->isHidden(), bonus) << onde << " " << nome;
      korva::ui::GridView* lotes = d.cxGrid2DBTableView1;
      EXPECT_EQ(lotes->Column(d.cxGrid2DBTableView1HABILITADO_UE).Visible, bonus) << onde;
      // The species column takes up the 100 pixels that the hidden column leaves: 54 with the
      // bonus, 154 without.
      EXPECT_EQ(lotes->Column(d.cxGrid2DBTableView1ESPECIE).Width, bonus ? 54 : 154) << onde;
      EXPECT_EQ(controle<QLabel>(d, "lblValorBruto")->text(),
                bonus ? QStringLiteral("Valor Bruto") : QStringLiteral("Valor Total"))
          << onde;
      for (const char* nome : {"lblValorLiquido", "DBTextValorLiquido"})
        EXPECT_EQ(!controle(d, nome)->isHidden(), c.liquido) << onde << " " << nome;

      auto* aliquota = controle<QLabel>(d, "lblFunrural");
      auto* descricao = controle<QLabel>(d, kDescricaoFunrural);
      EXPECT_EQ(!aliquota->isHidden(), c.aliquota != nullptr) << onde;
      EXPECT_EQ(!descricao->isHidden(), c.aliquota != nullptr) << onde;
      if (c.aliquota) {
        // The percentage is shown with a decimal comma.
        EXPECT_EQ(aliquota->text(), QString::fromLatin1(c.aliquota)) << onde;
        EXPECT_EQ(descricao->text(), QStringLiteral("Funrural PF")) << onde;
      } else if (c.inss == 1) {  // free of Funrural: none, and no description
        EXPECT_EQ(aliquota->text(), QStringLiteral("0")) << onde;
        EXPECT_TRUE(descricao->text().isEmpty()) << onde;
      }
    }
    // The trial value of the Funrural field is dropped, so closing has nothing to save.
    d.MainTable->Cancel();
  });
}

TEST_F(OrdemCompraDetalheTest, CompanyTwoHidesTheOptionalPages) {
  ordem(46);
  // ordem() creates orders of company 1, so the order is moved to company 2 and one of its lines
  // before the list opens.
  sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET CODIGO_EMPRESA = 2, ID_LINHA_PRODUCAO = 3 "
                     "WHERE ID_ORDEM_COMPRA_GADO = 46"));
  abreLista();
  // The list shows the orders of the chosen line, so the line has to change before altera() can
  // find order 46. Emitting the signal does what the user's pick would do.
  emit lista->DBLookupComboBox1->activated(2);  // company 2's line
  altera(46, [&](Detalhe& d) {
    // Of these three pages the integration page is the one that stays; the comparison in the check
    // gives true for it alone.
    for (korva::ui::TabSheet* p : {d.TbS_GuiaRecolhimentoICMS, d.tabContaBancaria, d.tabApiIntegracao})
      EXPECT_EQ(d.PageControl2->TabVisible(p), p == d.tabApiIntegracao) << p->objectName().toStdString();
    EXPECT_FALSE(d.pageControlItens->TabVisible(d.tabTabelaDesconto));
    // Company 2 grades its items by the prices negotiated on each order.
    EXPECT_TRUE(d.pageControlItens->TabVisible(d.TabSheetPrecosNegociados));
    EXPECT_FALSE(d.pgContratos->TabVisible(d.TabSheet1));
    EXPECT_FALSE(d.PageControl1->TabVisible(d.TabPesoVivo));
    EXPECT_FALSE(d.Panel5->isVisibleTo(&d));
  });
}

TEST_F(OrdemCompraDetalheTest, ItemsMayBeAddedToAnApprovedOrReceivedOrderOnlyUnderQuotaOrSpeciesChecks) {
  // Both halves of the rule are needed: situation "AP" or "RE", and at least one of the two
  // checks. "PE" with both checks and "FE" with the quota check are refused for their situation,
  // "AP" without checks for the lack of them.
  const struct {
    const char* situacao;
    int cota, especie;
    bool inclui;
  } casos[] = {{"AP", 1, 0, true}, {"RE", 0, 1, true}, {"AP", 0, 0, false}, {"PE", 1, 1, false}, {"FE", 1, 0, false}};
  ordem(47);
  altera(47, [&](Detalhe& d) {
    for (const auto& c : casos) {
      sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = %1 WHERE CODIGO_EMPRESA = 1")
              .arg(c.cota));
      sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET VALIDAR_ESPECIE_NEGOCIADA_OC = %1 WHERE CODIGO_EMPRESA = 1")
              .arg(c.especie));
      // The two settings sit in different queries, the quota in the list's and the species in the
      // window's, so both have to be read again.
      reabre(lista->Q_Parametro_Compra);
      reabre(d.Q_Parametros);
      d.MainTable->FieldByName(QStringLiteral("Situação")).SetAsString(QLatin1String(c.situacao));
      EXPECT_EQ(d.habilitaBotaoInclui(), c.inclui) << c.situacao << c.cota << c.especie;
    }
    d.MainTable->Cancel();
  });
}

// An installation that does not bill its purchase orders.
TEST_F(OrdemCompraDetalheTest, AnOrderInAClosedSettlementOpensReadOnlyButCanBeLeft) {
  sql(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET GERA_FATURAMENTO_ORDEM_COMPRA = 0"));
  ordem(48, "AC");
  sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) "
                     "VALUES (4801, 48, 'M', 1)"));
  // Closed and not cancelled.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, ENCERRADO, CANCELADO) "
                     "VALUES (481, 48, 1, 0)"));
  // Ties the settlement to the order's lot, so that the window's settlement query finds it.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (481, 4801)"));
  altera(48, [&](Detalhe& d) {
    EXPECT_FALSE(d.Q_Consulta_Acerto->IsEmpty());
    // Everything else is locked, so the exit must be spared or the window could not be left by its
    // button.
    EXPECT_TRUE(d.B_Sair->isEnabled());
    for (QObject* c : {static_cast<QObject*>(d.B_Grava), static_cast<QObject*>(d.B_Novo),
                       static_cast<QObject*>(d.DBCheckBox2), static_cast<QObject*>(d.cxDBRadioGroupNegociacao),
                       static_cast<QObject*>(d.SpeedButton3), static_cast<QObject*>(d.Adiciona1)})
      EXPECT_FALSE(HabilitadoPelaRegra(c)) << c->objectName().toStdString();
    // This control is read-only, so its text can still be selected.
    EXPECT_TRUE(d.DBEdit1->ReadOnly());
    EXPECT_TRUE(d.grd_FormaPagamento->ReadOnly());
    d.B_Sair->Click();
  });
  EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());
}

TEST_F(OrdemCompraDetalheTest, EnterStaysWithThePaymentTermsGridAndMovesOnElsewhere) {
  ordem(49);
  altera(49, [&](Detalhe& d) {
    // The grid's page has to be in front before the grid can be made the active control.
    d.pageControlItens->SetActivePage(d.tabFormaPagamento);
    d.SetActiveControl(d.grd_FormaPagamento);
    // OnKeyPress() takes the key by reference. Key 13 left as it is goes on to the grid; a key set
    // to null has been used up.
    QChar naGrade(13);
    d.OnKeyPress(&d, naGrade);
    EXPECT_EQ(naGrade, QChar(13));
    d.SetActiveControl(d.DBEdit1);
    QChar noCodigo(13);
    d.OnKeyPress(&d, noCodigo);
    // Elsewhere Enter is consumed here because it moves to the next control.
    EXPECT_EQ(noCodigo, QChar());
  });
}

// --- page changes

// The receptions open only when the user picks their page (a page set by code opens nothing);
// the items reopen on "Negociação"; every pick decides the slaughter-type panel by the order's
// carcasses released for entry.
TEST_F(OrdemCompraDetalheTest, PickingAPageOpensWhatItShows) {
  ordem(37);
  sql("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO) VALUES (371, 37)");
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) VALUES (3701, 37, 'M', 1)");
  // One carcass already released for entry, which locks the slaughter-type panel until the flag is
  // taken back below.
  sql("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, LIBERADO_ENTRADA) VALUES (37, 3701, 1)");
  altera(37, [&](Detalhe& d) {
    QObject* itensGado[] = {d.Adiciona3, d.Modifica3, d.Exclui3};
    // Moves there and back by code; neither may open the receptions.
    d.PageControl2->SetActivePage(d.TabSheet9);
    d.PageControl2->SetActivePage(d.TabSheet2);
    EXPECT_FALSE(d.Q_Recebimento->Active());

    // A reception without cattle: nothing to alter or delete, nothing to add to.
    for (QObject* c : itensGado) Habilita(c, true);
    // Enabled by the test just before, so finding the three items disabled shows that the pick
    // itself did it.
    escolhe(d.PageControl2, d.TabSheet9);
    EXPECT_EQ(coluna(d.Q_Recebimento, "ID_RECEBIMENTO_GADO"), QList<QVariant>{371.0});
    EXPECT_TRUE(d.Q_GadoRecebido->Active());
    // The query is open and empty, which is different from not having been opened.
    EXPECT_TRUE(d.Q_GadoRecebido->IsEmpty());
    for (QObject* c : itensGado) EXPECT_FALSE(HabilitadoPelaRegra(c)) << c->objectName().toStdString();
    EXPECT_FALSE(HabilitadoPelaRegra(d.pnlTipoAbate));

    // The new rows are written directly to the database; the window learns of them at the next
    // pick of a page.
    sql("INSERT INTO KORVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, ID_ESPECIE_GADO, "
        "QUANTIDADE) VALUES (371, 371, 1, 12)");
    sql("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
        "ID_ESPECIE_GADO, QUANTIDADE) VALUES (371, 37, 1, 12)");
    sql("UPDATE KORVA_PEC.CARCACA_PESAGEM SET LIBERADO_ENTRADA = 0 WHERE ID_CARCACA_PESAGEM = 37");
    // Nothing has reread the items yet, so the row found after the pick comes from the reopening.
    EXPECT_TRUE(d.Q_Item_Ordem_Compra_Gado->IsEmpty());
    escolhe(d.PageControl2, d.TabSheet2);
    EXPECT_EQ(coluna(d.Q_Item_Ordem_Compra_Gado, "ID_ITEM_ORDEM_COMPRA_GADO"), QList<QVariant>{371.0});
    // No released carcass is left, so the same pick gives the panel back.
    EXPECT_TRUE(HabilitadoPelaRegra(d.pnlTipoAbate));

    // Enabled again by the test, so this pass shows that a reception with cattle leaves the items
    // usable.
    for (QObject* c : itensGado) Habilita(c, true);
    escolhe(d.PageControl2, d.TabSheet9);
    EXPECT_EQ(coluna(d.Q_GadoRecebido, "QUANTIDADE"), QList<QVariant>{12.0});
    for (QObject* c : itensGado) EXPECT_TRUE(HabilitadoPelaRegra(c)) << c->objectName().toStdString();
    d.MainTable->Cancel();
  });
}

// Entering the lots page saves the order unless a settlement is active, opens the lots and the
// first lot's prices with the advances of its settlements, and locks the price columns the
// lots' actions fill; lot prices left in edit are written by any page change.
TEST_F(OrdemCompraDetalheTest, PickingTheLotsPageSavesTheOrderAndOpensItsLotsAndPrices) {
  ordem(36, "PE", QStringLiteral("PESO_MORTO = 0"));
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) VALUES (3601, 36, 'M', 1)");
  // QUANTIDADE and QUANTIDADE_ACERTO differ, 8 against 7, so it can be seen which of them the
  // window remembers.
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_ESPECIE_GADO, "
      "QUANTIDADE, QUANTIDADE_ACERTO, PESO, PESO_LIQUIDO, VALOR_UNITARIO) VALUES (36011, 3601, 'M', 1, 8, 7, 2400, 2400, 10)");
  altera(36, [&](Detalhe& d) {
    korva::ui::GridView* precos = d.cxGrid1DBBandedTableView1;
    const std::pair<int, const char*> travadas[] = {
        {d.cxGrid1DBBandedTableView1VALOR_UNITARIO, "Unit. Ajustado"},
        {d.cxGrid1DBBandedTableView1PESO, "Peso Bruto"},
        {d.cxGrid1DBBandedTableView1CLASSIFICACAO, "Clas."},
        {d.cxGrid1DBBandedTableView1TIPIFICACAO, "Tipif."},
        {d.cxGrid1DBBandedTableView1DESCRICAO, "Qualid"},
        {d.cxGrid1DBBandedTableView1QUANTIDADE, "Qtde"},
    };
    // Left unsaved, so that 41 in the database proves the save made on entering the page.
    d.MainTable->FieldByName(QStringLiteral("CABECA")).SetAsInteger(41);
    // Both permissions are switched on before the pick, which has to withdraw them: they must not
    // survive a new entry to the page.
    d.permite_alterar_precos_lote = true;
    d.login_alteracao_LoteAbatePreco = true;
    escolhe(d.PageControl2, d.TabSheet12);
    EXPECT_EQ(cabecas(36), 41);
    // The order is saved and put back in edit, so the user can go on changing it.
    EXPECT_EQ(d.MainTable->State(), DataSetState::Edit);
    EXPECT_EQ(coluna(d.Q_LoteAbate, "ID_LOTE_ABATE"), QList<QVariant>{3601.0});
    EXPECT_EQ(coluna(d.Q_LoteAbatePreco, "ID_LOTE_ABATE_PRECO"), QList<QVariant>{36011.0});
    // No settlement exists yet, so there is no advance to take along.
    EXPECT_EQ(d.Q_LoteAbatePreco->ParamByName(QStringLiteral("ADIANTAMENTO")).AsFloat(), 0);
    // Taken from QUANTIDADE_ACERTO, not from QUANTIDADE.
    EXPECT_EQ(d.quantidade_anterior, 7);
    EXPECT_FALSE(precos->Column(d.cxGrid1DBBandedTableView1DESC_IDADE).Visible);
    for (const auto& [coluna, titulo] : travadas) {
      // The title is checked with the lock to make sure the index leads to the intended column.
      EXPECT_EQ(precos->Column(coluna).Title, QString::fromUtf8(titulo));
      EXPECT_TRUE(precos->Column(coluna).ReadOnly) << titulo;
      EXPECT_FALSE(precos->Column(coluna).Focusable) << titulo;
    }
    // The settled quantity stays open for typing; the lock covers the columns that the actions
    // fill.
    EXPECT_FALSE(precos->Column(d.cxGrid1DBBandedTableView1QUANTIDADE_ACERTO).ReadOnly);
    EXPECT_FALSE(d.permite_alterar_precos_lote);
    EXPECT_FALSE(d.login_alteracao_LoteAbatePreco);

    // An active settlement of the lot: the order is no longer saved on entering; its advances
    // (not the cancelled settlement's) go with the prices.
    sql("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, VALOR_ADIANTAMENTO) "
        "VALUES (361, 36, 0, 250)");
    // The cancelled settlement has a larger advance, so including it would give 1249 instead of
    // 250.
    sql("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, CANCELADO, VALOR_ADIANTAMENTO) "
        "VALUES (362, 36, 1, 999)");
    sql("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (361, 3601)");
    sql("INSERT INTO KORVA_PEC.ACERTO_LOTE (ID_ACERTO, ID_LOTE_ABATE) VALUES (362, 3601)");
    // Unsaved again, this time to show that entering the page does not store it.
    d.MainTable->FieldByName(QStringLiteral("CABECA")).SetAsInteger(43);
    // Goes to another page first, as a click on the tab already in front changes no page.
    escolhe(d.PageControl2, d.TabSheet2);
    escolhe(d.PageControl2, d.TabSheet12);
    EXPECT_EQ(cabecas(36), 41);
    EXPECT_EQ(d.Q_LoteAbatePreco->ParamByName(QStringLiteral("ADIANTAMENTO")).AsFloat(), 250);

    d.Q_LoteAbatePreco->Edit();
    d.Q_LoteAbatePreco->FieldByName(QStringLiteral("VALOR_UNITARIO")).SetAsFloat(12.5);
    // A page that has nothing to do with the lots is enough to write the price left in edit.
    escolhe(d.PageControl2, d.TabSheet5);
    EXPECT_EQ(d.Q_LoteAbatePreco->State(), DataSetState::Browse);
    EXPECT_EQ(banco("SELECT VALOR_UNITARIO FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE_PRECO = 36011").toDouble(),
              12.5);
    // Drops the 43 heads, which must not be saved on the way out.
    d.MainTable->Cancel();
  });
}

// The live-weight negotiation per lot is reopened when its inner page is picked, not by the
// other inner pages.
TEST_F(OrdemCompraDetalheTest, PickingTheLiveWeightPerLotPageReopensItsNegotiation) {
  ordem(35);
  // Both settings are switched on: the live-weight negotiation itself and its form per lot.
  sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VISUALIZA_NEGOCIACAO_PESO_VIVO = 1, "
      "NEGOCIACAO_PESO_VIVO_LOTE = 1 WHERE CODIGO_EMPRESA = 1");
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) VALUES (3501, 35, 'M', 1)");
  altera(35, [&](Detalhe& d) {
    ASSERT_TRUE(d.PageControl1->TabVisible(d.TabPesoVivoLote));
    // Opened already with the order, with the one lot there was.
    EXPECT_EQ(coluna(d.Q_LoteAbateNegociacao, "ID_LOTE_ABATE"), QList<QVariant>{3501.0});
    sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) "
        "VALUES (3502, 35, 'M', 2)");
    // Another inner page must not reread the lots, so the count stays at 1 although two are
    // stored.
    escolhe(d.PageControl1, d.tbPropriedadeRecebimento);
    EXPECT_EQ(d.Q_LoteAbateNegociacao->RecordCount(), 1);
    escolhe(d.PageControl1, d.TabPesoVivoLote);
    // The second lot appears after the pick of its own page.
    EXPECT_EQ(coluna(d.Q_LoteAbateNegociacao, "ID_LOTE_ABATE"), (QList<QVariant>{3501.0, 3502.0}));
    d.MainTable->Cancel();
  });
}

// Company 2 of the demo negotiates live weight per lot: order 1700's lot shows its farm weight
// (6000 kg), the negotiated yield (53 %) and the carcasses' 12 x 260 = 3120 kg, a real yield of
// 3120 / 6000 = 52 %. A farm weight of 6240 kg gives 3120 / 6240 = 50 % and the lot's live row
// 6240 kg at 53 %: 3307.2 kg net.
TEST_F(OrdemCompraDetalheTest, TheDemoNegotiatesLiveWeightPerLotOnCompanyTwosOrder) {
  abreLista();
  // Order 1700 belongs to company 2, whose line has to be chosen before the list can show it.
  emit lista->DBLookupComboBox1->activated(2);  // company 2's line
  listaSobreAbate(1700);
  altera(1700, [&](Detalhe& d) {
    ASSERT_TRUE(d.PageControl1->TabVisible(d.TabPesoVivoLote));
    EXPECT_FALSE(d.PageControl1->TabVisible(d.TabPesoVivo));
    escolhe(d.PageControl1, d.TabPesoVivoLote);
    Query* n = d.Q_LoteAbateNegociacao;
    ASSERT_EQ(coluna(n, "ID_LOTE_ABATE"), QList<QVariant>{1700000.0});
    // The four values hang together: 3120 / 6000 gives the real yield of 52, next to the 53
    // negotiated.
    EXPECT_EQ((QList<double>{numero(n, "peso_fazenda"), numero(n, "rendimento_negociado"), numero(n, "peso_abate"),
                             numero(n, "rendimento")}),
              (QList<double>{6000, 53, 3120, 52}));
    // The button puts the row in edit; the test does not call Edit() itself.
    d.bNegociacaoPesoVivoLote->Click();
    ASSERT_EQ(n->State(), DataSetState::Edit);
    n->FieldByName(QStringLiteral("peso_fazenda")).SetAsFloat(6240);
    n->Post();
    // Recalculated from the new farm weight: 3120 / 6240 is 50 %.
    EXPECT_EQ(numero(n, "rendimento"), 50);
    // Cancels the order's row alone. The lot was posted on its own and keeps its new weight, as
    // the queries below confirm.
    d.MainTable->Cancel();
  });
  EXPECT_EQ(banco("SELECT PESO_FAZENDA || ' ' || RENDIMENTO_NEGOCIADO FROM KORVA_PEC.LOTE_ABATE "
                  "WHERE ID_LOTE_ABATE = 1700000").toString(),
            QStringLiteral("6240 53"));
  // Posting the lot also brought its live-weight price row into line: 6240 x 53 % = 3307.2, which
  // the database writes with a comma.
  EXPECT_EQ(banco("SELECT QUANTIDADE || ' ' || PESO || ' ' || PERCENTUAL_APROVEITAMENTO || ' ' || ROUND(PESO_LIQUIDO, 2) "
                  "FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE = 1700000 AND TIPO_PESO = 'V'").toString(),
            QStringLiteral("12 6240 53 3307,2"));
}

// --- toolbar

// "Gravar e fechar" writes the child rows still being edited or inserted along with the order.
TEST_F(OrdemCompraDetalheTest, SaveAndCloseWritesPendingPaymentTermsLotsAndLotPrices) {
  ordem(34);
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) VALUES (3401, 34, 'M', 1)");
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, TIPO_PESO, ID_ESPECIE_GADO, "
      "QUANTIDADE, PESO, PESO_LIQUIDO, VALOR_UNITARIO) VALUES (34011, 3401, 'M', 1, 8, 2400, 2400, 10)");
  prompts->clear();
  altera(34, [&](Detalhe& d) {
    d.MainTable->FieldByName(QStringLiteral("CABECA")).SetAsInteger(33);
    Query* prazos = d.Q_Forma_Pagamento;
    // None of the three child rows is posted by the test: this one stays in insert, the lot and
    // the price in edit.
    prazos->Append();
    prazos->FieldByName(QStringLiteral("ID_FORMA_PAGAMEN_ORDEM_COMPRA")).SetAsInteger(34001);
    prazos->FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsInteger(34);
    prazos->FieldByName(QStringLiteral("FORMA_PAGAMENTO")).SetAsString(QStringLiteral("VI"));
    // An installment is stored with its payment form and title kind.
    prazos->FieldByName(QStringLiteral("Código")).SetAsInteger(1);
    prazos->FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).SetAsInteger(1);
    prazos->FieldByName(QStringLiteral("ESPECIE_TITULO")).SetAsString(QStringLiteral("DP"));
    prazos->FieldByName(QStringLiteral("Percentual")).SetAsFloat(100);
    ASSERT_TRUE(d.Q_LoteAbate->Locate(QStringLiteral("ID_LOTE_ABATE"), 3401));
    d.Q_LoteAbate->Edit();
    d.Q_LoteAbate->FieldByName(QStringLiteral("OBSERVACOES_ACERTO")).SetAsString(QStringLiteral("Conferido"));
    // The lots page is never picked here, so the price query is opened by hand with its four
    // parameters.
    abre(d.Q_LoteAbatePreco, {{"ID_LOTE_ABATE", 3401}, {"ID_ORDEM_COMPRA_GADO", 34}, {"CODIGO_EMPRESA", 1},
                              {"ADIANTAMENTO", 0}});
    ASSERT_FALSE(d.Q_LoteAbatePreco->IsEmpty());
    d.Q_LoteAbatePreco->Edit();
    d.Q_LoteAbatePreco->FieldByName(QStringLiteral("VALOR_UNITARIO")).SetAsFloat(11);
    d.B_Grava->Click();
  });
  EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());
  // Saving by the button is an answer in itself, so the closing question must not follow.
  EXPECT_TRUE(prompts->asked().isEmpty());
  EXPECT_EQ(cabecas(34), 33);
  EXPECT_EQ(banco("SELECT FORMA_PAGAMENTO || '/' || PORCENTAGEM FROM KORVA_PEC.FORMA_PAGAMENTO_ORDEM_COMPRA "
                  "WHERE ID_ORDEM_COMPRA_GADO = 34").toString(),
            QStringLiteral("VI/100"));
  EXPECT_EQ(banco("SELECT OBSERVACOES_ACERTO FROM KORVA_PEC.LOTE_ABATE WHERE ID_LOTE_ABATE = 3401").toString(),
            QStringLiteral("Conferido"));
  EXPECT_EQ(banco("SELECT VALOR_UNITARIO FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE_PRECO = 34011").toDouble(),
            11);
}

// Leaving: on the lots page the lots grid takes the focus first (a cell being edited ends),
// then the close moves it to the agent code while the agent code can take it.
TEST_F(OrdemCompraDetalheTest, LeavingMovesTheFocusThroughTheLotsGridToTheAgentCode) {
  ordem(32);
  ordem(33, "AP");
  // With the approval control on, the approved order 33 has its agent code locked and the focus
  // cannot go there.
  sql("UPDATE KORVA_PEC.PARAMETROS SET APROVACAO_ORDEM_COMPRA = 1 WHERE CODIGO_EMPRESA = 1");
  const struct {
    const char* caso;
    int ordem;
    bool lotes;
    QStringList entradas;
  } casos[] = {
      {"lots page", 32, true, {QStringLiteral("cxGrid2DBTableView1"), QStringLiteral("DBEdit1")}},
      {"negotiation page", 32, false, {QStringLiteral("DBEdit1")}},
      {"approved order, agent code locked", 33, true, {QStringLiteral("cxGrid2DBTableView1")}},
  };
  abreLista();
  for (const auto& c : casos) {
    QStringList entradas;
    altera(c.ordem, [&](Detalhe& d) {
      // Starts from a control that is in none of the expected lists, so both moves count as
      // changes.
      d.SetActiveControl(d.DBEdit7);
      if (c.lotes) {
        // The page is picked before the recording starts, so the focus changes it causes are not
        // listed.
        escolhe(d.PageControl2, d.TabSheet12);
        d.pgContratos->SetActivePage(d.TabSheet4);
      }
      // The controls the focus goes through.
      QObject::connect(qApp, &QApplication::focusChanged, &d, [&entradas, &d](QWidget*, QWidget* agora) {
        // Leaves out the loss of focus and the moves to other windows, such as the list behind
        // this one.
        if (!agora || agora->window() != &d) return;
        // The focus may land on an inner widget, for instance the table inside a grid view, so it
        // is traced back to the control that owns it.
        const korva::ui::Control* dono = korva::ui::controlOf(agora);
        const QString nome = dono ? dono->widget()->objectName() : agora->objectName();
        // Moves inside the same control count once.
        if (entradas.isEmpty() || entradas.last() != nome) entradas << nome;
      });
      d.B_Sair->Click();
    });
    EXPECT_EQ(entradas, c.entradas) << c.caso;
    EXPECT_TRUE(F_OrdemCompraDetalhe.isNull()) << c.caso;
  }
}

// --- close

TEST_F(OrdemCompraDetalheTest, CloseAsksOnlyWithChangesYesSavesNoDropsAndCancelKeepsTheWindowAsItIs) {
  ordem(50);
  ordem(51);
  abreLista();
  // Unchanged: nothing asked; the flag is back to 0 and the list reloaded on the same order.
  prompts->clear();
  altera(50, [&](Detalhe& d) {
    EXPECT_EQ(flag(), 1);
    d.Close();
  });
  EXPECT_TRUE(prompts->asked().isEmpty());
  // Closing puts the flag back, although nothing was saved.
  EXPECT_EQ(flag(), 0);
  EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger(), 50);

  const QString pergunta = QStringLiteral("Dados alterados. Deseja gravar o registro?");
  // Yes saves.
  prompts->clear();
  // The answer is queued before the window opens and is used by the first question.
  prompts->answer(korva::ui::mrYes);
  altera(50, [&](Detalhe& d) {
    d.MainTable->FieldByName(QStringLiteral("CABECA")).SetAsInteger(77);
    d.Close();
  });
  EXPECT_EQ(prompts->texts(), QStringList{pergunta});
  EXPECT_EQ(cabecas(50), 77);

  // Cancel keeps the window, the edit and the flag, and reloads nothing; No then drops the edit.
  prompts->clear();
  prompts->answer(korva::ui::mrCancel);
  // Two steps for one window: the cancelled close keeps it open, so it takes the second step as
  // well.
  altera(50, {[&](korva::ui::Form& f) {
                D(f).MainTable->FieldByName(QStringLiteral("CABECA")).SetAsInteger(79);
                f.Close();
              },
              [&](korva::ui::Form& f) {
                auto& d = D(f);
                // The close was attempted and withdrawn, so the window is still running and
                // nothing of its state may have been undone.
                EXPECT_FALSE(d.ModalEnded());
                EXPECT_EQ(d.MainTable->State(), DataSetState::Edit);
                EXPECT_EQ(d.MainTable->FieldByName(QStringLiteral("CABECA")).AsInteger(), 79);
                EXPECT_EQ(flag(), 1);
                // The answer for the second close is given here, after the first question has used
                // up the cancel.
                prompts->answer(korva::ui::mrNo);
                f.Close();
              }});
  EXPECT_EQ(prompts->texts(), (QStringList{pergunta, pergunta}));
  // Still the 77 saved before, not the 79 that was dropped.
  EXPECT_EQ(cabecas(50), 77);
  EXPECT_EQ(flag(), 0);
  EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());
  EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsInteger(), 50);
  // The list's row agrees with the database, so the dropped 79 is not left on display.
  EXPECT_EQ(lista->MainTable->FieldByName(QStringLiteral("CABECA")).AsInteger(), 77);
}

// Showing an order writes only what the window shows it with (the provisional description of
// its situation and the like): closing it untouched asks nothing, whatever its situation, and
// the demo's orders alike.
TEST_F(OrdemCompraDetalheTest, ClosingAnUntouchedOrderAsksNothingInAnySituation) {
  const char* situacoes[] = {"PE", "FE", "AP", "RE", "AC", "CA"};
  int id = 60;
  QList<int> ordens;
  for (const char* s : situacoes) {
    ordem(id, s);
    // Ids 60 to 65, one for each situation.
    ordens << id++;
  }
  abreLista();
  // Demo orders join in when the list shows them; one that is not in the list is left out without
  // failing the test.
  for (int demo : {474, 471, 472})
    if (lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), demo)) ordens << demo;
  for (const int o : ordens) {
    SCOPED_TRACE(o);
    prompts->clear();
    // Serves the failure message alone: it names the fields that made the window believe the order
    // had changed.
    QStringList alterados;
    altera(o, [&](Detalhe& d) {
      // A field counts as changed when its value differs from the one read, except when both are
      // null. Blobs are left out.
      if (korva::db::Dataset* t = d.MainTable)
        for (korva::db::Field* f : t->Fields())
          if (!f->IsBlob() && t->State() == DataSetState::Edit && f->AsVariant() != f->OldValue() &&
              !(f->IsNull() && korva::db::isNull(f->OldValue())))
            alterados << f->FieldName();
      d.Close();
    });
    EXPECT_TRUE(prompts->asked().isEmpty()) << prompts->texts().join(QLatin1Char('|')).toStdString() << " / "
                                            << alterados.join(QLatin1Char(',')).toStdString();
  }
}

TEST_F(OrdemCompraDetalheTest, AFailedCloseLeavesTheFlagUntilTheWindowIsGone) {
  ordem(52);
  auto* l = abreLista<ListaComRecusa>();
  prompts->answer(korva::ui::mrYes);
  altera(52, {[&](korva::ui::Form& f) {
                // Switched on after the window has opened, because the save made on showing must
                // still succeed.
                l->recusa = true;
                D(f).MainTable->FieldByName(QStringLiteral("CABECA")).SetAsInteger(12);
                f.Close();
              },
              fechaErro(),
              [&](korva::ui::Form& f) {
                // The save failed, so the close did not go through and the same window takes this
                // third step.
                EXPECT_FALSE(f.ModalEnded());
                EXPECT_EQ(flag(), 1);
                l->recusa = false;
                // This step does not close the window itself, so the 0 checked afterwards comes
                // from the window going away.
                D(f).MainTable->Cancel();
              }});
  EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());
  EXPECT_EQ(flag(), 0);
  // Neither the refused save nor the cancelled edit reached the database.
  EXPECT_EQ(cabecas(52), 30);
}

// The net weight due is the gross weight less the weight discount and less the percentage of the
// gross. A price row diverges when its net weight differs from that, and one close deals with one
// lot.
TEST_F(OrdemCompraDetalheTest, WeightDivergenceYesFixesTheFirstLotAndAPriceWithoutDiscount) {
  ordem(53, "RE");
  for (int lote : {5301, 5302})
    sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) "
                       "VALUES (%1, 53, 'M', %2)").arg(lote).arg(lote - 5300));
  // Lot 5301: one price without a discount, one right; lot 5302 diverges too.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, QUANTIDADE, "
                     "QUANTIDADE_ACERTO, PESO, PESO_LIQUIDO, DESCONTO, DESCONTO_PESO, PERCENTUAL_APROVEITAMENTO, TIPO_PESO) "
                     "VALUES (1, 5301, 10, 8, 3000, 2900, NULL, 20, 100, 'M')"));
  // This row is right already: 1000 - 10 - 10 % of 1000 = 890, and the two quantities agree. The
  // update must leave it as it is.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, QUANTIDADE, "
                     "QUANTIDADE_ACERTO, PESO, PESO_LIQUIDO, DESCONTO, DESCONTO_PESO, PERCENTUAL_APROVEITAMENTO, TIPO_PESO) "
                     "VALUES (2, 5301, 5, 5, 1000, 890, 10, 10, 100, 'M')"));
  // Net 1000 against a gross of 1200 without discounts, and 2 against 4 heads, so this lot
  // diverges as well.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, QUANTIDADE, "
                     "QUANTIDADE_ACERTO, PESO, PESO_LIQUIDO, DESCONTO, DESCONTO_PESO, PERCENTUAL_APROVEITAMENTO, TIPO_PESO) "
                     "VALUES (3, 5302, 4, 2, 1200, 1000, 0, 0, 100, 'M')"));
  const QString pergunta =
      QStringLiteral("Existe(m) peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada. Deseja Atualizar?");
  auto linha = [&](int id) {
    return banco(QStringLiteral("SELECT PESO_LIQUIDO || '/' || QUANTIDADE_ACERTO FROM KORVA_PEC.LOTE_ABATE_PRECO "
                                "WHERE ID_LOTE_ABATE_PRECO = %1").arg(id)).toString();
  };

  // Answering no leaves the rows alone, and the next close may ask again.
  prompts->answer(korva::ui::mrNo);
  altera(53, [&](Detalhe& d) { d.Close(); });
  EXPECT_EQ(prompts->texts(), QStringList{pergunta});
  EXPECT_EQ(linha(1), QStringLiteral("2900/8"));

  prompts->clear();
  prompts->answer(korva::ui::mrYes);
  altera(53, [&](Detalhe& d) { d.Close(); });
  EXPECT_EQ(prompts->texts(), QStringList{pergunta});
  // The missing percentage counts as none: 3000 - 20 = 2980. The settled quantity follows the
  // weighed one, from 8 to 10.
  EXPECT_EQ(linha(1), QStringLiteral("2980/10"));
  EXPECT_EQ(linha(2), QStringLiteral("890/5"));
  // The second lot has to wait for its own question.
  EXPECT_EQ(linha(3), QStringLiteral("1000/2"));

  // The next close asks again, for the other lot.
  prompts->clear();
  prompts->answer(korva::ui::mrYes);
  altera(53, [&](Detalhe& d) { d.Close(); });
  EXPECT_EQ(prompts->texts(), QStringList{pergunta});
  EXPECT_EQ(linha(3), QStringLiteral("1200/4"));
  prompts->clear();
  // No answer is queued, since nothing diverges any more.
  altera(53, [&](Detalhe& d) { d.Close(); });
  EXPECT_TRUE(prompts->asked().isEmpty());
}

// A row at a 55 % yield: 400 kg less 4 kg and 10 % is 356 kg, at the yield 195.80 kg. The close
// compares with the yield and the update writes it, so the lot is asked about once.
TEST_F(OrdemCompraDetalheTest, WeightDivergenceComparesAndUpdatesAtTheYield) {
  ordem(53, "RE");
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) VALUES (5301, 53, 'M', 1)");
  sql("INSERT INTO KORVA_PEC.LOTE_ABATE_PRECO (ID_LOTE_ABATE_PRECO, ID_LOTE_ABATE, QUANTIDADE, QUANTIDADE_ACERTO, PESO, "
      "PESO_LIQUIDO, DESCONTO, DESCONTO_PESO, PERCENTUAL_APROVEITAMENTO, TIPO_PESO) "
      "VALUES (1, 5301, 2, 2, 400, 356, 10, 4, 55, 'V')");
  const QString pergunta =
      QStringLiteral("Existe(m) peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada. Deseja Atualizar?");
  prompts->answer(korva::ui::mrYes);
  altera(53, [&](Detalhe& d) { d.Close(); });
  EXPECT_EQ(prompts->texts(), QStringList{pergunta});
  // (400 - 4 - 40) x 55 % = 195.8.
  EXPECT_EQ(banco("SELECT PESO_LIQUIDO FROM KORVA_PEC.LOTE_ABATE_PRECO WHERE ID_LOTE_ABATE_PRECO = 1").toDouble(), 195.8);
  prompts->clear();
  // If the comparison left out the yield, it would expect 356 here and ask about this lot at each
  // close.
  altera(53, [&](Detalhe& d) { d.Close(); });
  EXPECT_TRUE(prompts->asked().isEmpty()) << prompts->texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(OrdemCompraDetalheTest, ModificationAndDailyCashBlocksRunOnlyWhenTheirConditionsHold) {
  ordem(54, "FE");
  ordem(55, "FE", QStringLiteral("ID_MODIFICA_OC = 3"));
  // The approval is generated when the modification differs from the one the order was shown with.
  // The daily balance is reprocessed when the window was opened for modification and the daily
  // cash is on, whether or not the modification is new.
  const struct {
    const char* caso;
    int ordem;
    QVariant novaModificacao;  // written while open; invalid: left as shown
    bool modifica;             // opened for modification in the window
    int alcada;
    // Reprocessing: the close's (no save comes before it: the modification key is not a
    // column the row's save writes, so closing asks nothing).
    int aprovacoes, reprocessos;
  } casos[] = {
      {"unchanged modification", 55, QVariant(), true, 1, 0, 1},
      {"new modification", 54, 9, false, 1, 1, 0},
      {"new modification under the daily cash", 54, 11, true, 1, 1, 1},
      {"daily cash off", 54, 13, true, 0, 1, 0},
  };
  abreLista();
  for (const auto& c : casos) {
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = %1 WHERE CODIGO_EMPRESA = 1").arg(c.alcada));
    lista->B_Localiza->Click();  // the list's parameter rows follow
    // The calls of earlier cases are already in the log, so each case counts from here.
    const int aprovacoes = chamadas("PKG_ORDEM_COMPRA_GADO.GERA_APROV_MODIFICACAO_OC");
    const int reprocessos = chamadas("PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC");
    prompts->clear();
    prompts->answer(korva::ui::mrYes);  // a changed row is saved first
    altera(c.ordem, [&](Detalhe& d) {
      // An invalid value leaves the modification as it was read, such as the 3 of order 55.
      if (c.novaModificacao.isValid()) d.MainTable->FieldByName(QStringLiteral("ID_MODIFICA_OC")).SetValue(c.novaModificacao);
      d.v_modifica = c.modifica;
      d.Close();
    });
    // The two procedures are counted separately, since each block has its own condition: {54, 9}
    // runs the first alone and {55, unchanged} the second alone.
    EXPECT_EQ(chamadas("PKG_ORDEM_COMPRA_GADO.GERA_APROV_MODIFICACAO_OC") - aprovacoes, c.aprovacoes) << c.caso;
    EXPECT_EQ(chamadas("PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC") - reprocessos, c.reprocessos) << c.caso;
  }
  // The stand-ins refuse an order that does not exist.
  EXPECT_TRUE(korva::test::errorText([&] {
                sql(QStringLiteral("BEGIN korva_pec.pkg_ordem_compra_gado.gera_aprov_modificacao_oc(999999); END;"));
              }).startsWith(QStringLiteral("ORA-20001")));
  // An order number that does not exist raises an error in both procedures, so the calls counted
  // above were made with orders that do.
  EXPECT_TRUE(korva::test::errorText([&] {
                sql(QStringLiteral("BEGIN korva_pec.pkg_alcada_compra_diaria.reprocessa_saldo_pela_oc(1, 999999); END;"));
              }).startsWith(QStringLiteral("ORA-20001")));
}

// --- the list window

TEST_F(OrdemCompraDetalheTest, TheListsActionsOpenThisWindowAndSaveAndInsertStartsANewOrder) {
  ordem(56);
  abreLista();
  // Counts the windows opened so far, so the two ways of opening can be checked by difference.
  const auto antes = runner->runs().size();
  // Alter by the button and by the planner's double click; delete asks and deletes.
  altera(56, [&](Detalhe& d) { EXPECT_EQ(F_OrdemCompraDetalhe.data(), &d); });
  EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());
  runner->then([](korva::ui::Form& f) { EXPECT_NE(dynamic_cast<Detalhe*>(&f), nullptr); });
  // An empty item is enough: the double click opens the list's current order, which is still the
  // one altered before.
  korva::ui::PlannerItem item;
  lista->DBPlanner2ItemDblClick(lista->DBPlanner2, item);
  EXPECT_EQ(runner->runs().size(), antes + 2);
  EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());

  // New: the list's defaults; "Gravar e inserir" saves it and starts the next one.
  double primeira = 0;
  // The step does all the work inside one window: it fills the first order, saves it and finds the
  // second one started.
  runner->then([&](korva::ui::Form& f) {
    auto& d = D(f);
    auto* t = d.MainTable;
    ASSERT_EQ(t->State(), DataSetState::Insert);
    EXPECT_EQ(d.v_id_modifica_oc, 0.0);
    // The number is given before the order is saved. It is kept to find the stored row later and
    // to compare with the next number.
    primeira = t->FieldByName(QStringLiteral("Número Ordem Compra")).AsFloat();
    preencheOrdemValida(*t);
    t->FieldByName(QStringLiteral("CABECA")).SetAsInteger(15);
    d.B_Novo->Click();
    ASSERT_EQ(t->State(), DataSetState::Insert);
    // A higher number shows that this is another order and not the first one back in insert.
    EXPECT_GT(t->FieldByName(QStringLiteral("Número Ordem Compra")).AsFloat(), primeira);
    EXPECT_EQ(t->FieldByName(QStringLiteral("Situação")).AsString(), QStringLiteral("PE"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Peso Morto")).AsInteger(), 1);
    // The 15 heads belong to the saved order; the new one starts from the defaults.
    EXPECT_EQ(t->FieldByName(QStringLiteral("CABECA")).AsInteger(), 0);
    EXPECT_EQ(d.PageControl2->ActivePage(), d.TabSheet2);
  });
  lista->B_Novo->Click();
  // The first order was stored by "Gravar e inserir" itself.
  EXPECT_EQ(cabecas(static_cast<int>(primeira)), 15);
  EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());

  prompts->clear();
  prompts->answer(korva::ui::mrYes);
  // The new order has moved the list's current row, and deleting acts on that row.
  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), 56));
  lista->B_Exclui->Click();
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = 56")).toInt(), 0);
  EXPECT_TRUE(F_OrdemCompraDetalhe.isNull());
}

TEST_F(OrdemCompraDetalheTest, ListChecksOfTheSlaughterScheduleAndOfReleasedCarcasses) {
  ordem(57);
  sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, ORIGEM, NUMERO_LOTE) "
                     "VALUES (5701, 57, 'M', 1)"));
  abreLista();
  ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), 57));
  // An open lot without carcasses satisfies neither check.
  EXPECT_FALSE(lista->VerificaExisteEscalaAbate());
  EXPECT_FALSE(lista->VerificaExisteAbate());
  // The lot's closing date is what the schedule check looks at.
  sql(QStringLiteral("UPDATE KORVA_PEC.LOTE_ABATE SET DATA_FECHAMENTO = SYSDATE WHERE ID_LOTE_ABATE = 5701"));
  // Weighed but not released: a carcass by itself does not count as slaughter for the second
  // check.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, LIBERADO_ENTRADA) "
                     "VALUES (1, 5701, 0)"));
  EXPECT_TRUE(lista->VerificaExisteEscalaAbate());
  EXPECT_FALSE(lista->VerificaExisteAbate());
  // The release turns the second check; the first stays as the closing date left it.
  sql(QStringLiteral("UPDATE KORVA_PEC.CARCACA_PESAGEM SET LIBERADO_ENTRADA = 1"));
  EXPECT_TRUE(lista->VerificaExisteAbate());
  // With the schedule closed, an installation that does not bill its purchase orders keeps the
  // rancher and farm as they are.
  sql(QStringLiteral("UPDATE KORVA.CONFIG_KORVA SET GERA_FATURAMENTO_ORDEM_COMPRA = 0"));
  // Both conditions now hold, a closed lot and a released carcass, and the billing setting is
  // changed before the window opens so that it is read with the order.
  altera(57, [&](Detalhe& d) {
    EXPECT_FALSE(HabilitadoPelaRegra(d.DBEdit2));
    EXPECT_FALSE(HabilitadoPelaRegra(d.SpeedButton10));
    EXPECT_FALSE(HabilitadoPelaRegra(d.pnlTipoAbate));
  });
}

TEST_F(OrdemCompraDetalheTest, SituationButtonsKeepTheirWholeCaptionsBesideTheirGlyphs) {
  ordem(40);
  altera(40, [&](Detalhe& d) {
    // The rules may change a glyph, and with it the space a button needs, so they run before the
    // widths are measured.
    d.AtivaBotoes(d.MainTable);
    // The right edge of the button before. The buttons are visited from left to right, so each has
    // to start at or after it.
    int fim = 0;
    for (korva::ui::SpeedButton* b : {d.SpeedButton25, d.SpeedButton28, d.SpeedButton38, d.btnModificar}) {
      // The size hint covers glyph and caption together, so a narrower button would cut its text.
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
      EXPECT_GE(b->x(), fim) << b->objectName().toStdString() << " overlaps the button before it";
      fim = b->x() + b->width();
    }
    EXPECT_FALSE(d.SpeedButton25->icon().isNull());
  });
}

// --- pictures

TEST_F(OrdemCompraDetalheTest, EveryPageOfADemoOrderAsAPicture) {
  const int id = banco(QStringLiteral("SELECT MIN(ID_ORDEM_COMPRA_GADO) FROM KORVA_PEC.ORDEM_COMPRA_GADO "
                                      "WHERE ID_LINHA_PRODUCAO = 1 AND SITUACAO = 'AP' "
                                      "AND DATA_ABATE BETWEEN TRUNC(SYSDATE) - 14 AND TRUNC(SYSDATE) + 14"))
                     .toInt();
  const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefacts/detalhe"));
  QDir().mkpath(pasta);
  QStringList paginas, salvas;
  altera(id, [&](Detalhe& d) {
    // The window opens maximized; it is set back to normal so that the fixed size takes effect and
    // the pictures do not depend on the screen.
    d.setWindowState(Qt::WindowNoState);
    d.resize(1440, 900);
    auto foto = [&](korva::ui::PageControl* pc, korva::ui::TabSheet* p) {
      pc->SetActivePage(p);
      // Lets the layout and painting of the new page finish before the picture is taken.
      QApplication::processEvents();
      const QImage imagem = d.grab().toImage();
      const QString arquivo = pasta + QLatin1Char('/') + p->objectName() + QStringLiteral(".png");
      // The page is listed before the saving is tried, and in salvas after it has worked, so the
      // final comparison names the page whose picture is missing.
      paginas << p->objectName();
      if (!imagem.isNull() && imagem.save(arquivo) && QFileInfo(arquivo).size() > 0) salvas << p->objectName();
    };
    for (korva::ui::TabSheet* p : {d.TabSheet2, d.TabSheet5, d.TabSheet9, d.TabSheet12, d.tabContaBancaria,
                                   d.tabApiIntegracao, d.TabSheet3, d.tabMonitoramento, d.TbS_GuiaRecolhimentoICMS})
      foto(d.PageControl2, p);
    // The next two groups lie on this page, which must be in front for them to appear in the
    // picture. The contract pages further down need TabSheet12 in the same way.
    d.PageControl2->SetActivePage(d.TabSheet2);
    for (korva::ui::TabSheet* p : {d.TabGeral, d.TabPesoVivo, d.tbPropriedadeRecebimento, d.TabPesoVivoLote})
      foto(d.PageControl1, p);
    for (korva::ui::TabSheet* p : {d.TabSheetPrecosNegociados, d.tabItens, d.tabFormaPagamento, d.tabTransporte,
                                   d.tabTabelaDesconto})
      foto(d.pageControlItens, p);
    d.PageControl2->SetActivePage(d.TabSheet12);
    for (korva::ui::TabSheet* p : {d.TabSheet1, d.TabSheet4}) foto(d.pgContratos, p);
  });
  EXPECT_EQ(salvas, paginas);
}

}  // namespace
