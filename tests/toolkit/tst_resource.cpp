// SPDX-License-Identifier: MIT
// Tests of the resource reader: a resource's bytes as they were compiled in, and the program's
// error where the resource is missing.
#include "toolkit/images/error.h"
#include "toolkit/widgets/resource.h"

#include <QFile>
#include <QTest>

class TestResource : public QObject
{
    Q_OBJECT
  private slots:
    void readsTheCompiledBytes();
    void missingResourceRaisesTheProgramsError();
};

void TestResource::readsTheCompiledBytes()
{
    QFile source(QStringLiteral(VILOR_RESOURCE_SOURCE));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QCOMPARE(ReadResource(QStringLiteral(":/tests/tst_resource.cpp")), source.readAll());
}

void TestResource::missingResourceRaisesTheProgramsError()
{
    try {
        ReadResource(QStringLiteral(":/no-such.bmp"));
        QFAIL("no error raised");
    } catch (const EError &error) {
        QCOMPARE(error.Message(), QStringLiteral("Resource :/no-such.bmp not found"));
    }
}

QTEST_GUILESS_MAIN(TestResource)

#include "tst_resource.moc"
