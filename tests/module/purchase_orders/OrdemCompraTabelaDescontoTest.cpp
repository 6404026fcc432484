// The order's copy of the company's discount table following its items (copy with the first
// item of a species, removal with the last), inside the item's save or delete; the two buttons
// of the "Tabela de Descontos" tab and the row dialog's save.
#include <QScopeGuard>

#include "module/framework/AcaoPendente.h"
#include "platform/ui/Dispatcher.h"
#include "module/framework/C_DetailGrid5.h"
#include "module/purchase_order_dialogs/ItensFixture.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "module/purchase_order_dialogs/U_TabelaDescontoDetalhe.h"

namespace {

using korva::db::DataSetState;
using korva::ui::Form;

// Company 1's demo table: classes 1 and 2 are cattle (species 1, twelve rows), class 3 buffaloes
// (species 2, six rows).
class OrdemCompraTabelaDescontoTest : public ItensFixture {
protected:
  void SetUp() override {
    ItensFixture::SetUp();
    controle(1);
    abre(janela->Q_TabelaDesconto, "ID_ORDEM_COMPRA_GADO", kOrdem);
  }
  void TearDown() override {
    if (dialogoItens) dialogoItens->Free();
    ItensFixture::TearDown();
  }

  void controle(int valor) {
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET CONTROLE_DESCONTO = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(valor));
    reabre(lista->Q_Parametro_Compra);
  }
  // The order's copy as "species:rows", by species.
  std::string copia() {
    return banco(QStringLiteral(
                     "SELECT LISTAGG(ESPECIE || ':' || LINHAS, ' ') WITHIN GROUP (ORDER BY ESPECIE) FROM (\n"
                     "  SELECT CP.ID_ESPECIE_GADO ESPECIE, COUNT(*) LINHAS\n"
                     "    FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO OTD\n"
                     "    JOIN KORVA_PEC.TABELA_DESCONTO TD ON TD.ID_TABELA_DESCONTO = OTD.ID_TABELA_DESCONTO\n"
                     "    JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = TD.ID_CLASSIFICACAO_PESAGEM\n"
                     "   WHERE OTD.ID_ORDEM_COMPRA_GADO = %1\n"
                     "   GROUP BY CP.ID_ESPECIE_GADO)")
                     .arg(kOrdem))
        .toString()
        .toStdString();
  }
  // Copies the company rows of a species as the item save would (quality 2 left out on request).
  void copiaEspecie(int especie, bool soQualidade1 = false) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO (ID_OC_TABELA_DESCONTO, ID_ORDEM_COMPRA_GADO, "
                       "ID_TABELA_DESCONTO, PERCENTUAL_DESCONTO) SELECT 500 + TD.ID_TABELA_DESCONTO, %1, "
                       "TD.ID_TABELA_DESCONTO, TD.PERCENTUAL_DESCONTO FROM KORVA_PEC.TABELA_DESCONTO TD "
                       "JOIN KORVA_PEC.CLASSIFICACAO_PESAGEM CP ON CP.ID_CLASSIFICACAO_PESAGEM = TD.ID_CLASSIFICACAO_PESAGEM "
                       "WHERE TD.CODIGO_EMPRESA = 1 AND CP.ID_ESPECIE_GADO = %2 AND (%3 = 0 OR TD.ID_QUALIDADE_CARCACA = 1)")
            .arg(kOrdem)
            .arg(especie)
            .arg(soQualidade1 ? 1 : 0));
  }
  int itensNoBanco() {
    return banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1")
                     .arg(kOrdem))
        .toInt();
  }
  korva::db::Field& campo(const char* nome) { return itens()->FieldByName(QString::fromUtf8(nome)); }
  void novo(int especie) {
    itens()->Append();
    campo("Código").SetAsInteger(especie);
    campo("CODIGO_RACA").SetAsInteger(1);
    campo("Quantidade").SetAsFloat(10);
    campo("Média de Peso").SetAsFloat(16);
    campo("Valor Arroba").SetAsFloat(280);
  }
  void trocaEspecie(int item, int especie) {
    ASSERT_TRUE(itens()->Locate(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO"), item));
    itens()->Edit();
    campo("Código").SetAsInteger(especie);
  }
  // The item dialog's save (its transaction) with an optional failure just before the commit:
  // the refusal's box text or the error's text, empty when saved.
  QString grava(bool falhaAntesDoCommit = false) {
    const auto antes = prompts->asked().size();
    try {
      framework::GravaRegistro(*itens(), falha(falhaAntesDoCommit), false);
    } catch (const korva::Abort&) {
    } catch (const korva::Error& e) {
      return e.text();
    }
    return prompts->asked().size() > antes ? prompts->last().text : QString();
  }
  QString exclui(int item, bool falhaAntesDoCommit = false) {
    if (!itens()->Locate(QStringLiteral("ID_ITEM_ORDEM_COMPRA_GADO"), item)) return QStringLiteral("no item");
    try {
      framework::ExcluiRegistroAtual(*itens(), falha(falhaAntesDoCommit));
    } catch (const korva::Error& e) {
      return e.text();
    }
    return {};
  }
  static std::function<void(int)> falha(bool sim) {
    if (!sim) return {};
    return [](int) { throw korva::Error(QStringLiteral("falha ao gravar")); };
  }
  void descarta() {
    if (itens()->State() != DataSetState::Browse) itens()->Cancel();
    itens()->CancelUpdates();
  }
  // The item dialog open with its justification memo: an item without one is refused after the
  // species' copy has run.
  void pedeJustificativa() {
    dialogoItens = Form::Create<TF_OrdemCompraItens>(janela.data());
    F_OrdemCompraItens = dialogoItens;
    dialogoItens->mmJustificativa->setVisible(true);
  }

  QPointer<TF_OrdemCompraItens> dialogoItens;
};

// Saves and deletes of items, one step after the other, with the copy after each.
TEST_F(OrdemCompraTabelaDescontoTest, TheCopyFollowsTheSpeciesOfTheItems) {
  // Two items of cattle (stored as older orders have them) and one of buffaloes.
  item(601, 1);
  item(602, 1);
  item(603, 2);
  copiaEspecie(1);
  copiaEspecie(2);
  recarrega();
  EXPECT_EQ(exclui(601), QString());
  EXPECT_EQ(copia(), "1:12 2:6");  // item 602 still buys cattle
  EXPECT_EQ(exclui(602), QString());
  EXPECT_EQ(copia(), "2:6");
  // The grid follows the database.
  EXPECT_EQ(janela->Q_TabelaDesconto->RecordCount(), 6);

  // A change of species with no other item of the old one: the old rows go, the new are copied.
  EXPECT_EQ(exclui(603), QString());
  item(604, 1);
  copiaEspecie(1);
  recarrega();
  trocaEspecie(604, 2);
  EXPECT_EQ(grava(), QString());
  EXPECT_EQ(copia(), "2:6");

  // Rows of a species added by hand (quality 1 only, one percentage changed on the order): a new
  // item of the species copies only the missing rows, and the changed percentage stays.
  EXPECT_EQ(exclui(604), QString());
  copiaEspecie(1, true);
  sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO SET PERCENTUAL_DESCONTO = 42 "
                     "WHERE ID_OC_TABELA_DESCONTO = 511"));
  EXPECT_EQ(copia(), "1:6");
  novo(1);
  EXPECT_EQ(grava(), QString());
  EXPECT_EQ(copia(), "1:12");
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) || '/' || SUM(CASE WHEN PERCENTUAL_DESCONTO = 42 THEN 1 ELSE 0 END) "
                                 "FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO WHERE ID_TABELA_DESCONTO = 11 "
                                 "AND ID_ORDEM_COMPRA_GADO = %1")
                      .arg(kOrdem))
                .toString(),
            QStringLiteral("1/1"));
  EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO WHERE USUARIO_CRIACAO = USER "
                                 "AND DATA_CRIACAO IS NOT NULL AND ID_ORDEM_COMPRA_GADO = %1")
                      .arg(kOrdem))
                .toInt(),
            6);
}

