#include "module/core/U_KORVA.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QSysInfo>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include "platform/db/Field.h"
#include "platform/db/Value.h"
#include "platform/ui/Control.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Kind.h"

using korva::db::FieldType;
using korva::db::Query;
using korva::ui::Kind;

bool JanelaBrowseCriada = false;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// --- names spliced into statements

// Words that shape a statement: never a name or an alias here.
bool ehPalavraReservada(const QString& palavra) {
  static const QSet<QString> reservadas{
      QStringLiteral("SELECT"),  QStringLiteral("FROM"),     QStringLiteral("WHERE"),   QStringLiteral("AND"),
      QStringLiteral("OR"),      QStringLiteral("NOT"),      QStringLiteral("UNION"),   QStringLiteral("INTERSECT"),
      QStringLiteral("MINUS"),   QStringLiteral("EXCEPT"),   QStringLiteral("ALL"),     QStringLiteral("DISTINCT"),
      QStringLiteral("JOIN"),    QStringLiteral("INNER"),    QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),
      QStringLiteral("FULL"),    QStringLiteral("OUTER"),    QStringLiteral("CROSS"),   QStringLiteral("NATURAL"),
      QStringLiteral("ON"),      QStringLiteral("USING"),    QStringLiteral("GROUP"),   QStringLiteral("ORDER"),
      QStringLiteral("BY"),      QStringLiteral("HAVING"),   QStringLiteral("CONNECT"), QStringLiteral("START"),
      QStringLiteral("PRIOR"),   QStringLiteral("WITH"),     QStringLiteral("AS"),      QStringLiteral("IS"),
      QStringLiteral("NULL"),    QStringLiteral("IN"),       QStringLiteral("LIKE"),    QStringLiteral("BETWEEN"),
      QStringLiteral("EXISTS"),  QStringLiteral("CASE"),     QStringLiteral("WHEN"),    QStringLiteral("THEN"),
      QStringLiteral("ELSE"),    QStringLiteral("END"),      QStringLiteral("INTO"),    QStringLiteral("VALUES"),
      QStringLiteral("SET"),     QStringLiteral("UPDATE"),   QStringLiteral("DELETE"),  QStringLiteral("INSERT"),
      QStringLiteral("MERGE"),   QStringLiteral("LIMIT"),    QStringLiteral("OFFSET"),  QStringLiteral("FETCH"),
      QStringLiteral("FOR"),     QStringLiteral("OVER"),     QStringLiteral("PARTITION"), QStringLiteral("ESCAPE"),
      QStringLiteral("COLLATE"), QStringLiteral("GLOB"),     QStringLiteral("MATCH"),   QStringLiteral("REGEXP")};
  return reservadas.contains(palavra.toUpper());
}

// One part of a name, matched whole: an ASCII letter, then ASCII letters, digits or
// underscores, and nothing else (no blank, line break, quote or "$" around or inside it).
bool ehParteSimples(const QString& parte) {
  if (parte.isEmpty()) return false;
  for (qsizetype i = 0; i < parte.size(); ++i) {
    const char16_t c = parte[i].unicode();
    const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    const bool outro = (c >= u'0' && c <= u'9') || c == u'_';
    if (!(letra || (i > 0 && outro))) return false;
  }
  return !ehPalavraReservada(parte);
}

// The engine's own objects: its catalogue and pragma tables, and its own schema names.
bool ehNomeInterno(const QStringList& partes) {
  for (const QString& p : partes)
    if (p.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
        p.startsWith(QLatin1String("pragma_"), Qt::CaseInsensitive))
      return true;
  if (partes.size() == 2) {
    const QString esquema = partes[0].toUpper();
    if (esquema == QLatin1String("MAIN") || esquema == QLatin1String("TEMP")) return true;
  }
  return false;
}

// A name that may be spliced into a statement: one or two plain parts joined by a full stop
// (schema.table, schema.sequence, alias.column), nothing around it, never the engine's own.
// A third part would reach past the object (X.SEQ.NEXTVAL advances a sequence).
bool ehNome(const QString& nome) {
  const QStringList partes = nome.split(u'.');
  if (partes.size() > 2) return false;
  for (const QString& p : partes)
    if (!ehParteSimples(p)) return false;
  return !ehNomeInterno(partes);
}

enum class Apelido { Nenhum, DeTabela, DeColuna };

