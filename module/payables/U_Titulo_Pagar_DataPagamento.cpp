/*
 * Checks the payment date typed in a prompt and prints payment receipts for the listed titles. The
 * constructor creates the queries first and then builds the six reports, whose texts are functions
 * run only while printing, so what they show is whatever the queries and members hold at that
 * moment. For the payee layouts, AbreRecibo has to load Q_Recibo before Visualiza previews a
 * report. As each payee's group begins, its header handler reopens the dependent queries and, in
 * layouts C and D, historicoPagamento fills the shared amount, phrase and lists that the texts of
 * that receipt then read.
 */
#include "module/payables/U_Titulo_Pagar_DataPagamento.h"

#include <QScopeGuard>

#include "module/core/CampoAtual.h"
#include "module/core/U_KORVA.h"
#include "module/framework/CriaConsulta.h"
#include "module/framework/RelatorioPincel.h"
#include "module/framework/U_Preview.h"
#include "module/payables/U_Titulo_Pagar_DataPagamentoSQL.h"
#include "platform/db/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/Prompts.h"

using korva::db::Dataset;
using korva::report::Alignment;
using korva::report::Band;
using korva::report::BandKind;
using korva::report::CalcText;
using korva::report::Report;

// Being a QPointer, it reads as null again after the window is destroyed. The constructor does not
// set it.
QPointer<TF_Titulo_Pagar_DataPagamento> F_Titulo_Pagar_DataPagamento;

namespace {

// A Null column reads as an empty text here and as 0 in numero, so the receipt texts need no null
// tests of their own.
QString texto(const Dataset* d, const char* campo) { return ValorAtual(d, campo).toString(); }
double numero(const Dataset* d, const char* campo) { return ValorAtual(d, campo).toDouble(); }
// The mask has one section for positive amounts and one, with its own minus sign, for negative
// ones; both group thousands and show two decimals.
QString valor(double v) { return korva::db::Field::formatFloat(QStringLiteral("#,0.00;-#,0.00"), v); }

// What the receipt body adds to layout B's.
enum class Variante { B, C, D, E };

// A pen that writes the receipt's lines down the band, one under the other.
struct Escrita {
  framework::Pincel p;
  // Appended to the element names, so that the first and second copies in one report do not share
  // names: lblVia becomes lblVia1 in the header and lblVia2 in the footer.
  QString sufixo;
  // The top of the line being written. Elements placed before the next call to linha share it,
  // which is how several columns end up on one line.
  double y;

  CalcText* texto(const QString& nome, std::function<QString()> f, double x, double w, bool forte = false,
                  double altura = 14) {
    // The function is stored, not called, so it runs when the band prints and reads the row
    // current at that time. It must capture by value or through this, because the Escrita and the
    // other locals of CriaRelatorios are gone by then.
    auto* t = p.poe<CalcText>(nome + sufixo, x, y, w, altura);
    t->OnGetText = std::move(f);
    t->Font = forte ? p.negrito : p.normal;
    return t;
  }
  korva::report::Label* rotulo(const QString& nome, const QString& t, double x, double w, bool forte = false) {
    return p.rotulo(nome + sufixo, t, x, y, w, forte);
  }
  void linha(double passo = 16) { y += passo; }
  // A caption, the column of the dataset's current row beside it to the right margin, and the
  // next line.
  void par(const QString& nome, const QString& legenda, const Dataset* d, const char* campo, double largura) {
    rotulo(QStringLiteral("lbl") + nome, legenda, 0, largura);
    // The lambda keeps the campo pointer itself, so callers must pass a string literal or
    // something else that outlives the report. The :: is needed because the member texto hides the
    // free function. With largura 90 the value starts at 90 and is 620 wide, ending at the margin
    // of 710.
    texto(QStringLiteral("txt") + nome, [d, campo] { return ::texto(d, campo); }, largura, 710 - largura);
    linha();
  }
};

}  // namespace

TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(QWidget* owner) : TFilter(owner) {
  SetName(QStringLiteral("F_Titulo_Pagar_DataPagamento"));
  SetCaption(QStringLiteral("Informe a data"));
  resize(260, 110);
  Label1 = new korva::ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Data Pagamento"));
  Label1->setGeometry(12, 50, 100, 20);
  data_pagamento = new korva::ui::DateEdit(this, QStringLiteral("data_pagamento"));
  data_pagamento->setGeometry(116, 46, 120, 24);
  Label1->setBuddy(data_pagamento);
  Extenso1 = {QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"), QStringLiteral("centavos")};

  // The unique_ptr members own the queries; the public Q_ pointers only give access to them and
  // must not be deleted.
  Q_Empresa_Report = framework::CriaConsulta(ownedEmpresa_, "Q_Empresa_Report", ReciboSQL::EmpresaReport());
  Q_Firma = framework::CriaConsulta(ownedFirma_, "Q_Firma", ReciboSQL::Firma());
  Q_Recibo = framework::CriaConsulta(ownedRecibo_, "Q_Recibo", ReciboSQL::Recibo());
  Q_Recibo_layoutA = framework::CriaConsulta(ownedReciboA_, "Q_Recibo_layoutA", ReciboSQL::ReciboLayoutA());
  Q_Pagamento = framework::CriaConsulta(ownedPagamento_, "Q_Pagamento", ReciboSQL::Pagamento());
  Q_FormaPagamento = framework::CriaConsulta(ownedForma_, "Q_FormaPagamento", ReciboSQL::FormaPagamento());
  Q_HistoricoPagamento = framework::CriaConsulta(ownedHistorico_, "Q_HistoricoPagamento", ReciboSQL::HistoricoPagamento());
  // Has to come after the queries are created: the reports take the query pointers as they are
  // now, both as their DataSet and inside the text functions, and would not notice a query created
  // or replaced later.
  CriaRelatorios();
}

// Members are destroyed in reverse order of declaration, so the reports, declared after the
// queries, go first and do not outlive the datasets they point to. Keep that order in the class.
TF_Titulo_Pagar_DataPagamento::~TF_Titulo_Pagar_DataPagamento() = default;

void TF_Titulo_Pagar_DataPagamento::B_OKClick(QObject*) {
  // Starts as true so that a text the date control rejects with an exception counts as no date,
  // exactly like an empty field.
  bool vazia = true;
  try {
    vazia = !data_pagamento->Date().isValid();
  } catch (const korva::Error&) {
  }
  if (vazia) {
    korva::ui::MessageDlg(QStringLiteral("Informe uma data válida !"), korva::ui::MsgType::Error, korva::ui::mbOK);
    SetActiveControl(data_pagamento);
    // Leaves before SetModalResult, so this click does not confirm the prompt and the user stays
    // on the date field. A valid date passes here whatever its year; the range is applied later by
    // dataValida.
    throw korva::Abort();
  }
  SetModalResult(korva::ui::mrOk);
}

QString TF_Titulo_Pagar_DataPagamento::Extenso(double v) const {
  return QStringLiteral("(") + korva::report::AmountInWords(v, Extenso1) + QStringLiteral(")");
}

// The prompt's date when it lies between 01/01/1970 and ten years from today, else Null.
QVariant TF_Titulo_Pagar_DataPagamento::dataValida() const {
  QDate d;
  try {
    // On an exception d stays a null date, which the validity test below turns into Null.
    d = data_pagamento->Date();
  } catch (const korva::Error&) {
  }
  const QDate hoje = DataHoraServidor().date();
  // Both ends of the range are accepted, since only dates strictly before or after them are
  // refused. The upper end is counted as 3650 days from the day given by DataHoraServidor.
  if (!d.isValid() || d < QDate(1970, 1, 1) || d > hoje.addDays(3650)) return {};
  return d.startOfDay();
}

void TF_Titulo_Pagar_DataPagamento::AbreRecibo(bool porData) {
  Q_Recibo->Close();
  korva::db::Param& data = Q_Recibo->ParamByName(QStringLiteral("DATA"));
  // The type is set by hand because dataValida may return Null, and an empty QVariant carries no
  // type of its own.
  data.SetDataType(korva::db::FieldType::DateTime);
  data.SetValue(dataValida());
  // With 1 the query keeps only titles that have a payment on DATA. A Null date then matches no
  // payment and the receipt query comes back empty, while with 0 a Null date only makes the
  // receipt carry today's date.
  Q_Recibo->ParamByName(QStringLiteral("FILTRA_DATA")).SetAsFloat(porData ? 1 : 0);
  Q_Recibo->Open();
}

void TF_Titulo_Pagar_DataPagamento::AbrePagamento(const QVariant& fornecedor) {
  Q_Pagamento->Close();
  Q_Pagamento->ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(fornecedor);
  Q_Pagamento->Open();
}

void TF_Titulo_Pagar_DataPagamento::Visualiza(Report& relatorio) {
  // Set up before the preview exists, so the window is freed both when Execute returns and when it
  // throws. The test covers a preview that has already gone, or was never created.
  auto fecha = qScopeGuard([] {
    if (F_Preview) F_Preview->Free();
  });
  F_Preview = new TF_Preview(this);
  F_Preview->Execute(relatorio);
}

// The payment history of the date for the payee being printed: the phrase, the amount and the
// lines of payment forms and remarks.
void TF_Titulo_Pagar_DataPagamento::historicoPagamento(bool layoutC) {
  // Everything the previous payee left behind is reset first. Without this a payee with no
  // payments on the date would print the amount, payment forms and remarks of the one before.
  v_valor_titulo = 0;
  frase_ = QStringLiteral("referente ao pagamento do(s):");
  formas_.clear();
  observacoes_.clear();
  Q_HistoricoPagamento->Close();
  Q_HistoricoPagamento->ParamByName(QStringLiteral("CODIGO_FORNECEDOR"))
      .SetValue(ValorAtual(Q_Recibo, "CODIGO_FORNECEDOR"));
  korva::db::Param& data = Q_HistoricoPagamento->ParamByName(QStringLiteral("DATA"));
  data.SetDataType(korva::db::FieldType::DateTime);
  data.SetValue(dataValida());
  Q_HistoricoPagamento->Open();
  // With no payments on the date the amount stays 0, the lists stay empty and the neutral phrase
  // set above is printed.
  if (Q_HistoricoPagamento->IsEmpty()) return;
  Q_HistoricoPagamento->First();
  // The count and both dates are taken from the first row only, so with several rows the phrase
  // follows the first payment of the title with the lowest sequence number.
  const int baixas = static_cast<int>(numero(Q_HistoricoPagamento, "QTD_BAIXAS"));
  const QVariant baixa = ValorAtual(Q_HistoricoPagamento, "DATA_BAIXA");
  const QVariant pago = ValorAtual(Q_HistoricoPagamento, "DATA_PAGAMENTO");
  // Only the days are compared, not the times. A title not yet settled has a Null DATA_BAIXA,
  // which makes this false and leads to the partial phrase.
  const bool mesmoDia = !korva::db::isNull(baixa) && !korva::db::isNull(pago) &&
                        baixa.toDateTime().date() == pago.toDateTime().date();
  const QString parcial = QStringLiteral("referente ao pagamento parcial do(s):");
  // One payment made on the settlement day is a total payment, and two or more with this one on
  // the settlement day make it the final one. For example, two payments with the title settled on
  // the second one's day give "parcial" for the first date and "final" for the second.
  if (baixas == 1)
    frase_ = mesmoDia ? QStringLiteral("referente ao pagamento total do(s):") : parcial;
  else if (baixas > 1)
    frase_ = mesmoDia ? QStringLiteral("referente ao pagamento final do(s):") : parcial;
  else
    frase_.clear();
  // The query repeats the total of the whole result on each row, so reading the first row is
  // enough and summing in the loop would count it again.
  v_valor_titulo = numero(Q_HistoricoPagamento, "TOTAL_VALOR_LIQUIDO");
  QString tituloAnterior;
  for (; !Q_HistoricoPagamento->Eof(); Q_HistoricoPagamento->Next()) {
    // Layout C has four fixed lines for payment forms, hence the limit; layout D takes the full
    // list because its text grows.
    if (!layoutC || formas_.size() < 4) formas_ << texto(Q_HistoricoPagamento, "DESCRICAO");
    const QString obs = texto(Q_HistoricoPagamento, "OBSERVACAO");
    // Only layout C prints remarks. Blank ones are skipped before they can use up one of its four
    // lines.
    if (!layoutC || obs.trimmed().isEmpty() || observacoes_.size() >= 4) continue;
    const QString titulo = texto(Q_HistoricoPagamento, "NUMERO_TITULO");
    // The title is written only in front of its first remark. Two payments of title 123 give
    // "Título No. 123: " with the remark, then the remark alone. This relies on the query sorting
    // by title, which keeps the rows of one title together.
    observacoes_ << (titulo == tituloAnterior ? QString() : titulo) + obs;
    tituloAnterior = titulo;
  }
}

// ---------------------------------------------------------------- layouts

void TF_Titulo_Pagar_DataPagamento::CriaRelatorios() {
  for (auto& r : owned_) r = std::make_unique<Report>();
  ppReport1 = owned_[0].get();
  ppReport2 = owned_[1].get();
  ppReport3 = owned_[2].get();
  ppReport4 = owned_[3].get();
  ppReport5 = owned_[4].get();
  ppRLayout_F = owned_[5].get();
  // Must follow the order in which owned_ was handed out above, since names are assigned by index.
  const char* nomes[] = {"ppReport1", "ppReport2", "ppReport3", "ppReport4", "ppReport5", "ppRLayout_F"};
  for (int i = 0; i < 6; ++i) {
    owned_[i]->Name = QString::fromLatin1(nomes[i]);
    owned_[i]->DocumentName = QStringLiteral("Recibo");
  }

  // The company logo, read once per print into every picture of the report.
  auto logotipo = [](Report& r) {
    // The images are collected from the bands as they stand now, so logotipo has to be called
    // after the report's bodies are built. The raw pointers stay usable only while the report
    // keeps those elements.
    auto imagens = std::make_shared<std::vector<korva::report::Image*>>();
    for (const auto& b : r.Bands())
      for (const auto& e : b->Elements())
        if (auto* i = dynamic_cast<korva::report::Image*>(e.get())) imagens->push_back(i);
    r.BeforePrint = [imagens](Report&) {
      QImage logo;
      try {
        if (auto l = LogotipoEmpresa()) logo = *l;
      } catch (...) {
      }
      // When there is no logo or reading it fails, a null image is assigned, so the receipt still
      // prints and no logo from an earlier print is left in place.
      for (auto* i : *imagens) i->Picture = logo;
    };
  };

  Dataset* recibo = Q_Recibo;
  Dataset* empresa = Q_Empresa_Report;
  // What the receipt shows as paid: the payments of the payee, or the history's amount.
  auto pago = [this](bool historico) {
    // Returns a function rather than a text, because neither amount is known until the payee's
    // header handler has run.
    return [this, historico] { return valor(historico ? v_valor_titulo : numero(Q_Pagamento, "VALOR_PAGO")); };
  };

  // The company header of every receipt but A's.
  auto cabecalho = [empresa](Escrita& e, const QString& via, std::function<QString()> valorPago) {
    e.p.poe<korva::report::Image>(QStringLiteral("ppImage") + e.sufixo, 0, e.y, 100, 56);
    e.rotulo(QStringLiteral("lblEmpresa"), QStringLiteral("Empresa"), 110, 60);
    e.texto(QStringLiteral("txtEmpresa"), [empresa] { return texto(empresa, "RAZAO_SOCIAL"); }, 170, 400, true);
    if (!via.isEmpty()) e.rotulo(QStringLiteral("lblVia"), via, 640, 70, true)->Align = Alignment::Right;
    e.linha();
    e.rotulo(QStringLiteral("lblFilial"), QStringLiteral("Filial"), 110, 60);
    e.texto(QStringLiteral("txtFilial"), [empresa] { return texto(empresa, "Filial"); }, 170, 400);
    e.linha();
    e.rotulo(QStringLiteral("lblFone"), QStringLiteral("Fone/Fax"), 110, 60);
    e.texto(QStringLiteral("txtFone"), [empresa] { return texto(empresa, "FAX"); }, 170, 120);
    e.rotulo(QStringLiteral("lblCnpj"), QStringLiteral("CNPJ"), 300, 40);
    e.texto(QStringLiteral("txtCnpj"), [empresa] { return texto(empresa, "CGC_FORMATADO"); }, 340, 140);
    e.rotulo(QStringLiteral("lblInscricao"), QStringLiteral("Inscr. Est."), 490, 60);
    e.texto(QStringLiteral("txtInscricao"), [empresa] { return texto(empresa, "INSCRICAO_FORMATADA"); }, 550, 160);
    // The two steps of 16 and this one of 24 bring y to 56, just below the logo, which is 56 high.
    // After the last step of 30 the body starts at 86.
    e.linha(24);
    // This recibo is the caption label; it has nothing to do with the dataset of the same name in
    // the enclosing function.
    auto* recibo = e.rotulo(QStringLiteral("lblRecibo"), QStringLiteral("  Recibo"), 0, 200, true);
    recibo->Font.setPointSize(14);
    recibo->Height = 22;
    e.rotulo(QStringLiteral("lblValorRecebido"), QStringLiteral("Valor Recebido"), 440, 100, true);
    e.rotulo(QStringLiteral("lblRS"), QStringLiteral("R$"), 545, 20, true);
    e.texto(QStringLiteral("txtValorRecebido"), std::move(valorPago), 570, 140, true)->Align = Alignment::Right;
    e.linha(30);
  };

  // The signature block of the payee.
  auto assinatura = [recibo](Escrita& e) {
    e.linha(26);
    e.p.poe<korva::report::Shape>(QStringLiteral("linhaAssinatura") + e.sufixo, 250, e.y, 300, 1,
                                  korva::report::Shape::HorizontalLine);
    e.linha(2);
    e.rotulo(QStringLiteral("lblAssinatura"), QStringLiteral("Assinatura"), 250, 300)->Align = Alignment::Center;
    e.linha();
    e.par(QStringLiteral("Nome"), QStringLiteral("Nome"), recibo, "RAZAO_SOCIAL_FORNECEDOR", 70);
    e.par(QStringLiteral("Endereco"), QStringLiteral("Endereço"), recibo, "ENDERECO_FORNECEDOR", 70);
    e.rotulo(QStringLiteral("lblCidade"), QStringLiteral("Cidade"), 0, 60);
    e.texto(QStringLiteral("txtCidade"),
            [recibo] {
              // The separator is added only when there is a state, so a payee without one prints
              // just the city.
              const QString uf = texto(recibo, "UF");
              return texto(recibo, "CIDADE_FORNECEDOR") + (uf.isEmpty() ? QString() : QStringLiteral(" - ") + uf);
            },
            70, 300);
    e.rotulo(QStringLiteral("lblCpfCnpj"), QStringLiteral("CPF/CNPJ:"), 400, 70);
    e.texto(QStringLiteral("txtCpfCnpj"), [recibo] { return texto(recibo, "CGC"); }, 470, 240);
    e.linha();
  };

  // The body of layout B; C, D and E add to it.
  auto corpo = [this, recibo, cabecalho, assinatura, pago](Band* b, const QString& sufixo, const QString& via,
                                                                    Variante v) {
    // C and D describe the payments of one date, so their amount and phrase come from what
    // historicoPagamento loaded; B and E print a fixed phrase and read the queries directly.
    const bool historico = v == Variante::C || v == Variante::D;
    Escrita e{framework::pincel(b, 8), sufixo, 0};
    cabecalho(e, via, pago(historico));
    e.rotulo(QStringLiteral("lblDeclaro"),
             QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da firma"), 0, 360);
    e.texto(QStringLiteral("txtFirma"), [recibo] { return texto(recibo, "RAZAO_SOCIAL_EMPRESA"); }, 360, 350, true);
    e.linha();
    e.rotulo(QStringLiteral("lblImportancia"), QStringLiteral("a importância líquida de R$"), 0, 150);
    e.texto(QStringLiteral("txtValor"), pago(historico), 150, 90, true);
    auto* extenso = e.texto(
        QStringLiteral("txtExtenso"),
        [this, recibo, historico] { return Extenso(historico ? v_valor_titulo : numero(recibo, "VALOR_TITULO")); }, 245,
        465, false, 28);
    // The amount in words may need two lines, so the text is 28 high and the next step is 32
    // instead of the usual 16.
    extenso->WordWrap = true;
    e.linha(32);
    if (historico)
      e.texto(QStringLiteral("txtReferente"), [this] { return frase_; }, 0, 400);
    else
      e.rotulo(QStringLiteral("lblReferente"), QStringLiteral("referente ao pagamento do(s):"), 0, 400);
    e.linha();
    e.par(QStringLiteral("Titulos"), QStringLiteral("Título(s):"), recibo, "NUMERO_TITULO", 90);
    e.par(QStringLiteral("Emissoes"), QStringLiteral("Emissão(ões):"), recibo, "EMISSAO", 90);
    if (v == Variante::E) e.par(QStringLiteral("Vencimentos"), QStringLiteral("Vencimento(s):"), recibo, "VENCIMENTO", 90);
    if (v == Variante::C) {
      e.rotulo(QStringLiteral("lblFormas"), QStringLiteral("Através das formas de pagamento:"), 0, 300);
      e.linha();
      // value(i) returns an empty text past the end of the list, so fewer than four payments
      // simply leave blank lines. The number of lines must match the limit in historicoPagamento,
      // or entries would be lost.
      for (int i = 0; i < 4; ++i) {
        e.texto(QStringLiteral("txtForma%1").arg(i + 1), [this, i] { return formas_.value(i); }, 20, 690);
        e.linha(14);
      }
      e.rotulo(QStringLiteral("lblObservacoes"), QStringLiteral("Observações:"), 0, 300);
      e.linha();
      for (int i = 0; i < 4; ++i) {
        e.texto(QStringLiteral("txtObservacao%1").arg(i + 1), [this, i] { return observacoes_.value(i); }, 20, 690);
        e.linha(14);
      }
    }
    if (v == Variante::D) {
      e.rotulo(QStringLiteral("lblFormas"), QStringLiteral("Através das formas de pagamento:"), 0, 300);
      e.linha();
      auto* formas = e.texto(QStringLiteral("txtFormas"), [this] { return formas_.join(u'\n'); }, 20, 690, false, 14);
      formas->WordWrap = true;
      e.linha(18);
    }
    auto* verdade = e.rotulo(QStringLiteral("lblVerdade"),
                             QStringLiteral("Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável "
                                            "quitação, nada mais tendo a receber. "),
                             0, 710);
    verdade->WordWrap = true;
    verdade->Height = 28;
    e.linha(32);
    e.texto(QStringLiteral("txtCidadeData"),
            [recibo] { return texto(recibo, "CIDADE_EMPRESA") + QStringLiteral(", ") + texto(recibo, "ATUAL_EMISSAO"); },
            0, 500);
    assinatura(e);
    // The height follows from the lines written, with 20 to spare. In layout B y ends at 306 and
    // the band is 326 high; layout E adds one line of 16 and reaches 342.
    b->Height = e.y + 20;
    if (v == Variante::D) {
      // The list of payments grows the band; what follows it moves down with it.
      b->Stretch = true;
    }
  };

  // B, C, D and E: a group per payee kept together, the first copy in its header and the second
  // in its footer; the detail prints nothing of its own.
  struct Porta {
    Report* r;
    Variante v;
  };
  for (const Porta& porta : {Porta{ppReport1, Variante::B}, Porta{ppReport2, Variante::C},
                             Porta{ppReport3, Variante::D}, Porta{ppReport5, Variante::E}}) {
    Report& r = *porta.r;
    r.DataSet = Q_Recibo;
    // Layout D asks for no footer, so the g->Footer test below leaves out its second copy. The
    // group breaks when CODIGO_FORNECEDOR changes, which needs Q_Recibo sorted by that column
    // first.
    korva::report::Group* g = r.AddGroup(QStringLiteral("GrupoFornecedor"), QStringLiteral("CODIGO_FORNECEDOR"), 1,
                                         porta.v == Variante::D ? 0 : 1);
    g->KeepTogether = true;
    Band* detalhe = r.AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    detalhe->Visible = false;
    corpo(g->Header, QStringLiteral("1"), QStringLiteral("1ª Via"), porta.v);
    if (g->Footer) corpo(g->Footer, QStringLiteral("2"), QStringLiteral("2ª Via"), porta.v);
    const bool historico = porta.v == Variante::C || porta.v == Variante::D;
    const bool layoutC = porta.v == Variante::C;
    // Runs before the texts of a payee's header are read and loads what they need. The footer has
    // no handler of its own: the second copy reads the same open queries and members, so nothing
    // may reload them in between.
    g->Header->BeforePrint = [this, historico, layoutC](Band&, bool&) {
      const QVariant fornecedor = ValorAtual(Q_Recibo, "CODIGO_FORNECEDOR");
      Q_Empresa_Report->Close();
      // The company is looked up for each payee because the listed titles may belong to different
      // companies.
      Q_Empresa_Report->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(ValorAtual(Q_Recibo, "CODIGO_EMPRESA"));
      Q_Empresa_Report->Open();
      AbrePagamento(fornecedor);
      if (historico) historicoPagamento(layoutC);
    };
    logotipo(r);
  }

  // F: its own body, a page per payee, the payment forms listed.
  {
    Report& r = *ppRLayout_F;
    r.DataSet = Q_Recibo;
    korva::report::Group* g = r.AddGroup(QStringLiteral("GrupoFornecedor"), QStringLiteral("CODIGO_FORNECEDOR"), 1, 1);
    g->NewPage = true;
    Band* detalhe = r.AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    detalhe->Visible = false;
    auto corpoF = [this, recibo, empresa, cabecalho, assinatura, pago](Band* b, const QString& sufixo,
                                                                      const QString& via) {
      Escrita e{framework::pincel(b, 8), sufixo, 0};
      cabecalho(e, via, pago(false));
      e.texto(QStringLiteral("txtDeclaro"),
              [recibo] {
                return QStringLiteral("DECLARO, para os devidos fins de direito, ter recebido da empresa ") +
                       texto(recibo, "RAZAO_SOCIAL_EMPRESA");
              },
              0, 710);
      e.linha();
      e.rotulo(QStringLiteral("lblCnpjF"), QStringLiteral("CNPJ"), 0, 40);
      e.texto(QStringLiteral("txtCnpjF"), [empresa] { return texto(empresa, "CGC_FORMATADO"); }, 40, 160);
      e.rotulo(QStringLiteral("lblInscricaoF"), QStringLiteral("Inscrição Estadual"), 210, 110);
      e.texto(QStringLiteral("txtInscricaoF"), [empresa] { return texto(empresa, "INSCRICAO_FORMATADA"); }, 320, 200);
      e.linha();
      e.rotulo(QStringLiteral("lblImportancia"), QStringLiteral("a importância líquida de R$"), 0, 150);
      e.texto(QStringLiteral("txtValor"), pago(false), 150, 90, true);
      auto* extenso = e.texto(QStringLiteral("txtExtenso"),
                              [this, recibo] { return Extenso(numero(recibo, "VALOR_TITULO")); }, 245, 465, false, 28);
      extenso->WordWrap = true;
      e.linha(32);
      e.rotulo(QStringLiteral("lblReferente"), QStringLiteral("referente ao pagamento do(s):"), 0, 400);
      e.linha();
      e.par(QStringLiteral("Titulos"), QStringLiteral("Título(s):"), recibo, "NUMERO_TITULO", 100);
      e.par(QStringLiteral("Emissao"), QStringLiteral("Data de Emissão:"), recibo, "EMISSAO", 100);
      e.par(QStringLiteral("Observacao"), QStringLiteral("Observação:"), recibo, "OBSERVACAO", 100);
      e.rotulo(QStringLiteral("lblFormas"), QStringLiteral("Através das formas de Pagamento:"), 0, 300);
      e.linha();
      auto* formas = e.texto(
          QStringLiteral("txtFormas"),
          [this] {
            QStringList linhas;
            Dataset* f = Q_FormaPagamento;
            // Run at print time over the payments loaded by the header handler; a closed query
            // yields an empty text. The columns arrive already captioned, and type and document
            // padded to a fixed width.
            if (f->Active())
              for (int i = 0; i < f->RecordCount(); ++i)
                f->WithRecord(i, [&] {
                  linhas << texto(f, "TIPO") + u' ' + texto(f, "DOCUMENTO") + u' ' + texto(f, "DATA") + u' ' +
                                texto(f, "VALOR");
                });
            return linhas.join(u'\n');
          },
          20, 690, false, 14);
      formas->WordWrap = true;
      e.linha(18);
      auto* verdade = e.texto(
          QStringLiteral("txtVerdade"),
          [recibo] {
            // A calculated text, since the wording depends on the row: full discharge is declared
            // only when BAIXA_LIQUIDADA is 1, that is, for titles with a settlement date.
            return numero(recibo, "BAIXA_LIQUIDADA") != 0
                       ? QStringLiteral("Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável "
                                        "quitação, nada mais tendo a receber. ")
                       : QStringLiteral("Por ser verdade, firmo o presente recibo. ");
          },
          0, 710, false, 28);
      verdade->WordWrap = true;
      e.linha(32);
      e.texto(QStringLiteral("txtCidadeData"),
              [empresa, recibo] {
                return texto(empresa, "CIDADE_UF") + QStringLiteral(", ") + texto(recibo, "ATUAL_EMISSAO");
              },
              0, 500);
      assinatura(e);
      b->Height = e.y + 20;
      b->Stretch = true;
    };
    corpoF(g->Header, QStringLiteral("1"), QStringLiteral("1ª Via"));
    corpoF(g->Footer, QStringLiteral("2"), QStringLiteral("2ª Via"));
    g->Header->BeforePrint = [this](Band&, bool&) {
      const QVariant fornecedor = ValorAtual(Q_Recibo, "CODIGO_FORNECEDOR");
      Q_Empresa_Report->Close();
      Q_Empresa_Report->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(ValorAtual(Q_Recibo, "CODIGO_EMPRESA"));
      Q_Empresa_Report->Open();
      // Layout F prints its payment lines from this query, so it is reopened for the payee here,
      // where the other layouts would call historicoPagamento.
      Q_FormaPagamento->Close();
      Q_FormaPagamento->ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(fornecedor);
      Q_FormaPagamento->Open();
      AbrePagamento(fornecedor);
    };
    logotipo(r);
  }

  // A: one receipt per title number, without copy captions.
  {
    Report& r = *ppReport4;
    // This layout reads its own query, which AbreRecibo does not touch. It has no logo and no
    // company header, so it needs neither logotipo nor a header handler.
    Dataset* a = Q_Recibo_layoutA;
    r.DataSet = a;
    korva::report::Group* g = r.AddGroup(QStringLiteral("GrupoTitulo"), QStringLiteral("NUMERO_TITULO"), 1, 0);
    Band* detalhe = r.AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    detalhe->Visible = false;
    Escrita e{framework::pincel(g->Header, 9), QString(), 0};
    auto* titulo = e.rotulo(QStringLiteral("lblRecibo"), QStringLiteral("R E C I B O"), 0, 710, true);
    titulo->Align = Alignment::Center;
    titulo->Font.setPointSize(14);
    titulo->Height = 24;
    e.linha(34);
    const std::pair<const char*, const char*> valores[] = {{"VALOR .....................", "VALOR"},
                                                           {"ACRÉSCIMOS..........", "ACRESCIMOS"},
                                                           {"DESCONTOS...........", "DESCONTOS"},
                                                           {"LÍQUIDO...................", "VALOR_LIQUIDO"}};
    int i = 0;
    for (const auto& [rotulo, campo] : valores) {
      e.rotulo(QStringLiteral("lblValor%1").arg(++i), QString::fromUtf8(rotulo), 460, 140);
      // The column name is copied so that the lambda can own it; before C++20 a structured binding
      // such as campo cannot be captured directly.
      const QByteArray c(campo);
      e.texto(QStringLiteral("txtValor%1").arg(i), [a, c] { return valor(numero(a, c.constData())); }, 600, 110, true)
          ->Align = Alignment::Right;
      e.linha();
    }
    e.linha(10);
    e.rotulo(QStringLiteral("lblImportancia"), QStringLiteral("A Importância de :"), 0, 110);
    auto* extenso =
        e.texto(QStringLiteral("txtExtenso"), [this, a] { return Extenso(numero(a, "VALOR")); }, 110, 600, true, 28);
    extenso->WordWrap = true;
    e.linha(32);
    e.rotulo(QStringLiteral("lblReferente"), QStringLiteral("Referente a:"), 0, 110);
    e.texto(QStringLiteral("txtReferente"), [a] { return texto(a, "NUMERO_TITULO"); }, 110, 600);
    e.linha(24);
    e.rotulo(QStringLiteral("lblBanco"), QStringLiteral("BANCO"), 0, 60);
    e.texto(QStringLiteral("txtBanco"), [a] { return texto(a, "CODIGO_BANCO"); }, 60, 100);
    e.rotulo(QStringLiteral("lblAgencia"), QStringLiteral("AGENCIA"), 170, 60);
    e.texto(QStringLiteral("txtAgencia"), [a] { return texto(a, "CODIGO_AGENCIA"); }, 230, 100);
    e.rotulo(QStringLiteral("lblConta"), QStringLiteral("C/ CORRENTE"), 340, 80);
    e.texto(QStringLiteral("txtConta"), [a] { return texto(a, "CONTA_CORRENTE_FORNECEDOR"); }, 420, 200);
    e.linha(24);
    e.texto(QStringLiteral("txtFavorecido"), [a] { return texto(a, "RAZAO_SOCIAL_FORNECEDOR"); }, 0, 710, true);
    e.linha();
    e.texto(QStringLiteral("txtEnderecoFavorecido"), [a] { return texto(a, "ENDERECO_FORNECEDOR"); }, 0, 710);
    e.linha();
    e.texto(QStringLiteral("txtCidadeFavorecido"),
            [a] { return texto(a, "CIDADE_FORNECEDOR") + QStringLiteral(" - ") + texto(a, "UF"); }, 0, 400);
    e.linha();
    e.rotulo(QStringLiteral("lblCnpjCpf"), QStringLiteral("CNPJ/CPF:"), 0, 70);
    e.texto(QStringLiteral("txtCnpjCpf"), [a] { return texto(a, "CGC"); }, 70, 200);
    e.rotulo(QStringLiteral("lblFoneFavorecido"), QStringLiteral("FONE:"), 300, 50);
    e.texto(QStringLiteral("txtFoneFavorecido"), [a] { return texto(a, "FONE"); }, 350, 200);
    e.linha(30);
    e.texto(QStringLiteral("txtRecebemos"), [a] { return texto(a, "RECEBEMOS_DE"); }, 0, 710);
    e.linha(24);
    e.texto(QStringLiteral("txtDataVencimento"), [a] { return texto(a, "DATA_VENCIMENTO_DESC"); }, 0, 710);
    e.linha(40);
    // No margin is added here because the last step of 40 already leaves the room; y is 330 at
    // this point.
    g->Header->Height = e.y;
  }
}
