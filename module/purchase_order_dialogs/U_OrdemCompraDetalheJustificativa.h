#pragma once
// TF_OrdemCompraDetalheJustificativa: why a lot's unit price was changed. The detail window's
// lot-price post shows it modally; OK writes the chosen reason into the current lot price row
// at once, Cancel leaves the row as it is and the caller refuses the new price.
#include <QPointer>
#include <memory>

#include "module/framework/C_Filter5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

namespace korva::db {
class DataSource;
class Query;
}  // namespace korva::db

class TF_OrdemCompraDetalheJustificativa : public TFilter5 {
  Q_OBJECT
public:
  explicit TF_OrdemCompraDetalheJustificativa(QWidget* owner = nullptr);
  ~TF_OrdemCompraDetalheJustificativa() override;

  korva::ui::Label* Label1;
  korva::ui::DbLookupComboBox* DBLookupComboBox1;
  korva::db::Query* Q_MotivoReclassificacao;
  korva::db::DataSource* DS_MotivoReclassificacao;

  void SpeedButton2Click(QObject* Sender) override;

protected:
  void FormShow(QObject* Sender) override;

private:
  std::unique_ptr<korva::db::Query> motivos_;
  std::unique_ptr<korva::db::DataSource> fonte_;
};

extern QPointer<TF_OrdemCompraDetalheJustificativa> F_OrdemCompraDetalheJustificativa;
