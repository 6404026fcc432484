#pragma once
// TF_OrdemCompraDetalhePrioridadeMonitoramento: the farm, the priority and a remark of a new
// monitoring request. The detail window creates it once, fills the session list key 26 with the
// farms the request may concern, presets the priority and shows it modally; it then reads
// vConfirmaSolicitacao, the priority's value, the remark and the chosen farm.
#include <QGroupBox>
#include <QPointer>
#include <memory>

#include "module/framework/C_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TF_OrdemCompraDetalhePrioridadeMonitoramento : public TF_Single_Form5 {
  Q_OBJECT
 public:
  explicit TF_OrdemCompraDetalhePrioridadeMonitoramento(QWidget* owner = nullptr);
  ~TF_OrdemCompraDetalhePrioridadeMonitoramento() override;

  korva::ui::SpeedButton* btnSolicitar;
  korva::ui::Panel* pnlPropriedade;
  korva::ui::Label* lblPropriedade;
  korva::ui::DbLookupComboBox* cmbPropriedade;
  korva::ui::RadioGroup* rdgPrioridade;
  QGroupBox* gbObservacao;
  korva::ui::Memo* edtObservacao;
  korva::db::Query* Q_Propriedade;
  korva::db::DataSource* DS_Propriedade;

  bool vConfirmaSolicitacao = false;
  bool vNovaSolicitacao = false;
  // The farm shown chosen when the dialog opens (the order's own); the first farm when it is
  // not listed.
  QVariant vPropriedadeSugerida;

  // The chosen priority's value: 0 "Normal", 1 "Urgente".
  int Prioridade() const;
  // ID_PROPRIEDADE_RURAL of the farm chosen in the list (Null without farms).
  QVariant PropriedadeEscolhida() const;

  void btnSolicitarClick(QObject* Sender);

 protected:
  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QWidget* corpo_;
  std::unique_ptr<korva::db::Query> propriedade_;
  std::unique_ptr<korva::db::DataSource> dsPropriedade_;
};

extern QPointer<TF_OrdemCompraDetalhePrioridadeMonitoramento> F_OrdemCompraDetalhePrioridadeMonitoramento;
