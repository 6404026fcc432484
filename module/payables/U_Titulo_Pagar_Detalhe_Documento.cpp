// The header and "Documento" fields of the payable-title editor: the searches of the code
// fields, each field's exit rule, the origin group, the net value, the company permission and
// the re-read of the title after its occurrences.
#include <QScopeGuard>

#include "module/core/Rotinas.h"
#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_EntryGrid2.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/CodigoPesquisa.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "module/payables/U_Titulo_Pagar_Detalhe.h"
#include "module/banks/Comum.h"
#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/ui/ControlExtras.h"
#include "platform/ui/Prompts.h"

using korva::db::DataSetState;
using korva::db::Field;
using korva::db::Query;
using korva::ui::MsgType;

namespace {

// Passed to the queries that RG_OrigemClick builds and executes itself; the lookups elsewhere in
// these handlers go through AbreConsulta, BuscaValor or a search form.
const QString kBase = QStringLiteral("Data_Base");

// Shows a message with a single OK button and returns nothing. It does not stop the caller: a
// handler that must refuse the input throws korva::Abort after it, while
// DataDescontoAposVencimento only warns and lets its caller go on.
void aviso(const QString& texto, MsgType tipo) { korva::ui::MessageDlg(texto, tipo, korva::ui::mbOK); }

// An amount that is empty or 0 at its column's scale (cents; the discount to four decimals).
bool zero(const Field& f, int casas = kCasasValor) { return f.IsNull() || SinalValor(casas, f.AsFloat()) == 0; }
// Compares at the column's scale, not on the raw double, so that a residue such as 0.001 in a
// cents column does not count as an amount. DESCONTO has to be tested with kCasasTaxa: 0.0004 is a
// discount there, but would be lost at cents.
bool positivo(const Field& f, int casas = kCasasValor) { return SinalValor(casas, f.AsFloat()) > 0; }
// Reads a setting as a number, with 0 standing for a setting that has no value. Comparisons such
// as the replication test against 1 therefore come out false when nothing is configured.
int configInteiro(const char* coluna) {
  const QVariant v = LeValorConfig(QString::fromLatin1(coluna));
  return korva::db::isNull(v) ? 0 : v.toInt();
}

// Serves both the company and the local company search. The subquery limits the list to the same
// permitted companies that VerificaEmpresaPermitida checks on exit, so a company picked here also
// passes a code typed by hand would have to pass. The code is column 1, and the callers pass that
// position to the search.
const QString kEmpresas = QStringLiteral(
    "select /*PRG #4044*/ codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" from KORVA_FIS.empresa "
    "where codigo_empresa in (select * from KORVA.empresas_permitidas)");
// The kinds granted to the session user.
const QString kCondicaoEspecie = QStringLiteral(
    "EXISTS (SELECT 1 FROM KORVA_FIN.ESPECIE_TITULO_USUARIO EU\n"
    "         WHERE EU.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND EU.USUARIO = :USUARIO)");
// Lists active suppliers that have a row in the entity view. The name comes first and the code
// second, so b_FornecedorClick asks for column 2; changing the column order here means changing
// that number too.
const QString kFornecedores = QStringLiteral(
    "SELECT /*PRG #4044*/ F.razao_social \"Nome\", F.codigo_fornecedor \"Código\", F.cgc \"CNPJ\", "
    "F.nome_fantasia \"Nome Fantasia\" FROM KORVA_MAT.Fornecedor F, KORVA_VEN.v_entidade e "
    "WHERE F.situacao = 'A' and F.id_entidade = e.id_entidade ");
// Contracts of the supplier kinds: the title's supplier, or none of their own.
const QString kContratosDoFornecedor = QStringLiteral(
    "  FROM KORVA_FIN.CONTRATO C\n"
    "  JOIN KORVA_FIN.TIPO_CONTRATO T ON T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO\n"
    "  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NVL(C.CODIGO_FORNECEDOR, T.CODIGO_FORNECEDOR_TIT)\n"
    " WHERE T.TIPO IN ('FO', 'DP', 'CG')\n"
    "   AND (C.CODIGO_FORNECEDOR IS NULL OR C.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR)");
// Built from the shared FROM and WHERE part, which must stay declared above it because constants
// of one file are initialised in order. DBEdit18Exit appends its own AND to the same part, so the
// list and the exit check accept the same contracts. A title without a supplier matches only
// contracts that have none, since a comparison with NULL is not true in SQL.
const QString kContratos = QStringLiteral(
    "SELECT /*PRG #4044*/ C.CODIGO_EMPRESA \"Empresa\", C.ID_CONTRATO \"Contrato\", F.RAZAO_SOCIAL \"Fornecedor\",\n"
    "       C.DATA \"Emissão\", C.DATA_VENCIMENTO \"Vencimento\", C.VALOR \"Valor\"\n") +
                           kContratosDoFornecedor + QStringLiteral("\n ORDER BY C.ID_CONTRATO");
// Lists the enrolments of one company, reached through grade and course, because the company code
// is taken from the course. The enrolment id is the first column and is what b_MatriculaClick
// stores in DOCUMENTO.
const QString kMatriculas = QStringLiteral(
    "SELECT /*PRG #4044*/ M.ID_MATRICULA \"Matricula\", M.ANO \"Ano\", M.ID_PESSOA_MATRICULADA \"Código\",\n"
    "       P.NOME \"Aluno\", M.SITUACAO \"Situação\"\n"
    "  FROM KORVA_ACAD.MATRICULA M\n"
    "  JOIN KORVA_ACAD.PESSOA P ON P.ID_PESSOA = M.ID_PESSOA_MATRICULADA\n"
    "  JOIN KORVA_ACAD.SERIE S ON S.ID_SERIE = M.ID_SERIE\n"
    "  JOIN KORVA_ACAD.CURSO C ON C.ID_CURSO = S.ID_CURSO\n"
    " WHERE C.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    " ORDER BY P.NOME, M.ANO");

// The first-generation search over the caller's statement; Null when nothing was chosen.
QVariant pesquisaSimples(const QString& sql, int coluna, bool palavra, const QVariantMap& valores = {}) {
  // The query belongs to the shared search form and still holds the previous search, so it is
  // closed before its text is replaced. The parameters are set after the text because they belong
  // to the new statement. The result column counts from 1: with description first and code second,
  // 2 returns the code.
  Query& q = *F_PesquisaGlobal->Query;
  q.Close();
  q.SQL().SetText(sql);
  for (auto v = valores.cbegin(); v != valores.cend(); ++v) q.ParamByName(v.key()).SetValue(v.value());
  F_PesquisaGlobal->ResultField = coluna;
  F_PesquisaGlobal->WordSearch = palavra;
  return F_PesquisaGlobal->Open();
}

}  // namespace

// ---- what the handlers share

Field& TF_Titulo_Pagar_Detalhe::Campo(const char* nome) const {
  // For columns the title's dataset is expected to have. Columns that may be absent, such as
  // CONTRATO_CAMBIO, are looked up with FindField and tested for null instead.
  return MainTable->FieldByName(QString::fromLatin1(nome));
}

// The guard nearly every exit rule uses before writing to the row. Both Edit and Insert count as
// editing, and a missing MainTable counts as not editing.
bool TF_Titulo_Pagar_Detalhe::EmEdicao() const {
  return MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert);
}

