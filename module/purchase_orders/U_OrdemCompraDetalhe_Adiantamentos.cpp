#include "module/purchase_orders/U_OrdemCompraDetalhe.h"

using korva::db::Dataset;
using korva::ui::GridColumn;

namespace {

const QString kValor = QStringLiteral("##,###,##0.00");

void formato(Dataset& d, const char* campo) {
  if (korva::db::Field* f = d.FindField(QString::fromUtf8(campo))) f->SetDisplayFormat(kValor);
}

}  // namespace

void TF_OrdemCompraDetalhe::LigaAdiantamentos() {
  Q_Adiantamento->AfterOpen = [this](Dataset& d) { Q_AdiantamentoAfterOpen(d); };
  Q_Adiantamento->AfterInsert = [this](Dataset& d) { Q_AdiantamentoAfterInsert(d); };
  Q_Adiantamento->BeforePost = [this](Dataset& d) { Q_AdiantamentoBeforePost(d); };
  Q_Adiantamento->AfterPost = [this](Dataset& d) { Q_AdiantamentoAfterPost(d); };
  Q_Adiantamento->BeforeDelete = [this](Dataset& d) { Q_AdiantamentoBeforeDelete(d); };
  Q_Adiantamento->AfterScroll = [this](Dataset& d) { Q_AdiantamentoAfterScroll(d); };
  Q_Total_Adiantamento->AfterOpen = [this](Dataset& d) { Q_Total_AdiantamentoAfterOpen(d); };
  Q_AcertoContasBancarias->AfterInsert = [this](Dataset& d) { Q_AcertoContasBancariasAfterInsert(d); };
  Q_AcertoContasBancarias->BeforePost = [this](Dataset& d) { Q_AcertoContasBancariasBeforePost(d); };
  Qr_OrdemComprasGuia->AfterOpen = [this](Dataset& d) { Qr_OrdemComprasGuiaAfterOpen(d); };
  Q_Recebimento->AfterScroll = [this](Dataset& d) { Q_RecebimentoAfterScroll(d); };

  auto adiantamento = [this](QObject* s) { SpeedButton18Click(s); };
  SpeedButton18->OnClick = adiantamento;
  SpeedButton19->OnClick = adiantamento;
  SpeedButton20->OnClick = adiantamento;
  Adiciona2->OnClick = adiantamento;
  Modifica2->OnClick = adiantamento;
  Exclui2->OnClick = adiantamento;
  DBGrid15->OnDblClick = adiantamento;
  DBGrid15->OnTitleClick = [this](QObject* s, GridColumn& c) { DBGrid15TitleClick(s, c); };
  SpeedButton7->OnClick = [this](QObject* s) { SpeedButton7Click(s); };
  SpeedButton8->OnClick = [this](QObject* s) { SpeedButton8Click(s); };
  btn_NovoContaBancaria->OnClick = [this](QObject* s) { btn_NovoContaBancariaClick(s); };
  btn_ExcluiContaBancaria->OnClick = [this](QObject* s) { btn_ExcluiContaBancariaClick(s); };
}

// ---- advances

void TF_OrdemCompraDetalhe::Ativa_Adiantamento() {}

void TF_OrdemCompraDetalhe::Q_AdiantamentoAfterOpen(Dataset& DataSet) { formato(DataSet, "Valor"); }

void TF_OrdemCompraDetalhe::Q_AdiantamentoAfterInsert(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_AdiantamentoBeforePost(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_AdiantamentoAfterPost(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_AdiantamentoBeforeDelete(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_AdiantamentoAfterScroll(Dataset&) {}

void TF_OrdemCompraDetalhe::Q_Total_AdiantamentoAfterOpen(Dataset& DataSet) {
  formato(DataSet, "Valor Total");
  formato(DataSet, "TOTAL SIM");
}

void TF_OrdemCompraDetalhe::SpeedButton18Click(QObject*) {}

void TF_OrdemCompraDetalhe::DBGrid15TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }

void TF_OrdemCompraDetalhe::SpeedButton7Click(QObject*) {}
void TF_OrdemCompraDetalhe::SpeedButton8Click(QObject*) {}

// ---- payee accounts

void TF_OrdemCompraDetalhe::btn_NovoContaBancariaClick(QObject*) {}
void TF_OrdemCompraDetalhe::btn_ExcluiContaBancariaClick(QObject*) {}
void TF_OrdemCompraDetalhe::Q_AcertoContasBancariasAfterInsert(Dataset&) {}
void TF_OrdemCompraDetalhe::Q_AcertoContasBancariasBeforePost(Dataset&) {}

// ---- ICMS guides

void TF_OrdemCompraDetalhe::Qr_OrdemComprasGuiaAfterOpen(Dataset& DataSet) {
  for (const char* campo : {"Valor ICMS", "VALOR_PAGAMENTO", "FRETE", "ICMS_PAUTA", "TAXA", "APROVEITAMENTO"})
    formato(DataSet, campo);
}

// ---- receptions

void TF_OrdemCompraDetalhe::Q_RecebimentoAfterScroll(Dataset& DataSet) {
  Q_GadoRecebido->Close();
  Q_GadoRecebido->ParamByName(QStringLiteral("ID_RECEBIMENTO_GADO"))
      .SetValue(DataSet.IsEmpty() ? QVariant() : DataSet.FieldByName(QStringLiteral("ID_RECEBIMENTO_GADO")).AsVariant());
  Q_GadoRecebido->Open();
}

// ---- title clicks of the design's grids

void TF_OrdemCompraDetalhe::DBGrid16TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
void TF_OrdemCompraDetalhe::DBGrid17TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
void TF_OrdemCompraDetalhe::DBGrid18TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
void TF_OrdemCompraDetalhe::DBGrid19TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
void TF_OrdemCompraDetalhe::DBGrid20TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
void TF_OrdemCompraDetalhe::DBGrid21TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
void TF_OrdemCompraDetalhe::DBGrid23TitleClick(QObject* Sender, GridColumn& Column) { CliqueTitulo(Sender, Column); }
