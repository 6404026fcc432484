// The criteria filters: condition lines with bound values by field class, the test query
// before the list changes, the grammar of the typed condition.
#include "DemoWindows.h"
#include "module/framework/C_FiltroGlobal.h"
#include "module/framework/C_FiltroGlobal2.h"
#include "module/framework/FiltroGramatica.h"

namespace fwtest {
namespace {

using korva::db::FieldType;
using korva::ui::Form;

// Any field other than the two named here counts as Float, which is why CODIGO and the oddly
// quoted field in the cases below expect double values such as 2.0 and 5.0.
FieldType tipoDemo(const QString& campo) {
  if (campo == QLatin1String("NOME")) return FieldType::String;
  if (campo == QLatin1String("DATA_CADASTRO")) return FieldType::DateTime;
  return FieldType::Float;
}

// Each case runs MontaCondicao on a set of rows and compares both halves of its result: the text
// lines, which hold only placeholders, and the typed values, in placeholder order. The connector
// of the first row is dropped and leaves two spaces; on later rows "OU" gives OR, while the
// unknown "X" falls back to AND.
TEST(FiltroGlobal2Lines, CriteriaBecomeLinesWithParametersByFieldClass) {
  using framework::CriterioFiltro;
  const QDateTime d1(QDate(2026, 2, 1), QTime(0, 0)), d2(QDate(2026, 3, 31), QTime(0, 0));
  // The inputs cover the conversions: " boi " loses its outer spaces, CONTENDO turns "o" into
  // "%o%", DENTRO splits "1, 3" into two placeholders and strips the quotes around listed strings,
  // NULO ignores both values and binds nothing, and a quote inside a field name is doubled.
  const struct {
    std::vector<CriterioFiltro> in;
    QStringList lines;
    std::vector<std::pair<FieldType, QVariant>> params;
  } cases[] = {
      {{{"E", "NOME", "IGUAL", " boi ", ""}}, {"  \"NOME\" = :FILTRO_1"}, {{FieldType::String, "boi"}}},
      {{{"E", "CODIGO", "MAIOR IGUAL", "2", ""}}, {"  \"CODIGO\" >= :FILTRO_1"}, {{FieldType::Float, 2.0}}},
      {{{"", "NOME", "CONTENDO", "o", ""}, {"OU", "NOME", "INICIADO", "V", ""}, {"X", "NOME", "FINALIZADO", "i", ""}},
       {"  \"NOME\" LIKE :FILTRO_1", "OR  \"NOME\" LIKE :FILTRO_2", "AND  \"NOME\" LIKE :FILTRO_3"},
       {{FieldType::String, "%o%"}, {FieldType::String, "V%"}, {FieldType::String, "%i"}}},
      {{{"E", "DATA_CADASTRO", "ENTRE", "01/02/2026", "31/03/2026"}},
       {"  \"DATA_CADASTRO\" BETWEEN :FILTRO_1 AND :FILTRO_2"},
       {{FieldType::DateTime, d1}, {FieldType::DateTime, d2}}},
      {{{"E", "CODIGO", "DENTRO", "1, 3", ""}}, {"  \"CODIGO\" IN (:FILTRO_1, :FILTRO_2)"},
       {{FieldType::Float, 1.0}, {FieldType::Float, 3.0}}},
      {{{"E", "NOME", "DENTRO", "'boi','Vaca'", ""}}, {"  \"NOME\" IN (:FILTRO_1, :FILTRO_2)"},
       {{FieldType::String, "boi"}, {FieldType::String, "Vaca"}}},
      {{{"E", "DATA_CADASTRO", "NULO", "ignorado", "x"}}, {"  \"DATA_CADASTRO\" IS NULL"}, {}},
      {{{"E", "Número \"Ordem\"", "IGUAL", "5", ""}}, {"  \"Número \"\"Ordem\"\"\" = :FILTRO_1"}, {{FieldType::Float, 5.0}}},
  };
  for (const auto& c : cases) {
    const framework::CondicaoFiltro r = framework::MontaCondicao(c.in, tipoDemo);
    EXPECT_EQ(r.Linhas, c.lines);
    // The size check must stop the test on a mismatch, because the loop below indexes Parametros
    // by the expected count.
    ASSERT_EQ(r.Parametros.size(), c.params.size()) << c.lines.join(" ").toStdString();
    for (size_t i = 0; i < c.params.size(); ++i) {
      EXPECT_EQ(r.Parametros[i].Tipo, c.params[i].first);
      EXPECT_EQ(r.Parametros[i].Valor, c.params[i].second);
    }
  }
  // The text has the right shape, but February has no 31st day, so the value is rejected by
  // calendar and not only by pattern.
  EXPECT_THROW(framework::MontaCondicao({{"E", "DATA_CADASTRO", "IGUAL", "31/02/2026", ""}}, tipoDemo),
               framework::ValorInvalido);
}

// Keeps the outcome of the last dialog run in ok, so a test can call filtra several times on one
// list and check the result after each.
class Filtro2Test : public BasesTest {
protected:
  // Runs the dialog on the list with the given rows confirmed.
  void filtra(korva::db::Query* list, std::vector<framework::CriterioFiltro> rows, bool confirm = true) {
    auto f = std::unique_ptr<TF_FiltroGlobal2>(Form::Create<TF_FiltroGlobal2>());
    // Queued before Filtro opens the dialog and run while it is open. Capturing f by reference
    // works because filtra does not return until Filtro has; rows and confirm are copied into the
    // step.
    runner.then([&, rows, confirm](Form&) {
      for (const auto& r : rows) {
        f->NavInsert->Click();
        auto set = [&](const char* n, const QString& v) { f->Q_Criterio->FieldByName(n).SetAsString(v); };
        set("CONECTOR", r.Conector);
        set("CAMPO", r.Campo);
        set("OPERADOR", r.Operador);
        set("VALOR1", r.Valor1);
        set("VALOR2", r.Valor2);
      }
      (confirm ? f->B_OK : f->B_Cancela)->Click();
    });
    f->Filtro(list);
    ok = f->OK;
  }
  // Builds an open list whose SQL carries both section markers. The starting condition has its own
  // parameter, which must be bound before Open; with the value 1 it lets all three demo rows
  // through.
  std::unique_ptr<korva::db::Query> lista() {
    auto q = std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"));
    q->SQL().Assign({QString::fromLatin1(kItemSql), "/* Clausula WHERE */", "WHERE CODIGO >= :minimo",
                     "/* Clausula ORDER BY */", "ORDER BY CODIGO"});
    q->ParamByName("minimo").SetAsInteger(1);
    q->Open();
    return q;
  }
  bool ok = false;
};

TEST_F(Filtro2Test, ConfirmedCriteriaRewriteTheListBetweenItsMarkers) {
  auto q = lista();
  // CODIGO 3 (Vaca) passes the first two criteria together, and CODIGO 1 enters through the OR,
  // which gives the two rows expected below.
  filtra(q.get(), {{"E", "CODIGO", "DENTRO", "1,2,3", ""}, {"E", "NOME", "INICIADO", "V", ""}, {"OU", "CODIGO", "IGUAL", "1", ""}});
  EXPECT_TRUE(ok);
  EXPECT_EQ(q->SQL().lines().last(), "ORDER BY CODIGO") << "the ordering part stays after the condition";
  EXPECT_EQ(q->RecordCount(), 2) << "(A AND B) OR C" << q->SQL().Text().toStdString();
  // The new condition replaces the old one instead of being added to it, so the old parameter has
  // to disappear from the text too.
  EXPECT_FALSE(q->SQL().Text().contains(":minimo"));

  // No rows: every row again, the condition gone with its marker.
  filtra(q.get(), {});
  EXPECT_TRUE(ok);
  EXPECT_EQ(q->RecordCount(), 3);
  EXPECT_FALSE(q->SQL().Text().contains("/* Clausula WHERE */"));

  // The previous run removed the WHERE marker, so this one also shows that a condition can be put
  // into a query that has only the ordering marker left.
  filtra(q.get(), {{"E", "DATA_CADASTRO", "NULO", "", ""}});
  EXPECT_EQ(q->RecordCount(), 1);
  filtra(q.get(), {{"E", "DATA_CADASTRO", "ENTRE", "01/01/2026", "01/03/2026"}});
  EXPECT_EQ(q->RecordCount(), 1);
  EXPECT_TRUE(prompts.asked().isEmpty());
}

// Covers three ways to end without a filter: a field the query does not have, a date that does not
// exist, and a cancel. In each, ok stays false and the SQL text must equal the copy taken at the
// start.
TEST_F(Filtro2Test, RefusedCriteriaLeaveTheListUnchanged) {
  auto q = lista();
  const QString before = q->SQL().Text();
  filtra(q.get(), {{"E", "NAO_EXISTE", "IGUAL", "1", ""}});
  EXPECT_FALSE(ok);
  EXPECT_EQ(prompts.last().text, "Erro no Critério de Seleção!");
  EXPECT_EQ(q->SQL().Text(), before);
  // Equal text alone would not show that the list is still usable; it must also be open with its
  // three rows.
  EXPECT_TRUE(q->Active());
  EXPECT_EQ(q->RecordCount(), 3);

  filtra(q.get(), {{"E", "DATA_CADASTRO", "IGUAL", "32/01/2026", ""}});
  EXPECT_FALSE(ok);
  EXPECT_EQ(prompts.last().text, "Data Inválida!\nFormato válido : DD/MM/AAAA");
  EXPECT_EQ(q->SQL().Text(), before);

  // The criterion itself is valid, so only the cancel button can account for the unchanged list.
  filtra(q.get(), {{"E", "CODIGO", "IGUAL", "2", ""}}, false);
  EXPECT_FALSE(ok);
  EXPECT_EQ(q->SQL().Text(), before);
}

TEST(FiltroGramatica, AcceptsTheOperatorButtonsAndRefusesTheRest) {
  // These are the fields a condition may name. The lookup tolerates case, as the unquoted nome
  // below is accepted, while SENHA is refused because it is not listed.
  const QStringList campos{"CODIGO", "NOME", "DATA_CADASTRO", "Número Ordem"};
  const char* aceitas[] = {
      "\"NOME\" = 'boi'",
      "\"CODIGO\" >= 2 AND \"NOME\" like '%o%' OR NOT (\"CODIGO\" <> -1)",
      "\"DATA_CADASTRO\" BETWEEN TO_DATE('01/02/2026', 'DD-MM-YYYY') AND TO_DATE('31/03/2026', 'DD-MM-YYYY')",
      "\"CODIGO\" IN (1, 2, 3) AND \"DATA_CADASTRO\" IS NOT NULL",
      "UPPER(nome) LIKE 'A%' AND TRUNC(\"DATA_CADASTRO\") = TO_DATE('01/02/2026', 'DD/MM/YYYY')",
      "\"Número Ordem\" = 5 AND \"NOME\" like 'd''a%'",
  };
  for (const char* c : aceitas) {
    QString why;
    const auto r = framework::VerificaCondicao(QString::fromUtf8(c), campos, "P", &why);
    // Must be an ASSERT, since r is dereferenced on the next line; why carries the parser's reason
    // into the failure message.
    ASSERT_TRUE(r) << c << ": " << why.toStdString();
    EXPECT_FALSE(r->Sql.contains('\'')) << "every literal is bound: " << r->Sql.toStdString();
  }
  // The accepted text is rebuilt, not copied: like becomes LIKE, the bare CODIGO gains quotes, and
  // literals are numbered from 1 after the given prefix. The doubled quote in 'd''a%' is undone in
  // the bound value, d'a%.
  const auto r = framework::VerificaCondicao("\"NOME\" like 'd''a%' AND CODIGO = 5", campos, "P");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Sql, "\"NOME\" LIKE :P1 AND \"CODIGO\" = :P2");
  EXPECT_EQ(r->Parametros[0].Valor.toString(), "d'a%");
  EXPECT_EQ(r->Parametros[1].Valor.toDouble(), 5.0);

