#pragma once
// An order of company 1 for rancher 2010 (entity 10, whose supplier row is 2010), pending, with
// the list window on it and the detail window over the list's row, not shown; payment
// validation off. The tests drive the advance and payee-account handlers, the dialogs and the
// payable-title windows from there.
#include "module/framework/AcaoPendente.h"
#include "module/purchase_order_dialogs/U_OrdemCompraAdiantamento.h"
#include "module/purchase_order_dialogs/U_OrdemCompraContaFavorecido.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/Prompts.h"
#include "tests/module/purchase_orders/OrdemCompraDetalheFixture.h"

class AdiantamentosFixture : public OrdemCompraDetalheFixture {
protected:
  static constexpr int kOrdem = 42;

  void SetUp() override {
    OrdemCompraDetalheFixture::SetUp();
    sql("UPDATE KORVA.CONFIG_KORVA SET ATIVA_LOG_AUDITORIA = 0");
    sql(QStringLiteral(
        "INSERT INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA_ABATE, "
        "DATA_COMPRA, SITUACAO, CODIGO_INDICE, ID_ENTIDADE_PROPRIETARIO, ID_ENTIDADE_ACESSOR, ID_PROPRIEDADE_RURAL, "
        "CABECA, PESO_MORTO, FUNRURAL_LIVRE, TIPO_FRETE, CODIGO_FUNCIONARIO, ID_DESTINO_ABATE, VALOR_ICMS) "
        "VALUES (%1, 1, 1, TRUNC(SYSDATE), TRUNC(SYSDATE), 'PE', 1, 10, 20, 1, 0, 1, 0, 'C', 1, 1, 1234.56)")
            .arg(kOrdem));
    validacao(0);
    janelaSobre(kOrdem);
    F_OrdemCompraDetalhe = janela;
    recarrega();
  }

  // Everything the windows read again: the company's parameters, the order row, its advances.
  void recarrega() {
    for (korva::db::Query* q : {lista->Q_Parametro_Compra, lista->Q_Parametros, lista->MainTable}) reabre(q);
    ASSERT_TRUE(lista->MainTable->Locate(QStringLiteral("Número Ordem Compra"), kOrdem));
    janela->MainTable = lista->MainTable;
    abre(janela->Q_Parametros, "CODIGO_EMPRESA", 1);
    janela->Ativa_Adiantamento();
  }
  void validacao(int v) {
    sql(QStringLiteral("UPDATE KORVA_PEC.PARAMETROS SET ATIVA_VALIDACAO_PAGAMENTO_OC = %1 WHERE CODIGO_EMPRESA = 1")
            .arg(v));
    if (janela) abre(janela->Q_Parametros, "CODIGO_EMPRESA", 1);
  }
  // The rancher's supplier row launching by forma ('D', 'B', 'P'), with bank 237 branch "0123"
  // and, for 'P', a phone key; nullptr: no active supplier row.
  void fornecedor(const char* forma) {
    if (!forma) {
      sql("UPDATE KORVA_MAT.FORNECEDOR SET SITUACAO = 'I' WHERE CODIGO_FORNECEDOR = 2010");
      return;
    }
    const bool pix = QLatin1String(forma) == QLatin1String("P");
    sql(QStringLiteral("UPDATE KORVA_MAT.FORNECEDOR SET SITUACAO = 'A', FORMA_LANCAMENTO = '%1', CODIGO_BANCO = 237, "
                       "CODIGO_AGENCIA = '0123', DIGITO_AGENCIA = '1', CONTA_CORRENTE_FORNECEDOR = '50077', "
                       "DIGITO_CONTA_CORRENTE = '0', TIPO_CHAVE = %2, CHAVE_PIX = %3 WHERE CODIGO_FORNECEDOR = 2010")
            .arg(QLatin1String(forma), QLatin1String(pix ? "'01'" : "NULL"),
                 QLatin1String(pix ? "'+5565999990000'" : "NULL")));
  }

  korva::db::Query* adiantamentos() { return janela->Q_Adiantamento; }
  korva::db::Field& campo(const char* nome) { return adiantamentos()->FieldByName(QString::fromUtf8(nome)); }
  // Writes the fields of the advance being edited (Null for an invalid QVariant).
  void poe(std::initializer_list<std::pair<const char*, QVariant>> valores) {
    for (const auto& [c, v] : valores) campo(c).SetValue(v);
  }
  // A payee paid into a complete bank account of a bank that exists.
  void contaCompleta() {
    poe({{"Tipo", QStringLiteral("COMPRA")}, {"Valor", 100.0}, {"Favorecido", QStringLiteral("FAVORECIDO")},
         {"Banco", 237.0}, {"Agência", QStringLiteral("0123")}, {"DIGITO_AGENCIA", QStringLiteral("1")},
         {"Conta Corrente", QStringLiteral("50077")}, {"DIGITO_CONTA_CORRENTE", QStringLiteral("0")},
         {"TIPO_CONTA", 1}, {"TIPO_CHAVE", QVariant()}, {"CHAVE_PIX", QVariant()}});
  }
  // Posts the advance being edited and writes it; the text of the refusal, empty when saved.
  QString posta() {
    const qsizetype antes = prompts->asked().size();
    try {
      adiantamentos()->Post();
    } catch (const korva::Abort&) {
      return prompts->asked().size() > antes ? prompts->asked().at(antes).text : QStringLiteral("(sem mensagem)");
    }
    adiantamentos()->ApplyUpdates();
    adiantamentos()->CommitUpdates();
    return {};
  }
  int contas(const QString& condicao) {
    return banco(QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE WHERE ") + condicao).toInt();
  }
  QStringList perguntas() const {
    QStringList t;
    for (const auto& a : prompts->asked()) t << a.text;
    return t;
  }
  TF_OrdemCompraAdiantamento* dialogo() { return F_OrdemCompraAdiantamento; }
};
