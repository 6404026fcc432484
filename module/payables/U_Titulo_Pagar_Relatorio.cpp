// The printed listing of the payable-title list window: the titles listed, with the state
// boxes and the company of the search in its header and the four amounts summed at the end.
#include <QScopeGuard>
#include <array>

#include "module/core/U_KORVA.h"
#include "module/framework/U_Preview.h"
#include "module/payables/U_Titulo_Pagar.h"
#include "platform/report/Report.h"

using namespace korva::report;

namespace {

// The order matters: index i here is also index i of somasRelatorio_ and column 7 + i of the
// listing.
const QString kValores[] = {QStringLiteral("VALOR"), QStringLiteral("VALOR_ABERTO"), QStringLiteral("VALOR_ATUALIZADO"),
                            QStringLiteral("VALOR_PAGO")};

}  // namespace

// Builds the report's bands and elements in code; nothing is printed here. B_PrintClick later
// looks elements up by the names given here, so a renamed ppCheckBox1 or ppEmpresa would no longer
// be found. This must have run before the first click, which uses ppRelatorio without testing it.
void TF_Titulo_Pagar::CriaRelatorio() {
  ownedRelatorio_ = std::make_unique<Report>();
  ppRelatorio = ownedRelatorio_.get();
  Report& r = *ppRelatorio;
  r.Name = QStringLiteral("ppRelatorio");
  r.DocumentName = QStringLiteral("Listagem de Títulos a Pagar");
  r.PaperSize = QPageSize::A4;
  r.MarginLeft = r.MarginTop = r.MarginRight = r.MarginBottom = 6.35;
  r.DataSet = Q_TituloPagar;
  // The sums belong to the window and outlive one printing; without this reset a second listing
  // would start from the first one's totals.
  r.BeforePrint = [this](Report&) {
    for (double& s : somasRelatorio_) s = 0;
  };

  QFont normal;
  normal.setPointSize(7);
  QFont negrito = normal;
  negrito.setBold(true);
  // Places an element and returns it, so one call can create, place and hand it on.
  auto poe = [](Band*, auto* e, double left, double top, double width, double height) {
    e->Left = left;
    e->Top = top;
    e->Width = width;
    e->Height = height;
    return e;
  };
  // Labels get a height of 14; the title is raised to 22 after creation, for its larger font.
  auto rotulo = [&](Band* band, const QString& nome, const QString& texto, double left, double top, double width,
                    const QFont& fonte, Alignment alinha = Alignment::Left) {
    auto* l = poe(band, band->Add<Label>(nome), left, top, width, 14);
    l->Caption = texto;
    l->Font = fonte;
    l->Align = alinha;
    return l;
  };
  auto linha = [&](Band* band, const QString& nome, double top) {
    poe(band, band->Add<Shape>(nome, Shape::HorizontalLine), 0, top, band->Width(), 0);
  };

  // Columns: Emp., Chave, Esp., Número, Favorecido, Emissão, Vencimento and the four amounts.
  struct Coluna {
    // titulo may hold accents and is read as UTF-8; campo is the data field and also ends the
    // element names ppTitulo_ and ppDB_.
    const char* titulo;
    const char* campo;
    double left, width;
    bool valor;
  };
  // Each column starts at least 2 after the previous one ends, as 28 follows 0 + 26. The four
  // amounts have to stay last and in the order of kValores, because the summary finds them by
  // position.
  const Coluna colunas[] = {
      {"Emp.", "CODIGO_EMPRESA", 0, 26, false},
      {"Chave", "SEQUENCIAL_TITULO_PAGAR", 28, 44, false},
      {"Esp.", "CODIGO_ESPECIE", 74, 28, false},
      {"Número", "NUMERO_TITULO", 104, 64, false},
      {"Favorecido", "RAZAO_SOCIAL_FORNECEDOR", 170, 150, false},
      {"Emissão", "DATA_EMISSAO", 322, 52, false},
      {"Vencimento", "DATA_VENCIMENTO", 376, 56, false},
      {"Vr. Original", "VALOR", 434, 66, true},
      {"Vr. Aberto", "VALOR_ABERTO", 504, 66, true},
      {"Vr. Atualizado", "VALOR_ATUALIZADO", 574, 74, true},
      {"Vr.Pago", "VALOR_PAGO", 652, 66, true},
  };

  Band* cabecalho = r.AddBand(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 112);
  auto* logo = poe(cabecalho, cabecalho->Add<Image>(QStringLiteral("ppImage1")), 0, 0, 120, 48);
  logo->Stretch = true;
  QFont titulo = negrito;
  titulo.setPointSize(12);
  rotulo(cabecalho, QStringLiteral("ppLabelTitulo"), QStringLiteral("Listagem de Títulos a Pagar"), 130, 4, 400, titulo)
      ->Height = 22;
  // Same order as CheckBox1 to CheckBox4, which B_PrintClick pairs with these boxes by number.
  const char* marcas[] = {"Abertos", "Liquidados", "Vencidos", "PagFor"};
  for (int i = 0; i < 4; ++i) {
    // The four groups start at 130, 220, 310 and 400; the caption stands 15 to the right of its
    // box.
    const double left = 130 + i * 90;
    poe(cabecalho, cabecalho->Add<Shape>(QStringLiteral("ppCaixa%1").arg(i + 1), Shape::Rectangle), left, 34, 11, 11);
    // An empty label over the box; B_PrintClick puts an X in it when the state is checked.
    rotulo(cabecalho, QStringLiteral("ppCheckBox%1").arg(i + 1), QString(), left, 32, 11, negrito, Alignment::Center);
    rotulo(cabecalho, QStringLiteral("ppLabelCheck%1").arg(i + 1), QString::fromLatin1(marcas[i]), left + 15, 32, 70,
           normal);
  }
  rotulo(cabecalho, QStringLiteral("ppLabelEmpresa"), QStringLiteral("Empresa:"), 130, 56, 50, negrito);
  rotulo(cabecalho, QStringLiteral("ppEmpresa"), QString(), 182, 56, 400, normal);
  linha(cabecalho, QStringLiteral("ppLine1"), 88);
  for (const Coluna& c : colunas)
    rotulo(cabecalho, QStringLiteral("ppTitulo_") + QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.left, 92,
           c.width, negrito, c.valor ? Alignment::Right : Alignment::Left);
  linha(cabecalho, QStringLiteral("ppLine2"), 108);

  Band* detalhe = r.AddBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 14);
  for (const Coluna& c : colunas) {
    auto* t = poe(detalhe, detalhe->Add<DataText>(QStringLiteral("ppDB_") + QString::fromLatin1(c.campo)), c.left, 0,
                  c.width, 13);
    t->DataSet = Q_TituloPagar;
    t->DataField = QString::fromLatin1(c.campo);
    t->Font = normal;
    // Amounts get digit grouping, two decimals and right alignment; of the other columns only the
    // DATA_ fields get a format.
    if (c.valor) {
      t->DisplayFormat = QStringLiteral("##,##0.00");
      t->Align = Alignment::Right;
    } else if (QString::fromLatin1(c.campo).startsWith(u"DATA_")) {
      t->DisplayFormat = QStringLiteral("dd/mm/yyyy");
    }
  }
  // Adds the row just printed. A null or absent amount adds nothing, so 100, null and 50 give 150.
  detalhe->AfterPrint = [this](Band&) {
    for (int i = 0; i < 4; ++i)
      if (korva::db::Field* f = Q_TituloPagar->FindField(kValores[i]); f && !f->IsNull()) somasRelatorio_[i] += f->AsFloat();
  };

  Band* resumo = r.AddBand(BandKind::Summary, QStringLiteral("ppSummaryBand1"), 22);
  linha(resumo, QStringLiteral("ppLine3"), 2);
  rotulo(resumo, QStringLiteral("ppLabelTotal"), QStringLiteral("Total"), 322, 5, 60, negrito);
  for (int i = 0; i < 4; ++i) {
    const Coluna& c = colunas[7 + i];
    // The total starts 10 further left and is 10 wider than its column, so a longer sum fits while
    // the right edges agree: 424 + 76 and 434 + 66 both give 500.
    auto* t = poe(resumo, resumo->Add<CalcText>(QStringLiteral("ppTotal_") + kValores[i]), c.left - 10, 5, c.width + 10, 13);
    t->Font = negrito;
    t->Align = Alignment::Right;
    // Read when the summary is printed, not now; i is captured by value because the loop is over
    // by then.
    t->OnGetText = [this, i] { return korva::db::Field::formatFloat(QStringLiteral("##,##0.00"), somasRelatorio_[i]); };
  }

  Band* rodape = r.AddBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 20);
  linha(rodape, QStringLiteral("ppLine4"), 1);
  rotulo(rodape, QStringLiteral("ppLabelProduto"), QStringLiteral("KORVA - Sistemas Corporativos"), 0, 4, 170, normal);
  auto* emissao = poe(rodape, rodape->Add<SysData>(QStringLiteral("ppSystemVariable1"), SysData::DateTime), 180, 4, 170, 14);
  emissao->Prefix = QStringLiteral("Emissão: ");
  emissao->DisplayFormat = QStringLiteral("mm/dd/yyyy h:nn:ss");
  emissao->Font = normal;
  auto* pagina = poe(rodape, rodape->Add<SysData>(QStringLiteral("ppSystemVariable2"), SysData::PageNumberOfCount), 360, 4,
                     120, 14);
  pagina->Font = normal;
  rotulo(rodape, QStringLiteral("ppLabelUsuario"), QString(), 500, 4, rodape->Width() - 500, normal, Alignment::Right);
}

