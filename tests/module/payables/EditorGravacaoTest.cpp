// The editor's saves and closing over titles opened through the list window: the save
// question and its answers, a save that fails at the question, the refusals of "&Grava" and
// "&Novo" saving and opening the next title.
#include "module/framework/AcaoPendente.h"
#include "platform/db/Errors.h"
#include "platform/db/RowVersion.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {

namespace {

using korva::db::DataSetState;

class GravacaoTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    // A minimum term above the title's: it never stops a closing that asked its question.
    exec("INSERT INTO KORVA_FIN.PARAMETROS (CODIGO_EMPRESA, DIAS_MINIMO_VENCIMENTO) VALUES (1, 60)");
    titulo(9301, 20);
    lista = criaJanela();
    abrePorChave(*lista, 9301);
    e = lista->Detalhe();
  }
  void TearDown() override {
    lista.reset();
    TitulosTest::TearDown();
  }
  korva::db::Field& campo(const char* nome) { return lista->Q_TituloPagar->FieldByName(QString::fromLatin1(nome)); }
  QString armazenado(const char* coluna) {
    return scalar(QStringLiteral("SELECT %1 FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9301")
                      .arg(QString::fromLatin1(coluna)),
                  {})
        .toString();
  }
  std::unique_ptr<TF_Titulo_Pagar> lista;
  TF_Titulo_Pagar_Detalhe* e = nullptr;
};

