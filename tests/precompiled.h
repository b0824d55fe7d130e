// SPDX-License-Identifier: MIT
// The headers that the test programs of one folder and one Qt level read in nearly every file,
// compiled once for them all: Qt Test and QtCore's, and QtGui's and QtWidgets' for the programs
// that link them (Qt's own macros say which).
#pragma once

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#ifdef QT_GUI_LIB
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>
#endif
#ifdef QT_WIDGETS_LIB
#include <QAccessible>
#include <QApplication>
#include <QStyleFactory>
#include <QWidget>
#endif
