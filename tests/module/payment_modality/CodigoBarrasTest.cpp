// Slip codes and bills over a modality row held in memory, on the demo's bank-slip field
// table: the check of a typed or scanned code, its cut into the row, the slip-field grid and its
// way back into the row, the default bar-code type, and the bills' blocks, value and due date.
// Codes are built here from the published rules (bank, currency, factor, value and free field
// with their check digits), never copied from a real slip.
#include <gtest/gtest.h>

#include <QDate>
#include <memory>

#include "fixtures/TestDatabase.h"
#include "module/core/Rotinas.h"
#include "module/payment_modality/CodigoBarras.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Prompts.h"

using namespace codigo_barras;
using korva::db::Field;
using korva::db::Query;
using korva::ui::MsgType;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// ---- codes from the published rules

int soma10(const QString& s) {  // weights 2, 1 from the right, a product's digits added
  int soma = 0, peso = 2;
  for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i) {
    const int p = (s[i].unicode() - '0') * peso;
    soma += p / 10 + p % 10;
    peso = 3 - peso;
  }
  return soma;
}
int dv10(const QString& s) { return (10 - soma10(s) % 10) % 10; }
int resto11(const QString& s) {  // weights 2..9 from the right
  int soma = 0, peso = 2;
  for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i) {
    soma += (s[i].unicode() - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  return soma % 11;
}

// A slip's bar code: bank, currency 9, factor, value in cents and a 25-digit free field, the
// general digit (position 5) modulo 11 with 0, 1 and 10 giving 1.
QString boleto(const char* banco, int fator, qlonglong centavos, const QString& livre) {
  const QString sem = QString::fromLatin1(banco) + QLatin1Char('9') + QString::number(fator).rightJustified(4, QLatin1Char('0')) +
                      QString::number(centavos).rightJustified(10, QLatin1Char('0')) + livre;
  const int r = resto11(sem);
  const int dv = r == 0 || r == 1 || r == 10 ? 1 : 11 - r;
  return sem.left(4) + QString::number(dv) + sem.mid(4);
}
// Its typed line: three fields with their modulo-10 digits, the general digit, factor and value.
QString linhaDe(const QString& c) {
  const QString f1 = c.left(4) + c.mid(19, 5), f2 = c.mid(24, 10), f3 = c.mid(34, 10);
  return f1 + QString::number(dv10(f1)) + f2 + QString::number(dv10(f2)) + f3 + QString::number(dv10(f3)) + c.mid(4, 1) +
         c.mid(5, 14);
}
// A bill's bar code: product 8, segment, value identifier, value in cents, 4-digit company and a
// 25-digit free field; the general digit modulo 10 for identifiers 6 and 7, else modulo 11.
QString conta(char segmento, char id, qlonglong centavos, const QString& livre, const char* empresa = "0001") {
  const QString sem = QStringLiteral("8") + QLatin1Char(segmento) + QLatin1Char(id) +
                      QString::number(centavos).rightJustified(11, QLatin1Char('0')) + QString::fromLatin1(empresa) +
                      livre;
  int dv;
  if (id == '6' || id == '7') {
    dv = dv10(sem);
  } else {
    const int r = resto11(sem);
    dv = r <= 1 ? 0 : (r == 10 ? 1 : 11 - r);
  }
  return sem.left(3) + QString::number(dv) + sem.mid(3);
}
QString blocosDe(const QString& c) {
  const bool m10 = c[2] == QLatin1Char('6') || c[2] == QLatin1Char('7');
  QString out;
  for (int i = 0; i < 4; ++i) {
    const QString b = c.mid(11 * i, 11);
    int dv;
    if (m10) {
      dv = dv10(b);
    } else {
      const int r = resto11(b);
      dv = r <= 1 ? 0 : 11 - r;
    }
    out += b + QString::number(dv);
  }
  return out;
}
QString zeros(int n) { return QString(n, QLatin1Char('0')); }

// ---- the fixture: the demo's banks and field table, a modality row in memory

class CodigoBarrasTest : public ::testing::Test {
public:
  void SetUp() override {
    db.loadDemoData();
    database = std::make_unique<korva::db::Database>(QStringLiteral("Data_Base"));
    database->SetHandle(db.session().handle());
    korva::ui::setExceptionHandler([this](std::exception_ptr e) { errors << korva::ui::exceptionText(e); });
    linha = std::make_unique<Query>(QStringLiteral("Data_Base"));
    linha->SQL().SetText(QStringLiteral(
        "SELECT M.*, SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12) LINHA_DIGITAVEL_BLOCO1,\n"
        "       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12) LINHA_DIGITAVEL_BLOCO2,\n"
        "       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12) LINHA_DIGITAVEL_BLOCO3,\n"
        "       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12) LINHA_DIGITAVEL_BLOCO4\n"
        "  FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE M WHERE 1 = 0"));
    linha->SetCachedUpdates(true);
    linha->Open();
    linha->Append();
    grade = std::make_unique<Query>(QStringLiteral("Data_Base"));
  }
  void TearDown() override {
    grade.reset();
    linha.reset();
    korva::ui::setExceptionHandler({});
    database.reset();
  }
  void exec(const char* sql) { db.session().execute(QString::fromUtf8(sql)); }

  Field& campo(const char* nome) { return linha->FieldByName(QString::fromLatin1(nome)); }
  // A slip row paid by bank 237 in the old file layout with the demo's default type of 237.
  const PaginaBoleto& slip(const char* forma = "31", int banco = 237, const char* leiaute = "") {
    campo("CODIGO_BANCO_MODALIDADE").SetAsInteger(banco);
    campo("MODALIDADE_PAGAMENTO").SetAsString(QString::fromLatin1(forma));
    campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(237);
    campo("ID_TIPO_CODBAR").SetAsFloat(TipoCodBarPadrao(237));
    const PaginaBoleto* p = PaginaBoletoDoBanco(banco, QString::fromLatin1(leiaute));
    EXPECT_NE(p, nullptr);
    return *p;
  }
  Recusa enter(const PaginaBoleto& p, const QString& texto, int layout) {
    return CodigoBoletoEnter(p, *linha, texto, layout, *grade, SqlBoletoModelo());
  }
  Recusa sai(const PaginaBoleto& p, const QString& texto, int layout, const QString& fornecedor = QStringLiteral("237")) {
    return SaiCodigoBoleto(p, *linha, texto, layout, fornecedor, *grade, SqlBoletoModelo());
  }
  // The grid's rows as "description=value".
  QStringList linhasGrade() {
    QStringList out;
    if (!grade->Active()) return out;
    for (grade->First(); !grade->Eof(); grade->Next())
      out << grade->FieldByName(QStringLiteral("DESCRICAO_CAMPO")).AsString() + QLatin1Char('=') +
                 grade->FieldByName(QStringLiteral("VALOR_CAMPO")).AsString();
    return out;
  }
  bool cortado() {
    for (const char* c : {"MOEDA", "FATOR_VENCIMENTO", "VALOR_DOCUMENTO", "CAMPO_LIVRE", "DIGITO_CODIGO_BARRA"})
      if (!campo(c).IsNull()) return true;
    return false;
  }

  korva::test::TestDatabase db;
  std::unique_ptr<korva::db::Database> database;
  std::unique_ptr<Query> linha, grade;
  korva::ui::ScriptedPrompts prompts;
  QStringList errors;
};

const QString kLivre237 = QStringLiteral("1234567890123456789012345");

// ---- codes

TEST(CodigosTest, TheFixtureBuildsCodesAsThePublishedExamplesAndTheyPassTheChecks) {
  struct Caso {
    QString construido, esperado, linhaEsperada;
  } casos[] = {
      {boleto("001", 9999, 100, zeros(24) + QStringLiteral("1")), QStringLiteral("00196999900000001000000000000000000000000001"),
       QStringLiteral("00190000090000000000000000000018699990000000100")},
      {boleto("237", 1000, 12345, kLivre237), QStringLiteral("23791100000000123451234567890123456789012345"),
       QStringLiteral("23791234546789012345767890123457110000000012345")},
      {boleto("341", 1662, 9999999999LL, QStringLiteral("0987654321098765432109876")),
       QStringLiteral("34191166299999999990987654321098765432109876"), {}},
      // Remainders 0, 1 and 10 all give the digit 1.
      {boleto("001", 1662, 123456, zeros(23) + QStringLiteral("13")), QStringLiteral("00191166200001234560000000000000000000000013"), {}},
      {boleto("001", 1662, 123456, zeros(23) + QStringLiteral("05")), QStringLiteral("00191166200001234560000000000000000000000005"), {}},
      {boleto("001", 1662, 123456, zeros(23) + QStringLiteral("04")), QStringLiteral("00191166200001234560000000000000000000000004"), {}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(c.construido, c.esperado);
    EXPECT_TRUE(ValidaCodigoBarras(c.esperado)) << c.esperado.toStdString();
    const QString l = linhaDe(c.esperado);
    if (!c.linhaEsperada.isEmpty()) {
      EXPECT_EQ(l, c.linhaEsperada);
    }
    EXPECT_TRUE(ValidaLinhaDigitavel(l)) << l.toStdString();
    EXPECT_EQ(ConverteLinhaDigitavelCodigoBarras(l), c.esperado);
  }
  EXPECT_EQ(conta('1', '6', 12345, QStringLiteral("2030011500000000000000000")),
            QStringLiteral("81690000001234500012030011500000000000000000"));
  EXPECT_EQ(blocosDe(QStringLiteral("81690000001234500012030011500000000000000000")),
            QStringLiteral("816900000018234500012039001150000006000000000000"));
  EXPECT_EQ(conta('6', '6', 12345, QStringLiteral("5678203001150000000000000"), "1234"),
            QStringLiteral("86610000001234512345678203001150000000000000"));
  EXPECT_EQ(conta('3', '8', 1000, zeros(24) + QStringLiteral("7")), QStringLiteral("83810000000100000010000000000000000000000007"));
}

// ---- slips

// Every example, as a bar code (Enter) or as a typed line (Enter or leaving the edit) on a checked
// form, cuts the currency, the factor's four digits, the exact value and the free field (from the
// typed line its three pieces joined), and the grid shows what the row then holds.
TEST_F(CodigoBarrasTest, ACheckedCodeIsCutIntoTheRowAndTheGrid) {
  const struct {
    QString codigo;
    const char* fator;
    double valor;
  } casos[] = {
      {QStringLiteral("00196999900000001000000000000000000000000001"), "9999", 1.00},
      {QStringLiteral("23791100000000123451234567890123456789012345"), "1000", 123.45},
      {QStringLiteral("34191166299999999990987654321098765432109876"), "1662", 99999999.99},
      {boleto("237", 0, 5, kLivre237), "0000", 0.05},
  };
  const PaginaBoleto& p = slip();
  for (const auto& c : casos) {
    for (int layout : {kLayoutCodigoBarra, kLayoutLinhaDigitavel}) {
      SCOPED_TRACE(c.codigo.toStdString() + " layout " + std::to_string(layout));
      campo("MOEDA").SetAsString(QStringLiteral("X"));
      const QString texto = layout == kLayoutCodigoBarra ? c.codigo : linhaDe(c.codigo);
      if (layout == kLayoutCodigoBarra) {
        EXPECT_EQ(sai(p, texto, layout), Recusa::Nenhuma);
        EXPECT_EQ(campo("MOEDA").AsString(), QStringLiteral("X")) << "leaving the bar code cuts nothing";
        EXPECT_EQ(enter(p, texto, layout), Recusa::Nenhuma);
      } else {
        EXPECT_EQ(sai(p, texto, layout), Recusa::Nenhuma);
      }
      EXPECT_EQ(campo("MOEDA").AsString(), QStringLiteral("9"));
      EXPECT_EQ(campo("FATOR_VENCIMENTO").AsString(), QString::fromLatin1(c.fator));
      EXPECT_EQ(campo("VALOR_DOCUMENTO").AsFloat(), c.valor);
      EXPECT_EQ(campo("CAMPO_LIVRE").AsString(), c.codigo.mid(19));
      EXPECT_EQ(campo("DIGITO_CODIGO_BARRA").AsString(), c.codigo.mid(4, 1));
      EXPECT_EQ(campo("CODIGO_BANCO").AsInteger(), c.codigo.left(3).toInt());
      if (layout == kLayoutCodigoBarra) {
        EXPECT_EQ(campo("CARTEIRA").AsString(), c.codigo.mid(23, 2));
        EXPECT_EQ(campo("NOSSO_NUMERO").AsString(), c.codigo.mid(25, 11));
      }
      const QStringList g = linhasGrade();
      EXPECT_TRUE(g.contains(QStringLiteral("MOEDA=9"))) << g.join(QLatin1Char('|')).toStdString();
      EXPECT_TRUE(g.contains(QStringLiteral("VALOR=") + Field::formatFloat(QStringLiteral("0.##"), c.valor)));
      EXPECT_TRUE(g.contains(QStringLiteral("CAMPO LIVRE=") + c.codigo.mid(19)));
    }
  }
  EXPECT_TRUE(prompts.asked().isEmpty());
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The Santander page stores the bar code itself, converted back from a typed line.
TEST_F(CodigoBarrasTest, TheSantanderPageStoresTheBarCodeOfATypedLine) {
  const QString codigo = QStringLiteral("23791100000000123451234567890123456789012345");
  const PaginaBoleto& p = slip("31", 33);
  EXPECT_EQ(p.pagina, QStringLiteral("TabDupBancariaSantander"));
  EXPECT_EQ(sai(p, linhaDe(codigo), kLayoutLinhaDigitavel), Recusa::Nenhuma);
  EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), codigo);
  campo("CODIGO_BARRA_BOLETO").Clear();
  EXPECT_EQ(sai(p, codigo, kLayoutCodigoBarra), Recusa::Nenhuma);
  EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), codigo);
}

