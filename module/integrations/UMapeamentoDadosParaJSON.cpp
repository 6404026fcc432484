/*
 * Builds eight field maps when the library loads and frees them when it unloads. The maps are
 * process-wide pointers that InicializaMapeamentoParaJSON fills from literal tables and
 * FinalizaMapeamentoParaJSON releases and sets back to null. Each table line gives the source
 * column, the outside member name and the value kind, in an order the map keeps. Code that uses
 * the pointers must run between the two calls, since outside that span they are null.
 */
#include "module/integrations/UMapeamentoDadosParaJSON.h"

// The pointers start from a constant null, set before any code of the library runs. That matters
// because aoCarregar fills them ahead of ordinary static constructors: an initial value computed
// at run time could be written later and wipe out the maps.
TMapaDadosParaJSON* MapaLoteAbate = nullptr;
TMapaDadosParaJSON* MapaNotaProdutor = nullptr;
TMapaDadosParaJSON* MapaCarcacaIndividual = nullptr;
TMapaDadosParaJSON* MapaPesagemCarcacaLote = nullptr;
TMapaDadosParaJSON* MapaPesagemCarcaca = nullptr;
TMapaDadosParaJSON* MapaCarcacaLote = nullptr;
TMapaDadosParaJSON* MapaLote = nullptr;
TMapaDadosParaJSON* MapaLadoCarcaca = nullptr;

