/*
 * Talks to the postal-code service over SOAP and turns its reply records into CepStruct rows.
 * GetIPLVCep settles the address and hands out a caller bound to it; both queries of that caller
 * go through chama, which builds the request, reads the time-out and applies the network settings
 * for each call. No connection or reply is kept between calls, only the address.
 */
#include "module/integrations/WS_CEP.h"

#include "module/core/U_Datamodule_Library.h"
#include "platform/db/Errors.h"
#include "platform/net/Soap.h"

namespace {

const QString kNamespace = QStringLiteral("urn:U_PLV-IPLVCep");

class PLVCep : public IPLVCep {
public:
  explicit PLVCep(QString url) : url_(std::move(url)) {}

  CepStructArray ConsultaCep(const QString& pHashAut, const QString& cep, const QString& pInfo) override {
    return chama(QStringLiteral("ConsultaCep"), {{QStringLiteral("pHashAut"), pHashAut},
                                                 {QStringLiteral("cep"), cep},
                                                 {QStringLiteral("pInfo"), pInfo}});
  }

  CepStructArray ConsultaEndereco(const QString& pHashAut, const QString& endereco, const QString& bairro,
                                  const QString& nome_munic, const QString& uf, int limit, const QString& pInfo) override {
    return chama(QStringLiteral("ConsultaEndereco"), {{QStringLiteral("pHashAut"), pHashAut},
                                                      {QStringLiteral("endereco"), endereco},
                                                      {QStringLiteral("bairro"), bairro},
                                                      {QStringLiteral("nome_munic"), nome_munic},
                                                      {QStringLiteral("uf"), uf},
                                                      {QStringLiteral("limit"), QVariant(limit)},
                                                      {QStringLiteral("pInfo"), pInfo}});
  }

private:
  CepStructArray chama(const QString& operacao, const QList<korva::net::SoapParameter>& parametros) {
    korva::net::SoapRequest r;
    r.url = url_;
    r.nameSpace = kNamespace;
    r.operation = operacao;
    // The action is the namespace and the operation joined by "#", for example
    // "urn:U_PLV-IPLVCep#ConsultaCep".
    r.action = kNamespace + u'#' + operacao;
    r.parameters = parametros;
    r.timeoutMs = TempoLimiteCep();
    AplicaConfiguracaoRede();
    CepStructArray out;
    // Only a record holding all six members is an answer row.
    for (const korva::net::SoapRecord& rec : korva::net::SoapClient::call(r)) {
      CepStruct c;
      // Stays true only while each membro call finds its member, so one absent name drops the
      // whole record. A reply without complete records gives an empty list, not an error.
      bool todos = true;
      const auto membro = [&](const char* nome) {
        bool achou = false;
        const QString v = korva::net::soapMember(rec, QString::fromLatin1(nome), &achou);
        todos = todos && achou;
        return v;
      };
      c.cod_munic = membro("cod_munic");
      c.cep = membro("cep");
      c.endereco = membro("endereco");
      c.uf = membro("uf");
      c.nome_munic = membro("nome_munic");
      c.bairro = membro("bairro");
      if (todos) out.push_back(c);
    }
    return out;
  }

  QString url_;
};

}  // namespace

QString EnderecoSoapCep(const QString& Base) {
  QString b = Base.trimmed();
  while (b.endsWith(u'/')) b.chop(1);
  return b + QStringLiteral("/WS/ConsultaCepWS.dll/soap/IPLVCep");
}

int TempoLimiteCep() {
  // Missing, non-numeric, zero and negative settings all end in 30000.
  bool ok = false;
  const int ms = ConfiguracaoModulo("CEP TIMEOUT").trimmed().toInt(&ok);
  return ok && ms > 0 ? ms : 30000;
}

std::unique_ptr<IPLVCep> GetIPLVCep(const QString& Addr) {
  QString url = Addr;
  // An address given by the caller is used as it stands, without the SOAP path; only the
  // configured base goes through EnderecoSoapCep.
  if (url.isEmpty()) {
    const QString base = ConfiguracaoModulo("CEP URL").trimmed();
    if (base.isEmpty()) throw korva::Error(QStringLiteral("Endereço do serviço de CEP não configurado"));
    url = EnderecoSoapCep(base);
  }
  return std::make_unique<PLVCep>(url);
}
