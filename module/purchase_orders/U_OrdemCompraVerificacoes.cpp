// The order header's gatekeeper: every post of the list window's order row (the detail
// window's save, a planner drag) runs these checks in order. The first refusal shows its
// message, hands the focus to the offending control of the detail window when there is one,
// and aborts the post silently, so the row stays in edit and nothing of it is written.
// Statements run here (receivings and invoices following a new rancher or farm, the daily
// purchase cash) run in the caller's transaction: the save's rollback undoes them with the row.
#include "module/purchase_orders/U_OrdemCompra.h"

#include <QDateTime>

#include "module/core/U_KORVA.h"
#include "module/integrations/U_SEFAZ.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Field;
using korva::db::Query;
using korva::ui::MsgType;

namespace {

const QString kBase = QStringLiteral("Data_Base");

QString u(const char* s) { return QString::fromUtf8(s); }

// Null and 0 count alike where a key or a code is asked for.
bool nuloOuZero(const Field& f) { return f.IsNull() || f.AsFloat() == 0; }

// Whether a field of a row in edit differs from the value loaded from the database; a row
// being inserted has no stored value, so anything it holds counts as changed.
bool mudou(const Field& f) {
  const QVariant antigo = f.OldValue();
  const bool nuloAntes = korva::db::isNull(antigo), nuloAgora = f.IsNull();
  if (nuloAntes || nuloAgora) return nuloAntes != nuloAgora;
  if (f.AsVariant().typeId() == QMetaType::QDateTime || antigo.typeId() == QMetaType::QDateTime)
    return f.AsDateTime() != antigo.toDateTime();
  bool a = false, b = false;
  const double x = f.AsVariant().toDouble(&a), y = antigo.toDouble(&b);
  if (a && b) return x != y;
  return f.AsString() != antigo.toString();
}

// Numbers written in their shortest decimal form.
QString numeroCurto(const Field& f) {
  if (f.IsNull()) return {};
  return QString::number(f.AsFloat(), 'g', 15);
}

QString dataTexto(const QDateTime& d) { return d.date().toString(QStringLiteral("dd/MM/yyyy")); }

// The zero date: what an empty slaughter-window bound reads as.
const QDateTime kDataZero(QDate(1899, 12, 30), QTime(0, 0));

}  // namespace

// --- queries of the checks

void TF_OrdemCompra::DescreveVerificacoes() {
  ownedContratoMP_ = std::make_unique<Query>(kBase);
  Q_ContratoMP = ownedContratoMP_.get();
  Q_ContratoMP->SetName(QStringLiteral("Q_ContratoMP"));
  Q_ContratoMP->SQL().SetText(QStringLiteral(
      "SELECT MP.ID_CONTRATO_MP id_contrato_mp, MP.DESCRICAO, E.NOME NOME_PECUARISTA,\n"
      "       MP.DATA_VIGENCIA_INICIAL data_vigencia_inicial, MP.DATA_VIGENCIA_FINAL data_vigencia_final,\n"
      "       MP.DIAS_MEDIA_INDICADORES dias_media_indicadores, MP.AJUSTE_PRECO_MACHO_APRAZO,\n"
      "       MP.TP_AJUSTE_PRECO_MACHO_APRAZO, MP.ACRESCIMO_PERCENTUAL_FUNRURAL\n"
      "  FROM KORVA_PEC.CONTRATO_MP MP\n"
      "  JOIN KORVA_PEC.CONTRATO_MP_PROPRIEDADES CP ON CP.ID_CONTRATO_MP = MP.ID_CONTRATO_MP\n"
      "  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = MP.ID_ENTIDADE\n"
      " WHERE MP.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
      "   AND MP.SITUACAO_APROVACAO = 'A'\n"
      "   AND CP.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL\n"
      "   AND :DATA_ABATE BETWEEN MP.DATA_VIGENCIA_INICIAL AND MP.DATA_VIGENCIA_FINAL\n"
      " ORDER BY MP.ID_CONTRATO_MP"));
  Q_ContratoMP->ParamByName(QStringLiteral("DATA_ABATE")).SetDataType(korva::db::FieldType::DateTime);
}

