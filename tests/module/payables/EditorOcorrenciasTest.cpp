// The editor's "Ocorrências" page over a title opened through the list: the complement each
// kind of occurrence type asks for and whether the row saves, a type barred to the user at every
// door, the delete rules (the user's right, newest first for title-updating types, rows of the
// due-date rule and of logistics), the number a new occurrence writes into the title, and the
// remark viewer.
#include <QTableView>
#include <functional>

#include "module/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "module/payables/U_Titulo_Pagar_Ocorrencia.h"
#include "platform/db/Errors.h"
#include "platform/ui/Dispatcher.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {

namespace {

class OcorrenciasTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    exec("UPDATE KORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_OCORRENCIA = 1 WHERE USERNAME = 'TESTE'");
    // id, description, needs a complement, complement kind, changed field, updates the title.
    const struct {
      int id;
      const char* descricao;
      int pede;
      const char* tipo;
      const char* campo;
      int atualiza;
    } tipos[] = {{8801, "Prorrogação", 1, "D", nullptr, 0},   {8802, "Número", 1, "C", "U", 1},
                 {8803, "Número banco", 1, "C", "R", 1},      {8804, "Protesto", 1, "C", "G", 0},
                 {8805, "Sustação", 1, "V", nullptr, 0},      {8806, "Aviso", 0, nullptr, nullptr, 0},
                 {8807, "Texto livre", 1, "C", nullptr, 0},   {8808, "Barrada", 0, nullptr, nullptr, 0}};
    for (const auto& t : tipos)
      exec(QStringLiteral("INSERT INTO KORVA_FIN.OCORRENCIA_PAGAR (ID_OCORRENCIA_PAGAR, DESCRICAO, COMPLEMENTO, "
                          "TIPO_COMPLEMENTO, CAMPO_MODIFICACAO, ATUALIZA_TITULO) VALUES (:i, :d, :p, :t, :c, :a)"),
           {{QStringLiteral("i"), t.id},
            {QStringLiteral("d"), QString::fromUtf8(t.descricao)},
            {QStringLiteral("p"), t.pede},
            {QStringLiteral("t"), t.tipo ? QVariant(QString::fromLatin1(t.tipo)) : QVariant()},
            {QStringLiteral("c"), t.campo ? QVariant(QString::fromLatin1(t.campo)) : QVariant()},
            {QStringLiteral("a"), t.atualiza}});
    // Only another user may use 8808.
    exec("INSERT INTO KORVA_FIN.OCORRENCIA_PAGAR_USUARIO (ID_OCORRENCIA_PAGAR, USUARIO) VALUES (8808, 'OUTRO')");
    titulo(9401, 20);
    exec("UPDATE KORVA_FIN.TITULO_PAGAR SET NUMERO_TITULO_BANCO = 'BCO-9401' WHERE SEQUENCIAL_TITULO_PAGAR = 9401");
    lista = criaJanela();
    abrePorChave(*lista, 9401);
    e = lista->Detalhe();
  }
  void TearDown() override {
    lista.reset();
    TitulosTest::TearDown();
  }

  // Runs corpo on the editor shown for the title, then closes it without saving.
  void noEditor(const std::function<void()>& corpo) { TitulosTest::noEditor(*lista, corpo); }
  // What the user types into the complement, after leaving the code field for it.
  static void digita(TF_Titulo_Pagar_Detalhe_Ocorrencia& d, const QString& texto) {
    d.SetActiveControl(d.AdrockMaskEdit1);
    d.AdrockMaskEdit1->selectAll();
    d.AdrockMaskEdit1->insert(texto);
  }
  // A stored occurrence of the title.
  void ocorrencia(int id, int tipo, const QString& criacao, const char* observacao = "Obs", QVariant nota = {},
                  const char* origem = nullptr) {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.HISTORICO_OCORRENCIA (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, "
                        "SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO, OBSERVACAO, DATA_CRIACAO, "
                        "SEQUENCIAL_NOTA_ENTRADA, ORIGEM) VALUES (:i, :t, 9401, :d, 'TESTE', :c, :o, :dc, :n, :g)"),
         {{QStringLiteral("i"), id},
          {QStringLiteral("t"), tipo},
          {QStringLiteral("d"), hoje.startOfDay()},
          {QStringLiteral("c"), QStringLiteral("C%1").arg(id)},
          {QStringLiteral("o"), QString::fromUtf8(observacao)},
          {QStringLiteral("dc"), QDateTime(hoje, QTime::fromString(criacao, QStringLiteral("HH:mm")))},
          {QStringLiteral("n"), nota},
          {QStringLiteral("g"), origem ? QVariant(QString::fromLatin1(origem)) : QVariant()}});
  }
  int linhas(int tipo) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.HISTORICO_OCORRENCIA WHERE ID_OCORRENCIA_PAGAR = :t"),
                  {{QStringLiteral("t"), tipo}})
        .toInt();
  }
  bool existe(int id) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.HISTORICO_OCORRENCIA "
                                 "WHERE ID_HISTORICO_OCORRENCIA = :i"),
                  {{QStringLiteral("i"), id}})
               .toInt() == 1;
  }
  // The editor's row of that occurrence made current.
  void posiciona(int id) {
    korva::db::Query& q = *e->Q_HistoricoOcorrencia;
    for (q.First(); !q.Eof(); q.Next())
      if (q.FieldByName(QStringLiteral("ID_HISTORICO_OCORRENCIA")).AsInteger() == id) return;
    ADD_FAILURE() << "occurrence " << id << " not listed";
  }
  QString recusaTipo() const {
    return QStringLiteral("Operação não permitida! Usuário: \"TESTE\", não tem permissão na oocorrencia a pagar: "
                          "\"Barrada\".  Por favor, verifique!");
  }

  std::unique_ptr<TF_Titulo_Pagar> lista;
  TF_Titulo_Pagar_Detalhe* e = nullptr;
};

