// The editor's saves and closing: "&Grava", "&Novo", the save without a transaction of its own
// that the cost split uses, "G&erar Parcelas", and what the closing checks and gives back to the
// next showing.
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_DetailGrid5.h"
#include "module/payables/U_GerarParcelasContasPagar.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/banks/Comum.h"
#include "platform/db/Errors.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::ui::MsgType;

// Number and kind are checked before the row is put in edit and before the base's save is called,
// so the base handler starts from a row in edit with both columns filled.
void TF_Titulo_Pagar_Detalhe::B_GravaClick(QObject* Sender) {
  if (Campo("NUMERO_TITULO").AsString().isEmpty())
    payables::Recusa(QStringLiteral("Numero do Titulo Precisa Ser Preenchido !"), MsgType::Error);
  if (Campo("CODIGO_ESPECIE").AsString().isEmpty())
    payables::Recusa(QStringLiteral("Espécie de Título não permitida para o usuário! Por favor, verifique!"), MsgType::Error);
  EditaLinha();
  TCF_Titulo_Pagar_Detalhe::B_GravaClick(Sender);
}

// Post, apply and commit the cache inside the caller's transaction; the row stays in edit.
void TF_Titulo_Pagar_Detalhe::Gravar(korva::db::Query* Tabela) {
  if (!AtivaOuDesativa) return;  // a title shown for viewing is never written
  try {
    // Post moves the edited row into the cache, ApplyUpdates sends the cache to the database, and
    // CommitUpdates clears the cache. The pending cost is generated between the last two: the
    // title is already in the database for it, and if it fails the cache still holds the changes.
    Tabela->Post();
    Tabela->ApplyUpdates();
    if (custoPendente_) GeraCustoNotaEntrada();
    Tabela->CommitUpdates();
  } catch (...) {
    // If Post succeeded and a later step failed, the dataset is in browse and is put back in edit
    // so the user can go on. If Post itself failed, the row is still in edit or insert and is left
    // alone. The exception goes on to the caller, who owns the transaction.
    if (Tabela->State() == DataSetState::Browse) Tabela->Edit();
    throw;
  }
  Tabela->Edit();
}

// The cost rows and the split belong to the title still on screen, so both are dealt with before
// the base handler moves on to a new one. The controls are enabled afterwards, since a title shown
// earlier may have left them disabled.
void TF_Titulo_Pagar_Detalhe::B_NovoClick(QObject* Sender) {
  GeraCustoTituloPagar();
  Verifica_Rateio();
  EditaLinha();
  TCF_Titulo_Pagar_Detalhe::B_NovoClick(Sender);
  framework::Habilita(b_parcela, true);
  if (framework::HabilitadoPelaRegra(B_Novo)) Foca(RG_Origem);
  framework::Habilita(DBEdit20, true);
  DBEdit20->SetReadOnly(false);
  DBEdit20->SetColor(korva::ui::clWindow());
  for (QObject* c : std::initializer_list<QObject*>{b_Empresa, AdrockDBCalcEdit4, DBDateEdit4, edmObservacao,
                                                    edmObservacaoPagEletronico})
    framework::Habilita(c, true);
}

