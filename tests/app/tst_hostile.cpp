// SPDX-License-Identifier: MIT
// Tests of start-up with hostile and foreign files: a working directory whose name is not UTF-8,
// a FIFO or a device under a dial file's name, a folder name that looks like markup.
#include "tests/app/boxwatcher.h"
#include "tests/app/fixture.h"
#include "tests/systemfiles.h"

#include "toolkit/widgets/application.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

/// A load that waited on a FIFO would be freed this late: a refusal must come well before.
constexpr std::chrono::milliseconds FifoReleaseAfter{10000};

#ifndef Q_OS_WIN
/// Frees a load that would wait for ever on a FIFO, by opening it for writing, unless the test is
/// over by then.
class TFifoRelease
{
  public:
    explicit TFifoRelease(const QString &path)
        : name(QFile::encodeName(path)), thread([this] {
              for (int i = 0; i < FifoReleaseAfter / std::chrono::milliseconds(20) && !over; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              if (over)
                  return;
              const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
              if (writer >= 0)
                  ::close(writer);
          })
    {}
    ~TFifoRelease()
    {
        over = true;
        thread.join();
    }

  private:
    QByteArray name;
    std::atomic<bool> over = false;
    std::thread thread;
};
#endif

} // namespace

class TestHostile : public TWindowTest
{
    Q_OBJECT
  private slots:
    void workingDirectoryNotUtf8_data();
    void workingDirectoryNotUtf8();
    void workingDirectoryOutsideCodePage_data();
    void workingDirectoryOutsideCodePage();
    void noRegularFileRefusedAtOnce_data();
    void noRegularFileRefusedAtOnce();
    void errorBoxShowsPlainText();
};

void TestHostile::workingDirectoryNotUtf8_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addRow("CP1251") << QByteArray("\xcf\xf0\xe8\xec\xe5\xf0"); // "Пример"
    QTest::addRow("CP866") << QByteArray("\x8f\xe0\xa8\xac\xa5\xe0");  // "Пример"
}

void TestHostile::workingDirectoryNotUtf8()
{
    // All four files load from a folder that an archive from another system unpacked.
#ifdef Q_OS_WIN
    QSKIP("Windows names are UTF-16, and a byte name is read in the ANSI code page: no folder "
          "name is other bytes; workingDirectoryOutsideCodePage is the counterpart");
#else
    QFETCH(QByteArray, folder);
    TProgram program(false);
    QVERIFY(QDir(program.dir.path()).mkdir(QStringLiteral("plain")));
    WriteDialImages(program.dir.filePath(QStringLiteral("plain")));
    const QByteArray top = QFile::encodeName(program.dir.path());
    const QByteArray path = top + '/' + folder;
    QCOMPARE(::rename((top + "/plain").constData(), path.constData()), 0);
    QCOMPARE(::chdir(path.constData()), 0);
    TBoxWatcher boxes;
    program.CreateMain();
    QCOMPARE(::chdir(top.constData()), 0);
    for (const char *name : {"/Fon.bmp", "/MK.bmp", "/KZ.bmp", "/ARK.bmp"})
        ::unlink((path + name).constData());
    ::rmdir(path.constData());

    QCOMPARE(boxes.texts, QStringList());
    QVERIFY(!Background.Empty());
    QVERIFY(!Layers[ARK].Turned.Empty());
    QCOMPARE(CenterX, LayerSize / 2);
    QVERIFY(fmMain->pos() != QPoint(238, 150));
#endif
}

void TestHostile::workingDirectoryOutsideCodePage_data()
{
    AddForeignFolderRows();
}

void TestHostile::workingDirectoryOutsideCodePage()
{
    // All four files load from a folder whose name no single code page spells.
    QFETCH(QString, folder);
    TProgram program(false);
    QVERIFY(QDir(program.dir.path()).mkdir(folder));
    const QString path = program.dir.filePath(folder);
    WriteDialImages(path);
    QVERIFY(QDir::setCurrent(path));
    TBoxWatcher boxes;
    program.CreateMain();
    QVERIFY(QDir::setCurrent(program.dir.path()));

    QCOMPARE(boxes.texts, QStringList());
    QVERIFY(!Background.Empty());
    QVERIFY(!Layers[ARK].Turned.Empty());
    QCOMPARE(CenterX, LayerSize / 2);
    QVERIFY(fmMain->pos() != QPoint(238, 150));
}

void TestHostile::noRegularFileRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("FIFO") << "fifo";
#ifdef Q_OS_WIN
    QTest::addRow("link to NUL") << "nul";
#else
    QTest::addRow("link to /dev/zero") << "zero";
#endif
}

void TestHostile::noRegularFileRefusedAtOnce()
{
    // Start-up neither hangs nor reads on: the box comes at once, and the window opens.
    QFETCH(QString, kind);
    TProgram program;
    const QString path = program.dir.filePath(QStringLiteral("KZ.bmp"));
    QVERIFY(QFile::remove(path));
#ifdef Q_OS_WIN
    if (kind == QLatin1String("fifo"))
        QSKIP("Windows has no FIFOs; the bitmap reader's tests try named pipes and device names");
    if (!MakeFileLink(path, QStringLiteral("\\\\.\\NUL")))
        QSKIP("this process may not make a symbolic link (a privilege, or Wine)");
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        QSKIP("the link is made but leads to no device (Wine)");
#else
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    TFifoRelease release(path);
#endif
    TBoxWatcher boxes;
    QElapsedTimer clock;
    clock.start();
    program.CreateMain();
    // Half the wait of a reader that blocked: an emulator on a busy machine takes seconds to
    // read the other pictures.
    QVERIFY2(clock.elapsed() < FifoReleaseAfter.count() / 2,
             qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Bitmap image is not valid.")});
    QVERIFY(!Layers[MK].Source.Empty());
    QVERIFY(Layers[KZ].Source.Empty());
    QVERIFY(StartMain());
    QCOMPARE(fmMain->pos(), QPoint(238, 150));
}

void TestHostile::errorBoxShowsPlainText()
{
    TProgram program;
#ifdef Q_OS_WIN
    // Windows names take no angle brackets; entities would be read in rich text as well.
    const QString markup = QStringLiteral("a &lt;b&gt;x&amp;");
#else
    const QString markup = QStringLiteral("a <b>x</b>");
#endif
    const QString folder = program.dir.filePath(markup);
    QVERIFY(QDir().mkpath(folder));
    WriteDialImages(folder);
    QVERIFY(QFile::remove(folder + QStringLiteral("/KZ.bmp")));
    QVERIFY(QDir::setCurrent(folder));
    TBoxWatcher boxes;
    program.CreateMain();
    QCOMPARE(boxes.texts,
             QStringList{CannotOpenText(QDir::currentPath() + QStringLiteral("/KZ.bmp"),
                                        MissingFileReason()) +
                         QLatin1Char('.')});
    QVERIFY(
        boxes.texts.front().contains(QDir::toNativeSeparators(markup + QStringLiteral("/KZ.bmp"))));
    QCOMPARE(boxes.plain, QList<bool>{true});
}

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestHostile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostile.moc"
