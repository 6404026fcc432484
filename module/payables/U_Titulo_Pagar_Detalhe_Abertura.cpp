// The editor's opening: FormShow's steps in their order. Control states come from the rule
// table (titulo_regras) at each step; the data steps stay here at their place.
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/payables/C_Titulo_Pagar_Detalhe_Partes.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/ui/ControlExtras.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Query;
using titulo_detalhe::reabre;

namespace {

QVariant configuracao(const char* coluna) { return LeValorConfig(QString::fromLatin1(coluna)); }

}  // namespace

// The order of steps matters: a later rule step can overwrite the control states of an earlier
// one, and several steps read values set further up. Choosing MainTable comes before the rest
// because the later steps read the title from its current row.
void TF_Titulo_Pagar_Detalhe::FormShow(QObject* Sender) {
  // 1-4: the remarks page, the entry-note page's shape, the payments statement.
  PageControl2->SetActivePage(tbsObservacao);
  // Takes the list window's dataset when that window exists; otherwise the table already assigned
  // stays in use.
  MainTable = F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar : MainTable;
  AbreTotalAdiantamento();
  PassoPaginaNotas();
  // Keeps the statement text as it stands at this point, before ReabreDados calls AbreBaixa
  // further down.
  sql_baixa = Q_Baixa->SQL().Text();
  if (configuracao("CALCULO_FATURAMENTO").toString().trimmed().toUpper() == QLatin1String("METODO_C"))
    Label6->setText(QStringLiteral("Movimento"));

  // 5: the first control to focus, by the states the previous closing left.
  FirstTabField = DBEdit15;
  // The first enabled control in list order wins, and DBEdit15 remains when all three are
  // disabled. With RG_Origem disabled and DBEdit13 enabled, DBEdit13 is taken and DBEdit20 is not
  // tested.
  for (QWidget* w : std::initializer_list<QWidget*>{RG_Origem, DBEdit13, DBEdit20})
    if (w->isEnabled()) {
      FirstTabField = w;
      break;
    }
  // Called after FirstTabField is set, so the base class already finds this showing's choice.
  TCF_Titulo_Pagar_Detalhe::FormShow(Sender);

  // 6: the configuration, the first page, the amounts' display format.
  plano_contas_unificado = configuracao("plano_contas_unificado").toInt();
  PageControl1->SetActivePage(TabSheet1);
  const QString formato = MainTable->FieldByName(QStringLiteral("VALOR")).DisplayFormat();
  // These columns copy the format of VALOR. FindField gives null for a column the dataset lacks,
  // and that column is skipped, whereas VALOR itself is taken as present.
  for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESCONTO",
                        "DESCONTO_DIARIO"})
    if (korva::db::Field* f = MainTable->FindField(QString::fromLatin1(c))) f->SetDisplayFormat(formato);

  // 7-8: the settled-amount captions and today's rate of a third currency.
  PassoResumoMoedas();
  const QVariant indice = MainTable->FieldByName(QStringLiteral("CODIGO_INDICE")).AsVariant();
  // The null test comes first because a null index would convert to 0 and could pass for a third
  // currency. With 1 as the national and 2 as the foreign currency, an index of 3 shows the rate,
  // while 1, 2 or null hides it.
  const bool terceiraMoeda = !korva::db::isNull(indice) && indice.toInt() != configuracao("MOEDA_NACIONAL").toInt() &&
                             indice.toInt() != configuracao("MOEDA_ESTRANGEIRA1").toInt();
  Label45->setVisible(terceiraMoeda);
  DBText28->setVisible(terceiraMoeda);

  // 9-10: the title's side data.
  ReabreDados();

  // 11-12: an open row without origin comes from entry notes; a cheque already asked for.
  if ((MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert) &&
      MainTable->FieldByName(QStringLiteral("ORIGEM")).AsString().isEmpty())
    MainTable->FieldByName(QStringLiteral("ORIGEM")).SetAsString(QStringLiteral("M"));
  // Read once here and used again in step 33 to bind the advances query.
  const QVariant chave = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsVariant();
  // The flag is looked up in the table by key, not taken from the open row. Only a value of
  // exactly 1 brings up the notice, and the opening goes on after it.
  if (BuscaValor(QStringLiteral("KORVA_FIN.TITULO_PAGAR"), QStringLiteral("PEDIDO_CHEQUE"),
                 QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), {}, chave)
          .toInt() == 1)
    korva::ui::MessageDlg(QStringLiteral("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !"),
                          korva::ui::MsgType::Information, korva::ui::mbOK);

  // 13: the state and approval rule; an approved or visa'd title reads the distribution right.
  LeDireitoDistribuicao();
  RegrasDoPasso(13);
  RegrasDoPasso(14);
  gerou_parcela = 0;
  // The numbers absent from the RegrasDoPasso calls are places where a method does the step: this
  // one stands at 15, SugereEmpresaLocal at 20, VerificaFechamentoCambio at 25 and
  // habilita_origem_previsao at 31. Moving one of them changes which rules run after it and can
  // overwrite its states.
  AtivaDesativaControle();
  for (int passo = 16; passo <= 19; ++passo) RegrasDoPasso(passo);
  SugereEmpresaLocal();
  RegrasDoPasso(21);
  // Columns count from 0, so this is the grid's third. The choice depends on
  // plano_contas_unificado, which step 6 has already loaded.
  DBGrid2->Column(2).Title =
      plano_contas_unificado == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho");
  DBGrid2->RefreshColumns();
  for (int passo = 22; passo <= 24; ++passo) RegrasDoPasso(passo);
  VerificaFechamentoCambio();
  for (int passo = 26; passo <= 29; ++passo) RegrasDoPasso(passo);
  // A title with a value in this field has the whole header panel and all the pages disabled. This
  // follows rules 26 to 29 so that it overrides them, while rule 30 and habilita_origem_previsao
  // still run afterwards and can change single controls.
  if (!MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).IsNull()) {
    HabilitaControles(Panel1, false);
    HabilitaControles(PageControl1, false);
  }
  RegrasDoPasso(30);
  habilita_origem_previsao();

  // 32-33: conversions and advances used by this title show their pages when they have rows.
  AbreConversao();
  // Visibility depends on the rows found, so the query must be open before this test; the advances
  // page below follows the same order.
  PageControl1->SetTabVisible(tbs_Conversao, TemLinhas(Q_ConversaoDestino));
  reabre(Q_TitulosAdiantamento, "sequencial_titulo_pagar", chave);
  for (const char* c : {"VALOR", "VALOR_PAGO", "TOTAL_PAGO"})
    Q_TitulosAdiantamento->FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
  PageControl1->SetTabVisible(tabTitulosAdiantamento, TemLinhas(Q_TitulosAdiantamento));

  // 34: a contract title's toolbar has no "&Novo".
  RegrasDoPasso(34);
  // The remaining buttons get fixed horizontal places from the left edge: 0, 76, 152 and 160. Each
  // keeps its own vertical position.
  if (MainTable->FieldByName(QStringLiteral("ORIGEM")).AsString() == QLatin1String("T")) {
    B_Grava->move(0, B_Grava->y());
    B_Sair->move(76, B_Sair->y());
    ToolButton1->move(152, ToolButton1->y());
    b_parcela->move(160, b_parcela->y());
  }
  for (int passo = 35; passo <= 37; ++passo) RegrasDoPasso(passo);

  // 38: the cancelled settlements.
  AbreHistoricoCancelamento();

  // 39: the sales-order field of a title settled by compensation.
  pnlOrdemVenda->setVisible(QtdeTitulosCompensados() >= 1);
}

