/*
 * Looks up a company's registration at the state tax registry by CNPJ and UF, and lets the user
 * choose between the registry's address and the one found by postal code. ConsultaNovoCNPJ shows
 * the window, whose button runs ConsultaCNPJ; that calls ObtemRetorno, which takes the answer from
 * the cache table, the eDoc manager or the direct registry client and has AnalisaRetorno split it
 * into fields. The outcome is shared through XMLCadastro and resultado_: 0 for an active
 * registration, 1 for another situation, -1 for no usable answer. The window adds 3 for a postal
 * code that is not found and 9 for a failed postal code query.
 */
#include "module/integrations/U_SEFAZ.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "module/core/Rotinas.h"
#include "module/core/U_Datamodule_Library.h"
#include "module/integrations/U_CEP.h"
#include "module/core/U_KORVA.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TaxpayerRegistry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Prompts.h"

using korva::db::Query;

QPointer<TF_SEFAZ> F_SEFAZ;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
constexpr int kMaximoCache = 4000;  // the cache column's size: longer answers are used, not kept
// In milliseconds and shared by the whole process: a change through SetTempoLeituraManager applies
// to later queries of every window.
int tempoLeituraManager = 12000;

// Character references of the registry's texts ("&amp;", "&#227;", "&#xE3;").
QString DecodificaHtml(const QString& texto) {
  if (!texto.contains(u'&')) return texto;
  static const QList<std::pair<QString, QString>> nomes{
      {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("lt"), QStringLiteral("<")},
      {QStringLiteral("gt"), QStringLiteral(">")},   {QStringLiteral("quot"), QStringLiteral("\"")},
      {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QString(QChar(0xA0))}};
  QString out;
  out.reserve(texto.size());
  qsizetype i = 0;
  while (i < texto.size()) {
    const qsizetype fim = texto[i] == u'&' ? texto.indexOf(u';', i + 1) : -1;
    // A reference must close within 10 characters of its ampersand. In "A & B; C" the semicolon is
    // 3 away, but " B" is no known name, so the ampersand is kept as plain text.
    if (fim < 0 || fim - i > 10) {
      out += texto[i++];
      continue;
    }
    const QString nome = texto.mid(i + 1, fim - i - 1);
    QString troca;
    bool achou = false;
    if (nome.startsWith(u'#')) {
      // Both "#227" and "#xE3" give 227, the letter ã: the prefix is cut by 1 or 2 characters and
      // the rest read in base 10 or 16. Zero and values above 0x10FFFF are refused, being no
      // usable Unicode code points.
      const bool hexa = nome.size() > 1 && (nome[1] == u'x' || nome[1] == u'X');
      uint codigo = nome.mid(hexa ? 2 : 1).toUInt(&achou, hexa ? 16 : 10);
      achou = achou && codigo > 0 && codigo <= 0x10FFFF;
      if (achou) {
        const char32_t c = codigo;
        troca = QString::fromUcs4(&c, 1);
      }
    } else {
      for (const auto& [n, t] : nomes)
        if (n == nome) {
          troca = t;
          achou = true;
        }
    }
    // Only the ampersand is copied and the scan moves on by one character, so a valid reference
    // later in the same stretch is still found.
    if (!achou) {
      out += texto[i++];
      continue;
    }
    out += troca;
    // Continues after the semicolon, so decoded text is not decoded again: "&amp;lt;" becomes
    // "&lt;" and stays so.
    i = fim + 1;
  }
  return out;
}

// The text of a failure with the two stored secrets blanked out, whatever produced it.
QString SemSegredos(QString texto, const QStringList& segredos) {
  // Empty secrets are skipped because replacing an empty string would put the mask between all the
  // characters of the text.
  for (const QString& s : segredos)
    if (!s.isEmpty()) texto.replace(s, QStringLiteral("****"));
  return texto;
}

QString TextoDaFalha(const std::exception& e) {
  if (const auto* k = dynamic_cast<const korva::Error*>(&e)) return k->text();
  return QString::fromUtf8(e.what());
}

