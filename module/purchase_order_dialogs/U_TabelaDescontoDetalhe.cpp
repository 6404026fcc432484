/*
 * Edits one discount-table row through controls bound to a data source that follows the caller's
 * dataset. The constructor builds the controls and pairs each code edit with its search button and
 * handlers; FormShow then attaches the dataset, reads the company and lets RegraChave decide what
 * can be typed. A code reaches the row either typed or picked through pesquisa, and both ways end
 * in the same exit handler, which fills in the description. A code that is not found is cleared
 * and the action is aborted. The dataset must be attached before the handlers can do anything, as
 * they work on its fields.
 */
#include "module/purchase_order_dialogs/U_TabelaDescontoDetalhe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>

#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal5.h"
#include "module/framework/CodigoPesquisa.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/ui/Prompts.h"

// A QPointer turns null by itself when the form is destroyed, so test it before use.
QPointer<TF_TabelaDescontoDetalhe> F_TabelaDescontoDetalhe;

using korva::db::DataSetState;
using korva::db::Query;
using korva::ui::DbEdit;
using korva::ui::DbText;
using korva::ui::Label;
using korva::ui::SpeedButton;

// No dataset is known yet at this point, so the constructor may only lay out controls and name
// their fields.
TF_TabelaDescontoDetalhe::TF_TabelaDescontoDetalhe(QWidget* owner) : TF_DetailGrid5(owner) {
  SetName(QStringLiteral("F_TabelaDescontoDetalhe"));
  SetCaption(QStringLiteral("Tabela Desconto Detalhe"));
  resize(560, 270);

  // Pointed at the caller's dataset when the dialog shows.
  fonte_ = std::make_unique<korva::db::DataSource>();
  // DS_MainTable is a plain pointer to the source that fonte_ owns. It must be set before the
  // helpers below run, because they hand it to every bound control.
  DS_MainTable = fonte_.get();

  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* grade = new QGridLayout(corpo_);
  grade->setContentsMargins(8, 8, 8, 8);
  grade->setHorizontalSpacing(6);
  grade->setVerticalSpacing(6);

  auto edit = [&](const char* nome, const char* campo, int largura) {
    auto* e = new DbEdit(corpo_, QString::fromLatin1(nome));
    e->SetDataSource(DS_MainTable);
    e->SetDataField(QString::fromLatin1(campo));
    e->setFixedWidth(largura);
    return e;
  };
  auto texto = [&](const char* nome, const char* campo) {
    auto* t = new DbText(corpo_, QString::fromLatin1(nome));
    t->SetDataSource(DS_MainTable);
    t->SetDataField(QString::fromLatin1(campo));
    return t;
  };
  auto botao = [&](const char* nome) {
    auto* b = new SpeedButton(corpo_, QString::fromLatin1(nome), QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Pesquisa Acessores"));
    return b;
  };
  int linha = 0;
  // Adds one code line: label in column 0, then edit, button and description sharing columns 1 to
  // 3, with the description taking the spare width. The label comes by reference because it is
  // created here, while the other three must exist already. It also moves linha on, so the order
  // of the calls is the order on screen.
  auto codigo = [&](const char* rotulo, const char* nomeRotulo, Label*& l, DbEdit* e, SpeedButton* b, DbText* t) {
    l = new Label(corpo_, QString::fromLatin1(nomeRotulo), QString::fromUtf8(rotulo));
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    h->addWidget(e);
    h->addWidget(b);
    h->addWidget(t, 1);
    grade->addWidget(l, linha, 0);
    grade->addLayout(h, linha, 1, 1, 3);
    ++linha;
  };

  // The company is shown as text only, since this window offers no way to change it.
  lblEmpresa = new Label(corpo_, QStringLiteral("lblEmpresa"), QStringLiteral("Empresa"));
  txtEmpresa = texto("txtEmpresa", "DESC_EMPRESA");
  grade->addWidget(lblEmpresa, linha, 0);
  grade->addWidget(txtEmpresa, linha, 1, 1, 3);
  ++linha;

  edtEspecie = edit("edtEspecie", "ID_ESPECIE_GADO", 70);
  btnEspecie = botao("btnEspecie");
  txtEspecie = texto("txtEspecie", "DESC_ESPECIE_GADO");
  codigo("Espécie", "lblEspecie", lblEspecie, edtEspecie, btnEspecie, txtEspecie);

  edtClassificacao = edit("edtClassificacao", "ID_CLASSIFICACAO_PESAGEM", 70);
  btnClassificacao = botao("btnClassificacao");
  txtClassificacao = texto("txtClassificacao", "DESC_CLASSIFICACAO_PESAGEM");
  codigo("Classificação", "lblClassificacao", lblClassificacao, edtClassificacao, btnClassificacao, txtClassificacao);

  // These two belong to a discount-table window this module does not have: they stay empty.
  lblPesoInicial = new Label(corpo_, QStringLiteral("lblPesoInicial"), QStringLiteral("Peso Inicial"));
  txtPesoInicial = new Label(corpo_, QStringLiteral("txtPesoInicial"));
  lblPesoFinal = new Label(corpo_, QStringLiteral("lblPesoFinal"), QStringLiteral("Peso Final"));
  txtPesoFinal = new Label(corpo_, QStringLiteral("txtPesoFinal"));
  grade->addWidget(lblPesoInicial, linha, 0);
  grade->addWidget(txtPesoInicial, linha, 1);
  grade->addWidget(lblPesoFinal, linha, 2);
  grade->addWidget(txtPesoFinal, linha, 3);
  ++linha;

  edtTipificacao = edit("edtTipificacao", "ID_TIPIFICACAO_GADO", 70);
  btnTipificacao = botao("btnTipificacao");
  txtTipificacao = texto("txtTipificacao", "DESC_TIPIFICACAO_GADO");
  codigo("Tipificação", "lblTipificacao", lblTipificacao, edtTipificacao, btnTipificacao, txtTipificacao);

  edtQualidade = edit("edtQualidade", "ID_QUALIDADE_CARCACA", 70);
  btnQualidade = botao("btnQualidade");
  txtQualidade = texto("txtQualidade", "DESC_QUALIDADE_CARCACA");
  codigo("Qualidade", "lblQualidade", lblQualidade, edtQualidade, btnQualidade, txtQualidade);

  lblDesconto = new Label(corpo_, QStringLiteral("lblDesconto"), QStringLiteral("% Desconto"));
  edtDesconto = edit("edtDesconto", "PERCENTUAL_DESCONTO", 90);
  grade->addWidget(lblDesconto, linha, 0);
  grade->addWidget(edtDesconto, linha, 1, Qt::AlignLeft);
  // The empty row after the last one takes all spare height, which keeps the lines together at the
  // top when the window grows.
  grade->setRowStretch(linha + 1, 1);
  grade->setColumnStretch(1, 1);
  grade->setColumnStretch(3, 1);

  // One entry per code field. The pointers are copied into the table, so it must come after all
  // the edits and buttons are created; a new code field needs its entry here and its controls in
  // RegraChave.
  const struct {
    DbEdit* edit;
    SpeedButton* botao;
    void (TF_TabelaDescontoDetalhe::*clique)(QObject*);
    void (TF_TabelaDescontoDetalhe::*saida)(QObject*);
  } codigos[] = {
      {edtEspecie, btnEspecie, &TF_TabelaDescontoDetalhe::btnEspecieClick, &TF_TabelaDescontoDetalhe::edtEspecieExit},
      {edtClassificacao, btnClassificacao, &TF_TabelaDescontoDetalhe::btnClassificacaoClick,
       &TF_TabelaDescontoDetalhe::edtClassificacaoExit},
      {edtTipificacao, btnTipificacao, &TF_TabelaDescontoDetalhe::btnTipificacaoClick,
       &TF_TabelaDescontoDetalhe::edtTipificacaoExit},
      {edtQualidade, btnQualidade, &TF_TabelaDescontoDetalhe::btnQualidadeClick,
       &TF_TabelaDescontoDetalhe::edtQualidadeExit},
  };
  for (const auto& c : codigos) framework::LigaCodigoPesquisa(this, c.edit, c.botao, c.clique, c.saida);
  FirstTabField = edtEspecie;
  // Chains the edits in screen order, ending at the discount.
  setTabOrder(edtEspecie, edtClassificacao);
  setTabOrder(edtClassificacao, edtTipificacao);
  setTabOrder(edtTipificacao, edtQualidade);
  setTabOrder(edtQualidade, edtDesconto);
}

// Defined here, not in the header, because the unique_ptr needs the complete DataSource type to
// delete it and the header only declares that class.
TF_TabelaDescontoDetalhe::~TF_TabelaDescontoDetalhe() = default;

void TF_TabelaDescontoDetalhe::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid5::resizeEvent(e);
  // corpo_ is not in a layout of the form, so its place below the toolbar has to be worked out
  // again at each resize.
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}

