/*
 * Shows the cash forecast, purchases and available cash of one company for the first seven working
 * days from a base date, in a read-only grid with totals. The constructor builds the query, its
 * data source and the grid in that order, then sets the company and today's date, but reads no
 * forecast rows. Those are read in B_LocalizaClick, which binds company and date and opens the
 * query; the after-open handler then formats the amounts. Changing the date only checks it, so the
 * grid keeps its rows until the next search.
 */
#include "module/purchase_order_dialogs/U_DisponibilidadeCaixaDetalhe.h"

#include <QResizeEvent>

#include "module/core/U_KORVA.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

QPointer<TF_DisponibilidadeCaixaDetalhe> F_DisponibilidadeCaixaDetalhe;

using korva::db::Query;

namespace {

// These names must match the column aliases of the query, since the display format is applied by
// name.
const char* const kValores[] = {"caixa_previsto", "valor_comprado", "valor_faturado", "valor_total", "realizado",
                                "caixa_disponivel"};

}  // namespace

TF_DisponibilidadeCaixaDetalhe::TF_DisponibilidadeCaixaDetalhe(QWidget* owner) : TF_Consult_Form5(owner) {
  SetName(QStringLiteral("F_DisponibilidadeCaixaDetalhe"));
  SetCaption(QStringLiteral("Detalhes Disponibilidade Caixa para os próximos 7 dias úteis"));
  resize(760, 330);

  // The working days come from a recursive WITH over the window the finance package gives
  // (the base date to the working day of 30 days later); the budget rows are joined by date,
  // so a day without one still shows, with zeros.
  alcada_ = std::make_unique<Query>(QStringLiteral("Data_Base"));
  Q_AlcadaCompraDiaria = alcada_.get();
  // The base date itself counts when it is a working day: from a Friday, with no holidays, the
  // rows are that Friday, Monday to Friday and the next Monday. The company test stands in the
  // join condition because in the WHERE clause it would drop the days without a budget row. TRUNC
  // lets budget rows with a time of day match, and the sums merge several rows of one day.
  for (const char* linha :
       {"WITH dias (data) AS (",
        "  SELECT TRUNC(:data_base) FROM DUAL",
        "  UNION ALL",
        "  SELECT d.data + 1 FROM dias d",
        "   WHERE d.data + 1 <= KORVA_FIN.pkg_financeiro.dia_util(:codigo_empresa, TRUNC(:data_base) + 30)",
        "),",
        "uteis AS (",
        "  SELECT d.data, ROW_NUMBER() OVER (ORDER BY d.data) ordem",
        "    FROM dias d",
        "   WHERE KORVA.dias_uteis(:codigo_empresa, d.data, d.data) = 1",
        ")",
        "SELECT u.data,",
        "       NVL(SUM(a.caixa_previsto), 0) caixa_previsto,",
        "       NVL(SUM(a.valor_comprado), 0) valor_comprado,",
        "       NVL(SUM(a.valor_faturado), 0) valor_faturado,",
        "       NVL(SUM(NVL(a.valor_comprado, 0) + NVL(a.valor_faturado, 0)), 0) valor_total,",
        "       NVL(SUM(a.realizado), 0) realizado,",
        "       NVL(SUM(a.caixa_disponivel), 0) caixa_disponivel",
        "  FROM uteis u",
        "  LEFT JOIN KORVA_PEC.alcada_compra_diaria a",
        "    ON a.codigo_empresa = :codigo_empresa",
        "   AND TRUNC(a.data) = u.data",
        " WHERE u.ordem <= 7",
        " GROUP BY u.data",
        " ORDER BY u.data"})
    Q_AlcadaCompraDiaria->SQL().Add(QString::fromLatin1(linha));
  Q_AlcadaCompraDiaria->AfterOpen = [this](korva::db::Dataset& d) { Q_AlcadaCompraDiariaAfterOpen(d); };
  fonte_ = std::make_unique<korva::db::DataSource>(Q_AlcadaCompraDiaria);
  DS_AlcadaCompraDiaria = fonte_.get();

  Label1 = new korva::ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Data Base"));
  Label1->setGeometry(10, 46, 70, 20);
  cxDatalInicioVigencia = new korva::ui::DateEdit(this, QStringLiteral("cxDatalInicioVigencia"));
  cxDatalInicioVigencia->setClearButtonEnabled(true);
  cxDatalInicioVigencia->setGeometry(82, 42, 110, 26);

  auto* g = new korva::ui::GridView(this, QStringLiteral("cxGrid1DBBandedTableView1"));
  cxGrid1DBBandedTableView1 = g;
  g->SetDataSource(DS_AlcadaCompraDiaria);
  g->AddColumn(QStringLiteral("data"), QStringLiteral("Data"), 80);
  g->AddColumn(QStringLiteral("caixa_previsto"), QStringLiteral("Caixa Previsto"), 100);
  const int pagar = g->AddColumn(QStringLiteral("valor_comprado"), QStringLiteral("Valor Comprado"), 100);
  g->AddColumn(QStringLiteral("valor_faturado"), QStringLiteral("Valor Faturado"), 100);
  g->AddColumn(QStringLiteral("valor_total"), QStringLiteral("Total a Pagar"), 100);
  g->AddColumn(QStringLiteral("realizado"), QStringLiteral("Realizado "), 100);
  g->AddColumn(QStringLiteral("caixa_disponivel"), QStringLiteral("Caixa Disponível"), 110);
  // Starts at 1 because column 0 is the date, which cannot be totalled.
  for (int i = 1; i < g->ColumnCount(); ++i) g->Column(i).FooterSum = true;
  // The bands are laid out from the position of the first payable column. Here pagar is 2 and
  // there are 7 columns, so the bands cover 2, 3 and 2 columns. A column added before or after the
  // group moves the bounds by itself, but one added inside it needs the fixed 3 changed.
  g->AddBand(QString(), 0, pagar);
  g->AddBand(QStringLiteral("Valor a Pagar"), pagar, 3);
  g->AddBand(QString(), pagar + 3, g->ColumnCount() - pagar - 3);
  g->SetReadOnly(true);
  g->RefreshColumns();

  // The company is taken once, when the window is created, and each search uses that value.
  vCodigoEmpresa = EmpresaAtual().toDouble();
  cxDatalInicioVigencia->SetDate(DataHoraServidor().date());
  // Attached after the first date is set, so filling in today's date does not run the check.
  cxDatalInicioVigencia->OnChange = [this](QObject* s) { cxDatalInicioVigenciaPropertiesChange(s); };
}

