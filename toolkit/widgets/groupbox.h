// SPDX-License-Identifier: MIT
// TGroupBox: a captioned frame that paints its own button-face background and keeps its clicks.
#pragma once

#include <QGroupBox>

/// Its own background means that a repaint of a transparent child stops at the box and does not
/// reach the window behind it. The Windows style draws the caption in the box's font and its
/// WindowText colour, which the children inherit as theirs.
class TGroupBox : public QGroupBox
{
    Q_OBJECT

  public:
    explicit TGroupBox(QWidget *parent = nullptr);
    explicit TGroupBox(const QString &title, QWidget *parent = nullptr);
};
