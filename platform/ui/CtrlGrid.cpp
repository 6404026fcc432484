/*
 * Shows a dataset's rows as stacked panels and keeps one shared edit over the value of the current
 * row. Notices from the data link end in rebuild(), which matches the number of panels to the
 * number of rows, or in refresh(), which refills their texts; both finish in place(), which sets
 * the positions. Clicks and arrow keys arrive through eventFilter() and move the dataset's cursor,
 * not the edit: the edit follows when the link reports the scroll.
 */
#include "platform/ui/CtrlGrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "platform/db/Field.h"
#include "platform/ui/Dispatcher.h"
#include "platform/ui/Form.h"

namespace korva::ui {

DbCtrlGrid::DbCtrlGrid(QWidget* parent, const QString& name, const QString& editName)
    : QScrollArea(parent), link_(this) {
  setObjectName(name);
  setFrameShape(QFrame::StyledPanel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
  content_ = new QWidget;
  content_->setObjectName(name + QStringLiteral("_panels"));
  setWidget(content_);
  setWidgetResizable(false);
  edit_ = new DbEdit(content_, editName);
  edit_->installEventFilter(this);
  edit_->hide();
}

// Lets go of the source while the panels and the edit still exist, because a notice from the link
// works on them.
DbCtrlGrid::~DbCtrlGrid() { link_.setDataSource(nullptr); }

void DbCtrlGrid::SetDataSource(db::DataSource* ds) {
  link_.setDataSource(ds);
  edit_->SetDataSource(ds);
  rebuild();
}

void DbCtrlGrid::SetFields(const QString& descriptionField, const QString& valueField) {
  descriptionField_ = descriptionField;
  valueField_ = valueField;
  edit_->SetDataField(valueField);
  rebuild();
}

void DbCtrlGrid::SetPanelHeight(int h) {
  panelHeight_ = h;
  place();
}

// Null unless the dataset is open and its source enabled, so a disabled source empties the grid
// just as a closed dataset does.
db::Dataset* DbCtrlGrid::dataset() const {
  db::Dataset* d = link_.DataSet();
  return d && d->Active() && link_.dataSource()->Enabled() ? d : nullptr;
}

QWidget* DbCtrlGrid::Panel(int row) const {
  return row >= 0 && row < PanelCount() ? panels_[static_cast<size_t>(row)].frame : nullptr;
}

QString DbCtrlGrid::DescriptionAt(int row) const {
  return row >= 0 && row < PanelCount() ? panels_[static_cast<size_t>(row)].description->text() : QString();
}

QString DbCtrlGrid::ValueAt(int row) const {
  db::Dataset* d = dataset();
  if (row < 0 || row >= PanelCount()) return {};
  // The current row's label is hidden under the edit, so the edit's text counts here, including
  // typing not yet stored.
  if (d && row == d->CurrentRow()) return edit_->text();
  return panels_[static_cast<size_t>(row)].value->text();
}

// Adds and removes panels at the end alone, so panel i keeps its name and its row. With 5 panels
// and 3 rows, panels 4 and 3 go, and their labels with them as children of the frame.
void DbCtrlGrid::rebuild() {
  db::Dataset* d = dataset();
  const int rows = d ? d->RecordCount() : 0;
  while (PanelCount() > rows) {
    delete panels_.back().frame;
    panels_.pop_back();
  }
  while (PanelCount() < rows) {
    const int i = PanelCount();
    PanelWidgets p;
    p.frame = new QFrame(content_);
    p.frame->setObjectName(objectName() + QStringLiteral("_panel%1").arg(i));
    p.frame->setFrameShape(QFrame::StyledPanel);
    p.frame->installEventFilter(this);
    p.description = new QLabel(p.frame);
    p.description->setTextFormat(Qt::PlainText);
    // A press on a label has to land on the frame, which is the widget eventFilter() compares
    // with.
    p.description->setAttribute(Qt::WA_TransparentForMouseEvents);
    p.value = new QLabel(p.frame);
    p.value->setTextFormat(Qt::PlainText);
    p.value->setAttribute(Qt::WA_TransparentForMouseEvents);
    p.frame->show();
    panels_.push_back(p);
  }
  refresh();
}

void DbCtrlGrid::refresh() {
  db::Dataset* d = dataset();
  // rebuild() comes back here with equal counts, so the two do not loop. Equal counts also mean
  // that d is not null inside the loop below.
  if (PanelCount() != (d ? d->RecordCount() : 0)) return rebuild();
  const int current = d ? d->CurrentRow() : -1;
  for (int i = 0; i < PanelCount(); ++i) {
    PanelWidgets& p = panels_[static_cast<size_t>(i)];
    QString description, value;
    d->WithRecord(i, [&] {
      if (db::Field* f = d->FindField(descriptionField_)) description = f->DisplayText();
      if (db::Field* f = d->FindField(valueField_)) value = f->DisplayText();
    });
    p.description->setText(description);
    p.value->setText(value);
    p.value->setVisible(i != current);
  }
  place();
}

// With a width of 200 and panels 26 high, half is 100: row 2 has its frame at y 52 and its edit at
// x 100, y 54, 96 wide and 22 high. A viewport narrower than 80 is laid out as 80.
void DbCtrlGrid::place() {
  const int w = std::max(viewport()->width(), 80);
  content_->resize(w, panelHeight_ * PanelCount());
  const int half = w / 2;
  for (int i = 0; i < PanelCount(); ++i) {
    PanelWidgets& p = panels_[static_cast<size_t>(i)];
    p.frame->setGeometry(0, i * panelHeight_, w, panelHeight_);
    p.description->setGeometry(4, 2, half - 8, panelHeight_ - 4);
    p.value->setGeometry(half, 2, w - half - 4, panelHeight_ - 4);
  }
  db::Dataset* d = dataset();
  const int current = d ? d->CurrentRow() : -1;
  if (current >= 0 && current < PanelCount()) {
    edit_->setGeometry(half, current * panelHeight_ + 2, w - half - 4, panelHeight_ - 4);
    edit_->raise();
    edit_->show();
    ensureVisible(half, current * panelHeight_ + panelHeight_ / 2, 0, panelHeight_);
  } else {
    // Qt passes the focus of a widget being hidden on to another control; giving it up first
    // prevents that.
    if (edit_->hasFocus()) edit_->clearFocus();
    edit_->hide();
  }
}

void DbCtrlGrid::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  place();
}

void DbCtrlGrid::panelClicked(int row) {
  db::Dataset* d = dataset();
  if (!d || row < 0 || row >= d->RecordCount()) return;
  if (row != d->CurrentRow()) {
    // The edit's exit rule runs for the row it leaves; a refusal keeps the row and the focus.
    if (edit_->hasFocus() && !dispatch([this] { edit_->DoExit(); })) return;
    // Record numbers start at 1, rows at 0: a click on row 0 asks for record 1.
    if (!dispatch([d, row] { d->SetRecNo(row + 1); })) return;
  }
  if (edit_->hasFocus() || !edit_->isVisible()) return;
  Form* f = formOf(this);
  if (f && f->ActiveControl() && f->ActiveControl() != edit_)
    dispatch([f, this] { f->SetActiveControl(edit_); });
  else
    edit_->setFocus(Qt::MouseFocusReason);
}

void DbCtrlGrid::step(int distance) {
  db::Dataset* d = dataset();
  if (!d) return;
  const int target = d->CurrentRow() + distance;
  // Past the last row nothing happens: the grid holds the rows it was given, no more.
  if (target < 0 || target >= d->RecordCount()) return;
  dispatch([d, target] { d->SetRecNo(target + 1); });
}

bool DbCtrlGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Both keys are consumed even at the first and last row, where step() does nothing. With
    // Shift, Ctrl or Alt held they go on to the edit.
    if (k->modifiers() == Qt::NoModifier && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
      step(k->key() == Qt::Key_Up ? -1 : 1);
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < PanelCount(); ++i) {
      if (watched == panels_[static_cast<size_t>(i)].frame) {
        // A press of another button moves nothing but is consumed as well.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) panelClicked(i);
        return true;
      }
    }
  }
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace korva::ui