// False also when there is no dataset, so the key fields then stay closed.
bool TF_TabelaDescontoDetalhe::inserindo() const {
  return MainTable && MainTable->State() == DataSetState::Insert;
}

// Also after the framework's new-record action, which shows the window again.
void TF_TabelaDescontoDetalhe::FormShow(QObject* Sender) {
  TF_DetailGrid5::FormShow(Sender);
  // Set again on each show, since MainTable may be another dataset than last time.
  DS_MainTable->SetDataSet(MainTable);
  // FindField is used because the field may be absent. The company becomes 0 when there is no
  // dataset, it is closed or it lacks the field; btnClassificacaoClick later filters the classes
  // by this value.
  const korva::db::Field* empresa =
      MainTable && MainTable->Active() ? MainTable->FindField(QStringLiteral("CODIGO_EMPRESA")) : nullptr;
  vCodigoEmpresa = empresa ? empresa->AsInteger() : 0;
  RegraChave();
}

// Relies on the dataset state at the time of the call, so it has to run again whenever the window
// switches between inserting and altering; FormShow does this.
void TF_TabelaDescontoDetalhe::RegraChave() {
  const bool chave = inserindo();
  for (QWidget* w : std::initializer_list<QWidget*>{edtEspecie, btnEspecie, edtClassificacao, btnClassificacao,
                                                    edtTipificacao, btnTipificacao, edtQualidade, btnQualidade})
    w->setEnabled(chave);
  // Comes after the enabling, as Qt gives no focus to a disabled widget. When altering, the
  // discount is the one edit left open, so the focus goes there. The casts give both branches the
  // same type.
  SetActiveControl(chave ? static_cast<QWidget*>(edtEspecie) : static_cast<QWidget*>(edtDesconto));
}

