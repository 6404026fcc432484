/*
 * Looks up postal codes at a web service, either one code directly or a list by address, and
 * records new cities and codes in the local tables. Pesquisa shows the dialog, B_LocalizaClick
 * fills its in-memory grid from the service, and the chosen row's code goes through Consulta,
 * which fills Dados and calls SincronizaTabelas. Both service calls need the configured address
 * and token digits. Consulta turns failures into a return code, while B_LocalizaClick raises them
 * to the user.
 */
#include "module/integrations/U_CEP.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <climits>

#include "module/core/U_Datamodule_Library.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_EntryGrid5.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/Maiusculas.h"
#include "module/integrations/WS_CEP.h"
#include "platform/db/Errors.h"
#include "platform/ui/Prompts.h"

using korva::db::Query;

// A QPointer goes back to null by itself when the form is destroyed, so test it before use.
QPointer<TF_CEP> F_CEP;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// The token's fixed digits agreed with the service; any of them missing or malformed: none.
struct DigitosToken {
  // Two digits, one digit and seven digits, in that order, as the patterns in LeDigitosToken
  // demand.
  QString prefixo, digito, sufixo;
  bool valido = false;
};

DigitosToken LeDigitosToken() {
  DigitosToken d{ConfiguracaoModulo("CEP TOKEN PREFIX").trimmed(), ConfiguracaoModulo("CEP TOKEN DIGIT").trimmed(),
                 ConfiguracaoModulo("CEP TOKEN SUFFIX").trimmed()};
  static const QRegularExpression p(QStringLiteral("^\\d{2}$")), g(QStringLiteral("^\\d$")), s(QStringLiteral("^\\d{7}$"));
  d.valido = p.match(d.prefixo).hasMatch() && g.match(d.digito).hasMatch() && s.match(d.sufixo).hasMatch();
  return d;
}

// Reads settings only and does not contact the service. B_LocalizaClick repeats this condition
// because it also needs the digits; keep the two alike.
bool ServicoConfigurado() { return LeDigitosToken().valido && !ConfiguracaoModulo("CEP URL").trimmed().isEmpty(); }

// The access token: upper-case hex MD5 of prefix + database name + company CNPJ digits + digit + suffix.
QString TokenAcesso(const DigitosToken& d) {
  Query q(kDataBase);
  // The hash changes with letter case, so the database name is put in upper case before it enters
  // the text.
  q.SQL().Assign(QStringList{
      QStringLiteral("SELECT UPPER(SUBSTR(SYS_CONTEXT('USERENV', 'DB_NAME'), 1, 100)) ||"),
      QStringLiteral("       SUBSTR(KORVA.SO_NUMERO(E.CGC), 1, 100) TEXTO"),
      QStringLiteral("  FROM KORVA_FIS.EMPRESA E"),
      QStringLiteral(" WHERE E.CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")});
  q.Open();
  const QString meio = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TEXTO")).AsString();
  const QByteArray texto = (d.prefixo + meio + d.digito + d.sufixo).toUtf8();
  return QString::fromLatin1(QCryptographicHash::hash(texto, QCryptographicHash::Md5).toHex().toUpper());
}

// The client description the service logs.
QString InformacaoCliente() {
  Query q(kDataBase);
  q.SQL().Assign(QStringList{
      QStringLiteral("SELECT 'SR:' || SYS_CONTEXT('USERENV', 'SERVER_HOST') ||"),
      QStringLiteral("       ' CL:' || SYS_CONTEXT('USERENV', 'HOST') ||"),
      QStringLiteral("       ' DB:' || SYS_CONTEXT('USERENV', 'DB_NAME') ||"),
      QStringLiteral("       ' U:' || SYS_CONTEXT('USERENV', 'OS_USER') ||"),
      QStringLiteral("       ' UC:' || SYS_CONTEXT('USERENV', 'SESSION_USER') INFO"),
      QStringLiteral("  FROM DUAL")});
  q.Open();
  return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("INFO")).AsString();
}

}  // namespace

// Expects digits without a hyphen: "12345678" gives "12345-678". Five characters or fewer come
// back unchanged, and a code that already has its hyphen would get a second one.
QString FormataCep(QString cep) {
  if (cep.size() > 5) cep.insert(5, u'-');
  return cep;
}