// Each routine below opens and frees its own query; a failing query is not swallowed: a
// False answer would silently leave receivings and invoices on the old rancher and farm.
bool TF_OrdemCompra::ValidaSeExistenciaAcerto() {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("SELECT 1 EXISTE FROM KORVA_PEC.ACERTO WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
      .SetValue(MainTable->FieldByName(u("Número Ordem Compra")).AsVariant());
  q.Open();
  return q.IsEmpty();
}

bool TF_OrdemCompra::ValidaNecessidadeAtualizaRecebimento() {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("SELECT 1 EXISTE FROM KORVA_PEC.RECEBIMENTO_GADO\n"
                                 " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                                 "   AND ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL\n"
                                 "   AND ID_ENTIDADE_PROPRIETARIO = :ID_ENTIDADE_PROPRIETARIO"));
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
      .SetValue(MainTable->FieldByName(u("Número Ordem Compra")).AsVariant());
  q.ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL"))
      .SetValue(MainTable->FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).OldValue());
  q.ParamByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO"))
      .SetValue(MainTable->FieldByName(QStringLiteral("ID_ENTIDADE_PROPRIETARIO")).OldValue());
  q.Open();
  return !q.IsEmpty();
}

bool TF_OrdemCompra::ValidaNecessidadeAtualizaNotaFiscal() {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT 1 EXISTE FROM KORVA_MAT.NOTA_ENTRADA WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
      .SetValue(MainTable->FieldByName(u("Número Ordem Compra")).AsVariant());
  q.Open();
  return !q.IsEmpty();
}

// --- the signature-check rule of the slaughter destination

bool ValidaProcedenciaConferenciaAssinatura(Dataset& OrdemCompra) {
  Field& destino = OrdemCompra.FieldByName(QStringLiteral("id_destino_abate"));
  const QVariant exige = BuscaValor(QStringLiteral("KORVA_PEC.destino_abate"),
                                    QStringLiteral("exige_conferencia_assinatura"),
                                    QStringLiteral("id_destino_abate"), QString(), destino.AsVariant());
  if (korva::db::isNull(exige) || exige.toDouble() != 1) return true;
  const DataSetState estado = OrdemCompra.State();
  if (!(estado == DataSetState::Insert || (estado == DataSetState::Edit && mudou(destino)))) return true;

  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT r.id_ordem_compra_gado, MAX(NVL(ras.documentacao_aceita, 0)) documentacao_aceita\n"
      "  FROM KORVA_PEC.recebimento_gado r\n"
      "  LEFT JOIN KORVA_PEC.recebimento_gado_assinatura ras\n"
      "    ON ras.id_recebimento_gado_assinatura = r.id_recebimento_gado_assinatura\n"
      " WHERE r.id_ordem_compra_gado = :id_ordem_compra_gado\n"
      " GROUP BY r.id_ordem_compra_gado"));
  q.ParamByName(QStringLiteral("id_ordem_compra_gado"))
      .SetValue(OrdemCompra.FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).AsVariant());
  q.Open();
  if (q.IsEmpty() || q.FieldByName(QStringLiteral("documentacao_aceita")).AsInteger() != 0) return true;
  korva::ui::MessageBox(u("Atenção! Não é permitido informar a Procedência ") +
                            OrdemCompra.FieldByName(QStringLiteral("SIGLA")).AsString() +
                            u(" pois a Ordem de Compra ") +
                            numeroCurto(OrdemCompra.FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))) +
                            u(" possui Recebimento sem Conferência de Assinatura ou com a Documentação Recusada."),
                        u("Atenção"), MsgType::Warning, korva::ui::mbOK);
  return false;
}

// --- the checks

// The farm's latest block row, loaded into Q_VerificaSituacao; a block not approved refuses.
void TF_OrdemCompra::recusaPropriedadeBloqueada(const QVariant& propriedade) {
  Q_VerificaSituacao->Close();
  Q_VerificaSituacao->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(propriedade);
  Q_VerificaSituacao->Open();
  if (Q_VerificaSituacao->IsEmpty()) return;
  if (Q_VerificaSituacao->FieldByName(QStringLiteral("Tipo")).AsString() != QLatin1String("B")) return;
  if (Q_VerificaSituacao->FieldByName(QStringLiteral("SITUACAO_APROVACAO")).AsString() == QLatin1String("A")) return;
  korva::ui::MessageBox(u("Atenção! Propriedade Rural Bloqueada!\rMotivo: ") +
                            Q_VerificaSituacao->FieldByName(QStringLiteral("Motivo")).AsString(),
                        u("Atenção"), MsgType::Warning, korva::ui::mbOK);
  throw korva::Abort();
}

