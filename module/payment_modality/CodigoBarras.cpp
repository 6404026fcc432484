// Bank-slip codes: the slip controls of each bank page, the check of a code, its cut through the
// bank-slip field table, the slip-field grid and the default bar-code type.
#include "module/payment_modality/CodigoBarras.h"

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/banks/Comum.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Field;
using korva::db::FieldType;
using korva::db::Query;
using korva::ui::MsgType;

namespace codigo_barras {

namespace {

const QString kTag = QStringLiteral("/*PRG #6018 */");
const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");
const QString kInformeFornecedor = QStringLiteral("Informe o banco do fornecedor/pagamento para continuar!");

QStringList lista(std::initializer_list<const char*> l) {
  QStringList out;
  for (const char* s : l) out << QString::fromLatin1(s);
  return out;
}

bool emEdicao(const Dataset& d) { return d.State() == DataSetState::Edit || d.State() == DataSetState::Insert; }

// Integers count too, so both kinds take the number path: a null shows as 0 in the grid, and later
// pieces are joined to the number's text.
bool ehFloat(const Field& f) { return f.DataType() == FieldType::Float || f.DataType() == FieldType::Integer; }

// A number as the grid shows it and the cut appends to it: "0.##" with the decimal comma.
QString zeroDuasCasas(double v) { return Field::formatFloat(QStringLiteral("0.##"), v); }

void erro(const QString& texto) { korva::ui::MessageDlg(texto, MsgType::Error, korva::ui::mbOK); }

}  // namespace

// ---- slip controls of each bank page

const std::vector<PaginaBoleto>& PaginasBoleto() {
  // Built on the first call and kept for the program's life, so the pointers PaginaBoletoDoBanco
  // hands out stay valid. Each row fills either formas or formasTexto and leaves the other empty;
  // FormaConferida relies on that to choose its test.
  static const std::vector<PaginaBoleto> paginas = [] {
    auto p = [](int banco, bool cnab, const char* pagina, const char* codigo, const char* layout, const char* rotulo,
                const char* limpa, QStringList formas, const char* formasTexto, const char* tipo, const char* descricao,
                const char* pesquisa, const char* fornecedor, const char* grade, const char* valor, bool ignora) {
      PaginaBoleto r;
      r.banco = banco;
      r.cnab240 = cnab;
      r.pagina = QString::fromLatin1(pagina);
      r.codigo = QString::fromLatin1(codigo);
      r.layout = QString::fromLatin1(layout);
      r.rotulo = QString::fromLatin1(rotulo);
      r.limpa = QString::fromLatin1(limpa);
      r.formas = std::move(formas);
      r.formasTexto = QString::fromLatin1(formasTexto);
      // Derived, not passed: a page described by formasTexto, such as bank 41 with "30, 31", also
      // demands the supplier's bank before a code in SaiCodigoBoleto.
      r.fornecedorPrimeiro = !r.formasTexto.isEmpty();
      r.tipo = QString::fromLatin1(tipo);
      r.descricaoTipo = QString::fromLatin1(descricao);
      r.pesquisaTipo = QString::fromLatin1(pesquisa);
      r.bancoFornecedor = QString::fromLatin1(fornecedor);
      r.grade = QString::fromLatin1(grade);
      r.valorGrade = QString::fromLatin1(valor);
      r.ignoraFalhaDescricao = ignora;
      return r;
    };
    // Bank 237 has two rows, told apart by the CNAB flag. For the other banks the lookup ignores
    // the flag, so a second row for one of them would never be found.
    return std::vector<PaginaBoleto>{
        p(1, false, "TabDupBancariaBB", "edtCodBarBB", "rgTipoLayoutBB", "lblCodBarBB", "btnApagaCodBarBB",
          lista({"30", "31"}), "", "dbtTipoCodBarBB", "lblTipoCodBarBB", "psqTipoCodBarBB", "dbtCodBancoFornBB",
          "DBCtrlGrid3", "dbeCampoBoletoBB", true),
        p(33, false, "TabDupBancariaSantander", "edtCodBarSantander", "rgTipoLayoutSantander", "lblCodBarSantander",
          "SpeedButton23", lista({"11", "30", "31"}), "", "dbtTipoCodBarSantander", "lblTipoCodBarSantander",
          "psqTipoCodBarSantander", "dbtCodBancoFornSantander", "DBCtrlGrid6", "dbeCampoBoletoSantander", true),
        p(41, false, "tabBanrisulTT", "edtBanrisulCodBarraTT", "rgpBanrisulTipoLayout", "lblBanrisulCodBarras",
          "btnBanrisulCodBarraLimpa", {}, "30, 31", "edtBanrisulTipoCodBarraTT", "LblTipoCodigoBarraBanrisul",
          "btnBanrisulTipoCodigoBarra", "edtBanrisulBancoFornecedorTT", "DBCtrlGrid10", "edtBanrisulCampoCodBarraTT",
          false),
        p(237, false, "TabSheet_terceiro", "ed_Codigo_Barra", "rg_Linha_Barra", "lb_Linha_Barra", "SpeedButton1",
          lista({"31"}), "", "dbtTipoCodBar", "lblTipoCodBar", "psqTipoCodBar", "edBanco", "DBCtrlGrid1",
          "dbeCampoBoletoBrd", true),
        p(237, true, "TabDupBancariaBradesco", "edtCodBarBradesco", "rgTipoLayoutBradesco", "Label230", "SpeedButton26",
          lista({"19", "30", "31"}), "", "dbtTipoCodBarBradesco", "lblTipoCodBarBradesco", "psqTipoCodBarbradesco",
          "dbtCodBancoFornBradesco", "DBCtrlGrid7", "DBEdit157", true),
        p(341, false, "TabDupBancariaItau", "edtCodBarItau", "rgTipoLayoutItau", "lblCodBarItau", "SpeedButton22",
          lista({"13", "19", "28", "30", "31"}), "", "dbtTipoCodBarItau", "lblTipoCodBarItau", "psqTipoCodBarItau",
          "dbtCodBancoFornItau", "DBCtrlGrid5", "dbeCampoBoletoItau", true),
        p(356, false, "TabDupBancariaReal", "edtCodBarReal", "rgTipoLayoutReal", "lblCodBarReal", "SpeedButton16",
          lista({"30", "31"}), "", "dbtTipoCodBarReal", "lblTipoCodBarReal", "psqTipoCodBarReal", "dbtCodBancoFornReal",
          "DBCtrlGrid4", "dbeCampoBoletoReal", true),
        p(399, false, "TabSheet2", "edtCodBarHSBC", "rgTipoLayoutHSBC", "Label20", "SpeedButton12", lista({"31"}), "",
          "dbtTipoCodBarHSBC", "lblTipoCodBarHSBC", "psqTipoCodBarHSBC", "DBEdit13", "DBCtrlGrid2",
          "dbeCampoBoletoHSBC", true),
        p(409, false, "TabDupBancariaUnb", "edtCodBarUnb", "rgTipoLayoutUnb", "lblCodBarUnb", "SpeedButton18",
          lista({"30", "31"}), "", "dbtTipoCodBarUnb", "lblTipoCodBarUnb", "psqTipoCodBarUnb", "dbtCodBancoFornUnb",
          "dbCtrlGrdUnb", "dbeCampoBoletoUnb", true),
        p(422, false, "tabSafraTitulo", "edtSafraCodBarraTT", "rgpSafraTipoLayout", "lblSafraCodBarras",
          "btnSafraCodBarraLimpa", {}, "CAB, COB", "edtSafraTipoCodBarraTT", "LblTipoCodigoBarraSafra",
          "btnSafraTipoCodigoBarra", "edtSafraBancoFornecedorTT", "grdSafraCodigoBarras", "edtSafraCampoCodBarraTT",
          false),
        p(637, false, "tabSofisaTT", "edtSofisaCodBarraTT", "rgpSofisaTipoLayout", "lblSofisaCodBarras",
          "btnSofisaCodBarraLimpa", {}, "30, 31", "edtSofisaTipoCodBarraTT", "LblTipoCodigoBarraSofisa",
          "btnSofisaTipoCodigoBarra", "edtSofisaBancoFornecedorTT", "DBCtrlGrid9", "edtSofisaCampoCodBarraTT", false),
        p(745, false, "TabDupBancariaCtb", "edtCodBarCtb", "rgTipoLayoutCtb", "lblCodBarCtb", "SpeedButton20",
          lista({"081"}), "", "dbtTipoCodBarCtb", "lblTipoCodBarCtb", "psqTipoCodBarCtb", "dbtCodBancoFornCtb",
          "dbCtrlGrdCtb", "dbeCampoBoletouCtb", true),
        p(756, false, "TbSDupBancariaSicoob", "EdtCodBarraSicoob", "RdGTipoLayoutSicoob", "Label296",
          "SpBCodigoBarraSicoob", {}, "30, 31", "DBEdTipoCodBarSicoob", "LblTipoCodigoBarraSicoob",
          "SpBTipoCodigoBarraSicoob", "DBEdtCodBancoFornSicoob", "DBCtrlGrid8", "DBEdit184", false),
    };
  }();
  return paginas;
}

// Returns the first match, or null for a bank without a page, so callers must test the result.
// With bank 237 the layout text decides: exactly "CNAB 240" picks TabDupBancariaBradesco, anything
// else TabSheet_terceiro.
const PaginaBoleto* PaginaBoletoDoBanco(double banco, const QString& leiaute_pagfor) {
  const bool cnab = leiaute_pagfor == QLatin1String("CNAB 240");
  for (const PaginaBoleto& p : PaginasBoleto())
    if (p.banco == banco && (p.banco != 237 || p.cnab240 == cnab)) return &p;
  return nullptr;
}

// Tells whether the page checks codes under this payment modality. The list form compares whole
// entries, the text form looks for a substring.
bool FormaConferida(const PaginaBoleto& pagina, const QString& modalidade) {
  // An empty string is contained in every string, so without the isEmpty test a row with no
  // modality would count as checked.
  if (!pagina.formasTexto.isEmpty()) return !modalidade.isEmpty() && pagina.formasTexto.contains(modalidade);
  return pagina.formas.contains(modalidade);
}

// ---- slip codes

QString SemSeparadores(const QString& codigo) {
  // Drops blanks, dots and hyphens only, and leaves other characters for soDigitos to find:
  // "23793.38128 6" becomes "23793381286".
  QString out;
  out.reserve(codigo.size());
  for (QChar c : codigo)
    if (!c.isSpace() && c != QLatin1Char('.') && c != QLatin1Char('-')) out += c;
  return out;
}

namespace {

bool soDigitos(const QString& texto) { return SomenteDigitos(texto).size() == texto.size(); }

}  // namespace

// Shows the message itself and returns false on refusal, so callers only pass the refusal on. A
// modality the page does not check accepts the text as it is.
bool ConfereCodigoBoleto(const PaginaBoleto& pagina, const QString& modalidade, const QString& texto, int layout) {
  // "!" stands for no code at all, as Enter takes it.
  if (!FormaConferida(pagina, modalidade) || texto.isEmpty() || texto == QLatin1String("!")) return true;
  if (layout == kLayoutLinhaDigitavel) {
    // Length alone refuses only an excess; a line of 47 characters or fewer goes on to the digit
    // test and ValidaLinhaDigitavel.
    if (texto.size() > 47) {
      erro(QStringLiteral("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!"));
      return false;
    }
    if (!soDigitos(texto) || !ValidaLinhaDigitavel(texto)) {
      erro(QStringLiteral("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!"));
      return false;
    }
    return true;
  }
  if (texto.size() > 44) {
    erro(QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!"));
    return false;
  }
  if (!soDigitos(texto) || !ValidaCodigoBarras(texto)) {
    erro(QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!"));
    return false;
  }
  return true;
}

// Handles leaving the code edit: the supplier's bank first, then the code check, then the stored
// bar code of bank 33, and last the cut for a typed line. The result tells the caller which step
// refused; the message has already been shown.
Recusa SaiCodigoBoleto(const PaginaBoleto& pagina, Dataset& linha, const QString& textoEdicao, int layout,
                       const QString& textoFornecedor, Query& grade, const QString& sqlBoleto) {
  const QString texto = SemSeparadores(textoEdicao);
  if (pagina.fornecedorPrimeiro && textoFornecedor.trimmed().isEmpty() && !texto.trimmed().isEmpty()) {
    korva::ui::MessageBox(kInformeFornecedor, kAdvertencia, MsgType::Warning, korva::ui::mbOK);
    return Recusa::Fornecedor;
  }
  const QString modalidade = linha.FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
  if (!ConfereCodigoBoleto(pagina, modalidade, texto, layout)) return Recusa::Codigo;
  // Bank 33 also keeps the code in CODIGO_BARRA_BOLETO, in bar-code form: a typed line is
  // rearranged into 44 digits first, a bar code goes in as it came.
  if (pagina.banco == 33 && FormaConferida(pagina, modalidade) && !texto.isEmpty())
    linha.FieldByName(QStringLiteral("CODIGO_BARRA_BOLETO"))
        .SetAsString(layout == kLayoutLinhaDigitavel ? ConverteLinhaDigitavelCodigoBarras(texto) : texto);
  // A bar code is cut by Enter alone; a typed line also when the edit is left.
  if (layout == kLayoutLinhaDigitavel) return CodigoBoletoEnter(pagina, linha, texto, layout, grade, sqlBoleto);
  return Recusa::Nenhuma;
}

// Cuts the code into the row, on Enter or, for a typed line, when SaiCodigoBoleto calls it. An
// empty text or "!" returns at once and leaves row and grid as they are.
Recusa CodigoBoletoEnter(const PaginaBoleto& pagina, Dataset& linha, const QString& textoEdicao, int layout,
                         Query& grade, const QString& sqlBoleto) {
  const QString texto = SemSeparadores(textoEdicao);
  if (texto.isEmpty() || texto == QLatin1String("!")) return Recusa::Nenhuma;
  // The code is checked before it is cut, so a code the page refuses leaves nothing in the row.
  const QString modalidade = linha.FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
  if (!ConfereCodigoBoleto(pagina, modalidade, texto, layout)) return Recusa::Codigo;
  // The cut may throw, with Abort when the code is too short; that passes through to the caller
  // instead of becoming a Recusa.
  SetarCodBarraBoleto(linha, texto, layout, grade, sqlBoleto);
  return Recusa::Nenhuma;
}

// Reads the fields of one bar-code type and layout by ORDEM, which is also the order in which the
// pieces of a repeated field are joined. Without rows campos stays empty, and the cut then does
// nothing.
LayoutBoleto LeLayoutBoleto(double idTipoCodBar, int layout) {
  // The window function puts the last position needed by the whole layout on each row: fields at 1
  // for 3 and at 10 for 5 end at 3 and 14, so FIM is 14.
  auto q = payables::AbreConsulta(
      QStringLiteral("SELECT %1 C.ORDEM, C.NOME_CAMPO, C.DESCRICAO, C.POSICAO, C.TAMANHO,\n"
                     "       MAX(C.POSICAO + C.TAMANHO - 1) OVER () FIM\n"
                     "  FROM KORVA_FIN.V_CONFIG_BOLETO C\n"
                     " WHERE C.ID_TIPO_CODBAR = :ID_TIPO_CODBAR\n"
                     "   AND C.TIPO = :TIPO\n"
                     " ORDER BY C.ORDEM")
          .arg(kTag),
      {{QStringLiteral("ID_TIPO_CODBAR"), idTipoCodBar}, {QStringLiteral("TIPO"), layout}});
  LayoutBoleto out;
  Field& ordem = q->FieldByName(QStringLiteral("ORDEM"));
  Field& nome = q->FieldByName(QStringLiteral("NOME_CAMPO"));
  Field& descricao = q->FieldByName(QStringLiteral("DESCRICAO"));
  Field& posicao = q->FieldByName(QStringLiteral("POSICAO"));
  Field& tamanho = q->FieldByName(QStringLiteral("TAMANHO"));
  for (; !q->Eof(); q->Next()) {
    out.campos.push_back({ordem.AsInteger(), nome.AsString(), descricao.AsString(), posicao.AsInteger(),
                          tamanho.AsInteger()});
    out.fim = q->FieldByName(QStringLiteral("FIM")).AsInteger();
  }
  return out;
}

// Fills the row's columns from the code, one piece per layout field. The length is tested before
// anything is cleared, so a short code leaves the row untouched.
void CortaCodigoBoleto(const LayoutBoleto& layout, const QString& texto, Dataset& linha) {
  if (layout.campos.empty()) return;
  if (texto.size() < layout.fim) {
    erro(QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização "
                        "desse banco!\rExistem campos parametrizados que vão até a posição %1 e o código de barras "
                        "informado possui apenas %2 posições.")
             .arg(layout.fim)
             .arg(texto.size()));
    throw korva::Abort();
  }
  // The fields are looked up once: the same names serve both passes.
  std::vector<Field*> campos;
  campos.reserve(layout.campos.size());
  for (const CampoBoleto& c : layout.campos) campos.push_back(&linha.FieldByName(c.nome));
  // All targets are emptied before the first piece is written, because the next loop takes a null
  // field as waiting for its first piece and a filled one as a continuation. Clearing inside that
  // loop would lose the earlier pieces of a field listed twice.
  for (Field* f : campos) f->Clear();
  for (size_t i = 0; i < campos.size(); ++i) {
    const CampoBoleto& c = layout.campos[i];
    Field& f = *campos[i];
    // POSICAO counts from 1 and mid from 0: position 5 with size 3 takes the indexes 4 to 6.
    const QStringView pedaco = QStringView(texto).mid(c.posicao - 1, c.tamanho);
    if (f.IsNull()) {
      // Field names are the row's columns, whatever their case.
      if (c.nome.compare(QLatin1String("VALOR_DOCUMENTO"), Qt::CaseInsensitive) == 0) {
        // Whole cents: the last two digits are the cents, exact as typed.
        bool ok = false;
        // The piece "0000012345" becomes 12345 cents and is stored as 123.45. A piece that is not
        // a whole number raises the error below instead of storing zero.
        const qlonglong centavos = pedaco.trimmed().toLongLong(&ok);
        if (!ok) throw korva::Error(QStringLiteral("'%1' is not a valid floating point value").arg(pedaco));
        f.SetAsFloat(static_cast<double>(centavos) / 100.0);
      } else {
        f.SetAsString(pedaco.toString());
      }
    } else if (ehFloat(f)) {
      // A number column holding 7 that receives the piece "45" becomes 745: the number is turned
      // back into text, without trailing decimals, and the piece is added after it.
      f.SetAsString(zeroDuasCasas(f.AsFloat()).append(pedaco));
    } else {
      f.SetAsString(f.AsString().append(pedaco));
    }
  }
}

// Joins the two halves: LeLayoutBoleto finds the fields for the row's ID_TIPO_CODBAR and
// CortaCodigoBoleto writes them. The type therefore has to be in the row before the code is cut.
void SetarCodBarraBoleto(Dataset& linha, const QString& texto, int layout, Query& grade, const QString& sqlBoleto) {
  if (texto.isEmpty() || texto == QLatin1String("!")) return;
  // The grid shows what the row holds afterwards, whatever became of the cut.
  try {
    const double tipo = linha.FieldByName(QStringLiteral("ID_TIPO_CODBAR")).AsFloat();
    const LayoutBoleto campos = LeLayoutBoleto(tipo, layout);
    // Field rows belong to a bank's default type: another type cuts nothing, and says so.
    if (campos.campos.empty())
      korva::ui::MessageDlg(QStringLiteral("Atenção! O tipo de código de barras informado não possui campos "
                                           "parametrizados para %1!")
                                .arg(layout == kLayoutLinhaDigitavel ? QStringLiteral("Linha Digitável")
                                                                     : QStringLiteral("Código de Barra")),
                            MsgType::Warning, korva::ui::mbOK);
    // After the warning above campos is empty, so this call returns without clearing the row.
    CortaCodigoBoleto(campos, texto, linha);
  } catch (...) {
    // The grid is rebuilt on both ways out; the rethrow then hands the original exception, Abort
    // included, to the caller.
    MontaGridCamposBoleto(linha, layout, grade, sqlBoleto);
    throw;
  }
  MontaGridCamposBoleto(linha, layout, grade, sqlBoleto);
}

// Rearranges the 47-digit typed line into the 44-digit bar code. It tests nothing itself, so
// separators must be gone and the digits checked beforehand.
QString ConverteLinhaDigitavelCodigoBarras(const QString& l) {
  // Bank and currency, general digit, factor and value, then the free field's three pieces.
  const QStringView v(l);
  QString out;
  out.reserve(44);
  // Start, counted from 0, and length of each piece: 4 + 1 + 14 + 5 + 10 + 10 makes 44. Positions
  // 9, 20 and 31 are left out, being the check digits of the line's three fields, which the bar
  // code does not carry.
  static constexpr int kPartes[][2] = {{0, 4}, {32, 1}, {33, 14}, {4, 5}, {10, 10}, {21, 10}};
  for (const auto& p : kPartes) out += v.mid(p[0], p[1]);
  return out;
}

// ---- slip-field grid

QString SqlBoletoModelo() {
  // One grid row as a pattern. AbreGrade looks for the markers together with their quotes, so
  // changing their spelling or spacing here would leave them in place as plain text.
  return QStringLiteral(
      "SELECT '/*DESCRICAO_CAMPO*/' DESCRICAO_CAMPO, '/*VALOR_CAMPO*/' VALOR_CAMPO, '/*NOME_CAMPO*/' NOME_CAMPO "
      "FROM DUAL");
}

// Builds the grid's rows from what the title row holds now. No value means the row has no bar-code
// type, while an empty list means the type has no fields.
std::optional<std::vector<CampoGrade>> CamposGrade(Dataset& linha, int layout) {
  Field& tipo = linha.FieldByName(QStringLiteral("ID_TIPO_CODBAR"));
  if (tipo.IsNull() || tipo.AsString().isEmpty()) return std::nullopt;
  // Grouping shows a column once when several pieces under the same description feed it, and
  // MIN(ORDEM) puts it where its first piece stands.
  auto q = payables::AbreConsulta(QStringLiteral("SELECT %1 C.DESCRICAO, C.NOME_CAMPO\n"
                                                 "  FROM KORVA_FIN.V_CONFIG_BOLETO C\n"
                                                 " WHERE NVL(C.ID_TIPO_CODBAR, 0) = :ID_TIPO_CODBAR\n"
                                                 "   AND C.TIPO = :TIPO\n"
                                                 " GROUP BY C.DESCRICAO, C.NOME_CAMPO\n"
                                                 " ORDER BY MIN(C.ORDEM), C.DESCRICAO")
                                      .arg(kTag),
                                  {{QStringLiteral("ID_TIPO_CODBAR"), tipo.AsFloat()}, {QStringLiteral("TIPO"), layout}});
  std::vector<CampoGrade> out;
  for (; !q->Eof(); q->Next()) {
    CampoGrade c;
    c.descricao = q->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    c.nome = q->FieldByName(QStringLiteral("NOME_CAMPO")).AsString();
    Field& f = linha.FieldByName(c.nome);
    if (ehFloat(f)) {
      c.valor = zeroDuasCasas(f.IsNull() ? 0.0 : f.AsFloat());
    } else {
      c.valor = f.AsString();
      if (c.valor.isEmpty()) c.valor = QStringLiteral(" ");
    }
    out.push_back(std::move(c));
  }
  return out;
}

// Turns the list into one SELECT per field and opens them together as the grid's query. The old
// result is closed first, so an empty list leaves the grid closed and SetaValorCampoBoleto then
// copies nothing.
void AbreGrade(Query& grade, const QString& sqlBoleto, const std::vector<CampoGrade>& campos) {
  grade.Close();
  if (campos.empty()) return;
  // Each marker, quotes included, becomes a parameter of its own row: no value is ever SQL.
  static const char* const kMarcas[] = {"DESCRICAO_CAMPO", "VALOR_CAMPO", "NOME_CAMPO"};
  QStringList partes;
  for (size_t i = 0; i < campos.size(); ++i) {
    // For field 0 the quoted VALOR_CAMPO marker becomes :VALOR_CAMPO_0, for field 1
    // :VALOR_CAMPO_1, so the names stay distinct across the joined SELECTs.
    QString parte = sqlBoleto;
    for (const char* m : kMarcas)
      parte.replace(QStringLiteral("'/*%1*/'").arg(QLatin1String(m)), QStringLiteral(":%1_%2").arg(QLatin1String(m)).arg(i));
    partes << parte;
  }
  grade.SQL().SetText(partes.join(QStringLiteral("\nUNION ALL\n")));
  for (size_t i = 0; i < campos.size(); ++i) {
    const QString n = QString::number(i);
    grade.ParamByName(QStringLiteral("DESCRICAO_CAMPO_") + n).SetValue(campos[i].descricao);
    grade.ParamByName(QStringLiteral("VALOR_CAMPO_") + n).SetValue(campos[i].valor);
    grade.ParamByName(QStringLiteral("NOME_CAMPO_") + n).SetValue(campos[i].nome);
  }
  // Edits stay in memory: nothing of the grid is ever written.
  grade.SetCachedUpdates(true);
  grade.Open();
}

// Without a type the grid keeps what it showed; with a type but no fields it is closed.
void MontaGridCamposBoleto(Dataset& linha, int layout, Query& grade, const QString& sqlBoleto) {
  const auto campos = CamposGrade(linha, layout);
  if (!campos) return;
  AbreGrade(grade, sqlBoleto, *campos);
}

// Carries the grid's values back to the row, each into the column named by NOME_CAMPO. Nothing
// happens unless the row is being edited or inserted and the grid is open with rows.
void SetaValorCampoBoleto(Dataset& linha, Dataset& grade, bool todosCampos) {
  if (!emEdicao(linha) || !grade.Active() || grade.IsEmpty()) return;
  auto copia = [&] {
    const QString nome = grade.FieldByName(QStringLiteral("NOME_CAMPO")).AsString();
    if (!nome.isEmpty())
      linha.FieldByName(nome).SetAsString(grade.FieldByName(QStringLiteral("VALOR_CAMPO")).AsString());
  };
  if (!todosCampos) {
    copia();
    return;
  }
  // Copying all fields walks the grid itself, so its cursor ends after the last row.
  for (grade.First(); !grade.Eof(); grade.Next()) copia();
}

// ---- bar-code types

double TipoCodBarPadrao(double codigoBanco) {
  // The ORDER BY keeps the choice steady when a bank has several default types: the lowest id
  // wins. Zero stands for a bank with none.
  auto q = payables::AbreConsulta(QStringLiteral("SELECT %1 T.ID_TIPO_CODBAR\n"
                                                 "  FROM KORVA_FIN.TIPO_CODBAR T\n"
                                                 " WHERE T.CODIGO_BANCO = :CODIGO_BANCO\n"
                                                 "   AND T.CODIGO_BARRA_PADRAO = 1\n"
                                                 " ORDER BY T.ID_TIPO_CODBAR")
                                      .arg(kTag),
                                  {{QStringLiteral("CODIGO_BANCO"), codigoBanco}});
  if (q->IsEmpty()) return 0;
  return q->FieldAt(0).AsFloat();
}

// Nothing is returned when the supplier's bank is missing, after the warning. The lookup is
// limited to that bank, so a type id of another bank does not match.
std::optional<QString> DescricaoTipoCodBar(Dataset& linha) {
  Field& fornecedor = linha.FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
  if (fornecedor.IsNull() || fornecedor.AsString().isEmpty()) {
    korva::ui::MessageBox(kInformeFornecedor, kAdvertencia, MsgType::Warning, korva::ui::mbOK);
    return std::nullopt;
  }
  return BuscaValor(QStringLiteral("KORVA_FIN.TIPO_CODBAR"), QStringLiteral("DESCRICAO"),
                    QStringLiteral("ID_TIPO_CODBAR"), QStringLiteral("CODIGO_BANCO = :CODIGO_BANCO"),
                    linha.FieldByName(QStringLiteral("ID_TIPO_CODBAR")).AsVariant(),
                    {{QStringLiteral("CODIGO_BANCO"), fornecedor.AsVariant()}})
      .toString();
}

// The caller supplies :CODIGO_BANCO_FORNECEDOR and :wordsearch. The LIKE has no wildcards of its
// own, so a partial search needs them in the bound value.
QString SqlPesquisaTipoCodBar() {
  return QStringLiteral("SELECT %1 descricao \"Descrição\", id_tipo_codbar \"Código\"\n"
                        "  FROM KORVA_FIN.TIPO_CODBAR\n"
                        " WHERE CODIGO_BANCO = :CODIGO_BANCO_FORNECEDOR\n"
                        "   AND descricao like :wordsearch")
      .arg(kTag);
}

// Does nothing on a row that is not being edited or inserted.
void LimpaColunaEmEdicao(Dataset& linha, const QString& coluna) {
  if (emEdicao(linha)) linha.FieldByName(coluna).Clear();
}

}  // namespace codigo_barras
