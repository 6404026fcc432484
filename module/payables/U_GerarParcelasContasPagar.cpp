/*
 * Creates further installments of a payable title that is open in its editor, by copying the
 * title's row and its cost rows under new keys, numbers and due dates. The form collects a count,
 * a due-date mode and an origin choice; B_OKClick then saves pending edits through the editor,
 * reads the title's fields and loops over the installments. A pass works out the due date, value
 * and number, refuses a duplicate, and stores title and costs in one transaction through Insere
 * and CopiaCusto. The two share v_numero_titulo and v_new_sequencial with that loop: the first
 * must be set before Insere runs, the second holds the last stored key or 0.
 */
#include "module/payables/U_GerarParcelasContasPagar.h"

#include <QRegularExpression>

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_DetailGrid5.h"
#include "module/framework/C_Global_Form5.h"
#include "module/framework/C_PesquisaGlobal2.h"
#include "module/framework/CodigoPesquisa.h"
#include "module/banks/Comum.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"

// A QPointer turns null by itself when the form is destroyed, so a holder can test it before use.
QPointer<TF_GerarParcelasContasPagar> F_GerarParcelasContasPagar;

using korva::db::Field;
using korva::db::Query;
using korva::ui::MsgType;

namespace {

// The inserts and the transaction in B_OKClick must name the same database, or the commit would
// not cover the inserted rows.
const QString kBase = QStringLiteral("Data_Base");

// A count or a number of days typed as text: an integer, or the conversion error.
int inteiro(const QString& texto) {
  // Accepts surrounding blanks and a sign, so " +12 " gives 12, while "3.5", "12a" and blank text
  // fail.
  static const QRegularExpression formato(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
  bool ok = false;
  // The pattern alone is not enough: "99999999999" matches it but does not fit an int, so toInt
  // clears ok and the text is refused as well.
  const int n = formato.match(texto).hasMatch() ? texto.trimmed().toInt(&ok) : 0;
  if (!ok) throw korva::Error(QStringLiteral("'%1' is not a valid integer value").arg(texto));
  return n;
}

// Only shows the message and comes back, so the caller has to leave by its own return.
void erro(const QString& texto) { korva::ui::MessageDlg(texto, MsgType::Error, korva::ui::mbOK); }

// The database's month arithmetic: the last day of a month stays the last day.
QDate somaMeses(const QDate& data, int meses) {
  auto q = payables::AbreConsulta(QStringLiteral("SELECT ADD_MONTHS(:DATA, :MESES) FROM DUAL"),
                                  {{QStringLiteral("DATA"), data.startOfDay()}, {QStringLiteral("MESES"), meses}});
  return q->FieldAt(0).AsDateTime().date();
}

// The columns an installment takes from its title as they are.
const QStringList& colunasCopiadas() {
  // Insere uses this list both as target columns and as selected columns. It must not name a
  // column Insere already sets, such as VALOR or NUMERO_TITULO, because an INSERT cannot list a
  // column twice. The split is on single spaces: a fragment needs its trailing space to keep two
  // names apart, and an extra space would yield an empty name. SEQUENCIAL_NOTA_ENTRADA has to stay
  // here, since RestoNota counts the copies through it.
  static const QStringList colunas = QStringLiteral(
      "CODIGO_EMPENHO CODIGO_FORNECEDOR MULTA MORA_DIARIA DESCONTO TIPO_DESCONTO DATA_DESCONTO "
      "SEQUENCIAL_ESPECIE_TITULO ABATIMENTO DESPESAS CODIGO_EMPRESA CODIGO_INDICE NUMERO_TITULO_BANCO "
      "CODIGO_OBJETO_CUSTO CODIGO_BANCO DESCONTO_DIARIO SEQUENCIAL_NOTA_ENTRADA JUROS_MULTA JUROS_MORA ID_CONTRATO "
      "VALOR_JUROS OBSERVACAO MODALIDADE_PAGAMENTO CAMPO_LIVRE CODIGO_AGENCIA_FORNECEDOR DIGITO_AGENCIA_FORNECEDOR "
      "CODIGO_BANCO_FORNECEDOR CONTA_CORRENTE_FORNECEDOR DIGITO_CONTA_FORNECEDOR TIPO_DOCUMENTO FINALIDADE_DOC "
      "TIPO_CONTA INSTRUCAO CARTEIRA FATOR_VENCIMENTO DIGITO_CODIGO_BARRA NOSSO_NUMERO").split(u' ');
  return colunas;
}

}  // namespace

// Advances the counter after the first separator and keeps what surrounds it. From "500-1/3",
// installment 1 becomes "500-2/3" and installment 2 becomes "500-3/3"; from "500-1" they become
// "500-2" and "500-3".
QString NumeroParcela(const QString& Numero, int Parcela) {
  // One character replaces one character, so positions found in texto are also valid in Numero,
  // which is read again for the suffix.
  const QString texto = QString(Numero).replace(u'/', u'-');
  const int primeiro = texto.indexOf(u'-');
  const QString prefixo = primeiro < 0 ? QString() : texto.left(primeiro);
  const int segundo = texto.indexOf(u'-', primeiro + 1);
  QString parte = segundo < 0 ? texto.mid(primeiro + 1) : texto.mid(primeiro + 1, segundo - primeiro - 1);
  // An empty counter counts as 1, so "500-" gives "500-2" for the first installment.
  if (parte.isEmpty()) parte = QStringLiteral("1");
  qint64 contador = 1;
  try {
    // The title itself holds the current counter, so the first installment starts one above it.
    contador = static_cast<qint64>(inteiro(parte)) + 1;
  } catch (const korva::Error&) {
    // A counter that is not an integer restarts the count: "500-A" gives "500-1", then "500-2".
    contador = 1;
  }
  // Parcela starts at 1, which adds nothing to the first number.
  contador += Parcela - 1;
  QString numero = prefixo + u'-' + QString::number(contador);
  // The suffix comes from the untouched Numero, so any further slash in it survives.
  if (segundo >= 0) numero += u'/' + Numero.mid(segundo + 1);
  return numero;
}

// Editor has to stay alive while the form is in use, since the handlers read the title from its
// MainTable and B_OKClick saves through it.
TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(TF_Titulo_Pagar_Detalhe* Editor)
    : TF_Single_Form(nullptr), editor_(Editor) {
  SetName(QStringLiteral("F_GerarParcelasContasPagar"));
  SetCaption(QStringLiteral("Gerar Parcelas Contas Pagar"));
  resize(420, 330);
  B_OK = framework::BotaoBarra(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"),
                               QStringLiteral("Grava e fecha a tela"));
  B_OK->OnClick = [this](QObject* s) { B_OKClick(s); };
  framework::ArrangeToolBar({B_OK, B_Sair});

  Label1 = new korva::ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Parcelas"));
  Label1->setGeometry(12, 56, 90, 20);
  Edit1 = new korva::ui::Edit(this, QStringLiteral("Edit1"));
  Edit1->setGeometry(110, 53, 60, 24);
  Edit1->OnExit = [this](QObject* s) { Edit1Exit(s); };

  AdrockRadioGroup1 = new korva::ui::RadioGroup(this, QStringLiteral("AdrockRadioGroup1"), QStringLiteral("Prazo"));
  AdrockRadioGroup1->SetItems({QStringLiteral("Data Fixa"), QStringLiteral("Dia Fixo"), QStringLiteral("Projeção Dias")});
  AdrockRadioGroup1->setGeometry(12, 84, 150, 96);
  AdrockRadioGroup1->OnClick = [this](QObject* s) { AdrockRadioGroup1Click(s); };
  // The three due-date inputs share one spot on the form; AdrockRadioGroup1Click shows the one
  // that belongs to the chosen mode.
  cxDateEdit1 = new korva::ui::DateEdit(this, QStringLiteral("cxDateEdit1"));
  cxDateEdit1->setGeometry(170, 100, 110, 24);
  edtDiaFixo = new TNumEdit(this, QStringLiteral("edtDiaFixo"));
  edtDiaFixo->SetDecimals(0);
  edtDiaFixo->setGeometry(170, 100, 60, 24);
  Edit2 = new korva::ui::Edit(this, QStringLiteral("Edit2"));
  Edit2->SetText(QStringLiteral("30"));
  Edit2->setGeometry(170, 100, 60, 24);

  Label2 = new korva::ui::Label(this, QStringLiteral("Label2"), QStringLiteral("Valor Parcela"));
  Label2->setGeometry(12, 190, 90, 20);
  Label7 = new korva::ui::Label(this, QStringLiteral("Label7"));
  Label7->setGeometry(110, 190, 120, 20);
  Label5 = new korva::ui::Label(this, QStringLiteral("Label5"), QStringLiteral("Valor Total Parcela"));
  Label5->setGeometry(240, 190, 110, 20);
  Label8 = new korva::ui::Label(this, QStringLiteral("Label8"));
  Label8->setGeometry(350, 190, 60, 20);
  Label6 = new korva::ui::Label(this, QStringLiteral("Label6"), QStringLiteral("Valor Contrato"));
  Label6->setGeometry(240, 212, 110, 20);
  DBText1 = new korva::ui::DbText(this, QStringLiteral("DBText1"));
  DBText1->setGeometry(350, 212, 60, 20);

  cxRadioGroup1 = new korva::ui::RadioGroup(this, QStringLiteral("cxRadioGroup1"), QStringLiteral("Origem"));
  cxRadioGroup1->SetItems({QStringLiteral("Manter  Origem"), QStringLiteral("Previsão")});
  cxRadioGroup1->SetColumns(2);
  cxRadioGroup1->setGeometry(12, 216, 220, 48);
  cxRadioGroup1->OnClick = [this](QObject* s) { cxRadioGroup1Click(s); };

  Panel2 = new korva::ui::Panel(this, QStringLiteral("Panel2"));
  Panel2->setGeometry(12, 268, 400, 58);
  auto* local = new korva::ui::Label(Panel2, QStringLiteral("Label9"), QStringLiteral("Local"));
  local->setGeometry(4, 6, 50, 20);
  EditEmpresaLocal = new korva::ui::Edit(Panel2, QStringLiteral("EditEmpresaLocal"));
  EditEmpresaLocal->setGeometry(60, 3, 50, 24);
  B_Local = new korva::ui::SpeedButton(Panel2, QStringLiteral("B_Local"));
  B_Local->setGeometry(112, 3, 24, 24);
  Label10 = new korva::ui::Label(Panel2, QStringLiteral("Label10"));
  Label10->setGeometry(142, 6, 250, 20);
  framework::LigaCodigoPesquisa(this, EditEmpresaLocal, B_Local, &TF_GerarParcelasContasPagar::B_LocalClick,
                                &TF_GerarParcelasContasPagar::EditEmpresaLocalExit);
  auto* emissao = new korva::ui::Label(Panel2, QStringLiteral("Label11"), QStringLiteral("Emissão"));
  emissao->setGeometry(4, 34, 50, 20);
  cxDateEdit2 = new korva::ui::DateEdit(Panel2, QStringLiteral("cxDateEdit2"));
  cxDateEdit2->setGeometry(60, 31, 110, 24);

  // The starting state is to keep the title's origin, for which the company and emission panel has
  // no use.
  cxRadioGroup1->SetItemIndex(0);
  Panel2->hide();
}

void TF_GerarParcelasContasPagar::FormShow(QObject* Sender) {
  TF_Single_Form::FormShow(Sender);
  // Text that does not parse as a number is left as it was typed.
  bool numero = false;
  const double n = Edit1->Text().trimmed().toDouble(&numero);
  if (numero) Edit1->SetText(Field::formatFloat(QStringLiteral("####"), n));
  // Zero means that no installment has been stored since the form was shown, so a key from an
  // earlier use must not survive.
  v_new_sequencial = 0;
  cxRadioGroup1->SetItemIndex(0);
  Panel2->hide();
}

void TF_GerarParcelasContasPagar::Foca(QWidget* Controle) {
  // A hidden or disabled control is skipped without notice, so callers need not check its state
  // first.
  if (Controle->isEnabled() && Controle->isVisible()) SetActiveControl(Controle);
}

void TF_GerarParcelasContasPagar::Edit1Exit(QObject*) {
  if (!Edit1->Text().trimmed().isEmpty()) return;
  // The focus moves before the refusal, so it is already back on the count even if Recusa leaves
  // by an exception.
  Foca(Edit1);
  payables::Recusa(QStringLiteral("Digite a quantidade de parcelas !"), MsgType::Error);
}

void TF_GerarParcelasContasPagar::AdrockRadioGroup1Click(QObject*) {
  const int modo = AdrockRadioGroup1->ItemIndex();
  cxDateEdit1->setVisible(modo == 0);
  edtDiaFixo->setVisible(modo == 1);
  Edit2->setVisible(modo == 2);
  // Choosing the fixed date reloads the title's original due date and replaces a date typed
  // before. B_OKClick reads this same control as its base date in all modes, also while it is
  // hidden.
  if (modo == 0 && editor_->MainTable)
    cxDateEdit1->SetDate(editor_->MainTable->FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).AsDateTime().date());
}