// Names separated by commas, each optionally followed by an alias: "KORVA_FIN.BANCO B",
// "A a, B b", "E.NOME, B.NOME AS NOME_BANCO" (AS only before a column's alias). Words are
// separated by blanks only.
bool ehListaNomes(const QString& lista, Apelido apelido) {
  for (const QString& item : lista.split(u',')) {
    QStringList palavras = item.split(u' ', Qt::SkipEmptyParts);
    if (palavras.isEmpty() || !ehNome(palavras[0])) return false;
    if (palavras.size() == 1) continue;
    if (apelido == Apelido::Nenhum) return false;
    if (apelido == Apelido::DeColuna && palavras.size() == 3 &&
        palavras[1].compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
      palavras.removeAt(1);
    if (palavras.size() != 2 || !ehParteSimples(palavras[1]) || ehNomeInterno({palavras[1]})) return false;
  }
  return true;
}

void recusa(const QString& nome) { throw korva::Error(QStringLiteral("Identificador inválido: \"%1\"").arg(nome)); }

void exigeNome(const QString& nome) {
  if (!ehNome(nome)) recusa(nome);
}

void exigeLista(const QString& lista, Apelido apelido) {
  if (!ehListaNomes(lista, apelido)) recusa(lista);
}

// The text a field's value reads as (the old value of a row compared with its new one).
QString textoDoValor(const korva::db::Field& f, const QVariant& v) {
  if (korva::db::isNull(v)) return {};
  switch (f.DataType()) {
    case FieldType::Float:
      return korva::db::Field::floatToText(v.toDouble());
    case FieldType::DateTime: {
      const QVariant d = korva::db::Field::toDateTimeValue(v);
      return d.isValid() ? korva::db::Field::dateTimeToText(d.toDateTime()) : v.toString();
    }
    default:
      return v.toString();
  }
}

// --- controls

bool ehEditorTexto(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w);
}

// A windowed control that holds other controls (panels, pages, group boxes ...), as
// opposed to an editor whose inner parts are its own.
bool ehContainer(const QWidget* w) {
  switch (korva::ui::kindOf(w)) {
    case Kind::Form:
    case Kind::Panel:
    case Kind::TabSheet:
    case Kind::PageControl:
    case Kind::ToolBar:
    case Kind::RadioGroup:
    case Kind::DbRadioGroup:
      return true;
    case Kind::Other:
      return !(ehEditorTexto(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w));
    default:
      return false;
  }
}

QList<QWidget*> controlesDe(QWidget* container) {
  QList<QWidget*> out;
  if (auto* pages = qobject_cast<QTabWidget*>(container)) {
    for (int i = 0; i < pages->count(); ++i) out << pages->widget(i);
    return out;
  }
  for (QObject* o : container->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) out << w;
  return out;
}

void defineSomenteLeitura(QWidget* w, bool on) {
  if (auto* dc = dynamic_cast<korva::ui::DataControl*>(w))
    dc->SetReadOnly(on);
  else if (auto* e = qobject_cast<QLineEdit*>(w))
    e->setReadOnly(on);
  else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
    m->setReadOnly(on);
  else if (auto* t = qobject_cast<QTextEdit*>(w))
    t->setReadOnly(on);
}

void defineCor(QWidget* w, const QColor& c) {
  if (auto* ctl = dynamic_cast<korva::ui::Control*>(w)) ctl->SetColor(c);
}

void defineTabStop(QWidget* w, bool on) {
  if (auto* ctl = dynamic_cast<korva::ui::Control*>(w))
    ctl->SetTabStop(on);
  else
    w->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

}  // namespace

// ---------------------------------------------------------------- session and server facts

QString UsuarioAtual() {
  Query q(kDataBase);
  q.SQL().Add(QStringLiteral("select user from dual"));
  q.Open();
  return q.Fields().at(0)->AsString();
}

int CodigoUsuarioAtual() {
  Query q(kDataBase);
  q.SQL().Add(QStringLiteral("select uid CODIGO_USER from dual"));
  q.Open();
  return q.FieldByName(QStringLiteral("CODIGO_USER")).AsInteger();
}