// campoId serves twice, as the field of the row and as the key column of tabela, so both must have
// the same name.
void TF_TabelaDescontoDetalhe::descreve(DbEdit* edit, const char* campoId, const char* campoDescricao,
                                        const QString& tabela) {
  // A blank code is not looked up and does not abort, so the user can leave an empty edit.
  if (!MainTable || edit->text().trimmed().isEmpty()) return;
  korva::db::Field& id = MainTable->FieldByName(QString::fromLatin1(campoId));
  korva::db::Field& descricao = MainTable->FieldByName(QString::fromLatin1(campoDescricao));
  // Searches with the field's value, not the edit's text, so the typed code must already have
  // reached the dataset.
  const QVariant texto =
      BuscaValor(tabela, QStringLiteral("DESCRICAO"), QString::fromLatin1(campoId), QString(), id.AsVariant());
  // A null description counts as not found, even if the code has a row. Both fields are cleared
  // before the throw so that the row does not keep an unknown code, and the exception also stops
  // the caller, including a search that ended here.
  if (korva::db::isNull(texto)) {
    id.Clear();
    descricao.Clear();
    SetActiveControl(edit);
    throw korva::Abort();
  }
  descricao.SetValue(texto);
}

void TF_TabelaDescontoDetalhe::edtEspecieExit(QObject*) {
  descreve(edtEspecie, "ID_ESPECIE_GADO", "DESC_ESPECIE_GADO", QStringLiteral("KORVA_PEC.ESPECIE_GADO"));
}

