// Replays every file of corpus/<target>/ (the seeds and every input that once broke a
// parser) through the fuzz targets' own entry points, one test per file, in every build.
// A target rejects nothing by returning: a crash, an abort or an escaping exception fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

extern "C" int korva_fuzz_rewriter(const uint8_t* data, size_t size);
extern "C" int korva_fuzz_block(const uint8_t* data, size_t size);
extern "C" int korva_fuzz_filter(const uint8_t* data, size_t size);
extern "C" int korva_fuzz_planner_markup(const uint8_t* data, size_t size);
extern "C" int korva_fuzz_json_reply(const uint8_t* data, size_t size);
extern "C" int korva_fuzz_soap_reply(const uint8_t* data, size_t size);

namespace {

using Entry = int (*)(const uint8_t*, size_t);

struct Input {
  std::string target;
  Entry entry;
  QString path;
};

std::vector<Input> corpus() {
  const std::pair<const char*, Entry> targets[] = {{"rewriter", korva_fuzz_rewriter},
                                                   {"block", korva_fuzz_block},
                                                   {"filter", korva_fuzz_filter},
                                                   {"planner_markup", korva_fuzz_planner_markup},
                                                   {"json_reply", korva_fuzz_json_reply},
                                                   {"soap_reply", korva_fuzz_soap_reply}};
  std::vector<Input> out;
  for (const auto& [name, entry] : targets) {
    const QDir dir(QStringLiteral(KORVA_FUZZ_CORPUS "/") + QLatin1String(name));
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) out.push_back({name, entry, dir.filePath(file)});
  }
  return out;
}

// The test's listing names the file, not the bytes of the parameter.
void PrintTo(const Input& input, std::ostream* os) { *os << input.target << '/' << QFileInfo(input.path).fileName().toStdString(); }

class Replay : public ::testing::TestWithParam<Input> {};

TEST_P(Replay, RunsWithoutCrashing) {
  QFile f(GetParam().path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << GetParam().path.toStdString();
  const QByteArray data = f.readAll();
  EXPECT_EQ(GetParam().entry(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())), 0);
}

std::string testName(const ::testing::TestParamInfo<Input>& info) {
  std::string name = info.param.target + '_' + QFileInfo(info.param.path).fileName().toStdString();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, Replay, ::testing::ValuesIn(corpus()), testName);

}  // namespace
