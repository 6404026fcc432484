/*
 * Drives the purchase-order window: it loads the orders of one production line for a span of days
 * around a base date and shows them on a planner, where an order can be opened or dragged to
 * another day. A search runs from the current row of Q_Empresa, through the company parameters and
 * the approval right, to MainTable, whose rows the planner turns into coloured items. The
 * parameter queries have to be open before MainTable, because item colours and situation buttons
 * read them. The detail window works on the same MainTable, and the checks near the end answer for
 * its current row. Changes are cached there and reach the database through statements generated
 * from kColunas.
 */
#include "module/purchase_orders/U_OrdemCompra.h"

#include "module/framework/BotaoBarra.h"
#include "module/purchase_orders/U_OrdemCompraSQL.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <utility>

#include "module/core/U_KORVA.h"
#include "module/framework/C_DetailGrid5.h"
#include "platform/db/Field.h"
#include "platform/db/RowVersion.h"
#include "platform/db/UpdateSql.h"
#include "platform/db/Value.h"
#include "platform/report/Report.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Prompts.h"

// A QPointer turns null by itself when the window is destroyed, so code that reaches the window
// through it has to test it first.
QPointer<TF_OrdemCompra> F_OrdemCompra;

using korva::db::Dataset;
using korva::db::Query;
using korva::ui::Label;
using korva::ui::SpeedButton;

