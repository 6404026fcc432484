#pragma once
// An order of company 1 on production line 1 slaughtered 60 days from today (a day no demo lot
// uses), the list window on it and the detail window over it, the global the lot dialogs read.
// Helpers write lots, pens and carcass weighings and point the detail window's lot datasets at
// a lot.
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

class LotesDialogosFixture : public OrdemCompraDetalheFixture {
protected:
  static constexpr int kOrdem = 40;
  static constexpr const char* kDia = "TRUNC(SYSDATE) + 60";

  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    sql("UPDATE KORVA.CONFIG_KORVA SET ATIVA_LOG_AUDITORIA = 0");
    ordem(kOrdem, 1);
    janelaSobre(kOrdem);
    F_OrdemCompraDetalhe = janela;
    abre(janela->Q_Parametros, "CODIGO_EMPRESA", 1);
  }

  // A pending order of company 1 on the day, with 20 heads of cattle planned.
  void ordem(int id, int linha) {
    sql(QStringLiteral(
            "INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA_ABATE, "
            "DATA_COMPRA, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, "
            "CABECA, PESO_MORTO, FUNRURAL_LIVRE, TIPO_FRETE, ID_PRECO_ORIGINACAO, CODIGO_FUNCIONARIO, ID_DESTINO_ABATE) "
            "VALUES (%1, 1, %2, %3, TRUNC(SYSDATE), 'PE', 1, 10, 20, 1, 20, 1, 0, 'C', 1, 1, 1)")
            .arg(id)
            .arg(linha)
            .arg(QLatin1String(kDia)));
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ITEM_ORDEM_COMPRA_GADO (ID_ITEM_ORDEM_COMPRA_GADO, ID_ORDEM_COMPRA_GADO, "
                       "ID_ESPECIE_GADO, ID_RACA, QUANTIDADE, PESO_MEDIO, VALOR_ARROBA, VALOR_PAUTA, SITUACAO) "
                       "VALUES (%1, %1, 1, 1, 20, 18, 300, 4200, 'O')")
            .arg(id));
  }
  void lote(int id, int sequencia, int ordem = kOrdem) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO, NUMERO_LOTE, SEQUENCIA, DATA, "
                       "SITUACAO) VALUES (%1, %2, %3, %3, %4, 'A')")
            .arg(id)
            .arg(ordem)
            .arg(sequencia)
            .arg(QLatin1String(kDia)));
  }
  // Heads of species 1 received for the order and allocated to the lot's pen (dead ones apart).
  void curral(int lote, int quantidade, int mortos = 0) {
    sql(QStringLiteral("INSERT INTO KORVA_PEC.RECEBIMENTO_GADO (ID_RECEBIMENTO_GADO, ID_ORDEM_COMPRA_GADO, "
                       "DATA_RECEBIMENTO) VALUES (%1, %2, %3)")
            .arg(lote)
            .arg(kOrdem)
            .arg(QLatin1String(kDia)));
    sql(QStringLiteral("INSERT INTO KORVA_PEC.ITEM_RECEBIMENTO_GADO (ID_ITEM_RECEBIMENTO_GADO, ID_RECEBIMENTO_GADO, "
                       "ID_ESPECIE_GADO, QUANTIDADE) VALUES (%1, %1, 1, %2)")
            .arg(lote)
            .arg(quantidade + mortos));
    sql(QStringLiteral("INSERT INTO KORVA_PEC.LOTE_ABATE_CURRAL (ID_LOTE_ABATE_CURRAL, ID_LOTE_ABATE, "
                       "ID_ITEM_RECEBIMENTO_GADO, NUMERO_CURRAL, QUANTIDADE, QUANTIDADE_MORTO) VALUES (%1, %1, %1, '7', %2, %3)")
            .arg(lote)
            .arg(quantidade)
            .arg(mortos));
  }
  struct Pesagem {
    int id, lote, especie;
    double peso1, peso2;
    int tipificacao = 1, qualidade = 1;
    QVariant classe = 2;
    QVariant origem = QVariant();
    int carcaca = 0;
  };
  void pesagem(const Pesagem& p) {
    korva::db::ParamMap m{{QStringLiteral("id"), p.id},
                          {QStringLiteral("l"), p.lote},
                          {QStringLiteral("e"), p.especie},
                          {QStringLiteral("p1"), p.peso1},
                          {QStringLiteral("p2"), p.peso2},
                          {QStringLiteral("t"), p.tipificacao},
                          {QStringLiteral("q"), p.qualidade},
                          {QStringLiteral("c"), p.classe},
                          {QStringLiteral("o"), p.origem},
                          {QStringLiteral("c1"), 2 * p.carcaca - 1},
                          {QStringLiteral("c2"), 2 * p.carcaca}};
    db.session().execute(
        QStringLiteral("INSERT INTO KORVA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_ESPECIE_GADO, PESO1, PESO2, "
                       "ID_TIPIFICACAO_GADO, ID_QUALIDADE_CARCACA, ID_CLASSIFICACAO_PESAGEM, ORIGEM, CARCACA1, CARCACA2) "
                       "VALUES (:id, :l, :e, :p1, :p2, :t, :q, :c, :o, :c1, :c2)"),
        &m);
  }
  // The detail window on the lot: its lots open with the lot current, its lot prices on it.
  void noLote(int lote) {
    abre(janela->Q_LoteAbate, "ID_ORDEM_COMPRA", kOrdem);
    ASSERT_TRUE(janela->Q_LoteAbate->Locate(QStringLiteral("ID_LOTE_ABATE"), lote)) << lote;
    abre(janela->Q_LoteAbatePreco, {{"ID_LOTE_ABATE", lote}, {"ID_ORDEM_COMPRA_GADO", kOrdem}, {"CODIGO_EMPRESA", 1}});
  }
  // One column of the lot's weighings, "," between rows in key order.
  QString pesagens(int lote, const char* expressao) {
    return banco(QStringLiteral("SELECT LISTAGG(%1, ',') WITHIN GROUP (ORDER BY ID_CARCACA_PESAGEM) "
                                "FROM KORVA_PEC.CARCACA_PESAGEM WHERE ID_LOTE_ABATE = %2")
                     .arg(QLatin1String(expressao))
                     .arg(lote))
        .toString();
  }
};