// A title shown for viewing is never put into edit by the editor's own steps.
void TF_Titulo_Pagar_Detalhe::EditaLinha() {
  // Leaves a row already in Edit or Insert as it is, so calling it before each write does no harm.
  // In viewing mode it does nothing, and the caller cannot assume that the row is now editable.
  if (!EmEdicao() && !SomenteVisualizacao()) MainTable->Edit();
}

// Skips a control that is disabled, hidden or already active. The exit rules can therefore name
// the next field without knowing whether the current origin or currency shows it.
void TF_Titulo_Pagar_Detalhe::Foca(QWidget* controle) {
  if (controle->isEnabled() && controle->isVisible() && ActiveControl() != controle) controle->setFocus();
}

// The common end of the searches. A null choice means the search was cancelled and leaves the
// title untouched. Otherwise the row is put into edit before the field is written, and the field's
// exit rule runs at once, so the description beside the code is filled and the code is checked
// without waiting for the user to leave the field. The control is handed over as the sender, which
// lets the rule return the focus to it.
void TF_Titulo_Pagar_Detalhe::Escolhido(const QVariant& valor, const char* campo, QWidget* controle,
                                        void (TF_Titulo_Pagar_Detalhe::*saida)(QObject*)) {
  if (korva::db::isNull(valor)) return;
  EditaLinha();
  Campo(campo).SetValue(valor);
  if (saida) (this->*saida)(controle);
}

// The handlers bound by name.
void TF_Titulo_Pagar_Detalhe::LigaDocumento() {
  using T = TF_Titulo_Pagar_Detalhe;
  framework::LigaCodigoPesquisa(this, DBEdit20, b_Empresa, &T::b_EmpresaClick, &T::DBEdit20Exit);
  framework::LigaCodigoPesquisa(this, DBEdit13, B_Local, &T::B_LocalClick, &T::DBEdit13Exit);
  framework::LigaCodigoPesquisa(this, DBEdit15, B_Especie, &T::B_EspecieClick, &T::DBEdit15Exit);
  framework::LigaCodigoPesquisa(this, DBEdit2, b_Fornecedor, &T::b_FornecedorClick, &T::DBEdit2Exit);
  framework::LigaCodigoPesquisa(this, DBEdit4, b_indice, &T::b_indiceClick, &T::DBEdit4Exit);
  framework::LigaCodigoPesquisa(this, DBEdit10, b_Banco, &T::b_BancoClick, &T::DBEdit10Exit);
  framework::LigaCodigoPesquisa(this, DBEdit18, B_Contrato, &T::B_ContratoClick, &T::DBEdit18Exit);
  // The enrolment field has a search but no exit rule. The template arguments are spelled out
  // because a nullptr handler gives the compiler no type to deduce from.
  framework::LigaCodigoPesquisa<T, korva::ui::DbEdit>(this, dbdtDocumento, b_Matricula, &T::b_MatriculaClick, nullptr);
  dbdtDocumento->OnExit = nullptr;
  SpeedButton4->OnClick = [this](QObject* s) { SpeedButton4Click(s); };
  Edit2->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { Edit2KeyDown(s, k, m); };
  // Turns a member function into an event handler. The inner lambda copies this and the member
  // pointer, so it stays valid after LigaDocumento has returned; capturing h by reference would
  // leave it dangling.
  auto saida = [this](void (T::*h)(QObject*)) { return [this, h](QObject* s) { (this->*h)(s); }; };
  DBEdit1->OnExit = saida(&T::DBEdit1Exit);
  DBDateEdit2->OnExit = saida(&T::DBDateEdit2Exit);
  DBDateEdit3->OnExit = saida(&T::DBDateEdit3Exit);
  // The discount's last day shares the rule of DBEdit8, because that rule checks the day against
  // the due date and then reckons the net value again.
  DBDateEdit4->OnExit = saida(&T::DBEdit8Exit);
  DBEdit8->OnExit = saida(&T::DBEdit8Exit);
  DBEdit7->OnExit = saida(&T::DBEdit7Exit);
  DBEdit3->OnExit = saida(&T::DBEdit7Exit);
  dbMultaPerc->OnExit = saida(&T::dbMultaPercExit);
  dbMoraPerc->OnExit = saida(&T::dbMoraPercExit);
  DBEdit9->OnExit = saida(&T::DBEdit9Exit);
  DBEdit12->OnExit = saida(&T::DBEdit12Exit);
  dbEdtTaxaBoleto->OnExit = saida(&T::dbEdtTaxaBoletoExit);
  AdrockDBCalcEdit4->OnExit = saida(&T::AdrockDBCalcEdit4Exit);
  DBComboBox1->OnExit = saida(&T::DBComboBox1Exit);
  DBEdit16->OnExit = saida(&T::DBEdit16Exit);
  // The four events work together: entering stores the current item, a click applies the chosen
  // item and may go back to the stored one, a value change shows the fields that belong to ORIGEM,
  // and leaving moves on to the contract.
  RG_Origem->OnEnter = saida(&T::RG_OrigemEnter);
  RG_Origem->OnChange = saida(&T::RG_OrigemClick);
  RG_Origem->OnValueChange = saida(&T::RG_OrigemChange);
  RG_Origem->OnExit = saida(&T::RG_OrigemExit);
}

// ---- searches

void TF_Titulo_Pagar_Detalhe::b_EmpresaClick(QObject*) {
  // The code field is made active before the search opens. The other searches do the same with
  // their own fields.
  SetActiveControl(DBEdit20);
  Escolhido(F_PesquisaGlobal5->Open(kEmpresas, 1, 2, 1, pgWordSearch, {}), "CODIGO_EMPRESA", DBEdit20,
            &TF_Titulo_Pagar_Detalhe::DBEdit20Exit);
}

