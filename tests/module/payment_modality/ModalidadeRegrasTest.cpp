// The payment-modality rules without a window: the bank page of each bank, the fixed lists'
// codes, the Banco do Brasil payment form's writes, the PIX key rules and the Banrisul checks
// before a save.
#include <gtest/gtest.h>

#include <QSet>

#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Regras.h"

using namespace modalidade_regras;

// googletest finds this printer by argument-dependent lookup, so it has to sit in the global
// namespace, where QString lives, and not in the unnamed one below. With it, a failed comparison
// shows the quoted text. It is inline so that a second inclusion at link time does no harm.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The layout text matters for bank 237 and is matched exactly: "CNAB 240" selects
// TabBradescoCNAB240, while an empty text, "CNAB 400" and the lower-case "cnab 240" all fall back
// to TabBradesco. Bank 33 keeps its one page even with "CNAB 240". A bank without a page, such as
// 104 or 0, yields an empty name, not an error.
TEST(ModalidadeRegrasTest, EachBankGetsItsPageAndBradescoFollowsItsFileLayout) {
  const struct {
    double banco;
    const char* leiaute;
    const char* pagina;
  } casos[] = {
      {237, "CNAB 240", "TabBradescoCNAB240"},
      {237, "", "TabBradesco"},
      {237, "CNAB 400", "TabBradesco"},
      {237, "cnab 240", "TabBradesco"},
      {1, "", "TabBrasil"},
      {33, "CNAB 240", "TabSantander"},
      {41, "", "tabBanrisul"},
      {341, "", "TabItau"},
      {356, "", "TabReal"},
      {399, "", "TabHSBC"},
      {409, "", "TabUnibanco"},
      {422, "", "tabSafra"},
      {637, "", "tabSofisa"},
      {745, "", "TabCitibank"},
      {756, "", "TbSSicoob"},
      {104, "CNAB 240", ""},  // a bank without a page
      {0, "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.banco) + " " + c.leiaute);
    EXPECT_EQ(PaginaDoBanco(c.banco, c.leiaute), c.pagina);
  }
  // Every page is some bank's page, once: thirteen, in form order.
  QStringList paginas;
  for (const PaginaBanco& p : PaginasBanco()) paginas << p.pagina;
  EXPECT_EQ(paginas.first(), "TabBradesco");
  EXPECT_EQ(paginas.last(), "tabSafra");
  // A set drops repeats, so equal sizes mean that no page name occurs twice in the table.
  EXPECT_EQ(QSet<QString>(paginas.begin(), paginas.end()).size(), paginas.size());
}

// Items are zero-based positions in a list. Codes are compared as text because leading zeros and
// width count ("01" against "071"). A position outside the list, such as 16 or -1 (nothing chosen)
// in dbFormaLancamento, gives an empty code, and so does a list that has no fixed codes.
TEST(ModalidadeRegrasTest, TheFixedListsGiveEachItemItsCode) {
  const struct {
    const char* lista;
    int item;
    const char* codigo;
  } casos[] = {
      {"dbFormaLancamento", 0, "01"},
      {"dbFormaLancamento", 5, "10"},
      {"dbFormaLancamento", 11, "18"},
      {"dbFormaLancamento", 15, "24"},
      {"dbFormaLancamento", 16, ""},
      {"dbFormaLancamento", -1, ""},
      {"DBComboBox1", 4, "07"},
      {"DBComboBox1", 7, "30"},
      {"DBComboBox2", 5, "34"},
      {"DBComboBox2", 8, ""},  // the blank item stores no code
      {"dbFormaLancamentoReal", 18, "43"},
      {"dbFormaLancamentoUnb", 6, "05"},
      {"dbFormaLancamentoCtb", 0, "071"},
      {"dbFormaLancamentoCtb", 4, "083"},
      {"dbFormaLancamentoItau", 21, "45"},
      {"dbFormaLancamentoItau", 22, "47"},
      {"dbFormaLancamentoSantander", 17, "35"},
      {"DBCBFormaLancamentoBradesco", 0, "99"},
      {"DBCBFormaLancamentoBradesco", 18, "45"},
      {"DBCBFormaLancamentoBradesco", 32, "26"},
      {"cmbBanrisulModalidade", 0, ""},  // read from the database, not fixed
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.lista) + " " + std::to_string(c.item));
    EXPECT_EQ(CodigoDoItem(c.lista, c.item), c.codigo);
  }
  // Each fixed list sits on the page whose payment-form choice it is.
  for (const ListaFormas& l : ListasFormas()) {
    SCOPED_TRACE(l.lista.toStdString());
    // The begin and end iterators come from separate calls and the result is used after them, so
    // PaginasBanco() must hand out one lasting container, not a fresh copy per call.
    const auto pagina = std::find_if(PaginasBanco().begin(), PaginasBanco().end(),
                                     [&](const PaginaBanco& p) { return p.pagina == l.pagina; });
    // Stops the test before an end iterator is dereferenced on the next line.
    ASSERT_NE(pagina, PaginasBanco().end());
    // Checks the link from page back to list; the search above followed the one from list to page,
    // so the two tables must name each other.
    EXPECT_EQ(pagina->lista, l.lista);
  }
}

