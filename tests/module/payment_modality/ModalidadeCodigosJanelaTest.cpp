// Slip and bill codes in the payment-modality window as the editor opens it: the controls each
// bank page gives them, a code typed or scanned and taken by Enter or by leaving the edit, the
// slip-field grid and its way back into the row when the row is saved, the bar-code type, the
// bill pages' code, blocks and locks, the clear buttons, and the bank registry reached from the
// window. The rules themselves are tested without the window in CodigoBarrasTest.cpp.
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>

#include "module/framework/C_PesquisaGlobal.h"
#include "module/banks/U_BancoDetalhe.h"
#include "module/payment_modality/CodigoBarras.h"
#include "platform/ui/CtrlGrid.h"
#include "tests/module/payment_modality/ModalidadeJanelaFixture.h"

namespace titulos {

namespace {

using codigo_barras::PaginaBoleto;
using codigo_barras::PaginaContas;
using korva::ui::DbCtrlGrid;
using korva::ui::Edit;
using korva::ui::Label;
using korva::ui::RadioGroup;

// Codes built from the published rules (check digits included), belonging to no real slip or bill.
// 237, currency 9, factor 1000, 123,45, free field 1234567890123456789012345; and its typed line.
const QString kBarra = QStringLiteral("23791100000000123451234567890123456789012345");
const QString kLinha = QStringLiteral("23791234546789012345767890123457110000000012345");
// A bill: segment 1, value identifier 6, 123,45, due 15/01/2030; its four blocks; and one of
// identifier 8 whose free field holds no date.
const QString kConta = QStringLiteral("81690000001234500012030011500000000000000000");
const QString kBlocos = QStringLiteral("816900000018234500012039001150000006000000000000");
const QString kContaSemData = QStringLiteral("83810000000100000010000000000000000000000007");

class ModalidadeCodigosJanelaTest : public ModalidadeJanelaTest {
public:
  // A slip row of a paying bank and form, its slip issued by 237 with 237's default type.
  void boleto(int id, int banco, const char* forma) {
    modalidade(id, banco, forma, QStringLiteral(", CODIGO_BANCO_FORNECEDOR, ID_TIPO_CODBAR"),
               QStringLiteral(", 237, (SELECT ID_TIPO_CODBAR FROM KORVA_FIN.TIPO_CODBAR WHERE CODIGO_BANCO = 237 "
                              "AND CODIGO_BARRA_PADRAO = 1)"));
  }
  // Enter pressed in an edit; the key as the handler left it (0: swallowed).
  int enter(QWidget* w) {
    int k = Qt::Key_Return;
    korva::ui::controlOf(w)->OnKeyDown(w, k, {});
    return k;
  }
  // A code typed into a slip page's edit and taken by Enter; the key as the handler left it.
  int digitaComEnter(Form& f, const char* folha, const char* edit, const QString& texto) {
    subPagina(folha);
    auto* codigo = c<Edit>(edit);
    f.SetActiveControl(codigo);
    codigo->SetText(texto);
    return enter(codigo);
  }
  // The slip-field grid's panels as "description=value".
  QStringList grade(const char* nome) {
    auto* g = c<DbCtrlGrid>(nome);
    QStringList out;
    for (int i = 0; i < g->PanelCount(); ++i) out << g->DescriptionAt(i) + QLatin1Char('=') + g->ValueAt(i);
    return out;
  }
  QStringList descricoes(const char* nome) {
    QStringList out;
    for (const QString& l : grade(nome)) out << l.section(QLatin1Char('='), 0, 0);
    return out;
  }
  // The sub-page shown and active, as the payment form's layout leaves it.
  void subPagina(const char* nome) {
    korva::ui::TabSheet* folha = j().Pagina(QString::fromLatin1(nome));
    ASSERT_NE(folha, nullptr) << nome;
    korva::ui::PageControl* pc = korva::ui::PagesOf(folha);
    pc->SetTabVisible(folha, true);
    pc->SetActivePage(folha);
  }
  // The next global lookup: the codes it offers (its second column) kept, code picked.
  void escolhe(int codigo, QStringList& oferecidos) {
    runner.then([&oferecidos, codigo](Form& p) {
      auto* q = F_PesquisaGlobal->Query;
      for (q->First(); !q->Eof(); q->Next()) oferecidos << q->FieldAt(1).AsString();
      p.SetModalResult(q->Locate(q->FieldAt(1).FieldName(), codigo) ? korva::ui::mrOk : korva::ui::mrCancel);
    });
  }
  DbEdit* dbe(const QString& nome) {
    auto* w = j().Controle<DbEdit>(nome);
    EXPECT_NE(w, nullptr) << nome.toStdString();
    return w;
  }
};

// Every slip and bill control is on its page under its name, of its kind, bound where it is bound.
TEST_F(ModalidadeCodigosJanelaTest, EachPageHasItsSlipAndBillControls) {
  for (const PaginaBoleto& p : codigo_barras::PaginasBoleto()) {
    SCOPED_TRACE(p.pagina.toStdString());
    QWidget* folha = j().Pagina(p.pagina);
    ASSERT_NE(folha, nullptr);
    auto dentro = [&](QWidget* w) { return w && folha->isAncestorOf(w); };
    auto* codigo = j().Controle<Edit>(p.codigo);
    ASSERT_TRUE(dentro(codigo)) << p.codigo.toStdString();
    auto* radio = j().Controle<RadioGroup>(p.layout);
    ASSERT_TRUE(dentro(radio)) << p.layout.toStdString();
    EXPECT_EQ(radio->title(), " Tipo Lay-Out ");
    EXPECT_EQ(radio->Items(), QStringList({QString::fromUtf8("Código de Barra"), QString::fromUtf8("Linha Digitável")}));
    auto* rotulo = j().Controle<Label>(p.rotulo);
    ASSERT_TRUE(dentro(rotulo)) << p.rotulo.toStdString();
    EXPECT_TRUE(rotulo->text().startsWith(QString::fromUtf8("Código de Barra")));
    EXPECT_TRUE(dentro(j().Controle<SpeedButton>(p.limpa))) << p.limpa.toStdString();
    auto* tipo = j().Controle<DbEdit>(p.tipo);
    ASSERT_TRUE(dentro(tipo)) << p.tipo.toStdString();
    EXPECT_EQ(tipo->DataField(), "ID_TIPO_CODBAR");
    EXPECT_TRUE(dentro(j().Controle<Label>(p.descricaoTipo))) << p.descricaoTipo.toStdString();
    EXPECT_TRUE(dentro(j().Controle<SpeedButton>(p.pesquisaTipo))) << p.pesquisaTipo.toStdString();
    EXPECT_TRUE(dentro(j().Controle<DbEdit>(p.bancoFornecedor))) << p.bancoFornecedor.toStdString();
    auto* g = j().Controle<DbCtrlGrid>(p.grade);
    ASSERT_TRUE(dentro(g)) << p.grade.toStdString();
    EXPECT_EQ(g->DataSource(), j().DS_Grid);
    EXPECT_EQ(g->ValueEdit()->objectName(), p.valorGrade);
  }
  for (const PaginaContas& p : codigo_barras::PaginasContas()) {
    SCOPED_TRACE(p.pagina.toStdString());
    QWidget* folha = j().Pagina(p.pagina);
    ASSERT_NE(folha, nullptr);
    const struct {
      QString nome;
      const char* campo;
    } edits[] = {{p.codigo, "CODIGO_BARRA_BOLETO"},     {p.blocos[0], "LINHA_DIGITAVEL_BLOCO1"},
                 {p.blocos[1], "LINHA_DIGITAVEL_BLOCO2"}, {p.blocos[2], "LINHA_DIGITAVEL_BLOCO3"},
                 {p.blocos[3], "LINHA_DIGITAVEL_BLOCO4"}, {p.vencimento, "DATA_VENCIMENTO_BOLETO"},
                 {p.valor, "VALOR"}};
    for (const auto& e : edits) {
      auto* w = j().Controle<DbEdit>(e.nome);
      ASSERT_TRUE(w && folha->isAncestorOf(w)) << e.nome.toStdString();
      EXPECT_EQ(w->DataField(), e.campo) << e.nome.toStdString();
    }
    EXPECT_EQ(j().Controle<DbEdit>(p.blocos[3])->maxLength(), 12);
    auto* radio = j().Controle<RadioGroup>(p.layout);
    ASSERT_TRUE(radio && folha->isAncestorOf(radio)) << p.layout.toStdString();
    EXPECT_EQ(radio->title(), " Tipo Lay-Out ");
    for (const QString& b : {p.limpaCodigo, p.limpaBlocos})
      EXPECT_TRUE(j().Controle<SpeedButton>(b) && folha->isAncestorOf(j().Controle<SpeedButton>(b))) << b.toStdString();
  }
}

// A code edit takes 47 typed characters; a code written whole (as the reader writes it) keeps
// its length, so that the length check judges it.
TEST_F(ModalidadeCodigosJanelaTest, ACodeEditTakes47TypedCharactersButAScanWhole) {
  boleto(9601, 1, "31");
  altera(9601, [&](Form& f) {
    subPagina("TabDupBancariaBB");
    auto* codigo = c<Edit>("edtCodBarBB");
    f.SetActiveControl(codigo);
    for (int i = 0; i < 48; ++i) {
      QKeyEvent tecla(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
      QCoreApplication::sendEvent(codigo, &tecla);
    }
    EXPECT_EQ(codigo->Text().size(), 47);
    codigo->SetText(kLinha + QLatin1Char('1'));
    EXPECT_EQ(codigo->Text().size(), 48);
    c<RadioGroup>("rgTipoLayoutBB")->SetItemIndex(1);
    prompts.clear();
    EXPECT_FALSE(sai(f, codigo));
    EXPECT_EQ(prompts.texts(),
              QStringList{QString::fromUtf8("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!")});
  });
}

// A code taken on the Itaú slip page: Enter cuts a bar code, leaving the edit cuts a typed line;
// both fill the row and the grid. A changed digit is refused before anything is cut, and Enter
// is then swallowed.
TEST_F(ModalidadeCodigosJanelaTest, ACodeTakenOnASlipPageFillsTheRowAndTheGrid) {
  boleto(9601, 341, "31");
  const struct {
    int layout;
    QString texto;
    bool pelaSaida;
  } casos[] = {{0, kBarra, false}, {1, kLinha, true}, {1, kLinha, false}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.texto.toStdString() + (k.pelaSaida ? " exit" : " enter"));
    altera(9601, [&](Form& f) {
      EXPECT_EQ(paginasVisiveis(), QStringList{"TabItau"});
      subPagina("TabDupBancariaItau");
      auto* codigo = c<Edit>("edtCodBarItau");
      c<RadioGroup>("rgTipoLayoutItau")->SetItemIndex(k.layout);
      f.SetActiveControl(codigo);
      codigo->SetText(k.texto);
      if (k.pelaSaida)
        EXPECT_TRUE(sai(f, codigo));
      else
        EXPECT_EQ(enter(codigo), Qt::Key_Return);
      EXPECT_TRUE(prompts.asked().isEmpty()) << prompts.texts().join('|').toStdString();
      EXPECT_EQ(linha("MOEDA").AsString(), "9");
      EXPECT_EQ(linha("FATOR_VENCIMENTO").AsString(), "1000");
      EXPECT_EQ(linha("VALOR_DOCUMENTO").AsFloat(), 123.45);
      EXPECT_EQ(linha("CAMPO_LIVRE").AsString(), "1234567890123456789012345");
      EXPECT_TRUE(grade("DBCtrlGrid5").contains("VALOR=123,45")) << grade("DBCtrlGrid5").join('|').toStdString();
      EXPECT_TRUE(grade("DBCtrlGrid5").contains("CAMPO LIVRE=1234567890123456789012345"));
    });
  }

  altera(9601, [&](Form& f) {
    subPagina("TabDupBancariaItau");
    auto* codigo = c<Edit>("edtCodBarItau");
    f.SetActiveControl(codigo);
    QString errado = kBarra;
    errado[10] = QLatin1Char('9');
    codigo->SetText(errado);
    prompts.clear();
    int k = Qt::Key_Return;
    EXPECT_THROW(korva::ui::controlOf(codigo)->OnKeyDown(codigo, k, {}), korva::Abort);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(prompts.texts(),
              QStringList{QString::fromUtf8("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de "
                                            "Barras não confere!")});
    EXPECT_TRUE(linha("MOEDA").IsNull());
    EXPECT_TRUE(linha("FATOR_VENCIMENTO").IsNull());
    prompts.clear();
    EXPECT_FALSE(sai(f, codigo)) << "leaving refuses it as well";
    EXPECT_EQ(prompts.texts().size(), 1);
  });
}

// A code left in its edit when the window closed is not cut into the next row opened (the show
// moves the focus out of that edit).
TEST_F(ModalidadeCodigosJanelaTest, ACodeLeftInItsEditDoesNotReachTheNextRow) {
  boleto(9601, 341, "31");
  boleto(9602, 341, "31");
  altera(9601, [&](Form& f) {
    subPagina("TabDupBancariaItau");
    c<RadioGroup>("rgTipoLayoutItau")->SetItemIndex(1);
    f.SetActiveControl(c("edtCodBarItau"));
    c<Edit>("edtCodBarItau")->SetText(kLinha);
  });
  altera(9602, [&](Form&) {
    EXPECT_TRUE(c<Edit>("edtCodBarItau")->Text().isEmpty());
    for (const char* col : {"MOEDA", "FATOR_VENCIMENTO", "VALOR_DOCUMENTO", "CAMPO_LIVRE"})
      EXPECT_TRUE(linha(col).IsNull()) << col;
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Pages that demand the supplier's bank first refuse a code without it and hand the focus to
// the supplier-bank edit; a refused code keeps it.
TEST_F(ModalidadeCodigosJanelaTest, ARefusedCodeSendsTheFocusWhereItBelongs) {
  boleto(9601, 41, "31");
  altera(9601, [&](Form& f) {
    subPagina("tabBanrisulTT");
    auto* codigo = c<Edit>("edtBanrisulCodBarraTT");
    prompts.clear();
    EXPECT_FALSE(sai(f, codigo, [&] {
      linha("CODIGO_BANCO_FORNECEDOR").Clear();
      codigo->SetText(kBarra);
    }));
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].title, QString::fromUtf8(".:: Advertência ::."));
    EXPECT_EQ(prompts.asked()[0].text, QString::fromUtf8("Informe o banco do fornecedor/pagamento para continuar!"));
    QCoreApplication::processEvents();
    EXPECT_EQ(j().ActiveControl(), c("edtBanrisulBancoFornecedorTT"));
    EXPECT_TRUE(linha("MOEDA").IsNull());
  });
  // The Banrisul bill page: block 2 before block 1 sends the focus to the bar-code edit.
  modalidade(9602, 41, "11");
  altera(9602, [&](Form& f) {
    subPagina("tabBanrisulContasTributosComCodigoBarras");
    c<RadioGroup>("RdGTipoLayoutTributosBanrisul")->SetItemIndex(1);
    prompts.clear();
    EXPECT_FALSE(sai(f, dbe("edtLinDig2BanrisulCtaTriComCodigoBarra"),
                     [&] { linha("LINHA_DIGITAVEL_BLOCO2").SetAsString(kBlocos.mid(12, 12)); }));
    EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8("Atenção! O Bloco 1 deve ser preenchido antes de preencher os "
                                                             "demais blocos. Por favor verifique.")});
    QCoreApplication::processEvents();
    EXPECT_EQ(j().ActiveControl(), c("EdtCodBarraBanrisulCtaTriComCodigoBarra"));
  });
}

// Leaving the grid's value edit hands its value to the row.
TEST_F(ModalidadeCodigosJanelaTest, TheGridsValueEditHandsItsValueOnWhenLeft) {
  boleto(9601, 756, "31");
  altera(9601, [&](Form& f) {
    digitaComEnter(f, "TbSDupBancariaSicoob", "EdtCodBarraSicoob", kBarra);
    ASSERT_TRUE(j().Q_Grid->Locate(QStringLiteral("NOME_CAMPO"), QStringLiteral("FATOR_VENCIMENTO")));
    auto* valor = c<DbEdit>("DBEdit184");
    EXPECT_TRUE(sai(f, valor, [&] {
      valor->selectAll();
      for (const QChar ch : QStringLiteral("1662")) {
        QKeyEvent tecla(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));  // digits: their own key
        QCoreApplication::sendEvent(valor, &tecla);
      }
    }));
    EXPECT_EQ(linha("FATOR_VENCIMENTO").AsString(), "1662");
  });
}