// A code the page refuses gives its message and leaves the row untouched, on Enter as well as
// on leaving the edit; too long a code gives the length message.
TEST_F(CodigoBarrasTest, ARefusedCodeGivesItsMessageAndCutsNothing) {
  const QString codigo = QStringLiteral("23791100000000123451234567890123456789012345");
  QString trocado = codigo;
  trocado[10] = QLatin1Char('9');
  QString linhaTrocada = linhaDe(codigo);
  linhaTrocada[12] = QLatin1Char('0');
  const QString kTamanhoBarra = QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!");
  const struct {
    QString texto;
    int layout;
    QString mensagem;
  } casos[] = {
      {trocado, kLayoutCodigoBarra,
       QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!")},
      {linhaTrocada, kLayoutLinhaDigitavel,
       QStringLiteral("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!")},
      {codigo + QStringLiteral("1"), kLayoutCodigoBarra, kTamanhoBarra},
      {linhaDe(codigo) + QStringLiteral("1"), kLayoutLinhaDigitavel,
       QStringLiteral("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!")},
  };
  for (const auto& pagina : {std::make_pair(237, ""), std::make_pair(237, "CNAB 240"), std::make_pair(341, "")}) {
    const PaginaBoleto& p = slip("31", pagina.first, pagina.second);
    for (const auto& c : casos) {
      SCOPED_TRACE(c.texto.toStdString());
      for (bool porEnter : {true, false}) {
        prompts.clear();
        EXPECT_EQ(porEnter ? enter(p, c.texto, c.layout) : sai(p, c.texto, c.layout), Recusa::Codigo);
        ASSERT_EQ(prompts.asked().size(), 1);
        EXPECT_EQ(prompts.last().text, c.mensagem);
        EXPECT_EQ(prompts.last().type, MsgType::Error);
        EXPECT_FALSE(cortado());
      }
    }
  }
  // A 45-character code scanned on the Citibank page's form "081" as well.
  prompts.clear();
  EXPECT_EQ(sai(slip("081", 745), codigo + QStringLiteral("0"), kLayoutCodigoBarra), Recusa::Codigo);
  EXPECT_EQ(prompts.texts(), QStringList{kTamanhoBarra});
}

// A typed line as people write it (dots, blanks, the scanner's line end) is cut as its digits; a
// code holding a letter is refused with its layout's check-digit message, on Enter as well as on
// leaving the edit.
TEST_F(CodigoBarrasTest, SeparatorsAreSetAsideAndALetterIsRefused) {
  const QString codigo = QStringLiteral("23791100000000123451234567890123456789012345");
  const PaginaBoleto& p = slip();
  const QString l = linhaDe(codigo);
  const QString escrita = l.left(5) + u'.' + l.mid(5, 5) + u' ' + l.mid(10, 5) + u'.' + l.mid(15, 6) + u' ' +
                          l.mid(21, 5) + u'.' + l.mid(26, 6) + u' ' + l.mid(32, 1) + u' ' + l.mid(33) +
                          QStringLiteral("\r\n");
  EXPECT_EQ(sai(p, escrita, kLayoutLinhaDigitavel), Recusa::Nenhuma);
  EXPECT_EQ(campo("VALOR_DOCUMENTO").AsFloat(), 123.45);
  EXPECT_EQ(campo("CAMPO_LIVRE").AsString(), codigo.mid(19));
  EXPECT_TRUE(prompts.asked().isEmpty());

  QString barraComLetra = codigo;
  barraComLetra[30] = QLatin1Char('A');
  QString linhaComLetra = l;
  linhaComLetra[40] = QLatin1Char('A');  // beyond the fields whose digits the line checks
  const struct {
    QString texto;
    int layout;
    QString mensagem;
  } casos[] = {
      {barraComLetra, kLayoutCodigoBarra,
       QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!")},
      {linhaComLetra, kLayoutLinhaDigitavel,
       QStringLiteral("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    for (bool porEnter : {true, false}) {
      prompts.clear();
      EXPECT_EQ(porEnter ? enter(p, c.texto, c.layout) : sai(p, c.texto, c.layout), Recusa::Codigo);
      EXPECT_EQ(prompts.texts(), QStringList{c.mensagem});
    }
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// "!" and an empty text change nothing; on a form the page does not check, nothing is checked
// and a typed line is still cut when the edit is left; a text shorter than the layout's fields
// names both lengths and writes nothing.
TEST_F(CodigoBarrasTest, UncheckedFormsCutUncheckedAndShortCodesAreRefused) {
  const QString codigo = QStringLiteral("23791100000000123451234567890123456789012345");
  const PaginaBoleto& p = slip("31");
  for (const QString& t : {QStringLiteral("!"), QString()}) {
    EXPECT_EQ(enter(p, t, kLayoutCodigoBarra), Recusa::Nenhuma);
    EXPECT_EQ(sai(p, t, kLayoutLinhaDigitavel), Recusa::Nenhuma);
  }
  EXPECT_FALSE(cortado());
  EXPECT_FALSE(grade->Active());
  EXPECT_TRUE(prompts.asked().isEmpty());

  slip("01");  // a credit, not a slip form
  QString linhaTrocada = linhaDe(codigo);
  linhaTrocada[12] = QLatin1Char('0');
  EXPECT_EQ(sai(p, linhaTrocada, kLayoutLinhaDigitavel), Recusa::Nenhuma);
  EXPECT_TRUE(prompts.asked().isEmpty());
  EXPECT_EQ(campo("FATOR_VENCIMENTO").AsString(), QStringLiteral("1000"));

  linha->Cancel();
  linha->Append();
  slip("01");
  EXPECT_THROW(enter(p, codigo.left(40), kLayoutCodigoBarra), korva::Abort);
  EXPECT_EQ(prompts.texts(),
            QStringList{QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a "
                                       "parametrização desse banco!\rExistem campos parametrizados que vão até a "
                                       "posição 44 e o código de barras informado possui apenas 40 posições.")});
  EXPECT_FALSE(cortado());
  EXPECT_TRUE(grade->Active()) << "the grid is rebuilt after a refusal";
}

// Pages that first demand the supplier's bank refuse a code without it; the forms they check
// are looked for inside their text.
TEST_F(CodigoBarrasTest, SupplierFirstPagesDemandTheSupplierBank) {
  const PaginaBoleto& p = slip("30", 756);
  EXPECT_EQ(sai(p, QStringLiteral("2379"), kLayoutCodigoBarra, QStringLiteral("  ")), Recusa::Fornecedor);
  EXPECT_EQ(prompts.last().title, QStringLiteral(".:: Advertência ::."));
  EXPECT_EQ(prompts.last().text, QStringLiteral("Informe o banco do fornecedor/pagamento para continuar!"));
  EXPECT_TRUE(FormaConferida(p, QStringLiteral("3")));
  EXPECT_FALSE(FormaConferida(p, QStringLiteral("11")));
  EXPECT_FALSE(FormaConferida(p, QString()));
  EXPECT_TRUE(FormaConferida(*PaginaBoletoDoBanco(422, {}), QStringLiteral("COB")));
  EXPECT_FALSE(FormaConferida(*PaginaBoletoDoBanco(1, {}), QStringLiteral("3")));
  EXPECT_EQ(PaginaBoletoDoBanco(104, {}), nullptr);
  EXPECT_EQ(PaginaBoletoDoBanco(237, QStringLiteral("CNAB 240"))->grade, QStringLiteral("DBCtrlGrid7"));

  // The type's description needs the supplier's bank too.
  campo("CODIGO_BANCO_FORNECEDOR").Clear();
  prompts.clear();
  EXPECT_FALSE(DescricaoTipoCodBar(*linha).has_value());
  EXPECT_EQ(prompts.last().title, QStringLiteral(".:: Advertência ::."));
  campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(237);
  EXPECT_EQ(DescricaoTipoCodBar(*linha), QStringLiteral("PADRÃO FEBRABAN"));
  campo("CODIGO_BANCO_FORNECEDOR").SetAsInteger(341);
  EXPECT_EQ(DescricaoTipoCodBar(*linha), QString()) << "another bank's type is not described";
}

// The default type of a bank, 0 without one.
TEST_F(CodigoBarrasTest, TheDefaultTypeOfABank) {
  EXPECT_EQ(TipoCodBarPadrao(237), 6237);
  exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (998, 'SEM TIPO')");
  exec("INSERT INTO KORVA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, DESCRICAO, CODIGO_BANCO, CODIGO_BARRA_PADRAO) "
       "VALUES (8998, 'OUTRO', 998, 0)");
  EXPECT_EQ(TipoCodBarPadrao(998), 0);
  EXPECT_EQ(TipoCodBarPadrao(12345), 0);
}

// A column named by two rows gets both pieces; a number named twice takes the second piece
// after its "0.##" text; a value piece that is no number stops the cut there.
TEST_F(CodigoBarrasTest, AColumnNamedTwiceTakesBothPiecesAndABadValueStopsTheCut) {
  exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (999, 'TESTE')");
  exec("INSERT INTO KORVA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, DESCRICAO, CODIGO_BANCO, CODIGO_BARRA_PADRAO) "
       "VALUES (8999, 'TESTE', 999, 1)");
  exec("INSERT INTO KORVA_FIN.CONFIG_BOLETO (ORDEM, CODIGO_BANCO, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, TIPO) "
       "VALUES (1, 999, 'NOSSO_NUMERO', 1, 3, 'NOSSO', 0)");
  exec("INSERT INTO KORVA_FIN.CONFIG_BOLETO (ORDEM, CODIGO_BANCO, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, TIPO) "
       "VALUES (2, 999, 'NOSSO_NUMERO', 4, 3, 'NOSSO', 0)");
  exec("INSERT INTO KORVA_FIN.CONFIG_BOLETO (ORDEM, CODIGO_BANCO, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, TIPO) "
       "VALUES (3, 999, 'VALOR_DOCUMENTO', 7, 4, 'VALOR', 0)");
  exec("INSERT INTO KORVA_FIN.CONFIG_BOLETO (ORDEM, CODIGO_BANCO, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, TIPO) "
       "VALUES (4, 999, 'VALOR_DOCUMENTO', 11, 1, 'VALOR', 0)");
  exec("INSERT INTO KORVA_FIN.CONFIG_BOLETO (ORDEM, CODIGO_BANCO, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, TIPO) "
       "VALUES (5, 999, 'MOEDA', 12, 1, 'MOEDA', 0)");
  campo("ID_TIPO_CODBAR").SetAsInteger(8999);
  campo("NOSSO_NUMERO").SetAsString(QStringLiteral("velho"));
  SetarCodBarraBoleto(*linha, QStringLiteral("12345612345X"), kLayoutCodigoBarra, *grade, SqlBoletoModelo());
  EXPECT_EQ(campo("NOSSO_NUMERO").AsString(), QStringLiteral("123456"));
  EXPECT_DOUBLE_EQ(campo("VALOR_DOCUMENTO").AsFloat(), 12.345);
  EXPECT_EQ(campo("MOEDA").AsString(), QStringLiteral("X"));
  EXPECT_EQ(linhasGrade(), (QStringList{QStringLiteral("NOSSO=123456"), QStringLiteral("VALOR=12,35"),
                                        QStringLiteral("MOEDA=X")}));

  EXPECT_THROW(SetarCodBarraBoleto(*linha, QStringLiteral("12345612A456"), kLayoutCodigoBarra, *grade,
                                   SqlBoletoModelo()),
               korva::Error);
  EXPECT_EQ(campo("NOSSO_NUMERO").AsString(), QStringLiteral("123456")) << "columns done before the error stay";
  EXPECT_TRUE(campo("VALOR_DOCUMENTO").IsNull());
  EXPECT_TRUE(campo("MOEDA").IsNull()) << "every named column was cleared first";
  EXPECT_TRUE(grade->Active());
}

// A bar-code type without field rows for the layout (rows belong to a bank's default type)
// cuts nothing and says so.
TEST_F(CodigoBarrasTest, ATypeWithoutFieldRowsSaysSo) {
  exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (998, 'SEM CAMPOS')");
  exec("INSERT INTO KORVA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, DESCRICAO, CODIGO_BANCO, CODIGO_BARRA_PADRAO) "
       "VALUES (8998, 'OUTRO', 998, 0)");
  const PaginaBoleto& p = slip("31");
  campo("ID_TIPO_CODBAR").SetAsInteger(8998);
  const QString codigo = QStringLiteral("23791100000000123451234567890123456789012345");
  EXPECT_EQ(enter(p, codigo, kLayoutCodigoBarra), Recusa::Nenhuma);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Atenção! O tipo de código de barras informado não possui "
                                                        "campos parametrizados para Código de Barra!")});
  EXPECT_EQ(prompts.last().type, MsgType::Warning);
  EXPECT_FALSE(cortado());
}

// A field row whose name was stored in lower case names the same column: its value piece is
// still read as cents.
TEST_F(CodigoBarrasTest, AFieldNameInLowerCaseNamesTheSameColumn) {
  exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (999, 'TESTE')");
  exec("INSERT INTO KORVA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, DESCRICAO, CODIGO_BANCO, CODIGO_BARRA_PADRAO) "
       "VALUES (8999, 'TESTE', 999, 1)");
  exec("INSERT INTO KORVA_FIN.CONFIG_BOLETO (ORDEM, CODIGO_BANCO, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, TIPO) "
       "VALUES (1, 999, 'valor_documento', 1, 10, 'VALOR', 0)");
  campo("ID_TIPO_CODBAR").SetAsInteger(8999);
  SetarCodBarraBoleto(*linha, QStringLiteral("0000012345"), kLayoutCodigoBarra, *grade, SqlBoletoModelo());
  EXPECT_DOUBLE_EQ(campo("VALOR_DOCUMENTO").AsFloat(), 123.45);
}

// The grid: one row per field of the row's type and layout, in ORDEM order, values as the row
// holds them (a blank for an empty text, "0" for a null number); the layout swaps its fields;
// the current value reaches the row on an exit, every value when the row is posted; no value
// is ever read as SQL.
TEST_F(CodigoBarrasTest, TheGridFollowsTheLayoutAndItsValuesReachTheRow) {
  slip();
  MontaGridCamposBoleto(*linha, kLayoutCodigoBarra, *grade, SqlBoletoModelo());
  EXPECT_EQ(linhasGrade(), (QStringList{QStringLiteral("BANCO=0"), QStringLiteral("MOEDA= "), QStringLiteral("DÍGITO= "),
                                        QStringLiteral("FATOR DE VENCIMENTO= "), QStringLiteral("VALOR=0"),
                                        QStringLiteral("CAMPO LIVRE= "), QStringLiteral("CARTEIRA= "),
                                        QStringLiteral("NOSSO NÚMERO= ")}));
  MontaGridCamposBoleto(*linha, kLayoutLinhaDigitavel, *grade, SqlBoletoModelo());
  EXPECT_EQ(linhasGrade(), (QStringList{QStringLiteral("BANCO=0"), QStringLiteral("MOEDA= "),
                                        QStringLiteral("CAMPO LIVRE= "), QStringLiteral("DÍGITO= "),
                                        QStringLiteral("FATOR DE VENCIMENTO= "), QStringLiteral("VALOR=0")}));

  // Values edited in the grid: the current one on an exit, all of them on the row's post.
  auto edita = [&](const char* descricao, const char* valor) {
    ASSERT_TRUE(grade->Locate(QStringLiteral("DESCRICAO_CAMPO"), QString::fromUtf8(descricao)));
    grade->Edit();
    grade->FieldByName(QStringLiteral("VALOR_CAMPO")).SetAsString(QString::fromUtf8(valor));
    grade->Post();
  };
  edita("MOEDA", "9");
  SetaValorCampoBoleto(*linha, *grade, false);
  EXPECT_EQ(campo("MOEDA").AsString(), QStringLiteral("9"));
  edita("VALOR", "1.234,56");
  edita("FATOR DE VENCIMENTO", "0000");
  EXPECT_TRUE(campo("VALOR_DOCUMENTO").IsNull());
  SetaValorCampoBoleto(*linha, *grade, true);
  EXPECT_EQ(campo("VALOR_DOCUMENTO").AsFloat(), 1234.56);
  EXPECT_EQ(campo("FATOR_VENCIMENTO").AsString(), QStringLiteral("0000"));
  EXPECT_TRUE(grade->Eof());

  // A row not being edited takes nothing.
  linha->Post();
  edita("MOEDA", "5");
  SetaValorCampoBoleto(*linha, *grade, true);
  EXPECT_EQ(campo("MOEDA").AsString(), QStringLiteral("9"));

  // Texts that look like SQL or like the markers stay texts.
  const QString estranho = QStringLiteral("x' || (SELECT USER FROM DUAL) || '/*VALOR_CAMPO*/");
  AbreGrade(*grade, SqlBoletoModelo(), {{estranho, QStringLiteral("'"), QStringLiteral("MOEDA")}});
  EXPECT_EQ(linhasGrade(), QStringList{estranho + QStringLiteral("='")});

  // A row without a type leaves the grid alone.
  linha->Edit();
  campo("ID_TIPO_CODBAR").Clear();
  MontaGridCamposBoleto(*linha, kLayoutCodigoBarra, *grade, SqlBoletoModelo());
  EXPECT_EQ(linhasGrade().size(), 1);
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// ---- bills

class ContasTest : public CodigoBarrasTest {
public:
  void SetUp() override {
    CodigoBarrasTest::SetUp();
    campo("CODIGO_BANCO_MODALIDADE").SetAsInteger(237);
    campo("MODALIDADE_PAGAMENTO").SetAsString(QStringLiteral("11"));
    pagina = PaginaContasDoBanco(237);
    ASSERT_NE(pagina, nullptr);
  }
  const PaginaContas* pagina = nullptr;
  const QDate emissao{2026, 12, 1};
};

// Segments 1 and 6 carry their due dates at 20 and at 24; the code gives the blocks, the typed
// line, the value and the date, and the date locks its edit.
TEST_F(ContasTest, ABillCodeGivesBlocksValueAndDueDate) {
  const struct {
    QString codigo;
    double valor;
    QDate vencimento;
  } casos[] = {
      {conta('1', '6', 12345, QStringLiteral("2030011500000000000000000")), 123.45, QDate(2030, 1, 15)},
      {QStringLiteral("86610000001234512345678203001150000000000000"), 123.45, QDate(2030, 1, 15)},
      {conta('2', '8', 99999999999LL, QStringLiteral("2027022800000000000000000")), 999999999.99, QDate(2027, 2, 28)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo.toStdString());
    EXPECT_TRUE(CodBarraArrecadacaoTemVencimento(c.codigo, emissao));
    EXPECT_EQ(SaiCodigoContas(*pagina, *linha, c.codigo, emissao), std::optional<bool>(true));
    EXPECT_EQ(campo("VALOR").AsFloat(), c.valor);
    EXPECT_EQ(campo("DATA_VENCIMENTO_BOLETO").AsDateTime().date(), c.vencimento);
    EXPECT_EQ(campo("LINHA_DIGITAVEL_BOLETO").AsString(), blocosDe(c.codigo));
    EXPECT_EQ(campo("LINHA_DIGITAVEL_BLOCO3").AsString(), blocosDe(c.codigo).mid(24, 12));
    EXPECT_TRUE(campo("VALOR_DOCUMENTO").IsNull()) << "only the Santander page writes it";
    const EstadoContasTributos e = ConfiguraLayoutContasTributos(QStringLiteral("B"), c.codigo, emissao);
    EXPECT_TRUE(e.codigoEditavel);
    EXPECT_FALSE(e.blocosEditaveis);
    EXPECT_FALSE(e.vencimentoEditavel);
    EXPECT_FALSE(e.valorEditavel);
  }
  EXPECT_EQ(SaiCodigoContas(*PaginaContasDoBanco(33), *linha, casos[0].codigo, emissao), std::optional<bool>(true));
  EXPECT_EQ(campo("VALOR_DOCUMENTO").AsFloat(), 123.45);
  EXPECT_EQ(SaiCodigoContas(*pagina, *linha, QString(), emissao), std::nullopt);
  EXPECT_TRUE(prompts.asked().isEmpty());
}

// With an identifier other than 6 or 7 the digits are modulo 11: remainder 10 gives 1, 0 and 1
// give 0; the published example of remainder 10 passes.
TEST_F(ContasTest, ModuloElevenDigitsOfBills) {
  TCodBarFEBRABAN r;
  DecompoeCodBarraArrecadacao(QStringLiteral("83810000000100000010000000000000000000000007"), r, emissao);
  EXPECT_EQ(r.Valor, 10.0);
  int vistos = 0;
  for (int n = 0; n < 200 && vistos != 7; ++n) {
    const QString livre = QString::number(n).rightJustified(25, QLatin1Char('0'));
    const QString c = conta('3', '8', 100, livre);
    const int resto = resto11(c.left(3) + c.mid(4));
    const int bit = resto == 10 ? 1 : resto == 0 ? 2 : resto == 1 ? 4 : 0;
    if (!bit || (vistos & bit)) continue;
    vistos |= bit;
    SCOPED_TRACE(c.toStdString());
    EXPECT_EQ(c.mid(3, 1), QString::number(resto == 10 ? 1 : 0));
    DecompoeCodBarraArrecadacao(c, r, emissao);
    EXPECT_EQ(r.linhaDigitavelBloco1 + r.linhaDigitavelBloco2 + r.linhaDigitavelBloco3 + r.linhaDigitavelBloco4,
              blocosDe(c));
  }
  EXPECT_EQ(vistos, 7);
  EXPECT_TRUE(prompts.asked().isEmpty());
}

// A date before the emission, or none at all: the column keeps its value and its edit stays
// open; a wrong general digit or a code that is not 44 long writes nothing.
TEST_F(ContasTest, NoUsableDateAndRefusedCodes) {
  campo("DATA_VENCIMENTO_BOLETO").SetAsDateTime(QDate(2026, 12, 20).startOfDay());
  for (const QString& livre : {QStringLiteral("2026113000000000000000000"), QStringLiteral("2026023000000000000000000"),
                               QStringLiteral("0000011500000000000000000")}) {
    const QString c = conta('1', '6', 500, livre);
    EXPECT_EQ(SaiCodigoContas(*pagina, *linha, c, emissao), std::optional<bool>(false)) << c.toStdString();
    EXPECT_EQ(campo("DATA_VENCIMENTO_BOLETO").AsDateTime().date(), QDate(2026, 12, 20));
    EXPECT_TRUE(ConfiguraLayoutContasTributos(QStringLiteral("L"), c, emissao).vencimentoEditavel);
  }
  EXPECT_EQ(campo("VALOR").AsFloat(), 5.0);

  const QString boa = conta('1', '6', 12345, QStringLiteral("2030011500000000000000000"));
  QString trocada = boa;
  trocada[10] = QLatin1Char('9');
  const struct {
    QString codigo;
    const char* mensagem;
  } casos[] = {{trocada, "Atenção! Dígito Verificador não confere!"},
               {boa.left(43), "Atenção! Quantidade de dígitos do Código de Barra Incorreta!"},
               {boa + QStringLiteral("0"), "Atenção! Quantidade de dígitos do Código de Barra Incorreta!"}};
  for (const auto& c : casos) {
    prompts.clear();
    EXPECT_THROW(SaiCodigoContas(*pagina, *linha, c.codigo, emissao), korva::Abort);
    EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.mensagem)});
    EXPECT_EQ(campo("VALOR").AsFloat(), 5.0);
    if (c.codigo.size() != 44) {
      EXPECT_FALSE(CodBarraArrecadacaoTemVencimento(c.codigo, emissao));
    }
  }
}

