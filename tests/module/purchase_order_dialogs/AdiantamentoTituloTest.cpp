// An advance turned into a payable title through the real payable-title windows ("Gera Título",
// "Modifica Título"), its receipt as printed, and the buyer's walk over both tabs, pictured.
#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/purchase_order_dialogs/U_RAdiantamentoRecibo.h"
#include "platform/report/Output.h"
#include "fixtures/FaultVfs.h"
#include "platform/ui/Dispatcher.h"
#include "tests/module/purchase_order_dialogs/AdiantamentosFixture.h"
#include "tests/platform/report/ReportTestSupport.h"

namespace {

using korva::db::DataSetState;
using korva::test::FaultVfs;

// Every connection of this program goes through the fault-injecting files (disarmed they only
// pass through), so a save can be made to fail at any of its writes.
const bool kArquivosComFalhas = (FaultVfs::install(), true);
using korva::ui::Form;

class AdiantamentoTituloTest : public AdiantamentosFixture {
protected:
  static constexpr int kAdiantamento = 4261;

  void SetUp() override {
    AdiantamentosFixture::SetUp();
    validacao(1);  // no account questions in these walks
    concede(2003);
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ADIANTAMENTO_COMPRA_GADO (ID_ADIANTAMENTO_COMPRA_GADO, "
                       "ID_ORDEM_COMPRA_GADO, DATA_PAGAMENTO, VALOR, TIPO, FAVORECIDO, CODIGO_BANCO, AGENCIA, "
                       "DIGITO_AGENCIA, CONTA_CORRENTE, DIGITO_CONTA_CORRENTE, TIPO_CONTA, DEDUZ_ACERTO_FINAL, "
                       "SEQUENCIAL_ESPECIE_TITULO, CODIGO_EMPENHO, CODIGO_EMPRESA_LOCAL) VALUES (%1, %2, "
                       "TRUNC(SYSDATE) + 5, 500, 'COMPRA', 'Antônio Carlos Ferreira', 237, '0123', '1', '50077', '0', "
                       "1, 0, 2003, 1101, 1)")
            .arg(kAdiantamento)
            .arg(kOrdem));
    janela->Ativa_Adiantamento();
  }
  void concede(int especie) {
    korva::db::ParamMap p{{QStringLiteral("e"), especie}, {QStringLiteral("u"), UsuarioAtual().trimmed().toUpper()}};
    db.session().execute(QStringLiteral("INSERT INTO KORVA_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) "
                                        "SELECT :e, :u FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM "
                                        "KORVA_FIN.ESPECIE_TITULO_USUARIO WHERE ID_ESPECIE_TITULO = :e AND USUARIO = :u)"),
                         &p);
  }
  QVariant tituloDoAdiantamento() {
    return banco(QStringLiteral("SELECT SEQUENCIAL_TITULO_PAGAR FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO "
                                "WHERE ID_ADIANTAMENTO_COMPRA_GADO = %1")
                     .arg(kAdiantamento));
  }
  int titulos() { return banco("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR WHERE ORIGEM = 'A' AND NUMERO_TITULO = '42'").toInt(); }
  TF_Titulo_Pagar_Detalhe* editor() { return F_Titulo_Pagar ? F_Titulo_Pagar->Detalhe() : nullptr; }
};

