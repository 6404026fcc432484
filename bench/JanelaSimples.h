#pragma once
// What the window benchmarks share: a window's statements captured from its datasets and
// stepped raw, and a plain Qt window with the make-up of one of ours (its pages, its controls by
// kind and page, one table view per grid over the rows its statement gave) to measure it against.
#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "bench/ConnectionCatalog.h"
#include "bench/RawFetch.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/oracle/Rewriter.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grids.h"

namespace bench {

// A statement prepared once on the raw connection, as the engine keeps its own.
struct Preparada {
  sqlite3_stmt* st = nullptr;
  Preparada() = default;
  Preparada(Preparada&& o) noexcept : st(std::exchange(o.st, nullptr)) {}
  Preparada& operator=(Preparada&&) = delete;
  ~Preparada() { sqlite3_finalize(st); }
};

// One statement of the window: its text and parameters as the window left them, and its
// rewriting for the raw side.
struct Instrucao {
  const korva::db::Query* origem = nullptr;  // the window's dataset (only while that window lives)
  QString sql;
  korva::db::Params params;
  QByteArray sqlite;
  std::vector<QVariant> valores;  // one per ?n of the rewritten text
  Preparada preparada;
};

// Binds and steps one statement on the raw connection, every column read.
inline size_t rawRun(sqlite3* db, Preparada& p, const QByteArray& sql, const std::vector<QVariant>& valores,
              std::vector<RawValue>& saida) {
  if (!p.st && sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &p.st, nullptr) != SQLITE_OK)
    throw std::runtime_error(QStringLiteral("prepare failed: %1\n%2")
                                 .arg(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(sql))
                                 .toStdString());
  for (size_t i = 0; i < valores.size(); ++i) bench::bindRaw(p.st, static_cast<int>(i) + 1, valores[i]);
  const size_t linhas = bench::fetchAll(p.st, saida);
  sqlite3_reset(p.st);
  return linhas;
}

// The SELECTs of the datasets attached to db that were not in antes (the ones a window just
// opened), with the parameters each was given, rewritten for the raw side.
inline std::vector<Instrucao> novasInstrucoes(korva::db::Database& db, sqlite3* raw,
                                              const std::vector<const korva::db::DatabaseUser*>& antes) {
  std::vector<Instrucao> out;
  ConnectionCatalog catalogo(raw);
  for (const korva::db::DatabaseUser* u : db.DataSets()) {
    const auto* q = dynamic_cast<const korva::db::Query*>(u);
    if (!q || std::find(antes.begin(), antes.end(), u) != antes.end()) continue;
    Instrucao i;
    i.origem = q;
    i.sql = q->SQL().Text();
    i.params = q->Params();
    const auto r = korva::db::oracle::rewrite(i.sql, catalogo);
    if (r->kind != korva::db::oracle::StatementKind::Select) continue;
    i.sqlite = r->sql.toUtf8();
    for (const QString& nome : r->params) i.valores.push_back(i.params.ParamByName(nome).Value());
    out.push_back(std::move(i));
  }
  return out;
}

// --- the plain window

// Rows of one statement as a table model, one cell per column value.
class PlainModel : public QAbstractTableModel {
public:
  PlainModel(const std::vector<RawValue>* valores, int colunasFonte, int colunas, QObject* parent)
      : QAbstractTableModel(parent), valores_(valores), fonte_(colunasFonte), colunas_(colunas) {}
  int rowCount(const QModelIndex& = {}) const override {
    return valores_ && fonte_ > 0 ? static_cast<int>(valores_->size()) / fonte_ : 0;
  }
  int columnCount(const QModelIndex& = {}) const override { return colunas_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || index.column() >= fonte_) return {};
    const RawValue& v = (*valores_)[static_cast<size_t>(index.row()) * fonte_ + index.column()];
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const std::string* s = std::get_if<std::string>(&v)) return QString::fromUtf8(s->data(), static_cast<int>(s->size()));
    return {};
  }

private:
  const std::vector<RawValue>* valores_;
  int fonte_, colunas_;
};

// The detail window's make-up: its pages, its controls by kind and page, its grids with the
// statement each one shows.
struct Forma {
  enum Tipo { Rotulo, Edicao, Botao, Marca, Memo, Lista, Grupo, Painel, Tipos };
  struct Abas {
    int recipiente;   // 0: outside the pages; n: page n
    int primeira;     // its pages are primeira .. primeira + paginas - 1
    int paginas;
  };
  struct Grade {
    int recipiente;
    int instrucao;  // -1: a grid whose dataset the show leaves closed
    int colunas;
  };
  int recipientes = 1;
  std::vector<std::array<int, Tipos>> controles;  // per container, by kind
  std::vector<Abas> abas;
  std::vector<Grade> grades;
  QSize tamanho;
};

inline Forma::Tipo tipoDe(QWidget* w) {
  if (qobject_cast<QLabel*>(w)) return Forma::Rotulo;
  if (qobject_cast<QLineEdit*>(w)) return Forma::Edicao;
  if (qobject_cast<QCheckBox*>(w)) return Forma::Marca;
  if (qobject_cast<QAbstractButton*>(w)) return Forma::Botao;
  if (qobject_cast<QPlainTextEdit*>(w)) return Forma::Memo;
  if (qobject_cast<QComboBox*>(w)) return Forma::Lista;
  if (qobject_cast<QGroupBox*>(w)) return Forma::Grupo;
  return Forma::Painel;
}

