#pragma once
// TF_Relatorio_Solicitacao_Cheque: the cheque request of payable titles, a page report over
// Q_Relatorio (the titles listed in the session IN-list key 0 with their late interest and
// discount of today). The list window creates it for one print and frees it.
#include <QObject>
#include <memory>

#include "platform/db/Query.h"
#include "platform/report/Report.h"

class TF_Relatorio_Solicitacao_Cheque : public QObject {
  Q_OBJECT
public:
  explicit TF_Relatorio_Solicitacao_Cheque(QObject* owner = nullptr);
  ~TF_Relatorio_Solicitacao_Cheque() override;

  korva::db::Query* Q_Relatorio;
  korva::report::Report* ppRelatorio;

  // The statement over the listed titles.
  static QString SQLRelatorio();

private:
  std::unique_ptr<korva::db::Query> ownedRelatorio_;
  std::unique_ptr<korva::report::Report> owned_;
};
