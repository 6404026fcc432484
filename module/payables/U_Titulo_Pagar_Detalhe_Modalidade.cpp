// The title's payment-modality rows: their statements, the uncovered amount ("Valor
// Carteira") worked out when they are read, the defaults of a new row and the rules checked,
// in their order, every time a row is posted. The rows are edited by the modality window; the
// rules run on the row whoever posts it.
#include <QDate>

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/banks/Comum.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TaxpayerNumber.h"

using korva::db::DataSetState;
using korva::db::Dataset;
using korva::db::Field;
using korva::db::Query;
using korva::ui::MsgType;

namespace {

// The row's own columns, written by both statements (the key by the insert only).
const char* const kColunas[] = {
    "SEQUENCIAL_TITULO_PAGAR", "VALOR", "CODIGO_INDICE", "CODIGO_EMPRESA_LOCAL", "CODIGO_BANCO_MODALIDADE",
    "MODALIDADE_PAGAMENTO", "DESCRICAO_MODALIDADE", "FINALIDADE_DOC", "CODIGO_COMPENSACAO", "FINALIDADE_TED",
    "COMP_TIPO_SERVICO", "INDICATIVO_FORMA_PAGAMENTO", "TIPO_DOCUMENTO", "CAMPO_LIVRE", "INSTRUCAO",
    "HORA_CONSULTA_SALDO", "CODIGO_FILIAL", "RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO",
    "CNPJ_CPF_FAVORECIDO", "CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
    "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR", "TIPO_CONTA", "TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE",
    "CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BOLETO", "ID_TIPO_CODBAR", "CODIGO_BANCO", "MOEDA",
    "DIGITO_CODIGO_BARRA", "FATOR_VENCIMENTO", "VALOR_DOCUMENTO", "CARTEIRA", "NOSSO_NUMERO",
    "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO", "CODIGO_RASTREAMENTO", "RECONHECIMENTO_DIVIDA",
    "CODIGO_MOTIVO_ALEGACAO", "RAZAO_SOCIAL_PAGADOR", "TIPO_PESSOA_PAGADOR", "CNPJ_CPF_PAGADOR",
    "RAZAO_SOCIAL_SACADOR", "TIPO_PESSOA_SACADOR", "CNPJ_CPF_SACADOR", "TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE",
    "NOME_CONTRIBUINTE", "CODIGO_RECEITA_TRIBUTO", "NUMERO_REFERENCIA_TRIBUTO", "CODIGO_DIVIDA_ATIVA",
    "INSCRICAO_ESTADUAL", "NUMERO_PARCELA_NOTIFICACAO", "EXERCICIO", "RENAVAM", "NOVO_RENAVAM",
    "UNIDADE_FEDERATIVA", "CODIGO_MUNICIPIO", "PLACA", "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_OUTRAS_ENTIDADES",
    "VALOR_HONORARIO", "ID_PARAMETRO_PAGAMENTO_INSS", "PAGAMENTO_FGTS", "ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL",
    "DIGITO_LACRE_CONECT_SOCIAL"};

// Columns that fall back to the supplier's and then to its entity's first active account
// when the row has none, each by itself; the fallbacks keep the row's column names.
struct Reserva {
  // The name in TITULO_PAGAR_MODALIDADE, which is also the name the selected value keeps.
  const char* coluna;
  // An SQL expression on the supplier, pasted as it stands into the select; its alias F must match
  // the join in sqlModalidades.
  const char* fornecedor;
  const char* conta;  // nullptr: no third step
};
// The third step uses alias CCE, the sub-select with the entity's account, which exposes just
// bank, agency, account and their digits. The person kind and the PIX columns have no counterpart
// there and stop at the supplier.
const Reserva kReservas[] = {
    {"CODIGO_BANCO_FORNECEDOR", "F.CODIGO_BANCO", "CCE.CODIGO_BANCO"},
    {"CODIGO_AGENCIA_FORNECEDOR", "TO_CHAR(F.CODIGO_AGENCIA)", "CCE.AGENCIA"},
    {"DIGITO_AGENCIA_FORNECEDOR", "F.DIGITO_AGENCIA", "CCE.DIGITO_AGENCIA"},
    {"CONTA_CORRENTE_FORNECEDOR", "TO_CHAR(F.CONTA_CORRENTE_FORNECEDOR)", "CCE.CONTA"},
    {"DIGITO_CONTA_FORNECEDOR", "F.DIGITO_CONTA_CORRENTE", "CCE.DIGITO_CONTA"},
    {"TIPO_PESSOA_FAVORECIDO", "F.TIPO_PESSOA", nullptr},
    {"TIPO_CHAVE", "F.TIPO_CHAVE", nullptr},
    {"CHAVE_PIX", "F.CHAVE_PIX", nullptr},
};

// A null result means the column has no fallback and is selected directly. Otherwise the pointer
// refers to the constant table, so it stays valid and the caller does not own it.
const Reserva* reservaDe(const char* coluna) {
  for (const Reserva& r : kReservas)
    if (qstrcmp(r.coluna, coluna) == 0) return &r;
  return nullptr;
}

// Sum of VALOR of the title's rows whose electronic items came back with retorno; a row
// counts once per matching item.
QString somaRetorno(const char* retorno, const char* alias) {
  // The fragment is correlated with alias M and works only inside a statement that names the
  // modality table so. It ends without a comma, which the caller adds. As an example, a row of
  // 100.00 with two items returned as 'R' contributes 200.00 to the rejected total.
  return QStringLiteral(
             "       NVL((SELECT SUM(M2.VALOR) FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE M2\n"
             "              JOIN KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I ON I.ID_TITULO_PAGAR_MODALIDADE = M2.ID_TITULO_PAGAR_MODALIDADE\n"
             "             WHERE M2.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR AND I.RETORNO = '%1'), 0) %2")
      .arg(QString::fromLatin1(retorno), QString::fromLatin1(alias));
}

// The selected columns come from kColunas, the same list the insert and update are built from.
// Since a fallback is selected under the row's own column name, a supplier's bank or account shown
// this way is written as the row's own value when the row is saved.
QString sqlModalidades() {
  QStringList l;
  l << QStringLiteral("SELECT /*PRG #4044*/ M.ID_TITULO_PAGAR_MODALIDADE,");
  for (const char* c : kColunas) {
    const QString coluna = QString::fromLatin1(c);
    // For CODIGO_AGENCIA_FORNECEDOR this produces NVL(M.CODIGO_AGENCIA_FORNECEDOR,
    // NVL(TO_CHAR(F.CODIGO_AGENCIA), CCE.AGENCIA)) CODIGO_AGENCIA_FORNECEDOR: the row first, then
    // the supplier, then the account. Each column is decided separately, so one row can mix values
    // from different steps.
    if (const Reserva* r = reservaDe(c))
      l << (r->conta ? QStringLiteral("       NVL(M.%1, NVL(%2, %3)) %1,")
                           .arg(coluna, QString::fromLatin1(r->fornecedor), QString::fromLatin1(r->conta))
                     : QStringLiteral("       NVL(M.%1, %2) %1,").arg(coluna, QString::fromLatin1(r->fornecedor)));
    else
      l << QStringLiteral("       M.%1,").arg(coluna);
  }
  // The three totals cover the whole title and are repeated on each row, so
  // Q_Titulo_ModalidadeAfterOpen can take them from whichever row is current. The digitable line
  // is cut into four blocks of 12 characters, starting at 1, 13, 25 and 37. Banks, the INSS
  // parameter and the account are left joins, so a row without them is still listed.
  l << QStringLiteral("       B.NOME BANCO_CREDITO, BM.NOME BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR,")
    << QStringLiteral("       P.CODIGO CODIGO_PARAMETRO_PAG_INSS, SUBSTR(P.DESCRICAO, 1, 250) DESCRICAO_PARAMETRO_PAG_INSS,")
    << QStringLiteral("       (SELECT SUM(M1.VALOR) FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE M1\n"
                      "         WHERE M1.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR) VALOR_TOTAL_LANCADO,")
    << somaRetorno("O", "VALOR_TOTAL_LIQUIDADO") + QStringLiteral(",")
    << somaRetorno("R", "VALOR_TOTAL_REJEITADO") + QStringLiteral(",")
    << QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12) LINHA_DIGITAVEL_BLOCO1,")
    << QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12) LINHA_DIGITAVEL_BLOCO2,")
    << QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12) LINHA_DIGITAVEL_BLOCO3,")
    << QStringLiteral("       SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12) LINHA_DIGITAVEL_BLOCO4")
    << QStringLiteral("  FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE M")
    << QStringLiteral("  JOIN KORVA_FIN.TITULO_PAGAR PAG ON PAG.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR")
    << QStringLiteral("  JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = PAG.CODIGO_FORNECEDOR")
    << QStringLiteral("  LEFT JOIN KORVA_FIN.BANCO B ON B.CODIGO_BANCO = M.CODIGO_BANCO_FORNECEDOR")
    << QStringLiteral("  LEFT JOIN KORVA_FIN.BANCO BM ON BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE")
    << QStringLiteral("  LEFT JOIN KORVA_RH.PARAMETRO_PAGAMENTO_INSS P ON P.ID_PARAMETRO_PAGAMENTO_INSS = M.ID_PARAMETRO_PAGAMENTO_INSS")
    // The supplier entity's first active account: a row limit in the sub-select.
    << QStringLiteral("  LEFT JOIN (SELECT C.ID_ENTIDADE, C.CODIGO_BANCO, C.AGENCIA, C.DIGITO_AGENCIA, C.CONTA, C.DIGITO_CONTA")
    << QStringLiteral("               FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE C")
    << QStringLiteral("              WHERE C.ATIVA = 1")
    << QStringLiteral("                AND C.ID_ENTIDADE = (SELECT F1.ID_ENTIDADE FROM KORVA_FIN.TITULO_PAGAR T1")
    << QStringLiteral("                                       JOIN KORVA_MAT.FORNECEDOR F1 ON F1.CODIGO_FORNECEDOR = T1.CODIGO_FORNECEDOR")
    << QStringLiteral("                                      WHERE T1.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)")
    << QStringLiteral("                AND ROWNUM = 1) CCE ON CCE.ID_ENTIDADE = F.ID_ENTIDADE")
    << QStringLiteral(" WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR")
    << QStringLiteral(" ORDER BY M.ID_TITULO_PAGAR_MODALIDADE");
  return l.join(QLatin1Char('\n'));
}

