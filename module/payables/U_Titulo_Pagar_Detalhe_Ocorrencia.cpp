/*
 * Edits one occurrence row through controls bound to the data source it is given, and lets the
 * occurrence type decide what the complement may hold. A code typed in DBEdit1 or picked in the
 * search ends in DBEdit1Exit, which reads the type with TipoOcorrencia::Le and sets up the
 * complement edit or writes "." for it. That edit is not bound to the row: its text reaches
 * COMPLEMENTO through AdrockMaskEdit1Change. Writes to the row need MainTable in edit or insert,
 * so the handlers test or set that state first.
 */
#include "module/payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"

#include <QGridLayout>
#include <QResizeEvent>

#include "module/core/U_KORVA.h"
#include "module/framework/C_PesquisaGlobal.h"
#include "module/framework/CodigoPesquisa.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/ui/EditMask.h"
#include "platform/ui/Prompts.h"

// Goes back to null by itself when the form is destroyed; the post's rules test it before moving
// the focus here.
QPointer<TF_Titulo_Pagar_Detalhe_Ocorrencia> F_Titulo_Pagar_Detalhe_Ocorrencia;

namespace {
const QString kMascaraData = QStringLiteral("!99/99/0000;0;");
}  // namespace

// A null or unknown id gives the defaults, with encontrado and permitido both false. Test
// encontrado before permitido, or a code that does not exist would be reported as a refused one.
TipoOcorrencia TipoOcorrencia::Le(const QVariant& Id) {
  TipoOcorrencia t;
  if (korva::db::isNull(Id)) return t;
  korva::db::Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ O.TIPO_COMPLEMENTO, O.DESCRICAO, O.CAMPO_MODIFICACAO, O.COMPLEMENTO, O.ATUALIZA_TITULO,\n"
      "       KORVA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) PERMISSAO_USUARIO\n"
      "  FROM KORVA_FIN.OCORRENCIA_PAGAR O\n"
      " WHERE O.ID_OCORRENCIA_PAGAR = :ID_OCORRENCIA_PAGAR"));
  q.ParamByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).SetValue(Id);
  q.Open();
  if (q.IsEmpty()) return t;
  t.encontrado = true;
  t.descricao = q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
  t.tipoComplemento = q.FieldByName(QStringLiteral("TIPO_COMPLEMENTO")).AsString();
  t.campoModificacao = q.FieldByName(QStringLiteral("CAMPO_MODIFICACAO")).AsString();
  t.pedeComplemento = q.FieldByName(QStringLiteral("COMPLEMENTO")).AsInteger() == 1;
  t.atualizaTitulo = q.FieldByName(QStringLiteral("ATUALIZA_TITULO")).AsInteger() == 1;
  // Any value but 0 grants the right, while the two flags above count as set only when they are
  // exactly 1.
  t.permitido = q.FieldByName(QStringLiteral("PERMISSAO_USUARIO")).AsInteger() != 0;
  return t;
}

// Builds the text only; the callers move the focus back to the code and then throw it.
QString TipoOcorrencia::Recusa() const {
  return QStringLiteral("Operação não permitida! Usuário: \"") + UsuarioAtual() +
         QStringLiteral("\", não tem permissão na oocorrencia a pagar: \"") + descricao +
         QStringLiteral("\".  Por favor, verifique!");
}

