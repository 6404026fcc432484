#pragma once
// TF_Relatorio_Default5: the frame every printed list shares: an A4 portrait page with the
// report title, the company logo and a rule in the page header, and in the page footer the
// product's name, "Emissão:" with the date and time of printing, "Página:" with the page
// number, and a rule. Header on the first page and footer on the last, printed even when
// there is nothing to list.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/report/Report.h"

namespace framework {

// The company logo loader the frames use: the session company's logo (LogotipoEmpresa) unless
// replaced. A null image or a failure leaves the default picture.
std::function<QImage()>& LogotipoEmpresaLoader();

// The frame shared by both generations of the report pages.
class RelatorioPadrao : public QObject {
  Q_OBJECT
public:
  korva::report::Report QuickRep1;
  korva::report::Band* PageHeaderBand1;
  korva::report::Band* PageFooterBand1;
  korva::report::Label* QRLabel1;
  korva::report::Image* QRImage1;
  korva::report::Shape* QRShape1;
  korva::report::Label* QRLabel4;
  korva::report::Label* QRLabel5;
  korva::report::SysData* QRSysData1;
  korva::report::Label* QRLabel6;
  korva::report::SysData* QRSysData2;
  korva::report::Shape* QRShape2;

  // Shows the report in the preview window, released afterwards.
  void Preview();
  // Prints through the printer choice; false when cancelled.
  bool Print();

  void QuickRep1BeforePrint(korva::report::Report& Sender);

protected:
  // footerCaption: the product's caption in the footer; logoBeforeHeader: the logo is also
  // tried before each page header prints.
  RelatorioPadrao(QObject* owner, const QString& footerCaption, bool logoBeforeHeader);
  // Loads the company logo once, when the image is enabled and not yet loaded.
  void CarregaLogotipo();
};

}  // namespace framework

class TF_Relatorio_Default5 : public framework::RelatorioPadrao {
  Q_OBJECT
public:
  explicit TF_Relatorio_Default5(QObject* owner = nullptr);
};