// This is an aggregate, so one row comes back even for a title without modality rows, and the
// callers read it without testing for empty. VALOR_TOTAL already has the rejected rows taken off.
// EXISTS makes a row with several payments count once in the paid amount. With rows of 100, 50
// rejected and 30 paid, the columns are 130 and 30, and linhasAPagar gives 100.
QString sqlTotalModalidades() {
  return QStringLiteral(
      "SELECT /*PRG #4044*/ NVL(SUM(M.VALOR), 0)\n"
      "       - NVL((SELECT SUM(M2.VALOR) FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE M2\n"
      "                JOIN KORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I ON I.ID_TITULO_PAGAR_MODALIDADE = M2.ID_TITULO_PAGAR_MODALIDADE\n"
      "               WHERE M2.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND I.RETORNO = 'R'), 0) VALOR_TOTAL,\n"
      "       NVL((SELECT SUM(M3.VALOR) FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE M3\n"
      "             WHERE M3.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
      "               AND EXISTS (SELECT 1 FROM KORVA_FIN.PAGAMENTO_TITULO PT\n"
      "                            WHERE PT.SEQUENCIAL_TITULO_PAGAR = M3.SEQUENCIAL_TITULO_PAGAR\n"
      "                              AND PT.ID_TITULO_PAGAR_MODALIDADE = M3.ID_TITULO_PAGAR_MODALIDADE)), 0) VALOR_MODALIDADE_BAIXADA\n"
      "  FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE M\n"
      " WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR");
}

