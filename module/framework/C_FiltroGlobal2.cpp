/*
 * Collects filter rows in a dialog, turns them into SQL condition lines with bound parameters, and
 * puts those lines into the list query it was given. Filtro drives the sequence: it saves the
 * query's parameters, shows the dialog, cuts the statement at its marker comments, calls
 * MontaCondicao, tries the result on QryTeste and only then changes and reopens the list. The rows
 * live in Q_Criterio, an in-memory dataset that the edit controls and the grid share through
 * DS_Criterio. A value that cannot be converted travels from parametro to Filtro as a
 * ValorInvalido exception.
 */
#include "module/framework/C_FiltroGlobal2.h"

#include <QDate>

#include "module/framework/C_EntryGrid5.h"
#include "platform/db/Errors.h"
#include "platform/ui/Prompts.h"

using korva::db::FieldType;

namespace framework {

namespace {

struct Operador {
  const char* nome;
  const char* sql;
};
// Maps the operator names stored in the rows to SQL. The three LIKE entries differ only in where
// MontaCondicao puts the percent signs. A name added to DBComboBox2 but missing here is treated as
// "=".
constexpr Operador kOperadores[] = {
    {"IGUAL", "="},         {"DIFERENTE", "<>"},      {"MAIOR", ">"},       {"MAIOR IGUAL", ">="},
    {"MENOR", "<"},         {"MENOR IGUAL", "<="},    {"INICIADO", "LIKE"}, {"FINALIZADO", "LIKE"},
    {"CONTENDO", "LIKE"},   {"ENTRE", "BETWEEN"},     {"DENTRO", "IN"},     {"NULO", "IS NULL"},
};

// The parameter of one value, of the field's kind. LIKE patterns are always texts: a number
// or a date cannot hold the percent signs.
ParametroFiltro parametro(const QString& nome, FieldType campo, const QString& valor, bool like) {
  if (like || campo == FieldType::String) return {nome, FieldType::String, valor};
  if (campo == FieldType::DateTime) {
    // An impossible day such as 31/02/2024 fails here, and so does an empty value. The flag true
    // tells Filtro to show the date message.
    const QDate d = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) throw ValorInvalido{true};
    return {nome, FieldType::DateTime, QDateTime(d, QTime(0, 0))};
  }
  bool ok = false;
  const double n = valor.toDouble(&ok);
  if (!ok) throw ValorInvalido{false};
  return {nome, FieldType::Float, n};
}

}  // namespace

