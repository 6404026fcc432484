#pragma once
// TF_Titulo_Pagar: the payable-title list window. It owns the title dataset Q_TituloPagar
// (cached updates through UpdateSQL1, data source DS_TituloPagar), whose events carry the
// rules of a title whoever edits it: the defaults of a new title, the checks of every post,
// the refresh of an edited row and the delete rules. The purchase-order window creates it
// unshown to insert or alter an advance title; shown, it is a searchable, coloured list of
// titles with a printed listing.
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <memory>

#include "module/framework/C_EntryGrid2.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Grids.h"

class TF_Titulo_Pagar_Detalhe;
class TF_Titulo_Pagar_DataPagamento;

class TF_Titulo_Pagar : public TF_EntryGrid2 {
  Q_OBJECT
public:
  explicit TF_Titulo_Pagar(QWidget* owner = nullptr);
  ~TF_Titulo_Pagar() override;

  // True while the purchase-order window inserts an advance title; False once shown.
  bool titulo = false;
  // "O" after creation, "T" once shown: the delete rules on origins apply unless it is "O".
  QString v_origem;
  // The list statement as designed; every search starts from it.
  QString sql_titulo_pagar;

  korva::db::Query* Q_TituloPagar;
  korva::db::UpdateSql* UpdateSQL1;
  korva::db::DataSource* DS_TituloPagar;
  // The permitted companies with the row 0 "<Todas>".
  korva::db::Query* Q_Empresa;
  korva::db::DataSource* DS_Empresa;
  // ALTERA_TITULO_PAGAR of a company's finance parameters (parameter CODIGO_EMPRESA).
  korva::db::Query* Q_BloqueiaAlteracaoTitulo;
  // The deduction occurrences of a title (parameter SEQUENCIAL_TITULO_PAGAR): their sum.
  korva::db::Query* Q_Ocorrencias;
  // Whether a company is among the user's (parameter CODIGO_EMPRESA).
  korva::db::Query* Q_ValidaEmpresa;

  korva::ui::Panel* Panel_Filtro;
  korva::ui::Label* Label_Empresa;
  korva::ui::DbLookupComboBox* Combo_Empresa;
  korva::ui::Label* Label_Campo;
  korva::ui::ComboBox* ComboBox1;
  korva::ui::Label* Label_Operador;
  korva::ui::ComboBox* ComboBox2;
  korva::ui::Label* Label_Conteudo;
  korva::ui::Edit* Word_Search;
  QRadioButton* RadioMaiuscula;
  QRadioButton* RadioMinuscula;
  QRadioButton* RadioIdentico;
  korva::ui::SpeedButton* B_Pesquisa;
  korva::ui::CheckBox* CheckBox1;  // Abertos
  korva::ui::CheckBox* CheckBox2;  // Liquidados
  korva::ui::CheckBox* CheckBox3;  // Vencidos
  korva::ui::CheckBox* CheckBox4;  // PagFor
  korva::ui::DbGrid* DBGrid1;
  korva::ui::SpeedButton* B_Recibo;
  korva::ui::SpeedButton* b_solicitacao;
  // The two pictures of the "PagFor" column: no pending return, pending return.
  QPixmap Image1;
  QPixmap Image2;
  // "Listagem de Títulos a Pagar": the titles listed, previewed by B_Print.
  korva::report::Report* ppRelatorio;

  void B_NovoClick(QObject* Sender);
  void B_AlteraClick(QObject* Sender) override;
  void B_ExcluiClick(QObject* Sender) override;
  void B_PrintClick(QObject* Sender) override;
  void B_PesquisaClick(QObject* Sender);
  // Payment receipts of the selected titles, in the installation's layout.
  void B_ReciboClick(QObject* Sender);
  // The cheque request of the selected titles: printed, then the titles marked as requested.
  void b_solicitacaoClick(QObject* Sender);
  void Combo_EmpresaCloseUp(QObject* Sender);
  void ComboBox1Change(QObject* Sender);
  void CheckBox2Click(QObject* Sender);
  void CheckBox4Click(QObject* Sender);
  void DBGrid1DrawColumnCell(QObject* Sender, int Row, korva::ui::GridColumn& Column, korva::ui::CellStyle& Style);
  void DBGrid1MouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

  // The criteria step, before every open of the list.
  void Q_TituloPagarBeforeOpen(korva::db::Dataset& DataSet);
  void Q_TituloPagarAfterOpen(korva::db::Dataset& DataSet);
  void Q_TituloPagarAfterScroll(korva::db::Dataset& DataSet);
  // The title's rules.
  void Q_TituloPagarAfterInsert(korva::db::Dataset& DataSet);
  void Q_TituloPagarBeforePost(korva::db::Dataset& DataSet);
  void Q_TituloPagarAfterEdit(korva::db::Dataset& DataSet);
  void Q_TituloPagarAfterPost(korva::db::Dataset& DataSet);
  void Q_TituloPagarBeforeDelete(korva::db::Dataset& DataSet);
  // True when a loose title is being inserted and its emission date may be chosen within a
  // window of days before today.
  bool habilitarDataEmissao(korva::db::Dataset& DataSet);

  TF_Titulo_Pagar_Detalhe* Detalhe() const;

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormDestroy(QObject* Sender) override;
  void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  // The company chosen in the combo (0: every company).
  double empresaEscolhida() const;
  // Sets the search's parameters and opens the list.
  void pesquisa(bool retornoPagFor);
  // The loose-title emission window in days (0: none).
  int diasEmissaoAvulso() const;
  void regraOrigem();
  void CriaRelatorio();
  QList<QVariant> chavesSelecionadas();

  std::unique_ptr<korva::db::Query> ownedTitulo_, ownedEmpresa_, ownedBloqueia_, ownedOcorrencias_, ownedValida_;
  std::unique_ptr<korva::db::UpdateSql> ownedUpdate_;
  std::unique_ptr<korva::db::DataSource> ownedDsTitulo_, ownedDsEmpresa_;
  QPointer<TF_Titulo_Pagar_Detalhe> detalhe_;
  QPointer<TF_Titulo_Pagar_DataPagamento> dataPagamento_;
  std::unique_ptr<korva::report::Report> ownedRelatorio_;
  double somasRelatorio_[4] = {};  // the listing's totals: original, open, updated, paid
  bool logoCarregado_ = false;
};

extern QPointer<TF_Titulo_Pagar> F_Titulo_Pagar;
