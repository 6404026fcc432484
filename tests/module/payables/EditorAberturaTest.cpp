// The payable-title editor opened through the list window, as the purchase-order window and
// the list's own "&Novo" and "&Altera" open it: the opening rules over real titles, the data
// steps of the opening (pages, captions, messages), and a screenshot of every page.
#include <QDir>

#include "module/framework/AcaoPendente.h"
#include "platform/ui/ControlExtras.h"
#include "platform/ui/Language.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {

namespace {

bool regra(QObject* o) { return framework::HabilitadoPelaRegra(o); }

}  // namespace

class EditorTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    exec("UPDATE KORVA.CONFIG_KORVA SET APROVACAO_PAGAMENTO = 1");
    exec("INSERT INTO KORVA_FIN.PARAMETROS (CODIGO_EMPRESA, ALTERA_TITULO_PAGAR, QTDE_APROVACAO_FINANCEIRA) "
         "VALUES (1, 0, 1)");
  }
  TF_Titulo_Pagar_Detalhe* editor(TF_Titulo_Pagar& lista) { return lista.Detalhe(); }
  void aprova(int chave, const char* tipo) {
    exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET SITUACAO_APROVACAO = :t WHERE SEQUENCIAL_TITULO_PAGAR = :k"),
         {{QStringLiteral("t"), QString::fromLatin1(tipo)}, {QStringLiteral("k"), chave}});
    exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, "
                        "SEQUENCIAL_TITULO_PAGAR, TIPO, USUARIO, DATA) VALUES (:k, :k, :t, 'TESTE', SYSDATE)"),
         {{QStringLiteral("t"), QString::fromLatin1(tipo)}, {QStringLiteral("k"), chave}});
  }
};

// The purchase-order window's new advance: it closes the supplier, the origin group and
// "&Novo" before showing; the opening rules keep what they do not name and override the rest.
TEST_F(EditorTest, ANewAdvanceOpensAsThePurchaseOrderWindowLeavesIt) {
  auto lista = criaJanela();
  abrePorChave(*lista, 1);
  TF_Titulo_Pagar_Detalhe* e = editor(*lista);
  lista->titulo = true;
  korva::db::Query& q = *lista->Q_TituloPagar;
  q.Insert();
  q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(8201);
  q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("Agropecuária Boa Vista S/A");
  q.FieldByName("ORIGEM").SetAsString("A");
  q.FieldByName("VALOR").SetAsFloat(500);
  q.FieldByName("NUMERO_TITULO").SetAsString("1500");
  e->AtivaOuDesativa = true;
  e->RG_Origem->SetReadOnly(true);
  e->RG_Origem->setEnabled(false);
  e->DBEdit2->setEnabled(false);
  e->b_Fornecedor->setEnabled(false);
  e->B_Novo->setEnabled(false);
  e->Novo1->setEnabled(false);
  e->DBEdit7->SetReadOnly(true);
  runner.then([&](korva::ui::Form& f) {
    EXPECT_EQ(korva::ui::PageCaption(e->TabSheet6), "Compensação");
    EXPECT_TRUE(e->PageControl1->TabVisible(e->TabSheet6));
    EXPECT_FALSE(e->p_Total->isHidden());
    EXPECT_FALSE(regra(e->RG_Origem));  // the advance's own rule
    EXPECT_FALSE(regra(e->DBEdit2));
    EXPECT_FALSE(regra(e->b_parcela));
    EXPECT_TRUE(regra(e->DBEdit20));  // a new title chooses its company
    EXPECT_FALSE(regra(e->B_Novo));   // no step enables the button: the caller's setting stays
    EXPECT_TRUE(regra(e->Novo1));     // the permission enables the item
    EXPECT_TRUE(e->DBEdit7->ReadOnly());
    EXPECT_FALSE(e->RG_Origem->ReadOnly());  // the permission makes the group writable again
    EXPECT_EQ(e->PageControl1->ActivePage(), e->TabSheet1);
    f.SetModalResult(korva::ui::mrCancel);
  });
  prompts.answer(korva::ui::mrNo);
  e->ShowModal();
  EXPECT_EQ(runner.runs().size(), 1);
}