// Works row by row, keeping lines and parameters in step. With a numeric QTD, the rows (E, QTD,
// MAIOR, 10) and (OU, NOME, INICIADO, AB) give two lines, the first comparing with > :FILTRO_1 and
// the second starting with OR and ending in LIKE :FILTRO_2. Parametros then holds 10 as Float and
// "AB%" as String.
CondicaoFiltro MontaCondicao(const std::vector<CriterioFiltro>& criterios,
                             const std::function<FieldType(const QString&)>& tipoDoCampo) {
  CondicaoFiltro c;
  auto bind = [&c](const QString& valor, FieldType tipo, bool like) {
    // The number comes from the count of parameters so far, so names stay unique over all rows
    // even when one row binds several values. The text returned is the placeholder that goes into
    // the SQL.
    const QString nome = QStringLiteral("FILTRO_%1").arg(c.Parametros.size() + 1);
    c.Parametros.push_back(parametro(nome, tipo, valor, like));
    return QLatin1Char(':') + nome;
  };
  bool primeiro = true;
  for (const CriterioFiltro& k : criterios) {
    const QString campo = k.Campo.trimmed();
    const QString op = k.Operador.trimmed();
    const QString v1 = k.Valor1.trimmed(), v2 = k.Valor2.trimmed();
    const FieldType tipo = tipoDoCampo(campo);
    // An empty or unlisted operator keeps "=", and its first value is bound like that of IGUAL.
    QString sql = QStringLiteral("=");
    for (const Operador& o : kOperadores)
      if (op == QLatin1String(o.nome)) sql = QString::fromLatin1(o.sql);
    QString valor;
    if (op == QLatin1String("INICIADO"))
      valor = bind(v1 + QLatin1Char('%'), tipo, true);
    else if (op == QLatin1String("FINALIZADO"))
      valor = bind(QLatin1Char('%') + v1, tipo, true);
    else if (op == QLatin1String("CONTENDO"))
      valor = bind(QLatin1Char('%') + v1 + QLatin1Char('%'), tipo, true);
    else if (op == QLatin1String("ENTRE")) {
      // Bound in its own statement because the operands of + have no fixed evaluation order; this
      // way the lower bound gets the lower number.
      const QString a = bind(v1, tipo, false);
      valor = a + QStringLiteral(" AND ") + bind(v2, tipo, false);
    } else if (op == QLatin1String("DENTRO")) {
      QStringList nomes;
      // Each list entry becomes its own parameter, since one placeholder stands for one value: "1,
      // 2,3" on a numeric field gives (:FILTRO_1, :FILTRO_2, :FILTRO_3). Single quotes typed
      // around an entry are removed because a bound value needs none.
      for (QString e : v1.split(QLatin1Char(','))) {
        e = e.trimmed();
        if (e.size() >= 2 && e.startsWith(QLatin1Char('\'')) && e.endsWith(QLatin1Char('\''))) e = e.mid(1, e.size() - 2);
        nomes << bind(e, tipo, false);
      }
      valor = QLatin1Char('(') + nomes.join(QStringLiteral(", ")) + QLatin1Char(')');
    } else if (op != QLatin1String("NULO")) {
      valor = bind(v1, tipo, false);
    }
    QString conector;
    // The connector of the first row is ignored, as nothing stands before it. In later rows
    // anything other than OU counts as AND.
    if (!primeiro) conector = k.Conector.trimmed() == QLatin1String("OU") ? QStringLiteral("OR") : QStringLiteral("AND");
    primeiro = false;
    QString linha = conector + QStringLiteral("  ") + NomeEntreAspas(campo) + QLatin1Char(' ') + sql;
    // Only NULO leaves valor empty, so its line ends at IS NULL.
    if (!valor.isEmpty()) linha += QLatin1Char(' ') + valor;
    c.Linhas << linha;
  }
  return c;
}

}  // namespace framework

