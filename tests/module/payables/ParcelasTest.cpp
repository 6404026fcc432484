// "G&erar Parcelas" of the title editor, through the list window as the user reaches it: the
// installments' numbers, due dates, values and cost rows, the invoice's remainder, the stops
// that keep what was made before them, and a title that never stays without its cost rows.
#include <QScopeGuard>
#include <memory>

#include "module/payables/U_GerarParcelasContasPagar.h"
#include "platform/db/Errors.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {
namespace {

TEST(NumeroParcelaTest, TheInstallmentPartCountsOnAndTheSuffixStays) {
  const struct {
    const char* origem;
    QStringList esperados;
  } casos[] = {
      {"123-1", {"123-2", "123-3", "123-4"}},
      {"123-1/5", {"123-2/5", "123-3/5"}},
      {"A-1-B", {"A-2/B", "A-3/B"}},
      {"123/5", {"123-6", "123-7"}},
      {"NF-A", {"NF-1", "NF-2"}},
      {"12345", {"-12346", "-12347"}},
      {"123-", {"123-2", "123-3"}},          // an empty part counts as 1
      {"7-1-X/Y", {"7-2/X/Y", "7-3/X/Y"}},  // the suffix is the text as written
  };
  for (const auto& c : casos) {
    QStringList feitos;
    for (int i = 1; i <= c.esperados.size(); ++i) feitos << NumeroParcela(QString::fromUtf8(c.origem), i);
    EXPECT_EQ(feitos, c.esperados) << c.origem;
  }
}

class ParcelasTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    lista = criaJanela();
    e = lista->Detalhe();
  }
  void TearDown() override {
    lista.reset();
    TitulosTest::TearDown();
  }

  // The editor opened on the title through "&Altera"; in the installment dialog preenche sets
  // the fields, then "&OK" is clicked and confirmed, and the dialog closed. What the user was
  // told goes to avisos; the key the list shows afterwards to reaberto.
  void gera(int chave, const std::function<void(TF_GerarParcelasContasPagar&)>& preenche) {
    avisos.clear();
    abrePorChave(*lista, chave);
    noEditor(*lista, [&] {
      runner.then([&](korva::ui::Form& f) {
        auto& d = dynamic_cast<TF_GerarParcelasContasPagar&>(f);
        preenche(d);
        prompts.clear();
        prompts.answer(korva::ui::mrYes);
        korva::ui::dispatch([&] { d.B_OK->Click(); });
        for (const auto& a : prompts.asked()) avisos << a.text;
        novo = d.v_new_sequencial;
        mostrado = d.Label7->text();
        f.Close();
      });
      clica(e->b_parcela);
      reaberto = lista->Q_TituloPagar->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsInteger();
      emEdicao = lista->Q_TituloPagar->State() == korva::db::DataSetState::Edit;
      gerou = e->gerou_parcela;
    });
  }
  // N installments, days apart.
  static std::function<void(TF_GerarParcelasContasPagar&)> parcelas(int n) {
    return [n](TF_GerarParcelasContasPagar& d) { d.Edit1->SetText(QString::number(n)); };
  }
  void numero(int chave, const char* numero) {
    exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET NUMERO_TITULO = :n WHERE SEQUENCIAL_TITULO_PAGAR = :k"),
         {{QStringLiteral("n"), QString::fromUtf8(numero)}, {QStringLiteral("k"), chave}});
  }
  void custo(int id, int titulo, double valor) {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, "
                        "CODIGO_OBJETO_CUSTO, VALOR, ORIGEM) VALUES (:i, :t, 4201, :v, 'D')"),
         {{QStringLiteral("i"), id}, {QStringLiteral("t"), titulo}, {QStringLiteral("v"), valor}});
  }
  // The installments made (keys from the sequence), in key order: "number value due-date
  // origin [cost rows' values in key order]".
  QStringList feitas() {
    QStringList r;
    const QString chaves = scalar("SELECT LISTAGG(SEQUENCIAL_TITULO_PAGAR, ' ') WITHIN GROUP (ORDER BY 1) "
                                  "FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR >= 100000")
                               .toString();
    for (const QString& k : chaves.split(u' ', Qt::SkipEmptyParts)) {
      korva::db::ParamMap p{{QStringLiteral("k"), k.toInt()}};
      r << db.session()
                   .scalar(QStringLiteral("SELECT NUMERO_TITULO || ' ' || VALOR || ' ' || "
                                          "TO_CHAR(DATA_VENCIMENTO, 'DD/MM/YYYY') || ' ' || ORIGEM "
                                          "FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k"),
                           &p)
                   .toString() +
               QStringLiteral(" [") +
               db.session()
                   .scalar(QStringLiteral("SELECT LISTAGG(VALOR, ' ') WITHIN GROUP (ORDER BY ID_CUSTO_TITULO_PAGAR) "
                                          "FROM KORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :k"),
                           &p)
                   .toString() +
               u']';
    }
    return r;
  }

  std::unique_ptr<TF_Titulo_Pagar> lista;
  TF_Titulo_Pagar_Detalhe* e = nullptr;
  QStringList avisos;
  QString mostrado;  // the installment value the dialog showed at the end
  double novo = -1;
  int reaberto = 0;
  bool emEdicao = false;
  int gerou = 0;
};

