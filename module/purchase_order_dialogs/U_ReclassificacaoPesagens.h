#pragma once
// TF_ReclassificacaoPesagens: corrects species, typification and quality of each carcass of the
// detail window's lot (half B too where the company splits the halves), then writes every
// weighing with its weight class recomputed and the slaughter register, and reprices the lot,
// in one transaction ("&Confirmar Alterações"). "&Encerrar Lote" closes the lot's weighing,
// asking the dead animals first where the company wants them.
//
// Opened by the detail window: created, shown modally and freed; the caller then reloads its
// lot prices.
#include <QPointer>
#include <memory>

#include "module/framework/C_Form5.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grids.h"

namespace korva::db {
class DataSource;
class Query;
class UpdateSql;
}  // namespace korva::db

class TF_ReclassificacaoPesagens : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_ReclassificacaoPesagens(QWidget* owner = nullptr);
  ~TF_ReclassificacaoPesagens() override;

  korva::ui::SpeedButton* B_Confirma;
  korva::ui::SpeedButton* btnEncerrarLote;
  korva::ui::Panel* pnlmensagem;
  korva::ui::GridView* CXG_Pesagens;
  // Grid columns.
  int colSeq, colEspecie, colTipificacao, colQualidade, colPesoA, colTipificacaoB, colQualidadeB, colPesoB,
      colPesoTotal, colClassificacao;

  korva::db::Query* Q_Pesagens;
  korva::db::DataSource* DS_Pesagens;
  korva::db::Query* Q_Especie;
  korva::db::Query* Q_Tipificacao;
  korva::db::Query* Q_TipificacaoB;
  korva::db::Query* Q_Qualidade;
  korva::db::Query* Q_QualidadeB;
  korva::db::Query* Q_Classificacao;

  void B_ConfirmaClick(QObject* Sender);
  void btnEncerrarLoteClick(QObject* Sender);
  void Q_PesagensAfterOpen(korva::db::Dataset& DataSet);
  // Leaving a lookup cell: an empty value keeps the focus in it.
  void CXG_PesagensFocusedItemChanging(QObject* Sender, int fromColumn, int toColumn, bool& Allow);
  // The half-B columns are shown (and checked, and written) only for companies that split halves.
  bool MeiaCarcacaBVisivel() const;

protected:
  void FormShow(QObject* Sender) override;
  void FormCloseQuery(QObject* Sender, bool& CanClose) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  QVariant loteDosPrecos() const;
  void abrePesagens();
  void executaBloco(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> valores);

  std::unique_ptr<korva::db::UpdateSql> updPesagens_;
  std::unique_ptr<korva::db::Query> pesagens_, especie_, tipificacao_, tipificacaoB_, qualidade_, qualidadeB_,
      classificacao_;
  std::unique_ptr<korva::db::DataSource> fontePesagens_;
};

extern QPointer<TF_ReclassificacaoPesagens> F_ReclassificacaoPesagens;