// Uses the same company list as b_EmpresaClick but writes CODIGO_EMPRESA_LOCAL and runs the local
// company's own exit rule.
void TF_Titulo_Pagar_Detalhe::B_LocalClick(QObject*) {
  SetActiveControl(DBEdit13);
  Escolhido(F_PesquisaGlobal5->Open(kEmpresas, 1, 2, 1, pgWordSearch, {}), "CODIGO_EMPRESA_LOCAL", DBEdit13,
            &TF_Titulo_Pagar_Detalhe::DBEdit13Exit);
}

void TF_Titulo_Pagar_Detalhe::B_EspecieClick(QObject*) {
  SetActiveControl(DBEdit15);
  // The condition names the kind table by the alias E, so any statement using it has to keep that
  // alias. The user name is trimmed and upper-cased exactly as in DBEdit15Exit; if the two
  // differed, a kind offered here could be refused on exit.
  const QVariant v = pesquisaSimples(
      QStringLiteral("SELECT /*PRG #4044*/ E.descricao \"Descrição\", E.Codigo_especie \"Código\"\n"
                     "  FROM KORVA_FIN.ESPECIE_TITULO E\n WHERE ") +
          kCondicaoEspecie + QStringLiteral("\n ORDER BY E.descricao"),
      2, false, {{QStringLiteral("USUARIO"), UsuarioAtual().trimmed().toUpper()}});
  Escolhido(v, "CODIGO_ESPECIE", DBEdit15, &TF_Titulo_Pagar_Detalhe::DBEdit15Exit);
}

void TF_Titulo_Pagar_Detalhe::b_FornecedorClick(QObject*) {
  SetActiveControl(DBEdit2);
  Escolhido(F_PesquisaGlobal5->Open(kFornecedores, 2, 1, 1, pgWordSearch, {}), "CODIGO_FORNECEDOR", DBEdit2,
            &TF_Titulo_Pagar_Detalhe::DBEdit2Exit);
}

void TF_Titulo_Pagar_Detalhe::b_indiceClick(QObject*) {
  SetActiveControl(DBEdit4);
  Escolhido(pesquisaSimples(QStringLiteral("SELECT /*PRG #4044*/ descricao \"Descricao\", codigo_indice \"Código\" "
                                           "FROM KORVA_FIN.Indice"),
                            2, false),
            "CODIGO_INDICE", DBEdit4, &TF_Titulo_Pagar_Detalhe::DBEdit4Exit);
}

void TF_Titulo_Pagar_Detalhe::b_BancoClick(QObject*) {
  SetActiveControl(DBEdit10);
  // The statement carries a :wordsearch parameter that pesquisaSimples does not fill. The true
  // passed as the last argument switches on the form's word search, which this parameter goes
  // with.
  Escolhido(pesquisaSimples(QStringLiteral("SELECT /*PRG #4044*/ Nome \"Banco\", Codigo_Banco \"Código\" "
                                           "FROM KORVA_FIN.Banco where nome like :wordsearch"),
                            2, true),
            "CODIGO_BANCO", DBEdit10, &TF_Titulo_Pagar_Detalhe::DBEdit10Exit);
}

// The table is only typed into "Tabela"; the cost page applies it.
void TF_Titulo_Pagar_Detalhe::SpeedButton4Click(QObject*) {
  SetActiveControl(Edit2);
  const QVariant v = F_PesquisaGlobal5->Open(
      QStringLiteral("SELECT /*PRG #4044*/ t.id_tabela_rateio \"Tabela\", t.descricao \"Descrição\" "
                     "FROM KORVA_GER.tabela_rateio t"),
      1, 2, 1, pgWordSearch, {});
  // Goes into the edit control, not into a field of the title, so the row is neither put into edit
  // nor changed by the choice.
  if (!korva::db::isNull(v)) Edit2->SetText(v.toString());
}

void TF_Titulo_Pagar_Detalhe::Edit2KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_F3) SpeedButton4->Click();
}

void TF_Titulo_Pagar_Detalhe::B_ContratoClick(QObject*) {
  SetActiveControl(DBEdit18);
  // The title's supplier is passed as a parameter, so the list depends on the supplier field being
  // filled first. No exit rule is run on the pick: the statement already applies the condition
  // that DBEdit18Exit would check.
  Escolhido(F_PesquisaGlobal5->Open(kContratos, 2, 1, 1, pgWordSearch, {},
                                    {{QStringLiteral("CODIGO_FORNECEDOR"), Campo("CODIGO_FORNECEDOR").AsVariant()}}),
            "ID_CONTRATO", DBEdit18, nullptr);
}

void TF_Titulo_Pagar_Detalhe::b_MatriculaClick(QObject*) {
  SetActiveControl(dbdtDocumento);
  const QVariant v = F_PesquisaGlobal5->Open(kMatriculas, 1, 1, 1, pgWordSearch, {},
                                             {{QStringLiteral("CODIGO_EMPRESA"), Campo("CODIGO_EMPRESA").AsVariant()}});
  // The id is stored as text in DOCUMENTO. A null result is passed on unconverted so that
  // Escolhido still recognises a cancelled search.
  Escolhido(korva::db::isNull(v) ? v : QVariant(v.toString()), "DOCUMENTO", dbdtDocumento, nullptr);
}

// ---- exit rules

void TF_Titulo_Pagar_Detalhe::VerificaEmpresaPermitida(int Codigo, QWidget* Controle) {
  // The permission is the presence of the company in empresas_permitidas. When it is missing, the
  // focus is moved before the exception is thrown, since nothing after the throw runs. Callers
  // rely on the exception to skip their remaining steps, so it must not be turned into a plain
  // message.
  if (!payables::AbreConsulta(QStringLiteral("select * from KORVA.empresas_permitidas where codigo_empresa = :codigo_empresa"),
            {{QStringLiteral("codigo_empresa"), Codigo}})
           ->IsEmpty())
    return;
  if (Controle) Foca(Controle);
  throw korva::Error(QStringLiteral("Empresa não permitida!"));
}

namespace {
// Returns an empty string when no name is found, because a null QVariant converts to one. The
// caller then overwrites the old name with an empty one instead of leaving the name of another
// company.
QString razaoSocial(const QVariant& empresa) {
  return BuscaValor(QStringLiteral("KORVA_FIS.EMPRESA"), QStringLiteral("Razao_social"), QStringLiteral("Codigo_Empresa"),
                    {}, empresa)
      .toString();
}
// An event may arrive with a sender that is null or not a widget; the field's own control is used
// then, so the focus has somewhere to go when the company is refused.
QWidget* controleDe(QObject* Sender, QWidget* padrao) {
  auto* w = qobject_cast<QWidget*>(Sender);
  return w ? w : padrao;
}
}  // namespace

