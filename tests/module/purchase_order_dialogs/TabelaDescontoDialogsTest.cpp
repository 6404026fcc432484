// The two dialogs of an order's discount table: the copy of the company's rows by four filters
// (question, progress, a second run finding nothing), the filters' descriptions, the company's
// text, and the row dialog's key rule and exit rules.
#include <QScopeGuard>

#include "module/core/NumEdit.h"
#include "module/purchase_order_dialogs/ItensFixture.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "module/purchase_order_dialogs/U_TabelaDescontoDetalhe.h"
#include "platform/ui/ProgressBar.h"

namespace {

using korva::db::DataSetState;
using korva::ui::Form;

// Company 1's demo table: classes 1 and 2 are cattle (species 1), class 3 buffaloes (species 2);
// typifications 1 to 3, qualities 1 and 2: eighteen rows.
class TabelaDescontoDialogsTest : public ItensFixture {
protected:
  void SetUp() override {
    ItensFixture::SetUp();
    abre(janela->Q_TabelaDesconto, "ID_ORDEM_COMPRA_GADO", kOrdem);
  }
  // insere is a QPointer, so it is null here when no copy dialog was made or when the test has
  // already destroyed it; the check prevents a second Free. The dialog goes before the fixture's
  // own teardown because it was created over janela.
  void TearDown() override {
    if (insere) insere->Free();
    ItensFixture::TearDown();
  }

  // Counts in the database itself, not through Q_TabelaDesconto, so the result doesn't depend on
  // what that query had loaded when it was opened.
  int linhasDaOrdem() {
    return banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO WHERE ID_ORDEM_COMPRA_GADO = %1")
                     .arg(kOrdem))
        .toInt();
  }
  // The copy dialog over the detail window, shown (its show handler ran).
  TF_OrdemCompraDetalheInsereTabelaDesconto& dialogoInsere() {
    // Overwrites insere without freeing an earlier dialog, and TearDown frees just the last one: a
    // test that wants a second dialog must call insere->Free() first.
    insere = Form::Create<TF_OrdemCompraDetalheInsereTabelaDesconto>(janela.data());
    insere->Show();
    return *insere;
  }
  // Writes the four values without moving the focus, so a test can set up a combination without
  // leaving each edit in turn. 0 in a filter means any value.
  void filtros(TF_OrdemCompraDetalheInsereTabelaDesconto& f, int especie, int classe, int tipificacao, int qualidade) {
    f.nedtEspecie->SetValue(especie);
    f.nedtClassificacao->SetValue(classe);
    f.nedtTipificacao->SetValue(tipificacao);
    f.nedtQualidade->SetValue(qualidade);
  }

  QPointer<TF_OrdemCompraDetalheInsereTabelaDesconto> insere;
};

TEST_F(TabelaDescontoDialogsTest, TheCopyDialogAsShown) {
  auto& f = dialogoInsere();
  EXPECT_EQ(f.Caption(), QStringLiteral("Ordem Compra Inserir Tabela Desconto"));
  EXPECT_EQ(f.ActiveControl(), f.nedtEspecie);
  // TO_CHAR with '09' leaves the sign's blank before the digits.
  const QString razao = banco("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1").toString();
  EXPECT_EQ(f.txtEmpresa->text(), QStringLiteral(" 01 - ") + razao);
  EXPECT_EQ(f.barraDeProgresso->Position(), 0);
  EXPECT_EQ(f.btnConfirma->text(), QStringLiteral("&Confirma"));
  EXPECT_EQ(f.btnConfirma->toolTip(), QStringLiteral("Fechar a tela"));
  for (auto* b : {f.btnEspecie, f.btnClassificacao, f.btnTipificacao, f.btnQualidade})
    EXPECT_EQ(b->toolTip(), QStringLiteral("Pesquisa Acessores"));
  // The labels start without a trailing blank. Leaving a filter at 0 writes "< Todas > " with one,
  // and the comparisons are exact, so the two texts must not be merged.
  for (auto* t : {f.txtEspecie, f.txtClassificacao, f.txtTipificacao, f.txtQualidade})
    EXPECT_EQ(t->text(), QStringLiteral("< Todas >"));
}

