// SPDX-License-Identifier: MIT
// Tests of the bitmap reader's files: opening by name, the messages of a file that cannot be
// opened, files that are no regular files, long files, and working directories whose names are
// not UTF-8.
#include "tests/toolkit/bmpbuilder.h"
#include "toolkit/bitmap.h"
#include "toolkit/error.h"

namespace {

/// Bytes this process has read from files so far, or -1 where the system does not count them.
qint64 BytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

/// The outcome of loading path on a thread of its own, and whether it came within two seconds. A
/// load that waits longer on a FIFO is set free by opening the FIFO for writing.
std::pair<QString, bool> ErrorOfLoadInTime(const QString &path)
{
    auto outcome = std::make_shared<std::promise<QString>>();
    std::future<QString> done = outcome->get_future();
    std::thread load(
        [path, outcome] { outcome->set_value(ErrorOf([&] { LoadBitmapFile(path); })); });
    const bool inTime = done.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    if (!inTime) {
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    load.join();
    return {done.get(), inTime};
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
        QStringLiteral("Cannot open file \"%1/KZ.bmp\". No such file or directory")
            .arg(QDir::currentPath());
    QDir::setCurrent(before);
    QCOMPARE(message, expected);
}

void TestBitmapFile::directoryGivesReason()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(ErrorOf([&] { LoadBitmapFile(dir.path()); }),
             QStringLiteral("Cannot open file \"%1\". Is a directory").arg(dir.path()));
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
    if (before < 0)
        QSKIP("the system does not count the bytes read (/proc/self/io)");
    QVERIFY2(after - before < 65536, qPrintable(QString::number(after - before)));
}

void TestBitmapFile::refusesWhatIsNoRegularFileAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addRow("FIFO") << "fifo" << NotValid;
    QTest::addRow("link to /dev/zero") << "zero" << NotValid;
    QTest::addRow("character device") << "null" << NotValid;
    QTest::addRow("socket") << "socket"
                            << "Cannot open file \"%1\". No such device or address";
}

void TestBitmapFile::refusesWhatIsNoRegularFileAtOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("KZ.bmp"));
    const QByteArray name = QFile::encodeName(path);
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
    const qint64 before = BytesRead();
    const auto [error, inTime] = ErrorOfLoadInTime(path);
    const qint64 after = BytesRead();
    if (listener >= 0)
        ::close(listener);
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
}

QTEST_GUILESS_MAIN(TestBitmapFile)
#include "tst_bitmapfile.moc"
