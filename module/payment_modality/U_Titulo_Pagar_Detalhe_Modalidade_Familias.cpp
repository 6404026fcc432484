/*
 * Keeps the tables from which the payment-modality window builds its repeated controls: payee-bank
 * edits with their search buttons, bank-registry buttons and entry-clearing buttons. The helpers
 * credito and boleto turn a line of names into a full row, and BancosFornecedor then adjusts two
 * rows that differ from their kind. Each table is made on its first call and stays unchanged until
 * the program ends, so a caller may keep pointers to its rows, as the form does in its click
 * handlers. MembroDoEdit searches the first table by edit name, and F3Clica decides from a row's
 * key kind and the enabled states whether F3 acts.
 */
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Familias.h"

namespace modalidade_familias {

namespace {
using S = SaidaBancoCredito;
using F = TeclaF3;

// Makes a credit row. The exit-rule name is passed in, not derived, because a row may have none:
// DBEdit26 gives "" together with S::Nenhuma. The slip fields rotulo and tipoCodBar stay empty.
BancoFornecedor credito(const char* pagina, const char* botao, const char* edit, const char* saida, S tipo, F f3,
                        bool trava) {
  BancoFornecedor b;
  b.pagina = pagina;
  b.botao = botao;
  b.edit = edit;
  b.saida = saida;
  // The two enums and the bools credito and travaFavorecido have no default in the struct, so a
  // plain local leaves them indeterminate. Both helpers must assign all four before the row is
  // copied out.
  b.tipoSaida = tipo;
  b.f3 = f3;
  b.credito = true;
  b.travaFavorecido = trava;
  return b;
}

// Makes a slip row. Its exit kind is fixed to BoletoTipoCodBar and it never takes the payee lock;
// what varies is the F3 kind, the label and bar-code type names, and whether name errors stay
// quiet.
BancoFornecedor boleto(const char* pagina, const char* botao, const char* edit, F f3, const char* rotulo,
                       const char* tipoCodBar, bool ignoraErroNome) {
  BancoFornecedor b;
  b.pagina = pagina;
  b.botao = botao;
  b.edit = edit;
  // The exit rule's name follows from the edit's: "edBanco" gives "edBancoExit".
  b.saida = QString::fromLatin1(edit) + QStringLiteral("Exit");
  b.tipoSaida = S::BoletoTipoCodBar;
  b.f3 = f3;
  b.credito = false;
  b.travaFavorecido = false;
  b.rotulo = rotulo;
  b.tipoCodBar = tipoCodBar;
  b.ignoraErroNome = ignoraErroNome;
  return b;
}
}  // namespace

// The lambda fills and adjusts a local vector, and the static const takes the finished result, so
// no caller sees a half-built table. The adjustments run once, on the first call.
const std::vector<BancoFornecedor>& BancosFornecedor() {
  static const std::vector<BancoFornecedor> membros = [] {
    // Row order matters in two ways. The adjustment below reaches DBEdit26 by its index 1, so a
    // row inserted before it would move the setting to another member; and the form builds the
    // blocks of a page in this order.
    std::vector<BancoFornecedor> m = {
        credito("TabBradesco", "SpeedButton2", "DBEdit19", "DBEdit19Exit", S::NomeIgnorandoErros, F::Sempre, true),
        credito("TabBradesco", "SpeedButton3", "DBEdit26", "", S::Nenhuma, F::Sempre, false),
        boleto("TabBradesco", "B_Banco_Pagfor", "edBanco", F::Sempre, "lbbanco", "dbtTipoCodBar", true),
        credito("TabBradesco", "SpeedButton4", "DBEdit115", "DBEdit115Exit", S::NomeIgnorandoErros, F::Sempre, false),
        credito("TabHSBC", "SpeedButton8", "DBEdit6", "DBEdit6Exit", S::NomeIgnorandoErros, F::Sempre, true),
        boleto("TabHSBC", "SpeedButton10", "DBEdit13", F::Sempre, "Label21", "dbtTipoCodBarHSBC", true),
        credito("TabBrasil", "psqBancoBB1", "dbeCodBancoForn", "dbeCodBancoFornExit", S::NomeCompensacao, F::Sempre,
                true),
        boleto("TabBrasil", "psqBancoBB", "dbtCodBancoFornBB", F::EditHabilitado, "lblBancoForn", "dbtTipoCodBarBB",
               true),
        credito("TabReal", "psqBancoReal1", "dbeCodBancoFornReal", "dbeCodBancoFornRealExit", S::NomeOuLimpa,
                F::BotaoHabilitado, true),
        boleto("TabReal", "psqBancoReal", "dbtCodBancoFornReal", F::EditHabilitado, "lblBancoFornReal",
               "dbtTipoCodBarReal", true),
        credito("TabUnibanco", "psqBancoUnb1", "dbeCodBancoFornUnb", "dbeCodBancoFornUnbExit", S::NomeOuLimpa,
                F::Sempre, true),
        boleto("TabUnibanco", "psqBancoUnb", "dbtCodBancoFornUnb", F::EditHabilitado, "lblBancoFornUnb",
               "dbtTipoCodBarUnb", true),
        credito("TabCitibank", "psqBancoCtb1", "dbeCodBancoFornCtb", "dbeCodBancoFornCtbExit", S::NomeOuLimpa,
                F::Sempre, true),
        boleto("TabCitibank", "psqBancoCtb", "dbtCodBancoFornCtb", F::EditHabilitado, "lblBancoFornCtb",
               "dbtTipoCodBarCtb", true),
        credito("TabItau", "psqBancoItau1", "dbeCodBancoFornItau", "dbeCodBancoFornItauExit", S::NomeOuLimpa,
                F::Sempre, true),
        boleto("TabItau", "psqBancoItau", "dbtCodBancoFornItau", F::EditHabilitado, "lblBancoFornItau",
               "dbtTipoCodBarItau", true),
        credito("TabSantander", "psqBancoSantander1", "dbeCodBancoFornSantander", "dbeCodBancoFornSantanderExit",
                S::NomeOuLimpa, F::Sempre, true),
        boleto("TabSantander", "psqBancoSantander", "dbtCodBancoFornSantander", F::EditHabilitado,
               "lblBancoFornSantander", "dbtTipoCodBarSantander", true),
        credito("TabBradescoCNAB240", "psqBancoBradesco", "dbeCodBancoFornBradesco", "dbeCodBancoFornBradescoExit",
                S::NomeOuLimpaAvisando, F::Sempre, true),
        boleto("TabBradescoCNAB240", "psqBancoBradesco1", "dbtCodBancoFornBradesco", F::EditHabilitado,
               "lblBancoFornBradesco", "dbtTipoCodBarBradesco", true),
        credito("TbSSicoob", "SpeedButton29", "DBEdit156", "DBEdit156Exit", S::BancoDeveExistir, F::Sempre, true),
        boleto("TbSSicoob", "SpBBancoFornSicoob", "DBEdtCodBancoFornSicoob", F::Sempre, "LblBancoFornSicoob",
               "DBEdTipoCodBarSicoob", false),
        credito("tabBanrisul", "btnBanrisulBancoFornecedor", "edtBanrisulBancoFornecedor",
                "edtBanrisulBancoFornecedorExit", S::BancoDeveExistir, F::Sempre, false),
        boleto("tabBanrisul", "btnBanrisulBancoTT", "edtBanrisulBancoFornecedorTT", F::Sempre, "LblBancoFornBanrisul",
               "edtBanrisulTipoCodBarraTT", false),
        credito("tabSafra", "btnSafraBancoFornecedor", "edtSafraBancoFornecedor", "edtSafraBancoFornecedorExit",
                S::BancoDeveExistir, F::Sempre, false),
        boleto("tabSafra", "btnSafraBancoTT", "edtSafraBancoFornecedorTT", F::Sempre, "LblBancoFornSafra",
               "edtSafraTipoCodBarraTT", false),
        credito("tabSofisa", "btnSofisaBancoFornecedor", "edtSofisaBancoFornecedor", "edtSofisaBancoFornecedorExit",
                S::BancoDeveExistir, F::Sempre, false),
        boleto("tabSofisa", "btnSofisaBancoTT", "edtSofisaBancoFornecedorTT", F::Sempre, "LblBancoFornSofisa",
               "edtSofisaTipoCodBarraTT", false),
    };
    // The DOC sub-page's search leaves the credit edit's exit rule to run only while that edit
    // shows a text.
    m[1].saidaPorTexto = QStringLiteral("DBEdit19");
    // The Bradesco CNAB 240 slip bank warns of a typed code that no bank has.
    for (BancoFornecedor& b : m)
      if (b.edit == QLatin1String("dbtCodBancoFornBradesco")) b.avisaSemNome = true;
    return m;
  }();
  return membros;
}

// Compares the names exactly, case included, and returns the address of the table's own row. The
// pointer stays valid for the life of the program and must not be deleted.
const BancoFornecedor* MembroDoEdit(const QString& edit) {
  for (const BancoFornecedor& b : BancosFornecedor())
    if (b.edit == edit) return &b;
  return nullptr;
}

// The button's state is tested first, so Sempre and BotaoHabilitado end with the same answer here.
// With the button enabled and the edit disabled, Sempre gives true and EditHabilitado gives false.
bool F3Clica(TeclaF3 tipo, bool editHabilitado, bool botaoHabilitado) {
  if (!botaoHabilitado) return false;
  return tipo != TeclaF3::EditHabilitado || editHabilitado;
}

// The row with an empty page stands for SpeedButton7, which the header has already created; the
// form only binds its click. For the other rows it creates the button, so a name here must not be
// in use elsewhere in the window.
const std::vector<CadastroBanco>& CadastrosBanco() {
  static const std::vector<CadastroBanco> botoes = {
      {"SpeedButton7", ""},
      {"SpeedButton5", "TabBradesco"},
      {"SpeedButton11", "TabHSBC"},
      {"cadBanco", "TabBrasil"},
      {"SpeedButton15", "TabReal"},
      {"SpeedButton17", "TabUnibanco"},
      {"SpeedButton19", "TabCitibank"},
      {"SpeedButton21", "TabItau"},
      {"SpeedButton14", "TabSantander"},
      {"SpeedButton25", "TabBradescoCNAB240"},
      {"SpeedButton31", "TbSSicoob"},
      {"SpeedButton35", "tabBanrisul"},
      {"SpeedButton36", "tabSofisa"},
      {"btnCadastraBancoSafra", "tabSafra"},
  };
  return botoes;
}

// Each row needs at least one entry, since the form calls front() on the list to find where the
// button goes. The form's click handlers hold the addresses of these rows, which is why the vector
// is static and const.
const std::vector<LimpaEntrada>& LimpaEntradas() {
  static const std::vector<LimpaEntrada> botoes = {
      {"SpeedButton1", "TabBradesco", {"ed_Codigo_Barra"}, "", true},
      {"SpeedButton12", "TabHSBC", {"edtCodBarHSBC"}, "", true},
      {"SpeedButton16", "TabReal", {"edtCodBarReal"}, "", true},
      {"SpeedButton18", "TabUnibanco", {"edtCodBarUnb"}, "", true},
      {"SpeedButton20", "TabCitibank", {"edtCodBarCtb"}, "", true},
      {"SpeedButton22", "TabItau", {"edtCodBarItau"}, "", true},
      {"SpeedButton23", "TabSantander", {"edtCodBarSantander"}, "", true},
      {"SpeedButton26", "TabBradescoCNAB240", {"edtCodBarBradesco"}, "", true},
  };
  return botoes;
}

}  // namespace modalidade_familias