// Each map is built only while its pointer is null, so a second call keeps the existing maps and
// leaves pointers already handed out valid. After FinalizaMapeamentoParaJSON the pointers are null
// again and the same tables are rebuilt as new objects. The null tests take no lock, so calls must
// not overlap.
void InicializaMapeamentoParaJSON() {
  // Five members, such as faz_num_sisbov and dt_alteracao_escala, have a single space as their
  // key: they have no source column but keep their place and kind. The key is therefore not unique
  // in this map, and a search by key would stop at the first blank one, faz_num_lar_lau. Walk the
  // map by index instead.
  if (!MapaLoteAbate)
    MapaLoteAbate = CriaMapa({
      {"NUMERO_ORDEM_PRODUCAO", "nr_op", TJSONTipoCampo::tpString},
      {"DATA_ABATE", "dt_abate", TJSONTipoCampo::tpDate},
      {"CNPJ_FRIGORIFICO", "cnpj_emp_destino", TJSONTipoCampo::tpString},
      {"PROPRIEDADE_RURAL", "faz_nome", TJSONTipoCampo::tpString},
      {"NUMERO_CAR", "faz_num_car", TJSONTipoCampo::tpString},
      {"INCRA", "faz_num_incra", TJSONTipoCampo::tpString},
      {" ", "faz_num_lar_lau", TJSONTipoCampo::tpString},
      {" ", "faz_num_licenca_ambiental", TJSONTipoCampo::tpString},
      {" ", "faz_num_licenca_operacao", TJSONTipoCampo::tpString},
      {"NIRF", "faz_num_nirf", TJSONTipoCampo::tpString},
      {" ", "faz_num_sisbov", TJSONTipoCampo::tpString},
      {"PROPRIEDADE_ENDERECO", "faz_endereco", TJSONTipoCampo::tpString},
      {"PROPRIEDADE_CIDADE", "faz_cidade", TJSONTipoCampo::tpString},
      {"PROPRIEDADE_ESTADO", "faz_estado", TJSONTipoCampo::tpString},
      {"PROPRIEDADE_CEP", "faz_cep", TJSONTipoCampo::tpString},
      {"ID_LOTE_ECOTRACE", "nr_lote_abate", TJSONTipoCampo::tpString},
      {"SEQUENCIA", "nr_escala_abate", TJSONTipoCampo::tpString},
      {"SEQUENCIA_INICIAL_LOTE", "nr_seq_abate", TJSONTipoCampo::tpString},
      {"CURRAIS", "nr_currais", TJSONTipoCampo::tpString},
      {"SIGLA", "mercado", TJSONTipoCampo::tpString},
      {"QUANTIDADE", "qtde", TJSONTipoCampo::tpInteger},
      {"ESPECIE", "tipo_animal", TJSONTipoCampo::tpString},
      {"GTAS", "gtas", TJSONTipoCampo::tpString},
      {"NOME_PRODUTOR", "prod_nome_razaosocial", TJSONTipoCampo::tpString},
      {"CNPJ_PROPRIEDADE", "prod_cpf_cnpj", TJSONTipoCampo::tpString},
      {"INSCRICAO_PRODUTOR", "prod_num_ie", TJSONTipoCampo::tpString},
      {"NUMERO_RG", "prod_rg", TJSONTipoCampo::tpString},
      {"RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor", TJSONTipoCampo::tpString},
      {"DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", TJSONTipoCampo::tpDate},
      {"ENDERECO", "prod_endereco", TJSONTipoCampo::tpString},
      {"CIDADE", "prod_cidade", TJSONTipoCampo::tpString},
      {"UF", "prod_estado", TJSONTipoCampo::tpString},
      {"CEP", "prod_cep", TJSONTipoCampo::tpString},
      {"E_MAIL", "prod_email", TJSONTipoCampo::tpString},
      {" ", "dt_alteracao_escala", TJSONTipoCampo::tpDate},
      {"NUMERO_MONITORAMENTO_TAC", "id_monitoramento", TJSONTipoCampo::tpString}});
  // The invoice number and series are typed as text, not as integers, like the access key.
  if (!MapaNotaProdutor)
    MapaNotaProdutor = CriaMapa({
      {"CHAVE_ACESSO", "chave", TJSONTipoCampo::tpString},
      {"NUMERO_NOTA_FISCAL_PRODUTOR", "numero", TJSONTipoCampo::tpString},
      {"SERIE", "serie", TJSONTipoCampo::tpString}});
  // Most member names are the column with "in_" in front, but not all, so the name cannot be
  // computed from the key: data_abate becomes in_dt_abate, id_contusao becomes in_flag_contusao,
  // id_escala_abate becomes in_nr_escala_abate, and in_dif stays as it is. Kinds do not follow the
  // prefix either: id_empresa_abate is text and id_destino_mercado is numeric, while the other id_
  // columns are integers.
  if (!MapaCarcacaIndividual)
    MapaCarcacaIndividual = CriaMapa({
      {"id_acabamento", "in_id_acabamento", TJSONTipoCampo::tpInteger},
      {"id_conformacao", "in_id_conformacao", TJSONTipoCampo::tpInteger},
      {"id_contusao", "in_flag_contusao", TJSONTipoCampo::tpInteger},
      {"data_abate", "in_dt_abate", TJSONTipoCampo::tpDate},
      {"id_destino_abate", "in_id_destino_abate", TJSONTipoCampo::tpInteger},
      {"id_destino_mercado", "in_id_destino_mercado", TJSONTipoCampo::tpNumeric},
      {"st_genero_animal", "in_st_genero_animal", TJSONTipoCampo::tpString},
      {"st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj", TJSONTipoCampo::tpString},
      {"id_escala_abate", "in_nr_escala_abate", TJSONTipoCampo::tpInteger},
      {"id_empresa_abate", "in_id_empresa_abate", TJSONTipoCampo::tpString},
      {"st_forn_ie", "in_st_forn_ie", TJSONTipoCampo::tpString},
      {"id_status_integracao", "in_id_status_integracao", TJSONTipoCampo::tpInteger},
      {"nr_banda", "in_nr_banda", TJSONTipoCampo::tpInteger},
      {"id_maturidade", "in_id_maturidade", TJSONTipoCampo::tpInteger},
      {"nr_lote_abate", "in_nr_lote_abate", TJSONTipoCampo::tpString},
      {"id_raca", "in_id_raca", TJSONTipoCampo::tpInteger},
      {"nr_sequencial", "in_nr_sequencial", TJSONTipoCampo::tpInteger},
      {"nr_sequencial_final", "in_nr_sequencial_final", TJSONTipoCampo::tpInteger},
      {"st_sisbov", "in_st_sisbov", TJSONTipoCampo::tpString},
      {"st_chip", "in_st_chip", TJSONTipoCampo::tpString},
      {"peso", "in_peso", TJSONTipoCampo::tpNumeric},
      {"in_dif", "in_dif", TJSONTipoCampo::tpString},
      {"cod_barra_ind", "in_cod_barra_ind", TJSONTipoCampo::tpString}});
  // SEQUENCIA feeds in_nr_sequencial as an integer here, whereas in MapaLoteAbate the same column
  // name feeds nr_escala_abate as text. A column name has a meaning only within its own map.
  if (!MapaPesagemCarcacaLote)
    MapaPesagemCarcacaLote = CriaMapa({
      {"DATA_ABATE", "in_dt_abate", TJSONTipoCampo::tpDate},
      {"SEQUENCIA", "in_nr_sequencial", TJSONTipoCampo::tpInteger},
      {"CARCACA", "in_nr_banda", TJSONTipoCampo::tpInteger},
      {"PESO", "in_peso", TJSONTipoCampo::tpNumeric},
      {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", TJSONTipoCampo::tpString}});
  // The same lines as MapaPesagemCarcacaLote without the batch number; a change to a shared member
  // belongs in both.
  if (!MapaPesagemCarcaca)
    MapaPesagemCarcaca = CriaMapa({
      {"DATA_ABATE", "in_dt_abate", TJSONTipoCampo::tpDate},
      {"SEQUENCIA", "in_nr_sequencial", TJSONTipoCampo::tpInteger},
      {"CARCACA", "in_nr_banda", TJSONTipoCampo::tpInteger},
      {"PESO", "in_peso", TJSONTipoCampo::tpNumeric}});
  // The lines of MapaPesagemCarcacaLote without the weight: the batch number is sent, PESO is not.
  if (!MapaCarcacaLote)
    MapaCarcacaLote = CriaMapa({
      {"DATA_ABATE", "in_dt_abate", TJSONTipoCampo::tpDate},
      {"SEQUENCIA", "in_nr_sequencial", TJSONTipoCampo::tpInteger},
      {"CARCACA", "in_nr_banda", TJSONTipoCampo::tpInteger},
      {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", TJSONTipoCampo::tpString}});
  // Member names start with "v_" here, not "in_". Seven of the eight columns also appear in
  // MapaCarcacaIndividual; forn_nfs is the exception.
  if (!MapaLote)
    MapaLote = CriaMapa({
      {"data_abate", "v_dt_abate", TJSONTipoCampo::tpDate},
      {"st_forn_cpf_cnpj", "v_forn_cpf_cnpj", TJSONTipoCampo::tpString},
      {"st_forn_ie", "v_forn_ie", TJSONTipoCampo::tpString},
      {"forn_nfs", "v_forn_nfes", TJSONTipoCampo::tpString},
      {"nr_lote_abate", "v_nr_lote_abate", TJSONTipoCampo::tpString},
      {"nr_sequencial", "v_nr_sequencial", TJSONTipoCampo::tpInteger},
      {"nr_sequencial_final", "v_nr_sequencial_final", TJSONTipoCampo::tpInteger},
      {"id_escala_abate", "v_nr_escala_abate", TJSONTipoCampo::tpInteger}});
  // The date column is dt_abate here, not data_abate as in MapaLote, though the member is again
  // in_dt_abate.
  if (!MapaLadoCarcaca)
    MapaLadoCarcaca = CriaMapa({
      {"dt_abate", "in_dt_abate", TJSONTipoCampo::tpDate},
      {"nr_sequencial", "in_nr_sequencial", TJSONTipoCampo::tpInteger},
      {"nr_lote_abate", "in_nr_lote_abate", TJSONTipoCampo::tpString},
      {"nr_lado", "in_nr_lado", TJSONTipoCampo::tpInteger}});
}

// Anyone who kept a copy of a map pointer or of one of its items holds a dangling pointer after
// this; only the eight globals are nulled. A map added to the initialisation needs its line here
// too, or its items stay counted in TDeDadosParaJSON::Vivos.
void FinalizaMapeamentoParaJSON() {
  LiberaMapa(MapaLoteAbate);
  LiberaMapa(MapaNotaProdutor);
  LiberaMapa(MapaCarcacaIndividual);
  LiberaMapa(MapaPesagemCarcacaLote);
  LiberaMapa(MapaPesagemCarcaca);
  LiberaMapa(MapaCarcacaLote);
  LiberaMapa(MapaLote);
  LiberaMapa(MapaLadoCarcaca);
}

namespace {

// Before the main block (an unnumbered constructor) builds the singletons.
__attribute__((constructor(200))) void aoCarregar() { InicializaMapeamentoParaJSON(); }

// When the process unloads the library (at exit: its unique symbols keep it mapped).
__attribute__((destructor(200))) void aoDescarregar() { FinalizaMapeamentoParaJSON(); }

}  // namespace