// Column names and parameters are gathered in the same loop, so their positions in the insert
// agree. A column added to kColunas enters the select, the insert and the update together and must
// therefore exist in the table.
QString sqlAtualizaModalidade(bool insere) {
  QStringList colunas, valores, atribuicoes;
  for (const char* c : kColunas) {
    const QString coluna = QString::fromLatin1(c);
    colunas << coluna;
    valores << QLatin1Char(':') + coluna;
    atribuicoes << QStringLiteral("%1 = :%1").arg(coluna);
  }
  if (insere)
    return QStringLiteral("INSERT INTO KORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, %1)\n"
                          "VALUES (:ID_TITULO_PAGAR_MODALIDADE, %2)")
        .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
  // The key is not among the assignments, and the row is found by the key it was read with, which
  // the OLD_ parameter carries.
  return QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR_MODALIDADE SET %1\n"
                        " WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE")
      .arg(atribuicoes.join(QStringLiteral(",\n       ")));
}

double dec(double v) { return korva::db::decimalValue(v); }

// The title's rows still to pay, from the open totals statement: all not rejected less those paid.
double linhasAPagar(Dataset& totais) {
  return SubtraiValor(totais.FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat(),
                      totais.FieldByName(QStringLiteral("VALOR_MODALIDADE_BAIXADA")).AsFloat());
}

// A code compared as a number: empty or not numeric counts as 0.
int numero(const Field& f) { return f.AsString().trimmed().toInt(); }

// Used with the modality as a number, so "05" and "5" are the same code here; the em test of the
// posting rules compares the text instead.
bool umDe(int valor, std::initializer_list<int> codigos) {
  for (int c : codigos)
    if (valor == c) return true;
  return false;
}

// Blanks alone count as empty, in line with numero, which trims as well.
bool vazio(const Field& f) { return f.AsString().trimmed().isEmpty(); }

// Amounts of the title and its rows, signed at the money columns' scale.
int sinal(double v) { return SinalValor(kCasasValor, v); }

}  // namespace

// The statements and handlers have to be in place before ReabreModalidades, which merely binds the
// key and opens. updModalidade_ owns the update object; Upd_Titulo_Modalidade and the dataset just
// point to it, so it has to outlive their use.
void TF_Titulo_Pagar_Detalhe::DescreveModalidade() {
  Q_Titulo_Modalidade->SQL().SetText(sqlModalidades());
  Q_Total_Modalidade->SQL().SetText(sqlTotalModalidades());
  updModalidade_ = std::make_unique<korva::db::UpdateSql>();
  Upd_Titulo_Modalidade = updModalidade_.get();
  Upd_Titulo_Modalidade->InsertSQL().SetText(sqlAtualizaModalidade(true));
  Upd_Titulo_Modalidade->ModifySQL().SetText(sqlAtualizaModalidade(false));
  Upd_Titulo_Modalidade->DeleteSQL().SetText(QStringLiteral(
      "DELETE FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE"));
  // With cached updates a posted row stays in memory until the cache is applied through the update
  // object. The totals query therefore sees rows that were applied, not those merely posted.
  Q_Titulo_Modalidade->SetCachedUpdates(true);
  Q_Titulo_Modalidade->SetUpdateObject(Upd_Titulo_Modalidade);
  // The handlers capture this window, so the dataset must not fire them after the window is gone.
  Q_Titulo_Modalidade->AfterOpen = [this](Dataset& d) { Q_Titulo_ModalidadeAfterOpen(d); };
  Q_Titulo_Modalidade->AfterInsert = [this](Dataset& d) { Q_Titulo_ModalidadeAfterInsert(d); };
  Q_Titulo_Modalidade->BeforePost = [this](Dataset& d) { Q_Titulo_ModalidadeBeforePost(d); };
}

// Both datasets of the modality page, bound to the title; reading the rows works out "Valor
// Carteira" again.
void TF_Titulo_Pagar_Detalhe::ReabreModalidades() {
  // The key is copied before the loop because opening the first dataset runs its AfterOpen, which
  // can save the title and put it back in edit. The copy gives both datasets the same title
  // whatever happens to the row in between.
  const QVariant chave = Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant();
  for (Query* q : {Q_Titulo_Modalidade, Q_Total_Modalidade}) {
    q->Close();
    q->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
    q->Open();
  }
}