// F3 in a bar-code type edit clicks its lookup as each page allows: Banco do Brasil while the
// edit is enabled, the Banrisul, Safra and Sofisa pages while the button shows, Sicoob never.
TEST_F(ModalidadeCodigosJanelaTest, F3InATypeEditClicksItsLookupAsThePageAllows) {
  const struct {
    const char* edit;
    const char* botao;
    bool editHabilitado, botaoVisivel, clica;
  } casos[] = {
      {"dbtTipoCodBarBB", "psqTipoCodBarBB", true, true, true},
      {"dbtTipoCodBarBB", "psqTipoCodBarBB", false, true, false},
      {"dbtTipoCodBarItau", "psqTipoCodBarItau", false, true, true},
      {"edtBanrisulTipoCodBarraTT", "btnBanrisulTipoCodigoBarra", true, true, true},
      {"edtBanrisulTipoCodBarraTT", "btnBanrisulTipoCodigoBarra", true, false, false},
      {"DBEdTipoCodBarSicoob", "SpBTipoCodigoBarraSicoob", true, true, false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(std::string(k.edit) + (k.editHabilitado ? " enabled" : " disabled") +
                 (k.botaoVisivel ? " shown" : " hidden"));
    auto* edit = c<DbEdit>(k.edit);
    auto* botao = c<SpeedButton>(k.botao);
    const auto clique = botao->OnClick;
    bool clicou = false;
    botao->OnClick = [&](QObject*) { clicou = true; };
    edit->setEnabled(k.editHabilitado);
    botao->setHidden(!k.botaoVisivel);
    int tecla = Qt::Key_F3;
    if (edit->OnKeyDown) edit->OnKeyDown(edit, tecla, {});
    EXPECT_EQ(clicou, k.clica);
    edit->setEnabled(true);
    botao->setHidden(false);
    botao->OnClick = clique;
  }
}

// The layout radio captions the label and shows the other layout's fields with the row's
// values; the code is not cut again.
TEST_F(ModalidadeCodigosJanelaTest, TheLayoutRadioSwapsTheGridsFields) {
  boleto(9601, 237, "31");  // the old Bradesco page, whose radio goes through the slip bank
  altera(9601, [&](Form& f) {
    EXPECT_EQ(paginasVisiveis(), QStringList{"TabBradesco"});
    digitaComEnter(f, "TabSheet_terceiro", "ed_Codigo_Barra", kBarra);
    const QStringList barra = descricoes("DBCtrlGrid1");
    EXPECT_TRUE(barra.contains(QString::fromUtf8("NOSSO NÚMERO"))) << barra.join('|').toStdString();
    linha("MOEDA").SetAsString(QStringLiteral("X"));  // a cut would write 9 again
    c<RadioGroup>("rg_Linha_Barra")->SetItemIndex(1);
    EXPECT_EQ(c<Label>("lb_Linha_Barra")->text(), QString::fromUtf8("Linha Digitável"));
    const QStringList linhaDigitavel = descricoes("DBCtrlGrid1");
    EXPECT_FALSE(linhaDigitavel.contains(QString::fromUtf8("NOSSO NÚMERO")));
    EXPECT_TRUE(grade("DBCtrlGrid1").contains("MOEDA=X"));
    EXPECT_EQ(linha("MOEDA").AsString(), "X");
    c<RadioGroup>("rg_Linha_Barra")->SetItemIndex(0);
    EXPECT_EQ(c<Label>("lb_Linha_Barra")->text(), QString::fromUtf8("Código de Barra"));
    EXPECT_EQ(descricoes("DBCtrlGrid1"), barra);
  });
}

// A value corrected in the grid reaches the row when the grid moves on, and when the row is
// saved while the value is still being edited.
TEST_F(ModalidadeCodigosJanelaTest, AGridValueReachesTheRowWhenPosted) {
  boleto(9601, 756, "31");
  altera(9601, [&](Form& f) {
    digitaComEnter(f, "TbSDupBancariaSicoob", "EdtCodBarraSicoob", kBarra);
    ASSERT_TRUE(j().Q_Grid->Active());
    ASSERT_TRUE(j().Q_Grid->Locate(QStringLiteral("NOME_CAMPO"), QStringLiteral("CAMPO_LIVRE")));
    j().Q_Grid->Edit();
    j().Q_Grid->FieldByName(QStringLiteral("VALOR_CAMPO")).SetAsString(QStringLiteral("LIVRE CORRIGIDO"));
    j().Q_Grid->Next();
    EXPECT_EQ(linha("CAMPO_LIVRE").AsString(), "LIVRE CORRIGIDO");

    ASSERT_TRUE(j().Q_Grid->Locate(QStringLiteral("NOME_CAMPO"), QStringLiteral("VALOR_DOCUMENTO")));
    j().Q_Grid->Edit();
    j().Q_Grid->FieldByName(QStringLiteral("VALOR_CAMPO")).SetAsString(QStringLiteral("1000,00"));
    EXPECT_EQ(linha("VALOR_DOCUMENTO").AsFloat(), 123.45);
    j().B_Grava->Click();
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(scalar("SELECT VALOR_DOCUMENTO FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = 9601")
                .toDouble(),
            1000);
  EXPECT_EQ(scalar("SELECT CAMPO_LIVRE FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = 9601")
                .toString(),
            "LIVRE CORRIGIDO");
  // The grid adds no row of its own.
  EXPECT_THROW(j().Q_Grid->Append(), korva::Abort);
}

// The bar-code type: without the supplier's bank its edit is refused with the warning; the
// lookup lists the supplier bank's types and the one picked names itself and builds the grid;
// the supplier bank's exit takes its default type.
TEST_F(ModalidadeCodigosJanelaTest, TheBarCodeTypeFollowsTheSuppliersBank) {
  modalidade(9601, 33, "31");
  altera(9601, [&](Form& f) {
    subPagina("TabDupBancariaSantander");
    prompts.clear();
    EXPECT_FALSE(sai(f, c("dbtTipoCodBarSantander"), [&] { linha("CODIGO_BANCO_FORNECEDOR").Clear(); }));
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].title, QString::fromUtf8(".:: Advertência ::."));

    linha("CODIGO_BANCO_FORNECEDOR").SetAsInteger(237);
    QStringList oferecidos;
    escolhe(6237, oferecidos);
    c<SpeedButton>("psqTipoCodBarSantander")->Click();
    EXPECT_EQ(oferecidos, QStringList{"6237"});
    EXPECT_EQ(linha("ID_TIPO_CODBAR").AsInteger(), 6237);
    EXPECT_EQ(c<Label>("lblTipoCodBarSantander")->text(), QString::fromUtf8("PADRÃO FEBRABAN"));
    EXPECT_FALSE(descricoes("DBCtrlGrid6").isEmpty());

    linha("ID_TIPO_CODBAR").Clear();
    j().Q_Grid->Close();
    EXPECT_TRUE(sai(f, c("dbtCodBancoFornSantander"), [&] { linha("CODIGO_BANCO_FORNECEDOR").SetAsInteger(1); }));
    EXPECT_EQ(linha("ID_TIPO_CODBAR").AsInteger(), 6001);
    EXPECT_TRUE(j().Q_Grid->Active());
  });
}

// A bill on the Santander page: its code gives the blocks, value and due date and locks the
// due date; a code without a date leaves the date editable; in the typed-line layout the four
// blocks give the code.
TEST_F(ModalidadeCodigosJanelaTest, ABillsCodeOrBlocksFillValueAndDueDate) {
  modalidade(9601, 33, "11");
  altera(9601, [&](Form& f) {
    subPagina("TabContasTributosComCodigoBarrasSantander");
    auto* vencimento = dbe("edtDataVencimentoSantanderCtaTriComCodigoBarra");
    auto* codigo = dbe("edtCodBarraSantanderCtaTriComCodigoBarra");
    j().ConfiguraLayoutContasTributos();
    EXPECT_FALSE(codigo->ReadOnly());
    EXPECT_TRUE(dbe("edtLinDig1SantanderCtaTriComCodigoBarra")->ReadOnly());
    EXPECT_TRUE(dbe("edtValorSantanderCtaTriComCodigoBarra")->ReadOnly());
    EXPECT_FALSE(vencimento->ReadOnly());

    EXPECT_TRUE(sai(f, codigo, [&] { linha("CODIGO_BARRA_BOLETO").SetAsString(kConta); }));
    EXPECT_EQ(linha("VALOR").AsFloat(), 123.45);
    EXPECT_EQ(linha("VALOR_DOCUMENTO").AsFloat(), 123.45);
    EXPECT_EQ(linha("DATA_VENCIMENTO_BOLETO").AsDateTime().date(), QDate(2030, 1, 15));
    EXPECT_EQ(linha("LINHA_DIGITAVEL_BOLETO").AsString(), kBlocos);
    EXPECT_TRUE(vencimento->ReadOnly());

    EXPECT_TRUE(sai(f, codigo, [&] { linha("CODIGO_BARRA_BOLETO").SetAsString(kContaSemData); }));
    EXPECT_EQ(linha("VALOR").AsFloat(), 10.0);
    EXPECT_EQ(linha("DATA_VENCIMENTO_BOLETO").AsDateTime().date(), QDate(2030, 1, 15));  // kept
    EXPECT_FALSE(vencimento->ReadOnly());

    prompts.clear();
    EXPECT_FALSE(sai(f, codigo, [&] { linha("CODIGO_BARRA_BOLETO").SetAsString(kConta + "1"); }));
    EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8("Atenção! Quantidade de dígitos do Código de Barra Incorreta!")});
    EXPECT_EQ(linha("VALOR").AsFloat(), 10.0);

    // The typed-line layout: the blocks open, the code closes.
    linha("CODIGO_BARRA_BOLETO").Clear();
    c<SpeedButton>("SpeedButton28")->Click();
    EXPECT_TRUE(linha("LINHA_DIGITAVEL_BOLETO").IsNull());
    EXPECT_TRUE(linha("LINHA_DIGITAVEL_BLOCO2").IsNull());
    c<RadioGroup>("rgTipoLayoutSantanderCtaTriComCodigoBarra")->SetItemIndex(1);
    EXPECT_TRUE(codigo->ReadOnly());
    EXPECT_FALSE(dbe("edtLinDig4SantanderCtaTriComCodigoBarra")->ReadOnly());
    for (int i = 1; i <= 4; ++i) {
      const QString nome = QStringLiteral("edtLinDig%1SantanderCtaTriComCodigoBarra").arg(i);
      EXPECT_TRUE(sai(f, dbe(nome), [&] {
        linha(QStringLiteral("LINHA_DIGITAVEL_BLOCO%1").arg(i).toLatin1().constData())
            .SetAsString(kBlocos.mid(12 * (i - 1), 12));
      })) << i;
    }
    EXPECT_EQ(linha("CODIGO_BARRA_BOLETO").AsString(), kConta);
    EXPECT_EQ(linha("VALOR").AsFloat(), 123.45);
    EXPECT_TRUE(vencimento->ReadOnly());

    // A wrong block digit is refused.
    prompts.clear();
    QString errado = kBlocos.mid(12, 12);
    errado[11] = errado[11] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_FALSE(sai(f, dbe("edtLinDig2SantanderCtaTriComCodigoBarra"),
                     [&] { linha("LINHA_DIGITAVEL_BLOCO2").SetAsString(errado); }));
    EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8("Atenção! Dígito Verificardo não confere!")});
  });
}