void TF_TabelaDescontoDetalhe::edtTipificacaoExit(QObject*) {
  descreve(edtTipificacao, "ID_TIPIFICACAO_GADO", "DESC_TIPIFICACAO_GADO", QStringLiteral("KORVA_PEC.TIPIFICACAO_GADO"));
}

// Quality 0 while inserting stands for every quality.
void TF_TabelaDescontoDetalhe::edtQualidadeExit(QObject*) {
  if (!MainTable || edtQualidade->text().trimmed().isEmpty()) return;
  // Handled before descreve, which would clear the code and abort if the table has no row 0. The
  // field keeps its 0 and only the description is set. The text must be exactly 0 after trimming:
  // 00 goes to the lookup.
  if (inserindo() && edtQualidade->text().trimmed() == QLatin1String("0")) {
    MainTable->FieldByName(QStringLiteral("DESC_QUALIDADE_CARCACA")).SetAsString(QStringLiteral("< Todas >"));
    return;
  }
  descreve(edtQualidade, "ID_QUALIDADE_CARCACA", "DESC_QUALIDADE_CARCACA", QStringLiteral("KORVA_PEC.QUALIDADE_CARCACA"));
}

// The class with its weight range.
void TF_TabelaDescontoDetalhe::edtClassificacaoExit(QObject*) {
  // Does not use descreve because three values are needed from the same row, and one query brings
  // them together.
  if (!MainTable || edtClassificacao->text().trimmed().isEmpty()) return;
  korva::db::Field& id = MainTable->FieldByName(QStringLiteral("ID_CLASSIFICACAO_PESAGEM"));
  Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG# 8970*/ ID_CLASSIFICACAO_PESAGEM, DESCRICAO, PESO_INICIAL, PESO_FINAL\n"
      "  FROM KORVA_PEC.CLASSIFICACAO_PESAGEM\n"
      " WHERE ID_CLASSIFICACAO_PESAGEM = :ID_CLASSIFICACAO_PESAGEM"));
  q.ParamByName(QStringLiteral("ID_CLASSIFICACAO_PESAGEM")).SetValue(id.AsVariant());
  q.Open();
  const std::pair<const char*, const char*> campos[] = {
      {"DESC_CLASSIFICACAO_PESAGEM", "DESCRICAO"}, {"PESO_INICIAL", "PESO_INICIAL"}, {"PESO_FINAL", "PESO_FINAL"}};
  // Fills or clears the description and both weights together, so the range of an earlier class
  // never stays beside a code that was not found.
  for (const auto& [destino, origem] : campos) {
    korva::db::Field& f = MainTable->FieldByName(QString::fromLatin1(destino));
    if (q.IsEmpty())
      f.Clear();
    else
      f.SetValue(q.FieldByName(QString::fromLatin1(origem)).AsVariant());
  }
  // Same outcome as in descreve: code cleared, focus back on the edit, action aborted. It comes
  // after the loop so that the dependent fields are already empty when the exception leaves.
  if (q.IsEmpty()) {
    id.Clear();
    SetActiveControl(edtClassificacao);
    throw korva::Abort();
  }
}

// Common path of the four search buttons. The parameters named in sql get their values from
// valores, and saida is the exit handler of the same edit.
void TF_TabelaDescontoDetalhe::pesquisa(DbEdit* edit, const char* campoId, const QString& sql,
                                        const QVariantMap& valores, void (TF_TabelaDescontoDetalhe::*saida)(QObject*)) {
  SetActiveControl(edit);
  const QVariant escolha = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch, QString(), valores);
  // A null choice means nothing was picked, and the row stays as it was.
  if (korva::db::isNull(escolha) || !MainTable) return;
  // The exit handler is called directly after this, so the description appears at once and a
  // picked code passes the same check as a typed one. The handlers test the edit's text, so they
  // count on the bound edit showing the new value by then.
  MainTable->FieldByName(QString::fromLatin1(campoId)).SetValue(escolha);
  (this->*saida)(edit);
}