// Nothing changed asks nothing; a change asks, and Yes saves, No discards (and is noted),
// Cancel keeps the window open on the changed row.
TEST_F(GravacaoTest, ClosingAsksForChangesAndFollowsTheAnswer) {
  const struct {
    const char* nome;
    bool muda;
    int resposta;
    const char* gravado;
    bool naoGravou;
  } casos[] = {{"unchanged", false, 0, "N9301", false},
               {"yes", true, korva::ui::mrYes, "GRAVADO", false},
               {"no", true, korva::ui::mrNo, "GRAVADO", true},
               {"cancel", true, korva::ui::mrCancel, "GRAVADO", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    prompts.clear();
    e->nao_gravou = false;
    runner.then([&](korva::ui::Form& f) {
      if (c.muda) campo("NUMERO_TITULO").SetAsString(c.resposta == korva::ui::mrYes ? "GRAVADO" : "OUTRO");
      if (c.resposta) prompts.answer(c.resposta);
      f.Close();
    });
    if (c.resposta == korva::ui::mrCancel)
      runner.then([&](korva::ui::Form& f) {
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(campo("NUMERO_TITULO").AsString(), QStringLiteral("OUTRO"));
        prompts.answer(korva::ui::mrNo);
        f.Close();
      });
    lista->B_Altera->Click();
    EXPECT_EQ(prompts.asked().size(), c.muda ? (c.resposta == korva::ui::mrCancel ? 2 : 1) : 0);
    EXPECT_EQ(armazenado("NUMERO_TITULO"), QString::fromLatin1(c.gravado));
    EXPECT_EQ(e->nao_gravou, c.naoGravou);
    EXPECT_EQ(lista->Q_TituloPagar->State(), DataSetState::Browse);
    EXPECT_FALSE(lista->Q_TituloPagar->UpdatesPending());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  }
}

// A save that fails at the question keeps the window open and ends the close there: the row
// keeps its change and the header controls are not given back.
TEST_F(GravacaoTest, ASaveThatFailsAtTheQuestionKeepsTheWindowOpen) {
  auto checagens = lista->Q_TituloPagar->BeforePost;
  runner.then([&](korva::ui::Form& f) {
    e->DBEdit7->setEnabled(false);
    campo("NUMERO_TITULO").SetAsString("FALHA");
    lista->Q_TituloPagar->BeforePost = [](korva::db::Dataset&) { throw korva::Error(QStringLiteral("recusado")); };
    prompts.answer(korva::ui::mrYes);
    f.Close();
  });
  runner.then([&](korva::ui::Form& f) {
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(e->DBEdit7->isEnabled());
    EXPECT_EQ(campo("NUMERO_TITULO").AsString(), QStringLiteral("FALHA"));
    lista->Q_TituloPagar->BeforePost = checagens;
    prompts.answer(korva::ui::mrNo);
    f.Close();
  });
  lista->B_Altera->Click();
  ASSERT_FALSE(errors.isEmpty());
  EXPECT_TRUE(errors.first().contains(QStringLiteral("recusado")));
  EXPECT_EQ(armazenado("NUMERO_TITULO"), QStringLiteral("N9301"));
}

// "&Grava" refuses a title without number or kind, and saves and closes one with both.
TEST_F(GravacaoTest, SaveRefusesATitleWithoutNumberOrKind) {
  runner.then([&](korva::ui::Form&) {
    for (const auto& [vazio, texto] : {std::pair{"NUMERO_TITULO", "Numero do Titulo Precisa Ser Preenchido !"},
                                       std::pair{"CODIGO_ESPECIE",
                                                 "Espécie de Título não permitida para o usuário! Por favor, verifique!"}}) {
      SCOPED_TRACE(vazio);
      const QVariant antes = campo(vazio).AsVariant();
      campo(vazio).Clear();
      prompts.clear();
      EXPECT_THROW(e->B_GravaClick(e->B_Grava), korva::Abort);
      ASSERT_EQ(prompts.asked().size(), 1);
      EXPECT_EQ(prompts.asked().first().text, QString::fromUtf8(texto));
      EXPECT_EQ(prompts.asked().first().type, korva::ui::MsgType::Error);
      campo(vazio).SetValue(antes);
    }
    campo("NUMERO_TITULO").SetAsString("NOVO NUMERO");
    e->B_Grava->Click();
  });
  lista->B_Altera->Click();
  EXPECT_EQ(runner.runs().size(), 1);
  EXPECT_EQ(armazenado("NUMERO_TITULO"), QStringLiteral("NOVO NUMERO"));
  EXPECT_EQ(lista->Q_TituloPagar->State(), DataSetState::Browse);
}

// "&Novo" saves the title, inserts the next one and opens it by the rules; "Gravar" saves
// inside the caller's own work and leaves the row in edit.
TEST_F(GravacaoTest, NewSavesInsertsAndOpensTheNextTitle) {
  runner.then([&](korva::ui::Form& f) {
    campo("NUMERO_TITULO").SetAsString("ANTES DO NOVO");
    e->B_NovoClick(e->B_Novo);
    EXPECT_EQ(lista->Q_TituloPagar->State(), DataSetState::Insert);
    EXPECT_TRUE(framework::HabilitadoPelaRegra(e->DBEdit20));
    EXPECT_FALSE(e->DBEdit20->ReadOnly());
    EXPECT_TRUE(framework::HabilitadoPelaRegra(e->RG_Origem));
    EXPECT_EQ(e->gerou_parcela, 0);
    prompts.answer(korva::ui::mrNo);
    f.Close();
  });
  lista->B_Altera->Click();
  EXPECT_EQ(armazenado("NUMERO_TITULO"), QStringLiteral("ANTES DO NOVO"));

  abrePorChave(*lista, 9301);
  lista->Q_TituloPagar->Edit();
  campo("NUMERO_TITULO").SetAsString("GRAVAR");
  e->Gravar(lista->Q_TituloPagar);
  EXPECT_EQ(lista->Q_TituloPagar->State(), DataSetState::Edit);
  EXPECT_FALSE(lista->Q_TituloPagar->UpdatesPending());
  EXPECT_EQ(armazenado("NUMERO_TITULO"), QStringLiteral("GRAVAR"));
}


// A save does not overwrite what another user saved since the title was read: it is refused
// with the text that says so, nothing of it is written, and the other user's remark and due
// date stay. Saves with no one in between go on one after the other, also over the columns
// the save writes as 0 (fine, interest) or as a whole day; reopened, the title saves again.
TEST_F(GravacaoTest, ASaveOverAnotherUsersChangeIsRefusedAndTheirChangeStays) {
  korva::db::Session& outro = db.openSession();
  const QDateTime vencimentoDoOutro = hoje.addDays(45).startOfDay();
  auto valor = [&](double v) {
    if (lista->Q_TituloPagar->State() == DataSetState::Browse) lista->Q_TituloPagar->Edit();
    campo("VALOR").SetAsFloat(v);
  };
  TitulosTest::noEditor(*lista, [&] {
    valor(150);
    campo("DATA_VENCIMENTO").SetAsDateTime(QDateTime(hoje.addDays(30), QTime(15, 45)));
    clica(e->B_Grava);
    valor(160);
    clica(e->B_Grava);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(armazenado("VALOR"), QStringLiteral("160"));
    EXPECT_EQ(armazenado("MULTA"), QStringLiteral("0"));

    korva::db::ParamMap p{{QStringLiteral("v"), vencimentoDoOutro}};
    outro.execute(QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET OBSERVACAO = 'do outro', DATA_VENCIMENTO = :v "
                                 "WHERE SEQUENCIAL_TITULO_PAGAR = 9301"),
                  &p);
    valor(170);
    clica(e->B_Grava);
  });
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(errors.first(), korva::db::rowVersionConflictText());
  EXPECT_FALSE(db.session().inTransaction());
  EXPECT_EQ(armazenado("VALOR"), QStringLiteral("160"));
  EXPECT_EQ(armazenado("OBSERVACAO"), QStringLiteral("do outro"));
  EXPECT_EQ(armazenado("DATA_VENCIMENTO"), vencimentoDoOutro.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));

  errors.clear();
  abrePorChave(*lista, 9301);
  TitulosTest::noEditor(*lista, [&] {
    valor(170);
    clica(e->B_Grava);
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_EQ(armazenado("VALOR"), QStringLiteral("170"));
  EXPECT_EQ(armazenado("OBSERVACAO"), QStringLiteral("do outro"));
}

}  // namespace

}  // namespace titulos
