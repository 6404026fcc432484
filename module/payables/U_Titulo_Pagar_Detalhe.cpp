/*
 * Builds the editor window of one payable title, creates the dialogs that work on its rows and
 * feeds the rule table that governs its controls. The constructor wires the pages and the cost
 * dialog; FormCreate makes the other dialogs and fills the origin group. A rule step wraps the
 * window in a short-lived Contexto and passes both to titulo_regras::Aplica, so the rules read the
 * row, the configuration and the list window as they stand at that moment. The dialogs are reached
 * through shared pointers, which a later editor overwrites, so the window also keeps its own list
 * for its destructor.
 */
#include "module/payables/U_Titulo_Pagar_Detalhe.h"

#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/payables/U_GerarParcelasContasPagar.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Custo_Dialogo.h"
#include "module/payables/U_Titulo_Pagar_Detalhe_Regras.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Query;
using korva::ui::MessageDlg;
using korva::ui::MsgType;

// A QPointer turns null by itself when the window is destroyed, so test it before use.
QPointer<TF_Titulo_Pagar_Detalhe> F_Titulo_Pagar_Detalhe;

namespace {

// A Null setting counts as 0, and so does text that is not a number; a switch compared with 1 is
// then off.
int configInteiro(const char* coluna) {
  const QVariant v = LeValorConfig(QString::fromLatin1(coluna));
  return korva::db::isNull(v) ? 0 : v.toInt();
}

}  // namespace

// What the opening rules read, each answer taken when its step runs.
class TF_Titulo_Pagar_Detalhe::Contexto : public titulo_regras::Leitura {
public:
  // Keeps only a reference to the window, so it must not outlive it; the callers below make it on
  // the stack for one step.
  explicit Contexto(TF_Titulo_Pagar_Detalhe& f) : f_(f) {}
  korva::db::Dataset& linha() const { return *f_.MainTable; }
  QString campo(const char* nome) const { return linha().FieldByName(QString::fromLatin1(nome)).AsString(); }
  QVariant chave() const { return linha().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsVariant(); }

  bool Insercao() const override { return linha().State() == DataSetState::Insert; }
  bool Edicao() const override { return linha().State() == DataSetState::Edit; }
  QString Origem() const override { return campo("ORIGEM"); }
  QString Situacao() const override { return campo("SITUACAO_APROVACAO"); }
  int Config(const char* coluna) const override { return configInteiro(coluna); }
  // Trimmed and upper-cased, so a stored " s " reaches the rules as "S" and they must compare with
  // capitals.
  QString ConfigTexto(const char* coluna) const override {
    return LeValorConfig(QString::fromLatin1(coluna)).toString().trimmed().toUpper();
  }
  bool AtivaOuDesativa() const override { return f_.AtivaOuDesativa; }
  // Gives 0 when there is no list window, its query is closed, the column is absent or the value
  // is Null. FindField is used with a null test because the column may be missing.
  int AlteraTituloPagar() const override {
    if (!F_Titulo_Pagar || !F_Titulo_Pagar->Q_BloqueiaAlteracaoTitulo->Active()) return 0;
    korva::db::Field* c = F_Titulo_Pagar->Q_BloqueiaAlteracaoTitulo->FindField(QStringLiteral("ALTERA_TITULO_PAGAR"));
    return c && !c->IsNull() ? c->AsInteger() : 0;
  }
  bool ListaVisivel() const override { return F_Titulo_Pagar && F_Titulo_Pagar->isVisible(); }
  bool TituloDaLista() const override { return F_Titulo_Pagar && F_Titulo_Pagar->titulo; }
  // No value means the user has no employee row, which is different from a stored 0. Empty or
  // non-numeric text becomes 0.
  std::optional<int> AlterarDistribuicao() const override {
    const std::unique_ptr<korva::db::Params> r = BuscaRegistro(
        QStringLiteral("KORVA_RH.FUNCIONARIO"), QStringLiteral("ALTERAR_DISTRIBUICAO"), QStringLiteral("USERNAME"), {},
        UsuarioAtual());
    if (!r) return std::nullopt;
    return r->Items(0).AsString().toInt();
  }
  bool AlteraDistribuicao() const override { return f_.altera_distribuicao; }
  // Needs both an integration date and a record number other than 0; either one alone is not
  // enough.
  bool Integracao() const override {
    korva::db::Field& recno = linha().FieldByName(QStringLiteral("NUMERO_RECNO_DATAFLEX"));
    return !linha().FieldByName(QStringLiteral("DATA_INTEGRACAO")).IsNull() && !recno.IsNull() &&
           recno.AsFloat() != 0;
  }
  // Looks the column up in the table by the title's key instead of taking it from the row on
  // screen, which may hold edits not yet saved.
  QVariant armazenado(const char* coluna) const {
    return BuscaValor(QStringLiteral("KORVA_FIN.TITULO_PAGAR"), QString::fromLatin1(coluna),
                      QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), {}, chave());
  }
  // Tests for text only, so a stored 0 counts as present here, while Integracao treats 0 as none.
  bool RecnoArmazenado() const override { return !armazenado("NUMERO_RECNO_DATAFLEX").toString().isEmpty(); }
  QString SituacaoArmazenada() const override { return armazenado("SITUACAO_APROVACAO").toString(); }
  // Counts calendar days from the server's date, ignoring the time: on the 10th, a due date of the
  // 13th gives 3 and one of the 8th gives -2. A missing date gives 0, the same as due today.
  int DiasAteVencimentoOriginal() const override {
    const QDateTime v = linha().FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).AsDateTime();
    return v.isValid() ? DataHoraServidor().date().daysTo(v.date()) : 0;
  }
  bool TemPagamentos() const override { return f_.TemLinhas(f_.Q_Baixa); }
  bool Tributacao() const override { return !linha().FieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).IsNull(); }
  bool HabilitarDataEmissao() const override {
    return F_Titulo_Pagar && F_Titulo_Pagar->habilitarDataEmissao(*f_.MainTable);
  }
  // Controls are found by object name, so renaming one also means changing the rules that ask for
  // it; an unknown name passes a null pointer on.
  bool Habilitado(const QString& controle) const override {
    return framework::HabilitadoPelaRegra(f_.findChild<QObject*>(controle));
  }

