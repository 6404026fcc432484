#pragma once
// The stand-in stored packages of the suite's database, as C++ callables.
#include <QDate>
#include <QString>
#include <QVariant>

namespace korva::db {
class Session;
}

namespace korva::suite::packages {

// Registers every package below with the engine's registry.
void registerAll();

// KORVA.SET_NLS_PARAMETERS.
void registerNls();
// KORVA_PEC.PKG_ADIANTAMENTO_COMPRA_GADO: the ICMS value of an order's "ICMS COMPRA" advance.
void registerPkgAdiantamentoCompraGado();
// KORVA.PKG_KORVA: the session company (a package variable) and the user's rights; KORVA.SO_NUMERO.
void registerPkgKorva();
// What KORVA.SO_NUMERO returns: the digits 0-9 of a text, in order (Null when there is none).
QVariant soNumero(const QVariant& texto);
// KORVA.PKG_ERRO: the user-facing text of an error message.
void registerPkgErro();
// KORVA_FIN.PKG_TITULO_PAGAR: due-date releases of payable titles.
void registerPkgTituloPagar();
// KORVA_FIN.PKG_OCORRENCIA_PAGAR: users' rights on occurrence types and what a new occurrence
// writes into its title.
void registerPkgOcorrenciaPagar();
// A title's cost split from an entry note or an apportionment table, and a commitment's ledger
// account (KORVA_FIN.PROCURA_CONTA_EMPENHO).
void registerPkgCustoTitulo();
// KORVA_MAT.SITUACAO_FORNECEDOR: a supplier's blocking state.
void registerPkgSituacaoFornecedor();
// KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL: the session's list of accounting inconsistencies.
void registerPkgInconsistenciaContabil();
// KORVA_PEC.PKG_ORDEM_COMPRA_GADO and the other packages the purchase-order list reads per
// order, with KORVA.PERMISSAO_EMPRESA and KORVA.FORMATA_CNPJ.
void registerPkgOrdemCompraGado();
// KORVA_PEC.PKG_LOTE_ABATE and the other functions the slaughter-lot statements call per lot
// or price row.
void registerPkgLoteAbate();
// The lots' price rows made from weighings and pens (with the session switches of their
// trigger: KORVA_PEC.PKG_LOTE_ABATE_PRECO.G_GERAR_REGISTROS, KORVA.PKG_RPL), a new lot's
// number, the moves in a day's slaughter order, and the release and closing of a weighing.
void registerPkgLoteAbatePreco();
// What the purchase-order detail window calls: the lot-price generation flag of the session,
// the modification approval and the daily purchase allowance.
void registerPkgDetalheOrdemCompra();
// KORVA_PEC.PKG_ORDEM_COMPRA_GADO's situation changes: FECHAR, APROVAR, CANCELAR and their
// undos (DESFAZER_*); each refuses an order not in the situation it starts from.
// GERA_LOG_MODIFICAO_OC records a modification with copies of the items and payment terms.
void registerPkgSituacaoOrdemCompra();
// KORVA_PEC.PKG_ORDEM_COMPRA_GADO.VINCULAR_/DESVINCULAR_ORDEM_RECEBIMENTO: an order's receiving order.
void registerPkgOrdemRecebimento();
// KORVA_FIN.PKG_FINANCEIRO.DIA_UTIL and KORVA.DIAS_UTEIS: a company's working days are Monday
// to Friday less its days in KORVA.FERIADO.
void registerPkgFinanceiro();
// The working day of a date: itself, or the next one.
QVariant diaUtil(db::Session& s, const QVariant& empresa, const QVariant& data);
// The working days between both dates, both counted.
QVariant diasUteis(db::Session& s, const QVariant& empresa, const QVariant& inicio, const QVariant& fim);
// KORVA_PEC.PKG_PRECO_ORIGINACAO.CARREGAR_PRECOS_NEGOCIACAO: an order's negotiated prices from
// its origination price table.
void registerPkgPrecoOriginacao();
// A lot's billing release and its undo (KORVA_PEC.PKG_LOTE_ABATE.LIBERAR_FATURAMENTO,
// DESFAZER_LIBERACAO_FATURAMENTO), an order's settlement release
// (KORVA_PEC.PKG_ORDEM_COMPRA_GADO.LIBERAR_ACERTO), a lot's producer invoice numbers
// (KORVA_PEC.PKG_LOTE_ABATE.NOTAS_FISCAIS) and KORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS.
void registerPkgLiberacao();
// KORVA_PEC.PKG_ESCALA_ORDEM_COMPRA.FECHAR_/REABRIR_PREVISAO_ESCALA: a line's day forecast
// recorded as closed 'F' or open 'P'; KORVA_PEC.PKG_ORDEM_COMPRA_GADO.ATUALIZA_ORDEM_COMPRA_REPROC:
// an order moved to new slaughter and shipping dates (an unknown order refused).
void registerPkgEscalaOrdemCompra();

// KORVA_MAT.PKG_INTEGRACAO_LOG.INSERIR_LOG: one integration log row per call of an outside API.
void registerPkgIntegracaoLog();

// What KORVA.PKG_ERRO.MENSAGEM_ERRO returns for a message.
QVariant mensagemErro(const QVariant& message);
// What KORVA_PEC.PKG_ORDEM_COMPRA_GADO.DESCRICAO_SITUACAO and KORVA.FORMATA_CNPJ return.
QVariant descricaoSituacao(const QVariant& situacao);
QVariant formataCnpj(const QVariant& cnpj);

// What the settlement statement calls: KORVA_PEC.PKG_LOTE_ABATE.VENCIMENTO_ACERTO, the order's
// producer invoices, a lot's transit permits and the company's Funrural rate and Fundesa per head.
void registerPkgAcerto();

// KORVA_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(receivable, date): what is still to be received.
void registerPkgTituloReceber();
// KORVA_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(note): the purchase orders an entry
// note delivered, joined by ", ".
void registerPkgOrdemCompraEntregue();

}  // namespace korva::suite::packages