// Days apart from the base date, or months from it as the database counts them (the last day of
// a month stays the last day).
TEST_F(ParcelasTest, DueDatesFollowTheChosenMode) {
  const struct {
    const char* nome;
    int modo;
    QDate base;
    QStringList vencimentos;
  } casos[] = {
      {"30 days from 10/01", 2, QDate(2025, 1, 10), {"09/02/2025", "11/03/2025"}},
      {"months from 31/01", 1, QDate(2025, 1, 31), {"28/02/2025", "31/03/2025"}},
      {"months from 28/02 of a common year", 1, QDate(2025, 2, 28), {"31/03/2025", "30/04/2025"}},
      {"a fixed date", 0, QDate(2025, 5, 5), {"05/05/2025", "05/05/2025"}},
  };
  int chave = 9401;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    titulo(chave, 20);
    numero(chave, "P-1");
    gera(chave, [&](TF_GerarParcelasContasPagar& d) {
      d.Edit1->SetText(QStringLiteral("2"));
      d.AdrockRadioGroup1->SetItemIndex(c.modo);
      d.cxDateEdit1->SetDate(c.base);
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_EQ(avisos.last(), QStringLiteral("Parcelas geradas com sucesso !"));
    QStringList vencimentos;
    for (const QString& f : feitas()) vencimentos << f.section(u' ', 2, 2);
    EXPECT_EQ(vencimentos, c.vencimentos);
    exec("DELETE FROM KORVA_FIN.TITULO_PAGAR");
    ++chave;
  }
}

// An entry invoice's last installment takes what the invoice still lacks, when anything does;
// the cost rows follow each installment's value, the one read last (by key) taking the
// difference. A forecast kept as the installments' origin takes no remainder. The list reopens
// on the last installment, in edit.
TEST_F(ParcelasTest, TheInvoiceRemainderAndTheCostRowsFollowTheValue) {
  for (const auto& [total, origem] : {std::pair{2500.0, "M"}, std::pair{2000.0, "M"}, std::pair{2500.0, "P"}}) {
    SCOPED_TRACE(std::to_string(total) + origem);
    const bool resto = total == 2500.0 && QLatin1String(origem) != QLatin1String("P");
    titulo(9401, 20, false, 1, 8101, 1000);
    numero(9401, "P-1");
    exec(QStringLiteral("INSERT INTO KORVA_MAT.NOTA_ENTRADA (ID_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, VALOR_TOTAL) "
                        "VALUES (9801, 9801, :t)"),
         {{QStringLiteral("t"), total}});
    exec(QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET ORIGEM = :o, SEQUENCIAL_NOTA_ENTRADA = 9801"),
         {{QStringLiteral("o"), QString::fromLatin1(origem)}});
    // Written out of key order: the 400.00 row has the higher key, so it is read last.
    custo(9902, 9401, 400);
    custo(9901, 9401, 600);
    gera(9401, parcelas(2));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    const QStringList f = feitas();
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].section(u' ', 0, 1) + u' ' + f[0].section(u' ', 3),
              QStringLiteral("P-2 1000 %1 [600 400]").arg(QLatin1String(origem)));
    if (resto) {
      EXPECT_EQ(f[1].section(u' ', 0, 1) + u' ' + f[1].section(u' ', 3),
                QStringLiteral("P-3 500 %1 [600 -100]").arg(QLatin1String(origem)));
      EXPECT_EQ(mostrado, QStringLiteral("500,00"));
    } else {
      EXPECT_EQ(f[1].section(u' ', 0, 1) + u' ' + f[1].section(u' ', 3),
                QStringLiteral("P-3 1000 %1 [600 400]").arg(QLatin1String(origem)));
    }
    const QVariant ultima = scalar("SELECT MAX(SEQUENCIAL_TITULO_PAGAR) FROM KORVA_FIN.TITULO_PAGAR");
    EXPECT_EQ(novo, ultima.toDouble());
    EXPECT_EQ(reaberto, ultima.toInt());
    EXPECT_TRUE(emEdicao);
    EXPECT_EQ(gerou, 1);
    // The copies keep the title's columns and are the session user's.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR >= 100000 "
                     "AND T.CODIGO_FORNECEDOR = 8201 AND T.SEQUENCIAL_ESPECIE_TITULO = 8101 AND T.CODIGO_EMPRESA = 1 "
                     "AND T.SEQUENCIAL_NOTA_ENTRADA = 9801 AND T.USUARIO_CRIACAO = USER AND T.CODIGO_USUARIO = UID")
                  .toInt(),
              2);
    exec("DELETE FROM KORVA_FIN.TITULO_PAGAR");
    exec("DELETE FROM KORVA_MAT.NOTA_ENTRADA WHERE ID_NOTA_ENTRADA = 9801");
  }
}

