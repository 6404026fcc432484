/*
 * Holds fetched rows in memory behind a cursor and carries edits from a scratch buffer into the
 * rows, and on to the database through an update object. A row is a small record naming a slot,
 * and slots map to value arrays, so inserting or deleting a row shifts records and not values.
 * Open fills the rows through InternalOpen, Edit or Insert prepares the buffer, field writes go
 * there, and Post copies it back. Post and Delete write at once, or with cached updates leave a
 * status and sequence number for ApplyUpdates. Attached data sources hear of changes through
 * notify.
 */
#include "platform/db/Dataset.h"

#include <QSet>
#include <algorithm>

#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/UpdateSql.h"

namespace korva::db {

namespace {

// One shared null lets cell return a reference even when there is no current row or no such field.
const QVariant& nullValue() {
  static const QVariant v;
  return v;
}

QString upperName(const QString& s) { return s.toUpper(); }

}  // namespace

Dataset::Dataset() = default;

// Handlers and sources are dropped before Close runs, so its events and notifications reach
// nobody. It must be called from the derived destructor: once ~Dataset runs, the virtual
// InternalClose would resolve to the base version.
void Dataset::closeForDestroy() {
  BeforeOpen = AfterOpen = BeforeClose = AfterClose = nullptr;
  BeforeScroll = AfterScroll = nullptr;
  // The loop walks a copy of the list, so a source that detaches itself during the call cannot
  // invalidate the iteration.
  for (DataSource* s : std::vector<DataSource*>(sources_)) s->datasetDestroyed();
  sources_.clear();
  Close();
}

Dataset::~Dataset() {
  // The update object may have been attached to another dataset since; its back pointer is cleared
  // only while it still names this one.
  if (updateObject_ && updateObject_->dataset_ == this) updateObject_->dataset_ = nullptr;
  for (DataSource* s : std::vector<DataSource*>(sources_)) s->datasetDestroyed();
}

// --- helpers -----------------------------------------------------------------------------

void Dataset::checkActive() const {
  if (state_ == DataSetState::Inactive) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// Settles an open edit before the cursor moves. CheckBrowseMode posts or cancels it, and if that
// throws, the calling navigation method stops before it has moved.
void Dataset::checkBrowsable() {
  checkActive();
  CheckBrowseMode();
}

void Dataset::setState(DataSetState s) {
  if (state_ == s) return;
  state_ = s;
  notify(DataEvent::EditingChanged);
}

// Unconstructed room for one row; the caller constructs its nFields_ values at once.
QVariant* Dataset::rawSlot(qint64* slot) {
  // A new block holds as many rows as exist so far, between 16 and 4096. The sizes therefore run
  // 16, 16, 32, 64 and so on, which doubles the total each time until the upper limit is reached.
  if (blockUsed_ == blockCap_) {
    // Blocks grow with the dataset: small queries stay small, big fetches allocate rarely.
    blockCap_ = std::clamp<qint64>(nextSlot_, 16, 4096);
    blocks_.push_back(std::make_unique<Block>(static_cast<size_t>(blockCap_ * nFields_)));
    blockUsed_ = 0;
  }
  QVariant* p = blocks_.back()->data + blockUsed_ * nFields_;
  // The pointer's position in rowPtr_ is the slot number. This holds because nextSlot_ grows by
  // one with each push and clearStore resets both together.
  rowPtr_.push_back(p);
  ++blockUsed_;
  *slot = nextSlot_++;
  return p;
}

// Prefers a slot handed back by releaseOldSlot over fresh room. Either way the caller gets
// nFields_ null values.
qint64 Dataset::newSlot() {
  if (!freeSlots_.empty()) {
    const qint64 slot = freeSlots_.back();
    freeSlots_.pop_back();
    // A reused slot still holds the values of an earlier change. They are already constructed, so
    // they are assigned over and the block's constructed count stays as it is.
    std::fill(slotValues(slot), slotValues(slot) + nFields_, QVariant());
    return slot;
  }
  qint64 slot = 0;
  QVariant* p = rawSlot(&slot);
  for (int i = 0; i < nFields_; ++i) new (p + i) QVariant();
  // Block's destructor destroys this many values from the start of the block, so the count must
  // rise as soon as the values exist, and by exactly as many.
  blocks_.back()->constructed += nFields_;
  return slot;
}

// The database values a modified row kept are no longer needed: their slot serves the next
// change. (Only such slots come back: a row's own slot is its bookmark.)
void Dataset::releaseOldSlot(RowRef& r) {
  if (r.oldSlot < 0) return;
  freeSlots_.push_back(r.oldSlot);
  r.oldSlot = -1;
}

// Constructs the stored values directly from the caller's, skipping the null fill that newSlot
// does. It does not look at freeSlots_, which clearStore empties before a fill.
void Dataset::appendRowMoving(QVariant* values) {
  qint64 slot = 0;
  QVariant* p = rawSlot(&slot);
  for (int i = 0; i < nFields_; ++i) new (p + i) QVariant(std::move(values[i]));  // noexcept
  blocks_.back()->constructed += nFields_;
  RowRef r;
  r.slot = static_cast<qint32>(slot);
  rows_.push_back(r);
}

// Frees all values at once and restarts slot numbers at 0. Every pointer from slotValues is dead
// afterwards, and the rows naming old slots must be cleared by the caller too. Bookmarks from
// before are told apart by generation_.
void Dataset::clearStore() {
  blocks_.clear();
  rowPtr_.clear();
  rowPtr_.shrink_to_fit();
  freeSlots_.clear();
  blockCap_ = blockUsed_ = 0;
  nextSlot_ = 0;
}

// Searches row by row, since a row's position shifts with inserts and deletes while its slot does
// not. Returns -1 when the row has left rows_.
int Dataset::indexOfSlot(qint64 slot) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].slot == slot) return static_cast<int>(i);
  return -1;
}