// Leaving a filter: 0 or less is every value; a code is described; an unknown code empties the
// label and keeps the focus on the edit.
TEST_F(TabelaDescontoDialogsTest, TheFiltersDescribeTheirCodes) {
  auto& f = dialogoInsere();
  // One exit: codigo is typed in edit, texto must then show descricao, and recusa tells whether
  // leaving must be stopped by korva::Abort.
  struct Caso {
    TNumEdit* edit;
    korva::ui::Label* texto;
    int codigo;
    const char* descricao;
    bool recusa;
  };
  const Caso casos[] = {
      {f.nedtEspecie, f.txtEspecie, 0, "< Todas > ", false},
      {f.nedtEspecie, f.txtEspecie, -1, "< Todas > ", false},
      {f.nedtEspecie, f.txtEspecie, 2, "Bubalino", false},
      {f.nedtEspecie, f.txtEspecie, 99, "", true},
      {f.nedtClassificacao, f.txtClassificacao, 3, "Bubalino padrão", false},
      {f.nedtClassificacao, f.txtClassificacao, 99, "", true},
      {f.nedtTipificacao, f.txtTipificacao, 2, "Fêmea", false},
      {f.nedtTipificacao, f.txtTipificacao, 99, "", true},
      {f.nedtQualidade, f.txtQualidade, 2, "Regular", false},
      {f.nedtQualidade, f.txtQualidade, 99, "", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.edit->objectName().toStdString() + " " + std::to_string(c.codigo));
    // The edit needs the focus before the value is set, since it is the later move away from it
    // that runs the exit rule.
    f.SetActiveControl(c.edit);
    c.edit->SetValue(c.codigo);
    bool recusou = false;
    try {
      // The focus must land on another control or there is no exit to test: nedtEspecie hands it
      // to nedtQualidade, the other three hand it to nedtEspecie.
      f.SetActiveControl(f.nedtEspecie == c.edit ? static_cast<QWidget*>(f.nedtQualidade) : f.nedtEspecie);
    } catch (const korva::Abort&) {
      recusou = true;
    }
    EXPECT_EQ(recusou, c.recusa);
    EXPECT_EQ(c.texto->text(), QString::fromUtf8(c.descricao));
    if (c.recusa) {
      EXPECT_EQ(f.ActiveControl(), c.edit);
    }
    // After a refusal the focus is still on this edit. Without the reset, the next case's
    // SetActiveControl would leave it with 99 in it and abort outside the try; 0 is accepted on
    // exit.
    c.edit->SetValue(0);
  }
}

// The filters choose the company's rows the order lacks (0: any); answered "No", nothing is copied.
TEST_F(TabelaDescontoDialogsTest, TheFiltersChooseTheRows) {
  auto& f = dialogoInsere();
  struct Caso {
    int especie, classe, tipificacao, qualidade;
    int linhas;
  };
  // The counts follow from 3 classes x 3 typifications x 2 qualities = 18 rows. Species 2 has one
  // class, 1 x 3 x 2 = 6; species 1 has two, 2 x 3 x 2 = 12; species 1 with typification 3 and
  // quality 2 leaves 2 x 1 x 1 = 2; quality 2 alone gives 3 x 3 = 9. The last case asks for
  // buffaloes in class 1, a cattle class, so nothing matches.
  const Caso casos[] = {
      {2, 0, 0, 0, 6}, {1, 0, 0, 0, 12}, {1, 2, 0, 0, 6}, {1, 0, 3, 2, 2},
      {0, 0, 0, 2, 9}, {0, 3, 1, 1, 1}, {2, 1, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.especie) + "/" + std::to_string(c.classe) + "/" + std::to_string(c.tipificacao) +
                 "/" + std::to_string(c.qualidade));
    filtros(f, c.especie, c.classe, c.tipificacao, c.qualidade);
    // The same dialog serves all the cases, since "No" leaves it open; the earlier prompts are
    // dropped so that exactly one message belongs to each click.
    prompts->clear();
    prompts->answer(korva::ui::mrNo);
    f.btnConfirmaClick(f.btnConfirma);
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_EQ(prompts->texts().first(),
              c.linhas ? QStringLiteral("Existem %1 registro(s) a ser(em) gerados. Deseja continuar?").arg(c.linhas)
                       : QStringLiteral("Não existem registros a serem gerado(s)."));
    EXPECT_EQ(prompts->last().type, c.linhas ? korva::ui::MsgType::Confirmation : korva::ui::MsgType::Warning);
  }
  EXPECT_EQ(linhasDaOrdem(), 0);
  EXPECT_TRUE(f.isVisible());
}

