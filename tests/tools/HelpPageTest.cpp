// The help page opened by the help button and F1.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "SkinFiles.h"

namespace raderu::skintest {
namespace {

QString HelpPage() {
  QFile file(ProgramFolder() + "/Help/index.html");
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(HelpPage, CoversWhatTheProgramDoes) {
  const QString page = HelpPage();
  ASSERT_FALSE(page.isEmpty());
  EXPECT_TRUE(page.contains("<title>"));
  for (const char* topic : {"macro", "profile", "lighting", "backup", "restore", "ZURAZID_VIRTUAL",
                            "scripts/run.sh", "G1"}) {
    EXPECT_TRUE(page.contains(QString::fromUtf8(topic), Qt::CaseInsensitive)) << topic;
  }
}

// The page is opened from disk, maybe without a network: it must not load anything.
TEST(HelpPage, LoadsNothingFromOutside) {
  const QString page = HelpPage();
  ASSERT_FALSE(page.isEmpty());
  for (const char* pattern : {"<script", "<link", "<img", "<iframe", "url(", "@import"}) {
    EXPECT_FALSE(page.contains(QString::fromUtf8(pattern), Qt::CaseInsensitive)) << pattern;
  }
  // Links only jump within the page, and every target exists.
  static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
  for (auto it = href.globalMatch(page); it.hasNext();) {
    const QString target = it.next().captured(1);
    ASSERT_TRUE(target.startsWith('#')) << qPrintable(target);
    EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(target.mid(1))))
        << qPrintable(target);
  }
}

}  // namespace
}  // namespace raderu::skintest
