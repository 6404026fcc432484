#pragma once
// TF_PesquisaGlobal5: the lookup dialog of the code fields. Open wraps the caller's SELECT,
// lists its rows and lets the user narrow them by column, operator and text; the value of
// one column of the chosen row goes back to the caller (Null on a cancel).
#include <QRadioButton>
#include <QPointer>
#include <QVariant>

#include "module/framework/C_Global_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Grids.h"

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
// Binds the caller's values to the search query's parameters by name; every other parameter
// is cleared (the dialogs are shared: nothing of a previous caller's values is kept).
void LigaValoresPesquisa(korva::db::Query& query, const QVariantMap& valores);

// Widths of a search panel: the panel, the field list and the search text.
struct MedidasPainel {
  int Painel, Campos, Texto;
};

// The search panel of the lookup dialogs: Panel1 under the toolbar with the field list
// ComboBox1, the operator list ComboBox2, the search text Word_Search and the case-mode radio
// buttons, upper case selected.
template <class Dialogo>
void DescrevePainelPesquisa(Dialogo& f, const MedidasPainel& m, const QStringList& operadores) {
  f.Panel1 = new korva::ui::Panel(&f, QStringLiteral("Panel1"));
  f.Panel1->setGeometry(0, 38, m.Painel, 60);
  f.ComboBox1 = new korva::ui::ComboBox(f.Panel1, QStringLiteral("ComboBox1"));
  f.ComboBox1->setGeometry(4, 4, m.Campos, 24);
  f.ComboBox2 = new korva::ui::ComboBox(f.Panel1, QStringLiteral("ComboBox2"));
  f.ComboBox2->SetItems(operadores);
  f.ComboBox2->setGeometry(m.Campos + 8, 4, 100, 24);
  f.Word_Search = new korva::ui::Edit(f.Panel1, QStringLiteral("Word_Search"));
  f.Word_Search->setGeometry(m.Campos + 112, 4, m.Texto, 24);
  auto radio = [&f](const char* name, const QString& caption, int x) {
    auto* r = new QRadioButton(caption, f.Panel1);
    r->setObjectName(QString::fromLatin1(name));
    r->setGeometry(x, 32, 110, 22);
    return r;
  };
  f.RadioMaiuscula = radio("RadioMaiuscula", QStringLiteral("&Maiúsculas"), 4);
  f.RadioMinuscula = radio("RadioMinuscula", QStringLiteral("Mi&núsculas"), 118);
  f.RadioIdentico = radio("RadioIdentico", QStringLiteral("&Idêntico"), 232);
  f.RadioMaiuscula->setChecked(true);
}

// The list of the lookup dialogs: Query on "Data_Base" shown by the read-only DBGrid1 under
// the search panel; a double click confirms.
template <class Dialogo>
void DescreveGradePesquisa(Dialogo& f) {
  f.Query = new korva::db::Query(QStringLiteral("Data_Base"));
  f.DataSource1 = new korva::db::DataSource(f.Query);
  f.DBGrid1 = new korva::ui::DbGrid(&f, QStringLiteral("DBGrid1"));
  f.DBGrid1->setGeometry(0, 100, 560, 300);
  f.DBGrid1->SetDataSource(f.DataSource1);
  f.DBGrid1->SetReadOnly(true);
  f.DBGrid1->OnDblClick = [&f](QObject* s) { f.B_OKClick(s); };
}

// Frees the list: the grid lets go of its source before the source and the query go.
template <class Dialogo>
void LiberaGradePesquisa(Dialogo& f) {
  f.DBGrid1->SetDataSource(nullptr);
  delete f.DataSource1;
  delete f.Query;
}

// The dialogs' menu PopupMenu1: Pesquisar1 (F3, captioned by the dialog, bound by it), OK1
// (Enter) and Cancela1 (Esc).
template <class Dialogo>
void DescreveMenuPesquisa(Dialogo& f, const QString& pesquisar) {
  f.PopupMenu1 = new korva::ui::PopupMenu(&f, QStringLiteral("PopupMenu1"));
  f.Pesquisar1 = f.PopupMenu1->AddItem(QStringLiteral("Pesquisar1"), pesquisar, QKeySequence(Qt::Key_F3));
  f.OK1 = f.PopupMenu1->AddItem(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
  f.Cancela1 =
      f.PopupMenu1->AddItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
  f.OK1->OnClick = [&f](QObject* s) { f.B_OKClick(s); };
  f.Cancela1->OnClick = [&f](QObject* s) { f.B_CancelaClick(s); };
}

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

  // Valores: values of the caller's statement's parameters by name (":NAME" in SQL), bound
  // for the list and kept through the dialog's searches and re-ordering. A parameter
  // without a value here is Null: nothing of a previous caller's values is kept.
  QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                pgStyle Style, const QString& OrderField, const QVariantMap& Valores = {});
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
