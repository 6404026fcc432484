#pragma once
// TF_Relatorio_Default: the older twin of the listing frame (the footer's caption without a
// leading blank; the logo loaded only before the report prints).
#include "module/framework/U_Relatorio_Default5.h"

class TF_Relatorio_Default : public framework::RelatorioPadrao {
  Q_OBJECT
public:
  explicit TF_Relatorio_Default(QObject* owner = nullptr);
};
