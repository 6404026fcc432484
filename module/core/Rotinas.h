#pragma once
// Class-less routines: fixed-width text for the text-printer lists, the check digits of bank
// documents (bank-slip bar codes and typed lines, modulo 10 and 11, account digits) and the
// rounding of money values.
// Positions count from 1 in the comments; a blank is the space character alone.
#include <QChar>
#include <QString>

// The digits of Texto, in order; every other character dropped.
QString SomenteDigitos(const QString& Texto);

QString RetiraEspacosDireita(const QString& Texto);
QString RetiraEspacosEsquerda(const QString& Texto);
QString RetiraEspacos(const QString& Texto);

// Quantidade copies of Caractere; empty when Quantidade <= 0.
QString RepeteCaractere(QChar Caractere, int Quantidade);

// The fill routines below trim Texto but count the fill from its full length (blanks
// included), so a text with surrounding blanks comes out that many characters short.
QString AlinhaEsquerda(const QString& Texto, int Tamanho);
QString AlinhaEsquerdaCorta(const QString& Texto, int Tamanho);
QString AlinhaDireita(const QString& Texto, int Tamanho);
QString Centraliza(const QString& Texto, int Tamanho);
QString ZerosEsquerda(const QString& Texto, int Tamanho);

// General check digit (position 5) of a 44-digit bank-slip bar code. Texts shorter than 5
// or longer than 44 characters are not valid; positions past the end count as 0; a
// character that is not a digit raises the conversion error (korva::Error).
bool ValidaCodigoBarras(const QString& CodigoBarras);

// The three field digits (positions 10, 21, 32) of a 47-digit typed line. Texts shorter
// than 32 or longer than 47 are not valid; a non-digit raises the conversion error.
bool ValidaLinhaDigitavel(const QString& Linha);

// Modulo-10 or modulo-11 check digit of Numero; non-digits are skipped. Other moduli give 0.
int DigitoModulo(const QString& Numero, int Modulo);

// Check digit of an agency or account number of up to seven digits (weights 2,7,6,5,4,3,2).
// A non-digit (blanks around the number included) raises the conversion error.
QString DigitoContaModulo11(const QString& Numero);

// Valor rounded to Casas decimals half away from zero on its decimal value (2.665 -> 2.67,
// 0.025 -> 0.03, -0.075 -> -0.08), as the money columns store it and the database's ROUND gives
// it: the rounding of the lots' prices, settlement lines and payment-modality rows.
double ArredondaValor(int Casas, double Valor);

// Amounts, prices, weights and rates compared at their column's scale (each rounded half away
// from zero to Casas first), never as the binary doubles that carry them: -1, 0 or 1.
int ComparaValor(int Casas, double A, double B);
// The sign of an amount at its column's scale (ComparaValor against 0): a remainder below the
// scale's last unit, as binary sums leave, is 0.
int SinalValor(int Casas, double Valor);
// Sums and differences of amounts, prices and weights as the decimals they stand for (the
// platform's decimalSum): 95.285 - 95.28 is 0.005, a cent at two places, where the binary
// difference 0.00499999999999545 would round to 0.00.
double SomaValor(double A, double B);
double SubtraiValor(double A, double B);
// The scales the module compares at: money amounts, unit prices, weights, percentage rates.
inline constexpr int kCasasValor = 2;
inline constexpr int kCasasPreco = 4;
inline constexpr int kCasasPeso = 4;
inline constexpr int kCasasTaxa = 4;

// The purchase unit, one rule for every reader: a company buys by the arroba (15 kg) when its
// unit reads '@' (KORVA_PEC.PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA, which reads the stored 'A'
// so), by the kilogram otherwise; a price line's amount is net weight x unit price / the divisor.
bool CompraPorArroba(const QString& UnidadeCompra);
double DivisorUnidadeCompra(const QString& UnidadeCompra);
// The divisor in SQL for the company the SQL expression empresa (a string literal) gives.
#define SQL_DIVISOR_UNIDADE_COMPRA(empresa) \
  "DECODE(KORVA_PEC.PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA(" empresa "), '@', 15, 1)"
