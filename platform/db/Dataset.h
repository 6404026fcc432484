#pragma once
// A dataset: rows held in memory with a cursor, fields, the edit states and their events,
// and the cached updates that let a window post many changes and write them in one save.
//
// Every row is fetched when the dataset opens. With cached updates, Post and Delete only
// change the cache (each row keeps its status and its database values); ApplyUpdates writes
// the changed rows through the update object and keeps the cache, so a failed save can be
// rolled back and applied again; CommitUpdates then clears the statuses, CancelUpdates puts
// every row back as the database holds it.
//
// Before-events may throw korva::Abort to refuse: the row and the state stay exactly as
// they were and the Abort reaches the caller (the window dispatcher swallows it).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Field.h"
#include "platform/db/Session.h"
#include "platform/db/Value.h"

namespace korva::db {

class DataSource;
class UpdateSql;
class Session;

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus : quint8 { Unmodified, Modified, Inserted, Deleted };
enum class UpdateKind { Modify, Insert, Delete };

enum LocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using LocateOptions = unsigned;

// A remembered row. While the dataset stays open it follows its row (valid until the row
// leaves); after the dataset was reopened it stands for the same position, as a refreshed
// list goes back to where the user was.
struct Bookmark {
  qint64 id = -1;
  qint64 generation = -1;
  int position = -1;
  bool isNull() const { return id < 0; }
};

// What the dataset tells its data sources.
enum class DataEvent {
  ActiveChanged,    // opened or closed
  DataSetChanged,   // rows changed (insert, delete, post, cancel, cached updates cancelled...)
  DataSetScrolled,  // the cursor moved
  RecordChanged,    // a field of the current record changed (field given)
  EditingChanged,   // the state changed between browse and edit/insert
  UpdateData,       // before post: controls write their pending text to their fields
  LayoutChanged,    // fields changed (display settings, visibility)
};

class Dataset {
public:
  using Event = std::function<void(Dataset&)>;

  Dataset();
  virtual ~Dataset();
  Dataset(const Dataset&) = delete;
  Dataset& operator=(const Dataset&) = delete;

  const QString& Name() const { return name_; }
  void SetName(const QString& name) { name_ = name; }

  // --- opening
  void Open();
  void Close();
  bool Active() const { return state_ != DataSetState::Inactive; }
  void SetActive(bool active);
  DataSetState State() const { return state_; }

  // --- navigation
  void First();
  void Next();
  void Prior();
  void Last();
  int MoveBy(int distance);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  // The record being inserted counts as a row: Insert places it before the current row,
  // Append after the last; Cancel takes it away again.
  bool IsEmpty() const { return rows_.empty(); }
  int RecordCount() const { return static_cast<int>(rows_.size()); }
  int RecNo() const;         // 1-based; 0 when empty or inactive
  void SetRecNo(int recNo);  // 1-based
  // fields: names separated by ';'. values: one value, or a QVariantList with one per field.
  bool Locate(const QString& fields, const QVariant& values, LocateOptions options = 0);
  Bookmark GetBookmark() const;
  void GotoBookmark(const Bookmark& b);
  bool BookmarkValid(const Bookmark& b) const;
  void FreeBookmark(Bookmark& b) { b = Bookmark(); }

  // --- fields
  Field& FieldByName(const QString& name) const;  // "Field 'X' not found"
  Field* FindField(const QString& name) const;    // case-insensitive; nullptr when absent
  const std::vector<Field*>& Fields() const { return fieldList_; }
  Field& FieldAt(int index) const;
  int FieldCount() const { return static_cast<int>(fieldList_.size()); }
  QStringList FieldNames() const;
  QVariant FieldValues(const QString& name) const { return FieldByName(name).AsVariant(); }
  void SetFieldValues(const QString& name, const QVariant& v) { FieldByName(name).SetAsVariant(v); }
  // Field i of the current record of source into field i of this one, for the fields both
  // have (this dataset must be editing).
  void CopyFieldsByPosition(const Dataset& source);

  // --- editing
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  void CheckBrowseMode();  // posts an edit in progress
  // True when a field was written since the record entered edit or insert.
  bool Modified() const { return modified_; }
  bool CanModify() const;

  // --- cached updates
  bool CachedUpdates() const { return cachedUpdates_; }
  void SetCachedUpdates(bool on);
  UpdateSql* UpdateObject() const { return updateObject_; }
  void SetUpdateObject(UpdateSql* u);
  // Runs BeforeApplyUpdates first: a handler that throws refuses, and nothing is posted or
  // written.
  void ApplyUpdates();
  void CommitUpdates();
  void CancelUpdates();
  bool UpdatesPending() const;
  UpdateStatus RecordUpdateStatus() const;  // of the current record