// A kind the user may not use, or an open settlement, ends the click before any window.
TEST_F(AdiantamentoTituloTest, RefusalsComeBeforeAnyTitleWindow) {
  sql(QStringLiteral("UPDATE KORVA_PEC.ADIANTAMENTO_COMPRA_GADO SET SEQUENCIAL_ESPECIE_TITULO = 2004 "
                     "WHERE ID_ADIANTAMENTO_COMPRA_GADO = %1")
          .arg(kAdiantamento));
  janela->Ativa_Adiantamento();
  janela->SpeedButton7->Click();
  EXPECT_EQ(perguntas(), QStringList{QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!")});

  sql(QStringLiteral("UPDATE KORVA_PEC.ADIANTAMENTO_COMPRA_GADO SET SEQUENCIAL_ESPECIE_TITULO = 2003 "
                     "WHERE ID_ADIANTAMENTO_COMPRA_GADO = %1")
          .arg(kAdiantamento));
  sql(QStringLiteral("INSERT INTO KORVA_PEC.ACERTO (ID_ACERTO, ID_ORDEM_COMPRA_GADO, VALOR_ADIANTAMENTO, CANCELADO) "
                     "VALUES (4262, %1, 500, 0)")
          .arg(kOrdem));
  janela->Ativa_Adiantamento();
  prompts->clear();
  EXPECT_THROW(janela->SpeedButton7Click(janela->SpeedButton7), korva::Abort);
  EXPECT_EQ(perguntas().value(0).left(40), QStringLiteral("ATENÇÃO: É necessário desfazer os acerto"));
  EXPECT_TRUE(runner->runs().isEmpty());
  EXPECT_EQ(titulos(), 0);
  EXPECT_FALSE(F_Titulo_Pagar);
}

// The editor opens on the new title as the order fills it, origin and value locked; closed
// unsaved it leaves no link; saved, the advance takes its key, the supplier advance its id, and
// the next click opens that title; a title the user may not see is told.
TEST_F(AdiantamentoTituloTest, GeraTituloLinksTheSavedTitleAndModificaTituloOpensIt) {
  runner->then([&](Form& f) {
    TF_Titulo_Pagar_Detalhe* e = editor();
    ASSERT_TRUE(e);
    EXPECT_EQ(f.Caption(), e->Caption());
    EXPECT_TRUE(e->AtivaOuDesativa);
    EXPECT_FALSE(e->RG_Origem->isEnabled());
    EXPECT_FALSE(e->DBEdit2->isEnabled());
    EXPECT_TRUE(e->DBEdit7->ReadOnly());
    korva::db::Query* t = F_Titulo_Pagar->Q_TituloPagar;
    EXPECT_EQ(t->FieldByName(QStringLiteral("ORIGEM")).AsString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("VALOR")).AsFloat(), 500);
    // The net value, a computed column of the list opened without rows, shows as money.
    EXPECT_EQ(e->DBText13->text(), QStringLiteral("500,00"));
    EXPECT_EQ(t->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).AsInteger(), 2010);
    EXPECT_EQ(t->FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString(), QStringLiteral("ADT"));
    // The emission date is a day, and the local company shows its name before its field is left.
    EXPECT_EQ(t->FieldByName(QStringLiteral("DATA_EMISSAO")).AsDateTime().time(), QTime(0, 0));
    EXPECT_EQ(t->FieldByName(QStringLiteral("RAZAO_SOCIAL_LOCAL")).AsString(),
              banco(QStringLiteral("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1")).toString());
    EXPECT_FALSE(t->FieldByName(QStringLiteral("RAZAO_SOCIAL_LOCAL")).AsString().isEmpty());
    prompts->answer(korva::ui::mrNo);
    f.Close();
  });
  janela->SpeedButton7->Click();
  ASSERT_EQ(runner->runs().size(), 1);
  EXPECT_TRUE(tituloDoAdiantamento().isNull());
  EXPECT_EQ(titulos(), 0);
  EXPECT_FALSE(F_Titulo_Pagar);

  QVariant chave;
  runner->then([&](Form&) {
    korva::db::Query* t = F_Titulo_Pagar->Q_TituloPagar;
    chave = t->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsVariant();
    korva::db::ParamMap p{{QStringLiteral("t"), chave}};
    db.session().execute(QStringLiteral("INSERT INTO KORVA_FIN.ADIANTAMENTO_FORNECEDOR (ID_ADIANTAMENTO_FORNECEDOR, "
                                        "SEQUENCIAL_TITULO_PAGAR) VALUES (4263, :t)"),
                         &p);
    editor()->B_Grava->Click();
  });
  janela->SpeedButton7->Click();
  ASSERT_EQ(runner->runs().size(), 2);
  EXPECT_TRUE(chave.isValid());
  EXPECT_EQ(tituloDoAdiantamento(), chave);
  korva::db::ParamMap p{{QStringLiteral("t"), chave}};
  EXPECT_EQ(db.session()
                .scalar(QStringLiteral("SELECT ORIGEM || '|' || NUMERO_TITULO || '|' || TO_CHAR(VALOR) || '|' || "
                                       "SEQUENCIAL_ESPECIE_TITULO || '|' || COMPRA_GADO_APROVADA || '|' || "
                                       "ID_ADIANTAMENTO_FORNECEDOR || '|' || CODIGO_EMPENHO || '|' || "
                                       "TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') FROM KORVA_FIN.TITULO_PAGAR "
                                       "WHERE SEQUENCIAL_TITULO_PAGAR = :t"),
                        &p)
                .toString(),
            QStringLiteral("A|42|500|2003|0|4263|1101|%1")  // the company approves its orders: not approved yet
                .arg(QDate::currentDate().addDays(5).toString(QStringLiteral("dd/MM/yyyy"))));
  ASSERT_TRUE(adiantamentos()->Locate(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO"), kAdiantamento));
  EXPECT_EQ(janela->SpeedButton7->toolTip(), QStringLiteral("Modifica Título"));
  EXPECT_EQ(campo("DEDUZ_ACERTO_FINAL").AsInteger(), 0);  // the link post keeps the row's flag
  EXPECT_FALSE(F_Titulo_Pagar);

  // The second click opens the same title through the list's alter action (the editor's own
  // opening rules decide its controls).
  runner->then([&](Form& f) {
    TF_Titulo_Pagar_Detalhe* e = editor();
    ASSERT_TRUE(e);
    EXPECT_EQ(F_Titulo_Pagar->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsVariant(), chave);
    f.Close();
  });
  janela->SpeedButton7->Click();
  EXPECT_EQ(runner->runs().size(), 3);
  EXPECT_EQ(titulos(), 1);

  // Another user's title, of a kind this user may not use: not listed, told.
  db.session().execute(QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET USUARIO_CRIACAO = 'OUTRO', "
                                      "SEQUENCIAL_ESPECIE_TITULO = 2004 WHERE SEQUENCIAL_TITULO_PAGAR = :t"),
                       &p);
  prompts->clear();
  janela->SpeedButton7->Click();
  EXPECT_EQ(runner->runs().size(), 3);
  EXPECT_EQ(perguntas(), QStringList{QStringLiteral("Usuário não possui direitos para alterar este vencimento !")});
}

// "Ad&iciona" on the new title proposes its first modality row at the title's updated value.
TEST_F(AdiantamentoTituloTest, TheFirstModalityRowOfTheNewTitleStartsAtItsValue) {
  double proposto = -1;
  runner->then([&](Form& f) {
    TF_Titulo_Pagar_Detalhe* e = editor();
    ASSERT_TRUE(e);
    runner->then([&](Form& modalidade) {
      proposto = e->Q_Titulo_Modalidade->FieldByName(QStringLiteral("VALOR")).AsFloat();
      prompts->answer(korva::ui::mrNo);
      modalidade.Close();
    });
    ASSERT_TRUE(e->SpeedButton1->isEnabled());
    e->SpeedButton1->Click();
    prompts->answer(korva::ui::mrNo);
    f.Close();
  });
  janela->SpeedButton7->Click();
  EXPECT_EQ(runner->runs().size(), 2);
  EXPECT_DOUBLE_EQ(proposto, 500);
}

// The title and its link to the advance commit together: whichever write of the click fails
// (opening the editor, saving, linking), the database holds both or neither, and the click that
// meets no failure saves exactly one title, linked.
TEST_F(AdiantamentoTituloTest, GeraTituloCommitsTheTitleAndItsLinkTogether) {
  ASSERT_TRUE(kArquivosComFalhas);
  QStringList erros;
  korva::ui::setExceptionHandler([&](std::exception_ptr e) { erros << korva::ui::exceptionText(e); });
  auto semHandler = qScopeGuard([] { korva::ui::setExceptionHandler({}); });
  auto gravaEFecha = [&](Form& f) {
    korva::ui::dispatch([&] { editor()->B_Grava->Click(); });
    if (f.isVisible()) {
      prompts->answer(korva::ui::mrNo);
      f.Close();
    }
  };
  bool completou = false;
  bool passoPendente = false;  // a step the last click did not use (the editor never opened)
  int falhas = 0;
  for (int falhaEm = 1; falhaEm < 300 && !completou; ++falhaEm) {
    SCOPED_TRACE(falhaEm);
    erros.clear();
    if (!passoPendente) runner->then(gravaEFecha);
    const qsizetype rodadas = runner->runs().size();
    FaultVfs::failAt(falhaEm);
    korva::ui::dispatch([&] { janela->SpeedButton7->Click(); });
    completou = !FaultVfs::struck();
    FaultVfs::disarm();
    passoPendente = runner->runs().size() == rodadas;
    const QVariant ligado = tituloDoAdiantamento();
    if (titulos() == 0) {
      EXPECT_TRUE(ligado.isNull());
      EXPECT_FALSE(completou);
      ++falhas;
    } else {
      ASSERT_EQ(titulos(), 1);
      EXPECT_EQ(ligado, banco("SELECT SEQUENCIAL_TITULO_PAGAR FROM KORVA_FIN.TITULO_PAGAR WHERE ORIGEM = 'A' AND "
                              "NUMERO_TITULO = '42'"))
          << erros.join(u'\n').toStdString();
      if (!ligado.isNull()) break;  // linked: the next click would open it, not make another
    }
  }
  EXPECT_GE(falhas, 3);
  EXPECT_EQ(titulos(), 1);
  EXPECT_FALSE(tituloDoAdiantamento().isNull());
  janela->Ativa_Adiantamento();
  ASSERT_TRUE(adiantamentos()->Locate(QStringLiteral("ID_ADIANTAMENTO_COMPRA_GADO"), kAdiantamento));
  EXPECT_EQ(janela->SpeedButton7->toolTip(), QStringLiteral("Modifica Título"));
}

// Two copies on one page, the second marked "Cópia", each with the amount in words upper-cased
// in parentheses; the button previews it.
TEST_F(AdiantamentoTituloTest, TheReceiptPrintsTwoCopiesWithTheAmountInWords) {
  abre(janela->Q_Empresa, "CODIGO_EMPRESA", 1);
  const std::pair<double, const char*> casos[] = {{1, "(UM REAL)"},
                                                  {0.01, "(UM CENTAVO)"},
                                                  {2.5, "(DOIS REAIS E CINQUENTA CENTAVOS)"},
                                                  {100, "(CEM REAIS)"},
                                                  {1000000, "(UM MILHÃO DE REAIS)"}};
  for (const auto& [valor, extenso] : casos) {
    SCOPED_TRACE(extenso);
    sql(QStringLiteral("UPDATE KORVA_PEC.ADIANTAMENTO_COMPRA_GADO SET VALOR = %1 WHERE ID_ADIANTAMENTO_COMPRA_GADO = %2")
            .arg(valor, 0, 'f', 2)
            .arg(kAdiantamento));
    janela->Ativa_Adiantamento();
    TF_RAdiantamentoRecibo recibo;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("recibo.pdf"));
    korva::report::printToPdf(recibo.ppRelatorio->Generate(), arquivo);
    const QStringList paginas = korva::report::test::pdfPages(arquivo);
    ASSERT_EQ(paginas.size(), 1);
    const QString texto = paginas.first().simplified();
    EXPECT_EQ(texto.count(QString::fromUtf8(extenso)), 2) << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("DECLARO, para os devidos fins de direito")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("Frigorífico Demonstração Ltda")), 4);
    EXPECT_TRUE(texto.contains(QStringLiteral("Cópia")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1ª Via")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Antônio Carlos Ferreira")));
    EXPECT_TRUE(texto.contains(QStringLiteral("adiantamento para compras futuras")));
  }
  runner->thenResult(korva::ui::mrCancel);
  janela->SpeedButton8->Click();
  ASSERT_EQ(runner->runs().size(), 1);
  EXPECT_TRUE(runner->runs().first().name.contains(QStringLiteral("Preview")));
}

