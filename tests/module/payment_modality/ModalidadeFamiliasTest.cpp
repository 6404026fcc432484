// The bank-field families of the payment-modality window as tables: every member sits on a
// bank page, names its own controls, and the payee lock reaches exactly the credit searches it
// names; F3 honours a disabled search.
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Familias.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Regras.h"

using namespace modalidade_familias;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QSet<QString> paginasBanco() {
  QSet<QString> r;
  for (const auto& p : modalidade_regras::PaginasBanco()) r << p.pagina;
  return r;
}

TEST(ModalidadeFamiliasTest, EveryMemberSitsOnABankPageAndNamesItsOwnControls) {
  const QSet<QString> paginas = paginasBanco();
  QStringList nomes;
  for (const BancoFornecedor& b : BancosFornecedor()) {
    SCOPED_TRACE(b.edit.toStdString());
    EXPECT_TRUE(paginas.contains(b.pagina));
    nomes << b.botao << b.edit << b.rotulo << b.tipoCodBar;
    EXPECT_EQ(b.rotulo.isEmpty(), b.credito);      // slips show the name in a label
    EXPECT_EQ(b.tipoCodBar.isEmpty(), b.credito);  // and have a bar-code type edit
    EXPECT_TRUE(b.saida.isEmpty() || b.saida == b.edit + "Exit");
  }
  for (const CadastroBanco& c : CadastrosBanco()) {
    EXPECT_TRUE(c.pagina.isEmpty() || paginas.contains(c.pagina)) << c.botao.toStdString();
    nomes << c.botao;
  }
  for (const LimpaEntrada& l : LimpaEntradas()) {
    EXPECT_TRUE(paginas.contains(l.pagina)) << l.botao.toStdString();
    nomes << l.botao;
    for (const QString& e : l.entradas) nomes << e;
  }
  nomes.removeAll(QString());
  EXPECT_EQ(QSet<QString>(nomes.begin(), nomes.end()).size(), nomes.size());
  // Every bank page has a slip member and its registry button, but the header's.
  QSet<QString> comBoleto, comCadastro;
  for (const BancoFornecedor& b : BancosFornecedor())
    if (!b.credito) comBoleto << b.pagina;
  for (const CadastroBanco& c : CadastrosBanco())
    if (!c.pagina.isEmpty()) comCadastro << c.pagina;
  EXPECT_EQ(comBoleto, paginas);
  EXPECT_EQ(comCadastro, paginas);
}

TEST(ModalidadeFamiliasTest, ThePayeeLockReachesTheCreditSearchesItNames) {
  QSet<QString> travados;
  for (const BancoFornecedor& b : BancosFornecedor())
    if (b.travaFavorecido) travados << b.botao;
  const QSet<QString> esperado = {"SpeedButton29", "SpeedButton2",       "SpeedButton8",     "psqBancoBB1",
                                  "psqBancoReal1", "psqBancoUnb1",       "psqBancoCtb1",     "psqBancoItau1",
                                  "psqBancoSantander1", "psqBancoBradesco"};
  EXPECT_EQ(travados, esperado);
}

TEST(ModalidadeFamiliasTest, F3ClicksOnlyAnEnabledSearch) {
  const struct {
    TeclaF3 tipo;
    bool edit, botao, clica;
  } casos[] = {
      {TeclaF3::Sempre, true, true, true},
      {TeclaF3::Sempre, false, true, true},
      {TeclaF3::Sempre, true, false, false},  // the payee lock or a read-only opening
      {TeclaF3::EditHabilitado, false, true, false},
      {TeclaF3::EditHabilitado, true, true, true},
      {TeclaF3::EditHabilitado, true, false, false},
      {TeclaF3::BotaoHabilitado, false, true, true},
      {TeclaF3::BotaoHabilitado, true, false, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(F3Clica(c.tipo, c.edit, c.botao), c.clica) << int(c.tipo) << c.edit << c.botao;
  ASSERT_NE(MembroDoEdit("dbeCodBancoFornReal"), nullptr);
  EXPECT_EQ(MembroDoEdit("dbeCodBancoFornReal")->f3, TeclaF3::BotaoHabilitado);
  EXPECT_EQ(MembroDoEdit("dbtCodBancoFornBB")->f3, TeclaF3::EditHabilitado);
  EXPECT_EQ(MembroDoEdit("DBEdit2"), nullptr);  // the header's bank is no payee bank
}

}  // namespace
