// The JSON field maps built when the module loads: their entries as their tables give them, and
// the finalization routines that free every item.
#include <gtest/gtest.h>

#include "module/integrations/UMapeamentoDadosParaJSON.h"
#include "module/integrations/U_MapeamentoDadosPlugBoleto.h"

namespace {

// The table keeps the address of each global map pointer, not the map itself, so every use reads
// the pointer's current value. The same rows can therefore expect a built map after load and a
// null pointer after finalization.
struct Esperado {
  const char* nome;
  TMapaDadosParaJSON* const* mapa;
  int entradas;
};

// The rows hold only literals and addresses of globals, so filling this table does not depend on
// whether the maps have been built yet. A field added to or taken from a map needs its count
// changed here too.
const Esperado kMapas[] = {
    {"bank slip: title and payer", &MapaPlugBoletoTitulo, 59},
    {"bank slip: print type", &MapaPlugBoletoTipoImpressao, 1},
    {"bank slip: beneficiary", &MapaPlugBoletoCedente, 11},
    {"bank slip: account", &MapaPlugBoletoConta, 10},
    {"bank slip: agreement", &MapaPlugBoletoConvenio, 15},
    {"traceability: slaughter batch", &MapaLoteAbate, 36},
    {"traceability: producer invoice", &MapaNotaProdutor, 3},
    {"traceability: individual carcass", &MapaCarcacaIndividual, 23},
    {"traceability: carcass weighing with batch", &MapaPesagemCarcacaLote, 5},
    {"traceability: carcass weighing", &MapaPesagemCarcaca, 4},
    {"traceability: carcass by batch", &MapaCarcacaLote, 4},
    {"traceability: batch", &MapaLote, 8},
    {"traceability: carcass side", &MapaLadoCarcaca, 4},
};

}  // namespace

TEST(Mapeamento, TheMapsAreBuiltAtLoadAsTheirTablesGiveThem) {
  for (const Esperado& e : kMapas) {
    SCOPED_TRACE(e.nome);
    // A null map must end the test here, since the next line dereferences it.
    ASSERT_NE(*e.mapa, nullptr);
    EXPECT_EQ((*e.mapa)->Count(), e.entradas);
  }
  const TMapaDadosParaJSON& titulo = *MapaPlugBoletoTitulo;
  struct Entrada {
    int indice;  // 1-based, as the table numbers them
    QString chave, coluna, api;
    TJSONTipoCampo tipo;
  } entradas[] = {
      {1, "LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", "TituloLocalPagamento", TJSONTipoCampo::tpString},
      {23, "VALOR", "VALOR", "TituloValor", TJSONTipoCampo::tpMoney},
      {26, "", "", "TituloCodDesconto", TJSONTipoCampo::tpString},
      {29, "", "", "TituloCodDesconto2", TJSONTipoCampo::tpString},
      {59, "hibrido", "hibrido", "hibrido", TJSONTipoCampo::tpBoolean},
  };
  for (const Entrada& e : entradas) {
    SCOPED_TRACE(e.indice);
    // Strings and Objects count from 0 and the table from 1: entry 59 is read at index 58, the
    // last one of this map.
    EXPECT_EQ(titulo.Strings(e.indice - 1), e.chave);
    const TDeDadosParaJSON* item = titulo.Objects(e.indice - 1);
    EXPECT_EQ(item->NomeColunaDataSet(), e.coluna);
    EXPECT_EQ(item->NomeColunaAPI(), e.api);
    EXPECT_EQ(item->TipoDoCampoJSON(), e.tipo);
  }
  // Maps of keys only: the key is the member's name, the item has none.
  EXPECT_EQ(MapaPlugBoletoConta->Strings(8), "ContaValidacaoAtiva");
  EXPECT_EQ(MapaPlugBoletoConta->Objects(8)->NomeColunaAPI(), "");
  EXPECT_EQ(MapaPlugBoletoConta->Objects(8)->NomeColunaDataSet(), "");
  EXPECT_EQ(MapaPlugBoletoConta->Objects(8)->TipoDoCampoJSON(), TJSONTipoCampo::tpBoolean);
  EXPECT_EQ(MapaPlugBoletoConvenio->Strings(8), "Conta");
  EXPECT_EQ(MapaPlugBoletoConvenio->Objects(8)->TipoDoCampoJSON(), TJSONTipoCampo::tpInteger);
  // Where an item has a column, its key is that column.
  for (const Esperado& e : kMapas)
    for (int i = 0; i < (*e.mapa)->Count(); ++i)
      if (!(*e.mapa)->Objects(i)->NomeColunaDataSet().isEmpty()) {
        // A column of one blank is not empty, so such items take part: entry 7 of the slaughter
        // batch has " " as both column and key.
        EXPECT_EQ((*e.mapa)->Strings(i), (*e.mapa)->Objects(i)->NomeColunaDataSet()) << e.nome << " entry " << i + 1;
      }
}

