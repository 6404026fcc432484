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
// The refusal of a user without the update right.
[[noreturn]] void RecusaAlteracao();

// A read-only use of an editor: while it lasts, applying the table's cached updates is
// refused, whoever asks; at its end a change the cache took during the use (only when the
// cache held none before) is dropped, so no later apply writes it.
class UsoSomenteLeitura {
public:
  UsoSomenteLeitura(korva::db::Query& table, bool ativo);
  ~UsoSomenteLeitura();
  UsoSomenteLeitura(const UsoSomenteLeitura&) = delete;
  UsoSomenteLeitura& operator=(const UsoSomenteLeitura&) = delete;

private:
  korva::db::Query& table_;
  bool ativo_;
  bool pendentesAntes_ = false;
  korva::db::Dataset::Event anterior_;
};

// The unsaved-changes question of the editors' close: asked only when the table keeps cached
// updates and holds pending ones or a changed record. Yes saves (a failure keeps the window
// open and reaches the error window), No cancels, Cancel keeps the window open.
void PerguntaGravarAoFechar(korva::db::Query& table, const QString& pergunta, korva::ui::CloseAction& Action,
                            const std::function<void()>& grava, const std::function<void()>& cancela);

// True while the table's record is being edited or inserted.
bool EmEdicao(const korva::db::Query& table);

// Toolbar hints of the editors (the generations word them differently).
struct DicasEditor {
  QString Novo, Grava, Sair;
};

// The form description both editor generations share: B_Novo, B_Grava and B_Sair on the
// toolbar, their twins Novo1, Grava1 and Sair1 in the window's menu, and the sub-record menu
// PopupMenu2 whose items descendants bind.
template <class Editor>
void DescreveEditor(Editor& f, const DicasEditor& dicas) {
  f.B_Novo = BotaoBarra(f.ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"), dicas.Novo);
  f.B_Grava = BotaoBarra(f.ToolBar1, QStringLiteral("B_Grava"), QStringLiteral("&Grava"), dicas.Grava);
  f.B_Sair = BotaoBarra(f.ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), dicas.Sair);
  ArrangeToolBar({f.B_Novo, f.B_Grava, f.B_Sair});
  f.B_Novo->OnClick = [&f](QObject* s) { f.B_NovoClick(s); };
  f.B_Grava->OnClick = [&f](QObject* s) { f.B_GravaClick(s); };
  f.B_Sair->OnClick = [&f](QObject* s) { f.B_SairClick(s); };

  f.PopupMenu1 = new korva::ui::PopupMenu(&f, QStringLiteral("PopupMenu1"));
  f.Novo1 = f.PopupMenu1->AddItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
  f.Grava1 =
      f.PopupMenu1->AddItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S));
  f.Sair1 = f.PopupMenu1->AddItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
  f.Novo1->OnClick = [&f](QObject* s) { f.Novo1Click(s); };
  f.Grava1->OnClick = [&f](QObject* s) { f.Grava1Click(s); };
  f.Sair1->OnClick = [&f](QObject* s) { f.Sair1Click(s); };
  f.SetPopupMenu(f.PopupMenu1);
  f.PopupMenu2 = new korva::ui::PopupMenu(&f, QStringLiteral("PopupMenu2"));
  f.Adiciona1 = f.PopupMenu2->AddItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                                      QKeySequence(Qt::Key_Insert));
  f.Modifica1 = f.PopupMenu2->AddItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                      QKeySequence(Qt::Key_Return));
  f.Exclui1 = f.PopupMenu2->AddItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                    QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

}  // namespace framework
