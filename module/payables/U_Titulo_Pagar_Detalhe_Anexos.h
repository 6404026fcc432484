#pragma once
// TF_Titulo_Pagar_Detalhe_Anexos ("Título Pagar Detalhe Anexos"): one attachment of the title
// open in the editor: the file chosen from disk and its description. Its controls edit the
// editor's Q_TituloPagarAnexos row; the chosen file's contents are read before the row is
// posted, so a file that cannot be read stores nothing.
#include <QByteArray>
#include <QPointer>

#include "module/framework/C_DetailGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TF_Titulo_Pagar_Detalhe_Anexos : public TF_DetailGrid5 {
  Q_OBJECT
public:
  explicit TF_Titulo_Pagar_Detalhe_Anexos(korva::db::DataSource* DS_TituloPagarAnexos, QWidget* owner = nullptr);

  korva::ui::DbEdit* edtArquivo;    // NOME_ARQUIVO, read only
  korva::ui::SpeedButton* B_Anexo;
  korva::ui::DbEdit* edtDescricao;  // DESCRICAO

  // Full path of the file chosen in this showing; empty when none was chosen.
  QString arquivoAnexado;
  // Its contents, read when the row is posted.
  QByteArray conteudo;

  void B_AnexoClick(QObject* Sender);
  void B_NovoClick(QObject* Sender) override;
  // Reads the chosen file (when one was chosen); a file that cannot be read is refused.
  void LeArquivo();
  // Forgets the chosen file (a new showing, a new row).
  void ArquivoGravado();

protected:
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  QWidget* corpo_;
};

extern QPointer<TF_Titulo_Pagar_Detalhe_Anexos> F_Titulo_Pagar_Detalhe_Anexos;