// The registration block starting at or after `de`: from "<infCad>" to the end of the next
// "</infCad>" (or of the text); empty when there is none. `fim` gets where it ends.
QString BlocoCadastro(const QString& xml, qsizetype de, qsizetype* fim = nullptr) {
  static const QString abre = QStringLiteral("<infCad>");
  static const QString fecha = QStringLiteral("</infCad>");
  const qsizetype inicio = xml.indexOf(abre, de);
  // With no block left `fim` keeps its old value; callers must stop on the empty result, not on
  // the position.
  if (inicio < 0) return {};
  const qsizetype f = xml.indexOf(fecha, inicio);
  const qsizetype termino = f < 0 ? xml.size() : f + fecha.size();
  if (fim) *fim = termino;
  return xml.mid(inicio, termino - inicio);
}

// Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing. Without it a group
// such as "A&B" would split into two parameters; it is sent as "A%26B".
QString Parametro(const QString& valor) { return QString::fromLatin1(QUrl::toPercentEncoding(valor)); }

}  // namespace

// These names are both the window's label and the document type handed to the registry client, so
// changing a text here also changes the query.
QString NomeDocumento(TTipoDocumentoConsulta Tipo) {
  switch (Tipo) {
    case TTipoDocumentoConsulta::tdCNPJ:
      return QStringLiteral("CNPJ");
    case TTipoDocumentoConsulta::tdIE:
      return QStringLiteral("IE");
    case TTipoDocumentoConsulta::tdCPF:
      return QStringLiteral("CPF");
  }
  return {};
}