// The title's open value today (the workstation's date): what is left to pay with fine,
// interest and discounts as they stand.
double TF_Titulo_Pagar_Detalhe::CalculaValorAberto() {
  if (!MainTable) return 0;
  // A settled title has nothing left to pay, whatever its amounts say.
  if (!Campo("DATA_BAIXA").IsNull()) return 0;
  const QDate hoje = DataHoraLocal().date();
  auto valor = [this](const char* c) { return Campo(c).AsFloat(); };
  // "Positive" at the column's scale: the discount (an amount or a rate) is kept to four decimals.
  auto positivo = [&](const char* c, int casas = kCasasValor) { return SinalValor(casas, valor(c)) > 0; };
  const double abatimento = valor("ABATIMENTO");
  double total = valor("VALOR");
  if (positivo("ABATIMENTO")) total = SubtraiValor(total, abatimento);

  const Field& original = Campo("DATA_VENCIMENTO_ORIGINAL");
  const QDate vencimentoOriginal = original.IsNull() ? QDate() : original.AsDateTime().date();
  // A due date on a weekend is paid on the Monday without charges. Without a due date there
  // is nothing to be late for.
  QDate vencimento = vencimentoOriginal;
  // The shift applies only when today is a Monday. Due on Saturday the 6th and looked at on Monday
  // the 8th, the date moves to the 8th and the title is not late. On Tuesday the 9th there is no
  // shift, and the delay counts from the 6th, which is three days. A shifted Saturday is already a
  // Monday, so the Sunday test does not move it again.
  if (vencimento.isValid() && hoje.dayOfWeek() == Qt::Monday) {
    if (vencimento.dayOfWeek() == Qt::Saturday) vencimento = vencimento.addDays(2);
    if (vencimento.dayOfWeek() == Qt::Sunday) vencimento = vencimento.addDays(1);
  }
  const bool vencido = vencimento.isValid() && hoje > vencimento;
  // The fine is charged once, as an amount, as soon as the title is late; the daily charge is
  // multiplied by the days of delay, so 3 days at 1.50 make 4.50. The interest that follows does
  // not depend on the delay.
  const double multa = vencido && positivo("MULTA") ? valor("MULTA") : 0;
  const double mora = vencido && positivo("MORA_DIARIA") ? dec(vencimento.daysTo(hoje) * valor("MORA_DIARIA")) : 0;
  const double juros = positivo("VALOR_JUROS") ? valor("VALOR_JUROS") : 0;

  double desconto = 0;
  const Field& dataDesconto = Campo("DATA_DESCONTO");
  // The discount still holds on its last day. A percentage is taken from the full title value, not
  // from the value less the rebate: 2% of 1,000.00 is 20.00 even when a rebate of 100.00 was
  // given.
  if (!dataDesconto.IsNull() && dataDesconto.AsDateTime().date() >= hoje && positivo("DESCONTO", kCasasTaxa))
    desconto = Campo("DESC_TIPO_DESCONTO").AsString() == QLatin1String("%") ? dec(valor("DESCONTO") / 100 * valor("VALOR"))
                                                                              : valor("DESCONTO");
  double descontoDiario = 0;
  // Early payment is measured against the original due date, without the weekend shift, for each
  // day still to come: 5 days at 0.30 give 1.50.
  if (vencimentoOriginal.isValid() && vencimentoOriginal > hoje && positivo("DESCONTO_DIARIO"))
    descontoDiario = dec(valor("DESCONTO_DIARIO") * hoje.daysTo(vencimentoOriginal));

  // Charges are added before discounts are taken. Without a rebate both discounts apply; with one,
  // only a single discount does, the dated one coming first. With a value of 1,000, a dated
  // discount of 20 and a daily one of 5, the result is 975; a rebate of 100 makes it 900 less 20,
  // which is 880.
  total = SomaValor(SomaValor(SomaValor(total, multa), mora), juros);
  if (!positivo("ABATIMENTO"))
    total = SubtraiValor(SubtraiValor(total, desconto), descontoDiario);
  else
    total = SubtraiValor(total, sinal(desconto) > 0 ? desconto : descontoDiario);
  // The slip fee is added at the end without a test of its sign, so it does not enter into the
  // charges or discounts.
  return SomaValor(total, valor("TAXA_BOLETO"));
}

// Payments not tied to a modality row: reversals subtract.
double TF_Titulo_Pagar_Detalhe::TotalBaixasSemModalidade() {
  // The payments statement is read at the opening; before that there is nothing to walk.
  if (sql_baixa.trimmed().isEmpty()) return 0;
  // The shared payments query is used with an extra filter put in place of its marker, and it is
  // left open with that filter. Q_Titulo_ModalidadeAfterOpen reads it again with the plain
  // statement afterwards, so the payments on view are complete again.
  Q_Baixa->Close();
  Q_Baixa->SQL().SetText(sql_baixa);
  SubstituiMarcaSQL(*Q_Baixa, QStringLiteral("/*FILTRO*/"),
                    QStringLiteral("AND pagamento_titulo.id_titulo_pagar_modalidade is null"));
  Q_Baixa->ParamByName(QStringLiteral("sequencial")).SetValue(Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant());
  // The day comes from the server and starts at midnight, whereas CalculaValorAberto uses the
  // workstation's date.
  Q_Baixa->ParamByName(QStringLiteral("HOJE")).SetAsDateTime(DataHoraServidor().date().startOfDay());
  Q_Baixa->Open();
  // Returning here, before the controls are disabled, means an empty result has nothing to
  // restore.
  if (Q_Baixa->IsEmpty()) return 0;
  double total = 0;
  // The walk moves the cursor of a dataset that controls may be showing, so drawing is suspended
  // and the position restored afterwards.
  const korva::db::Bookmark onde = Q_Baixa->GetBookmark();
  Q_Baixa->DisableControls();
  for (Q_Baixa->First(); !Q_Baixa->Eof(); Q_Baixa->Next()) {
    const double bruto = Q_Baixa->FieldByName(QStringLiteral("VALOR_BRUTO")).AsFloat();
    // Payments of 100 and 50 followed by a reversal of 50 give 100.
    const bool estorno = Q_Baixa->FieldByName(QStringLiteral("ESTORNO")).AsFloat() != 0;
    total = estorno ? SubtraiValor(total, bruto) : SomaValor(total, bruto);
  }
  Q_Baixa->GotoBookmark(onde);
  Q_Baixa->EnableControls();
  return total;
}

