// SPDX-License-Identifier: MIT
// The native build's side of the browser tests: the program's windows made as the program makes
// them, from the shipped dial images, driven by commands on standard input as the browser test
// drives the page, with the main window's client area written out as pictures to compare.
//
//   controls              every named control's client rectangle, one "name x y w h" a line
//   click X Y             a click at a client point
//   type TEXT             into the field just clicked: its text selected, deleted, TEXT typed
//   kur DEGREES           КУР written and set, as a dial click or a flight step leaves it
//   shot FILE             the client area as a binary PPM
//
// Each command's answer ends with a line "ok".
#include "app/aboutform.h"
#include "app/mainform.h"
#include "dial/dial.h"
#include "tests/app/drive.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QStyleFactory>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

void WritePpm(const QImage &picture, const QString &path)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1());
    for (int y = 0; y < rgb.height(); ++y)
        file.write(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
}

void ListControls()
{
    for (const QWidget *control : fmMain->findChildren<QWidget *>()) {
        if (control->objectName().isEmpty() || !control->isVisibleTo(fmMain))
            continue;
        const QPoint at = control->mapTo(fmMain, QPoint(0, 0));
        std::cout << control->objectName().toStdString() << ' ' << at.x() << ' ' << at.y() << ' '
                  << control->width() << ' ' << control->height() << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    const std::unique_ptr<TfmAbout> about(fmAbout = new TfmAbout);
    const std::unique_ptr<TfmMain> main(new TfmMain);
    if (!StartMain())
        return 1;
    std::string line;
    while (std::getline(std::cin, line)) {
        QTextStream command(new QString(QString::fromStdString(line)), QIODevice::ReadOnly);
        QString verb;
        command >> verb;
        if (verb == QLatin1String("controls")) {
            ListControls();
        } else if (verb == QLatin1String("click")) {
            int x = 0, y = 0;
            command >> x >> y;
            ClickAt(QPoint(x, y));
        } else if (verb == QLatin1String("type")) {
            const QString text = command.readAll().trimmed();
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_Backspace);
            QTest::keyClicks(focus, text);
        } else if (verb == QLatin1String("kur")) {
            int degrees = 0;
            command >> degrees;
            fmMain->seARK->SetValue(degrees);
            fmMain->sbARKSetClick(fmMain);
        } else if (verb == QLatin1String("shot")) {
            WritePpm(fmMain->grab().toImage(), command.readAll().trimmed());
        } else {
            std::cerr << "unknown command: " << line << '\n';
            return 1;
        }
        QCoreApplication::processEvents();
        std::cout << "ok" << std::endl;
    }
    return 0;
}
