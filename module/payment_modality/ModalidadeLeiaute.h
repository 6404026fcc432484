#pragma once
// How the payment form lays its bank page out, without a window. For the row's bank, its file
// layout, the code and the few values the layout reads, ConfiguraTela answers the ordered steps
// the window applies: control settings (visibility, enabled state, tabs, the active page,
// captions, radio items, maximum lengths), row writes and the window routines to run. A
// setting that no step names keeps what an earlier layout left. The payee defaults that follow
// the layout read the widgets as the steps left them: RegrasFavorecido answers them from what
// the window saw.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Regras.h"

namespace modalidade_leiaute {

// What the layout reads.
struct Entrada {
  double banco = 0;             // CODIGO_BANCO_MODALIDADE
  QString leiaute_pagfor;       // the bank's file layout
  QString codigo;               // MODALIDADE_PAGAMENTO
  QVariant pagamentoFgts;       // PAGAMENTO_FGTS
  QVariant bancoFornecedor;     // CODIGO_BANCO_FORNECEDOR
  double favorecidoTitulo = 0;  // the title's CODIGO_FAVORECIDO (0: no separate payee)
  bool insercao = false;        // a new row not yet posted
  QString textoListaSantander;  // the text the Santander payment-form list shows
  QString descricaoModalidade;  // DESCRICAO_MODALIDADE
};

enum class Ajuste {
  Visivel,           // the control shown (true) or hidden
  Habilitado,        // enabled or disabled
  Editavel,          // an edit made editable or read-only
  AbaVisivel,        // a page's tab shown or hidden
  PaginaAtiva,       // the page becomes its page control's active page
  Legenda,           // a page's caption or a label's text
  ItemHabilitado,    // an item of a radio group (item: its position, valorItem: its value)
  Repinta,           // the radio group repainted
  Escolha,           // a radio group set to the item of value valor (its field takes it)
  EscolhaSeNenhuma,  // the same, only while the group has no item chosen
  TamanhoMaximo,     // an edit's maximum length
  Escreve,           // the column alvo := valor (an invalid valor clears it)
  Chama,             // the window routine alvo, with valor as its argument
};

// The window routines the layout asks for (Ajuste::Chama).
extern const QString kMontaGridCamposBoleto;           // the slip-field grid
extern const QString kConfiguraLayoutContasTributos;   // valor: "B", or the layout choice read
extern const QString kSaidaBanco;                      // valor: the bank edit whose exit rule runs
extern const QString kFilialCitiBank;                  // the branch name, when valor's tab shows
extern const QString kCliqueTipoChaveBanrisul;         // the key-type group's click rule
extern const QString kLimpaCampos;                     // the bank's clearing rule (valor: the bank)

struct Passo {
  Ajuste ajuste;
  QString alvo;
  QVariant valor;
  int item = -1;
  QString valorItem;
};

struct Leiaute {
  std::vector<Passo> passos;  // in the order the window applies them
  // The last value the steps give the target (for ItemHabilitado, its item); invalid when no
  // step names it.
  QVariant Final(Ajuste ajuste, const QString& alvo, int item = -1) const;
  bool Toca(Ajuste ajuste, const QString& alvo, int item = -1) const { return Final(ajuste, alvo, item).isValid(); }
  // The writes, in order.
  std::vector<modalidade_regras::Escrita> Escritas() const;
  // The routines asked for, in order, each as "routine" or "routine:argument".
  QStringList Chamadas() const;
  // Every control a step names (not columns nor routines).
  QStringList Controles() const;
};

// Steps 1 to 13 of the layout, with the enabling rules of the banks whose forms come from the
// database (their clearing rules are asked for with kLimpaCampos).
Leiaute ConfiguraTela(const Entrada& entrada);

// ---- payee and payer defaults

// The controls whose visibility the payee rules read, for a bank and its file layout: the name
// control (rule 6) and the data control (rule 7); a name starting with "tab:" is a page of the
// bank pages whose tab is read. Both empty for a bank without them.
struct ControlesFavorecido {
  QString nome, dados;
};
ControlesFavorecido ControlesDoBanco(double banco, const QString& leiaute_pagfor);
// The controls of rule 1 (name) and rule 3 (CPF/CNPJ), written the same way.
const QStringList& ControlesRegraNome();
const QStringList& ControlesRegraDocumento();
extern const QString kPainelFavorecidoItau;  // pnlFavorecidoItau

// What the payee rules read: the visibility the window saw, the row, the title, and the local
// company (empty when the company query found no row).
struct Favorecido {
  bool insercao = false;
  bool regraNome = false;       // a control of ControlesRegraNome is visible
  bool regraDocumento = false;  // a control of ControlesRegraDocumento is visible
  bool itauVisivel = false;     // pnlFavorecidoItau is visible
  bool nomeOculto = false;      // the bank's name control is hidden
  bool dadosOculto = false;     // the bank's data control is hidden
  QVariantMap linha, titulo, empresa;
};

// The writes of rules 1 to 7, each rule reading the row as the rules before it left it. A
// separate payee's person type is the title's TIPO_PESSOA_FAVORECIDO_CCE (the payee account's),
// the supplier's only when that is empty: it goes with the payee's CPF or CNPJ.
std::vector<modalidade_regras::Escrita> RegrasFavorecido(const Favorecido& f);

}  // namespace modalidade_leiaute
