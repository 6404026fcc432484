#pragma once
// TF_FiltroGlobal: the older criteria filter. The user composes the condition as text with
// operator buttons and picks the ordering columns; the dialog returns a new SELECT over the
// list's initial SQL. The typed condition passes a small grammar first and its literals
// travel as bound parameters (kept with the list's own in ParametersValues).
#include <QListWidget>
#include <QPointer>
#include <QVector>
#include <memory>

#include "module/framework/C_Global_Form5.h"
#include "platform/db/Query.h"

namespace framework {
// TStrings-style comma text: entries holding a blank, a comma or a double quote are put in
// double quotes (inner double quotes doubled).
QString TextoVirgulas(const QStringList& entries);
QStringList LeTextoVirgulas(const QString& text);
}  // namespace framework

class TF_FiltroGlobal : public TF_Global_Form5 {
  Q_OBJECT
public:
  explicit TF_FiltroGlobal(QWidget* owner = nullptr);
  ~TF_FiltroGlobal() override;

  korva::ui::PageControl* PageControl1;
  korva::ui::TabSheet* TabCriterio;
  korva::ui::TabSheet* TabClassificacao;
  QListWidget* ListFieldWhere;
  korva::ui::Memo* MemoWhere;
  korva::ui::SpeedButton* SpeedButton1;  // clear
  korva::ui::SpeedButton* SpeedButton2;  // restore
  korva::ui::Panel* GroupOperadores;
  QList<korva::ui::SpeedButton*> BotoesOperadores;  // in the order of the operator table
  QListWidget* ListFieldOrder;
  QListWidget* ListFieldOrderSelect;
  korva::ui::SpeedButton* B_adiciona;
  korva::ui::SpeedButton* B_Remove;
  korva::ui::CheckBox* ckDesc;
  korva::ui::SpeedButton* B_OK;
  korva::ui::SpeedButton* B_Cancela;
  korva::db::Query* Query1;

  korva::db::Query* MTable = nullptr;
  QString StrWhere;
  QString ResultCommand;
  // One row per parameter: value, name, data type (a korva::db::FieldType as an integer).
  QVector<QVector<QVariant>> ParametersValues;
  int ParametersCount = 0;
  QString SQL_MAINTABLE;
  QString CONDICAO_EXTRA;

  QString Filtro(korva::db::Query* MainTable, bool Oculto);
  QString Expressao(const QString& titulo, const QString& operador);
  // 1 starts with, 2 contains, 3 ends with.
  QString ExpressaoLike(int opcao);

  void B_OKClick(QObject* Sender);
  void B_CancelaClick(QObject* Sender);
  void B_adicionaClick(QObject* Sender);
  void B_RemoveClick(QObject* Sender);

private:
  bool PassoOK();
  QString CampoSelecionado() const;
  QString Literal(const QString& valor, bool& valido) const;
  void Acrescenta(const QString& fragmento);
  std::unique_ptr<korva::db::Query> query1_;
  int keptCount_ = 0;
};

// The dialog of the running filter of the older browse windows, released after use.
extern QPointer<TF_FiltroGlobal> F_FiltroGlobal;
