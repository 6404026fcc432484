#pragma once
// TF_PesquisaGlobal5Report: the lookup dialog of report filters: an "active" filter, rows
// ticked in a selection column, and a list of texts as the result.
#include <QCheckBox>
#include <QRadioButton>
#include <QStringList>
#include <QPointer>
#include <QVariant>

#include "module/framework/C_Global_Form5.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Grids.h"

#include <memory>

#include <QStyledItemDelegate>

class TF_PesquisaGlobal5Report;

namespace framework {
// Row colours of the multi-select dialog: the focused row white on dark blue; while the active
// filter shows, rows whose active flag is not "1" in red.
class CoresPesquisaReport : public QStyledItemDelegate {
public:
  CoresPesquisaReport(TF_PesquisaGlobal5Report* dialog, int activeColumn);
  void aplica(QStyleOptionViewItem& option, const QModelIndex& index) const;

protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
  TF_PesquisaGlobal5Report* dialog_;
  int activeColumn_;
};
}  // namespace framework

struct TParametrosPesquisa {
  QString Sql;
  QVariant ResultField = 1;
  QVariant DefaultField = 2;
  QVariant DefaultOperator = 3;
  QString nomeCampoAtivo;
  pgStyle Style = pgWordSearch;
  bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TF_Global_Form5 {
  Q_OBJECT
public:
  explicit TF_PesquisaGlobal5Report(QWidget* owner = nullptr);
  ~TF_PesquisaGlobal5Report() override;

  TParametrosPesquisa parametrosPesquisa;

  korva::db::Query* Query;
  korva::db::DataSource* DataSource1;
  korva::ui::GridView* cxGrid1;

  korva::ui::Panel* Panel1;
  korva::ui::ComboBox* ComboBox1;
  korva::ui::ComboBox* ComboBox2;
  korva::ui::Edit* Word_Search;
  QRadioButton* RadioMaiuscula;
  QRadioButton* RadioMinuscula;
  QRadioButton* RadioIdentico;

  korva::ui::Panel* pnlAtivo;
  korva::ui::CheckBox* chkAtivos;
  korva::ui::CheckBox* chkInativos;

  korva::ui::Panel* pnlMultiplasSelecao;
  korva::ui::Button* btnSelecionarTodos;
  korva::ui::Button* btnDesmarcarTodos;
  korva::ui::Button* btnInverterSelecao;

  korva::ui::SpeedButton* B_OK;
  korva::ui::SpeedButton* B_Cancela;
  korva::ui::SpeedButton* B_Localiza;

  korva::ui::PopupMenu* PopupMenu1;
  korva::ui::MenuItem* Pesquisar1;
  korva::ui::MenuItem* OK1;
  korva::ui::MenuItem* Cancela1;
  korva::ui::PopupMenu* PopupMenu2;
  korva::ui::MenuItem* Localizar1;

  // nullptr on a cancel; otherwise a new list the caller deletes.
  QStringList* Open();
  QString Predicado(const QString& operador, const QString& valor);

  void B_LocalizaClick(QObject* Sender);
  void B_OKClick(QObject* Sender);
  void B_CancelaClick(QObject* Sender);
  void btnSelecionarTodosClick(QObject* Sender);
  void btnDesmarcarTodosClick(QObject* Sender);
  void btnInverterSelecaoClick(QObject* Sender);

protected:
  void FormShow(QObject* Sender) override;

private:
  // 1 ticks, 0 clears, -1 inverts every row.
  void Marca(int valor);
  void AbreConsulta();
  QString padrao_;
  std::unique_ptr<korva::db::UpdateSql> upd_;
};

// Created at load by the library (defined with the entry points) and reused by every caller.
extern QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;