// A forecast names its own local company and emission date, starting from the title's.
void TF_GerarParcelasContasPagar::cxRadioGroup1Click(QObject*) {
  const bool previsao = cxRadioGroup1->ItemIndex() == 1;
  Panel2->setVisible(previsao);
  // Going back to the kept origin only hides the panel; choosing the forecast again refills it
  // from the title and drops what was typed.
  if (!previsao || !editor_->MainTable) return;
  Query& titulo = *editor_->MainTable;
  EditEmpresaLocal->SetText(titulo.FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).AsString());
  Label10->setText(titulo.FieldByName(QStringLiteral("RAZAO_SOCIAL_LOCAL")).AsString());
  const Field& emissao = titulo.FieldByName(QStringLiteral("DATA_EMISSAO"));
  // A null emission date becomes an invalid QDate, not whatever date a null field would convert
  // to.
  cxDateEdit2->SetDate(emissao.IsNull() ? QDate() : emissao.AsDateTime().date());
}

void TF_GerarParcelasContasPagar::B_LocalClick(QObject*) {
  const QVariant codigo = F_PesquisaGlobal2->Open(
      QStringLiteral("select /*PRG #4044*/ codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" "
                     "from KORVA_FIS.empresa where codigo_empresa in (select * from KORVA.empresas_permitidas)"),
      1, 2, 1, pgWordSearch);
  // A null result means nothing was picked, and the company already entered stays.
  if (korva::db::isNull(codigo)) return;
  EditEmpresaLocal->SetText(codigo.toString());
  // The exit handler is called by hand so that the name in Label10 follows the code just set.
  EditEmpresaLocalExit(EditEmpresaLocal);
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalExit(QObject*) {
  const QString codigo = EditEmpresaLocal->Text().trimmed();
  if (codigo.isEmpty()) return;
  // The name is for display only; Insere stores the code held in EditEmpresaLocal.
  Label10->setText(
      BuscaValor(QStringLiteral("KORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"),
                 QString(), codigo)
          .toString());
}

double TF_GerarParcelasContasPagar::RestoNota(const QVariant& Nota) const {
  // The sum covers the title itself and the installments already inserted, as they carry the same
  // invoice key. With an invoice of 1000, a title of 300 and two copies of 300, the rest is 100.
  // NVL turns an empty sum into 0, and an unknown invoice gives 0, which B_OKClick treats as no
  // remainder.
  auto q = payables::AbreConsulta(
      QStringLiteral("SELECT /*PRG #4044*/ N.VALOR_TOTAL -\n"
                     "       (SELECT NVL(SUM(T.VALOR), 0) FROM KORVA_FIN.TITULO_PAGAR T\n"
                     "         WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) RESTO\n"
                     "  FROM KORVA_MAT.NOTA_ENTRADA N\n"
                     " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA"),
      {{QStringLiteral("NOTA"), Nota}});
  return q->IsEmpty() ? 0 : korva::db::decimalValue(q->FieldAt(0).AsFloat());
}

void TF_GerarParcelasContasPagar::Insere(double Chave, double Origem, const QDate& Vencimento, double Valor,
                                         bool Previsao, const QString& OrigemParcela) {
  // The row is copied inside the database from the stored title, so edits not yet saved in the
  // editor would be missed. The template's "T." qualifies the first copied column and the join
  // separator qualifies the others. Both lists come from colunasCopiadas, which keeps targets and
  // sources in the same order.
  Query q(kBase);
  q.SQL().SetText(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO,\n"
                                 "  DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, ORIGEM, CODIGO_USUARIO, USUARIO_CRIACAO,\n"
                                 "  DATA_EMISSAO, CODIGO_EMPRESA_LOCAL, %1)\n"
                                 "SELECT /*PRG #4044*/ :CHAVE, :NUMERO, :VENCIMENTO, :VENCIMENTO, :VALOR, :ORIGEM, UID, USER,\n"
                                 "  %2, T.%3\n"
                                 "  FROM KORVA_FIN.TITULO_PAGAR T\n"
                                 " WHERE T.SEQUENCIAL_TITULO_PAGAR = :TITULO")
                      .arg(colunasCopiadas().join(QStringLiteral(", ")),
                           Previsao ? QStringLiteral(":EMISSAO, :EMPRESA_LOCAL")
                                    : QStringLiteral("T.DATA_EMISSAO, T.CODIGO_EMPRESA_LOCAL"),
                           colunasCopiadas().join(QStringLiteral(", T."))));
  q.ParamByName(QStringLiteral("CHAVE")).SetAsFloat(Chave);
  // The number is taken from the member, which the caller must have set for this installment.
  q.ParamByName(QStringLiteral("NUMERO")).SetAsString(v_numero_titulo);
  q.ParamByName(QStringLiteral("VENCIMENTO")).SetAsDateTime(Vencimento.startOfDay());
  q.ParamByName(QStringLiteral("VALOR")).SetAsFloat(Valor);
  q.ParamByName(QStringLiteral("ORIGEM")).SetAsString(OrigemParcela);
  q.ParamByName(QStringLiteral("TITULO")).SetAsFloat(Origem);
  // These two parameters exist only in the forecast form of the statement; otherwise both columns
  // are read from the title.
  if (Previsao) {
    q.ParamByName(QStringLiteral("EMISSAO")).SetAsDateTime(cxDateEdit2->Date().startOfDay());
    q.ParamByName(QStringLiteral("EMPRESA_LOCAL")).SetAsFloat(inteiro(EditEmpresaLocal->Text()));
  }
  q.ExecSQL();
}