// Without the per-order control the items never touch the copy.
TEST_F(OrdemCompraTabelaDescontoTest, NoControlNoCopy) {
  controle(0);
  item(601, 1);
  copiaEspecie(2);
  recarrega();
  novo(1);
  EXPECT_EQ(grava(), QStringLiteral("Atenção: A espécie informada já foi cadastrada para esta ordem de compra."));
  descarta();
  trocaEspecie(601, 2);
  EXPECT_EQ(grava(), QString());
  novo(1);
  EXPECT_EQ(grava(), QString());
  EXPECT_EQ(copia(), "2:6");
  EXPECT_EQ(exclui(601), QString());
  EXPECT_EQ(copia(), "2:6");
}

// The copy and the removal are part of the item's save: a save refused after them (the
// justification) or failing before its commit leaves the copy as it was; so does a failing
// delete, which keeps the item too.
TEST_F(OrdemCompraTabelaDescontoTest, ARefusedOrFailedItemSaveLeavesTheCopy) {
  const QString justificativa = QStringLiteral("É necessário informar uma Justificativa para a inclusão do item!");
  struct Caso {
    const char* caso;
    bool trocaEspecie;  // else a new cattle item
    bool semJustificativa;
    bool falha;  // else refused for the missing justification
  };
  const Caso casos[] = {
      {"new item, refused", false, true, false},
      {"new item, failing", false, false, true},
      {"species change, refused", true, true, false},
      {"species change, failing", true, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    sql(QStringLiteral("DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
    sql(QStringLiteral("DELETE FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
    std::string antes;
    if (c.trocaEspecie) {
      item(601, 2);
      copiaEspecie(2);
      antes = "2:6";
    }
    recarrega();
    if (c.semJustificativa) pedeJustificativa();
    if (c.trocaEspecie)
      trocaEspecie(601, 1);
    else
      novo(1);
    EXPECT_EQ(grava(c.falha), c.falha ? QStringLiteral("falha ao gravar") : justificativa);
    EXPECT_EQ(copia(), antes);
    descarta();
    if (dialogoItens) dialogoItens->Free();
  }

  // A delete failing before its commit keeps the item and its species' rows; the next one
  // takes both.
  sql(QStringLiteral("DELETE FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
  sql(QStringLiteral("DELETE FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO WHERE ID_ORDEM_COMPRA_GADO = %1").arg(kOrdem));
  item(601, 1);
  copiaEspecie(1);
  recarrega();
  EXPECT_EQ(exclui(601, true), QStringLiteral("falha ao gravar"));
  EXPECT_EQ(itensNoBanco(), 1);
  EXPECT_EQ(copia(), "1:12");
  recarrega();
  EXPECT_EQ(exclui(601), QString());
  EXPECT_EQ(itensNoBanco(), 0);
  EXPECT_EQ(copia(), "");
}

// The item buttons read the table again after their dialog: rows copied by a save that was
// then refused are not left on the grid.
TEST_F(OrdemCompraTabelaDescontoTest, TheGridAfterARefusedItemDialog) {
  // An approved order still taking items under the quota control: a new item needs a
  // justification. The quota's method grades the price instead of refusing it.
  parametros(1, 0, 0);
  sql("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_METODO = 'F' WHERE CODIGO_EMPRESA = 1");
  situacao("AP");
  recarrega();
  prompts->clear();
  runner->then([&](Form& w) {
    auto& f = dynamic_cast<TF_OrdemCompraItens&>(w);
    ASSERT_FALSE(f.mmJustificativa->isHidden());
    f.MainTable->FieldByName(QStringLiteral("Código")).SetAsInteger(1);
    f.MainTable->FieldByName(QStringLiteral("CODIGO_RACA")).SetAsInteger(1);
    f.MainTable->FieldByName(QStringLiteral("Quantidade")).SetAsFloat(10);
    f.MainTable->FieldByName(QStringLiteral("Média de Peso")).SetAsFloat(16);
    f.MainTable->FieldByName(QStringLiteral("Valor Arroba")).SetAsFloat(280);
    f.B_Grava->Click();
  });
  runner->then([&](Form&) {
    // The copy ran inside the refused save: the grid shows it until the dialog is gone.
    EXPECT_EQ(janela->Q_TabelaDesconto->RecordCount(), 12);
  });
  prompts->answer(korva::ui::mrNo);  // the closing dialog's "save?" question
  janela->SpeedButton6Click(janela->SpeedButton6);
  ASSERT_FALSE(prompts->texts().isEmpty());
  EXPECT_EQ(prompts->texts().first(), QStringLiteral("É necessário informar uma Justificativa para a inclusão do item!"));
  EXPECT_EQ(itensNoBanco(), 0);
  EXPECT_EQ(copia(), "");
  EXPECT_EQ(janela->Q_TabelaDesconto->RecordCount(), 0);
}

class TabelaDescontoBotoesTest : public OrdemCompraTabelaDescontoTest {
protected:
  void SetUp() override {
    OrdemCompraTabelaDescontoTest::SetUp();
    copiaEspecie(2);
    reabre(janela->Q_TabelaDesconto);
    framework::Habilita(janela->btnIncluirTabelaDesconto, true);
    framework::Habilita(janela->btnAlterarTabelaDesconto, true);
  }
  std::string linha(int id) {
    return banco(QStringLiteral("SELECT PERCENTUAL_DESCONTO || ':' || NVL(USUARIO_ALTERACAO, '-') || ':' || "
                                "NVL2(DATA_ALTERACAO, 'd', '-') FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO "
                                "WHERE ID_OC_TABELA_DESCONTO = %1")
                     .arg(id))
        .toString()
        .toStdString();
  }
  int reprocessos() {
    return banco("SELECT COUNT(*) FROM KORVA.LOG_KORVA WHERE ACTION = 'PKG_ALCADA_COMPRA_DIARIA.REPROCESSA_SALDO_PELA_OC'")
        .toInt();
  }
};

// The row dialog (the button and the double click) alters the current row: only "% Desconto"
// is open; the save stamps that row alone, the grid is read again on it and the dialog is gone.
TEST_F(TabelaDescontoBotoesTest, TheRowDialogChangesOnePercentage) {
  ASSERT_TRUE(janela->Q_TabelaDesconto->Locate(QStringLiteral("ID_OC_TABELA_DESCONTO"), 532));
  runner->then([&](Form& w) {
    auto& f = dynamic_cast<TF_TabelaDescontoDetalhe&>(w);
    EXPECT_EQ(F_TabelaDescontoDetalhe.data(), &f);
    EXPECT_TRUE(f.B_Novo->isHidden());
    EXPECT_FALSE(f.Grava1->isVisible());
    f.MainTable->FieldByName(QStringLiteral("PERCENTUAL_DESCONTO")).SetAsFloat(7.25);
    f.B_Grava->Click();
  });
  janela->tbvTabelaDescontoDblClick(janela->tbvTabelaDesconto);
  EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(runner->runs().size(), 1);
  EXPECT_EQ(linha(532), "7,25:" + std::string(korva::test::TestDatabase::kUser) + ":d");
  EXPECT_EQ(linha(531), "0:-:-");
  EXPECT_TRUE(F_TabelaDescontoDetalhe.isNull());
  auto* q = janela->Q_TabelaDesconto;
  EXPECT_EQ(q->State(), DataSetState::Browse);
  EXPECT_FALSE(q->UpdatesPending());
  EXPECT_EQ(q->FieldByName(QStringLiteral("ID_OC_TABELA_DESCONTO")).AsInteger(), 532);
  EXPECT_EQ(q->FieldByName(QStringLiteral("PERCENTUAL_DESCONTO")).DisplayText(), QStringLiteral("7,25"));

  // Disabled by the order's situation: nothing opens.
  framework::Habilita(janela->btnAlterarTabelaDesconto, false);
  janela->tbvTabelaDescontoDblClick(janela->tbvTabelaDesconto);
  framework::Habilita(janela->btnIncluirTabelaDesconto, false);
  janela->btnIncluirTabelaDescontoClick(janela->btnIncluirTabelaDesconto);
  EXPECT_EQ(runner->runs().size(), 1);
}

// A save that fails writes neither the new percentage nor a reprocessing of the day's cash; the
// row stays in edit for another try, and the dialog is released when closed.
TEST_F(TabelaDescontoBotoesTest, AFailingSaveLeavesNeitherThePercentageNorAReprocessing) {
  sql("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_ALCADA_COMPRA = 1 WHERE CODIGO_EMPRESA = 1");
  reabre(janela->Q_Parametros);
  ASSERT_TRUE(janela->Q_TabelaDesconto->Locate(QStringLiteral("ID_OC_TABELA_DESCONTO"), 532));
  const int antes = reprocessos();
  // The error window's text, recorded.
  QStringList erros;
  korva::ui::setExceptionHandler([&](std::exception_ptr e) { erros << korva::ui::exceptionText(e); });
  auto restaura = qScopeGuard([] { korva::ui::setExceptionHandler({}); });
  runner->then([&](Form& w) {
    auto& f = dynamic_cast<TF_TabelaDescontoDetalhe&>(w);
    f.MainTable->FieldByName(QStringLiteral("PERCENTUAL_DESCONTO")).SetAsFloat(7.25);
    sql("ALTER TABLE KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO RENAME COLUMN USUARIO_ALTERACAO TO USUARIO_X");
    f.B_Grava->Click();
  });
  runner->then([&](Form& w) {
    auto& f = dynamic_cast<TF_TabelaDescontoDetalhe&>(w);
    EXPECT_EQ(f.MainTable->State(), DataSetState::Edit);
    sql("ALTER TABLE KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO RENAME COLUMN USUARIO_X TO USUARIO_ALTERACAO");
    f.Close();
  });
  prompts->answer(korva::ui::mrNo);  // "Dados alterados. Deseja gravar o registro?"
  janela->btnAlterarTabelaDescontoClick(janela->btnAlterarTabelaDesconto);
  ASSERT_EQ(erros.size(), 1);
  EXPECT_TRUE(erros.first().contains(QStringLiteral("USUARIO_ALTERACAO"))) << erros.first().toStdString();
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
  EXPECT_EQ(linha(532), "2:-:-");
  EXPECT_EQ(reprocessos(), antes);
  EXPECT_TRUE(F_TabelaDescontoDetalhe.isNull());
  EXPECT_EQ(janela->Q_TabelaDesconto->State(), DataSetState::Browse);
  EXPECT_FALSE(janela->Q_TabelaDesconto->UpdatesPending());
}

// "Incluir" shows the copy dialog over the window and reads the table again afterwards.
TEST_F(TabelaDescontoBotoesTest, TheInsertButtonCopiesThroughItsDialog) {
  prompts->answer(korva::ui::mrYes);
  runner->then([&](Form& w) {
    auto& f = dynamic_cast<TF_OrdemCompraDetalheInsereTabelaDesconto&>(w);
    EXPECT_EQ(F_OrdemCompraDetalheInsereTabelaDesconto.data(), &f);
    EXPECT_EQ(f.parentWidget(), janela.data());
    f.btnConfirmaClick(f.btnConfirma);
  });
  janela->btnIncluirTabelaDescontoClick(janela->btnIncluirTabelaDesconto);
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Existem 12 registro(s) a ser(em) gerados. Deseja continuar?")});
  EXPECT_EQ(copia(), "1:12 2:6");
  EXPECT_EQ(janela->Q_TabelaDesconto->RecordCount(), 18);
  EXPECT_TRUE(F_OrdemCompraDetalheInsereTabelaDesconto.isNull());
}

}  // namespace
