#pragma once
// TF_Titulo_Pagar_Detalhe: the editor of one payable title, over the list window's current
// row (F_Titulo_Pagar->Q_TituloPagar). The list window creates it once and opens it through
// the record-editor protocol; each opening runs the rules of FormShow (the rule table in
// U_Titulo_Pagar_Detalhe_Regras) over the controls as the previous showing left them.
#include <QPointer>

#include "module/payables/C_Titulo_Pagar_Detalhe.h"

class TF_Titulo_Pagar_Detalhe : public TCF_Titulo_Pagar_Detalhe {
  Q_OBJECT
public:
  // DS_TituloPagar: the list window's data source of the title row.
  explicit TF_Titulo_Pagar_Detalhe(korva::db::DataSource* DS_TituloPagar, QWidget* owner = nullptr);
  ~TF_Titulo_Pagar_Detalhe() override;

  // True when the title may be changed in this showing; False when it is shown for viewing.
  bool AtivaOuDesativa = false;
  int plano_contas_unificado = 0;
  bool altera_distribuicao = false;
  int gerou_parcela = 0;
  bool nao_gravou = false;
  int oldOrigem = -1;
  QString sql_baixa;
  // Whether a supplier advance may be chosen as origin, or contracts registered here: never in
  // this system.
  bool AdiantamentoFornecedorDetalhe = false;
  static constexpr bool v_CadastroContrato = false;

  void AtivaDesativaControle();
  void HabilitaDataEmissao();
  void desabilita_origem_avulso();
  void habilita_origem_previsao();
  void SugereEmpresaLocal();

  // Rules of the payments, cost split and currency pages; neutral until those pages come.
  double CalculaValorAberto();
  void GeraCustoTituloPagar();
  void Verifica_Rateio();
  double CotacaoIndice(const QVariant& CodigoIndice);
  QString CifraMoeda(const QVariant& CodigoIndice);
  void ConfiguraPaineisMoeda(bool Estrangeira);
  void VerificaFechamentoCambio();
  int QtdeTitulosCompensados();

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;

private:
  class Contexto;
  friend class Contexto;
  void RegrasDoPasso(int passo);
  void LeDireitoDistribuicao();
  void PassoPaginaNotas();
  void PassoResumoMoedas();
  void ReabreDados();
  void MontaItensOrigem();
  bool TemLinhas(const korva::db::Query* q) const;
};

extern QPointer<TF_Titulo_Pagar_Detalhe> F_Titulo_Pagar_Detalhe;
