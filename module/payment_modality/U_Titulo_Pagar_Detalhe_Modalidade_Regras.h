#pragma once
// The payment-modality window's rules that need no window: which bank page a bank gets, the
// fixed payment-form lists with the code of each item, what the Banco do Brasil form writes
// into the row, the PIX key rules and the Banrisul checks before a save. The window reads
// these tables and applies their answers to its controls and to the row.
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace modalidade_regras {

// A value with no text: Null, invalid or blanks only.
inline bool vazio(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

// ---- bank pages

// A bank page of PageControl1 with its payment-form list and its sub-page control.
struct PaginaBanco {
  QString pagina;
  QString legenda;
  int banco;
  QString lista;           // the payment-form choice
  QString controle;        // the sub-page control
  QStringList subPaginas;  // in order
};

// The thirteen bank pages, in form order (237 twice: the old file layout and "CNAB 240").
const std::vector<PaginaBanco>& PaginasBanco();

extern const QString kLeiauteCnab240;  // "CNAB 240"

// The page shown for a modality bank and its file layout; empty for a bank without a page.
QString PaginaDoBanco(double banco, const QString& leiaute_pagfor);

// ---- fixed payment-form lists

struct ItemForma {
  QString legenda;
  QString codigo;  // empty: the item stores no code
};

struct ListaFormas {
  QString lista;  // the control's name
  QString pagina;
  std::vector<ItemForma> itens;  // in list order
};

// The nine lists whose items are fixed in the window (the other banks read theirs from the
// database).
const std::vector<ListaFormas>& ListasFormas();
// nullptr for a name that is no fixed list.
const ListaFormas* ListaDeFormas(const QString& lista);
// The code stored for an item (counted from 0); empty for no item, an item beyond the list
// or an item that stores none.
QString CodigoDoItem(const QString& lista, int item);
// Captions in the order a sorted list shows them (case and accents as the user reads them).
QStringList OrdemDaListaOrdenada(QStringList legendas);

// ---- Banco do Brasil payment form

// A write into the modality row: an invalid value clears the column; a text or a number is
// written as such.
struct Escrita {
  QString coluna;
  QVariant valor;
  bool operator==(const Escrita& o) const { return coluna == o.coluna && valor == o.valor; }
};

// What the Banco do Brasil payment form writes, in order, for the item chosen in
// dbFormaLancamento (-1: none) on a row being inserted or edited; nothing for another bank.
std::vector<Escrita> FormaLancamentoBrasil(double banco, int item, bool insercao);

// ---- PIX keys

struct TipoChavePix {
  QString legenda;
  QString codigo;  // TIPO_CHAVE
  int tamanho;     // the key's maximum length
};

// The items of every key-type group, in order; the fifth ("Dados Bancários") only on the
// Banrisul page.
const std::vector<TipoChavePix>& TiposChavePix();
constexpr int kChaveTelefone = 0;
constexpr int kChaveEmail = 1;
constexpr int kChaveCpfCnpj = 2;
constexpr int kChaveAleatoria = 3;
constexpr int kChaveDadosBancarios = 4;

// The maximum length of a key of the chosen type (item -1: none chosen).
int TamanhoChave(int tipo);

// A key editor of a bank page: its controls and its handlers, bound by name.
struct EditorChavePix {
  QString pagina;  // the sub-page (Banrisul: the panel) that holds it
  QString grupoTipo, campoChave, campoQrCode, grupoConta;
  QString trocaTipo, teclaChave, saidaChave;
  bool esvaziaNaTroca;  // a change of type empties the key
};
const std::vector<EditorChavePix>& EditoresChavePix();

// A key being typed: the key that lands (QChar() when dropped) and, when the field must first
// become another text (the caret then at its end), that text.
struct TeclaChave {
  QChar tecla;
  QString novoTexto;
  bool reescreve = false;
};
TeclaChave FiltraTeclaChave(int tipo, const QString& texto, QChar tecla);

// Leaving the key field: refused with the box's text, or accepted with the text the field
// then holds (digits only for a CPF/CNPJ key, then upper case).
struct SaidaChave {
  bool aceita;
  QString erro;
  QString texto;
};
SaidaChave VerificaSaidaChave(int tipo, const QString& texto);

// ---- Banrisul checks before a save

extern const QString kCaixaOpcaoNaoDisponivel;  // the boxes' caption
// The information box's text that refuses the save; empty when it may go on. camara: the item
// of the clearing-chamber choice (-1: none); tipo: the item of the key-type group (-1: none).
QString VerificaGravaBanrisul(double banco, int camara, const QString& modalidade, int tipo, const QString& chave);

}  // namespace modalidade_regras