namespace {

// The connection name given to the queries this code creates; the short-lived local ones use it as
// well as those kept for the life of the window.
const QString kBase = QStringLiteral("Data_Base");

// --- the purchase-order row

// The columns the update statements write and the fields they come from.
enum Escrita { M = 1, I = 2 };
// One column of the order row. The update and insert statements are both generated from this list,
// so a column added here is written without touching any SQL text.
struct Coluna {
  // Plain ASCII, which is why it is read as Latin-1, while the field name beside it can carry
  // accents and has to be decoded as UTF-8.
  const char* coluna;
  const char* campo;  // in UTF-8
  int escrita;
};
// The mask decides when a column can change. ID_LINHA_PRODUCAO and the two approval columns carry
// only I, so saving an existing order through MainTable never rewrites them. Columns with only M,
// such as JUSTIFICATIVA_CANCELAMENTO, are left out of the INSERT and can be stored only by a later
// update. The key is not listed, because defineAtualizacao writes it by hand.
const Coluna kColunas[] = {
    {"DATA_COMPRA", "Data", M | I},
    {"CODIGO_FUNCIONARIO", "Código Funcionário", M | I},
    {"USUARIO", "Comprador", M | I},
    {"VALOR_TOTAL", "Valor Total", M | I},
    {"SITUACAO", "Situação", M | I},
    {"CODIGO_EMPRESA", "Empresa", M | I},
    {"ID_PROPRIEDADE_RURAL", "ID_PROPRIEDADE_RURAL", M | I},
    {"ID_ENTIDADE_ACESSOR", "ID_ENTIDADE_ACESSOR", M | I},
    {"ID_ENTIDADE_PROPRIETARIO", "ID_ENTIDADE_PROPRIETARIO", M | I},
    {"QUANTIDADE_CAMINHAO", "Quantidade Caminhão", M | I},
    {"DATA_EMBARQUE", "Data Embarque", M | I},
    {"DATA_ABATE", "Data Abate", M | I},
    {"PESAR_BALANCA", "Pesar Balança", M | I},
    {"PESO_MORTO", "Peso Morto", M | I},
    {"FUNRURAL_LIVRE", "Funrural", M | I},
    {"OBSERVACAO", "Observação", M | I},
    {"OBSERVACAO_RECEBIMENTO", "Observação Recebimento", M | I},
    {"ALIQUOTA_ICMS", "ALIQUOTA_ICMS", M | I},
    {"REDUCAO_ICMS", "REDUCAO_ICMS", M | I},
    {"VALOR_ICMS", "VALOR_ICMS", M | I},
    {"VALOR_FUNRURAL", "VALOR_FUNRURAL", M | I},
    {"ALIQUOTA_FUNRURAL", "ALIQUOTA_FUNRURAL", M | I},
    {"USUARIO_FECHAMENTO", "USUARIO_FECHAMENTO", M | I},
    {"DATA_FECHAMENTO", "DATA_FECHAMENTO", M | I},
    {"DATA_APROVACAO", "DATA_APROVACAO", I},
    {"USUARIO_APROVACAO", "USUARIO_APROVACAO", I},
    {"DATA_EMISSAO", "DATA_EMISSAO", M | I},
    {"PORCENTAGEM_COMISSAO", "PORCENTAGEM_COMISSAO", M | I},
    {"VALOR_COMISSAO", "VALOR_COMISSAO", M | I},
    {"KM_FRETE", "KM_FRETE", M | I},
    {"VALOR_TOTAL_FRETE", "VALOR_TOTAL_FRETE", M | I},
    {"TOTAL_PAUTA", "TOTAL_PAUTA", M | I},
    {"CABECA", "CABECA", M | I},
    {"COMPRA_TRANSFERENCIA", "COMPRA_TRANSFERENCIA", M | I},
    {"CODIGO_INDICE", "Código Moeda", M | I},
    {"TIPO_FRETE", "Tipo Frete", M | I},
    {"CODIGO_TRANSPORTADORA", "Código Transportadora", M | I},
    {"ID_LINHA_PRODUCAO", "ID_LINHA_PRODUCAO", I},
    {"TIPO_ABATE", "TIPO_ABATE", M | I},
    {"PARTICIPA_PROGRAMA_BONUS", "PARTICIPA_PROGRAMA_BONUS", M | I},
    {"JUSTIFICATIVA_CANCELAMENTO", "justificativa_cancelamento", M},
    {"DESCONSIDERA_DESPESA_ACESSORIA", "desconsidera_despesa_acessoria", M | I},
    {"RASTREADO", "RASTREADO", M | I},
    {"ID_DESTINO_ABATE", "ID_DESTINO_ABATE", M | I},
    {"NUMERO_MONITORAMENTO_TAC", "NUMERO_MONITORAMENTO_TAC", M | I},
    {"ID_ORDEM_COMPRA_INTEGRACAO", "ID_ORDEM_COMPRA_INTEGRACAO", M | I},
    {"PESO_ORIGEM", "PESO_ORIGEM", M | I},
    {"RENDIMENTO_NEGOCIADO", "RENDIMENTO_NEGOCIADO", M | I},
    {"RENDIMENTO_REAL", "RENDIMENTO_REAL", M | I},
    {"QUEBRA_PESO_VIAGEM_CB", "QUEBRA_PESO_VIAGEM_CB", M | I},
    {"QUEBRA_SOBRA_CB", "QUEBRA_SOBRA_CB", M | I},
    {"PREJUIZO_LUCRO_LOTE", "PREJUIZO_LUCRO_LOTE", M | I},
    {"OBSERVACAO_TRANSPORTE", "OBSERVACAO_TRANSPORTE", M | I},
    {"AUMENTO_DIMINUICAO_CUSTO", "AUMENTO_DIMINUICAO_CUSTO", M | I},
    {"ID_ENTIDADE_RESPONSAVEL_ABATE", "ID_ENTIDADE_RESPONSAVEL_ABATE", M | I},
    {"PRIORIDADE_SOLICITACAO", "PRIORIDADE_SOLICITACAO", M | I},
    {"ID_PRECO_ORIGINACAO", "ID_PRECO_ORIGINACAO", M | I},
    {"JUSTIFICATIVA_ACIMA_TABELA", "JUSTIFICATIVA_ACIMA_TABELA", M | I},
    {"NUMERO_MONIT_TAC_RECEB", "NUMERO_MONIT_TAC_RECEB", M | I},
    {"ID_PROPRIEDADE_RURAL_RECEB", "ID_PROPRIEDADE_RURAL_RECEB", M | I},
    {"ID_ENTIDADE_PROPRIETARIO_RECEB", "ID_ENTIDADE_PROPRIETARIO_RECEB", M | I},
    {"NEGOCIACAO_MERCADO_FUTURO", "NEGOCIACAO_MERCADO_FUTURO", M | I},
    {"SITUACAO_NEGOCIACAO_M_FUTURO", "SITUACAO_NEGOCIACAO_M_FUTURO", M | I},
    {"RESPOSTA_NEGOCIACAO_M_FUTURO", "RESPOSTA_NEGOCIACAO_M_FUTURO", M},
    {"JUSTIFICA_RECUSA_NEGOCIACAO", "JUSTIFICA_RECUSA_NEGOCIACAO", M},
    {"IMPRIMIR_ETIQUETA_COURO", "imprimir_etiqueta_couro", M | I},
    {"DIAS_PRAZO_NEGOCIADO", "dias_prazo_negociado", M | I},
    {"ID_CONTRATO_MP", "id_contrato_mp", M | I},
    {"LIBERADO_PARA_ACERTO", "liberado_para_acerto", M},
    {"USUARIO_LIBERACAO_ACERTO", "USUARIO_LIBERACAO_ACERTO", M},
    {"DATA_LIBERACAO_ACERTO", "DATA_LIBERACAO_ACERTO", M},
    {"PESO_APLICADO_CONTRATO", "PESO_APLICADO_CONTRATO", M},
    {"VALOR_BASE_MACHO", "VALOR_BASE_MACHO", M},
    {"PERCENTUAL_ACRESCIMO_FUNRURAL", "PERCENTUAL_ACRESCIMO_FUNRURAL", M},
    {"AJUSTE_MACHO_PRAZO", "AJUSTE_MACHO_PRAZO", M},
    {"TIPO_AJUSTE_MACHO_PRAZO", "TIPO_AJUSTE_MACHO_PRAZO", M},
};

// A field as a bind name: quoted unless it is a plain upper-case identifier.
QString parametro(const QString& campo) {
  // Compiled once and kept. KM_FRETE matches and becomes :KM_FRETE; "Data Abate" has a space and
  // lower-case letters, so it becomes :"Data Abate". A lower-case name such as id_contrato_mp is
  // quoted too, which keeps its case as written.
  static const QRegularExpression simples(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
  return QLatin1Char(':') + (simples.match(campo).hasMatch() ? campo : QLatin1Char('"') + campo + QLatin1Char('"'));
}

// Builds the three statements MainTable uses to write its cached changes. The OLD_ prefix in the
// WHERE clauses asks for the key as it was read, so the row is found by its stored number whatever
// the edit did to the field.
void defineAtualizacao(korva::db::UpdateSql& upd) {
  // colunas and valores grow together in the loop, one entry each per inserted column. That
  // pairing is what lines up the n-th bind with the n-th column of the INSERT, so neither list may
  // be extended alone.
  QStringList sets, colunas, valores;
  for (const Coluna& c : kColunas) {
    const QString campo = parametro(QString::fromUtf8(c.campo));
    // For KM_FRETE this yields "KM_FRETE = :KM_FRETE", and for DATA_ABATE it yields DATA_ABATE =
    // :"Data Abate". The lines are joined with commas afterwards, so none may end in one.
    if (c.escrita & M) sets << QStringLiteral("       %1 = %2").arg(QLatin1String(c.coluna), campo);
    if (c.escrita & I) {
      colunas << QLatin1String(c.coluna);
      valores << campo;
    }
  }
  // An order another session saved since the window read it is not overwritten: the save is refused.
  upd.ModifySQL().SetText(QStringLiteral("UPDATE /*PRG# 3356*/ KORVA_PEC.ORDEM_COMPRA_GADO SET\n") + sets.join(QStringLiteral(",\n")) +
                          QStringLiteral("\n WHERE ID_ORDEM_COMPRA_GADO = :\"OLD_Número Ordem Compra\"\n   AND ") +
                          korva::db::rowVersionCondition(QStringLiteral("VERSAO_REGISTRO")));
  // The key column and its bind stand first in both lists, ahead of the generated ones. Its value
  // is the sequence number MainTableAfterInsert put in the row, so the number is known before the
  // row is stored.
  upd.InsertSQL().SetText(QStringLiteral("INSERT /*PRG# 3356*/ INTO KORVA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, ") +
                          colunas.join(QStringLiteral(", ")) + QStringLiteral(")\nVALUES (:\"Número Ordem Compra\", ") +
                          valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
  upd.DeleteSQL().SetText(QStringLiteral("DELETE /*PRG# 3356*/ FROM KORVA_PEC.ORDEM_COMPRA_GADO\n"
                                         " WHERE ID_ORDEM_COMPRA_GADO = :\"OLD_Número Ordem Compra\""));
}

// --- display

const char* const kTresDecimais[] = {"PESO_ORIGEM", "PESO_LIQUIDO_BALANCAO", "QUEBRA_PESO_VIAGEM_CB", "QUEBRA_SOBRA_CB"};
// Names that are not in the opened dataset do no harm here, since formato skips them. A field
// belongs in only one of the two lists: MainTableAfterOpen applies this one last, so its mask
// would win.
const char* const kDuasDecimais[] = {
    "Distância Terra", "Distância Asfalto", "Distância Total", "Valor Total", "ALIQUOTA_ICMS", "REDUCAO_ICMS",
    "VALOR_ICMS", "VALOR_FUNRURAL", "ALIQUOTA_FUNRURAL", "KM_FRETE", "VALOR_TOTAL_FRETE", "TOTAL_PAUTA", "CABECA",
    "VALOR_COMISSAO", "RENDIMENTO_NEGOCIADO", "RENDIMENTO_REAL", "PREJUIZO_LUCRO_LOTE", "AUMENTO_DIMINUICAO_CUSTO",
    "media_indicadores", "peso_aplicado_indicadores", "media_hedge", "peso_aplicado_hedge", "valor_fat_base",
    "valor_fat_prazo", "valor_fat_funrural", "valor_fat_acerto", "VALOR_BASE_MACHO", "AJUSTE_MACHO_PRAZO",
    "PESO_APLICADO_CONTRATO"};

// Uses FindField and tests the result, so a list statement that lacks the column simply goes
// without the mask.
void formato(Dataset& d, const char* campo, const QString& mascara) {
  if (korva::db::Field* f = d.FindField(QString::fromUtf8(campo))) f->SetDisplayFormat(mascara);
}

// The glyphs of the situation buttons: small drawn marks, one colour each.
QPixmap glifo(const QColor& cor, const QString& marca) {
  // A new pixmap has undefined content, so it is cleared to transparent before drawing. The
  // 14-pixel disc starts at 1,1 and leaves a one-pixel rim on each side of the 16, room for the
  // smoothed edge.
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(cor);
  g.setPen(Qt::NoPen);
  g.drawEllipse(1, 1, 14, 14);
  g.setPen(Qt::white);
  QFont f = g.font();
  f.setPixelSize(10);
  f.setBold(true);
  g.setFont(f);
  g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, marca);
  return p;
}

}  // namespace

// Builds the window in dependency order: toolbar and click handlers, datasets with their SQL and
// events, then the filter panel, planner and situation panel that refer to those datasets. Nothing
// is loaded here; the first search comes from FormShow.
TF_OrdemCompra::TF_OrdemCompra(QWidget* owner) : TF_EntryGrid5(owner) {
  SetName(QStringLiteral("F_OrdemCompra"));
  SetCaption(QStringLiteral("Ordens de Compra de Matéria Prima"));
  resize(1100, 640);

  // Toolbar: the window's own buttons after the inherited ones, before "&Sair".
  auto botao = [this](const char* nome, const QString& texto, const QString& dica) {
    return framework::BotaoBarra(ToolBar1, nome, texto, dica);
  };
  b_enviar = botao("b_enviar", QStringLiteral("&Enviar"), QStringLiteral("Imprime relatório de conferência"));
  btnReprogramar = botao("btnReprogramar", QStringLiteral("&Reprogramar"),
                         QStringLiteral("Reprogramar ordem de compra para outra data de abate"));
  btnFecharPrevisao = botao("btnFecharPrevisao", QStringLiteral("&Fechar Previsão Abate"),
                            QStringLiteral("Fechar Previsão Escala Abate"));
  B_Pesquisa_Principal->setVisible(true);
  // The order of this list is the order on the toolbar. Q_Parametro_CompraAfterOpen passes the
  // same list again, so a button added or moved here has to be changed there too.
  framework::ArrangeToolBar({B_Novo, B_Altera, B_Exclui, B_Localiza, B_Pesquisa_Principal, B_Filtro, B_Print, b_enviar,
                             btnReprogramar, btnFecharPrevisao, B_Sair});

  // New, alter and delete, from the toolbar as well as from the menu, share one handler. It tells
  // them apart by the sender pointer, so each control has to hand itself over as s.
  B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
  B_Altera->OnClick = [this](QObject* s) { B_NovoClick(s); };
  B_Exclui->OnClick = [this](QObject* s) { B_NovoClick(s); };
  Novo1->OnClick = [this](QObject* s) { B_NovoClick(s); };
  Altera1->OnClick = [this](QObject* s) { B_NovoClick(s); };
  Exclui1->OnClick = [this](QObject* s) { B_NovoClick(s); };
  B_Pesquisa_Principal->OnClick = [this](QObject* s) { B_Pesquisa_PrincipalClick(s); };
  b_enviar->OnClick = [this](QObject* s) { b_enviarClick(s); };
  btnReprogramar->OnClick = [this](QObject* s) { btnReprogramarClick(s); };
  btnFecharPrevisao->OnClick = [this](QObject* s) { btnFecharPrevisaoClick(s); };

  // Datasets.
  ownedEmpresa_ = std::make_unique<Query>(kBase);
  // The unique_ptr owns the query and the plain pointer is only the name the rest of the code
  // uses. It must not be deleted, and it is dangling once the owner is reset in the destructor.
  // The other queries created here follow the same pattern.
  Q_Empresa = ownedEmpresa_.get();
  Q_Empresa->SetName(QStringLiteral("Q_Empresa"));
  // DECODE gives 1 to lines of the company that Get_Empresa returns and 2 to the others. ORDER BY
  // 4, 3 sorts on that mark and then on the description, so the session's own lines come first and
  // FormShow can start on row one. The numbers are column positions: inserting a column before the
  // fourth changes the sorting.
  Q_Empresa->SQL().SetText(QStringLiteral(
      "SELECT L.ID_LINHA_PRODUCAO id_linha_producao, L.CODIGO_EMPRESA codigo_empresa, L.DESCRICAO descricao,\n"
      "       DECODE(L.CODIGO_EMPRESA, KORVA.PKG_KORVA.Get_Empresa, 1, 2) campo_ordem,\n"
      "       L.PESAGEM_ITEM_RECEBIMENTO pesagem_item_recebimento, L.UTILIZA_INTEG_API_MORVELAN utiliza_integ_api_morvelan\n"
      "  FROM KORVA_PCP.LINHA_PRODUCAO L, KORVA_FIS.EMPRESA E\n"
      " WHERE L.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
      "   AND L.ATIVA = 1\n"
      "   AND L.TIPO_PROCESSO = 'M'\n"
      "   AND KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1\n"
      " ORDER BY 4, 3"));
  ownedLinha_ = std::make_unique<korva::db::DataSource>(Q_Empresa);
  DS_Linha = ownedLinha_.get();

  ownedParametroCompra_ = std::make_unique<Query>(kBase);
  Q_Parametro_Compra = ownedParametroCompra_.get();
  Q_Parametro_Compra->SetName(QStringLiteral("Q_Parametro_Compra"));
  // The unit 'A' is delivered as '@', so code reading UNIDADE_COMPRA has to compare with '@'. The
  // two columns wrapped in NVL read as 0 when they are empty in the table.
  Q_Parametro_Compra->SQL().SetText(QStringLiteral(
      "SELECT P.CODIGO_EMPRESA, P.CATEGORIA_ENTRADA_CT, DECODE(UNIDADE_COMPRA, 'A', '@', UNIDADE_COMPRA) UNIDADE_COMPRA,\n"
      "       P.VISUALIZA_COMPRA_TRANSFERENCIA, P.UTILIZA_LIBERACAO_PRECO, P.PROGRAMA_BONUS,\n"
      "       P.VALIDA_CADAST_AMBIENTAL_RURAL, P.INFORMAR_COMPRADOR_OC, P.CONTROLE_DESCONTO, P.CONTA_BANCARIA_FAVORECIDO,\n"
      "       P.UTILIZA_FECHAMENTO_PREVISAO, P.UTILIZA_INTEGRACAO_NICEPLANET, P.NICEPLANET_CODIGO_UNIDADE,\n"
      "       P.VISUALIZA_NEGOCIACAO_PESO_VIVO, P.VALIDAR_COTA_OC, P.VALIDAR_COTA_METODO, P.COTA_ABATE_DATA_DIGITACAO,\n"
      "       P.APROVACAO_PRECO_ACIMA_WF, P.SEGMENTAR_ACERTO_VIVO_DESTINO, P.ACEITE_NEGOCIACAO_FUTURA,\n"
      "       P.NEGOCIACAO_PESO_VIVO_LOTE, NVL(INFORMAR_GUIA_RECOLHIMENTO,0) INFORMAR_GUIA_RECOLHIMENTO,\n"
      "       P.OBRIGAT_NUMERO_MONITORAMENTO, p.informar_preco_tabela_oc, NVL(P.UTILIZA_CONTRATO_MP, 0) UTILIZA_CONTRATO_MP\n"
      "  FROM KORVA_PEC.PARAMETRO_ORDEM_COMPRA_GADO P\n"
      " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
  // Ties the visibility of the forecast button to this query: each reopening for another company
  // decides again whether btnFecharPrevisao is shown.
  Q_Parametro_Compra->AfterOpen = [this](Dataset& d) { Q_Parametro_CompraAfterOpen(d); };

  ownedParametros_ = std::make_unique<Query>(kBase);
  Q_Parametros = ownedParametros_.get();
  Q_Parametros->SetName(QStringLiteral("Q_Parametros"));
  Q_Parametros->SQL().SetText(QStringLiteral(
      "SELECT FILTRA_ORDEM_FECHADA, APROVACAO_ORDEM_COMPRA, BLOQ_NEGOCIACAO_OC_APROVADA, IMPRIME_DESPESAS_ACESSORIAS_OC,\n"
      "       NVL(ATIVA_ALCADA_COMPRA,0) ATIVA_ALCADA_COMPRA\n"
      "  FROM KORVA_PEC.PARAMETROS\n"
      " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));

  // The user matches exactly: a user name is never a pattern.
  ownedPermissao_ = std::make_unique<Query>(kBase);
  Q_Permissao = ownedPermissao_.get();
  Q_Permissao->SetName(QStringLiteral("Q_Permissao"));
  // Returns a row only if the user holds the approval right in that company, so an empty result
  // means no right. Both sides are trimmed, here in SQL and in abreParametros for the bound value,
  // so padding blanks do not defeat the match.
  Q_Permissao->SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 3356*/ TRIM(USUARIO) USUARIO\n"
      "  FROM KORVA_PEC.PERMISSAO_APROVACAO\n"
      " WHERE CODIGO_EMPRESA = :EMPRESA\n"
      "   AND TRIM(USUARIO) = :USUARIO"));

  // Header look-ups: a farm's latest block row.
  ownedVerificaSituacao_ = std::make_unique<Query>(kBase);
  Q_VerificaSituacao = ownedVerificaSituacao_.get();
  Q_VerificaSituacao->SetName(QStringLiteral("Q_VerificaSituacao"));
  // The subquery picks the newest date of the farm. If two rows share that date both come back,
  // ordered by id, so the row with the highest id stands last.
  Q_VerificaSituacao->SQL().SetText(QStringLiteral(
      "SELECT H.TIPO \"Tipo\", H.SITUACAO_APROVACAO, H.MOTIVO \"Motivo\", H.DATA\n"
      "  FROM KORVA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE H\n"
      " WHERE H.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL\n"
      "   AND H.DATA = (SELECT MAX(U.DATA) FROM KORVA_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE U\n"
      "                  WHERE U.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL)\n"
      " ORDER BY H.ID_HISTORICO_BLOQUEIO"));
  DescrevePrecoOriginacao();
  DescreveVerificacoes();
  DescreveRelatorios();

  MainTable->SetName(QStringLiteral("MainTable"));
  // The SQL text, the update statements and the events are in place before anything opens
  // MainTable. The first load therefore already passes through these handlers.
  MainTable->SQL().SetText(OrdemCompraSQL::ListaOrdens());
  defineAtualizacao(*UPD_MainTable);
  MainTable->AfterInsert = [this](Dataset& d) { MainTableAfterInsert(d); };
  MainTable->AfterScroll = [this](Dataset& d) { MainTableAfterScroll(d); };
  MainTable->BeforePost = [this](Dataset& d) { MainTableBeforePost(d); };
  MainTable->BeforeDelete = [this](Dataset& d) { MainTableBeforeDelete(d); };
  MainTable->BeforeClose = [this](Dataset& d) { MainTableBeforeClose(d); };

  // Line and base date.
  Panel_Filtro = new korva::ui::Panel(this, QStringLiteral("Panel_Filtro"));
  Label1 = new Label(Panel_Filtro, QStringLiteral("Label1"), QStringLiteral("Linha Produção"));
  Label1->setGeometry(8, 10, 100, 20);
  DBLookupComboBox1 = new korva::ui::DbLookupComboBox(Panel_Filtro, QStringLiteral("DBLookupComboBox1"));
  // The list shows the description while the key is the line id. The search does not read the
  // combo, though: it takes company and line from the current row of Q_Empresa, which escolheLinha
  // keeps in step with the combo.
  DBLookupComboBox1->KeyField = QStringLiteral("ID_LINHA_PRODUCAO");
  DBLookupComboBox1->ListField = QStringLiteral("DESCRICAO");
  DBLookupComboBox1->SetListSource(DS_Linha);
  DBLookupComboBox1->setGeometry(110, 6, 280, 26);
  // A pick from the drop-down list reloads at its close-up, which also comes without a new
  // pick; a line changed by the keyboard with the list closed reloads at once.
  connect(DBLookupComboBox1, &QComboBox::activated, this, [this](int indice) {
    korva::ui::dispatch([this, indice] {
      // The dataset row moves at once in both cases, so the reload finds the new line whether it
      // runs right here or later at the close-up.
      escolheLinha(indice);
      if (!DBLookupComboBox1->CloseUpPending()) DBLookupComboBox1CloseUp(DBLookupComboBox1);
    });
  });
  DBLookupComboBox1->OnCloseUp = [this](QObject* s) { DBLookupComboBox1CloseUp(s); };
  Label3 = new Label(Panel_Filtro, QStringLiteral("Label3"), QStringLiteral("Data Base"));
  Label3->setGeometry(410, 10, 70, 20);
  cxDatePeriodo = new korva::ui::DateEdit(Panel_Filtro, QStringLiteral("cxDatePeriodo"));
  cxDatePeriodo->setGeometry(482, 6, 110, 26);

  // The planner.
  DBPeriodSource1 = new korva::ui::PeriodSource(this, QStringLiteral("DBPeriodSource1"));
  // Start and end come from the same field, so an order occupies exactly the day of its slaughter
  // date.
  DBPeriodSource1->StartTimeField = QStringLiteral("Data Abate");
  DBPeriodSource1->EndTimeField = QStringLiteral("Data Abate");
  // This key comes back as ItemKey when an item is dragged, and DBPlanner2ItemMove locates the
  // order by it. The two must name the same field.
  DBPeriodSource1->KeyField = QStringLiteral("Número Ordem Compra");
  DBPeriodSource1->PositionField = QStringLiteral("campo_resource");
  DBPeriodSource1->NotesField = QStringLiteral("NUMERO_DESCRICAO_OC");
  // Matches SetPositions(100) on the planner below; the limit on the source and the positions the
  // planner offers have to be changed together.
  DBPeriodSource1->MaxPositions = 100;
  DBPeriodSource1->OnFieldsToItem = [this](QObject* s, Dataset& f, korva::ui::PlannerItem& i) {
    DBPeriodSource1FieldsToItem(s, f, i);
  };
  DBPeriodSource1->SetDataSource(DS_MainTable);
  DBPlanner2 = new korva::ui::DbPlanner(this, QStringLiteral("DBPlanner2"));
  DBPlanner2->SetPositions(100);
  DBPlanner2->SetPositionWidth(90);
  DBPlanner2->SetItemSource(DBPeriodSource1);
  DBPlanner2->OnItemDblClick = [this](QObject* s, korva::ui::PlannerItem& i) { DBPlanner2ItemDblClick(s, i); };
  DBPlanner2->OnItemMove = [this](QObject* s, korva::ui::PlannerItem& i, int fb, int fe, int fp, int tb, int te,
                                  int tp) { DBPlanner2ItemMove(s, i, fb, fe, fp, tb, te, tp); };

  // Situation buttons and the colour legend.
  Panel_Situacao = new korva::ui::Panel(this, QStringLiteral("Panel_Situacao"));
  // The buttons start disabled, because before a load there is no order to act on; AtivaBotoes
  // sets them from the current row. Without a focus policy a click does not take the keyboard
  // focus from the control that has it.
  auto situacao = [this](const char* nome, const QString& texto, int x) {
    auto* b = new SpeedButton(Panel_Situacao, QString::fromLatin1(nome), texto);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setGeometry(x, 4, 100, 28);
    b->setEnabled(false);
    return b;
  };
  SpeedButton1 = situacao("SpeedButton1", QStringLiteral("&Fechar"), 6);
  SpeedButton2 = situacao("SpeedButton2", QStringLiteral("&Cancelar"), 110);
  SpeedButton3 = situacao("SpeedButton3", QStringLiteral("C&alcular"), 214);
  SpeedButton4 = situacao("SpeedButton4", QStringLiteral("A&provar"), 318);
  SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
  SpeedButton3->OnClick = [this](QObject* s) { SpeedButton3Click(s); };
  SpeedButton4->OnClick = [this](QObject* s) { SpeedButton4Click(s); };
  // The colour names have to agree with the table in DBPeriodSource1FieldsToItem. In Qt the name
  // "green" is 0,128,0, "purple" is 128,0,128 and "fuchsia" is 255,0,255, the same values written
  // there as numbers.
  auto legenda = [this](const char* nome, const QString& texto, const char* cor, int x) {
    auto* l = new Label(Panel_Situacao, QString::fromLatin1(nome), texto);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(QLatin1String(cor)));
    l->setPalette(p);
    l->setGeometry(x, 10, 80, 18);
    return l;
  };
  Label2 = legenda("Label2", QStringLiteral("Legenda:"), "black", 440);
  Label7 = legenda("Label7", QStringLiteral("Pendentes"), "black", 515);
  Label8 = legenda("Label8", QStringLiteral("Fechadas"), "red", 590);
  Label9 = legenda("Label9", QStringLiteral("Aprovadas"), "blue", 660);
  Label10 = legenda("Label10", QStringLiteral("Recebidas"), "green", 735);
  Label11 = legenda("Label11", QStringLiteral("Calculadas"), "purple", 810);
  Label12 = legenda("Label12", QStringLiteral("Canceladas"), "fuchsia", 890);
  QFont negrito = Label2->font();
  negrito.setBold(true);
  Label2->setFont(negrito);

  // The Image labels are hidden stores for pixmaps. AtivaBotoes swaps them onto the situation
  // buttons, for instance the return arrow in place of the closing mark once an order is closed.
  ImageRetorna = imagem(QStringLiteral("ImageRetorna"));
  ImageRetorna->setPixmap(glifo(QColor(0x80, 0x80, 0x80), QStringLiteral("↶")));
  // The detail window's billing-release button shows it while the lot is not yet released.
  ImageAvanca = imagem(QStringLiteral("ImageAvanca"));
  ImageAvanca->setPixmap(glifo(QColor(0x00, 0x80, 0x00), QStringLiteral("↷")));
  ImageFechar = imagem(QStringLiteral("ImageFechar"));
  ImageFechar->setPixmap(glifo(Qt::red, QStringLiteral("F")));
  ImageCancelar = imagem(QStringLiteral("ImageCancelar"));
  ImageCancelar->setPixmap(glifo(QColor(0xFF, 0x00, 0xFF), QStringLiteral("×")));
  ImageCalcular = imagem(QStringLiteral("ImageCalcular"));
  ImageCalcular->setPixmap(glifo(QColor(0x80, 0x00, 0x80), QStringLiteral("=")));
  ImageAprovar = imagem(QStringLiteral("ImageAprovar"));
  ImageAprovar->setPixmap(glifo(Qt::blue, QStringLiteral("✓")));
  ImageDesfazCalcular = imagem(QStringLiteral("ImageDesfazCalcular"));
  ImageDesfazCalcular->setPixmap(glifo(QColor(0x80, 0x00, 0x80), QStringLiteral("↶")));
  defineGlifo(SpeedButton1, ImageFechar);
  defineGlifo(SpeedButton2, ImageCancelar);
  defineGlifo(SpeedButton3, ImageCalcular);
  defineGlifo(SpeedButton4, ImageAprovar);
}

// Takes the links apart from the outside in: first the controls that read the datasets, then the
// data source, then the query it points to. Resetting Q_Empresa first would leave the combo and
// DS_Linha holding a pointer to a destroyed object.
TF_OrdemCompra::~TF_OrdemCompra() {
  // The handler captures this window and asks the planner for its selection. Dropping it here
  // keeps a close of MainTable later in the teardown from calling into parts that no longer exist.
  MainTable->BeforeClose = nullptr;
  // The planner and the combo let go of their data sources before the datasets go.
  DBPeriodSource1->SetDataSource(nullptr);
  DBLookupComboBox1->SetListSource(nullptr);
  ownedLinha_.reset();
  ownedEmpresa_.reset();
}

// Makes a label that is a child of the window, so Qt deletes it along with the window, and hides
// it, since it only carries a pixmap.
Label* TF_OrdemCompra::imagem(const QString& nome) {
  auto* l = new Label(this, nome);
  l->setVisible(false);
  return l;
}

// Sets the icon and records the name of the label it came from. An icon cannot be traced back to
// its source, so the name in the "Glyph" property is what Glifo reads to tell which mark a button
// shows.
void TF_OrdemCompra::defineGlifo(SpeedButton* botao, Label* imagem) {
  botao->setIcon(QIcon(imagem->pixmap()));
  botao->setProperty("Glyph", imagem->objectName());
}

QString TF_OrdemCompra::Glifo(const SpeedButton* Botao) { return Botao->property("Glyph").toString(); }

void TF_OrdemCompra::resizeEvent(QResizeEvent* e) {
  TF_EntryGrid5::resizeEvent(e);
  const int w = e->size().width();
  const int h = e->size().height();
  // QRect::bottom() is top + height - 1, hence the + 1 to reach the first free row under the
  // toolbar.
  const int topo = Panel_ToolBar->geometry().bottom() + 1;
  Panel_Filtro->setGeometry(0, topo, w, 38);
  Panel_Situacao->setGeometry(0, h - 36, w, 36);
  // The planner takes what is left between the 38-pixel filter panel and the 36-pixel situation
  // panel. With h = 640 and topo = 40 that is 640 - 36 - 40 - 38 = 526. When the window is too low
  // the result would be negative, so it stops at 0.
  DBPlanner2->setGeometry(0, topo + 38, w, std::max(0, h - 36 - topo - 38));
}

// --- lifecycle

void TF_OrdemCompra::FormShow(QObject* Sender) {
  TF_EntryGrid5::FormShow(Sender);
  reposicionar_calendario = true;
  Q_Empresa->Close();
  Q_Empresa->Open();
  escolheLinha(0);
  // The base date comes from the server's clock, so a workstation with a wrong date still opens on
  // the right days.
  cxDatePeriodo->SetDate(DataHoraServidor().date());
  B_Localiza->Click();
  AtivaBotoes(MainTable);
}

// The chosen line is the current row of Q_Empresa: the combo's items are its rows in order.
void TF_OrdemCompra::escolheLinha(int indice) {
  // Without an open, filled list there is no row to choose. The test also protects the next line,
  // as an empty list would give std::clamp an upper bound of -1, below its lower one.
  if (!Q_Empresa->Active() || Q_Empresa->IsEmpty()) return;
  indice = std::clamp(indice, 0, Q_Empresa->RecordCount() - 1);
  // Combo indexes count from 0 and record numbers from 1, so index 2 selects record 3. An index of
  // -1, a combo with nothing chosen, is raised to 0 and selects the first line.
  Q_Empresa->SetRecNo(indice + 1);
  if (DBLookupComboBox1->currentIndex() != indice) {
    // Silences the combo while its index is corrected. This method only selects; whether a reload
    // follows is up to the caller.
    const QSignalBlocker bloqueio(DBLookupComboBox1);
    DBLookupComboBox1->setCurrentIndex(indice);
  }
}

// The parameter rows and the approval right follow the company of the line in use.
void TF_OrdemCompra::abreParametros() {
  // Has to run after a line was chosen and before MainTable opens. AtivaBotoes reads Q_Parametros
  // and Q_Permissao on each scroll, and the planner items read Q_Parametro_Compra. Opening them
  // after the list would colour and enable by the previous company's values.
  const QVariant empresa = Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant();
  Q_Parametros->Close();
  Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
  Q_Parametros->Open();
  Q_Parametro_Compra->Close();
  Q_Parametro_Compra->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
  Q_Parametro_Compra->Open();
  Q_Permissao->Close();
  Q_Permissao->ParamByName(QStringLiteral("USUARIO")).SetAsString(UsuarioAtual().trimmed());
  Q_Permissao->ParamByName(QStringLiteral("EMPRESA")).SetValue(empresa);
  Q_Permissao->Open();
}

// One full search. Closing MainTable triggers MainTableBeforeClose, which remembers the selected
// order, and opening it triggers MainTableAfterOpen, which returns to that order. In between, the
// statement gets its company, line, situations and period.
void TF_OrdemCompra::B_LocalizaClick(QObject* Sender) {
  TF_EntryGrid5::B_LocalizaClick(Sender);
  abreParametros();

  MainTable->Close();
  MainTable->Prepare();
  const QVariant empresa = Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant();
  const QVariant linha = Q_Empresa->FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsVariant();
  MainTable->ParamByName(QStringLiteral("EMPRESA")).SetValue(empresa);
  MainTable->ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).SetValue(linha);
  // These parameters are bound to 0 and ABATE below to 1. ID_ORDEM_EM_USO is among them:
  // ReabreListaNaOrdem may have left an order number there, and a normal search has to start
  // without an order in hand.
  for (const char* zero : {"ASSESSOR", "PROPRIETARIO_NOTA", "PROPRIETARIO", "ID_ESPECIE_GADO", "ID_ORDEM_COMPRA_GADO",
                           "ORDEM_COMPRA", "FECHAMENTO", "EMISSAO", "ID_ORDEM_EM_USO"})
    MainTable->ParamByName(QLatin1String(zero)).SetAsInteger(0);
  MainTable->ParamByName(QStringLiteral("ABATE")).SetAsInteger(1);
  // The six situations fill SITUACAO1 to SITUACAO6, so i = 0 binds "PE" to SITUACAO1 and i = 5
  // binds "CA" to SITUACAO6. A seventh would need another parameter in the statement as well as a
  // longer loop.
  const char* situacoes[] = {"PE", "FE", "RE", "AC", "AP", "CA"};
  for (int i = 0; i < 6; ++i)
    MainTable->ParamByName(QStringLiteral("SITUACAO%1").arg(i + 1)).SetAsString(QLatin1String(situacoes[i]));

  // The period has to be set before the two date parameters, which are read back from
  // DBPeriodSource1. This makes the list and the planner cover the same days.
  posicionaPlanejador();
  if (reposicionar_calendario) ReposicionarCalendario();
  MainTable->ParamByName(QStringLiteral("DATA_INICIO")).SetAsDateTime(DBPeriodSource1->StartDate().startOfDay());
  MainTable->ParamByName(QStringLiteral("DATA_FIM")).SetAsDateTime(DBPeriodSource1->EndDate().startOfDay());
  MainTable->Open();
  // Repeated after the open so the base date is in view again once the planner has been filled
  // with the new rows.
  if (reposicionar_calendario) ReposicionarCalendario();
}

// Month, year and period from the base date; the base date's column first.
void TF_OrdemCompra::posicionaPlanejador() {
  QDate base = cxDatePeriodo->Date();
  // A cleared date box gives an invalid date; the server's current day takes its place, so the
  // period is always defined.
  if (!base.isValid()) base = DataHoraServidor().date();
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 7173*/ TO_CHAR(:DATA, 'MM') mes_inicial, TO_CHAR(:DATA, 'YYYY') ano_inicial FROM DUAL"));
  // DATA appears twice in the statement but is one named parameter, bound once. For 15 March
  // TO_CHAR returns "03", which toInt reads as 3.
  q.ParamByName(QStringLiteral("DATA")).SetAsDateTime(base.startOfDay());
  q.Open();
  DBPlanner2->SetMonth(q.FieldByName(QStringLiteral("mes_inicial")).AsString().toInt());
  DBPlanner2->SetYear(q.FieldByName(QStringLiteral("ano_inicial")).AsString().toInt());
  // Fourteen days on each side plus the base date itself make 29 days. A base date of 15 March
  // gives 1 March to 29 March.
  DBPeriodSource1->SetStartDate(base.addDays(-14));
  DBPeriodSource1->SetEndDate(base.addDays(14));
}

void TF_OrdemCompra::ReposicionarCalendario() {
  posicionaPlanejador();
  // Columns count from 0 at the start date. The start is the base date minus 14 days, so column 14
  // is the base date; changing the -14 above means changing this number too.
  DBPlanner2->SetFirstVisibleColumn(14);
}

// The reload goes through the button instead of calling the handler directly, so a change of line
// takes the same path as a search by the user.
void TF_OrdemCompra::DBLookupComboBox1CloseUp(QObject*) { B_Localiza->Click(); }

// --- new, alter, delete

// The control that sent the click decides, not its caption: captions follow the window
// language.
void TF_OrdemCompra::B_NovoClick(QObject* Sender) {
  enum class Acao { Nenhuma, Novo, Altera, Exclui };
  Acao acao = Acao::Nenhuma;
  if (Sender == B_Novo || Sender == Novo1)
    acao = Acao::Novo;
  else if (Sender == B_Altera || Sender == Altera1)
    acao = Acao::Altera;
  else if (Sender == B_Exclui || Sender == Exclui1)
    acao = Acao::Exclui;
  if (acao == Acao::Nenhuma) return;
  // The detail window lives only for this one action. The global pointer is set before the action
  // starts, because inserting a row fires MainTableAfterInsert, which resets a value in that
  // window through the pointer.
  auto* editor = korva::ui::Form::Create<TF_OrdemCompraDetalhe>();
  F_OrdemCompraDetalhe = editor;
  // Runs however the method is left, also when the editor throws, so the detail window is freed in
  // each case and the next search puts the base date in view again.
  auto final = qScopeGuard([this, editor] {
    reposicionar_calendario = true;
    editor->Free();
  });
  switch (acao) {
    case Acao::Novo:
      editor->NovoRegistro(MainTable);
      break;
    case Acao::Altera:
      editor->AlteraRegistro(MainTable);
      break;
    case Acao::Exclui:
      editor->ExcluiRegistro(MainTable, true, 0);
      // The deleted order has to disappear from the planner as well; the items are built again
      // from the rows that remain.
      DBPlanner2->RebuildItems();
      break;
    case Acao::Nenhuma:
      break;
  }
}

void TF_OrdemCompra::DBPlanner2ItemDblClick(QObject*, korva::ui::PlannerItem&) {
  // Goes through the alter button, so a double click is refused whenever the button is disabled
  // and otherwise reaches B_NovoClick with B_Altera as the sender.
  if (B_Altera->isEnabled()) B_Altera->Click();
}

// The order goes to the target day at once. A user without the update right is refused
// before anything changes (the rights are read again: they may have changed since the window
// was shown). A refusal (the rights, a header check or a failing update) leaves nothing
// behind: the edit is cancelled and the cached change dropped, so the row keeps its stored
// date and no later save can write the refused one; the planner puts the item back.
void TF_OrdemCompra::DBPlanner2ItemMove(QObject*, korva::ui::PlannerItem& Item, int, int, int, int ToBegin, int,
                                        int) {
  // No return follows the refusal, so the move stops here only because the call leaves by an
  // exception.
  if (framework::LeDireitos().NO_Update) framework::RecusaAlteracao();
  // Only the target column matters: the item takes the day of the column it was dropped on.
  // Source, end and position arguments are ignored, so a drag within the same day stores the same
  // date again.
  const QDateTime alvo = DBPlanner2->CellToDateTime(ToBegin);
  // The dragged item may belong to another order than the current one, so the table is first
  // placed on the item's key. An item without a key leaves the table where it stands.
  if (!korva::db::isNull(Item.ItemKey))
    MainTable->Locate(QStringLiteral("Número Ordem Compra"), Item.ItemKey);
  try {
    MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("Data Abate")).SetAsDateTime(alvo);
    MainTable->Post();
    // Post only puts the change in the dataset's cache. ApplyUpdates sends it with the generated
    // UPDATE, including the row-version test, and CommitUpdates then clears the cache of what was
    // written.
    MainTable->ApplyUpdates();
    MainTable->CommitUpdates();
  } catch (...) {
    // The failure can come at two stages. If Post was refused the row is still being edited and
    // needs Cancel; if ApplyUpdates failed the row is already posted, and only CancelUpdates
    // removes the change from the cache.
    if (MainTable->State() == korva::db::DataSetState::Edit || MainTable->State() == korva::db::DataSetState::Insert)
      MainTable->Cancel();
    MainTable->CancelUpdates();
    // Passed on so the planner learns that the move failed and the user sees the reason.
    throw;
  }
}

