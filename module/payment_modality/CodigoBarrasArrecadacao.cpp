// Utility and tax bills: the 44-digit collection bar code cut into its four typed-line blocks,
// its value and its due date, and the bill pages' edits.
#include "module/core/Rotinas.h"
#include "module/payment_modality/CodigoBarras.h"
#include "platform/db/Dataset.h"
#include "platform/db/Errors.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Field;
using korva::ui::MsgType;

namespace codigo_barras {

namespace {

// A character outside ASCII 0-9 counts as 0 instead of failing, so callers that must refuse
// letters check for them first.
int digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0; }

// The value identifier (third digit) chooses the modulus of every check digit of the bill.
int modulo(QChar identificador) {
  // The character is the third of the code, which is also the third of block 1, so a whole code
  // and its first block give the same modulus. A code starting "816" gives 10, one starting "818"
  // gives 11; a non-digit reads as 0 and also gives 11.
  const int id = digito(identificador);
  return id == 6 || id == 7 ? 10 : 11;
}

// The due date of the free field (from 20, or from 24 on segment 6) read as yyyymmdd; null when
// it is no date or falls before the emission.
QDate vencimento(const QString& codigo, const QDate& emissao) {
  // The view reads codigo in place and copies nothing, so it is valid only while codigo lives.
  const QStringView v(codigo);
  // Offsets are 0-based: a second character of "6" starts the date at index 23, any other at index
  // 19.
  const qsizetype inicio = v.size() > 1 && v[1] == QLatin1Char('6') ? 23 : 19;
  // All eight date characters must be there: at least 31 characters for segment 6 and 27 for the
  // others.
  if (v.size() < inicio + 8) return {};
  bool okA = false, okM = false, okD = false;
  const int ano = v.mid(inicio, 4).toInt(&okA);
  const int mes = v.mid(inicio + 4, 2).toInt(&okM);
  const int dia = v.mid(inicio + 6, 2).toInt(&okD);
  // QDate has no year 0, so a free field of zeros ends here as "no due date".
  if (!okA || !okM || !okD || ano < 1) return {};
  const QDate d(ano, mes, dia);
  // A due date equal to the emission is kept, since only an earlier one is dropped. An invalid
  // emission switches the comparison off, leaving just the calendar check: "20240230" still gives
  // null.
  if (!d.isValid() || (emissao.isValid() && emissao > d)) return {};
  return d;
}

// A block of 11 digits of the code followed by its check digit.
QString bloco(QStringView codigo, qsizetype inicio, int mod) {
  // The check digit is computed while b holds just the 11 digits, and is appended afterwards,
  // giving 12 characters. The caller must ensure that inicio + 11 stays within the code.
  QString b;
  b.reserve(12);
  b += codigo.mid(inicio, 11);
  // Adding to '0' gives a digit character only for results 0 to 9, which this relies on
  // DigitoModulo to return.
  b += QChar(static_cast<char16_t>(u'0' + DigitoModulo(b, mod)));
  return b;
}

// Index i holds the column of block i + 1; both the reading and the writing of blocks go through
// this order.
const QString kBlocos[4] = {QStringLiteral("LINHA_DIGITAVEL_BLOCO1"), QStringLiteral("LINHA_DIGITAVEL_BLOCO2"),
                            QStringLiteral("LINHA_DIGITAVEL_BLOCO3"), QStringLiteral("LINHA_DIGITAVEL_BLOCO4")};

}  // namespace

