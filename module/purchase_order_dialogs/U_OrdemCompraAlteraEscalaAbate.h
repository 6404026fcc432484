#pragma once
// TF_OrdemCompraAlteraEscalaAbate: the slaughter schedule of one day and production line (the
// current order's), in slaughter order. The selected lot moves one place earlier or later
// (the database package swaps the sequences), a new lot is added for the current order and a
// lot without pens is deleted; every change is in the database when the click ends. Once the
// day's schedule was exported (INAC's export history), nothing can be changed.
//
// Opened by the detail window: created, kept in F_OrdemCompraAlteraEscalaAbate, shown
// modally and released; the caller then reloads its lots.
#include <QPointer>
#include <memory>

#include "module/framework/C_EntryGrid5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Grids.h"

class TF_OrdemCompraAlteraEscalaAbate : public TF_EntryGrid5 {
  Q_OBJECT
public:
  explicit TF_OrdemCompraAlteraEscalaAbate(QWidget* owner = nullptr);
  ~TF_OrdemCompraAlteraEscalaAbate() override;

  korva::ui::Panel* Panel_Filtro;
  korva::ui::Label* Label1;
  korva::ui::DbLookupComboBox* DBLookupComboBox1;
  korva::ui::Label* Label2;
  korva::ui::DateEdit* AdrockDateTimeEdit1;
  korva::ui::SpeedButton* SpeedButton3;
  korva::ui::SpeedButton* SpeedButton1;
  korva::ui::DbGrid* DBGrid1;
  korva::ui::Panel* Panel_Total;
  korva::ui::Label* Label3;
  korva::ui::DbText* DBText1;
  korva::ui::Label* Label4;
  korva::ui::DbText* DBText2;
  korva::ui::Label* Label5;
  korva::ui::DbText* DBText3;
  korva::ui::Label* Label6;
  korva::ui::DbText* DBText4;

  korva::db::Query* Q_Empresa;
  korva::db::DataSource* DS_Empresa;
  korva::db::Query* Q_Total;
  korva::db::DataSource* DS_Total;
  korva::db::Query* Q_Sequencia;
  korva::db::Query* Q_Parametros;
  korva::db::Query* Q_CarcacaPesagem;
  korva::db::Query* Q_Usuario;
  korva::db::Query* Q_INAC;

  // The highest sequence of the day found for the last new lot.
  int vMaiorSequencia = 0;

  void B_LocalizaClick(QObject* Sender) override;
  void B_NovoClick(QObject* Sender);
  void B_ExcluiClick(QObject* Sender) override;
  void SpeedButton1Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);
  void AdrockDateTimeEdit1Change(QObject* Sender);
  void DBLookupComboBox1CloseUp(QObject* Sender);
  void MainTableAfterOpen(korva::db::Dataset& DataSet) override;
  void MainTableAfterInsert(korva::db::Dataset& DataSet);
  void MainTableAfterPost(korva::db::Dataset& DataSet) override;
  void MainTableAfterDelete(korva::db::Dataset& DataSet) override;
  // The move buttons: none without lots; with the company's schedule closing on, none once a
  // carcass of the day was weighed.
  void AtivaBotoes();
  // Reopens the list and finds the lot that was selected.
  void Reposiciona_Registro();

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  // Company and line of the line chosen in the lookup (Q_Empresa's current row).
  QVariant empresa() const;
  QVariant linha() const;
  QDateTime data() const;
  // The date of the detail window's current lot, else the order's slaughter date.
  void defineData();
  void moveLote(const QString& procedimento);
  void reabreLista();

  std::unique_ptr<korva::db::Query> empresa_, total_, sequencia_, parametros_, carcacas_, usuario_, inac_;
  std::unique_ptr<korva::db::DataSource> dsEmpresa_, dsTotal_;
};

extern QPointer<TF_OrdemCompraAlteraEscalaAbate> F_OrdemCompraAlteraEscalaAbate;
