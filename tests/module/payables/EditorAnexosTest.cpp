// The editor's "Anexos" page over a title opened through the list: the dialog's refusals, the
// file read before anything is written, the row and its contents committed together, the
// contents kept when only the description changes, a stored file opened through the attachment
// connection (buffer size, a name that stays in the private folder, programs refused, the
// connection closed whatever happens), and the entry note's files in their viewer.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

#include "module/framework/AcaoPendente.h"
#include "module/integrations/WebhookFixture.h"
#include "module/payables/U_Titulo_Pagar_Anexo_Arquivo.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "platform/db/Errors.h"
#include "platform/db/oracle/PackageRegistry.h"
#include "platform/report/Output.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Util.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {

namespace {

QByteArray todosOsBytes() {
  QByteArray b;
  for (int i = 0; i < 256; ++i) b.append(static_cast<char>(i));
  return b;
}

class AnexosTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    titulo(9401, 20);
    prepara(9401);
  }
  // The shared database as the host leaves it (adopted, with the parameters a second connection
  // copies), the desktop's opener recorded, the list opened on the title.
  void prepara(int chave) {
    database.reset();
    database = std::make_unique<korva::db::Database>(QStringLiteral("Data_Base"));
    const korva::db::ConnectParams c = db.connectParams();
    database->SetParams({QStringLiteral("SERVER NAME=") + db.location().toServerName(),
                         QStringLiteral("USER NAME=") + c.user, QStringLiteral("PASSWORD=") + c.password,
                         QStringLiteral("DEFAULT COMPANY=1")});
    database->SetHandle(db.session().handle());
    korva::report::setDesktopOpener([this](const QUrl& u) {
      abertos << u.toLocalFile();
      return true;
    });
    lista = criaJanela();
    abrePorChave(*lista, chave);
    e = lista->Detalhe();
  }
  void TearDown() override {
    lista.reset();
    korva::report::setDesktopOpener({});
    TitulosTest::TearDown();
  }

  // Runs corpo on the editor shown for the title, then closes it without saving.
  void noEditor(const std::function<void()>& corpo) { TitulosTest::noEditor(*lista, corpo); }
  // A file on disk for the chooser.
  QString arquivo(const QString& nome, const QByteArray& conteudo) {
    const QString caminho = QDir(pasta.path()).filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    return caminho;
  }
  // A stored attachment of the title.
  void anexo(int id, const QString& nome, const QByteArray& conteudo, int titulo = 9401) {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_PAGAR_ANEXOS (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, "
                        "DESCRICAO, NOME_ARQUIVO, ARQUIVO) VALUES (:i, :t, 'Anexo', :n, :a)"),
         {{QStringLiteral("i"), id},
          {QStringLiteral("t"), titulo},
          {QStringLiteral("n"), nome},
          {QStringLiteral("a"), conteudo}});
  }
  int anexos() { return scalar("SELECT COUNT(*) FROM KORVA_FIN.TITULO_PAGAR_ANEXOS").toInt(); }
  QByteArray armazenado(int id) {
    return scalar(QStringLiteral("SELECT ARQUIVO FROM KORVA_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :i"),
                  {{QStringLiteral("i"), id}})
        .toByteArray();
  }
  // The editor's row of that attachment made current.
  void posiciona(int id) {
    korva::db::Query& q = *e->Q_TituloPagarAnexos;
    for (q.First(); !q.Eof(); q.Next())
      if (q.FieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).AsInteger() == id) return;
    ADD_FAILURE() << "attachment " << id << " not listed";
  }
  // In the dialog: the file chosen (none when empty), the description typed, "&Grava" clicked;
  // a refused save leaves the dialog open, and it is then closed without saving. What the user
  // was told goes to avisos.
  void preencheDialogo(const QString& caminho, const QString& descricao,
                              const std::function<void(TF_Titulo_Pagar_Detalhe_Anexos&)>& antesDeGravar = {}) {
    avisos.clear();
    runner.then([this, caminho, descricao, antesDeGravar](korva::ui::Form&) {
      TF_Titulo_Pagar_Detalhe_Anexos& d = *F_Titulo_Pagar_Detalhe_Anexos;
      if (!caminho.isEmpty()) {
        prompts.answerFile(caminho);
        clica(d.B_Anexo);
      }
      if (!descricao.isNull()) e->Q_TituloPagarAnexos->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(descricao);
      if (antesDeGravar) antesDeGravar(d);
      clica(d.B_Grava);
      for (const auto& a : prompts.asked()) avisos << a.text;
      if (d.isVisible()) {
        recusado = {framework::EmEdicao(*e->Q_TituloPagarAnexos),
                    e->Q_TituloPagarAnexos->FieldByName(QStringLiteral("DESCRICAO")).AsString(), d.arquivoAnexado};
        prompts.answer(korva::ui::mrNo);
        d.Close();
      }
    });
  }
  QStringList avisos;
  // How a refused save left the dialog.
  struct Recusado {
    bool emEdicao = false;
    QString descricao;
    QString arquivo;
  } recusado;

  korva::test::WebhookFixture papel;  // the role password of every second connection
  QTemporaryDir pasta;
  QStringList abertos;
  std::unique_ptr<TF_Titulo_Pagar> lista;
  TF_Titulo_Pagar_Detalhe* e = nullptr;
};