// The entry-note page of an advance shows its balance and the payments that used it.
void TF_Titulo_Pagar_Detalhe::PassoPaginaNotas() {
  const bool adiantamento = MainTable->FieldByName(QStringLiteral("ORIGEM")).AsString() == QLatin1String("A");
  p_Total->setVisible(adiantamento);
  gbTipoBaixa->setVisible(adiantamento);
  // An advance caps the box at 132 pixels. QWIDGETSIZE_MAX is Qt's value for no maximum, so any
  // other title lifts the cap again.
  gbNotaEntrada->setMaximumHeight(adiantamento ? 132 : QWIDGETSIZE_MAX);
  korva::ui::SetPageCaption(TabSheet6, adiantamento ? QStringLiteral("Compensação") : QStringLiteral("Nota Entrada"));
}

// The captions of the settled amounts by currency and where "Em Aberto" sits.
void TF_Titulo_Pagar_Detalhe::PassoResumoMoedas() {
  std::unique_ptr<Query> q = std::make_unique<Query>(QStringLiteral("Data_Base"));
  // The text of Q_ConfigKorva is embedded as the inline view K, so its parameter becomes a
  // parameter of this query and a change to that statement also acts here. It must keep returning
  // MOEDA_INTERNACIONAL1 and MOEDA_INTERNACIONAL2. The symbols come from scalar subqueries, so an
  // unknown currency gives a null symbol without losing the row, but a K without rows empties the
  // whole result through the cross join.
  q->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ (SELECT I.CIFRA FROM KORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_NACIONAL) CIFRA_NACIONAL,\n"
      "       (SELECT I.CIFRA FROM KORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1) CIFRA_ESTRANGEIRA1,\n"
      "       C.CONTA_MOEDA_INTERNACIONAL,\n"
      "       (SELECT I.CIFRA FROM KORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = K.MOEDA_INTERNACIONAL1) CIFRA_PAGAMENTO1,\n"
      "       (SELECT I.CIFRA FROM KORVA_FIN.INDICE I WHERE I.CODIGO_INDICE = K.MOEDA_INTERNACIONAL2) CIFRA_PAGAMENTO2\n"
      "  FROM KORVA.CONFIG_KORVA C\n"
      " CROSS JOIN (") + Q_ConfigKorva->SQL().Text() + QStringLiteral(") K"));
  q->ParamByName(QStringLiteral("sequencial_titulo_pagar"))
      .SetValue(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsVariant());
  q->Open();
  // Moves the open-amount row and sizes its panel together. The callers use two pairs: 68 with 83
  // when no foreign line shows, and 94 with 110 when at least one does.
  auto emAberto = [this](int topo, int altura) {
    for (QWidget* w : std::initializer_list<QWidget*>{LbEmAberto, DBText11, DBText35, DBText42})
      w->move(w->x(), topo);
    Panel3->setFixedHeight(altura);
  };
  auto linhaEstrangeira = [](std::initializer_list<QWidget*> ws, bool visivel) {
    for (QWidget* w : ws) w->setVisible(visivel);
  };
  // Without a row there are no symbols to read, so the foreign line is hidden and the compact
  // layout is used before leaving.
  if (q->IsEmpty()) {
    linhaEstrangeira({LbEstrangeira1, DBText27, DBText41}, false);
    emAberto(68, 83);
    return;
  }
  auto texto = [&q](const char* c) { return q->FieldByName(QString::fromLatin1(c)).AsString(); };
  lbMoedaNacional->setText(lbMoedaNacional->text() + QStringLiteral(" (") + texto("CIFRA_NACIONAL") +
                           QStringLiteral(") "));
  if (korva::db::Field* cifra = MainTable->FindField(QStringLiteral("CIFRA"))) lbMoedaEstrangeira->setText(cifra->AsString());
  const QVariant indice = MainTable->FieldByName(QStringLiteral("CODIGO_INDICE")).AsVariant();
  // For a title in another currency the caption just taken from CIFRA is replaced by the symbol
  // looked up from its index.
  if (indice.toInt() != LeValorConfig(QStringLiteral("MOEDA_NACIONAL")).toInt()) {
    ConfiguraPaineisMoeda(true);
    lbMoedaEstrangeira->setText(CifraMoeda(indice));
  } else {
    ConfiguraPaineisMoeda(false);
  }
  const QString pagamento1 = texto("CIFRA_PAGAMENTO1"), pagamento2 = texto("CIFRA_PAGAMENTO2");
  const int conta = q->FieldByName(QStringLiteral("CONTA_MOEDA_INTERNACIONAL")).AsInteger();
  // Three cases, tested in order. With no foreign symbol, an account value of 0 and no payment
  // currency, the foreign lines go. With no payment currency and an account value other than 1,
  // the configured foreign currency is shown. Otherwise the payment currencies decide, each line
  // showing only if its symbol exists: with "US$" first and nothing second, the first line gains "
  // (US$) " and the second is hidden.
  if (texto("CIFRA_ESTRANGEIRA1").isEmpty() && conta == 0 && pagamento1.isEmpty() && pagamento2.isEmpty()) {
    linhaEstrangeira({LbEstrangeira1, DBText27, DBText41, LbEstrangeira2}, false);
    emAberto(68, 83);
  } else if (conta != 1 && pagamento1.isEmpty() && pagamento2.isEmpty()) {
    LbEstrangeira1->setText(LbEstrangeira1->text() + QStringLiteral(" (") + texto("CIFRA_ESTRANGEIRA1") +
                            QStringLiteral(") "));
    linhaEstrangeira({LbEstrangeira1}, true);
    linhaEstrangeira({LbEstrangeira2}, false);
    emAberto(94, 110);
  } else {
    lbMoedaEstrangeira->setText(lbMoedaEstrangeira->text() + QStringLiteral(" (") + pagamento1 + QStringLiteral(") "));
    linhaEstrangeira({LbEstrangeira1, DBText27, DBText41}, !pagamento1.isEmpty());
    if (!pagamento1.isEmpty()) LbEstrangeira1->setText(LbEstrangeira1->text() + QStringLiteral(" (") + pagamento1 + QStringLiteral(") "));
    linhaEstrangeira({LbEstrangeira2, DBText15, DBText43}, !pagamento2.isEmpty());
    if (!pagamento2.isEmpty()) LbEstrangeira2->setText(LbEstrangeira2->text() + QStringLiteral(" (") + pagamento2 + QStringLiteral(") "));
    // Both symbols can be empty here when the account value is 1; then the layout falls back to 68
    // and 83.
    const bool algum = !pagamento1.isEmpty() || !pagamento2.isEmpty();
    emAberto(algum ? 94 : 68, algum ? 110 : 83);
  }
}