void TF_OrdemCompra::DBPeriodSource1FieldsToItem(QObject*, Dataset& Fields, korva::ui::PlannerItem& Item) {
  // Green, purple and fuchsia are written as numbers so that they equal the legend labels;
  // Qt::green, for one, is the brighter 0,255,0. The table is built once for all calls.
  static const QHash<QString, QColor> cores{
      {QStringLiteral("PE"), QColor(Qt::black)},         {QStringLiteral("FE"), QColor(Qt::red)},
      {QStringLiteral("RE"), QColor(0x00, 0x80, 0x00)},  {QStringLiteral("AP"), QColor(Qt::blue)},
      {QStringLiteral("AC"), QColor(0x80, 0x00, 0x80)},  {QStringLiteral("CA"), QColor(0xFF, 0x00, 0xFF)},
  };
  const auto it = cores.constFind(Fields.FieldByName(QStringLiteral("Situação")).AsString());
  // A situation outside the table keeps the item's default font colour instead of failing.
  if (it != cores.constEnd()) Item.FontColor = it.value();
  // The button-grey background marks an order whose slaughter forecast is closed ('F'), and only
  // for companies that use forecast closing. The Active test covers items built while the
  // parameters are not open.
  if (Q_Parametro_Compra->Active() &&
      Q_Parametro_Compra->FieldByName(QStringLiteral("UTILIZA_FECHAMENTO_PREVISAO")).AsInteger() == 1 &&
      Fields.FieldByName(QStringLiteral("SITUACAO_ESCALA_OC")).AsString() == QLatin1String("F"))
    Item.Color = palette().color(QPalette::Button);
}

