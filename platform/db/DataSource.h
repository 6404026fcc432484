#pragma once
// The bridge between a dataset and its data-aware controls. A control owns a DataLink
// (subclass it and override what the control must react to) and points it at a
// DataSource; the dataset tells every data source attached to it what happened, and the
// source passes it on to its links and to its own OnDataChange / OnStateChange hooks.
//
// Lifetimes are independent: destroying a dataset, a source or a link detaches it from the
// others.
#include <functional>
#include <vector>

#include "platform/db/Dataset.h"

namespace korva::db {

class DataSource;

class DataLink {
public:
  DataLink() = default;
  virtual ~DataLink();
  DataLink(const DataLink&) = delete;
  DataLink& operator=(const DataLink&) = delete;

  DataSource* dataSource() const { return source_; }
  void setDataSource(DataSource* source);
  Dataset* DataSet() const;  // nullptr without a source or a dataset
  bool Active() const;       // the dataset is open
  bool Editing() const;      // the dataset is in edit or insert
  // A control calls it when the user starts changing the value: puts the dataset into
  // edit when the source allows it (AutoEdit). True when the dataset is editing afterwards.
  bool Edit();

  virtual void ActiveChanged() {}
  virtual void DataSetChanged() {}
  virtual void DataSetScrolled(int distance) { (void)distance; DataSetChanged(); }
  virtual void RecordChanged(Field* field) { (void)field; }
  virtual void EditingChanged() {}
  // Before a post: a control writes its pending text into its field.
  virtual void UpdateData() {}
  virtual void LayoutChanged() { DataSetChanged(); }
  // One field's display settings changed; a link showing several fields takes it as a layout change.
  virtual void FieldLayoutChanged(Field* field) { (void)field; LayoutChanged(); }

private:
  friend class DataSource;
  DataSource* source_ = nullptr;
};

class DataSource {
public:
  explicit DataSource(Dataset* dataset = nullptr);
  ~DataSource();
  DataSource(const DataSource&) = delete;
  DataSource& operator=(const DataSource&) = delete;

  Dataset* DataSet() const { return dataset_; }
  void SetDataSet(Dataset* dataset);
  // A disabled source tells its links nothing (they see the dataset as closed).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool AutoEdit() const { return autoEdit_; }
  void SetAutoEdit(bool on) { autoEdit_ = on; }
  DataSetState State() const;
  // Puts the dataset into edit when AutoEdit allows and it is browsing.
  void Edit();

  // field: the field whose value changed, or nullptr when the record as a whole did.
  std::function<void(DataSource&, Field*)> OnDataChange;
  std::function<void(DataSource&)> OnStateChange;
  std::function<void(DataSource&)> OnUpdateData;

  const std::vector<DataLink*>& links() const { return links_; }
  // Called by the dataset.
  void dataEvent(DataEvent ev, Field* field, int distance = 0);
  void datasetDestroyed();

private:
  friend class DataLink;
  void addLink(DataLink* link);
  void removeLink(DataLink* link);

  Dataset* dataset_ = nullptr;
  bool enabled_ = true;
  bool autoEdit_ = true;
  DataSetState lastState_ = DataSetState::Inactive;
  std::vector<DataLink*> links_;
};

}  // namespace korva::db
