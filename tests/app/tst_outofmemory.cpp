// SPDX-License-Identifier: MIT
// Tests of the error box for any error that ends a handler: running out of memory under a real
// address-space limit, at start-up and in a handler while the loop runs, and errors of every kind
// from a handler. The application object is the program's own, TApplication.
#include "tests/app/boxwatcher.h"
#include "tests/app/fixture.h"

#include "app/startup.h"
#include "toolkit/images/bitmap.h"
#include "toolkit/images/error.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/speedbutton.h"
#include "toolkit/widgets/spinedit.h"

#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

/// The emulator that runs this build's programs (program and arguments), as CTest passes it in
/// VILOR_TEST_EMULATOR; empty where they run natively.
QStringList Emulator()
{
    return QProcess::splitCommand(qEnvironmentVariable("VILOR_TEST_EMULATOR"));
}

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

#ifdef Q_OS_WIN
/// Puts this process into a job object of its own whose limit on committed memory is what the
/// process has committed now and 64 MiB.
bool LimitMemory()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(),
                                reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters),
                                sizeof counters))
        return false;
    const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr)
        return false;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
    limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    limit.ProcessMemoryLimit = SIZE_T(counters.PrivateUsage) + SIZE_T(64 * MiB);
    // The job lives as long as the process in it.
    return ::SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limit,
                                     sizeof limit) &&
           ::AssignProcessToJobObject(job, ::GetCurrentProcess());
}
#else
/// Bytes the process has mapped, from /proc/self/statm.
qint64 MappedBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

/// Limits this process's address space to what it has mapped now and 64 MiB. Under an emulator
/// the process is the emulator's, which takes a memory limit of the program's as done and sets
/// none (it would bind its own allocations), so the limit is set from outside by prlimit, which
/// runs natively.
bool LimitMemory()
{
    rlimit limit{};
    if (MappedBytes() < 0 || ::getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = rlim_t(MappedBytes() + 64 * MiB);
    if (!Emulator().isEmpty())
        return std::system(qPrintable(QStringLiteral("prlimit --pid=%1 --as=%2:")
                                          .arg(::getpid())
                                          .arg(limit.rlim_cur))) == 0;
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}
#endif

#ifndef Q_OS_WIN
/// Quoted for the shell.
QString Quoted(QString word)
{
    return QLatin1Char('\'') + word.replace(QLatin1Char('\''), QLatin1String("'\\''")) +
           QLatin1Char('\'');
}
#endif

/// What the child of outOfMemoryUnderAddressSpaceLimit wrote, and its exit code (-1 where it did
/// not end by itself).
struct TChildRun
{
    int ExitCode = -1;
    QString Out, Err;
};

/// Starts this program again as that child, in folder, through the emulator where there is one.
TChildRun RunChildUnderLimit(const QString &folder)
{
    QStringList command = Emulator() << QCoreApplication::applicationFilePath()
                                     << QString::fromLatin1(UnderLimit);
#ifdef Q_OS_WIN
    QProcess child;
    child.setWorkingDirectory(folder);
    const QString program = command.takeFirst();
    // Wine fails a process's start now and then on a busy machine; the start is not what is
    // tried here.
    for (int attempt = 0; attempt < 3; ++attempt) {
        child.start(program, command);
        if (child.waitForStarted(30000))
            break;
    }
    if (!child.waitForFinished(120000))
        return {-1, {}, child.errorString()};
    return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
            QString::fromUtf8(child.readAllStandardOutput()),
            QString::fromUtf8(child.readAllStandardError())};
#else
    // Through the shell: qemu 7.2 refuses the clone with a process file descriptor by which
    // QProcess starts a child.
    QString line = QStringLiteral("cd ") + Quoted(folder) + QStringLiteral(" && exec");
    for (const QString &word : command)
        line += QLatin1Char(' ') + Quoted(word);
    line += QStringLiteral(" >out.txt 2>err.txt");
    const int status = std::system(line.toLocal8Bit().constData());
    const auto text = [&folder](const char *name) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text("out.txt"), text("err.txt")};
#endif
}

void Say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

/// The child of outOfMemoryUnderAddressSpaceLimit: the program's own start-up in the working
/// directory given, under a memory limit of what it holds now and 64 MiB (an address-space limit;
/// on Windows a job object's limit on committed memory), too little for the 128 MiB that its
/// ARK.bmp decodes to. Once the main window runs, a handler loads ARK.bmp again. Says what it
/// sees on its standard output.
int StartUnderLimit()
{
    if (!LimitMemory())
        return 2;
    void *probe = std::malloc(128 * MiB);
    Say(QStringLiteral("a 128 MiB allocation %1").arg(probe == nullptr ? "fails" : "succeeds"));
    std::free(probe);
    // Without a limit that holds, start-up would load everything and wait for boxes that never
    // come.
    if (probe != nullptr)
        return 0;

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

} // namespace

class TestOutOfMemory : public TWindowTest
{
    Q_OBJECT
  private slots:
    void outOfMemoryUnderAddressSpaceLimit();
    void errorInHandlerIsShownAndLoopGoesOn_data();
    void errorInHandlerIsShownAndLoopGoesOn();
};

void TestOutOfMemory::outOfMemoryUnderAddressSpaceLimit()
{
#ifdef VILOR_ADDRESS_SANITIZER
    QSKIP("AddressSanitizer maps terabytes of shadow memory at start, so a process of this build "
          "cannot run under an address-space limit (RLIMIT_AS)");
#endif
    QTemporaryDir dir;
    WriteDialImages(dir.path());
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("ARK.bmp")), BlankRle(4096, 8192)));
    const TChildRun child = RunChildUnderLimit(dir.path());
    const QString &out = child.Out;
    QVERIFY2(child.ExitCode == 0, qPrintable(out + child.Err));
    // The start-up's error box while the splash stands, the window at its design position with
    // the files before ARK.bmp loaded, the same box for a handler, and the program running on.
#ifdef Q_OS_WIN
    if (out.startsWith(QLatin1String("a 128 MiB allocation succeeds")))
        QSKIP("the system does not enforce a job object's memory limit (Wine does not): an "
              "allocation beyond it succeeds");
#endif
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

void TestOutOfMemory::errorInHandlerIsShownAndLoopGoesOn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addRow("EError") << 0 << "Stream read error.";
    QTest::addRow("bad_alloc") << 1 << "Out of memory.";
    QTest::addRow("other standard exception") << 2 << "Disk on fire.";
}

void TestOutOfMemory::errorInHandlerIsShownAndLoopGoesOn()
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

int main(int argc, char **argv)
{
    TApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc == 2 && qstrcmp(argv[1], UnderLimit) == 0)
        return StartUnderLimit();
    TestOutOfMemory test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_outofmemory.moc"