// The clear buttons empty their edits, and clear the row's column only while the row is edited.
TEST_F(ModalidadeCodigosJanelaTest, TheClearButtonsClearOnlyWhileEditing) {
  modalidade(9601, 756, "11", QStringLiteral(", CODIGO_BARRA_BOLETO, LINHA_DIGITAVEL_BOLETO"),
             QStringLiteral(", '%1', '%2'").arg(kConta, kBlocos));
  const struct {
    const char* botao;
    const char* edit;
    const char* coluna;
  } casos[] = {{"SpeedButton30", "EdtCodBarraSicoobCtaTriComCodigoBarra", "CODIGO_BARRA_BOLETO"},
               {"SpeedButton32", "EdtLinDig3SicoobCtaTriComCodigoBarra", "LINHA_DIGITAVEL_BOLETO"}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.botao);
    for (const bool edita : {true, false}) {
      altera(9601, [&](Form&) {
        if (!edita) e->Q_Titulo_Modalidade->Cancel();
        c<SpeedButton>(k.botao)->Click();
        EXPECT_TRUE(c<DbEdit>(k.edit)->Text().isEmpty());
        EXPECT_EQ(linha(k.coluna).IsNull(), edita);
      });
    }
  }
  // A slip page's clear button empties its code edit and leaves the row alone.
  boleto(9602, 41, "31");
  altera(9602, [&](Form&) {
    auto* codigo = c<Edit>("edtBanrisulCodBarraTT");
    codigo->SetText(kBarra);
    c<SpeedButton>("btnBanrisulCodBarraLimpa")->Click();
    EXPECT_TRUE(codigo->Text().isEmpty());
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 237);
  });
}

