// SPDX-License-Identifier: MIT
// Tests of TInputFile, the system's file access behind the bitmap reader: what opening a name
// comes to, and reads at offsets, up to an end that may have moved since the file was opened.
// Written with Qt's own file calls, so that every system's TInputFile is held to the same cases.
#include "toolkit/images/fileaccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray Content = QByteArrayLiteral("0123456789abcdef");
const QString DataFile = QStringLiteral("data.bin");

/// A file in dir holding Content; its name.
QString WriteContent(const QTemporaryDir &dir)
{
    QFile f(dir.filePath(DataFile));
    if (!f.open(QIODevice::WriteOnly) || f.write(Content) != Content.size())
        return QString();
    return f.fileName();
}

} // namespace

class TestFileAccess : public QObject
{
    Q_OBJECT

  private slots:
    void open_data();
    void open();
    void readAt_data();
    void readAt();
#ifdef Q_OS_WIN
    void deviceNamesAndLookAlikes_data();
    void deviceNamesAndLookAlikes();
#endif
};

void TestFileAccess::open_data()
{
    QTest::addColumn<QString>("name"); // in the folder that holds DataFile, unless absolute
    QTest::addColumn<TInputFile::TOpened>("opened");
    QTest::addColumn<qint64>("size");
    QTest::addRow("regular") << DataFile << TInputFile::TOpened::Regular << qint64(Content.size());
    QTest::addRow("missing") << "missing.bmp" << TInputFile::TOpened::Failed << qint64(0);
    QTest::addRow("directory") << "." << TInputFile::TOpened::Failed << qint64(0);
#ifdef Q_OS_WIN
    QTest::addRow("device") << "NUL" << TInputFile::TOpened::NotRegular << qint64(0);
    QTest::addRow("console") << "CON" << TInputFile::TOpened::NotRegular << qint64(0);
    QTest::addRow("serial line") << "COM1" << TInputFile::TOpened::NotRegular << qint64(0);
    QTest::addRow("pipe") << "\\\\.\\pipe\\none" << TInputFile::TOpened::NotRegular << qint64(0);
    QTest::addRow("missing folder")
        << "none\\" + DataFile << TInputFile::TOpened::Failed << qint64(0);
#else
    QTest::addRow("device") << "/dev/null" << TInputFile::TOpened::NotRegular << qint64(0);
#endif
}

void TestFileAccess::open()
{
    QFETCH(QString, name);
    QFETCH(TInputFile::TOpened, opened);
    QFETCH(qint64, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(!WriteContent(dir).isEmpty());

    TInputFile file;
    QCOMPARE(file.Open(QDir(dir.path()).filePath(name)), opened);
    QCOMPARE(file.Size(), size);
    // A failure says why in the system's words; what opens has no failure to tell.
    QCOMPARE(file.ErrorText().isEmpty(), opened != TInputFile::TOpened::Failed);
}

void TestFileAccess::readAt_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("shrinkTo"); // bytes the file is cut to after opening, -1 for none
    QTest::addColumn<QByteArray>("expected");
    QTest::addRow("start") << qint64(0) << qint64(4) << qint64(-1) << QByteArray("0123");
    QTest::addRow("middle") << qint64(10) << qint64(3) << qint64(-1) << QByteArray("abc");
    QTest::addRow("whole") << qint64(0) << qint64(16) << qint64(-1) << Content;
    QTest::addRow("over the end") << qint64(12) << qint64(8) << qint64(-1) << QByteArray("cdef");
    QTest::addRow("at the end") << qint64(16) << qint64(4) << qint64(-1) << QByteArray();
    QTest::addRow("cut short") << qint64(4) << qint64(8) << qint64(6) << QByteArray("45");
    QTest::addRow("cut before") << qint64(8) << qint64(4) << qint64(6) << QByteArray();
}

void TestFileAccess::readAt()
{
    QFETCH(qint64, offset);
    QFETCH(qint64, bytes);
    QFETCH(qint64, shrinkTo);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = WriteContent(dir);
    QVERIFY(!data.isEmpty());

    TInputFile file;
    QCOMPARE(file.Open(data), TInputFile::TOpened::Regular);
#ifdef Q_OS_WIN
    if (shrinkTo >= 0) {
        QVERIFY(!QFile::resize(data, shrinkTo));
        QSKIP("others may only read a file while it is open here, so it cannot become shorter");
    }
#else
    if (shrinkTo >= 0)
        QVERIFY(QFile::resize(data, shrinkTo));
#endif
    QByteArray into(bytes + 1, '*');
    const qint64 got = file.ReadAt(offset, into.data(), bytes);
    QCOMPARE(got, qint64(expected.size()));
    QCOMPARE(into.left(got), expected);
    QCOMPARE(into.at(bytes), '*');                 // nothing past the range asked for
    QCOMPARE(file.Size(), qint64(Content.size())); // as it was when opened
}

#ifdef Q_OS_WIN
void TestFileAccess::deviceNamesAndLookAlikes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("device");
    // The reserved names, whatever their case, extension or trailing blanks, and in the device
    // namespace; names that only begin like one are files.
    for (const char *name : {"nul", "Con.bmp", "COM9", "lpt3.txt", "PRN", "aux ", "NUL .bmp",
                             "CONOUT$", "\\\\.\\COM1", "\\\\?\\PhysicalDrive0", "//./pipe/x"})
        QTest::addRow("%s", name) << QString::fromLatin1(name) << true;
    for (const char *name : {"COM10", "console.bmp", "NULL.bmp", "LPT", "con1.bmp", "aux-x.bmp"})
        QTest::addRow("%s", name) << QString::fromLatin1(name) << false;
}

void TestFileAccess::deviceNamesAndLookAlikes()
{
    QFETCH(QString, name);
    QFETCH(bool, device);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Names in the device namespace stand alone; the others are in the folder.
    const bool alone =
        name.startsWith(QLatin1String("\\\\")) || name.startsWith(QLatin1String("//"));
    const QString path = alone ? name : QDir(dir.path()).filePath(name);
    if (!device) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(Content), Content.size());
    }
    TInputFile file;
    QCOMPARE(file.Open(path),
             device ? TInputFile::TOpened::NotRegular : TInputFile::TOpened::Regular);
    QCOMPARE(file.Size(), device ? 0 : Content.size());
}
#endif

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
