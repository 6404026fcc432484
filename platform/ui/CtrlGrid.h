#pragma once
// A control grid over a dataset: one panel per row, each repeating a read-only description and
// a value. The value of the current row is a real data-aware edit (ValueEdit(), named by the
// window, its OnExit the rule run when it is left); the other panels show their row's value.
//
// A click on a panel first runs the exit rule of the control that has the focus, then moves the
// dataset's cursor to that row (its scroll events tell the window the row changed) and puts the
// focus in the edit. Up and Down in the edit move a row; the grid never adds one, and neither
// does typing in it (the edit is hidden while there are no rows). Any dataset works: a query or
// rows held in memory.
#include <QFrame>
#include <QScrollArea>
#include <vector>

#include "platform/db/DataSource.h"
#include "platform/ui/DataControls.h"

class QLabel;

namespace korva::ui {

class DbCtrlGrid : public QScrollArea {
  Q_OBJECT
public:
  DbCtrlGrid(QWidget* parent, const QString& name, const QString& editName);
  ~DbCtrlGrid() override;

  void SetDataSource(db::DataSource* ds);
  db::DataSource* DataSource() const { return link_.dataSource(); }
  // The field each panel describes itself with, and the field its edit shows.
  void SetFields(const QString& descriptionField, const QString& valueField);

  DbEdit* ValueEdit() const { return edit_; }
  int PanelHeight() const { return panelHeight_; }
  void SetPanelHeight(int h);

  // What the panels show, row by row (0-based), as painted.
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  QWidget* Panel(int row) const;
  QString DescriptionAt(int row) const;
  QString ValueAt(int row) const;  // the edit's text on the current row

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  class Link : public db::DataLink {
  public:
    explicit Link(DbCtrlGrid* g) : grid(g) {}
    void ActiveChanged() override { grid->rebuild(); }
    void DataSetChanged() override { grid->rebuild(); }
    void DataSetScrolled(int) override { grid->refresh(); }
    void RecordChanged(db::Field*) override { grid->refresh(); }
    void LayoutChanged() override { grid->rebuild(); }
    DbCtrlGrid* grid;
  };
  struct PanelWidgets {
    QFrame* frame;
    QLabel* description;
    QLabel* value;
  };

  db::Dataset* dataset() const;
  void rebuild();
  void refresh();
  void place();
  void panelClicked(int row);
  void step(int distance);

  Link link_;
  QWidget* content_ = nullptr;
  DbEdit* edit_ = nullptr;  // set after setWidget, whose event filter already sees the panels' events
  std::vector<PanelWidgets> panels_;
  QString descriptionField_, valueField_;
  int panelHeight_ = 26;
};

}  // namespace korva::ui
