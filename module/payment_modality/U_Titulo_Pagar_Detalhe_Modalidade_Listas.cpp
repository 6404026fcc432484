// The payment-form lists of the bank pages, their change rules and the tax payment codes.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "module/core/U_KORVA.h"
#include "module/framework/AcaoPendente.h"
#include "module/framework/C_DetailGrid5.h"
#include "module/framework/C_Global_Form5.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Blocos.h"
#include "module/payment_modality/U_Titulo_Pagar_Detalhe_Modalidade_Bancos.h"
#include "platform/db/Errors.h"
#include "platform/db/Value.h"
#include "platform/ui/ControlExtras.h"
#include "platform/ui/Prompts.h"

using korva::db::Field;
using korva::ui::DbCheckBox;
using korva::ui::DbComboBox;
using korva::ui::DbEdit;
using korva::ui::DbLookupComboBox;
using korva::ui::DbRadioGroup;
using korva::ui::DbText;
using korva::ui::Label;
using korva::ui::MsgType;
using korva::ui::Panel;
using korva::ui::SpeedButton;
using korva::ui::TabSheet;
using modalidade_listas::CodigoPagamento;
using modalidade_regras::Escrita;
using modalidade_regras::LinhaModalidade;
using modalidade_regras::MudancaForma;

namespace {

// The accented captions are narrow UTF-8 literals; read as Latin-1, each accented letter would
// come out as two characters.
QString u(const char* t) { return QString::fromUtf8(t); }

// A control added where a page or its panel has room: below what it holds.
void poe(QWidget* pai, QWidget* w) { modalidade_blocos::PoeNaFolha(pai, w); }

}  // namespace

