/*
 * Shows in a read-only grid the payable titles that belong to one entry note, with their open and
 * paid amounts. The constructor builds the query, hooks its events and ties it to the grid through
 * a data source; nothing is read until the window is shown. Whoever creates the window sets
 * pb_Sequencial_Nota_Entrada before that, since opening the query binds it as the parameter.
 */
#include "module/payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include <QResizeEvent>

QPointer<TF_Titulo_Pagar_Vencimentos_Notas_Entrada> F_Titulo_Pagar_Vencimentos_Notas_Entrada;

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QWidget* owner)
    : TF_Single_Form5(owner),
      consulta_(std::make_unique<korva::db::Query>(QStringLiteral("Data_Base"))),
      fonte_(std::make_unique<korva::db::DataSource>()) {
  SetName(QStringLiteral("F_Titulo_Pagar_Vencimentos_Notas_Entrada"));
  SetCaption(QStringLiteral("Vencimentos da Nota de Entrada"));
  resize(760, 320);
  // The public pointers refer to objects owned by consulta_ and fonte_.
  Q_VencimentosNotaEntrada = consulta_.get();
  Q_VencimentosNotaEntrada->SetName(QStringLiteral("Q_VencimentosNotaEntrada"));
  // The titles naming the note without due-date rows, then those of its due-date rows.
  auto titulos = [](const char* juncao) {
    // Both halves of the UNION come from this text and so have the same columns in the same order;
    // only the WHERE clause differs.
    return QStringLiteral(
               "SELECT T.ORIGEM, T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE, T.NUMERO_TITULO, T.DATA_EMISSAO,\n"
               "       T.DATA_VENCIMENTO, T.VALOR,\n"
               "       KORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR) VALOR_ABERTO,\n"
               "       KORVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDADO\n"
               "  FROM KORVA_FIN.TITULO_PAGAR T\n"
               "  LEFT JOIN KORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n") +
           QString::fromLatin1(juncao);
  };
  // For one note only one half returns rows: the first requires that the note has no due-date
  // rows, the second takes its titles from those rows. An ORIGEM letter outside the CASE list
  // gives null.
  Q_VencimentosNotaEntrada->SQL().SetText(
      QStringLiteral("SELECT /* PRG #7927 */ CASE X.ORIGEM WHEN 'M' THEN 'Notas de Entradas' WHEN 'T' THEN 'Contatos'\n"
                     "         WHEN 'A' THEN 'Adiantamentos' WHEN 'D' THEN 'Outras Despesas' WHEN 'P' THEN 'Previsões'\n"
                     "         WHEN 'C' THEN 'Acadêmico' WHEN 'O' THEN 'Conversão' WHEN 'L' THEN 'Folha de Pagamento' END ORIGEM,\n"
                     "       X.SEQUENCIAL_TITULO_PAGAR, X.CODIGO_ESPECIE, X.NUMERO_TITULO, X.DATA_EMISSAO, X.DATA_VENCIMENTO,\n"
                     "       X.VALOR, X.VALOR_ABERTO, X.VALOR_LIQUIDADO\n"
                     "  FROM (") +
      titulos(" WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA\n"
              "   AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.VENCIMENTOS_NOTA V\n"
              "                    WHERE V.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA)\n") +
      QStringLiteral("        UNION\n") +
      titulos(" WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT V.SEQUENCIAL_TITULO_PAGAR FROM KORVA_MAT.VENCIMENTOS_NOTA V\n"
              "                                      WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)\n") +
      QStringLiteral(") X\n ORDER BY X.DATA_EMISSAO, X.DATA_VENCIMENTO, X.SEQUENCIAL_TITULO_PAGAR"));
  Q_VencimentosNotaEntrada->BeforeOpen = [this](korva::db::Dataset& d) { Q_VencimentosNotaEntradaBeforeOpen(d); };
  Q_VencimentosNotaEntrada->AfterOpen = [this](korva::db::Dataset& d) { Q_VencimentosNotaEntradaAfterOpen(d); };
  DS_VencimentosNotaEntrada = fonte_.get();
  DS_VencimentosNotaEntrada->SetDataSet(Q_VencimentosNotaEntrada);

  DBGrid1 = new korva::ui::DbGrid(this, QStringLiteral("DBGrid1"));
  for (const auto& [campo, titulo] : std::initializer_list<std::pair<const char*, QString>>{
           {"ORIGEM", QStringLiteral("Origem")},
           {"SEQUENCIAL_TITULO_PAGAR", QStringLiteral("Chave")},
           {"CODIGO_ESPECIE", QStringLiteral("Espécie")},
           {"NUMERO_TITULO", QStringLiteral("Número Título")},
           {"DATA_EMISSAO", QStringLiteral("Emissão")},
           {"DATA_VENCIMENTO", QStringLiteral("Vencimento")},
           {"VALOR", QStringLiteral("Valor")},
           {"VALOR_ABERTO", QStringLiteral("Aberto")},
           {"VALOR_LIQUIDADO", QStringLiteral("Liquidado")}})
    DBGrid1->AddColumn(QString::fromLatin1(campo), titulo);
  DBGrid1->SetDataSource(DS_VencimentosNotaEntrada);
  DBGrid1->SetReadOnly(true);
}

// The grid is a child widget, destroyed by the base class after consulta_ and fonte_ are gone.
// Detaching it first keeps it from reaching a deleted source.
TF_Titulo_Pagar_Vencimentos_Notas_Entrada::~TF_Titulo_Pagar_Vencimentos_Notas_Entrada() {
  DBGrid1->SetDataSource(nullptr);
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow(QObject* Sender) {
  TF_Single_Form5::FormShow(Sender);
  // Closing first forces a fresh read, with the note number held at that moment.
  Q_VencimentosNotaEntrada->Close();
  Q_VencimentosNotaEntrada->Open();
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::Q_VencimentosNotaEntradaBeforeOpen(korva::db::Dataset&) {
  Q_VencimentosNotaEntrada->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetValue(pb_Sequencial_Nota_Entrada);
}

// Formats are set after opening, when the result's fields exist; 1234.5 then shows with digit
// grouping and two decimals.
void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::Q_VencimentosNotaEntradaAfterOpen(korva::db::Dataset&) {
  for (const char* c : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"})
    Q_VencimentosNotaEntrada->FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.00"));
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::resizeEvent(QResizeEvent* e) {
  TF_Single_Form5::resizeEvent(e);
  // The grid starts 37 from the top; a window 30 high would give a height of -7, which qMax turns
  // into 0.
  DBGrid1->setGeometry(0, 37, e->size().width(), qMax(0, e->size().height() - 37));
}
