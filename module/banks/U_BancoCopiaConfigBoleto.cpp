/*
 * Replaces the slip field rows of a destination bank with those of an origin bank, for the bar
 * code, the typed line or both. The caller writes the origin's code and name into the labels
 * before showing the window, and B_OkClick reads the code back from the label text. All checks and
 * questions run before the transaction opens, and answering them can narrow the kinds to copy. For
 * each kind left, the destination's rows are deleted and the origin's are inserted, and a single
 * commit closes the whole set.
 */
#include "module/banks/U_BancoCopiaConfigBoleto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <vector>

#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/CodigoPesquisa.h"
#include "platform/db/Database.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

using korva::db::Query;
using korva::ui::MsgType;

namespace {

// Runs a count for one bank and one kind. The text passed in has to name both :CODIGO_BANCO and
// :TIPO, and its first column is the result.
int conta(const QString& sql, const QVariant& banco, int tipo) {
  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(sql);
  q.ParamByName(QStringLiteral("CODIGO_BANCO")).SetValue(banco);
  q.ParamByName(QStringLiteral("TIPO")).SetValue(tipo);
  q.Open();
  return q.FieldAt(0).AsInteger();
}

// Serves both banks: first to see whether the origin has anything to copy, then whether the
// destination has rows that would be lost.
const QString kConta = QStringLiteral(
    "SELECT COUNT(*) FROM KORVA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = :CODIGO_BANCO AND TIPO = :TIPO");

}  // namespace

TF_BancoCopiaConfigBoleto::TF_BancoCopiaConfigBoleto(QWidget* owner) : TF_Global_Form5(owner) {
  SetName(QStringLiteral("F_BancoCopiaConfigBoleto"));
  SetCaption(QStringLiteral("Copiar Configuração do Boleto de um Banco para Outro"));
  resize(460, 250);
  B_Ok = framework::BotaoBarra(ToolBar1, QStringLiteral("B_Ok"), QStringLiteral("&Ok"));
  B_Cancel = framework::BotaoBarra(ToolBar1, QStringLiteral("B_Cancel"), QStringLiteral("&Cancela"));
  framework::ArrangeToolBar({B_Ok, B_Cancel});

  auto* corpo = new QWidget(this);
  corpo->setGeometry(0, 40, 460, 210);
  auto* grade = new QGridLayout(corpo);
  auto* origem = new QGroupBox(QStringLiteral("Banco Origem"), corpo);
  auto* lo = new QGridLayout(origem);
  L_BancoOrigem = new korva::ui::Label(origem, QStringLiteral("L_BancoOrigem"));
  L_NomeBancoOrigem = new korva::ui::Label(origem, QStringLiteral("L_NomeBancoOrigem"));
  lo->addWidget(L_BancoOrigem, 0, 0);
  lo->addWidget(L_NomeBancoOrigem, 0, 1);
  lo->setColumnStretch(1, 1);
  auto* tipo = new QGroupBox(QStringLiteral("Tipo Origem"), corpo);
  auto* lt = new QGridLayout(tipo);
  CheckBox1 = new korva::ui::CheckBox(tipo, QStringLiteral("CheckBox1"), QStringLiteral("Código de Barras"));
  CheckBox2 = new korva::ui::CheckBox(tipo, QStringLiteral("CheckBox2"), QStringLiteral("Linha Digitável"));
  lt->addWidget(CheckBox1, 0, 0);
  lt->addWidget(CheckBox2, 0, 1);
  auto* destino = new QGroupBox(QStringLiteral("Banco Destino"), corpo);
  auto* ld = new QGridLayout(destino);
  NumEdit1 = new TNumEdit(destino, QStringLiteral("NumEdit1"));
  // Bank codes are whole numbers, so the edit takes no decimals.
  NumEdit1->SetDecimals(0);
  NumEdit1->setFixedWidth(80);
  b_banco = framework::BotaoComDica(destino, QStringLiteral("b_banco"), QStringLiteral("..."), QString());
  L_NomeBancoDestino = new korva::ui::Label(destino, QStringLiteral("L_NomeBancoDestino"));
  ld->addWidget(NumEdit1, 0, 0);
  ld->addWidget(b_banco, 0, 1);
  ld->addWidget(L_NomeBancoDestino, 0, 2);
  ld->setColumnStretch(2, 1);
  grade->addWidget(origem, 0, 0);
  grade->addWidget(tipo, 1, 0);
  grade->addWidget(destino, 2, 0);

  using T = TF_BancoCopiaConfigBoleto;
  framework::LigaCodigoPesquisa(this, NumEdit1, b_banco, &T::b_bancoClick, &T::NumEdit1Exit);
  B_Ok->OnClick = [this](QObject* s) { B_OkClick(s); };
  B_Cancel->OnClick = [this](QObject*) { Close(); };
}