// --- the row

void TF_OrdemCompra::MainTableAfterInsert(Dataset& DataSet) {
  auto campo = [&DataSet](const char* nome) -> korva::db::Field& { return DataSet.FieldByName(QString::fromUtf8(nome)); };
  // The number is drawn from the sequence as soon as the row is created, so items and other
  // dependent rows can refer to the order before it is saved. An abandoned new order leaves a gap
  // in the numbering.
  const double chave = ProximoValorSequencia(QStringLiteral("KORVA_PEC.SQ_ORDEM_COMPRA_GADO"));
  campo("Número Ordem Compra").SetAsFloat(chave);
  // The same number goes into both key fields: the generated statements and Locate use "Número
  // Ordem Compra", so the two must not drift apart.
  campo("ID_ORDEM_COMPRA_GADO").SetAsFloat(chave);
  // Company and line come from the row chosen in the combo. The UPDATE never writes the line, so
  // this assignment settles it for the rest of the order's life as far as MainTable is concerned.
  campo("Empresa").SetAsVariant(Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant());
  campo("ID_LINHA_PRODUCAO").SetAsVariant(Q_Empresa->FieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).AsVariant());
  const QDateTime hoje = QDate::currentDate().startOfDay();
  campo("Situação").SetAsString(QStringLiteral("PE"));
  campo("Data").SetAsDateTime(hoje);
  campo("Comprador").SetAsString(UsuarioAtual());
  campo("Peso Morto").SetAsInteger(1);
  campo("Pesar Balança").SetAsInteger(1);
  campo("Código Moeda").SetAsInteger(1);
  campo("Tipo Frete").SetAsString(QStringLiteral("C"));
  campo("TIPO_ABATE").SetAsString(QStringLiteral("P"));
  // Flags and amounts begin at 0, not null, so totals and comparisons with 1 work on a row the
  // user has barely filled in.
  for (const char* zero : {"Funrural", "ALIQUOTA_FUNRURAL", "ALIQUOTA_ICMS", "REDUCAO_ICMS", "VALOR_FUNRURAL",
                           "VALOR_ICMS", "Valor Total", "KM_FRETE", "VALOR_TOTAL_FRETE", "TOTAL_PAUTA", "CABECA",
                           "COMPRA_TRANSFERENCIA", "PARTICIPA_PROGRAMA_BONUS", "DESCONSIDERA_DESPESA_ACESSORIA",
                           "RASTREADO", "PRIORIDADE_SOLICITACAO", "NEGOCIACAO_MERCADO_FUTURO",
                           "IMPRIMIR_ETIQUETA_COURO", "VALOR_BASE_MACHO"})
    campo(zero).SetAsInteger(0);
  campo("DATA_EMISSAO").SetAsDateTime(hoje);
  campo("Data Embarque").SetAsDateTime(hoje);
  campo("Data Abate").SetAsDateTime(hoje);
  // The detail window the new-order action has just created starts without a pending
  // modification.
  if (F_OrdemCompraDetalhe) F_OrdemCompraDetalhe->v_id_modifica_oc = 0;
  Query q(kBase);
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 7184*/ COUNT(*) QUANTIDADE FROM KORVA_PEC.ORDEM_COMPRA_GADO WHERE DATA_ABATE = :DATA_ABATE"));
  q.ParamByName(QStringLiteral("DATA_ABATE")).SetAsDateTime(hoje);
  q.Open();
  // Places the new order on the planner behind those already stored for the day: with 3 orders on
  // that date it gets position 3, as positions count from 0. COUNT returns a row even when it
  // finds nothing, and the first order of a day gets 0.
  campo("campo_resource").SetAsInteger(q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("QUANTIDADE")).AsInteger());
}