inline bool dentroDeGrade(QWidget* w, QWidget* janela) {
  for (QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
    if (qobject_cast<korva::ui::DbGrid*>(p) || qobject_cast<korva::ui::GridView*>(p)) return true;
  return false;
}

inline Forma formaDe(QWidget& janela, const std::vector<Instrucao>& instrucoes) {
  Forma f;
  f.tamanho = janela.size();
  std::map<QWidget*, int> pagina;
  auto recipiente = [&](QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && p != &janela; p = p->parentWidget()) {
      const auto it = pagina.find(p);
      if (it != pagina.end()) return it->second;
    }
    return 0;
  };
  // Pre-order: a page control is met before the page controls on its pages.
  for (auto* pc : janela.findChildren<korva::ui::PageControl*>()) {
    const QTabWidget* abas = pc;
    f.abas.push_back({recipiente(pc), f.recipientes, abas->count()});
    for (int i = 0; i < abas->count(); ++i) pagina[abas->widget(i)] = f.recipientes++;
  }
  f.controles.resize(static_cast<size_t>(f.recipientes), {});
  for (QWidget* w : janela.findChildren<QWidget*>()) {
    if (w->objectName().isEmpty() || pagina.count(w) || qobject_cast<korva::ui::PageControl*>(w) ||
        dentroDeGrade(w, &janela))
      continue;
    korva::db::DataSource* fonte = nullptr;
    int colunas = 0;
    if (auto* g = qobject_cast<korva::ui::DbGrid*>(w)) {
      fonte = g->DataSource();
      colunas = g->ColumnCount();
    } else if (auto* v = qobject_cast<korva::ui::GridView*>(w)) {
      fonte = v->DataSource();
      colunas = v->ColumnCount();
    } else {
      ++f.controles[static_cast<size_t>(recipiente(w))][tipoDe(w)];
      continue;
    }
    int instrucao = -1;
    const korva::db::Dataset* ds = fonte ? fonte->DataSet() : nullptr;
    for (size_t i = 0; i < instrucoes.size(); ++i)
      if (ds && instrucoes[i].origem == ds) instrucao = static_cast<int>(i);
    f.grades.push_back({recipiente(w), instrucao, std::max(colunas, 1)});
  }
  return f;
}

inline QWidget* controleSimples(Forma::Tipo t, QWidget* pai, int n) {
  const QString texto = QStringLiteral("Controle %1").arg(n);
  switch (t) {
    case Forma::Rotulo: return new QLabel(texto, pai);
    case Forma::Edicao: return new QLineEdit(texto, pai);
    case Forma::Botao: return new QPushButton(texto, pai);
    case Forma::Marca: return new QCheckBox(texto, pai);
    case Forma::Memo: return new QPlainTextEdit(texto, pai);
    case Forma::Lista: {
      auto* c = new QComboBox(pai);
      c->addItem(texto);
      return c;
    }
    case Forma::Grupo: return new QGroupBox(texto, pai);
    default: {
      auto* p = new QFrame(pai);
      p->setFrameShape(QFrame::StyledPanel);
      return p;
    }
  }
}

// Builds the plain window over rows already read (one vector per statement).
inline QWidget* janelaSimples(const Forma& f, const std::vector<std::vector<RawValue>>& linhas,
                       const std::vector<int>& colunasFonte) {
  auto* janela = new QWidget;
  janela->resize(f.tamanho);
  std::vector<QWidget*> recipientes(static_cast<size_t>(f.recipientes));
  std::vector<QGridLayout*> grades(static_cast<size_t>(f.recipientes));
  std::vector<int> posicao(static_cast<size_t>(f.recipientes));
  recipientes[0] = janela;
  grades[0] = new QGridLayout(janela);
  auto coloca = [&](int r, QWidget* w) {
    const int p = posicao[static_cast<size_t>(r)]++;
    grades[static_cast<size_t>(r)]->addWidget(w, p / 6, p % 6);
  };
  for (const auto& a : f.abas) {
    auto* abas = new QTabWidget(recipientes[static_cast<size_t>(a.recipiente)]);
    for (int i = 0; i < a.paginas; ++i) {
      auto* pagina = new QWidget;
      recipientes[static_cast<size_t>(a.primeira + i)] = pagina;
      grades[static_cast<size_t>(a.primeira + i)] = new QGridLayout(pagina);
      abas->addTab(pagina, QStringLiteral("Página %1").arg(a.primeira + i));
    }
    coloca(a.recipiente, abas);
  }
  int n = 0;
  for (int r = 0; r < f.recipientes; ++r)
    for (int t = 0; t < Forma::Tipos; ++t)
      for (int i = 0; i < f.controles[static_cast<size_t>(r)][static_cast<size_t>(t)]; ++i)
        coloca(r, controleSimples(static_cast<Forma::Tipo>(t), recipientes[static_cast<size_t>(r)], ++n));
  for (const auto& g : f.grades) {
    auto* tabela = new QTableView(recipientes[static_cast<size_t>(g.recipiente)]);
    const bool temLinhas = g.instrucao >= 0;
    tabela->setModel(new PlainModel(temLinhas ? &linhas[static_cast<size_t>(g.instrucao)] : nullptr,
                                    temLinhas ? colunasFonte[static_cast<size_t>(g.instrucao)] : 0, g.colunas, tabela));
    coloca(g.recipiente, tabela);
  }
  return janela;
}

}  // namespace bench