// Works through the tables of modalidade_listas and modalidade_regras in one pattern: look a
// control up by name, build it where the table allows that and the page lacks it, then attach its
// handlers. Handlers are attached outside the building branch, so a control that was already there
// and one just made behave alike. Controls added here must carry the table's name, because the
// later lookups and rules find them by name alone.
void TF_Titulo_Pagar_Detalhe_Modalidade::DescreveFormas() {
  // The place of a new control: the panel named, made on the page when the page lacks it.
  auto lugar = [this](const QString& painel, const QString& pagina) -> QWidget* {
    // An empty panel name means the control goes straight on the page.
    if (painel.isEmpty()) return Controle(pagina);
    if (QWidget* p = Controle(painel)) return p;
    // The new panel takes the name asked for, so the next control that names the same panel is put
    // beside this one and no second panel is made. It needs its own layout before anything can be
    // placed in it.
    auto* p = new Panel(Controle(pagina), painel);
    new QHBoxLayout(p);
    poe(Controle(pagina), p);
    return p;
  };

  // The fixed lists: each choice runs its bank's change rule.
  for (const modalidade_regras::ListaFormas& l : modalidade_regras::ListasFormas()) {
    auto* lista = Controle<DbComboBox>(l.lista);
    // These lists are never built here: a page without its list is passed over.
    if (!lista) continue;
    // The handler keeps its own copy of the name and not the widget; MudaFormaLancamento uses it
    // to find both the control and the table of captions and codes.
    const QString nome = l.lista;
    lista->OnChange = [this, nome](QObject*) { MudaFormaLancamento(nome); };
  }

  // The FGTS boxes.
  for (const modalidade_listas::CaixaFgts& c : modalidade_listas::CaixasFgts()) {
    auto* caixa = Controle<DbCheckBox>(c.nome);
    if (!caixa) {
      caixa = new DbCheckBox(lugar(c.painel, c.pagina), c.nome, QStringLiteral("Pagamento de FGTS"));
      poe(caixa->parentWidget(), caixa);
    }
    // The column stores "1" or "0", and the binding is set on boxes that already existed as well
    // as on new ones, so the boxes of different pages show and write the same PAGAMENTO_FGTS.
    caixa->ValueChecked = QStringLiteral("1");
    caixa->ValueUnchecked = QStringLiteral("0");
    caixa->SetDataSource(ds_);
    caixa->SetDataField(QStringLiteral("PAGAMENTO_FGTS"));
    caixa->OnClick = [this](QObject* s) { PagamentoFgtsChange(s); };
  }

  // The clearing-chamber choices.
  for (const modalidade_listas::GrupoCamara& g : modalidade_listas::GruposCamara()) {
    auto* grupo = Controle<DbRadioGroup>(g.nome);
    // Only a group built here gets its binding, items and values from the table; one that already
    // exists keeps what it has.
    if (!grupo) {
      grupo = new DbRadioGroup(lugar(g.painel, g.pagina), g.nome, u("Câmara de Compensação"));
      grupo->SetDataSource(ds_);
      grupo->SetDataField(QStringLiteral("CODIGO_COMPENSACAO"));
      grupo->SetItems(g.itens);
      grupo->SetValues(g.valores);
      // One column per item puts the choices side by side in a single row.
      grupo->SetColumns(g.itens.size());
      poe(grupo->parentWidget(), grupo);
    }
    // The handler ignores its sender and looks up rgpBanrisulCamaraCompensacao by name, so the
    // clique flag belongs only on a group that this Banrisul rule is meant for.
    if (g.clique) grupo->OnChange = [this](QObject* s) { rgpBanrisulCamaraCompensacaoClick(s); };
  }

  // The database lists and their lookups.
  const auto& listas = modalidade_listas::ListasBanco();
  // The queries here and the data sources below stand in the order of ListasBanco, and a lookup's
  // lista number indexes all three. A list added, removed or moved in the table needs the same
  // change in both arrays, or a lookup would show another list's rows or read past the end.
  korva::db::Query* consultas[] = {&Q_ModalidadePagFor, &Q_FinalidadeDocPagto, &Q_CompTipoServicoPagto,
                                   &Q_FinalidadeTedPagto};
  korva::db::DataSource* fontes[] = {&DS_ModalidadePagFor, &DS_FinalidadeDocPagto, &DS_CompTipoServicoPagto,
                                     &DS_FinalidadeTedPagto};
  // Only the text is set at this point. The queries are opened by CarregaModalidadesBanco, which
  // needs the codigo_banco parameter these texts declare.
  for (size_t i = 0; i < listas.size(); ++i) consultas[i]->SQL().SetText(listas[i].sql);
  for (const modalidade_listas::LookupBanco& l : modalidade_listas::LookupsBanco()) {
    auto* lookup = Controle<DbLookupComboBox>(l.nome);
    if (!lookup) {
      QWidget* pai = Controle(l.pagina);
      auto* linha = new QWidget(pai);
      auto* h = new QHBoxLayout(linha);
      h->setContentsMargins(0, 0, 0, 0);
      const char* rotulo = l.lista == 1 ? "Tipo do Pagamento" : l.lista == 2 ? "Complemento Tipo Serviço" : "Finalidade TED";
      h->addWidget(new Label(linha, "lbl" + l.nome, u(rotulo)));
      lookup = new DbLookupComboBox(linha, l.nome);
      h->addWidget(lookup, 1);
      poe(pai, linha);
    }
    // Binding and list columns are set again even on an existing lookup, so the table decides
    // which column is stored and which is shown.
    lookup->SetDataSource(ds_);
    lookup->SetDataField(l.coluna);
    lookup->KeyField = listas[l.lista].chave;
    lookup->ListField = listas[l.lista].descricao;
    lookup->SetListSource(fontes[l.lista]);
    // List 0 is the modality list. It alone changes the layout of the screen, so it alone gets a
    // change handler.
    if (l.lista == 0) {
      lookup->SetDropDownRows(8);
      lookup->OnChange = [this](QObject* s) { ModalidadeBancoChange(s); };
    }
  }

  // The tax payment-code fields.
  for (const CodigoPagamento& m : modalidade_listas::CodigosPagamento()) {
    // The edit stands for the whole row: when it is missing, the label, button and description are
    // built with it, so a page must have either the edit and its button or neither.
    if (!Controle(m.edit)) {
      QWidget* pai = lugar(m.painel, m.pagina);
      auto* linha = new QWidget(pai);
      auto* h = new QHBoxLayout(linha);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(new Label(linha, m.rotulo, u("Código Pagamento")));
      auto* edit = new DbEdit(linha, m.edit);
      edit->SetDataSource(ds_);
      edit->SetDataField(QStringLiteral("CODIGO_PARAMETRO_PAG_INSS"));
      edit->setFixedWidth(70);
      h->addWidget(edit);
      h->addWidget(framework::BotaoComDica(linha, m.botao, QStringLiteral("..."),
                                           u("Pesquisa Código Pagamento")));
      auto* desc = new DbText(linha, m.descricao);
      desc->SetDataSource(ds_);
      desc->SetDataField(QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS"));
      h->addWidget(desc, 1);
      poe(pai, linha);
    }
    // Fetched again by name, so the wiring below serves both a row built above and one already on
    // the page.
    auto* edit = Controle<DbEdit>(m.edit);
    korva::ui::SetEditUpperCase(edit, true);
    auto* botao = Controle<SpeedButton>(m.botao);
    // The handlers hold a pointer into the table and not a copy, so the table returned by
    // CodigosPagamento must outlive this form and must not be resized or rebuilt after this.
    const CodigoPagamento* membro = &m;
    botao->OnClick = [this, membro](QObject*) { PesquisaCodigoPagamento(*membro); };
    edit->OnExit = [this, membro](QObject*) { SaidaCodigoPagamento(*membro); };
    // The key goes through the button's own Click, so F3 searches under the same conditions as the
    // mouse. isHidden tells whether the button itself was hidden, where isVisible would also turn
    // false for a hidden parent page.
    edit->OnKeyDown = [botao](QObject*, int& Key, Qt::KeyboardModifiers) {
      if (modalidade_listas::F3Pesquisa(Key, !botao->isHidden(), botao->isEnabled())) botao->Click();
    };
  }

  // The Unibanco searches on the social-security list.
  for (const modalidade_listas::PesquisaUnibanco& p : modalidade_listas::PesquisasUnibanco()) {
    if (!Controle(p.edit)) {
      // The column decides both the caption and the place: the document type goes in its own
      // panel, the revenue code on the page.
      const bool tipo = p.coluna == QLatin1String("TIPO_DOCUMENTO");
      // The revenue code sits on the tax page itself: every tax form reaches it (the GPS search
      // beside it shows for "07" alone).
      QWidget* pai = tipo ? lugar(QStringLiteral("pnlTipoDocumentoTribUnb"), QStringLiteral("TabTributoUnb"))
                          : lugar(QString(), QStringLiteral("TabTributoUnb"));
      auto* linha = new QWidget(pai);
      auto* h = new QHBoxLayout(linha);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(new Label(linha, "lbl" + p.edit, tipo ? QStringLiteral("Tipo Documento") : u("Código Receita")));
      auto* edit = new DbEdit(linha, p.edit);
      edit->SetDataSource(ds_);
      edit->SetDataField(p.coluna);
      edit->setFixedWidth(70);
      h->addWidget(edit);
      // The button is tested apart from the edit, because it may already be on the page while the
      // edit is not; a second one of the same name would make the lookup below ambiguous.
      if (!Controle(p.botao)) h->addWidget(framework::BotaoComDica(linha, p.botao, QStringLiteral("..."), u("Pesquisa")));
      h->addStretch(1);
      poe(pai, linha);
    }
    auto* edit = Controle<DbEdit>(p.edit);
    korva::ui::SetEditUpperCase(edit, true);
    auto* botao = Controle<SpeedButton>(p.botao);
    // As with the payment codes, this points into the table, which has to stay alive and unmoved
    // as long as the handlers do.
    const modalidade_listas::PesquisaUnibanco* membro = &p;
    botao->OnClick = [this, membro](QObject*) { PesquisaUnibanco(*membro); };
    edit->OnKeyDown = [botao](QObject*, int& Key, Qt::KeyboardModifiers) {
      if (modalidade_listas::F3Pesquisa(Key, !botao->isHidden(), botao->isEnabled())) botao->Click();
    };
  }
}

// ---- the database lists

void TF_Titulo_Pagar_Detalhe_Modalidade::CarregaModalidadesBanco() {
  // Reloads the four lists for the bank of the current row. The SQL texts come from
  // DescreveFormas, so that has to have run first. Each query is closed before its parameter
  // changes and then reopened, so no list keeps the rows of the previous bank.
  if (!MainTable || !MainTable->Active()) return;
  const double banco = Campo("CODIGO_BANCO_MODALIDADE").AsFloat();
  for (korva::db::Query* q : {&Q_ModalidadePagFor, &Q_FinalidadeDocPagto, &Q_CompTipoServicoPagto, &Q_FinalidadeTedPagto}) {
    q->Close();
    q->ParamByName(QStringLiteral("codigo_banco")).SetAsFloat(banco);
    q->Open();
  }
}

// Copies the caption shown into DESCRICAO_MODALIDADE, but only while EmEdicao() holds, so that
// merely browsing does not write to the row. The screen is laid out again in either case, since
// the modality decides what is shown.
void TF_Titulo_Pagar_Detalhe_Modalidade::ModalidadeBancoChange(QObject* Sender) {
  if (!MainTable || !MainTable->Active()) return;
  if (EmEdicao())
    if (auto* lookup = qobject_cast<DbLookupComboBox*>(Sender))
      Campo("DESCRICAO_MODALIDADE").SetAsString(lookup->Text());
  ConfiguraTelaModalidade();
}

// These four differ only in the bank code they pass, the same codes that PaginasBanco lists for
// these banks; LimpaCampos chooses its rules by that code.
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCamposBanrisul() { LimpaCamposBanco(41); }
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCamposSafra() { LimpaCamposBanco(422); }
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCamposSofisa() { LimpaCamposBanco(637); }
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCamposSicoob() { LimpaCamposBanco(756); }

// Runs only on a row being inserted, so stored rows keep their values. It takes a snapshot of the
// row and screen, lets LimpaCampos decide on that snapshot, and then carries out the answer:
// writes, enabling, emptying controls, the grid, the remembered modality and finally the click
// rule.
void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCamposBanco(int banco) {
  if (!MainTable || !MainTable->Active() || !Insercao()) return;
  modalidade_regras::EstadoLimpeza estado;
  estado.insercao = true;
  // The names are put in upper case so that the rule can look columns up without regard to how the
  // dataset spells them.
  for (const Field* f : MainTable->Fields()) estado.linha.insert(f->FieldName().toUpper(), f->AsVariant());
  estado.vModalidade = V_ModalidadePagamento;
  if (auto* tipo = Controle<DbRadioGroup>(QStringLiteral("ckb_Banrisul_tipo_chave_pix"))) estado.tipoChaveBanrisul = tipo->ItemIndex();
  const modalidade_regras::LimpezaCampos r =
      modalidade_regras::LimpaCampos(banco, Campo("MODALIDADE_PAGAMENTO").AsString(), estado);
  // The loop takes one turn more than there are writes, so that the PIX step can also come after
  // the last one. With three writes, posicaoPix 0 runs it before the first and 3 after the third.
  // The place matters because PixDoFornecedor fills only empty columns: a write that clears the
  // key must come before it.
  for (size_t i = 0; i <= r.escritas.size(); ++i) {
    if (r.pixDoFornecedor && int(i) == r.posicaoPix) PixDoFornecedor();
    if (i < r.escritas.size()) EscreveColuna(r.escritas[i]);
  }
  // Three states: negative leaves the group alone, 1 enables it, any other value disables it.
  if (r.habilitaCamara >= 0) framework::Habilita(Controle(r.grupoCamara), r.habilitaCamara == 1);
  for (const QString& nome : r.esvazia) {
    QWidget* w = Controle(nome);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    else if (auto* l = qobject_cast<QLabel*>(w)) l->clear();
  }
  if (r.fechaGrid) FechaGridCamposBoleto();
  if (r.mudaVModalidade) V_ModalidadePagamento = r.vModalidade;
  // The click rule comes last, once the columns and controls have their new values.
  if (r.cliqueTipoChave) ckb_Banrisul_tipo_chave_pixClick(nullptr);
}

// ---- the fixed lists' change rules

namespace {

// Copies what the change rules need out of the current row, so they work on plain values and never
// reach the dataset. The FGTS flag and both banks stay variants, which keeps a null apart from
// zero.
LinhaModalidade linhaDe(const korva::db::Query& t, bool insercao, bool edicao) {
  LinhaModalidade l;
  l.insercao = insercao;
  l.edicao = edicao;
  l.pagamentoFgts = t.FieldByName(QStringLiteral("PAGAMENTO_FGTS")).AsVariant();
  l.bancoFornecedor = t.FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).AsVariant();
  l.bancoModalidade = t.FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsVariant();
  l.modalidade = t.FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
  return l;
}

}  // namespace

