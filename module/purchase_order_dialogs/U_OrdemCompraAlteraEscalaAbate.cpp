/*
 * Shows the slaughter lots of one day, company and production line in sequence, and lets the user
 * move, add or delete them. Opening the dialog takes the line and day from the order, then
 * B_LocalizaClick reloads the list and the totals and sets the buttons; adding and deleting end in
 * the same reload. The company and line come from the current row of Q_Empresa, so that query must
 * be open and positioned before the others get their parameters. Moves are made by a database
 * package, while inserts and deletes go through the dataset's update statements and are applied
 * right after the post or delete.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraAlteraEscalaAbate.h"

#include <QResizeEvent>
#include <algorithm>
#include <QSignalBlocker>

#include "module/core/CampoAtual.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/CriaConsulta.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Prompts.h"

// A QPointer, so it turns null by itself when the dialog is destroyed.
QPointer<TF_OrdemCompraAlteraEscalaAbate> F_OrdemCompraAlteraEscalaAbate;

using korva::db::Dataset;
using korva::db::Query;
using korva::ui::Label;

using framework::CriaConsulta;

namespace {

const QString kBase = QStringLiteral("Data_Base");

// The order row of the list window.
QVariant campoOrdem(const char* nome) { return ValorAtual(F_OrdemCompra ? F_OrdemCompra->MainTable : nullptr, nome); }

// The day, company and line of a statement of the dialog (line 0: every line).
void parametrosDoDia(Query& q, const QDateTime& dia, const QVariant& empresa, const QVariant& linha) {
  // Each parameter is set only if the statement has it, which lets one helper serve queries with
  // and without a line. Q_CarcacaPesagem and Q_INAC name no line, so their answers hold for the
  // whole company. The price is that a parameter renamed in the SQL is skipped here without an
  // error.
  if (q.FindParam(QStringLiteral("DATA_ABATE"))) q.ParamByName(QStringLiteral("DATA_ABATE")).SetAsDateTime(dia);
  if (q.FindParam(QStringLiteral("CODIGO_EMPRESA"))) q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
  if (q.FindParam(QStringLiteral("ID_LINHA_PRODUCAO")))
    q.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).SetValue(linha);
}

// The day's lots of the company on the line (0: every line).
const char* const kFiltroDoDia =
    " WHERE TRUNC(L.DATA) = TRUNC(:DATA_ABATE)\n"
    "   AND O.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "   AND (O.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO OR :ID_LINHA_PRODUCAO = 0)\n";

}  // namespace

TF_OrdemCompraAlteraEscalaAbate::TF_OrdemCompraAlteraEscalaAbate(QWidget* owner) : TF_EntryGrid5(owner) {
  SetName(QStringLiteral("F_OrdemCompraAlteraEscalaAbate"));
  SetCaption(QStringLiteral("Altera Escala de Abate"));
  resize(980, 560);

  // The lots of the day in slaughter order, with their pens, origin, rancher, species and head
  // counts by kind; totals over the day.
  MainTable->SetName(QStringLiteral("MainTable"));
  // The totals use OVER (), so each row carries the same sums over the whole list and a control
  // can read them from whichever row is current. Pens are joined with LEFT JOIN to keep lots that
  // have none yet. For such a lot the planned quantity falls back to the order's items: items of
  // 20 and 15 heads give 35, but once 30 heads are in pens the lot shows 30. Males other than
  // TOURO and OVINOS count as BOI.
  MainTable->SQL().SetText(QString::fromUtf8(
      "SELECT /*PRG# 3359*/ X.*,\n"
      "       DECODE(NVL(X.RASTREADO, 0), 1, 'Sim', 'Não') LOTE_RASTREAO,\n"
      "       SUM(X.QUANTIDADE_TOURO + X.QUANTIDADE_BOI + X.QUANTIDADE_VACA) OVER () QUANTIDADE_TOTAL,\n"
      "       SUM(X.QUANTIDADE_TOURO) OVER () QUANTIDADE_TOURO_TOTAL,\n"
      "       SUM(X.QUANTIDADE_OVINOS) OVER () QUANTIDADE_OVINOS_TOTAL,\n"
      "       SUM(X.QUANTIDADE_BOI) OVER () QUANTIDADE_BOI_TOTAL,\n"
      "       SUM(X.QUANTIDADE_VACA) OVER () QUANTIDADE_VACA_TOTAL,\n"
      "       SUM(X.QUANTIDADE_PREVISTA) OVER () QUANTIDADE_PREVISTA_TOTAL\n"
      "  FROM (\n"
      "SELECT L.DATA, L.ID_ORDEM_COMPRA_GADO, L.ID_LOTE_ABATE, L.SEQUENCIA, L.NUMERO_LOTE, L.SITUACAO_LOTE,\n"
      "       L.DATA_INICIO, L.DATA_FIM, L.RASTREADO,\n"
      "       SUBSTR(KORVA_PEC.PKG_LOTE_ABATE.CURRAIS(L.ID_LOTE_ABATE), 1, 40) CURRAL,\n"
      "       NVL(KORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(L.ID_LOTE_ABATE), PO.DESCRICAO) PROCEDENCIA,\n"
      "       NVL(KORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE(L.ID_LOTE_ABATE),\n"
      "           NVL(O.NOME_PECUARISTA, DECODE(O.ID_ENTIDADE_PROPRIETARIO, NULL, A.NOME, P.NOME))) PECUARISTA,\n"
      "       SUBSTR(KORVA_PEC.PKG_ESPECIE_GADO.ESPECIE_GADO(O.ID_ORDEM_COMPRA_GADO, NULL, L.ID_LOTE_ABATE), 1, 200)\n"
      "         ESPECIE,\n"
      "       NVL(C.QUANTIDADE, 0) QUANTIDADE,\n"
      "       NVL(C.QUANTIDADE, (SELECT SUM(I.QUANTIDADE) FROM KORVA_PEC.ITEM_ORDEM_COMPRA_GADO I\n"
      "                           WHERE I.ID_ORDEM_COMPRA_GADO = O.ID_ORDEM_COMPRA_GADO)) QUANTIDADE_PREVISTA,\n"
      "       NVL(C.TOURO, 0) QUANTIDADE_TOURO, NVL(C.OVINOS, 0) QUANTIDADE_OVINOS,\n"
      "       NVL(C.BOI, 0) QUANTIDADE_BOI, NVL(C.VACA, 0) QUANTIDADE_VACA,\n"
      "       SUBSTR(L.OBSERVACOES, 1, 200) OBSERVACOES,\n"
      "       NVL(SUBSTR(O.OBSERVACAO_RECEBIMENTO, 1, 250), SUBSTR(C.OBSERVACAO, 1, 70)) OBSERVACAO_RECEBIMENTO,\n"
      "       PO.DESCRICAO PROPRIEDADE_RURAL\n"
      "  FROM KORVA_PEC.LOTE_ABATE L\n"
      "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
      "  LEFT JOIN KORVA_VEN.ENTIDADE A ON A.ID_ENTIDADE = O.ID_ENTIDADE_ACESSOR\n"
      "  LEFT JOIN KORVA_VEN.ENTIDADE P ON P.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO\n"
      "  LEFT JOIN KORVA_PEC.PROPRIEDADE_RURAL PO ON PO.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL\n"
      // Heads allocated to the lot's pens from the order's receptions, by kind.
      "  LEFT JOIN (SELECT LC.ID_LOTE_ABATE, R.ID_ORDEM_COMPRA_GADO, SUM(LC.QUANTIDADE) QUANTIDADE,\n"
      "                    SUM(CASE WHEN E.SEXO = 'M' AND UPPER(E.DESCRICAO) = 'TOURO' THEN LC.QUANTIDADE ELSE 0 END) TOURO,\n"
      "                    SUM(CASE WHEN E.SEXO = 'M' AND UPPER(E.DESCRICAO) = 'OVINOS' THEN LC.QUANTIDADE ELSE 0 END) OVINOS,\n"
      "                    SUM(CASE WHEN E.SEXO = 'M' AND UPPER(E.DESCRICAO) NOT IN ('TOURO', 'OVINOS')\n"
      "                             THEN LC.QUANTIDADE ELSE 0 END) BOI,\n"
      "                    SUM(CASE WHEN E.SEXO = 'F' THEN LC.QUANTIDADE ELSE 0 END) VACA,\n"
      "                    MAX(LC.OBSERVACAO) OBSERVACAO\n"
      "               FROM KORVA_PEC.LOTE_ABATE_CURRAL LC\n"
      "               JOIN KORVA_PEC.ITEM_RECEBIMENTO_GADO IR ON IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO\n"
      "               JOIN KORVA_PEC.RECEBIMENTO_GADO R ON R.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO\n"
      "               JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = IR.ID_ESPECIE_GADO\n"
      "              GROUP BY LC.ID_LOTE_ABATE, R.ID_ORDEM_COMPRA_GADO) C\n"
      "    ON C.ID_LOTE_ABATE = L.ID_LOTE_ABATE AND C.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n") +
                           QString::fromUtf8(kFiltroDoDia) +
                           QStringLiteral(") X\n ORDER BY X.SEQUENCIA, X.NUMERO_LOTE"));
  // The list is a join with computed columns, so the insert is written by hand for LOTE_ABATE
  // alone. Only these four columns are stored; a value set on another field of the new row stays
  // on screen until the next reload.
  UPD_MainTable->InsertSQL().SetText(QStringLiteral(
      "insert into /*PRG# 3359*/ KORVA_PEC.LOTE_ABATE\n"
      "  (ID_LOTE_ABATE, SEQUENCIA, DATA, ID_ORDEM_COMPRA_GADO)\n"
      "values\n"
      "  (:ID_LOTE_ABATE, :SEQUENCIA, :DATA, :ID_ORDEM_COMPRA_GADO)"));
  UPD_MainTable->DeleteSQL().SetText(QStringLiteral(
      "delete from /*PRG# 3359*/ KORVA_PEC.LOTE_ABATE\n"
      " where ID_LOTE_ABATE = :OLD_ID_LOTE_ABATE"));
  MainTable->AfterInsert = [this](Dataset& d) { MainTableAfterInsert(d); };
  B_Novo->OnClick = [this](QObject* s) { B_NovoClick(s); };
  // A lot is not altered here: the list only moves, adds and deletes lots.
  framework::AguardaAcao(B_Altera);
  framework::AguardaAcao(Altera1);

  // Each row is a line together with its company, so choosing a line also chooses the company for
  // the other queries. The sort goes by column position: 4 puts the lines of the company returned
  // by Get_Empresa first and 3 orders by description, so a column added before them changes the
  // order.
  Q_Empresa = CriaConsulta(empresa_, "Q_Empresa",
                           QStringLiteral("SELECT L.ID_LINHA_PRODUCAO id_linha_producao, L.CODIGO_EMPRESA codigo_empresa,\n"
                                          "       L.DESCRICAO descricao,\n"
                                          "       DECODE(L.CODIGO_EMPRESA, KORVA.PKG_KORVA.Get_Empresa, 1, 2) campo_ordem\n"
                                          "  FROM KORVA_PCP.LINHA_PRODUCAO L, KORVA_FIS.EMPRESA E\n"
                                          " WHERE L.CODIGO_EMPRESA = E.CODIGO_EMPRESA\n"
                                          "   AND L.ATIVA = 1\n"
                                          "   AND L.TIPO_PROCESSO = 'M'\n"
                                          "   AND KORVA.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1\n"
                                          " ORDER BY 4, 3"));
  dsEmpresa_ = std::make_unique<korva::db::DataSource>(Q_Empresa);
  DS_Empresa = dsEmpresa_.get();
  // Inner joins count only heads already allocated to pens; a lot without pens adds nothing. NVL
  // turns the empty sums of a day without pens into 0. Here every male head goes into TOTAL_BOI,
  // unlike the list's QUANTIDADE_BOI: 2 bulls and 10 other males that are not OVINOS give 12 here
  // and 10 there.
  Q_Total = CriaConsulta(total_, "Q_Total",
                         QStringLiteral("SELECT /*PRG# 3359*/ NVL(SUM(CASE WHEN E.SEXO = 'M' THEN LC.QUANTIDADE END), 0) TOTAL_BOI,\n"
                                        "       NVL(SUM(CASE WHEN E.SEXO = 'F' THEN LC.QUANTIDADE END), 0) TOTAL_VACA,\n"
                                        "       NVL(SUM(LC.QUANTIDADE), 0) TOTAL_GERAL\n"
                                        "  FROM KORVA_PEC.LOTE_ABATE L\n"
                                        "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
                                        "  JOIN KORVA_PEC.LOTE_ABATE_CURRAL LC ON LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE\n"
                                        "  JOIN KORVA_PEC.ITEM_RECEBIMENTO_GADO IR\n"
                                        "    ON IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO\n"
                                        "  JOIN KORVA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = IR.ID_ESPECIE_GADO\n") +
                             QString::fromUtf8(kFiltroDoDia));
  dsTotal_ = std::make_unique<korva::db::DataSource>(Q_Total);
  DS_Total = dsTotal_.get();
  // MAX without GROUP BY returns one row even when no lot matches, with a null sequence in it.
  Q_Sequencia = CriaConsulta(sequencia_, "Q_Sequencia",
                             QStringLiteral("SELECT /*PRG# 3359*/ MAX(L.SEQUENCIA) sequencia\n"
                                            "  FROM KORVA_PEC.LOTE_ABATE L\n"
                                            "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n") +
                                 QString::fromUtf8(kFiltroDoDia));
  Q_Parametros = CriaConsulta(parametros_, "Q_Parametros",
                              QStringLiteral("SELECT P.* FROM KORVA_PEC.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
  // Counts the weighed carcasses of the day for the company on all its lines; AtivaBotoes uses it
  // to decide whether lots may still be moved.
  Q_CarcacaPesagem = CriaConsulta(carcacas_, "Q_CarcacaPesagem",
                                  QStringLiteral("SELECT /*PRG# 3359*/ COUNT(1) abatidos\n"
                                                 "  FROM KORVA_PEC.carcaca_pesagem CP\n"
                                                 "  JOIN KORVA_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = CP.ID_LOTE_ABATE\n"
                                                 "  JOIN KORVA_PEC.ORDEM_COMPRA_GADO O\n"
                                                 "    ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
                                                 " WHERE TRUNC(L.DATA) = TRUNC(:DATA_ABATE)\n"
                                                 "   AND O.CODIGO_EMPRESA = :CODIGO_EMPRESA"));
  // Q_INAC reads a table of the INAC schema, which would fail to open in a database without it.
  // This count is checked first for that reason.
  Q_Usuario = CriaConsulta(usuario_, "Q_Usuario",
                           QStringLiteral("SELECT COUNT(1) existe FROM all_users WHERE username = 'INAC'"));
  Q_INAC = CriaConsulta(inac_, "Q_INAC",
                        QStringLiteral("SELECT 1 exportado\n"
                                       "  FROM INAC.HISTORICO_EXPORTACAO_ESCALA H\n"
                                       " WHERE TRUNC(H.DATA_ABATE) = TRUNC(:DATA_ABATE)\n"
                                       "   AND H.CODIGO_EMPRESA = :CODIGO_EMPRESA"));

  // Line and day.
  Panel_Filtro = new korva::ui::Panel(this, QStringLiteral("Panel_Filtro"));
  Label1 = new Label(Panel_Filtro, QStringLiteral("Label1"), QString::fromUtf8("Linha Produção"));
  Label1->setGeometry(8, 10, 100, 20);
  DBLookupComboBox1 = new korva::ui::DbLookupComboBox(Panel_Filtro, QStringLiteral("DBLookupComboBox1"));
  DBLookupComboBox1->KeyField = QStringLiteral("ID_LINHA_PRODUCAO");
  DBLookupComboBox1->ListField = QStringLiteral("DESCRICAO");
  DBLookupComboBox1->SetListSource(DS_Empresa);
  DBLookupComboBox1->setGeometry(110, 6, 280, 26);
  // The combo index starts at 0 and record numbers at 1, so index 2 moves Q_Empresa to record 3.
  // The query must be moved before the reload, because empresa() and linha() read its current row.
  // With a close-up pending the reload is left to OnCloseUp, so it does not run twice.
  connect(DBLookupComboBox1, &QComboBox::activated, this, [this](int indice) {
    korva::ui::dispatch([this, indice] {
      if (Q_Empresa->Active() && indice >= 0 && indice < Q_Empresa->RecordCount()) Q_Empresa->SetRecNo(indice + 1);
      if (!DBLookupComboBox1->CloseUpPending()) DBLookupComboBox1CloseUp(DBLookupComboBox1);
    });
  });
  DBLookupComboBox1->OnCloseUp = [this](QObject* s) { DBLookupComboBox1CloseUp(s); };
  Label2 = new Label(Panel_Filtro, QStringLiteral("Label2"), QStringLiteral("Data"));
  Label2->setGeometry(410, 10, 40, 20);
  AdrockDateTimeEdit1 = new korva::ui::DateEdit(Panel_Filtro, QStringLiteral("AdrockDateTimeEdit1"));
  AdrockDateTimeEdit1->setGeometry(452, 6, 110, 26);
  AdrockDateTimeEdit1->OnChange = [this](QObject* s) { AdrockDateTimeEdit1Change(s); };
  SpeedButton3 = new korva::ui::SpeedButton(Panel_Filtro, QStringLiteral("SpeedButton3"), QStringLiteral("▲"));
  SpeedButton3->setToolTip(QStringLiteral("Adianta Ordem de Abate do Lote Selecinado"));
  SpeedButton3->setGeometry(580, 4, 30, 30);
  // Without focus of its own the button leaves the keyboard in the grid, so the selected lot can
  // be moved several times in a row.
  SpeedButton3->setFocusPolicy(Qt::NoFocus);
  SpeedButton3->OnClick = [this](QObject* s) { SpeedButton3Click(s); };
  SpeedButton1 = new korva::ui::SpeedButton(Panel_Filtro, QStringLiteral("SpeedButton1"), QStringLiteral("▼"));
  SpeedButton1->setToolTip(QString::fromUtf8("Retarda a Sequência de Abate do Lote Selecionado"));
  SpeedButton1->setGeometry(614, 4, 30, 30);
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };

  DBGrid1 = new korva::ui::DbGrid(this, QStringLiteral("DBGrid1"));
  DBGrid1->SetDataSource(DS_MainTable);
  DBGrid1->AddColumn(QStringLiteral("SEQUENCIA"), QString::fromUtf8("Sequência"), 70);
  DBGrid1->AddColumn(QStringLiteral("NUMERO_LOTE"), QStringLiteral("Lote"), 50);
  DBGrid1->AddColumn(QStringLiteral("CURRAL"), QStringLiteral("Curral"), 90);
  DBGrid1->AddColumn(QStringLiteral("ID_ORDEM_COMPRA_GADO"), QStringLiteral("O. Compra"), 70);
  DBGrid1->AddColumn(QStringLiteral("PECUARISTA"), QStringLiteral("Pecuarista"), 200);
  DBGrid1->AddColumn(QStringLiteral("OBSERVACAO_RECEBIMENTO"), QString::fromUtf8("Observação"), 160);
  DBGrid1->AddColumn(QStringLiteral("ESPECIE"), QString::fromUtf8("Espécie"), 120);
  DBGrid1->AddColumn(QStringLiteral("QUANTIDADE_PREVISTA"), QStringLiteral("Qtd. Prevista"), 80);
  DBGrid1->AddColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 80);
  DBGrid1->SetReadOnly(true);
  Grid = DBGrid1;

  // Heads of the day in pens, and those planned.
  Panel_Total = new korva::ui::Panel(this, QStringLiteral("Panel_Total"));
  // Builds one caption and its total and stores both in the members passed by reference. A pair
  // covers 162 units from x (90 for the caption, a gap of 2, 70 for the value), so the steps of
  // 172 between the calls leave 10 free.
  auto total = [this](const char* nomeRotulo, const char* rotulo, const char* nomeTexto, korva::db::DataSource* ds,
                      const char* campoTotal, int x, Label*& l, korva::ui::DbText*& t) {
    l = new Label(Panel_Total, QString::fromLatin1(nomeRotulo), QString::fromUtf8(rotulo));
    l->setGeometry(x, 8, 90, 20);
    t = new korva::ui::DbText(Panel_Total, QString::fromLatin1(nomeTexto));
    t->setGeometry(x + 92, 8, 70, 20);
    t->SetDataSource(ds);
    t->SetDataField(QString::fromLatin1(campoTotal));
  };
  total("Label3", "Bois", "DBText1", DS_Total, "TOTAL_BOI", 8, Label3, DBText1);
  total("Label4", "Vacas", "DBText2", DS_Total, "TOTAL_VACA", 180, Label4, DBText2);
  total("Label5", "Total de Gado", "DBText3", DS_Total, "TOTAL_GERAL", 352, Label5, DBText3);
  // The planned total comes from the list itself, where it is repeated on each row, and not from
  // Q_Total, which knows only heads in pens.
  total("Label6", "Total Previsto", "DBText4", DS_MainTable, "QUANTIDADE_PREVISTA_TOTAL", 524, Label6, DBText4);
}

