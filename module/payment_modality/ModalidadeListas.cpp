/*
 * Holds the fixed tables and small rules that tie the bank-specific controls of a payment form to
 * queries, columns and option codes. Nothing here runs a query or touches a widget: callers get
 * names, SQL text and yes/no answers. The tables refer to one another by position or by control
 * name, so an edit to one can require a matching edit in another. For payment codes,
 * CodigoPagamentoDoEdit finds the controls around an edit, ConfereCodigo tells whether its content
 * is worth checking, and kSqlConfereCodigo is the query for that check.
 */
#include "module/payment_modality/ModalidadeListas.h"

#include <Qt>

namespace modalidade_listas {

namespace {
// Decodes the literal as UTF-8, which keeps the accented letters of the message below intact.
QString u(const char* t) { return QString::fromUtf8(t); }
}  // namespace

// The order matters: LookupsBanco picks its list by position here, 0 to 3, so a new list belongs
// at the end. Each query needs :codigo_banco bound before it opens. Only the first one sorts its
// rows; the others come in whatever order the database returns.
const std::vector<ListaBanco>& ListasBanco() {
  // Built once, on the first call, and kept until the program ends, so the reference handed out
  // stays valid. The other tables work the same way.
  static const std::vector<ListaBanco> l = {
      {"Q_ModalidadePagFor", "DS_ModalidadePagFor", "modalidade_pagamento", "descricao_modalidade",
       "SELECT /*PRG #6018 */ modalidade_pagamento, descricao_modalidade, codigo_banco, tipo, eviar_observacao\n"
       "  FROM korva_fin.v_descricao_modalidade_pagto\n"
       " WHERE codigo_banco = :codigo_banco\n"
       " ORDER BY descricao_modalidade"},
      {"Q_FinalidadeDocPagto", "DS_FinalidadeDocPagto", "finalidade_doc", "descricao_finalidade_doc",
       "SELECT /*PRG #6018 */ finalidade_doc, descricao_finalidade_doc, codigo_banco\n"
       "  FROM korva_fin.v_finalidade_doc_pagto\n"
       " WHERE codigo_banco = :codigo_banco"},
      {"Q_CompTipoServicoPagto", "DS_CompTipoServicoPagto", "comp_tipo_servico", "descricao_comp_tipo_servico",
       "SELECT /*PRG #6018 */ comp_tipo_servico, descricao_comp_tipo_servico, codigo_banco\n"
       "  FROM korva_fin.v_comp_tipo_servico_pagto\n"
       " WHERE codigo_banco = :codigo_banco"},
      {"Q_FinalidadeTedPagto", "DS_FinalidadeTedPagto", "finalidade_ted", "descricao_finalidade_ted",
       "SELECT /*PRG #6018 */ finalidade_ted, descricao_finalidade_ted, codigo_banco\n"
       "  FROM korva_fin.v_finalidade_ted_pagto\n"
       " WHERE codigo_banco = :codigo_banco"},
  };
  return l;
}

// The number is a position in ListasBanco and has to agree with the column beside it: 0 goes with
// MODALIDADE_PAGAMENTO, 1 with FINALIDADE_DOC, 2 with COMP_TIPO_SERVICO and 3 with FINALIDADE_TED.
// One bank can have several controls on the same column, each on its own page, as Banrisul has
// three for FINALIDADE_DOC.
const std::vector<LookupBanco>& LookupsBanco() {
  static const std::vector<LookupBanco> l = {
      {"cmbBanrisulModalidade", 0, "MODALIDADE_PAGAMENTO", "tabBanrisul"},
      {"ckb_Banrisul_tipo_do_pagamento", 1, "FINALIDADE_DOC", "tabBanrisulContaCorrente"},
      {"cmbBanrisulTipoPagamento", 1, "FINALIDADE_DOC", "tabBanrisulTT"},
      {"cmBanrisulTributoTipoPagamento", 1, "FINALIDADE_DOC", "tabBanrisulTributo"},
      {"cmbBanrisulComplementoTipoServico", 2, "COMP_TIPO_SERVICO", "tabBanrisulContaCorrente"},
      {"cmbBanrisulFinalidadeTed", 3, "FINALIDADE_TED", "tabBanrisulContaCorrente"},
      {"cmbSafraModalidade", 0, "MODALIDADE_PAGAMENTO", "tabSafra"},
      {"cmbSofisaModalidade", 0, "MODALIDADE_PAGAMENTO", "tabSofisa"},
      {"DBLookupComboBox6", 1, "FINALIDADE_DOC", "tabSofisaContaCorrente"},
      {"DBLookupComboBox9", 1, "FINALIDADE_DOC", "tabSofisaTT"},
      {"DBLookupComboBox10", 1, "FINALIDADE_DOC", "tabSofisaTributo"},
      {"DBLookupComboBox7", 2, "COMP_TIPO_SERVICO", "tabSofisaContaCorrente"},
      {"DBLookupComboBox8", 3, "FINALIDADE_TED", "tabSofisaContaCorrente"},
      {"DBLkC_ModalidadeSicoob", 0, "MODALIDADE_PAGAMENTO", "TbSSicoob"},
      {"DBLookupComboBox1", 1, "FINALIDADE_DOC", "TbSCreditoCCSicoob"},
      {"DBLookupComboBox4", 1, "FINALIDADE_DOC", "TbSDupBancariaSicoob"},
      {"DBLookupComboBox5", 1, "FINALIDADE_DOC", "TbSTributoSicoob"},
      {"DBLookupComboBox2", 2, "COMP_TIPO_SERVICO", "TbSCreditoCCSicoob"},
      {"DBLookupComboBox3", 3, "FINALIDADE_TED", "TbSCreditoCCSicoob"},
  };
  return l;
}

// Each name returned is also a LookupsBanco row with list 0, so a bank added here needs its row
// there too.
QString LookupFormaDoBanco(int banco) {
  switch (banco) {
    case 41: return QStringLiteral("cmbBanrisulModalidade");
    case 422: return QStringLiteral("cmbSafraModalidade");
    case 637: return QStringLiteral("cmbSofisaModalidade");
    case 756: return QStringLiteral("DBLkC_ModalidadeSicoob");
    default: return {};
  }
}

// Relies on the empty name given for other banks: 756 answers true, 1 answers false.
bool FormasDoBanco(int banco) { return !LookupFormaDoBanco(banco).isEmpty(); }

// In the Sicoob, Sofisa and Banrisul rows the page is the one CodigosPagamento also names, so
// renaming it means changing both tables.
const std::vector<CaixaFgts>& CaixasFgts() {
  static const std::vector<CaixaFgts> l = {
      // Banco do Brasil and Banco Real ask for FGTS on the bills page ("11"): the tax page
      // shows only once the box is checked.
      {"ckPagFGTSBB", "", "TabDupBancariaBB"},
      {"ckPagFGTSReal", "", "TabDupBancariaReal"},
      {"CkBPgtoFGTSSicoob", "", "TbSTributoSicoob"},
      {"cxDBCheckBox1", "", "tabSofisaTributo"},
      {"cxDBCheckBox2", "", "tabBanrisulTributo"},
  };
  return l;
}

// Captions and codes pair by position, so both lists must keep the same length and order. Codes
// are particular to the bank: "TED" is "018" for Banrisul but "02" for Safra.
const std::vector<GrupoCamara>& GruposCamara() {
  static const std::vector<GrupoCamara> l = {
      {"rgpBanrisulCamaraCompensacao", "", "tabBanrisulContaCorrente", {"DOC", "TED", "PIX"}, {"700", "018", "009"},
       true},
      {"rgpSafraCamaraCompensacao", "pnlSafraCamaraCompensacao", "tabSafraContaCorrente", {"DOC", "TED", "CC"},
       {"01", "02", "03"}, true},
      {"rgCamaraCompensacaoSantander", "pnlCamaraCompensacaoSantander", "TabCreditoCCSantander",
       {"TED CIP", "TED STR", "DOC", "TED CIP ou STR"}, {"018", "810", "700", "888"}, false},
      {"rgpSofisaCamaraCompensacao", "", "tabSofisaContaCorrente", {"DOC", "TED"}, {"700", "018"}, false},
      {"cxDBRadioGroup28", "", "TbSCreditoCCSicoob", {"DOC", "TED"}, {"700", "018"}, false},
  };
  return l;
}

// Edit names must stay unique, because the search by edit stops at the first match. The panel is
// empty where the row names none.
const std::vector<CodigoPagamento>& CodigosPagamento() {
  static const std::vector<CodigoPagamento> l = {
      {"tabBanrisulTributo", "", "lblBanrisulTributoCodPagamento", "edtBanrisulTributoCodPagamento",
       "btnBanrisulTributoCodPagamento", "ettBanrisulTributoCodPagamento"},
      {"tabSofisaTributo", "", "lblSofisaTributoCodPagamento", "edtSofisaTributoCodPagamento",
       "btnSofisaTributoCodPagamento", "ettSofisaTributoCodPagamento"},
      {"TbSTributoSicoob", "", "Label320", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob", "DBText25"},
      {"TabTributoItau", "pnlCodigoPagamento", "lblCaptionCodigoPagamentoItau", "dbtCodigoPagamentoItau",
       "psqCodigoPagamentoItau", "lblCodigoPagamentoItau"},
      {"TabTributoBradesco", "pnlCodigoPagamentoBradesco", "Label251", "dbtCodigoPagamentoBradesco",
       "psqCodigoPagamentoBradesco", "DBText22"},
  };
  return l;
}

// The match is exact, including case. The pointer leads into the static table, so the caller must
// not delete it.
const CodigoPagamento* CodigoPagamentoDoEdit(const QString& edit) {
  for (const CodigoPagamento& c : CodigosPagamento())
    if (c.edit == edit) return &c;
  // An edit outside the table gives null, which callers have to test for.
  return nullptr;
}

// Searches by description, not by code. The SQL adds no wildcards, so a partial search needs them
// in the value bound to :WordSearch.
const QString kSqlPesquisaCodigo = QStringLiteral(
    "SELECT /*PRG #6018 */ codigo \"Código\", substr(descricao,1,250) \"Descrição\"  \n"
    "FROM KORVA_RH.PARAMETRO_PAGAMENTO_INSS WHERE \n"
    "descricao Like :WordSearch");
// Looks for the exact code; an unknown one returns no row.
const QString kSqlConfereCodigo = QStringLiteral(
    "SELECT /*PRG #6018 */ ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO   FROM KORVA_RH.PARAMETRO_PAGAMENTO_INSS  "
    "WHERE CODIGO = :CODIGO_PARAMETRO_PAG_INSS");
const QString kCodigoNaoLocalizado = u("Atenção! \rCódigo de Pagamento não localizado!");

// False means there is nothing to look up: null, blank, or a number whose whole part is zero. So
// "0000" and "0.5" give false, while "1708" and "12A" give true.
bool ConfereCodigo(const QVariant& codigo) {
  if (!codigo.isValid() || codigo.isNull()) return false;
  const QString t = codigo.toString().trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  const double n = t.toDouble(&ok);
  // A text that is no number is still a code to look for (the check finds none).
  return !ok || static_cast<long long>(n) != 0;
}

// Key F3 counts only while the search button could itself be clicked, so the shortcut cannot get
// past a hidden or disabled button.
bool F3Pesquisa(int tecla, bool botaoVisivel, bool botaoHabilitado) {
  return tecla == Qt::Key_F3 && botaoVisivel && botaoHabilitado;
}

// These edits are kept apart from CodigosPagamento, so CodigoPagamentoDoEdit returns null for
// them.
const std::vector<PesquisaUnibanco>& PesquisasUnibanco() {
  static const std::vector<PesquisaUnibanco> l = {
      {"dbeCodReceitaUnb", "psqCodPagGPSUnb", "CODIGO_RECEITA_TRIBUTO", 1},
      {"dbeTipoDocUnb", "psqTipoDocUnb", "TIPO_DOCUMENTO", 3},
  };
  return l;
}

}  // namespace modalidade_listas
