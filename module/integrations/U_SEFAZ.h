#pragma once
// TF_SEFAZ ("Consulta Cadastro"): the taxpayer-registry lookup. The purchase-order list window
// creates it (owned by the list window, kept in F_SEFAZ) and asks ConsultaCNPJ whether a
// legal-entity rancher is an active taxpayer, without showing the window.
#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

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

class TF_SEFAZ : public korva::ui::Form {
  Q_OBJECT
public:
  explicit TF_SEFAZ(QWidget* owner = nullptr);
  ~TF_SEFAZ() override;

  TXMLCadastro XMLCadastro;

  // 0 active, 1 not active, -1 not established (no parameters, no answer, failure, other status).
  int ConsultaCNPJ(double CodigoEmpresa, const QString& CNPJ, const QString& UF);

  bool FindString(const QString& sSubString, const QString& sString) const;
  QString GetValueTag(const QString& sTag, const QString& sXML) const;
  void Inicializa(double CodigoEmpresa);

private:
  int resultado_ = -1;
};

extern QPointer<TF_SEFAZ> F_SEFAZ;
