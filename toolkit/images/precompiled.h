// SPDX-License-Identifier: MIT
// The Qt headers that the libraries below the widgets (the images, the pump and canvas, the dial)
// read in nearly every file, compiled once for all three. Nothing of QtWidgets: these layers
// never see it.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>
