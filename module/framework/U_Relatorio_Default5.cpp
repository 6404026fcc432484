/*
 * Builds the page frame that the listings share: a header with title and logo, and a footer with
 * caption, issue time and page number. The derived classes add their own bands to QuickRep1, which
 * Preview and Print both use. The logo is not read at construction; the print hooks call
 * CarregaLogotipo, which fetches it through a replaceable loader.
 */
#include "module/framework/U_Relatorio_Default5.h"

#include "module/core/U_KORVA.h"
#include "module/framework/U_Preview.h"
#include "platform/report/Output.h"

namespace framework {

using namespace korva::report;

// Returns a reference to one static function, so assigning to it changes the logo source for all
// frames. The default loader turns a null pointer into a null image, which CarregaLogotipo takes
// as no logo.
std::function<QImage()>& LogotipoEmpresaLoader() {
  static std::function<QImage()> loader = [] {
    const std::unique_ptr<QImage> logo = LogotipoEmpresa();
    return logo ? *logo : QImage();
  };
  return loader;
}

namespace {

// Positions are relative to the band; the extra arguments, such as the shape kind, follow the name
// into Add.
template <class T, class... A>
T* place(Band* band, const QString& name, double left, double top, double width, double height, A&&... args) {
  T* e = band->Add<T>(name, std::forward<A>(args)...);
  e->Left = left;
  e->Top = top;
  e->Width = width;
  e->Height = height;
  return e;
}

}  // namespace

RelatorioPadrao::RelatorioPadrao(QObject* owner, const QString& footerCaption, bool logoBeforeHeader) : QObject(owner) {
  QuickRep1.Name = QStringLiteral("QuickRep1");
  QuickRep1.PaperSize = QPageSize::A4;
  QuickRep1.Orientation = QPageLayout::Portrait;
  QuickRep1.PrintIfEmpty = true;
  // Read after paper and orientation are set, because it depends on them. With a width of 700 the
  // title spans 1 to 561 and the logo 570 to 700.
  const double width = QuickRep1.PrintableWidth();

  PageHeaderBand1 = QuickRep1.AddBand(BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 48);
  QRLabel1 = place<Label>(PageHeaderBand1, QStringLiteral("QRLabel1"), 1, 12, width - 140, 22);
  QRLabel1->Caption = QStringLiteral("Título do Relatório");
  QRLabel1->Font.setPointSizeF(12);
  QRLabel1->Font.setBold(true);
  QRImage1 = place<Image>(PageHeaderBand1, QStringLiteral("QRImage1"), width - 130, 2, 130, 40);
  QRShape1 = place<Shape>(PageHeaderBand1, QStringLiteral("QRShape1"), 0, 44, width, 4, Shape::HorizontalLine);

  PageFooterBand1 = QuickRep1.AddBand(BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 22);
  QRShape2 = place<Shape>(PageFooterBand1, QStringLiteral("QRShape2"), 0, 0, width, 4, Shape::HorizontalLine);
  QRLabel4 = place<Label>(PageFooterBand1, QStringLiteral("QRLabel4"), 1, 5, 220, 15);
  QRLabel4->Caption = footerCaption;
  // These four positions suit portrait; framework::CriaListagem moves them for landscape.
  QRLabel5 = place<Label>(PageFooterBand1, QStringLiteral("QRLabel5"), 330, 5, 50, 15);
  QRLabel5->Caption = QStringLiteral("Emissão:");
  QRSysData1 = place<SysData>(PageFooterBand1, QStringLiteral("QRSysData1"), 382, 5, 130, 15, SysData::DateTime);
  QRLabel6 = place<Label>(PageFooterBand1, QStringLiteral("QRLabel6"), 600, 5, 48, 15);
  QRLabel6->Caption = QStringLiteral("Página:");
  QRSysData2 = place<SysData>(PageFooterBand1, QStringLiteral("QRSysData2"), 650, 5, 40, 15, SysData::PageNumber);

  QuickRep1.BeforePrint = [this](Report& r) { QuickRep1BeforePrint(r); };
  // A second chance for the logo: if the report's own hook has loaded it, this call returns at
  // once, otherwise it tries again.
  if (logoBeforeHeader) PageHeaderBand1->BeforePrint = [this](Band&, bool&) { CarregaLogotipo(); };
}

void RelatorioPadrao::QuickRep1BeforePrint(Report&) { CarregaLogotipo(); }

void RelatorioPadrao::CarregaLogotipo() {
  // Tag stays 0 until a logo has been loaded, so a failed attempt is repeated at the next call and
  // a successful one is not.
  if (!QRImage1->Visible || QRImage1->Tag != 0) return;
  const auto& loader = LogotipoEmpresaLoader();
  if (!loader) return;
  // A logo that cannot be read must not stop the report from printing.
  try {
    const QImage logo = loader();
    if (!logo.isNull()) {
      QRImage1->Picture = logo;
      QRImage1->Tag = 1;
    }
  } catch (...) {
    // The default picture stays.
  }
}

void RelatorioPadrao::Preview() {
  F_Preview = new TF_Preview();
  // Frees the window on leaving the scope, even when Execute throws; the QPointer test covers a
  // window already deleted.
  struct Release {
    ~Release() {
      if (F_Preview) F_Preview->Free();
    }
  } release;
  F_Preview->Execute(QuickRep1);
}

bool RelatorioPadrao::Print() { return printToPrinter(QuickRep1.Generate(), true); }

}  // namespace framework

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* owner)
    : RelatorioPadrao(owner, QStringLiteral(" KORVA - Sistemas Corporativos"), true) {
  setObjectName(QStringLiteral("F_Relatorio_Default5"));
}