// Picks the source of a field's value: the row set by WithRecord if there is one, otherwise the
// current row. While that row is being edited, its values come from buffer_ and not from the
// store. A retired field has index -1 and reads as null.
const QVariant& Dataset::cell(int fieldIndex) const {
  if (fieldIndex < 0 || fieldIndex >= nFields_) return nullValue();
  if (displayRow_ >= 0) {
    // When a grid paints the row under edit, it shows the unposted values; the other rows show
    // what is stored.
    if (displayRow_ == cur_ && (state_ == DataSetState::Edit || state_ == DataSetState::Insert))
      return buffer_[fieldIndex];
    if (displayRow_ < static_cast<int>(rows_.size())) return slotValues(rows_[displayRow_].slot)[fieldIndex];
    return nullValue();
  }
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return buffer_[fieldIndex];
  if (cur_ < 0 || cur_ >= static_cast<int>(rows_.size())) return nullValue();
  return slotValues(rows_[cur_].slot)[fieldIndex];
}

// Gives the value the database is taken to hold. A row modified in the cache has it in oldSlot; an
// untouched row, or one whose first edit is not yet posted, still has it in its own slot. An
// inserted row has none, so the result is null.
QVariant Dataset::oldCell(int fieldIndex) const {
  if (fieldIndex < 0 || fieldIndex >= nFields_ || cur_ < 0) return {};
  if (state_ == DataSetState::Insert) return {};
  const RowRef& r = rows_[cur_];
  if (r.status == UpdateStatus::Inserted) return {};
  const QVariant& v = r.oldSlot >= 0 ? slotValues(r.oldSlot)[fieldIndex] : slotValues(r.slot)[fieldIndex];
  const Field& f = *fieldList_[fieldIndex];
  return f.DataType() == FieldType::DateTime ? Field::toDateTimeValue(v) : v;
}

void Dataset::setCell(Field& field, const QVariant& v) {
  // beginFill sets the index of a dropped field to -1, so a control still holding such a field
  // gets this error and does not write into another column's place.
  if (field.index_ < 0 || field.dataset_ != this)
    throw Error(QStringLiteral("Field '%1' is no longer part of the dataset").arg(field.FieldName()));
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
    throw Error(QStringLiteral("Dataset not in edit or insert mode"));
  // The write lands in the buffer alone; the stored row stays unchanged until Post. The buffer and
  // modified_ are set before OnChange runs, so the handler already reads the new value.
  buffer_[field.index_] = v;
  modified_ = true;
  if (field.IsBlob()) field.modified_ = true;
  if (field.OnChange) field.OnChange(field);
  notify(DataEvent::RecordChanged, &field);
}

Session& Dataset::updateSession() { throw Error(QStringLiteral("Dataset has no database")); }

// Default way to write a row. Post, Delete and applyOne all come through here, so an override
// changes both immediate and cached writing.
void Dataset::applyRow(UpdateKind kind, const QVariant* values, const QVariant* oldValues) {
  if (!updateObject_) throw Error(QStringLiteral("Dataset has no update object to apply its cached updates"));
  updateObject_->applyValues(*this, kind, values, oldValues);
}

// --- fields ------------------------------------------------------------------------------