// "Cadastrar Bancos" opens "Banco"; a bank added there is offered by the window's next bank search.
TEST_F(ModalidadeCodigosJanelaTest, ABankAddedInTheRegistryIsFoundByTheNextSearch) {
  boleto(9601, 341, "31");
  altera(9601, [&](Form&) {
    QString legenda;
    runner.then([&](Form& b) {
      legenda = b.Caption();
      runner.then([&](Form& detalhe) {
        F_Banco->MainTable->FieldByName(QStringLiteral("CODIGO_BANCO")).SetAsInteger(748);
        F_Banco->MainTable->FieldByName(QStringLiteral("NOME")).SetAsString(QStringLiteral("BANCO COOPERATIVO NOVO"));
        F_BancoDetalhe->B_Grava->Click();
        if (!detalhe.ModalEnded()) detalhe.Close();
      });
      F_Banco->B_Novo->Click();
      b.Close();
    });
    c<SpeedButton>("SpeedButton7")->Click();
    EXPECT_EQ(legenda, "Banco");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    QStringList oferecidos;
    escolhe(748, oferecidos);
    c<SpeedButton>("psqBancoItau")->Click();
    EXPECT_TRUE(oferecidos.contains("748"));
    EXPECT_EQ(linha("CODIGO_BANCO_FORNECEDOR").AsInteger(), 748);
  });
}

}  // namespace

}  // namespace titulos
