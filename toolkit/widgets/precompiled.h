// SPDX-License-Identifier: MIT
// The Qt headers that the widgets and the application shell read in nearly every file, compiled
// once for both.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
