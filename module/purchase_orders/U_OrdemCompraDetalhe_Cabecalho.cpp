#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

#include <QBoxLayout>

#include "platform/db/Field.h"

using korva::db::Dataset;
using korva::db::Field;

// The header's controls and datasets call their handlers here. The lookups, the receiving-order
// link, the monitoring requests and the signature card act in later steps: their handlers are
// in place, empty, so the window's show, page-change and close steps already call them.
void TF_OrdemCompraDetalhe::LigaCabecalho() {
  // The receptions page lays its grids out after the header is described: the link panel goes
  // on top of them once they are there.
  if (auto* recebimento = qobject_cast<QBoxLayout*>(TabSheet9->layout())) recebimento->insertWidget(0, pnlOrdemRecebimento);

  auto clique = [this](void (TF_OrdemCompraDetalhe::*h)(QObject*)) {
    return [this, h](QObject* s) { (this->*h)(s); };
  };
  auto tecla = [this](void (TF_OrdemCompraDetalhe::*h)(QObject*, int&, Qt::KeyboardModifiers)) {
    return [this, h](QObject* s, int& k, Qt::KeyboardModifiers m) { (this->*h)(s, k, m); };
  };

  DBEdit1->OnEnter = clique(&TF_OrdemCompraDetalhe::DBEdit1Enter);
  DBEdit1->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit1Exit);
  DBEdit1->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit1KeyDown);
  DBEdit2->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit2Exit);
  DBEdit2->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit2KeyDown);
  DBEdit3->OnEnter = clique(&TF_OrdemCompraDetalhe::DBEdit3Enter);
  DBEdit3->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit3Exit);
  DBEdit3->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit3KeyDown);
  // The integration key shares the farm code's handlers.
  edtIdOrdemCompraIntegracao->OnEnter = clique(&TF_OrdemCompraDetalhe::DBEdit3Enter);
  edtIdOrdemCompraIntegracao->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit3Exit);
  edtIdOrdemCompraIntegracao->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit3KeyDown);
  DBEdit4->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit4Exit);
  DBEdit4->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit4KeyDown);
  DBEdit6->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit6Exit);
  DBEdit6->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit6KeyDown);
  DBEdit7->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdit7Exit);
  DBEdit7->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdit7KeyDown);
  DBEdt_Procedencia->OnExit = clique(&TF_OrdemCompraDetalhe::DBEdt_ProcedenciaExit);
  DBEdt_Procedencia->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::DBEdt_ProcedenciaKeyDown);
  DBEDT_ResponsavelAbate->OnExit = clique(&TF_OrdemCompraDetalhe::DBEDT_ResponsavelAbateExit);
  edtPecuaristaReceb->OnExit = clique(&TF_OrdemCompraDetalhe::edtPecuaristaRecebExit);
  edtPecuaristaReceb->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::edtPecuaristaRecebKeyDown);
  edtPropriedadeReceb->OnExit = clique(&TF_OrdemCompraDetalhe::edtPropriedadeRecebExit);
  edtPropriedadeReceb->OnKeyDown = tecla(&TF_OrdemCompraDetalhe::edtPropriedadeRecebKeyDown);
  DBEditOrdemRecebimento->OnExit = clique(&TF_OrdemCompraDetalhe::DBEditOrdemRecebimentoExit);

  SpeedButton12->OnClick = clique(&TF_OrdemCompraDetalhe::SpeedButton12Click);
  SpeedButton9->OnClick = clique(&TF_OrdemCompraDetalhe::SpeedButton9Click);
  SpeedButton10->OnClick = clique(&TF_OrdemCompraDetalhe::SpeedButton10Click);
  SpeedButton14->OnClick = clique(&TF_OrdemCompraDetalhe::SpeedButton14Click);
  b_moeda->OnClick = clique(&TF_OrdemCompraDetalhe::b_moedaClick);
  b_transportadora->OnClick = clique(&TF_OrdemCompraDetalhe::b_transportadoraClick);
  b_destino_abate->OnClick = clique(&TF_OrdemCompraDetalhe::b_destino_abateClick);
  BTN_ResponsavelAbate->OnClick = clique(&TF_OrdemCompraDetalhe::BTN_ResponsavelAbateClick);
  btnPecuaristaReceb->OnClick = clique(&TF_OrdemCompraDetalhe::btnPecuaristaRecebClick);
  btnPropriedadeReceb->OnClick = clique(&TF_OrdemCompraDetalhe::btnPropriedadeRecebClick);
  bPesquisaOrdemRecebimento->OnClick = clique(&TF_OrdemCompraDetalhe::bPesquisaOrdemRecebimentoClick);
  b_vincularOrdemRecebimento->OnClick = clique(&TF_OrdemCompraDetalhe::b_vincularOrdemRecebimentoClick);

  cxDBRadioGroup1->OnChange = clique(&TF_OrdemCompraDetalhe::cxDBRadioGroup1Click);
  cxDBRadioGroupNegociacao->OnChange = clique(&TF_OrdemCompraDetalhe::cxDBRadioGroupNegociacaoClick);
  AdrockDBRadioGroup1->OnChange = clique(&TF_OrdemCompraDetalhe::AdrockDBRadioGroup1Click);
  ckbNegociacaoMercadoFuturo->OnClick = clique(&TF_OrdemCompraDetalhe::ckbNegociacaoMercadoFuturoClick);

  // The three request buttons share one handler; the button that was clicked tells them apart.
  btnIntegracaoNicePlanet->OnClick = clique(&TF_OrdemCompraDetalhe::btnIntegracaoNicePlanetClick);
  btnSolicitacaoReceb->OnClick = clique(&TF_OrdemCompraDetalhe::btnIntegracaoNicePlanetClick);
  bNovaSolicitacao->OnClick = clique(&TF_OrdemCompraDetalhe::btnIntegracaoNicePlanetClick);
  btnAtualizaSolicitacao->OnClick = clique(&TF_OrdemCompraDetalhe::btnAtualizaSolicitacaoClick);
  bVisualizarCartaoAssinatura->OnClick = clique(&TF_OrdemCompraDetalhe::bVisualizarCartaoAssinaturaClick);

  Q_ContratoVenda->AfterOpen = [this](Dataset& d) { Q_ContratoVendaAfterOpen(d); };
  Q_ContratoVenda->AfterInsert = [this](Dataset& d) { Q_ContratoVendaAfterInsert(d); };
  Q_OrdemCompraMonitoramento->AfterInsert = [this](Dataset& d) { Q_OrdemCompraMonitoramentoAfterInsert(d); };
  Q_OrdemCompraMonitoramento->AfterPost = [this](Dataset& d) { Q_OrdemCompraMonitoramentoAfterPost(d); };
  Q_OrdemCompraMonitoramento->AfterScroll = [this](Dataset& d) { Q_OrdemCompraMonitoramentoAfterScroll(d); };
}

