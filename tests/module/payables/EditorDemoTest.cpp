// The editor on the demo data, as its users reach it through the list window: every demo title
// of an opening case shows as the rules decide for it, and a new title is filled through the
// header's searches, saved at the closing question and read back.
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "platform/ui/ControlExtras.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {
namespace {

using korva::db::Query;

bool regra(QObject* o) { return framework::HabilitadoPelaRegra(o); }

class EditorDemoTest : public TitulosTest {
public:
  void SetUp() override {
    abreDemo();
    criaPesquisas();
    lista = criaJanela();
    e = lista->Detalhe();
  }
  void TearDown() override {
    lista.reset();
    liberaPesquisas();
    TitulosTest::TearDown();
  }
  korva::db::Field& campo(const char* nome) { return lista->Q_TituloPagar->FieldByName(QString::fromLatin1(nome)); }
  // The next search picks the row whose column (0-based) holds valor; the word typed first
  // when the search has its word panel.
  void escolhe(Query* (*consulta)(), int coluna, const QVariant& valor, const QString& palavra = {}) {
    runner.then([consulta, coluna, valor, palavra](korva::ui::Form& f) {
      if (!palavra.isEmpty()) {
        F_PesquisaGlobal->Word_Search->SetText(palavra);
        F_PesquisaGlobal->B_Pesquisa->Click();
      }
      Query* q = consulta();
      f.SetModalResult(q->Locate(q->FieldAt(coluna).FieldName(), valor) ? korva::ui::mrOk : korva::ui::mrCancel);
    });
  }
  static Query* primeira() { return F_PesquisaGlobal->Query; }
  static Query* quinta() { return F_PesquisaGlobal5->Query; }