TF_OrdemCompraAlteraEscalaAbate::~TF_OrdemCompraAlteraEscalaAbate() {
  // The controls are child widgets and are destroyed by the QWidget base, after the data sources
  // held as members of this class. They are detached first so that none is left pointing at a
  // destroyed source.
  DBLookupComboBox1->SetListSource(nullptr);
  DBText1->SetDataSource(nullptr);
  DBText2->SetDataSource(nullptr);
  DBText3->SetDataSource(nullptr);
  DBText4->SetDataSource(nullptr);
  DBGrid1->SetDataSource(nullptr);
  dsEmpresa_.reset();
  dsTotal_.reset();
}

void TF_OrdemCompraAlteraEscalaAbate::resizeEvent(QResizeEvent* e) {
  TF_EntryGrid5::resizeEvent(e);
  const int w = e->size().width(), h = e->size().height();
  const int topo = Panel_ToolBar->geometry().bottom() + 1;
  Panel_Filtro->setGeometry(0, topo, w, 38);
  Panel_Total->setGeometry(0, h - 36, w, 36);
  // The grid takes what remains between the filter panel of 38 and the totals panel of 36. With a
  // height of 560 and the toolbar ending at 40 that is 560 - 36 - 40 - 38 = 446; max keeps the
  // height from going negative in a very low window.
  DBGrid1->setGeometry(0, topo + 38, w, std::max(0, h - 36 - topo - 38));
}