// --- code controls

void TF_OrdemCompraDetalhe::DBEdit1Enter(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdit1Exit(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdit1KeyDown(QObject*, int&, Qt::KeyboardModifiers) {}
void TF_OrdemCompraDetalhe::DBEdit2Exit(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdit2KeyDown(QObject*, int&, Qt::KeyboardModifiers) {}
void TF_OrdemCompraDetalhe::DBEdit3Enter(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdit3Exit(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdit3KeyDown(QObject*, int&, Qt::KeyboardModifiers) {}
void TF_OrdemCompraDetalhe::DBEdit4Exit(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdit4KeyDown(QObject*, int&, Qt::KeyboardModifiers) {}
void TF_OrdemCompraDetalhe::DBEdit6Exit(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdit6KeyDown(QObject*, int&, Qt::KeyboardModifiers) {}
void TF_OrdemCompraDetalhe::DBEdit7Exit(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdit7KeyDown(QObject*, int&, Qt::KeyboardModifiers) {}
void TF_OrdemCompraDetalhe::DBEdt_ProcedenciaExit(QObject*) {}
void TF_OrdemCompraDetalhe::DBEdt_ProcedenciaKeyDown(QObject*, int&, Qt::KeyboardModifiers) {}
void TF_OrdemCompraDetalhe::DBEDT_ResponsavelAbateExit(QObject*) {}
void TF_OrdemCompraDetalhe::edtPecuaristaRecebExit(QObject*) {}
void TF_OrdemCompraDetalhe::edtPecuaristaRecebKeyDown(QObject*, int&, Qt::KeyboardModifiers) {}
void TF_OrdemCompraDetalhe::edtPropriedadeRecebExit(QObject*) {}
void TF_OrdemCompraDetalhe::edtPropriedadeRecebKeyDown(QObject*, int&, Qt::KeyboardModifiers) {}
void TF_OrdemCompraDetalhe::DBEditOrdemRecebimentoExit(QObject*) {}

// --- search buttons

void TF_OrdemCompraDetalhe::SpeedButton12Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton9Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton10Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton14Click(QObject*) {}
void TF_OrdemCompraDetalhe::b_moedaClick(QObject*) {}
void TF_OrdemCompraDetalhe::b_transportadoraClick(QObject*) {}
void TF_OrdemCompraDetalhe::b_destino_abateClick(QObject*) {}
void TF_OrdemCompraDetalhe::BTN_ResponsavelAbateClick(QObject*) {}
void TF_OrdemCompraDetalhe::btnPecuaristaRecebClick(QObject*) {}
void TF_OrdemCompraDetalhe::btnPropriedadeRecebClick(QObject*) {}
void TF_OrdemCompraDetalhe::bPesquisaOrdemRecebimentoClick(QObject*) {}

// --- radios and checks

void TF_OrdemCompraDetalhe::cxDBRadioGroup1Click(QObject*) {}
void TF_OrdemCompraDetalhe::cxDBRadioGroupNegociacaoClick(QObject*) {}
void TF_OrdemCompraDetalhe::AdrockDBRadioGroup1Click(QObject*) {}
void TF_OrdemCompraDetalhe::ckbNegociacaoMercadoFuturoClick(QObject*) {}

// --- receiving order

void TF_OrdemCompraDetalhe::b_vincularOrdemRecebimentoClick(QObject*) {}
bool TF_OrdemCompraDetalhe::AtualizaBotaoVinculoRecebimento(bool) { return true; }
void TF_OrdemCompraDetalhe::VinculaOrdemRecebimento(double, double) {}
void TF_OrdemCompraDetalhe::VinculaOrdemRecebimento(const QVariant&, const QVariant&) {}

// --- negotiation

void TF_OrdemCompraDetalhe::liberaDadosNegociacao(bool) {}
void TF_OrdemCompraDetalhe::HabilitaNegociacaoMercadoFuturo(bool) {}
void TF_OrdemCompraDetalhe::ConfiguraResponsavelAbate(const QString&) {}
void TF_OrdemCompraDetalhe::HabilitaDespesaAcessoria(double) {}

// --- sales-contract links

void TF_OrdemCompraDetalhe::Q_ContratoVendaAfterOpen(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_ContratoVendaAfterInsert(Dataset&) {}
QString TF_OrdemCompraDetalhe::Q_ContratoVendaVALORGetText(Field& Sender, bool DisplayText) {
  return DisplayText ? Sender.FormatValue(Sender.AsVariant()) : Sender.AsString();
}
void TF_OrdemCompraDetalhe::b_exclui_contratoClick(QObject*) {}

// --- monitoring and signature card

void TF_OrdemCompraDetalhe::ConfiguraMonitoramento() {}
void TF_OrdemCompraDetalhe::AtualizaBotoesMonitoramento() {}
bool TF_OrdemCompraDetalhe::ValidaNumeroMonitoramentoTAC() { return true; }
void TF_OrdemCompraDetalhe::AtualizaCartaoAssinatura() {}
void TF_OrdemCompraDetalhe::VisualizaCartaoAssinatura() {}
TF_OrdemCompraDetalhe::TMonitoramento TF_OrdemCompraDetalhe::obterMonitoramento(const QString&, const QString&,
                                                                               const QString&, const QString&, bool,
                                                                               const QString&, const QString&,
                                                                               const QString&) {
  return {};
}
void TF_OrdemCompraDetalhe::btnIntegracaoNicePlanetClick(QObject*) {}
void TF_OrdemCompraDetalhe::btnAtualizaSolicitacaoClick(QObject*) {}
void TF_OrdemCompraDetalhe::bVisualizarCartaoAssinaturaClick(QObject*) {}
void TF_OrdemCompraDetalhe::Q_OrdemCompraMonitoramentoAfterInsert(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_OrdemCompraMonitoramentoAfterPost(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_OrdemCompraMonitoramentoAfterScroll(Dataset&) {}
