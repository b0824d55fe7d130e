// SPDX-License-Identifier: MIT
// Tests of the bitmap reader's files: opening by name, the messages of a file that cannot be
// opened, files that are no regular files (FIFOs, sockets and devices; on Windows named pipes and
// device names), long files, and working directories whose names are not UTF-8 or that no 8-bit
// code page spells.
#include "tests/systemfiles.h"
#include "tests/toolkit/bmpbuilder.h"
#include "toolkit/images/bitmap.h"
#include "toolkit/images/error.h"

namespace {

/// The outcome of loading path on a thread of its own, and whether it came within two seconds. A
/// load that waits longer is set free by release.
std::pair<QString, bool> ErrorOfLoadInTime(const QString &path,
                                           const std::function<void()> &release)
{
    auto outcome = std::make_shared<std::promise<QString>>();
    std::future<QString> done = outcome->get_future();
    std::thread load(
        [path, outcome] { outcome->set_value(ErrorOf([&] { LoadBitmapFile(path); })); });
    const bool inTime = done.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    if (!inTime)
        release();
    load.join();
    return {done.get(), inTime};
}

#ifndef Q_OS_WIN
/// Sets free a load that waits on the FIFO at path for a writer.
void OpenForWriting(const QString &path)
{
    const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
}

/// Writes a file of these bytes under a name given in bytes, whatever their encoding.
bool WriteRaw(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return written;
}

/// The working directory's name as the system gives it, in bytes.
QByteArray WorkingDirectory()
{
    std::vector<char> name(4096);
    while (::getcwd(name.data(), name.size()) == nullptr && errno == ERANGE)
        name.resize(name.size() * 2);
    return QByteArray(name.data());
}
#endif

} // namespace

class TestBitmapFile : public QObject
{
    Q_OBJECT

  private slots:
    void loadsFile();
    void missingFileNamesFullPath();
    void directoryGivesReason();
    void zeroLengthFileIsEmptyImage();
    void readsOnlyWhatHeadersAnnounce_data();
    void readsOnlyWhatHeadersAnnounce();
    void refusesWhatIsNoRegularFileAtOnce_data();
    void refusesWhatIsNoRegularFileAtOnce();
    void workingDirectoryNotUtf8_data();
    void workingDirectoryNotUtf8();
    void workingDirectoryOutsideCodePage_data();
    void workingDirectoryOutsideCodePage();
};

void TestBitmapFile::loadsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath("ok.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(TBmp{}.Build());
    f.close();

    const TImage image = LoadBitmapFile(f.fileName());
    QCOMPARE(Names(image), Names(QList<QRgb>{Red, White, Blue, Green}));
}

void TestBitmapFile::missingFileNamesFullPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString message = ErrorOf([] { LoadBitmapFile(QStringLiteral("KZ.bmp")); });
    const QString expected =
        CannotOpenText(QDir::currentPath() + QStringLiteral("/KZ.bmp"), MissingFileReason());
    QDir::setCurrent(before);
    QCOMPARE(message, expected);
}

void TestBitmapFile::directoryGivesReason()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(ErrorOf([&] { LoadBitmapFile(dir.path()); }),
             CannotOpenText(dir.path(), FolderReason()));
}

void TestBitmapFile::zeroLengthFileIsEmptyImage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath("empty.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    TImage image;
    QCOMPARE(ErrorOf([&] { image = LoadBitmapFile(f.fileName()); }), QStringLiteral("(no error)"));
    QVERIFY(image.Empty());
    QCOMPARE(image.Width(), 0);
    QCOMPARE(image.Height(), 0);
}

void TestBitmapFile::readsOnlyWhatHeadersAnnounce_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QRgb>>("pixels");
    QTest::addRow("24-bit") << TBmp{}.Build() << QList<QRgb>{Red, White, Blue, Green};
    QTest::addRow("RLE8") << Rle8(Bytes({1, 1, 2, 0, 0, 1})) << QList<QRgb>{C1, C0, C0};
}

void TestBitmapFile::readsOnlyWhatHeadersAnnounce()
{
    // A valid bitmap followed by 257 MiB of other bytes (a hole, so that the disk is spared).
    QFETCH(QByteArray, file);
    QFETCH(QList<QRgb>, pixels);
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("long.bmp")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(file), file.size());
    QVERIFY(f.resize(file.size() + 257 * 1024 * 1024));
    f.close();

    const qint64 before = BytesRead();
    TImage image;
    QCOMPARE(ErrorOf([&] { image = LoadBitmapFile(f.fileName()); }), QStringLiteral("(no error)"));
    const qint64 after = BytesRead();
    QCOMPARE(Names(image), Names(pixels));
    if (before < 0 || !CountsBytesRead())
        QSKIP("the system does not count the bytes read (/proc/self/io, GetProcessIoCounters)");
    QVERIFY2(after - before < 65536, qPrintable(QString::number(after - before)));
}

void TestBitmapFile::refusesWhatIsNoRegularFileAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
#ifdef Q_OS_WIN
    // A named pipe whose server waits for a client, the devices by their reserved names (with an
    // extension, in a folder, in the device namespace), and a link that leads to one.
    QTest::addRow("named pipe") << "pipe" << NotValid;
    for (const char *device : {"NUL", "CON", "COM1", "LPT1", "AUX", "CONIN$", "\\\\.\\NUL",
                               "//./COM1", "nul.bmp", "folder/NUL.bmp", "folder\\com1 .bmp"})
        QTest::addRow("%s", device) << QString::fromLatin1(device) << NotValid;
    QTest::addRow("link to NUL") << "link" << NotValid;
    // Wine shows the Unix files on drive Z:, devices among them, under names of no device.
    QTest::addRow("Unix /dev/zero through Wine") << "Z:\\dev\\zero" << NotValid;
    QTest::addRow("Unix /dev/null through Wine") << "Z:\\dev\\null" << NotValid;
