// Tests of start-up with hostile and foreign files, and of the error box for any error: running out
// of memory under a real address-space limit, at start-up and in a handler while the loop runs; a
// working directory whose name is not UTF-8; a FIFO or a device under a dial file's name; a folder
// name that looks like markup. The application object is the program's own, TApplication.
#include "tests/app/fixture.h"

#include "app/startup.h"
#include "toolkit/application.h"
#include "toolkit/bitmap.h"
#include "toolkit/error.h"
#include "toolkit/speedbutton.h"
#include "toolkit/spinedit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VILOR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VILOR_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

constexpr qint64 MiB = 1024 * 1024;
const char *const UnderLimit = "--start-under-limit";

void Put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xff)).append(char(v >> 8 & 0xff));
}

void Put32(QByteArray &b, quint32 v)
{
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

/// A width x height RLE8 bitmap of line ends only, one to a row: 16 KiB of file for 4096 x 8192,
/// which decodes to 128 MiB, as much as the reader's caps allow.
QByteArray BlankRle(int width, int height)
{
    QByteArray stream = QByteArray(2 * (height - 1), '\0') + QByteArray("\0\1", 2);
    QByteArray file("BM");
    Put32(file, quint32(14 + 40 + 4 + stream.size()));
    Put32(file, 0);
    Put32(file, 14 + 40 + 4);
    for (quint32 v : {40u, quint32(width), quint32(height)})
        Put32(file, v);
    Put16(file, 1);
    Put16(file, 8);
    for (quint32 v : {1u, quint32(stream.size()), 2835u, 2835u, 1u, 0u}) // RLE8, one colour
        Put32(file, v);
    Put32(file, 0x00ffffff);
    return file + stream;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

/// Takes up every error box as it opens: notes its text and whether it shows it as plain text,
/// and closes it with OK.
class TBoxWatcher
{
  public:
    explicit TBoxWatcher(std::function<void(const QString &)> shown = {}) : onShown(shown)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            texts << box->text();
            plain << (box->textFormat() == Qt::PlainText && label != nullptr &&
                      label->textFormat() == Qt::PlainText);
            box->accept();
            if (onShown)
                onShown(texts.back());
        });
        timer.start(10);
    }

    QStringList texts;
    QList<bool> plain;

  private:
    QTimer timer;
    std::function<void(const QString &)> onShown;
};

/// Bytes the process has mapped, from /proc/self/statm.
qint64 MappedBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

void Say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

/// The child of outOfMemoryUnderAddressSpaceLimit: the program's own start-up in the working
/// directory given, under an address-space limit of what is mapped now and 64 MiB, too little for
/// the 128 MiB that its ARK.bmp decodes to. Once the main window runs, a handler loads ARK.bmp
/// again. Says what it sees on its standard output.
int StartUnderLimit()
{
    rlimit limit{};
    if (MappedBytes() < 0 || ::getrlimit(RLIMIT_AS, &limit) != 0)
        return 2;
    limit.rlim_cur = rlim_t(MappedBytes() + 64 * MiB);
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return 2;
    void *probe = std::malloc(128 * MiB);
    Say(QStringLiteral("a 128 MiB allocation %1").arg(probe == nullptr ? "fails" : "succeeds"));
    std::free(probe);

    int stage = 0;
    TBoxWatcher boxes([](const QString &text) { Say(QStringLiteral("box: ") + text); });
    QTimer handler;
    handler.setSingleShot(true);
    QObject::connect(&handler, &QTimer::timeout, [] { LoadBitmapFile(QStringLiteral("ARK.bmp")); });
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        if (fmMain == nullptr || !fmMain->isVisible() || QApplication::activeModalWidget())
            return;
        if (stage == 0) {
            stage = 1;
            Say(QStringLiteral("window at %1,%2").arg(fmMain->x()).arg(fmMain->y()));
            Say(QStringLiteral("loaded: Fon %1, MK %2, KZ %3, ARK %4")
                    .arg(!Background.Empty() && !Scene.Empty())
                    .arg(!Layers[MK].Source.Empty())
                    .arg(!Layers[KZ].Source.Empty())
                    .arg(!Layers[ARK].Source.Empty()));
            handler.start(0);
        } else if (stage == 1 && boxes.texts.size() == 2) {
            stage = 2;
            Say(QStringLiteral("running on"));
            fmMain->close();
        }
    });
    steps.start(20);
    const int result = RunProgram();
    Say(QStringLiteral("exit code %1").arg(result));
    return 0;
}

