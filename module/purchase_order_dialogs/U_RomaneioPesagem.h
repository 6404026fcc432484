#pragma once
// The slaughter weighing list of a lot on the text printer: the default list with its
// sub-layouts ("LAYOUT_A" to "LAYOUT_D"), layout L, and the frame they share with layout K and
// the e-mail list. One composer lays them out; a variant says where they differ.
//
// A list runs once, synchronously: a line counter from 1, a page break before the lines that
// can fall past line 63, the lot's carcasses, then the totals by species, weight class,
// typification and quality. The print-path entries compose on the detail window's RDprint1,
// opened and closed by the caller, from the detail window's datasets and print range.
#include <QString>
#include <QVariant>
#include <functional>

namespace korva::db {
class Query;
}
namespace korva::textprint {
class TextPrinter;
}

namespace romaneio {

// How a list on the default frame differs from the default list.
struct Variante {
  enum class Cabecalho {
    Padrao,      // seven lines with SEQUENCIA and DESTINO
    SemDestino,  // layout K: five lines, the date beside the quantity, no DESTINO
    ComDestino,  // layout L and the e-mail list: K's lines plus DESTINO
  };
  Cabecalho cabecalho = Cabecalho::Padrao;
  // Layout L: the company line always, no sub-layout, its own carcass columns, arroba totals
  // and a classification table priced from the lot's price rows.
  bool listaL = false;
  // The typification code's column and width in the one-per-line format, and the slaughter
  // sequence after it.
  int colunaSigla = 68;
  bool colunaSequencia = true;
  // The start date and time as recorded, blank when the lot has not started (no slaughter
  // date or "00:00" in their place).
  bool dataSemSubstituicao = false;
  // Head counts as whole numbers (every count then is one weighing or one animal).
  bool quantidadesInteiras = false;
  // Mask of the weights in the tables, the species blocks of the full summary and the RESUMO.
  QString mascaraPeso = QStringLiteral("#,##0.00");
  // Mask of the quantities in the classification table of "LAYOUT_B".
  QString mascaraQtdClassificacaoB = QStringLiteral("0000.0");
};

Variante VariantePadrao();
Variante VarianteK();
Variante VarianteL();
Variante VarianteEmail();

// Where a list reads its lot and writes its pages. The total queries take :LOTE_ABATE,
// :ID_ESPECIE_GADO, :PRIMEIRA_CABECA and :ULTIMA_CABECA (those they have).
struct Fontes {
  korva::textprint::TextPrinter* impressora = nullptr;
  korva::db::Query* cabecalho = nullptr;  // the lot header, open on the lot
  korva::db::Query* carcacas = nullptr;   // opened when closed
  korva::db::Query* especies = nullptr;
  korva::db::Query* totalizacao = nullptr;
  korva::db::Query* classificacao = nullptr;
  korva::db::Query* tipificacao = nullptr;
  korva::db::Query* qualidade = nullptr;
  korva::db::Query* layoutD = nullptr;
  QString empresa;  // the company's name, 30 characters at most
  // The range: the last weighing (0: the list takes the last carcass's); the first is set by the list.
  double primeira = 0;
  double ultima = 0;
};

// Composes the list on the open printer document. Leaves the carcasses at their end and the
// range in fontes.
void ComporRomaneio(const Variante& variante, Fontes& fontes);

// A whole document on a text printer: the page (66 lines of the given columns, 6 per inch,
// through the print queue, 12 characters per inch when asked, else the pitch it has), opened,
// composed, then the printer setup (imprime) or the text file (arquivo), and closed in every
// case; a failed list prints and writes nothing.
void Documento(korva::textprint::TextPrinter& impressora, int colunas, bool dozeCpp, bool imprime, const QString& arquivo,
               const std::function<void()>& compoe);

// A list of the detail window's current lot on its open RDprint1, from the window's datasets
// and with the window's print range (primeira_cabeca, ultima_cabeca), which it keeps.
void ImprimeDaJanela(const Variante& variante);

// What the lists read and print: a number by a float mask (pt-BR), a field as text, as a
// number, a date field as "dd/MM/yyyy" (empty when null), and a query opened for a lot
// (:ID_LOTE_ABATE).
QString Formata(const QString& mascara, double valor);
QString Texto(const korva::db::Query& q, const char* campo);
double Numero(const korva::db::Query& q, const char* campo);
QString Data(const korva::db::Query& q, const char* campo);
void AbreDoLote(korva::db::Query& q, const QString& sql, double idLoteAbate);

// The first 30 characters of the company's name; empty when there is no such company.
QString NomeEmpresaRomaneio(const QVariant& codigoEmpresa);

}  // namespace romaneio

// The default list of the detail window's current lot, on its open RDprint1.
void ImprimeRomaneioPesagem();
// Layout L, the same way.
void ImprimeRomaneioLayoutL();
