/*
 * Lays out the window for a bank's cheque format and the small dialog that edits one item's line
 * and column. A static table drives both: the window makes one button per entry, and clicking it
 * passes that entry to a modal dialog, which takes its caption and two column names from it. Both
 * forms bind their editors to the same data source, so no values are handed back between them.
 * Text still being typed is pushed to the row with UpdateRecord before either form is left through
 * Ok or the exit button.
 */
#include "module/banks/U_BancoDetalheCheque.h"

#include <QFrame>
#include <QGridLayout>
#include <QScopeGuard>

#include "platform/db/Dataset.h"

const std::vector<PosicaoCheque>& PosicoesCheque() {
  // Built on the first call and kept until the program ends, so pointers to its entries stay valid
  // for the click handlers that hold them. Order matters: the window places its buttons by index,
  // 0 for the amount through 5 for the year.
  static const std::vector<PosicaoCheque> posicoes = {
      {"SpeedButton1", QStringLiteral("&R$ 1.234,78"), "TF_BancoDetalheChequeValores",
       QStringLiteral("Informe os valores..."), "LINHA_VALOR", "COLUNA_VALOR"},
      {"SpeedButton2", QStringLiteral("(&Hum mil, Duzentos e trinta e quatro reais e Setenta e "),
       "TF_BancoDetalheChequeExtenso1", QStringLiteral("Informe os Valores..."), "LINHA_EXTENSO1", "COLUNA_EXTENSO1"},
      {"SpeedButton3", QStringLiteral("&Oito Centavos) ******************************"), "TF_BancoDetalheChequeExtenso2",
       QStringLiteral("Informe os Valores..."), "LINHA_EXTENSO2", "COLUNA_EXTENSO2"},
      {"SpeedButton4", QStringLiteral("Nome da Empresa"), "TF_BancoDetalheChequeNominal",
       QStringLiteral("Informe o Valor..."), "LINHA_NOMINAL", "COLUNA_NOMINAL"},
      {"SpeedButton5", QStringLiteral("Cidade, Dia de Mês "), "TF_BancoDetalheChequeData",
       QStringLiteral("Informe os Valores..."), "LINHA_DATA", "COLUNA_DATA"},
      {"Button1", QStringLiteral("Ano"), "TF_BancoDetalheChequeAno", QStringLiteral("Informe os Valores..."),
       "LINHA_ANO", "COLUNA_ANO"},
  };
  return posicoes;
}

// ---- one item's line and column

TCF_BancoDetalheChequeValores::TCF_BancoDetalheChequeValores(const PosicaoCheque& posicao,
                                                             korva::db::DataSource* DS_Banco, QWidget* owner)
    : TF_Global_Form5(owner) {
  SetName(QStringLiteral("F_") + QString::fromLatin1(posicao.janela).mid(2));
  SetCaption(posicao.titulo);
  resize(260, 130);
  B_Ok = framework::BotaoBarra(ToolBar1, QStringLiteral("B_Ok"), QStringLiteral("&Ok"));
  B_Cancel = framework::BotaoBarra(ToolBar1, QStringLiteral("B_Cancel"), QStringLiteral("&Cancela"));
  framework::ArrangeToolBar({B_Ok, B_Cancel});
  auto* corpo = new QWidget(this);
  corpo->setGeometry(0, 40, 260, 90);
  auto* grade = new QGridLayout(corpo);
  // Builds one labelled whole-number editor limited to 0 to 999; linha is the row in the dialog's
  // grid, not the cheque line being edited.
  auto spin = [&](const char* nome, const char* rotulo, const char* campo, int linha) {
    auto* e = new korva::ui::DbSpinEdit(corpo, QString::fromLatin1(nome));
    e->setDecimals(0);
    e->setRange(0, 999);
    e->SetDataSource(DS_Banco);
    e->SetDataField(QString::fromLatin1(campo));
    grade->addWidget(new korva::ui::Label(corpo, QStringLiteral("Label") + QString::fromLatin1(rotulo), QString::fromLatin1(rotulo)),
                     linha, 0);
    grade->addWidget(e, linha, 1);
    return e;
  };
  DBEditLinha = spin("DBEditLinha", "Linha", posicao.linha, 0);
  DBEditColuna = spin("DBEditColuna", "Coluna", posicao.coluna, 1);
  // Both editors are flushed before the modal result is set, because the number last typed may not
  // have reached the row yet.
  B_Ok->OnClick = [this](QObject*) {
    DBEditLinha->UpdateRecord();
    DBEditColuna->UpdateRecord();
    SetModalResult(korva::ui::mrOk);
  };
  B_Cancel->OnClick = [this](QObject*) { SetModalResult(korva::ui::mrCancel); };
}