QVariant TF_OrdemCompraAlteraEscalaAbate::empresa() const { return ValorAtual(Q_Empresa, "CODIGO_EMPRESA"); }
QVariant TF_OrdemCompraAlteraEscalaAbate::linha() const { return ValorAtual(Q_Empresa, "ID_LINHA_PRODUCAO"); }
// Midnight of the chosen day; the statements also truncate both sides, so a lot stored with a time
// still matches.
QDateTime TF_OrdemCompraAlteraEscalaAbate::data() const { return AdrockDateTimeEdit1->Date().startOfDay(); }

// Q_Empresa is opened first because the parameters are read for the company of its current row.
// They are not read again in this class, so the closing rule used by AtivaBotoes stays that of the
// company current at this moment.
void TF_OrdemCompraAlteraEscalaAbate::FormCreate(QObject* Sender) {
  TF_EntryGrid5::FormCreate(Sender);
  Q_Empresa->Open();
  Q_Parametros->Close();
  Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa());
  Q_Parametros->Open();
}

// The day of the order's lot in the detail window wins; without that window or without a date on
// the lot, the order's own slaughter date is used. Signals are blocked so that setting the date
// does not start a reload: the caller decides when to run B_LocalizaClick.
void TF_OrdemCompraAlteraEscalaAbate::defineData() {
  const QVariant doLote = F_OrdemCompraDetalhe ? ValorAtual(F_OrdemCompraDetalhe->Q_LoteAbate, "Data") : QVariant();
  const QVariant dia = korva::db::isNull(doLote) ? campoOrdem("Data Abate") : doLote;
  const QSignalBlocker bloqueio(AdrockDateTimeEdit1);
  AdrockDateTimeEdit1->SetDate(dia.toDateTime().date());
}

