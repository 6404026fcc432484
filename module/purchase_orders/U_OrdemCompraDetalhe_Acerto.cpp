// The order's settlements and their statement, opened from the lots page.
#include <QScopeGuard>
#include <set>

#include "module/core/U_KORVA.h"
#include "module/purchase_order_dialogs/U_Acerto.h"
#include "module/purchase_order_dialogs/U_OrdemCompraDetalheRelAdiantamento.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

// The viewer reads the lots from the database: pending lot edits are stored first.
void TF_OrdemCompraDetalhe::btnAcertoClick(QObject*) {
  if (!btnAcerto->isEnabled()) return;
  gravaLotesPendentes();
  auto* viewer = korva::ui::Form::Create<TF_Acerto>();
  F_Acerto = viewer;
  auto libera = qScopeGuard([viewer] {
    viewer->Free();
    F_Acerto = nullptr;
  });
  viewer->FIdOrdemCompraGado = chaveOrdem();
  viewer->ShowModal();
}

// The settlement statement of the lots chosen on the lots page: without the single receipt the
// lots settled together with the current one; with it, the lots of every selected row (every
// lot of the order when fewer than two rows are selected) with the lots settled together with
// each. The IN-list holds each lot once, in ascending order, so each gets one statement group,
// one file and one attachment.
void TF_OrdemCompraDetalhe::SpeedButton5Click(QObject*) {
  if (!SpeedButton5->isEnabled() || !Q_LoteAbate->Active() || Q_LoteAbate->IsEmpty()) return;
  gravaLotesPendentes();
  auto* relatorio = korva::ui::Form::Create<TF_OrdemCompraDetalheRelAdiantamento>();
  F_OrdemCompraDetalheRelAdiantamento = relatorio;
  auto libera = qScopeGuard([relatorio] {
    relatorio->Free();
    F_OrdemCompraDetalheRelAdiantamento = nullptr;
  });
  relatorio->vORDEM_COMPRA = chaveOrdem();
  relatorio->vFILTRA_LOTE_ABATE = 1;
  relatorio->vPOSSUI_CONTRATO = valorOrdem("ID_CONTRATO_MP").toDouble() > 0;
  const bool reciboUnico = cbxReciboUnico->Checked();
  relatorio->vIMPRIME_RECIBO_UNICO = reciboUnico ? 1 : 0;

  std::set<double> lotes;
  // The lots settled together with the given one, or the lot alone when it has no settlement.
  auto acertados = [this, &lotes](const QVariant& lote) {
    Q_AcertoLote->Close();
    Q_AcertoLote->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(lote);
    Q_AcertoLote->Open();
    if (Q_AcertoLote->IsEmpty()) lotes.insert(lote.toDouble());
    for (Q_AcertoLote->First(); !Q_AcertoLote->Eof(); Q_AcertoLote->Next())
      lotes.insert(Q_AcertoLote->FieldByName(QStringLiteral("ID_LOTE_ABATE")).AsFloat());
    Q_AcertoLote->Close();
  };
  const QString id = QStringLiteral("ID_LOTE_ABATE");
  if (!reciboUnico) {
    acertados(Q_LoteAbate->FieldByName(id).AsVariant());
  } else {
    const QList<int> selecionadas = cxGrid2DBTableView1->SelectedRows();
    cxGrid2DBTableView1->BeginUpdate();
    auto reposiciona = qScopeGuard([this, &selecionadas, &id] {
      if (!selecionadas.isEmpty()) Q_LoteAbate->Locate(id, id_lote_abate);
      cxGrid2DBTableView1->EndUpdate();
    });
    if (selecionadas.size() < 2) {
      for (Q_LoteAbate->First(); !Q_LoteAbate->Eof(); Q_LoteAbate->Next()) acertados(Q_LoteAbate->FieldByName(id).AsVariant());
    } else {
      for (int linha : selecionadas) {
        Q_LoteAbate->SetRecNo(linha + 1);
        acertados(Q_LoteAbate->FieldByName(id).AsVariant());
      }
    }
  }
  LimpaClausulaIn(1);
  for (double lote : lotes) InsereClausulaIn(1, lote);
  relatorio->ShowModal();
}
