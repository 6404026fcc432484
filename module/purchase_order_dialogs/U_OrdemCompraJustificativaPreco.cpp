/*
 * Builds the dialog entirely in code: the base form's exit button is relabelled as the confirm
 * button, a cancel button is added beside it, and the memo takes the space below the tool bar.
 */
#include "module/purchase_order_dialogs/U_OrdemCompraJustificativaPreco.h"

#include <QResizeEvent>

QPointer<TF_OrdemCompraJustificativaPreco> F_OrdemCompraJustificativaPreco;

TF_OrdemCompraJustificativaPreco::TF_OrdemCompraJustificativaPreco(QWidget* owner) : TF_Single_Form5(owner) {
  SetName(QStringLiteral("F_OrdemCompraJustificativaPreco"));
  SetCaption(QStringLiteral("Justifique Negociação Acima da Tabela de Preços"));
  B_Sair->setText(QStringLiteral("&Confirmar"));
  bCancelar = framework::BotaoBarra(ToolBar1, QStringLiteral("bCancelar"), QStringLiteral("C&ancelar"),
                                    QStringLiteral("Fechar a tela"));
  bCancelar->OnClick = [this](QObject* s) { bCancelarClick(s); };
  resize(480, 260);

  MemoJustificativa = new korva::ui::Memo(this, QStringLiteral("MemoJustificativa"));
}

TF_OrdemCompraJustificativaPreco::~TF_OrdemCompraJustificativaPreco() = default;

void TF_OrdemCompraJustificativaPreco::bCancelarClick(QObject*) { Close(); }

void TF_OrdemCompraJustificativaPreco::resizeEvent(QResizeEvent* e) {
  TF_Single_Form5::resizeEvent(e);
  // The top 37 pixels belong to the tool bar: a height of 260 leaves 223 for the memo, and qMax
  // turns a negative rest into 0.
  MemoJustificativa->setGeometry(0, 37, e->size().width(), qMax(0, e->size().height() - 37));
}