// A stop ends the generation at that installment: those before it stay, no success is told,
// and the list reopens on the last one made. A forecast needs its local company and its date.
TEST_F(ParcelasTest, AStopKeepsTheInstallmentsMadeBeforeIt) {
  titulo(9401, 20);
  numero(9401, "P-1");
  titulo(9402, 20);
  numero(9402, "P-3");
  gera(9401, parcelas(3));
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  EXPECT_EQ(avisos, (QStringList{QStringLiteral("Confirma a criação das parcelas?"),
                                 QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo "
                                                "número, fornecedor, espécie e empresa!")}));
  const QStringList f = feitas();
  ASSERT_EQ(f.size(), 1);
  EXPECT_TRUE(f[0].startsWith(QStringLiteral("P-2 ")));
  const int parcela = scalar("SELECT SEQUENCIAL_TITULO_PAGAR FROM KORVA_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = 'P-2'").toInt();
  EXPECT_EQ(novo, parcela);
  EXPECT_EQ(reaberto, parcela);

  const struct {
    const char* nome;
    const char* empresa;
    QDate emissao;
    const char* aviso;
  } previsoes[] = {
      {"no local company", "", QDate(2025, 3, 1), "É necessário informar a Empresa Local!  "},
      {"no emission date", "2", QDate(), "É necessário informar data de Emissão!  "},
  };
  exec("DELETE FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR <> 9401");
  for (const auto& c : previsoes) {
    SCOPED_TRACE(c.nome);
    gera(9401, [&](TF_GerarParcelasContasPagar& d) {
      d.cxRadioGroup1->SetItemIndex(1);
      EXPECT_FALSE(d.Panel2->isHidden());
      EXPECT_EQ(d.EditEmpresaLocal->Text(), QStringLiteral("1"));
      d.EditEmpresaLocal->SetText(QString::fromUtf8(c.empresa));
      d.cxDateEdit2->SetDate(c.emissao);
    });
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_EQ(avisos.last(), QString::fromUtf8(c.aviso));
    EXPECT_EQ(novo, 0);
    EXPECT_EQ(reaberto, 9401);
    EXPECT_TRUE(feitas().isEmpty());
  }
  // Filled in: the forecast takes them, its origin "P".
  gera(9401, [&](TF_GerarParcelasContasPagar& d) {
    d.cxRadioGroup1->SetItemIndex(1);
    d.EditEmpresaLocal->SetText(QStringLiteral("2"));
    d.cxDateEdit2->SetDate(QDate(2025, 3, 1));
  });
  ASSERT_FALSE(avisos.isEmpty());
  EXPECT_EQ(avisos.last(), QStringLiteral("Parcelas geradas com sucesso !"));
  EXPECT_EQ(scalar("SELECT ORIGEM || ' ' || CODIGO_EMPRESA_LOCAL || ' ' || TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') "
                   "FROM KORVA_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = 'P-2'")
                .toString(),
            QStringLiteral("P 2 01/03/2025"));
}

