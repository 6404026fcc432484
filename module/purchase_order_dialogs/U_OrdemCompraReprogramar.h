#pragma once
// TF_OrdemCompraReprogramar: moves one stored order to a new slaughter date and a new shipping
// date through the database package, past the list's dataset and its header checks. Neither
// date may lie before today (the workstation's day); an order whose slaughter has begun, or
// whose future-market negotiation the rancher accepted where the company asks for that
// acceptance, stays where it is. Closes after a successful move, stays open otherwise.
#include <QPointer>
#include <memory>

#include "module/framework/C_Form5.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TF_OrdemCompraReprogramar : public TF_Single_Form5 {
  Q_OBJECT
public:
  // AIdOrdemCompraGado: the order to move (0 names none: the procedure refuses it).
  TF_OrdemCompraReprogramar(QWidget* owner, double AIdOrdemCompraGado);
  ~TF_OrdemCompraReprogramar() override;

  korva::ui::SpeedButton* btnReprogramar;
  korva::ui::Label* lblDataAbate;
  korva::ui::DateEdit* edtDataAbate;
  korva::ui::Label* lblDataEmbarque;
  korva::ui::DateEdit* edtDataEmbarque;

  double FIDOrdemCompraGado;
  korva::db::Query* Q_OrdemCompra;
  korva::db::Query* Q_Parametro;
  korva::db::Query* Q_ExecutaAlteracao;

  // The entry check: false after the box that explains the refusal.
  bool ValidaReprogramacao();
  void btnReprogramarClick(QObject* Sender);

private:
  std::unique_ptr<korva::db::Query> ordemCompra_, parametro_, executaAlteracao_;
};

extern QPointer<TF_OrdemCompraReprogramar> F_OrdemCompraReprogramar;
