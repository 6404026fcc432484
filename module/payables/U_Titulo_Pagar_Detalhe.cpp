#include "module/payables/U_Titulo_Pagar_Detalhe.h"

#include "module/core/U_KORVA.h"

using korva::ui::DbDateEdit;
using korva::ui::DbEdit;

QPointer<TF_Titulo_Pagar_Detalhe> F_Titulo_Pagar_Detalhe;

namespace {
const QString kBase = QStringLiteral("Data_Base");
}

TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(korva::db::DataSource* DS_TituloPagar, QWidget* owner)
    : TF_DetailGrid2(owner), ds_(DS_TituloPagar) {
  SetName(QStringLiteral("F_Titulo_Pagar_Detalhe"));
  SetCaption(QStringLiteral("Título a Pagar"));
  resize(900, 600);

  b_parcela = new korva::ui::SpeedButton(ToolBar1, QStringLiteral("b_parcela"), QStringLiteral("G&erar Parcelas"));
  b_parcela->setToolTip(QStringLiteral("Gera as parcelas do Título"));
  b_parcela->setFocusPolicy(Qt::NoFocus);
  // Its action comes with the installment generator.
  b_parcela->setEnabled(false);
  ToolBar1->AddControl(b_parcela);

  Panel1 = new korva::ui::Panel(this, QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 40, 900, 300);
  RG_Origem = new korva::ui::DbRadioGroup(Panel1, QStringLiteral("RG_Origem"), QStringLiteral("Origem"));
  QStringList itens{QStringLiteral("Notas de Entradas"), QStringLiteral("Contratos"), QStringLiteral("Adiantamento"),
                    QStringLiteral("Outras Despesas"), QStringLiteral("Previsões")};
  QStringList valores{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("D"),
                      QStringLiteral("P")};
  if (LeValorConfig(QStringLiteral("utiliza_academico")).toInt() == 1) {
    itens << QStringLiteral("Acadêmico");
    valores << QStringLiteral("C");
  }
  itens << QStringLiteral("Conversão") << QStringLiteral("Folha Pagamento");
  valores << QStringLiteral("O") << QStringLiteral("L");
  RG_Origem->SetItems(itens);
  RG_Origem->SetValues(valores);
  RG_Origem->SetColumns(2);
  RG_Origem->setGeometry(8, 8, 300, 120);
  RG_Origem->SetDataSource(ds_);
  RG_Origem->SetDataField(QStringLiteral("ORIGEM"));

  auto edit = [this](auto* e, const char* campo, int x, int y, int w) {
    e->setGeometry(x, y, w, 24);
    e->SetDataSource(ds_);
    e->SetDataField(QString::fromLatin1(campo));
    return e;
  };
  DBEdit20 = edit(new DbEdit(Panel1, QStringLiteral("DBEdit20")), "CODIGO_EMPRESA", 320, 8, 80);
  b_Empresa = new korva::ui::SpeedButton(Panel1, QStringLiteral("b_Empresa"));
  b_Empresa->setGeometry(402, 8, 24, 24);
  b_Empresa->setEnabled(false);
  DBEdit13 = edit(new DbEdit(Panel1, QStringLiteral("DBEdit13")), "CODIGO_EMPRESA_LOCAL", 320, 36, 80);
  DBEdit15 = edit(new DbEdit(Panel1, QStringLiteral("DBEdit15")), "CODIGO_ESPECIE", 320, 64, 80);
  DBEdit1 = edit(new DbEdit(Panel1, QStringLiteral("DBEdit1")), "NUMERO_TITULO", 320, 92, 160);
  DBEdit2 = edit(new DbEdit(Panel1, QStringLiteral("DBEdit2")), "CODIGO_FORNECEDOR", 320, 120, 80);
  DBDateEdit1 = edit(new DbDateEdit(Panel1, QStringLiteral("DBDateEdit1")), "DATA_EMISSAO", 8, 140, 110);
  DBDateEdit2 = edit(new DbDateEdit(Panel1, QStringLiteral("DBDateEdit2")), "DATA_VENCIMENTO_ORIGINAL", 8, 168, 110);
  DBDateEdit3 = edit(new DbDateEdit(Panel1, QStringLiteral("DBDateEdit3")), "DATA_VENCIMENTO", 8, 196, 110);
  DBEdit7 = edit(new DbEdit(Panel1, QStringLiteral("DBEdit7")), "VALOR", 130, 140, 120);
  DBDateEdit4 = edit(new DbDateEdit(Panel1, QStringLiteral("DBDateEdit4")), "DATA_DESCONTO", 130, 168, 110);
  lblOrdemVenda = new korva::ui::Label(Panel1, QStringLiteral("lblOrdemVenda"));
  lblOrdemVenda->setGeometry(8, 230, 400, 20);
  FirstTabField = DBEdit20;

  Q_Total = new korva::db::Query(kBase);
  Q_Total->SetName(QStringLiteral("Q_Total"));
  Q_Total->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ NVL(SUM(P.VALOR), 0) VALOR_PAGO FROM KORVA_FIN.PAGAMENTO_TITULO P\n"
      " WHERE P.SEQUENCIAL_TITULO_PAGAR = :Chave"));
  Q_Custo_Titulo_Pagar = new korva::db::Query(kBase);
  Q_Custo_Titulo_Pagar->SetName(QStringLiteral("Q_Custo_Titulo_Pagar"));
  Q_Custo_Titulo_Pagar->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ C.* FROM KORVA_FIN.CUSTO_TITULO_PAGAR C\n"
      " WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
      " ORDER BY C.CODIGO_OBJETO_CUSTO"));
}

TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe() {
  // The controls let go of the list window's data source before it goes.
  for (auto* c : findChildren<QWidget*>())
    if (auto* d = dynamic_cast<korva::ui::DataControl*>(c)) d->SetDataSource(nullptr);
  delete Q_Total;
  delete Q_Custo_Titulo_Pagar;
}

// The cost split comes with its own dialog; until then a title has none to generate.
void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar() {}

// The origin items a loose title may change to come with the document fields.
void TF_Titulo_Pagar_Detalhe::desabilita_origem_avulso() {}
