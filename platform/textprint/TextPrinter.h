#pragma once
// The text-mode printer: fixed-pitch pages of lines and columns (1-based) composed run by run,
// then either printed through the print queue (QPrinter, any printer the workstation has,
// dot-matrix included through its driver) or written as a plain ASCII text file.
//
// Usage: set the page properties, Abrir, Imp/ImpF/Novapagina, then Setup (printer chosen) and
// Fechar, or gerarTXT(name) and Fechar. The page properties are read once, at Abrir.
//
// What the page keeps:
// - a run is never cut at the column count and never moved to another page: the caller owns
//   its page breaks;
// - text is transliterated to ASCII ("ç" -> "c", "É" -> "E", "º" -> "o"; control characters
//   become blanks, anything else without an ASCII form becomes "?");
// - no character is lost: a run that would start inside, or run over, text placed earlier on
//   its line starts one blank after that text (in the text file every character is one
//   column; on paper condensed and expanded runs take their own widths).
#include <QFlags>
#include <QString>
#include <memory>
#include <vector>

class QPrinter;

namespace korva::report {
class Document;
}

namespace korva::textprint {

// Character pitch of the page's columns.
enum TamanhoFonte { S10cpp, S12cpp };
// Line spacing.
enum LinhasPorPolegada { Seis };

// Styles of ImpF, combinable: textprint::negrito | textprint::comp17.
enum Estilo : unsigned { normal = 0, negrito = 1u << 0, expandido = 1u << 1, comp17 = 1u << 2 };
Q_DECLARE_FLAGS(Estilos, Estilo)

// One placed text, as the caller placed it (transliterated).
struct Trecho {
  int linha = 1;
  int coluna = 1;
  QString texto;
  Estilos estilos;
};

struct Pagina {
  std::vector<Trecho> trechos;  // in the order placed
};

class TextPrinter {
public:
  TextPrinter();
  ~TextPrinter();
  TextPrinter(const TextPrinter&) = delete;
  TextPrinter& operator=(const TextPrinter&) = delete;

  // Page properties, latched at Abrir.
  int TamanhoQteLinhas = 66;
  int TamanhoQteColunas = 80;
  LinhasPorPolegada TamanhoQteLPP = Seis;
  TamanhoFonte FonteTamanhoPadrao = S10cpp;
  // Through the print queue. Raw port output is not built: the queue reaches every printer.
  bool UsaGerenciadorImpr = true;

  // Opens a new document at page 1; the previous one is dropped.
  void Abrir();
  // Places text at a line and column of the current page. Throws korva::Error when no document
  // is open or the position is not a line and column (both start at 1).
  void Imp(int linha, int coluna, const QString& texto);
  void ImpF(int linha, int coluna, const QString& texto, Estilos estilos);
  // Starts a new page.
  void Novapagina();
  // The printer choice (report::choosePrinter). True when accepted; only then does Fechar print.
  bool Setup();
  // Writes the document as text: one line per printed line in page order, every page but the
  // last TamanhoQteLinhas lines long, the last up to its last used line; trailing blanks cut,
  // CRLF line ends, ASCII. When the file cannot be written: the message "Não foi possível criar
  // o arquivo " + nome, and korva::Abort (no file is left half-written).
  void gerarTXT(const QString& nome);
  // Closes the document and prints it when Setup was accepted. Safe to call again and from
  // clean-up: a closed printer does nothing. Throws korva::Error when printing fails.
  void Fechar();

  // The composed document, kept after Fechar until the next Abrir.
  bool Aberto() const { return aberto_; }
  const std::vector<Pagina>& Paginas() const { return paginas_; }
  // The text gerarTXT writes.
  QString Texto() const;
  // The pages as laid out on paper.
  report::Document Documento() const;

  // ASCII form of text, as the page keeps it.
  static QString Translitera(const QString& texto);

private:
  void exigeAberto() const;
  double cpi() const;

  bool aberto_ = false;
  bool imprimir_ = false;
  // Settings latched at Abrir.
  int linhas_ = 66;
  int colunas_ = 80;
  int lpp_ = 6;
  TamanhoFonte fonte_ = S10cpp;
  std::vector<Pagina> paginas_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace korva::textprint

Q_DECLARE_OPERATORS_FOR_FLAGS(korva::textprint::Estilos)