// An approved title of a company that does not allow altering opens for viewing through the
// alter action: of its header nothing stays open; the approval history shows with two levels.
TEST_F(EditorTest, AnApprovedTitleOpensForViewingThroughTheAlterAction) {
  titulo(9001, 10);
  aprova(9001, "A");
  exec("UPDATE KORVA_FIN.PARAMETROS SET QTDE_APROVACAO_FINANCEIRA = 2");
  auto lista = criaJanela();
  abrePorChave(*lista, 9001);
  TF_Titulo_Pagar_Detalhe* e = editor(*lista);
  runner.then([&](korva::ui::Form& f) {
    EXPECT_FALSE(e->AtivaOuDesativa);
    for (QObject* c : std::initializer_list<QObject*>{e->DBEdit1, e->DBEdit15, e->DBEdit7, e->DBEdit13, e->B_Novo,
                                                      e->Novo1, e->DBEdit4})
      EXPECT_FALSE(regra(c)) << c->objectName().toStdString();
    EXPECT_TRUE(e->RG_Origem->ReadOnly());
    EXPECT_TRUE(e->edmObservacao->ReadOnly());
    EXPECT_TRUE(e->PageControl1->TabVisible(e->tbsHistoricoAprovacao));
    EXPECT_EQ(e->Q_HistoricoAprovacao->RecordCount(), 2);
    EXPECT_EQ(e->Q_HistoricoAprovacao->FieldByName("DESCRICAO").AsString(), "Criação");
    f.SetModalResult(korva::ui::mrCancel);
  });
  lista->B_Altera->Click();
  EXPECT_EQ(runner.runs().size(), 1);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// A visa'd title of a company that allows altering opens for change: the approval rule keeps
// its header closed but for the number, the caller's permission opens the values and the local
// company; a stored cheque request is told at every opening.
TEST_F(EditorTest, AVisadTitleOfACompanyThatAllowsAlteringOpensForChange) {
  titulo(9002, 10);
  aprova(9002, "V");
  exec("UPDATE KORVA_FIN.PARAMETROS SET ALTERA_TITULO_PAGAR = 1");
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET PEDIDO_CHEQUE = 1 WHERE SEQUENCIAL_TITULO_PAGAR = 9002");
  auto lista = criaJanela();
  abrePorChave(*lista, 9002);
  TF_Titulo_Pagar_Detalhe* e = editor(*lista);
  runner.then([&](korva::ui::Form& f) {
    EXPECT_TRUE(e->AtivaOuDesativa);
    EXPECT_TRUE(regra(e->DBEdit1));
    EXPECT_FALSE(regra(e->DBEdit15));
    EXPECT_FALSE(regra(e->DBEdit7));
    EXPECT_TRUE(regra(e->DBEdit13));
    EXPECT_TRUE(regra(e->DBEdit4));
    EXPECT_FALSE(e->PageControl1->TabVisible(e->tbsHistoricoAprovacao));
    f.SetModalResult(korva::ui::mrCancel);
  });
  prompts.answer(korva::ui::mrOk);
  lista->B_Altera->Click();
  ASSERT_FALSE(prompts.asked().isEmpty());
  EXPECT_EQ(prompts.asked().first().text,
            QStringLiteral("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !"));
  EXPECT_EQ(runner.runs().size(), 1);
}

// Every page of the editor, offscreen, in the three window languages.
TEST_F(EditorTest, EveryPageIsPicturedInTheThreeLanguages) {
  titulo(9003, 10);
  auto lista = criaJanela();
  abrePorChave(*lista, 9003);
  TF_Titulo_Pagar_Detalhe* e = editor(*lista);
  const QString pasta = QDir::current().absoluteFilePath(QStringLiteral("artefatos/titulo_pagar_detalhe"));
  QDir().mkpath(pasta);
  for (int idioma : {1, 2, 3}) {
    korva::ui::LanguageDispatcher::main().SetActiveLanguage(idioma);
    runner.then([&, idioma](korva::ui::Form& f) {
      for (int i = 0; i < e->PageControl1->count(); ++i) {
        auto* p = qobject_cast<korva::ui::TabSheet*>(static_cast<QTabWidget*>(e->PageControl1)->widget(i));
        if (!e->PageControl1->TabVisible(p)) continue;
        e->PageControl1->SetActivePage(p);
        const QString nome = QStringLiteral("%1/%2_%3.png").arg(pasta, p->objectName()).arg(idioma);
        EXPECT_TRUE(f.grab().save(nome)) << nome.toStdString();
      }
      EXPECT_EQ(f.width(), 1008);
      f.SetModalResult(korva::ui::mrCancel);
    });
    lista->B_Altera->Click();
  }
  korva::ui::LanguageDispatcher::main().SetActiveLanguage(1);
}

}  // namespace titulos