TF_SEFAZ::TF_SEFAZ(QWidget* owner) : korva::ui::Form(owner) {
  setObjectName(QStringLiteral("F_SEFAZ"));
  setWindowTitle(QStringLiteral("Consulta Cadastro"));
  resize(520, 300);
  L_documento = new korva::ui::Label(this, QStringLiteral("L_documento"));
  L_documento->setGeometry(8, 10, 60, 22);
  edDocumento = new korva::ui::Edit(this, QStringLiteral("edDocumento"));
  edDocumento->setGeometry(70, 8, 180, 24);
  edDocumento->SetReadOnly(true);
  (new korva::ui::Label(this, QStringLiteral("Label1"), QStringLiteral("UF")))->setGeometry(262, 10, 24, 22);
  cmbUF = new korva::ui::ComboBox(this, QStringLiteral("cmbUF"));
  cmbUF->setGeometry(290, 8, 64, 24);
  cmbUF->SetItems({"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                   "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"});
  cmbUF->SetItemIndex(-1);
  cmbUF->OnKeyPress = [this](QObject* s, QChar& k) { cmbUFKeyPress(s, k); };
  cxButton1 = new korva::ui::Button(this, QStringLiteral("cxButton1"), QStringLiteral("&Prosseguir"));
  cxButton1->setGeometry(364, 6, 100, 28);
  cxButton1->OnClick = [this](QObject* s) { cxButton1Click(s); };
  L_status = new korva::ui::Label(this, QStringLiteral("L_status"));
  L_status->setGeometry(8, 40, 504, 22);
  b_confirmar = new korva::ui::Button(this, QStringLiteral("b_confirmar"), QStringLiteral("C&onfirmar"));
  b_confirmar->setGeometry(412, 66, 100, 28);
  // Stays disabled until a query has produced a registration that can be confirmed.
  b_confirmar->setEnabled(false);
  b_confirmar->OnClick = [this](QObject* s) { b_confirmarClick(s); };

  Panel1 = new korva::ui::Panel(this, QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 100, 520, 200);
  L_nome = new korva::ui::Label(Panel1, QStringLiteral("L_nome"));
  L_nome->setGeometry(8, 8, 504, 22);
  // The registry's address line of the headless check; on the window the first option shows it.
  L_endereco = new korva::ui::Label(Panel1, QStringLiteral("L_endereco"));
  L_endereco->setVisible(false);
  R_endereco1 = new QRadioButton(Panel1);
  R_endereco1->setObjectName(QStringLiteral("R_endereco1"));
  R_endereco1->setGeometry(8, 40, 504, 24);
  R_endereco1->setChecked(true);
  R_endereco2 = new QRadioButton(Panel1);
  R_endereco2->setObjectName(QStringLiteral("R_endereco2"));
  R_endereco2->setGeometry(8, 72, 504, 24);
  L_cep = new korva::ui::Label(Panel1, QStringLiteral("L_cep"));
  L_cep->setGeometry(8, 104, 200, 22);
}

TF_SEFAZ::~TF_SEFAZ() { delete cep_; }

void TF_SEFAZ::FormCreate(QObject* Sender) {
  korva::ui::Form::FormCreate(Sender);
  // The full height is kept here, before FormShow shrinks the window, so that cxButton1Click can
  // restore it.
  alturaForm_ = height();
  // Ownerless (the application's): freed with this window. Creating it asks nothing.
  cep_ = korva::ui::Form::Create<TF_CEP>(nullptr);
  F_CEP = cep_;
}

void TF_SEFAZ::FormDestroy(QObject* Sender) {
  delete cep_;
  korva::ui::Form::FormDestroy(Sender);
}

void TF_SEFAZ::FormShow(QObject* Sender) {
  korva::ui::Form::FormShow(Sender);
  L_documento->setText(NomeDocumento(tipoDocumento_));
  edDocumento->SetText(documento_);
  Panel1->setVisible(false);
  // With the constructor's sizes, 300 - 200 leaves 100 pixels, enough for the query row, the
  // status line and the confirm button, which ends at 94.
  resize(width(), alturaForm_ - Panel1->height());
}

void TF_SEFAZ::cmbUFKeyPress(QObject*, QChar& Key) {
  Key = QChar();  // the UF comes from the list only
}

// FormShow copies the document and its type into the widgets, so both are set before ShowModal.
// The return value is the outcome of the query, not the button that closed the window.
int TF_SEFAZ::ConsultaNovoCNPJ(double CodigoEmpresa, const QString& CNPJ) {
  codigoEmpresa_ = CodigoEmpresa;
  tipoDocumento_ = TTipoDocumentoConsulta::tdCNPJ;
  documento_ = CNPJ;
  ShowModal();
  return resultado_;
}

void TF_SEFAZ::cxButton1Click(QObject*) {
  if (!cep_) cep_ = korva::ui::Form::Create<TF_CEP>(nullptr);
  resultado_ = ConsultaCNPJ(codigoEmpresa_, documento_, cmbUF->Text());
  // The postal code is checked only when a registration was found and carries one; otherwise the
  // query's own outcome stands.
  if ((resultado_ == 0 || resultado_ == 1) && !XMLCadastro.CEP.isEmpty()) {
    Progresso(QStringLiteral("Validando CEP..."));
    const int cep = cep_->Consulta(XMLCadastro.CEP);
    if (cep == -1) {
      Progresso(QStringLiteral("CEP não encontrado!"));
      R_endereco2->setText(QStringLiteral("CEP não encontrado!"));
      // Without a postal address the registry's own is the only choice left, so the second option
      // is disabled and the first selected again, in case an earlier query had left the second one
      // checked.
      R_endereco2->setEnabled(false);
      R_endereco1->setChecked(true);
      resultado_ = 3;
    } else if (cep == 0) {
      Progresso(QStringLiteral("Escolha o endereço e clique em \"Confirmar\"."));
      const TDadosCEP& d = cep_->Dados;
      R_endereco2->setText(d.Endereco + u' ' + d.Bairro + u' ' + d.Municipio + u'-' + d.UF);
      R_endereco2->setEnabled(true);
      resultado_ = 0;
    } else {
      Progresso(QStringLiteral("Problema de comunicação com WebService CEP. Verifique sua conexão com a Internet e "
                               "tente consultar novamente."));
      // Any answer other than -1 and 0 counts as a communication failure; 9 is not among the
      // outcomes accepted below, so the user is asked whether to try again.
      resultado_ = 9;
    }
  }
  // These outcomes come with a registration to show. The others, -1 and 9, lead to the question
  // below: yes keeps the window open at the state list, no cancels it.
  if (resultado_ == 0 || resultado_ == 1 || resultado_ == 3) {
    resize(width(), alturaForm_);
    Panel1->setVisible(true);
    b_confirmar->setEnabled(true);
    return;
  }
  if (korva::ui::MessageDlg(QStringLiteral("Deseja efetuar nova consulta?"), korva::ui::MsgType::Confirmation,
                            korva::ui::mbYesNo) == korva::ui::mrYes) {
    SetActiveControl(cmbUF);
    return;
  }
  SetModalResult(korva::ui::mrCancel);
}

void TF_SEFAZ::b_confirmarClick(QObject*) {
  // The first option leaves XMLCadastro as the registry gave it. The second replaces street,
  // district, city and state, and drops the house number, which belonged to the registry's
  // address; name, CNPJ, IE and CEP stay.
  if (R_endereco2->isChecked()) {
    const TDadosCEP& d = cep_->Dados;
    XMLCadastro.Endereco = d.Endereco;
    XMLCadastro.Bairro = d.Bairro;
    XMLCadastro.Cidade = d.Municipio;
    XMLCadastro.UF = d.UF;
    XMLCadastro.Numero.clear();
  }
  SetModalResult(korva::ui::mrOk);
}

int TF_SEFAZ::TempoLeituraManager() { return tempoLeituraManager; }
void TF_SEFAZ::SetTempoLeituraManager(int ms) { tempoLeituraManager = ms; }

void TF_SEFAZ::Progresso(const QString& Texto) {
  L_status->setText(Texto);
  // The query blocks the window: only the repaint goes through, never a click or a key.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Runs for each block that ConsultaCNPJ visits, so the labels end up showing the registration at
// which its search stopped.
void TF_SEFAZ::MostraCadastro() {
  L_nome->setText(XMLCadastro.Nome);
  L_endereco->setText(XMLCadastro.Endereco + u' ' + XMLCadastro.Numero + u' ' + XMLCadastro.Bairro + u' ' +
                      XMLCadastro.Cidade + u'-' + XMLCadastro.UF);
  L_cep->setText(XMLCadastro.CEP);
  R_endereco1->setText(L_endereco->text());
}

int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const QString& CNPJ, const QString& UF) {
  Progresso(QStringLiteral("Incializando variáveis de ambiente"));
  // Must come first: it wipes the previous query's record, which would otherwise show through when
  // this one fails.
  Inicializa(CodigoEmpresa);
  tipoDocumento_ = TTipoDocumentoConsulta::tdCNPJ;
  documento_ = CNPJ;
  Progresso(QStringLiteral("Manager eDoc Consultando Sefaz"));

  try {
    const TXMLCadastro retorno = ObtemRetorno(CNPJ, UF);
    // Stored whatever the status is, because the search through several registrations below reads
    // its blocks from this text.
    XMLCadastro.XML = retorno.XML;
    Progresso(QStringLiteral("Analisando retorno"));
    XMLCadastro.SituacaoRetorno = retorno.SituacaoRetorno;
    XMLCadastro.MotivoRetorno = retorno.MotivoRetorno;
    Progresso(QStringLiteral("Retorno: ") + XMLCadastro.SituacaoRetorno + QStringLiteral(" - ") +
              XMLCadastro.MotivoRetorno);
    // 111 is the answer with a single registration. ObtemRetorno has already split it into fields,
    // so the whole record is taken over and only the postal code still needs formatting.
    if (XMLCadastro.SituacaoRetorno == u"111") {
      XMLCadastro = retorno;
      XMLCadastro.CEP = FormataCep(XMLCadastro.CEP);
      MostraCadastro();
      resultado_ = XMLCadastro.SituacaoCadastro == u"1" ? 0 : 1;
      return resultado_;
    }
  } catch (const std::exception& e) {
    // ObtemRetorno turns failures of the query itself into a reason text, but those of its
    // parameter and cache reads arrive here. The emptied status makes the 112 test below fail, so
    // the method returns -1 with the reason kept.
    XMLCadastro.SituacaoRetorno.clear();
    XMLCadastro.MotivoRetorno = TextoDaFalha(e);
    Progresso(QStringLiteral("Conexão com eDoc falhou"));
  }

  // An empty status, left by any failure, ends here too; MotivoRetorno then tells why.
  if (XMLCadastro.SituacaoRetorno != u"112") {
    resultado_ = -1;
    return resultado_;
  }

  // Several registrations for the CNPJ: the customer's own, or the first active one. A
  // database failure here reaches the caller.
  const QString inscricao = InscricaoCliente(CNPJ);
  // A reference into the record that the loop overwrites: it holds because LeRegistro and
  // LeEndereco never assign XML.
  const QString& xml = XMLCadastro.XML;
  resultado_ = -1;  // an answer without any registration establishes nothing
  qsizetype fim = 0;
  // Stops at the customer's IE or at an active registration, whichever comes first. With IEs 10
  // and 20 inactive and 30 active, a customer holding 20 ends at the second block with 1; without
  // a customer row the search reaches 30 and returns 0. If nothing matches, the last block stays,
  // with 1.
  for (QString bloco = BlocoCadastro(xml, 0, &fim); !bloco.isEmpty(); bloco = BlocoCadastro(xml, fim, &fim)) {
    LeRegistro(bloco, XMLCadastro);
    // A block without an address shows none rather than the previous registration's.
    LeEndereco(FindString(QStringLiteral("<ender>"), bloco) ? bloco : QString(), XMLCadastro);
    XMLCadastro.CEP = FormataCep(XMLCadastro.CEP);
    MostraCadastro();
    resultado_ = XMLCadastro.SituacaoCadastro == u"1" ? 0 : 1;
    // An empty registration (no customer row) matches no block.
    if ((!inscricao.isEmpty() && XMLCadastro.IE == inscricao) || resultado_ == 0) break;
  }
  return resultado_;
}

TXMLCadastro TF_SEFAZ::ObtemRetorno(const QString& CNPJ, const QString& UF) {
  TXMLCadastro r;
  Query p(kDataBase);
  // The company is the one GET_EMPRESA returns; codigoEmpresa_ takes no part in this query.
  p.SQL().Assign(QStringList{
      QStringLiteral("SELECT E.CGC, E.UF, P.MENSAGEIRO, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_USUARIO,"),
      QStringLiteral("       P.EDOC_SENHA, P.CAMINHO_CERTIFICADO, P.SENHA_CERTIFICADO"),
      QStringLiteral("  FROM KORVA_FIS.EMPRESA E, KORVA_NFE.PARAMETROS P"),
      QStringLiteral(" WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA"),
      QStringLiteral("   AND E.CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")});
  p.Open();
  if (p.IsEmpty()) {
    r.MotivoRetorno = QStringLiteral("Parametros NFE não configurado para a empresa");
    return r;
  }
  auto campo = [&p](const char* nome) { return p.FieldByName(QString::fromLatin1(nome)).AsString(); };
  const QString cnpjEmpresa = campo("CGC");
  const QString ufEmpresa = campo("UF");
  const QString mensageiro = campo("MENSAGEIRO");
  const QString host = campo("EDOC_HOST").trimmed();
  const QString grupo = campo("EDOC_GRUPO");
  // Both secrets are gathered up front so that the reason text can be masked at the end, whichever
  // path produced it.
  const QStringList segredos{campo("EDOC_SENHA"), campo("SENHA_CERTIFICADO")};

  // A host that already starts with "http" keeps its scheme, any other gets plain http; the port
  // is appended in both cases.
  const QString base = (host.startsWith(QLatin1String("http"), Qt::CaseInsensitive) ? host : QStringLiteral("http://") + host) +
                       u':' + campo("EDOC_PORTA");

  // Takes the first row for this CNPJ and UF from the last 24 hours whose text holds a status.
  // Rows without one are passed over, and an empty result means the service has to be asked.
  QString emCache;
  {
    Query c(kDataBase);
    c.SQL().Assign(QStringList{QStringLiteral("SELECT XML FROM KORVA.CACHE_CADASTRO"),
                               QStringLiteral(" WHERE CNPJ = :CNPJ AND UF = :UF AND DATA >= SYSDATE - 1")});
    c.ParamByName(QStringLiteral("CNPJ")).SetAsString(CNPJ);
    c.ParamByName(QStringLiteral("UF")).SetAsString(UF);
    c.Open();
    for (; !c.Eof() && emCache.isEmpty(); c.Next()) {
      const QString xml = c.FieldByName(QStringLiteral("XML")).AsString();
      if (!GetValueTag(QStringLiteral("cStat"), xml).isEmpty()) emCache = xml;
    }
  }

  korva::net::HttpRequest pedido;
  if (mensageiro == u"M") {
    pedido.headers = {{QByteArrayLiteral("encode"), QByteArrayLiteral("true")},
                      {QByteArrayLiteral("cnpj"), cnpjEmpresa.toUtf8()},
                      {QByteArrayLiteral("grupo"), grupo.toUtf8()}};
    pedido.user = campo("EDOC_USUARIO");
    pedido.password = segredos.at(0);
    // Copied into the request here, so a change of the limit does not reach a query already under
    // way.
    pedido.timeoutMs = tempoLeituraManager;
    pedido.serviceName = QStringLiteral("eDoc (EDOC_HOST de KORVA_NFE.PARAMETROS)");
    AplicaConfiguracaoRede();
  }

  try {
    QString retorno = emCache;
    // A cached answer skips both the request and the save, and goes straight to the parsing below.
    if (retorno.isEmpty()) {
      // Messenger "N" asks the registry through the local client; any other value goes through the
      // eDoc manager over HTTP.
      if (mensageiro != u"N") {
        pedido.url = base + QStringLiteral("/ManagerAPIWeb/nfe/conscad?grupo=") + Parametro(grupo) +
                     QStringLiteral("&cnpj=") + Parametro(cnpjEmpresa) + QStringLiteral("&CNPJConsCad=") +
                     Parametro(CNPJ) + QStringLiteral("&UF=") + Parametro(UF);
        const korva::net::HttpResponse resposta = korva::net::HttpClient::get(pedido);
        if (!resposta.ok()) throw korva::Error(resposta.errorText);
        // A status outside 200 to 299 becomes a failure, so the body of an error page is neither
        // parsed nor cached.
        if (resposta.status < 200 || resposta.status > 299)
          throw korva::Error(QStringLiteral("HTTP %1").arg(resposta.status));
        retorno = QString::fromUtf8(resposta.body);
      } else {
        korva::net::TaxpayerRegistrySettings ajustes;
        const QString arquivo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("nfeConfig.ini"));
        // The company and certificate settings are passed only when this file lies beside the
        // program; without it the client is called with its default settings.
        if (QFileInfo::exists(arquivo)) {
          ajustes.configFile = arquivo;
          ajustes.companyCnpj = cnpjEmpresa;
          ajustes.companyUf = ufEmpresa;
          ajustes.certificateFile = campo("CAMINHO_CERTIFICADO");
          ajustes.certificatePassword = segredos.at(1);
        }
        retorno = korva::net::taxpayerRegistry().query(ajustes, NomeDocumento(TTipoDocumentoConsulta::tdCNPJ), CNPJ, UF);
      }
      // Kept before the save, which can throw: the status is then cleared, but the raw answer
      // still reaches the caller.
      r.XML = retorno;
      // The status test matches the one used when reading the cache: an answer without a status,
      // such as an exception text, is not kept, so the next query asks again.
      if (retorno.size() <= kMaximoCache && !GetValueTag(QStringLiteral("cStat"), retorno).isEmpty()) {
        // In whatever transaction the caller has open: a failed save undoes it.
        Query g(kDataBase);
        // Old rows go first, then this pair's row is replaced. On day 10 at 15:00 the purge
        // reaches up to midnight at the start of day 8, while reading accepts rows from day 9 at
        // 15:00, so no usable row is lost. DATA is left out of the insert, so the read filter
        // depends on the table filling it.
        g.SQL().Assign(QStringList{QStringLiteral("BEGIN"),
                                   QStringLiteral("  DELETE FROM KORVA.CACHE_CADASTRO WHERE DATA <= TRUNC(SYSDATE - 2);"),
                                   QStringLiteral("  DELETE FROM KORVA.CACHE_CADASTRO WHERE CNPJ = :CNPJ AND UF = :UF;"),
                                   QStringLiteral("  INSERT INTO KORVA.CACHE_CADASTRO (CNPJ, UF, XML) VALUES (:CNPJ, :UF, :XML);"),
                                   QStringLiteral("END;")});
        g.ParamByName(QStringLiteral("CNPJ")).SetAsString(CNPJ);
        g.ParamByName(QStringLiteral("UF")).SetAsString(UF);
        g.ParamByName(QStringLiteral("XML")).SetAsString(retorno);
        g.ExecSQL();
      }
    }
    r.XML = retorno;
    // Inside the try because parsing may query the database for the city's name.
    AnalisaRetorno(retorno, r);
  } catch (const std::exception& e) {
    // Both situations are emptied so that ConsultaCNPJ cannot take a half-read answer for a
    // result.
    r.SituacaoCadastro.clear();
    r.SituacaoRetorno.clear();
    r.MotivoRetorno = TextoDaFalha(e);
  }
  r.MotivoRetorno = SemSegredos(r.MotivoRetorno, segredos);
  return r;
}

void TF_SEFAZ::AnalisaRetorno(const QString& Retorno, TXMLCadastro& Cadastro) {
  if (FindString(QStringLiteral("EXCEPTION"), Retorno) || FindString(QStringLiteral("EspdManNFeException"), Retorno)) {
    Cadastro.SituacaoCadastro.clear();
    Cadastro.SituacaoRetorno.clear();
    QString motivo = Retorno;
    // The longer marker has to go first: the removal ignores case, so taking out "EXCEPTION" first
    // would leave "EspdManNFe" behind. "EspdManNFeException|Timeout;" ends up as "Timeout".
    for (const QString& s : {QStringLiteral("EspdManNFeException"), QStringLiteral("EXCEPTION"), QStringLiteral("|"),
                             QStringLiteral(";")})
      motivo.remove(s, Qt::CaseInsensitive);
    Cadastro.MotivoRetorno = motivo.trimmed();
    return;
  }
  Cadastro.SituacaoRetorno = GetValueTag(QStringLiteral("cStat"), Retorno);
  Cadastro.MotivoRetorno = GetValueTag(QStringLiteral("xMotivo"), Retorno);
  // The registration's own members come from its first block; the query's echo before it
  // repeats tags such as UF and CNPJ.
  const QString bloco = BlocoCadastro(Retorno, 0);
  // Without a registration only the status and its reason are filled in.
  if (bloco.isEmpty()) return;
  LeRegistro(bloco, Cadastro);
  LeEndereco(bloco, Cadastro);
}

// The members of one registration block, its address apart.
void TF_SEFAZ::LeRegistro(const QString& Bloco, TXMLCadastro& Cadastro) {
  // Each field is assigned even when its tag is missing, which gives an empty text, so nothing of
  // a previously read block survives.
  Cadastro.SituacaoCadastro = GetValueTag(QStringLiteral("cSit"), Bloco);
  Cadastro.Nome = DecodificaHtml(GetValueTag(QStringLiteral("xNome"), Bloco));
  Cadastro.Fantasia = DecodificaHtml(GetValueTag(QStringLiteral("xFant"), Bloco));
  Cadastro.CNPJ = GetValueTag(QStringLiteral("CNPJ"), Bloco);
  Cadastro.IE = GetValueTag(QStringLiteral("IE"), Bloco);
  // Must be read before LeEndereco runs, which uses this UF to find the city by its code.
  Cadastro.UF = GetValueTag(QStringLiteral("UF"), Bloco);
  Cadastro.RegimeApuracao = GetValueTag(QStringLiteral("xRegApur"), Bloco);
  Cadastro.CNAE = GetValueTag(QStringLiteral("CNAE"), Bloco);
}

// An empty block clears the whole address, which ConsultaCNPJ relies on. A complement is joined to
// the street: "Rua A" and "Sala 2" give "Rua A, Sala 2".
void TF_SEFAZ::LeEndereco(const QString& Bloco, TXMLCadastro& Cadastro) {
  const QString complemento = DecodificaHtml(GetValueTag(QStringLiteral("xCpl"), Bloco));
  Cadastro.Endereco = DecodificaHtml(GetValueTag(QStringLiteral("xLgr"), Bloco));
  if (!complemento.isEmpty()) Cadastro.Endereco += QStringLiteral(", ") + complemento;
  Cadastro.Numero = GetValueTag(QStringLiteral("nro"), Bloco);
  Cadastro.Bairro = DecodificaHtml(GetValueTag(QStringLiteral("xBairro"), Bloco));
  // Kept as digits only at this stage; ConsultaCNPJ applies the display format afterwards.
  Cadastro.CEP = SomenteDigitos(GetValueTag(QStringLiteral("CEP"), Bloco));
  Cadastro.Cidade.clear();
  if (FindString(QStringLiteral("<xMun>"), Bloco)) Cadastro.Cidade = DecodificaHtml(GetValueTag(QStringLiteral("xMun"), Bloco));
  // The municipality code is used only when the name is missing, empty or a lone dash.
  if ((Cadastro.Cidade.isEmpty() || Cadastro.Cidade == u"-") && FindString(QStringLiteral("<cMun>"), Bloco))
    Cadastro.Cidade = CidadePorCodigo(GetValueTag(QStringLiteral("cMun"), Bloco), Cadastro.UF);
}

QString TF_SEFAZ::CidadePorCodigo(const QString& CodigoMunicipio, const QString& UF) {
  return BuscaValor(QStringLiteral("KORVA_FIN.CIDADE"), QStringLiteral("DESCRICAO"),
                    QStringLiteral("CODIGO_MUNICIPIO_IBGE"), QStringLiteral("UF = :UF"), CodigoMunicipio,
                    {{QStringLiteral("UF"), UF}})
      .toString();
}

// Both CNPJs pass through the same function, so they are compared in one form. When several
// customers share the CNPJ, a single row is taken, with no order to say which.
QString TF_SEFAZ::InscricaoCliente(const QString& CNPJ) {
  Query q(kDataBase);
  q.SQL().Assign(QStringList{QStringLiteral("SELECT KORVA.SO_NUMERO(INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL"),
                             QStringLiteral("  FROM KORVA_FIN.CLIENTE"),
                             QStringLiteral(" WHERE KORVA.SO_NUMERO(CGC) = KORVA.SO_NUMERO(:CNPJ)"),
                             QStringLiteral("   AND ROWNUM = 1")});
  q.ParamByName(QStringLiteral("CNPJ")).SetAsString(CNPJ);
  q.Open();
  if (q.IsEmpty()) return {};
  return q.FieldByName(QStringLiteral("INSCRICAO_ESTADUAL")).AsString();
}

bool TF_SEFAZ::FindString(const QString& sSubString, const QString& sString) const {
  return sString.contains(sSubString, Qt::CaseSensitive);
}

// Matches the bare tag only: one written with attributes is not found, and IE does not match a
// longer name that starts with it. The first opening and the first closing tag are searched
// separately, and a closing one that comes earlier gives an empty text. For a text starting with
// cStat holding 111, the value starts at 7 and the closing tag at 10, so 3 characters are taken.
QString TF_SEFAZ::GetValueTag(const QString& sTag, const QString& sXML) const {
  const QString abre = QLatin1Char('<') + sTag + QLatin1Char('>');
  const QString fecha = QStringLiteral("</") + sTag + QLatin1Char('>');
  const int i = sXML.indexOf(abre);
  const int f = sXML.indexOf(fecha);
  if (i < 0 || f < 0) return {};
  const int inicio = i + abre.size();
  return f >= inicio ? sXML.mid(inicio, f - inicio) : QString();
}

void TF_SEFAZ::Inicializa(double CodigoEmpresa) {
  XMLCadastro = TXMLCadastro{};
  // Starts as a failure, so a path that finds no registration reports -1 unless it sets another
  // outcome.
  resultado_ = -1;
  codigoEmpresa_ = CodigoEmpresa;
}
