/*
 * Builds a dialog that asks which farm, which priority and what remark go into a monitoring
 * request. The constructor creates the widgets and the farm query once; FormShow then runs on each
 * showing, re-reads the farms, clears the remark and picks the starting farm. The query lists the
 * farms whose ids stand in KORVA.CLAUSULA_IN under key 26, so those rows must be in place before
 * the dialog is shown. The request button records the confirmation and closes, and the caller
 * reads the answers through the getters and public members.
 */
#include "module/integrations/U_OrdemCompraDetalhePrioridadeMonitoramento.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include "module/framework/C_Global_Form5.h"
#include "module/framework/CriaConsulta.h"
#include "platform/db/Field.h"

QPointer<TF_OrdemCompraDetalhePrioridadeMonitoramento> F_OrdemCompraDetalhePrioridadeMonitoramento;

TF_OrdemCompraDetalhePrioridadeMonitoramento::TF_OrdemCompraDetalhePrioridadeMonitoramento(QWidget* owner)
    : TF_Single_Form5(owner) {
  SetName(QStringLiteral("F_OrdemCompraDetalhePrioridadeMonitoramento"));
  SetCaption(QStringLiteral("Prioridade Solicitação Monitoramento"));
  resize(420, 300);
  btnSolicitar = framework::BotaoBarra(ToolBar1, QStringLiteral("btnSolicitar"), QStringLiteral("&Solicitar"),
                                       QStringLiteral("Solicitar Monitoramento"));
  btnSolicitar->setProperty("Tag", 1);
  B_Sair->setText(QStringLiteral("&Cancelar"));
  B_Sair->setProperty("Tag", 2);
  btnSolicitar->OnClick = [this](QObject* s) { btnSolicitarClick(s); };

  // The left join keeps a farm that has no postal code, and the id in the ordering gives farms of
  // equal description a stable order.
  Q_Propriedade = framework::CriaConsulta(propriedade_, "Q_Propriedade", QStringLiteral(
      // The farm keeps the key of its postal code; the list shows the code itself.
      "SELECT PR.ID_PROPRIEDADE_RURAL, PR.DESCRICAO \"Descrição\", C.CEP \"Cep\",\n"
      "       PR.ENDERECO || ' ' || PR.NUMERO \"Endereço\", PR.TELEFONE \"Telefone\"\n"
      "  FROM KORVA_PEC.PROPRIEDADE_RURAL PR\n"
      "  LEFT JOIN KORVA_FIN.CEP C ON C.ID_CEP = PR.ID_CEP\n"
      " WHERE PR.ID_PROPRIEDADE_RURAL IN (SELECT CI.NUMERO FROM KORVA.CLAUSULA_IN CI WHERE CI.CHAVE = 26)\n"
      " ORDER BY PR.DESCRICAO, PR.ID_PROPRIEDADE_RURAL"));
  dsPropriedade_ = std::make_unique<korva::db::DataSource>(Q_Propriedade);
  DS_Propriedade = dsPropriedade_.get();

  // corpo_ carries everything under the toolbar; no layout of the form holds it, so resizeEvent
  // has to place it.
  corpo_ = new QWidget(this);
  auto* layout = new QVBoxLayout(corpo_);
  pnlPropriedade = new korva::ui::Panel(corpo_, QStringLiteral("pnlPropriedade"));
  auto* linha = new QHBoxLayout(pnlPropriedade);
  linha->setContentsMargins(0, 0, 0, 0);
  lblPropriedade = new korva::ui::Label(pnlPropriedade, QStringLiteral("lblPropriedade"),
                                        QStringLiteral("Propriedade Rural"));
  cmbPropriedade = new korva::ui::DbLookupComboBox(pnlPropriedade, QStringLiteral("cmbPropriedade"));
  cmbPropriedade->KeyField = QStringLiteral("ID_PROPRIEDADE_RURAL");
  // This is the column alias given in the SQL above; the two must change together.
  cmbPropriedade->ListField = QStringLiteral("Descrição");
  cmbPropriedade->SetListSource(DS_Propriedade);
  linha->addWidget(lblPropriedade);
  linha->addWidget(cmbPropriedade, 1);
  layout->addWidget(pnlPropriedade);

  rdgPrioridade = new korva::ui::RadioGroup(corpo_, QStringLiteral("rdgPrioridade"),
                                            QStringLiteral("Prioridade da Consulta"));
  rdgPrioridade->SetItems({QStringLiteral("Normal"), QStringLiteral("Urgente")});
  rdgPrioridade->SetColumns(2);
  // FormShow does not touch the priority, so a value set before showing, or left from the last
  // showing, stays.
  rdgPrioridade->SetItemIndex(0);
  layout->addWidget(rdgPrioridade);

  gbObservacao = new QGroupBox(QStringLiteral("Observação"), corpo_);
  gbObservacao->setObjectName(QStringLiteral("gbObservacao"));
  auto* obs = new QVBoxLayout(gbObservacao);
  edtObservacao = new korva::ui::Memo(gbObservacao, QStringLiteral("edtObservacao"));
  obs->addWidget(edtObservacao);
  layout->addWidget(gbObservacao, 1);
}