// A bill's code holds digits only: 44 letters, whose check digits all count as zeros, are
// refused; blanks, dots and hyphens are set aside and the row keeps the digits.
TEST_F(ContasTest, ABillCodeHoldsDigitsOnly) {
  EXPECT_THROW(SaiCodigoContas(*pagina, *linha, QString(44, QLatin1Char('A')), emissao), korva::Abort);
  EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Atenção! Dígito Verificador não confere!")});
  EXPECT_TRUE(campo("VALOR").IsNull());
  const QString codigo = conta('1', '6', 12345, QStringLiteral("2030011500000000000000000"));
  const QString escrito = codigo.left(11) + u' ' + codigo.mid(11, 11) + u'-' + codigo.mid(22, 11) + u'.' + codigo.mid(33);
  EXPECT_EQ(SaiCodigoContas(*pagina, *linha, escrito, emissao), std::optional<bool>(true));
  EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), codigo);
  EXPECT_EQ(campo("VALOR").AsFloat(), 123.45);
  EXPECT_TRUE(CodBarraArrecadacaoTemVencimento(escrito, emissao));
}

// Typing the four blocks: each is checked as it is left; the fourth gives the bar code and
// through it the value and the date. Block 2 before block 1, a wrong digit and a short block get
// their messages; in the bar-code layout the blocks do nothing.
TEST_F(ContasTest, FourBlocksGiveTheCodeValueAndDate) {
  const QString codigo = conta('1', '6', 12345, QStringLiteral("2030011500000000000000000"));
  const QString blocos = blocosDe(codigo);
  auto bloco = [&](int i, const QString& texto) {
    campo(QStringLiteral("LINHA_DIGITAVEL_BLOCO%1").arg(i).toLatin1().constData()).SetAsString(texto);
  };
  auto sai = [&](int i, int layout = kLayoutLinhaDigitavel) {
    return SaiBlocoContas(*pagina, *linha, i, layout, emissao);
  };

  bloco(2, blocos.mid(12, 12));
  EXPECT_EQ(sai(2).recusa, RecusaBloco::Bloco1);
  EXPECT_EQ(prompts.last().text, QStringLiteral("Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais "
                                                "blocos. Por favor verifique."));
  EXPECT_EQ(prompts.last().type, MsgType::Warning);
  bloco(1, blocos.left(11));
  EXPECT_EQ(sai(1).recusa, RecusaBloco::Tamanho);
  EXPECT_EQ(prompts.last().text,
            QStringLiteral("Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor verifique."));
  QString errado = blocos.left(12);
  errado[11] = QChar(static_cast<char16_t>(u'0' + (errado[11].unicode() - u'0' + 1) % 10));
  bloco(1, errado);
  EXPECT_EQ(sai(1).recusa, RecusaBloco::Digito);
  EXPECT_EQ(prompts.last().text, QStringLiteral("Atenção! Dígito Verificardo não confere!"));
  EXPECT_EQ(prompts.last().type, MsgType::Error);

  prompts.clear();
  bloco(1, blocos.left(12));
  EXPECT_EQ(sai(1).recusa, RecusaBloco::Nenhuma);
  bloco(3, blocos.mid(24, 12));
  bloco(4, blocos.mid(36, 12));
  EXPECT_EQ(sai(3, kLayoutCodigoBarra).recusa, RecusaBloco::Nenhuma);
  EXPECT_TRUE(campo("CODIGO_BARRA_BOLETO").IsNull()) << "the bar-code layout leaves the blocks alone";
  const SaidaBloco s = sai(4);
  EXPECT_EQ(s.recusa, RecusaBloco::Nenhuma);
  EXPECT_EQ(s.vencimento, std::optional<bool>(true));
  EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), codigo);
  EXPECT_EQ(campo("VALOR").AsFloat(), 123.45);
  EXPECT_EQ(campo("DATA_VENCIMENTO_BOLETO").AsDateTime().date(), QDate(2030, 1, 15));
  EXPECT_EQ(campo("LINHA_DIGITAVEL_BOLETO").AsString(), blocos);
  EXPECT_TRUE(prompts.asked().isEmpty());
  EXPECT_TRUE(PaginaContasDoBanco(41)->focoNoCodigo);
  EXPECT_FALSE(PaginaContasDoBanco(756)->focoNoCodigo);
  EXPECT_EQ(PaginaContasDoBanco(1), nullptr);
}

