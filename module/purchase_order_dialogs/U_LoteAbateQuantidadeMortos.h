#pragma once
// TF_LoteAbateQuantidadeMortos: how many animals of a lot died in transit and in the holding
// pens, checked against the lot's weighings typified as dead before they are saved on the lot.
// The re-classification dialog opens it before closing a lot: it opens MainTable for the lot,
// puts it into edit, fills the weights and counts it knows and shows it with AlteraRegistro;
// vConfirmado then says whether the counts were saved.
#include <QPointer>
#include <memory>

#include "module/framework/C_DetailGrid5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

namespace korva::db {
class DataSource;
class UpdateSql;
}  // namespace korva::db

class TF_LoteAbateQuantidadeMortos : public TF_DetailGrid5 {
  Q_OBJECT
public:
  explicit TF_LoteAbateQuantidadeMortos(QWidget* owner = nullptr);
  ~TF_LoteAbateQuantidadeMortos() override;

  // True once the dead counts were saved.
  bool vConfirmado = false;

  korva::db::DataSource* DS_MainTable;
  korva::db::UpdateSql* UPD_MainTable;
  korva::ui::Label* Label1;
  korva::ui::Label* Label2;
  korva::ui::Label* Label3;
  korva::ui::Label* Label4;
  korva::ui::Label* Label5;
  korva::ui::DbEdit* DBEdit1;  // Mortos Viagem (read-only)
  korva::ui::DbEdit* DBEdit9;  // Mortos Sequestro
  korva::ui::DbEdit* DBEdit2;  // Total Mortos
  korva::ui::DbEdit* DBEdit3;  // weight in transit
  korva::ui::DbEdit* DBEdit4;  // weight in the pens
  korva::ui::DbEdit* DBEdit5;  // total weight

  void DBEdit1Exit(QObject* Sender);
  void DBEdit9Exit(QObject* Sender);
  void B_GravaClick(QObject* Sender) override;
  void B_SairClick(QObject* Sender) override;
  void MainTableAfterOpen(korva::db::Dataset& DataSet);
  void MainTableBeforePost(korva::db::Dataset& DataSet);

protected:
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void somaTotal();
  [[noreturn]] void recusa(const QString& texto);

  QWidget* corpo_;
  // Declared so that the data source goes first, the query before its update object.
  std::unique_ptr<korva::db::UpdateSql> upd_;
  std::unique_ptr<korva::db::Query> tabela_;
  std::unique_ptr<korva::db::DataSource> fonte_;
};

extern QPointer<TF_LoteAbateQuantidadeMortos> F_LoteAbateQuantidadeMortos;
