#pragma once
// TF_Acerto: the settlements of one purchase order ("Acerto"). The database computes the
// settlements; here they are only listed ('C' ones) and opened in the settlement detail,
// where the ICMS statement is typed and the net value is split into payment lines. No
// settlement is created or deleted here.
//
// The detail window creates it, sets FIdOrdemCompraGado, shows it modally and releases it.
#include <QPointer>
#include <memory>

#include "module/framework/C_EntryGrid5.h"
#include "platform/ui/Grids.h"

class TF_AcertoDetalhe;

class TF_Acerto : public TF_EntryGrid5 {
  Q_OBJECT
public:
  explicit TF_Acerto(QWidget* owner = nullptr);
  ~TF_Acerto() override;

  korva::ui::DbGrid* DBGrid1;
  korva::db::Query* Q_Parametros;

  // The order whose settlements are listed; set by the caller before the window shows.
  double FIdOrdemCompraGado = 0;

  void B_AlteraClick(QObject* Sender) override;
  void DBGrid1DblClick(QObject* Sender);
  void MainTableBeforeOpen(korva::db::Dataset& DataSet);
  void MainTableAfterOpen(korva::db::Dataset& DataSet) override;

protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormDestroy(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  std::unique_ptr<korva::db::Query> parametros_;
};

extern QPointer<TF_Acerto> F_Acerto;
