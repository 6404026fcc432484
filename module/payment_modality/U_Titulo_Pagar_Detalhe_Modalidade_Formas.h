#pragma once
// What choosing a payment form writes into a modality row, without a window: the code of the
// chosen form with the defaults and clearings the bank's payment file needs for it, the
// sub-page the old Bradesco and HSBC pages show for it, and what the window must do around
// the writes (the supplier's PIX key, the Santander payee bank, its boxes, the page layout).
// Also the FGTS boxes and the Banrisul and Safra clearing-chamber choice.
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Regras.h"

namespace modalidade_regras {

// What the rules read of the row as it stands when the form is chosen.
struct LinhaModalidade {
  bool insercao = false;      // a new row not yet posted
  bool edicao = true;         // being edited or inserted
  QVariant pagamentoFgts;     // PAGAMENTO_FGTS
  QVariant bancoFornecedor;   // CODIGO_BANCO_FORNECEDOR
  QVariant bancoModalidade;   // CODIGO_BANCO_MODALIDADE
  QString modalidade;         // MODALIDADE_PAGAMENTO before the choice
};

// A control setting of the old Bradesco and HSBC pages: the control and the state it takes.
struct Ajuste {
  QString controle;
  bool ligado;
  bool operator==(const Ajuste& o) const { return controle == o.controle && ligado == o.ligado; }
};

// The answer to a change of a payment-form list, in the order the window applies it:
//  1. restauraBancoFavorecido: the Santander payee-bank statement, before anything else;
//  2. escritas, in order; pixDoFornecedor asks, at position posicaoPix of escritas (before the
//     write of that index), for the supplier's key and key type when the row has none;
//  3. the sub-page settings (subPagina shown alone in controleSubPaginas, its caption when
//     given; the visibility, read-only and enabled settings; the exit and click rules asked);
//  4. the boxes (caixaSomenteTransferencia is shown before the write of bank 33, which
//     escritas holds at posicaoCaixa), avisoObservacao when the title has an electronic-payment
//     remark; then configuraTela.
struct MudancaForma {
  std::vector<Escrita> escritas;
  bool restauraBancoFavorecido = false;
  bool pixDoFornecedor = false;
  int posicaoPix = -1;
  bool caixaSomenteTransferencia = false;
  int posicaoCaixa = -1;
  bool avisoObservacao = false;
  QString controleSubPaginas;
  QString subPagina;
  QString legendaSubPagina;   // null: the caption is kept
  std::vector<Ajuste> visiveis;
  std::vector<Ajuste> somenteLeitura;
  std::vector<Ajuste> habilitados;
  std::vector<QString> regras;  // exit and click rules to run, by handler name, in order
  bool configuraTela = false;
};

// The change rule of a fixed payment-form list (see ListasFormas) for the chosen code (empty:
// no item, or the HSBC blank item). The CNAB 240 Bradesco list is sorted by its control: pass
// the code of the caption shown, never a position.
MudancaForma MudaForma(const QString& lista, const QString& codigo, const LinhaModalidade& linha);

// A "Pagamento de FGTS" box clicked (PAGAMENTO_FGTS as it stands after the click).
MudancaForma MudaFgts(const LinhaModalidade& linha);

extern const QString kCaixaSomenteTransferencia;    // ".:: Somente Transferência Bancária ::."
extern const QString kTextoSomenteTransferencia;
extern const QString kAvisoObservacaoPagFor;
extern const QString kTextoSomentePix;

// The Banrisul (and Safra) clearing-chamber choice clicked. camaraBanrisul: the chosen item of
// the Banrisul group (-1: none); grupoHabilitado: that group is enabled.
struct CliqueCamara {
  bool ajustaPix = false;     // the PIX panel, key type, account type and key field follow pixHabilitado
  bool pixHabilitado = false;
  std::vector<Escrita> escritas;
  QString recusa;             // an information box (caption kCaixaOpcaoNaoDisponivel), then a silent abort
};
CliqueCamara CliqueCamaraCompensacao(bool grupoHabilitado, int camaraBanrisul, const LinhaModalidade& linha);

}  // namespace modalidade_regras
