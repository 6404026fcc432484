/*
 * Puts the consult buttons on the toolbar and re-sorts a grid's query when a column title is
 * clicked. CliqueTitulo goes from the grid to its query, and OrdenaConsulta rewrites the end of
 * the SQL text and reopens it. The marker comment stays in the text between clicks and shows the
 * next click where to cut.
 */
#include "module/framework/C_Consult_Form5.h"

#include "platform/db/Query.h"
#include "platform/ui/Util.h"

TF_Consult_Form5::TF_Consult_Form5(QWidget* owner) : TF_Single_Form5(owner) {
  B_Localiza = new korva::ui::SpeedButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
  B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
  b_detalhe =
      new korva::ui::SpeedButton(ToolBar1, QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"));
  b_detalhe->setToolTip(QStringLiteral("Exibir detalhes do item selecionado"));
  b_imprime = new korva::ui::SpeedButton(ToolBar1, QStringLiteral("b_imprime"), QStringLiteral("&Imprime"));
  b_imprime->setToolTip(QStringLiteral("Imprimir os dados da consulta"));
  b_grafico = new korva::ui::SpeedButton(ToolBar1, QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"));
  b_grafico->setToolTip(QStringLiteral("Exibir o gráfico da consulta"));
  b_grafico->setVisible(false);
  for (QWidget* b : {static_cast<QWidget*>(B_Localiza), static_cast<QWidget*>(b_detalhe),
                     static_cast<QWidget*>(b_imprime), static_cast<QWidget*>(b_grafico)})
    ToolBar1->AddControl(b);
  // The search and the others come before the exit button.
  framework::ArrangeToolBar({B_Localiza, b_detalhe, b_imprime, b_grafico, B_Sair});
  B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
  B_Localiza->OnClick = [this](QObject* s) { B_LocalizaClick(s); };
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) { SetActiveControl(nullptr); }

void TF_Consult_Form5::CliqueTitulo(QObject* Sender, korva::ui::GridColumn& Column) {
  auto* grid = qobject_cast<korva::ui::DbGrid*>(Sender);
  if (!grid || !grid->DataSource()) return;
  // A data set that is not a Query has no SQL text to rewrite, so the click does nothing.
  if (auto* query = dynamic_cast<korva::db::Query*>(grid->DataSource()->DataSet()))
    OrdenaConsulta(*query, Column.FieldName);
}

void TF_Consult_Form5::OrdenaConsulta(korva::db::Query& Query, const QString& FieldName) {
  korva::ui::HourglassGuard hourglass;
  const QString marker = QStringLiteral("/* Clausula ORDER BY */");
  korva::db::SqlLines& sql = Query.SQL();
  int found = -1;
  // Searching from the end leaves a marker in an earlier part of the text alone.
  for (int i = sql.Count() - 1; i >= 0; --i) {
    if (sql[i].contains(marker)) {
      found = i;
      break;
    }
  }
  sql.BeginUpdate();
  if (found > 0)
    while (sql.Count() > found) sql.Delete(sql.Count() - 1);
  if (found < 0) sql.Add(QStringLiteral("/* Clausula WHERE */"));
  sql.Add(marker);
  QString quoted = FieldName;
  // An embedded quote is doubled to stay inside the quoted identifier. Quoting also makes the name
  // case-sensitive, so FieldName must match the column's case.
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  sql.Add(QStringLiteral("ORDER BY \"%1\"").arg(quoted));
  sql.EndUpdate();
  Query.Open();
}