TF_Titulo_Pagar_Detalhe_Ocorrencia::TF_Titulo_Pagar_Detalhe_Ocorrencia(korva::db::DataSource* DS_HistoricoOcorrencia,
                                                                       korva::db::DataSource* Titulo, QWidget* owner)
    : TF_DetailGrid2(owner), titulo_(Titulo) {
  SetName(QStringLiteral("F_Titulo_Pagar_Detalhe_Ocorrencia"));
  SetCaption(QStringLiteral("Detalhes Ocorrências"));
  resize(560, 360);
  corpo_ = new QWidget(this);
  corpo_->setObjectName(QStringLiteral("Panel_Corpo"));
  auto* grade = new QGridLayout(corpo_);
  auto rotulo = [&](int linha, const char* nome, const char* texto) {
    grade->addWidget(new korva::ui::Label(corpo_, QString::fromLatin1(nome), QString::fromUtf8(texto)), linha, 0);
  };
  rotulo(0, "Label1", "Data");
  AdrockDBDateTimeEdit1 = new korva::ui::DbDateEdit(corpo_, QStringLiteral("AdrockDBDateTimeEdit1"));
  AdrockDBDateTimeEdit1->SetDataSource(DS_HistoricoOcorrencia);
  AdrockDBDateTimeEdit1->SetDataField(QStringLiteral("DATA"));
  grade->addWidget(AdrockDBDateTimeEdit1, 0, 1);
  rotulo(1, "Label2", "Ocorrência");
  DBEdit1 = new korva::ui::DbEdit(corpo_, QStringLiteral("DBEdit1"));
  DBEdit1->SetDataSource(DS_HistoricoOcorrencia);
  DBEdit1->SetDataField(QStringLiteral("ID_OCORRENCIA_PAGAR"));
  DBEdit1->setFixedWidth(80);
  grade->addWidget(DBEdit1, 1, 1);
  b_ocorrencia = framework::BotaoComDica(corpo_, QStringLiteral("b_ocorrencia"), QStringLiteral("..."),
                                         QStringLiteral("Pesquisa Ocorrência"));
  grade->addWidget(b_ocorrencia, 1, 2);
  DBText1 = new korva::ui::DbText(corpo_, QStringLiteral("DBText1"));
  DBText1->SetDataSource(DS_HistoricoOcorrencia);
  DBText1->SetDataField(QStringLiteral("DESCRICAO_OCORRENCIA"));
  grade->addWidget(DBText1, 1, 3);
  rotulo(2, "Label3", "Complemento");
  // Gets no data source or field, unlike its neighbours: its text depends on a mask that changes
  // with the type, so OnChange below copies it into the row.
  AdrockMaskEdit1 = new korva::ui::MaskEdit(corpo_, QStringLiteral("AdrockMaskEdit1"));
  grade->addWidget(AdrockMaskEdit1, 2, 1, 1, 3);
  rotulo(3, "Label4", "Observação");
  DBMemo1 = new korva::ui::DbMemo(corpo_, QStringLiteral("DBMemo1"));
  DBMemo1->SetDataSource(DS_HistoricoOcorrencia);
  DBMemo1->SetDataField(QStringLiteral("OBSERVACAO"));
  grade->addWidget(DBMemo1, 3, 1, 1, 3);
  grade->setColumnStretch(3, 1);
  grade->setRowStretch(3, 1);
  using T = TF_Titulo_Pagar_Detalhe_Ocorrencia;
  framework::LigaCodigoPesquisa(this, DBEdit1, b_ocorrencia, &T::b_ocorrenciaClick, &T::DBEdit1Exit);
  AdrockMaskEdit1->OnChange = [this](QObject* s) { AdrockMaskEdit1Change(s); };
  FirstTabField = AdrockDBDateTimeEdit1;
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::resizeEvent(QResizeEvent* e) {
  TF_DetailGrid2::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(corpo_, Panel_ToolBar, e->size());
}

// Needs MainTable to be set already; handlers that can run without a table test it first.
korva::db::Field& TF_Titulo_Pagar_Detalhe_Ocorrencia::Campo(const char* nome) const {
  return MainTable->FieldByName(QString::fromLatin1(nome));
}

// The edit takes the mask in the suite's form; without saved literals its value is the typed
// characters only (a date "31/12/2026" gives "31122026").
void TF_Titulo_Pagar_Detalhe_Ocorrencia::mascara(const QString& Mascara) {
  // mascara_ and the edit's input mask must change together, because Complemento() reads the
  // edit's text by the rules held in mascara_.
  mascara_ = korva::ui::EditMask::Parse(Mascara);
  AdrockMaskEdit1->setInputMask(mascara_.inputMask);
}

QString TF_Titulo_Pagar_Detalhe_Ocorrencia::Complemento() const {
  if (mascara_.Empty()) return AdrockMaskEdit1->Text();
  return mascara_.Stored(AdrockMaskEdit1->displayText(), AdrockMaskEdit1->text());
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::FocaCodigo() {
  // With this test the post's rules can call the method whether or not the form is on screen.
  if (DBEdit1->isEnabled() && DBEdit1->isVisible()) DBEdit1->setFocus();
}

// The date is the server's and stays so; the complement waits for the type.
void TF_Titulo_Pagar_Detalhe_Ocorrencia::FormShow(QObject* Sender) {
  FirstTabField = AdrockDBDateTimeEdit1;
  TF_DetailGrid2::FormShow(Sender);
  // startOfDay() drops the time, so a row opened at 14:35 is dated 00:00 of that day. A row that
  // is only being browsed keeps its date.
  if (MainTable && framework::EmEdicao(*MainTable)) Campo("DATA").SetValue(DataHoraServidor().date().startOfDay());
  AdrockDBDateTimeEdit1->setEnabled(false);
  // Being unbound, the complement edit would still show the mask and text of the row handled
  // before. The mask goes first, so the text is cleared without one.
  mascara(QString());
  AdrockMaskEdit1->SetText(QString());
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::b_ocorrenciaClick(QObject*) {
  SetActiveControl(DBEdit1);
  korva::db::Query& q = *F_PesquisaGlobal->Query;
  q.Close();
  // Offers just the types the user has the right to use. DBEdit1Exit checks the right again, since
  // a code can also be typed by hand.
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #4044*/ O.DESCRICAO \"Descrição\", O.ID_OCORRENCIA_PAGAR \"Código\"\n"
      "  FROM KORVA_FIN.OCORRENCIA_PAGAR O\n"
      " WHERE UPPER(O.DESCRICAO) LIKE UPPER(:wordsearch)\n"
      "   AND KORVA_FIN.PKG_OCORRENCIA_PAGAR.PERMISSAO_USUARIO(O.ID_OCORRENCIA_PAGAR) = 1\n"
      " ORDER BY O.DESCRICAO"));
  // Columns count from 1 here: 2 is the code, which Open() returns and which goes into
  // ID_OCORRENCIA_PAGAR below.
  F_PesquisaGlobal->ResultField = 2;
  F_PesquisaGlobal->WordSearch = true;
  const QVariant escolhido = F_PesquisaGlobal->Open();
  if (korva::db::isNull(escolhido)) return;
  // Both the field write and DBEdit1Exit need an editable row; without this, DBEdit1Exit would
  // return at once and the type's rules would not be applied.
  if (!framework::EmEdicao(*MainTable)) MainTable->Edit();
  Campo("ID_OCORRENCIA_PAGAR").SetValue(escolhido);
  // Called directly so that the chosen type's rules apply at once, without waiting for the user to
  // leave the field.
  DBEdit1Exit(DBEdit1);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::DBEdit1Exit(QObject*) {
  if (!MainTable || !framework::EmEdicao(*MainTable)) return;
  const TipoOcorrencia tipo = TipoOcorrencia::Le(Campo("ID_OCORRENCIA_PAGAR").AsVariant());
  if (tipo.encontrado) {
    Campo("COMPLEMENTO").SetEditMask(QString());
    if (!tipo.permitido) {
      // The focus moves before the throw, as nothing after it runs; the complement and description
      // are still as they were.
      FocaCodigo();
      throw korva::Error(tipo.Recusa());
    }
    auto desabilita = [this](const QColor& cor) {
      AdrockMaskEdit1->setEnabled(false);
      AdrockMaskEdit1->SetColor(cor);
    };
    if (tipo.pedeComplemento) {
      AdrockMaskEdit1->setEnabled(true);
      AdrockMaskEdit1->SetColor(korva::ui::clWindow());
      if (tipo.tipoComplemento == QLatin1String("D")) {
        mascara(kMascaraData);
      } else if (tipo.tipoComplemento == QLatin1String("C")) {
        mascara(QString());
        // Without a title source or dataset, "U" and "R" fill in nothing and the user types the
        // text; "G" does not depend on the title.
        korva::db::Dataset* t = titulo_ ? titulo_->DataSet() : nullptr;
        // The value is copied even when the edit already showed it (no change to report).
        auto preenche = [this](const QString& texto) {
          AdrockMaskEdit1->SetText(texto);
          AdrockMaskEdit1Change(AdrockMaskEdit1);
        };
        // For a title numbered 4501, "U" puts 4501 in the edit and in COMPLEMENTO, and the user
        // may still change it. Other values of campoModificacao, apart from "R" and "G", leave the
        // text alone.
        if (tipo.campoModificacao == QLatin1String("U") && t)
          preenche(t->FieldByName(QStringLiteral("NUMERO_TITULO")).AsString());
        else if (tipo.campoModificacao == QLatin1String("R") && t)
          preenche(t->FieldByName(QStringLiteral("NUMERO_TITULO_BANCO")).AsString());
        else if (tipo.campoModificacao == QLatin1String("G")) {
          // The "." goes through the edit, so it is shown as well as stored, and then the edit is
          // locked.
          preenche(QStringLiteral("."));
          desabilita(korva::ui::clBtnFace());
        }
      } else if (tipo.tipoComplemento == QLatin1String("V")) {
        Campo("COMPLEMENTO").SetAsString(QStringLiteral("."));
        desabilita(korva::ui::clBtnFace());
      }
    } else {
      // The post refuses an empty COMPLEMENTO, so a type that asks for none still needs this "."
      // to be stored.
      Campo("COMPLEMENTO").SetAsString(QStringLiteral("."));
      desabilita(korva::ui::clMenu());
    }
  }
  // Runs for an unknown code too: its empty description clears the one left by the previous code.
  Campo("DESCRICAO_OCORRENCIA").SetAsString(tipo.descricao);
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::AdrockMaskEdit1Change(QObject*) {
  // Code sets the edit's text as well as the user, for instance when the form is shown, so a
  // change can arrive while the row is not being edited.
  if (!MainTable || !framework::EmEdicao(*MainTable)) return;
  Campo("COMPLEMENTO").SetAsString(Complemento());
}

void TF_Titulo_Pagar_Detalhe_Ocorrencia::B_NovoClick(QObject* Sender) {
  FocaCodigo();
  TF_DetailGrid2::B_NovoClick(Sender);
}
