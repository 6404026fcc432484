#pragma once
// TF_Titulo_Pagar_Vencimentos_Notas_Entrada: every payable title of one entry note, those that
// name the note and those of its due-date rows, with what each still owes and has paid. The
// editor's "&Vencimentos" creates it for one showing.
#include <QPointer>
#include <memory>

#include "module/framework/C_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Grids.h"

class TF_Titulo_Pagar_Vencimentos_Notas_Entrada : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QWidget* owner = nullptr);
  ~TF_Titulo_Pagar_Vencimentos_Notas_Entrada() override;

  int pb_Sequencial_Nota_Entrada = 0;

  korva::db::Query* Q_VencimentosNotaEntrada;
  korva::db::DataSource* DS_VencimentosNotaEntrada;
  korva::ui::DbGrid* DBGrid1;

  void Q_VencimentosNotaEntradaBeforeOpen(korva::db::Dataset& DataSet);
  void Q_VencimentosNotaEntradaAfterOpen(korva::db::Dataset& DataSet);

protected:
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  std::unique_ptr<korva::db::Query> consulta_;
  std::unique_ptr<korva::db::DataSource> fonte_;
};

extern QPointer<TF_Titulo_Pagar_Vencimentos_Notas_Entrada> F_Titulo_Pagar_Vencimentos_Notas_Entrada;