namespace {

// Searches backwards so that the marker nearest the end wins when the text holds several.
int ultimaLinhaCom(const QStringList& lines, const QString& marker) {
  for (int i = lines.size() - 1; i > 0; --i)
    if (lines[i].contains(marker)) return i;
  return -1;  // absent, or only on the first line
}

// Gives a query whose SQL was just replaced its values back. Names without a parameter in the new
// text are skipped, which happens when the condition that used them was cut away. The criteria
// come second on purpose: a list filtered before already has a FILTRO_1 among its saved names, and
// the new value must overwrite the old one.
void bindAll(korva::db::Query& q, const QStringList& names, const QVector<QVariant>& values,
             const std::vector<framework::ParametroFiltro>& criterios) {
  for (int i = 0; i < names.size(); ++i)
    if (auto* p = q.FindParam(names[i])) p->SetValue(values.value(i));
  for (const auto& c : criterios)
    if (auto* p = q.FindParam(c.Nome)) {
      p->SetDataType(c.Tipo);
      p->SetValue(c.Valor);
    }
}

}  // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* owner) : TF_Global_Form5(owner) {
  SetName(QStringLiteral("F_FiltroGlobal2"));
  SetCaption(QStringLiteral("Filtro"));
  resize(620, 360);
  // Must run before ArrangeToolBar, which reads B_OK and B_Cancela; nothing else in this
  // constructor assigns them.
  framework::BotoesOkCancela(*this);
  framework::ArrangeToolBar({B_OK, B_Cancela});

  criterio_ = std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"));
  Q_Criterio = criterio_.get();
  // Returns no rows and serves only to define the columns. The blank literals set the column
  // widths, two characters for CONECTOR being enough for "OU". Values may come back padded with
  // blanks, hence the trimming wherever they are read.
  Q_Criterio->SQL().Assign({QStringLiteral("select '  ' CONECTOR,"),
                            QStringLiteral("       '                              ' CAMPO,"),
                            QStringLiteral("       '               ' OPERADOR,"),
                            QStringLiteral("       '                                        ' VALOR1,"),
                            QStringLiteral("       '                                        ' VALOR2"),
                            QStringLiteral("from dual"), QStringLiteral("where 1 = 0")});
  upd_ = std::make_unique<korva::db::UpdateSql>();
  Upd_Criterio = upd_.get();
  framework::SoNoCache(*Q_Criterio, *Upd_Criterio);
  // CampoDefault is read when a row is created, not now, so new rows start with the first field of
  // the list last passed to Filtro.
  Q_Criterio->OnNewRecord = [this](korva::db::Dataset& d) {
    d.FieldByName(QStringLiteral("CONECTOR")).SetAsString(QStringLiteral("E"));
    d.FieldByName(QStringLiteral("OPERADOR")).SetAsString(QStringLiteral("IGUAL"));
    if (d.FieldByName(QStringLiteral("CAMPO")).AsString().trimmed().isEmpty())
      d.FieldByName(QStringLiteral("CAMPO")).SetAsString(CampoDefault);
  };
  source_ = std::make_unique<korva::db::DataSource>(Q_Criterio);
  DS_Criterio = source_.get();
  teste_ = std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"));
  QryTeste = teste_.get();

  auto* l0 = new korva::ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Critério de Seleção"));
  l0->setGeometry(8, 42, 200, 18);
  auto* l1 = new korva::ui::Label(this, QStringLiteral("Label2"), QStringLiteral("Campo"));
  l1->setGeometry(80, 62, 120, 18);
  auto* l2 = new korva::ui::Label(this, QStringLiteral("Label3"), QStringLiteral("Operador"));
  l2->setGeometry(290, 62, 100, 18);
  auto* l3 = new korva::ui::Label(this, QStringLiteral("Label4"), QStringLiteral("Valor"));
  l3->setGeometry(410, 62, 100, 18);

  DBComboBox3 = new korva::ui::DbComboBox(this, QStringLiteral("DBComboBox3"), false);
  DBComboBox3->SetItems({QStringLiteral("E"), QStringLiteral("OU")});
  DBComboBox1 = new korva::ui::DbComboBox(this, QStringLiteral("DBComboBox1"), false);
  DBComboBox2 = new korva::ui::DbComboBox(this, QStringLiteral("DBComboBox2"), false);
  DBComboBox2->SetItems({QStringLiteral("CONTENDO"), QStringLiteral("DENTRO"), QStringLiteral("DIFERENTE"),
                         QStringLiteral("ENTRE"), QStringLiteral("FINALIZADO"), QStringLiteral("IGUAL"),
                         QStringLiteral("INICIADO"), QStringLiteral("MAIOR"), QStringLiteral("MAIOR IGUAL"),
                         QStringLiteral("MENOR"), QStringLiteral("MENOR IGUAL"), QStringLiteral("NULO")});
  DBEdit1 = new korva::ui::DbEdit(this, QStringLiteral("DBEdit1"));
  DBEdit2 = new korva::ui::DbEdit(this, QStringLiteral("DBEdit2"));
  DBComboBox3->setGeometry(8, 82, 60, 22);
  DBComboBox1->setGeometry(72, 82, 210, 22);
  DBComboBox2->setGeometry(286, 82, 120, 22);
  DBEdit1->setGeometry(410, 82, 100, 22);
  DBEdit2->setGeometry(514, 82, 100, 22);
  const struct {
    korva::ui::DataControl* c;
    const char* field;
  } binds[] = {{DBComboBox3, "CONECTOR"}, {DBComboBox1, "CAMPO"}, {DBComboBox2, "OPERADOR"},
               {DBEdit1, "VALOR1"},      {DBEdit2, "VALOR2"}};
  for (const auto& b : binds) {
    b.c->SetDataSource(DS_Criterio);
    b.c->SetDataField(QString::fromLatin1(b.field));
  }
  // A value the new operator does not use is cleared, so no hidden leftover stays in the row.
  // Fields are written only while the row is being edited or inserted.
  DBComboBox2->OnChange = [this](QObject*) {
    if (!Q_Criterio->Active() || Q_Criterio->State() == korva::db::DataSetState::Browse) return;
    const QString op = DBComboBox2->Text();
    if (op == QLatin1String("NULO")) Q_Criterio->FieldByName(QStringLiteral("VALOR1")).Clear();
    if (op != QLatin1String("ENTRE")) Q_Criterio->FieldByName(QStringLiteral("VALOR2")).Clear();
  };
  DBEdit1->OnEnter = [this](QObject*) { AjustaValores(); };
  DBEdit2->OnEnter = [this](QObject*) { AjustaValores(); };

  DBCtrlGrid1 = new korva::ui::DbGrid(this, QStringLiteral("DBCtrlGrid1"));
  DBCtrlGrid1->setGeometry(8, 110, 604, 8 * 24);
  DBCtrlGrid1->SetDataSource(DS_Criterio);
  DBCtrlGrid1->SetReadOnly(true);

  DBNavigator1 = new korva::ui::Panel(this, QStringLiteral("DBNavigator1"));
  DBNavigator1->setGeometry(8, 310, 60, 24);
  NavInsert = new korva::ui::SpeedButton(DBNavigator1, QStringLiteral("NavInsert"), QStringLiteral("+"));
  NavDelete = new korva::ui::SpeedButton(DBNavigator1, QStringLiteral("NavDelete"), QStringLiteral("-"));
  NavInsert->setGeometry(0, 0, 28, 24);
  NavDelete->setGeometry(30, 0, 28, 24);
  // New criteria go after the last one: their order is the order of the condition.
  NavInsert->OnClick = [this](QObject*) {
    Q_Criterio->CheckBrowseMode();
    Q_Criterio->Append();
  };
  NavDelete->OnClick = [this](QObject*) {
    if (Q_Criterio->Active() && !Q_Criterio->IsEmpty()) Q_Criterio->Delete();
  };
}

