/*
 * Edits one slip field row of a bank and checks that its NOME_CAMPO is a real column of
 * TITULO_PAGAR. The controls are bound to the data source given to the constructor, so the row
 * belongs to the bank window, which also upper-cases the name when the row is posted. The column
 * name can be typed, in which case DBEdit2Exit checks it against the catalogue, or picked by
 * B_CampoClick from that same catalogue list.
 */
#include "module/banks/U_BancoConfigBoleto.h"

#include <QGridLayout>
#include <QResizeEvent>

#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/CodigoPesquisa.h"
#include "module/framework/Maiusculas.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

QPointer<TF_BancoConfigBoleto> F_BancoConfigBoleto;

namespace {

// The payable title's columns, as the catalogue lists them.
const QString kColunasTitulo = QStringLiteral(
    "  FROM ALL_TAB_COLUMNS\n"
    " WHERE OWNER = 'KORVA_FIN'\n"
    "   AND TABLE_NAME = 'TITULO_PAGAR'");

}  // namespace

TF_BancoConfigBoleto::TF_BancoConfigBoleto(korva::db::DataSource* DS_Config_Boleto, QWidget* owner)
    : TF_DetailGrid5(owner) {
  SetName(QStringLiteral("F_BancoConfigBoleto"));
  SetCaption(QStringLiteral("Detalhes Pagamento Eletrônico"));
  resize(460, 300);
  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* grade = new QGridLayout(corpo_);
  int linha = 0;
  // Adds a label and an edit on the current grid row, then moves linha on to the next one. The
  // label is named before the increment, so the first is Label1 on row 0.
  auto campo = [&](const char* nome, const char* rotulo, const char* dataField, int largura) {
    auto* e = new korva::ui::DbEdit(corpo_, QString::fromLatin1(nome));
    e->SetDataSource(DS_Config_Boleto);
    e->SetDataField(QString::fromLatin1(dataField));
    e->setFixedWidth(largura);
    grade->addWidget(new korva::ui::Label(corpo_, QStringLiteral("Label%1").arg(linha + 1), QString::fromUtf8(rotulo)),
                     linha, 0);
    grade->addWidget(e, linha++, 1);
    return e;
  };
  DBEdit1 = campo("DBEdit1", "Ordem", "ORDEM", 70);
  DBEdit2 = campo("DBEdit2", "Campo", "NOME_CAMPO", 220);
  B_Campo = framework::BotaoComDica(corpo_, QStringLiteral("B_Campo"), QStringLiteral("..."),
                                    QStringLiteral("Pesquisa Proprietário"));
  // linha already points past the row just added: after two calls it is 2, so the button lands on
  // row 1, beside DBEdit2.
  grade->addWidget(B_Campo, linha - 1, 2);
  DBEdit3 = campo("DBEdit3", "Descrição", "DESCRICAO", 300);
  framework::Maiusculas(DBEdit3);
  DBEdit4 = campo("DBEdit4", "Posição", "POSICAO", 70);
  DBEdit5 = campo("DBEdit5", "Tamanho", "TAMANHO", 70);
  DBRadioGroup1 = new korva::ui::DbRadioGroup(corpo_, QStringLiteral("DBRadioGroup1"));
  DBRadioGroup1->setTitle(QStringLiteral(" Tipo "));
  DBRadioGroup1->SetItems({QStringLiteral("Código Barra"), QStringLiteral("Linha Digitável")});
  // The stored codes match the captions by position: 0 is the bar code and 1 the typed line. The
  // copy dialog and the default of a new row use the same codes, so they have to change together.
  DBRadioGroup1->SetValues({QStringLiteral("0"), QStringLiteral("1")});
  DBRadioGroup1->SetDataSource(DS_Config_Boleto);
  DBRadioGroup1->SetDataField(QStringLiteral("TIPO"));
  grade->addWidget(DBRadioGroup1, linha, 0, 1, 3);
  grade->setColumnStretch(3, 1);
  grade->setRowStretch(linha + 1, 1);
  using T = TF_BancoConfigBoleto;
  framework::LigaCodigoPesquisa(this, DBEdit2, B_Campo, &T::B_CampoClick, &T::DBEdit2Exit);
  FirstTabField = DBEdit1;
}

void TF_BancoConfigBoleto::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}

// COUNT(*) gives one row even when nothing matches, so the first field can be read without an
// empty test. Oracle's ALL_TAB_COLUMNS shows only tables the session may access; a user without
// rights on TITULO_PAGAR would see every name refused.
bool TF_BancoConfigBoleto::CampoValido(const QString& Nome) {
  korva::db::Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral("SELECT COUNT(*)\n") + kColunasTitulo +
                  QStringLiteral("\n   AND UPPER(COLUMN_NAME) = UPPER(:NOME_CAMPO)"));
  q.ParamByName(QStringLiteral("NOME_CAMPO")).SetAsString(Nome.trimmed());
  q.Open();
  return q.FieldAt(0).AsInteger() > 0;
}

// A name that is no column of the title keeps the focus; saving is not blocked by it.
void TF_BancoConfigBoleto::DBEdit2Exit(QObject*) {
  // MainTable may still be null when no row has been handed over, and a row that is only being
  // viewed needs no check.
  if (!MainTable || !framework::EmEdicao(*MainTable)) return;
  if (CampoValido(MainTable->FieldByName(QStringLiteral("NOME_CAMPO")).AsString())) return;
  korva::ui::MessageDlg(QStringLiteral("Nome de Campo Inválido!"), korva::ui::MsgType::Error, korva::ui::mbOK);
  throw korva::Abort();
}

void TF_BancoConfigBoleto::B_CampoClick(QObject*) {
  SetActiveControl(DBEdit2);
  const QVariant v = F_PesquisaGlobal5->Open(
      QStringLiteral("SELECT COLUMN_NAME \"Nome do Campo\"\n") + kColunasTitulo + QStringLiteral("\n ORDER BY COLUMN_NAME"),
      1, 1, 1, pgSingle, {});
  // Null means nothing was picked; leaving here keeps the row out of edit and its name as it was.
  if (korva::db::isNull(v)) return;
  // Edit is called only when the row is in neither edit nor insert, so a new row stays an insert.
  if (!framework::EmEdicao(*MainTable)) MainTable->Edit();
  MainTable->FieldByName(QStringLiteral("NOME_CAMPO")).SetValue(v);
}