TF_OrdemCompraDetalhePrioridadeMonitoramento::~TF_OrdemCompraDetalhePrioridadeMonitoramento() = default;

void TF_OrdemCompraDetalhePrioridadeMonitoramento::resizeEvent(QResizeEvent* e) {
  TF_Single_Form5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}

void TF_OrdemCompraDetalhePrioridadeMonitoramento::FormCreate(QObject* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  vNovaSolicitacao = false;
}

void TF_OrdemCompraDetalhePrioridadeMonitoramento::FormShow(QObject* Sender) {
  TF_Single_Form5::FormShow(Sender);
  // Cleared on each showing, so leaving without the request button is not taken for an earlier
  // confirmation.
  vConfirmaSolicitacao = false;
  framework::ArrangeToolBar({btnSolicitar, B_Sair});
  edtObservacao->SetText(QString());
  // The ids under key 26 may differ from the last showing; closing and opening runs the query
  // again.
  Q_Propriedade->Close();
  Q_Propriedade->Open();
  Q_Propriedade->First();
  cmbPropriedade->RefreshList();
  // The list index counts from 0 and RecNo from 1: a suggested farm found in the third record
  // gives index 2. A suggestion that is not found leaves index 0, and an empty list gets -1, no
  // choice.
  int escolhida = Q_Propriedade->IsEmpty() ? -1 : 0;
  if (escolhida == 0 && vPropriedadeSugerida.isValid() &&
      Q_Propriedade->Locate(QStringLiteral("ID_PROPRIEDADE_RURAL"), vPropriedadeSugerida))
    escolhida = Q_Propriedade->RecNo() - 1;
  cmbPropriedade->setCurrentIndex(escolhida);
  // With a single farm the chooser is hidden but its index is already set, so PropriedadeEscolhida
  // still returns that farm.
  pnlPropriedade->setVisible(Q_Propriedade->RecordCount() > 1);
}

// With nothing selected the group's index is negative, and qMax turns that into 0, "Normal".
int TF_OrdemCompraDetalhePrioridadeMonitoramento::Prioridade() const {
  // The items' values are their indexes: 0 "Normal", 1 "Urgente".
  return qMax(0, rdgPrioridade->ItemIndex());
}

QVariant TF_OrdemCompraDetalhePrioridadeMonitoramento::PropriedadeEscolhida() const {
  return cmbPropriedade->KeyValue();
}

void TF_OrdemCompraDetalhePrioridadeMonitoramento::btnSolicitarClick(QObject*) {
  // Set before Close, so the flag is ready when the caller regains control; no other line here
  // sets it to true.
  vConfirmaSolicitacao = true;
  Close();
}
