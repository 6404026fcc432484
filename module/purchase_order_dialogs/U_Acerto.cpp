/*
 * Lists the settlements of one purchase order and opens the chosen one in a detail window that
 * this window creates and frees. The caller sets the order's id first; the handler that runs
 * before each open copies it into the query. Once shown, the window reads the parameters of the
 * company found in the listed row. The detail window receives this window's own MainTable, so what
 * is typed there changes the listed row and is stored by the update statement set here.
 */
#include "module/purchase_order_dialogs/U_Acerto.h"

#include <QResizeEvent>
#include <QScopeGuard>

#include "module/purchase_order_dialogs/U_AcertoDetalhe.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

QPointer<TF_Acerto> F_Acerto;

using korva::db::Dataset;
using korva::db::Query;

TF_Acerto::TF_Acerto(QWidget* owner) : TF_EntryGrid5(owner) {
  SetName(QStringLiteral("F_Acerto"));
  SetCaption(QStringLiteral("Acerto"));
  resize(760, 420);

  // One row per settlement: the lot whose producer invoices are shown is the settlement's own
  // (its lowest), else the order's lowest, so an order with several lots does not list its
  // settlements once per lot.
  MainTable->SetName(QStringLiteral("MainTable"));
  // A settlement with lots 7 and 9 shows the producer invoices of lot 7; one without lots falls
  // back on the order's lowest lot and has DEVOLUCAO 1. The outer joins keep settlements that lack
  // an entry invoice, lot or city, and NVL turns a missing tax row into 0. The quoted alias
  // "Empresa" is looked up by that name in FormShow and in the detail window, so it must not be
  // renamed alone.
  MainTable->SQL().SetText(QString::fromUtf8(
      "SELECT /*PRG# 3414*/ DISTINCT A.ID_ACERTO, A.ID_ORDEM_COMPRA_GADO, E.CODIGO_ENTIDADE, E.NOME PROPRIETARIO,\n"
      "       A.DATA, A.USUARIO, PR.ID_PROPRIEDADE_RURAL, PR.INSCRICAO_PRODUTOR, PR.DESCRICAO,\n"
      "       A.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, A.VALOR_BRUTO, A.ICMS_ORIGEM, A.ALIQUOTA_FUNRURAL,\n"
      "       A.VALOR_ADIANTAMENTO, A.VALOR_FUNRURAL, A.VALOR_LIQUIDO, A.VALOR_DESPESAS, A.ENCERRADO,\n"
      "       O.COMPRA_TRANSFERENCIA, O.CODIGO_EMPRESA \"Empresa\",\n"
      "       SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.NOTAS_FISCAIS(L.ID_LOTE_ABATE), 1, 70) \"NFP\",\n"
      "       A.VALOR_LIQUIDO \"Valor Total\", A.SITUACAO_ACERTO, A.CANCELADO,\n"
      "       CASE WHEN EXISTS (SELECT 1 FROM KORVA_PEC.ACERTO_LOTE AL WHERE AL.ID_ACERTO = A.ID_ACERTO)\n"
      "            THEN 0 ELSE 1 END DEVOLUCAO,\n"
      "       A.DATA_ICMS, A.CIDADE_ICMS, A.ESPECIE_ICMS, SUBSTR(A.DOCUMENTO_ICMS, 1, 400) DOCUMENTO_ICMS,\n"
      "       A.SERIE_ICMS, N.SITUACAO, CI.UF,\n"
      "       NVL((SELECT MAX(T.IMPOSTO_CREDITADO) FROM KORVA_MAT.TRIBUTACAO_ENTRADA T\n"
      "             WHERE T.ID_NOTA_ENTRADA = N.ID_NOTA_ENTRADA AND T.TIPO_TRIBUTACAO = 1 AND T.TIPO_IMPOSTO = 5), 0)\n"
      "         VALOR_IRRF,\n"
      "       NVL((SELECT MAX(T.IMPOSTO_CREDITADO) FROM KORVA_MAT.TRIBUTACAO_ENTRADA T\n"
      "             WHERE T.ID_NOTA_ENTRADA = N.ID_NOTA_ENTRADA AND T.TIPO_TRIBUTACAO = 1 AND T.TIPO_IMPOSTO = 11), 0)\n"
      "         VALOR_CSLL\n"
      "  FROM KORVA_PEC.ACERTO A\n"
      "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO\n"
      "  JOIN KORVA_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL\n"
      "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = PR.ID_ENTIDADE\n"
      "  LEFT JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = A.SEQUENCIAL_NOTA_ENTRADA\n"
      "  LEFT JOIN KORVA_PEC.LOTE_ABATE L\n"
      "    ON L.ID_LOTE_ABATE = NVL((SELECT MIN(AL.ID_LOTE_ABATE) FROM KORVA_PEC.ACERTO_LOTE AL\n"
      "                               WHERE AL.ID_ACERTO = A.ID_ACERTO),\n"
      "                             (SELECT MIN(L2.ID_LOTE_ABATE) FROM KORVA_PEC.LOTE_ABATE L2\n"
      "                               WHERE L2.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO))\n"
      "  LEFT JOIN KORVA_FIN.CEP CE ON CE.ID_CEP = PR.ID_CEP\n"
      "  LEFT JOIN KORVA_FIN.CIDADE CI ON CI.ID_CIDADE = CE.ID_CIDADE\n"
      " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
      "   AND A.SITUACAO_ACERTO = 'C'"));
  // The ICMS statement typed in the detail is stored on the settlement. The list shows only
  // the first 400 characters of the documents: a text left as it was keeps the stored one.
  UPD_MainTable->ModifySQL().SetText(QStringLiteral(
      "update /*PRG# 3414*/ KORVA_PEC.ACERTO\n"
      "   set DATA_ICMS = :DATA_ICMS,\n"
      "       CIDADE_ICMS = :CIDADE_ICMS,\n"
      "       ESPECIE_ICMS = :ESPECIE_ICMS,\n"
      "       SERIE_ICMS = :SERIE_ICMS,\n"
      "       DOCUMENTO_ICMS = CASE WHEN :DOCUMENTO_ICMS = :OLD_DOCUMENTO_ICMS THEN DOCUMENTO_ICMS\n"
      "                             ELSE :DOCUMENTO_ICMS END\n"
      " where ID_ACERTO = :OLD_ID_ACERTO"));
  // Setting the parameter in this event covers reopening as well, so a refresh keeps to the same
  // order.
  MainTable->BeforeOpen = [this](Dataset& d) { MainTableBeforeOpen(d); };

  // Settlements come from the database: none is created or deleted here.
  for (QWidget* b : {static_cast<QWidget*>(B_Novo), static_cast<QWidget*>(B_Exclui)}) b->setVisible(false);
  // The menu entries are hidden with their buttons, or the same commands would still be offered in
  // the menu.
  Novo1->setVisible(false);
  Exclui1->setVisible(false);

  parametros_ = std::make_unique<Query>(QStringLiteral("Data_Base"));
  // The unique_ptr owns the query; the public raw pointer is only a way to reach it and must not
  // be deleted.
  Q_Parametros = parametros_.get();
  Q_Parametros->SetName(QStringLiteral("Q_Parametros"));
  // The query stays closed until FormShow, because the company is known only from the listed
  // settlements.
  Q_Parametros->SQL().SetText(
      QStringLiteral("SELECT P.* FROM KORVA_PEC.PARAMETROS P WHERE P.codigo_empresa = :codigo_empresa"));

  DBGrid1 = new korva::ui::DbGrid(this, QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(DS_MainTable);
  DBGrid1->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 80);
  DBGrid1->AddColumn(QStringLiteral("CODIGO_ENTIDADE"), QStringLiteral("Pecuarista"), 80);
  DBGrid1->AddColumn(QStringLiteral("PROPRIETARIO"), QStringLiteral("Nome"), 220);
  DBGrid1->AddColumn(QStringLiteral("ID_PROPRIEDADE_RURAL"), QStringLiteral("Propriedade Rural"), 110);
  DBGrid1->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Nome"), 220);
  DBGrid1->SetReadOnly(true);
  DBGrid1->OnTitleClick = [this](QObject* s, korva::ui::GridColumn& c) { CliqueTitulo(s, c); };
  // A double click takes the same path as the alter button.
  DBGrid1->OnDblClick = [this](QObject* s) { DBGrid1DblClick(s); };
  Grid = DBGrid1;
}