void TF_OrdemCompra::MainTableBeforePost(Dataset& DataSet) {
  // Without a detail window (a planner drag) its flags count as False and nothing is focused.
  TF_OrdemCompraDetalhe* detalhe = F_OrdemCompraDetalhe.data();
  if (detalhe && detalhe->v_atualizando_situacao) return;

  auto campo = [&DataSet](const char* nome) -> Field& { return DataSet.FieldByName(u(nome)); };
  const bool insere = DataSet.State() == DataSetState::Insert;
  const bool edita = DataSet.State() == DataSetState::Edit;
  const QVariant ordem = campo("Número Ordem Compra").AsVariant();
  const QVariant empresaLinha = Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant();
  auto parametroCompra = [this](const char* nome) {
    return Q_Parametro_Compra->Active() && !Q_Parametro_Compra->IsEmpty()
               ? Q_Parametro_Compra->FieldByName(u(nome)).AsInteger()
               : 0;
  };
  auto foca = [detalhe](QWidget* controle) {
    if (detalhe && controle && controle->isVisible() && controle->isEnabled() && controle->focusPolicy() != Qt::NoFocus)
      detalhe->SetActiveControl(controle);
  };
  auto recusa = [&](const QString& texto, QWidget* controle = nullptr, MsgType tipo = MsgType::Warning) {
    korva::ui::MessageDlg(texto, tipo, korva::ui::mbOK);
    foca(controle);
    throw korva::Abort();
  };
  auto recusaCaixa = [](const QString& texto) {
    korva::ui::MessageBox(texto, u("Atenção"), MsgType::Warning, korva::ui::mbOK);
    throw korva::Abort();
  };
  auto abre = [](Query& q, const QString& sql, const QVariantMap& valores) {
    q.SQL().SetText(sql);
    for (auto v = valores.cbegin(); v != valores.cend(); ++v) q.ParamByName(v.key()).SetValue(v.value());
    q.Open();
  };
  const bool pecuaristaMudou = mudou(campo("Código Pecuarista"));
  const bool propriedadeMudou = mudou(campo("ID_PROPRIEDADE_RURAL"));

  // 1. A closed slaughter schedule keeps the rancher and the farm.
  if ((pecuaristaMudou || propriedadeMudou) && VerificaExisteEscalaAbate())
    recusa(u("ATENÇÃO! Operação não Permitida!. Escala de Abate já fechada para essa Ordem de Compra, não será possivel "
             "alterar Pecuarista e Propriedade Rural."));

  // 2. The situation changed in another session since the row was loaded.
  if (edita && campo("Situação").OldValue().toString() !=
                   TF_OrdemCompraDetalhe::situacao_ordem_compra(ordem.toDouble()))
    recusa(u("ATENÇÃO! Operação Cancelada, a situação desta Ordem de Compra foi atualizada por Outro processo!"));

  // 3, 4. Rancher and farm.
  if (campo("Código Pecuarista").IsNull())
    recusa(u("ATENÇÃO! É necessário informar o Pecuarista!"), detalhe ? detalhe->DBEdit2 : nullptr);
  if (campo("ID_PROPRIEDADE_RURAL").IsNull())
    recusa(u("ATENÇÃO! É necessário informar a Propriedade Rural!"), detalhe ? detalhe->DBEdit3 : nullptr);

  // 5. A receiving of another rancher.
  if (edita) {
    Query q(kBase);
    abre(q,
         QStringLiteral("SELECT R.PECUARISTA_PRINCIPAL, E.CODIGO_ENTIDADE\n"
                        "  FROM KORVA_PEC.RECEBIMENTO_GADO R\n"
                        "  LEFT JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE_PROPRIETARIO\n"
                        " WHERE R.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                        " ORDER BY R.ID_RECEBIMENTO_GADO"),
         {{QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem}});
    if (!q.IsEmpty() && q.FieldByName(QStringLiteral("PECUARISTA_PRINCIPAL")).AsInteger() == 1 &&
        !q.FieldByName(QStringLiteral("CODIGO_ENTIDADE")).IsNull() &&
        q.FieldByName(QStringLiteral("CODIGO_ENTIDADE")).AsFloat() == campo("Código Pecuarista").AsFloat())
      recusaCaixa(u("Já existe Recebimento para essa Ordem de Compra !\r\nPara alterar o Pecuarista e/ou Propriedade "
                    "da Ordem de Compra, desmarque primeiro o flag de Fornecedor diferente no Recebimento!"));
  }

  // 6. A legal-entity rancher must be an active taxpayer.
  bool propaga = true;
  const double empresa = campo("Empresa").AsFloat();
  if ((insere || (edita && propriedadeMudou)) && ConsultaSefazProcesso(QStringLiteral("OCORIGINACAO"), empresa, 0)) {
    Query q(kBase);
    abre(q,
         QStringLiteral("SELECT NVL(PR.CNPJ_PROPRIEDADE, E.CPF_CNPJ) CNPJ, NVL(CI.UF, E.UF) UF, E.TIPO_ENTIDADE\n"
                        "  FROM KORVA_VEN.ENTIDADE E\n"
                        "  JOIN KORVA_PEC.PECUARISTA PC ON PC.ID_ENTIDADE = E.ID_ENTIDADE\n"
                        "  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PR\n"
                        "    ON PR.ID_ENTIDADE = E.ID_ENTIDADE AND PR.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL\n"
                        "  LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP\n"
                        "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE\n"
                        " WHERE E.ID_ENTIDADE = :ID_PECUARISTA"),
         {{QStringLiteral("ID_PROPRIEDADE_RURAL"), campo("ID_PROPRIEDADE_RURAL").AsVariant()},
          {QStringLiteral("ID_PECUARISTA"), campo("ID_PECUARISTA").AsVariant()}});
    if (!q.IsEmpty() && q.FieldByName(QStringLiteral("TIPO_ENTIDADE")).AsString() == QLatin1String("J")) {
      if (!F_SEFAZ) F_SEFAZ = korva::ui::Form::Create<TF_SEFAZ>(this);
      const int situacao = F_SEFAZ->ConsultaCNPJ(empresa, q.FieldByName(QStringLiteral("CNPJ")).AsString(),
                                                 q.FieldByName(QStringLiteral("UF")).AsString());
      if (situacao == 1)
        recusa(u("ATENÇÃO! O CNPJ do Pecuarista não está ativo. Por favor, verifique e tente novamente."),
               detalhe ? detalhe->DBEdit2 : nullptr);
      if (situacao == -1)
        recusa(u("ATENÇÃO! Não foi possível verificar o status do CNPJ. Algum problema de conexão ocorreu. Por favor, "
                 "tente novamente mais tarde."));
      propaga = situacao == 0;
    }
  }

  // 7. A new rancher or farm goes over to the order's receivings and producer invoices, with
  // the user's consent, inside the caller's transaction.
  if (edita && propaga && (pecuaristaMudou || propriedadeMudou) && ValidaSeExistenciaAcerto() &&
      (ValidaNecessidadeAtualizaRecebimento() || ValidaNecessidadeAtualizaNotaFiscal())) {
    if (korva::ui::MessageDlg(u("Será necessário atualizar o Pecuarista e/ou Propriedade em todos os Recebimentos e "
                                "Notas Fiscais desta Ordem de Compra. Deseja continuar?"),
                              MsgType::Confirmation, korva::ui::mbYesNo) != korva::ui::mrYes)
      throw korva::Abort();
    const QVariant propriedade = campo("ID_PROPRIEDADE_RURAL").AsVariant();
    const QVariant proprietario = campo("ID_ENTIDADE_PROPRIETARIO").AsVariant();
    for (const QString& sql :
         {QStringLiteral("UPDATE KORVA_PEC.RECEBIMENTO_GADO SET ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL,\n"
                         "       ID_ENTIDADE_PROPRIETARIO = :ID_ENTIDADE\n"
                         " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"),
          QStringLiteral("UPDATE KORVA_PEC.NOTA_FISCAL_PRODUTOR SET ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL,\n"
                         "       ID_ENTIDADE = :ID_ENTIDADE\n"
                         " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO")}) {
      Query q(kBase);
      q.SQL().SetText(sql);
      q.ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(propriedade);
      q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(proprietario);
      q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetValue(ordem);
      q.ExecSQL();
    }
  }

  // 8. The farm belongs to the rancher.
  if (!nuloOuZero(campo("ID_ENTIDADE_PROPRIETARIO")) && !nuloOuZero(campo("ID_PROPRIEDADE_RURAL")) &&
      !ValidaPropriedade(campo("ID_ENTIDADE_PROPRIETARIO").AsFloat(), campo("ID_PROPRIEDADE_RURAL").AsFloat()))
    throw korva::Abort();

  // 9, 10. An order whose every lot is invoiced stays as it is.
  {
    Query q(kBase);
    abre(q,
         QStringLiteral("SELECT /*PRG# 3362*/ CASE WHEN AL.ID_ACERTO IS NULL OR NVL(A.CANCELADO, 0) = 1 THEN 0\n"
                        "            WHEN LA.DATA_LIBERACAO_FAT IS NOT NULL THEN 1 ELSE 0 END faturada\n"
                        "  FROM KORVA_PEC.LOTE_ABATE LA\n"
                        "  LEFT JOIN KORVA_PEC.ACERTO_LOTE AL ON AL.ID_LOTE_ABATE = LA.ID_LOTE_ABATE\n"
                        "  LEFT JOIN KORVA_PEC.ACERTO A ON A.ID_ACERTO = AL.ID_ACERTO\n"
                        " WHERE LA.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                        " ORDER BY 1"),
         {{QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem}});
    if (!q.IsEmpty() && q.FieldByName(QStringLiteral("faturada")).AsInteger() == 1)
      recusa(u("Operação não Permitida!\r\nOrdem de Compra Faturada!"));
  }

  // 11. The slaughter date within the order's validity (only while the detail window shows).
  if (campo("utiliza_validade_oc").AsInteger() == 1 && edita && detalhe && detalhe->isVisible() &&
      !campo("data_validade").IsNull() && !campo("Data Abate").IsNull() &&
      campo("data_validade").AsDateTime() < campo("Data Abate").AsDateTime())
    recusa(u("Operação não Permitida!\r\nA Data do Abate não poderá ser maior que a Data de Validade da Ordem de "
             "Compra!"));

  // 12, 13. Neither the farm nor the receiving farm blocked.
  recusaPropriedadeBloqueada(campo("ID_PROPRIEDADE_RURAL").AsVariant());
  if (!nuloOuZero(campo("ID_PROPRIEDADE_RURAL_RECEB")))
    recusaPropriedadeBloqueada(campo("ID_PROPRIEDADE_RURAL_RECEB").AsVariant());

  // 14. The slaughter date within the company's window around the server's day; without a
  // limit both bounds are the zero date and every date is refused.
  {
    Query q(kBase);
    abre(q,
         QStringLiteral("SELECT /*PRG# 3356*/ TRUNC(SYSDATE) - DIAS_LIMITE_ABATE data_abaixo,\n"
                        "       TRUNC(SYSDATE) + DIAS_LIMITE_ABATE data_acima\n"
                        "  FROM KORVA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"),
         {{QStringLiteral("CODIGO_EMPRESA"), campo("Empresa").AsVariant()}});
    const auto limite = [&q](const char* nome) {
      return q.IsEmpty() || q.FieldByName(u(nome)).IsNull() ? kDataZero : q.FieldByName(u(nome)).AsDateTime();
    };
    const QDateTime abaixo = limite("data_abaixo"), acima = limite("data_acima");
    const QDateTime abate = campo("Data Abate").IsNull() ? kDataZero : campo("Data Abate").AsDateTime();
    if (abate > acima || abate < abaixo) {
      korva::ui::MessageDlg(u("A Data do Abate deve estar entre: ") + dataTexto(abaixo) + u(" A ") + dataTexto(acima),
                            MsgType::Warning, korva::ui::mbOK);
      // The date edit may refuse the focus (the control being left refuses its exit): the
      // refusal stands all the same.
      try {
        foca(detalhe ? detalhe->AdrockDBDateTimeEdit2 : nullptr);
      } catch (...) {
      }
      throw korva::Abort();
    }
  }

  // 15. Position on the planner: after the orders already on that day.
  if (insere || (edita && mudou(campo("Data Abate")))) {
    Query q(kBase);
    abre(q,
         QStringLiteral("SELECT /*PRG# 7184*/ COUNT(*) QUANTIDADE FROM KORVA_PEC.ORDEM_COMPRA_GADO\n"
                        " WHERE DATA_ABATE = :DATA_ABATE AND ID_ORDEM_COMPRA_GADO <> :ID_ORDEM_COMPRA_GADO"),
         {{QStringLiteral("DATA_ABATE"), campo("Data Abate").AsVariant()}, {QStringLiteral("ID_ORDEM_COMPRA_GADO"), ordem}});
    campo("campo_resource").SetAsInteger(q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("QUANTIDADE")).AsInteger());
  }

  // 16. The planner text, plain until the list is reloaded.
  {
    auto nome = [](const Field& codigo) {
      if (nuloOuZero(codigo)) return QString();
      return BuscaValor(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("CODIGO_ENTIDADE"),
                        QString(), codigo.AsVariant())
          .toString()
          .left(20);
    };
    const QString crlf = QStringLiteral("\r\n");
    campo("NUMERO_DESCRICAO_OC")
        .SetAsString(u("O.C: Nº ") + numeroCurto(campo("Número Ordem Compra")) + crlf + u("Pec: ") +
                     nome(campo("Código Pecuarista")) + crlf + u("Ass: ") + nome(campo("Código Assessor")) + crlf +
                     u("Cabeças: ") + numeroCurto(campo("CABECA")));
  }

  // 17, 18. Environmental registry and buyer, when the company asks for them.
  if (campo("NUMERO_CAR").IsNull() && parametroCompra("VALIDA_CADAST_AMBIENTAL_RURAL") == 1)
    recusa(u("Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o Cadastro "
             "Ambiental."));
  if (campo("Código Funcionário").IsNull() && parametroCompra("INFORMAR_COMPRADOR_OC") == 1)
    recusa(u("Não é possivel efetuar a compra para este pecuarista! \r\nA propriedade rural não possui o Comprador "
             "Informado."));

  // 19, 20. The company's parameter rows.
  const QString codigoEmpresa = korva::db::isNull(empresaLinha) ? QString() : QString::number(empresaLinha.toDouble(), 'g', 15);
  for (const auto& [tabela, texto] :
       {std::pair{"KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO", "Não existe parametros de Ordem de Compra de Gado configurado para a empresa "},
        std::pair{"KORVA_PEC.PARAMETROS", "Não existe parametros de Compra de Gado configurado para a empresa "}}) {
    Query q(kBase);
    abre(q, QStringLiteral("SELECT /*PRG# 3356*/ 1 EXISTE FROM %1 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA").arg(QLatin1String(tabela)),
         {{QStringLiteral("CODIGO_EMPRESA"), empresaLinha}});
    if (q.IsEmpty()) recusa(u(texto) + codigoEmpresa + QLatin1Char('.'));
  }

  // 21. Slaughter by third parties needs the rancher's warehouse.
  if (!validarOCTerceiro())
    recusa(u("É Necessário Cadastrar um Almoxarifado do tipo \"Estoque de Terceiro\" para o Pecuarista ") +
               numeroCurto(campo("Código Pecuarista")) + u(" - ") + campo("Pecuarista").AsString(),
           detalhe ? detalhe->DBEdit2 : nullptr);

  // 22, 23. Traceability and European export need the destination.
  if ((campo("RASTREADO").AsInteger() == 1 || LeValorConfig(QStringLiteral("UTILIZA_RASTREABILIDADE")).toInt() == 1) &&
      campo("SIGLA").IsNull())
    recusa(u("Atenção! O sistema está configurado para \"Utilizar Rastreabilidade\", portanto é obrigatório informar a "
             "procedência para todas as compras efetuadas, mesmo não sendo animais Rastreados!"),
           detalhe ? detalhe->DBEdt_Procedencia : nullptr);
  if (campo("HABILITADO_UE").AsInteger() == 1 && campo("ID_DESTINO_ABATE").AsString().trimmed().isEmpty())
    recusa(u("A empresa da Ordem de Compra está com o parâmetro \"Habilitado Exportação para União Européia\" "
             "marcado.\rÉ obrigatório informar a PROCEDÊNCIA neste caso."),
           detalhe ? detalhe->DBEdt_Procedencia : nullptr);

  // 24, 25. Adviser and rancher active.
  if (!nuloOuZero(campo("ID_ENTIDADE_ACESSOR")) && EntidadeAtiva(campo("ID_ENTIDADE_ACESSOR").AsFloat()) == 0)
    recusa(u("Atenção! Esse Assessor Pecuário encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
           nullptr, MsgType::Error);
  if (!nuloOuZero(campo("Código Pecuarista")) && EntidadeAtiva(campo("ID_ENTIDADE_PROPRIETARIO").AsFloat()) == 0)
    recusa(u("Atenção! Esse Pecuarista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "), nullptr,
           MsgType::Error);

  // 26. The destination's signature check.
  if (!ValidaProcedenciaConferenciaAssinatura(DataSet)) throw korva::Abort();

  // 27. A price table in force, by slaughter date or by purchase date.
  if (parametroCompra("VALIDAR_COTA_OC") == 2) {
    const Field& dia = parametroCompra("COTA_ABATE_DATA_DIGITACAO") == 1 ? campo("Data") : campo("Data Abate");
    QPrecoOriginacao->Close();
    QPrecoOriginacao->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresaLinha);
    QPrecoOriginacao->ParamByName(QStringLiteral("DATA")).SetValue(dia.AsVariant());
    QPrecoOriginacao->Open();
    Field& tabela = campo("ID_PRECO_ORIGINACAO");
    if (insere) {
      if (QPrecoOriginacao->IsEmpty())
        recusa(u("Atenção! Não existe tabela de Preço vigente na data ") + dataTexto(dia.AsDateTime()) +
                   u(". Por favor verifique!"),
               nullptr, MsgType::Error);
      tabela.SetAsVariant(QPrecoOriginacao->FieldByName(QStringLiteral("ID_PRECO_ORIGINACAO")).AsVariant());
    } else if (tabela.IsNull() && !QPrecoOriginacao->IsEmpty()) {
      tabela.SetAsVariant(QPrecoOriginacao->FieldByName(QStringLiteral("ID_PRECO_ORIGINACAO")).AsVariant());
    }
  }

  // 28. The receiving farm differs from the negotiation farm.
  if (!campo("ID_PROPRIEDADE_RURAL_RECEB").IsNull() &&
      campo("ID_PROPRIEDADE_RURAL_RECEB").AsFloat() == campo("ID_PROPRIEDADE_RURAL").AsFloat())
    recusa(u("Atenção! A Propriedade Rural do Recebimento não pode ser igual a da Negociação. Por favor verifique!"),
           nullptr, MsgType::Error);

  // 29. The daily purchase cash follows a modified order. No COMMIT: the block belongs to the
  // save's transaction and goes with its rollback.
  if (Q_Parametros->Active() && !Q_Parametros->IsEmpty() &&
      Q_Parametros->FieldByName(QStringLiteral("ATIVA_ALCADA_COMPRA")).AsInteger() == 1 && detalhe &&
      detalhe->v_modifica && campo("ID_MODIFICA_OC").AsFloat() > 0) {
    Query q(kBase);
    q.SQL().SetText(QStringLiteral("BEGIN\n"
                                   "  KORVA_PEC.pkg_alcada_compra_diaria.reprocessa_saldo_pela_oc(:codigo_empresa, "
                                   ":id_ordem_compra_gado);\n"
                                   "END;"));
    q.ParamByName(QStringLiteral("codigo_empresa")).SetValue(campo("Empresa").AsVariant());
    q.ParamByName(QStringLiteral("id_ordem_compra_gado")).SetValue(ordem);
    q.ExecSQL();
  }

  // 30. The raw-material contract of the farm in force on the slaughter date.
  const int contrato = parametroCompra("UTILIZA_CONTRATO_MP");
  if ((contrato == 1 || contrato == 2) &&
      (insere || (edita && (mudou(campo("ID_PECUARISTA")) || propriedadeMudou || mudou(campo("Data Abate")))))) {
    Q_ContratoMP->Close();
    Q_ContratoMP->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(campo("Empresa").AsVariant());
    Q_ContratoMP->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(campo("ID_PROPRIEDADE_RURAL").AsVariant());
    Q_ContratoMP->ParamByName(QStringLiteral("DATA_ABATE")).SetValue(campo("Data Abate").AsVariant());
    Q_ContratoMP->Open();
    if (!Q_ContratoMP->IsEmpty())
      for (const char* c : {"id_contrato_mp", "data_vigencia_inicial", "data_vigencia_final", "dias_media_indicadores"})
        campo(c).SetAsVariant(Q_ContratoMP->FieldByName(u(c)).AsVariant());
  }
}
