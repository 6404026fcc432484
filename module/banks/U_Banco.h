#pragma once
// TF_Banco: the bank registry ("Banco"), one row per bank of KORVA_FIN.BANCO with its default
// current account, cheque layout and slip-printing procedure. The detail window and its
// dialogs edit the list's own cached row; saving it stores the row at once.
#include <QPointer>

#include "module/framework/C_EntryGrid5.h"
#include "platform/ui/Grids.h"

class TF_Banco : public TF_EntryGrid5 {
  Q_OBJECT
public:
  explicit TF_Banco(QWidget* owner = nullptr);
  ~TF_Banco() override;

  korva::ui::DbGrid* DBGrid1;

  void B_NovoClick(QObject* Sender);
  void B_AlteraClick(QObject* Sender) override;
  void B_ExcluiClick(QObject* Sender) override;
  void B_LocalizaClick(QObject* Sender) override;
  void MainTableBeforePost(korva::db::Dataset& DataSet);

  // The cheque-position columns of the row: each item's line and column, then the columns of
  // the same items on the second and third cheque of a sheet.
  static const QStringList& ColunasPosicao();

protected:
  void FormCreate(QObject* Sender) override;
  void FormDestroy(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;
};

extern QPointer<TF_Banco> F_Banco;