private:
  TF_Titulo_Pagar_Detalhe& f_;
};

TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(korva::db::DataSource* DS_TituloPagar, QWidget* owner)
    : TCF_Titulo_Pagar_Detalhe(owner) {
  LigaTitulo(DS_TituloPagar);
  LigaDocumento();
  LigaFavorecido();
  DescreveModalidade();
  LigaOcorrencias();
  DescrevePagamentos();
  LigaAnexos();
  DescreveCusto();
  F_Titulo_Pagar_Detalhe_Custo = korva::ui::Form::Create<TF_Titulo_Pagar_Detalhe_Custo>(this);
  // A cost row's save writes the entry note's rows once the row is applied, before its commit.
  F_Titulo_Pagar_Detalhe_Custo->OnCommit = [this](int) {
    // Only a commit made while custoPendente_ is set touches the entry note.
    if (custoPendente_) GeraCustoNotaEntrada();
  };
  // The installments of the toolbar; the modality page's buttons, items and double click.
  b_parcela->OnClick = [this](QObject* s) { b_parcelaClick(s); };
  SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
  SpeedButton3->OnClick = [this](QObject* s) { SpeedButton3Click(s); };
  // The menu items press the buttons instead of calling the handlers, so both ways in share one
  // path.
  MenuItem1->OnClick = [this](QObject*) { SpeedButton1->Click(); };
  MenuItem2->OnClick = [this](QObject*) { SpeedButton2->Click(); };
  MenuItem3->OnClick = [this](QObject*) { SpeedButton3->Click(); };
  DBGrid3->OnDblClick = [this](QObject*) {
    // A double click must respect the rules that disabled the button, hence the test.
    if (SpeedButton2->isEnabled()) SpeedButton2->Click();
  };
}

// Dialogs already destroyed read as null in their QPointer, and deleting null does nothing, so
// none is deleted twice.
TF_Titulo_Pagar_Detalhe::~TF_Titulo_Pagar_Detalhe() {
  // The installment, occurrence, attachment and modality dialogs work on this window's rows, so
  // they go with the window: its own ones, which another list window's editor made since may no
  // longer be the ones the shared pointers name.
  for (const QPointer<QObject>& d : dialogos_) delete d.data();
}

void TF_Titulo_Pagar_Detalhe::FormCreate(QObject* Sender) {
  TCF_Titulo_Pagar_Detalhe::FormCreate(Sender);
  nao_gravou = false;
  MontaItensOrigem();
  F_GerarParcelasContasPagar = korva::ui::Form::Create<TF_GerarParcelasContasPagar>(this);
  F_Titulo_Pagar_Detalhe_Ocorrencia = korva::ui::Form::Create<TF_Titulo_Pagar_Detalhe_Ocorrencia>(
      DS_HistoricoOcorrencia, FonteTitulo());
  F_Titulo_Pagar_Detalhe_Anexos = korva::ui::Form::Create<TF_Titulo_Pagar_Detalhe_Anexos>(DS_TituloPagarAnexos);
  F_Titulo_Pagar_Detalhe_Modalidade =
      korva::ui::Form::Create<TF_Titulo_Pagar_Detalhe_Modalidade>(DS_Titulo_Modalidade, FonteTitulo());
  // Recorded while the shared pointers still name the dialogs just made here; the cost dialog is
  // not in this list.
  dialogos_ = {F_GerarParcelasContasPagar.data(), F_Titulo_Pagar_Detalhe_Ocorrencia.data(),
               F_Titulo_Pagar_Detalhe_Anexos.data(), F_Titulo_Pagar_Detalhe_Modalidade.data()};
  F_Titulo_Pagar_Detalhe_Anexos->OnCommit = [this](int Operacao) {
    if (Operacao == 0) Q_TituloPagarAnexosAfterPost(*Q_TituloPagarAnexos);
  };
}

