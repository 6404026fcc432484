/*
 * Works out what a new payment-modality row must lose or receive when its payment form is one of
 * the codes of the four banks in kBancos. LimpaCampos picks the bank's entry, matches the code to
 * a credit, slip, tax or PIX group through NoGrupo, and returns column writes, control names and
 * flags; it touches no dataset or control itself. Writes go through Limpeza, which also keeps a
 * working copy of the row. They have to be applied in list order, because one column can be
 * written more than once.
 */
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Bancos.h"

namespace modalidade_regras {

namespace {

const char* const kColunasBoleto[] = {"CODIGO_BARRA_BOLETO",    "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
                                      "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO",
                                      "DATA_PAGAMENTO_BOLETO"};
const char* const kColunasTributo[] = {"ID_FGTS",
                                       "NUMERO_LACRE_CONECT_SOCIAL",
                                       "DIGITO_LACRE_CONECT_SOCIAL",
                                       "CODIGO_RECEITA_TRIBUTO",
                                       "NUMERO_REFERENCIA_TRIBUTO",
                                       "TIPO_CONTRIBUINTE",
                                       "ID_CONTRIBUINTE",
                                       "NOME_CONTRIBUINTE",
                                       "EXERCICIO",
                                       "VALOR_OUTRAS_ENTIDADES",
                                       "CODIGO_PARAMETRO_PAG_INSS",
                                       "DESCRICAO_PARAMETRO_PAG_INSS",
                                       "ID_PARAMETRO_PAGAMENTO_INSS"};
const char* const kColunasTransferencia[] = {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED",
                                             "INDICATIVO_FORMA_PAGAMENTO"};
const char* const kColunasConta[] = {"CODIGO_BANCO_FORNECEDOR",   "BANCO_CREDITO",
                                     "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                     "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};
// Shared by Banrisul form 45 and Sofisa's PIX forms. Unlike kColunasBoleto it empties PIX_QRCODE
// and leaves CODIGO_BARRA_BOLETO out.
const char* const kBlocosEDatas[] = {"PIX_QRCODE",
                                     "LINHA_DIGITAVEL_BLOCO1",
                                     "LINHA_DIGITAVEL_BLOCO2",
                                     "LINHA_DIGITAVEL_BLOCO3",
                                     "LINHA_DIGITAVEL_BLOCO4",
                                     "DATA_VENCIMENTO_BOLETO",
                                     "DATA_PAGAMENTO_BOLETO"};

// A bank's clearing rule as data: its code groups and the controls it empties or locks.
struct BancoLimpeza {
  int banco;
  const char* credito;       // the credit group as the clearing rule reads it
  const char* mantemTipo;    // the forms whose bar-code type survives a change to a credit form
  const char* camaraFixa;    // the credit forms with a fixed clearing house
  const char* boleto;
  const char* tributo;
  const char* pix;           // Sofisa's PIX forms
  const char* grupoCamara;
  const char* codBarra;      // the bar-code entry edit
  const char* rotuloBanco;   // the slip labels
  const char* rotuloTipo;
  // Switches to the Safra variant: INDICATIVO_FORMA_PAGAMENTO stays "01", and no clearing house or
  // purpose defaults are written.
  bool safra;
};

// Entries are filled by position, so a new field in BancoLimpeza must be added at the same place
// in each one. An empty group matches no code.
const BancoLimpeza kBancos[] = {
    {41, "01, 03, 10, 41, 43, 45", "01, 10, 03, 41, 43, 45", "03, 41, 43, 10", "20, 30, 31", "16, 17, 18", "",
     "rgpBanrisulCamaraCompensacao", "edtBanrisulCodBarraTT", "LblBancoFornBanrisul", "LblTipoCodigoBarraBanrisul",
     false},
    {422, "CC, DOC, TED, CHQ", "", "", "CAB, COB", "", "", "", "edtSafraCodBarraTT", "LblBancoFornSafra",
     "LblTipoCodigoBarraSafra", true},
    {637, "01, 03, 04, 05, 41, 43, 44, 50, 70", "01, 03, 05, 41, 43, 44", "03, 41, 43, 44", "30, 31",
     "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27", "45, 47", "rgpSofisaCamaraCompensacao", "edtSofisaCodBarraTT",
     "LblBancoFornSofisa", "LblTipoCodigoBarraSofisa", false},
    {756, "01, 03, 05, 41, 43", "01, 03, 05, 41, 43", "03, 41, 43", "30, 31", "16, 17, 18", "", "cxDBRadioGroup28",
     "EdtCodBarraSicoob", "LblBancoFornSicoob", "LblTipoCodigoBarraSicoob", false},
};

constexpr int kDadosBancarios = 4;  // "Dados Bancários" (05), the key-type group's fifth item

// The writes of a rule over a copy of the row, so a later "when empty" sees the earlier writes.
struct Limpeza {
  LimpezaCampos& r;
  QVariantMap linha;
  // Records the write and mirrors it in the copy; skipping the mirror would make estaVazia answer
  // from the row's old values.
  void escreve(const char* coluna, const QVariant& v) {
    const QString c = QString::fromLatin1(coluna);
    r.escritas.push_back({c, v});
    linha[c] = v;
  }
  void limpa(const char* coluna) { escreve(coluna, QVariant()); }
  template <size_t N>
  void limpa(const char* const (&colunas)[N], const char* exceto = nullptr) {
    for (const char* c : colunas)
      if (!exceto || qstrcmp(c, exceto) != 0) limpa(c);
  }
  bool estaVazia(const char* coluna) const { return vazio(linha.value(QString::fromLatin1(coluna))); }
  void texto(const char* coluna, const char* valor) { escreve(coluna, QString::fromLatin1(valor)); }
};

}  // namespace

// Compares whole codes, not substrings: "1" is not found in "01, 10". A blank code belongs to no
// group.
bool NoGrupo(const QString& codigo, const char* grupo) {
  const QString c = codigo.trimmed();
  if (c.isEmpty()) return false;
  for (const QString& membro : QString::fromLatin1(grupo).split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (membro.trimmed() == c) return true;
  return false;
}

LimpezaCampos LimpaCampos(int banco, const QString& codigo, const EstadoLimpeza& estado) {
  LimpezaCampos r;
  const BancoLimpeza* b = nullptr;
  for (const BancoLimpeza& x : kBancos)
    if (x.banco == banco) b = &x;
  // An unlisted bank or a row not being inserted gets an empty result, so saved data is left
  // alone.
  if (!b || !estado.insercao) return r;
  r.grupoCamara = QString::fromLatin1(b->grupoCamara);
  Limpeza l{r, estado.linha};
  const auto rotulos = [&] {
    r.esvazia << QString::fromLatin1(b->rotuloBanco) << QString::fromLatin1(b->rotuloTipo);
  };
  const auto muda = [&](const QString& v) {
    r.mudaVModalidade = true;
    r.vModalidade = v;
  };

  l.texto("TIPO_PESSOA_FAVORECIDO", "F");
  // Credit and slip forms empty this again with kColunasTributo; the 2 remains for tax forms,
  // Sofisa's PIX forms and codes outside the groups.
  l.escreve("TIPO_CONTRIBUINTE", 2.0);
  const QVariant bancoFornecedor = l.linha.value(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
  // A zero supplier bank becomes empty; one that is already empty gets no write.
  if (!vazio(bancoFornecedor) && bancoFornecedor.toDouble() == 0) l.limpa("CODIGO_BANCO_FORNECEDOR");
  if (b->safra) {
    l.texto("INDICATIVO_FORMA_PAGAMENTO", "01");
    l.texto("TIPO_DOCUMENTO", "OUT");
  }

  if (NoGrupo(codigo, b->credito)) {
    if (!b->safra) r.habilitaCamara = 1;
    l.limpa(kColunasBoleto);
    l.limpa(kColunasTributo);
    l.limpa("VALOR_DOCUMENTO");
    if (!b->safra) l.limpa("INDICATIVO_FORMA_PAGAMENTO");
    r.esvazia << QString::fromLatin1(b->codBarra);
    if (b->safra) {
      l.limpa("FINALIDADE_DOC");
    } else if (!estado.vModalidade.isEmpty() && !NoGrupo(estado.vModalidade, b->mantemTipo)) {
      l.limpa("ID_TIPO_CODBAR");
      rotulos();
    }
    r.fechaGrid = true;
    if (!b->safra) {
      const bool sempre = banco != 41;  // Banrisul keeps what the row already has
      // Banrisul fills only the empty columns; Sofisa and Sicoob overwrite all three.
      for (const auto& [coluna, valor] : {std::pair{"FINALIDADE_TED", "5"}, std::pair{"FINALIDADE_DOC", "20"},
                                          std::pair{"COMP_TIPO_SERVICO", "01"}})
        if (sempre || l.estaVazia(coluna)) l.texto(coluna, valor);
      // The column was emptied a few lines above and the copy shows it, so these banks end with
      // "01" whatever the row held.
      if (l.estaVazia("INDICATIVO_FORMA_PAGAMENTO")) l.texto("INDICATIVO_FORMA_PAGAMENTO", "01");
      if (NoGrupo(codigo, b->camaraFixa)) {
        r.habilitaCamara = 0;
        // For example, "03" gives 700 and "41" gives 018, with the clearing group disabled. A
        // credit form outside camaraFixa, such as "01", leaves the group enabled and the column
        // empty.
        l.texto("CODIGO_COMPENSACAO", codigo.trimmed() == QLatin1String("03") ? "700" : "018");
      } else {
        l.limpa("CODIGO_COMPENSACAO");
      }
    }
    muda(codigo);
    if (banco == 41 && codigo.trimmed() == QLatin1String("45")) {
      // Form 45 is outside camaraFixa, so the column has just been emptied; this write must come
      // after that.
      l.texto("CODIGO_COMPENSACAO", "009");
      // With bank details as the key type, the account columns identify the payee and are kept, as
      // are the key columns.
      if (estado.tipoChaveBanrisul != kDadosBancarios) {
        l.limpa(kColunasConta);
        l.limpa("TIPO_CHAVE");
        l.limpa("CHAVE_PIX");
      }
      l.limpa(kBlocosEDatas);
      r.pixDoFornecedor = true;
      // Marks how many writes precede the supplier's PIX data, so that step can be placed after
      // the clearing above.
      r.posicaoPix = int(r.escritas.size());
      r.cliqueTipoChave = true;
    }
  } else if (NoGrupo(codigo, b->boleto)) {
    // Safra's exception protects the "01" written at the start of the rule.
    l.limpa(kColunasTransferencia, b->safra ? "INDICATIVO_FORMA_PAGAMENTO" : nullptr);
    l.limpa(kColunasTributo);
    l.limpa(kColunasBoleto);
    if (b->safra) {
      l.limpa("FINALIDADE_DOC");
      l.limpa("ID_TIPO_CODBAR");
      rotulos();
    } else {
      l.texto("FINALIDADE_DOC", "3");
    }
    muda(codigo);
  } else if (NoGrupo(codigo, b->tributo)) {
    l.limpa(kColunasTransferencia);
    l.limpa(kColunasBoleto);
    l.limpa("ID_TIPO_CODBAR");
    l.limpa("VALOR_DOCUMENTO");
    r.esvazia << QString::fromLatin1(b->codBarra);
    rotulos();
    r.fechaGrid = true;
    // Form 16 keeps its reference number and INSS parameter; the other tax forms, such as 17, lose
    // them.
    if (codigo.trimmed() != QLatin1String("16"))
      for (const char* c : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS",
                            "DESCRICAO_PARAMETRO_PAG_INSS"})
        l.limpa(c);
    l.texto("FINALIDADE_DOC", "3");
    muda(codigo);
  } else if (NoGrupo(codigo, b->pix)) {
    l.limpa(kColunasConta);
    l.limpa("TIPO_CHAVE");
    l.limpa("CHAVE_PIX");
    l.limpa(kBlocosEDatas);
  }
  return r;
}

}  // namespace modalidade_regras
