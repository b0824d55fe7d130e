// TGroupBox: a captioned frame with the caption in the box's own font and WindowText colour.
#pragma once

#include <QGroupBox>

/// Qt's styles draw a group box title in the Text role; this box draws it in WindowText, the
/// colour its children inherit, and paints its own button-face background so that a repaint of
/// a transparent child stops at the box and does not reach the window behind it.
class TGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit TGroupBox(QWidget *parent = nullptr);
    explicit TGroupBox(const QString &title, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
