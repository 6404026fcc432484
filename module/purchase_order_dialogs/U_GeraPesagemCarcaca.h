#pragma once
// TF_GeraPesagemCarcaca: simulated carcass weighings for the detail window's current lot. For
// a head count, species and mean weight it draws both half weights of each head around the
// mean, classifies each carcass by its total weight among the company's classes of the
// species, and gives the lightest 30 % of the lot other qualities. It appends to the lot's
// weighings or overwrites them, and undoes the last simulated ones of the species. Every
// statement commits on its own.
//
// Opened by the detail window: created, shown modally and released; the caller then reloads
// its lot prices.
#include <QDateTimeEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <memory>

#include "module/framework/C_Form5.h"
#include "platform/ui/Control.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataControls.h"

class TNumEdit;
namespace korva::db {
class Query;
}

class TF_GeraPesagemCarcaca : public TF_Single_Form5 {
  Q_OBJECT
public:
  explicit TF_GeraPesagemCarcaca(QWidget* owner = nullptr);
  ~TF_GeraPesagemCarcaca() override;

  korva::ui::Label* Label1;
  korva::ui::DbText* DBText2;
  korva::ui::Label* Label2;
  korva::ui::DbText* DBText3;
  korva::ui::Label* Label3;
  korva::ui::DbText* DBText4;
  korva::ui::Label* Label4;
  korva::ui::Label* DBText1;
  korva::ui::Label* Label5;
  TNumEdit* NumEdit1;
  korva::ui::Label* Label6;
  TNumEdit* NumEdit2;
  korva::ui::Label* Label7;
  korva::ui::Label* Label8;
  TNumEdit* NumEdit3;
  korva::ui::SpeedButton* SpeedButton12;
  korva::ui::Label* Label9;
  korva::ui::Label* Label10;
  korva::ui::ControlBase<QDateTimeEdit>* AdrockDateTimeEdit1;
  korva::ui::SpeedButton* SpeedButton2;
  korva::ui::SpeedButton* SpeedButton1;

  korva::db::Query* Q_ClassificacaoPesagem;
  korva::db::Query* Q_QualidadeCarcaca;
  korva::db::Query* Q_CarcacaPesagem;
  korva::db::Query* Q_SelecionaPesagens;
  korva::db::Query* Q_ExcluiPesagem;

  double peso_minimo = 0;
  double peso_maximo = 0;
  double ValorPercentual = 0;
  double ValorRandomico = 0;
  double ValorCalculado = 0;
  int quantidade_cabecas = 0;
  int numero_carcaca = 0;

  // The draws: seeded from the clock at every show; a test seeds them itself.
  void Semeia(quint32 semente) { aleatorio_.seed(semente); }
  // One integer in 0 .. n - 1 (0 when n is 0 or less).
  int Sorteia(int n);
  // A weight to the half kilogram: a fraction above one half goes up to the next kilogram,
  // any other fraction to the half.
  static double ArredondaMeioQuilo(double valor);

  void B_SairClick(QObject* Sender) override;  // "&Executa"
  void Sair1Click(QObject* Sender) override;   // Esc closes, as "&Sair"
  void SpeedButton2Click(QObject* Sender);     // "&Desfazer"
  void SpeedButton1Click(QObject* Sender);     // "&Sair"
  void SpeedButton12Click(QObject* Sender);
  void NumEdit1Exit(QObject* Sender);
  void NumEdit3Exit(QObject* Sender);
  void GeraPesagens();
  void SobrepoeCarcacas();
  void UpdateCarcacas();

protected:
  void FormShow(QObject* Sender) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  QVariant lote() const;
  QVariant empresa() const;
  double quantidadePrevista() const;
  // PESO1 and PESO2 of the next head and the class of their sum.
  struct Cabeca {
    double peso1 = 0, peso2 = 0;
    QVariant classificacao;
  };
  Cabeca proximaCabeca();
  bool recusaQuantidade(double cabecas);

  QWidget* corpo_;
  QRandomGenerator aleatorio_;
  std::unique_ptr<korva::db::Query> classificacao_, qualidade_, carcacas_, seleciona_, exclui_;
};

extern QPointer<TF_GeraPesagemCarcaca> F_GeraPesagemCarcaca;