// The CNAB 240 list is sorted by its control: the control's order is the table's, so the
// item the user picks still stores its own caption's code.
TEST(ModalidadeRegrasTest, TheSortedCnab240ListKeepsEachCaptionWithItsCode) {
  // The pointer is null when the name is not in the table, hence the fatal assertion before it is
  // used.
  const ListaFormas* lista = ListaDeFormas("DBCBFormaLancamentoBradesco");
  ASSERT_NE(lista, nullptr);
  QStringList legendas;
  for (const ItemForma& i : lista->itens) legendas << i.legenda;
  QStringList embaralhadas = legendas;
  // Feeding the captions in reverse means that a sort which returned its input untouched would
  // fail here.
  std::reverse(embaralhadas.begin(), embaralhadas.end());
  const QStringList ordenadas = OrdemDaListaOrdenada(embaralhadas);
  EXPECT_EQ(ordenadas, legendas);
  // The position in the sorted list is used directly as an index into the code table, which works
  // just because both orders agree. A caption that is not found gives -1, which has no code and so
  // fails the comparison.
  EXPECT_EQ(CodigoDoItem(lista->lista, ordenadas.indexOf("Débito em Conta Corrente")), "50");
  EXPECT_EQ(CodigoDoItem(lista->lista, ordenadas.indexOf("DOC/TED")), "03");
}

