#pragma once
// Small routines the payable-title windows, the payment-modality window and the bank registry
// share.
#include <QString>
#include <QVariantMap>
#include <memory>

#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

namespace payables {

// The refusal: the message box, then the silent abort that stops the save or the click and
// keeps the row as the user left it.
[[noreturn]] inline void Recusa(const QString& texto, korva::ui::MsgType tipo = korva::ui::MsgType::Warning) {
  korva::ui::MessageDlg(texto, tipo, korva::ui::mbOK);
  throw korva::Abort();
}

// A query of "Data_Base" opened with the values its SQL names bound (values it does not name
// are left out, so one set of values can serve several statements).
inline std::unique_ptr<korva::db::Query> AbreConsulta(const QString& sql, const QVariantMap& valores) {
  auto q = std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"));
  q->SQL().SetText(sql);
  for (auto v = valores.cbegin(); v != valores.cend(); ++v)
    if (korva::db::Param* p = q->FindParam(v.key())) p->SetValue(v.value());
  q->Open();
  return q;
}

}  // namespace payables