void TF_OrdemCompra::MainTableAfterOpen(Dataset& DataSet) {
  TF_EntryGrid5::MainTableAfterOpen(DataSet);
  for (const char* c : kTresDecimais) formato(DataSet, c, QStringLiteral("##,###,##0.000"));
  formato(DataSet, "PERCENTUAL_ACRESCIMO_FUNRURAL", QStringLiteral("##,###,##0.0"));
  for (const char* c : kDuasDecimais) formato(DataSet, c, QStringLiteral("#,##0.00"));
  // A reload stands on the order chosen before it when that order is still listed; else no
  // order is chosen, and the planner shows none.
  if (!relida_) return;
  relida_ = false;
  // Takes the remembered key and clears it in one step, so it serves a single reload. If order 120
  // was selected and is still listed, Locate returns to it; if it fell out of the period or
  // nothing was selected, the selection is removed.
  const QVariant antes = std::exchange(ordem_antes_, QVariant());
  if (!antes.isValid() || !DataSet.Locate(QStringLiteral("Número Ordem Compra"), antes)) DBPlanner2->Unselect();
}

void TF_OrdemCompra::MainTableBeforeClose(Dataset& DataSet) {
  // Closing a list that is already closed must not count as a reload: it would replace the
  // remembered order with nothing before the next opening.
  if (!DataSet.Active()) return;
  relida_ = true;
  // An empty value is stored when the current row is not also the planner's selected item. A
  // dataset always stands on some row, and that alone does not mean the user chose it.
  ordem_antes_ = OrdemSelecionada() ? DataSet.FieldByName(QStringLiteral("Número Ordem Compra")).AsVariant() : QVariant();
}