  std::unique_ptr<TF_Titulo_Pagar> lista;
  TF_Titulo_Pagar_Detalhe* e = nullptr;
};

// Each demo title opened through "&Altera" of the unshown list, as the purchase-order window
// drives it: what the rules give its hallmark controls and pages.
TEST_F(EditorDemoTest, EveryDemoOpeningCaseShowsAsTheRulesSay) {
  const struct {
    int chave;
    const char* nome;
    bool ativa;  // the list's decision: the title may be changed
    std::function<void(TF_Titulo_Pagar_Detalhe&)> confere;
  } casos[] = {
      {30000, "open under approval", true,
       [](TF_Titulo_Pagar_Detalhe& e) {
         EXPECT_TRUE(regra(e.DBEdit15));
         EXPECT_TRUE(regra(e.DBEdit7));
         EXPECT_TRUE(regra(e.RG_Origem));
         EXPECT_FALSE(e.PageControl1->TabVisible(e.TabSheet6));
         EXPECT_TRUE(e.PageControl1->TabVisible(e.tbsHistoricoAprovacao));  // company 1: two approvals
       }},
      {30001, "visa'd, the company does not allow altering", false,
       [](TF_Titulo_Pagar_Detalhe& e) {
         EXPECT_FALSE(regra(e.DBEdit1));
         EXPECT_FALSE(regra(e.DBEdit7));
         EXPECT_TRUE(e.RG_Origem->ReadOnly());
         EXPECT_TRUE(e.edmObservacao->ReadOnly());
       }},
      {30002, "approved", false,
       [](TF_Titulo_Pagar_Detalhe& e) {
         EXPECT_FALSE(regra(e.DBEdit1));
         EXPECT_FALSE(regra(e.RG_Origem));
         EXPECT_EQ(e.Q_HistoricoAprovacao->RecordCount(), 3);  // creation, visa, approval
       }},
      {30003, "approved forecast", false,
       [](TF_Titulo_Pagar_Detalhe& e) {
         EXPECT_TRUE(regra(e.RG_Origem));
         EXPECT_TRUE(e.RG_Origem->ReadOnly());
         EXPECT_FALSE(e.PageControl1->TabVisible(e.TabSheet6));
       }},
      {30004, "contract", true,
       [](TF_Titulo_Pagar_Detalhe& e) {
         EXPECT_TRUE(e.B_Novo->isHidden());
         EXPECT_TRUE(e.Novo1->ShortCut().isEmpty());
         EXPECT_FALSE(e.DBEdit18->isHidden());
         EXPECT_TRUE(e.PageControl1->TabVisible(e.TabSheet6));
       }},
      {30005, "entry notes", true,
       [](TF_Titulo_Pagar_Detalhe& e) {
         EXPECT_TRUE(e.PageControl1->TabVisible(e.TabSheet6));
         EXPECT_EQ(korva::ui::PageCaption(e.TabSheet6), QStringLiteral("Nota Entrada"));
         EXPECT_FALSE(e.Label32->isHidden());
         EXPECT_FALSE(regra(e.DBEdit2));
         EXPECT_FALSE(regra(e.DBEdit20));
       }},
      {30006, "payroll", true,
       [](TF_Titulo_Pagar_Detalhe& e) {
         for (QObject* c : std::initializer_list<QObject*>{e.DBEdit1, e.DBEdit7, e.DBDateEdit3, e.edmObservacao, e.RG_Origem})
           EXPECT_FALSE(regra(c)) << c->objectName().toStdString();
         EXPECT_FALSE(e.edmObservacaoPagEletronico->ReadOnly());
       }},
      {30007, "conversion", true, [](TF_Titulo_Pagar_Detalhe& e) { EXPECT_FALSE(regra(e.RG_Origem)); }},
      {30008, "taxation", true,
       [](TF_Titulo_Pagar_Detalhe& e) {
         EXPECT_TRUE(e.DBEdit1->ReadOnly());  // the header's edits switched off
         EXPECT_TRUE(e.DBEdit2->ReadOnly());
         EXPECT_FALSE(regra(e.b_adiciona));
         EXPECT_TRUE(regra(e.b_modifica));
         EXPECT_TRUE(regra(e.edmObservacao));
         EXPECT_TRUE(regra(e.b_add_ocorrencia));
       }},
      {30009, "cheque requested", true, [](TF_Titulo_Pagar_Detalhe& e) { EXPECT_TRUE(regra(e.DBEdit7)); }},
      {30010, "integration, approved", false, [](TF_Titulo_Pagar_Detalhe& e) { EXPECT_TRUE(regra(e.RG_Origem)); }},
      {30011, "approved, the company allows altering", true,
       [](TF_Titulo_Pagar_Detalhe& e) {
         EXPECT_TRUE(regra(e.DBEdit1));
         EXPECT_TRUE(regra(e.DBEdit4));
         EXPECT_FALSE(regra(e.DBEdit7));
         EXPECT_FALSE(e.PageControl1->TabVisible(e.tbsHistoricoAprovacao));  // company 2: one approval
       }},
  };
  const QString cheque = QStringLiteral("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    prompts.clear();
    abrePorChave(*lista, c.chave);
    ASSERT_EQ(lista->Q_TituloPagar->RecordCount(), 1);
    runner.then([&](korva::ui::Form& f) {
      EXPECT_EQ(e->AtivaOuDesativa, c.ativa);
      c.confere(*e);
      f.SetModalResult(korva::ui::mrCancel);
    });
    prompts.answer(korva::ui::mrNo);
    lista->B_Altera->Click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    errors.clear();
    const bool avisou = std::any_of(prompts.asked().cbegin(), prompts.asked().cend(),
                                    [&](const auto& p) { return p.text == cheque; });
    EXPECT_EQ(avisou, c.chave == 30009);
  }
}

// A title shown for viewing (approved or visa'd, its company allows no changes) is never
// written: the user tabs through every control of every page and leaves with "&Sair", ready to
// answer "Sim"; no question comes and the stored title stays as it was, even with a payee
// whose account was never derived. Its payee field is read-only and its search disabled.
TEST_F(EditorDemoTest, AViewedTitleIsNeverWrittenWhateverControlTheUserLeaves) {
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET CODIGO_FAVORECIDO = 2014, ID_CONTA_CORRENTE_ENTIDADE = NULL "
       "WHERE SEQUENCIAL_TITULO_PAGAR = 30002");
  auto guardado = [this](int chave) {
    Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT * FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :K"));
    q.ParamByName(QStringLiteral("K")).SetAsInteger(chave);
    q.Open();
    QStringList valores;
    for (int i = 0; i < q.FieldCount(); ++i) valores << q.FieldAt(i).FieldName() + u'=' + q.FieldAt(i).AsString();
    return valores;
  };
  for (const int chave : {30002, 30001}) {
    SCOPED_TRACE(chave);
    const QStringList antes = guardado(chave);
    prompts.clear();
    abrePorChave(*lista, chave);
    runner.then([&](korva::ui::Form& f) {
      EXPECT_FALSE(e->AtivaOuDesativa);
      EXPECT_TRUE(e->edtFavorecido->ReadOnly());
      EXPECT_FALSE(regra(e->btnFavorecido));
      // The payee typed over as the repro did: the field is read-only, its exit writes nothing.
      if (chave == 30001) {
        e->edtFavorecido->setText(QStringLiteral("2014"));
        e->edtFavorecidoExit(e->edtFavorecido);
      }
      for (int i = 0; i < e->PageControl1->count(); ++i) {
        auto* pagina = qobject_cast<korva::ui::TabSheet*>(e->PageControl1->QTabWidget::widget(i));
        if (!pagina || !e->PageControl1->TabVisible(pagina)) continue;
        e->PageControl1->SetActivePage(pagina);
        e->PageControl1Change(e->PageControl1);
        QApplication::processEvents();
        for (QWidget* w : f.findChildren<QWidget*>()) {
          if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
          try {
            f.SetActiveControl(w);
          } catch (const std::exception&) {
          }
        }
      }
      try {
        f.SetActiveControl(nullptr);
      } catch (const std::exception&) {
      }
      prompts.clear();
      prompts.answer(korva::ui::mrYes);
      e->B_Sair->Click();
    });
    const auto corridas = runner.runs().size();
    lista->B_Altera->Click();
    EXPECT_EQ(runner.runs().size(), corridas + 1);
    EXPECT_FALSE(prompts.texts().contains(QStringLiteral("Dados alterados. Deseja gravar o registro?")));
    EXPECT_EQ(guardado(chave), antes);
  }
}

