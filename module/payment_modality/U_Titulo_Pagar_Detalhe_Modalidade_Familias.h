#pragma once
// The families of the payment-modality window's bank pages as tables: each row names the
// controls of one member and the handler bound to it, so that the form description builds a
// family's members from its rows and the family's one routine takes the member's row.
#include <QString>
#include <vector>

namespace modalidade_familias {

// How F3 in a bank edit reaches its search button.
enum class TeclaF3 {
  Sempre,            // a click, as the button's own
  EditHabilitado,    // only while the bank edit is enabled
  BotaoHabilitado,   // only while the search button is enabled
};

// The payee-bank exit rule of a credit sub-page.
enum class SaidaBancoCredito {
  Nenhuma,              // the edit has no exit rule of its own
  NomeIgnorandoErros,   // name; any error ignored
  NomeOuLimpa,          // name, or cleared when the code is empty
  NomeCompensacao,      // name; payee bank 1 empties CODIGO_COMPENSACAO
  NomeOuLimpaAvisando,  // name or cleared; no name: a box, the focus back, not refused
  BancoDeveExistir,     // no bank: a box, the name cleared, refused
  BoletoTipoCodBar,     // a slip bank: the name label, the default bar-code type, its exit rule
};

// A bank edit on CODIGO_BANCO_FORNECEDOR with its search button.
struct BancoFornecedor {
  QString pagina;  // the bank page
  QString botao, edit, saida;  // the search button, the bank edit, the exit rule bound to the edit
  SaidaBancoCredito tipoSaida;
  TeclaF3 f3;
  bool credito;        // a credit sub-page (false: a slip sub-page)
  bool travaFavorecido;  // disabled when the title has a separate payee
  // Slip members: the bank's name label and the sub-page's bar-code type edit; a member that
  // names its name errors quietly.
  QString rotulo, tipoCodBar;
  bool ignoraErroNome = true;
  bool avisaSemNome = false;  // no name for a typed code: a box and the focus back
  // The search button of the old Bradesco DOC sub-page runs the credit edit's exit rule, and
  // only while that edit shows a text.
  QString saidaPorTexto;
};

const std::vector<BancoFornecedor>& BancosFornecedor();
// nullptr for an edit that is no member.
const BancoFornecedor* MembroDoEdit(const QString& edit);

// Whether F3 in a bank edit clicks its search button. F3 clicks as the user does, so a disabled
// button (the payee lock, a read-only opening) does nothing whatever the kind.
bool F3Clica(TeclaF3 tipo, bool editHabilitado, bool botaoHabilitado);

// The bank-registry buttons ("Cadastrar Bancos") and the page each sits on ("" the header).
struct CadastroBanco {
  QString botao, pagina;
};
const std::vector<CadastroBanco>& CadastrosBanco();

// The entry-clearing buttons: the bar-code entries they empty (the first focused, unless the
// button empties several) and the row column cleared while the row is edited.
struct LimpaEntrada {
  QString botao, pagina;
  std::vector<QString> entradas;
  QString coluna;
  bool foca;
};
const std::vector<LimpaEntrada>& LimpaEntradas();

}  // namespace modalidade_familias