// Each kind of type: the complement it starts with, whether the edit takes input (and the date
// mask), and whether the row saves with what was typed.
TEST_F(OcorrenciasTest, TheTypeDecidesTheComplementAndWhetherTheRowSaves) {
  const struct {
    const char* nome;
    int tipo;
    const char* inicial;   // complement after the code's exit
    bool editavel;
    bool mascaraData;
    const char* digitado;  // typed into the edit (nullptr: nothing)
    const char* gravado;   // stored complement (nullptr: refused)
  } casos[] = {
      {"date, empty", 8801, "", true, true, nullptr, nullptr},
      {"date, typed", 8801, "", true, true, "31122026", "31122026"},
      {"title number", 8802, "N9401", true, false, "NOVO-77", "NOVO-77"},
      {"bank number", 8803, "BCO-9401", true, false, nullptr, "BCO-9401"},
      {"fixed dot", 8804, ".", false, false, nullptr, "."},
      {"none needed", 8805, ".", false, false, nullptr, "."},
      {"no complement", 8806, ".", false, false, nullptr, "."},
      {"free text, empty", 8807, "", true, false, nullptr, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    errors.clear();
    exec("DELETE FROM KORVA_FIN.HISTORICO_OCORRENCIA WHERE SEQUENCIAL_TITULO_PAGAR = 9401");
    exec("UPDATE KORVA_FIN.TITULO_PAGAR SET NUMERO_TITULO = 'N9401' WHERE SEQUENCIAL_TITULO_PAGAR = 9401");
    QStringList avisos;
    noEditor([&] {
      ASSERT_TRUE(e->b_add_ocorrencia->isEnabled());
      runner.then([&](korva::ui::Form&) {
        TF_Titulo_Pagar_Detalhe_Ocorrencia& d = *F_Titulo_Pagar_Detalhe_Ocorrencia;
        EXPECT_FALSE(d.AdrockDBDateTimeEdit1->isEnabled());
        EXPECT_EQ(e->Q_HistoricoOcorrencia->FieldByName(QStringLiteral("DATA")).AsDateTime(), hoje.startOfDay());
        e->Q_HistoricoOcorrencia->FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).SetAsInteger(c.tipo);
        d.DBEdit1Exit(nullptr);
        EXPECT_EQ(e->Q_HistoricoOcorrencia->FieldByName(QStringLiteral("COMPLEMENTO")).AsString(),
                  QString::fromLatin1(c.inicial));
        EXPECT_EQ(d.AdrockMaskEdit1->isEnabled(), c.editavel);
        EXPECT_EQ(!d.AdrockMaskEdit1->inputMask().isEmpty(), c.mascaraData);
        if (c.digitado) digita(d, QString::fromLatin1(c.digitado));
        clica(d.B_Grava);
        avisos = prompts.texts();
        if (d.isVisible()) {
          prompts.answer(korva::ui::mrNo);
          d.Close();
        }
      });
      clica(e->b_add_ocorrencia);
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    if (c.gravado) {
      EXPECT_EQ(scalar("SELECT COMPLEMENTO FROM KORVA_FIN.HISTORICO_OCORRENCIA WHERE SEQUENCIAL_TITULO_PAGAR = 9401")
                    .toString(),
                QString::fromLatin1(c.gravado));
      EXPECT_EQ(scalar("SELECT USUARIO FROM KORVA_FIN.HISTORICO_OCORRENCIA WHERE SEQUENCIAL_TITULO_PAGAR = 9401")
                    .toString(),
                QStringLiteral("TESTE"));
    } else {
      EXPECT_EQ(linhas(c.tipo), 0);
      EXPECT_TRUE(avisos.contains(QStringLiteral("Por Favor informe o Complemento!"))) << avisos.join("\n").toStdString();
    }
  }
}

// A saved "U" row writes its complement into the title's number in the database, and the editor
// shows it once it re-read the title. The editor's own saves around its occurrences are no
// overwrite of another user's change: each of them saves.
TEST_F(OcorrenciasTest, ANumberWrittenByTheOccurrenceShowsInTheEditor) {
  QString mostrado;
  auto adiciona = [&](const QString& numero) {
    runner.then([&, numero](korva::ui::Form&) {
      TF_Titulo_Pagar_Detalhe_Ocorrencia& d = *F_Titulo_Pagar_Detalhe_Ocorrencia;
      e->Q_HistoricoOcorrencia->FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).SetAsInteger(8802);
      d.DBEdit1Exit(nullptr);
      digita(d, numero);
      clica(d.B_Grava);
    });
    clica(e->b_add_ocorrencia);
  };
  auto valor = [&](double v) {
    lista->Q_TituloPagar->FieldByName(QStringLiteral("VALOR")).SetAsFloat(v);
    e->Grava();
  };
  noEditor([&] {
    valor(110);
    adiciona(QStringLiteral("NF-123"));
    mostrado = lista->Q_TituloPagar->FieldByName(QStringLiteral("NUMERO_TITULO")).AsString();
    EXPECT_EQ(e->Q_HistoricoOcorrencia->RecordCount(), 1);
    valor(120);
    adiciona(QStringLiteral("NF-124"));
    valor(130);
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_EQ(mostrado, QStringLiteral("NF-123"));
  EXPECT_EQ(scalar("SELECT NUMERO_TITULO || ' ' || VALOR FROM KORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 9401")
                .toString(),
            QStringLiteral("NF-124 130"));
}

// A type the user may not use is left out of the search, refused when typed, when posted and
// when one of its rows is deleted.
TEST_F(OcorrenciasTest, ABarredTypeIsRefusedAtEveryDoor) {
  criaPesquisas();
  ocorrencia(9501, 8808, QStringLiteral("09:00"));
  QList<int> listados;
  noEditor([&] {
    runner.then([&](korva::ui::Form&) {
      TF_Titulo_Pagar_Detalhe_Ocorrencia& d = *F_Titulo_Pagar_Detalhe_Ocorrencia;
      runner.then([&](korva::ui::Form& pesquisa) {
        korva::db::Query& q = *F_PesquisaGlobal->Query;
        for (q.First(); !q.Eof(); q.Next()) listados << q.FieldByName(QStringLiteral("Código")).AsInteger();
        pesquisa.SetModalResult(korva::ui::mrCancel);
      });
      clica(d.b_ocorrencia);
      korva::db::Field& tipo = e->Q_HistoricoOcorrencia->FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR"));
      tipo.SetAsInteger(8808);
      try {
        d.DBEdit1Exit(nullptr);
        ADD_FAILURE() << "exit accepted a barred type";
      } catch (const korva::Error& x) {
        EXPECT_EQ(x.text(), recusaTipo());
      }
      e->Q_HistoricoOcorrencia->FieldByName(QStringLiteral("COMPLEMENTO")).SetAsString(QStringLiteral("."));
      try {
        e->Q_HistoricoOcorrencia->Post();
        ADD_FAILURE() << "post accepted a barred type";
      } catch (const korva::Error& x) {
        EXPECT_EQ(x.text(), recusaTipo());
      }
      prompts.answer(korva::ui::mrNo);
      d.Close();
    });
    clica(e->b_add_ocorrencia);
    posiciona(9501);
    clica(e->b_del_ocorrencia);
  });
  liberaPesquisas();
  EXPECT_TRUE(listados.contains(8801));
  EXPECT_FALSE(listados.contains(8808));
  EXPECT_EQ(linhas(8808), 1);
  EXPECT_TRUE(errors.contains(QStringLiteral(
      "Operação não permitida! Usuário: \"TESTE\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!")))
      << errors.join("\n").toStdString();
}

// The delete rules in order: the user's right (0 or none), rows of the fixed-day due-date rule,
// rows of logistics, title-updating rows newest first; other rows in any order.
TEST_F(OcorrenciasTest, DeletesFollowTheRightsAndTheCreationOrder) {
  ocorrencia(9601, 8802, QStringLiteral("10:00"));
  ocorrencia(9602, 8803, QStringLiteral("11:00"));
  ocorrencia(9603, 8806, QStringLiteral("08:00"), "(CVF) vencimento em dia fixo", 77, "A");
  ocorrencia(9604, 8806, QStringLiteral("08:30"));
  exec("INSERT INTO KORVA_FIN.OCORRENCIA_LOGISTICA (ID_OCORRENCIA_LOGISTICA, ID_HISTORICO_OCORRENCIA) VALUES (55, 9604)");
  ocorrencia(9605, 8806, QStringLiteral("09:00"));
  const QString ordem = QStringLiteral(
      "Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser "
      "excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser excluída.");
  const QString semDireito = QStringLiteral("Usuário não possui permissão para excluir a Ocorrência !");
  const struct {
    const char* nome;
    const char* direito;  // PERMITE_EXCLUIR_OCORRENCIA
    int id;
    bool excluido;
    QString mensagem;  // shown, as a message or an error
  } casos[] = {
      {"right 0", "0", 9605, false, semDireito},
      {"no right", "NULL", 9605, false, semDireito},
      {"due-date rule", "1", 9603, false,
       QStringLiteral("Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de Vencimento "
                      "em dias Fixo. Por favor verifique.")},
      {"logistics", "1", 9604, false,
       QStringLiteral("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (55). Por favor, "
                      "efetue a exclusão pela tela de Ocorrência de Logística.")},
      {"older title-updating", "1", 9601, false, ordem},
      {"plain, out of order", "1", 9605, true, {}},
      {"newest title-updating", "1", 9602, true, {}},
      {"then the older one", "1", 9601, true, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    errors.clear();
    exec(QStringLiteral("UPDATE KORVA_RH.FUNCIONARIO SET PERMITE_EXCLUIR_OCORRENCIA = %1 WHERE USERNAME = 'TESTE'")
             .arg(QString::fromLatin1(c.direito)),
         {});
    QStringList mostrado;
    noEditor([&] {
      posiciona(c.id);
      prompts.answer(korva::ui::mrYes);
      clica(e->b_del_ocorrencia);
      mostrado = prompts.texts() + errors;
      if (c.excluido) {
        EXPECT_FALSE(e->Q_HistoricoOcorrencia->Locate(QStringLiteral("ID_HISTORICO_OCORRENCIA"), c.id));
      }
    });
    EXPECT_EQ(existe(c.id), !c.excluido);
    if (!c.mensagem.isEmpty()) {
      EXPECT_TRUE(mostrado.contains(c.mensagem)) << mostrado.join("\n").toStdString();
    }
  }
}

// A click on the remark column shows the whole remark; other columns and rows without a remark
// show nothing.
TEST_F(OcorrenciasTest, TheRemarkColumnOpensTheWholeRemark) {
  const QString longa = QString(300, QLatin1Char('x')) + QStringLiteral(" fim");
  ocorrencia(9701, 8806, QStringLiteral("09:00"), longa.toUtf8().constData());
  QString lido, titulo;
  noEditor([&] {
    posiciona(9701);
    e->DBGrid4CellClick(3);
    runner.then([&](korva::ui::Form& f) {
      auto& v = dynamic_cast<TF_Titulo_Pagar_Ocorrencia&>(f);
      lido = v.mObservacao->Text();
      titulo = v.Caption();
      f.Close();
    });
    e->DBGrid4CellClick(4);
  });
  EXPECT_EQ(lido, longa);
  EXPECT_EQ(titulo, QStringLiteral("Observação"));
  // The grid names each occurrence by its "Id"; the remark stays its fifth column.
  korva::ui::DbGrid& grade = *e->DBGrid4;
  QStringList campos;
  for (int i = 0; i < grade.ColumnCount(); ++i) campos << grade.Column(i).FieldName + u'=' + grade.Column(i).Title;
  EXPECT_TRUE(campos.contains(QStringLiteral("ID_HISTORICO_OCORRENCIA=Id"))) << campos.join(u'|').toStdString();
  EXPECT_EQ(grade.Column(4).FieldName, QStringLiteral("OBSERVACAO_MOSTRAR"));
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

}  // namespace

}  // namespace titulos
