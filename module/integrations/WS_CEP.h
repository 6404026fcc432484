#pragma once
// The postal-code web service of the suite (SOAP interface IPLVCep): a postal code's street,
// district, city with its IBGE code and state, or the postal codes matching an address.
#include <QList>
#include <QString>
#include <memory>

// One answer row.
struct CepStruct {
  QString cod_munic;   // IBGE city code
  QString cep;         // eight digits
  QString endereco;
  QString uf;
  QString nome_munic;
  QString bairro;
};
using CepStructArray = QList<CepStruct>;

class IPLVCep {
public:
  virtual ~IPLVCep() = default;
  virtual CepStructArray ConsultaCep(const QString& pHashAut, const QString& cep, const QString& pInfo) = 0;
  virtual CepStructArray ConsultaEndereco(const QString& pHashAut, const QString& endereco, const QString& bairro,
                                          const QString& nome_munic, const QString& uf, int limit,
                                          const QString& pInfo) = 0;
};

// The interface bound to a new SOAP caller. An empty Addr: the service address of the settings
// (its base address followed by the SOAP path); none set throws.
std::unique_ptr<IPLVCep> GetIPLVCep(const QString& Addr = {});

// The SOAP address under a base address ("https://host").
QString EnderecoSoapCep(const QString& Base);

// Time-out of each call in ms (the settings' "CEP TIMEOUT", else 30000).
int TempoLimiteCep();