// The grid is a child widget, which Qt deletes only after the members of this class and of its
// form bases are gone. Detaching it here keeps it from holding the data source during that time.
TF_Acerto::~TF_Acerto() { DBGrid1->SetDataSource(nullptr); }

void TF_Acerto::resizeEvent(QResizeEvent* e) {
  TF_EntryGrid5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(DBGrid1, Panel_ToolBar, e->size());
}

// The detail window is created once with the list and reused for each settlement opened, so
// B_AlteraClick needs only to test that it exists.
void TF_Acerto::FormCreate(QObject* Sender) {
  TF_EntryGrid5::FormCreate(Sender);
  F_AcertoDetalhe = korva::ui::Form::Create<TF_AcertoDetalhe>(this);
}

void TF_Acerto::FormDestroy(QObject* Sender) {
  // The detail window works on this window's MainTable, so it is released before the base tears
  // the form down. Clearing the global makes later null tests fail at once.
  if (F_AcertoDetalhe) F_AcertoDetalhe->Free();
  F_AcertoDetalhe = nullptr;
  TF_EntryGrid5::FormDestroy(Sender);
}

void TF_Acerto::MainTableBeforeOpen(Dataset&) {
  // The id is read at each open. The caller has to set it before the first one, as the default of
  // 0 would be sent as the order's id.
  MainTable->ParamByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetAsFloat(FIdOrdemCompraGado);
}

