#pragma once
// The lines of an SQL text, as queries and update objects keep them. Every change runs the
// owner's hook (a query closes itself and re-reads its parameter names).
//
// Text() joins the lines with "\n", each line ending with one; SetText splits on "\r\n",
// "\n" or "\r".
#include <QString>
#include <QStringList>
#include <functional>

namespace korva::db {

class SqlLines {
public:
  SqlLines() = default;
  SqlLines(const SqlLines&) = delete;
  SqlLines& operator=(const SqlLines&) = delete;

  void Add(const QString& line);
  void Clear();
  QString Text() const;
  void SetText(const QString& text);
  int Count() const { return static_cast<int>(lines_.size()); }
  const QString& operator[](int i) const { return lines_.at(i); }
  const QString& Strings(int i) const { return lines_.at(i); }
  void SetStrings(int i, const QString& line);
  void Insert(int i, const QString& line);
  void Delete(int i);
  int IndexOf(const QString& line) const;  // exact match, -1 when absent
  const QStringList& lines() const { return lines_; }
  void Assign(const QStringList& lines);
  void Assign(const SqlLines& other) { Assign(other.lines_); }

  // Batches changes: the hook runs once, at the outermost EndUpdate, when something changed.
  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  std::function<void()> OnChange;

private:
  void changed();
  QStringList lines_;
  // The joined text, kept until the next change: queries read it at every open.
  mutable QString text_;
  mutable bool textValid_ = false;
  int updating_ = 0;
  bool dirty_ = false;
};

}  // namespace korva::db