// A file and a description are both required; each missing one is refused with its message and
// nothing is written.
TEST_F(AnexosTest, AFileAndADescriptionAreRequired) {
  const struct {
    const char* nome;
    bool comArquivo;
    const char* descricao;
    const char* mensagem;
  } casos[] = {
      {"no file", false, "Nota fiscal",
       "OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."},
      {"no description", true, "",
       "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique."},
  };
  const QString caminho = arquivo(QStringLiteral("nota.pdf"), QByteArray("%PDF-1.4\n"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    noEditor([&] {
      ASSERT_TRUE(e->b_AdicionaAnexo->isEnabled());
      EXPECT_FALSE(e->b_ModificaAnexo->isEnabled());
      EXPECT_FALSE(e->b_ExcluiAnexo->isEnabled());
      preencheDialogo(c.comArquivo ? caminho : QString(), QString::fromUtf8(c.descricao));
      clica(e->b_AdicionaAnexo);
    });
    EXPECT_TRUE(avisos.contains(QString::fromUtf8(c.mensagem))) << avisos.join("\n").toStdString();
    EXPECT_TRUE(recusado.emEdicao);
    EXPECT_EQ(anexos(), 0);
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// The chosen file is read before the post: one that cannot be read is refused and writes
// nothing, and the dialog keeps what was typed.
TEST_F(AnexosTest, AFileThatCannotBeReadWritesNothing) {
  const QString caminho = arquivo(QStringLiteral("sumiu.pdf"), QByteArray("%PDF-1.4\n"));
  noEditor([&] {
    preencheDialogo(caminho, QStringLiteral("Boleto"), [&](TF_Titulo_Pagar_Detalhe_Anexos&) { QFile::remove(caminho); });
    clica(e->b_AdicionaAnexo);

  });
  ASSERT_EQ(errors.size(), 1);
  EXPECT_EQ(errors[0], QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Não foi possível ler o arquivo sumiu.pdf. Por favor verifique."));
  EXPECT_TRUE(recusado.emEdicao);
  EXPECT_EQ(recusado.descricao, QStringLiteral("Boleto"));
  EXPECT_EQ(recusado.arquivo, caminho);
  EXPECT_EQ(anexos(), 0);
}

// A failure of the contents' write takes the row back too.
TEST_F(AnexosTest, TheRowAndItsContentsCommitTogether) {
  korva::db::oracle::PackageRegistry::instance().addFunction(
      QStringLiteral("KORVA_FIN.PKG_TESTE_ANEXO.FALHA"),
      [](korva::db::oracle::CallContext&) -> QVariant { throw korva::Error(QStringLiteral("ORA-20001: sem espaço")); });
  exec("CREATE TRIGGER KORVA_FIN.TG_TESTE_ANEXO AFTER UPDATE ON KORVA_FIN.TITULO_PAGAR_ANEXOS\n"
       "FOR EACH ROW\nBEGIN\n  SELECT KORVA_FIN.PKG_TESTE_ANEXO.FALHA() FROM DUAL;\nEND;");
  const QString caminho = arquivo(QStringLiteral("nota.pdf"), QByteArray("%PDF-1.4\n"));
  noEditor([&] {
    preencheDialogo(caminho, QStringLiteral("Nota"));
    clica(e->b_AdicionaAnexo);
  });
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("sem espaço"))) << errors[0].toStdString();
  EXPECT_TRUE(recusado.emEdicao);
  EXPECT_EQ(recusado.descricao, QStringLiteral("Nota"));
  EXPECT_EQ(anexos(), 0);
}

// Every byte value is stored and comes back through the attachment connection into a 0600 file
// of the private folder; changing only the description keeps the contents.
TEST_F(AnexosTest, StoredContentsComeBackWholeAndStayWhenOnlyTheDescriptionChanges) {
  const QByteArray bytes = todosOsBytes();
  const QString caminho = arquivo(QStringLiteral("bytes.pdf"), bytes);
  QStringList parametros;
  bool conectadoDepois = true;
  noEditor([&] {
    preencheDialogo(caminho, QStringLiteral("Todos os bytes"));
    clica(e->b_AdicionaAnexo);
    ASSERT_EQ(e->Q_TituloPagarAnexos->RecordCount(), 1);
    EXPECT_TRUE(e->b_ModificaAnexo->isEnabled());
    EXPECT_TRUE(e->b_ExcluiAnexo->isEnabled());
    e->DB_Anexos.BeforeConnect = [&](korva::db::Database& d) { parametros = d.Params(); };
    e->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr);
    conectadoDepois = e->DB_Anexos.Connected();
    EXPECT_TRUE(e->DB_Anexos.Params().isEmpty());
    // "&Modifica" with a new description and no new file.
    preencheDialogo(QString(), QStringLiteral("Descrição nova"));
    clica(e->b_ModificaAnexo);
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_FALSE(conectadoDepois);
  EXPECT_TRUE(parametros.contains(QStringLiteral("BLOB SIZE=5120"))) << parametros.join("\n").toStdString();
  EXPECT_TRUE(parametros.contains(QStringLiteral("BLOBS TO CACHE=5120")));
  EXPECT_TRUE(parametros.contains(QStringLiteral("DEFAULT COMPANY=1")));
  ASSERT_EQ(abertos.size(), 1);
  EXPECT_EQ(QFileInfo(abertos[0]).absolutePath(), QFileInfo(anexos::PastaAnexos()).absoluteFilePath());
  QFile aberto(abertos[0]);
  ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
  EXPECT_EQ(aberto.readAll(), bytes);
  const int id = scalar("SELECT ID_TITULO_PAGAR_ANEXOS FROM KORVA_FIN.TITULO_PAGAR_ANEXOS").toInt();
  EXPECT_EQ(armazenado(id), bytes);
  EXPECT_EQ(scalar("SELECT DESCRICAO FROM KORVA_FIN.TITULO_PAGAR_ANEXOS").toString(), QStringLiteral("Descrição nova"));
  EXPECT_EQ(scalar("SELECT NOME_ARQUIVO FROM KORVA_FIN.TITULO_PAGAR_ANEXOS").toString(), QStringLiteral("bytes.pdf"));
}

// Stored names become files inside the private folder, readable by their owner only, and the
// desktop gets their path; a file the desktop would run is refused and never reaches it.
TEST_F(AnexosTest, AStoredFileOpensInsideThePrivateFolderUnlessItIsAProgram) {
  const struct {
    int id;
    const char* nome;
    QByteArray conteudo;
    const char* gravado;  // nullptr: refused
  } casos[] = {
      {9601, "nota: março/2024.pdf", QByteArray("%PDF-1.4\n"), "nota__março_2024.pdf"},
      {9602, "a.pdf.b.pdf", QByteArray("%PDF-1.4\n"), "a_b.pdf"},
      {9603, "../../../.config/autostart/x.png", QByteArray("\x89PNG\r\n\x1a\n", 8), "__________config_autostart_x.png"},
      {9604, "nota.pdf", QByteArray("\x7f" "ELF\x02\x01\x01", 7), nullptr},
      {9605, "leia.txt", QByteArray("#!/bin/sh\nrm -rf ~\n"), nullptr},
      {9606, "atalho.desktop", QByteArray("[Desktop Entry]\nExec=sh\n"), nullptr},
  };
  for (const auto& c : casos) anexo(c.id, QString::fromUtf8(c.nome), c.conteudo);
  noEditor([&] {
    for (const auto& c : casos) {
      SCOPED_TRACE(c.nome);
      abertos.clear();
      errors.clear();
      posiciona(c.id);
      korva::ui::dispatch([&] { e->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr); });
      EXPECT_FALSE(e->DB_Anexos.Connected());
      if (c.gravado) {
        EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        ASSERT_EQ(abertos.size(), 1);
        EXPECT_EQ(abertos[0], QDir(anexos::PastaAnexos()).filePath(QString::fromUtf8(c.gravado)));
        EXPECT_EQ(QFile::permissions(abertos[0]) & 0x7777,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
      } else {
        EXPECT_TRUE(abertos.isEmpty());
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].endsWith(QStringLiteral(" é um programa e não será aberto."))) << errors[0].toStdString();
      }
    }
  });
  EXPECT_TRUE(anexos::PastaAnexos().startsWith(korva::ui::tempFolder().path()));
}

// A title shown for viewing (approved, changes barred) keeps its files as they are, and they
// still open.
TEST_F(AnexosTest, ATitleShownForViewingKeepsItsFilesAsTheyAre) {
  anexo(9621, QStringLiteral("nota.pdf"), QByteArray("%PDF-1.4\n"));
  exec("INSERT INTO KORVA_FIN.TITULO_PAGAR_APROVACAO (ID_TITULO_PAGAR_APROVACAO, SEQUENCIAL_TITULO_PAGAR, TIPO, "
       "USUARIO, DATA) VALUES (9621, 9401, 'A', 'TESTE', SYSDATE)");
  abrePorChave(*lista, 9401);
  bool ativa = true;
  QList<bool> habilitados;
  noEditor([&] {
    ativa = e->AtivaOuDesativa;
    e->PageControl1->setCurrentWidget(e->tabAnexos);
    for (QObject* b : std::initializer_list<QObject*>{e->b_AdicionaAnexo, e->b_ModificaAnexo, e->b_ExcluiAnexo,
                                                     e->Adiciona3, e->Modifica3, e->Exclui3})
      habilitados << framework::HabilitadoPelaRegra(b);
    posiciona(9621);
    korva::ui::dispatch([&] { e->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr); });
  });
  EXPECT_FALSE(ativa);
  EXPECT_EQ(habilitados, QList<bool>(6, false));
  EXPECT_EQ(abertos.size(), 1);
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// A read that fails leaves the attachment connection closed, its parameters gone, and the
// password in no error text.
TEST_F(AnexosTest, TheAttachmentConnectionIsClosedAfterAFailedRead) {
  anexo(9611, QStringLiteral("nota.pdf"), QByteArray("%PDF-1.4\n"));
  const QString senha = db.connectParams().password;
  const struct {
    const char* nome;
    std::function<void(TF_Titulo_Pagar_Detalhe&)> falha;
  } casos[] = {
      {"no role password", [](TF_Titulo_Pagar_Detalhe&) { qunsetenv("KORVA_ROLE_PASSWORD"); }},
      {"the read itself",
       [](TF_Titulo_Pagar_Detalhe& ed) {
         ed.DB_Anexos.AfterConnect = [&ed](korva::db::Database& d) {
           ed.DB_AnexosAfterConnect(d);
           throw korva::Error(QStringLiteral("ORA-03113: fim do canal de comunicação"));
         };
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    errors.clear();
    abertos.clear();
    qputenv("KORVA_ROLE_PASSWORD", "papel-de-teste");
    bool conectado = true;
    QStringList parametros{QStringLiteral("?")};
    noEditor([&] {
      posiciona(9611);
      c.falha(*e);
      korva::ui::dispatch([&] { e->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr); });
      conectado = e->DB_Anexos.Connected();
      parametros = e->DB_Anexos.Params();
      e->DB_Anexos.AfterConnect = [this](korva::db::Database& d) { e->DB_AnexosAfterConnect(d); };
    });
    EXPECT_FALSE(conectado);
    EXPECT_TRUE(parametros.isEmpty());
    EXPECT_TRUE(abertos.isEmpty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors[0].contains(senha));
  }
}

// Kilobytes of the large-object buffer: whole megabytes plus 5, 4096 when no length was read.
TEST(AnexosBufferTest, TheBufferFollowsTheStoredLength) {
  const struct {
    QVariant bytes;
    int kb;
  } casos[] = {
      {QVariant(12.4 * 1024 * 1024), 17408},
      {QVariant(0.3 * 1024 * 1024), 5120},
      {QVariant(0.0), 5120},
      {QVariant(), 4096},
  };
  for (const auto& c : casos) EXPECT_EQ(anexos::BufferAnexo(c.bytes), c.kb) << c.bytes.toString().toStdString();
}

// The entry note's viewer: the note's own files, those of the titles it names (when it has no due
// dates and the title pays no settlement), of its due dates' titles and of the titles paying a
// settlement that holds it; a note without any is only warned about.
TEST_F(AnexosTest, TheEntryNoteViewerListsTheNoteAndItsTitlesFiles) {
  for (int t : {9402, 9403, 9404, 9405, 9406}) titulo(t, 20);
  // 9701: named by 9402 (listed) and by 9405, which pays a settlement (left out here).
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 9701 WHERE SEQUENCIAL_TITULO_PAGAR IN (9402, 9405)");
  // 9702: two due dates paid by 9403; 9406 names it, but a note with due dates lists those only.
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = 9702 WHERE SEQUENCIAL_TITULO_PAGAR = 9406");
  exec("INSERT INTO KORVA_MAT.VENCIMENTOS_NOTA (ID_VENCIMENTO_NOTA, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, "
       "VALOR) VALUES (9701, 9702, 9403, 10)");
  // A second due date paid by the same title: its files are still listed once.
  exec("INSERT INTO KORVA_MAT.VENCIMENTOS_NOTA (ID_VENCIMENTO_NOTA, SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR, "
       "VALOR) VALUES (9702, 9702, 9403, 15)");
  // 9703: in a settlement paid by 9404 (and by 9405).
  exec("INSERT INTO KORVA_PEC.ACERTO_NOTA_FISCAL (ID_ACERTO, ID_NOTA_ENTRADA, SEQUENCIAL_NOTA_ENTRADA) "
       "VALUES (9701, 9703, 9703)");
  exec("INSERT INTO KORVA_PEC.ACERTO_FORMA_PAGAMENTO (ID_ACERTO_FORMA_PAGAMENTO, ID_ACERTO, SEQUENCIAL_TITULO_PAGAR) "
       "VALUES (9701, 9701, 9404)");
  exec("INSERT INTO KORVA_PEC.ACERTO_FORMA_PAGAMENTO (ID_ACERTO_FORMA_PAGAMENTO, ID_ACERTO, SEQUENCIAL_TITULO_PAGAR) "
       "VALUES (9702, 9701, 9405)");
  exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA_ANEXOS (ID_NOTA_ENTRADA_ANEXOS, SEQUENCIAL_NOTA_ENTRADA, DESCRICAO, "
       "NOME_ARQUIVO, ARQUIVO) VALUES (9701, 9701, 'DANFE', 'C:\\notas\\danfe 9701.pdf', '%PDF-nota')");
  for (int t : {9402, 9403, 9404, 9405, 9406})
    anexo(t + 200, QStringLiteral("t%1.pdf").arg(t), QByteArray("%PDF-titulo"), t);

  auto listados = [&](int nota) {
    auto* v = korva::ui::Form::Create<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>();
    auto libera = qScopeGuard([v] { delete v; });
    v->Q_NotaEntradaAnexos->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetValue(nota);
    v->Q_NotaEntradaAnexos->Open();
    QStringList r;
    for (v->Q_NotaEntradaAnexos->First(); !v->Q_NotaEntradaAnexos->Eof(); v->Q_NotaEntradaAnexos->Next()) {
      korva::db::Query& q = *v->Q_NotaEntradaAnexos;
      r << q.FieldByName(QStringLiteral("TIPO")).AsString() + u' ' + q.FieldByName(QStringLiteral("ORIGEM")).AsString() +
               u' ' + q.FieldByName(QStringLiteral("ID_ANEXO")).AsString();
    }
    std::sort(r.begin(), r.end());
    return r;
  };
  EXPECT_EQ(listados(9701), (QStringList{QStringLiteral("N Nota Entrada 9701"), QStringLiteral("T Título - N9402 9602")}));
  EXPECT_EQ(listados(9702), QStringList{QStringLiteral("T Título - N9403 9603")});
  EXPECT_EQ(listados(9703), (QStringList{QStringLiteral("T Título - N9404 9604"), QStringLiteral("T Título - N9405 9605")}));

  // Through the editor's " &Anexos": the note's own file opens from the private folder itself;
  // a note without files is only warned about.
  avisos.clear();
  noEditor([&] {
    korva::db::Query& notas = *e->Q_NotaEntrada;
    notas.Close();
    notas.BeforeOpen = nullptr;
    notas.AfterOpen = nullptr;
    notas.SQL().SetText(QStringLiteral("SELECT :NOTA SEQUENCIAL_NOTA_ENTRADA FROM DUAL"));
    for (int nota : {9701, 9799}) {
      notas.Close();
      notas.ParamByName(QStringLiteral("NOTA")).SetValue(nota);
      notas.Open();
      ASSERT_TRUE(e->SpeedButton7->isEnabled());
      if (nota == 9701)
        runner.then([&](korva::ui::Form& f) {
          auto& v = dynamic_cast<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada&>(f);
          v.Q_NotaEntradaAnexos->First();
          while (v.Q_NotaEntradaAnexos->FieldByName(QStringLiteral("TIPO")).AsString() != QLatin1String("N"))
            v.Q_NotaEntradaAnexos->Next();
          v.cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr);
          f.Close();
        });
      prompts.clear();
      clica(e->SpeedButton7);
      for (const auto& a : prompts.asked()) avisos << a.text;
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_EQ(avisos, QStringList{QStringLiteral("ATENÇÃO! A Nota Fiscal selecionada não possue anexos.")});
  ASSERT_EQ(abertos.size(), 1);
  EXPECT_EQ(abertos[0], QDir(korva::ui::tempFolder().path()).filePath(QStringLiteral("danfe_9701.pdf")));
  QFile aberto(abertos[0]);
  ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
  EXPECT_EQ(aberto.readAll(), QByteArray("%PDF-nota"));
}

// The demo's title 20000 lists its PDF and PNG, and the PDF opens in the desktop's viewer.
class AnexosDemoTest : public AnexosTest {
public:
  void SetUp() override {
    abreDemo();
    prepara(20000);
  }
};

TEST_F(AnexosDemoTest, TheDemoTitleOpensItsPdf) {
  QStringList arquivos;
  noEditor([&] {
    e->PageControl1->setCurrentWidget(e->tabAnexos);
    korva::db::Query& q = *e->Q_TituloPagarAnexos;
    for (q.First(); !q.Eof(); q.Next()) arquivos << q.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString();
    EXPECT_TRUE(e->b_ModificaAnexo->isEnabled());
    posiciona(7001);
    korva::ui::dispatch([&] { e->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr); });
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_EQ(arquivos, (QStringList{QStringLiteral("cartao_assinatura.pdf"), QStringLiteral("logotipo.png")}));
  ASSERT_EQ(abertos.size(), 1);
  QFile aberto(abertos[0]);
  ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
  EXPECT_TRUE(aberto.readAll().startsWith("%PDF"));
}

// The demo's entry-note title 30005: " &Anexos" of its note page lists, through the note the
// editor itself reads, the note's two files and the title's own; the note's PDF opens.
TEST_F(AnexosDemoTest, TheDemoEntryNoteListsItsFilesAndTheTitles) {
  prepara(30005);
  QStringList listados;
  noEditor([&] {
    ASSERT_TRUE(e->PageControl1->TabVisible(e->TabSheet6));
    e->PageControl1->setCurrentWidget(e->TabSheet6);
    ASSERT_TRUE(e->Q_NotaEntrada->Active());
    ASSERT_EQ(e->Q_NotaEntrada->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).AsInteger(), 3001);
    ASSERT_TRUE(e->SpeedButton7->isEnabled());
    runner.then([&](korva::ui::Form& f) {
      auto& v = dynamic_cast<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada&>(f);
      korva::db::Query& q = *v.Q_NotaEntradaAnexos;
      for (q.First(); !q.Eof(); q.Next())
        listados << q.FieldByName(QStringLiteral("ORIGEM")).AsString() + u' ' +
                        q.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString();
      ASSERT_TRUE(q.Locate(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("cartao_remetente.pdf")));
      korva::ui::dispatch([&] { v.cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr); });
      f.Close();
    });
    clica(e->SpeedButton7);
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  std::sort(listados.begin(), listados.end());
  EXPECT_EQ(listados, (QStringList{QStringLiteral("Nota Entrada cartao_remetente.pdf"),
                                   QStringLiteral("Nota Entrada logotipo_remetente.png"),
                                   QStringLiteral("Título - ED-30005 cartao emitente.pdf")}));
  ASSERT_EQ(abertos.size(), 1);
  EXPECT_EQ(QFileInfo(abertos[0]).fileName(), QStringLiteral("cartao_remetente.pdf"));
  QFile aberto(abertos[0]);
  ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
  EXPECT_TRUE(aberto.readAll().startsWith("%PDF"));
}

}  // namespace
}  // namespace titulos