// The grid is a child widget, destroyed by the base class after this class's own members, so it
// must drop the data source while that still exists.
TF_DisponibilidadeCaixaDetalhe::~TF_DisponibilidadeCaixaDetalhe() {
  cxGrid1DBBandedTableView1->SetDataSource(nullptr);
}

void TF_DisponibilidadeCaixaDetalhe::resizeEvent(QResizeEvent* e) {
  TF_Consult_Form5::resizeEvent(e);
  // The top 74 pixels stay free for the date box; qMax keeps the height at 0 when the window is
  // lower than that.
  cxGrid1DBBandedTableView1->setGeometry(0, 74, e->size().width(), qMax(0, e->size().height() - 74));
}

void TF_DisponibilidadeCaixaDetalhe::cxDatalInicioVigenciaPropertiesChange(QObject*) {
  QDate base;
  try {
    // Reading a half-typed date can throw. That is normal while the user types, so it ends the
    // check without a message.
    base = cxDatalInicioVigencia->Date();
  } catch (const korva::Error&) {
    return;  // still being typed
  }
  const QDate hoje = DataHoraServidor().date();
  // An empty date passes here, and so does today, by the server's clock.
  if (!base.isValid() || base >= hoje) return;
  korva::ui::MessageDlg(QStringLiteral("A Data Base não pode ser menor que a data de hoje!"),
                        korva::ui::MsgType::Warning, korva::ui::mbOK);
  // Should this assignment raise the change event again, today passes the test above and the
  // handler ends there, without a second message.
  cxDatalInicioVigencia->SetDate(hoje);
}

void TF_DisponibilidadeCaixaDetalhe::B_LocalizaClick(QObject* Sender) {
  TF_Consult_Form5::B_LocalizaClick(Sender);
  Q_AlcadaCompraDiaria->Close();
  Q_AlcadaCompraDiaria->ParamByName(QStringLiteral("codigo_empresa")).SetAsFloat(vCodigoEmpresa);
  const QDate base = cxDatalInicioVigencia->Date();
  // The date is bound as midnight of that day, or as Null when the box is empty.
  Q_AlcadaCompraDiaria->ParamByName(QStringLiteral("data_base"))
      .SetValue(base.isValid() ? QVariant(base.startOfDay()) : QVariant());
  Q_AlcadaCompraDiaria->Open();
}

void TF_DisponibilidadeCaixaDetalhe::Q_AlcadaCompraDiariaAfterOpen(korva::db::Dataset& d) {
  for (const char* campo : kValores)
    if (korva::db::Field* f = d.FindField(QString::fromLatin1(campo))) f->SetDisplayFormat(QStringLiteral("##,###,##0.00"));
}
