#pragma once
// A column of a dataset's current row, for rules that read whatever dataset is at hand: a
// closed or empty dataset, or one without that column, reads as no field (a null value).
#include <QString>
#include <QVariant>

#include "platform/db/Dataset.h"
#include "platform/db/Field.h"

inline const korva::db::Field* CampoAtual(const korva::db::Dataset* d, const char* nome) {
  return d && d->Active() && !d->IsEmpty() ? d->FindField(QString::fromUtf8(nome)) : nullptr;
}

inline QVariant ValorAtual(const korva::db::Dataset* d, const char* nome) {
  const korva::db::Field* f = CampoAtual(d, nome);
  return f ? f->AsVariant() : QVariant();
}

// The dataset is in edit or insert (a closed or missing one is not).
inline bool EmEdicao(const korva::db::Dataset* d) {
  return d && (d->State() == korva::db::DataSetState::Edit || d->State() == korva::db::DataSetState::Insert);
}
