#pragma once
// An order of company 1 as the list window shows it (pending, slaughtered today, agent 2020,
// origination price table 1, with the buyer and destination the company asks for), the list
// window on it and the detail window on the list's row.
// The detail window is not shown: the tests drive its item buttons and the item dialog
// directly, each case setting the order's situation and the company's parameters it needs.
#include "module/purchase_order_dialogs/U_OrdemCompraItens.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

class ItensFixture : public OrdemCompraDetalheFixture {
protected:
  static constexpr int kOrdem = 40;

  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    sql("UPDATE KORVA.CONFIG_KORVA SET ATIVA_LOG_AUDITORIA = 0");
    sql(QStringLiteral(
        "INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA_ABATE, "
        "DATA_COMPRA, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, "
        "CABECA, PESO_MORTO, FUNRURAL_LIVRE, TIPO_FRETE, ID_PRECO_ORIGINACAO, CODIGO_FUNCIONARIO, ID_DESTINO_ABATE) "
        "VALUES (%1, 1, 1, TRUNC(SYSDATE), TRUNC(SYSDATE), 'PE', 1, 10, 20, 1, 0, 1, 0, 'C', 1, 1, 1)")
            .arg(kOrdem));
    parametros(0, 0, 0);
    janelaSobre(kOrdem);
    F_OrdemCompraDetalhe = janela;
    recarrega();
  }

  // The company's price control, price-table mode and species negotiation.
  void parametros(int validarCota, int informarTabela, int validarEspecie) {
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO SET VALIDAR_COTA_OC = %1, "
                       "INFORMAR_PRECO_TABELA_OC = %2, UNIDADE_COMPRA = '@' WHERE CODIGO_EMPRESA = 1")
            .arg(validarCota)
            .arg(informarTabela));
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET VALIDAR_ESPECIE_NEGOCIADA_OC = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(validarEspecie));
  }
  // The agent's commission type: a percentage per species or not (utiliza), the rate typed on
  // the item or not (permite); cattle pay 2.5 %, buffaloes have no rate.
  void comissao(int utiliza, int permite) {
    sql(QStringLiteral("UPDATE KORVA_PEC.TIPO_COMISSAO SET METODO_CALCULO = 'P', TIPO_VALOR_PERCENTUAL = '%1', "
                       "ALTERAR_ALIQUOTA_NEGOCIACAO = %2 WHERE ID_TIPO_COMISSAO = 1")
            .arg(QLatin1String(utiliza ? "E" : "G"))
            .arg(permite));
    sql(QStringLiteral("DELETE FROM KORVA_PEC.TIPO_COMISSAO_ESPECIE WHERE ID_TIPO_COMISSAO = 1"));
    sql(QStringLiteral("INSERT INTO KORVA_PEC.TIPO_COMISSAO_ESPECIE (ID_TIPO_COMISSAO, ID_ESPECIE_GADO, ALIQUOTA_COMISSAO) "
                       "VALUES (1, 1, 2.5)"));
  }
  void situacao(const char* s, const QString& modificacao = QStringLiteral("NULL")) {
    sql(QStringLiteral("UPDATE KORVA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = '%1', ID_MODIFICA_OC = %2 "
                       "WHERE ID_ORDEM_COMPRA_GADO = %3")
            .arg(QLatin1String(s), modificacao)
            .arg(kOrdem));
  }
  void item(int id, int especie, const QString& situacaoPreco = QStringLiteral("O"),
            const QString& justificativa = QString()) {
    korva::db::ParamMap p{{QStringLiteral("id"), id},
                          {QStringLiteral("o"), kOrdem},
                          {QStringLiteral("e"), especie},
                          {QStringLiteral("s"), situacaoPreco},
                          {QStringLiteral("j"), justificativa.isEmpty() ? QVariant() : QVariant(justificativa)}};
    db.session().execute(
        QStringLiteral("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
                       "ID_ESPECIE_GADO, ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, VALOR_PAUTA, SITUACAO, "
                       "JUSTIFICATIVA) VALUES (:id, :o, :e, 1, 10, 16.5, 300.25, 4200, :s, :j)"),
        &p);
  }

  // Everything the windows read again from the database: the company's parameters, the order
  // row, its items and its negotiated prices.
  void recarrega() {
    for (korva::db::Query* q : {lista->Q_Parametro_Compra, lista->Q_Parametros, lista->MainTable}) reabre(q);
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), kOrdem));
    janela->MainTable = lista->MainTable;
    abre(janela->Q_Parametros, "CODIGO_EMPRESA", 1);
    janela->AtivaQuery();
    abre(janela->QNegociacaoEspecie, "id_ordem_compra_gado", kOrdem);
    // As the window's show leaves it: the negotiated prices only in price-table mode.
    janela->pageControlItens->SetTabVisible(
        janela->TabSheetPrecosNegociados,
        lista->Q_Parametro_Compra->FieldByName(QStringLiteral("INFORMAR_PRECO_TABELA_OC")).AsInteger() == 1);
  }

  korva::db::Query* itens() { return janela->Q_Item_Ordem_Compra_Gado; }
};
