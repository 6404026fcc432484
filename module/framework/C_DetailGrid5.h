#pragma once
// TF_DetailGrid5: the base of every record editor. A modal window whose data-aware controls
// work on a dataset of the caller (MainTable): insert, alter, delete or only look at its
// current record. Saving posts the record and applies it in one transaction. A user without
// the update right gets a read-only editor; the rights hold on every save path, not only on
// the toolbar.
#include <QPointer>
#include <functional>
#include <vector>

#include "module/framework/C_EntryGrid5.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Language.h"

namespace framework {

// One state kept by the read-only walk.
struct SavedObject {
  QPointer<QObject> Component;
  QString ClassName;
  bool Saved = false;  // enabled flag of buttons and menu items, read-only flag of grids
};

// The read-only walk shared by both generations of the editor: buttons, menu items (but the
// exit ones) and plain data grids are saved and disabled or made read-only. States already
// saved by an earlier read-only use are kept, so they are the ones restored later.
class ReadOnlyWalk {
public:
  static constexpr int Capacity = 512;
  // Entry 0: the parked show handler.
  korva::ui::NotifyEvent ParkedShow;
  std::vector<SavedObject> Entries;  // entries 1..n
  int Count() const { return Entries.empty() && !parked_ ? 0 : static_cast<int>(Entries.size()) + 1; }

  void Enter(korva::ui::Form& form, QObject* keepButton, QObject* keepItem);
  void Restore(korva::ui::Form& form);
  void PutShowBack(korva::ui::Form& form);

private:
  bool parked_ = false;
};

}  // namespace framework

class TF_DetailGrid5 : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_DetailGrid5(QWidget* owner = nullptr);
  ~TF_DetailGrid5() override;

  framework::ReadOnlyWalk SavedObjects;
  int SavedObjectsCount() const { return SavedObjects.Count(); }
  bool SaveObjectsNow = false;
  korva::db::Query* MainTable = nullptr;
  QPointer<QWidget> FirstTabField;
  std::function<void(int)> OnCommit;
  std::function<void()> OnCancel;
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;

  korva::ui::Panel* Panel_ToolBar;
  korva::ui::ToolBar* ToolBar1;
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
  korva::ui::Translator* siLang_F_DetailGrid5;

  // The list-to-detail protocol.
  void NovoRegistro(korva::db::Query* MTable);
  void AlteraRegistro(korva::db::Query* MTable);
  void ExcluiRegistro(korva::db::Query* MTable, bool Pergunta = true, int Retorno = 0);
  void ConsultaRegistro(korva::db::Query* MTable);

  void Novo();
  void Altera();
  void Cancela();
  void Grava();
  void ExecutaOnExit();
  void CliqueTitulo(QObject* Sender, korva::ui::GridColumn& Column);

  virtual void B_NovoClick(QObject* Sender);
  virtual void B_GravaClick(QObject* Sender);
  virtual void B_SairClick(QObject* Sender);
  void Novo1Click(QObject* Sender);
  void Grava1Click(QObject* Sender);
  void Sair1Click(QObject* Sender);

  // True while the editor serves a user without the update right.
  bool SomenteLeitura() const { return somenteLeitura_; }

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormActivate(QObject* Sender) override;
  void FormClose(QObject* Sender, korva::ui::CloseAction& Action) override;
  void FormKeyPress(QObject* Sender, QChar& Key) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  void LeDireitos();
  framework::ToolPanel panel_;
  framework::BorderSettings border_;
  bool somenteLeitura_ = false;
};

namespace framework {
// The save of the editors: post, apply, OnCommit(0), commit; on a failure rollback, the
// record back in edit, the cache kept, the error raised again. Refused when readOnly.
void GravaRegistro(korva::db::Query& table, const std::function<void(int)>& onCommit, bool readOnly);
// The delete: delete, apply, OnCommit(1), commit; on a failure rollback, every cached update
// discarded, the error raised again.
void ExcluiRegistroAtual(korva::db::Query& table, const std::function<void(int)>& onCommit);
// ExecutaOnExit of the editors: the edit being typed in writes its value and its exit handler
// runs once.
void ExecutaSaidaCampo(korva::ui::Form& form);
// The refusals of the rights.
[[noreturn]] void RecusaDireito(const QString& texto);
}  // namespace framework