// The state boxes are copied first, for whatever sender; only B_Print itself goes on to print.
void TF_Titulo_Pagar::B_PrintClick(QObject* Sender) {
  for (int i = 0; i < 4; ++i) {
    const korva::ui::CheckBox* caixa = std::array{CheckBox1, CheckBox2, CheckBox3, CheckBox4}[i];
    static_cast<Label*>(ppRelatorio->FindElement(QStringLiteral("ppCheckBox%1").arg(i + 1)))->Caption =
        caixa->Checked() ? QStringLiteral("X") : QString();
  }
  if (Sender != B_Print) return;
  if (!logoCarregado_) {
    // Read once; a company without a logo, or one that cannot be read, prints none.
    logoCarregado_ = true;
    // The flag is already set at this point, so a failed read is not tried again on the next
    // click.
    try {
      if (const std::unique_ptr<QImage> logo = LogotipoEmpresa())
        static_cast<Image*>(ppRelatorio->FindElement(QStringLiteral("ppImage1")))->Picture = *logo;
    } catch (const std::exception&) {
    }
  }
  static_cast<Label*>(ppRelatorio->FindElement(QStringLiteral("ppEmpresa")))->Caption = Combo_Empresa->currentText();
  static_cast<Label*>(ppRelatorio->FindElement(QStringLiteral("ppLabelUsuario")))->Caption =
      QStringLiteral("Usuário: ") + UsuarioAtual();
  // The grid and the other controls stay still while the listing walks the rows.
  Q_TituloPagar->DisableControls();
  // Runs on return and on an exception alike, so DisableControls is matched and the preview does
  // not outlive the call.
  auto fim = qScopeGuard([this] {
    if (F_Preview) F_Preview->Free();
    Q_TituloPagar->EnableControls();
  });
  F_Preview = new TF_Preview(this);
  F_Preview->Execute(*ppRelatorio);
}
