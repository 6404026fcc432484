/*
 * Declares a record editor window that gets its dataset from the caller: each of the four Registro
 * methods takes a query, and MainTable is the member for the one in use. The NO_ flags, the
 * read-only walk and somenteLeitura_ are the state that its save, cancel, button and form event
 * methods share. The toolbar and menu members carry the same names as in TF_DetailGrid5, which
 * lets one template build both.
 */
#pragma once
// TF_DetailGrid2: the older record editor base. Same protocol as TF_DetailGrid5 with fixed
// Portuguese texts; Novo and Grava are virtual and every call inside the base goes through
// them, so a descendant's override is what runs.
#include <QPointer>
#include <functional>

#include "module/framework/C_DetailGrid5.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class TF_DetailGrid2 : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_DetailGrid2(QWidget* owner = nullptr);
  ~TF_DetailGrid2() override;

  framework::ReadOnlyWalk SavedObjects;
  // Counts the parked show handler as one entry: three saved components give 4, and a walk holding
  // nothing gives 0.
  int SavedObjectsCount() const { return SavedObjects.Count(); }
  bool SaveObjectsNow = false;
  korva::db::Query* MainTable = nullptr;
  // A QPointer turns null when the widget is destroyed, so test it before use.
  QPointer<QWidget> FirstTabField;
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
  std::function<void(int)> OnCommit;
  std::function<void()> OnCancel;

  korva::ui::Panel* Panel_ToolBar;
  korva::ui::ToolBar* ToolBar1;
  // framework::DescreveEditor assigns the members from B_Novo to Exclui1 by name, so renaming one
  // breaks any editor built through it.
  korva::ui::SpeedButton* B_Novo;
  korva::ui::SpeedButton* B_Grava;
  korva::ui::SpeedButton* B_Sair;
  korva::ui::PopupMenu* PopupMenu1;
  korva::ui::MenuItem* Novo1;
  korva::ui::MenuItem* Grava1;
  korva::ui::MenuItem* Sair1;
  korva::ui::PopupMenu* PopupMenu2;
  korva::ui::MenuItem* Adiciona1;
  korva::ui::MenuItem* Modifica1;
  korva::ui::MenuItem* Exclui1;

  void NovoRegistro(korva::db::Query* MTable);
  void AlteraRegistro(korva::db::Query* MTable);
  void ExcluiRegistro(korva::db::Query* MTable);
  void ConsultaRegistro(korva::db::Query* MTable);

  virtual void Novo();
  virtual void Grava();
  void Altera();
  void Cancela();
  void ExecutaOnExit();

  virtual void B_NovoClick(QObject* Sender);
  virtual void B_GravaClick(QObject* Sender);
  virtual void B_SairClick(QObject* Sender);
  void Novo1Click(QObject* Sender);
  void Grava1Click(QObject* Sender);
  void Sair1Click(QObject* Sender);

  bool SomenteLeitura() const { return somenteLeitura_; }

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormActivate(QObject* Sender) override;
  void FormClose(QObject* Sender, korva::ui::CloseAction& Action) override;
  void FormKeyPress(QObject* Sender, QChar& Key) override;
  void resizeEvent(QResizeEvent* e) override;

  void LeDireitos();
  framework::ToolPanel panel_;
  bool somenteLeitura_ = false;
};
