#pragma once
// TF_SEFAZ ("Consulta Cadastro"): the taxpayer-registry lookup. The purchase-order list window
// creates it (owned by the list window, kept in F_SEFAZ) and asks ConsultaCNPJ whether a
// legal-entity rancher is an active taxpayer, without showing the window.
//
// The registry is asked through the company's eDoc manager (KORVA_NFE.PARAMETROS.MENSAGEIRO
// "M" or another letter: an HTTP GET) or through the electronic-invoice component ("N").
// Answers are kept in KORVA.CACHE_CADASTRO for a day.
//
// ConsultaNovoCNPJ shows the window: the user picks the UF, the registry is asked, and the
// registry's address can be swapped for the postal-code service's (TF_CEP).
#include <QPointer>
#include <QRadioButton>
#include <QString>

#include "module/integrations/U_CEP.h"
#include "platform/ui/Form.h"

namespace korva::ui {
class Button;
class ComboBox;
class Edit;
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
  // Shows the window modally for the CNPJ and returns its result code: 0 or 1 as above (0 as
  // well when the postal-code service's address was found), 3 postal code not found, 9 the
  // postal-code service failed, -1 not established.
  int ConsultaNovoCNPJ(double CodigoEmpresa, const QString& CNPJ);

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
  QRadioButton* R_endereco1 = nullptr;  // the registry's address (chosen by default)
  QRadioButton* R_endereco2 = nullptr;  // the postal-code service's
  korva::ui::Label* L_documento = nullptr;
  korva::ui::Edit* edDocumento = nullptr;
  korva::ui::ComboBox* cmbUF = nullptr;
  korva::ui::Button* cxButton1 = nullptr;   // "&Prosseguir"
  korva::ui::Button* b_confirmar = nullptr;

  void FormCreate(QObject* Sender) override;
  void FormShow(QObject* Sender) override;
  void FormDestroy(QObject* Sender) override;
  void cmbUFKeyPress(QObject* Sender, QChar& Key);
  void cxButton1Click(QObject* Sender);
  void b_confirmarClick(QObject* Sender);

  TF_CEP* CEP() const { return cep_; }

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
  QPointer<TF_CEP> cep_;  // the postal-code window, made at creation
  int alturaForm_ = 0;
};

extern QPointer<TF_SEFAZ> F_SEFAZ;