// Turns the caption chosen in a fixed list into its code, asks MudaForma what follows from it, and
// has AplicaMudancaForma carry that out. A name without a control or without a table entry does
// nothing.
void TF_Titulo_Pagar_Detalhe_Modalidade::MudaFormaLancamento(const QString& Lista) {
  if (!MainTable || !MainTable->Active()) return;
  auto* lista = Controle<DbComboBox>(Lista);
  const modalidade_regras::ListaFormas* formas = modalidade_regras::ListaDeFormas(Lista);
  if (!lista || !formas) return;
  // The caption chosen reaches DESCRICAO_MODALIDADE before the rule reads the row; the code
  // goes by the caption (the CNAB 240 list shows its items sorted).
  lista->UpdateRecord();
  // The code stays empty when nothing is chosen or the caption matches no item, and the rule is
  // still asked with that empty code. In the CNAB 240 list, for example, "DOC/TED" gives "03"
  // wherever the sorted list shows it.
  QString codigo;
  for (const modalidade_regras::ItemForma& i : formas->itens)
    if (!lista->Text().isEmpty() && i.legenda == lista->Text()) codigo = i.codigo;
  AplicaMudancaForma(modalidade_regras::MudaForma(Lista, codigo, linhaDe(*MainTable, Insercao(), EmEdicao())));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PagamentoFgtsChange(QObject*) {
  if (!MainTable || !MainTable->Active()) return;
  AplicaMudancaForma(modalidade_regras::MudaFgts(linhaDe(*MainTable, Insercao(), EmEdicao())));
}

// An invalid variant means "set to null", while a valid one is stored as it is, an empty string
// included. The rules use both, so the two must not be merged.
void TF_Titulo_Pagar_Detalhe_Modalidade::EscreveColuna(const Escrita& e) {
  Field& f = MainTable->FieldByName(e.coluna);
  if (!e.valor.isValid())
    f.Clear();
  else
    f.SetValue(e.valor);
}

// Carries out a rule's answer in a fixed order. The payee bank is restored first, so that the
// writes after it can still replace it; pages and controls follow once the row is written; the
// named exit rules see the finished row; and the screen is configured last.
void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaMudancaForma(const MudancaForma& m) {
  if (m.restauraBancoFavorecido) RestauraBancoFavorecido();
  // Takes one turn past the last write, so the PIX step and the message can also stand at the end.
  // At the same position the PIX step comes first, then the message, then the write.
  for (size_t i = 0; i <= m.escritas.size(); ++i) {
    if (m.pixDoFornecedor && int(i) == m.posicaoPix) PixDoFornecedor();
    if (m.caixaSomenteTransferencia && int(i) == m.posicaoCaixa)
      korva::ui::MessageBox(modalidade_regras::kTextoSomenteTransferencia, modalidade_regras::kCaixaSomenteTransferencia,
                            MsgType::Information, korva::ui::mbOK);
    if (i < m.escritas.size()) EscreveColuna(m.escritas[i]);
  }
  if (!m.subPagina.isEmpty())
    if (TabSheet* aba = Pagina(m.subPagina)) {
      korva::ui::ShowPageAlone(aba);
      // isNull and not isEmpty: a null caption leaves the tab's text alone, while an empty one
      // would be set.
      if (!m.legendaSubPagina.isNull()) korva::ui::SetPageCaption(aba, m.legendaSubPagina);
    }
  for (const modalidade_regras::Ajuste& a : m.visiveis) {
    QWidget* w = Controle(a.controle);
    // A tab page is shown or hidden through its page control, so that its tab goes with it; other
    // widgets are switched directly, and a name not found is skipped.
    if (auto* aba = qobject_cast<TabSheet*>(w))
      korva::ui::PagesOf(aba)->SetTabVisible(aba, a.ligado);
    else if (w)
      w->setVisible(a.ligado);
  }
  // Here ligado means read-only, but DefineEdicaoCampo asks whether the field may be edited, hence
  // the negation in that branch.
  for (const modalidade_regras::Ajuste& a : m.somenteLeitura) {
    // A choice turns read-only as a whole (the generic rule knows edits and lists only).
    if (auto* g = Controle<DbRadioGroup>(a.controle))
      g->SetReadOnly(a.ligado);
    else if (QWidget* w = Controle(a.controle))
      DefineEdicaoCampo(w, !a.ligado);
  }
  for (const modalidade_regras::Ajuste& a : m.habilitados) framework::Habilita(Controle(a.controle), a.ligado);
  for (const QString& r : m.regras) RegraPorNome(r);
  if (m.avisoObservacao) {
    // FindField may find no such column, in which case there is no warning; a note of blanks alone
    // does not count either.
    const Field* obs = titulo_->DataSet()->FindField(QStringLiteral("OBSERVACAO_PAGFOR"));
    if (obs && !obs->AsString().trimmed().isEmpty())
      korva::ui::MessageDlg(modalidade_regras::kAvisoObservacaoPagFor, MsgType::Warning, korva::ui::mbOK);
  }
  if (m.configuraTela) ConfiguraTelaModalidade();
}

// The exit and click rules a change rule asks for, by their handlers' names.
void TF_Titulo_Pagar_Detalhe_Modalidade::RegraPorNome(const QString& handler) {
  if (handler == QLatin1String("AdrockRadioGroup2Click")) return AdrockRadioGroup2Click(nullptr);
  // The edit's name is the handler's without its last four letters, so "xExit" looks for the edit
  // "x". Names that match neither form, or an edit unknown to MembroDoEdit, are ignored.
  if (handler.endsWith(QLatin1String("Exit"))) {
    const QString edit = handler.left(handler.size() - 4);
    if (const modalidade_familias::BancoFornecedor* m = modalidade_familias::MembroDoEdit(edit))
      SaidaBanco(*m, Controle(edit));
  }
}

// The supplier's PIX key and key type, each where the row has none.
void TF_Titulo_Pagar_Detalhe_Modalidade::PixDoFornecedor() {
  const QVariant fornecedor = CampoTitulo("CODIGO_FORNECEDOR").AsVariant();
  for (const char* coluna : {"CHAVE_PIX", "TIPO_CHAVE"}) {
    Field& f = Campo(coluna);
    // Each column is judged alone: a key already on the row is kept even when its type still has
    // to come from the supplier, and the other way round.
    if (!f.AsString().isEmpty()) continue;
    const QVariant v = BuscaValor(QStringLiteral("KORVA_MAT.Fornecedor"), QString::fromLatin1(coluna),
                                  QStringLiteral("Codigo_Fornecedor"), QString(), fornecedor);
    f.SetAsString(korva::db::isNull(v) ? QString() : v.toString());
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::RestauraBancoFavorecido() {
  QVariant banco;
  // False leaves the row untouched. True with a null bank is a different answer and clears the
  // field.
  if (!LeBancoFavorecido(banco)) return;
  Field& f = Campo("CODIGO_BANCO_FORNECEDOR");
  if (korva::db::isNull(banco))
    f.Clear();
  else
    f.SetValue(banco);
  // The name is derived from the field after the change, so code and name cannot drift apart, also
  // when the bank was just cleared.
  Campo("BANCO_CREDITO").SetAsString(NomeBanco(f.AsVariant()));
}

// The payee bank a row would take: this modality row's stored bank, else the title supplier's,
// else that of its entity's first active account. False when the title has no supplier row.
bool TF_Titulo_Pagar_Detalhe_Modalidade::LeBancoFavorecido(QVariant& banco) {
  // The outer NVL falls through on null and not just on a missing row: a stored modality row
  // without a bank, or one not yet saved, still takes the supplier's bank, then the account's. If
  // the stored bank is null, the supplier has 237 and the account 341, the result is 237.
  korva::db::Query q(QStringLiteral("Data_Base"));
  q.SQL().SetText(QStringLiteral(
      "SELECT /*PRG #6018 */ NVL((SELECT M.CODIGO_BANCO_FORNECEDOR\n"
      "                 FROM KORVA_FIN.TITULO_PAGAR_MODALIDADE M\n"
      "                WHERE M.ID_TITULO_PAGAR_MODALIDADE = :titulo_modalidade\n"
      "                  AND ROWNUM = 1),\n"
      "           NVL(F.CODIGO_BANCO, C.CODIGO_BANCO)) CODIGO_BANCO_FORNECEDOR\n"
      "  FROM KORVA_FIN.TITULO_PAGAR T\n"
      "  JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
      "  LEFT JOIN (SELECT CC.ID_ENTIDADE, CC.CODIGO_BANCO\n"
      "               FROM KORVA_FIN.CONTA_CORRENTE_ENTIDADE CC\n"
      "              WHERE CC.ATIVA = 1\n"
      "                AND CC.ID_ENTIDADE = (SELECT F1.ID_ENTIDADE\n"
      "                                        FROM KORVA_FIN.TITULO_PAGAR T1\n"
      "                                        JOIN KORVA_MAT.FORNECEDOR F1 ON F1.CODIGO_FORNECEDOR = T1.CODIGO_FORNECEDOR\n"
      "                                       WHERE T1.SEQUENCIAL_TITULO_PAGAR = :titulo)\n"
      "                AND ROWNUM = 1) C ON C.ID_ENTIDADE = F.ID_ENTIDADE\n"
      " WHERE T.SEQUENCIAL_TITULO_PAGAR = :titulo"));
  q.ParamByName(QStringLiteral("titulo")).SetAsString(Campo("SEQUENCIAL_TITULO_PAGAR").AsString());
  q.ParamByName(QStringLiteral("titulo_modalidade")).SetAsString(Campo("ID_TITULO_PAGAR_MODALIDADE").AsString());
  q.Open();
  if (q.IsEmpty()) return false;
  // May still be null when none of the three sources has a bank; callers must test for it despite
  // the true result.
  banco = q.FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).AsVariant();
  return true;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick(QObject*) {
  if (!MainTable || !MainTable->Active()) return;
  auto* grupo = Controle<DbRadioGroup>(QStringLiteral("rgpBanrisulCamaraCompensacao"));
  // The rule is told whether the group is enabled, which choice it holds and the state of the row,
  // and returns PIX switches, column writes and perhaps a refusal.
  const modalidade_regras::CliqueCamara c = modalidade_regras::CliqueCamaraCompensacao(
      framework::HabilitadoPelaRegra(grupo), grupo->ItemIndex(), linhaDe(*MainTable, Insercao(), EmEdicao()));
  if (c.ajustaPix) {
    for (const char* n : {"pnlBanrisulPix", "ckb_Banrisul_tipo_chave_pix", "ckb_Banrisul_tipo_conta_pix"})
      framework::Habilita(Controle(QString::fromLatin1(n)), c.pixHabilitado);
    DefineEdicaoCampo(Controle(QStringLiteral("edt_Banrisul_chave_pix")), c.pixHabilitado);
  }
  // The writes are made before the refusal is shown, because the exception below ends the handler
  // and nothing after it would run.
  for (const Escrita& e : c.escritas) EscreveColuna(e);
  if (!c.recusa.isEmpty()) {
    korva::ui::MessageBox(c.recusa, modalidade_regras::kCaixaOpcaoNaoDisponivel, MsgType::Information, korva::ui::mbOK);
    throw korva::Abort();
  }
}

// ---- tax payment codes

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaCodigoPagamento(const CodigoPagamento& m) {
  const QVariant escolhido = Pesquisa(Controle(m.edit), modalidade_listas::kSqlPesquisaCodigo, 1, true);
  // Null means nothing was chosen, and the row keeps its code.
  if (korva::db::isNull(escolhido)) return;
  Campo("CODIGO_PARAMETRO_PAG_INSS").SetAsFloat(escolhido.toDouble());
  // Setting the field does not make the edit lose focus, so the exit check is called by hand to
  // bring in the id and description of the new code.
  SaidaCodigoPagamento(m);
}

// Looks the typed code up and copies its id and description to the row. The argument goes unused
// because the payment-code edits share the same columns. A null code, or one that ConfereCodigo
// turns down, ends here without a query or a message.
void TF_Titulo_Pagar_Detalhe_Modalidade::SaidaCodigoPagamento(const CodigoPagamento&) {
  if (!MainTable || !MainTable->Active()) return;
  Field& codigo = Campo("CODIGO_PARAMETRO_PAG_INSS");
  if (codigo.IsNull() || !modalidade_listas::ConfereCodigo(codigo.AsVariant())) return;
  bool achou = false;
  try {
    korva::db::Query q(QStringLiteral("Data_Base"));
    q.SQL().SetText(modalidade_listas::kSqlConfereCodigo);
    q.ParamByName(QStringLiteral("CODIGO_PARAMETRO_PAG_INSS")).SetAsInteger(codigo.AsInteger());
    q.Open();
    achou = !q.IsEmpty();
    if (achou) {
      Campo("ID_PARAMETRO_PAGAMENTO_INSS").SetAsFloat(q.FieldByName(QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS")).AsFloat());
      Campo("DESCRICAO_PARAMETRO_PAG_INSS").SetAsString(q.FieldByName(QStringLiteral("DESCRICAO")).AsString());
      // Leaving here means that the lines after the try block are reached only when the query ran
      // and found nothing.
      return;
    }
  } catch (const std::exception&) {
    return;  // the check is a help to the user: a failing database leaves the row as it is
  }
  korva::ui::MessageDlg(modalidade_listas::kCodigoNaoLocalizado, MsgType::Error, korva::ui::mbOK);
  // Id and description are dropped so they cannot describe an earlier code, while the typed code
  // stays for the user to correct. A failure in clearing is swallowed, as the message has already
  // been given.
  try {
    Campo("ID_PARAMETRO_PAGAMENTO_INSS").Clear();
    Campo("DESCRICAO_PARAMETRO_PAG_INSS").Clear();
  } catch (const std::exception&) {
  }
}

// Searches with one shared SQL text; the table entry says which result column to take and which
// column of the row receives it. Nothing is written when the search returns null.
void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaUnibanco(const modalidade_listas::PesquisaUnibanco& m) {
  const QVariant escolhido = Pesquisa(Controle(m.edit), SQL_TipoDocUnb, m.resultado, false);
  if (korva::db::isNull(escolhido)) return;
  Campo(m.coluna.toLatin1().constData()).SetAsString(escolhido.toString());
}
