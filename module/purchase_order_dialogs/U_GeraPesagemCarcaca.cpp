/*
 * Fills one slaughter lot with drawn weighings, written straight to the database. The execute
 * button checks the inputs, derives the weight range, reads a summary of what the lot already
 * holds and then fills, overwrites or appends. Each path sets numero_carcaca before its writing
 * loop, since the loops only count on from it, and ends in UpdateCarcacas, which needs the new
 * rows in the table. Undo is a separate pass that finds rows by lot, species and origin and keeps
 * no record of the last run. The lot, the company and the planned count are read from the order
 * windows through their globals.
 */
#include "module/purchase_order_dialogs/U_GeraPesagemCarcaca.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <algorithm>
#include <QScopeGuard>
#include <cmath>

#include "module/core/NumEdit.h"
#include "module/core/CampoAtual.h"
#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/CodigoPesquisa.h"
#include "module/framework/CriaConsulta.h"
#include "module/purchase_orders/U_OrdemCompra.h"
#include "module/purchase_orders/U_OrdemCompraDetalhe.h"
#include "platform/db/Decimal.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

// Being a QPointer, it turns null by itself when the form is destroyed.
QPointer<TF_GeraPesagemCarcaca> F_GeraPesagemCarcaca;

using korva::db::Dataset;
using korva::db::Query;
using korva::ui::Label;

using framework::CriaConsulta;

namespace {

const QString kBase = QStringLiteral("Data_Base");
const QString kUltrapassa = QString::fromUtf8("Valor ultrapassa a Quantidade de Cabeças existente no Lote!");
const QString kConcluido = QString::fromUtf8("Processamento Concluído com Sucesso! ");
// The quality and typification of a simulated weighing.
constexpr int kQualidadeSimulada = 24;
constexpr int kTipificacaoSimulada = 54;

// Gives null once the detail window is gone, so callers pass the result on to ValorAtual instead
// of dereferencing it.
Dataset* loteAtual() { return F_OrdemCompraDetalhe ? F_OrdemCompraDetalhe->Q_LoteAbate : nullptr; }

// Runs one statement on a query of its own, so the form's open cursors keep their place while the
// loops write. The names in valores must match the parameters in the SQL.
void executa(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> valores) {
  Query q(kBase);
  q.SQL().SetText(sql);
  for (const auto& [nome, valor] : valores) q.ParamByName(QString::fromLatin1(nome)).SetValue(valor);
  q.ExecSQL();
}

// Only an explicit Yes counts; any other way of leaving the dialog is a no.
bool sim(const QString& pergunta) {
  return korva::ui::MessageDlg(pergunta, korva::ui::MsgType::Confirmation, korva::ui::mbYesNo) == korva::ui::mrYes;
}

}  // namespace