// Always the order's line on the day of its lot: both are shown, not chosen.
void TF_OrdemCompraAlteraEscalaAbate::FormShow(QObject* Sender) {
  TF_EntryGrid5::FormShow(Sender);
  Q_Empresa->Close();
  Q_Empresa->Open();
  // Locate moves the query, and the combo is then set to match, one less than the record number.
  // When the order's line is not in the list, for instance because it is no longer active, the
  // combo is left as it was.
  if (Q_Empresa->Locate(QStringLiteral("ID_LINHA_PRODUCAO"), campoOrdem("id_linha_producao"))) {
    const QSignalBlocker bloqueio(DBLookupComboBox1);
    DBLookupComboBox1->setCurrentIndex(Q_Empresa->RecNo() - 1);
  }
  defineData();
  DBLookupComboBox1->setEnabled(false);
  AdrockDateTimeEdit1->setEnabled(false);
  // Run last, after both line and day are in place, so the list is loaded for the right pair.
  B_LocalizaClick(B_Localiza);
}

void TF_OrdemCompraAlteraEscalaAbate::AdrockDateTimeEdit1Change(QObject*) { B_LocalizaClick(B_Localiza); }
void TF_OrdemCompraAlteraEscalaAbate::DBLookupComboBox1CloseUp(QObject*) { B_LocalizaClick(B_Localiza); }

