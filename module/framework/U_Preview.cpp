/*
 * Shows a report in a Viewer with controls for paging, zoom and printing. The constructor builds
 * and wires the controls, and Execute binds the report and blocks until the window closes. Control
 * flows both ways: buttons, keys and the zoom list call the viewer, while its OnPageChange and
 * OnStatusChange callbacks write the page number and status text back. Executed puts off the full
 * layout until the page box is first entered in a showing.
 */
#include "module/framework/U_Preview.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "module/framework/C_Global_Form5.h"
#include "platform/report/Report.h"

QPointer<TF_Preview> F_Preview;

using namespace korva::ui;

TF_Preview::TF_Preview(QWidget* owner) : Form(owner) {
  setObjectName(QStringLiteral("F_Preview"));
  SetCaption(QStringLiteral("Visualização"));
  SetKeyPreview(true);
  resize(800, 600);

  Panel_ToolBar = new Panel(this, QStringLiteral("Panel_ToolBar"));
  Panel_ToolBar->SetColor(Qt::white);
  ToolBar1 = new ToolBar(Panel_ToolBar, QStringLiteral("ToolBar1"));
  B_Sair = framework::BotaoComDica(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
  B_Imprime = framework::BotaoComDica(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));

  Panel_Paginacao = new Panel(Panel_ToolBar, QStringLiteral("Panel_Paginacao"));
  auto* pagLayout = new QHBoxLayout(Panel_Paginacao);
  pagLayout->setContentsMargins(4, 2, 4, 2);
  pagLayout->addWidget(new Label(Panel_Paginacao, QStringLiteral("L_Paginacao"), QStringLiteral("Paginação")));
  B_Primeira = framework::BotaoComDica(Panel_Paginacao, QStringLiteral("B_Primeira"), QStringLiteral("|<"), QStringLiteral("Primeira página"));
  B_Anterior = framework::BotaoComDica(Panel_Paginacao, QStringLiteral("B_Anterior"), QStringLiteral("<"), QStringLiteral("Página anterior"));
  NumEdit1 = new TNumEdit(Panel_Paginacao);
  NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
  NumEdit1->SetDecimals(0);
  NumEdit1->SetAlignment(TNumEdit::taCenter);
  NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
  NumEdit1->SetValue(1);
  NumEdit1->setFixedWidth(50);
  B_Proxima = framework::BotaoComDica(Panel_Paginacao, QStringLiteral("B_Proxima"), QStringLiteral(">"), QStringLiteral("Próxima página"));
  B_Ultima = framework::BotaoComDica(Panel_Paginacao, QStringLiteral("B_Ultima"), QStringLiteral(">|"), QStringLiteral("Última página"));
  // The casts give the list a single element type; its order is the order of the controls from
  // left to right.
  for (QWidget* w : {static_cast<QWidget*>(B_Primeira), static_cast<QWidget*>(B_Anterior), static_cast<QWidget*>(NumEdit1),
                     static_cast<QWidget*>(B_Proxima), static_cast<QWidget*>(B_Ultima)})
    pagLayout->addWidget(w);

  Panel_Zoom = new Panel(Panel_ToolBar, QStringLiteral("Panel_Zoom"));
  auto* zoomLayout = new QHBoxLayout(Panel_Zoom);
  zoomLayout->setContentsMargins(4, 2, 4, 2);
  zoomLayout->addWidget(new Label(Panel_Zoom, QStringLiteral("L_Zoom"), QStringLiteral("Zoom")));
  AdrockComboBox1 = new ComboBox(Panel_Zoom, QStringLiteral("AdrockComboBox1"));
  // Index 0 must stay the page width, because FormShow selects it without applying it.
  // AdrockComboBox1Change compares the three worded choices by text, so renaming one means
  // changing both places; a new percentage such as "200%" is parsed there and needs no other
  // change.
  AdrockComboBox1->SetItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                             QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                             QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%")});
  zoomLayout->addWidget(AdrockComboBox1);

  auto* barLayout = new QHBoxLayout(Panel_ToolBar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  barLayout->addWidget(ToolBar1);
  barLayout->addWidget(Panel_Paginacao);
  barLayout->addWidget(Panel_Zoom);
  barLayout->addStretch();

  ppViewer1 = new korva::report::Viewer(this, QStringLiteral("ppViewer1"));
  L_Status = new Label(this, QStringLiteral("L_Status"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel_ToolBar);
  // The stretch factor gives the viewer the spare height; the bar and the status line have none.
  layout->addWidget(ppViewer1, 1);
  layout->addWidget(L_Status);

  PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
  Imprime1 = PopupMenu1->AddItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
  IrPagina1 = PopupMenu1->AddItem(QStringLiteral("IrPagina1"), QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
  Zoom1 = PopupMenu1->AddItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
  Sair1 = PopupMenu1->AddItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
  SetPopupMenu(PopupMenu1);

  B_Sair->OnClick = [this](QObject* s) { B_SairClick(s); };
  B_Imprime->OnClick = [this](QObject* s) { B_ImprimeClick(s); };
  B_Primeira->OnClick = [this](QObject* s) { B_PrimeiraClick(s); };
  B_Anterior->OnClick = [this](QObject* s) { B_AnteriorClick(s); };
  B_Proxima->OnClick = [this](QObject* s) { B_ProximaClick(s); };
  B_Ultima->OnClick = [this](QObject* s) { B_UltimaClick(s); };
  NumEdit1->OnEnter = [this](QObject* s) { NumEdit1Enter(s); };
  NumEdit1->OnExit = [this](QObject* s) { NumEdit1Exit(s); };
  NumEdit1->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { NumEdit1KeyDown(s, k, m); };
  NumEdit1->OnKeyPress = [this](QObject* s, QChar& k) { NumEdit1KeyPress(s, k); };
  AdrockComboBox1->OnChange = [this](QObject* s) { AdrockComboBox1Change(s); };
  ppViewer1->OnPageChange = [this](korva::report::Viewer& v) { ppViewer1PageChange(v); };
  ppViewer1->OnStatusChange = [this](korva::report::Viewer& v) { ppViewer1StatusChange(v); };
  // The menu items for printing and leaving click the buttons, so menu, shortcut and button share
  // one path.
  Imprime1->OnClick = [this](QObject*) { B_Imprime->Click(); };
  // No dialog asks for the page: the focus moves to the page box, where Enter or leaving it makes
  // the jump.
  IrPagina1->OnClick = [this](QObject*) { SetActiveControl(NumEdit1); };
  Zoom1->OnClick = [this](QObject*) { SetActiveControl(AdrockComboBox1); };
  Sair1->OnClick = [this](QObject*) { B_Sair->Click(); };
}

void TF_Preview::Execute(korva::report::Report& Report) {
  // The viewer gets the address of the caller's report, so the report must outlive the viewer's
  // use of it. It is bound before ShowModal because the handlers that run during the showing work
  // on it.
  ppViewer1->SetReport(&Report);
  // Adding the flag keeps the other window state bits as they are.
  setWindowState(windowState() | Qt::WindowMaximized);
  ShowModal();
}

void TF_Preview::FormShow(QObject* Sender) {
  Form::FormShow(Sender);
  // Reset at each showing, so the next entry into the page box lays out the report that is bound
  // then.
  Executed = false;
  // Selects the first zoom choice without applying it: the viewer starts at the page width.
  const QSignalBlocker block(AdrockComboBox1);
  // The signal blocker stops Qt signals only; OnChange is a separate function object, so it is
  // taken out and put back. If it ran here, AdrockComboBox1Change would set the zoom and move the
  // focus to the page box.
  auto change = AdrockComboBox1->OnChange;
  AdrockComboBox1->OnChange = nullptr;
  AdrockComboBox1->SetItemIndex(0);
  AdrockComboBox1->OnChange = change;
}

void TF_Preview::B_SairClick(QObject*) { Close(); }

void TF_Preview::B_ImprimeClick(QObject*) { ppViewer1->Print(); }

void TF_Preview::B_PrimeiraClick(QObject*) { ppViewer1->FirstPage(); }
void TF_Preview::B_AnteriorClick(QObject*) { ppViewer1->PriorPage(); }
void TF_Preview::B_ProximaClick(QObject*) { ppViewer1->NextPage(); }
void TF_Preview::B_UltimaClick(QObject*) { ppViewer1->LastPage(); }

void TF_Preview::NumEdit1Enter(QObject*) {
  if (Executed) return;
  // Lays every page out once, so the page count is known.
  ppViewer1->Generate();
  // Set after Generate, so if that throws, the next entry into the box tries again.
  Executed = true;
}

// Shared by Enter and by leaving the box, so a page confirmed with Enter is requested once more on
// exit.
void TF_Preview::gotoTypedPage() { ppViewer1->GotoPage(static_cast<int>(NumEdit1->Value())); }

void TF_Preview::NumEdit1Exit(QObject*) { gotoTypedPage(); }

void TF_Preview::NumEdit1KeyPress(QObject*, QChar& Key) {
  // Character 13 is the carriage return that the Enter key sends.
  if (Key == QChar(13)) gotoTypedPage();
}

// Lets the keyboard scroll the report while the page box has the focus. A handled key is set to 0
// at the end; any other key, such as a digit, returns early with Key untouched and can still be
// typed.
void TF_Preview::NumEdit1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift) {
  QScrollBar* v = ppViewer1->verticalScrollBar();
  QScrollBar* h = ppViewer1->horizontalScrollBar();
  // Drops other bits such as the keypad flag, so Ctrl+Home from the keypad also matches. The later
  // test is for equality: Ctrl+Shift+Home scrolls to the top of the page and does not go to the
  // first one.
  const Qt::KeyboardModifiers mods = Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  switch (Key) {
    case Qt::Key_PageUp:
      // The page changes only when the view is already at its top. With a single step of 20 and
      // the bar at 150, the first press asks for -50, which Qt limits to the minimum, and the
      // second one goes to the previous page.
      if (v->value() <= v->minimum() && ppViewer1->AbsolutePageNo() > 1) {
        ppViewer1->PriorPage();
        v->setValue(v->maximum());  // the previous page, from its bottom
      } else {
        v->setValue(v->value() - 10 * v->singleStep());
      }
      break;
    case Qt::Key_PageDown:
      // A page that fits the window has equal minimum and maximum, so each press moves straight on
      // to the next page. On the last page the else branch runs and Qt keeps the value at the
      // maximum.
      if (v->value() >= v->maximum() && ppViewer1->AbsolutePageNo() < ppViewer1->PageCount()) {
        ppViewer1->NextPage();
        v->setValue(0);  // the next page, from its top
      } else {
        v->setValue(v->value() + 10 * v->singleStep());
      }
      break;
    case Qt::Key_Home:
      if (mods == Qt::ControlModifier) ppViewer1->FirstPage();
      else v->setValue(v->minimum());
      break;
    case Qt::Key_End:
      if (mods == Qt::ControlModifier) ppViewer1->LastPage();
      else v->setValue(v->maximum());
      break;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); break;
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); break;
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); break;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); break;
    default: return;
  }
  Key = 0;
}

