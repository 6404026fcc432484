/*
 * Carries dataset events to the links of the controls and keeps the pointers between dataset,
 * source and link consistent. An event enters through dataEvent, goes to the links first and then
 * to the source's own hooks. In the other direction, a link's Edit asks the source, which puts the
 * dataset into edit if AutoEdit permits. Whichever side is destroyed or reassigned first unhooks
 * itself from the others.
 */
#include "platform/db/DataSource.h"

#include <algorithm>

namespace korva::db {

// --- DataLink ----------------------------------------------------------------------------

DataLink::~DataLink() {
  if (source_) source_->removeLink(this);
}

void DataLink::setDataSource(DataSource* source) {
  if (source_ == source) return;
  if (source_) source_->removeLink(this);
  source_ = source;
  if (source_) source_->addLink(this);
  // Told once, after the swap, and also when the new source is null, so a control can drop what it
  // was showing.
  ActiveChanged();
}

Dataset* DataLink::DataSet() const { return source_ ? source_->DataSet() : nullptr; }

bool DataLink::Active() const {
  return source_ && source_->Enabled() && source_->DataSet() && source_->DataSet()->Active();
}

bool DataLink::Editing() const {
  if (!Active()) return false;
  const DataSetState s = source_->DataSet()->State();
  return s == DataSetState::Edit || s == DataSetState::Insert;
}

bool DataLink::Edit() {
  if (!Active()) return false;
  source_->Edit();
  // Reports the resulting state, not the attempt: with AutoEdit off a browsing dataset stays as it
  // is and the answer is false.
  return Editing();
}

// --- DataSource --------------------------------------------------------------------------

DataSource::DataSource(Dataset* dataset) { SetDataSet(dataset); }

DataSource::~DataSource() {
  if (dataset_) dataset_->removeDataSource(this);
  // Links outlive the source here, so their pointer is cleared. Their destructors would otherwise
  // call removeLink on a dead object.
  for (DataLink* l : links_) l->source_ = nullptr;
}

void DataSource::SetDataSet(Dataset* dataset) {
  if (dataset_ == dataset) return;
  if (dataset_) dataset_->removeDataSource(this);
  dataset_ = dataset;
  if (dataset_) dataset_->addDataSource(this);
  dataEvent(DataEvent::ActiveChanged, nullptr);
}

void DataSource::datasetDestroyed() {
  // No removeDataSource call, since the dataset is already going away. The pointer is cleared
  // first so links see the source as inactive.
  dataset_ = nullptr;
  dataEvent(DataEvent::ActiveChanged, nullptr);
}

void DataSource::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  for (DataLink* l : std::vector<DataLink*>(links_)) l->ActiveChanged();
}

DataSetState DataSource::State() const {
  return dataset_ && enabled_ ? dataset_->State() : DataSetState::Inactive;
}

void DataSource::Edit() {
  // Only Browse leads to Edit; an insert in progress must not be disturbed.
  if (autoEdit_ && dataset_ && dataset_->State() == DataSetState::Browse) dataset_->Edit();
}

void DataSource::addLink(DataLink* link) {
  if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void DataSource::removeLink(DataLink* link) {
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void DataSource::dataEvent(DataEvent ev, Field* field, int distance) {
  if (ev == DataEvent::UpdateData) {
    // A disabled source shows nothing, so its controls hold no pending text.
    if (!enabled_) return;
    for (DataLink* l : std::vector<DataLink*>(links_)) {
      // A callback may detach or destroy other links. The loop walks a copy and calls a link only
      // if it is still registered.
      if (std::find(links_.begin(), links_.end(), l) != links_.end()) l->UpdateData();
    }
    if (OnUpdateData) OnUpdateData(*this);
    return;
  }
  if (!enabled_) return;
  const DataSetState now = State();
  for (DataLink* l : std::vector<DataLink*>(links_)) {
    if (std::find(links_.begin(), links_.end(), l) == links_.end()) continue;
    switch (ev) {
      case DataEvent::ActiveChanged: l->ActiveChanged(); break;
      case DataEvent::DataSetChanged: l->DataSetChanged(); break;
      case DataEvent::DataSetScrolled: l->DataSetScrolled(distance); break;
      case DataEvent::RecordChanged: l->RecordChanged(field); break;
      case DataEvent::EditingChanged: l->EditingChanged(); break;
      case DataEvent::LayoutChanged: field ? l->FieldLayoutChanged(field) : l->LayoutChanged(); break;
      case DataEvent::UpdateData: break;
    }
  }
  // Compared with the last state announced, so several events in one state fire OnStateChange
  // once.
  if (now != lastState_) {
    lastState_ = now;
    if (OnStateChange) OnStateChange(*this);
  }
  switch (ev) {
    case DataEvent::ActiveChanged:
    case DataEvent::DataSetChanged:
    case DataEvent::DataSetScrolled:
      if (OnDataChange && now != DataSetState::Inactive) OnDataChange(*this, nullptr);
      break;
    case DataEvent::RecordChanged:
      if (OnDataChange) OnDataChange(*this, field);
      break;
    default:
      break;
  }
}

}  // namespace korva::db