// The dataset is closed before its parameters change, and the open runs MainTableAfterOpen, which
// sets the move buttons again. Code that must override those buttons has to run after this call.
void TF_OrdemCompraAlteraEscalaAbate::reabreLista() {
  MainTable->Close();
  parametrosDoDia(*MainTable, data(), empresa(), linha());
  MainTable->Open();
}

void TF_OrdemCompraAlteraEscalaAbate::B_LocalizaClick(QObject* Sender) {
  TF_EntryGrid5::B_LocalizaClick(Sender);
  // The list goes first: its open sets the arrows by the carcass rule, and the export check at the
  // end can then switch them off.
  reabreLista();
  Q_Total->Close();
  parametrosDoDia(*Q_Total, data(), empresa(), linha());
  Q_Total->Open();

  // An exported schedule is final. The export history may be unreadable here: the buttons
  // then stay as they are.
  try {
    Q_Usuario->Close();
    Q_Usuario->Open();
    // Without that schema there is no export to respect, so the buttons keep the state the list's
    // open gave them.
    if (Q_Usuario->FieldByName(QStringLiteral("existe")).AsInteger() == 0) return;
    Q_INAC->Close();
    parametrosDoDia(*Q_INAC, data(), empresa(), linha());
    Q_INAC->Open();
    const bool exportado = !Q_INAC->IsEmpty();
    // Written for both cases, since a reload for another day must also bring the buttons back. The
    // arrows are not simply enabled with the others: without an export, the carcass rule in
    // AtivaBotoes still decides.
    for (QWidget* b : {static_cast<QWidget*>(B_Novo), static_cast<QWidget*>(B_Exclui)}) b->setEnabled(!exportado);
    for (korva::ui::MenuItem* m : {Novo1, Altera1, Exclui1}) framework::Habilita(m, !exportado);
    if (exportado) {
      SpeedButton1->setEnabled(false);
      SpeedButton3->setEnabled(false);
    } else {
      AtivaBotoes();
    }
  } catch (const korva::Error&) {
  }
}