// "&Novo" of the list: the header filled through its searches (the bank found by a word typed
// in lower case), the closing question answered Yes, the title stored.
TEST_F(EditorDemoTest, ANewTitleIsFilledThroughTheSearchesAndSavedAtTheQuestion) {
  abrePorChave(*lista, 1);
  runner.then([&](korva::ui::Form& f) {
    EXPECT_EQ(lista->Q_TituloPagar->State(), korva::db::DataSetState::Insert);
    EXPECT_TRUE(regra(e->RG_Origem));
    EXPECT_TRUE(regra(e->DBEdit20));
    escolhe(quinta, 0, 1);
    e->b_EmpresaClick(nullptr);
    escolhe(primeira, 1, QStringLiteral("DUP"));
    e->B_EspecieClick(nullptr);
    escolhe(quinta, 1, 2103);
    e->b_FornecedorClick(nullptr);
    escolhe(primeira, 1, 237, QStringLiteral("bradesco"));
    e->b_BancoClick(nullptr);
    campo("NUMERO_TITULO").SetAsString("ED-NOVO");
    campo("DATA_VENCIMENTO_ORIGINAL").SetAsDateTime(hoje.addDays(10).startOfDay());
    campo("DATA_VENCIMENTO").SetAsDateTime(hoje.addDays(10).startOfDay());
    campo("VALOR").SetAsFloat(777.7);
    e->DBEdit7Exit(nullptr);
    EXPECT_EQ(campo("RAZAO_SOCIAL_FORNECEDOR").AsString(), QStringLiteral("Cooperativa Vale do Guaporé"));
    EXPECT_EQ(campo("NOME_BANCO").AsString(), QStringLiteral("BANCO BRADESCO S.A."));
    prompts.answer(korva::ui::mrYes);
    f.Close();
  });
  lista->B_Novo->Click();
  EXPECT_EQ(runner.runs().size(), 5);  // four searches and the editor
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  ASSERT_FALSE(prompts.asked().isEmpty());
  EXPECT_EQ(prompts.asked().last().text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
  EXPECT_EQ(scalar("SELECT CODIGO_EMPRESA || '|' || CODIGO_FORNECEDOR || '|' || CODIGO_BANCO || '|' || "
                   "SEQUENCIAL_ESPECIE_TITULO || '|' || TO_CHAR(VALOR) FROM KORVA_FIN.TITULO_PAGAR "
                   "WHERE NUMERO_TITULO = 'ED-NOVO'")
                .toString(),
            QStringLiteral("1|2103|237|2001|777,7"));
}

}  // namespace
}  // namespace titulos
