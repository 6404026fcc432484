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

// Valor rounded to Casas decimals half to even on its decimal value (2.665 -> 2.66,
// 0.025 -> 0.02, 0.075 -> 0.08): the rounding of the lots' prices and of settlement lines.
double ArredondaValor(int Casas, double Valor);
