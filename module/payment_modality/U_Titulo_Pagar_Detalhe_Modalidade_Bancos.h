#pragma once
// The banks whose payment forms come from the database (Banrisul 41, Safra 422, Sofisa 637,
// Sicoob 756), without a window: the groups their codes fall in and what a new row's
// clearing rule writes when a form of a group is chosen.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Regras.h"

namespace modalidade_regras {

// A group's codes as the bank's forms list them ("01, 03, 05"): a code belongs to the group
// when it is one of them, whole (a code "1" is not in a group that holds "01"); an empty code
// belongs to none.
bool NoGrupo(const QString& codigo, const char* grupo);

// What a bank's clearing rule works on: the row's columns it reads, whether the row is new,
// the code last handled (V_ModalidadePagamento) and the item of Banrisul's key-type group
// (-1: none chosen).
struct EstadoLimpeza {
  bool insercao = true;
  QVariantMap linha;
  QString vModalidade;
  int tipoChaveBanrisul = -1;
};

// The clearing rule's answer, applied in this order: escritas (with the supplier's PIX key
// and key type asked at posicaoPix when pixDoFornecedor), the controls, then the key-type
// group's click rule when cliqueTipoChave.
struct LimpezaCampos {
  std::vector<Escrita> escritas;
  bool pixDoFornecedor = false;
  int posicaoPix = -1;
  QString grupoCamara;     // the bank's clearing-house group
  int habilitaCamara = -1;  // -1 untouched, 0 disabled, 1 enabled
  QStringList esvazia;      // controls emptied: the bar-code entry edit, the slip labels
  bool fechaGrid = false;   // Q_Grid closed
  bool cliqueTipoChave = false;
  bool mudaVModalidade = false;
  QString vModalidade;
};

// LimpaCamposBanrisul, LimpaCamposSafra, LimpaCamposSofisa, LimpaCamposSicoob: nothing for a
// saved row or another bank.
LimpezaCampos LimpaCampos(int banco, const QString& codigo, const EstadoLimpeza& estado);

}  // namespace modalidade_regras