// Names are compared without case, in place: a look-up by name copies nothing. Handlers run
// for every row ask for the same few names, mostly literals: the last names found are kept
// (sharing their text, so the same text is the same name) and answer at once.
void Dataset::rebuildFieldIndex() {
  // The remembered entries hold positions in fieldList_, which may now belong to other fields, so
  // they are emptied before the index is rebuilt.
  for (auto& r : recentNames_) r = {QString(), 0};
  fieldIndex_.clear();
  for (int i = 0; i < static_cast<int>(fieldList_.size()); ++i) {
    fieldList_[i]->index_ = i;
    fieldIndex_.emplace_back(fieldList_[i]->FieldName(), i);
  }
  std::stable_sort(fieldIndex_.begin(), fieldIndex_.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
}

// Tries the recently found names first, then a binary search in fieldIndex_. The search ignores
// case and surrounding blanks, so " id " finds ID.
Field* Dataset::FindField(const QString& name) const {
  // This compares the address and length of the text, not its characters. It is sound because the
  // kept QString shares the buffer and holds it alive, so the address cannot come to hold another
  // name.
  for (const auto& r : recentNames_)
    if (!r.first.isEmpty() && r.first.constData() == name.constData() && r.first.size() == name.size())
      return fieldList_[r.second];
  const QStringView key = QStringView(name).trimmed();
  auto it = std::lower_bound(fieldIndex_.begin(), fieldIndex_.end(), key, [](const auto& e, QStringView k) {
    return QStringView(e.first).compare(k, Qt::CaseInsensitive) < 0;
  });
  if (it == fieldIndex_.end() || QStringView(it->first).compare(key, Qt::CaseInsensitive) != 0) return nullptr;
  if (!name.isEmpty()) {
    // The array is a ring of eight: the ninth name found overwrites the first. Names that were not
    // found are not kept.
    recentNames_[recentNext_] = {name, it->second};
    recentNext_ = (recentNext_ + 1) % static_cast<int>(recentNames_.size());
  }
  return fieldList_[it->second];
}

Field& Dataset::FieldByName(const QString& name) const {
  Field* f = FindField(name);
  if (!f) {
    throw Error(name_.isEmpty() ? QStringLiteral("Field '%1' not found").arg(name)
                                : QStringLiteral("%1: Field '%2' not found").arg(name_, name));
  }
  return *f;
}

Field& Dataset::FieldAt(int index) const {
  if (index < 0 || index >= static_cast<int>(fieldList_.size()))
    throw Error(QStringLiteral("Field index out of range"));
  return *fieldList_[index];
}

QStringList Dataset::FieldNames() const {
  QStringList out;
  for (Field* f : fieldList_) out << f->FieldName();
  return out;
}

void Dataset::CopyFieldsByPosition(const Dataset& source) {
  // The shorter field list sets the limit. Each write goes through SetAsVariant on this dataset's
  // field, by position, whatever the names are.
  const int n = std::min(FieldCount(), source.FieldCount());
  for (int i = 0; i < n; ++i) fieldList_[i]->SetAsVariant(source.fieldList_[i]->AsVariant());
}

// --- filling -----------------------------------------------------------------------------

void Dataset::beginFill(const std::vector<ColumnDef>& columns) {
  // Reopening the same statement: every field in its place under its own name (names were
  // made unique when the fields were made), so the fields and their index stay.
  bool same = fields_.size() == columns.size() && fieldList_.size() == columns.size();
  // This comparison is exact and uses the names as given. Two columns both called ID became ID and
  // ID_1, so reopening them fails here and takes the longer path below, which still finds both
  // fields again.
  for (size_t i = 0; same && i < columns.size(); ++i) same = fields_[i] && fields_[i]->name_ == columns[i].name;
  if (same) {
    for (size_t i = 0; i < columns.size(); ++i) {
      // Type and size are set again even for unchanged names, because retypeField may have altered
      // them since the last fill.
      fields_[i]->type_ = columns[i].type;
      fields_[i]->size_ = columns[i].size;
    }
    clearStore();
    rows_.clear();
    deleted_.clear();
    buffer_.assign(nFields_, QVariant());
    return;
  }
  // Fields that keep their name keep their object (display settings and hooks survive a
  // reopen); the others are made anew.
  std::vector<std::unique_ptr<Field>> old = std::move(fields_);
  fields_.clear();
  fieldList_.clear();
  QSet<QString> used;  // upper-cased
  used.reserve(static_cast<qsizetype>(columns.size()));
  for (size_t i = 0; i < columns.size(); ++i) {
    const ColumnDef& c = columns[i];
    QString name = c.name;
    // Makes names unique without regard to case, looking only at the columns before this one. ID,
    // id, ID_1 become ID, id_1, ID_1_1: the third collides with the name just made for the second.
    if (used.contains(upperName(name))) {
      int k = 1;
      while (used.contains(upperName(QStringLiteral("%1_%2").arg(c.name).arg(k)))) ++k;
      name = QStringLiteral("%1_%2").arg(c.name).arg(k);
    }
    used.insert(upperName(name));
    // Reopening the same statement finds every field in its place.
    std::unique_ptr<Field> f;
    // The same position is tried first, which makes a reopen with unchanged columns linear. The
    // loop below searches the rest, and a field already taken is null in old, so no field is used
    // twice.
    if (i < old.size() && old[i] && old[i]->FieldName().compare(name, Qt::CaseInsensitive) == 0) f = std::move(old[i]);
    for (size_t j = 0; !f && j < old.size(); ++j) {
      if (old[j] && old[j]->FieldName().compare(name, Qt::CaseInsensitive) == 0) f = std::move(old[j]);
    }
    if (f) {
      f->name_ = name;
      f->type_ = c.type;
      f->size_ = c.size;
    } else {
      f = std::make_unique<Field>(this, name, c.type, c.size);
    }
    fieldList_.push_back(f.get());
    fields_.push_back(std::move(f));
  }
  // Fields the new columns no longer have stay allocated (a control may still point at one)
  // but read as Null and refuse writes.
  for (auto& o : old) {
    if (!o) continue;
    // An index of -1 makes cell return null and setCell throw for this field.
    o->index_ = -1;
    retired_.push_back(std::move(o));
  }
  nFields_ = static_cast<int>(fieldList_.size());
  rebuildFieldIndex();
  clearStore();
  rows_.clear();
  deleted_.clear();
  buffer_.assign(nFields_, QVariant());
}

// Reserves the row records and slot pointers only; the values still come block by block from
// rawSlot.
void Dataset::reserveRows(size_t n) {
  rowPtr_.reserve(n);
  rows_.reserve(n);
}

// The returned pointer stays valid while more rows are added, because blocks do not move;
// clearStore ends it. With no fields there is nothing to fill and the result is null.
QVariant* Dataset::appendRow() {
  const qint64 slot = newSlot();
  RowRef r;
  r.slot = slot;
  rows_.push_back(r);
  return nFields_ ? slotValues(slot) : nullptr;
}

// Changes only the field's description. Values already stored are not converted.
void Dataset::retypeField(int index, FieldType type, int size) {
  fieldList_[index]->type_ = type;
  fieldList_[index]->size_ = size;
}

QVariant& Dataset::storedValue(int row, int field) { return slotValues(rows_[row].slot)[field]; }

// --- open / close ------------------------------------------------------------------------

void Dataset::Open() {
  if (Active()) return;
  if (BeforeOpen) BeforeOpen(*this);
  try {
    InternalOpen();
  } catch (...) {
    clearStore();  // a fetch that failed half-way keeps nothing
    rows_.clear();
    deleted_.clear();
    throw;
  }
  // Open and Close both raise the generation, so a bookmark taken before a reopen is recognised as
  // old and not matched to a slot number that has been given out again.
  ++generation_;
  state_ = DataSetState::Browse;
  modified_ = false;
  cur_ = rows_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = rows_.empty();
  notify(DataEvent::ActiveChanged);
  if (AfterOpen) AfterOpen(*this);
  fireScroll();
}

// An edit in progress is dropped, not posted. InternalClose still sees the rows, as they are
// cleared after it. The fields remain, so they can be looked up while closed and be reused by the
// next Open.
void Dataset::Close() {
  if (!Active()) return;
  if (BeforeClose) BeforeClose(*this);
  InternalClose();
  state_ = DataSetState::Inactive;
  clearStore();
  rows_.clear();
  rows_.shrink_to_fit();
  deleted_.clear();
  cur_ = -1;
  eof_ = bof_ = true;
  modified_ = false;
  ++generation_;
  notify(DataEvent::ActiveChanged);
  if (AfterClose) AfterClose(*this);
}

void Dataset::SetActive(bool active) {
  if (active) Open();
  else Close();
}

// --- navigation --------------------------------------------------------------------------

void Dataset::fireScroll() {
  if (AfterScroll) AfterScroll(*this);
}

// Moves to row (clamped), with the scroll events. forwardEof: a move past the last row sets Eof.
void Dataset::scrollTo(int row, bool forwardEof) {
  const int n = RecordCount();
  int target = std::clamp(row, 0, std::max(n - 1, 0));
  if (n == 0) target = -1;
  if (BeforeScroll) BeforeScroll(*this);
  const int distance = target - cur_;
  cur_ = target;
  // Reaching row 0 this way sets Bof at once, while reaching the last row does not set Eof; Next,
  // Last and MoveBy set that themselves.
  bof_ = n == 0 || (row <= 0 && !forwardEof);
  eof_ = n == 0 || (forwardEof && row >= n);
  resetBlobMarks();
  notify(DataEvent::DataSetScrolled, nullptr, distance);
  fireScroll();
}

void Dataset::First() {
  checkBrowsable();
  scrollTo(0);
  bof_ = true;
}

void Dataset::Last() {
  checkBrowsable();
  scrollTo(RecordCount() - 1);
  eof_ = true;
  // With a single row, scrollTo(0) has just set Bof, so it is cleared again here. Only an empty
  // dataset ends with both flags set.
  bof_ = RecordCount() == 0;
}

void Dataset::Next() {
  checkBrowsable();
  // Eof comes from trying to go past the last row, not from reaching it. With three rows the third
  // Next sets it, so a loop that runs until Eof visits every row. No scroll events fire, as the
  // cursor stays.
  if (cur_ + 1 >= RecordCount()) {
    eof_ = true;
    return;
  }
  scrollTo(cur_ + 1);
}

void Dataset::Prior() {
  checkBrowsable();
  if (cur_ <= 0) {
    bof_ = true;
    return;
  }
  scrollTo(cur_ - 1);
}

// Returns the distance really moved. From row index 3 of 5, MoveBy(4) aims at 7, stops at 4, sets
// Eof and returns 1.
int Dataset::MoveBy(int distance) {
  checkBrowsable();
  if (distance == 0 || rows_.empty()) return 0;
  const int from = cur_;
  const int target = cur_ + distance;
  if (target >= RecordCount()) {
    if (cur_ != RecordCount() - 1) scrollTo(RecordCount() - 1);
    eof_ = true;
  } else if (target < 0) {
    if (cur_ != 0) scrollTo(0);
    bof_ = true;
  } else {
    scrollTo(target);
  }
  return cur_ - from;
}

int Dataset::RecNo() const {
  if (!Active() || cur_ < 0) return 0;
  return cur_ + 1;
}

void Dataset::SetRecNo(int recNo) {
  checkBrowsable();
  // A number out of range, or that of the current row, is ignored without error or scroll events.
  if (recNo < 1 || recNo > RecordCount() || recNo - 1 == cur_) return;
  scrollTo(recNo - 1);
}

// Tests every row from the first until one matches on all fields, wherever the cursor is. When
// none matches, the cursor and flags stay as they were, though an open edit has already been
// posted or cancelled.
bool Dataset::Locate(const QString& fieldNames, const QVariant& values, LocateOptions options) {
  checkBrowsable();
  const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  std::vector<Field*> fs;
  for (const QString& n : names) fs.push_back(&FieldByName(n));
  QVariantList wanted;
  // One field accepts a plain value or a list holding just that value; several fields need a list
  // of equal length.
  if (fs.size() == 1) wanted << (values.typeId() == QMetaType::QVariantList && values.toList().size() == 1
                                     ? values.toList().first()
                                     : values);
  else wanted = values.toList();
  if (wanted.size() != static_cast<int>(fs.size())) throw Error(QStringLiteral("Locate: one value per field expected"));
  const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;

  auto matches = [&](int row) {
    for (size_t k = 0; k < fs.size(); ++k) {
      Field& f = *fs[k];
      const QVariant& have = slotValues(rows_[row].slot)[f.Index()];
      const QVariant& want = wanted[static_cast<int>(k)];
      // Null matches only null. Without this test a null number would convert to 0 and match a
      // search for 0.
      if (isNull(want) || isNull(have)) {
        if (isNull(want) != isNull(have)) return false;
        continue;
      }
      if (f.DataType() == FieldType::Float || f.DataType() == FieldType::Integer) {
        double w = 0;
        bool ok = true;
        // Numbers may arrive or be stored as text, so both sides are turned into double first.
        // Text that is no number makes the row not match.
        if (want.typeId() == QMetaType::QString) ok = Field::textToFloat(want.toString(), &w);
        else w = want.toDouble();
        if (!ok) return false;
        double h = have.toDouble();
        if (have.typeId() == QMetaType::QString && !Field::textToFloat(have.toString(), &h)) return false;
        if (h != w) return false;
      } else if (f.DataType() == FieldType::DateTime) {
        if (Field::toDateTimeValue(have).toDateTime() != Field::toDateTimeValue(want).toDateTime()) return false;
      } else {
        // Other types are compared as text, in the form FormatValue gives the stored value. The
        // case and partial key options have effect only in this branch.
        const QString h = f.FormatValue(have);
        const QString w = want.typeId() == QMetaType::Double ? Field::floatToText(want.toDouble()) : want.toString();
        if (options & loPartialKey) {
          if (!h.startsWith(w, cs)) return false;
        } else if (h.compare(w, cs) != 0) {
          return false;
        }
      }
    }
    return true;
  };
  for (int i = 0; i < RecordCount(); ++i) {
    if (matches(i)) {
      if (i != cur_) scrollTo(i);
      // The flags are set even if the cursor was already on the row, which clears an Eof left by
      // an earlier Next.
      bof_ = i == 0;
      eof_ = false;
      return true;
    }
  }
  return false;
}

Bookmark Dataset::GetBookmark() const {
  if (!Active() || cur_ < 0) return {};
  return {rows_[cur_].slot, generation_, cur_};
}

// In the same opening the slot identifies the row wherever it has moved, and a deleted row gives
// -1. After a reopen the position is used, if the new rows reach that far.
int Dataset::bookmarkRow(const Bookmark& b) const {
  if (!Active() || b.isNull()) return -1;
  if (b.generation == generation_) return indexOfSlot(b.id);
  return b.position >= 0 && b.position < RecordCount() ? b.position : -1;
}

bool Dataset::BookmarkValid(const Bookmark& b) const { return bookmarkRow(b) >= 0; }

void Dataset::GotoBookmark(const Bookmark& b) {
  checkBrowsable();
  const int i = bookmarkRow(b);
  if (i < 0) throw Error(QStringLiteral("Record not found"));
  if (i != cur_) scrollTo(i);
  eof_ = false;
  bof_ = false;
}

// --- editing -----------------------------------------------------------------------------

bool Dataset::CanModify() const { return cachedUpdates_ || updateObject_ != nullptr; }

void Dataset::resetBlobMarks() {
  for (Field* f : fieldList_) f->modified_ = false;
}

// Controls hand over their pending text first, because that may be what sets modified_. An
// untouched edit is cancelled, so a new record nobody filled in disappears instead of being
// posted.
void Dataset::CheckBrowseMode() {
  checkActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
    notify(DataEvent::UpdateData);
    if (modified_) Post();
    else Cancel();
  }
}

