#pragma once
// Test fixture of the payable titles: a fresh suite database with the demo rows but none of
// the demo titles, the "Data_Base" connection, the session company 1, scripted prompts and
// modal runs, a fixed workstation clock, and a few rows of its own: the test user's kinds,
// suppliers, currencies and titles in the states the list tells apart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QMouseEvent>
#include <functional>
#include <memory>

#include "fixtures/TestDatabase.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace titulos {

class TitulosTest : public ::testing::Test {
public:
  void SetUp() override {
    abreDemo();
    // Only this fixture's titles.
    exec("DELETE FROM KORVA_FIN.TITULO_PAGAR");
    exec("DELETE FROM KORVA_FIN.ESPECIE_TITULO_USUARIO");
    exec("DELETE FROM KORVA_FIN.COTACAO_INDICE");
    exec("DELETE FROM KORVA_FIS.PARAMETRO_CONTABIL");
    exec("DELETE FROM KORVA_FIN.PARAMETROS");
    // Payment approval off, as a test that wants it says so.
    exec("UPDATE KORVA.CONFIG_KORVA SET APROVACAO_PAGAMENTO = 0");
    // The demo's kinds (keys 2000-2999) would answer for the codes this fixture uses.
    exec("DELETE FROM KORVA_FIN.ESPECIE_TITULO WHERE SEQUENCIAL_ESPECIE_TITULO BETWEEN 2000 AND 2999");
    exec("UPDATE KORVA_RH.FUNCIONARIO SET VISUALIZAR_TITULO_PAGAR = 1 WHERE USERNAME = 'TESTE'");
    if (scalar("SELECT COUNT(*) FROM KORVA_RH.FUNCIONARIO WHERE USERNAME = 'TESTE'").toInt() == 0)
      exec("INSERT INTO KORVA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_TITULO_PAGAR) "
           "VALUES (9101, 'Teste', 'TESTE', 1)");
    exec("INSERT INTO KORVA_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
         "VALUES (8101, 'DUP', 'Duplicata')");
    exec("INSERT INTO KORVA_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
         "VALUES (8102, 'TIT', 'Título')");
    exec("INSERT INTO KORVA_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
         "VALUES (8103, 'ADT', 'Adiantamento')");
    exec("INSERT INTO KORVA_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE, DESCRICAO) "
         "VALUES (8104, 'NPR', 'Nota promissória')");
    for (int e : {8101, 8102, 8103}) concede(e);
    exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, RAZAO_SOCIAL, CGC, SITUACAO, NOME_FANTASIA, "
         "TIPO_PESSOA) VALUES (8201, 2, 'Agropecuária Boa Vista S/A', '11444777000161', 'A', 'Boa Vista', 'J')");
  }
  // The demo database on "Data_Base", session company 1, errors recorded, the workstation's
  // clock on today at 10:00.
  void abreDemo() {
    db.loadDemoData();
    database = std::make_unique<korva::db::Database>(QStringLiteral("Data_Base"));
    database->SetHandle(db.session().handle());
    korva::ui::setExceptionHandler([this](std::exception_ptr e) { errors << korva::ui::exceptionText(e); });
    exec("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;");
    hoje = QDate::currentDate();
    DefineRelogioLocal([this] { return QDateTime(hoje, QTime(10, 0)); });
    korva::db::Session::setServerClockOffset(0);
  }
  void TearDown() override {
    DefineRelogioLocal({});
    korva::ui::setExceptionHandler({});
    database.reset();
  }

  void exec(const char* sql) { db.session().execute(QString::fromUtf8(sql)); }
  void exec(const QString& sql, korva::db::ParamMap p) { db.session().execute(sql, &p); }
  QVariant scalar(const char* sql) { return db.session().scalar(QString::fromUtf8(sql)); }
  QVariant scalar(const QString& sql, korva::db::ParamMap p) { return db.session().scalar(sql, &p); }
  void concede(int especie, const char* usuario = "TESTE") {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.ESPECIE_TITULO_USUARIO (ID_ESPECIE_TITULO, USUARIO) VALUES (:e, :u)"),
         {{QStringLiteral("e"), especie}, {QStringLiteral("u"), QString::fromLatin1(usuario)}});
  }

  // One title of company 1 (or empresa), due dias days from today, settled when baixa.
  void titulo(int chave, int dias, bool baixa = false, int empresa = 1, int especie = 8101, double valor = 100,
              const char* usuario = "TESTE") {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, "
                        "CODIGO_EMPRESA_LOCAL, CODIGO_FORNECEDOR, NUMERO_TITULO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, "
                        "DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, CODIGO_INDICE, DATA_BAIXA, "
                        "VALOR_PAGO, SITUACAO_APROVACAO, USUARIO_CRIACAO) VALUES (:k, :e, :e, 8201, :n, :esp, 'D', "
                        ":emi, :v, :v, :valor, 1, :b, :pago, 'N', :u)"),
         {{QStringLiteral("k"), chave},
          {QStringLiteral("e"), empresa},
          {QStringLiteral("n"), QStringLiteral("N%1").arg(chave)},
          {QStringLiteral("esp"), especie},
          {QStringLiteral("emi"), hoje.addDays(-10).startOfDay()},
          {QStringLiteral("v"), hoje.addDays(dias).startOfDay()},
          {QStringLiteral("valor"), valor},
          {QStringLiteral("b"), baixa ? QVariant(hoje.addDays(-1).startOfDay()) : QVariant()},
          {QStringLiteral("pago"), baixa ? valor : 0.0},
          {QStringLiteral("u"), QString::fromLatin1(usuario)}});
  }

  // The global search dialogs the windows open, created and released by the tests that need them.
  void criaPesquisas() {
    F_PesquisaGlobal = korva::ui::Form::Create<TF_PesquisaGlobal>();
    F_PesquisaGlobal5 = korva::ui::Form::Create<TF_PesquisaGlobal5>();
  }
  void liberaPesquisas() {
    delete F_PesquisaGlobal.data();
    delete F_PesquisaGlobal5.data();
  }

  // The window as the purchase-order window creates it: unshown.
  std::unique_ptr<TF_Titulo_Pagar> criaJanela() {
    auto f = std::unique_ptr<TF_Titulo_Pagar>(korva::ui::Form::Create<TF_Titulo_Pagar>());
    F_Titulo_Pagar = f.get();
    return f;
  }
  // The caller's open: chave (1: a new title) among the titles the user may see.
  void abrePorChave(TF_Titulo_Pagar& f, double chave) {
    f.Q_Empresa->Close();
    f.Q_Empresa->Open();
    f.Q_TituloPagar->Close();
    f.Q_TituloPagar->ParamByName(QStringLiteral("chave")).SetAsFloat(chave);
    f.Q_TituloPagar->ParamByName(QStringLiteral("empresa")).SetAsFloat(0);
    f.Q_TituloPagar->ParamByName(QStringLiteral("Usuario")).SetAsString(UsuarioAtual());
    for (const char* p : {"aberto", "liquidado", "vencido"})
      f.Q_TituloPagar->ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
    f.Q_TituloPagar->Open();
  }
  // Runs corpo on the editor the list shows for its current title through "&Altera", then
  // closes it without saving.
  void noEditor(TF_Titulo_Pagar& lista, const std::function<void()>& corpo) {
    prompts.clear();
    runner.then([&](korva::ui::Form& f) {
      corpo();
      prompts.clear();
      prompts.answer(korva::ui::mrNo);
      f.Close();
    });
    lista.B_Altera->Click();
    prompts.clear();
  }
  // A click as the user makes it: a refusal ends in the error handler, not in the test.
  static void clica(korva::ui::SpeedButton* b) {
    korva::ui::dispatch([b] { b->Click(); });
  }
  // The dataset row of a title in the list (-1: not listed).
  static int linhaDe(korva::db::Query& q, int chave) {
    for (int r = 0; r < q.RecordCount(); ++r) {
      int k = 0;
      q.WithRecord(r, [&] { k = q.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsInteger(); });
      if (k == chave) return r;
    }
    return -1;
  }
  // A click on a grid row as the user makes it, with the keys held.
  static void clicaLinha(korva::ui::DbGrid* g, int row, Qt::KeyboardModifiers m) {
    const QPoint em = g->visualRect(g->model()->index(row, 1)).center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(t, em, g->viewport()->mapToGlobal(em), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, m);
      QApplication::sendEvent(g->viewport(), &e);
    }
  }
  // The keys listed, in the list's order.
  static QList<int> chaves(korva::db::Query& q) {
    QList<int> out;
    for (q.First(); !q.Eof(); q.Next()) out << q.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsInteger();
    std::sort(out.begin(), out.end());
    return out;
  }

  korva::test::TestDatabase db;
  std::unique_ptr<korva::db::Database> database;
  korva::ui::ScriptedPrompts prompts;
  korva::ui::ScriptedModalRunner runner;
  QStringList errors;
  QDate hoje;
};

}  // namespace titulos
