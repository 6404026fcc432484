/*
 * Lets the user compose a condition and an order for a list's query and turns them into a new
 * statement with its parameters. Filtro loads the field names and the query's parameters, then
 * PassoOK runs at once when hidden, or from the OK button. The operator buttons append fragments
 * to MemoWhere; PassoOK checks that text, wraps SQL_MAINTABLE in an outer select and opens a
 * rowless version on Query1 as a trial. Only a successful trial changes ResultCommand and keeps
 * the added parameters. SQL_MAINTABLE must be set before Filtro is called.
 */
#include "module/framework/C_FiltroGlobal.h"

#include <QDate>
#include <QGridLayout>

#include "module/framework/C_EntryGrid5.h"
#include "module/framework/FiltroGramatica.h"
#include "platform/db/Errors.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Prompts.h"

using korva::ui::SpeedButton;

QPointer<TF_FiltroGlobal> F_FiltroGlobal;

namespace framework {

// Entries with a blank, comma or quote, and empty ones, are quoted so that LeTextoVirgulas can
// separate them again: NOME, DATA NASC and an empty entry give NOME,"DATA NASC","".
QString TextoVirgulas(const QStringList& entries) {
  QStringList out;
  for (const QString& e : entries) {
    if (e.contains(QLatin1Char(' ')) || e.contains(QLatin1Char(',')) || e.contains(QLatin1Char('"')) || e.isEmpty()) {
      QString q = e;
      q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
      out << QLatin1Char('"') + q + QLatin1Char('"');
    } else {
      out << e;
    }
  }
  return out.join(QLatin1Char(','));
}

// Reads back what TextoVirgulas writes: A, "B ""C""" gives A and B "C", with blanks before an
// entry skipped and a doubled quote read as one. A,,B gives an empty middle entry, but a comma at
// the very end adds none, so an empty last entry survives only as two quotes. Text between a
// closing quote and the next comma is dropped.
QStringList LeTextoVirgulas(const QString& text) {
  QStringList out;
  int i = 0;
  const int n = text.size();
  while (i < n) {
    while (i < n && text[i] == QLatin1Char(' ')) ++i;
    QString v;
    if (i < n && text[i] == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        if (text[i] == QLatin1Char('"')) {
          if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
            v += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        v += text[i++];
      }
      while (i < n && text[i] != QLatin1Char(',')) ++i;
    } else {
      while (i < n && text[i] != QLatin1Char(',')) v += text[i++];
      v = v.trimmed();
    }
    out << v;
    if (i < n && text[i] == QLatin1Char(',')) ++i;
  }
  return out;
}

}  // namespace framework

namespace {

// titulo and operador choose the click handler in the constructor: with both, a value is asked for
// and compared; with operador alone, it is appended as it stands; with titulo alone, the name
// selects the handler. A new entry of that last kind needs its own branch there, or it reaches the
// final one with a null operador.
struct Botao {
  const char* name;
  const char* caption;
  const char* hint;
  const char* titulo;
  const char* operador;
};
// The comparison buttons ask a value; the LIKE buttons and the period have their own steps.
constexpr Botao kBotoes[] = {
    {"B_Igual", "=", "Igual", "Valor igual a", "="},
    {"B_Diferente", "<>", "Diferente", "Diferente de", "<>"},
    {"B_Menor", "<", "Menor", "Menor que", "<"},
    {"B_Maior", ">", "Maior", "Maior que", ">"},
    {"B_MenorIgual", "<=", "Menor ou Igual", "Menor ou igual a", "<="},
    {"B_MaiorIgual", ">=", "Maior ou Igual", "Maior ou igual a", ">="},
    {"B_Iniciado", "Iniciado por", "Iniciado por", "Iniciado por", nullptr},
    {"B_Contendo", "Contendo", "Contendo", "Contendo", nullptr},
    {"B_Finalizado", "Finalizado por", "Finalizado por", "Finalizado por", nullptr},
    {"B_Periodo", "Período", "Período", "Valor Inicial", nullptr},
    {"B_E", "E", "E", nullptr, " AND "},
    {"B_OU", "OU", "OU", nullptr, " OR "},
    {"B_AbreParenteses", "(", "Abre Parênteses", nullptr, " ( "},
    {"B_FechaParenteses", ")", "Fecha Parênteses", nullptr, " ) "},
};

const QString kErroFiltro = QStringLiteral("Erro no filtro!\nVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\n");

}  // namespace