void TF_Preview::AdrockComboBox1Change(QObject*) {
  using korva::report::ZoomSetting;
  const QString choice = AdrockComboBox1->Text();
  if (choice == QStringLiteral("Largura da Página")) {
    ppViewer1->SetZoomSetting(ZoomSetting::PageWidth);
  } else if (choice == QStringLiteral("Página Inteira")) {
    ppViewer1->SetZoomSetting(ZoomSetting::WholePage);
  } else if (choice == QStringLiteral("Tamanho Normal")) {
    ppViewer1->SetZoomPercentage(100);
  } else {
    // "75%" becomes "75" and then 75; text that is not a whole number leaves the zoom as it was.
    QString p = choice;
    p.remove(QLatin1Char('%'));
    bool ok = false;
    const int percent = p.toInt(&ok);
    if (ok) ppViewer1->SetZoomPercentage(percent);
  }
  // Gives the focus back to the page box, so the scrolling keys of NumEdit1KeyDown work right
  // after a zoom change.
  SetActiveControl(NumEdit1);
}

// Follows the viewer however the page was changed. Setting the value does not start a jump by
// itself, since gotoTypedPage is called only from the exit and key handlers.
void TF_Preview::ppViewer1PageChange(korva::report::Viewer& Sender) { NumEdit1->SetValue(Sender.AbsolutePageNo()); }

void TF_Preview::ppViewer1StatusChange(korva::report::Viewer& Sender) { L_Status->setText(Sender.Status()); }