// The title's rows in key order, each with its value, the last one taking what makes the rows
// total the installment's value.
void TF_GerarParcelasContasPagar::CopiaCusto(double Chave, double Origem, double Valor) {
  auto tem = payables::AbreConsulta(
      QStringLiteral("SELECT COUNT(*) FROM KORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE"),
      {{QStringLiteral("CHAVE"), Chave}});
  // Cost rows already present under the new key are left alone, which avoids a second split for
  // the same title.
  if (tem->FieldAt(0).AsInteger() > 0) return;
  auto linhas = payables::AbreConsulta(
      QStringLiteral("SELECT /*PRG #4044*/ C.CODIGO_OBJETO_CUSTO, C.VALOR, C.CODIGO_EMPENHO, C.ORIGEM, C.ID_HISTORICO\n"
                     "  FROM KORVA_FIN.CUSTO_TITULO_PAGAR C\n"
                     " WHERE C.SEQUENCIAL_TITULO_PAGAR = :TITULO\n"
                     " ORDER BY C.ID_CUSTO_TITULO_PAGAR"),
      {{QStringLiteral("TITULO"), Origem}});
  // The total is needed before any insert, because the last row's correction depends on it; hence
  // two passes over the rows.
  double total = 0;
  for (linhas->First(); !linhas->Eof(); linhas->Next()) total += linhas->FieldByName(QStringLiteral("VALOR")).AsFloat();
  total = korva::db::decimalValue(total);
  Query insere(kBase);
  insere.SQL().SetText(QStringLiteral(
      "INSERT INTO KORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO,\n"
      "  VALOR, CODIGO_EMPENHO, ORIGEM, ID_HISTORICO)\n"
      "VALUES (KORVA_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :CHAVE, :OBJETO, :VALOR, :EMPENHO, :ORIGEM, :HISTORICO)"));
  // This must be the full number of rows read, or the correction below would land on the wrong row
  // or on none. With no rows, the loop does not run and nothing is inserted.
  const int ultima = linhas->RecordCount();
  int i = 0;
  for (linhas->First(); !linhas->Eof(); linhas->Next()) {
    double valor = linhas->FieldByName(QStringLiteral("VALOR")).AsFloat();
    // For rows of 60 and 40 and an installment of 80, the first stays 60 and the last becomes 40 +
    // (80 - 100) = 20.
    if (++i == ultima) valor = korva::db::decimalValue(valor + (Valor - total));
    insere.ParamByName(QStringLiteral("CHAVE")).SetAsFloat(Chave);
    insere.ParamByName(QStringLiteral("OBJETO")).SetValue(linhas->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).AsVariant());
    insere.ParamByName(QStringLiteral("VALOR")).SetAsFloat(valor);
    insere.ParamByName(QStringLiteral("EMPENHO")).SetValue(linhas->FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsVariant());
    insere.ParamByName(QStringLiteral("ORIGEM")).SetValue(linhas->FieldByName(QStringLiteral("ORIGEM")).AsVariant());
    insere.ParamByName(QStringLiteral("HISTORICO")).SetValue(linhas->FieldByName(QStringLiteral("ID_HISTORICO")).AsVariant());
    insere.ExecSQL();
  }
}

