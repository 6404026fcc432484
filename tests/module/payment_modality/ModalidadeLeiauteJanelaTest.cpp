// The payment-form layout applied to the payment-modality window: the controls it names are on
// the form, the page is laid out as the form asks, and the payee defaults read the page as the
// layout left it.
#include <QSet>

#include "module/payment_modality/ModalidadeLeiaute.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Bancos.h"
#include "tests/module/payment_modality/ModalidadeJanelaFixture.h"

namespace titulos {

namespace {

using modalidade_leiaute::Ajuste;

class ModalidadeLeiauteJanelaTest : public ModalidadeJanelaTest {
public:
  // New rows of the given bank.
  void bancoDaNovaLinha(int banco) {
    e->Q_Titulo_Modalidade->AfterInsert = [banco, base = e->Q_Titulo_Modalidade->AfterInsert](korva::db::Dataset& d) {
      if (base) base(d);
      d.FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).SetAsFloat(banco);
    };
  }
  // The form of the row changed as a list would: the code, then the layout.
  void forma(const char* codigo) {
    linha("MODALIDADE_PAGAMENTO").SetAsString(QString::fromLatin1(codigo));
    j().ConfiguraTelaModalidade();
  }
  QStringList abasVisiveis(const char* controle) {
    QStringList v;
    for (const auto& p : modalidade_regras::PaginasBanco())
      if (p.controle == QLatin1String(controle))
        for (const QString& s : p.subPaginas)
          if (korva::ui::PagesOf(j().Pagina(s))->TabVisible(j().Pagina(s))) v << s;
    return v;
  }
  bool oculto(const char* nome) { return c(nome)->isHidden(); }
  Field& titulo(const char* nome) { return lista->Q_TituloPagar->FieldByName(QString::fromLatin1(nome)); }
};

// Every control a rule names is on the form by that name: the layout's steps for every bank
// page and every form it lists, the change rules of every payment-form list (their targets,
// sub-pages and the exit and click rules they ask for), the FGTS boxes' rule and the clearing
// rules of the banks whose forms come from the database; the bank edits whose exit rules they
// ask for are members of the bank family.
TEST_F(ModalidadeLeiauteJanelaTest, EveryControlARuleNamesIsOnTheForm) {
  QStringList codigos = {"", "01", "03", "04", "05", "10", "11", "16", "17", "18", "19", "20", "25", "27", "30",
                         "31", "41", "43", "44", "45", "47", "50", "70", "CC", "DOC", "TED", "CHQ", "CAB", "COB"};
  for (const modalidade_regras::ListaFormas& l : modalidade_regras::ListasFormas())
    for (const auto& i : l.itens)
      if (!codigos.contains(i.codigo)) codigos << i.codigo;
  QSet<QString> faltam;
  const auto confere = [&](const QString& nome, const char* quem) {
    if (!nome.isEmpty() && !j().Controle(nome)) faltam << nome + " (" + quem + ")";
  };
  const auto membro = [&](const QString& edit) {
    EXPECT_NE(modalidade_familias::MembroDoEdit(edit), nullptr) << edit.toStdString();
  };
  const struct {
    double banco;
    const char* leiaute;
  } bancos[] = {{1, "CNAB 240"},   {33, "CNAB 240"},  {237, "PAGFOR"},   {237, "CNAB 240"},
                {341, "CNAB 240"}, {356, "CNAB 240"}, {409, "CNAB 240"}, {745, "CNAB 240"},
                {41, "CNAB 240"},  {422, "CNAB 240"}, {637, "CNAB 240"}, {756, "CNAB 240"}};
  for (const auto& b : bancos)
    for (const QString& codigo : codigos)
      for (int fgts : {0, 1}) {
        modalidade_leiaute::Entrada ent;
        ent.banco = b.banco;
        ent.leiaute_pagfor = QString::fromLatin1(b.leiaute);
        ent.codigo = codigo;
        ent.pagamentoFgts = fgts;
        ent.bancoFornecedor = 341;
        ent.insercao = fgts == 1;
        const modalidade_leiaute::Leiaute l = modalidade_leiaute::ConfiguraTela(ent);
        for (const QString& nome : l.Controles()) confere(nome, "layout");
        for (const modalidade_leiaute::Passo& p : l.passos)
          if (p.ajuste == Ajuste::Chama && p.alvo == modalidade_leiaute::kSaidaBanco) membro(p.valor.toString());
      }
  for (const modalidade_regras::ListaFormas& l : modalidade_regras::ListasFormas())
    for (const QString& codigo : codigos)
      for (bool insercao : {false, true})
        for (const QVariant& bancoFornecedor : {QVariant(), QVariant(399), QVariant(341)}) {
          modalidade_regras::LinhaModalidade linha;
          linha.insercao = insercao;
          linha.bancoFornecedor = bancoFornecedor;
          linha.pagamentoFgts = insercao ? 1 : 0;
          for (const modalidade_regras::MudancaForma& m :
               {modalidade_regras::MudaForma(l.lista, codigo, linha), modalidade_regras::MudaFgts(linha)}) {
            confere(m.controleSubPaginas, "change rule");
            confere(m.subPagina, "change rule");
            for (const auto* ajustes : {&m.visiveis, &m.somenteLeitura, &m.habilitados})
              for (const modalidade_regras::Ajuste& a : *ajustes) confere(a.controle, "change rule");
            for (const QString& r : m.regras) {
              if (r.endsWith(QLatin1String("Exit")))
                membro(r.chopped(4));
              else
                confere(r.chopped(5), "change rule's click");  // "...Click"
            }
          }
        }
  for (int banco : {41, 422, 637, 756})
    for (const QString& codigo : codigos)
      for (int tipoChave : {-1, 0, 4}) {
        modalidade_regras::EstadoLimpeza estado;
        estado.tipoChaveBanrisul = tipoChave;
        const modalidade_regras::LimpezaCampos r = modalidade_regras::LimpaCampos(banco, codigo, estado);
        confere(r.grupoCamara, "clearing rule");
        for (const QString& nome : r.esvazia) confere(nome, "clearing rule");
      }
  EXPECT_TRUE(faltam.isEmpty()) << QStringList(faltam.begin(), faltam.end()).join(' ').toStdString();
  // The payee controls read after the layout are there too.
  for (const QString& n : modalidade_leiaute::ControlesRegraNome() + modalidade_leiaute::ControlesRegraDocumento())
    EXPECT_NE(n.startsWith("tab:") ? static_cast<QWidget*>(j().Pagina(n.mid(4))) : j().Controle(n), nullptr)
        << n.toStdString();
}

// A saved Banco do Brasil tax row shows its tax page alone with its panels and caption and
// without payee panels; another form then shows its page, and what it does not name stays.
TEST_F(ModalidadeLeiauteJanelaTest, ATaxFormLaysOutItsPageAndTheNextFormKeepsWhatItDoesNotName) {
  modalidade(9601, 1, "18");
  altera(9601, [&](Form&) {
    EXPECT_EQ(abasVisiveis("pgFormaLancBB"), QStringList{"TabTributoBB"});
    EXPECT_EQ(korva::ui::PagesOf(j().Pagina("TabTributoBB"))->ActivePage(), j().Pagina("TabTributoBB"));
    EXPECT_EQ(c<QLabel>("lblExercicioBB")->text(), "Exercício (MMAAAA)");
    EXPECT_TRUE(oculto("pnlFavorecidoBB"));
    EXPECT_TRUE(oculto("pnlFGTSBB"));
    EXPECT_FALSE(oculto("pnlReceitaTributoBB"));
    EXPECT_FALSE(oculto("pnlDataExercicioBB"));
    forma("05");
    EXPECT_EQ(abasVisiveis("pgFormaLancBB"), QStringList{"TabCreditoCCBB"});
    EXPECT_FALSE(oculto("pnlFavorecidoBB"));
    EXPECT_FALSE(korva::ui::RadioItemEnabled(c<QGroupBox>("rgTipoServicoBB"), 0));
    EXPECT_FALSE(oculto("pnlReceitaTributoBB"));  // not named by a credit form
    EXPECT_EQ(c<QLabel>("lblExercicioBB")->text(), "Exercício (MMAAAA)");
    forma("11");
    EXPECT_EQ(abasVisiveis("pgFormaLancBB"), (QStringList{"TabDupBancariaBB"}));
    EXPECT_EQ(linha("FINALIDADE_DOC").AsString(), "98");
    EXPECT_TRUE(oculto("pnlReceitaTributoBB"));
    EXPECT_TRUE(korva::ui::RadioItemEnabled(c<QGroupBox>("rgTipoServicoBB"), 0));
  });
}

// A new CNAB 240 Bradesco row with a tax form carries no payee (its page shows none); a credit
// form then takes the supplier's. PIX by key leaves the PIX tab alone with the key fields on.
TEST_F(ModalidadeLeiauteJanelaTest, ANewRowTakesThePayeeItsPageShows) {
  exec("UPDATE KORVA_FIN.BANCO SET LEIAUTE_PAGFOR = 'CNAB 240' WHERE CODIGO_BANCO = 237");
  j().leiaute_pagfor = QStringLiteral("CNAB 240");
  bancoDaNovaLinha(237);
  novo([&](Form&) {
    EXPECT_EQ(paginasVisiveis(), QStringList{"TabBradescoCNAB240"});
    forma("16");
    EXPECT_EQ(abasVisiveis("pgFormaLancBradesco"), QStringList{"TabTributoBradesco"});
    EXPECT_FALSE(oculto("pnlCodigoPagamentoBradesco"));
    EXPECT_TRUE(linha("RAZAO_SOCIAL_FAVORECIDO").AsString().isEmpty());
    EXPECT_TRUE(linha("CNPJ_CPF_FAVORECIDO").AsString().isEmpty());
    forma("01");
    EXPECT_EQ(linha("RAZAO_SOCIAL_FAVORECIDO").AsString(), titulo("RAZAO_SOCIAL_FORNECEDOR").AsString());
    EXPECT_EQ(linha("CNPJ_CPF_FAVORECIDO").AsString(), titulo("CGC_FORNECEDOR").AsString());
    EXPECT_FALSE(titulo("CGC_FORNECEDOR").AsString().isEmpty());
    forma("45");
    EXPECT_EQ(abasVisiveis("pgFormaLancBradesco"), QStringList{"TabPix"});
    EXPECT_TRUE(c("DBM_chave_pix")->isEnabled());
    EXPECT_FALSE(c("DBM_pix_qrcode")->isEnabled());
    EXPECT_EQ(linha("FINALIDADE_DOC").AsString(), "01");
    forma("03");
    EXPECT_FALSE(korva::ui::PagesOf(j().Pagina("TabPix"))->TabVisible(j().Pagina("TabPix")));
  });
}

// Every bank page with a payee block gives a new row the supplier as its payee: Itaú,
// Banrisul, Safra and Sofisa as the others.
TEST_F(ModalidadeLeiauteJanelaTest, ANewRowOfEveryPayeePageTakesTheSupplier) {
  for (int banco : {341, 41, 422, 637, 1}) {
    SCOPED_TRACE(banco);
    bancoDaNovaLinha(banco);
    novo([&](Form&) {
      EXPECT_EQ(linha("RAZAO_SOCIAL_FAVORECIDO").AsString(), titulo("RAZAO_SOCIAL_FORNECEDOR").AsString());
      EXPECT_EQ(linha("CNPJ_CPF_FAVORECIDO").AsString(), titulo("CGC_FORNECEDOR").AsString());
    });
  }
  EXPECT_FALSE(titulo("RAZAO_SOCIAL_FORNECEDOR").AsString().isEmpty());
}

// The tax payment-code edits take what is typed in upper case.
TEST_F(ModalidadeLeiauteJanelaTest, TaxCodeEditsTypeInUpperCase) {
  QStringList edits = {"dbeCodReceitaUnb", "dbeTipoDocUnb"};
  for (const modalidade_listas::CodigoPagamento& m : modalidade_listas::CodigosPagamento()) edits << m.edit;
  for (const QString& nome : edits)
    EXPECT_TRUE(korva::ui::EditUpperCase(j().Controle<DbEdit>(nome))) << nome.toStdString();
  bancoDaNovaLinha(409);
  novo([&](Form& f) {
    forma("07");
    f.SetActiveControl(c("dbeTipoDocUnb"));
    korva::ui::test::typeText(&f, "ab");
    f.SetActiveControl(c("dbeCodReceitaUnb"));
    EXPECT_EQ(linha("TIPO_DOCUMENTO").AsString(), "AB");
  });
}

// HSBC has no layout step, yet a new row's payee comes from the supplier: its page's tab counts
// as the payee's name and data controls.
TEST_F(ModalidadeLeiauteJanelaTest, HsbcGetsNoLayoutButThePayeeDefaults) {
  bancoDaNovaLinha(399);
  novo([&](Form&) {
    EXPECT_EQ(paginasVisiveis(), QStringList{"TabHSBC"});
    EXPECT_EQ(linha("RAZAO_SOCIAL_FAVORECIDO").AsString(), titulo("RAZAO_SOCIAL_FORNECEDOR").AsString());
    EXPECT_EQ(linha("CNPJ_CPF_FAVORECIDO").AsString(), titulo("CGC_FORNECEDOR").AsString());
    EXPECT_EQ(linha("TIPO_PESSOA_FAVORECIDO").AsString(), titulo("TIPO_PESSOA_FORNECEDOR").AsString());
    EXPECT_TRUE(linha("RAZAO_SOCIAL_PAGADOR").AsString().isEmpty());  // the Itaú payer is not this page's
  });
}

// A title with a payee of its own: a new row takes the payee's account, document and the
// payee's own person type (the supplier's when the account has none), so a person paid for a
// company supplier is saved as a person. On Itaú the payer is the local company.
TEST_F(ModalidadeLeiauteJanelaTest, ATitlesPayeeGivesTheRowItsOwnPersonType) {
  exec("UPDATE KORVA_FIS.EMPRESA SET TIPO_PESSOA = 'J', CGC = '11222333000181'");
  lista->Q_TituloPagar->Edit();
  titulo("CODIGO_FAVORECIDO").SetAsFloat(5);
  titulo("TIPO_PESSOA_FORNECEDOR").SetAsString("J");
  titulo("TIPO_PESSOA_FAVORECIDO_CCE").SetAsString("F");
  titulo("CGC_FAVORECIDO").SetAsString("12345678909");
  titulo("RAZAO_FAVORECIDO").SetAsString("Zé Boiadeiro");
  titulo("CODIGO_BANCO_FAVORECIDO_CCE").SetAsString("104");
  titulo("AGENCIA_FAVORECIDO_CCE").SetAsString("55");
  titulo("CONTA_FAVORECIDO_CCE").SetAsString("999");
  bancoDaNovaLinha(341);
  novo([&](Form&) {
    EXPECT_EQ(linha("TIPO_PESSOA_FAVORECIDO").AsString(), "F");
    EXPECT_EQ(linha("CNPJ_CPF_FAVORECIDO").AsString(), "12345678909");
    EXPECT_EQ(linha("RAZAO_SOCIAL_FAVORECIDO").AsString(), "Zé Boiadeiro");
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 104);
    EXPECT_EQ(linha("CONTA_CORRENTE_FORNECEDOR").AsString(), "999");
    EXPECT_EQ(linha("TIPO_PESSOA_PAGADOR").AsString(), "J");
    EXPECT_EQ(linha("CNPJ_CPF_PAGADOR").AsString(), "11222333000181");
    EXPECT_FALSE(linha("RAZAO_SOCIAL_PAGADOR").AsString().isEmpty());
    EXPECT_EQ(linha("CNPJ_CPF_SACADOR").AsString(), "12345678909");  // the drawer is the payee
  });
  titulo("TIPO_PESSOA_FAVORECIDO_CCE").Clear();
  novo([&](Form&) { EXPECT_EQ(linha("TIPO_PESSOA_FAVORECIDO").AsString(), "J"); });
}