// The statement has no parameters, hence the empty map.
void TF_TabelaDescontoDetalhe::btnEspecieClick(QObject*) {
  pesquisa(edtEspecie, "ID_ESPECIE_GADO",
           QStringLiteral("SELECT /*PRG# 8970*/ ID_ESPECIE_GADO \"Código\", DESCRICAO \"Descrição\"\n"
                          "  FROM KORVA_PEC.ESPECIE_GADO\n"
                          " ORDER BY DESCRICAO"),
           {}, &TF_TabelaDescontoDetalhe::edtEspecieExit);
}

// The classes of the row's company for the typed species.
void TF_TabelaDescontoDetalhe::btnClassificacaoClick(QObject*) {
  // The species is part of the filter, and comparing with a null species would find no class at
  // all, so the user is warned and sent to that field instead of seeing an empty list.
  if (edtEspecie->text().trimmed().isEmpty()) {
    korva::ui::MessageDlg(QStringLiteral("É necessário informar a Espécie Gado!"), korva::ui::MsgType::Warning,
                          korva::ui::mbOK);
    SetActiveControl(edtEspecie);
    return;
  }
  // The company is the one FormShow read, while the species is taken from the row at the moment of
  // the click, so a species changed just before is respected.
  pesquisa(edtClassificacao, "ID_CLASSIFICACAO_PESAGEM",
           QStringLiteral("SELECT /*PRG# 8970*/ ID_CLASSIFICACAO_PESAGEM \"Código\", DESCRICAO \"Descrição\",\n"
                          "       PESO_INICIAL \"Peso Inicial\", PESO_FINAL \"Peso Final\"\n"
                          "  FROM KORVA_PEC.CLASSIFICACAO_PESAGEM\n"
                          " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
                          "   AND ID_ESPECIE_GADO = :ID_ESPECIE_GADO\n"
                          " ORDER BY DESCRICAO"),
           {{QStringLiteral("CODIGO_EMPRESA"), vCodigoEmpresa},
            {QStringLiteral("ID_ESPECIE_GADO"), MainTable->FieldByName(QStringLiteral("ID_ESPECIE_GADO")).AsVariant()}},
           &TF_TabelaDescontoDetalhe::edtClassificacaoExit);
}

// Lists all typifications, with no filter by company or species; the choice gets its description
// through edtTipificacaoExit.
void TF_TabelaDescontoDetalhe::btnTipificacaoClick(QObject*) {
  pesquisa(edtTipificacao, "ID_TIPIFICACAO_GADO",
           QStringLiteral("SELECT /*PRG# 8970*/ ID_TIPIFICACAO_GADO \"Código\", DESCRICAO \"Descrição\"\n"
                          "  FROM KORVA_PEC.TIPIFICACAO_GADO\n"
                          " ORDER BY DESCRICAO"),
           {}, &TF_TabelaDescontoDetalhe::edtTipificacaoExit);
}

// The choice goes through edtQualidadeExit, so a picked code 0 would also be shown as every
// quality while inserting.
void TF_TabelaDescontoDetalhe::btnQualidadeClick(QObject*) {
  pesquisa(edtQualidade, "ID_QUALIDADE_CARCACA",
           QStringLiteral("SELECT /*PRG# 8970*/ ID_QUALIDADE_CARCACA \"Código\", DESCRICAO \"Descrição\"\n"
                          "  FROM KORVA_PEC.QUALIDADE_CARCACA\n"
                          " ORDER BY DESCRICAO"),
           {}, &TF_TabelaDescontoDetalhe::edtQualidadeExit);
}
