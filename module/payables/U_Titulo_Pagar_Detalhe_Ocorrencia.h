#pragma once
// TF_Titulo_Pagar_Detalhe_Ocorrencia ("Detalhes Ocorrências"): one new occurrence of the title
// open in the editor. Its controls edit the editor's Q_HistoricoOcorrencia row; the type code
// decides which complement the row takes (a date, a text, or "." when none is needed).
#include <QPointer>
#include <QVariant>

#include "module/framework/C_DetailGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/EditMask.h"

// What the rules read of an occurrence type, with the session user's right on it.
struct TipoOcorrencia {
  bool encontrado = false;
  QString descricao;
  QString tipoComplemento;
  QString campoModificacao;
  bool pedeComplemento = false;
  bool permitido = false;
  bool atualizaTitulo = false;

  static TipoOcorrencia Le(const QVariant& Id);
  // "Operação não permitida! Usuário: "..."..." as the type's code field and the post say it.
  QString Recusa() const;
};

class TF_Titulo_Pagar_Detalhe_Ocorrencia : public TF_DetailGrid2 {
  Q_OBJECT
public:
  // DS_HistoricoOcorrencia: the editor's data source of the occurrence rows; Titulo: the
  // editor's title row, whose numbers the text complements start from.
  TF_Titulo_Pagar_Detalhe_Ocorrencia(korva::db::DataSource* DS_HistoricoOcorrencia, korva::db::DataSource* Titulo,
                                     QWidget* owner = nullptr);

  korva::ui::DbDateEdit* AdrockDBDateTimeEdit1;  // DATA
  korva::ui::DbEdit* DBEdit1;                    // ID_OCORRENCIA_PAGAR
  korva::ui::SpeedButton* b_ocorrencia;
  korva::ui::DbText* DBText1;                    // DESCRICAO_OCORRENCIA
  korva::ui::MaskEdit* AdrockMaskEdit1;          // complement, copied into COMPLEMENTO
  korva::ui::DbMemo* DBMemo1;                    // OBSERVACAO

  void b_ocorrenciaClick(QObject* Sender);
  void DBEdit1Exit(QObject* Sender);
  void AdrockMaskEdit1Change(QObject* Sender);
  void B_NovoClick(QObject* Sender) override;
  void FocaCodigo();
  // The complement as the edit's mask stores it.
  QString Complemento() const;

protected:
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  korva::db::Field& Campo(const char* nome) const;
  void mascara(const QString& Mascara);
  korva::ui::EditMask mascara_;
  korva::db::DataSource* titulo_;
  QWidget* corpo_;
};

extern QPointer<TF_Titulo_Pagar_Detalhe_Ocorrencia> F_Titulo_Pagar_Detalhe_Ocorrencia;