TF_CEP::TF_CEP(QWidget* owner) : TF_Global_Form5(owner) {
  SetName(QStringLiteral("F_CEP"));
  SetCaption(QStringLiteral("Pesquisa CEP"));
  resize(640, 420);

  framework::BotoesOkCancela(*this);
  B_Localiza = framework::BotaoBarra(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
  framework::ArrangeToolBar({B_OK, B_Cancela, B_Localiza});
  B_Localiza->OnClick = [this](QObject* s) { B_LocalizaClick(s); };

  auto* criterios = new korva::ui::Panel(this, QStringLiteral("Panel1"));
  criterios->setGeometry(0, 40, 640, 64);
  const auto rotulo = [criterios](const char* nome, const QString& texto, int x, int y) {
    (new korva::ui::Label(criterios, QString::fromLatin1(nome), texto))->setGeometry(x, y, 120, 18);
  };
  const auto edita = [criterios](const char* nome, int x, int y, int largura) {
    auto* e = new korva::ui::Edit(criterios, QString::fromLatin1(nome));
    e->setGeometry(x, y, largura, 22);
    framework::Maiusculas(e);  // criteria are typed in upper case
    return e;
  };
  rotulo("Label1", QStringLiteral("Município"), 4, 2);
  edtMunic = edita("edtMunic", 4, 18, 220);
  rotulo("Label2", QStringLiteral("UF"), 228, 2);
  edtUf = edita("edtUf", 228, 18, 40);
  rotulo("Label3", QStringLiteral("Endereço"), 4, 40);
  edtEnd = edita("edtEnd", 80, 40, 260);
  rotulo("Label4", QStringLiteral("Bairro"), 344, 40);
  edtBairro = edita("edtBairro", 400, 40, 200);
  rotulo("Label5", QStringLiteral("Limitar ao máximo"), 276, 20);
  spnLimite = new QSpinBox(criterios);
  spnLimite->setObjectName(QStringLiteral("spnLimite"));
  // A QSpinBox stops at 99 by default, which would cut larger limits; zero and negative values can
  // also be entered and are passed on as typed.
  spnLimite->setRange(INT_MIN, INT_MAX);  // no bounds
  spnLimite->setValue(30);
  spnLimite->setGeometry(400, 16, 80, 22);

  cds_ = std::make_unique<Query>(kDataBase);
  CDS = cds_.get();
  // WHERE 1 = 0 returns no row, so opening this query gives an empty set that has only the column
  // layout. The blank literals set the widths: 9 for the code with its hyphen (5 + 1 + 3), 100 for
  // the texts and 2 for the state.
  CDS->SQL().Assign(QStringList{QStringLiteral("SELECT '%1' Cep,").arg(QString(9, u' ')),
                                QStringLiteral("       '%1' Endereco,").arg(QString(100, u' ')),
                                QStringLiteral("       '%1' Bairro,").arg(QString(100, u' ')),
                                QStringLiteral("       '%1' Municipio,").arg(QString(100, u' ')),
                                QStringLiteral("       '%1' Uf").arg(QString(2, u' ')),
                                QStringLiteral("  FROM DUAL"), QStringLiteral(" WHERE 1 = 0")});
  updCds_ = std::make_unique<korva::db::UpdateSql>();
  framework::SoNoCache(*CDS, *updCds_);
  source_ = std::make_unique<korva::db::DataSource>(CDS);
  DataSource1 = source_.get();
  DBGrid1 = new korva::ui::DbGrid(this, QStringLiteral("DBGrid1"));
  DBGrid1->setGeometry(0, 106, 640, 314);
  DBGrid1->SetDataSource(DataSource1);
  DBGrid1->AddColumn(QStringLiteral("Cep"), QStringLiteral("CEP"), 80);
  DBGrid1->AddColumn(QStringLiteral("Endereco"), QStringLiteral("Endereco"), 220);
  DBGrid1->AddColumn(QStringLiteral("Bairro"), QStringLiteral("Bairro"), 140);
  DBGrid1->AddColumn(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 140);
  DBGrid1->AddColumn(QStringLiteral("Uf"), QStringLiteral("UF"), 40);
  DBGrid1->SetReadOnly(true);
  DBGrid1->OnDblClick = [this](QObject* s) { B_OKClick(s); };

  // Must come before the next two lines, which use the menu and its Pesquisar1 item.
  framework::DescreveMenuPesquisa(*this, QStringLiteral("&Localizar"));
  Pesquisar1->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
  korva::ui::setPopupMenu(DBGrid1, PopupMenu1);
}

// The grid is a child widget and outlives the members, so it lets go of the data source first. The
// source is then freed before the query it points at is closed.
TF_CEP::~TF_CEP() {
  DBGrid1->SetDataSource(nullptr);
  source_.reset();
  if (CDS->Active()) CDS->Close();
}

void TF_CEP::Inicializa() { Dados = TDadosCEP{}; }

// Checks only the length and the hyphen, not that the rest are digits. A malformed or empty code
// returns -1 before Inicializa, so Dados keeps the previous result; past that point Dados is
// cleared even when the lookup fails. "12345-678" is sent as "12345678".
int TF_CEP::Consulta(const QString& pCEP) {
  if (pCEP.size() != 9 || pCEP.at(5) != u'-') return -1;
  Inicializa();
  try {
    if (!ServicoConfigurado()) return 9;
    const QString cep = QString(pCEP).remove(5, 1);
    const std::unique_ptr<IPLVCep> servico = GetIPLVCep();
    const QString info = InformacaoCliente();
    const CepStructArray linhas = servico->ConsultaCep(TokenAcesso(LeDigitosToken()), cep, info);
    if (linhas.isEmpty()) return -1;
    // Only the first row is used, even if the service returns several.
    const CepStruct& c = linhas.first();
    Dados.CodigoMunicipio = c.cod_munic;
    Dados.CEP = FormataCep(c.cep);
    Dados.Endereco = c.endereco;
    Dados.UF = c.uf;
    Dados.Municipio = c.nome_munic;
    Dados.Bairro = c.bairro;
    // Dados is already filled here, so after a failure in this step the answer is 9 although Dados
    // holds the address.
    SincronizaTabelas();
    return 0;
  } catch (const std::exception&) {
    return 9;  // the caller tells the user the service could not be reached
  }
}

// The city comes first because the postal code row stores its id, and Dados.IDCidade is needed
// even when the code is already known. Existing rows are left as they are, not updated with the
// service's data.
void TF_CEP::SincronizaTabelas() {
  const QVariant cidade = BuscaValor(QStringLiteral("KORVA_FIN.CIDADE"), QStringLiteral("ID_CIDADE"),
                                     QStringLiteral("DESCRICAO"), QStringLiteral("UF = :UF"), Dados.Municipio,
                                     {{QStringLiteral("UF"), Dados.UF}});
  if (!cidade.isNull()) {
    Dados.IDCidade = cidade.toDouble();
  } else {
    bool numero = false;
    const double ibge = Dados.CodigoMunicipio.trimmed().toDouble(&numero);
    // Checked only for a city about to be inserted, and before a sequence number is taken. Blank
    // or non-numeric text raises the error, which Consulta answers with 9.
    if (!numero) throw korva::Error(QStringLiteral("Código de município inválido: %1").arg(Dados.CodigoMunicipio));
    Dados.IDCidade = ProximoValorSequencia(QStringLiteral("KORVA_FIN.SQ_CIDADE"));
    // NOME is this schema's required name of a city: it gets the same text as DESCRICAO.
    Query i(kDataBase);
    i.SQL().Assign(QStringList{
        QStringLiteral("INSERT INTO KORVA_FIN.CIDADE (ID_CIDADE, CODIGO, NOME, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE)"),
        QStringLiteral("VALUES (:ID, :ID, :DESCRICAO, :DESCRICAO, :UF, :IBGE)")});
    i.ParamByName(QStringLiteral("ID")).SetAsFloat(Dados.IDCidade);
    i.ParamByName(QStringLiteral("DESCRICAO")).SetAsString(Dados.Municipio);
    i.ParamByName(QStringLiteral("UF")).SetAsString(Dados.UF);
    i.ParamByName(QStringLiteral("IBGE")).SetAsFloat(ibge);
    i.ExecSQL();
  }

  Query e(kDataBase);
  e.SQL().Assign(QStringList{QStringLiteral("SELECT 1 FROM KORVA_FIN.CEP WHERE CEP = :CEP")});
  // Compared with its hyphen, the same form the insert below stores.
  e.ParamByName(QStringLiteral("CEP")).SetAsString(Dados.CEP);
  e.Open();
  if (!e.IsEmpty()) return;
  // ID_CEP, the key the rural properties point at, comes from its sequence; ID_CIDADE is the
  // city as the rest of the system reads it.
  Query i(kDataBase);
  i.SQL().Assign(QStringList{
      QStringLiteral("INSERT INTO KORVA_FIN.CEP (ID_CEP, CEP, LOGRADOURO, CODIGO_CIDADE, ID_CIDADE, BAIRRO)"),
      QStringLiteral("VALUES (KORVA_FIN.SQ_CEP.NEXTVAL, :CEP, :LOGRADOURO, :CIDADE, :CIDADE, :BAIRRO)")});
  i.ParamByName(QStringLiteral("CEP")).SetAsString(Dados.CEP);
  i.ParamByName(QStringLiteral("LOGRADOURO")).SetAsString(Dados.Endereco);
  i.ParamByName(QStringLiteral("CIDADE")).SetAsFloat(Dados.IDCidade);
  i.ParamByName(QStringLiteral("BAIRRO")).SetAsString(Dados.Bairro);
  i.ExecSQL();
}

int TF_CEP::Pesquisa() {
  if (ShowModal() != korva::ui::mrOk) return -2;
  // With no search done or no row found the code is empty and Consulta answers -1. Trimming
  // removes column padding, which would break Consulta's test for exactly nine characters.
  const QString cep = CDS->Active() && !CDS->IsEmpty() ? CDS->FieldByName(QStringLiteral("Cep")).AsString().trimmed() : QString();
  return Consulta(cep);
}

void TF_CEP::B_LocalizaClick(QObject*) {
  const DigitosToken d = LeDigitosToken();
  if (!d.valido || ConfiguracaoModulo("CEP URL").trimmed().isEmpty())
    throw korva::Error(QStringLiteral("Serviço de CEP não configurado"));
  const std::unique_ptr<IPLVCep> servico = GetIPLVCep();
  // Computed outside the try block so that the handler can still mask it in the error text.
  const QString token = TokenAcesso(d);
  CepStructArray linhas;
  try {
    linhas = servico->ConsultaEndereco(token, edtEnd->Text(), edtBairro->Text(), edtMunic->Text(), edtUf->Text(),
                                       spnLimite->value(), InformacaoCliente());
  } catch (const korva::Error& e) {
    // The peer may echo what it was sent: the token never reaches the error window.
    QString texto = e.text();
    texto.replace(token, QStringLiteral("****"), Qt::CaseInsensitive);
    throw korva::Error(texto);
  }
  // The old rows are dropped only after the service has answered, so a failed search leaves the
  // previous list on screen. Reopening gives an empty set to append to.
  if (CDS->Active()) CDS->Close();
  CDS->Open();
  for (const CepStruct& c : linhas) {
    CDS->Append();
    CDS->FieldByName(QStringLiteral("Cep")).SetAsString(FormataCep(c.cep));
    CDS->FieldByName(QStringLiteral("Endereco")).SetAsString(c.endereco);
    CDS->FieldByName(QStringLiteral("Bairro")).SetAsString(c.bairro);
    CDS->FieldByName(QStringLiteral("Municipio")).SetAsString(c.nome_munic);
    CDS->FieldByName(QStringLiteral("Uf")).SetAsString(c.uf);
    CDS->Post();
  }
  // Appending leaves the cursor on the last row; going back to the first makes it the one OK takes
  // by default.
  CDS->First();
  SetActiveControl(DBGrid1);
}

// Also run by a double click on the grid. It only ends ShowModal; the lookup itself happens
// afterwards in Pesquisa.
void TF_CEP::B_OKClick(QObject*) { SetModalResult(korva::ui::mrOk); }
void TF_CEP::B_CancelaClick(QObject*) { SetModalResult(korva::ui::mrCancel); }