// The controls are child widgets, destroyed by the base class after this class's members are gone.
// They have to let go of DS_Criterio while it still exists, and the source goes before the query
// it points to.
TF_FiltroGlobal2::~TF_FiltroGlobal2() {
  for (auto* c : std::initializer_list<korva::ui::DataControl*>{DBComboBox3, DBComboBox1, DBComboBox2, DBEdit1, DBEdit2})
    c->SetDataSource(nullptr);
  DBCtrlGrid1->SetDataSource(nullptr);
  source_.reset();
}

// Runs when either value edit gets the focus, so it follows the operator of the current row: NULO
// locks both edits, ENTRE opens both, the others open only the first. Without a row, op is empty
// and only the first is open.
void TF_FiltroGlobal2::AjustaValores() {
  const QString op = Q_Criterio->Active() && !Q_Criterio->IsEmpty()
                         ? Q_Criterio->FieldByName(QStringLiteral("OPERADOR")).AsString().trimmed()
                         : QString();
  DBEdit1->SetReadOnly(op == QLatin1String("NULO"));
  DBEdit1->setCursor(op == QLatin1String("NULO") ? Qt::ForbiddenCursor : Qt::IBeamCursor);
  DBEdit2->SetReadOnly(op != QLatin1String("ENTRE"));
  DBEdit2->setCursor(op != QLatin1String("ENTRE") ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::B_OKClick(QObject*) {
  // Takes the focus off the current editor before the dialog ends, so its exit handling runs
  // first.
  SetActiveControl(nullptr);
  SetModalResult(korva::ui::mrOk);
}

void TF_FiltroGlobal2::B_CancelaClick(QObject*) { SetModalResult(korva::ui::mrCancel); }

// MTable stays untouched until the test query has opened. OK becomes true only after the list
// itself has reopened, so a caller can tell success from a cancel or an error.
void TF_FiltroGlobal2::Filtro(korva::db::Query* MTable) {
  DBComboBox1->SetItems(MTable->FieldNames());
  CampoDefault = MTable->FieldCount() > 0 ? MTable->FieldAt(0).FieldName() : QString();
  QStringList nomes;
  ParametersValues.clear();
  // Names and values are saved as parallel lists because the SQL is replaced later and bindAll has
  // to restore the values by name.
  for (int i = 0; i < MTable->ParamCount(); ++i) {
    nomes << MTable->Params()[i].Name();
    ParametersValues << MTable->Params()[i].Value();
  }
  QStringList trabalho = MTable->SQL().lines();
  // Opened only once: rows from an earlier call on the same dialog remain and can be edited again.
  if (!Q_Criterio->Active()) Q_Criterio->Open();
  Q_Criterio->First();
  OK = false;
  const int resultado = ShowModal();
  if (resultado != korva::ui::mrOk) {
    ParametersValues.clear();
    return;
  }
  // A row may still be in edit when OK is pressed; it has to be settled before the loop below
  // moves through the dataset.
  Q_Criterio->CheckBrowseMode();

  const int where = ultimaLinhaCom(trabalho, QStringLiteral("/* Clausula WHERE */"));
  const int order = ultimaLinhaCom(trabalho, QStringLiteral("/* Clausula ORDER BY */"));
  QStringList parteOrder;
  if (order >= 0) {
    parteOrder = trabalho.mid(order);
    trabalho = trabalho.mid(0, order);
  }
  // The size check matters when the WHERE marker stood after the ORDER BY marker and has already
  // gone with that part.
  if (where >= 0 && where < trabalho.size()) trabalho = trabalho.mid(0, where);

  std::vector<framework::CriterioFiltro> criterios;
  Q_Criterio->First();
  while (!Q_Criterio->Eof()) {
    auto f = [this](const char* n) { return Q_Criterio->FieldByName(QString::fromLatin1(n)).AsString(); };
    criterios.push_back({f("CONECTOR"), f("CAMPO"), f("OPERADOR"), f("VALOR1"), f("VALOR2")});
    Q_Criterio->Next();
  }
  framework::CondicaoFiltro condicao;
  bool valido = true;
  try {
    condicao = framework::MontaCondicao(criterios, [MTable](const QString& campo) {
      korva::db::Field* fld = MTable->FindField(campo);
      return fld ? fld->DataType() : FieldType::Unknown;
    });
  } catch (const framework::ValorInvalido& e) {
    // A bad date gets its own message and ends here with the list unchanged. A bad number goes on
    // to the general error message below.
    if (e.Data) {
      korva::ui::MessageDlg(QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA"), korva::ui::MsgType::Error,
                            korva::ui::mbOK);
      ParametersValues.clear();
      return;
    }
    valido = false;  // a number that is no number: the database would refuse it as well
  }
  if (!criterios.empty()) {
    // The marker is written back with the condition so that the next run finds it and replaces
    // these lines instead of adding to them. With no rows, neither is written and the former
    // condition is simply dropped.
    trabalho << QStringLiteral("/* Clausula WHERE */") << QStringLiteral("WHERE ");
    trabalho << condicao.Linhas;
  }

  bool passou = false;
  if (valido) {
    QryTeste->Close();
    QStringList teste = trabalho;
    // The extra condition continues the WHERE when there are criteria and has to open one when
    // there are none. What counts is whether the database accepts the statement and its values; no
    // rows are read from it.
    teste << (criterios.empty() ? QStringLiteral("WHERE 1 = 0") : QStringLiteral("AND 1 = 0"));
    QryTeste->SQL().Assign(teste);
    try {
      bindAll(*QryTeste, nomes, ParametersValues, condicao.Parametros);
      QryTeste->Open();
      passou = true;
    } catch (const std::exception&) {
      passou = false;
    }
    QryTeste->Close();
  }
  if (passou) {
    // The ordering part returns to the end, after the new condition, and the parameters are bound
    // again because MTable is a different query from the one tested.
    MTable->SQL().Assign(trabalho + parteOrder);
    bindAll(*MTable, nomes, ParametersValues, condicao.Parametros);
    MTable->Open();
    OK = true;
  } else {
    korva::ui::MessageDlg(QStringLiteral("Erro no Critério de Seleção!"), korva::ui::MsgType::Error, korva::ui::mbOK);
  }
  ParametersValues.clear();
}
