#pragma once
// TF_OrdemCompraPesquisa: reloads the list window's orders with more filters than its locate
// action: order number, adviser, rancher of the order or of a settlement invoice, species, a
// period on one of four dates and any set of situations. The list window creates it once and
// shows it non-modally; it keeps its entries until the list window goes.
#include <QPointer>
#include <memory>

#include "module/purchase_order_dialogs/C_OrdemCompraPesquisa.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

class TF_OrdemCompra;

class TF_OrdemCompraPesquisa : public TCF_OrdemCompraPesquisa {
  Q_OBJECT
public:
  // lista: the list window whose orders the search reloads; also the owner.
  explicit TF_OrdemCompraPesquisa(TF_OrdemCompra* lista);
  ~TF_OrdemCompraPesquisa() override;

  // Entity-type keys "Assessor" and "Pecuarista"; an entity by its code; the species with
  // the row 0 "<Todas>".
  korva::db::Query* Q_Tipo_Entidade;
  korva::db::Query* Q_Entidade;
  korva::db::Query* Q_EspecieGado;
  korva::db::DataSource* DS_EspecieGado;

  // Entity keys of the last adviser and rancher codes accepted (both rancher fields share one).
  double assessor = 0;
  double proprietario = 0;

  void CheckBox7Click(QObject* Sender);
  void SpeedButton1Click(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);
  void SpeedButton4Click(QObject* Sender);
  void NumEdit4Exit(QObject* Sender);
  void NumEdit5Exit(QObject* Sender);
  void NumEdit1Exit(QObject* Sender);

protected:
  void FormShow(QObject* Sender) override;

private:
  using Saida = void (TF_OrdemCompraPesquisa::*)(QObject*);
  QVariant tipoEntidade(const char* tipo);
  void pesquisaEntidade(TNumEdit* codigo, const char* tipo, Saida saida);
  // The code's name in its label and its entity into entidade; a code of no entity of the
  // type is cleared after the box (false).
  bool confereCodigo(TNumEdit* codigo, korva::ui::Label* nome, const char* tipo, const QString& recusa,
                     double& entidade);
  // A rancher code in one field locks the other rancher field out.
  static void bloqueia(TNumEdit* outro, korva::ui::SpeedButton* botao, bool bloqueado);

  QPointer<TF_OrdemCompra> lista_;
  std::unique_ptr<korva::db::Query> tipoEntidade_, entidade_, especieGado_;
  std::unique_ptr<korva::db::DataSource> dsEspecieGado_;
};

// The list window's search dialog (the newest list window's).
extern QPointer<TF_OrdemCompraPesquisa> F_OrdemCompraPesquisa;
