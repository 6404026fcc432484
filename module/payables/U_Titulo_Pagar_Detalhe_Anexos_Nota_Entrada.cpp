/*
 * Lists the files attached to one entry note together with those of the titles that pay it, and
 * opens a file when its name is clicked. One UNION ALL statement marks each row with TIPO and
 * ID_ANEXO, and the click handler uses that pair to fetch the content from the matching table, so
 * the list itself carries no file content. The constructor gives SEQUENCIAL_NOTA_ENTRADA no value,
 * so it has to be set before the query is opened.
 */
#include "module/payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include <QResizeEvent>

#include "module/framework/C_Global_Form5.h"
#include "module/framework/CriaConsulta.h"
#include "module/payables/U_Titulo_Pagar_Anexo_Arquivo.h"
#include "platform/ui/Util.h"

namespace {

// A branch of the titles' files: "Título - " and the title's number.
QString ramoTitulos(const char* chaveNota, const char* origem, const char* condicao) {
  // The columns must keep the number, order and types of the note's own branch, because UNION ALL
  // matches them by position. Whatever origem holds has to define the alias T, which the column
  // list and the join to the files both use. The three-argument arg() fills the places in one
  // pass, so a % inside a fragment is not taken for another place.
  return QStringLiteral(
             "SELECT 'T' TIPO, 'Título' || ' - ' || T.NUMERO_TITULO ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO,\n"
             "       NULL ID_NOTA_ENTRADA_ANEXOS, %1 SEQUENCIAL_NOTA_ENTRADA,\n"
             "       A.ID_TITULO_PAGAR_ANEXOS ID_ANEXO\n"
             "  FROM %2\n"
             "  JOIN KORVA_FIN.TITULO_PAGAR_ANEXOS A ON A.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR\n"
             " WHERE %3\n")
      .arg(QString::fromLatin1(chaveNota), QString::fromLatin1(origem), QString::fromLatin1(condicao));
}

}  // namespace