void Dataset::Edit() {
  checkActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  // There is no row to edit in an empty dataset, so a new one is started.
  if (rows_.empty()) {
    Insert();
    return;
  }
  if (BeforeEdit) BeforeEdit(*this);
  const QVariant* src = slotValues(rows_[cur_].slot);
  // The edit works on a copy, which is why Cancel has nothing to restore in the stored row.
  buffer_.assign(src, src + nFields_);
  modified_ = false;
  resetBlobMarks();
  setState(DataSetState::Edit);
  if (AfterEdit) AfterEdit(*this);
}

// Puts a pending row into rows_ at once, so it counts in RecordCount, and enters Insert. Both
// Before events run ahead of any change to the rows, so either can refuse.
void Dataset::beginInsert(bool append) {
  checkActive();
  CheckBrowseMode();
  if (BeforeInsert) BeforeInsert(*this);
  if (BeforeScroll) BeforeScroll(*this);
  RowRef r;
  r.slot = newSlot();
  r.pending = true;
  r.status = UpdateStatus::Inserted;
  // The position is read after CheckBrowseMode, which may have removed a pending row and moved the
  // cursor. With no current row, Insert acts like Append.
  int at = append || cur_ < 0 ? RecordCount() : cur_;
  rows_.insert(rows_.begin() + at, r);
  cur_ = at;
  eof_ = bof_ = false;
  buffer_.assign(nFields_, QVariant());
  modified_ = false;
  resetBlobMarks();
  // Set directly and not through setState, so data sources hear nothing until OnNewRecord has
  // filled in its defaults.
  state_ = DataSetState::Insert;
  try {
    if (OnNewRecord) OnNewRecord(*this);
  } catch (...) {
    rows_.erase(rows_.begin() + at);
    state_ = DataSetState::Browse;
    // When the appended fourth row is refused, at is 3 and three rows remain, so the cursor goes
    // to index 2.
    cur_ = rows_.empty() ? -1 : std::min(at, RecordCount() - 1);
    eof_ = bof_ = rows_.empty();
    notify(DataEvent::DataSetChanged);
    throw;
  }
  // Defaults written by OnNewRecord do not count as changes by the user, so CheckBrowseMode will
  // still cancel a record left as it was offered.
  modified_ = false;
  notify(DataEvent::EditingChanged);
  notify(DataEvent::DataSetChanged);
  if (AfterInsert) AfterInsert(*this);
  fireScroll();
}