void TF_Titulo_Pagar_Detalhe::DBEdit20Exit(QObject* Sender) {
  if (DBEdit20->Text().trimmed().isEmpty() || !EmEdicao()) return;
  // The check comes before the writes, so a refused company leaves the displayed name unchanged.
  // Text that is not a number becomes 0 through toInt and is looked up as company 0.
  VerificaEmpresaPermitida(DBEdit20->Text().trimmed().toInt(), controleDe(Sender, DBEdit20));
  SugereEmpresaLocal();
  Campo("RAZAO_SOCIAL_EMPRESA").SetAsString(razaoSocial(Campo("CODIGO_EMPRESA").AsVariant()));
}

void TF_Titulo_Pagar_Detalhe::DBEdit13Exit(QObject* Sender) {
  // An empty local company is accepted without a check, and a title that is only being viewed is
  // not checked either.
  if (DBEdit13->Text().trimmed().isEmpty() || !EmEdicao()) return;
  VerificaEmpresaPermitida(DBEdit13->Text().trimmed().toInt(), controleDe(Sender, DBEdit13));
  Campo("RAZAO_SOCIAL_LOCAL").SetAsString(razaoSocial(Campo("CODIGO_EMPRESA_LOCAL").AsVariant()));
}

// A kind the session user is not granted is refused, also an empty one.
void TF_Titulo_Pagar_Detalhe::DBEdit15Exit(QObject*) {
  QString descricao;
  if (!DBEdit15->Text().trimmed().isEmpty() && EmEdicao())
    descricao = BuscaValor(QStringLiteral("KORVA_FIN.ESPECIE_TITULO E"), QStringLiteral("E.Descricao"),
                           QStringLiteral("E.Codigo_Especie"), kCondicaoEspecie, Campo("CODIGO_ESPECIE").AsVariant(),
                           {{QStringLiteral("USUARIO"), UsuarioAtual().trimmed().toUpper()}})
                    .toString();
  // An empty description stands for several cases: an empty code, a code not found, a kind not
  // granted to the user, and a row that is not being edited, for which the lookup is not even
  // made. All of them end in Abort, so the write after this block is reached only while editing.
  if (descricao.isEmpty()) {
    aviso(QStringLiteral("Espécie de título não permitida para o usuário! Por favor, verifique!"),
          MsgType::Information);
    DBEdit15->clear();
    // A viewed row cannot be written: only its field shows the refusal.
    if (EmEdicao()) {
      Campo("CODIGO_ESPECIE").Clear();
      Campo("DESCRICAO_ESPECIE_TITULO").Clear();
    }
    // Stops the exit after the message has been shown and the code emptied; without it the code
    // below would write an empty description.
    throw korva::Abort();
  }
  Campo("DESCRICAO_ESPECIE_TITULO").SetAsString(descricao);
}

// Replaces accented vowels by their plain letter and a group of symbols by a dot, one character
// for one, so the length stays the same. "Nº 12Á" becomes "N. 12A". Characters not in the table,
// such as Ç, pass unchanged. None of the replacement characters appears in a search column, so the
// order of the rows does not matter; a new row has to keep that property.
QString TF_Titulo_Pagar_Detalhe::TrocaCaracteresNumero(const QString& Texto) {
  static const std::pair<QString, QChar> tabela[] = {
      {QStringLiteral("$@^`~ª´º"), QLatin1Char('.')},
      {QStringLiteral("ÀÁÂÃÄ"), QLatin1Char('A')}, {QStringLiteral("ÈÉÊË"), QLatin1Char('E')},
      {QStringLiteral("ÌÍÎÏ"), QLatin1Char('I')},  {QStringLiteral("ÒÓÔÕÖ"), QLatin1Char('O')},
      {QStringLiteral("ÙÚÛÜ"), QLatin1Char('U')},  {QStringLiteral("àáâãä"), QLatin1Char('a')},
      {QStringLiteral("èéêë"), QLatin1Char('e')},  {QStringLiteral("ìíîï"), QLatin1Char('i')},
      {QStringLiteral("òóôõö"), QLatin1Char('o')}, {QStringLiteral("ùúûü"), QLatin1Char('u')}};
  QString saida = Texto;
  for (QChar& c : saida)
    for (const auto& [de, para] : tabela)
      if (de.contains(c)) c = para;
  return saida;
}

void TF_Titulo_Pagar_Detalhe::DBEdit1Exit(QObject*) {
  const QString numero = TrocaCaracteresNumero(DBEdit1->Text());
  Field& f = Campo("NUMERO_TITULO");
  // Returns without touching the row when the field, the typed text and the converted number all
  // agree. Otherwise merely passing through the field would put the title into edit.
  if (f.AsString() == numero && numero == DBEdit1->Text()) return;
  EditaLinha();
  f.SetAsString(numero);
}

void TF_Titulo_Pagar_Detalhe::DBEdit2Exit(QObject*) {
  if (DBEdit2->Text().trimmed().isEmpty() || !EmEdicao()) return;
  // Only a supplier whose own column says 'A' is found. The blocked state comes from the
  // SITUACAO_FORNECEDOR function under the alias SITUACAO, so the value tested further down is not
  // the column used in the WHERE.
  auto q = payables::AbreConsulta(QStringLiteral("SELECT /*PRG #4044*/ F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, F.CGC,\n"
                               "       KORVA_MAT.SITUACAO_FORNECEDOR(F.CODIGO_FORNECEDOR) SITUACAO, F.TIPO_PESSOA,\n"
                               "       F.ID_ENTIDADE\n"
                               "  FROM KORVA_MAT.FORNECEDOR F\n"
                               " WHERE F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR AND F.SITUACAO = 'A'"),
                {{QStringLiteral("CODIGO_FORNECEDOR"), Campo("CODIGO_FORNECEDOR").AsVariant()}});
  if (q->IsEmpty()) {
    Campo("RAZAO_SOCIAL_FORNECEDOR").Clear();
    return;
  }
  auto de = [&q](const char* c) { return q->FieldByName(QString::fromLatin1(c)).AsVariant(); };
  // The supplier's data is copied before the two refusals below, so the message appears with the
  // supplier's name already in the title. The refusals stop the exit but do not undo these writes.
  Campo("RAZAO_SOCIAL_FORNECEDOR").SetValue(de("RAZAO_SOCIAL"));
  Campo("CGC_FORNECEDOR").SetValue(de("CGC"));
  Campo("TIPO_PESSOA_FORNECEDOR").SetValue(de("TIPO_PESSOA"));
  const Field& entidade = q->FieldByName(QStringLiteral("ID_ENTIDADE"));
  // A supplier without an entity skips this test. An inactive entity refuses the supplier even
  // though the supplier's own row is active.
  if (!entidade.IsNull() && EntidadeAtiva(entidade.AsFloat()) == 0) {
    aviso(QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
                         "Entidades! "),
          MsgType::Error);
    throw korva::Abort();
  }
  if (de("SITUACAO").toString() == QLatin1String("B")) {
    korva::ui::MessageBox(QStringLiteral("Não é possível realizar esta operação com um fornecedor bloqueado"),
                          QStringLiteral("Fornecedor bloqueado"), MsgType::Warning, korva::ui::mbOK);
    Foca(DBEdit2);
    throw korva::Abort();
  }
}