  // --- data sources
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return disableCount_ > 0; }
  // Grid painting: runs fn with the record at row (0-based) as the current one for the
  // field getters, without scrolling, events or notifications.
  void WithRecord(int row, const std::function<void()>& fn) const;
  int CurrentRow() const { return cur_; }  // 0-based, -1 when empty

  // --- events
  Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  Event BeforeInsert, AfterInsert, OnNewRecord;
  Event BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel;
  Event BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  Event BeforeApplyUpdates;

  // Internal to the platform (fields, data sources, update objects).
  void notify(DataEvent ev, Field* field = nullptr, int distance = 0);
  void addDataSource(DataSource* ds);
  void removeDataSource(DataSource* ds);
  const QVariant& cell(int fieldIndex) const;
  void setCell(Field& field, const QVariant& v);
  QVariant oldCell(int fieldIndex) const;
  // The session update statements run on (queries: their database's).
  virtual Session& updateSession();

protected:
  // Describes the columns and fills the rows; called by Open between the events.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() {}
  // Writes one changed row through the update object (cursor not moved; the record of
  // the row is readable through values/oldValues).
  virtual void applyRow(UpdateKind kind, const QVariant* values, const QVariant* oldValues);

  // For destructors: a dataset being destroyed closes without events or notifications,
  // since whatever handles them may already be gone.
  void closeForDestroy();

  // Builders for InternalOpen.
  struct ColumnDef {
    QString name;
    FieldType type;
    int size;
  };
  void beginFill(const std::vector<ColumnDef>& columns);
  QVariant* appendRow();  // fieldCount() values to fill
  // Fast fill: moves fieldCount() values (left null) into a new row.
  void appendRowMoving(QVariant* values);
  void reserveRows(size_t n);
  void retypeField(int index, FieldType type, int size);
  QVariant& storedValue(int row, int field);

private:
  struct RowRef {  // 16 bytes: one per row of a fetch
    qint32 slot;
    qint32 oldSlot = -1;
    qint32 seq = 0;
    UpdateStatus status = UpdateStatus::Unmodified;
    bool pending = false;  // the record being inserted, not yet posted
  };
  struct DeletedRow {
    RowRef row;
    qint64 anchor;  // slot of the original row that followed it, -1 at the end
  };

  void checkActive() const;
  void checkBrowsable();
  void setState(DataSetState s);
  void scrollTo(int row, bool forwardEof = false);
  void fireScroll();
  qint64 newSlot();
  void releaseOldSlot(RowRef& r);
  QVariant* slotValues(qint64 slot) { return rowPtr_[slot]; }
  const QVariant* slotValues(qint64 slot) const { return rowPtr_[slot]; }
  void clearStore();
  int indexOfSlot(qint64 slot) const;
  int bookmarkRow(const Bookmark& b) const;
  void beginInsert(bool append);
  void removeRow(int index);
  void applyOne(const RowRef& r, UpdateKind kind);
  void clearCache();
  void resetBlobMarks();
  void rebuildFieldIndex();

  QString name_;
  DataSetState state_ = DataSetState::Inactive;
  std::vector<std::unique_ptr<Field>> fields_;
  std::vector<Field*> fieldList_;
  std::vector<std::unique_ptr<Field>> retired_;
  std::vector<std::pair<QString, int>> fieldIndex_;  // name -> index, sorted without case
  mutable std::array<std::pair<QString, int>, 8> recentNames_{};  // names last found (never empty) -> index
  mutable int recentNext_ = 0;
  int nFields_ = 0;
  // Values live in blocks that never move (so a fetch never copies what it already read);
  // rowPtr_ maps a slot to its values. A block's values are constructed as rows are added.
  struct Block {
    explicit Block(size_t n) : data(static_cast<QVariant*>(::operator new(n * sizeof(QVariant)))) {}
    ~Block() {
      for (size_t i = 0; i < constructed; ++i) data[i].~QVariant();
      ::operator delete(data);
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    QVariant* data;
    size_t constructed = 0;
  };
  QVariant* rawSlot(qint64* slot);
  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<QVariant*> rowPtr_;
  std::vector<qint64> freeSlots_;  // slots of database values no row keeps any more
  qint64 blockCap_ = 0;
  qint64 blockUsed_ = 0;
  std::vector<RowRef> rows_;
  std::vector<DeletedRow> deleted_;
  std::vector<QVariant> buffer_;  // edit buffer
  int cur_ = -1;
  bool eof_ = true;
  bool bof_ = true;
  bool modified_ = false;
  mutable int displayRow_ = -1;
  qint64 generation_ = 0;
  qint64 seq_ = 0;
  qint64 nextSlot_ = 0;
  bool cachedUpdates_ = false;
  UpdateSql* updateObject_ = nullptr;
  std::vector<DataSource*> sources_;
  int disableCount_ = 0;
  bool pendingNotify_ = false;
  bool pendingActive_ = false;
};

}  // namespace korva::db