// A title shown for viewing is never put into edit nor saved by reading its pages.
bool TF_Titulo_Pagar_Detalhe::SomenteVisualizacao() const {
  // Any one of the three is enough to make the title read-only for the code that asks here.
  return !AtivaOuDesativa || NO_Update || SomenteLeitura();
}

// Runs each time the rows are read. It compares what is still open with what the rows already
// cover, enables the buttons accordingly and, on a title that may be changed, stores the
// remainder. Reading the page can thus write to the database.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterOpen(Dataset& d) {
  for (const char* c : {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_HONORARIO",
                        "VALOR_OUTRAS_ENTIDADES"})
    d.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("##,###,##0.00"));
  // The formats concern the rows alone, but everything below needs the title's current row.
  if (!MainTable || !MainTable->Active()) return;

  // The open value is computed before the payments query is narrowed and walked. The query is then
  // opened again without the filter, because TotalBaixasSemModalidade leaves it restricted to
  // payments without a modality.
  const double aberto = CalculaValorAberto();
  const double pago = TotalBaixasSemModalidade();
  if (!sql_baixa.trimmed().isEmpty()) {
    Q_Baixa->Close();
    Q_Baixa->SQL().SetText(sql_baixa);
    Q_Baixa->ParamByName(QStringLiteral("sequencial")).SetValue(Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant());
    Q_Baixa->ParamByName(QStringLiteral("HOJE")).SetAsDateTime(DataHoraServidor().date().startOfDay());
    Q_Baixa->Open();
  }
  // With 1,000 open and 200 paid outside the rows, 800 is uncovered. Rows of 500, of which 100
  // were rejected, cover 400, so 400 remains for the wallet amount. A rejected row frees its value
  // for a new one.
  const double descoberto = SubtraiValor(aberto, pago);
  const bool temLinhas = !d.IsEmpty();
  const double lancado = temLinhas ? SubtraiValor(d.FieldByName(QStringLiteral("VALOR_TOTAL_LANCADO")).AsFloat(),
                                                  d.FieldByName(QStringLiteral("VALOR_TOTAL_REJEITADO")).AsFloat())
                                   : 0;
  const double carteira = SubtraiValor(descoberto, lancado);
  // A new row makes sense only while something is left to cover; SpeedButton1Click tests this
  // state again.
  framework::Habilita(SpeedButton1, sinal(carteira) > 0);

  // The stored amount is left alone on a settled title, on one shown for viewing, and on one that
  // has rows but nothing left uncovered. A title without rows is updated even when nothing is
  // uncovered, so an old amount is brought down to 0.
  if (Campo("DATA_BAIXA").IsNull() && (!temLinhas || sinal(descoberto) > 0) && !SomenteVisualizacao()) {
    EditaLinha();
    const double novo = temLinhas ? carteira : descoberto;
    // Kept as the column stores it: what is left below half a cent is nothing left.
    Campo("VALOR_CARTEIRA").SetAsFloat(sinal(novo) < 0 ? 0 : ArredondaValor(kCasasValor, novo));
    Calcula_Valor_Liquido();
    // Only a title that already exists is saved here. One still being inserted keeps the amount in
    // its open row, so looking at the page does not store a half-filled title. After the save the
    // row goes back in edit for the user to continue.
    if (MainTable->State() == DataSetState::Edit) {
      Grava();
      EditaLinha();
    }
  }
  // The payee is chosen only while the title has no rows, and never on a title shown for viewing.
  framework::Habilita(edtFavorecido, !temLinhas);
  // The field is made read-only as well as enabled or disabled, so a title for viewing without
  // rows still shows its payee but does not accept another.
  edtFavorecido->SetReadOnly(SomenteVisualizacao());
  framework::Habilita(btnFavorecido, !temLinhas && !SomenteVisualizacao());
}

// The key is drawn from the sequence at insertion, so the row is identified before it reaches the
// database and the insert statement has its key parameter filled. A row given up afterwards leaves
// a gap in the sequence, which does no harm.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterInsert(Dataset& d) {
  auto campo = [&d](const char* c) -> Field& { return d.FieldByName(QString::fromLatin1(c)); };
  campo("ID_TITULO_PAGAR_MODALIDADE")
      .SetAsFloat(ProximoValorSequencia(QStringLiteral("KORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE")));
  const QVariant chave = Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant();
  campo("SEQUENCIAL_TITULO_PAGAR").SetValue(chave);
  // Code and description are set together, because the description is stored in the row and not
  // looked up from the code.
  campo("MODALIDADE_PAGAMENTO").SetAsString(QStringLiteral("01"));
  campo("DESCRICAO_MODALIDADE").SetAsString(QStringLiteral("Crédito Conta Corrente"));
  for (const char* c : {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
    campo(c).SetAsFloat(0);
  campo("CODIGO_INDICE").SetAsFloat(1);

  // The totals are read again so that rows saved or removed since the page was opened are counted.
  // The proposed value is the title's updated value less the rows still to pay: 1,000 with 400 in
  // rows proposes 600.
  Q_Total_Modalidade->Close();
  Q_Total_Modalidade->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
  Q_Total_Modalidade->Open();
  campo("VALOR").SetAsFloat(SubtraiValor(Campo("VALOR_ATUALIZADO").AsFloat(), linhasAPagar(*Q_Total_Modalidade)));

  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ F.TIPO_CONTA FROM KORVA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR"));
  // The supplier's code is taken from the text of the control, trimmed.
  q.ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetAsString(DBEdit2->Text().trimmed());
  q.Open();
  const QString tipo = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TIPO_CONTA")).AsString().trimmed();
  // Only "2" is carried over; an empty, unknown or missing account type becomes "1".
  campo("TIPO_CONTA").SetAsString(tipo == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));
}