void TF_GerarParcelasContasPagar::B_OKClick(QObject*) {
  if (Edit1->Text().trimmed().isEmpty()) {
    erro(QStringLiteral("Digite a quantidade de parcelas !"));
    Foca(Edit1);
    return;
  }
  // Text that is not an integer raises the error here, before the confirmation and before anything
  // is saved.
  const int parcelas = inteiro(Edit1->Text());
  if (korva::ui::MessageDlg(QStringLiteral("Confirma a criação das parcelas?"), MsgType::Information,
                            korva::ui::mbYesNo) != korva::ui::mrYes) {
    Foca(Edit1);
    return;
  }
  Query& titulo = *editor_->MainTable;
  auto campo = [&titulo](const char* nome) -> Field& { return titulo.FieldByName(QString::fromLatin1(nome)); };
  // Pending edits must reach the database before the loop, since Insere and CopiaCusto read the
  // stored rows. The fields below are read after the save for the same reason.
  if (editor_->AtivaOuDesativa && campo("DATA_BAIXA").IsNull() && framework::EmEdicao(titulo)) editor_->Grava();

  const double valor = campo("VALOR").AsFloat();
  const double origem = campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
  const QString numero = campo("NUMERO_TITULO").AsString();
  const QVariant nota = campo("SEQUENCIAL_NOTA_ENTRADA").AsVariant();
  const bool previsao = cxRadioGroup1->ItemIndex() == 1;
  // The two flags can differ: a title whose own origin is already "P" gives "P" here with previsao
  // false. Its copies then keep the title's emission date and local company, but still take no
  // invoice remainder.
  const QString origemParcela = previsao ? QStringLiteral("P") : campo("ORIGEM").AsString();
  const int modo = AdrockRadioGroup1->ItemIndex();
  const QDate base = cxDateEdit1->Date();
  // The running date matters only for the mode in days: with 30 days, installments fall 30, 60 and
  // 90 days after the base.
  QDate vencimento = base;
  for (int i = 1; i <= parcelas; ++i) {
    // Month steps count from the base, not from the previous due date. From 30 January, one month
    // gives the end of February and two give 30 March; stepping on from the end of February would
    // give 31 March.
    if (modo == 2)
      vencimento = vencimento.addDays(inteiro(Edit2->Text()));
    else if (modo == 1)
      vencimento = somaMeses(base, i);
    else
      vencimento = base;

    editor_->Verifica_Rateio();
    // The panel's fields are checked ahead of the first insert, so a missing one stops the run
    // with nothing stored.
    if (previsao && EditEmpresaLocal->Text().trimmed().isEmpty())
      payables::Recusa(QStringLiteral("É necessário informar a Empresa Local!  "), MsgType::Error);
    if (previsao && !cxDateEdit2->Date().isValid())
      payables::Recusa(QStringLiteral("É necessário informar data de Emissão!  "), MsgType::Error);

    // The key is fetched first because the title row, its cost rows and v_new_sequencial all need
    // it. A number refused further down leaves a gap in the sequence.
    const double chave = ProximoValorSequencia(QStringLiteral("KORVA_FIN.SQ_TITULO_PAGAR"));
    // The title's value is repeated in full, not divided: a title of 300 gives installments of
    // 300.
    double valorParcela = valor;
    // The invoice's remainder goes to the last installment of any origin but a forecast.
    if (origemParcela != QLatin1String("P") && i == parcelas && !korva::db::isNull(nota)) {
      // This has to run after the earlier installments are stored, as their values reduce the
      // remainder. If nothing positive is left, the last installment keeps the title's value.
      const double resto = RestoNota(nota);
      if (SinalValor(kCasasValor, resto) > 0) {
        valorParcela = resto;
        Label7->setText(Field::formatFloat(QStringLiteral(",0.00"), resto));
      }
    }
    // The duplicate check and Insere must use the same number, so it is set once here for both.
    v_numero_titulo = NumeroParcela(numero, i);
    // Company, kind and supplier are taken from the title because Insere copies them unchanged, so
    // the test describes the row about to be stored.
    auto duplicado = payables::AbreConsulta(
        QStringLiteral("SELECT /*PRG #4044*/ COUNT(*) FROM KORVA_FIN.TITULO_PAGAR\n"
                       " WHERE NUMERO_TITULO = :NUMERO AND CODIGO_EMPRESA = :EMPRESA\n"
                       "   AND SEQUENCIAL_ESPECIE_TITULO = :ESPECIE AND CODIGO_FORNECEDOR = :FORNECEDOR"),
        {{QStringLiteral("NUMERO"), v_numero_titulo},
         {QStringLiteral("EMPRESA"), campo("CODIGO_EMPRESA").AsVariant()},
         {QStringLiteral("ESPECIE"), campo("SEQUENCIAL_ESPECIE_TITULO").AsVariant()},
         {QStringLiteral("FORNECEDOR"), campo("CODIGO_FORNECEDOR").AsVariant()}});
    if (duplicado->FieldAt(0).AsInteger() > 0)
      payables::Recusa(QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo número, "
                                      "fornecedor, espécie e empresa!"));

    // The title and its cost rows go together: a failed copy leaves no title without its split.
    try {
      // The transaction spans one installment, not the whole run: a failure on the third does not
      // undo the two committed before it.
      korva::db::ScopedTransaction transacao(*korva::db::Database::find(kBase));
      Insere(chave, origem, vencimento, valorParcela, previsao, origemParcela);
      CopiaCusto(chave, origem, valorParcela);
      transacao.Commit();
    } catch (...) {
      // The reset also drops the key of an earlier installment of this run, so after a failure the
      // member names none. The exception goes on to the caller, and the success message is not
      // reached.
      v_new_sequencial = 0;
      throw;
    }
    // Only a stored installment is one the editor may reopen on.
    v_new_sequencial = chave;
  }
  korva::ui::MessageDlg(QStringLiteral("Parcelas geradas com sucesso !"), MsgType::Information, korva::ui::mbOK);
  Foca(Edit1);
}