// The expected writes are in order, and the order counts: a new record first gets the defaults and
// then the item's own values. For item 3, FINALIDADE_DOC is written as "20" and then as "30", so
// applying the list from front to back leaves "30".
TEST(ModalidadeRegrasTest, BancoDoBrasilPaymentFormWritesItsCodeAndDefaults) {
  // An invalid variant stands for a cleared column, which differs from the empty text that item 1
  // writes to the account columns.
  const QVariant limpa;
  const auto texto = [](const char* t) { return QVariant(QString::fromUtf8(t)); };
  // These two clears open the list in each case of bank 1, even with no item chosen; another bank
  // gets no writes at all.
  const std::vector<Escrita> inss = {{"CODIGO_PARAMETRO_PAG_INSS", limpa}, {"ID_PARAMETRO_PAGAMENTO_INSS", limpa}};
  // Defaults for a record being inserted. A saved one must not receive them, as the "item 11
  // saved" case shows: it gets its code and no other item value.
  const std::vector<Escrita> novo = {{"TIPO_PESSOA_FAVORECIDO", texto("F")}, {"FINALIDADE_DOC", texto("20")}};
  const auto junta = [](std::vector<std::vector<Escrita>> partes) {
    std::vector<Escrita> r;
    for (auto& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
  };
  // Expected at the end for items 0, 1 and 3, but not for items 5, 7 and 11, whose lists end with
  // their own writes.
  const std::vector<Escrita> semContribuinte = {{"TIPO_CONTRIBUINTE", limpa}, {"ID_CONTRIBUINTE", limpa}};
  const struct {
    const char* nome;
    double banco;
    int item;
    bool insercao;
    std::vector<Escrita> esperado;
  } casos[] = {
      // Item 0 puts bank 1 over whatever bank was typed.
      {"item 0", 1, 0, false,
       junta({inss, {{"MODALIDADE_PAGAMENTO", texto("01")}, {"CODIGO_BANCO_FORNECEDOR", QVariant(1.0)}}, semContribuinte})},
      {"item 1", 1, 1, false,
       junta({inss,
              {{"MODALIDADE_PAGAMENTO", texto("02")},
               {"CONTA_CORRENTE_FORNECEDOR", texto("")},
               {"DIGITO_CONTA_FORNECEDOR", texto("")}},
              semContribuinte})},
      {"item 3", 1, 3, true,
       junta({inss, novo, {{"MODALIDADE_PAGAMENTO", texto("04")}, {"FINALIDADE_DOC", texto("30")}}, semContribuinte})},
      {"item 5", 1, 5, false,
       junta({inss,
              {{"MODALIDADE_PAGAMENTO", texto("10")},
               {"CODIGO_BANCO_FORNECEDOR", limpa},
               {"BANCO_CREDITO", limpa},
               {"CODIGO_AGENCIA_FORNECEDOR", limpa},
               {"DIGITO_AGENCIA_FORNECEDOR", limpa},
               {"CONTA_CORRENTE_FORNECEDOR", limpa},
               {"DIGITO_CONTA_FORNECEDOR", limpa}}})},
      {"item 11 new", 1, 11, true,
       junta({inss, novo,
              {{"MODALIDADE_PAGAMENTO", texto("18")},
               {"FINALIDADE_DOC", texto("98")},
               {"CODIGO_RECEITA_TRIBUTO", texto("6106")},
               {"VALOR_RECEITA_BRUTA_ACUMULADA", QVariant(0.0)}}})},
      {"item 11 saved", 1, 11, false, junta({inss, {{"MODALIDADE_PAGAMENTO", texto("18")}}})},
      {"item 7 new", 1, 7, true,
       junta({inss, novo, {{"MODALIDADE_PAGAMENTO", texto("31")}, {"FINALIDADE_DOC", texto("98")}}})},
      {"no item", 1, -1, true, junta({inss, novo})},
      {"another bank", 341, 0, true, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::vector<Escrita> obtido = FormaLancamentoBrasil(c.banco, c.item, c.insercao);
    // Fatal on purpose: the loop below indexes both lists with the same counter.
    ASSERT_EQ(obtido.size(), c.esperado.size());
    for (size_t i = 0; i < obtido.size(); ++i) {
      EXPECT_EQ(obtido[i].coluna, c.esperado[i].coluna);
      EXPECT_EQ(obtido[i].valor, c.esperado[i].valor) << obtido[i].coluna.toStdString();
      // Validity is checked besides the value, to tell a cleared column from one set to empty
      // text.
      EXPECT_EQ(obtido[i].valor.isValid(), c.esperado[i].valor.isValid()) << obtido[i].coluna.toStdString();
    }
  }
}

// Types a key character by character through the key-press rule, as the key field does.
QString digita(int tipo, const QString& inicial, const QString& teclas) {
  QString texto = inicial;
  for (QChar t : teclas) {
    // The rule sees the text as it was before this key.
    const TeclaChave r = FiltraTeclaChave(tipo, texto, t);
    // The rewrite comes before the key is added, so a country prefix put in by the rule ends up in
    // front of the digit: the first 5 typed into an empty telephone gives "+555".
    if (r.reescreve) texto = r.novoTexto;
    // A null character means the key was filtered out; a rewrite made above still stands.
    if (r.tecla.isNull()) continue;
    // Character 8 is backspace. It is handled ahead of the length limit, so a full field can still
    // be shortened, and on an empty text it changes nothing.
    if (r.tecla == QChar(8)) texto.chop(1);
    else if (texto.size() < TamanhoChave(tipo)) texto += r.tecla;
  }
  return texto;
}

// Eleven telephone digits plus the three characters of "+55" fill the limit of 14 exactly. The
// starting text bypasses the filter, as pasted text does, which is how "51999" stays without a
// prefix.
TEST(ModalidadeRegrasTest, KeysAreTypedWithinTheirTypesFilterAndTelephonesGetTheCountryPrefix) {
  EXPECT_EQ(digita(kChaveTelefone, "", "51987654321"), "+5551987654321");
  EXPECT_EQ(digita(kChaveTelefone, "", "51987654321").size(), 14);
  EXPECT_EQ(digita(kChaveTelefone, "", "5a+1(98)"), "+555198");  // letters and "+" dropped
  EXPECT_EQ(digita(kChaveTelefone, "51999", "8"), "519998");     // pasted without prefix: none added
  EXPECT_EQ(digita(kChaveCpfCnpj, "", "123.456-7"), "1234567");
  EXPECT_EQ(digita(kChaveCpfCnpj, "12", QString(QChar(8))), "1");
  EXPECT_EQ(digita(kChaveEmail, "", "a.b@c"), "a.b@c");
  EXPECT_EQ(digita(kChaveAleatoria, "", "x+1"), "x+1");
  // The length allowed per type; none chosen allows 40.
  const std::pair<int, int> tamanhos[] = {{kChaveTelefone, 14}, {kChaveEmail, 77}, {kChaveCpfCnpj, 14},
                                          {kChaveAleatoria, 40}, {kChaveDadosBancarios, 40}, {-1, 40}};
  for (auto [tipo, tamanho] : tamanhos) EXPECT_EQ(TamanhoChave(tipo), tamanho) << tipo;
}

// Hidden characters are looked for ahead of the type's own rule: "12345678909" followed by a line
// break gets the hidden-character message although it has 11 digits. For CPF/CNPJ, punctuation is
// dropped before counting, so "123.456.789-09" passes with 11 digits and "123.456.789-0" fails
// with 10. An empty key passes, but " - " has content without digits and is refused.
TEST(ModalidadeRegrasTest, LeavingAKeyChecksItsTypeAndUpperCasesIt) {
  const char* erroEmail = "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.";
  const char* erroCpf = "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.";
  const char* erroOculto = "A chave pix contém quebra de linha ou caractere de controle!\r\nFavor verificar.";
  const struct {
    int tipo;
    const char* texto;
    bool aceita;
    const char* resultado;  // the field's text afterwards
    const char* erro;
  } casos[] = {
      {kChaveEmail, "fulano@exemplo.com", true, "FULANO@EXEMPLO.COM", ""},
      {kChaveEmail, "fulano.exemplo.com", false, "fulano.exemplo.com", erroEmail},  // unchanged
      {kChaveEmail, "  ", true, "  ", ""},
      {kChaveCpfCnpj, "12345678909", true, "12345678909", ""},
      {kChaveCpfCnpj, "12345678000195", true, "12345678000195", ""},
      {kChaveCpfCnpj, "123456789012", false, "123456789012", erroCpf},
      {kChaveCpfCnpj, "", true, "", ""},
      {kChaveCpfCnpj, "123.456.789-09", true, "12345678909", ""},          // pasted: its digits
      {kChaveCpfCnpj, "12.345.678/0001-95", true, "12345678000195", ""},
      {kChaveCpfCnpj, "123.456.789-0", false, "123.456.789-0", erroCpf},
      {kChaveCpfCnpj, "abcdefghijk", false, "abcdefghijk", erroCpf},  // pasted, no digits: refused, kept
      {kChaveCpfCnpj, " - ", false, " - ", erroCpf},
      {kChaveAleatoria, "abc-def", true, "ABC-DEF", ""},
      {kChaveTelefone, "+5551987654321", true, "+5551987654321", ""},
      {-1, "sem tipo", true, "SEM TIPO", ""},
      // A line break, an escape or a right-to-left override hides what the key says: refused.
      {kChaveAleatoria, "abc-def\r\nxyz", false, "abc-def\r\nxyz", erroOculto},
      {kChaveEmail, "fulano@exemplo.com\x1b[2J", false, "fulano@exemplo.com\x1b[2J", erroOculto},
      {kChaveTelefone, "+55519876\u202e4321", false, "+55519876\u202e4321", erroOculto},
      {kChaveCpfCnpj, "12345678909\n", false, "12345678909\n", erroOculto},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.tipo) + " " + c.texto);
    const SaidaChave s = VerificaSaidaChave(c.tipo, c.texto);
    EXPECT_EQ(s.aceita, c.aceita);
    // A refused key must come back exactly as it was entered, neither upper-cased nor stripped to
    // digits.
    EXPECT_EQ(s.texto, QString::fromUtf8(c.resultado));
    EXPECT_EQ(s.erro, QString::fromUtf8(c.erro));
  }
}

