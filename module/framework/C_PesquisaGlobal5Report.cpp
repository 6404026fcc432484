/*
 * Runs a modal lookup that returns a list of strings: one field of each ticked row, or all fields
 * of the current row when multiple selection is off. The caller fills parametrosPesquisa before
 * each Open, which binds the grid's fixed set of columns to the fields of that SELECT and resets
 * the parameters on leaving. FormShow starts a first search, and each search rebuilds the
 * statement from parametrosPesquisa.Sql, adds the panel's condition and then the active-flag
 * filter. Ticks are kept in the query's first field, which Marca and the double click write and
 * Open reads back.
 */
#include "module/framework/C_PesquisaGlobal5Report.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>

#include "module/framework/C_EntryGrid5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Kind.h"
#include "platform/ui/Util.h"

using korva::ui::SpeedButton;

namespace {
// The eleventh of the pre-made columns holds the active flag.
constexpr int kColunaAtivo = 10;
}  // namespace

namespace framework {

// The dialog is the Qt parent and so frees the delegate; setItemDelegate does not take ownership.
CoresPesquisaReport::CoresPesquisaReport(TF_PesquisaGlobal5Report* dialog, int activeColumn)
    : QStyledItemDelegate(dialog), dialog_(dialog), activeColumn_(activeColumn) {}

void CoresPesquisaReport::aplica(QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The number is 0x6A240A with red in the lowest byte, which gives red 0x0A, green 0x24 and blue
  // 0x6A.
  const QColor azul(0x0A, 0x24, 0x6A);  // the colour value 6956042
  option.palette.setColor(QPalette::Highlight, azul);
  option.palette.setColor(QPalette::HighlightedText, Qt::white);
  // The flag is read from the same row whichever cell is painted, so the whole row changes colour.
  // Any text other than "1", a blank included, counts as inactive, but only while the active panel
  // is in use.
  const bool inativa = dialog_->pnlAtivo->isVisibleTo(dialog_) &&
                       index.siblingAtColumn(activeColumn_).data(Qt::DisplayRole).toString() != QLatin1String("1");
  option.palette.setColor(QPalette::Text, inativa ? QColor(Qt::red) : QColor(Qt::black));
}

void CoresPesquisaReport::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  // The base class fills the option from the model first, so the colours set afterwards win over
  // any the model supplies.
  QStyledItemDelegate::initStyleOption(option, index);
  aplica(*option, index);
}

}  // namespace framework

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* owner) : TF_Global_Form5(owner) {
  SetName(QStringLiteral("F_PesquisaGlobal5Report"));
  SetCaption(QStringLiteral("Pesquisa "));
  resize(600, 440);
  border_.sizeable = true;
  framework::BotoesOkCancela(*this);
  B_Localiza = framework::BotaoBarra(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"));
  framework::ArrangeToolBar({B_OK, B_Cancela, B_Localiza});
  framework::DescrevePainelPesquisa(*this, {600, 160, 320},
                                    {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                     QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                     QStringLiteral(">="), QStringLiteral("<>")});

  pnlAtivo = new korva::ui::Panel(this, QStringLiteral("pnlAtivo"));
  pnlAtivo->setGeometry(0, 100, 300, 28);
  chkAtivos = new korva::ui::CheckBox(pnlAtivo, QStringLiteral("chkAtivos"), QStringLiteral("Ativos"));
  chkAtivos->setGeometry(4, 4, 100, 20);
  chkAtivos->SetChecked(true);
  chkInativos = new korva::ui::CheckBox(pnlAtivo, QStringLiteral("chkInativos"), QStringLiteral("Inativos"));
  chkInativos->setGeometry(110, 4, 100, 20);
  pnlMultiplasSelecao = new korva::ui::Panel(this, QStringLiteral("pnlMultiplasSelecao"));
  pnlMultiplasSelecao->setGeometry(300, 100, 300, 28);
  btnSelecionarTodos = new korva::ui::Button(pnlMultiplasSelecao, QStringLiteral("btnSelecionarTodos"),
                                             QStringLiteral("Selecionar Todos"));
  btnDesmarcarTodos =
      new korva::ui::Button(pnlMultiplasSelecao, QStringLiteral("btnDesmarcarTodos"), QStringLiteral("Desmarcar Todos"));
  btnInverterSelecao =
      new korva::ui::Button(pnlMultiplasSelecao, QStringLiteral("btnInverterSelecao"), QStringLiteral("Inverter Seleção"));
  btnSelecionarTodos->setGeometry(0, 2, 98, 24);
  btnDesmarcarTodos->setGeometry(100, 2, 98, 24);
  btnInverterSelecao->setGeometry(200, 2, 98, 24);

  Query = new korva::db::Query(QStringLiteral("Data_Base"));
  // Ticks live only in the cache.
  upd_ = std::make_unique<korva::db::UpdateSql>();
  framework::SoNoCache(*Query, *upd_);
  DataSource1 = new korva::db::DataSource(Query);
  cxGrid1 = new korva::ui::GridView(this, QStringLiteral("cxGrid1"));
  cxGrid1->setGeometry(0, 130, 600, 310);
  cxGrid1->SetDataSource(DataSource1);
  const int sel = cxGrid1->AddColumn(QString(), QString());
  cxGrid1->Column(sel).CheckBox = true;
  // Adds columns 1 to 10 after the tick column 0: 1 to 9 take data fields and 10 takes the active
  // flag. Only the tick column is left editable.
  for (int i = 1; i <= kColunaAtivo; ++i) cxGrid1->Column(cxGrid1->AddColumn(QString())).ReadOnly = true;
  cxGrid1->table()->setItemDelegate(new framework::CoresPesquisaReport(this, kColunaAtivo));

  framework::DescreveMenuPesquisa(*this, QStringLiteral("&Localizar"));
  SetPopupMenu(PopupMenu1);
  PopupMenu2 = new korva::ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
  Localizar1 = PopupMenu2->AddItem(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_Return));
  korva::ui::setPopupMenu(Word_Search, PopupMenu2);

  B_Localiza->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
  Pesquisar1->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
  Localizar1->OnClick = [this](QObject* s) {
    B_LocalizaClick(s);
    if (!ModalEnded()) SetActiveControl(cxGrid1);
  };
  chkAtivos->OnClick = [this](QObject* s) {
    // Only clicks made while the dialog is showing start a search.
    if (isVisible()) B_LocalizaClick(s);
  };
  chkInativos->OnClick = [this](QObject* s) {
    if (isVisible()) B_LocalizaClick(s);
  };
  btnSelecionarTodos->OnClick = [this](QObject* s) { btnSelecionarTodosClick(s); };
  btnDesmarcarTodos->OnClick = [this](QObject* s) { btnDesmarcarTodosClick(s); };
  btnInverterSelecao->OnClick = [this](QObject* s) { btnInverterSelecaoClick(s); };
  cxGrid1->OnDblClick = [this](QObject* s) {
    // In multiple selection Open collects ticked rows, so the double-clicked row is ticked and
    // posted before the dialog is confirmed.
    if (parametrosPesquisa.utilizaMultiplasSelecao && Query->Active() && !Query->IsEmpty()) {
      Query->Edit();
      Query->FieldAt(0).SetAsInteger(1);
      Query->Post();
    }
    B_OKClick(s);
  };
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() {
  // The grid lets go of the source before it is deleted, and the source goes before its query. The
  // member upd_ is destroyed after this body, so it outlives the Query that was set up with it.
  cxGrid1->SetDataSource(nullptr);
  delete DataSource1;
  delete Query;
}

QString TF_PesquisaGlobal5Report::Predicado(const QString& operador, const QString& valor) {
  return framework::PredicadoPesquisa(operador, valor, padrao_);
}

// Writes the whole statement afresh, which discards the last search condition and the active-flag
// line along with it.
void TF_PesquisaGlobal5Report::AbreConsulta() {
  Query->Close();
  Query->SQL().Assign({QStringLiteral("SELECT T.*  FROM (") + parametrosPesquisa.Sql + QStringLiteral(") T "),
                       QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */")});
  Query->Open();
}

QStringList* TF_PesquisaGlobal5Report::Open() {
  // Runs on every way out, an exception included, so no setting reaches the next call and the
  // caller must fill parametrosPesquisa again each time.
  auto reset = qScopeGuard([this] { parametrosPesquisa = TParametrosPesquisa(); });
  TParametrosPesquisa& p = parametrosPesquisa;
  const bool multi = p.utilizaMultiplasSelecao;
  pnlMultiplasSelecao->setVisible(multi);
  // This looks at the SQL text and not at the field list, so any mention of ATIVO brings up the
  // panel. A name given by the caller takes precedence.
  if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
    p.nomeCampoAtivo = QStringLiteral("ATIVO");
  pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
  AbreConsulta();

  // The pre-made columns: the selection column, data columns bound in turn, the active flag.
  QStringList campos;
  int coluna = 1;
  cxGrid1->Column(0).FieldName = multi ? Query->FieldAt(0).FieldName() : QString();
  cxGrid1->Column(0).Visible = multi;
  cxGrid1->Column(0).Title = QStringLiteral(" ");  // the selection column has no caption
  // With multiple selection and the fields SEL, CODIGO, NOME and ATIVO, column 0 gets SEL, 1 gets
  // CODIGO and 2 gets NOME, while ATIVO is left for column 10.
  for (int i = multi ? 1 : 0; i < Query->FieldCount(); ++i) {
    const QString nome = Query->FieldAt(i).FieldName();
    const bool ehAtivo = !p.nomeCampoAtivo.isEmpty() && nome.compare(p.nomeCampoAtivo, Qt::CaseInsensitive) == 0;
    // Collected before the column limit is tested, so a field that finds no free grid column can
    // still be searched. The flag and SEL are not offered.
    if (!ehAtivo && nome.compare(QLatin1String("SEL"), Qt::CaseInsensitive) != 0) campos << nome;
    if (ehAtivo || coluna >= kColunaAtivo) continue;
    cxGrid1->Column(coluna).FieldName = nome;
    cxGrid1->Column(coluna).Visible = true;
    ++coluna;
  }
  // Columns left over are unbound and hidden; otherwise they would keep the fields of an earlier
  // Open.
  for (; coluna < kColunaAtivo; ++coluna) {
    cxGrid1->Column(coluna).FieldName.clear();
    cxGrid1->Column(coluna).Visible = false;
  }
  korva::db::Field* campoAtivo = p.nomeCampoAtivo.isEmpty() ? nullptr : Query->FindField(p.nomeCampoAtivo);
  cxGrid1->Column(kColunaAtivo).FieldName = campoAtivo ? campoAtivo->FieldName() : QString();
  cxGrid1->Column(kColunaAtivo).Visible = campoAtivo != nullptr;
  cxGrid1->SetReadOnly(!multi);
  cxGrid1->RefreshColumns();
  // Many columns take their best widths; a few share the grid's width.
  QHeaderView* header = cxGrid1->table()->horizontalHeader();
  if (campos.size() > 3) {
    header->setSectionResizeMode(QHeaderView::Interactive);
    cxGrid1->table()->resizeColumnsToContents();
  } else {
    header->setSectionResizeMode(QHeaderView::Stretch);
  }

  Panel1->setVisible(true);
  ComboBox1->SetItems(campos);
  // Counts from 1 within campos, not within the SELECT: in the example of SEL, CODIGO and NOME, 1
  // is CODIGO.
  ComboBox1->setCurrentIndex(p.DefaultField.toInt() - 1);
  ComboBox2->setCurrentIndex(p.DefaultOperator.toInt() - 1);
  korva::ui::setTag(this, 1);

  // A null result means the dialog was not confirmed, whereas an empty list means it was confirmed
  // with nothing to return. The list is allocated here and passes to the caller.
  QStringList* result = nullptr;
  if (ShowModal() == korva::ui::mrOk && Query->Active()) {
    result = new QStringList;
    // Counts from 0, unlike the resultField of ValorEscolhido. With multiple selection 0 is the
    // tick field, so the first data field is 1.
    const int rf = p.ResultField.toInt();
    if (multi) {
      if (Query->RecordCount() == 1) {
        // A lone row is the choice, ticked or not.
        Query->First();
        if (rf >= 0 && rf < Query->FieldCount()) *result << Query->FieldAt(rf).AsString();
      } else {
        // A row still being edited is settled before the cursor starts to move, so that the walk
        // reads its final tick.
        Query->CheckBrowseMode();
        Query->First();
        while (!Query->Eof()) {
          if (Query->FieldAt(0).AsInteger() == 1 && rf >= 0 && rf < Query->FieldCount())
            *result << Query->FieldAt(rf).AsString();
          Query->Next();
        }
      }
    } else if (!Query->IsEmpty()) {
      // ResultField plays no part here; the caller gets the current row complete, in field order.
      for (int i = 0; i < Query->FieldCount(); ++i) *result << Query->FieldAt(i).AsString();
    }
  }
  Query->Close();
  return result;
}

void TF_PesquisaGlobal5Report::FormShow(QObject* Sender) {
  TF_Global_Form5::FormShow(Sender);
  SetActiveControl(Word_Search);
  Word_Search->selectAll();
  {
    // Changing the boxes would otherwise fire their OnClick and could start extra searches; the
    // one search wanted is made below.
    const QSignalBlocker b1(chkAtivos), b2(chkInativos);
    chkInativos->SetChecked(false);
    chkAtivos->SetChecked(true);
  }
  B_LocalizaClick(Sender);
}

void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject*) {
  const TParametrosPesquisa& p = parametrosPesquisa;
  const bool ativo = pnlAtivo->isVisibleTo(this);
  // Leaves before the query is touched, so the current list stays on screen.
  if (ativo && !chkAtivos->Checked() && !chkInativos->Checked()) {
    korva::ui::MessageDlg(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                          korva::ui::MsgType::Information, korva::ui::mbOK);
    return;
  }
  // Needed before each search because the active-flag line sits after the ORDER BY marker, outside
  // the range ExecutaPesquisa replaces. Without a fresh statement those lines would pile up from
  // one search to the next.
  AbreConsulta();
  korva::ui::HourglassGuard hourglass;
  QString linhaAtivo;
  if (ativo) {
    // Needs the open query: the field's own spelling goes into the quoted name, which may differ
    // in case from what the caller gave.
    korva::db::Field* f = Query->FindField(p.nomeCampoAtivo);
    const QString campo = framework::NomeEntreAspas(f ? f->FieldName() : p.nomeCampoAtivo);
    // With both boxes checked neither branch applies and the line stays empty, so active and
    // inactive rows are listed together.
    if (chkAtivos->Checked() && !chkInativos->Checked())
      linhaAtivo = QStringLiteral(" AND ") + campo + QStringLiteral(" = 1 ");
    else if (chkInativos->Checked() && !chkAtivos->Checked())
      linhaAtivo = QStringLiteral(" AND ") + campo + QStringLiteral(" = 0 ");
  }
  framework::ExecutaPesquisa({Query, ComboBox1, Word_Search, RadioMaiuscula, RadioMinuscula}, ComboBox2->currentText());
  if (ativo) {
    const QString padrao = Query->ParamByName(QStringLiteral("PESQUISA")).AsString();
    Query->Close();
    // Goes to the end of the text, after the ORDER BY marker. As that marker is only a comment,
    // the line still continues the condition: WHERE ... LIKE :PESQUISA AND the flag = 1. The
    // search text is read before the change and bound again after it.
    Query->SQL().Add(linhaAtivo);
    Query->ParamByName(QStringLiteral("PESQUISA")).SetAsString(padrao);
    Query->Open();
  }
  Query->First();
  // Open accepts a lone row without a tick, so confirming here also works in multiple selection.
  if (Query->RecordCount() == 1) SetModalResult(korva::ui::mrOk);
}

// Writes valor to the tick field of every listed row; a negative valor inverts it instead, so 1
// becomes 0 and anything else becomes 1. Does nothing on a closed or empty query.
void TF_PesquisaGlobal5Report::Marca(int valor) {
  if (!Query->Active() || Query->IsEmpty()) return;
  const korva::db::Bookmark atual = Query->GetBookmark();
  Query->DisableControls();
  // Restores the row and the controls even if an edit throws. The cursor goes back before the
  // controls are enabled, so the grid does not follow the walk.
  auto back = qScopeGuard([&] {
    Query->GotoBookmark(atual);
    Query->EnableControls();
  });
  Query->First();
  while (!Query->Eof()) {
    Query->Edit();
    korva::db::Field& f = Query->FieldAt(0);
    f.SetAsInteger(valor < 0 ? (f.AsInteger() == 1 ? 0 : 1) : valor);
    Query->Post();
    Query->Next();
  }
}

void TF_PesquisaGlobal5Report::btnSelecionarTodosClick(QObject*) { Marca(1); }
void TF_PesquisaGlobal5Report::btnDesmarcarTodosClick(QObject*) { Marca(0); }
void TF_PesquisaGlobal5Report::btnInverterSelecaoClick(QObject*) { Marca(-1); }
void TF_PesquisaGlobal5Report::B_OKClick(QObject*) { SetModalResult(korva::ui::mrOk); }
void TF_PesquisaGlobal5Report::B_CancelaClick(QObject*) { SetModalResult(korva::ui::mrCancel); }