// All filters at 0 copy every row the order lacks, with the table's percentage, the creation
// stamp and the progress to the end; the dialog closes. A second run finds nothing.
TEST_F(TabelaDescontoDialogsTest, CopyEverythingMissingThenNothingLeft) {
  // The order has all the company's rows but three (typification 3 of the buffaloes and the first
  // row of cattle); one of its percentages was changed on the order.
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO (ID_OC_TABELA_DESCONTO, ID_ORDEM_COMPRA_GADO, "
                     "ID_TABELA_DESCONTO, PERCENTUAL_DESCONTO) SELECT 500 + ID_TABELA_DESCONTO, %1, ID_TABELA_DESCONTO, "
                     "PERCENTUAL_DESCONTO FROM KORVA_PEC.TABELA_DESCONTO WHERE CODIGO_EMPRESA = 1 "
                     "AND NOT (ID_CLASSIFICACAO_PESAGEM = 3 AND ID_TIPIFICACAO_GADO = 3) AND ID_TABELA_DESCONTO <> 11")
          .arg(kOrdem));
  // Order rows were keyed 500 + table id, so 531 is the order's copy of table row 31. Its 50 must
  // survive the run, which shows that rows the order already has are not overwritten.
  sql("UPDATE KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO SET PERCENTUAL_DESCONTO = 50 WHERE ID_OC_TABELA_DESCONTO = 531");
  // Another company's row never comes.
  sql("INSERT INTO KORVA_PEC.TABELA_DESCONTO (ID_TABELA_DESCONTO, CODIGO_EMPRESA, ID_CLASSIFICACAO_PESAGEM, "
      "ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, PERCENTUAL_DESCONTO) VALUES (901, 2, 3, 3, 1, 1)");
  auto& f = dialogoInsere();
  prompts->answer(korva::ui::mrYes);
  f.btnConfirmaClick(f.btnConfirma);
  // The order starts with 18 - 3 = 15 rows; the missing ones are 11, 37 and 38. Row 901 would make
  // it 4 if the company were not checked.
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Existem 3 registro(s) a ser(em) gerados. Deseja continuar?")});
  EXPECT_EQ(f.barraDeProgresso->Max(), 3);
  EXPECT_EQ(f.barraDeProgresso->Position(), 3);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(linhasDaOrdem(), 18);
  // The setup's INSERT names no creation columns, so filtering on the stamp singles out the rows
  // made by the dialog. Each is listed as table id:percentage, in id order.
  EXPECT_EQ(banco(QStringLiteral(
                      "SELECT LISTAGG(OTD.ID_TABELA_DESCONTO || ':' || OTD.PERCENTUAL_DESCONTO, ' ') "
                      "WITHIN GROUP (ORDER BY OTD.ID_TABELA_DESCONTO) FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO OTD "
                      "WHERE OTD.ID_ORDEM_COMPRA_GADO = %1 AND OTD.USUARIO_CRIACAO = USER AND OTD.DATA_CRIACAO IS NOT NULL")
                      .arg(kOrdem))
                .toString(),
            QStringLiteral("11:3 37:100 38:102"));
  EXPECT_EQ(banco("SELECT PERCENTUAL_DESCONTO FROM KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO WHERE ID_OC_TABELA_DESCONTO = 531")
                .toDouble(),
            50);

  // Frees the first dialog before insere is pointed at the new one.
  insere->Free();
  auto& g = dialogoInsere();
  prompts->clear();
  // No answer is queued: with no rows to copy the dialog warns and asks nothing.
  g.btnConfirmaClick(g.btnConfirma);
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("Não existem registros a serem gerado(s).")});
  EXPECT_EQ(linhasDaOrdem(), 18);
}