// The payee's CPF or CNPJ, when the configuration asks for it and the row names a payee.
void TF_Titulo_Pagar_Detalhe::ValidaFavorecidoModalidade() {
  // The check is off unless the configuration holds exactly 1. A row with neither a payee name nor
  // a document has nothing to check; a name without a number is refused further down.
  if (LeValorConfig(QStringLiteral("validar_cnpj_cpf")).toInt() != 1) return;
  Dataset& d = *Q_Titulo_Modalidade;
  const QString documento = d.FieldByName(QStringLiteral("CNPJ_CPF_FAVORECIDO")).AsString().trimmed();
  if (d.FieldByName(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")).AsString().trimmed().isEmpty() && documento.isEmpty())
    return;
  // Any kind other than "J", an empty one included, is checked as a CPF. The separate test for an
  // empty number makes the refusal independent of what the validators answer for an empty text.
  if (d.FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO")).AsString() == QLatin1String("J")) {
    if (!korva::ui::IsValidCnpj(documento) || documento.isEmpty())
      payables::Recusa(QStringLiteral("CNPJ do Favorecido inválido !"), MsgType::Error);
  } else if (!korva::ui::IsValidCpf(documento) || documento.isEmpty()) {
    payables::Recusa(QStringLiteral("CPF do Favorecido inválido !"), MsgType::Error);
  }
}

// The steps depend on their order, since some of them write to the row that later ones read: the
// slip fields are corrected in step 4 before the slip's value is compared in step 6. A new rule
// has to be placed with that in mind.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeBeforePost(Dataset& d) {
  auto campo = [&d](const char* c) -> Field& { return d.FieldByName(QString::fromLatin1(c)); };
  // The codes are compared as numbers in the bank rules and as text where the leading zero counts.
  // An empty bank would read as 0, so its emptiness is kept separately for step 8.
  const int banco = numero(campo("CODIGO_BANCO_MODALIDADE"));
  const int modalidade = numero(campo("MODALIDADE_PAGAMENTO"));
  const QString modalidadeTexto = campo("MODALIDADE_PAGAMENTO").AsString();
  const bool bancoVazio = vazio(campo("CODIGO_BANCO_MODALIDADE"));

  // PIX steps shared by banks 237 and 341.
  auto chaveMarcadaSemChave = [&] {
    // This covers the key type without a key. The opposite case, a key without a type, is left to
    // the test of required fields that follows in each bank's branch.
    if (!vazio(campo("TIPO_CHAVE")) && vazio(campo("CHAVE_PIX")))
      payables::Recusa(QStringLiteral("O tipo de chave está marcado, necessário informar a chave pix."));
  };
  auto tipoContaPix = [&] {
    // Widens the one-digit type that Q_Titulo_ModalidadeAfterInsert proposes to two digits. A
    // value already widened is left as it is, so posting the row again changes nothing.
    Field& tipo = campo("TIPO_CONTA");
    if (tipo.AsString() == QLatin1String("1")) tipo.SetAsString(QStringLiteral("01"));
    if (tipo.AsString() == QLatin1String("2")) tipo.SetAsString(QStringLiteral("02"));
  };
  auto email = [&] {
    if (campo("TIPO_CHAVE").AsString() == QLatin1String("02") && !campo("CHAVE_PIX").AsString().contains(QLatin1Char('@')))
      payables::Recusa(QStringLiteral("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar."), MsgType::Error);
  };
  auto documento = [&] {
    // The length is taken after trimming the blanks; the digits themselves are not checked here.
    const int tamanho = static_cast<int>(campo("CHAVE_PIX").AsString().trimmed().size());
    if (campo("TIPO_CHAVE").AsString() == QLatin1String("03") && tamanho != 14 && tamanho != 11)
      payables::Recusa(QStringLiteral("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar."),
             MsgType::Error);
  };

  // 1-3: PIX fields of the paying bank and the payee's document.
  if (!bancoVazio && banco == 237) {
    // The specific refusals come first, so that the user reads the precise reason, and the general
    // one about required fields catches what is left. For modality 47 the QR code takes the place
    // of type and key, so those two are not asked for.
    if (modalidade == 45) {
      chaveMarcadaSemChave();
      email();
      documento();
      tipoContaPix();
      if (vazio(campo("TIPO_CHAVE")) || vazio(campo("CHAVE_PIX")) || vazio(campo("TIPO_CONTA")) ||
          vazio(campo("FINALIDADE_DOC")))
        payables::Recusa(QStringLiteral("Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios "
                              "para a modalidade 45.\r\nFavor Verificar!"));
    } else if (modalidade == 47) {
      tipoContaPix();
      if (vazio(campo("PIX_QRCODE")) || vazio(campo("TIPO_CONTA")) || vazio(campo("FINALIDADE_DOC")))
        payables::Recusa(QStringLiteral("Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a "
                              "modalidade 47.\r\nFavor Verificar!"));
    }
    ValidaFavorecidoModalidade();
  } else if (!bancoVazio && banco == 399) {
    // In this branch and the next ones the listed codes are exempt from the payee's document
    // check; every other code of the bank goes through it.
    if (numero(campo("FINALIDADE_DOC")) != 22) ValidaFavorecidoModalidade();
  } else if (!bancoVazio && banco == 1) {
    if (!umDe(modalidade, {11, 16, 17, 18, 21, 22, 23, 24})) ValidaFavorecidoModalidade();
  } else if (!bancoVazio && banco == 275) {
    if (!umDe(modalidade, {16, 17, 18, 22, 23, 24, 25, 26, 27})) ValidaFavorecidoModalidade();
  } else if (!bancoVazio && banco == 409) {
    if (!umDe(modalidade, {5, 6, 7})) ValidaFavorecidoModalidade();
  } else if (!bancoVazio && banco == 341) {
    if (!umDe(modalidade, {16, 17, 18, 19, 22, 25, 27, 28})) ValidaFavorecidoModalidade();
    // Here the account type is normalized but not required. The key needs no test of its own at
    // the end: a type without a key was refused at the start, and an empty type is refused by the
    // last test.
    if (modalidade == 45) {
      chaveMarcadaSemChave();
      tipoContaPix();
      email();
      documento();
      if (vazio(campo("TIPO_CHAVE")) || vazio(campo("FINALIDADE_DOC")))
        payables::Recusa(QStringLiteral("Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a "
                              "modalidade 45.\r\nFavor Verificar!"));
    } else if (modalidade == 47) {
      tipoContaPix();
      if (vazio(campo("PIX_QRCODE")) || vazio(campo("FINALIDADE_DOC")))
        payables::Recusa(QStringLiteral("Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade "
                              "47.\r\nFavor Verificar!"));
    }
  }
  // 4: the slip fields corrected in the modality window's grid.
  if (F_Titulo_Pagar_Detalhe_Modalidade) F_Titulo_Pagar_Detalhe_Modalidade->SetaValorCampoBoleto(true);

  // 5: the rows to pay, this one as posted, never above the title's net value.
  const QVariant chave = Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant();
  // Read again at the moment of posting, because other rows of the title may have been saved or
  // paid since the page was opened.
  Q_Total_Modalidade->Close();
  Q_Total_Modalidade->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
  Q_Total_Modalidade->Open();
  double linhas = linhasAPagar(*Q_Total_Modalidade);
  const double valor = campo("VALOR").AsFloat();
  // On an edit the total still contains the row's old value, which is exchanged for the new one:
  // 800 in rows, changed from 300 to 350, gives 850. On an insert the row is not in the total yet
  // and is simply added.
  if (d.State() == DataSetState::Edit)
    linhas = SomaValor(SubtraiValor(linhas, campo("VALOR").OldValue().toDouble()), valor);
  else if (d.State() == DataSetState::Insert)
    linhas = SomaValor(linhas, valor);
  // The modality window, when it shows the row, puts the focus where the refusal points.
  auto focaNaJanela = [](QWidget* w) {
    // The row can also be posted without the window on view; focus is then left where it is, and
    // the refusal alone tells what is wrong.
    if (F_Titulo_Pagar_Detalhe_Modalidade && F_Titulo_Pagar_Detalhe_Modalidade->isVisible() && w && w->isEnabled() &&
        w->isVisible())
      w->setFocus();
  };
  // Compared at the scale of the money columns, and equality is accepted: rows of 850.00 fit a net
  // value of 850.00 but not one of 849.99.
  if (ComparaValor(kCasasValor, Campo("VALOR_LIQUIDO").AsFloat(), linhas) < 0) {
    if (F_Titulo_Pagar_Detalhe_Modalidade) focaNaJanela(F_Titulo_Pagar_Detalhe_Modalidade->DBEdit1);
    payables::Recusa(QStringLiteral("O valor a pagar não pode ser maior que o valor do título!"));
  }

  // 6: a slip's value must be one of the title's amounts, each taken to the cent.
  const double documentoBoleto = campo("VALOR_DOCUMENTO").AsFloat();
  // It is enough to match one of the three amounts; the refusal needs all of them to differ. A
  // slip value of 0 or less skips the test, and so does a row whose payee bank is 33.
  auto difere = [&](const char* c) { return ComparaValor(kCasasValor, documentoBoleto, Campo(c).AsFloat()) != 0; };
  if ((vazio(campo("CODIGO_BANCO_FORNECEDOR")) || numero(campo("CODIGO_BANCO_FORNECEDOR")) != 33) &&
      sinal(documentoBoleto) > 0 && difere("VALOR") && difere("VALOR_ABERTO") && difere("VALOR_ATUALIZADO")) {
    if (F_Titulo_Pagar_Detalhe_Modalidade) focaNaJanela(F_Titulo_Pagar_Detalhe_Modalidade->DBComboBox1);
    payables::Recusa(QStringLiteral("Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. "
                          "Verifique!"));
  }

  // 7: bank 237's own slips carry the payee account's check digits.
  if (numero(campo("CODIGO_BANCO_FORNECEDOR")) == 237 && modalidadeTexto == QLatin1String("31")) {
    // Both check digits are computed from the numbers in the row and overwrite whatever was typed.
    // An account holding a dot or a dash is refused first, because those characters would
    // otherwise enter the calculation.
    const QString conta = campo("CONTA_CORRENTE_FORNECEDOR").AsString();
    if (conta.contains(QLatin1Char('.')) || conta.contains(QLatin1Char('-')))
      payables::Recusa(QStringLiteral("Atenção! A Conta Corrente informada(") + conta +
             QStringLiteral(") possui caracteres especiais. Verifique o cadastro de Entidades!"));
    campo("DIGITO_AGENCIA_FORNECEDOR").SetAsString(DigitoContaModulo11(campo("CODIGO_AGENCIA_FORNECEDOR").AsString()));
    campo("DIGITO_CONTA_FORNECEDOR").SetAsString(DigitoContaModulo11(conta));
  }

  // 8
  if (bancoVazio) payables::Recusa(QStringLiteral("É necessário informar o Banco! "), MsgType::Error);

  // Compared as numbers, so the same bank written with or without leading zeros is recognized as
  // one.
  const bool mesmoBanco = numero(campo("CODIGO_BANCO_FORNECEDOR")) == banco;
  // An exact text match: "1" is not taken for "01".
  auto em = [&](std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
      if (modalidadeTexto == QLatin1String(c)) return true;
    return false;
  };
  // 9-10: forms limited to accounts of the same bank, or of other banks.
  if (banco == 399) {
    // At bank 399, form "01" to an account of bank 237 is refused, while form "03" is refused when
    // the payee's bank is 399 itself. A row without a payee bank counts as bank 0 and therefore as
    // a different bank.
    if (em({"01", "02", "05", "07", "34", "30"}) && !mesmoBanco)
      payables::Recusa(QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco"));
    if (em({"03", "31"}) && mesmoBanco)
      payables::Recusa(QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes"));
  }
  if (banco == 409 && em({"02", "03", "04"}) && numero(campo("CODIGO_BANCO_FORNECEDOR")) != 409)
    payables::Recusa(QStringLiteral("Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!."));
  // 11: bank 33 keeps a bar code only on slips and bills.
  if (banco == 33 && !em({"11", "30", "31"})) campo("CODIGO_BARRA_BOLETO").Clear();

  // 12-14: the slip's bank and the dates a bill with bar code needs.
  auto bancoBoleto = [&] {
    // A slip bank already present is kept; the paying bank only fills an empty one.
    if (vazio(campo("CODIGO_BANCO"))) campo("CODIGO_BANCO").SetValue(campo("CODIGO_BANCO_MODALIDADE").AsVariant());
  };
  auto dataVazia = [&](const char* c) { return campo(c).IsNull() || !campo(c).AsDateTime().isValid(); };
  // The three refusals come in the order bar code, due date, payment date, so the user is told of
  // one missing item at a time.
  auto contaComCodigoBarras = [&] {
    if (vazio(campo("CODIGO_BARRA_BOLETO")))
      payables::Recusa(QStringLiteral("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique."),
             MsgType::Error);
    if (dataVazia("DATA_VENCIMENTO_BOLETO"))
      payables::Recusa(QStringLiteral("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique."),
             MsgType::Error);
    if (dataVazia("DATA_PAGAMENTO_BOLETO"))
      payables::Recusa(QStringLiteral("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique."),
             MsgType::Error);
  };
  // The layout the modality window read for the paying bank while it shows the row; the row's
  // own otherwise.
  const QString leiaute =
      F_Titulo_Pagar_Detalhe_Modalidade && F_Titulo_Pagar_Detalhe_Modalidade->isVisible()
          ? F_Titulo_Pagar_Detalhe_Modalidade->leiaute_pagfor
          : (d.FindField(QStringLiteral("LEIAUTE_PAGFOR")) ? campo("LEIAUTE_PAGFOR").AsString() : QString());
  // The layout decides for bank 237 only; apart from surrounding blanks the text has to match
  // exactly. Bank 756 gets the same treatment below whatever its layout.
  const bool cnab240 = leiaute.trimmed() == QLatin1String("CNAB 240");
  if (banco == 237 && cnab240) {
    bancoBoleto();
    if (modalidadeTexto == QLatin1String("11")) contaComCodigoBarras();
  }
  if (banco == 756) {
    // Bank 756 has no branch in steps 1 to 3, so its payee document is checked here.
    ValidaFavorecidoModalidade();
    bancoBoleto();
    if (modalidadeTexto == QLatin1String("11")) contaComCodigoBarras();
    // 15: the tax-guide reference and the social-security code belong to form "16" only.
    if (modalidadeTexto != QLatin1String("16"))
      for (const char* c : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
                            "ID_PARAMETRO_PAGAMENTO_INSS"})
        campo(c).Clear();
  }
}

// The title is saved before the row is created, because the row refers to it by key and the totals
// and the net value are read from the database. The title goes back in edit afterwards, and again
// once the window returns. The rows are read again in either case, even when the button did
// nothing, so the uncovered amount is up to date.
void TF_Titulo_Pagar_Detalhe::SpeedButton1Click(QObject*) {
  if (SpeedButton1->isEnabled() && EmEdicao()) {
    Grava();
    EditaLinha();
    // A title new in this showing has no updated value yet: the stored title's is read before
    // the first row is proposed from it.
    if (Campo("VALOR_ATUALIZADO").IsNull() || sinal(Campo("VALOR_ATUALIZADO").AsFloat()) == 0) Calcula_Valor_Liquido();
    F_Titulo_Pagar_Detalhe_Modalidade->NovoRegistro(Q_Titulo_Modalidade);
    EditaLinha();
  }
  ReabreModalidades();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton2Click(QObject*) {
  // Nothing to change without a row.
  if (Q_Titulo_Modalidade->Active() && !Q_Titulo_Modalidade->IsEmpty()) {
    // Only a title not yet stored has to be saved first; one already in the database can have its
    // row changed while its own edit stays open.
    if (MainTable->State() == DataSetState::Insert) {
      Grava();
      EditaLinha();
    }
    F_Titulo_Pagar_Detalhe_Modalidade->AlteraRegistro(Q_Titulo_Modalidade);
  }
  ReabreModalidades();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton3Click(QObject*) {
  // The enabled state is tested in the handler too, so a call that does not come from a mouse
  // click respects it. Reading the rows again after the deletion returns the freed amount to the
  // wallet value and, once no row is left, opens the payee field again.
  if (SpeedButton3->isEnabled() && Q_Titulo_Modalidade->Active() && !Q_Titulo_Modalidade->IsEmpty())
    F_Titulo_Pagar_Detalhe_Modalidade->ExcluiRegistro(Q_Titulo_Modalidade);
  ReabreModalidades();
}
