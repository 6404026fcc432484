#pragma once
// TF_PesquisaGlobal5: the lookup dialog of the code fields. Open wraps the caller's SELECT,
// lists its rows and lets the user narrow them by column, operator and text; the value of
// one column of the chosen row goes back to the caller (Null on a cancel).
#include <QRadioButton>
#include <QPointer>
#include <QVariant>

#include "module/framework/C_Global_Form5.h"
#include "platform/ui/Grids.h"

namespace korva::db {
class Query;
class DataSource;
}  // namespace korva::db

// The dialog's mode: a plain list, or a list with the search panel.
enum pgStyle { pgSingle, pgWordSearch };

namespace framework {

// The search panel the lookup dialogs share.
struct PainelPesquisa {
  korva::db::Query* Query;
  korva::ui::ComboBox* Campos;
  korva::ui::Edit* Texto;
  QRadioButton* Maiuscula;
  QRadioButton* Minuscula;
};

// The comparison after the column expression for an operator of the lists; the value goes in
// padrao, to be bound to :PESQUISA.
QString PredicadoPesquisa(const QString& operador, const QString& valor, QString& padrao);
// Rewrites the lines between the last WHERE and ORDER BY markers with the condition of the
// panel (column expression by case mode, comparison by operator), binds the value and opens.
void ExecutaPesquisa(const PainelPesquisa& painel, const QString& operador);
// Title-click ordering of the lookup dialogs: always ascending, the search condition kept.
void OrdenaPesquisa(korva::db::Query& query, const QString& fieldName);
// Chosen value: column resultField (1-based) of the current row; Null on an empty list.
QVariant ValorEscolhido(korva::db::Query& query, int resultField);

}  // namespace framework

class TF_PesquisaGlobal5 : public TF_Global_Form5 {
  Q_OBJECT
public:
  explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);
  ~TF_PesquisaGlobal5() override;

  korva::db::Query* Query;
  korva::db::DataSource* DataSource1;
  korva::ui::DbGrid* DBGrid1;

  korva::ui::Panel* Panel1;
  korva::ui::ComboBox* ComboBox1;  // field names
  korva::ui::ComboBox* ComboBox2;  // operators
  korva::ui::Edit* Word_Search;
  QRadioButton* RadioMaiuscula;
  QRadioButton* RadioMinuscula;
  QRadioButton* RadioIdentico;

  korva::ui::SpeedButton* B_OK;
  korva::ui::SpeedButton* B_Cancela;
  korva::ui::SpeedButton* B_Localiza;

  korva::ui::PopupMenu* PopupMenu1;
  korva::ui::MenuItem* Pesquisar1;
  korva::ui::MenuItem* OK1;
  korva::ui::MenuItem* Cancela1;
  korva::ui::PopupMenu* PopupMenu2;
  korva::ui::MenuItem* Localizar1;

  int ResultField = 0;
  bool WordSearch = false;

  QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                pgStyle Style, const QString& OrderField);
  // The comparison that follows the column expression; binds the value as a parameter.
  QString Predicado(const QString& operador, const QString& valor);

  void B_LocalizaClick(QObject* Sender);
  void B_OKClick(QObject* Sender);
  void B_CancelaClick(QObject* Sender);

protected:
  void FormShow(QObject* Sender) override;

private:
  QString padrao_;
};

// Created at load by the library (defined with the entry points) and reused by every caller.
extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
