#pragma once
// TF_OrdemCompra: the raw-material purchase-order list window that the host opens. For now
// a plain window with its caption.
#include <QPointer>

#include "platform/ui/Form.h"

class TF_OrdemCompra : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_OrdemCompra(QWidget* owner = nullptr);
};

// The newest list window; clears itself when that window dies.
extern QPointer<TF_OrdemCompra> F_OrdemCompra;