// The clear buttons clear the row only while it is being edited or inserted.
TEST_F(ContasTest, ClearButtonsClearOnlyWhileEditing) {
  campo("CODIGO_BARRA_BOLETO").SetAsString(QStringLiteral("123"));
  campo("LINHA_DIGITAVEL_BOLETO").SetAsString(QStringLiteral("456"));
  linha->Post();
  LimpaColunaEmEdicao(*linha, QStringLiteral("CODIGO_BARRA_BOLETO"));
  EXPECT_EQ(campo("CODIGO_BARRA_BOLETO").AsString(), QStringLiteral("123"));
  linha->Edit();
  LimpaColunaEmEdicao(*linha, QStringLiteral("CODIGO_BARRA_BOLETO"));
  LimpaColunaEmEdicao(*linha, QStringLiteral("LINHA_DIGITAVEL_BOLETO"));
  EXPECT_TRUE(campo("CODIGO_BARRA_BOLETO").IsNull());
  EXPECT_TRUE(campo("LINHA_DIGITAVEL_BOLETO").IsNull());
}

}  // namespace

namespace {

// The demo's slip and bill rows hold what their codes give.
TEST_F(CodigoBarrasTest, TheDemoRowsHoldWhatTheirCodesGive) {
  Query demo(QStringLiteral("Data_Base"));
  demo.SQL().SetText(QStringLiteral("SELECT * FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE SEQUENCIAL_TITULO_PAGAR = 8500 "
                                    "ORDER BY ID_TITULO_PAGAR_MODALIDADE"));
  demo.Open();
  ASSERT_EQ(demo.RecordCount(), 2);
  auto de = [&](const char* c) { return demo.FieldByName(QString::fromLatin1(c)).AsVariant(); };
  EXPECT_EQ(PaginaBoletoDoBanco(de("CODIGO_BANCO_MODALIDADE").toDouble(),
                                QStringLiteral("CNAB 240"))->pagina,
            QStringLiteral("TabDupBancariaBradesco"));
  const PaginaBoleto& p = slip("31", 237, "CNAB 240");
  EXPECT_EQ(de("ID_TIPO_CODBAR").toDouble(), campo("ID_TIPO_CODBAR").AsFloat());
  EXPECT_EQ(enter(p, QStringLiteral("23791100000000123451234567890123456789012345"), kLayoutCodigoBarra), Recusa::Nenhuma);
  for (const char* c : {"CODIGO_BANCO", "MOEDA", "DIGITO_CODIGO_BARRA", "FATOR_VENCIMENTO", "VALOR_DOCUMENTO",
                        "CAMPO_LIVRE", "CARTEIRA", "NOSSO_NUMERO"})
    EXPECT_EQ(campo(c).AsString(), demo.FieldByName(QString::fromLatin1(c)).AsString()) << c;

  demo.Next();
  TCodBarFEBRABAN conta;
  DecompoeCodBarraArrecadacao(de("CODIGO_BARRA_BOLETO").toString(), conta, QDate::currentDate());
  EXPECT_EQ(conta.linhaDigitavelBloco1 + conta.linhaDigitavelBloco2 + conta.linhaDigitavelBloco3 +
                conta.linhaDigitavelBloco4,
            de("LINHA_DIGITAVEL_BOLETO").toString());
  EXPECT_EQ(conta.Valor, de("VALOR_DOCUMENTO").toDouble());
  EXPECT_EQ(conta.DataVencimento, demo.FieldByName(QStringLiteral("DATA_VENCIMENTO_BOLETO")).AsDateTime().date());
  EXPECT_EQ(PaginaContasDoBanco(de("CODIGO_BANCO_MODALIDADE").toDouble())->pagina,
            QStringLiteral("TabContasTributosComCodigoBarrasSantander"));
}

}  // namespace