/// Frees a load that would wait for ever on a FIFO, by opening it for writing, unless the test is
/// over by then.
class TFifoRelease
{
  public:
    explicit TFifoRelease(const QString &path)
        : name(QFile::encodeName(path)), thread([this] {
              for (int i = 0; i < 500 && !over; ++i)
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

} // namespace

class TestHostile : public TWindowTest
{
    Q_OBJECT
  private slots:
    void outOfMemoryUnderAddressSpaceLimit();
    void errorInHandlerIsShownAndLoopGoesOn_data();
    void errorInHandlerIsShownAndLoopGoesOn();
    void workingDirectoryNotUtf8_data();
    void workingDirectoryNotUtf8();
    void noRegularFileRefusedAtOnce_data();
    void noRegularFileRefusedAtOnce();
    void errorBoxShowsPlainText();
};

void TestHostile::outOfMemoryUnderAddressSpaceLimit()
{
#ifdef VILOR_ADDRESS_SANITIZER
    QSKIP("AddressSanitizer maps terabytes of shadow memory at start, so a process of this build "
          "cannot run under an address-space limit (RLIMIT_AS)");
#endif
    QTemporaryDir dir;
    WriteDialImages(dir.path());
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("ARK.bmp")), BlankRle(4096, 8192)));
    QProcess child;
    child.setWorkingDirectory(dir.path());
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(UnderLimit)});
    QVERIFY(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString said = out + QString::fromUtf8(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(said));
    // The start-up's error box while the splash stands, the window at its design position with
    // the files before ARK.bmp loaded, the same box for a handler, and the program running on.
    const QStringList expected = {
        QStringLiteral("a 128 MiB allocation fails"),
        QStringLiteral("box: Out of memory."),
        QStringLiteral("window at 238,150"),
        QStringLiteral("loaded: Fon 1, MK 1, KZ 1, ARK 0"),
        QStringLiteral("box: Out of memory."),
        QStringLiteral("running on"),
        QStringLiteral("exit code 0"),
    };
    QCOMPARE(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
}

void TestHostile::errorInHandlerIsShownAndLoopGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addRow("EError") << 0 << "Stream read error.";
    QTest::addRow("bad_alloc") << 1 << "Out of memory.";
    QTest::addRow("other standard exception") << 2 << "Disk on fire.";
}

void TestHostile::errorInHandlerIsShownAndLoopGoesOn()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    TProgram program;
    program.CreateMain();
    QVERIFY(StartMain());
    TBoxWatcher boxes;
    // A timer of the test's own, so that nothing the exception passes by is left behind.
    QTimer handler;
    handler.setSingleShot(true);
    QObject::connect(&handler, &QTimer::timeout, [kind] {
        if (kind == 0)
            throw EError(QStringLiteral("Stream read error"));
        if (kind == 1)
            throw std::bad_alloc();
        throw std::runtime_error("Disk on fire");
    });
    handler.start(0);
    bool after = false;
    QTimer::singleShot(20, fmMain, [&after] { after = true; });
    QTRY_VERIFY(after);
    QTRY_COMPARE(boxes.texts, QStringList{text});
    QCOMPARE(boxes.plain, QList<bool>{true});
    QVERIFY(fmMain->isVisible());
    // The panel still works: a step of the heading, 0 down to 358.
    Click(fmMain->sbMKPlus);
    QCOMPARE(fmMain->seMK->Value(), 358);
}

void TestHostile::workingDirectoryNotUtf8_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addRow("CP1251") << QByteArray("\xcf\xf0\xe8\xec\xe5\xf0"); // "Пример"
    QTest::addRow("CP866") << QByteArray("\x8f\xe0\xa8\xac\xa5\xe0");  // "Пример"
}

void TestHostile::workingDirectoryNotUtf8()
{
    // All four files load from a folder that an archive from another system unpacked.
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
}

void TestHostile::noRegularFileRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("FIFO") << "fifo";
    QTest::addRow("link to /dev/zero") << "zero";
}

void TestHostile::noRegularFileRefusedAtOnce()
{
    // Start-up neither hangs nor reads on: the box comes at once, and the window opens.
    QFETCH(QString, kind);
    TProgram program;
    const QString path = program.dir.filePath(QStringLiteral("KZ.bmp"));
    QVERIFY(QFile::remove(path));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    TFifoRelease release(path);
    TBoxWatcher boxes;
    QElapsedTimer clock;
    clock.start();
    program.CreateMain();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Bitmap image is not valid.")});
    QVERIFY(!Layers[MK].Source.Empty());
    QVERIFY(Layers[KZ].Source.Empty());
    QVERIFY(StartMain());
    QCOMPARE(fmMain->pos(), QPoint(238, 150));
}

void TestHostile::errorBoxShowsPlainText()
{
    TProgram program;
    const QString folder = program.dir.filePath(QStringLiteral("a <b>x</b>"));
    QVERIFY(QDir().mkpath(folder));
    WriteDialImages(folder);
    QVERIFY(QFile::remove(folder + QStringLiteral("/KZ.bmp")));
    QVERIFY(QDir::setCurrent(folder));
    TBoxWatcher boxes;
    program.CreateMain();
    QCOMPARE(
        boxes.texts,
        QStringList{QStringLiteral("Cannot open file \"%1/KZ.bmp\". No such file or directory.")
                        .arg(QDir::currentPath())});
    QVERIFY(boxes.texts.front().contains(QLatin1String("a <b>x</b>/KZ.bmp")));
    QCOMPARE(boxes.plain, QList<bool>{true});
}

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc == 2 && qstrcmp(argv[1], UnderLimit) == 0)
        return StartUnderLimit();
    TestHostile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostile.moc"
