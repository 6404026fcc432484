#pragma once
// TF_Listagem: the older listing of a plain data grid on the older frame: visible columns
// only, titles and data aligned as the grid shows them. It builds into the listing held in
// F_Listagem, which must hold it before the call.
#include <QPointer>

#include "module/framework/U_Relatorio_Default.h"
#include "platform/report/Listing.h"

namespace korva::ui {
class DbGrid;
}

class TF_Listagem : public TF_Relatorio_Default {
  Q_OBJECT
public:
  explicit TF_Listagem(QObject* owner = nullptr);

  korva::report::Band* ColumnHeaderBand1;
  korva::report::Band* DetailBand1;

  void CriaRelatorio(korva::ui::DbGrid& Grid);

  korva::report::ListingResult Resultado;
};

extern QPointer<TF_Listagem> F_Listagem;