void Dataset::Insert() { beginInsert(false); }
void Dataset::Append() { beginInsert(true); }

// Checks run first and the state changes last: if a handler, a required field or the update object
// throws, the dataset is still editing with its buffer intact.
void Dataset::Post() {
  checkActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  notify(DataEvent::UpdateData);
  if (BeforePost) BeforePost(*this);
  for (Field* f : fieldList_) {
    if (f->Required() && isNull(buffer_[f->Index()]))
      throw Error(QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel()));
  }
  RowRef& r = rows_[cur_];
  if (!cachedUpdates_) {
    if (!updateObject_) throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    // Written at once: the row reaches the database before it changes in memory.
    applyRow(state_ == DataSetState::Insert ? UpdateKind::Insert : UpdateKind::Modify, buffer_.data(),
             state_ == DataSetState::Insert ? nullptr : slotValues(r.slot));
    std::copy(buffer_.begin(), buffer_.end(), slotValues(r.slot));
    r.pending = false;
    r.status = UpdateStatus::Unmodified;
  } else {
    // Only the first posted change saves the old values and takes a sequence number. Later edits
    // of the row keep both, so the saved values remain the database's and not those of the edit
    // before.
    if (r.status == UpdateStatus::Unmodified) {
      // Keep the database values for OLD_ parameters and CancelUpdates.
      const qint64 old = newSlot();
      std::copy(slotValues(r.slot), slotValues(r.slot) + nFields_, slotValues(old));
      r.oldSlot = static_cast<qint32>(old);
      r.status = UpdateStatus::Modified;
      r.seq = static_cast<qint32>(++seq_);
    } else if (r.pending) {
      r.seq = static_cast<qint32>(++seq_);
    }
    std::copy(buffer_.begin(), buffer_.end(), slotValues(r.slot));
    r.pending = false;
  }
  modified_ = false;
  state_ = DataSetState::Browse;
  resetBlobMarks();
  notify(DataEvent::EditingChanged);
  notify(DataEvent::DataSetChanged);
  if (AfterPost) AfterPost(*this);
}