TF_FiltroGlobal::TF_FiltroGlobal(QWidget* owner) : TF_Global_Form5(owner) {
  SetName(QStringLiteral("F_FiltroGlobal"));
  SetCaption(QStringLiteral("Filtro"));
  resize(600, 420);
  framework::BotoesOkCancela(*this);
  framework::ArrangeToolBar({B_OK, B_Cancela});

  PageControl1 = new korva::ui::PageControl(this, QStringLiteral("PageControl1"));
  PageControl1->setGeometry(4, 42, 592, 374);
  TabCriterio = new korva::ui::TabSheet(PageControl1, QStringLiteral("TabCriterio"), QStringLiteral("Critério de Seleção"));
  TabClassificacao =
      new korva::ui::TabSheet(PageControl1, QStringLiteral("TabClassificacao"), QStringLiteral("Classificação"));

  new korva::ui::Label(TabCriterio, QStringLiteral("Label1"), QStringLiteral("Campos disponíveis"));
  ListFieldWhere = new QListWidget(TabCriterio);
  ListFieldWhere->setObjectName(QStringLiteral("ListFieldWhere"));
  ListFieldWhere->setSortingEnabled(true);
  ListFieldWhere->setGeometry(4, 20, 180, 300);
  auto* l2 = new korva::ui::Label(TabCriterio, QStringLiteral("Label2"), QStringLiteral("Critério"));
  l2->move(190, 0);
  MemoWhere = new korva::ui::Memo(TabCriterio, QStringLiteral("MemoWhere"));
  MemoWhere->setGeometry(190, 20, 390, 150);
  SpeedButton1 = new SpeedButton(TabCriterio, QStringLiteral("SpeedButton1"), QStringLiteral("&Limpar"));
  SpeedButton2 = new SpeedButton(TabCriterio, QStringLiteral("SpeedButton2"), QStringLiteral("&Restaurar"));
  SpeedButton1->setGeometry(190, 174, 80, 24);
  SpeedButton2->setGeometry(274, 174, 80, 24);
  SpeedButton1->OnClick = [this](QObject*) { MemoWhere->SetText({}); };
  // StrWhere is the text the memo held when Filtro was called, so this undoes the edits of the
  // current use.
  SpeedButton2->OnClick = [this](QObject*) { MemoWhere->SetText(StrWhere); };
  GroupOperadores = new korva::ui::Panel(TabCriterio, QStringLiteral("GroupOperadores"));
  GroupOperadores->setGeometry(190, 204, 390, 120);
  new korva::ui::Label(GroupOperadores, QStringLiteral("LabelOperadores"), QStringLiteral("Operadores"));
  int k = 0;
  for (const Botao& b : kBotoes) {
    auto* sb = new SpeedButton(GroupOperadores, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
    sb->setToolTip(QString::fromUtf8(b.hint));
    // Five buttons to a row: k = 7 falls in column 2 of row 1, at x = 4 + 2 * 76 = 156 and y = 20
    // + 30 = 50.
    sb->setGeometry(4 + (k % 5) * 76, 20 + (k / 5) * 30, 74, 26);
    ++k;
    BotoesOperadores << sb;
    const QString name = QString::fromLatin1(b.name);
    if (b.titulo && b.operador) {
      const QString titulo = QString::fromUtf8(b.titulo), op = QString::fromLatin1(b.operador);
      sb->OnClick = [this, titulo, op](QObject*) { Acrescenta(Expressao(titulo, op)); };
    } else if (name == QLatin1String("B_Iniciado")) {
      sb->OnClick = [this](QObject*) { Acrescenta(ExpressaoLike(1)); };
    } else if (name == QLatin1String("B_Contendo")) {
      sb->OnClick = [this](QObject*) { Acrescenta(ExpressaoLike(2)); };
    } else if (name == QLatin1String("B_Finalizado")) {
      sb->OnClick = [this](QObject*) { Acrescenta(ExpressaoLike(3)); };
    } else if (name == QLatin1String("B_Periodo")) {
      // Both values are asked for and converted before anything is appended, so a cancelled, empty
      // or invalid one leaves the memo as it was. A numeric QTD with 5 and 10 appends "QTD"
      // BETWEEN 5 AND 10.
      sb->OnClick = [this](QObject*) {
        const QString campo = CampoSelecionado();
        if (campo.isEmpty()) {
          korva::ui::MessageDlg(QStringLiteral("Selecione um campo disponível!"), korva::ui::MsgType::Error,
                                korva::ui::mbOK);
          return;
        }
        QString v1, v2;
        if (!korva::ui::InputQuery(QStringLiteral("Valor Inicial"), QStringLiteral("Valor Inicial"), v1) || v1.isEmpty())
          return;
        if (!korva::ui::InputQuery(QStringLiteral("Valor Final"), QStringLiteral("Valor Final"), v2) || v2.isEmpty())
          return;
        bool ok1 = true, ok2 = true;
        const QString a = Literal(v1, ok1);
        if (!ok1) return;
        const QString b2 = Literal(v2, ok2);
        if (!ok2) return;
        Acrescenta(framework::NomeEntreAspas(campo) + QStringLiteral(" BETWEEN ") + a + QStringLiteral(" AND ") + b2);
      };
    } else {
      const QString op = QString::fromLatin1(b.operador);
      sb->OnClick = [this, op](QObject*) { Acrescenta(op); };
    }
  }

  new korva::ui::Label(TabClassificacao, QStringLiteral("Label3"), QStringLiteral("Campos disponíveis"));
  ListFieldOrder = new QListWidget(TabClassificacao);
  ListFieldOrder->setObjectName(QStringLiteral("ListFieldOrder"));
  ListFieldOrder->setSortingEnabled(true);
  ListFieldOrder->setGeometry(4, 20, 220, 300);
  auto* l4 = new korva::ui::Label(TabClassificacao, QStringLiteral("Label4"), QStringLiteral("Classificar por"));
  l4->move(340, 0);
  ListFieldOrderSelect = new QListWidget(TabClassificacao);
  ListFieldOrderSelect->setObjectName(QStringLiteral("ListFieldOrderSelect"));
  ListFieldOrderSelect->setGeometry(340, 20, 220, 300);
  B_adiciona = new SpeedButton(TabClassificacao, QStringLiteral("B_adiciona"), QStringLiteral("&Adiciona >>"));
  B_Remove = new SpeedButton(TabClassificacao, QStringLiteral("B_Remove"), QStringLiteral("<< &Remove"));
  B_adiciona->setGeometry(230, 60, 104, 26);
  B_Remove->setGeometry(230, 92, 104, 26);
  ckDesc = new korva::ui::CheckBox(TabClassificacao, QStringLiteral("ckDesc"), QStringLiteral("Decrescente"));
  ckDesc->setGeometry(230, 130, 104, 22);
  B_adiciona->OnClick = [this](QObject* s) { B_adicionaClick(s); };
  B_Remove->OnClick = [this](QObject* s) { B_RemoveClick(s); };
  connect(ListFieldOrder, &QListWidget::itemDoubleClicked, this,
          [this] { korva::ui::dispatch([this] { B_adicionaClick(ListFieldOrder); }); });
  connect(ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this,
          [this] { korva::ui::dispatch([this] { B_RemoveClick(ListFieldOrderSelect); }); });

  query1_ = std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"));
  Query1 = query1_.get();
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

// An item can be current without being selected, so both are tested; an empty result means that no
// field is chosen.
QString TF_FiltroGlobal::CampoSelecionado() const {
  QListWidgetItem* item = ListFieldWhere->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

void TF_FiltroGlobal::Acrescenta(const QString& fragmento) {
  if (!fragmento.isEmpty()) MemoWhere->SetText(MemoWhere->Text() + fragmento);
}

// The selected field's type decides the form: text D'AGUA becomes 'D''AGUA', a date becomes a
// TO_DATE call, and other types, or a field that is not found, return the typed text unchanged.
// When valido is false the user has already been told, so the caller just stops.
QString TF_FiltroGlobal::Literal(const QString& valor, bool& valido) const {
  valido = true;
  korva::db::Field* f = MTable ? MTable->FindField(CampoSelecionado()) : nullptr;
  const korva::db::FieldType t = f ? f->DataType() : korva::db::FieldType::Unknown;
  if (t == korva::db::FieldType::String) {
    QString q = valor;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
  }
  if (t == korva::db::FieldType::DateTime) {
    const QDate d = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
      korva::ui::MessageDlg(QStringLiteral("Data Inválida!\nEstilo válido : DD/MM/AAAA"), korva::ui::MsgType::Error,
                            korva::ui::mbOK);
      valido = false;
      return {};
    }
    return QStringLiteral("TO_DATE('%1', 'DD-MM-YYYY')").arg(d.toString(QStringLiteral("dd/MM/yyyy")));
  }
  return valor;
}

// Cancel, no field, an empty value and an invalid date all give an empty result, which Acrescenta
// ignores. Field QTD with >= and 10 gives "QTD" >= 10.
QString TF_FiltroGlobal::Expressao(const QString& titulo, const QString& operador) {
  QString valor;
  if (!korva::ui::InputQuery(titulo, titulo, valor)) return {};
  const QString campo = CampoSelecionado();
  if (campo.isEmpty()) {
    korva::ui::MessageDlg(QStringLiteral("Selecione um campo disponível!"), korva::ui::MsgType::Error, korva::ui::mbOK);
    return {};
  }
  if (valor.isEmpty()) return {};
  bool ok = true;
  const QString literal = Literal(valor, ok);
  if (!ok) return {};
  return framework::NomeEntreAspas(campo) + QLatin1Char(' ') + operador + QLatin1Char(' ') + literal;
}

// opcao 1, 2 and 3 put the wildcard after, around and before the value: ana on NOME with 2 gives
// "NOME" like '%ana%'. The value is quoted as text whatever the field type, and a missing field is
// raised as an error before anything is asked.
QString TF_FiltroGlobal::ExpressaoLike(int opcao) {
  const QString campo = CampoSelecionado();
  if (campo.isEmpty()) throw korva::Error(QStringLiteral("Nenhum campo foi selecionado !"));
  const QString titulo = opcao == 1 ? QStringLiteral("Iniciado por")
                         : opcao == 2 ? QStringLiteral("Contendo")
                                      : QStringLiteral("Finalizado por");
  QString valor;
  if (!korva::ui::InputQuery(titulo, titulo, valor)) return {};
  valor = valor.trimmed();
  if (valor.isEmpty()) return {};
  valor.replace(QLatin1Char('\''), QStringLiteral("''"));
  const QString padrao = opcao == 1 ? valor + QLatin1Char('%')
                         : opcao == 2 ? QLatin1Char('%') + valor + QLatin1Char('%')
                                      : QLatin1Char('%') + valor;
  return framework::NomeEntreAspas(campo) + QStringLiteral(" like '") + padrao + QLatin1Char('\'');
}

// The text is copied first because the item is deleted when taken out. The " desc" ending is the
// only record of the direction, and B_RemoveClick, Filtro and PassoOK depend on that exact
// spelling.
void TF_FiltroGlobal::B_adicionaClick(QObject*) {
  QListWidgetItem* item = ListFieldOrder->currentItem();
  if (!item) return;
  const QString campo = item->text();
  delete ListFieldOrder->takeItem(ListFieldOrder->row(item));
  ListFieldOrderSelect->addItem(ckDesc->Checked() ? campo + QStringLiteral(" desc") : campo);
}

void TF_FiltroGlobal::B_RemoveClick(QObject*) {
  QListWidgetItem* item = ListFieldOrderSelect->currentItem();
  if (!item) return;
  QString campo = item->text();
  // The ending is 5 characters long; cutting it gives back the bare field name, which can be added
  // again in either direction.
  if (campo.endsWith(QLatin1String(" desc"))) campo.chop(5);
  delete ListFieldOrderSelect->takeItem(ListFieldOrderSelect->row(item));
  ListFieldOrder->addItem(campo);
}

// The query's parameters are stored as value, name and type number, and keptCount_ marks where
// they end so that PassoOK can drop its own additions. When hidden, a refusal throws Abort; when
// shown, any result but OK returns the query's present text.
QString TF_FiltroGlobal::Filtro(korva::db::Query* MainTable, bool Oculto) {
  MTable = MainTable;
  ParametersValues.clear();
  for (int i = 0; i < MTable->ParamCount(); ++i) {
    const korva::db::Param& p = MTable->Params()[i];
    ParametersValues.push_back({p.Value(), p.Name(), static_cast<int>(p.DataType())});
  }
  ParametersCount = keptCount_ = ParametersValues.size();
  ListFieldWhere->clear();
  ListFieldOrder->clear();
  const QStringList fields = MTable->FieldNames();
  QStringList chosen;
  for (int i = 0; i < ListFieldOrderSelect->count(); ++i) chosen << ListFieldOrderSelect->item(i)->text();
  for (const QString& f : fields) {
    ListFieldWhere->addItem(f);
    // The order chosen in an earlier use is kept, so its fields, with or without the ending, are
    // not offered a second time.
    if (!chosen.contains(f) && !chosen.contains(f + QStringLiteral(" desc"))) ListFieldOrder->addItem(f);
  }
  StrWhere = MemoWhere->Text();
  if (Oculto) {
    if (!PassoOK()) throw korva::Abort();
    return ResultCommand;
  }
  return ShowModal() == korva::ui::mrOk ? ResultCommand : MTable->SQL().Text();
}

// A refusal leaves the dialog open with the text still there to correct.
void TF_FiltroGlobal::B_OKClick(QObject*) {
  if (PassoOK()) SetModalResult(korva::ui::mrOk);
}

void TF_FiltroGlobal::B_CancelaClick(QObject*) { SetModalResult(korva::ui::mrCancel); }

// Returns false, after telling the user, when the condition or the trial is refused; ResultCommand
// then keeps its earlier value. An empty condition skips the check and is accepted.
bool TF_FiltroGlobal::PassoOK() {
  // Only the list's own parameters are kept; a refused attempt leaves none of its own.
  ParametersValues.resize(keptCount_);
  ParametersCount = keptCount_;
  const QString digitada = MemoWhere->Text().trimmed();
  QString condicao = digitada;
  std::vector<framework::ParametroCondicao> novos;
  if (!digitada.isEmpty()) {
    QString porque;
    const auto verificada = framework::VerificaCondicao(digitada, MTable->FieldNames(), QStringLiteral("COND_"), &porque);
    if (!verificada) {
      korva::ui::MessageDlg(kErroFiltro + porque, korva::ui::MsgType::Error, korva::ui::mbOK);
      return false;
    }
    // The checked text and its parameters must be taken together, or names in the statement would
    // be left without values.
    condicao = verificada->Sql;
    novos = verificada->Parametros;
  }
  const QString extra = CONDICAO_EXTRA.trimmed();
  // The parentheses keep an OR inside its own part: A = 1 OR B = 2 with the extra C = 3 gives (A =
  // 1 OR B = 2) AND (C = 3). Without them AND would bind to B = 2 first.
  QString where;
  if (!condicao.isEmpty() && !extra.isEmpty())
    where = QLatin1Char('(') + condicao + QStringLiteral(") AND (") + extra + QLatin1Char(')');
  else if (!condicao.isEmpty())
    where = QLatin1Char('(') + condicao + QLatin1Char(')');
  else if (!extra.isEmpty())
    where = QLatin1Char('(') + extra + QLatin1Char(')');

  QStringList entries;
  for (int i = 0; i < ListFieldOrderSelect->count(); ++i) entries << ListFieldOrderSelect->item(i)->text();
  QString ordem = framework::TextoVirgulas(entries);
  // A descending entry contains a blank and was therefore quoted whole; this moves the ending
  // outside the quotes, so "QTD desc" becomes "QTD" desc, while a plain NOME is untouched.
  ordem.replace(QStringLiteral(" desc\""), QStringLiteral("\" desc"));

  // Wrapping lets the condition and the order name the output columns of SQL_MAINTABLE without
  // touching its own clauses.
  const QString base = QStringLiteral("SELECT * FROM ( ") + SQL_MAINTABLE + QStringLiteral(") X");
  // The marker stands outside the parentheses, where MarcaExterna looks, and also separates the
  // order from the text before it, as no blank is added.
  const QString tail = ordem.isEmpty() ? QString() : QStringLiteral("/* Clausula ORDER BY */ order by ") + ordem;
  const QString result = base + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where) + tail;
  // With 1 = 0 the database still parses the statement and resolves its names, but returns no
  // rows.
  const QString teste =
      base + (where.isEmpty() ? QStringLiteral(" where 1 = 0") : QStringLiteral(" where ") + where + QStringLiteral(" and 1 = 0")) +
      tail;
  for (const auto& p : novos) ParametersValues.push_back({p.Valor, p.Nome, static_cast<int>(p.Tipo)});
  try {
    Query1->Close();
    Query1->SQL().SetText(teste);
    // Parameters are matched by name, and one that the trial does not contain is passed over.
    for (const auto& row : ParametersValues)
      if (korva::db::Param* p = Query1->FindParam(row[1].toString())) {
        p->SetDataType(static_cast<korva::db::FieldType>(row[2].toInt()));
        p->SetValue(row[0]);
      }
    Query1->Open();
    Query1->Close();
  } catch (const std::exception& e) {
    // Drops what this attempt added, so the next one starts from the query's own parameters.
    ParametersValues.resize(keptCount_);
    korva::ui::MessageDlg(kErroFiltro + QString::fromUtf8(e.what()), korva::ui::MsgType::Error, korva::ui::mbOK);
    return false;
  }
  ParametersCount = ParametersValues.size();
  ResultCommand = result;
  return true;
}
