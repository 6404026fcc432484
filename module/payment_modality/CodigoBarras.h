#pragma once
// Bank-slip codes and utility bills as plain routines over a modality row: which controls each
// bank page gives a slip, the check of a typed or scanned code, its cut into the row through the
// bank-slip field table, the slip-field grid's rows and their way back into the row, the
// bank's default bar-code type, and the decomposition of a utility or tax bill into its typed
// line, value and due date.
//
// The payment-modality window's handlers call these with the row being edited, the layout its
// radio shows and the texts of its edits; a refusal shows its box through the prompts and
// either throws korva::Abort or returns the refusal so the window can put the focus where it
// belongs first.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace korva::db {
class Dataset;
class Query;
}  // namespace korva::db

namespace codigo_barras {

constexpr int kLayoutCodigoBarra = 0;     // the layout radio's "Código de Barra"
constexpr int kLayoutLinhaDigitavel = 1;  // "Linha Digitável"

// ---- slip controls of each bank page

struct PaginaBoleto {
  int banco;
  bool cnab240;  // bank 237: the page of the "CNAB 240" file layout
  // The slip entry: page, code edit, layout radio, the label the radio captions, clear button.
  QString pagina, codigo, layout, rotulo, limpa;
  // The payment forms whose codes are checked when the code edit is left.
  QStringList formas;
  // The form is looked for inside formasTexto instead of among formas.
  QString formasTexto;
  // The supplier's bank is demanded before a code.
  bool fornecedorPrimeiro;
  // The bar-code type: its edit, description label, lookup button, and the supplier-bank edit.
  QString tipo, descricaoTipo, pesquisaTipo, bancoFornecedor;
  // The slip-field grid and its value edit.
  QString grade, valorGrade;
  // The lookup of the bar-code type fails silently on this page (the label stays).
  bool ignoraFalhaDescricao;
};

const std::vector<PaginaBoleto>& PaginasBoleto();
// The slip controls of the paying bank and its file layout; nullptr for a bank without them.
const PaginaBoleto* PaginaBoletoDoBanco(double banco, const QString& leiaute_pagfor);
// The code of this payment form is checked on this page.
bool FormaConferida(const PaginaBoleto& pagina, const QString& modalidade);

// ---- slip codes

// Who must take the focus after a refusal (the box has been shown).
enum class Recusa { Nenhuma, Fornecedor, Codigo };

// A slip or bill code as typed or scanned, its separators (blanks, dots, hyphens) set aside.
QString SemSeparadores(const QString& codigo);

// The check of a code on a checked form: its length for the layout, then its digits (a code
// holds nothing else) and check digits, refused with the layout's check-digit message.
// True when it passes, the form is not checked or there is no code (empty or "!"); false after
// the error box.
bool ConfereCodigoBoleto(const PaginaBoleto& pagina, const QString& modalidade, const QString& texto, int layout);

// Leaving the code edit: the supplier's bank on the pages that demand it first, then the check
// on a checked form (the Santander page then stores the bar code in CODIGO_BARRA_BOLETO), then
// in layout 1 the cut (CodigoBoletoEnter). grade: as MontaGridCamposBoleto.
Recusa SaiCodigoBoleto(const PaginaBoleto& pagina, korva::db::Dataset& linha, const QString& texto, int layout,
                       const QString& textoFornecedor, korva::db::Query& grade, const QString& sqlBoleto);

// Enter in the code edit: the same check as leaving it, then the cut; nothing for an empty text
// or "!". Both take the code without its separators. Codigo when refused: the focus stays.
Recusa CodigoBoletoEnter(const PaginaBoleto& pagina, korva::db::Dataset& linha, const QString& texto, int layout,
                         korva::db::Query& grade, const QString& sqlBoleto);

// One row of the bank-slip field table for a bar-code type and layout.
struct CampoBoleto {
  int ordem;
  QString nome;       // a column of the modality row
  QString descricao;  // the grid's caption
  int posicao;        // 1-based
  int tamanho;
};

// The rows of a type and layout in ORDEM order and the largest end position among them.
struct LayoutBoleto {
  std::vector<CampoBoleto> campos;
  int fim = 0;
};
LayoutBoleto LeLayoutBoleto(double idTipoCodBar, int layout);

// Cuts texto into the row through the rows of a layout: every column named is cleared, then
// filled in ORDEM order (VALOR_DOCUMENTO as its piece / 100; a column named twice gets both
// pieces). A text shorter than the layout's end position gets the error box and korva::Abort
// before anything is written. A piece of VALOR_DOCUMENTO that is not a number, or a name the
// row does not have, raises the error after the columns already done.
void CortaCodigoBoleto(const LayoutBoleto& layout, const QString& texto, korva::db::Dataset& linha);

// Cuts the text of the code edit by the row's bar-code type and the layout, then rebuilds the
// grid (also after a refusal or an error). Nothing for an empty text or "!".
void SetarCodBarraBoleto(korva::db::Dataset& linha, const QString& texto, int layout, korva::db::Query& grade,
                         const QString& sqlBoleto);

// The 44-digit bar code of a 47-digit typed line.
QString ConverteLinhaDigitavelCodigoBarras(const QString& linhaDigitavel);

// ---- slip-field grid

// The window's template of one grid row: three text columns holding a marker each.
QString SqlBoletoModelo();

struct CampoGrade {
  QString descricao;
  QString valor;
  QString nome;
};
// The grid's rows for the row's bar-code type and the layout, in ORDEM order, with the row's
// values ("0.##" for a number, a single blank for an empty text); nullopt when the row has no
// type.
std::optional<std::vector<CampoGrade>> CamposGrade(korva::db::Dataset& linha, int layout);
// Opens grade on the rows: the template once per row, joined by UNION ALL, every marker a bind
// parameter. No rows: grade stays closed.
void AbreGrade(korva::db::Query& grade, const QString& sqlBoleto, const std::vector<CampoGrade>& campos);
// Rebuilds the grid for the row's type and the layout; nothing when the row has no type.
void MontaGridCamposBoleto(korva::db::Dataset& linha, int layout, korva::db::Query& grade, const QString& sqlBoleto);

// The grid's values into the row (only while the row is being edited or inserted and the grid
// has rows): the current grid row, or every row when todosCampos (the grid's cursor then ends
// past the last row). Columns are named by NOME_CAMPO; numbers parse the text.
void SetaValorCampoBoleto(korva::db::Dataset& linha, korva::db::Dataset& grade, bool todosCampos);

// ---- bar-code types

// The default bar-code type of a bank; 0 when it has none.
double TipoCodBarPadrao(double codigoBanco);
// Leaving the type edit: the type's description for the supplier's bank (empty when none).
// Without a supplier's bank: the warning box and nullopt (the focus goes to the supplier-bank
// edit, then the exit aborts).
std::optional<QString> DescricaoTipoCodBar(korva::db::Dataset& linha);
// The lookup of the types of the supplier's bank (:CODIGO_BANCO_FORNECEDOR, :wordsearch).
QString SqlPesquisaTipoCodBar();

// ---- utility and tax bills

struct TCodBarFEBRABAN {
  QString codigoBarra;
  QString linhaDigitavelBloco1, linhaDigitavelBloco2, linhaDigitavelBloco3, linhaDigitavelBloco4;
  QDate DataVencimento;  // null: none
  double Valor = 0;
};

// Fills conta from a bill's 44-digit bar code: the four blocks with their check digits, the
// value, and the due date when the code carries one not before emissao. A code that is not 44
// characters long, or whose general digit is wrong, gets its error box and korva::Abort.
void DecompoeCodBarraArrecadacao(const QString& codigo, TCodBarFEBRABAN& conta, const QDate& emissao);
// The code has 44 characters and carries a due date not before emissao.
bool CodBarraArrecadacaoTemVencimento(const QString& codigo, const QDate& emissao);

// Which controls of a bill page can be edited for a layout ("B" bar code, else typed line).
struct EstadoContasTributos {
  bool codigoEditavel;
  bool blocosEditaveis;
  bool vencimentoEditavel;
  bool valorEditavel;
};
EstadoContasTributos ConfiguraLayoutContasTributos(const QString& layout, const QString& codigoBarra,
                                                   const QDate& emissao);

// Bill pages: the bank pages that take utility and tax bills.
struct PaginaContas {
  int banco;
  QString pagina, layout, codigo;
  QStringList blocos;
  QString vencimento, valor, limpaCodigo, limpaBlocos;
  bool santander;     // also writes VALOR_DOCUMENTO
  bool focoNoCodigo;  // a block refused for block 1 sends the focus to the bar-code edit, a wrong digit to block 1
  // The payment-date edit (DATA_PAGAMENTO_BOLETO) of the banks whose posting rules demand it;
  // empty for the others.
  QString pagamento;
};
const std::vector<PaginaContas>& PaginasContas();
const PaginaContas* PaginaContasDoBanco(double banco);

// Leaving the bar-code edit of a bill page: writes the due date (when the code carries one, and
// then also an empty payment date on a page that has one), the blocks, the typed line and the
// value. nullopt for an empty text; otherwise whether the
// due date came from the code (the due-date edit then turns read-only). Refusals: box, then
// korva::Abort, the row unchanged.
std::optional<bool> SaiCodigoContas(const PaginaContas& pagina, korva::db::Dataset& linha, const QString& codigo,
                                    const QDate& emissao);

// Leaving block edit bloco (1..4) in the typed-line layout: the block's length and check digit;
// once the four blocks are whole, the bar code they give goes through SaiCodigoContas. Blocks
// are read from the row's LINHA_DIGITAVEL_BLOCO1..4.
enum class RecusaBloco { Nenhuma, Tamanho, Bloco1, Digito };
struct SaidaBloco {
  RecusaBloco recusa = RecusaBloco::Nenhuma;
  std::optional<bool> vencimento;  // as SaiCodigoContas, when the code was complete
};
// layout: the page radio's item; only the typed line (1) acts.
SaidaBloco SaiBlocoContas(const PaginaContas& pagina, korva::db::Dataset& linha, int bloco, int layout,
                          const QDate& emissao);

// A clear button: the column set to null only while the row is being edited or inserted.
void LimpaColunaEmEdicao(korva::db::Dataset& linha, const QString& coluna);

}  // namespace codigo_barras