// A title with its own payee: a form chosen after the showing leaves the payee's account
// locked, though the form's layout makes those fields editable for other titles.
TEST_F(ModalidadeLeiauteJanelaTest, ALaterFormKeepsThePayeeLock) {
  lista->Q_TituloPagar->Edit();
  titulo("CODIGO_FAVORECIDO").SetAsFloat(5);
  modalidade(9601, 41, "01");
  modalidade(9602, 356, "03");
  altera(9601, [&](Form&) {
    EXPECT_TRUE(c<DbEdit>("edtBanrisulContaCorrenteFornecedor")->ReadOnly());
    forma("03");
    EXPECT_EQ(abasVisiveis("pgcBanrisulTipoDocumentos"), QStringList{"tabBanrisulContaCorrente"});
    EXPECT_TRUE(c<DbEdit>("edtBanrisulContaCorrenteFornecedor")->ReadOnly());
    EXPECT_TRUE(c<DbEdit>("edtBanrisulBancoFornecedor")->ReadOnly());
    EXPECT_EQ(c<DbEdit>("edtBanrisulBancoFornecedor")->Color(), korva::ui::clBtnFace());
  });
  altera(9602, [&](Form&) {
    forma("20");
    EXPECT_FALSE(c("psqBancoReal1")->isEnabled());
    EXPECT_TRUE(c<korva::ui::DbRadioGroup>("rgTipoPessoaReal")->ReadOnly());
  });
  // Without a payee of its own, the same form leaves the fields to the user.
  titulo("CODIGO_FAVORECIDO").Clear();
  altera(9601, [&](Form&) {
    forma("03");
    EXPECT_FALSE(c<DbEdit>("edtBanrisulContaCorrenteFornecedor")->ReadOnly());
  });
}