void DecompoeCodBarraArrecadacao(const QString& digitado, TCodBarFEBRABAN& conta, const QDate& emissao) {
  // Clearing first keeps a previous bill's data from surviving a refusal. The code and the blocks
  // are filled only after the general digit has passed, while the value and due date are set
  // before that check.
  conta = TCodBarFEBRABAN();
  const QString codigo = SemSeparadores(digitado);
  // Only a whole code is cut: a short one would leave short blocks and a wrong value behind.
  if (codigo.size() != 44) {
    korva::ui::MessageDlg(QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!"),
                          MsgType::Error, korva::ui::mbOK);
    throw korva::Abort();
  }
  // A bill's code holds digits only: letters would pass every check digit as zeros.
  if (SomenteDigitos(codigo).size() != codigo.size()) {
    korva::ui::MessageDlg(QStringLiteral("Atenção! Dígito Verificador não confere!"), MsgType::Error,
                          korva::ui::mbOK);
    throw korva::Abort();
  }
  // Pieces are read in place; only what the bill keeps is copied.
  const QStringView v(codigo);
  bool ok = false;
  // Eleven digits can reach 99,999,999,999, beyond 32 bits, hence the 64-bit read. Example:
  // "00000012345" becomes 12345 cents, then 123.45.
  const qlonglong centavos = v.mid(4, 11).toLongLong(&ok);
  conta.Valor = ok ? static_cast<double>(centavos) / 100.0 : 0;
  conta.DataVencimento = vencimento(codigo, emissao);
  const int mod = modulo(codigo[2]);
  // The fourth digit is the general check digit, so it is computed over the other 43: the first
  // three and everything after the fourth.
  QString geral;
  geral.reserve(43);
  geral += v.mid(0, 3);
  geral += v.mid(4);
  if (DigitoModulo(geral, mod) != digito(codigo[3])) {
    korva::ui::MessageDlg(QStringLiteral("Atenção! Dígito Verificador não confere!"), MsgType::Error,
                          korva::ui::mbOK);
    throw korva::Abort();
  }
  conta.codigoBarra = codigo;
  // Starts 0, 11, 22 and 33 cover all 44 digits without overlap; with one check digit per block
  // the typed line has 48. Every block uses the modulus chosen by the whole code's third digit,
  // not by its own.
  conta.linhaDigitavelBloco1 = bloco(v, 0, mod);
  conta.linhaDigitavelBloco2 = bloco(v, 11, mod);
  conta.linhaDigitavelBloco3 = bloco(v, 22, mod);
  conta.linhaDigitavelBloco4 = bloco(v, 33, mod);
}

// No box is shown and no check digit is verified, so a true answer does not mean that
// DecompoeCodBarraArrecadacao would accept the code.
bool CodBarraArrecadacaoTemVencimento(const QString& digitado, const QDate& emissao) {
  const QString codigo = SemSeparadores(digitado);
  return codigo.size() == 44 && vencimento(codigo, emissao).isValid();
}

EstadoContasTributos ConfiguraLayoutContasTributos(const QString& layout, const QString& codigoBarra,
                                                   const QDate& emissao) {
  // Any text other than "B" counts as the typed line, so exactly one of code and blocks is
  // editable. The due date depends on the code alone, and the value is never editable.
  const bool barra = layout == QLatin1String("B");
  return {barra, !barra, !CodBarraArrecadacaoTemVencimento(codigoBarra, emissao), false};
}