void Dataset::removeRow(int index) {
  rows_.erase(rows_.begin() + index);
  if (rows_.empty()) {
    cur_ = -1;
    eof_ = bof_ = true;
  } else {
    // The row after the removed one slides into its index and becomes current. Removing the last
    // of three, index 2, moves the cursor to index 1.
    cur_ = std::min(index, RecordCount() - 1);
    eof_ = bof_ = false;
  }
}

void Dataset::Cancel() {
  checkActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  if (BeforeCancel) BeforeCancel(*this);
  // Only a row never posted is removed. Its slot is not reused, so a bookmark taken on it finds
  // nothing.
  if (state_ == DataSetState::Insert && cur_ >= 0 && rows_[cur_].pending) removeRow(cur_);
  modified_ = false;
  state_ = DataSetState::Browse;
  resetBlobMarks();
  notify(DataEvent::EditingChanged);
  notify(DataEvent::DataSetChanged);
  if (AfterCancel) AfterCancel(*this);
}

// A pending insert is simply cancelled, without delete events or a statement.
void Dataset::Delete() {
  checkActive();
  if (state_ == DataSetState::Insert) {
    Cancel();
    return;
  }
  if (rows_.empty()) throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
  if (!CanModify()) throw Error(QStringLiteral("Cannot modify a read-only dataset"));
  if (BeforeDelete) BeforeDelete(*this);
  if (BeforeScroll) BeforeScroll(*this);
  if (state_ == DataSetState::Edit) {
    // The edit is dropped with the row.
    state_ = DataSetState::Browse;
    modified_ = false;
    notify(DataEvent::EditingChanged);
  }
  const int at = cur_;
  // This is a copy, because removeRow erases the original while deleted_ must keep its slots.
  RowRef r = rows_[at];
  if (!cachedUpdates_) {
    // The row leaves memory only after the statement has succeeded; a failure here keeps it in
    // rows_.
    applyRow(UpdateKind::Delete, slotValues(r.slot), slotValues(r.slot));
  } else if (r.status != UpdateStatus::Inserted) {
    // Remember which original row followed, so CancelUpdates puts it back in place.
    qint64 anchor = -1;
    // Inserted rows are skipped because CancelUpdates removes them, and they could not mark a
    // place.
    for (size_t i = at + 1; i < rows_.size(); ++i) {
      if (rows_[i].status != UpdateStatus::Inserted) {
        anchor = rows_[i].slot;
        break;
      }
    }
    r.status = UpdateStatus::Deleted;
    r.seq = ++seq_;
    deleted_.push_back({r, anchor});
  }
  removeRow(at);
  notify(DataEvent::DataSetChanged);
  if (AfterDelete) AfterDelete(*this);
  fireScroll();
}

