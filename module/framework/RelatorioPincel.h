#pragma once
// Small drawing aids for report layouts built in code: a pen that places labels, data texts and
// other elements on a band in one font pair, a table of columns (titles in one band, fields in
// another) and the company logo loaded once into an image.
#include <QFont>
#include <QString>
#include <initializer_list>

#include "module/framework/U_Relatorio_Default5.h"
#include "platform/report/Report.h"

namespace framework {

struct Pincel {
  korva::report::Band* band;
  QFont normal, negrito;

  template <class T, class... A>
  T* poe(const QString& nome, double left, double top, double width, double height, A&&... args) {
    T* e = band->Add<T>(nome, std::forward<A>(args)...);
    e->Left = left;
    e->Top = top;
    e->Width = width;
    e->Height = height;
    return e;
  }
  korva::report::Label* rotulo(const QString& nome, const QString& texto, double left, double top, double width,
                               bool forte = true) {
    auto* l = poe<korva::report::Label>(nome, left, top, width, 14);
    l->Caption = texto;
    l->Font = forte ? negrito : normal;
    return l;
  }
  korva::report::DataText* dado(const QString& nome, korva::db::Dataset* ds, const QString& campo, double left,
                                double top, double width, const QString& formato = {},
                                korva::report::Alignment a = korva::report::Alignment::Left) {
    auto* t = poe<korva::report::DataText>(nome, left, top, width, 14);
    t->DataSet = ds;
    t->DataField = campo;
    t->DisplayFormat = formato;
    t->Align = a;
    t->Font = normal;
    return t;
  }
};

// A pen on the band, in the given point size (bold for captions).
inline Pincel pincel(korva::report::Band* b, double pontos = 7.5) {
  Pincel p{b, QFont(), QFont()};
  p.normal.setPointSizeF(pontos);
  p.negrito = p.normal;
  p.negrito.setBold(true);
  return p;
}

// One column of a table: its title, its field, its width, a display mask (empty: as the field
// shows itself) and whether it is aligned right.
struct Coluna {
  const char* titulo;
  const char* campo;
  double largura;
  const char* formato;
  bool direita;
};

// Titles at (x, topo) of one band, fields at (x, 1) of the other, left to right; returns the
// right edge reached.
inline double colunas(korva::report::Band* titulos, double topo, korva::report::Band* detalhe, korva::db::Dataset* ds,
                      const QString& prefixo, std::initializer_list<Coluna> lista, double x = 0) {
  using korva::report::Alignment;
  Pincel t = pincel(titulos), d = pincel(detalhe);
  int i = 0;
  for (const Coluna& c : lista) {
    const Alignment a = c.direita ? Alignment::Right : Alignment::Left;
    t.rotulo(QStringLiteral("%1Titulo%2").arg(prefixo).arg(i), QString::fromUtf8(c.titulo), x, topo, c.largura - 4)
        ->Align = a;
    d.dado(QStringLiteral("%1Campo%2").arg(prefixo).arg(i), ds, QString::fromUtf8(c.campo), x, 1, c.largura - 4,
           QString::fromUtf8(c.formato), a);
    x += c.largura;
    ++i;
  }
  return x;
}

// A sub-report of one dataset below the band's other elements, as wide as the page: a title
// (none when empty), its column titles and a row per record. Groups and a summary are the
// caller's to add.
inline korva::report::SubReport* subRelatorio(korva::report::Band* b, const QString& nome, double topo,
                                              korva::db::Dataset* ds, const QString& titulo,
                                              std::initializer_list<Coluna> lista) {
  using namespace korva::report;
  SubReport* s = pincel(b).poe<SubReport>(nome, 0, topo, b->Width(), 0);
  Report& r = s->report();
  r.Name = nome;
  r.DataSet = ds;
  Band* cabecalho = r.AddBand(BandKind::Title, nome + QStringLiteral("Titulo"), 34);
  if (!titulo.isEmpty()) pincel(cabecalho).rotulo(nome + QStringLiteral("Nome"), titulo, 0, 2, 400);
  Band* detalhe = r.AddBand(BandKind::Detail, nome + QStringLiteral("Detalhe"), 15);
  colunas(cabecalho, 18, detalhe, ds, nome, lista);
  return s;
}

// The company logo, read once per image (Tag marks it); a failure leaves the image empty.
inline void carregaLogotipo(korva::report::Image* img) {
  if (img->Tag != 0) return;
  img->Tag = 1;
  try {
    const auto& loader = LogotipoEmpresaLoader();
    if (loader) img->Picture = loader();
  } catch (...) {
  }
}

}  // namespace framework