void TF_OrdemCompraAlteraEscalaAbate::MainTableAfterOpen(Dataset& DataSet) {
  TF_EntryGrid5::MainTableAfterOpen(DataSet);
  if (korva::db::Field* f = DataSet.FindField(QStringLiteral("QUANTIDADE"))) f->SetDisplayFormat(QStringLiteral("##,###,##0"));
  AtivaBotoes();
}

// Decides the two arrows from the list and the carcass count. With FECHAMENTO_ESCALA_ABATE at 1, a
// single weighed carcass blocks moving; with another value the count does not matter. It does not
// look at the export, so on an exported day a call made alone would enable the arrows again;
// B_LocalizaClick has to follow it, as it does after adding and deleting.
void TF_OrdemCompraAlteraEscalaAbate::AtivaBotoes() {
  if (!MainTable->Active() || MainTable->IsEmpty()) {
    SpeedButton1->setEnabled(false);
    SpeedButton3->setEnabled(false);
    return;
  }
  Q_CarcacaPesagem->Close();
  parametrosDoDia(*Q_CarcacaPesagem, data(), empresa(), linha());
  Q_CarcacaPesagem->Open();
  bool move = true;
  if (ValorAtual(Q_Parametros, "FECHAMENTO_ESCALA_ABATE").toInt() == 1)
    move = Q_CarcacaPesagem->FieldByName(QStringLiteral("abatidos")).AsInteger() == 0;
  SpeedButton1->setEnabled(move);
  SpeedButton3->setEnabled(move);
}

