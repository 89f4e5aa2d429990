/*
 * Calls GravarLogDiario under a temporary program folder with a settable clock and compares the
 * log file byte by byte. The date of the clock decides the folder and file, so a test changes days
 * by moving now_. Entries are appended, so the expected content is the sum of the calls made so
 * far in that test. Write failures must not reach the caller: the tests for them check that
 * nothing is thrown and that what was on disk stays as it was.
 */
#include "shell/DailyLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/app/AppPaths.h"
#include "platform/app/Clock.h"

namespace {

// Sets the file's immutable attribute while in scope, when this user may.
class Immutable {
 public:
  // Only the superuser may set the attribute, and only on file systems that support it; in other
  // cases the object does nothing. The descriptor stays open because the destructor clears the
  // flag through it.
  explicit Immutable(const QString& file) {
    if (::geteuid() != 0) return;
    fd_ = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd_ < 0) return;
    int flags = 0;
    // The current flags are read first so that setting one bit keeps the others.
    if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
  }
  // An immutable file cannot be deleted, so without this the temporary folder could not be
  // removed.
  ~Immutable() {
    if (set_) {
      int flags = 0;
      if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
      }
    }
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would clear the flag and close the same descriptor a second time.
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;

 private:
  int fd_ = -1;
  bool set_ = false;
};

class DailyLogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    app::setProgramDir(tmp_.path());
    setNow(QDate(2024, 9, 5), QTime(14, 3, 7));
    // The clock reads now_ at each call, so setNow takes effect at once even after this line.
    app::setClock([this] { return now_; });
  }
  void TearDown() override {
    // The clock function holds a pointer to this fixture and must be gone before the fixture is
    // destroyed.
    app::setClock({});
    app::setProgramDir(QString());
  }

  void setNow(QDate d, QTime t) { now_ = QDateTime(d, t); }

  QString path(const QString& relative) const { return tmp_.path() + QLatin1Char('/') + relative; }
  QString todaysLog() const { return path(QStringLiteral("Logs/2024/09.Setembro/05/ZandriFood.log")); }

  // The marker text keeps a file that cannot be opened apart from one that is empty.
  static QByteArray read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Returns void because ASSERT_TRUE needs that; on failure it leaves only this helper, not the
  // calling test.
  static void write(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QTemporaryDir tmp_;
  QDateTime now_;
};

TEST_F(DailyLogTest, FirstCallOfTheDayCreatesTheFoldersAndOneLine) {
  ASSERT_FALSE(QFileInfo::exists(path("Logs")));
  // The file is in Windows-1252: the a with tilde becomes E3, the euro sign 80, and the Chinese
  // character, which has no code there, a question mark.
  GravarLogDiario(QStringLiteral("Impressão € OK 中"), 0);
  EXPECT_EQ(read(todaysLog()), QByteArray("05/09/2024 14:03:07 [INFORMACAO]: Impress\xE3o \x80 OK ?\r\n"));
}

TEST_F(DailyLogTest, LevelPrefixes) {
  // Types other than 0, 1 and 2 get no tag, but the time stamp stays.
  struct Case {
    int tipo;
    QByteArray line;
  } cases[] = {
      {0, "05/09/2024 14:03:07 [INFORMACAO]: texto\r\n"},
      {1, "05/09/2024 14:03:07 [ERRO]: texto\r\n"},
      {2, "05/09/2024 14:03:07 [PERGUNTA]: texto\r\n"},
      {5, "05/09/2024 14:03:07 texto\r\n"},
      {-1, "05/09/2024 14:03:07 texto\r\n"},
  };
  QByteArray expected;
  for (const Case& c : cases) {
    GravarLogDiario("texto", c.tipo);
    expected += c.line;
  }
  EXPECT_EQ(read(todaysLog()), expected);
}

