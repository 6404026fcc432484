#pragma once
// The opening rules of the payable-title editor as one table: ordered rows, each with its step,
// a condition on the title row and its context (read when the step runs), the controls it
// names and what it does to them. The rows of a step apply in order over the controls' current
// states, so a showing keeps what the previous one left until a step sets it again. The data
// steps (reopenings, captions, panel moves, messages) stay code at their place in FormShow.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace titulo_regras {

// What the conditions read; each answer is read at the moment the step runs.
class Leitura {
public:
  virtual ~Leitura() = default;
  virtual bool Insercao() const = 0;  // the title row is being inserted
  virtual bool Edicao() const = 0;    // the title row is being edited
  virtual QString Origem() const = 0;
  virtual QString Situacao() const = 0;  // SITUACAO_APROVACAO
  virtual int Config(const char* coluna) const = 0;         // integer column of the configuration
  virtual QString ConfigTexto(const char* coluna) const = 0;
  virtual bool AtivaOuDesativa() const = 0;
  virtual int AlteraTituloPagar() const = 0;  // of the list window's company parameters
  virtual bool ListaVisivel() const = 0;
  virtual bool TituloDaLista() const = 0;  // the list window's `titulo`
  // The session user's ALTERAR_DISTRIBUICAO; nothing when the user has no employee row.
  virtual std::optional<int> AlterarDistribuicao() const = 0;
  // The editor's altera_distribuicao as step 13 keeps it (or as an earlier showing left it).
  virtual bool AlteraDistribuicao() const = 0;
  virtual bool Integracao() const = 0;  // DATA_INTEGRACAO set and NUMERO_RECNO_DATAFLEX not 0
  // The stored title: its integration number is set, its approval situation, the days from
  // the server's date to the row's original due date.
  virtual bool RecnoArmazenado() const = 0;
  virtual QString SituacaoArmazenada() const = 0;
  virtual int DiasAteVencimentoOriginal() const = 0;
  virtual bool TemPagamentos() const = 0;
  virtual bool Tributacao() const = 0;  // SEQUENCIAL_TRIBUTACAO_ENTRADA set
  virtual bool HabilitarDataEmissao() const = 0;
  virtual bool Habilitado(const QString& controle) const = 0;  // the control's state now
};

enum class Efeito {
  Habilita,
  Desabilita,
  Mostra,
  Esconde,
  Gravavel,
  SomenteLeitura,
  Branco,         // clWindow
  CinzaBotao,     // clBtnFace
  CorMenu,        // clMenu
  CorPeloEstado,  // white when enabled, button face when not
  SemAtalho,      // a menu item loses its shortcut
};

struct Linha {
  int passo;
  std::function<bool(const Leitura&)> quando;
  QStringList controles;  // names; "RG_Origem#3" an item by position, "RG_Origem:Conversão" by caption
  std::vector<Efeito> efeitos;
};

// The table, in the order the rows apply.
const std::vector<Linha>& Tabela();
// Applies the rows of one step, in order, to the window's controls.
void Aplica(QWidget& janela, int passo, const Leitura& leitura);

// Steps that are routines of their own and also run outside the opening.
constexpr int kPassoDesabilitaOrigemAvulso = 28;
constexpr int kPassoHabilitaOrigemPrevisao = 31;
constexpr int kPassoHabilitaDataEmissao = 37;
constexpr int kPassoAtivaDesativaControle = 15;

}  // namespace titulo_regras