// Only the Itaú editor empties its key when the type changes; the others keep even a key
// longer than the new type allows.
TEST(ModalidadeRegrasTest, OnlyTheItauKeyEditorEmptiesItsKeyOnATypeChange) {
  QStringList esvaziam;
  for (const EditorChavePix& e : EditoresChavePix())
    if (e.esvaziaNaTroca) esvaziam << e.campoChave;
  // Comparing the whole list also catches a second editor that starts to empty its key.
  EXPECT_EQ(esvaziam, QStringList{"memoChave"});
}

// The chamber is checked one way: chamber 2 demands form "45", but form "45" is checked for type
// and key under any chamber here, even -1. The type comes before the key, so key "x" without a
// type reports the type. Spaces count as no key, and the bank-data type needs none. Other banks
// skip these checks.
TEST(ModalidadeRegrasTest, BanrisulSaveChecks) {
  const QString camaraSoPix =
      "Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"";
  const QString semTipo = "Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo "
                          "\"Tipo PIX\" prenchido! Por favor verifique";
  const QString semChave = "Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo "
                           "\"CHAVE PIX\" prenchido! Por favor verifique";
  const struct {
    const char* nome;
    double banco;
    int camara;
    const char* modalidade;
    int tipo;
    const char* chave;
    QString erro;
  } casos[] = {
      {"PIX chamber, another form", 41, 2, "01", -1, "", camaraSoPix},
      {"PIX chamber, PIX form with key", 41, 2, "45", kChaveEmail, "a@b", ""},
      {"TED chamber, credit", 41, 1, "01", -1, "", ""},
      {"45 without type", 41, 2, "45", -1, "x", semTipo},
      {"45 telephone, blank key", 41, 2, "45", kChaveTelefone, "  ", semChave},
      {"45 e-mail, empty key", 41, -1, "45", kChaveEmail, "", semChave},
      {"45 CPF/CNPJ, empty key", 41, 2, "45", kChaveCpfCnpj, "", semChave},
      {"45 random, empty key", 41, 2, "45", kChaveAleatoria, "", semChave},
      {"45 bank data, no key", 41, 2, "45", kChaveDadosBancarios, "", ""},
      {"another bank", 237, 2, "01", -1, "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // An empty message means the save may go on; the texts are compared whole, so a changed
    // wording has to be changed here too.
    EXPECT_EQ(VerificaGravaBanrisul(c.banco, c.camara, c.modalidade, c.tipo, c.chave), c.erro);
  }
}

}  // namespace
