/*
 * Builds and runs the small dialog that picks a file from disk for an attachment row and holds its
 * path and bytes until the row is saved. Choosing a file stores the full path here and puts only
 * the cleaned name in the row; LeArquivo loads the bytes when the editor is about to post, and the
 * editor then writes them to the table. The path and the bytes are shared with the editor, and an
 * empty path means that no new file was chosen. ArquivoGravado clears both at each showing and
 * after a new row is started, so one row's file cannot reach another.
 */
#include "module/payables/U_Titulo_Pagar_Detalhe_Anexos.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QGridLayout>
#include <QResizeEvent>

#include "module/framework/C_Global_Form5.h"
#include "module/payables/U_Titulo_Pagar_Anexo_Arquivo.h"
#include "platform/db/Database.h"
#include "platform/db/Limits.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

// A QPointer turns null by itself when the dialog is destroyed, which lets the editor's post
// handlers test it before use.
QPointer<TF_Titulo_Pagar_Detalhe_Anexos> F_Titulo_Pagar_Detalhe_Anexos;

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(korva::db::DataSource* DS_TituloPagarAnexos,
                                                               QWidget* owner)
    : TF_DetailGrid5(owner) {
  SetName(QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos"));
  SetCaption(QStringLiteral("Título Pagar Detalhe Anexos"));
  resize(560, 200);
  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* grade = new QGridLayout(corpo_);
  grade->addWidget(new korva::ui::Label(corpo_, QStringLiteral("Label1"), QStringLiteral("Arquivo")), 0, 0);
  edtArquivo = new korva::ui::DbEdit(corpo_, QStringLiteral("edtArquivo"));
  edtArquivo->SetDataSource(DS_TituloPagarAnexos);
  edtArquivo->SetDataField(QStringLiteral("NOME_ARQUIVO"));
  // The name is set only through B_AnexoClick, so it stays in step with the path kept in
  // arquivoAnexado.
  edtArquivo->SetReadOnly(true);
  grade->addWidget(edtArquivo, 0, 1);
  B_Anexo = framework::BotaoComDica(corpo_, QStringLiteral("B_Anexo"), QStringLiteral("..."),
                                    QStringLiteral("Selecionar Arquivo"));
  grade->addWidget(B_Anexo, 0, 2);
  grade->addWidget(new korva::ui::Label(corpo_, QStringLiteral("Label2"), QStringLiteral("Descrição")), 1, 0);
  edtDescricao = new korva::ui::DbEdit(corpo_, QStringLiteral("edtDescricao"));
  edtDescricao->SetDataSource(DS_TituloPagarAnexos);
  edtDescricao->SetDataField(QStringLiteral("DESCRICAO"));
  edtDescricao->setMaxLength(250);
  grade->addWidget(edtDescricao, 1, 1, 1, 2);
  grade->setColumnStretch(1, 1);
  grade->setRowStretch(2, 1);
  B_Anexo->OnClick = [this](QObject* s) { B_AnexoClick(s); };
  // F3 goes through the button's own Click, so the keyboard and the mouse follow the same path.
  edtArquivo->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_F3) B_Anexo->Click();
  };
  FirstTabField = edtArquivo;
}

void TF_Titulo_Pagar_Detalhe_Anexos::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid5::resizeEvent(e);
  // The body panel is not in a layout of the dialog itself, so it has to be placed below the
  // toolbar at every resize.
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow(QObject* Sender) {
  // Clears what an earlier, perhaps cancelled, showing left behind; otherwise its file could be
  // written to the row now being edited.
  ArquivoGravado();
  FirstTabField = edtArquivo;
  TF_DetailGrid5::FormShow(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_NovoClick(QObject* Sender) {
  if (edtArquivo->isEnabled() && edtArquivo->isVisible()) edtArquivo->setFocus();
  TF_DetailGrid5::B_NovoClick(Sender);
  // The file went with the row just saved; the new row chooses its own.
  ArquivoGravado();
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick(QObject*) {
  QString caminho;
  // Cancelling the file prompt leaves the row and any earlier choice as they were.
  if (!korva::ui::prompts().OpenFileName(QString(), QStringLiteral("*.*"), caminho)) return;
  arquivoAnexado = caminho;
  // Any bytes held belong to a former choice; the new ones are read only at posting.
  conteudo.clear();
  if (edtDescricao->isEnabled() && edtDescricao->isVisible()) edtDescricao->setFocus();
  if (!framework::EmEdicao(*MainTable)) MainTable->Edit();
  // Only the last part of the path goes to the row: "C:/docs/nota.pdf" is passed on as "nota.pdf".
  MainTable->FieldByName(QStringLiteral("NOME_ARQUIVO")).SetAsString(anexos::NomeArquivoLimpo(QFileInfo(caminho).fileName()));
}

void TF_Titulo_Pagar_Detalhe_Anexos::LeArquivo() {
  // Without a new file there is nothing to read, so a change to the description alone passes
  // through.
  if (arquivoAnexado.isEmpty()) return;
  QFile f(arquivoAnexado);
  // A file the database cannot hold in one value is refused before it is read.
  const qint64 limite = korva::db::maxValueBytes(MainTable->database().session());
  // A file of exactly the limit is accepted. A missing file has size 0, passes this test and is
  // refused by the open check below.
  if (f.size() > limite)
    throw korva::Error(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O arquivo %1 tem %2 bytes; o limite de um anexo é de %3 bytes.")
                           .arg(QFileInfo(arquivoAnexado).fileName(), QLocale(QLocale::Portuguese, QLocale::Brazil).toString(f.size()),
                                QLocale(QLocale::Portuguese, QLocale::Brazil).toString(limite)));
  // Reads into a local and assigns conteudo only after the checks, so a failed or partial read
  // leaves no broken contents behind. An empty file that opens normally is accepted.
  QByteArray lido;
  if (f.open(QIODevice::ReadOnly)) lido = f.readAll();
  if (!f.isOpen() || f.error() != QFileDevice::NoError)
    throw korva::Error(QStringLiteral("OPERAÇÃO NÃO PERMITIDA! Não foi possível ler o arquivo ") +
                       QFileInfo(arquivoAnexado).fileName() + QStringLiteral(". Por favor verifique."));
  conteudo = lido;
}

void TF_Titulo_Pagar_Detalhe_Anexos::ArquivoGravado() {
  arquivoAnexado.clear();
  conteudo.clear();
}