TF_GeraPesagemCarcaca::TF_GeraPesagemCarcaca(QWidget* owner) : TF_Single_Form5(owner) {
  SetName(QStringLiteral("F_GeraPesagemCarcaca"));
  SetCaption(QString::fromUtf8("Gera Pesagem das Carcaças"));
  resize(520, 300);

  // The inherited B_Sair becomes the execute button here, which is why B_SairClick runs the
  // process and closing has a button of its own.
  B_Sair->setText(QStringLiteral("&Executa"));
  B_Sair->setToolTip(QString());
  SpeedButton2 = framework::BotaoBarra(ToolBar1, QStringLiteral("SpeedButton2"), QStringLiteral("&Desfazer"), QString());
  SpeedButton2->OnClick = [this](QObject* s) { SpeedButton2Click(s); };
  SpeedButton1 = framework::BotaoBarra(ToolBar1, QStringLiteral("SpeedButton1"), QStringLiteral("&Sair"),
                                       QStringLiteral("Fechar a tela"));
  SpeedButton1->OnClick = [this](QObject* s) { SpeedButton1Click(s); };
  framework::ArrangeToolBar({B_Sair, SpeedButton2, SpeedButton1});

  // The company's active class of the species holding the total (both ends included).
  Q_ClassificacaoPesagem = CriaConsulta(classificacao_, "Q_ClassificacaoPesagem",
                                        "SELECT ID_CLASSIFICACAO_PESAGEM, DESCRICAO, PESO_INICIAL, PESO_FINAL, CODIGO_EMPRESA,\n"
                                        "       ID_ESPECIE_GADO, RENEGOCIAR\n"
                                        "  FROM KORVA_PEC.CLASSIFICACAO_PESAGEM\n"
                                        " WHERE :PESO_TOTAL BETWEEN PESO_INICIAL AND PESO_FINAL\n"
                                        "   AND ID_ESPECIE_GADO = :ID_ESPECIE_GADO\n"
                                        "   AND CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                                        "   AND ATIVO = 1\n"
                                        " ORDER BY ID_CLASSIFICACAO_PESAGEM");
  // The 24 left out here is kQualidadeSimulada, the quality every new weighing starts with; change
  // both together, or UpdateCarcacas could hand the starting quality out again.
  Q_QualidadeCarcaca = CriaConsulta(qualidade_, "Q_QualidadeCarcaca",
                                    "SELECT ID_QUALIDADE_CARCACA, DESCRICAO\n"
                                    "  FROM KORVA_PEC.QUALIDADE_CARCACA\n"
                                    " WHERE ID_QUALIDADE_CARCACA <> 24\n"
                                    " ORDER BY ID_QUALIDADE_CARCACA");
  // Ordered by the second half weight, so UpdateCarcacas meets the lightest first; the key settles
  // ties, which keeps the choice the same from run to run.
  Q_CarcacaPesagem = CriaConsulta(carcacas_, "Q_CarcacaPesagem",
                                  "SELECT ID_CARCACA_PESAGEM, PESO1, PESO2\n"
                                  "  FROM KORVA_PEC.CARCACA_PESAGEM\n"
                                  " WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE\n"
                                  " ORDER BY PESO2, ID_CARCACA_PESAGEM");
  // Only the lot's own weighings: another lot's may have keys between its first and last.
  Q_SelecionaPesagens = CriaConsulta(seleciona_, "Q_SelecionaPesagens",
                                     "SELECT ID_CARCACA_PESAGEM, CARCACA1, CARCACA2\n"
                                     "  FROM KORVA_PEC.CARCACA_PESAGEM\n"
                                     " WHERE ID_CARCACA_PESAGEM BETWEEN :PRIMEIRA AND :ULTIMA\n"
                                     "   AND ID_LOTE_ABATE = :ID_LOTE_ABATE\n"
                                     " ORDER BY ID_CARCACA_PESAGEM");
  // Only simulated weighings are undone: the scale's stay whatever the count asked.
  Q_ExcluiPesagem = CriaConsulta(exclui_, "Q_ExcluiPesagem",
                                 "SELECT ID_CARCACA_PESAGEM\n"
                                 "  FROM KORVA_PEC.CARCACA_PESAGEM\n"
                                 " WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE\n"
                                 "   AND ID_ESPECIE_GADO = :ID_ESPECIE_GADO\n"
                                 "   AND ORIGEM = 'M'\n"
                                 " ORDER BY ID_CARCACA_PESAGEM DESC");

  // corpo_ sits in no layout of the form; resizeEvent gives it its place below the toolbar.
  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* grade = new QGridLayout(corpo_);
  grade->setContentsMargins(8, 8, 8, 8);
  grade->setHorizontalSpacing(6);
  grade->setVerticalSpacing(6);
  int linha = 0;
  // Puts a label in column 0 without moving to the next row, so it has to be called before the
  // control that shares its row.
  auto rotulo = [&](const char* nome, const char* texto) {
    auto* l = new Label(corpo_, QString::fromLatin1(nome), QString::fromUtf8(texto));
    grade->addWidget(l, linha, 0);
    return l;
  };
  // Fills column 1 and advances linha, which closes the row the label opened.
  auto texto = [&](const char* nome) {
    auto* t = new korva::ui::DbText(corpo_, QString::fromLatin1(nome));
    grade->addWidget(t, linha++, 1);
    return t;
  };
  Label1 = rotulo("Label1", "Ordem de Compra");
  DBText2 = texto("DBText2");
  DBText2->SetDataField(QString::fromUtf8("Número Ordem Compra"));
  Label2 = rotulo("Label2", "Data Abate");
  DBText3 = texto("DBText3");
  DBText3->SetDataField(QStringLiteral("Data Abate"));
  Label3 = rotulo("Label3", "Lote");
  DBText4 = texto("DBText4");
  DBText4->SetDataField(QStringLiteral("ID_LOTE_ABATE"));
  Label4 = rotulo("Label4", "Empresa");
  // Bound to no data source: it stays empty.
  DBText1 = new Label(corpo_, QStringLiteral("DBText1"));
  grade->addWidget(DBText1, linha++, 1);

  auto numero = [&](const char* nome, int casas) {
    auto* e = new TNumEdit(corpo_, QString::fromLatin1(nome));
    e->SetDecimals(casas);
    e->SetShowSeparator(false);
    e->setFixedWidth(90);
    return e;
  };
  Label5 = rotulo("Label5", "Quantidade Cabeças");
  NumEdit1 = numero("NumEdit1", 0);
  grade->addWidget(NumEdit1, linha++, 1);
  Label6 = rotulo("Label6", "Média");
  NumEdit2 = numero("NumEdit2", 2);
  Label7 = new Label(corpo_, QStringLiteral("Label7"), QStringLiteral("Kg"));
  auto* media = new QHBoxLayout;
  media->addWidget(NumEdit2);
  media->addWidget(Label7);
  media->addStretch(1);
  grade->addLayout(media, linha++, 1);
  Label8 = rotulo("Label8", "Espécie");
  NumEdit3 = numero("NumEdit3", 0);
  SpeedButton12 = new korva::ui::SpeedButton(corpo_, QStringLiteral("SpeedButton12"), QStringLiteral("..."));
  SpeedButton12->setToolTip(QString::fromUtf8("Pesquisa Espécie Gado"));
  // A click leaves the focus where it is, so opening the search does not count as leaving the
  // species field.
  SpeedButton12->setFocusPolicy(Qt::NoFocus);
  Label9 = new Label(corpo_, QStringLiteral("Label9"));
  auto* especie = new QHBoxLayout;
  especie->addWidget(NumEdit3);
  especie->addWidget(SpeedButton12);
  especie->addWidget(Label9, 1);
  grade->addLayout(especie, linha++, 1);
  Label10 = rotulo("Label10", "Data Abate");
  AdrockDateTimeEdit1 = new korva::ui::ControlBase<QDateTimeEdit>(corpo_);
  AdrockDateTimeEdit1->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
  AdrockDateTimeEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
  // Starts at the moment the form is built; the value is used only when the lot has no start date
  // yet.
  AdrockDateTimeEdit1->setDateTime(QDateTime::currentDateTime());
  grade->addWidget(AdrockDateTimeEdit1, linha++, 1, Qt::AlignLeft);
  // linha now points past the last used row, and stretching that empty row keeps the others packed
  // at the top.
  grade->setRowStretch(linha, 1);
  grade->setColumnStretch(1, 1);

  // The code field and its search button work as a pair: leaving the field looks the description
  // up, and the button picks a code.
  framework::LigaCodigoPesquisa(this, NumEdit3, SpeedButton12, &TF_GeraPesagemCarcaca::SpeedButton12Click,
                                &TF_GeraPesagemCarcaca::NumEdit3Exit);
  NumEdit1->OnExit = [this](QObject* s) { NumEdit1Exit(s); };
  setTabOrder(NumEdit1, NumEdit2);
  setTabOrder(NumEdit2, NumEdit3);
  setTabOrder(NumEdit3, AdrockDateTimeEdit1);
}