// A due term shorter than the company's (or the cost split's commitments') minimum refuses the
// closing of a title with changes still pending, unless it came from a conversion.
bool TF_Titulo_Pagar_Detalhe::PrazoMinimoRecusado() {
  // The term is counted in whole days between the stored dates, TRUNC dropping the time of day:
  // issued on the 1st and due on the 10th gives 9. A title not found in the database has minimum
  // 0, which stands for no rule.
  const QVariant chave = Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant();
  korva::db::Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ NVL(P.DIAS_MINIMO_VENCIMENTO, 0) MINIMO,\n"
      "       TRUNC(T.DATA_VENCIMENTO) - TRUNC(T.DATA_EMISSAO) PRAZO\n"
      "  FROM KORVA_FIN.TITULO_PAGAR T\n"
      "  JOIN KORVA_FIN.PARAMETROS P ON P.CODIGO_EMPRESA = T.CODIGO_EMPRESA_LOCAL\n"
      " WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE"));
  q.ParamByName(QStringLiteral("CHAVE")).SetValue(chave);
  q.Open();
  double minimo = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("MINIMO")).AsFloat();
  const double prazo = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("PRAZO")).AsFloat();
  if (!MainTable->CachedUpdates() || !(MainTable->UpdatesPending() || RegistroAlterado(MainTable))) return false;
  korva::db::Query e(QStringLiteral("Data_Base"));
  // An aggregate without GROUP BY returns one row even when nothing matches, so the result is read
  // without an IsEmpty test. The -1 tells "no commitment has a minimum" apart from a commitment
  // whose minimum is really 0.
  e.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ NVL(MIN(PE.DIAS_MINIMO_VENCIMENTO), -1) MINIMO\n"
      "  FROM KORVA_FIN.CUSTO_TITULO_PAGAR C\n"
      "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR\n"
      "  JOIN KORVA_FIN.PARAMETROS_EMPENHO PE ON PE.CODIGO_EMPENHO = C.CODIGO_EMPENHO\n"
      "                                      AND PE.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
      " WHERE C.SEQUENCIAL_TITULO_PAGAR = :CHAVE"));
  e.ParamByName(QStringLiteral("CHAVE")).SetValue(chave);
  e.Open();
  const double empenho = e.FieldByName(QStringLiteral("MINIMO")).AsFloat();
  // The commitments' minimum replaces the company's, even when it is lower. With 10 for the
  // company and 5 for the commitment, 5 applies; with 0 for the commitment the rule is switched
  // off. A term equal to the minimum passes: with 5, a term of 5 is accepted and 4 goes on to the
  // conversion test.
  if (empenho >= 0) minimo = empenho;
  if (minimo <= 0 || prazo >= minimo) return false;
  Q_Conversao->Close();
  Q_Conversao->ParamByName(QStringLiteral("sequencial_titulo_pagar")).SetValue(chave);
  Q_Conversao->Open();
  if (!Q_Conversao->IsEmpty() || RegistroAlterado(MainTable)) return false;
  korva::ui::MessageDlg(QStringLiteral("O prazo de vencimento deve ser maior que %1 dias!").arg(minimo),
                        MsgType::Information, korva::ui::mbOK);
  // The page is brought forward before the focus is set, so that the field is on view when it
  // receives it.
  PageControl1->SetActivePage(TabSheet1);
  Foca(DBDateEdit2);
  return true;
}

// The steps build on each other: first the save question, then the split, the list's new search
// and the minimum term, and last the reset of the window. Any step that sets caNone returns at
// once, so a window that stays open keeps its captions and enabled states.
void TF_Titulo_Pagar_Detalhe::FormClose(QObject* Sender, korva::ui::CloseAction& Action) {
  // The base's save question is this window's first step, with its own answer to No.
  korva::ui::Form::FormClose(Sender, Action);
  if (MainTable && !AtivaOuDesativa) {
    // Shown for viewing: nothing to ask, and nothing the showing left behind is kept.
    if (MainTable->CachedUpdates() && MainTable->UpdatesPending()) Cancela();
  } else if (MainTable && !NO_Update) {
    framework::PerguntaGravarAoFechar(*MainTable, QStringLiteral("Dados alterados. Deseja gravar o registro?"), Action,
                                      [this] { Grava(); },
                                      [this] {
                                        Cancela();
                                        nao_gravou = true;
                                      });
    // The answer kept the window open, so neither the later checks nor the reset may run.
    if (Action == korva::ui::caNone) return;
  }
  if (AtivaOuDesativa) {
    Verifica_Rateio();
    // The flag was set by b_parcelaClick, which pointed the title statement at a single key; the
    // list has to search again to show more than that title.
    if (gerou_parcela == 1) RefazPesquisaDaLista();
    if (PrazoMinimoRecusado()) {
      Action = korva::ui::caNone;
      return;
    }
  }
  // From here on the window is really closing. The captions and the enabled state of the controls
  // are put back to their defaults, so that nothing set for this title shows up with the next one.
  LbNacional->setText(QStringLiteral("Liquidado"));
  LbEstrangeira1->setText(QStringLiteral("Liquidado"));
  LbEstrangeira2->setText(QStringLiteral("Liquidado"));
  lbMoedaNacional->setText(QStringLiteral("Moeda Nacional"));
  for (QObject* c : std::initializer_list<QObject*>{
           DBEdit1, DBEdit2, DBEdit13, DBEdit15, DBEdit18, DBEdit20, DBEdit4, DBEdit7, dbMultaPerc, dbMoraPerc,
           DBEdit12, DBEdit8, DBEdit9, DBEdit14, DBEdit11, DBEdit16, DBEdit10, dbEdtTaxaBoleto, dbdtDocumento, B_Local,
           b_Empresa, B_Especie, b_Fornecedor, B_Contrato, b_Matricula, b_indice, b_Banco, DBDateEdit2, DBDateEdit3,
           DBDateEdit4, edmObservacao, edmObservacaoPagEletronico, DBComboBox1, AdrockDBCalcEdit4, RG_Origem})
    framework::Habilita(c, true);
  // Saving through Gravar ends with the row back in edit, so an edit can still be open here with
  // nothing left to ask about. It is cancelled so that the dataset is not left in edit without its
  // window.
  if (EmEdicao()) MainTable->Cancel();
}

