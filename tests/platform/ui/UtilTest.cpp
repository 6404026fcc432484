// Hourglass, clipboard and the private temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/ui/Util.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace korva::ui;

// Checks three utilities: nested hourglass guards share one wait cursor that goes when the
// outermost ends, even through an exception; clipboard text survives a round trip; and a temporary
// folder closed to group and others keeps file names inside and is deleted with its contents.
TEST(HourglassTest, NestedGuardsKeepItUntilTheOutermostEndsEvenOnErrors) {
  EXPECT_FALSE(hourglassShown());
  try {
    HourglassGuard outer;
    {
      HourglassGuard inner;
    }
    EXPECT_TRUE(hourglassShown());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    throw std::runtime_error("x");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(hourglassShown());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(ClipboardTest, RoundTripsText) {
  Clipboard::SetAsText("****** Mensagem Exibida ******\nlinha\n");
  EXPECT_EQ(Clipboard::AsText(), "****** Mensagem Exibida ******\nlinha\n");
}

TEST(TempFolderTest, PrivateFolderKeepsNamesInsideAndIsRemovedAfterUse) {
  QString path;
  {
    TempFolder folder;
    path = folder.path();
    QFileInfo info(path);
    ASSERT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther |
                                    QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
    // Only the last path component is kept, so the climb is dropped and "passwd" lands inside the
    // folder; "..", which names no file, throws.
    EXPECT_EQ(folder.filePath("../../etc/passwd"), path + "/passwd");
    EXPECT_EQ(folder.filePath("ACERTO_OC12.PDF"), path + "/ACERTO_OC12.PDF");
    EXPECT_THROW(folder.filePath(".."), std::exception);
    // Declared after the folder, so it closes before the folder is removed.
    QFile f(folder.filePath("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  EXPECT_FALSE(QDir(path).exists());
}