// Steps 9 and 10: the datasets of this window, each bound to the title; those of the pages
// still to come stay closed.
void TF_Titulo_Pagar_Detalhe::ReabreDados() {
  const QVariant chave = MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsVariant();
  // Must come before the print button's state is set, because that state depends on whether
  // Q_Baixa has rows.
  AbreBaixa();
  framework::Habilita(b_imprimir, TemLinhas(Q_Baixa));
  // Opened before Q_Resumo, which takes its two international currencies from this row.
  reabre(Q_ConfigKorva, "sequencial_titulo_pagar", chave);
  Q_Resumo->Close();
  Q_Resumo->ParamByName(QStringLiteral("sequencial")).SetValue(chave);
  Q_Resumo->ParamByName(QStringLiteral("moeda_internacional1"))
      .SetValue(Q_ConfigKorva->FieldByName(QStringLiteral("MOEDA_INTERNACIONAL1")).AsVariant());
  Q_Resumo->ParamByName(QStringLiteral("moeda_internacional2"))
      .SetValue(Q_ConfigKorva->FieldByName(QStringLiteral("MOEDA_INTERNACIONAL2")).AsVariant());
  Q_Resumo->Open();
  ReabreCusto();
  ReabreModalidades();
  for (const char* c : {"VALOR_LIQUIDADO_N", "VALOR_LIQUIDADO1_E", "VALOR_LIQUIDADO2_E"})
    Q_Resumo->FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.00"));
  ReabreOcorrencias();
  ReabreAnexos();
  AbreHistoricoPagamentos();
  PageControl1->SetTabVisible(TabSheet7, TemLinhas(Q_HistoricoCancelamentoPagFor));
  // Bound to the title's company instead of its key. It has to be open before the approval page's
  // test below, where a quantity of 1 hides the page and 2 shows it.
  reabre(Q_Parametros, "codigo_empresa", MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant());
  reabre(Q_HistoricoAprovacao, "sequencial_titulo_pagar", chave);
  PageControl1->SetTabVisible(tbsHistoricoAprovacao,
                              Q_Parametros->FieldByName(QStringLiteral("QTDE_APROVACAO_FINANCEIRA")).AsFloat() > 1);
  AbreNotasEntrada();
}