void TF_OrdemCompraAlteraEscalaAbate::Reposiciona_Registro() {
  // The key is taken before the reload closes the list. The lot is found again by key because its
  // row number changes when it swaps places.
  const QVariant lote = ValorAtual(MainTable, "ID_LOTE_ABATE");
  reabreLista();
  if (!korva::db::isNull(lote)) MainTable->Locate(QStringLiteral("ID_LOTE_ABATE"), lote);
}

// The package swaps the lot with its neighbour and commits.
void TF_OrdemCompraAlteraEscalaAbate::moveLote(const QString& procedimento) {
  if (!MainTable->Active() || MainTable->IsEmpty()) return;
  Query bloco(kBase);
  // A procedure name cannot be bound as a parameter, so it is joined into the text; the two
  // callers pass fixed names. The block commits by itself, so the move is final once ExecSQL
  // returns and cannot be undone by cancelling in the dialog.
  bloco.SQL().SetText(QStringLiteral("BEGIN\n  KORVA_PEC.PKG_LOTE_ABATE.") + procedimento +
                      QStringLiteral("(:ID_LOTE_ABATE, :DATA, :CODIGO_EMPRESA, :ID_LINHA_PRODUCAO);\n  COMMIT;\nEND;"));
  bloco.ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(ValorAtual(MainTable, "ID_LOTE_ABATE"));
  bloco.ParamByName(QStringLiteral("DATA")).SetAsDateTime(data());
  bloco.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa());
  bloco.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO"))
      .SetValue(ValorAtual(F_OrdemCompra ? F_OrdemCompra->Q_Empresa : nullptr, "ID_LINHA_PRODUCAO"));
  bloco.ExecSQL();
  // The new order exists only in the database, so the list is read again with the moved lot still
  // selected. If the block raises an error this is skipped and the list stays as it was.
  Reposiciona_Registro();
}

void TF_OrdemCompraAlteraEscalaAbate::SpeedButton3Click(QObject*) { moveLote(QStringLiteral("ADIANTA_ABATE")); }
void TF_OrdemCompraAlteraEscalaAbate::SpeedButton1Click(QObject*) { moveLote(QStringLiteral("RETARDA_ABATE")); }

