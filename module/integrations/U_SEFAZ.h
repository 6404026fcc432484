#pragma once
// TF_SEFAZ ("Consulta Cadastro"): the taxpayer-registry lookup. The purchase-order list window
// creates it (owned by the list window, kept in F_SEFAZ) and asks ConsultaCNPJ whether a
// legal-entity rancher is an active taxpayer, without showing the window.
//
// The registry is asked through the company's eDoc manager (KORVA_NFE.PARAMETROS.MENSAGEIRO
// "M" or another letter: an HTTP GET) or through the electronic-invoice component ("N").
// Answers are kept in KORVA.CACHE_CADASTRO for a day.
#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

namespace korva::ui {
class Label;
class Panel;
}  // namespace korva::ui

struct TXMLCadastro {
  QString XML;
  QString SituacaoRetorno;
  QString MotivoRetorno;
  QString SituacaoCadastro;
  QString Nome;
  QString Fantasia;
  QString CNPJ;
  QString IE;
  QString Endereco;
  QString Numero;
  QString Bairro;
  QString Cidade;
  QString CEP;
  QString UF;
  QString RegimeApuracao;
  QString CNAE;
};

enum class TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };
QString NomeDocumento(TTipoDocumentoConsulta Tipo);

class TF_SEFAZ : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_SEFAZ(QWidget* owner = nullptr);
  ~TF_SEFAZ() override;

  TXMLCadastro XMLCadastro;

  // 0 active, 1 not active, -1 not established (no parameters, no answer, failure, other status).
  // A failure of the query ends in -1 with its text in XMLCadastro.MotivoRetorno; only a
  // database failure while walking several registrations reaches the caller.
  int ConsultaCNPJ(double CodigoEmpresa, const QString& CNPJ, const QString& UF);

  bool FindString(const QString& sSubString, const QString& sString) const;
  QString GetValueTag(const QString& sTag, const QString& sXML) const;
  void Inicializa(double CodigoEmpresa);

  // Read time-out of the eDoc manager's query (12000 ms); tests shorten it.
  static int TempoLeituraManager();
  static void SetTempoLeituraManager(int ms);

  korva::ui::Label* L_status = nullptr;  // progress of the query
  korva::ui::Panel* Panel1 = nullptr;
  korva::ui::Label* L_nome = nullptr;
  korva::ui::Label* L_endereco = nullptr;
  korva::ui::Label* L_cep = nullptr;

private:
  void Progresso(const QString& Texto);
  TXMLCadastro ObtemRetorno(const QString& CNPJ, const QString& UF);
  void AnalisaRetorno(const QString& Retorno, TXMLCadastro& Cadastro);
  // Address, number, district, city and postal code of one registration block.
  void LeRegistro(const QString& Bloco, TXMLCadastro& Cadastro);
  void LeEndereco(const QString& Bloco, TXMLCadastro& Cadastro);
  QString CidadePorCodigo(const QString& CodigoMunicipio, const QString& UF);
  QString InscricaoCliente(const QString& CNPJ);
  void MostraCadastro();

  int resultado_ = -1;
  TTipoDocumentoConsulta tipoDocumento_ = TTipoDocumentoConsulta::tdCNPJ;
  QString documento_;
  double codigoEmpresa_ = 0;
};

extern QPointer<TF_SEFAZ> F_SEFAZ;