// The weight-class search needs a species first.
TEST_F(TabelaDescontoDialogsTest, TheClassSearchNeedsASpecies) {
  auto& f = dialogoInsere();
  f.nedtEspecie->setText(QString());
  // The dialog opens with the focus on nedtEspecie, so it is moved away first; otherwise the focus
  // check below would pass even if the click did nothing to it.
  f.SetActiveControl(f.nedtQualidade);
  f.btnClassificacaoClick(f.btnClassificacao);
  EXPECT_EQ(prompts->texts(), QStringList{QStringLiteral("É necessário informar a Espécie Gado!")});
  EXPECT_EQ(f.ActiveControl(), f.nedtEspecie);
  // No modal form was run, so the refusal comes before the search window opens.
  EXPECT_TRUE(runner->runs().isEmpty());
}

// The row dialog on a stored row: only "% Desconto" is open and focused; on a new row the key
// is typed, with the exit rules filling the descriptions.
TEST_F(TabelaDescontoDialogsTest, TheRowDialogsKeyRule) {
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ORDEM_COMPRA_TABELA_DESCONTO (ID_OC_TABELA_DESCONTO, ID_ORDEM_COMPRA_GADO, "
                     "ID_TABELA_DESCONTO, PERCENTUAL_DESCONTO) VALUES (531, %1, 31, 0)")
          .arg(kOrdem));
  // SetUp opened the query before this row was inserted; it has to be read again for
  // AlteraRegistro to find the row.
  reabre(janela->Q_TabelaDesconto);
  auto* dialogo = Form::Create<TF_TabelaDescontoDetalhe>(janela.data());
  // TearDown knows only insere, so this dialog needs its own release, on every way out of the
  // test.
  auto libera = qScopeGuard([dialogo] { dialogo->Free(); });
  // One letter per control, E for enabled and - for disabled: edit and button of species, class,
  // typification and quality, then the discount edit. "--------E" therefore means that only the
  // discount is open.
  auto chaves = [dialogo] {
    QString s;
    for (QWidget* w : std::initializer_list<QWidget*>{dialogo->edtEspecie, dialogo->btnEspecie, dialogo->edtClassificacao,
                                                      dialogo->btnClassificacao, dialogo->edtTipificacao,
                                                      dialogo->btnTipificacao, dialogo->edtQualidade,
                                                      dialogo->btnQualidade, dialogo->edtDesconto})
      s += w->isEnabled() ? QLatin1Char('E') : QLatin1Char('-');
    return s;
  };
  // Filled inside the modal steps and compared after the dialog returns: if a step never ran, its
  // string stays empty and the comparison fails.
  QString alterando, inserindo;
  // The step must be queued before AlteraRegistro, which runs the dialog; it ends that run itself
  // by setting the modal result.
  runner->then([&](Form&) {
    alterando = chaves();
    EXPECT_EQ(dialogo->ActiveControl(), dialogo->edtDesconto);
    EXPECT_EQ(dialogo->vCodigoEmpresa, 1);
    EXPECT_EQ(dialogo->txtEmpresa->text().left(5), QStringLiteral("01 - "));
    EXPECT_EQ(dialogo->txtEspecie->text(), QStringLiteral("Bubalino"));
    dialogo->SetModalResult(korva::ui::mrCancel);
  });
  dialogo->AlteraRegistro(janela->Q_TabelaDesconto);
  EXPECT_EQ(alterando, QStringLiteral("--------E"));
  EXPECT_EQ(dialogo->Caption(), QStringLiteral("Tabela Desconto Detalhe"));

  runner->then([&](Form&) {
    inserindo = chaves();
    EXPECT_EQ(dialogo->ActiveControl(), dialogo->edtEspecie);
    auto* t = dialogo->MainTable;
    // Types a code and leaves the edit for edtDesconto; false means that the exit rule refused
    // with korva::Abort. Field and text get the same value, so the rule sees one code whichever it
    // reads.
    auto sai = [&](korva::ui::DbEdit* e, const char* campo, const QVariant& v) {
      dialogo->SetActiveControl(e);
      t->FieldByName(QString::fromLatin1(campo)).SetValue(v);
      e->setText(v.toString());
      try {
        dialogo->SetActiveControl(dialogo->edtDesconto);
        return true;
      } catch (const korva::Abort&) {
        return false;
      }
    };
    auto valor = [t](const char* campo) { return t->FieldByName(QString::fromLatin1(campo)).AsString(); };
    EXPECT_TRUE(sai(dialogo->edtEspecie, "ID_ESPECIE_GADO", 2));
    EXPECT_EQ(valor("DESC_ESPECIE_GADO"), QStringLiteral("Bubalino"));
    EXPECT_FALSE(sai(dialogo->edtEspecie, "ID_ESPECIE_GADO", 99));
    // The joined text is empty only if both code and description were cleared; the copy dialog's
    // refusal checks just the label.
    EXPECT_EQ(valor("ID_ESPECIE_GADO") + valor("DESC_ESPECIE_GADO"), QString());
    EXPECT_EQ(dialogo->ActiveControl(), dialogo->edtEspecie);
    // Back to species 1 because classes 1 and 2, used below, are cattle classes.
    EXPECT_TRUE(sai(dialogo->edtEspecie, "ID_ESPECIE_GADO", 1));
    EXPECT_TRUE(sai(dialogo->edtClassificacao, "ID_CLASSIFICACAO_PESAGEM", 1));
    EXPECT_EQ(valor("DESC_CLASSIFICACAO_PESAGEM") + "|" + valor("PESO_INICIAL") + "|" + valor("PESO_FINAL"),
              QStringLiteral("Até 270 kg|0|270"));
    EXPECT_FALSE(sai(dialogo->edtClassificacao, "ID_CLASSIFICACAO_PESAGEM", 99));
    EXPECT_EQ(valor("ID_CLASSIFICACAO_PESAGEM") + valor("DESC_CLASSIFICACAO_PESAGEM") + valor("PESO_INICIAL"), QString());
    EXPECT_TRUE(sai(dialogo->edtClassificacao, "ID_CLASSIFICACAO_PESAGEM", 2));
    EXPECT_TRUE(sai(dialogo->edtTipificacao, "ID_TIPIFICACAO_GADO", 3));
    EXPECT_EQ(valor("DESC_TIPIFICACAO_GADO"), QStringLiteral("Condenado"));
    // Quality 0 is accepted and stands for all qualities, here described without the trailing
    // blank of the copy dialog.
    EXPECT_TRUE(sai(dialogo->edtQualidade, "ID_QUALIDADE_CARCACA", 0));
    EXPECT_EQ(valor("DESC_QUALIDADE_CARCACA"), QStringLiteral("< Todas >"));
    EXPECT_TRUE(sai(dialogo->edtQualidade, "ID_QUALIDADE_CARCACA", 1));
    EXPECT_EQ(valor("DESC_QUALIDADE_CARCACA"), QStringLiteral("Boa"));
    // Drops the new row before the dialog closes, so the order still has just row 531 at the end.
    t->Cancel();
    dialogo->SetModalResult(korva::ui::mrCancel);
  });
  dialogo->NovoRegistro(janela->Q_TabelaDesconto);
  EXPECT_EQ(inserindo, QStringLiteral("EEEEEEEEE"));
  EXPECT_EQ(linhasDaOrdem(), 1);
}

}  // namespace