// FormShow binds these texts to data sources of other windows. They are unbound here while the
// widgets still exist, since Qt deletes the children only later, in the base destructor.
TF_GeraPesagemCarcaca::~TF_GeraPesagemCarcaca() {
  for (korva::ui::DbText* t : {DBText2, DBText3, DBText4}) t->SetDataSource(nullptr);
}

void TF_GeraPesagemCarcaca::resizeEvent(QResizeEvent* e) {
  TF_Single_Form5::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}

// Read anew at each call, so a statement goes to the lot that is current in the detail window at
// that moment.
QVariant TF_GeraPesagemCarcaca::lote() const { return ValorAtual(loteAtual(), "ID_LOTE_ABATE"); }
QVariant TF_GeraPesagemCarcaca::empresa() const {
  return ValorAtual(F_OrdemCompra ? F_OrdemCompra->MainTable : nullptr, "Empresa");
}
// The ceiling for the head count, used as the proposed count, in the exit check and in
// recusaQuantidade.
double TF_GeraPesagemCarcaca::quantidadePrevista() const {
  return ValorAtual(loteAtual(), "QUANTIDADE_PREVISTA").toDouble();
}

// Prepares each showing: binds the texts, proposes the planned head count, locks undo until a run
// has been tried and reseeds the draws. A caller that wants repeatable draws has to seed after
// this.
void TF_GeraPesagemCarcaca::FormShow(QObject* Sender) {
  TF_Single_Form5::FormShow(Sender);
  B_Sair->move(1, B_Sair->y());
  SpeedButton2->move(66, SpeedButton2->y());
  SpeedButton1->move(140, SpeedButton1->y());
  // Either order window may be absent; its texts then stay unbound.
  if (F_OrdemCompra) {
    DBText2->SetDataSource(F_OrdemCompra->DS_MainTable);
    DBText3->SetDataSource(F_OrdemCompra->DS_MainTable);
  }
  if (F_OrdemCompraDetalhe) DBText4->SetDataSource(F_OrdemCompraDetalhe->DS_LoteAbatePreco);
  NumEdit1->SetValue(quantidadePrevista());
  SpeedButton2->setEnabled(false);
  Semeia(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
}

// bounded(n) excludes n itself, so Sorteia(360) gives 0 to 359. The guard covers ranges that
// truncate to zero for very small weights.
int TF_GeraPesagemCarcaca::Sorteia(int n) { return n <= 0 ? 0 : static_cast<int>(aleatorio_.bounded(n)); }

// Never rounds down: 80.0 stays 80, 80.3 becomes 80.5, 80.5 stays 80.5 and 80.6 becomes 81.
double TF_GeraPesagemCarcaca::ArredondaMeioQuilo(double valor) {
  const double v = korva::db::decimalValue(valor);
  const double inteiro = std::trunc(v);
  const double fracao = korva::db::decimalValue(v - inteiro);
  if (fracao == 0) return v;
  if (fracao > 0.5) return inteiro + 1;
  return inteiro + 0.5;
}

// Draws one head and looks its class up. It relies on quantidade_cabecas, peso_minimo and
// peso_maximo, which B_SairClick sets before either writing loop, and it overwrites ValorRandomico
// and ValorCalculado on each call.
TF_GeraPesagemCarcaca::Cabeca TF_GeraPesagemCarcaca::proximaCabeca() {
  Cabeca c;
  // A single head takes the typed mean for both halves, with no draw and no rounding to the half
  // kilogram.
  if (quantidade_cabecas == 1) {
    c.peso1 = c.peso2 = NumEdit2->Value();
  } else {
    // The first half between 80 % and about 116 % of the mean; the second from the unrounded
    // first, up to 1 % heavier.
    ValorRandomico = Sorteia(static_cast<int>(std::trunc(peso_maximo * 3)));
    // ValorRandomico is a double, so the division keeps the tenths. With a mean of 100 the draw is
    // 0 to 359 and the weight 80 to 115.9; peso_maximo only sizes the draw and is not itself
    // reached.
    ValorCalculado = korva::db::decimalValue(ValorRandomico / 10 + peso_minimo);
    c.peso1 = ArredondaMeioQuilo(ValorCalculado);
    // ValorCalculado still holds the unrounded first half here. For 90.3 the draw is 0 to 89; a
    // draw of 45 gives 90.75, so the halves are stored as 90.5 and 91.
    ValorRandomico = Sorteia(static_cast<int>(std::trunc(ValorCalculado)));
    ValorCalculado = korva::db::decimalValue(ValorRandomico / 100 + ValorCalculado);
    c.peso2 = ArredondaMeioQuilo(ValorCalculado);
  }
  Q_ClassificacaoPesagem->Close();
  // The class is looked up by the sum of the rounded halves, the same weights that are stored:
  // 90.5 and 91 search for 181.5.
  Q_ClassificacaoPesagem->ParamByName(QStringLiteral("PESO_TOTAL")).SetAsFloat(c.peso1 + c.peso2);
  Q_ClassificacaoPesagem->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetAsFloat(NumEdit3->Value());
  Q_ClassificacaoPesagem->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa());
  Q_ClassificacaoPesagem->Open();
  // A total outside every class is stored as class 0, not as null. Where ranges meet or overlap,
  // the class with the lowest key wins, as the query sorts by it.
  c.classificacao = Q_ClassificacaoPesagem->IsEmpty()
                        ? QVariant(0)
                        : Q_ClassificacaoPesagem->FieldByName(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")).AsVariant();
  return c;
}

// Inserts quantidade_cabecas new weighings. The caller sets numero_carcaca to the last number in
// use.
void TF_GeraPesagemCarcaca::GeraPesagens() {
  for (int i = 0; i < quantidade_cabecas; ++i) {
    // Each head takes two consecutive numbers, one per half: starting from 0, three heads get 1
    // and 2, 3 and 4, 5 and 6.
    const int carcaca1 = ++numero_carcaca;
    const int carcaca2 = ++numero_carcaca;
    const Cabeca c = proximaCabeca();
    // The origin 'M' is what Q_ExcluiPesagem looks for, so a row inserted with another origin
    // could not be undone.
    executa(QStringLiteral(
                "insert into KORVA_PEC.CARCACA_PESAGEM\n"
                "  (ID_CARCACA_PESAGEM, ID_CLASSIFICACAO_PESAGEM, CARCACA1, CARCACA2, PESO1, PESO2,\n"
                "   ID_QUALIDADE_CARCACA, ID_TIPIFICACAO_GADO, ID_LOTE_ABATE, ID_ESPECIE_GADO, ORIGEM, MODIFICADO)\n"
                "values\n"
                "  (:ID_CARCACA_PESAGEM, :ID_CLASSIFICACAO_PESAGEM, :CARCACA1, :CARCACA2, :PESO1, :PESO2,\n"
                "   :ID_QUALIDADE_CARCACA, :ID_TIPIFICACAO_GADO, :ID_LOTE_ABATE, :ID_ESPECIE_GADO, 'M', 0)"),
            {{"ID_CARCACA_PESAGEM", ProximoValorSequencia(QStringLiteral("KORVA_PEC.SQ_CARCACA_PESAGEM"))},
             {"ID_CLASSIFICACAO_PESAGEM", c.classificacao},
             {"CARCACA1", carcaca1},
             {"CARCACA2", carcaca2},
             {"PESO1", c.peso1},
             {"PESO2", c.peso2},
             {"ID_QUALIDADE_CARCACA", kQualidadeSimulada},
             {"ID_TIPIFICACAO_GADO", kTipificacaoSimulada},
             {"ID_LOTE_ABATE", lote()},
             {"ID_ESPECIE_GADO", NumEdit3->Value()}});
  }
}

// The selected weighings take the new heads one by one; their origin and lot stay.
void TF_GeraPesagemCarcaca::SobrepoeCarcacas() {
  // Expects Q_SelecionaPesagens open on its first row, as B_SairClick leaves it. Rows beyond the
  // head count keep their old weights and numbers.
  for (int i = 0; i < quantidade_cabecas && !Q_SelecionaPesagens->Eof(); ++i) {
    const int carcaca1 = ++numero_carcaca;
    const int carcaca2 = ++numero_carcaca;
    const Cabeca c = proximaCabeca();
    // The species is rewritten too, so an overwritten row moves to the species now in the form,
    // and undo will look for it there.
    executa(QStringLiteral("update KORVA_PEC.CARCACA_PESAGEM\n"
                           "   set ID_CLASSIFICACAO_PESAGEM = :ID_CLASSIFICACAO_PESAGEM,\n"
                           "       CARCACA1 = :CARCACA1,\n"
                           "       CARCACA2 = :CARCACA2,\n"
                           "       PESO1 = :PESO1,\n"
                           "       PESO2 = :PESO2,\n"
                           "       ID_QUALIDADE_CARCACA = :ID_QUALIDADE_CARCACA,\n"
                           "       ID_TIPIFICACAO_GADO = :ID_TIPIFICACAO_GADO,\n"
                           "       ID_ESPECIE_GADO = :ID_ESPECIE_GADO,\n"
                           "       MODIFICADO = 0\n"
                           " where ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM"),
            {{"ID_CLASSIFICACAO_PESAGEM", c.classificacao},
             {"CARCACA1", carcaca1},
             {"CARCACA2", carcaca2},
             {"PESO1", c.peso1},
             {"PESO2", c.peso2},
             {"ID_QUALIDADE_CARCACA", kQualidadeSimulada},
             {"ID_TIPIFICACAO_GADO", kTipificacaoSimulada},
             {"ID_ESPECIE_GADO", NumEdit3->Value()},
             {"ID_CARCACA_PESAGEM", ValorAtual(Q_SelecionaPesagens, "ID_CARCACA_PESAGEM")}});
    Q_SelecionaPesagens->Next();
  }
}

// The lightest 30 % of the heads asked, over the whole lot by second half, take the other
// qualities in turn (the last one for the rest once they run out).
void TF_GeraPesagemCarcaca::UpdateCarcacas() {
  // The share comes from the heads typed, not from the rows in the lot: 10 heads change 3 rows,
  // while 3 heads give 0.9 and change none.
  const int quantidade = static_cast<int>(std::trunc(NumEdit1->Value() * 30 / 100));
  // Closed and reopened so that the rows just written by the loops are included and ranked with
  // the older ones.
  Q_CarcacaPesagem->Close();
  Q_CarcacaPesagem->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(lote());
  Q_CarcacaPesagem->Open();
  Q_QualidadeCarcaca->Close();
  Q_QualidadeCarcaca->Open();
  Q_QualidadeCarcaca->First();
  for (int i = 0; i < quantidade && !Q_CarcacaPesagem->Eof(); ++i) {
    // Only the quality really varies here; the typification is the same constant the writing loops
    // use, but it is also set on older rows that fall among the lightest.
    executa(QStringLiteral("update KORVA_PEC.CARCACA_PESAGEM\n"
                           "   set ID_QUALIDADE_CARCACA = :ID_QUALIDADE_CARCACA,\n"
                           "       ID_TIPIFICACAO_GADO = :ID_TIPIFICACAO_GADO\n"
                           " where ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM"),
            {{"ID_QUALIDADE_CARCACA", ValorAtual(Q_QualidadeCarcaca, "ID_QUALIDADE_CARCACA")},
             {"ID_TIPIFICACAO_GADO", kTipificacaoSimulada},
             {"ID_CARCACA_PESAGEM", ValorAtual(Q_CarcacaPesagem, "ID_CARCACA_PESAGEM")}});
    Q_CarcacaPesagem->Next();
    // Stops on the last quality instead of running past it: with two qualities and three rows, the
    // third row takes the second quality again.
    if (Q_QualidadeCarcaca->RecNo() < Q_QualidadeCarcaca->RecordCount()) Q_QualidadeCarcaca->Next();
  }
  korva::ui::MessageDlg(kConcluido, korva::ui::MsgType::Information, korva::ui::mbOK);
}

// Returns true when it has refused, after showing the message and moving the focus to the count.
// The argument is a head count to hold against the planned one; reaching the plan exactly is
// allowed.
bool TF_GeraPesagemCarcaca::recusaQuantidade(double cabecas) {
  if (cabecas <= quantidadePrevista()) return false;
  korva::ui::MessageDlg(kUltrapassa, korva::ui::MsgType::Error, korva::ui::mbOK);
  SetActiveControl(NumEdit1);
  return true;
}

void TF_GeraPesagemCarcaca::B_SairClick(QObject*) {
  const double cabecas = NumEdit1->Value();
  const double media = NumEdit2->Value();
  // Zero stands for a field not filled in; leaving here keeps the earlier range and undo state
  // untouched.
  if (cabecas == 0 || media == 0 || NumEdit3->Value() == 0) {
    korva::ui::MessageDlg(QString::fromUtf8("É necessário informar os parâmetros!"), korva::ui::MsgType::Error,
                          korva::ui::mbOK);
    return;
  }
  quantidade_cabecas = static_cast<int>(std::trunc(cabecas));
  // A fifth of the mean on either side: a mean of 100 gives 80 and 120, from which proximaCabeca
  // sizes its draw.
  ValorPercentual = media * 20 / 100;
  peso_minimo = media - ValorPercentual;
  peso_maximo = media + ValorPercentual;

  // Only a start date that is null in the loaded lot record is filled, so one already there is
  // kept. This is written before the questions below are asked.
  if (korva::db::isNull(ValorAtual(loteAtual(), "DATA_INICIO")))
    executa(QStringLiteral(" update KORVA_PEC.lote_abate \n"
                           "    set data_inicio = :data_inicio \n"
                           "  where id_lote_abate = :id_lote_abate "),
            {{"data_inicio", AdrockDateTimeEdit1->dateTime()}, {"id_lote_abate", lote()}});

  // One summary serves every path: the count chooses between them, the first and last keys limit
  // the overwrite, and the highest numbers tell an append where to go on.
  Query resumo(kBase);
  resumo.SQL().SetText(QStringLiteral("SELECT COUNT(1) quantidade, MIN(ID_CARCACA_PESAGEM) primeira,\n"
                                      "       MAX(ID_CARCACA_PESAGEM) ultima, MAX(CARCACA1) ultima_carcaca1,\n"
                                      "       MAX(CARCACA2) ultima_carcaca2\n"
                                      "  FROM KORVA_PEC.CARCACA_PESAGEM\n"
                                      " WHERE ID_LOTE_ABATE = :ID_LOTE_ABATE"));
  resumo.ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(lote());
  resumo.Open();
  // The guard unlocks undo on every way out from here on, including a declined question or a
  // refused count.
  auto habilitaDesfazer = qScopeGuard([this] { SpeedButton2->setEnabled(true); });
  const int existentes = resumo.FieldByName(QStringLiteral("quantidade")).AsInteger();
  const QString pergunta = QStringLiteral("Deseja Gerar Pesagens para o Lote selecionado?");

  if (existentes == 0) {
    if (!sim(pergunta) || recusaQuantidade(cabecas)) return;
    // An empty lot is numbered from 1, as the loop increments before use.
    numero_carcaca = 0;
    GeraPesagens();
    UpdateCarcacas();
    return;
  }
  if (!sim(pergunta)) return;
  if (sim(QString::fromUtf8("Já existem Pesagens para o Lote selecionado, deseja substituí-las?"))) {
    if (recusaQuantidade(2 * cabecas - existentes)) return;
    // The key range comes from the summary, so weighings added to the lot with later keys stay out
    // of the overwrite.
    Q_SelecionaPesagens->Close();
    Q_SelecionaPesagens->ParamByName(QStringLiteral("PRIMEIRA")).SetValue(resumo.FieldByName(QStringLiteral("primeira")).AsVariant());
    Q_SelecionaPesagens->ParamByName(QStringLiteral("ULTIMA")).SetValue(resumo.FieldByName(QStringLiteral("ultima")).AsVariant());
    Q_SelecionaPesagens->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(lote());
    Q_SelecionaPesagens->Open();
    // Heads beyond the weighings there are to overwrite are refused before anything is written.
    if (quantidade_cabecas > Q_SelecionaPesagens->RecordCount()) {
      korva::ui::MessageDlg(kUltrapassa, korva::ui::MsgType::Error, korva::ui::mbOK);
      SetActiveControl(NumEdit1);
      return;
    }
    // Read from the first selected row, stepping back one pair so that the first overwritten head
    // gets that row's numbers again: 7 and 8 give 6, and the loop goes on with 7 and 8.
    numero_carcaca = std::max(Q_SelecionaPesagens->FieldByName(QStringLiteral("CARCACA1")).AsInteger(),
                              Q_SelecionaPesagens->FieldByName(QStringLiteral("CARCACA2")).AsInteger()) -
                     2;
    SobrepoeCarcacas();
    UpdateCarcacas();
    return;
  }
  // Existing and new heads count together: with 50 planned and 30 present, 20 more pass and 21 are
  // refused.
  if (recusaQuantidade(cabecas + existentes)) return;
  // Either half may hold the highest number, so the larger of the two is taken; after 39 and 40
  // the next head gets 41 and 42.
  numero_carcaca = std::max(resumo.FieldByName(QStringLiteral("ultima_carcaca1")).AsInteger(),
                            resumo.FieldByName(QStringLiteral("ultima_carcaca2")).AsInteger());
  GeraPesagens();
  UpdateCarcacas();
}

// Undoes the newest simulated weighings of the species, as many as the head count.
void TF_GeraPesagemCarcaca::SpeedButton2Click(QObject*) {
  const int quantidade = static_cast<int>(std::lround(NumEdit1->Value()));
  if (!sim(QStringLiteral("Deseja Desfazer o Processo? "))) return;
  Q_ExcluiPesagem->Close();
  // The lot and species are those in the form now, so changing the species after a run changes
  // which rows are found.
  Q_ExcluiPesagem->ParamByName(QStringLiteral("ID_LOTE_ABATE")).SetValue(lote());
  Q_ExcluiPesagem->ParamByName(QStringLiteral("ID_ESPECIE_GADO")).SetAsFloat(NumEdit3->Value());
  Q_ExcluiPesagem->Open();
  // The keys come in descending order, so the newest go first; if fewer rows match than asked, the
  // loop ends with the last of them.
  for (int i = 0; i < quantidade && !Q_ExcluiPesagem->Eof(); ++i) {
    executa(QStringLiteral("delete from KORVA_PEC.CARCACA_PESAGEM\n where id_carcaca_pesagem = :id_carcaca_pesagem "),
            {{"id_carcaca_pesagem", ValorAtual(Q_ExcluiPesagem, "ID_CARCACA_PESAGEM")}});
    Q_ExcluiPesagem->Next();
  }
  korva::ui::MessageDlg(kConcluido, korva::ui::MsgType::Information, korva::ui::mbOK);
  // Undo stays locked until the execute button gets past its checks again, so a second click
  // cannot delete a further batch.
  SpeedButton2->setEnabled(false);
}

void TF_GeraPesagemCarcaca::SpeedButton1Click(QObject*) { Close(); }
void TF_GeraPesagemCarcaca::Sair1Click(QObject* Sender) { SpeedButton1Click(Sender); }

// More heads than the lot plans are shown at once; the focus comes back to the count.
void TF_GeraPesagemCarcaca::NumEdit1Exit(QObject*) {
  // Only a warning at the field; recusaQuantidade checks again when the process runs, with the
  // existing weighings taken into account.
  if (NumEdit1->Value() <= quantidadePrevista()) return;
  korva::ui::MessageDlg(kUltrapassa, korva::ui::MsgType::Error, korva::ui::mbOK);
  NumEdit1->setFocus();
}

void TF_GeraPesagemCarcaca::NumEdit3Exit(QObject*) {
  if (NumEdit3->Value() == 0) return;
  const QVariant descricao = BuscaValor(QStringLiteral("KORVA_PEC.ESPECIE_GADO"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("ID_ESPECIE_GADO"), QString(), NumEdit3->Value());
  // A null description empties the label.
  Label9->setText(korva::db::isNull(descricao) ? QString() : descricao.toString());
}

void TF_GeraPesagemCarcaca::SpeedButton12Click(QObject*) {
  const QVariant escolha = F_PesquisaGlobal5->Open(
      QString::fromUtf8("select id_especie_gado \"Código\", Descricao \"Descrição\", Sexo \"Sexo\" from KORVA_PEC.especie_gado"), 1,
      2, 1, pgSingle, QString());
  // Null means no species was chosen, and the code already typed stays.
  if (korva::db::isNull(escolha)) return;
  NumEdit3->SetValue(escolha.toDouble());
  // The search sets the code without the user leaving the field, so the exit handler is called
  // directly to refresh the description.
  NumEdit3Exit(NumEdit3);
}