// A cost copy that fails takes its installment's title back with it; the installments before
// stay whole and the error reaches the error window.
TEST_F(ParcelasTest, AFailedCostCopyLeavesNoTitle) {
  auto chamadas = std::make_shared<int>(0);
  korva::db::oracle::PackageRegistry::instance().addFunction(
      QStringLiteral("KORVA_FIN.PKG_TESTE_PARCELA.FALHA"), [chamadas](korva::db::oracle::CallContext&) -> QVariant {
        if (++*chamadas == 3) throw korva::Error(QStringLiteral("ORA-20001: sem espaço"));
        return 0;
      });
  exec("CREATE TRIGGER KORVA_FIN.TG_TESTE_PARCELA AFTER INSERT ON KORVA_FIN.CUSTO_TITULO_PAGAR\n"
       "FOR EACH ROW\nBEGIN\n  SELECT KORVA_FIN.PKG_TESTE_PARCELA.FALHA() FROM DUAL;\nEND;");
  titulo(9401, 20);
  numero(9401, "P-1");
  custo(9901, 9401, 60);
  custo(9902, 9401, 40);
  *chamadas = 0;
  gera(9401, parcelas(2));
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("sem espaço"))) << errors[0].toStdString();
  EXPECT_FALSE(avisos.contains(QStringLiteral("Parcelas geradas com sucesso !")));
  QStringList f = feitas();
  ASSERT_EQ(f.size(), 1);
  EXPECT_TRUE(f[0].startsWith(QStringLiteral("P-2 100 "))) << f[0].toStdString();
  EXPECT_TRUE(f[0].endsWith(QStringLiteral("[60 40]"))) << f[0].toStdString();
  EXPECT_EQ(novo, 0);
  EXPECT_EQ(reaberto, 9401);
}

// The dialog's own refusals: no count, a count that is no number.
TEST_F(ParcelasTest, TheCountIsRequiredAndMustBeAnInteger) {
  titulo(9401, 20);
  numero(9401, "P-1");
  gera(9401, [](TF_GerarParcelasContasPagar& d) { d.Edit1->SetText(QString()); });
  EXPECT_EQ(avisos, QStringList{QStringLiteral("Digite a quantidade de parcelas !")});
  gera(9401, [](TF_GerarParcelasContasPagar& d) { d.Edit1->SetText(QStringLiteral("2,5")); });
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("is not a valid integer value"))) << errors[0].toStdString();
  EXPECT_TRUE(feitas().isEmpty());
}

// The demo's invoice title: two installments, the last one the invoice's remainder, and the list
// reopened on it.
class ParcelasDemoTest : public TitulosTest {
public:
  void SetUp() override { abreDemo(); }
};

TEST_F(ParcelasDemoTest, TheDemoInvoiceTitleSplitsWithItsRemainder) {
  auto lista = criaJanela();
  TF_Titulo_Pagar_Detalhe* e = lista->Detalhe();
  abrePorChave(*lista, 8300);
  QString numeroReaberto;
  noEditor(*lista, [&] {
    EXPECT_TRUE(e->b_parcela->isEnabled());
    runner.then([&](korva::ui::Form& f) {
      auto& d = dynamic_cast<TF_GerarParcelasContasPagar&>(f);
      EXPECT_EQ(d.Edit1->Text(), QStringLiteral("1"));
      EXPECT_EQ(d.AdrockRadioGroup1->ItemIndex(), 2);
      EXPECT_TRUE(d.Label5->isHidden());
      d.Edit1->SetText(QStringLiteral("2"));
      prompts.answer(korva::ui::mrYes);
      korva::ui::dispatch([&] { d.B_OK->Click(); });
      f.Close();
    });
    clica(e->b_parcela);
    numeroReaberto = lista->Q_TituloPagar->FieldByName(QStringLiteral("NUMERO_TITULO")).AsString();
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  EXPECT_EQ(numeroReaberto, QStringLiteral("NF8300-3"));
  EXPECT_EQ(scalar("SELECT LISTAGG(NUMERO_TITULO || '=' || VALOR, ' ') "
                   "WITHIN GROUP (ORDER BY SEQUENCIAL_TITULO_PAGAR) FROM KORVA_FIN.TITULO_PAGAR "
                   "WHERE SEQUENCIAL_NOTA_ENTRADA = 8300")
                .toString(),
            QStringLiteral("NF8300-1=2000 NF8300-2=2000 NF8300-3=1000"));
}

}  // namespace
}  // namespace titulos