// Formats are set after opening, when the fields can be found by name; FindField lets a column
// that is absent be skipped. Money gets two decimals and the rate four, so a rate of 1.5 is shown
// with the digits 1.5000.
void TF_Acerto::MainTableAfterOpen(Dataset& DataSet) {
  TF_EntryGrid5::MainTableAfterOpen(DataSet);
  for (const char* nome : {"VALOR_BRUTO", "ICMS_ORIGEM", "VALOR_ADIANTAMENTO", "VALOR_LIQUIDO", "VALOR_DESPESAS",
                           "VALOR_FUNRURAL", "VALOR_IRRF", "VALOR_CSLL"})
    if (korva::db::Field* f = DataSet.FindField(QString::fromLatin1(nome))) f->SetDisplayFormat(QStringLiteral("##,###,##0.00"));
  if (korva::db::Field* f = DataSet.FindField(QStringLiteral("ALIQUOTA_FUNRURAL")))
    f->SetDisplayFormat(QStringLiteral("##,###,##0.0000"));
}

// The company's parameters of the listed order (the payment lines read its transfer commitment).
void TF_Acerto::FormShow(QObject* Sender) {
  TF_EntryGrid5::FormShow(Sender);
  // The query is closed first so that the new company takes effect when it opens again; this
  // window can be shown more than once.
  Q_Parametros->Close();
  const korva::db::Field* empresa =
      MainTable->Active() && !MainTable->IsEmpty() ? MainTable->FindField(QStringLiteral("Empresa")) : nullptr;
  // An empty or closed list passes an empty value instead of a company. The query is opened all
  // the same, so its readers find it active.
  Q_Parametros->ParamByName(QStringLiteral("codigo_empresa")).SetValue(empresa ? empresa->AsVariant() : QVariant());
  Q_Parametros->Open();
}

void TF_Acerto::B_AlteraClick(QObject* Sender) {
  TF_EntryGrid5::B_AlteraClick(Sender);
  // With no settlement to edit, or no detail window, the click ends after the base handler.
  if (!MainTable->Active() || MainTable->IsEmpty() || !F_AcertoDetalhe) return;
  F_AcertoDetalhe->AlteraRegistro(MainTable);
}

// The alter button is passed as the sender, so the handler sees the double click as a press of
// that button.
void TF_Acerto::DBGrid1DblClick(QObject*) { B_AlteraClick(B_Altera); }