#else
    QTest::addRow("FIFO") << "fifo" << NotValid;
    QTest::addRow("link to /dev/zero") << "zero" << NotValid;
    QTest::addRow("character device") << "null" << NotValid;
    QTest::addRow("socket") << "socket"
                            << "Cannot open file \"%1\". No such device or address";
#endif
}

void TestBitmapFile::refusesWhatIsNoRegularFileAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("KZ.bmp"));
#ifdef Q_OS_WIN
    TPipeServer server;
    std::function<void()> release = [] {};
    if (kind == QLatin1String("pipe")) {
        QVERIFY(server.Made());
        QVERIFY(!server.ClientCame());
        path = server.Name();
    } else if (kind == QLatin1String("link")) {
        if (!MakeFileLink(path, QStringLiteral("\\\\.\\NUL")))
            QSKIP("this process may not make a symbolic link (a privilege, or Wine)");
        if (QFile file(path); !file.open(QIODevice::ReadOnly))
            QSKIP("the link is made but leads to no device (Wine)");
    } else if (kind.startsWith(QLatin1String("Z:"))) {
        if (QFile file(kind); !file.open(QIODevice::ReadOnly))
            QSKIP("no Unix devices on drive Z: (only Wine shows them there)");
        path = kind;
    } else if (kind.startsWith(QLatin1String("folder"))) {
        path = dir.filePath(kind);
    } else {
        path = kind;
    }
#else
    const QByteArray name = QFile::encodeName(path);
    std::function<void()> release = [path] { OpenForWriting(path); };
    int listener = -1;
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("null")) {
        path = QStringLiteral("/dev/null");
    } else {
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(listener >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            QSKIP("the temporary folder's name is too long for a socket's address");
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QCOMPARE(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(::listen(listener, 1), 0);
    }
#endif
    const qint64 before = BytesRead();
    const auto [error, inTime] = ErrorOfLoadInTime(path, release);
    const qint64 after = BytesRead();
#ifdef Q_OS_WIN
    // Refused by its name, the pipe was not even opened: its server saw no client.
    if (kind == QLatin1String("pipe"))
        QVERIFY(!server.ClientCame());
#else
    if (listener >= 0)
        ::close(listener);
#endif
    QVERIFY(inTime);
    QCOMPARE(error, message.contains(QLatin1String("%1")) ? message.arg(path) : message);
    if (before >= 0)
        QVERIFY2(after - before < 65536, qPrintable(QString::number(after - before)));
}

void TestBitmapFile::workingDirectoryNotUtf8_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addRow("CP1251") << QByteArray("\xcf\xf0\xe8\xec\xe5\xf0"); // "Пример"
    QTest::addRow("CP866") << QByteArray("\x8f\xe0\xa8\xac\xa5\xe0");  // "Пример"
}

void TestBitmapFile::workingDirectoryNotUtf8()
{
    // The files are opened by their relative names; only the message's full path is decoded.
#ifdef Q_OS_WIN
    QSKIP("Windows names are UTF-16, and a byte name is read in the ANSI code page: no folder "
          "name is other bytes; workingDirectoryOutsideCodePage is the counterpart");
#else
    QFETCH(QByteArray, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + folder;
    QCOMPARE(::mkdir(path.constData(), 0700), 0);
    QVERIFY(WriteRaw(path + "/KZ.bmp", TBmp{}.Build()));
    const QByteArray previous = WorkingDirectory();
    QCOMPARE(::chdir(path.constData()), 0);
    const QString here = QFile::decodeName(WorkingDirectory());
    TImage image;
    const QString loaded = ErrorOf([&] { image = LoadBitmapFile(QStringLiteral("KZ.bmp")); });
    const QString missing = ErrorOf([] { LoadBitmapFile(QStringLiteral("MK.bmp")); });
    QCOMPARE(::chdir(previous.constData()), 0);
    ::unlink((path + "/KZ.bmp").constData());
    ::rmdir(path.constData());

    QCOMPARE(loaded, QStringLiteral("(no error)"));
    QCOMPARE(Names(image), Names(QList<QRgb>{Red, White, Blue, Green}));
    QVERIFY(here.contains(QChar::ReplacementCharacter));
    QCOMPARE(missing,
             QStringLiteral("Cannot open file \"%1/MK.bmp\". No such file or directory").arg(here));
#endif
}

void TestBitmapFile::workingDirectoryOutsideCodePage_data()
{
    AddForeignFolderRows();
}

void TestBitmapFile::workingDirectoryOutsideCodePage()
{
    // Opened by their relative names, the files are found whatever the folder's name; the
    // message spells it unchanged.
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(folder));
    const QString path = dir.filePath(folder);
    QFile f(path + QStringLiteral("/KZ.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(TBmp{}.Build()), TBmp{}.Build().size());
    f.close();
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(path));
    TImage image;
    const QString loaded = ErrorOf([&] { image = LoadBitmapFile(QStringLiteral("KZ.bmp")); });
    const QString missing = ErrorOf([] { LoadBitmapFile(QStringLiteral("MK.bmp")); });
    QVERIFY(QDir::setCurrent(previous));

    QCOMPARE(loaded, QStringLiteral("(no error)"));
    QCOMPARE(Names(image), Names(QList<QRgb>{Red, White, Blue, Green}));
    QCOMPARE(missing, CannotOpenText(path + QStringLiteral("/MK.bmp"), MissingFileReason()));
    QVERIFY(missing.contains(folder));
}

QTEST_GUILESS_MAIN(TestBitmapFile)
#include "tst_bitmapfile.moc"