// --- cached updates ----------------------------------------------------------------------

void Dataset::SetCachedUpdates(bool on) {
  if (on == cachedUpdates_) return;
  if (Active() && UpdatesPending()) throw Error(QStringLiteral("Cannot change CachedUpdates with pending updates"));
  cachedUpdates_ = on;
}

void Dataset::SetUpdateObject(UpdateSql* u) {
  // Releases the previous update object's link before taking the new one, so at most one still
  // points back here through this call.
  if (updateObject_ && updateObject_->dataset_ == this) updateObject_->dataset_ = nullptr;
  updateObject_ = u;
  if (u) u->dataset_ = this;
}

bool Dataset::UpdatesPending() const {
  if (!deleted_.empty()) return true;
  for (const RowRef& r : rows_)
    if (r.status != UpdateStatus::Unmodified && !r.pending) return true;
  return false;
}

UpdateStatus Dataset::RecordUpdateStatus() const {
  if (cur_ < 0) return UpdateStatus::Unmodified;
  return rows_[cur_].status;
}

// Chooses the old values: the saved ones if the row was modified, even when it was deleted later;
// none for an insert; otherwise the row's own, which are still the database's.
void Dataset::applyOne(const RowRef& r, UpdateKind kind) {
  const QVariant* values = slotValues(r.slot);
  const QVariant* old = r.oldSlot >= 0 ? slotValues(r.oldSlot) : (kind == UpdateKind::Insert ? nullptr : values);
  applyRow(kind, values, old);
}