void TCF_BancoDetalheChequeValores::FormShow(QObject* Sender) {
  TF_Global_Form5::FormShow(Sender);
  SetActiveControl(DBEditLinha);
}

// ---- the cheque

TF_BancoDetalheCheque::TF_BancoDetalheCheque(korva::db::DataSource* DS_Banco, QWidget* owner)
    : TF_Single_Form5(owner), banco_(DS_Banco) {
  SetName(QStringLiteral("F_BancoDetalheCheque"));
  SetCaption(QStringLiteral("Cheque"));
  resize(640, 330);
  auto* corpo = new QWidget(this);
  corpo->setGeometry(0, 40, 640, 290);
  auto* grade = new QGridLayout(corpo);
  // Each field takes two grid columns, label then editor, so the calls pass 0 and 2 and fill
  // columns 0 to 3.
  auto campo = [&](const char* nome, const char* rotulo, const char* dataField, int coluna) {
    auto* e = new korva::ui::DbEdit(corpo, QString::fromLatin1(nome));
    e->SetDataSource(DS_Banco);
    e->SetDataField(QString::fromLatin1(dataField));
    e->setFixedWidth(60);
    grade->addWidget(new korva::ui::Label(corpo, QStringLiteral("L_") + QString::fromLatin1(nome), QString::fromLatin1(rotulo)),
                     0, coluna);
    grade->addWidget(e, 0, coluna + 1);
    return e;
  };
  DBEdit1 = campo("DBEdit1", "Quantidade Linhas", "QUANTIDADE_LINHAS", 0);
  DBEdit2 = campo("DBEdit2", "Largura", "LARGURA", 2);

  // The drawing of a cheque, each item a button.
  auto* desenho = new QFrame(corpo);
  desenho->setObjectName(QStringLiteral("Panel1"));
  desenho->setFrameShape(QFrame::Box);
  auto* folha = new QGridLayout(desenho);
  // Iterates by reference because the address of each entry is kept below; a copy would leave the
  // handlers with a dangling pointer.
  for (const PosicaoCheque& p : PosicoesCheque()) {
    const QString nome = QString::fromLatin1(p.botao);
    // The name picks the class: "Button1" gives a Button, while "SpeedButton1" starts with "Speed"
    // and gives a SpeedButton.
    QAbstractButton* b = nome.startsWith(u"Button") ? static_cast<QAbstractButton*>(new korva::ui::Button(desenho, nome, p.legenda))
                                                    : new korva::ui::SpeedButton(desenho, nome, p.legenda);
    Itens.push_back(b);
    const PosicaoCheque* posicao = &p;
    auto abre = [this, posicao](QObject*) { AbrePosicao(*posicao); };
    // The handler is assigned through the concrete type, so the button is cast back; whatever is
    // not a SpeedButton was created as a Button above.
    if (auto* s = qobject_cast<korva::ui::SpeedButton*>(b))
      s->OnClick = abre;
    else
      static_cast<korva::ui::Button*>(b)->OnClick = abre;
  }
  // The fixed indices from here on need at least six table entries, in the table's order.
  folha->addWidget(Itens[0], 0, 3);
  folha->addWidget(new korva::ui::Label(desenho, QStringLiteral("Label3"), QStringLiteral("Pague por este cheque")), 1, 0);
  folha->addWidget(Itens[1], 1, 1, 1, 3);
  folha->addWidget(Itens[2], 2, 0, 1, 4);
  folha->addWidget(new korva::ui::Label(desenho, QStringLiteral("Label4"), QStringLiteral("Nominal a")), 3, 0);
  folha->addWidget(Itens[3], 3, 1, 1, 2);
  folha->addWidget(Itens[4], 4, 2);
  folha->addWidget(Itens[5], 4, 3);
  folha->addWidget(new korva::ui::Label(desenho, QStringLiteral("Label5"), QStringLiteral("Assinatura")), 5, 3);
  grade->addWidget(desenho, 1, 0, 1, 5);
  // Column 4 holds no field, so it absorbs spare width and keeps the fields together on the left.
  grade->setColumnStretch(4, 1);
}

void TF_BancoDetalheCheque::AbrePosicao(const PosicaoCheque& posicao) {
  auto* dialogo = korva::ui::Form::Create<TCF_BancoDetalheChequeValores>(posicao, banco_, this);
  // The guard frees the dialog on every way out, including an exception thrown while it is shown.
  auto libera = qScopeGuard([dialogo] { dialogo->Free(); });
  dialogo->ShowModal();
}

// Values still being typed reach the bank row before the dialog goes.
void TF_BancoDetalheCheque::B_SairClick(QObject* Sender) {
  // An exception from either update skips the inherited handler below.
  DBEdit2->UpdateRecord();
  DBEdit1->UpdateRecord();
  TF_Single_Form5::B_SairClick(Sender);
}