QVariant EmpresaAtual() {
  Query q(kDataBase);
  q.SQL().Add(QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"));
  q.Open();
  const korva::db::Field& f = q.FieldByName(QStringLiteral("EMPRESA"));
  if (f.IsNull()) return {};
  return QVariant(f.AsInteger());
}

namespace {
std::function<QDateTime()>& relogioLocal() {
  static std::function<QDateTime()> relogio;
  return relogio;
}
}  // namespace

QDateTime DataHoraLocal() { return relogioLocal() ? relogioLocal()() : QDateTime::currentDateTime(); }

void DefineRelogioLocal(std::function<QDateTime()> Relogio) { relogioLocal() = std::move(Relogio); }

QDateTime DataHoraServidor() {
  Query q(kDataBase);
  q.SQL().Add(QStringLiteral("SELECT SYSDATE Data FROM DUAL"));
  q.Open();
  return q.FieldByName(QStringLiteral("Data")).AsDateTime();
}

QString NomeEmpresa(double CodigoEmpresa) {
  if (CodigoEmpresa <= 0) return QStringLiteral("<Todas>");
  Query q(kDataBase);
  q.SQL().Add(QStringLiteral("SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA WHERE Codigo_Empresa = :CODIGO_EMPRESA"));
  q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(CodigoEmpresa);
  q.Open();
  if (q.IsEmpty()) return {};
  return q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString().toUpper();
}

std::unique_ptr<QImage> LogotipoEmpresa() {
  try {
    Query q(kDataBase);
    q.SQL().Add(QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA"));
    q.Open();
    if (q.IsEmpty()) return nullptr;
    const korva::db::Field& f = q.FieldByName(QStringLiteral("LOGOTIPO"));
    if (f.IsNull()) return nullptr;
    auto img = std::make_unique<QImage>();
    if (!img->loadFromData(f.AsVariant().toByteArray())) return nullptr;
    return img;
  } catch (...) {
    // A missing logo never stops a report.
    return nullptr;
  }
}

QString NomeMaquinaCliente() {
  const QString valor = qEnvironmentVariable("ClientName");
  const QString aparado = valor.trimmed();
  const bool usaComputador = aparado.isEmpty() || aparado == QLatin1String("Console") ||
                             aparado == QLatin1String("MS Sans Serif") || aparado.size() < 4 ||
                             valor.contains(u'?') || valor.contains(QChar(0xFF));
  if (usaComputador) return QSysInfo::machineHostName().left(15).toUpper();
  return valor.toUpper();
}

// ---------------------------------------------------------------- lookups

namespace {

void preparaBusca(Query& q, const QString& Tabela, const QString& Campos, const QString& CampoChave,
                  const QString& Condicao) {
  exigeLista(Tabela, Apelido::DeTabela);
  exigeLista(Campos, Apelido::DeColuna);
  exigeNome(CampoChave);
  q.SQL().Add(QStringLiteral("SELECT ") + Campos + QStringLiteral(" FROM ") + Tabela + QStringLiteral(" WHERE ") +
              CampoChave + QStringLiteral(" = :1"));
  // The condition is SQL the calling code writes; values inside it are its own binds.
  if (!Condicao.isEmpty()) q.SQL().Add(QStringLiteral("AND (") + Condicao + QStringLiteral(")"));
}

QString chaveComoTexto(const QVariant& chave) {
  if (korva::db::isNull(chave)) return {};
  if (chave.typeId() == QMetaType::QDateTime) return korva::db::dateToText(chave.toDateTime());
  if (chave.typeId() == QMetaType::QDate) return korva::db::dateToText(chave.toDate().startOfDay());
  return chave.toString();
}

// The key as text on ":1", the condition's values on their own names.
void ligaBusca(Query& q, const QVariant& Chave, const ValoresCondicao& Valores) {
  korva::db::Param& p = q.ParamByName(QStringLiteral("1"));
  p.SetDataType(FieldType::String);
  p.SetValue(chaveComoTexto(Chave));
  for (const auto& [nome, valor] : Valores) {
    // ":1" is the key's; a condition value never takes its place.
    if (nome == QLatin1String("1")) throw korva::Error(QStringLiteral("Parâmetro inválido na condição: 1"));
    q.ParamByName(nome).SetValue(valor);
  }
}

}  // namespace

QVariant BuscaValor(const QString& Tabela, const QString& Campos, const QString& CampoChave, const QString& Condicao,
                    const QVariant& Chave, const ValoresCondicao& Valores) {
  Query q(kDataBase);
  preparaBusca(q, Tabela, Campos, CampoChave, Condicao);
  ligaBusca(q, Chave, Valores);
  q.Open();
  if (q.IsEmpty()) return {};
  return q.FieldAt(0).AsVariant();
}

std::unique_ptr<korva::db::Params> BuscaRegistro(const QString& Tabela, const QString& Campos,
                                                 const QString& CampoChave, const QString& Condicao,
                                                 const QVariant& Chave, const ValoresCondicao& Valores) {
  Query q(kDataBase);
  preparaBusca(q, Tabela, Campos, CampoChave, Condicao);
  ligaBusca(q, Chave, Valores);
  q.Open();
  if (q.IsEmpty()) return nullptr;
  auto out = std::make_unique<korva::db::Params>();
  for (korva::db::Field* f : q.Fields()) {
    korva::db::Param& p = out->CreateParam(FieldType::String, f->FieldName(), korva::db::ParamType::InputOutput);
    p.SetValue(f->AsString());
  }
  return out;
}

QVariant LeValorConfig(const QString& Coluna) {
  // One column of the configuration row.
  if (Coluna.contains(u',')) recusa(Coluna);
  exigeLista(Coluna, Apelido::DeColuna);
  Query q(kDataBase);
  q.SQL().Add(QStringLiteral("SELECT ") + Coluna + QStringLiteral(" FROM KORVA.CONFIG_KORVA"));
  q.Open();
  if (q.IsEmpty()) return {};
  return q.FieldAt(0).AsVariant();
}

int EntidadeAtiva(double IdEntidade) {
  Query q(kDataBase);
  q.SQL().Add(QStringLiteral("select ativa from KORVA_VEN.entidade where id_entidade = :id_entidade"));
  q.ParamByName(QStringLiteral("id_entidade")).SetAsFloat(IdEntidade);
  q.Open();
  if (q.IsEmpty() || q.FieldAt(0).IsNull()) return 0;
  return q.FieldAt(0).AsInteger();
}

Query* AbreConsulta(Query*& Query_, const QString& SQL) {
  auto q = std::make_unique<Query>(kDataBase);
  q->SQL().Add(SQL);
  q->Open();
  Query_ = q.release();
  return Query_;
}

// ---------------------------------------------------------------- keys, audit, IN-lists

double ProximoValorSequencia(const QString& Sequencia) {
  const QString nome = Sequencia.trimmed();
  const QString texto = QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!");
  try {
    exigeNome(nome);
    Query q(kDataBase);
    q.SQL().Add(QStringLiteral("SELECT ") + nome + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
    q.Open();
    return q.FieldByName(QStringLiteral("SEQUENCIAL")).AsFloat();
  } catch (const korva::Error& e) {
    throw EErroTecnico(texto, e.text());
  } catch (const std::exception& e) {
    throw EErroTecnico(texto, QString::fromUtf8(e.what()));
  }
}

void GravaLogAuditoria(QString& Log, const QString& Acao, const QString& Form) {
  const QVariant ativa = LeValorConfig(QStringLiteral("ativa_log_auditoria"));
  if (korva::db::isNull(ativa)) return;
  bool numero = false;
  const double valor = ativa.toDouble(&numero);
  if (!numero || valor != 0) return;
  if (UsuarioAtual() == QLatin1String("KORVA")) return;
  if (!JanelaBrowseCriada) return;
  Query q(kDataBase);
  q.SQL().Assign(QStringList{
      QStringLiteral("begin"), QStringLiteral(" begin"),
      QStringLiteral("  insert into KORVA.LOG_KORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)"),
      QStringLiteral("    values (USER, sysdate, :form, :action, :log ); "), QStringLiteral("  commit;"),
      QStringLiteral(" EXCEPTION WHEN others THEN"), QStringLiteral("   null;"), QStringLiteral(" end;"),
      QStringLiteral("end;")});
  for (const char* nome : {"form", "action", "log"}) q.ParamByName(QLatin1String(nome)).SetDataType(FieldType::String);
  q.ParamByName(QStringLiteral("form")).SetValue(Form);
  q.ParamByName(QStringLiteral("action")).SetValue(Acao);
  q.ParamByName(QStringLiteral("log")).SetValue(Log);
  q.ExecSQL();
}

void LimpaClausulaIn(int Chave) {
  Query q(kDataBase);
  q.SQL().Add(QStringLiteral("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
  q.ParamByName(QStringLiteral("Chave")).SetAsInteger(Chave);
  q.ExecSQL();
}

void InsereClausulaIn(int Chave, const QVariant& Valor) {
  QString coluna;
  FieldType tipo = FieldType::Unknown;
  if (!korva::db::isNull(Valor) || Valor.typeId() == QMetaType::QString) {
    switch (Valor.typeId()) {
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::UChar:
      case QMetaType::Float:
      case QMetaType::Double:
        coluna = QStringLiteral("NUMERO ) ");
        tipo = FieldType::Float;
        break;
      case QMetaType::QDate:
      case QMetaType::QDateTime:
        coluna = QStringLiteral("DATA )");
        tipo = FieldType::DateTime;
        break;
      case QMetaType::QString:
        coluna = QStringLiteral("CARACTER ) ");
        tipo = FieldType::String;
        break;
      default:
        break;
    }
  }
  if (coluna.isEmpty()) throw korva::Error(QStringLiteral("Tipo de dado inválido!"));
  Query q(kDataBase);
  q.SQL().Add(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , "));
  q.SQL().Add(coluna);
  q.SQL().Add(QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
  q.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(Chave);
  korva::db::Param& dados = q.ParamByName(QStringLiteral("DADOS"));
  dados.SetDataType(tipo);
  dados.SetValue(Valor.typeId() == QMetaType::QDate ? QVariant(Valor.toDate().startOfDay()) : Valor);
  q.ExecSQL();
}

// ---------------------------------------------------------------- SQL text

QString SubstituiTexto(const QString& Texto, const QString& Procura, const QString& Substitui) {
  if (Procura.isEmpty()) return Texto;
  QString out;
  int de = 0;
  for (int i = Texto.indexOf(Procura, de, Qt::CaseSensitive); i >= 0; i = Texto.indexOf(Procura, de, Qt::CaseSensitive)) {
    out += QStringView(Texto).mid(de, i - de);
    out += Substitui;
    de = i + Procura.size();
  }
  out += QStringView(Texto).mid(de);
  return out;
}

void SubstituiMarcaSQL(Query& Query_, const QString& Marca, const QString& Valor) {
  QStringList linhas = Query_.SQL().lines();
  for (QString& l : linhas) l = SubstituiTexto(l, Marca, Valor);
  Query_.SQL().Assign(linhas);
}

void AtivaBlocosSQL(Query& Query_, const QStringList& Blocos, bool Ativa) {
  QString texto = Query_.SQL().Text();
  for (const QString& n : Blocos) {
    const QString ini = QStringLiteral("/*") + n + QStringLiteral("(I)*/");
    const QString fim = QStringLiteral("/*") + n + QStringLiteral("(F)*/");
    const QString iniOff = QStringLiteral("/*") + n + QStringLiteral("(R)");
    const QString fimOff = n + QStringLiteral("(R)*/");
    const QString& s = Ativa ? iniOff : ini;
    const QString& e = Ativa ? fimOff : fim;
    const QString& s2 = Ativa ? ini : iniOff;
    const QString& e2 = Ativa ? fim : fimOff;
    while (true) {
      const int i = texto.indexOf(s);
      if (i < 0) break;
      const int j = texto.indexOf(e, i + s.size());
      // An end marker missing after the start: leave the rest as it is.
      if (j < 0) break;
      QString bloco = texto.mid(i, j + e.size() - i);
      bloco = SubstituiTexto(bloco, s, s2);
      bloco = SubstituiTexto(bloco, e, e2);
      bloco = Ativa ? SubstituiTexto(bloco, QStringLiteral("::"), QStringLiteral(":"))
                    : SubstituiTexto(bloco, QStringLiteral(":"), QStringLiteral("::"));
      texto = texto.left(i) + bloco + texto.mid(j + e.size());
    }
  }
  Query_.SQL().SetText(texto);
}

// ---------------------------------------------------------------- controls of a form

void HabilitaControles(QWidget* Container, bool Habilita) {
  if (!Container) return;
  for (QWidget* c : controlesDe(Container)) {
    if (ehContainer(c) && !controlesDe(c).isEmpty()) HabilitaControles(c, Habilita);
    // A kind here includes its descendants: a subclass of an edit is made read-only as one.
    switch (korva::ui::inheritedKindOf(c)) {
      case Kind::Edit:
      case Kind::DbEdit:
        defineSomenteLeitura(c, !Habilita);
        break;
      case Kind::MaskEdit:
      case Kind::Memo:
      case Kind::DbMemo:
      case Kind::DbDateEdit:
      case Kind::Button:
      case Kind::SpeedButton:
      case Kind::RadioGroup:
      case Kind::CheckBox:
      case Kind::DbCheckBox:
      case Kind::DbRadioGroup:
      case Kind::DateEdit:
      case Kind::DbSuiteDateEdit:
      case Kind::DbLookupComboBox:
      case Kind::GridView:
      case Kind::DbSpinEdit:
        c->setEnabled(Habilita);
        break;
      case Kind::Other:
        // Other edit-like controls (the numeric edit among them).
        if (ehEditorTexto(c)) c->setEnabled(Habilita);
        break;
      default:
        break;
    }
  }
}

void DefineEdicaoContainer(QWidget* Container, int Modo) {
  if (!Container) return;
  for (QWidget* c : controlesDe(Container)) {
    if (ehContainer(c) && controlesDe(c).size() > 1) {
      DefineEdicaoContainer(c, Modo);
      continue;
    }
    switch (korva::ui::kindOf(c)) {
      case Kind::Edit:
      case Kind::DbEdit:
      case Kind::MaskEdit:
      case Kind::Memo:
      case Kind::DbMemo:
      case Kind::DbDateEdit:
        DefineEdicaoControle(c, Modo);
        break;
      case Kind::Button:
      case Kind::SpeedButton:
      case Kind::RadioGroup:
      case Kind::CheckBox:
      case Kind::DbCheckBox:
        c->setEnabled(Modo == 1);
        break;
      case Kind::DbRadioGroup:
        defineSomenteLeitura(c, Modo == 0);
        break;
      case Kind::DateEdit:
      case Kind::DbSuiteDateEdit:
      case Kind::DbLookupComboBox:
      case Kind::DbCalcEdit:
      case Kind::DbComboBox:
        DefineEdicaoControle(c, Modo);
        break;
      case Kind::Other:
        if (ehEditorTexto(c)) DefineEdicaoControle(c, Modo);
        break;
      default:
        break;
    }
  }
}

void DefineEdicaoControle(QWidget* Controle, int Modo) {
  if (!Controle) return;
  const bool editavel = Modo != 0;
  switch (korva::ui::kindOf(Controle)) {
    case Kind::Edit:
    case Kind::DbEdit:
    case Kind::DateEdit:
    case Kind::DbSuiteDateEdit:
    case Kind::DbCalcEdit:
    case Kind::DbLookupComboBox:
    case Kind::DbDateEdit:
    case Kind::DbComboBox:
      if (editavel) {
        Controle->setEnabled(true);
        defineSomenteLeitura(Controle, false);
        defineTabStop(Controle, true);
        defineCor(Controle, korva::ui::clWhite());
      } else {
        defineSomenteLeitura(Controle, true);
        defineTabStop(Controle, false);
        defineCor(Controle, korva::ui::clMenu());
      }
      break;
    case Kind::Memo:
    case Kind::DbMemo:
      if (editavel) {
        Controle->setEnabled(true);
        defineSomenteLeitura(Controle, false);
        defineTabStop(Controle, true);
        defineCor(Controle, korva::ui::clWhite());
      } else {
        defineSomenteLeitura(Controle, true);
        defineCor(Controle, korva::ui::clMenu());
      }
      break;
    case Kind::DbRichMemo:
      defineSomenteLeitura(Controle, !editavel);
      defineCor(Controle, editavel ? korva::ui::clWhite() : korva::ui::clMenu());
      break;
    default:
      break;
  }
}

void DefineEdicaoCampo(QWidget* Controle, bool Editavel) { DefineEdicaoControle(Controle, Editavel ? 1 : 0); }

void ReorganizaBotoes(korva::ui::ToolBar* ToolBar) {
  if (!ToolBar) return;
  const int n = ToolBar->ControlCount();
  int posicao = 0;
  for (int t = 0; t < n; ++t) {
    for (int i = 0; i < n; ++i) {
      QWidget* c = ToolBar->Controls(i);
      if (!c || korva::ui::tag(c) != t) continue;
      if (!c->isHidden()) {
        c->move(posicao, c->y());
        posicao += c->width();
      }
      break;
    }
  }
}

bool RegistroAlterado(const korva::db::Dataset* Query_) {
  return RegistroAlterado(Query_, [](const korva::db::Field&) { return true; });
}

bool RegistroAlterado(const korva::db::Dataset* Query_, const std::function<bool(const korva::db::Field&)>& conta) {
  if (!Query_ || !Query_->Active()) return false;
  const korva::db::DataSetState estado = Query_->State();
  if (estado != korva::db::DataSetState::Insert && Query_->IsEmpty()) return false;
  for (korva::db::Field* f : Query_->Fields()) {
    if (!conta(*f)) continue;
    if (f->IsBlob()) {
      if (f->Modified()) return true;
      continue;
    }
    if (estado == korva::db::DataSetState::Edit) {
      if (textoDoValor(*f, f->NewValue()) != textoDoValor(*f, f->OldValue())) return true;
    } else if (estado == korva::db::DataSetState::Insert) {
      if (!f->IsNull()) return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- business questions

bool RecursoIntegracaoHabilitado(const QString& NomeApi, const QString& NomeRecurso) {
  Query q(kDataBase);
  q.SQL().Assign(QStringList{
      QStringLiteral("select 1"), QStringLiteral("  from KORVA_MAT.integracao_api ia,"),
      QStringLiteral("       KORVA_MAT.integracao_recurso ir"),
      QStringLiteral(" where ia.id_integracao_api = ir.id_integracao_api"),
      QStringLiteral("   and upper(ir.nome_recurso) = upper(:NomeRecurso)"),
      QStringLiteral("   and upper(ia.nome) like '%' || upper(:nomeApi) || '%'"),
      QStringLiteral("   and ia.url is not null")});
  q.ParamByName(QStringLiteral("NomeRecurso")).SetDataType(FieldType::String);
  q.ParamByName(QStringLiteral("NomeRecurso")).SetValue(NomeRecurso);
  q.ParamByName(QStringLiteral("nomeApi")).SetDataType(FieldType::String);
  q.ParamByName(QStringLiteral("nomeApi")).SetValue(NomeApi);
  q.Open();
  return !q.IsEmpty();
}

int LiberacaoVencimento(double CodigoEmpresa, double CodigoFornecedor, const QString& NumeroTitulo,
                        const QString& UsuarioLiberado, const QDateTime& DataVencimento) {
  Query q(kDataBase);
  q.SQL().Assign(QStringList{
      QStringLiteral("select KORVA_FIN.pkg_titulo_pagar.LiberacaoVencimentoPagar(:codigo_empresa, :codigo_fornecedor,"),
      QStringLiteral("       :numero_titulo, :usuario_liberado, :data_vencimento) liberacao"),
      QStringLiteral("  from KORVA.dual")});
  q.ParamByName(QStringLiteral("codigo_empresa")).SetAsFloat(CodigoEmpresa);
  q.ParamByName(QStringLiteral("codigo_fornecedor")).SetAsFloat(CodigoFornecedor);
  q.ParamByName(QStringLiteral("numero_titulo")).SetDataType(FieldType::String);
  q.ParamByName(QStringLiteral("numero_titulo")).SetValue(NumeroTitulo);
  q.ParamByName(QStringLiteral("usuario_liberado")).SetDataType(FieldType::String);
  q.ParamByName(QStringLiteral("usuario_liberado")).SetValue(UsuarioLiberado);
  q.ParamByName(QStringLiteral("data_vencimento")).SetAsDateTime(DataVencimento);
  q.Open();
  return q.FieldByName(QStringLiteral("liberacao")).AsInteger();
}

bool ConsultaSefazProcesso(const QString& Processo, double CodigoEmpresa, double IdEntidade) {
  static const QList<std::pair<QString, QString>> chaves{
      {QStringLiteral("ENTIDADE"), QStringLiteral("CONSULTAR_SEFAZ_CADASTRO")},
      {QStringLiteral("PEDIDO"), QStringLiteral("CONSULTAR_SEFAZ_PEDIDO")},
      {QStringLiteral("ROMANEIO"), QStringLiteral("CONSULTAR_SEFAZ_ROMANEIO")},
      {QStringLiteral("EXPEDICAO"), QStringLiteral("CONSULTAR_SEFAZ_EXPEDICAO")},
      {QStringLiteral("FATSAIDA"), QStringLiteral("CONSULTAR_SEFAZ_FAT_SAIDA")},
      {QStringLiteral("OCORIGINACAO"), QStringLiteral("CONSULTAR_SEFAZ_OC_ORIGINACAO")},
      {QStringLiteral("FATORIGINACAO"), QStringLiteral("CONSULTAR_SEFAZ_FAT_ORIGINACAO")}};
  Query q(kDataBase);
  q.SQL().Assign(QStringList{
      QStringLiteral("SELECT CONSULTAR_SEFAZ_CADASTRO, CONSULTAR_SEFAZ_PEDIDO, CONSULTAR_SEFAZ_ROMANEIO,"),
      QStringLiteral("       CONSULTAR_SEFAZ_EXPEDICAO, CONSULTAR_SEFAZ_FAT_SAIDA, CONSULTAR_SEFAZ_OC_ORIGINACAO,"),
      QStringLiteral("       CONSULTAR_SEFAZ_FAT_ORIGINACAO"), QStringLiteral("  FROM KORVA_VEN.PARAMETROS"),
      QStringLiteral(" WHERE CODIGO_EMPRESA = DECODE( NVL(:CODIGO_EMPRESA , 0 ), 0 , KORVA.PKG_KORVA.Get_Empresa, "
                     ":CODIGO_EMPRESA  )")});
  q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(CodigoEmpresa);
  q.Open();
  if (q.IsEmpty()) return false;
  QString coluna;
  for (const auto& [processo, col] : chaves)
    if (processo == Processo) coluna = col;
  if (coluna.isEmpty()) return false;
  const korva::db::Field& chave = q.FieldByName(coluna);
  if (chave.IsNull() || chave.AsFloat() != 1) return false;
  if (IdEntidade == 0) return true;
  Query e(kDataBase);
  e.SQL().Add(QStringLiteral("select ignorar_consulta_sefaz from KORVA_VEN.entidade where id_entidade = :id_entidade"));
  e.ParamByName(QStringLiteral("id_entidade")).SetAsFloat(IdEntidade);
  e.Open();
  if (e.IsEmpty() || e.FieldAt(0).IsNull()) return true;
  return e.FieldAt(0).AsFloat() == 0;
}

QVariant SeEntao(const QVariant& Condicao, const QVariant& SeVerdadeiro, const QVariant& SeFalso) {
  bool valor = false;
  switch (Condicao.typeId()) {
    case QMetaType::Bool:
      valor = Condicao.toBool();
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
      valor = Condicao.toDouble() != 0;
      break;
    case QMetaType::QString: {
      const QString s = Condicao.toString().trimmed();
      bool numero = false;
      const double d = s.toDouble(&numero);
      if (numero)
        valor = d != 0;
      else if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        valor = true;
      else if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        valor = false;
      else
        throw korva::Error(QStringLiteral("Could not convert variant of type (String) into type (Boolean)"));
      break;
    }
    default:
      throw korva::Error(QStringLiteral("Could not convert variant of type (%1) into type (Boolean)")
                             .arg(Condicao.isValid() ? QString::fromLatin1(Condicao.typeName())
                                                     : QStringLiteral("Null")));
  }
  return valor ? SeVerdadeiro : SeFalso;
}

// ---------------------------------------------------------------- host hand-over

QString LeParametrosSessao() {
  static const QString prefixo = QStringLiteral("*BDE*");
  Query q(kDataBase);
  q.SQL().Add(QStringLiteral("select * from KORVA.KORVA_SESSION where name like '*BDE*%' order by n_value"));
  q.Open();
  QString texto;
  for (q.First(); !q.Eof(); q.Next()) {
    QString nome = q.FieldByName(QStringLiteral("NAME")).AsString();
    nome.remove(prefixo, Qt::CaseSensitive);
    texto += nome + u'=' + q.FieldByName(QStringLiteral("C_VALUE")).AsString() + u'\n';
  }
  q.Close();
  q.SQL().Clear();
  q.SQL().Add(QStringLiteral("delete KORVA.KORVA_SESSION where name like '*BDE*%'"));
  q.ExecSQL();
  return texto;
}