// The listed banks' tax sub-pages: the exercise caption and length by form; Santander's remark
// panel shows the title's electronic-payment remark for the credit forms but OCT.
TEST_F(ModalidadeLeiauteJanelaTest, ExerciseLengthAndTheRemarkPanel) {
  modalidade(9601, 41, "17");
  altera(9601, [&](Form&) {
    EXPECT_EQ(abasVisiveis("pgcBanrisulTipoDocumentos"), QStringList{"tabBanrisulTributo"});
    EXPECT_EQ(korva::ui::EditMaxLength(c<DbEdit>("edtExercicioBanrisul")), 6);
    EXPECT_EQ(c<QLabel>("LblExercicioBanrisul")->text(), "Exercício (MMAAAA)");
    EXPECT_TRUE(oculto("PnlBanrisulFavorecido"));
    EXPECT_TRUE(oculto("edtBanrisulTributoNumeroReferencia"));
    forma("16");
    EXPECT_EQ(korva::ui::EditMaxLength(c<DbEdit>("edtExercicioBanrisul")), 8);
    EXPECT_FALSE(oculto("edtBanrisulTributoNumeroReferencia"));
    forma("1");  // in no group
    EXPECT_TRUE(oculto("pgcBanrisulTipoDocumentos"));
  });
  exec("UPDATE KORVA_FIN.TITULO_PAGAR SET OBSERVACAO_PAGFOR = 'LOTE 12' WHERE SEQUENCIAL_TITULO_PAGAR = 9501");
  abre(9501);
  modalidade(9602, 33, "03");
  altera(9602, [&](Form&) {
    EXPECT_FALSE(oculto("pnlObservacao"));
    EXPECT_EQ(c<QLabel>("dbtObservacaoPagFor")->text(), "LOTE 12");
    EXPECT_FALSE(oculto("pnlCamaraCompensacaoSantander"));
    forma("35");
    EXPECT_TRUE(oculto("pnlObservacao"));
    EXPECT_EQ(abasVisiveis("pgFormaLancSantander"), QStringList{"TabCreditoCCSantander"});
  });
}

// Citibank: the branch row shows for an administrative cheque, and the layout names the stored
// branch as leaving the branch field does, while the credit page's tab shows.
TEST_F(ModalidadeLeiauteJanelaTest, CitibankChequeShowsItsBranchByName) {
  modalidade(9601, 745, "073", QStringLiteral(", CODIGO_FILIAL"), QStringLiteral(", '016'"));
  altera(9601, [&](Form&) {
    EXPECT_EQ(abasVisiveis("pgFormaLancCtb"), QStringList{"TabCreditoCCCtb"});
    EXPECT_FALSE(oculto("pnlFilialCCCtb"));
    EXPECT_EQ(c<QLabel>("lblFilialCitiBank")->text(), "RIBEIRÃO PRETO");
    c<QLabel>("lblFilialCitiBank")->setText(QString());
    forma("081");
    EXPECT_TRUE(oculto("pnlFilialCCCtb"));
    EXPECT_EQ(c<QLabel>("lblFilialCitiBank")->text(), "");  // the credit tab is hidden now
  });
}

}  // namespace

}  // namespace titulos