void TF_Titulo_Pagar_Detalhe::b_parcelaClick(QObject*) {
  if (DBEdit7->text().isEmpty()) {
    korva::ui::MessageDlg(QStringLiteral("Valor deve ser digitado !"), MsgType::Error, korva::ui::mbOK);
    Foca(DBEdit4);
    return;
  }
  // The cost rows are generated before the title is saved and before the installments window
  // opens. The save itself is limited to a title that may be changed, is not settled and is in
  // edit.
  GeraCustoTituloPagar();
  if (AtivaOuDesativa && Campo("DATA_BAIXA").IsNull() && EmEdicao()) Grava();
  TF_GerarParcelasContasPagar& d = *F_GerarParcelasContasPagar;
  d.Edit1->SetText(QStringLiteral("1"));
  d.Label7->setText(korva::db::Field::formatFloat(QStringLiteral("##,###,##0.00"), Campo("VALOR").AsFloat()));
  const korva::db::Field& vencimento = Campo("DATA_VENCIMENTO_ORIGINAL");
  d.cxDateEdit1->SetDate(vencimento.IsNull() ? QDate() : vencimento.AsDateTime().date());
  for (QWidget* c : std::initializer_list<QWidget*>{d.Label5, d.Label8, d.Label6, d.DBText1}) c->hide();
  d.AdrockRadioGroup1->SetItemIndex(2);
  d.ShowModal();

  // The key must be read before the dataset is closed below, because Campo reads from the current
  // row. When the installments window reports a new key, that title is shown next; with 0 the same
  // title is read again.
  const double chave =
      d.v_new_sequencial != 0 ? d.v_new_sequencial : Campo("SEQUENCIAL_TITULO_PAGAR").AsFloat();
  korva::db::Query& lista = *MainTable;
  lista.Close();
  if (F_Titulo_Pagar && !F_Titulo_Pagar->GetSQLPrincipal().isEmpty())
    lista.SQL().SetText(F_Titulo_Pagar->GetSQLPrincipal());
  // All three situations are asked for, so that the title picked by its key is not left out
  // because it is open, settled or overdue.
  lista.ParamByName(QStringLiteral("empresa")).SetAsFloat(0);
  lista.ParamByName(QStringLiteral("Usuario")).SetAsString(UsuarioAtual());
  lista.ParamByName(QStringLiteral("chave")).SetAsFloat(chave);
  for (const char* p : {"aberto", "liquidado", "vencido"})
    lista.ParamByName(QString::fromLatin1(p)).SetAsString(QStringLiteral("S"));
  lista.Open();
  lista.Edit();
  ReabreCusto();
  PageControl1->SetActivePage(TabSheet1);
  Foca(DBDateEdit2);
  // Set last, once everything before it has succeeded. FormClose tests it to decide whether the
  // list must search again.
  gerou_parcela = 1;
}

// After installments the list searches again from its defaults: every company, open titles.
void TF_Titulo_Pagar_Detalhe::RefazPesquisaDaLista() {
  // Without a list window there is nothing to search again. Otherwise the key goes back to 0 and
  // each criterion gets its default before the button is clicked, because the click starts the
  // search with whatever the controls hold at that moment. Locate is skipped on a closed company
  // dataset, where it would fail.
  if (!F_Titulo_Pagar) return;
  TF_Titulo_Pagar& l = *F_Titulo_Pagar;
  l.Q_TituloPagar->Close();
  l.Q_TituloPagar->ParamByName(QStringLiteral("chave")).SetAsFloat(0);
  if (l.Q_Empresa->Active()) l.Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), 0);
  l.CheckBox1->SetChecked(true);
  l.CheckBox2->SetChecked(false);
  l.CheckBox3->SetChecked(false);
  l.ComboBox1->SetItemIndex(0);
  l.ComboBox2->SetItemIndex(0);
  l.Word_Search->SetText(QString());
  l.B_Pesquisa->Click();
}
