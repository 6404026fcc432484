#pragma once
// TF_CEP ("Pesquisa CEP"): the postal-code lookup at the suite's web service. Consulta resolves
// one postal code and copies a city or postal code not yet known into KORVA_FIN.CIDADE and
// KORVA_FIN.CEP; Pesquisa is a search dialog that finds postal codes by address.
//
// The service's base address and the fixed digits of its access token are settings (see
// ConfiguracaoModulo); without them Consulta answers 9 and asks nothing.
#include <QPointer>
#include <QSpinBox>
#include <QString>
#include <memory>

#include "module/framework/C_Global_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grids.h"

struct TDadosCEP {
  double IDCidade = 0;
  QString CodigoMunicipio;
  QString CEP;  // 00000-000
  QString Endereco;
  QString UF;
  QString Municipio;
  QString Bairro;
};

class TF_CEP : public TF_Global_Form5 {
  Q_OBJECT
public:
  explicit TF_CEP(QWidget* owner = nullptr);
  ~TF_CEP() override;

  TDadosCEP Dados;

  // 0 found (Dados filled, tables synchronised); -1 not found or pCEP not "00000-000";
  // 9 the service call or the synchronisation failed.
  int Consulta(const QString& pCEP);
  // The search dialog: OK gives Consulta of the chosen row's postal code, Cancel -2.
  int Pesquisa();
  void Inicializa();
  void SincronizaTabelas();

  korva::ui::Edit* edtMunic = nullptr;
  korva::ui::Edit* edtUf = nullptr;
  korva::ui::Edit* edtEnd = nullptr;
  korva::ui::Edit* edtBairro = nullptr;
  QSpinBox* spnLimite = nullptr;
  korva::ui::SpeedButton* B_OK = nullptr;
  korva::ui::SpeedButton* B_Cancela = nullptr;
  korva::ui::SpeedButton* B_Localiza = nullptr;
  korva::ui::PopupMenu* PopupMenu1 = nullptr;
  korva::ui::MenuItem* Pesquisar1 = nullptr;
  korva::ui::MenuItem* OK1 = nullptr;
  korva::ui::MenuItem* Cancela1 = nullptr;
  korva::db::Query* CDS = nullptr;  // in memory: Cep, Endereco, Bairro, Municipio, Uf
  korva::db::DataSource* DataSource1 = nullptr;
  korva::ui::DbGrid* DBGrid1 = nullptr;

  void B_LocalizaClick(QObject* Sender);
  void B_OKClick(QObject* Sender);
  void B_CancelaClick(QObject* Sender);

private:
  std::unique_ptr<korva::db::Query> cds_;
  std::unique_ptr<korva::db::UpdateSql> updCds_;
  std::unique_ptr<korva::db::DataSource> source_;
};

extern QPointer<TF_CEP> F_CEP;

// "-" before the sixth character of a postal code.
QString FormataCep(QString cep);
