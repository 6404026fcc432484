#pragma once
// TF_BancoDetalheCheque ("Cheque"): the print layout of the bank's cheques over the list
// window's cached bank row: lines and width of a cheque, and a drawing whose six items each
// open the dialog of that item's line and column. The six dialogs differ only in caption and
// columns: one visual base, TCF_BancoDetalheChequeValores, and one table of the six.
#include <QPointer>
#include <vector>

#include "module/framework/C_Form5.h"
#include "module/framework/C_Global_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

// One item of the cheque: its button on the drawing, its dialog and the row's columns.
struct PosicaoCheque {
  const char* botao;    // SpeedButton1 .. SpeedButton5, Button1
  QString legenda;      // the button's caption on the drawing
  const char* janela;   // the dialog's class and form: TF_BancoDetalheChequeValores ...
  QString titulo;       // the dialog's caption
  const char* linha;    // column of the item's line
  const char* coluna;   // column of the item's column
};
const std::vector<PosicaoCheque>& PosicoesCheque();

// "Linha" and "Coluna" of one item, bound to its columns of the bank row; "&Ok" and "&Cancela".
class TCF_BancoDetalheChequeValores : public TF_Global_Form5 {
  Q_OBJECT
public:
  TCF_BancoDetalheChequeValores(const PosicaoCheque& posicao, korva::db::DataSource* DS_Banco, QWidget* owner = nullptr);
  korva::ui::DbSpinEdit* DBEditLinha;
  korva::ui::DbSpinEdit* DBEditColuna;
  korva::ui::SpeedButton* B_Ok;
  korva::ui::SpeedButton* B_Cancel;

protected:
  void FormShow(QObject* Sender) override;
};

class TF_BancoDetalheCheque : public TF_Single_Form5 {
  Q_OBJECT
public:
  TF_BancoDetalheCheque(korva::db::DataSource* DS_Banco, QWidget* owner = nullptr);
  korva::ui::DbEdit* DBEdit1;  // QUANTIDADE_LINHAS
  korva::ui::DbEdit* DBEdit2;  // LARGURA
  // The drawing's items, in the table's order.
  std::vector<QAbstractButton*> Itens;

  // Shows the item's dialog modally and releases it.
  void AbrePosicao(const PosicaoCheque& posicao);
  void B_SairClick(QObject* Sender) override;

private:
  korva::db::DataSource* banco_;
};