void TF_OrdemCompraAlteraEscalaAbate::B_NovoClick(QObject*) {
  // Nothing is inserted without an open detail window, or when its LancarLoteAbatePreco returns
  // false.
  if (!F_OrdemCompraDetalhe || !F_OrdemCompraDetalhe->LancarLoteAbatePreco(campoOrdem("Número Ordem Compra").toDouble()))
    return;
  // A day without lots starts at 1; a highest sequence that cannot be read stops the insert,
  // so no lot is numbered on a guess.
  vMaiorSequencia = 0;
  // The number must be ready before Insert, because MainTableAfterInsert takes vMaiorSequencia +
  // 1: with a highest sequence of 7 the new lot gets 8. It is asked of the database rather than
  // taken from the rows on screen, which may be older.
  if (MainTable->Active() && !MainTable->IsEmpty()) {
    Q_Sequencia->Close();
    parametrosDoDia(*Q_Sequencia, data(), empresa(), linha());
    Q_Sequencia->Open();
    vMaiorSequencia = Q_Sequencia->IsEmpty() ? 0 : Q_Sequencia->FieldByName(QStringLiteral("sequencia")).AsInteger();
  }
  // Insert fills the row through MainTableAfterInsert and Post sends it through
  // MainTableAfterPost, with no typing in between.
  MainTable->Insert();
  MainTable->Post();
  AtivaBotoes();
  // Reads the stored lot back, which brings the joined and computed columns the inserted row
  // lacks, and applies the export check after AtivaBotoes.
  B_LocalizaClick(B_Localiza);
}

void TF_OrdemCompraAlteraEscalaAbate::MainTableAfterInsert(Dataset& DataSet) {
  auto poe = [&DataSet](const char* nome, const QVariant& v) { DataSet.FieldByName(QString::fromUtf8(nome)).SetValue(v); };
  // The key is drawn from a database sequence, so a number is used up even when the insert fails,
  // and gaps between lots are normal.
  poe("ID_LOTE_ABATE", ProximoValorSequencia(QStringLiteral("KORVA_PEC.SQ_LOTE_ABATE")));
  poe("ID_ORDEM_COMPRA_GADO", campoOrdem("Número Ordem Compra"));
  // Shown only until the reload, like RASTREADO below: neither is in the insert statement.
  poe("PECUARISTA", campoOrdem("PECUARISTA"));
  poe("DATA", data());
  poe("SEQUENCIA", vMaiorSequencia + 1);
  poe("RASTREADO", 0);
}

// A new lot reaches the database at once.
void TF_OrdemCompraAlteraEscalaAbate::MainTableAfterPost(Dataset& DataSet) {
  // The write comes before the base class handler, so whatever that handler does already finds the
  // lot stored.
  DataSet.ApplyUpdates();
  DataSet.CommitUpdates();
  TF_EntryGrid5::MainTableAfterPost(DataSet);
}

void TF_OrdemCompraAlteraEscalaAbate::MainTableAfterDelete(Dataset& DataSet) {
  // The delete is sent within MainTable->Delete(), so the queries that B_ExcluiClick reopens
  // afterwards no longer see the lot.
  DataSet.ApplyUpdates();
  DataSet.CommitUpdates();
  TF_EntryGrid5::MainTableAfterDelete(DataSet);
}

// A lot with pens allocated stays; no question is asked.
void TF_OrdemCompraAlteraEscalaAbate::B_ExcluiClick(QObject*) {
  if (!MainTable->Active() || MainTable->IsEmpty()) return;
  const QVariant lote = ValorAtual(MainTable, "ID_LOTE_ABATE");
  // Looks in the database for a pen row of this lot instead of trusting the CURRAL column on
  // screen, since pens may have been allocated after the list was loaded. A null answer means
  // there is none.
  const QVariant curral = BuscaValor(QStringLiteral("KORVA_PEC.lote_abate_curral"), QStringLiteral("id_lote_abate_curral"),
                                     QStringLiteral("id_lote_abate"), QString(), lote);
  if (!korva::db::isNull(curral)) {
    korva::ui::MessageBox(QString::fromUtf8("O Lote não pode ser excluído.\rVerifique na Escala do Abate a Alocação de Currais"),
                          QString::fromUtf8("Atenção"), korva::ui::MsgType::Warning, korva::ui::mbOK);
    return;
  }
  MainTable->Delete();
  AtivaBotoes();
  B_LocalizaClick(B_Localiza);
  // The detail window's lot query is reopened before defineData, which takes the day from it;
  // otherwise the day of the deleted lot would be used again.
  if (F_OrdemCompraDetalhe && F_OrdemCompraDetalhe->Q_LoteAbate->Active()) {
    F_OrdemCompraDetalhe->Q_LoteAbate->Close();
    F_OrdemCompraDetalhe->Q_LoteAbate->Open();
  }
  // Deleting the order's lot can change the day. If the lot was on the 12th and the order itself
  // says the 10th, defineData sets the 10th; as it does so without a signal, the list must be
  // reloaded here. An unchanged day needs no second reload.
  const QDate antes = AdrockDateTimeEdit1->Date();
  defineData();
  if (AdrockDateTimeEdit1->Date() != antes) B_LocalizaClick(B_Localiza);
}