TEST_F(DailyLogTest, MonthFolderNames) {
  const char16_t* names[] = {u"01.Janeiro", u"02.Fevereiro", u"03.Março",    u"04.Abril",
                             u"05.Maio",    u"06.Junho",     u"07.Julho",    u"08.Agosto",
                             u"09.Setembro", u"10.Outubro",  u"11.Novembro", u"12.Dezembro"};
  for (int month = 1; month <= 12; ++month) {
    // Day 28 exists in every month, so the same day works for all twelve folders.
    setNow(QDate(2025, month, 28), QTime(8, 0, 0));
    GravarLogDiario("x", 0);
    const QString expected = path("Logs/2025/" + QString::fromUtf16(names[month - 1]) + "/28/ZandriFood.log");
    EXPECT_TRUE(QFileInfo::exists(expected)) << expected.toStdString();
  }
  // Exactly twelve folders: no month was also created under a second spelling.
  EXPECT_EQ(QDir(path("Logs/2025")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 12);
}

TEST_F(DailyLogTest, MidnightStartsTheNewDaysFile) {
  setNow(QDate(2024, 12, 31), QTime(23, 59, 59));
  GravarLogDiario("antes", 0);
  setNow(QDate(2025, 1, 1), QTime(0, 0, 0));
  GravarLogDiario("depois", 0);
  EXPECT_EQ(read(path("Logs/2024/12.Dezembro/31/ZandriFood.log")),
            QByteArray("31/12/2024 23:59:59 [INFORMACAO]: antes\r\n"));
  EXPECT_EQ(read(path("Logs/2025/01.Janeiro/01/ZandriFood.log")),
            QByteArray("01/01/2025 00:00:00 [INFORMACAO]: depois\r\n"));
}

TEST_F(DailyLogTest, ExistingFoldersInOtherLetterCaseAreReused) {
  // All parts differ from the usual spelling in letter case only. On a case-sensitive file system
  // an exact lookup would miss them and start a second tree, which the check for Logs would
  // reveal.
  write(path("logs/2024/09.SETEMBRO/05/zandrifood.LOG"), "05/09/2024 10:00:00 [INFORMACAO]: antiga\r\n");
  GravarLogDiario("nova", 1);
  EXPECT_FALSE(QFileInfo::exists(path("Logs")));
  EXPECT_EQ(read(path("logs/2024/09.SETEMBRO/05/zandrifood.LOG")),
            QByteArray("05/09/2024 10:00:00 [INFORMACAO]: antiga\r\n05/09/2024 14:03:07 [ERRO]: nova\r\n"));
}

TEST_F(DailyLogTest, LineBreaksInTheTextBecomeCrLf) {
  // Each of the three kinds of break becomes one CR LF, and an existing pair is not doubled. Only
  // the first line carries the time stamp.
  GravarLogDiario("Mesa 5\nPizza\r\nCoca\rFim", 5);
  EXPECT_EQ(read(todaysLog()), QByteArray("05/09/2024 14:03:07 Mesa 5\r\nPizza\r\nCoca\r\nFim\r\n"));
}

TEST_F(DailyLogTest, AFileWithoutFinalLineBreakGetsTheEntryOnItsOwnLine) {
  write(todaysLog(), "linha antiga");
  GravarLogDiario("nova", 0);
  EXPECT_EQ(read(todaysLog()), QByteArray("linha antiga\r\n05/09/2024 14:03:07 [INFORMACAO]: nova\r\n"));
}

TEST_F(DailyLogTest, TwoCallsInTheSameSecondKeepTheirOrder) {
  GravarLogDiario("primeira", 0);
  GravarLogDiario("segunda", 0);
  EXPECT_EQ(read(todaysLog()), QByteArray("05/09/2024 14:03:07 [INFORMACAO]: primeira\r\n"
                                          "05/09/2024 14:03:07 [INFORMACAO]: segunda\r\n"));
}

TEST_F(DailyLogTest, ReadOnlyFileIsLeftAloneAndTheCallReturns) {
  const QByteArray before("05/09/2024 10:00:00 antiga\r\n");
  write(todaysLog(), before);
  ASSERT_TRUE(QFile::setPermissions(todaysLog(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  // The superuser ignores permissions; the immutable flag stops it as well.
  Immutable immutable(todaysLog());
  // Append mode matters: opening with WriteOnly alone would truncate the file if the protection
  // did not work.
  if (QFile probe(todaysLog()); probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
    GTEST_SKIP() << "cannot make a file read-only for this user";
  }
  EXPECT_NO_THROW(GravarLogDiario("nova", 0));
  EXPECT_EQ(read(todaysLog()), before);
}

TEST_F(DailyLogTest, UnwritablePlacesAreSwallowed) {
  // The file's name taken by a folder (a file that cannot be opened)...
  ASSERT_TRUE(QDir().mkpath(todaysLog()));
  EXPECT_NO_THROW(GravarLogDiario("perdida", 1));
  EXPECT_TRUE(QFileInfo(todaysLog()).isDir());
  // ...and a day folder that cannot be created.
  write(path("Logs/2024/09.Setembro/06"), "um arquivo");
  // Moves to the day whose folder name was just taken by a plain file.
  setNow(QDate(2024, 9, 6), QTime(9, 0, 0));
  EXPECT_NO_THROW(GravarLogDiario("perdida", 1));
  EXPECT_EQ(read(path("Logs/2024/09.Setembro/06")), QByteArray("um arquivo"));
  // ...and a clock without a valid date.
  now_ = QDateTime();
  EXPECT_NO_THROW(GravarLogDiario("perdida", 1));
}

TEST_F(DailyLogTest, ConcurrentCallersLoseAndMixNothing) {
  constexpr int kThreads = 8;
  constexpr int kCalls = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      // The tag varies with t % 3, so lines of different lengths compete for the same file.
      for (int i = 0; i < kCalls; ++i) GravarLogDiario(QString::asprintf("thread %d chamada %02d", t, i), t % 3);
    });
  }
  for (std::thread& th : threads) th.join();

  const QByteArray content = read(todaysLog());
  ASSERT_TRUE(content.endsWith("\r\n"));
  // The final CR LF is cut off so that split yields no empty last element. That is why the last
  // line alone may lack its CR in the check below.
  const QList<QByteArray> lines = content.chopped(2).split('\n');
  ASSERT_EQ(lines.size(), kThreads * kCalls);
  const QRegularExpression format(
      QStringLiteral(R"(^05/09/2024 14:03:07 (\[INFORMACAO\]|\[ERRO\]|\[PERGUNTA\]): thread (\d) chamada (\d\d)\r?$)"));
  // Holds the next call number expected from each thread. Threads may interleave freely, but the
  // calls of one thread must appear as 0, 1, 2 and so on, so a lost, repeated or reordered line
  // breaks the sequence.
  std::vector<int> next(kThreads, 0);
  for (const QByteArray& raw : lines) {
    const QString line = QString::fromLatin1(raw);
    ASSERT_TRUE(raw.endsWith('\r') || &raw == &lines.back()) << raw.toStdString();
    const QRegularExpressionMatch m = format.match(line);
    ASSERT_TRUE(m.hasMatch()) << raw.toStdString();
    const int t = m.captured(2).toInt();
    EXPECT_EQ(m.captured(3).toInt(), next[t]++) << "thread " << t << " out of order";
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kCalls);
}

}  // namespace
