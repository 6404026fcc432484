/*
 * Builds the five global field maps behind the bank-slip JSON and hands them back at the end. The
 * load hook at the bottom fills them before constructors that carry no priority run, and the
 * unload hook passes them to LiberaMapa. An entry ties a JSON field name to a value type; the maps
 * made with CriaMapa also name the data field the value comes from, while those made with
 * CriaMapaDeChaves give the JSON name alone. The pointers are the shared state: null means the map
 * is not built yet, and the builder tests exactly that.
 */
#include "module/integrations/U_MapeamentoDadosPlugBoleto.h"

// These start null by constant initialization, which takes place before the library's code runs,
// so the load hook can rely on testing them. Were they set by a dynamic initializer instead, it
// could run after the hook and wipe the maps just built.
TMapaDadosParaJSON* MapaPlugBoletoTitulo = nullptr;
TMapaDadosParaJSON* MapaPlugBoletoTipoImpressao = nullptr;
TMapaDadosParaJSON* MapaPlugBoletoCedente = nullptr;
TMapaDadosParaJSON* MapaPlugBoletoConta = nullptr;
TMapaDadosParaJSON* MapaPlugBoletoConvenio = nullptr;

// Each map has its own guard, so a repeated call builds what is missing and leaves an existing
// map, and pointers already taken from it, untouched. The guards are plain reads without a lock:
// the first call has to finish before another thread calls it.
void InicializaMapeamentoPlugBoleto() {
  // The data field comes first, the JSON name second and the type last: VALOR goes out as
  // TituloValor, as money. It is the one money entry here and hibrido the one boolean;
  // DATA_VENCIMENTO, DESCONTO and MULTA are declared as text.
  if (!MapaPlugBoletoTitulo)
    MapaPlugBoletoTitulo = CriaMapa({
      {"LOCAL_PAGAMENTO", "TituloLocalPagamento", TJSONTipoCampo::tpString},
      {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", TJSONTipoCampo::tpString},
      {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", TJSONTipoCampo::tpString},
      {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", TJSONTipoCampo::tpString},
      {"CODIGO_BANCO", "CedenteContaCodigoBanco", TJSONTipoCampo::tpString},
      {"CNPJ_CLIENTE", "SacadoCPFCNPJ", TJSONTipoCampo::tpString},
      {"EMAIL_FINANCEIRO", "SacadoEmail", TJSONTipoCampo::tpString},
      {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", TJSONTipoCampo::tpString},
      {"BAIRRO", "SacadoEnderecoBairro", TJSONTipoCampo::tpString},
      {"CEP", "SacadoEnderecoCep", TJSONTipoCampo::tpString},
      {"CIDADE", "SacadoEnderecoCidade", TJSONTipoCampo::tpString},
      {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", TJSONTipoCampo::tpString},
      {"ENDERECO", "SacadoEnderecoLogradouro", TJSONTipoCampo::tpString},
      {"SacadoEnderecoPais", "SacadoEnderecoPais", TJSONTipoCampo::tpString},
      {"UF", "SacadoEnderecoUf", TJSONTipoCampo::tpString},
      {"NOME_CLIENTE", "SacadoNome", TJSONTipoCampo::tpString},
      {"SacadoTelefone", "SacadoTelefone", TJSONTipoCampo::tpString},
      {"SacadoCelular", "SacadoCelular", TJSONTipoCampo::tpString},
      {"DATA_EMISSAO", "TituloDataEmissao", TJSONTipoCampo::tpString},
      {"DATA_VENCIMENTO", "TituloDataVencimento", TJSONTipoCampo::tpString},
      {"NUMERO_TITULO_BANCO", "TituloNossoNumero", TJSONTipoCampo::tpString},
      {"NUMERO_TITULO", "TituloNumeroDocumento", TJSONTipoCampo::tpString},
      {"VALOR", "TituloValor", TJSONTipoCampo::tpMoney},
      {"ACEITE_COBRANCA", "TituloAceite", TJSONTipoCampo::tpString},
      {"TituloDocEspecie", "TituloDocEspecie", TJSONTipoCampo::tpString},
      {"", "TituloCodDesconto", TJSONTipoCampo::tpString},
      {"DATA_DESCONTO", "TituloDataDesconto", TJSONTipoCampo::tpString},
      {"DESCONTO", "TituloValorDescontoTaxa", TJSONTipoCampo::tpString},
      {"", "TituloCodDesconto2", TJSONTipoCampo::tpString},
      {"", "TituloDataDesconto2", TJSONTipoCampo::tpString},
      {"", "TituloValorDescontoTaxa2", TJSONTipoCampo::tpString},
      {"", "TituloCodigoJuros", TJSONTipoCampo::tpString},
      {"", "TituloDataJuros", TJSONTipoCampo::tpString},
      {"", "TituloValorJuros", TJSONTipoCampo::tpString},
      {"TituloCodigoMulta", "TituloCodigoMulta", TJSONTipoCampo::tpString},
      {"TituloDataMulta", "TituloDataMulta", TJSONTipoCampo::tpString},
      {"MULTA", "TituloValorMultaTaxa", TJSONTipoCampo::tpString},
      {"CODIGO_PROTESTO", "titulocodprotesto", TJSONTipoCampo::tpString},
      {"DIAS_PROTESTO", "TituloPrazoProtesto", TJSONTipoCampo::tpString},
      {"", "TituloCodBaixaDevolucao", TJSONTipoCampo::tpString},
      {"", "TituloPrazoBaixa", TJSONTipoCampo::tpString},
      {"", "TituloSacadorAvalista", TJSONTipoCampo::tpString},
      {"", "TituloSacadorAvalistaEndereco", TJSONTipoCampo::tpString},
      {"", "TituloSacadorAvalistaCidade", TJSONTipoCampo::tpString},
      {"", "TituloSacadorAvalistaCEP", TJSONTipoCampo::tpString},
      {"", "TituloSacadorAvalistaUF", TJSONTipoCampo::tpString},
      {"", "TituloInscricaoSacadorAvalista", TJSONTipoCampo::tpString},
      {"", "TituloEmissaoBoleto", TJSONTipoCampo::tpString},
      {"", "TituloCategoria", TJSONTipoCampo::tpString},
      {"", "TituloPostagemBoleto", TJSONTipoCampo::tpString},
      {"", "TituloCodEmissaoBloqueto", TJSONTipoCampo::tpString},
      {"", "TituloOutrosAcrescimos", TJSONTipoCampo::tpString},
      {"", "TituloInformacoesAdicionais", TJSONTipoCampo::tpString},
      {"", "TituloInstrucoes", TJSONTipoCampo::tpString},
      {"", "TituloParcela", TJSONTipoCampo::tpString},
      {"", "TituloVariacaoCarteira", TJSONTipoCampo::tpString},
      {"", "TituloCodigoReferencia", TJSONTipoCampo::tpString},
      {"", "TituloTipoCobranca", TJSONTipoCampo::tpString},
      {"hibrido", "hibrido", TJSONTipoCampo::tpBoolean}});
  // The print type has a map to itself, with a single integer entry, so it can be written without
  // the title's fields.
  if (!MapaPlugBoletoTipoImpressao)
    MapaPlugBoletoTipoImpressao = CriaMapa({
      {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", TJSONTipoCampo::tpInteger}});
  // From here on the entries hold two values, the JSON name and its type, because no separate data
  // field is named. Everything about the beneficiary is text, numbers included: a postal code such
  // as 01234567 would lose its leading zero as a JSON number.
  if (!MapaPlugBoletoCedente)
    MapaPlugBoletoCedente = CriaMapaDeChaves({
      {"CedenteRazaoSocial", TJSONTipoCampo::tpString},
      {"CedenteNomeFantasia", TJSONTipoCampo::tpString},
      {"CedenteCPFCNPJ", TJSONTipoCampo::tpString},
      {"CedenteEnderecoLogradouro", TJSONTipoCampo::tpString},
      {"CedenteEnderecoNumero", TJSONTipoCampo::tpString},
      {"CedenteEnderecoComplemento", TJSONTipoCampo::tpString},
      {"CedenteEnderecoBairro", TJSONTipoCampo::tpString},
      {"CedenteEnderecoCEP", TJSONTipoCampo::tpString},
      {"CedenteEnderecoCidadeIBGE", TJSONTipoCampo::tpString},
      {"CedenteTelefone", TJSONTipoCampo::tpString},
      {"CedenteEmail", TJSONTipoCampo::tpString}});
  // Branch, account and check digits are text for the same reason, so a branch 0012 keeps its four
  // characters. The last two entries are switches and are declared boolean.
  if (!MapaPlugBoletoConta)
    MapaPlugBoletoConta = CriaMapaDeChaves({
      {"ContaCodigoBanco", TJSONTipoCampo::tpString},
      {"ContaAgencia", TJSONTipoCampo::tpString},
      {"ContaAgenciaDV", TJSONTipoCampo::tpString},
      {"ContaNumero", TJSONTipoCampo::tpString},
      {"ContaNumeroDV", TJSONTipoCampo::tpString},
      {"ContaTipo", TJSONTipoCampo::tpString},
      {"ContaCodigoBeneficiario", TJSONTipoCampo::tpString},
      {"ContaCodigoEmpresa", TJSONTipoCampo::tpString},
      {"ContaValidacaoAtiva", TJSONTipoCampo::tpBoolean},
      {"ContaImpressaoAtualizada", TJSONTipoCampo::tpBoolean}});
  // This map mixes types: Conta and ConvenioDensidaDeRemessa are integers, three entries are
  // booleans and the others are text, ConvenioNumeroRemessa among them. ConvenioDensidaDeRemessa
  // is a key, so its spelling is part of the data and not free to change.
  if (!MapaPlugBoletoConvenio)
    MapaPlugBoletoConvenio = CriaMapaDeChaves({
      {"ConvenioNumero", TJSONTipoCampo::tpString},
      {"ConvenioDescricao", TJSONTipoCampo::tpString},
      {"ConvenioCarteira", TJSONTipoCampo::tpString},
      {"ConvenioEspecie", TJSONTipoCampo::tpString},
      {"ConvenioPadraoCNAB", TJSONTipoCampo::tpString},
      {"ConvenioReiniciarDiariamente", TJSONTipoCampo::tpBoolean},
      {"ConvenioNumeroRemessa", TJSONTipoCampo::tpString},
      {"ConvenioUtilizaVan", TJSONTipoCampo::tpBoolean},
      {"Conta", TJSONTipoCampo::tpInteger},
      {"ConvenioDensidaDeRemessa", TJSONTipoCampo::tpInteger},
      {"ConvenioApiId", TJSONTipoCampo::tpString},
      {"ConvenioApiKey", TJSONTipoCampo::tpString},
      {"ConvenioApiSecret", TJSONTipoCampo::tpString},
      {"ConvenioEstacao", TJSONTipoCampo::tpString},
      {"ConvenioNossoNumeroBanco", TJSONTipoCampo::tpBoolean}});
}

// Takes the same five maps the builder makes; a map added there needs its line here too. Pointers
// copied from these globals must not be used after this call.
void FinalizaMapeamentoPlugBoleto() {
  // Building again later depends on the pointer being null once LiberaMapa returns, since the
  // builder skips a map whose pointer is still set.
  LiberaMapa(MapaPlugBoletoTitulo);
  LiberaMapa(MapaPlugBoletoTipoImpressao);
  LiberaMapa(MapaPlugBoletoCedente);
  LiberaMapa(MapaPlugBoletoConta);
  LiberaMapa(MapaPlugBoletoConvenio);
}

namespace {

// Before the main block (an unnumbered constructor) builds the singletons.
__attribute__((constructor(200))) void aoCarregar() { InicializaMapeamentoPlugBoleto(); }

// When the process unloads the library (at exit: its unique symbols keep it mapped).
__attribute__((destructor(200))) void aoDescarregar() { FinalizaMapeamentoPlugBoleto(); }

}  // namespace
