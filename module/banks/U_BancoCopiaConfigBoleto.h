#pragma once
// TF_BancoCopiaConfigBoleto: copies the slip field rows of the bank being edited (its bar-code
// rows, its typed-line rows or both) to another bank ("Copiar Configuração do Boleto de um Banco
// para Outro"). The destination's rows of the copied kinds are replaced; the deletes and the
// inserts are stored together or not at all.
#include <QPointer>

#include "module/core/NumEdit.h"
#include "module/framework/C_Global_Form5.h"
#include "platform/ui/Controls.h"

class TF_BancoCopiaConfigBoleto : public TF_Global_Form5 {
  Q_OBJECT
public:
  explicit TF_BancoCopiaConfigBoleto(QWidget* owner = nullptr);

  korva::ui::Label* L_BancoOrigem;      // code of the origin, set by the caller
  korva::ui::Label* L_NomeBancoOrigem;  // its name
  korva::ui::CheckBox* CheckBox1;       // "Código de Barras"
  korva::ui::CheckBox* CheckBox2;       // "Linha Digitável"
  TNumEdit* NumEdit1;                   // destination bank
  korva::ui::Label* L_NomeBancoDestino;
  korva::ui::SpeedButton* b_banco;
  korva::ui::SpeedButton* B_Ok;
  korva::ui::SpeedButton* B_Cancel;

  void B_OkClick(QObject* Sender);
  void b_bancoClick(QObject* Sender);
  void NumEdit1Exit(QObject* Sender);

protected:
  void FormShow(QObject* Sender) override;
};