const std::vector<PaginaContas>& PaginasContas() {
  // Built once on first use and never changed afterwards, so pointers to its elements stay valid
  // for the callers of PaginaContasDoBanco.
  static const std::vector<PaginaContas> paginas = [] {
    auto p = [](int banco, const char* pagina, const char* layout, const char* codigo, QStringList blocos,
                const char* vencimento, const char* valor, const char* limpaCodigo, const char* limpaBlocos,
                bool focoNoCodigo, const char* pagamento = "") {
      return PaginaContas{banco,
                          QString::fromLatin1(pagina),
                          QString::fromLatin1(layout),
                          QString::fromLatin1(codigo),
                          std::move(blocos),
                          QString::fromLatin1(vencimento),
                          QString::fromLatin1(valor),
                          QString::fromLatin1(limpaCodigo),
                          QString::fromLatin1(limpaBlocos),
                          banco == 33,
                          focoNoCodigo,
                          QString::fromLatin1(pagamento)};
    };
    // Block 1 has its own name because its prefix can differ in case from the others, as in
    // "EdtLinDig1..." beside "edtLinDig%1..."; %1 becomes 2, 3 and 4.
    auto blocos = [](const char* primeiro, const char* demais) {
      QStringList l{QString::fromLatin1(primeiro)};
      for (int i = 2; i <= 4; ++i) l << QString::fromLatin1(demais).arg(i);
      return l;
    };
    return std::vector<PaginaContas>{
        p(33, "TabContasTributosComCodigoBarrasSantander", "rgTipoLayoutSantanderCtaTriComCodigoBarra",
          "edtCodBarraSantanderCtaTriComCodigoBarra",
          blocos("edtLinDig1SantanderCtaTriComCodigoBarra", "edtLinDig%1SantanderCtaTriComCodigoBarra"),
          "edtDataVencimentoSantanderCtaTriComCodigoBarra", "edtValorSantanderCtaTriComCodigoBarra", "SpeedButton24",
          "SpeedButton28", false),
        p(41, "tabBanrisulContasTributosComCodigoBarras", "RdGTipoLayoutTributosBanrisul",
          "EdtCodBarraBanrisulCtaTriComCodigoBarra",
          blocos("EdtLinDig1BanrisulCtaTriComCodigoBarra", "edtLinDig%1BanrisulCtaTriComCodigoBarra"),
          "edtDataVencimentoBanrisulCtaTriComCodigoBarra", "edtValorBanrisulCtaTriComCodigoBarra", "SpeedButton39",
          "btnBanrisulCodBrrasLimpaLinhaDigitavel", true),
        p(237, "TabContasTributosComCodigoBarras", "rgTipoLayoutBradescoCtaTriComCodigoBarra",
          "edtCodBarraBradescoCtaTriComCodigoBarra",
          blocos("edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig%1BradescoCtaTriComCodigoBarra"),
          "edtDataVencimentoCtaTriComCodigoBarra", "edtValorCtaTriComCodigoBarra", "SpeedButton27", "SpeedButton13",
          false, "edtDataPagamentoCtaTriComCodigoBarra"),
        p(637, "tabSofisaContasTributosComCodigoBarras", "RdGTipoLayoutTributosSofisa",
          "EdtCodBarraSofisaCtaTriComCodigoBarra",
          blocos("EdtLinDig1SofisaCtaTriComCodigoBarra", "EdtLinDig%1SofisaCtaTriComCodigoBarra"),
          "EdtDataVencimentoSofisaCtaTriComCodigoBarra", "edtValorSofisaCtaTriComCodigoBarra",
          "btnCodBarraSofisaCtaTriComCodigoBarra", "btnSofisaCodBrrasLimpaLinhaDigitavel", true),
        p(756, "TbSContasTributosComCodigoBarrasSicoob", "RdGTipoLayoutTributosSicoob",
          "EdtCodBarraSicoobCtaTriComCodigoBarra",
          blocos("EdtLinDig1SicoobCtaTriComCodigoBarra", "EdtLinDig%1SicoobCtaTriComCodigoBarra"),
          "EdtDataVencimentoSicoobCtaTriComCodigoBarra", "edtValorSicoobCtaTriComCodigoBarra", "SpeedButton30",
          "SpeedButton32", false, "EdtDataPagamentoSicoobCtaTriComCodigoBarra"),
    };
  }();
  return paginas;
}

// The bank's fraction is dropped before comparing, so 237.0 finds page 237. A bank without a bill
// page gives nullptr, which the caller must test.
const PaginaContas* PaginaContasDoBanco(double banco) {
  for (const PaginaContas& p : PaginasContas())
    if (p.banco == static_cast<int>(banco)) return &p;
  return nullptr;
}