// Seven origins, eight with the academic one; rules address them by position.
void TF_Titulo_Pagar_Detalhe::MontaItensOrigem() {
  // The two lists run in parallel: the caption at a position stands for the code at the same
  // position, so an origin must be added to both at the same place.
  QStringList itens{QStringLiteral("Notas de Entradas"), QStringLiteral("Contratos"), QStringLiteral("Adiantamento"),
                    QStringLiteral("Outras Despesas"), QStringLiteral("Previsões")};
  QStringList codigos{QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("D"),
                      QStringLiteral("P")};
  // The academic origin goes before the last two and shifts them: "Conversão" and "Folha
  // Pagamento" are at 5 and 6 without it, at 6 and 7 with it. A rule that uses these positions
  // must allow for both.
  if (configInteiro("utiliza_academico") == 1) {
    itens << QStringLiteral("Acadêmico");
    codigos << QStringLiteral("C");
  }
  itens << QStringLiteral("Conversão") << QStringLiteral("Folha Pagamento");
  codigos << QStringLiteral("O") << QStringLiteral("L");
  RG_Origem->SetItems(itens);
  RG_Origem->SetValues(codigos);
}

// A null or closed query counts as having no rows; the order of the tests keeps IsEmpty from being
// called on either.
bool TF_Titulo_Pagar_Detalhe::TemLinhas(const Query* q) const { return q && q->Active() && !q->IsEmpty(); }

void TF_Titulo_Pagar_Detalhe::RegrasDoPasso(int passo) {
  Contexto c(*this);
  titulo_regras::Aplica(*this, passo, c);
}

// An approved or visa'd title under payment approval: the user's right to change its cost split.
void TF_Titulo_Pagar_Detalhe::LeDireitoDistribuicao() {
  // The employee lookup runs last, only for an existing title in situation A or V with approval
  // switched on. In the other cases, and for a user without an employee row, altera_distribuicao
  // keeps its value.
  Contexto c(*this);
  if (c.Insercao() || c.Config("APROVACAO_PAGAMENTO") != 1) return;
  if (c.Situacao() != QLatin1String("A") && c.Situacao() != QLatin1String("V")) return;
  if (const std::optional<int> direito = c.AlterarDistribuicao()) altera_distribuicao = *direito != 0;
}

void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle() { RegrasDoPasso(titulo_regras::kPassoAtivaDesativaControle); }
void TF_Titulo_Pagar_Detalhe::HabilitaDataEmissao() { RegrasDoPasso(titulo_regras::kPassoHabilitaDataEmissao); }
void TF_Titulo_Pagar_Detalhe::desabilita_origem_avulso() { RegrasDoPasso(titulo_regras::kPassoDesabilitaOrigemAvulso); }
void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao() { RegrasDoPasso(titulo_regras::kPassoHabilitaOrigemPrevisao); }

// The local company of an entry-note title comes from the user's collection parameters.
void TF_Titulo_Pagar_Detalhe::SugereEmpresaLocal() {
  // For other origins neither the row nor the state of the local company controls is touched.
  if (!MainTable || MainTable->FieldByName(QStringLiteral("ORIGEM")).AsString() != QLatin1String("M")) return;
  std::unique_ptr<Query> q = std::make_unique<Query>(QStringLiteral("Data_Base"));
  // The inner join drops a parameter whose local company is not registered, so it counts as no
  // parameter. User names match whatever their case.
  q->SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ P.CODIGO_EMPRESA_LOCAL, E.RAZAO_SOCIAL\n"
      "  FROM KORVA_FIN.PARAMETRO_LOCAL_COBRANCA P\n"
      "  JOIN KORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA_LOCAL\n"
      " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
      "   AND UPPER(P.USUARIO) = UPPER(:USUARIO)"));
  q->ParamByName(QStringLiteral("CODIGO_EMPRESA"))
      .SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger());
  q->ParamByName(QStringLiteral("USUARIO")).SetValue(UsuarioAtual());
  q->Open();
  // With no parameter there is nothing to suggest, so the field and its search button are opened
  // for the user to choose.
  if (q->IsEmpty()) {
    framework::Habilita(DBEdit13, true);
    DBEdit13->SetColor(korva::ui::clWindow());
    framework::Habilita(B_Local, true);
    return;
  }
  korva::db::Field& local = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL"));
  // An empty local company counts as 0 and takes the suggestion too; a row not being changed
  // keeps what it has.
  if (EmEdicao() && (MainTable->State() == DataSetState::Insert || local.IsNull() || local.AsFloat() == 0)) {
    // On an edited title, a local company of 7 stays 7, while Null or 0 takes the parameter's; an
    // inserted row takes it whatever it holds.
    local.SetValue(q->FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).AsVariant());
    // The name is written together with the code so that the two agree in the row.
    MainTable->FieldByName(QStringLiteral("RAZAO_SOCIAL_LOCAL"))
        .SetValue(q->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsVariant());
  }
  // Locked whenever a parameter exists, even if the row kept a different local company.
  framework::Habilita(DBEdit13, false);
  DBEdit13->SetColor(korva::ui::clMenu());
  framework::Habilita(B_Local, false);
}

