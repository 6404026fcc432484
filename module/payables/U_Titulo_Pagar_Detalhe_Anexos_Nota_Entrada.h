#pragma once
// TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada ("Titulo Pagar Detalhe Anexos Nota Entrada"): the
// files of one entry note and of the titles that pay it, read only; a click on a file name
// opens it. Created for one showing.
#include <memory>

#include "module/framework/C_Form.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Grids.h"

class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public TF_Single_Form {
  Q_OBJECT
public:
  explicit TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QWidget* owner = nullptr);
  ~TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada() override;

  // Parameter SEQUENCIAL_NOTA_ENTRADA: the note's own files ("N") and those of its titles ("T").
  korva::db::Query* Q_NotaEntradaAnexos;
  korva::db::DataSource* DS_NotaEntradaAnexos;
  korva::ui::DbGrid* cxGridAnexos;

  void cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject* Sender);

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  std::unique_ptr<korva::db::Query> consulta_;
  std::unique_ptr<korva::db::DataSource> fonte_;
};