bool TF_OrdemCompra::OrdemSelecionada() const {
  if (!MainTable->Active() || MainTable->IsEmpty()) return false;
  // Being selected takes both sides: an item marked in the planner and the table standing on that
  // item's row. Comparing them keeps an action from hitting one order while another is
  // highlighted.
  const korva::ui::PlannerItem* item = DBPlanner2->SelectedItem();
  return item && item->Row == MainTable->CurrentRow();
}

bool TF_OrdemCompra::ExigeOrdemSelecionada() {
  if (OrdemSelecionada()) return true;
  // The request to select an order is shown only if there is one to select; with a closed or empty
  // list the method just returns false.
  if (MainTable->Active() && !MainTable->IsEmpty())
    korva::ui::MessageDlg(QStringLiteral("Selecione uma Ordem de Compra!"), korva::ui::MsgType::Information,
                          korva::ui::mbOK);
  return false;
}

void TF_OrdemCompra::MainTableAfterScroll(Dataset&) {
  // Runs at each change of row, since the situation buttons depend on the situation of the order
  // reached.
  AtivaBotoes(MainTable);
  const bool aberta = MainTable->Active() && !MainTable->IsEmpty() &&
                      MainTable->FieldByName(QStringLiteral("SITUACAO_ESCALA_OC")).AsString() == QLatin1String("P");
  // 'P' offers to close the forecast; any other value, and also an empty list, turns the button
  // into the reopening one. Only the text and the hint change here.
  if (!aberta) {
    btnFecharPrevisao->setText(QStringLiteral("&Reabrir Previsão Abate"));
    btnFecharPrevisao->setToolTip(QStringLiteral("Reabrir previsão de Escala de Abate por linha"));
  } else {
    btnFecharPrevisao->setText(QStringLiteral("&Fechar Previsão Abate"));
    btnFecharPrevisao->setToolTip(QStringLiteral("Fechar previsão de Escala de Abate por linha"));
  }
}