std::optional<bool> SaiCodigoContas(const PaginaContas& pagina, Dataset& linha, const QString& codigo,
                                    const QDate& emissao) {
  if (codigo.isEmpty()) return std::nullopt;
  TCodBarFEBRABAN conta;
  // This must come before any write: a refused code throws here, while the row is still untouched.
  DecompoeCodBarraArrecadacao(codigo, conta, emissao);
  // The code is kept as its digits.
  Field& barra = linha.FieldByName(QStringLiteral("CODIGO_BARRA_BOLETO"));
  // Writing only on a difference avoids setting the field again when it already holds these
  // digits, as when SaiBlocoContas has just stored them.
  if (barra.AsString() != conta.codigoBarra) barra.SetAsString(conta.codigoBarra);
  if (conta.DataVencimento.isValid()) {
    // Without a due date in the code this whole branch is skipped, and the dates already in the
    // row remain.
    linha.FieldByName(QStringLiteral("DATA_VENCIMENTO_BOLETO")).SetAsDateTime(conta.DataVencimento.startOfDay());
    // The bill is paid on its due date unless a payment date was given.
    Field& pagamento = linha.FieldByName(QStringLiteral("DATA_PAGAMENTO_BOLETO"));
    if (!pagina.pagamento.isEmpty() && pagamento.IsNull()) pagamento.SetAsDateTime(conta.DataVencimento.startOfDay());
  }
  const QString blocos[4] = {conta.linhaDigitavelBloco1, conta.linhaDigitavelBloco2, conta.linhaDigitavelBloco3,
                             conta.linhaDigitavelBloco4};
  // The blocks are rewritten with freshly computed check digits, so the columns and the joined
  // 48-character line agree with the bar code.
  for (int i = 0; i < 4; ++i) linha.FieldByName(kBlocos[i]).SetAsString(blocos[i]);
  linha.FieldByName(QStringLiteral("LINHA_DIGITAVEL_BOLETO")).SetAsString(blocos[0] + blocos[1] + blocos[2] + blocos[3]);
  linha.FieldByName(QStringLiteral("VALOR")).SetAsFloat(conta.Valor);
  if (pagina.santander) linha.FieldByName(QStringLiteral("VALOR_DOCUMENTO")).SetAsFloat(conta.Valor);
  return conta.DataVencimento.isValid();
}

// The block edits must have reached the row before this call, because the texts are read from its
// columns. Checks run from length to block 1 to check digit, and the first refusal returns at
// once, leaving the row unwritten.
SaidaBloco SaiBlocoContas(const PaginaContas& pagina, Dataset& linha, int bloco, int layout, const QDate& emissao) {
  SaidaBloco out;
  if (layout != kLayoutLinhaDigitavel || bloco < 1 || bloco > 4) return out;
  QString b[4];
  for (int i = 0; i < 4; ++i) b[i] = linha.FieldByName(kBlocos[i]).AsString();
  const QString& atual = b[bloco - 1];
  if (atual.isEmpty()) return out;
  auto aviso = [](const char* texto) {
    korva::ui::MessageDlg(QString::fromUtf8(texto), MsgType::Warning, korva::ui::mbOK);
  };
  // The size counts characters as stored, so separators left in the column count too and lead to a
  // refusal.
  if (atual.size() != 12) {
    aviso("Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique.");
    out.recusa = RecusaBloco::Tamanho;
    return out;
  }
  // Block 1 carries the digit that chooses the modulus, so no other block can be checked without
  // it. It also guards the b[0][2] access below; when block 1 is the one being left, its length
  // has already been checked.
  if (b[0].size() < 12) {
    aviso("Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. Por favor verifique.");
    out.recusa = RecusaBloco::Bloco1;
    return out;
  }
  if (DigitoModulo(atual.left(11), modulo(b[0][2])) != digito(atual[11])) {
    korva::ui::MessageDlg(QStringLiteral("Atenção! Dígito Verificardo não confere!"), MsgType::Error, korva::ui::mbOK);
    out.recusa = RecusaBloco::Digito;
    return out;
  }
  // Four blocks of 12 make 48; dropping each one's check digit leaves 4 x 11 = 44, the length the
  // decomposition demands. Until then, a correct block just returns with no refusal and vencimento
  // unset.
  if ((b[0] + b[1] + b[2] + b[3]).size() == 48) {
    const QString codigo = b[0].left(11) + b[1].left(11) + b[2].left(11) + b[3].left(11);
    linha.FieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).SetAsString(codigo);
    // A code refused here leaves through korva::Abort, not through out.recusa, which reports
    // block-level refusals only.
    out.vencimento = SaiCodigoContas(pagina, linha, codigo, emissao);
  }
  return out;
}

}  // namespace codigo_barras