// DISTINCT reduces the pairs of note and title before the files are joined. One title paying three
// due dates of the note and holding two files gives 2 rows, where a plain join would give 6.
TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QWidget* owner)
    : TF_Single_Form(owner) {
  SetName(QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"));
  SetCaption(QStringLiteral("Titulo Pagar Detalhe Anexos Nota Entrada"));
  resize(620, 320);
  // The note's own files; those of the titles named by the note (when it has no due dates and
  // the title pays no settlement); those of the titles of its due dates; those of the titles
  // that pay a settlement holding the note. A title paying several due dates or payment forms
  // lists its files once.
  Q_NotaEntradaAnexos = framework::CriaConsulta(
      consulta_, "Q_NotaEntradaAnexos",
      QStringLiteral(
          "SELECT /*PRG #4044*/ 'N' TIPO, 'Nota Entrada' ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO,\n"
          "       A.ID_NOTA_ENTRADA_ANEXOS, A.SEQUENCIAL_NOTA_ENTRADA, A.ID_NOTA_ENTRADA_ANEXOS ID_ANEXO\n"
          "  FROM KORVA_MAT.NOTA_ENTRADA_ANEXOS A\n"
          " WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA\n"
          "UNION ALL\n") +
          ramoTitulos("T.SEQUENCIAL_NOTA_ENTRADA", "KORVA_FIN.TITULO_PAGAR T",
                      "T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA\n"
                      "   AND NOT EXISTS (SELECT 1 FROM KORVA_MAT.VENCIMENTOS_NOTA V\n"
                      "                    WHERE V.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA)\n"
                      "   AND NOT EXISTS (SELECT 1 FROM KORVA_PEC.ACERTO_FORMA_PAGAMENTO F\n"
                      "                    WHERE F.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)") +
          QStringLiteral("UNION ALL\n") +
          ramoTitulos("V.SEQUENCIAL_NOTA_ENTRADA",
                      "(SELECT DISTINCT SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_TITULO_PAGAR\n"
                      "     FROM KORVA_MAT.VENCIMENTOS_NOTA) V\n"
                      "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR",
                      "V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA") +
          QStringLiteral("UNION ALL\n") +
          ramoTitulos("N.SEQUENCIAL_NOTA_ENTRADA",
                      "(SELECT DISTINCT AN.SEQUENCIAL_NOTA_ENTRADA, F.SEQUENCIAL_TITULO_PAGAR\n"
                      "     FROM KORVA_PEC.ACERTO_NOTA_FISCAL AN\n"
                      "     JOIN KORVA_PEC.ACERTO_FORMA_PAGAMENTO F ON F.ID_ACERTO = AN.ID_ACERTO) N\n"
                      "  JOIN KORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = N.SEQUENCIAL_TITULO_PAGAR",
                      "N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"));
  // fonte_ owns the source and DS_NotaEntradaAnexos merely points at it. consulta_ is declared
  // before fonte_ in the class, so the source is destroyed before the query.
  fonte_ = std::make_unique<korva::db::DataSource>(Q_NotaEntradaAnexos);
  DS_NotaEntradaAnexos = fonte_.get();
  cxGridAnexos = new korva::ui::DbGrid(this, QStringLiteral("cxGridAnexos"));
  cxGridAnexos->AddColumn(QStringLiteral("ORIGEM"), QStringLiteral("Origem"), 160);
  cxGridAnexos->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 240);
  // AddColumn gives back the column's index, which is kept so that the link and its handler go on
  // the file name column.
  const int arquivo = cxGridAnexos->AddColumn(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Arquivo"), 180);
  cxGridAnexos->Column(arquivo).Link = true;
  cxGridAnexos->Column(arquivo).OnLinkClick = [this](QObject* s, korva::ui::GridColumn&) {
    cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(s);
  };
  cxGridAnexos->RefreshColumns();
  cxGridAnexos->SetDataSource(DS_NotaEntradaAnexos);
  cxGridAnexos->SetReadOnly(true);
}

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::~TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada() {
  // The grid is a child widget, deleted by the QWidget base after the members of this class are
  // gone. Without this detachment it would still point at a source already destroyed by then.
  cxGridAnexos->SetDataSource(nullptr);
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::resizeEvent(QResizeEvent* e) {
  TF_Single_Form::resizeEvent(e);
  framework::PreencheAbaixoDaBarra(cxGridAnexos, Panel_ToolBar, e->size());
}

// The note's files and the titles' files come from their own tables, whole, on the shared
// database; the file goes into the private temporary folder itself.
void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(QObject*) {
  // A click before the query is opened, or on an empty list, has no row to read and is ignored.
  if (!Q_NotaEntradaAnexos->Active() || Q_NotaEntradaAnexos->IsEmpty()) return;
  // TIPO picks the table because ID_ANEXO alone is ambiguous: the note's files and the titles'
  // files have separate keys, so the same number may occur in both.
  const bool daNota = Q_NotaEntradaAnexos->FieldByName(QStringLiteral("TIPO")).AsString() == QLatin1String("N");
  korva::db::Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(daNota ? QStringLiteral("SELECT NOME_ARQUIVO, ARQUIVO FROM KORVA_MAT.NOTA_ENTRADA_ANEXOS\n"
                                          " WHERE ID_NOTA_ENTRADA_ANEXOS = :ID_ANEXO")
                         : QStringLiteral("SELECT NOME_ARQUIVO, ARQUIVO FROM KORVA_FIN.TITULO_PAGAR_ANEXOS\n"
                                          " WHERE ID_TITULO_PAGAR_ANEXOS = :ID_ANEXO"));
  q.ParamByName(QStringLiteral("ID_ANEXO")).SetValue(Q_NotaEntradaAnexos->FieldByName(QStringLiteral("ID_ANEXO")).AsVariant());
  q.Open();
  // The file may have been deleted since the list was opened; the click then ends without a
  // message.
  if (q.IsEmpty()) return;
  // The name is read again together with the content, so both come from the same stored row and
  // not from the older list.
  const QString nome = anexos::NomeArquivoGravado(anexos::ParteNome(q.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString()));
  anexos::AbreArquivo(korva::ui::tempFolder().path(), nome, q.FieldByName(QStringLiteral("ARQUIVO")).AsVariant().toByteArray());
}