TEST(Mapeamento, BlankAndRepeatedKeysAreKeptEachWithItsOwnMember) {
  const TMapaDadosParaJSON& lote = *MapaLoteAbate;
  const std::pair<int, QString> brancos[] = {{7, "faz_num_lar_lau"},
                                             {8, "faz_num_licenca_ambiental"},
                                             {9, "faz_num_licenca_operacao"},
                                             {11, "faz_num_sisbov"},
                                             {35, "dt_alteracao_escala"}};
  QList<int> achados;
  // Walking the whole map, instead of testing five positions, also catches a blank key that turns
  // up at an unexpected entry.
  for (int i = 0; i < lote.Count(); ++i)
    if (lote.Strings(i) == " ") achados << i + 1;
  EXPECT_EQ(achados, QList<int>({7, 8, 9, 11, 35}));
  for (const auto& [indice, api] : brancos) {
    // The items are reached by position because the five share the key " ", and a search by key
    // could not tell them apart.
    EXPECT_EQ(lote.Objects(indice - 1)->NomeColunaAPI(), api) << indice;
    EXPECT_EQ(lote.Objects(indice - 1)->NomeColunaDataSet(), " ") << indice;
  }
  EXPECT_EQ(lote.Objects(34)->TipoDoCampoJSON(), TJSONTipoCampo::tpDate);
  // Empty keys of the title map: 26, 29 to 34, 40 to 58.
  QList<int> vazias;
  for (int i = 0; i < MapaPlugBoletoTitulo->Count(); ++i)
    if (MapaPlugBoletoTitulo->Strings(i).isEmpty()) vazias << i + 1;
  QList<int> esperadas{26, 29, 30, 31, 32, 33, 34};
  // Seven entries above and the nineteen from 40 to 58 make 26 empty keys out of 59.
  for (int i = 40; i <= 58; ++i) esperadas << i;
  EXPECT_EQ(vazias, esperadas);
  // The same column in two maps: two items of their own.
  EXPECT_EQ(MapaPesagemCarcaca->Strings(0), "DATA_ABATE");
  EXPECT_EQ(MapaCarcacaLote->Strings(0), "DATA_ABATE");
  // This compares the pointers, not the contents. An item listed in both maps would have to be
  // freed once although it is reachable twice.
  EXPECT_NE(MapaPesagemCarcaca->Objects(0), MapaCarcacaLote->Objects(0));
}

TEST(Mapeamento, PropertiesStoreWhatTheirSettersGet) {
  // The starting values differ from those set below, so a setter that did nothing would be
  // noticed.
  TDeDadosParaJSON item(QStringLiteral("PESO"), QStringLiteral("in_peso"), TJSONTipoCampo::tpNumeric);
  item.SetNomeColunaDataSet(QStringLiteral("PESO_LIQUIDO"));
  item.SetNomeColunaAPI(QStringLiteral("in_peso_liq"));
  item.SetTipoDoCampoJSON(TJSONTipoCampo::tpDateTime);
  EXPECT_EQ(item.NomeColunaDataSet(), "PESO_LIQUIDO");
  EXPECT_EQ(item.NomeColunaAPI(), "in_peso_liq");
  EXPECT_EQ(item.TipoDoCampoJSON(), TJSONTipoCampo::tpDateTime);
}

TEST(Mapeamento, FinalizationFreesEveryItemAndEveryMap) {
  // With no live item beforehand, the zero expected after finalization would prove nothing.
  ASSERT_GT(TDeDadosParaJSON::Vivos(), 0);
  FinalizaMapeamentoParaJSON();
  FinalizaMapeamentoPlugBoleto();
  // The checks from here on are EXPECT and not ASSERT, so a failure still reaches the rebuilding
  // below. Returning early would leave null maps for the other tests, which dereference them.
  EXPECT_EQ(TDeDadosParaJSON::Vivos(), 0);
  for (const Esperado& e : kMapas) EXPECT_EQ(*e.mapa, nullptr) << e.nome;
  // Built again, as at load, for whatever runs next in this process.
  InicializaMapeamentoPlugBoleto();
  InicializaMapeamentoParaJSON();
  EXPECT_EQ(MapaLadoCarcaca->Count(), 4);
}
