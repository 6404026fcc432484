#pragma once
// TF_Titulo_Pagar_Detalhe_Custo: one row of a title's cost split ("Distribuição Financeira"),
// edited over the editor's Q_Custo_Titulo_Pagar. The posting rules are the dataset's (the
// editor's); this dialog looks codes up and tells what they name.
#include <QPointer>
#include <memory>

#include "module/framework/C_DetailGrid2.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TF_Titulo_Pagar_Detalhe_Custo : public TF_DetailGrid2 {
  Q_OBJECT
public:
  explicit TF_Titulo_Pagar_Detalhe_Custo(QWidget* owner = nullptr);
  ~TF_Titulo_Pagar_Detalhe_Custo() override;

  int plano_contas_unificado = 0;
  korva::db::Query* Q_ContaContabil;

  korva::ui::Label* Label1;  // "Valor"
  korva::ui::DbCalcEdit* DBEdit1;
  korva::ui::Label* Label2;  // "Empenho" / "Conta Contábil"
  korva::ui::DbEdit* DBEdit3;
  korva::ui::SpeedButton* b_empenho;
  korva::ui::DbText* DBText1;  // DESCRICAO_EMPENHO
  korva::ui::Label* Label3;    // "Objeto Custo"
  korva::ui::DbEdit* DBEdit2;
  korva::ui::SpeedButton* b_objeto;
  korva::ui::DbText* DBText2;  // DESCRICAO_OBJETO_CUSTO
  korva::ui::Label* L_Conta_Contabil;
  korva::ui::Panel* pnlHistorico;
  korva::ui::DbEdit* DBEdit4;  // CODIGO_HISTORICO
  korva::ui::SpeedButton* btn_historico;
  korva::ui::DbText* DBText3;  // DESCRICAO_HISTORICO
  korva::ui::Label* Label5;    // "Observação"
  korva::ui::DbMemo* DBMemo1;
  korva::ui::Label* Label6;    // "A Distribuir"
  korva::ui::Label* L_ADistribuir;

  // The ledger account of the budget item in the title's company; the row takes its single
  // cost object, or the field follows whether the account takes cost centres.
  void verifica_conta_contabil(double CodigoEmpenho);
  void b_empenhoClick(QObject* Sender);
  void b_objetoClick(QObject* Sender);
  void btn_historicoClick(QObject* Sender);
  void DBEdit3Exit(QObject* Sender);
  void DBEdit2Exit(QObject* Sender);
  void DBEdit4Exit(QObject* Sender);
  void B_GravaClick(QObject* Sender) override;

protected:
  void FormShow(QObject* Sender) override;
  void FormClose(QObject* Sender, korva::ui::CloseAction& Action) override;

private:
  korva::db::Field& Campo(const char* nome) const;
  QVariant Empresa() const;
  void EditaLinha();
  void MostraContaContabil(const QVariant& objeto);
  std::unique_ptr<korva::db::Query> contaContabil_;
};

extern QPointer<TF_Titulo_Pagar_Detalhe_Custo> F_Titulo_Pagar_Detalhe_Custo;

// Q_ContaContabil's statement opened for a budget item and a company: the ledger account whose
// number is the budget item, of the company or of one it is a branch of, with its cost
// centres, its number of cost objects and the single one when there is exactly one.
std::unique_ptr<korva::db::Query> ContaContabilDoEmpenho(const QVariant& CodigoEmpenho, const QVariant& CodigoEmpresa);
