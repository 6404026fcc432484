#pragma once
// The payment-modality window's test fixture: a title of the payables fixture with the paying
// banks, the supplier's account, the editor and the window as the editor opens them, the answers
// scripted.
#include <QDir>
#include <functional>

#include "module/framework/AcaoPendente.h"
#include "module/banks/U_Banco.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/db/Errors.h"
#include "platform/ui/ControlExtras.h"
#include "tests/module/payables/TitulosFixture.h"

namespace titulos {


using korva::db::Field;
using korva::ui::DbEdit;
using korva::ui::Form;
using korva::ui::SpeedButton;

// The payments statement the editor reads its uncovered amount with.
const char* const kBaixa =
    "SELECT pagamento_titulo.VALOR VALOR_BRUTO, 0 ESTORNO\n"
    "  FROM KORVA_FIN.PAGAMENTO_TITULO pagamento_titulo\n"
    " WHERE pagamento_titulo.SEQUENCIAL_TITULO_PAGAR = :sequencial\n"
    "   AND pagamento_titulo.DATA <= :HOJE\n"
    "   /*FILTRO*/";

class ModalidadeJanelaTest : public TitulosTest {
public:
  void SetUp() override {
    TitulosTest::SetUp();
    exec("UPDATE KORVA.CONFIG_KORVA SET VALIDAR_CNPJ_CPF = 0");
    // Paying banks with electronic remittance, one without; a bank only known as a payee bank.
    exec("DELETE FROM KORVA_FIN.BANCO WHERE CODIGO_BANCO IN (41, 356, 399, 409, 745, 8001, 8002)");
    exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (41, 'Banrisul')");
    exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (356, 'Banco Real')");
    exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (399, 'HSBC')");
    exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (745, 'Citibank')");
    exec("INSERT INTO KORVA_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (8001, 'Banco Sem Remessa')");
    exec("UPDATE KORVA_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = 'S', LEIAUTE_PAGFOR = 'CNAB 240' "
         "WHERE CODIGO_BANCO IN (1, 33, 41, 341, 356, 399, 745)");
    exec("UPDATE KORVA_FIN.BANCO SET REMESSA_PAGAMENTO_ELETRONICO = 'S', LEIAUTE_PAGFOR = 'PAGFOR' WHERE CODIGO_BANCO = 237");
    exec("UPDATE KORVA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 8001");
    exec("UPDATE KORVA_MAT.FORNECEDOR SET CODIGO_BANCO = 341, CODIGO_AGENCIA = '1234', DIGITO_AGENCIA = '5', "
         "CONTA_CORRENTE_FORNECEDOR = '98765', DIGITO_CONTA_CORRENTE = '4', TIPO_CHAVE = '02', "
         "CHAVE_PIX = 'OLD@X.COM' WHERE CODIGO_FORNECEDOR = 8201");
    titulo(9501, 10, false, 1, 8101, 1000);
    lista = criaJanela();
    e = lista->Detalhe();
    criaPesquisas();
    abre(9501);
  }
  void TearDown() override {
    lista.reset();
    liberaPesquisas();
    TitulosTest::TearDown();
  }

  void abre(int chave) {
    abrePorChave(*lista, chave);
    e->MainTable = lista->Q_TituloPagar;
    e->AtivaOuDesativa = true;
    e->NO_Update = false;
    e->sql_baixa = QString::fromLatin1(kBaixa);
    e->ReabreModalidades();
  }
  TF_Titulo_Pagar_Detalhe_Modalidade& j() { return *F_Titulo_Pagar_Detalhe_Modalidade; }
  Field& linha(const char* nome) { return e->Q_Titulo_Modalidade->FieldByName(QString::fromLatin1(nome)); }
  template <class T = QWidget>
  T* c(const char* nome) {
    T* w = j().Controle<T>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  void modalidade(int id, int banco, const char* forma, const QString& extra = {}, const QString& valores = {}) {
    exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, "
                        "SEQUENCIAL_TITULO_PAGAR, VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO%1) "
                        "VALUES (:i, 9501, 100, :b, :m%2)")
             .arg(extra, valores),
         {{QStringLiteral("i"), id}, {QStringLiteral("b"), banco}, {QStringLiteral("m"), QString::fromLatin1(forma)}});
    e->ReabreModalidades();
  }
  // The window as "Ad&iciona" or "&Modifica" opens it, body run while it shows; then closed
  // without saving unless the body closed it.
  void novo(const std::function<void(Form&)>& corpo) { mostra(true, corpo); }
  void altera(int id, const std::function<void(Form&)>& corpo) {
    ASSERT_TRUE(e->Q_Titulo_Modalidade->Locate(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), id));
    mostra(false, corpo);
  }
  void mostra(bool insere, const std::function<void(Form&)>& corpo) {
    prompts.clear();
    runner.then([&](Form& f) {
      corpo(f);
      if (!f.ModalEnded()) {
        prompts.answer(korva::ui::mrNo);
        f.Close();
      }
    });
    if (insere)
      j().NovoRegistro(e->Q_Titulo_Modalidade);
    else
      j().AlteraRegistro(e->Q_Titulo_Modalidade);
  }
  // Focuses the control, runs antes, then leaves it (its exit rule runs); false when the rule
  // refused and kept the focus.
  bool sai(Form& f, QWidget* w, const std::function<void()>& antes = {}) {
    f.SetActiveControl(w);
    if (antes) antes();
    try {
      f.SetActiveControl(nullptr);
    } catch (const korva::Abort&) {
      return false;
    }
    return true;
  }
  QStringList paginasVisiveis() {
    QStringList v;
    for (const auto& p : modalidade_regras::PaginasBanco())
      if (j().PageControl1->TabVisible(j().Pagina(p.pagina))) v << p.pagina;
    return v;
  }
  QVariant fornecedor(const char* coluna) {
    return scalar(QStringLiteral("SELECT %1 FROM KORVA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = 8201")
                      .arg(QString::fromLatin1(coluna))
                      .toUtf8()
                      .constData());
  }

  std::unique_ptr<TF_Titulo_Pagar> lista;
  TF_Titulo_Pagar_Detalhe* e = nullptr;
};

}  // namespace titulos