void TF_OrdemCompra::MainTableBeforeDelete(Dataset& DataSet) {
  const QVariant ordem = DataSet.FieldByName(QStringLiteral("Número Ordem Compra")).AsVariant();
  // Runs one statement with the order's number bound. Each text passed in must use the parameter
  // name ID_ORDEM_COMPRA_GADO and no other.
  auto executa = [&ordem](const QString& sql) {
    Query q(kBase);
    q.SQL().SetText(sql);
    q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetValue(ordem);
    q.ExecSQL();
  };
  // The dependent rows go first, items and terms before the MODIFICA_OC row they belong to, and
  // all of this before the order itself is deleted. The reverse order could leave rows behind that
  // refer to something gone.
  executa(QStringLiteral("DELETE FROM KORVA_PEC.MODIFICA_OC_ITEM WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  executa(QStringLiteral("DELETE FROM KORVA_PEC.MODIFICA_OC_PRAZO WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  executa(QStringLiteral("DELETE FROM KORVA_PEC.MODIFICA_OC WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  // Slaughter lots are removed only for companies with ATIVA_ALCADA_COMPRA on and only from a
  // cancelled order. The ORIGEM = 'A' condition leaves the lots of any other origin in place.
  if (Q_Parametros->Active() && Q_Parametros->FieldByName(QStringLiteral("ATIVA_ALCADA_COMPRA")).AsInteger() == 1 &&
      DataSet.FieldByName(QStringLiteral("SITUACAO")).AsString() == QLatin1String("CA"))
    executa(QStringLiteral(
        "DELETE FROM KORVA_PEC.LOTE_ABATE WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO AND ORIGEM = 'A'"));
}

void TF_OrdemCompra::Q_Parametro_CompraAfterOpen(Dataset& DataSet) {
  btnFecharPrevisao->setVisible(DataSet.FieldByName(QStringLiteral("UTILIZA_FECHAMENTO_PREVISAO")).AsInteger() == 1);
  // Showing or hiding a button changes the room on the toolbar, so the buttons are laid out again,
  // in the order used by the constructor.
  framework::ArrangeToolBar({B_Novo, B_Altera, B_Exclui, B_Localiza, B_Pesquisa_Principal, B_Filtro, B_Print, b_enviar,
                             btnReprogramar, btnFecharPrevisao, B_Sair});
}

// --- situation buttons

void TF_OrdemCompra::AtivaBotoes(Dataset* M_Table) {
  // Works as a table: the situation picks a row of four cells, one per button from left to right,
  // and the loop at the end applies them. A cell gives the enabled state, the mark and the hint.
  // With no current row the buttons stay as they are.
  if (!M_Table || !M_Table->Active() || M_Table->IsEmpty()) return;
  // Des disables and Lig enables. Mantem changes mark and hint but leaves the enabled state as it
  // was. Regra enables only for a user who may approve.
  enum Estado { Des, Lig, Mantem, Regra };
  struct Celula {
    Estado estado;
    Label* imagem;
    const char* dica;
  };
  const QString situacao = M_Table->FieldByName(QStringLiteral("Situação")).AsString();
  const char* fecha = "Fecha Ordem Compra";
  const char* cancela = "Cancela Aprovação";
  const char* calcula = "Calcula Ordem Compra";
  const char* aprova = "Aprova Ordem Compra";
  std::array<Celula, 4> linha;
  if (situacao == QLatin1String("PE"))
    linha = {{{Lig, ImageFechar, fecha}, {Lig, ImageCancelar, cancela}, {Des, ImageCalcular, calcula},
              {Des, ImageAprovar, aprova}}};
  else if (situacao == QLatin1String("FE"))
    linha = {{{Lig, ImageRetorna, "Desfazer fechamento"}, {Des, ImageCancelar, cancela}, {Des, ImageCalcular, calcula},
              {Regra, ImageAprovar, aprova}}};
  else if (situacao == QLatin1String("CA"))
    linha = {{{Des, ImageFechar, fecha}, {Lig, ImageRetorna, "Desfazer cancelamento"}, {Des, ImageCalcular, calcula},
              {Des, ImageAprovar, aprova}}};
  else if (situacao == QLatin1String("AC"))
    linha = {{{Des, ImageFechar, fecha}, {Des, ImageCancelar, cancela},
              {Mantem, ImageRetorna, "Desfazer calculo de acerto"}, {Des, ImageAprovar, aprova}}};
  else if (situacao == QLatin1String("AP"))
    linha = {{{Des, ImageFechar, fecha}, {Des, ImageCancelar, cancela}, {Des, ImageCalcular, calcula},
              {Regra, ImageRetorna, "Desfazer aprovação"}}};
  else if (situacao == QLatin1String("RE"))
    linha = {{{Des, ImageFechar, fecha}, {Des, ImageCancelar, cancela}, {Mantem, ImageCalcular, calcula},
              {Des, ImageAprovar, aprova}}};
  else
    return;

  // Approving, and undoing it, takes two things: the company works with approval
  // (APROVACAO_ORDEM_COMPRA = 1) and Q_Permissao found the user's row. The Active tests cover
  // calls made before the parameters were opened; then nobody counts as approver.
  const bool aprovador =
      Q_Parametros->Active() && Q_Parametros->FieldByName(QStringLiteral("APROVACAO_ORDEM_COMPRA")).AsInteger() == 1 &&
      Q_Permissao->Active() && !Q_Permissao->IsEmpty() &&
      Q_Permissao->FieldByName(QStringLiteral("USUARIO")).AsString() == UsuarioAtual().trimmed();
  // Same order as the cells in linha: index i joins a button to its cell, so neither list can be
  // rearranged alone.
  SpeedButton* botoes[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4};
  for (int i = 0; i < 4; ++i) {
    const Celula& c = linha[i];
    if (c.estado == Lig || c.estado == Des) botoes[i]->setEnabled(c.estado == Lig);
    if (c.estado == Regra) botoes[i]->setEnabled(aprovador);
    defineGlifo(botoes[i], c.imagem);
    // The hints are plain char texts with accents, as in "Desfazer aprovação", and have to be
    // decoded as UTF-8.
    botoes[i]->setToolTip(QString::fromUtf8(c.dica));
  }
}

// --- the order in hand

namespace {

const QString kOrdemEmUso = QStringLiteral("ID_ORDEM_EM_USO");
// Compared as a whole line in mantemPeloFiltro to see whether it is already in the statement, so
// the text must be inserted exactly as it stands here.
const QString kMantemOrdem = QStringLiteral("   OR X.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_EM_USO");

// The filter dialog's criteria stand on the outermost rows, after the statement's own: the
// order in hand is let through them too. OR binds loosest, so the line widens the whole
// condition the dialog wrote, whatever it holds.
void mantemPeloFiltro(Query& lista) {
  korva::db::SqlLines& sql = lista.SQL();
  // If the ORDER BY mark is absent, ordem stays at the line count and the condition would go at
  // the end of the statement. Without a WHERE mark, or with the marks in reverse order, the
  // statement is left alone.
  int onde = -1, ordem = sql.Count();
  for (int i = 0; i < sql.Count(); ++i) {
    if (sql[i].contains(QLatin1String("/* Clausula WHERE */"))) onde = i;
    if (sql[i].contains(QLatin1String("/* Clausula ORDER BY */"))) ordem = i;
  }
  if (onde < 0 || onde > ordem) return;
  bool filtra = false;
  for (int i = onde + 1; i < ordem; ++i) {
    // The line stays in the statement between reopenings. Finding it again means nothing is left
    // to do, so it is never added twice.
    if (sql[i] == kMantemOrdem) return;
    if (!sql[i].trimmed().isEmpty()) filtra = true;
  }
  // Inserted only when the dialog wrote something: an OR with no condition before it would not be
  // valid SQL, and without a filter there is nothing to widen. With the WHERE mark at 10, a
  // criterion at 11 and the ORDER BY mark at 12, the line goes in at 12 and the mark moves to 13.
  if (filtra) sql.Insert(ordem, kMantemOrdem);
}

}  // namespace

// Reloads a list and puts the given order into edit. On true the dataset is left in edit state and
// the caller has to post or cancel; on false the list is open but the order is not in it and
// nothing is being edited.
bool ReabreListaNaOrdem(Query& lista, const QVariant& chave) {
  lista.Close();
  // A statement without the ID_ORDEM_EM_USO parameter is reopened as it is. Adding the filter line
  // to it would bring in a parameter it does not know.
  const bool mantem = lista.FindParam(kOrdemEmUso) != nullptr;
  if (mantem) {
    mantemPeloFiltro(lista);
    lista.ParamByName(kOrdemEmUso).SetValue(chave);
  }
  lista.Open();
  if (!lista.Locate(QStringLiteral("Número Ordem Compra"), chave)) return false;
  lista.Edit();
  return true;
}

// --- checks the detail window asks of the list

namespace {

// The statement has to bind ID_ORDEM_COMPRA_GADO and return a column named EXISTE. No row at all
// and a value other than 1 both count as no.
bool existe(const QString& sql, const QVariant& ordem) {
  Query q(kBase);
  q.SQL().SetText(sql);
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetValue(ordem);
  q.Open();
  return !q.IsEmpty() && q.FieldByName(QStringLiteral("EXISTE")).AsInteger() == 1;
}

}  // namespace

// True once at least one slaughter lot of the current order has a closing date; lots still open do
// not count.
bool TF_OrdemCompra::VerificaExisteEscalaAbate() {
  return existe(QStringLiteral("SELECT CASE WHEN COUNT(*) > 0 THEN 1 ELSE 0 END EXISTE\n"
                               "  FROM KORVA_PEC.LOTE_ABATE LA\n"
                               " WHERE LA.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                               "   AND LA.DATA_FECHAMENTO IS NOT NULL"),
                MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsVariant());
}

// Goes one step further than VerificaExisteEscalaAbate: it asks for a weighed carcass in one of
// the order's lots that was released for entry, so lots alone, even closed ones, give false.
bool TF_OrdemCompra::VerificaExisteAbate() {
  return existe(QStringLiteral("SELECT CASE WHEN COUNT(*) > 0 THEN 1 ELSE 0 END EXISTE\n"
                               "  FROM KORVA_PEC.LOTE_ABATE LA\n"
                               "  JOIN KORVA_PEC.CARCACA_PESAGEM CP ON CP.ID_LOTE_ABATE = LA.ID_LOTE_ABATE\n"
                               " WHERE LA.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
                               "   AND CP.LIBERADO_ENTRADA = 1"),
                MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsVariant());
}

// --- header look-ups: the farm's owner and the stock kept for others

bool TF_OrdemCompra::ValidaPropriedade(double id_proprietario, double id_propriedade) {
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("SELECT 1 EXISTE\n"
                                 "  FROM KORVA_PEC.PROPRIEDADE_RURAL PR\n"
                                 " WHERE PR.ID_ENTIDADE = :ID_ENTIDADE\n"
                                 "   AND PR.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL"));
  q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsFloat(id_proprietario);
  q.ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetAsFloat(id_propriedade);
  q.Open();
  if (!q.IsEmpty()) return true;
  korva::ui::MessageDlg(QStringLiteral("ATENÇÃO! A proriedade rural informada não pertence a este produtor."),
                        korva::ui::MsgType::Warning, korva::ui::mbOK);
  return false;
}

// An order slaughtered by third parties needs a warehouse, with an address, that keeps stock
// for its rancher.
bool TF_OrdemCompra::validarOCTerceiro() {
  // Only type 'T' is checked; other orders pass without a query.
  if (MainTable->FieldByName(QStringLiteral("TIPO_ABATE")).AsString() != QLatin1String("T")) return true;
  const double rancher = MainTable->FieldByName(QStringLiteral("Código Pecuarista")).AsFloat();
  // With no rancher filled in yet there is nothing to check, so the order passes for now.
  if (rancher == 0) return true;
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("SELECT 1 EXISTE\n"
                                 "  FROM KORVA_MAT.V_ALMOXARIFADO A\n"
                                 "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = A.ID_ENTIDADE_RELACIONADA\n"
                                 " WHERE A.TERCEIROS = 2\n"
                                 "   AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE\n"
                                 "   AND EXISTS (SELECT 1 FROM KORVA_MAT.ENDERECO_ALMOXARIFADO EA\n"
                                 "                WHERE EA.ID_ALMOXARIFADO = A.ID_ALMOXARIFADO)"));
  q.ParamByName(QStringLiteral("CODIGO_ENTIDADE")).SetAsFloat(rancher);
  q.Open();
  // Returns false without a message, unlike ValidaPropriedade, so telling the user is left to the
  // caller.
  return !q.IsEmpty();
}

// --- the situation guard of the detail window's editors

bool TF_OrdemCompra::VerificaSituacao(bool validar_recebimento) {
  // Reads the situation from the database and not from MainTable, whose copy may be older than a
  // change saved by another session or hold an unsaved edit.
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("SELECT SITUACAO, NVL(ID_MODIFICA_OC, 0) ID_MODIFICA_OC\n"
                                 "  FROM KORVA_PEC.ORDEM_COMPRA_GADO\n"
                                 " WHERE ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO"));
  q.ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO"))
      .SetValue(MainTable->FieldByName(QStringLiteral("Número Ordem Compra")).AsVariant());
  q.Open();
  // A new order that was never saved has no stored row. Its situation stays empty, matches none of
  // the refusals below, and the editing is allowed.
  const QString situacao = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("SITUACAO")).AsString();
  // An order with a modification attached passes before its situation is looked at, so even an
  // approved or calculated one can then be edited.
  if (!q.IsEmpty() && q.FieldByName(QStringLiteral("ID_MODIFICA_OC")).AsFloat() > 0) return true;
  // Items may still be added to an approved or received order under the quota or species
  // negotiation.
  const bool inclui = F_OrdemCompraDetalhe && F_OrdemCompraDetalhe->habilitaBotaoInclui();
  QString recusa;
  // Cancelled and calculated orders are refused in any case. Approved ones pass if items may be
  // added, and received ones pass also when the caller sends validar_recebimento as false. 'PE'
  // and 'FE' match no branch and are allowed.
  if (situacao == QLatin1String("AP") && !inclui)
    recusa = QStringLiteral("ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Aprovada!");
  else if (situacao == QLatin1String("CA"))
    recusa = QStringLiteral("ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Cancelada!");
  else if (situacao == QLatin1String("AC"))
    recusa = QStringLiteral("ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Calculada!");
  else if (situacao == QLatin1String("RE") && validar_recebimento && !inclui)
    recusa = QStringLiteral("ATENÇÃO! Operação não permitida! Esta Ordem de Compra não pode ser alterada pois já foi "
                            "recebida!");
  if (recusa.isEmpty()) return true;
  korva::ui::MessageBox(recusa, QStringLiteral("Atenção"), korva::ui::MsgType::Warning, korva::ui::mbOK);
  return false;
}

// --- hooks of the actions still to come

void TF_OrdemCompra::SpeedButton3Click(QObject*) {}

// ---- items: the price table in force

// The items of the company's open price tables in force on a date (slaughter or purchase date).
void TF_OrdemCompra::DescrevePrecoOriginacao() {
  // Only prepares the query; whoever opens it has to bind CODIGO_EMPRESA and DATA first.
  ownedPrecoOriginacao_ = std::make_unique<Query>(kBase);
  QPrecoOriginacao = ownedPrecoOriginacao_.get();
  QPrecoOriginacao->SetName(QStringLiteral("QPrecoOriginacao"));
  // TRUNC drops the time of day, so 31 March at 15:00 still falls within a table valid until 31
  // March at midnight. An empty ENCERRADA counts as not closed. If several tables are in force,
  // the items of each come back, grouped by table.
  QPrecoOriginacao->SQL().SetText(QStringLiteral(
      "SELECT P.ID_PRECO_ORIGINACAO, P.DESCRICAO, I.ID_ESPECIE_GADO, I.VALOR_BASE, I.VALOR_MARGEM_NEGOCIACAO\n"
      "  FROM KORVA_PEC.PRECO_ORIGINACAO P\n"
      "  JOIN KORVA_PEC.PRECO_ORIGINACAO_ITEM I ON I.ID_PRECO_ORIGINACAO = P.ID_PRECO_ORIGINACAO\n"
      " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
      "   AND P.SITUACAO = 'A'\n"
      "   AND NVL(P.ENCERRADA, 0) = 0\n"
      "   AND TRUNC(:DATA) BETWEEN P.VIGENCIA_INICIAL AND P.VIGENCIA_FINAL\n"
      " ORDER BY P.ID_PRECO_ORIGINACAO, I.ID_ESPECIE_GADO"));
  // TRUNC in Oracle takes numbers as well as dates, so the parameter is declared as a date and
  // time up front and does not depend on the first value bound to it.
  QPrecoOriginacao->ParamByName(QStringLiteral("DATA")).SetDataType(korva::db::FieldType::DateTime);
}