  // Refused here are sub-selects, a second statement, both comment styles, a function other than
  // those accepted above, an unlisted field, an unclosed string, a connector with nothing after
  // it, and a UNION.
  const char* recusadas[] = {
      "\"CODIGO\" IN (SELECT CODIGO FROM KORVA.DEMO_ITEM)",
      "\"CODIGO\" = 1; DELETE FROM KORVA.DEMO_ITEM",
      "\"CODIGO\" = 1 -- comentário",
      "\"CODIGO\" = 1 /* x */",
      "SUBSTR(\"NOME\", 1, 1) = 'b'",
      "\"SENHA\" = 'x'",
      "\"NOME\" = 'sem fim",
      "\"CODIGO\" = 1 OR",
      "1 = 1 UNION SELECT 1",
  };
  for (const char* c : recusadas) EXPECT_FALSE(framework::VerificaCondicao(QString::fromUtf8(c), campos, "P")) << c;
}

class Filtro1Test : public BasesTest {};

// Follows a condition through its whole path: the buttons write literals into the memo, Filtro
// returns SQL with placeholders, and the values come back in ParametersValues for the caller to
// bind before opening its own query.
TEST_F(Filtro1Test, OperatorButtonsComposeAConditionThatRunsWithBoundValues) {
  korva::db::Query q(QStringLiteral("Data_Base"));
  q.SQL().Assign({QString::fromLatin1(kItemSql)});
  q.Open();
  auto f = std::unique_ptr<TF_FiltroGlobal>(Form::Create<TF_FiltroGlobal>());
  f->SQL_MAINTABLE = QString::fromLatin1(kItemSql);
  // Selects the field that the next operator button will use. The name must exist in the list,
  // because first() is taken without checking for an empty result.
  auto pick = [&](const char* field) {
    const auto items = f->ListFieldWhere->findItems(QString::fromLatin1(field), Qt::MatchExactly);
    f->ListFieldWhere->setCurrentItem(items.first());
  };
  auto button = [&](const char* name) { return f->findChild<korva::ui::SpeedButton*>(QString::fromLatin1(name)); };
  runner.then([&](Form&) {
    pick("DATA_CADASTRO");
    // The operator button asks for its value when clicked, so the answer has to be queued before
    // the click.
    prompts.answerInput("15/03/2026");
    button("B_Maior")->Click();  // a date field gets TO_DATE
    button("B_OU")->Click();
    pick("NOME");
    prompts.answerInput("Ç");
    button("B_Contendo")->Click();
    EXPECT_EQ(f->MemoWhere->Text(), "\"DATA_CADASTRO\" > TO_DATE('15/03/2026', 'DD-MM-YYYY') OR \"NOME\" like '%Ç%'");
    // Day 99 of month 99 is refused with this dialog's own wording, which differs from the message
    // of the criteria grid.
    prompts.answerInput("99/99/2026");
    pick("DATA_CADASTRO");
    button("B_Igual")->Click();
    EXPECT_EQ(prompts.last().text, "Data Inválida!\nEstilo válido : DD/MM/AAAA");
    f->ListFieldOrder->setCurrentItem(f->ListFieldOrder->findItems("NOME", Qt::MatchExactly).first());
    f->ckDesc->SetChecked(true);
    f->B_adiciona->Click();
    f->B_OK->Click();
  });
  const QString novo = f->Filtro(&q, false);
  EXPECT_TRUE(novo.endsWith("/* Clausula ORDER BY */ order by \"NOME\" desc")) << novo.toStdString();
  EXPECT_FALSE(novo.contains("'")) << "literals bound: " << novo.toStdString();
  // One value for the date and one for '%Ç%'; the date mask adds no third parameter.
  EXPECT_EQ(f->ParametersCount, 2);
  korva::db::Query applied(QStringLiteral("Data_Base"));
  applied.SQL().SetText(novo);
  // Each row holds the value, the parameter name and the field type as an integer, in that order.
  for (const auto& row : f->ParametersValues) {
    applied.ParamByName(row[1].toString()).SetDataType(static_cast<FieldType>(row[2].toInt()));
    applied.ParamByName(row[1].toString()).SetValue(row[0]);
  }
  applied.Open();
  ASSERT_EQ(applied.RecordCount(), 1) << "no date after 15/03/2026; one name holds a \"Ç\"";
  EXPECT_EQ(applied.FieldByName("CODIGO").AsInteger(), 1);

  // A typed sub-select is refused with the dialog's own text; the dialog stays open.
  runner.then([&](Form&) {
    f->MemoWhere->SetText("\"CODIGO\" IN (SELECT CODIGO FROM KORVA.DEMO_ITEM)");
    f->B_OK->Click();
    EXPECT_TRUE(prompts.last().text.startsWith("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\n"));
    EXPECT_EQ(f->ModalResult(), korva::ui::mrNone);
    f->B_Cancela->Click();
  });
  EXPECT_EQ(f->Filtro(&q, false), q.SQL().Text()) << "a cancel gives the current text back";
}

TEST_F(Filtro1Test, OlderListAppliesTheFilterAndTogglesTheTitleOrder) {
  auto lista = shown<DemoLista2>();
  ASSERT_EQ(lista->MainTable->RecordCount(), 3);
  // The list creates this dialog itself, so the step reaches it through its argument; the cast
  // relies on the filter being the next form to run.
  runner.then([&](Form& dlg) {
    auto* f = static_cast<TF_FiltroGlobal*>(&dlg);
    f->MemoWhere->SetText("\"CODIGO\" >= 2");
    f->B_OK->Click();
  });
  lista->B_Filtro->Click();
  EXPECT_EQ(lista->MainTable->RecordCount(), 2);
  EXPECT_EQ(lista->GetCriterioFiltro(), "\"CODIGO\" >= 2");
  EXPECT_TRUE(F_FiltroGlobal.isNull()) << "released after use";

  korva::ui::GridColumn nome;
  nome.FieldName = "NOME";
  // The first click sorts ascending. With CODIGO >= 2 the rows left are boi and Vaca, and Vaca
  // comes first because an uppercase V sorts before a lowercase b.
  lista->OnCliqueTitulo(lista->DBGrid1, nome);
  lista->MainTable->First();
  EXPECT_EQ(lista->MainTable->FieldByName("NOME").AsString(), "Vaca");
  lista->OnCliqueTitulo(lista->DBGrid1, nome);
  lista->MainTable->First();
  EXPECT_EQ(lista->MainTable->FieldByName("NOME").AsString(), "boi") << "second click: descending";
  // Only the quoted field is remembered, without the direction, even though the list is now
  // descending.
  EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, "\"NOME\"");
  lista->OnCliqueTitulo(lista->DBGrid1, nome);
  EXPECT_TRUE(lista->MainTable->SQL().Text().contains("\"NOME\" ASC /* ORDER ASC */"));

  // The next filter keeps the order of the title click.
  runner.then([&](Form& dlg) { static_cast<TF_FiltroGlobal*>(&dlg)->B_OK->Click(); });
  lista->B_Filtro->Click();
  EXPECT_TRUE(lista->MainTable->SQL().Text().trimmed().endsWith("order by NOME")) << lista->MainTable->SQL().Text().toStdString();
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
}  // namespace fwtest
