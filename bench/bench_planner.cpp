// The day-period planner against a plain table view over the same rows, as ratios:
//   FillAndPaintRatio  1,200 orders over 29 days: the dataset reopened (items rebuilt) and the
//                      control painted, planner time / table time (target: at most 3).
//   ScrollRepaint      1,500 orders: one repaint after a horizontal scroll step, the frame time
//                      of a user dragging the scroll bar.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Planner.h"

namespace {

using Clock = std::chrono::steady_clock;
// Keeps fractions of a millisecond, which a plain cast to whole milliseconds would drop.
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

using korva::db::FieldType;

// Orders held in memory: number, slaughter day, position in the day, item text, situation and
// a few plain columns the table shows as well.
class Orders : public korva::db::Dataset {
public:
  // Builds all rows up front, so that reopening the dataset does not pay for composing the texts.
  Orders(int count, const QDate& first, int days) {
    const char* colours[] = {"clGreen", "clRed", "clBlue", "clYellow"};
    const char* words[] = {"Liberado", "Bloqueado", "Em Análise", "Não Solicitado"};
    const char* situations[] = {"PE", "FE", "AP", "RE", "AC", "CA"};
    // Rounded up so the rows fit into the given days: 1,200 over 29 gives 42 a day, with 24 on the
    // last. Rounded down, 41 a day would push 11 orders onto a thirtieth day, outside the
    // planner's period. days must not be zero.
    const int perDay = (count + days - 1) / days;
    for (int i = 0; i < count; ++i) {
      const int number = 50000 + i;
      QString text =
          QStringLiteral("<P align=\"center\" bgcolor=\"clSilver\"><B><FONT color=\"%1\">%2</FONT></B></P>\r\n"
                         "<P align=\"left\" >O.C: Nº %3</P>\r\n<P align=\"left\" >Pec: PECUARISTA %4</P>\r\n"
                         "<P align=\"left\" >Ass: ASSESSOR %5</P>\r\n<P align=\"left\" >Cabeças: %6</P>")
              .arg(QLatin1String(colours[i % 4]), QString::fromUtf8(words[i % 4]))
              .arg(number)
              .arg(i % 97)
              .arg(i % 13)
              .arg(20 + i % 40);
      // The values stand in the order of the columns declared in InternalOpen, which copies them
      // by position.
      rows_.push_back({number, QDateTime(first.addDays(i / perDay), QTime(0, 0)), i % perDay, text,
                       QLatin1String(situations[i % 6]), QStringLiteral("PECUARISTA %1").arg(i % 97),
                       QStringLiteral("FAZENDA %1").arg(i % 211), 20 + i % 40, 1000.0 * (i % 50)});
    }
  }

protected:
  // Runs on each opening and copies the prepared rows into the dataset, so this cost falls equally
  // on planner and table.
  void InternalOpen() override {
    beginFill({{"NUMERO", FieldType::Integer, 0},
               {"DATA_ABATE", FieldType::DateTime, 0},
               {"POSICAO", FieldType::Integer, 0},
               {"TEXTO", FieldType::String, 2000},
               {"SITUACAO", FieldType::String, 2},
               {"PECUARISTA", FieldType::String, 60},
               {"PROPRIEDADE", FieldType::String, 60},
               {"CABECA", FieldType::Integer, 0},
               {"VALOR", FieldType::Float, 0}});
    for (const QVariantList& r : rows_) {
      QVariant* v = appendRow();
      for (int i = 0; i < r.size(); ++i) v[i] = r[i];
    }
  }

private:
  std::vector<QVariantList> rows_;
};

const QDate kFirst(2026, 1, 1);
constexpr int kDays = 29;
const QSize kScreen(1600, 900);

// The members are destroyed in reverse order, so the planner goes before the source, and the
// source before the dataset it reads. Keep this order when adding members.
struct PlannerSetup {
  Orders ds;
  korva::db::DataSource src{&ds};
  korva::ui::PeriodSource source{nullptr, "DBPeriodSource1"};
  korva::ui::DbPlanner planner{nullptr, "DBPlanner2"};
  explicit PlannerSetup(int count) : ds(count, kFirst, kDays) {
    // The names have to match the columns of Orders: the day gives the column, POSICAO the place
    // within it and TEXTO the item's text. The dataset stays closed here; the benchmarks open it.
    source.SetDataSource(&src);
    source.StartTimeField = "DATA_ABATE";
    source.KeyField = "NUMERO";
    source.PositionField = "POSICAO";
    source.NotesField = "TEXTO";
    source.SetStartDate(kFirst);
    // The end date is part of the period, so 28 days are added for 29 columns, ending on
    // 2026-01-29.
    source.SetEndDate(kFirst.addDays(kDays - 1));
    // The window colours items by situation.
    source.OnFieldsToItem = [](QObject*, korva::db::Dataset& fields, korva::ui::PlannerItem& item) {
      const QString s = fields.FieldByName("SITUACAO").AsString();
      if (s == QLatin1String("FE")) item.FontColor = Qt::red;
      else if (s == QLatin1String("AP")) item.FontColor = Qt::blue;
    };
    planner.SetItemSource(&source);
    planner.resize(kScreen);
    // Starts near the middle of the 29 days instead of at the first one.
    planner.SetFirstVisibleColumn(14);
  }
};

void FillAndPaintRatio(benchmark::State& state) {
  PlannerSetup p(1200);
  // A second dataset with the same rows, so reopening one side does not refresh the other.
  Orders tableRows(1200, kFirst, kDays);
  korva::db::DataSource tableSrc(&tableRows);
  korva::ui::DbGrid grid(nullptr, "DBGrid1");
  grid.SetDataSource(&tableSrc);
  grid.resize(kScreen);
  QImage canvas(kScreen, QImage::Format_ARGB32_Premultiplied);

  // Both sides are timed by hand within each iteration, so a slow spell of the machine tends to
  // hit both. The library's own time is their sum; the counters tell them apart.
  double plannerMs = 0, tableMs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    p.ds.Close();
    p.ds.Open();
    p.planner.render(&canvas);
    plannerMs += msSince(t0);

    t0 = Clock::now();
    tableRows.Close();
    tableRows.Open();
    grid.render(&canvas);
    tableMs += msSince(t0);
  }
  // A planner that dropped orders would have less to do and show too good a ratio, so a wrong
  // count stops the run.
  if (p.planner.ItemCount() != 1200) std::abort();
  const double n = static_cast<double>(state.iterations());
  state.counters["planner_ms"] = plannerMs / n;
  state.counters["table_ms"] = tableMs / n;
  state.counters["ratio"] = plannerMs / tableMs;
}
BENCHMARK(FillAndPaintRatio)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

void ScrollRepaint(benchmark::State& state) {
  PlannerSetup p(1500);
  // Opened once before the loop, leaving just the scroll step and the repaint to be timed.
  p.ds.Open();
  QImage canvas(kScreen, QImage::Format_ARGB32_Premultiplied);
  QScrollBar* bar = p.planner.horizontalScrollBar();
  int step = 0;
  for (auto _ : state) {
    // Steps of 37 that wrap around: with a maximum of 100 the positions go 0, 37, 74, 11. std::max
    // keeps the remainder from dividing by zero when there is nothing to scroll.
    bar->setValue((step++ * 37) % std::max(1, bar->maximum()));
    p.planner.viewport()->render(&canvas);
  }
  if (p.planner.ItemCount() != 1500) std::abort();
}
BENCHMARK(ScrollRepaint)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

}  // namespace

int main(int argc, char** argv) {
  // Has to come before runBenchmarks creates the QApplication, which reads the variable. A
  // platform already chosen in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return bench::runBenchmarks<QApplication>(argc, argv, "bench_planner");
}