void TF_Titulo_Pagar_Detalhe::DBEdit18Exit(QObject*) {
  // The contract is checked only for origin T, the same origin for which RG_OrigemChange shows the
  // field. An empty contract is accepted.
  if (Campo("ORIGEM").AsString() != QLatin1String("T") || DBEdit18->Text().trimmed().isEmpty() || !EmEdicao()) return;
  if (!payables::AbreConsulta(QStringLiteral("SELECT 1\n") + kContratosDoFornecedor + QStringLiteral("\n   AND C.ID_CONTRATO = :ID_CONTRATO"),
            {{QStringLiteral("CODIGO_FORNECEDOR"), Campo("CODIGO_FORNECEDOR").AsVariant()},
             {QStringLiteral("ID_CONTRATO"), Campo("ID_CONTRATO").AsVariant()}})
           ->IsEmpty())
    return;
  aviso(QStringLiteral("Este contrato não pertence a este fornecedor !"), MsgType::Warning);
  Foca(DBEdit18);
  throw korva::Abort();
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit(QObject*) {
  // Offers the original due date as the due date, but only while the due date is empty and its
  // field can be used. A date already entered is never replaced.
  if (!DBDateEdit3->isEnabled() || !DBDateEdit3->isVisible() || !Campo("DATA_VENCIMENTO").IsNull()) return;
  const Field& original = Campo("DATA_VENCIMENTO_ORIGINAL");
  if (original.IsNull() || !EmEdicao()) return;
  Campo("DATA_VENCIMENTO").SetValue(original.AsVariant());
}

// The discount's last day after the due date is refused: the day is emptied.
void TF_Titulo_Pagar_Detalhe::DataDescontoAposVencimento() {
  const Field& desconto = Campo("DATA_DESCONTO");
  const Field& vencimento = Campo("DATA_VENCIMENTO");
  // Only the calendar dates are compared, so a time of day cannot cause a refusal, and the due
  // date itself is allowed. With a due date of 10 May, a discount until 10 May passes and one
  // until 11 May is emptied. If either date is missing there is nothing to compare.
  if (desconto.IsNull() || vencimento.IsNull() || desconto.AsDateTime().date() <= vencimento.AsDateTime().date())
    return;
  aviso(QStringLiteral("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!"),
        MsgType::Information);
  if (EmEdicao()) Campo("DATA_DESCONTO").Clear();
  Foca(DBDateEdit4);
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit(QObject*) {
  // The due date is compulsory, so leaving it empty aborts the exit. The discount check follows
  // because moving the due date earlier can make a discount day that was valid until now too late.
  if (Campo("DATA_VENCIMENTO").IsNull()) {
    aviso(QStringLiteral("Atenção! Informe a data de vencimento! "), MsgType::Information);
    Foca(DBDateEdit3);
    throw korva::Abort();
  }
  DataDescontoAposVencimento();
}

void TF_Titulo_Pagar_Detalhe::DBEdit8Exit(QObject*) {
  // The date check does not throw, so the net value is reckoned in either case. It has to come
  // first: it may empty DATA_DESCONTO, and the calculation should start from the row as it then
  // stands.
  DataDescontoAposVencimento();
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit4Exit(QObject*) {
  if (EmEdicao()) {
    if (!DBEdit4->Text().trimmed().isEmpty()) {
      Campo("DESCRICAO_INDICE")
          .SetAsString(BuscaValor(QStringLiteral("KORVA_FIN.indice"), QStringLiteral("Descricao"),
                                  QStringLiteral("Codigo_indice"), {}, Campo("CODIGO_INDICE").AsVariant())
                           .toString());
    } else {
      aviso(QStringLiteral("Moeda Inválida"), MsgType::Warning);
      Foca(DBEdit4);
    }
    // Gives the other amounts the display format of VALOR, so that they are shown alike after the
    // currency has changed.
    const QString formato = Campo("VALOR").DisplayFormat();
    for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"}) Campo(c).SetDisplayFormat(formato);
  }
  const Field& indice = Campo("CODIGO_INDICE");
  // True for a currency that is neither the national one nor the first foreign one. If the
  // settings held 1 and 2, index 3 would show today's rate and its label, while 1, 2 or an empty
  // index would hide them. Visibility is set outside the editing test, so a viewed title gets it
  // too.
  const bool terceira = !indice.IsNull() && indice.AsInteger() != configInteiro("MOEDA_NACIONAL") &&
                        indice.AsInteger() != configInteiro("MOEDA_ESTRANGEIRA1");
  if (terceira && EmEdicao())
    Campo("COTACAO_DIA").SetValue(payables::AbreConsulta(QStringLiteral(
        "SELECT /*PRG #4044*/ trunc(sysdate) || ' - ' || TO_CHAR(KORVA_FIN.valor_indice(:codigo_indice,TRUNC(SYSDATE)),"
        "'FM9990D000') Cotacao_Dia From dual"), {{QStringLiteral("codigo_indice"), indice.AsVariant()}})
                                      ->FieldAt(0)
                                      .AsVariant());
  Label45->setVisible(terceira);
  DBText28->setVisible(terceira);
  VerificaFechamentoCambio();
  // Any currency other than the national one switches the panels, including the first foreign one,
  // for which the rate label above stays hidden.
  if (indice.AsInteger() != configInteiro("MOEDA_NACIONAL")) {
    ConfiguraPaineisMoeda(true);
    lbMoedaEstrangeira->setText(CifraMoeda(indice.AsVariant()));
  } else {
    ConfiguraPaineisMoeda(false);
  }
}

void TF_Titulo_Pagar_Detalhe::DBEdit10Exit(QObject*) {
  if (DBEdit10->Text().trimmed().isEmpty() || !EmEdicao()) return;
  Campo("NOME_BANCO").SetAsString(BuscaValor(QStringLiteral("KORVA_FIN.Banco"), QStringLiteral("Nome"),
                                             QStringLiteral("Codigo_Banco"), {}, Campo("CODIGO_BANCO").AsVariant())
                                      .toString());
}

// A new title's amounts in national currency follow its value and today's rate.
void TF_Titulo_Pagar_Detalhe::DBEdit7Exit(QObject*) {
  GeraCustoTituloPagar();
  // These two exits run again because penalty and daily interest are percentages of the value that
  // has just changed. They must come before the assignments below: both can reach
  // Calcula_Valor_Liquido, which writes VALOR_ATUALIZADO from the stored title and would replace
  // the amount set here for the new one.
  dbMultaPercExit(dbMultaPerc);
  dbMoraPercExit(dbMoraPerc);
  if (MainTable->State() != DataSetState::Insert) return;
  const double valor = Campo("VALOR").AsFloat();
  // For index 1 the product with the rate goes to VALOR_TOTAL and the typed value to VALOR_TITULO;
  // for other currencies it is the reverse. A value of 100 in another currency at a rate of 5
  // gives VALOR_TOTAL 100, VALOR_TITULO 500, VALOR_ATUALIZADO 500 and VALOR_ABERTO 100.
  const double taxa = CotacaoIndice(Campo("CODIGO_INDICE").AsVariant());
  const double convertido = korva::db::decimalValue(valor * taxa);
  const bool nacional = Campo("CODIGO_INDICE").AsInteger() == 1;
  Campo("VALOR_TOTAL").SetAsFloat(nacional ? convertido : valor);
  Campo("VALOR_TITULO").SetAsFloat(nacional ? valor : convertido);
  Campo("VALOR_ATUALIZADO").SetAsFloat(convertido);
  Campo("VALOR_ABERTO").SetAsFloat(valor);
  // The rates of the currency now chosen, on the emission date.
  Q_Cotacao->Close();
  // Closing and opening again makes the query run anew, so the rates are not those read for an
  // earlier choice. If it returns no row, the two rate fields keep what they had.
  Q_Cotacao->Open();
  if (!Q_Cotacao->IsEmpty()) {
    Campo("VALOR_CAMBIO").SetValue(Q_Cotacao->FieldByName(QStringLiteral("VALOR_CAMBIO")).AsVariant());
    Campo("COTACAO_HOJE").SetValue(Q_Cotacao->FieldByName(QStringLiteral("COTACAO_HOJE")).AsVariant());
  }
}

void TF_Titulo_Pagar_Detalhe::dbMultaPercExit(QObject*) {
  // A penalty of 2 percent on a value of 1500 gives 30. Without a positive percentage the amount
  // is left alone, so a penalty typed directly as an amount is kept.
  if (positivo(Campo("JUROS_MULTA")) && EmEdicao())
    Campo("MULTA").SetAsFloat(korva::db::decimalValue(Campo("JUROS_MULTA").AsFloat() * Campo("VALOR").AsFloat() / 100));
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbMoraPercExit(QObject*) {
  if (!EmEdicao()) return;
  if (positivo(Campo("JUROS_MORA")))
    Campo("MORA_DIARIA")
        .SetAsFloat(korva::db::decimalValue(Campo("JUROS_MORA").AsFloat() * Campo("VALOR").AsFloat() / 100));
  // The counterpart of DBEdit12Exit: here the daily interest wins and the interest amount is
  // cleared, there the amount wins. Of the two fields, the one left last is kept.
  if (!zero(Campo("MORA_DIARIA")) && !zero(Campo("VALOR_JUROS"))) Campo("VALOR_JUROS").SetAsFloat(0);
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit9Exit(QObject*) { Calcula_Valor_Liquido(); }

// An interest amount and a daily late interest exclude each other.
void TF_Titulo_Pagar_Detalhe::DBEdit12Exit(QObject*) {
  if (!EmEdicao()) return;
  if (!zero(Campo("VALOR_JUROS")) && !zero(Campo("MORA_DIARIA"))) {
    Campo("MORA_DIARIA").SetAsFloat(0);
    // The percentage is cleared together with the daily amount. If it stayed, the next
    // dbMoraPercExit, which DBEdit7Exit also calls, would work out the daily interest again and
    // then clear the interest amount just entered.
    Campo("JUROS_MORA").SetAsFloat(0);
  }
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit(QObject*) {
  if (EmEdicao() && !zero(Campo("TAXA_BOLETO"))) Calcula_Valor_Liquido();
}

// A discount and a daily discount exclude each other; a discount has its kind and last day.
void TF_Titulo_Pagar_Detalhe::AdrockDBCalcEdit4Exit(QObject*) {
  if (!EmEdicao()) return;
  // The discount is tested at its own finer scale, the daily discount at cents. A discount opens
  // its last day and its kind and leads the focus to the kind; without one the day is emptied,
  // both controls are closed and the focus jumps to the daily discount.
  if (!zero(Campo("DESCONTO"), kCasasTaxa)) {
    framework::Habilita(DBDateEdit4, true);
    framework::Habilita(DBComboBox1, true);
    DBComboBox1->SetColor(korva::ui::clWindow());
    Foca(DBComboBox1);
    if (!zero(Campo("DESCONTO_DIARIO"))) Campo("DESCONTO_DIARIO").SetAsFloat(0);
  } else {
    Campo("DATA_DESCONTO").Clear();
    framework::Habilita(DBDateEdit4, false);
    framework::Habilita(DBComboBox1, false);
    DBComboBox1->SetColor(korva::ui::clMenu());
    Foca(DBEdit16);
  }
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBComboBox1Exit(QObject*) {
  if (!EmEdicao()) return;
  // Repeats the discount rule when the kind is left, now sending the focus on to the last day. Its
  // own control is not disabled here, unlike in AdrockDBCalcEdit4Exit.
  if (!zero(Campo("DESCONTO"), kCasasTaxa)) {
    framework::Habilita(DBDateEdit4, true);
    Foca(DBDateEdit4);
    if (!zero(Campo("DESCONTO_DIARIO"))) Campo("DESCONTO_DIARIO").SetAsFloat(0);
  } else {
    Campo("DATA_DESCONTO").Clear();
    framework::Habilita(DBDateEdit4, false);
    Foca(DBEdit16);
  }
  Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit16Exit(QObject*) {
  if (!EmEdicao()) return;
  // The opposite direction of AdrockDBCalcEdit4Exit: a daily discount entered here removes the
  // discount and its last day, so the field left last decides. Both have to be positive for
  // anything to be cleared.
  if (positivo(Campo("DESCONTO_DIARIO")) && positivo(Campo("DESCONTO"), kCasasTaxa)) {
    Campo("DESCONTO").SetAsFloat(0);
    Campo("DATA_DESCONTO").Clear();
  }
  Calcula_Valor_Liquido();
}

// The stored title's updated value; the net value as the currency page reckons it.
void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido() {
  // Parameters are replaced while the query is closed, and opening it reads the stored title
  // again. This happens for a viewed title too; only the writes below need editing.
  // VALOR_ATUALIZADO therefore comes from the database and becomes null when no row is found,
  // while VALOR_LIQUIDO comes from CalculaValorAberto.
  Q_ValorAtualizado->Close();
  Q_ValorAtualizado->ParamByName(QStringLiteral("sequencial_titulo_pagar"))
      .SetValue(Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant());
  Q_ValorAtualizado->Open();
  if (!EmEdicao()) return;
  Campo("VALOR_ATUALIZADO").SetValue(Q_ValorAtualizado->IsEmpty()
                                         ? QVariant()
                                         : Q_ValorAtualizado->FieldByName(QStringLiteral("VALOR_ATUALIZADO")).AsVariant());
  Campo("VALOR_LIQUIDO").SetAsFloat(CalculaValorAberto());
}

// ---- origin group

void TF_Titulo_Pagar_Detalhe::RG_OrigemEnter(QObject*) { oldOrigem = RG_Origem->ItemIndex(); }

void TF_Titulo_Pagar_Detalhe::RG_OrigemClick(QObject*) {
  const int item = RG_Origem->ItemIndex();
  // The first three items are the origins with invoices: they show the invoice page and close the
  // company field.
  const bool notas = item == 0 || item == 1 || item == 2;
  PageControl1->SetTabVisible(TabSheet6, notas);
  framework::Habilita(DBEdit20, !notas);
  if (item == 0 && EmEdicao()) Campo("ORIGEM").SetAsString(QStringLiteral("M"));
  // For an existing title the replication setting decides last and overrides the state just given
  // to the company field. The colours are set after it so that they match the final state.
  if (MainTable->State() == DataSetState::Edit) {
    const bool replicacao = configInteiro("utiliza_replicacao_dados") == 1;
    framework::Habilita(DBEdit20, !replicacao);
    framework::Habilita(b_Empresa, !replicacao);
    DBEdit20->SetReadOnly(replicacao);
  }
  for (korva::ui::DbEdit* e : {DBEdit2, DBEdit20})
    e->SetColor(framework::HabilitadoPelaRegra(e) ? korva::ui::clWindow() : korva::ui::clBtnFace());
  SugereEmpresaLocal();
  // The question is asked only when the new item has no invoices and the open invoice query still
  // has rows. An index of -1, no item chosen, also ends here.
  if (item <= 2 || !Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty()) return;
  if (korva::ui::MessageDlg(QStringLiteral("As notas relacionadas ao título serão excluidas!\r\nConfirma a exclusão?"),
                            MsgType::Warning, korva::ui::mbYesNo) == korva::ui::mrYes) {
    // The link goes at once, outside the title's own changes.
    const QVariantMap chave{{QStringLiteral("T"), Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant()}};
    // Both statements are keyed by the title alone: the first removes the title's reference to the
    // invoice, the second the due-date rows that tie invoices to it. The invoice query is then
    // reopened so that the page no longer lists them.
    for (const QString& sql :
         {QStringLiteral("UPDATE KORVA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL WHERE SEQUENCIAL_TITULO_PAGAR = :T"),
          QStringLiteral("DELETE FROM KORVA_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :T")}) {
      Query q(kBase);
      q.SQL().SetText(sql);
      q.ParamByName(QStringLiteral("T")).SetValue(chave.value(QStringLiteral("T")));
      q.ExecSQL();
    }
    Q_NotaEntrada->Close();
    Q_NotaEntrada->Open();
  } else {
    // Goes back to the item stored by RG_OrigemEnter, so the selection again agrees with the
    // invoices that were kept.
    RG_Origem->SetItemIndex(oldOrigem);
    RG_Origem->update();
    Foca(RG_Origem);
  }
}

// Works from the stored ORIGEM and not from the selected item, so it also fits a title that has
// just been loaded. M, T and A show the invoice page, T shows the contract unless the title has an
// exchange contract, and C shows the enrolment document. A dataset without CONTRATO_CAMBIO is
// treated as having none.
void TF_Titulo_Pagar_Detalhe::RG_OrigemChange(QObject*) {
  if (!MainTable) return;
  const QString origem = Campo("ORIGEM").AsString();
  const bool notas = origem == QLatin1String("M") || origem == QLatin1String("T") || origem == QLatin1String("A");
  Label32->setVisible(notas);
  PageControl1->SetTabVisible(TabSheet6, notas);
  Field* cambio = MainTable->FindField(QStringLiteral("CONTRATO_CAMBIO"));
  const bool contrato = origem == QLatin1String("T") && (!cambio || cambio->AsInteger() == 0);
  for (QWidget* w : std::initializer_list<QWidget*>{Label40, DBEdit18, B_Contrato}) w->setVisible(contrato);
  const bool academico = origem == QLatin1String("C");
  for (QWidget* w : std::initializer_list<QWidget*>{lblDocumento, dbdtDocumento, b_Matricula}) w->setVisible(academico);
}

// Uses the same condition that makes the contract visible in RG_OrigemChange; the two have to be
// changed together. Foca ignores the request if the field cannot take the focus.
void TF_Titulo_Pagar_Detalhe::RG_OrigemExit(QObject*) {
  Field* cambio = MainTable ? MainTable->FindField(QStringLiteral("CONTRATO_CAMBIO")) : nullptr;
  if (MainTable && Campo("ORIGEM").AsString() == QLatin1String("T") &&
      (!cambio || cambio->AsInteger() == 0))
    Foca(DBEdit18);
}

// ---- re-read after occurrences

void TF_Titulo_Pagar_Detalhe::RecarregaTitulo() {
  const QVariant chave = Campo("SEQUENCIAL_TITULO_PAGAR").AsVariant();
  // Runs on each way out, including the early return for an empty result and an exception, so the
  // cost query is reopened and the header fields are locked in any case. Because it runs last,
  // ORIGEM is read after the re-read and the invoice page follows the new value. The key is
  // declared before the guard, so the reference to it is still valid then.
  auto depois = qScopeGuard([&] {
    Q_Custo_Titulo_Pagar->Close();
    Q_Custo_Titulo_Pagar->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
    Q_Custo_Titulo_Pagar->Open();
    for (QObject* c : std::initializer_list<QObject*>{RG_Origem, DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1,
                                                      DBDateEdit2, DBDateEdit3, DBEdit4, b_indice, DBEdit7, DBEdit2,
                                                      b_Fornecedor})
      framework::Habilita(c, false);
    const QString origem = Campo("ORIGEM").AsString();
    const bool notas = origem == QLatin1String("M") || origem == QLatin1String("T") || origem == QLatin1String("A");
    Label32->setVisible(notas);
    PageControl1->SetTabVisible(TabSheet6, notas);
  });
  // Every column the title's save writes comes back with the title's version: what the
  // occurrence changed is the editor's now, and its next save is no overwrite of it.
  auto lido = payables::AbreConsulta(QStringLiteral(
      "SELECT /*PRG #4043*/ T.SEQUENCIAL_TITULO_PAGAR, T.CODIGO_OBJETO_CUSTO, T.CODIGO_EMPENHO, T.CODIGO_FORNECEDOR,\n"
      "       T.DATA_EMISSAO, T.DATA_VENCIMENTO_ORIGINAL, T.DATA_VENCIMENTO, T.VALOR, T.NUMERO_TITULO, T.MULTA,\n"
      "       T.MORA_DIARIA, T.DESCONTO, T.DATA_DESCONTO, T.DATA_BAIXA, T.VALOR_PAGO, T.SEQUENCIAL_ESPECIE_TITULO,\n"
      "       T.ORIGEM, T.JUSTIFICATIVA, T.USUARIO_BAIXA, T.ABATIMENTO, T.DESPESAS, T.CODIGO_EMPRESA, T.CODIGO_INDICE,\n"
      "       T.NUMERO_TITULO_BANCO, T.CODIGO_TIPO_BAIXA, T.NUMERO_RECNO_DATAFLEX, T.CODIGO_USUARIO, T.CODIGO_BANCO,\n"
      "       T.DESCONTO_DIARIO, T.SEQUENCIAL_NOTA_ENTRADA, T.JUROS_MULTA, T.JUROS_MORA, T.FINALIDADE_CHEQUE,\n"
      "       T.OBSERVACAO, T.FINALIDADE_TITULO, T.CODIGO_REPRESENTANTE, T.CODIGO_CLIENTE, T.PEDIDO_CHEQUE,\n"
      "       T.CODIGO_BANCO_FORNECEDOR, T.CODIGO_AGENCIA_FORNECEDOR, T.DIGITO_AGENCIA_FORNECEDOR,\n"
      "       T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR, T.NOSSO_NUMERO, T.ANO_NOSSO_NUMERO,\n"
      "       T.STATUS_PAGFOR, T.DATA_BAIXA_PAGFOR, T.CARTEIRA, T.VALOR_DOCUMENTO, T.FATOR_VENCIMENTO,\n"
      "       T.MODALIDADE_PAGAMENTO, T.CAMPO_LIVRE, T.FINALIDADE_DOC, T.DIGITO_CODIGO_BARRA, T.TIPO_DOCUMENTO,\n"
      "       T.USUARIO_APROVACAO_PAGTO, T.DATA_APROVACAO_PAGTO, T.INSTRUCAO, T.ID_CONTRATO, T.VALOR_JUROS,\n"
      "       T.SITUACAO_APROVACAO, T.DOCUMENTO, T.USUARIO_CRIACAO, T.CODIGO_EMPRESA_LOCAL, T.TIPO_CONTA,\n"
      "       T.USUARIO_REDIRECIONAMENTO, T.DATA_INTEGRACAO, T.DATA_ENVIO, T.DATA_CRIACAO, T.RAZAO_SOCIAL_FAVORECIDO,\n"
      "       T.TIPO_PESSOA_FAVORECIDO, T.CNPJ_CPF_FAVORECIDO, T.VALOR_CARTEIRA, T.EXCLUIR_FLUXO_CAIXA,\n"
      "       T.DATA_REDIRECIONAMENTO, T.TAXA_BOLETO, T.TIPO_DESCONTO, T.DATA_FECHAMENTO_CAMBIO,\n"
      "       T.VALOR_FECHAMENTO_CAMBIO, T.COMPRA_GADO_APROVADA, T.ID_INTEGRACAO_CONTABIL, T.ID_BOLETIM_OCORRENCIA_DEV,\n"
      "       T.ID_BOLETIM_OCORRENCIA_GNRE, T.SEQUENCIAL_TRIBUTACAO_ENTRADA, T.CODIGO_FAVORECIDO, T.ID_CTE_VIAGEM,\n"
      "       T.TITULO_ICMS_FRETE, T.ID_ADIANTAMENTO_FORNECEDOR, T.PAGAMENTO_ANTECIPADO_LIBERADO, T.SEQUENCIAL_ROMANEIO,\n"
      "       T.OBSERVACAO_PAGFOR, T.ID_CONTA_CORRENTE_ENTIDADE, T.ID_CONTRATO_CAMBIO, T.ID_ORDEM_VENDA,\n"
      "       T.VERSAO_REGISTRO, T.VERSAO_REGISTRO_ANTERIOR, E.CODIGO_ESPECIE,\n"
      "       KORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_LIQUIDO,\n"
      "       KORVA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_PAGAR, TRUNC(SYSDATE)) VALOR_ATUALIZADO\n"
      "  FROM KORVA_FIN.ESPECIE_TITULO E, KORVA_FIN.TITULO_PAGAR T\n"
      " WHERE E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
      "   AND T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR"),
                   {{QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave}});
  // The join requires a kind, so a title that is gone or has no kind gives no row. The values in
  // the editor then stay as they were and the row is not put into edit here.
  if (lido->IsEmpty()) return;
  framework::GravaValoresLidos(*MainTable, [&] {
    // Values are matched by column name, and columns the editor's dataset does not have are
    // skipped. An alias in the statement therefore has to equal the field's name, as VALOR_LIQUIDO
    // and CODIGO_ESPECIE do, or the value is silently left out.
    for (Field* f : lido->Fields())
      if (Field* destino = MainTable->FindField(f->FieldName())) destino->SetValue(f->AsVariant());
  });
  // The row is put into edit only after the values read have been stored, so that editing starts
  // from the current state of the title.
  MainTable->Edit();
}