void Dataset::ApplyUpdates() {
  checkActive();
  if (BeforeApplyUpdates) BeforeApplyUpdates(*this);
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Post();
  if (!cachedUpdates_) return;
  // In the order the changes entered the cache.
  struct Item {
    qint64 seq;
    // These point into rows_ and deleted_, so neither vector may change while the statements run.
    const RowRef* row;
    UpdateKind kind;
  };
  std::vector<Item> items;
  for (const RowRef& r : rows_) {
    if (r.pending) continue;
    if (r.status == UpdateStatus::Modified) items.push_back({r.seq, &r, UpdateKind::Modify});
    else if (r.status == UpdateStatus::Inserted) items.push_back({r.seq, &r, UpdateKind::Insert});
  }
  for (const DeletedRow& d : deleted_) items.push_back({d.row.seq, &d.row, UpdateKind::Delete});
  // Sequence numbers merge the two lists. If row A is deleted as change 1 and its replacement B is
  // posted as change 2, the delete is written first, which a unique key may depend on.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.seq < b.seq; });
  for (const Item& it : items) applyOne(*it.row, it.kind);
}

// Marks the cached changes as done and frees the saved values for reuse. The own slots of deleted
// rows are not freed, so old bookmarks cannot land on another row.
void Dataset::clearCache() {
  for (RowRef& r : rows_) {
    if (r.pending) continue;
    r.status = UpdateStatus::Unmodified;
    releaseOldSlot(r);
  }
  for (DeletedRow& d : deleted_) releaseOldSlot(d.row);
  deleted_.clear();
}

void Dataset::CommitUpdates() {
  if (!Active()) return;
  clearCache();
  notify(DataEvent::DataSetChanged);
}

void Dataset::CancelUpdates() {
  if (!Active()) return;
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Cancel();
  // The slot is remembered because indexes shift while rows leave and return; it brings the cursor
  // back to the same record if that survives.
  const qint64 curSlot = cur_ >= 0 ? rows_[cur_].slot : -1;
  // Inserted rows go; modified rows take their database values back.
  std::vector<RowRef> kept;
  kept.reserve(rows_.size());
  for (RowRef& r : rows_) {
    if (r.status == UpdateStatus::Inserted) continue;
    if (r.oldSlot >= 0) std::copy(slotValues(r.oldSlot), slotValues(r.oldSlot) + nFields_, slotValues(r.slot));
    releaseOldSlot(r);
    r.status = UpdateStatus::Unmodified;
    kept.push_back(r);
  }
  rows_ = std::move(kept);
  // Deleted rows come back where they were, the last deleted first.
  for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
    RowRef r = it->row;
    if (r.oldSlot >= 0) std::copy(slotValues(r.oldSlot), slotValues(r.oldSlot) + nFields_, slotValues(r.slot));
    releaseOldSlot(r);
    r.status = UpdateStatus::Unmodified;
    const int at = it->anchor >= 0 ? indexOfSlot(it->anchor) : -1;
    rows_.insert(at >= 0 ? rows_.begin() + at : rows_.end(), r);
  }
  deleted_.clear();
  const int back = curSlot >= 0 ? indexOfSlot(curSlot) : -1;
  if (rows_.empty()) cur_ = -1;
  else cur_ = back >= 0 ? back : std::clamp(cur_, 0, RecordCount() - 1);
  eof_ = bof_ = rows_.empty();
  notify(DataEvent::DataSetChanged);
}

// --- data sources ------------------------------------------------------------------------

void Dataset::addDataSource(DataSource* ds) {
  if (std::find(sources_.begin(), sources_.end(), ds) == sources_.end()) sources_.push_back(ds);
}

void Dataset::removeDataSource(DataSource* ds) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), ds), sources_.end());
}

// While controls are disabled, events are only remembered, and EnableControls later sends one in
// their place.
void Dataset::notify(DataEvent ev, Field* field, int distance) {
  if (disableCount_ > 0) {
    if (ev == DataEvent::ActiveChanged) pendingActive_ = true;
    pendingNotify_ = true;
    return;
  }
  for (DataSource* s : std::vector<DataSource*>(sources_)) {
    // A source may be detached by the handler of one before it, so each entry of the copy is
    // checked against the live list before it is called.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) continue;
    s->dataEvent(ev, field, distance);
  }
}

void Dataset::DisableControls() {
  // Calls nest, and only the outermost one resets the marks; an inner call must not lose events
  // already noted.
  if (disableCount_++ == 0) {
    pendingNotify_ = false;
    pendingActive_ = false;
  }
}

void Dataset::EnableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ == 0 && pendingNotify_) {
    const bool active = pendingActive_;
    pendingNotify_ = pendingActive_ = false;
    // ActiveChanged wins if the dataset was opened or closed meanwhile; anything else is reported
    // as DataSetChanged. The marks are cleared first, since the handlers may disable controls
    // again.
    notify(active ? DataEvent::ActiveChanged : DataEvent::DataSetChanged);
  }
}

void Dataset::WithRecord(int row, const std::function<void()>& fn) const {
  // The earlier value is restored, not -1, so calls can nest, and it is restored on an exception
  // too. Otherwise cell would go on reading the painted row as the current one.
  const int saved = displayRow_;
  displayRow_ = row;
  try {
    fn();
  } catch (...) {
    displayRow_ = saved;
    throw;
  }
  displayRow_ = saved;
}

}  // namespace korva::db
