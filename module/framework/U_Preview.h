#pragma once
// TF_Preview: a report on screen, maximised, with page navigation, the page box, the zoom
// list and printing. Report windows create it for one preview, call Execute and release it.
#include <QPointer>

#include "module/core/NumEdit.h"
#include "platform/report/Viewer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace korva::report {
class Report;
}

class TF_Preview : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_Preview(QWidget* owner = nullptr);

  korva::ui::Panel* Panel_ToolBar;
  korva::ui::ToolBar* ToolBar1;
  korva::ui::SpeedButton* B_Sair;
  korva::ui::SpeedButton* B_Imprime;
  korva::ui::Panel* Panel_Paginacao;
  korva::ui::SpeedButton* B_Primeira;
  korva::ui::SpeedButton* B_Anterior;
  korva::ui::SpeedButton* B_Proxima;
  korva::ui::SpeedButton* B_Ultima;
  TNumEdit* NumEdit1;
  korva::ui::Panel* Panel_Zoom;
  korva::ui::ComboBox* AdrockComboBox1;
  korva::report::Viewer* ppViewer1;
  korva::ui::Label* L_Status;
  korva::ui::PopupMenu* PopupMenu1;
  korva::ui::MenuItem* Imprime1;
  korva::ui::MenuItem* IrPagina1;
  korva::ui::MenuItem* Zoom1;
  korva::ui::MenuItem* Sair1;

  // The report has been laid out for the viewer during this showing.
  bool Executed = false;

  // Binds the report to the viewer and shows the window modally.
  void Execute(korva::report::Report& Report);

  void B_SairClick(QObject* Sender);
  void B_ImprimeClick(QObject* Sender);
  void B_PrimeiraClick(QObject* Sender);
  void B_AnteriorClick(QObject* Sender);
  void B_ProximaClick(QObject* Sender);
  void B_UltimaClick(QObject* Sender);
  void NumEdit1Enter(QObject* Sender);
  void NumEdit1Exit(QObject* Sender);
  void NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void NumEdit1KeyPress(QObject* Sender, QChar& Key);
  void AdrockComboBox1Change(QObject* Sender);
  void ppViewer1PageChange(korva::report::Viewer& Sender);
  void ppViewer1StatusChange(korva::report::Viewer& Sender);

protected:
  void FormShow(QObject* Sender) override;

private:
  void gotoTypedPage();
};

extern QPointer<TF_Preview> F_Preview;
