#pragma once
// Small builders shared by the routines of the editor's layout.
#include <QHBoxLayout>

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Grids.h"

namespace titulo_detalhe {

inline korva::ui::Label* rotulo(QWidget* pai, const char* nome, const QString& texto) {
  return new korva::ui::Label(pai, QString::fromLatin1(nome), texto);
}

template <class T = korva::ui::DbEdit>
T* edita(QWidget* pai, const char* nome, int largura) {
  auto* e = new T(pai, QString::fromLatin1(nome));
  e->setMinimumWidth(largura);
  e->setMaximumWidth(largura);
  return e;
}

inline korva::ui::DbText* texto_(QWidget* pai, const char* nome) {
  return new korva::ui::DbText(pai, QString::fromLatin1(nome));
}

// A search button beside a code field; it never takes the focus.
inline korva::ui::SpeedButton* busca(QWidget* pai, const char* nome) {
  auto* b = new korva::ui::SpeedButton(pai, QString::fromLatin1(nome), QStringLiteral("..."));
  b->setToolTip(QStringLiteral("Pesquisar"));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

inline korva::ui::SpeedButton* botao(QWidget* pai, const char* nome, const QString& texto) {
  auto* b = new korva::ui::SpeedButton(pai, QString::fromLatin1(nome), texto);
  b->setFocusPolicy(Qt::NoFocus);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// A read-only grid over a data source with its columns (field, title).
inline korva::ui::DbGrid* grade(QWidget* pai, const char* nome, korva::db::DataSource* fonte,
                                std::initializer_list<std::pair<const char*, QString>> colunas) {
  auto* g = new korva::ui::DbGrid(pai, QString::fromLatin1(nome));
  for (const auto& [campo, titulo] : colunas) g->AddColumn(QString::fromLatin1(campo), titulo);
  g->SetDataSource(fonte);
  g->SetReadOnly(true);
  return g;
}

inline QHBoxLayout* linha(QWidget* pai = nullptr) {
  auto* l = pai ? new QHBoxLayout(pai) : new QHBoxLayout;
  l->setContentsMargins(pai ? 4 : 0, pai ? 2 : 0, pai ? 4 : 0, pai ? 2 : 0);
  l->setSpacing(4);
  return l;
}

// A dataset read again with one parameter bound.
inline void reabre(korva::db::Query* q, const char* parametro, const QVariant& valor) {
  q->Close();
  q->ParamByName(QString::fromLatin1(parametro)).SetValue(valor);
  q->Open();
}

}  // namespace titulo_detalhe
