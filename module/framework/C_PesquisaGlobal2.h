#pragma once
// TF_PesquisaGlobal2: the lookup dialog one generation older than TF_PesquisaGlobal5 (no
// ordering argument, its own operator order, no one-row confirmation, ROWID listed).
#include <QRadioButton>
#include <QPointer>
#include <QVariant>

#include "module/framework/C_Global_Form5.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "platform/ui/Grids.h"

class TF_PesquisaGlobal2 : public TF_Global_Form5 {
  Q_OBJECT
public:
  explicit TF_PesquisaGlobal2(QWidget* owner = nullptr);
  ~TF_PesquisaGlobal2() override;

  korva::db::Query* Query;
  korva::db::DataSource* DataSource1;
  korva::ui::DbGrid* DBGrid1;

  korva::ui::Panel* Panel1;
  korva::ui::ComboBox* ComboBox1;
  korva::ui::ComboBox* ComboBox2;
  korva::ui::Edit* Word_Search;
  korva::ui::SpeedButton* B_Pesquisa;
  QRadioButton* RadioMaiuscula;
  QRadioButton* RadioMinuscula;
  QRadioButton* RadioIdentico;

  korva::ui::SpeedButton* B_OK;
  korva::ui::SpeedButton* B_Cancela;

  korva::ui::PopupMenu* PopupMenu1;
  korva::ui::MenuItem* Pesquisar1;
  korva::ui::MenuItem* OK1;
  korva::ui::MenuItem* Cancela1;
  korva::ui::PopupMenu* PopupMenu2;
  korva::ui::MenuItem* Localizar1;

  int ResultField = 0;
  bool WordSearch = false;

  // Valores: values of the caller's statement's parameters by name, bound for the list and
  // kept through the dialog's searches and re-ordering; any other parameter is Null.
  QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                pgStyle Style, const QVariantMap& Valores = {});
  QString Predicado(const QString& operador, const QString& valor);

  void B_PesquisaClick(QObject* Sender);
  void B_OKClick(QObject* Sender);
  void B_CancelaClick(QObject* Sender);

protected:
  void FormShow(QObject* Sender) override;

private:
  QString padrao_;
};

// Created at load by the library (defined with the entry points) and reused by every caller.
extern QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