void TF_BancoCopiaConfigBoleto::FormShow(QObject* Sender) {
  TF_Global_Form5::FormShow(Sender);
  // Both kinds start checked on each show, which matters because B_OkClick unchecks a kind the
  // origin lacks.
  CheckBox1->SetChecked(true);
  CheckBox2->SetChecked(true);
  SetActiveControl(CheckBox1);
}

void TF_BancoCopiaConfigBoleto::b_bancoClick(QObject*) {
  SetActiveControl(NumEdit1);
  const QVariant v = F_PesquisaGlobal5->Open(
      QStringLiteral("SELECT NOME \"Nome\", CODIGO_BANCO \"CÓDIGO\" FROM KORVA_FIN.BANCO"), 2, 1, 1, pgWordSearch, {});
  // Null means the search was left without a choice; the code already typed stays.
  if (korva::db::isNull(v)) return;
  NumEdit1->SetValue(v.toDouble());
  // Called directly so that the name beside the edit follows the picked code at once.
  NumEdit1Exit(NumEdit1);
}

void TF_BancoCopiaConfigBoleto::NumEdit1Exit(QObject*) {
  const double codigo = NumEdit1->Value();
  // A code of 0 stands for no bank and clears the name without a query. An unknown code also
  // leaves the name blank, but it is refused only in B_OkClick.
  L_NomeBancoDestino->setText(codigo == 0 ? QString()
                                          : BuscaValor(QStringLiteral("KORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                                       QStringLiteral("CODIGO_BANCO"), {}, codigo)
                                                .toString());
}

// The questions come first; then the destination's rows of the kinds still checked are
// replaced in one transaction, so a failure leaves it as it was.
void TF_BancoCopiaConfigBoleto::B_OkClick(QObject*) {
  // The label holds text, so it is turned into a number before the comparison; 007 and 7 count as
  // the same bank.
  const QVariant origem = L_BancoOrigem->text().trimmed().toDouble();
  const double destino = NumEdit1->Value();
  // The delete runs before the insert reads the origin. With the same bank on both sides it would
  // remove the very rows to be copied, and nothing would be left to insert.
  if (destino == origem.toDouble()) {
    korva::ui::MessageDlg(QStringLiteral("Não é permitido fazer a copia para o mesmo banco!"), MsgType::Error,
                          korva::ui::mbOK);
    SetActiveControl(NumEdit1);
    throw korva::Abort();
  }
  // Rows for a bank that is not registered would serve no slip.
  if (korva::db::isNull(BuscaValor(QStringLiteral("KORVA_FIN.BANCO"), QStringLiteral("CODIGO_BANCO"),
                                   QStringLiteral("CODIGO_BANCO"), {}, destino))) {
    korva::ui::MessageDlg(QStringLiteral("Banco Destino não Localizado! Por favor, verifique!"), MsgType::Error,
                          korva::ui::mbOK);
    SetActiveControl(NumEdit1);
    throw korva::Abort();
  }
  // Ties each check box to the TIPO code stored in CONFIG_BOLETO and to the name used in the
  // question.
  const struct {
    korva::ui::CheckBox* caixa;
    int tipo;
    const char* nome;
  } tipos[] = {{CheckBox1, 0, "Código de Barras"}, {CheckBox2, 1, "Linha Digitável"}};
  for (const auto& t : tipos) {
    // A kind needs the question only when it is checked and the origin has no rows for it.
    if (!t.caixa->Checked() || conta(kConta, origem, t.tipo) > 0) continue;
    if (korva::ui::MessageDlg(QStringLiteral("O Banco Origem não possui configurações para ") +
                                  QString::fromUtf8(t.nome) + QStringLiteral("! Deseja continuar mesmo assim?"),
                              MsgType::Confirmation, korva::ui::mbYesNo) != korva::ui::mrYes)
      throw korva::Abort();
    // Going on means leaving this kind out, not copying nothing over it. If the origin has 12
    // bar-code rows and no typed-line rows, Yes unchecks the typed line, copiados becomes {0}, and
    // the destination keeps its typed-line rows.
    t.caixa->SetChecked(false);
  }
  // Filled only after the questions, because they may have unchecked a box.
  std::vector<int> copiados;
  for (const auto& t : tipos)
    if (t.caixa->Checked()) copiados.push_back(t.tipo);
  // Nothing is left to copy, so the window stays open and the database is not touched.
  if (copiados.empty()) return;
  int existentes = 0;
  // Only the kinds about to be replaced are counted. With 3 bar-code and 5 typed-line rows at the
  // destination and only the bar code chosen, the total is 3; with both chosen it is 8 and there
  // is still one question.
  for (int tipo : copiados) existentes += conta(kConta, destino, tipo);
  if (existentes > 0 &&
      korva::ui::MessageDlg(QStringLiteral("O Banco Destino já possui configurações! Deseja regravá-las?"),
                            MsgType::Confirmation, korva::ui::mbYesNo) != korva::ui::mrYes)
    throw korva::Abort();

  // Opened after the last question, so no transaction waits on the user's answer. The result of
  // find is dereferenced at once, so Data_Base has to be registered by then.
  korva::db::ScopedTransaction transacao(*korva::db::Database::find(QStringLiteral("Data_Base")));
  for (int tipo : copiados) {
    // The old rows go first; otherwise the destination would hold both sets for the same kind.
    Query apaga(QStringLiteral("Data_Base"));
    apaga.SQL().SetText(QStringLiteral("DELETE FROM KORVA_FIN.CONFIG_BOLETO WHERE CODIGO_BANCO = :CODIGO_BANCO AND TIPO = :TIPO"));
    apaga.ParamByName(QStringLiteral("CODIGO_BANCO")).SetValue(destino);
    apaga.ParamByName(QStringLiteral("TIPO")).SetValue(tipo);
    apaga.ExecSQL();
    Query copia(QStringLiteral("Data_Base"));
    // ORDEM, position and size are taken over as they are, while the bank code is replaced by
    // :DESTINO. UPPER gives the names the same form as rows saved through the row dialog.
    copia.SQL().SetText(QStringLiteral(
        "INSERT INTO KORVA_FIN.CONFIG_BOLETO (ORDEM, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, TIPO, CODIGO_BANCO)\n"
        "SELECT ORDEM, UPPER(NOME_CAMPO), POSICAO, TAMANHO, DESCRICAO, TIPO, :DESTINO\n"
        "  FROM KORVA_FIN.CONFIG_BOLETO\n"
        " WHERE CODIGO_BANCO = :ORIGEM AND TIPO = :TIPO"));
    copia.ParamByName(QStringLiteral("DESTINO")).SetValue(destino);
    copia.ParamByName(QStringLiteral("ORIGEM")).SetValue(origem);
    copia.ParamByName(QStringLiteral("TIPO")).SetValue(tipo);
    copia.ExecSQL();
  }
  // Without this call the scope would end with the deletes and inserts undone. It comes before the
  // message, so the transaction is not held open while the box is on screen.
  transacao.Commit();
  korva::ui::MessageDlg(QStringLiteral("Copia Efetuada!"), MsgType::Information, korva::ui::mbOK);
}