// The header's captions fit their boxes and do not run into the next one.
TEST_F(AdiantamentoTituloTest, TheReceiptsHeaderCaptionsFitTheirBoxes) {
  TF_RAdiantamentoRecibo recibo;
  QImage desenho(1, 1, QImage::Format_ARGB32);
  desenho.setDotsPerMeterX(qRound(96 / 0.0254));
  desenho.setDotsPerMeterY(qRound(96 / 0.0254));
  const char* nomes[] = {"lblValorRecebido", "lblRS", "txtValorRecebido"};
  double fimAnterior = 0;
  for (const char* nome : nomes) {
    SCOPED_TRACE(nome);
    auto* e = dynamic_cast<korva::report::TextElement*>(recibo.ppRelatorio->FindElement(QString::fromLatin1(nome)));
    ASSERT_NE(e, nullptr);
    auto* rotulo = dynamic_cast<korva::report::Label*>(e);
    if (rotulo) {
      EXPECT_LE(QFontMetricsF(e->Font, &desenho).horizontalAdvance(rotulo->Caption), e->Width) << e->Width;
    }
    EXPECT_GE(e->Left, fimAnterior);
    fimAnterior = e->Left + e->Width;
  }
}

// The buyer's walk: a PIX advance added and its account registered, the receipt previewed,
// "Gera Título" opening the editor with origin and value locked, saving filling "Chave" and
// turning the hint; on "Contas Bancárias" a rancher's account chosen and saved. Pictured in
// artefacts/adiantamentos.
TEST_F(AdiantamentoTituloTest, TheBuyersWalkOverAdvancesAndPayeeAccounts) {
  validacao(0);
  sql(QStringLiteral("DELETE FROM KORVA_PEC.ADIANTAMENTO_COMPRA_GADO WHERE ID_ADIANTAMENTO_COMPRA_GADO = %1")
          .arg(kAdiantamento));
  const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefacts/adiantamentos"));
  QDir().mkpath(pasta);
  QStringList salvas;
  // The order window goes back to its first page when it reopens after a dialog: each
  // picture of it names the page it shows.
  auto foto = [&](QWidget* w, const QString& nome, korva::ui::TabSheet* pagina = nullptr) {
    if (pagina) janela->PageControl2->SetActivePage(pagina);
    QApplication::processEvents();
    const QImage imagem = w->grab().toImage();
    if (!imagem.isNull() && imagem.save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"))) salvas << nome;
  };
  janela->setWindowState(Qt::WindowNoState);
  janela->resize(1280, 800);
  janela->PageControl2->SetActivePage(janela->TabSheet5);
  janela->show();

  // A PIX advance by e-mail key, its account registered after the save.
  runner->then([&](Form& f) {
    auto& d = dynamic_cast<TF_OrdemCompraAdiantamento&>(f);
    poe({{"Tipo", QStringLiteral("COMPRA")}, {"Valor", 2500.0}, {"TIPO_CONTA", 3}});
    poe({{"TIPO_CHAVE", QStringLiteral("02")}, {"CHAVE_PIX", QStringLiteral("antonio@fazendasantafe.com.br")}});
    d.RegraFavorecido();
    ASSERT_TRUE(d.Q_Especie_Titulo->Locate(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), 2003));
    d.DBLookupComboBox1->setCurrentIndex(d.DBLookupComboBox1->findText(QStringLiteral("Adiantamento a Fornecedor")));
    foto(&d, QStringLiteral("dialogo_adiantamento"));
    prompts->answer(korva::ui::mrYes);
    d.B_Grava->Click();
  });
  janela->SpeedButton18->Click();
  EXPECT_EQ(perguntas(), QStringList{QStringLiteral("Deseja incluir no cadastro de contas correntes?")});
  EXPECT_EQ(contas(QStringLiteral("ID_ENTIDADE = 10 AND CHAVE_PIX = 'antonio@fazendasantafe.com.br' AND TIPO_CONTA = 3")),
            1);
  ASSERT_TRUE(adiantamentos()->Locate(QStringLiteral("Valor"), 2500.0));
  EXPECT_EQ(campo("SEQUENCIAL_ESPECIE_TITULO").AsInteger(), 2003);
  EXPECT_EQ(janela->SpeedButton7->toolTip(), QStringLiteral("Gera Título"));
  foto(janela, QStringLiteral("adiantamentos"), janela->TabSheet5);

  runner->then([&](Form& f) {
    foto(&f, QStringLiteral("recibo"));
    f.SetModalResult(korva::ui::mrCancel);
  });
  janela->SpeedButton8->Click();

  runner->then([&](Form& f) {
    TF_Titulo_Pagar_Detalhe* e = editor();
    ASSERT_TRUE(e);
    EXPECT_EQ(f.Caption(), QStringLiteral("Título Pagar Detalhe"));
    EXPECT_FALSE(e->RG_Origem->isEnabled());
    EXPECT_TRUE(e->DBEdit7->ReadOnly());
    foto(&f, QStringLiteral("titulo_pagar_detalhe"));
    e->B_Grava->Click();
  });
  janela->SpeedButton7->Click();
  ASSERT_TRUE(adiantamentos()->Locate(QStringLiteral("Valor"), 2500.0));
  EXPECT_FALSE(campo("SEQUENCIAL_TITULO_PAGAR").IsNull());
  EXPECT_EQ(janela->SpeedButton7->toolTip(), QStringLiteral("Modifica Título"));
  foto(janela, QStringLiteral("adiantamentos_com_titulo"), janela->TabSheet5);

  // "Contas Bancárias": the rancher's savings account chosen and saved.
  janela->PageControl2->SetActivePage(janela->tabContaBancaria);
  runner->then([&](Form& f) {
    auto& d = dynamic_cast<TF_OrdemCompraContaFavorecido&>(f);
    runner->then([](Form& w) {
      auto& p = dynamic_cast<TF_PesquisaGlobal5&>(w);
      ASSERT_TRUE(p.Query->Locate(QStringLiteral("Conta"), QStringLiteral("778812")));
      p.B_OKClick(nullptr);
    });
    d.SpeedButton3Click(d.SpeedButton3);
    foto(&d, QStringLiteral("dialogo_conta_favorecido"));
    d.B_Grava->Click();
  });
  janela->btn_NovoContaBancaria->Click();
  EXPECT_EQ(janela->Q_AcertoContasBancarias->RecordCount(), 1);
  foto(janela, QStringLiteral("contas_bancarias"), janela->tabContaBancaria);
  EXPECT_EQ(salvas.size(), 7) << salvas.join(QLatin1Char(' ')).toStdString();
  janela->hide();
}

}  // namespace
